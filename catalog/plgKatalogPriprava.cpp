// The preparation of the catalogs: inheritance, template filling and attribute checks once per
// process, translations whenever the user's languages change, and the legislation code once.
#include <set>
#include <type_traits>

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalog.h"
#include "plgKatalogText.h"
#include "plgOrbeno.h"

using namespace plg_katalog;

namespace {

// Does not return, so the code after a failed test relies on the tested condition, such as an
// index within range.
[[noreturn]] void Chyba(std::string_view format, std::initializer_list<TFmtArg> args) {
  ChybaBuildu(Format(format, args));
}

// Copies into `a` every field of the kind's template that `a` leaves empty; the template's check is a
// format with one "%s" for the column name.
void DoplnZeSablony(TplgAtributTabulky& a, const TplgAtributTabulky& s) {
  auto text = [](std::string& cil, const std::string& z) {
    if (cil.empty()) cil = z;
  };
  // Zero counts as "not given" for numbers and enumerations alike. A record therefore cannot use
  // an explicit zero to override a nonzero value of its template.
  auto cislo = [](auto& cil, auto z) {
    if (cil == std::remove_reference_t<decltype(cil)>(0)) cil = z;
  };
  text(a.JmenoSys, s.JmenoSys);
  text(a.JmenoVerejne, s.JmenoVerejne);
  cislo(a.JmenoVerejneTxt, s.JmenoVerejneTxt);
  text(a.JmenoVerejneZkr, s.JmenoVerejneZkr);
  cislo(a.JmenoVerejneZkrTxt, s.JmenoVerejneZkrTxt);
  cislo(a.Typ, s.Typ);
  cislo(a.Delka, s.Delka);
  text(a.Pocitany, s.Pocitany);
  cislo(a.NULL_, s.NULL_);
  cislo(a.PK_UQ, s.PK_UQ);
  text(a.ForeignKey, s.ForeignKey);
  text(a.ServerDEFAULT, s.ServerDEFAULT);
  // Must come after JmenoSys is filled, because the name may itself come from the template. A
  // template check "%s >= 0" on the column Pocet becomes "Pocet >= 0"; a check given by the record
  // is kept as it is.
  if (a.CHECK.empty() && !s.CHECK.empty()) a.CHECK = Format(s.CHECK, {a.JmenoSys});
  cislo(a.Vyzadovany, s.Vyzadovany);
  cislo(a.Verejny, s.Verejny);
  text(a.Konverze, s.Konverze);
  cislo(a.KonverzeTxt, s.KonverzeTxt);
  cislo(a.SirkaSloupce, s.SirkaSloupce);
  text(a.MaskaDisplay, s.MaskaDisplay);
  // The template can only switch summing on; false in the record does not override it.
  if (!a.Sumovat) a.Sumovat = s.Sumovat;
  text(a.Hint, s.Hint);
  cislo(a.HintTxt, s.HintTxt);
  cislo(a.DalsiVlastnosti, s.DalsiVlastnosti);
  text(a.OrbenoAttr, s.OrbenoAttr);
  // Marks the record as filled. Tables that inherit it copy the finished attribute and do not
  // apply the template again.
  a.UTyp = plg_utaZadny;
}

// Expects an attribute already filled from its template and given its defaults; an earlier call
// would report values that are still to be supplied. The position counts from 1 and identifies an
// attribute that has no name.
void KontrolaAtributu(const TplgAtributTabulky& a, int pozice, const std::string& t) {
  const std::string& n = a.JmenoSys;
  if (n.empty()) Chyba("Atribut č. %d musí mít jméno (tabulka:%s) !", {pozice, t});
  // The leading underscore is left to attributes flagged as not being in the table; external
  // attributes must begin with one.
  if (n[0] == '_' && !(a.DalsiVlastnosti & plgAtrNeniVTabulce))
    Chyba("Atribut %s.%s nesmí začínat na znak '_' !", {t, n});
  if (n.find("__") != std::string::npos) Chyba("Atribut %s.%s nesmí obsahovat kombinaci znaků __ !", {t, n});
  if (PocetZnaku(n) > 127) Chyba("%s.%s - delka systemoveho nazvu atributu nesmi presahovat %d !", {t, n, 127});
  if (!JeIdentifikator(n)) Chyba("%s.%s - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru !", {t, n});
  if (a.Typ == taBlbe) Chyba("Atribut %s.%s nema definovan typ !", {t, n});
  const int trida = TridaTypu(a.Typ);
  // Only types of class 1 or 2 can be summed, and taBoolean is refused whatever its class.
  if (a.Sumovat && ((trida != 1 && trida != 2) || a.Typ == taBoolean))
    Chyba("SUMOVAT nemůže být u tohoto typu nastaveno !\r\r%s.%s", {t, n});
  // Applies to stored columns only; a computed one, with Pocitany filled, may be null.
  if (a.Typ == taBoolean && a.Pocitany.empty() && a.NULL_ == nNULL)
    Chyba("Atribut %s.%s s typem taBoolean musi byt nNOTNULL - datova vrstva neumi sloupec BIT s hodnotou NULL "
          "spravne nacist ani ulozit (chyba datove vrstvy) !",
          {t, n});
  // The length must agree with the type both ways: 1 to 255 is accepted where the type uses it,
  // and 0 is required where it does not.
  if (TypMaDelku(a.Typ)) {
    if (a.Delka == 0) Chyba("Atribut %s.%s nema definovanou delku !", {t, n});
    if (a.Delka > 255) Chyba("Atribut %s typu [N][VAR]CHAR/[VAR]BINARY nemůže být delší než %d znaků!", {n, 255});
  } else if (a.Delka != 0) {
    Chyba("Atribut %s.%s ma definovanou delku, ale ta se nevyuzije - neni v definici typu vyuzivana. !", {t, n});
  }
}

}  // namespace

// Works through the tables in one pass by index. A parent must have a lower index than its heir,
// so it is already complete when copied, including what it inherited itself, and chains of any
// depth need no recursion.
void TplgKatalog::PripravStrukturu() {
  if (FStrukturaPripravena) return;
  // Index 0 is normally an empty placeholder and is skipped, but a definition placed there is
  // prepared like the others.
  const int zacatek = (!Tabulky.empty() && Tabulky[0]) ? 0 : 1;
  for (int i = zacatek; i < int(Tabulky.size()); ++i) {
    if (!Tabulky[i]) continue;  // the self-check reports a missing table
    TplgTabulkaDef& t = *Tabulky[i];

    if (t.Predek != tZadna) {
      if (t.Predek == i) Chyba("Tabulka %s ma predchudce sama sebe. !", {t.JmenoSys});
      // The index is tested before Tabulky is read with it, so a wrong parent is reported and not
      // read out of range.
      if (t.Predek > i || t.Predek < 0 || !Tabulky[t.Predek])
        Chyba("Tabulka %s je definovana drive nez jeji predchudce. !", {t.JmenoSys});
      const TplgTabulkaDef& p = *Tabulky[t.Predek];
      std::set<std::string> vyjmute;
      for (const std::string& r : Radky(t.VyjmuteAttrPredka)) vyjmute.insert(Velka(r));
      // The table's own attributes come first and the inherited ones follow in the parent's order.
      std::vector<TplgAtributTabulky> atributy = t.Atributy;
      const std::string predekTecka = p.JmenoSys + ".", dedicTecka = t.JmenoSys + ".";
      for (const TplgAtributTabulky& a : p.Atributy) {
        // Exclusion comes before the test of ID and BlokovaniEditoru. A parent having either of
        // them can be inherited from only if the heir lists it in VyjmuteAttrPredka.
        if (vyjmute.count(Velka(a.JmenoSys))) continue;
        if (StejneBezVelikosti(a.JmenoSys, "ID") || StejneBezVelikosti(a.JmenoSys, "BlokovaniEditoru"))
          Chyba("Nelze převzít atribut %s (dědící tabulka %s)!", {a.JmenoSys, t.JmenoSys});
        TplgAtributTabulky kopie = a;
        // Without the flag the copy loses its key, foreign key and check, and only the column
        // itself is inherited.
        if (!(t.DalsiVlastnosti & plgTabDedKlice)) {
          kopie.PK_UQ = puNic;
          kopie.ForeignKey.clear();
          kopie.CHECK.clear();
        }
        // A computed column naming the parent table must refer to the heir: "GTabA.Cena * 2"
        // becomes "GTabB.Cena * 2".
        kopie.Pocitany = NahradBezVelikosti(kopie.Pocitany, predekTecka, dedicTecka);
        atributy.push_back(std::move(kopie));
      }
      t.Atributy = std::move(atributy);
    }

    // The order of steps is fixed: template, defaults, check. Defaults set earlier would look like
    // given values and keep the template from supplying its own.
    for (int p = 0; p < t.PocetAtributu(); ++p) {
      TplgAtributTabulky& a = t.Atributy[p];
      if (a.UTyp != plg_utaZadny) {
        if (a.UTyp >= Sablony.size()) Chyba("Atribut č. %d tabulky %s ma neznamy UTyp %d !", {p + 1, t.JmenoSys, int(a.UTyp)});
        DoplnZeSablony(a, Sablony[a.UTyp].Atribut);
      }
      if (a.NULL_ == nNic) a.NULL_ = nNOTNULL;
      if (a.Vyzadovany == vDefault) a.Vyzadovany = vFalse;
      if (a.Verejny == vDefault) a.Verejny = vFalse;
      KontrolaAtributu(a, p + 1, t.JmenoSys);
    }

    // Since ID cannot be inherited, a table without this flag has to bring its own, by name or
    // through a template.
    if (!(t.DalsiVlastnosti & plgTabBezID)) {
      bool maID = false;
      for (const TplgAtributTabulky& a : t.Atributy) maID = maID || StejneBezVelikosti(a.JmenoSys, "ID");
      if (!maID) Chyba("Tabulka %s nemá atribut ID - unita plgTable (%d)!", {t.JmenoSys, i});
    }
  }
  // What the definitions give is kept, so that every later translation starts from it.
  FPuvodniTabulky = Tabulky;
  // These copies are taken after the structure is finished, so tables and their originals match
  // index by index.
  FPuvodniBrowse = Browse;
  FPuvodniExtAttr = ExtAttr;
  FPuvodniVazby = Vazby;
  FStrukturaPripravena = true;
}

// Reads the kept originals and writes the live catalogs, so it can run again for each language.
// Before PripravStrukturu the originals are empty and nothing is translated. Tables come first,
// then overviews, then relations, because each may take its name from the group before it.
void TplgKatalog::Preloz(const TOrbeno& H) {
  // A nonzero message number wins over the text in the definition.
  auto txt = [&](std::string& cil, const std::string& puvodni, TplgTxt index) {
    cil = index ? JazykoveObjekty->Hlaska(index) : puvodni;
  };

  for (std::size_t i = 0; i < Tabulky.size() && i < FPuvodniTabulky.size(); ++i) {
    if (!Tabulky[i] || !FPuvodniTabulky[i]) continue;
    TplgTabulkaDef& t = *Tabulky[i];
    const TplgTabulkaDef& o = *FPuvodniTabulky[i];
    txt(t.Jmeno, o.Jmeno, t.JmenoTxt);
    for (std::size_t j = 0; j < t.Atributy.size() && j < o.Atributy.size(); ++j) {
      TplgAtributTabulky& a = t.Atributy[j];
      const TplgAtributTabulky& p = o.Atributy[j];
      // The host's name and conversion of the host attribute serve when the record gives none.
      const bool zHostitele = !a.OrbenoAttr.empty();
      // The order is message, host, definition. Whether a name was given is asked of the original,
      // because the live record may still hold the name from the previous language.
      if (a.JmenoVerejneTxt) a.JmenoVerejne = JazykoveObjekty->Hlaska(a.JmenoVerejneTxt);
      else if (zHostitele && p.JmenoVerejne.empty()) a.JmenoVerejne = H.NazevAtributu(a.OrbenoAttr);
      else a.JmenoVerejne = p.JmenoVerejne;
      txt(a.JmenoVerejneZkr, p.JmenoVerejneZkr, a.JmenoVerejneZkrTxt);
      if (a.KonverzeTxt) a.Konverze = JazykoveObjekty->Hlaska(a.KonverzeTxt);
      else if (zHostitele && p.Konverze.empty()) a.Konverze = H.KonverzeAtributu(a.OrbenoAttr);
      else a.Konverze = p.Konverze;
      txt(a.Hint, p.Hint, a.HintTxt);
    }
  }

  for (std::size_t i = 1; i < Browse.size() && i < FPuvodniBrowse.size(); ++i) {
    TplgVychoziNastaveniBrowse& b = Browse[i];
    const TplgVychoziNastaveniBrowse& o = FPuvodniBrowse[i];
    // "*" means the name of the main table. It is looked for in the original, since the first
    // translation overwrites it in the live record.
    if (o.Jmeno == "*") {
      const TplgTabulkaDef* t = DefiniceTabulky(b.HlavniTabulka);
      b.Jmeno = t ? t->Jmeno : std::string();
    } else {
      txt(b.Jmeno, o.Jmeno, b.JmenoTxt);
    }
    // Checked here because the length depends on the language; a new translation can break the
    // limit.
    if (PocetZnaku(b.Jmeno) > 50)
      Chyba("Verejne jmeno prehledu nesmi byt delsi jak %d znaku - unita plgBrowse (%s)!", {50, b.JmenoView});
    txt(b.Pomocnicek, o.Pomocnicek, b.PomocnicekTxt);
  }

  // Returns the overview name already translated above, or an empty one for an unknown view, which
  // the relation checks below then report.
  auto jmenoPrehledu = [&](const std::string& view) {
    const TplgVychoziNastaveniBrowse* b = DefiniceBrowse(BrowseZeJmenaView(view));
    return b ? b->Jmeno : std::string();
  };
  for (std::size_t i = 1; i < Vazby.size() && i < FPuvodniVazby.size(); ++i) {
    TplgVztahDef& v = Vazby[i];
    const TplgVztahDef& o = FPuvodniVazby[i];
    txt(v.NazevLP, o.NazevLP, v.NazevLPTxt);
    // A side without a name of its own takes that of its overview, so the test for an empty name
    // must follow this step.
    if (v.NazevLP.empty()) v.NazevLP = jmenoPrehledu(v.TabLStr);
    txt(v.NazevPL, o.NazevPL, v.NazevPLTxt);
    if (v.NazevPL.empty()) v.NazevPL = jmenoPrehledu(v.TabPStr);
    const std::string& g = v.GUIDVazby;
    if (v.NazevLP.empty()) Chyba("Neni zadan nazev NazevLP - vazba %s", {g});
    if (PocetZnaku(v.NazevLP) > 100) Chyba("NazevLP nesmi byt delsi jak %d znaku - vazba %s", {100, g});
    if (v.NazevPL.empty()) Chyba("Neni zadan nazev NazevPL - vazba %s", {g});
    if (PocetZnaku(v.NazevPL) > 100) Chyba("NazevPL nesmi byt delsi jak %d znaku - vazba %s", {100, g});
  }

  for (std::size_t i = 1; i < ExtAttr.size() && i < FPuvodniExtAttr.size(); ++i) {
    TplgExterniAtribut& a = ExtAttr[i];
    const TplgExterniAtribut& o = FPuvodniExtAttr[i];
    txt(a.JmenoVerejne, o.JmenoVerejne, a.JmenoVerejneTxt);
    txt(a.JmenoVerejneZkr, o.JmenoVerejneZkr, a.JmenoVerejneZkrTxt);
    txt(a.Konverze, o.Konverze, a.KonverzeTxt);
    txt(a.Poznamka, o.Poznamka, a.PoznamkaTxt);
    txt(a.Bublina, o.Bublina, a.BublinaTxt);
    txt(a.ExtEd_Zalozka, o.ExtEd_Zalozka, a.ExtEd_ZalozkaTxt);
  }
}

// May be called repeatedly: the first two steps return at once when done, and translation runs
// only when the language pair differs from the last one.
void TplgKatalog::PripravDefinice(const TOrbeno& H) {
  SelfCheck();
  PripravStrukturu();
  const TplgParJazyku par = CtiJazykyUzivatele(H);
  // An empty optional differs from any pair, so the first call always translates.
  if (FPosledniJazyky != par) {
    // Must precede Preloz, which reads its messages through this object.
    JazykoveObjekty->NastavJazyk(H, par.Primarni, par.Sekundarni);
    // Remembered only once the texts are translated, so that a failed translation is tried again.
    Preloz(H);
    FPosledniJazyky = par;
  }
  // A missing row or an empty value is stored as 0, which counts as read, so the query is not
  // repeated. If the query throws, the value stays unset and the next call tries again.
  if (!FLegislativa) {
    TObQuery q = H.OtevriSQL("SELECT Legislativa FROM TabHGlob");
    int kod = 0;
    if (!q.Konec())
      if (Variant v = q.Hodnota(0); !v.isNullOrEmpty()) kod = static_cast<int>(v.toInt64());
    FLegislativa = kod;
  }
}
