// The start-up self-check of every catalog. A malformed record is an error of the build: it goes to the
// fatal-error handler with the exact text, before anything reads the catalog.
#include <set>

#include "com/Guid.h"
#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalog.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

namespace {

// Each failed check in this unit ends here. The attribute stops the compiler from expecting a
// return, and the checks lean on it: the line after a failed test can take the condition as met,
// as when a table entry is dereferenced right after the test that it is present.
[[noreturn]] void Chyba(std::string_view format, std::initializer_list<TFmtArg> args) {
  ChybaBuildu(Format(format, args));
}

// True when the view name is "hvw_" followed by 32 upper-case hexadecimal digits.
bool JeHexPohled(const std::string& s) {
  // The length 36 is 4 characters of prefix plus 32 digits. Testing it first keeps the loop below
  // within the name.
  if (s.size() != 36 || s.compare(0, 4, "hvw_") != 0) return false;
  // Lower-case digits are refused, so "hvw_" followed by 32 times "a" fails while 32 times "A"
  // passes.
  for (std::size_t i = 4; i < s.size(); ++i)
    if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F'))) return false;
  return true;
}

// The one GUID list of a self-check run, shared by browses and external actions.
class TSeznamGUID {
 public:
  // An empty GUID means the action is not defined and passes. The others are compared trimmed and
  // in upper case, so a difference in case or outer blanks does not hide a duplicate. Because one
  // list serves the whole run, the same GUID used for New and Edit of one record is refused as
  // well.
  void Over(const std::string& guid, const std::string& pole, bool maTridu, const std::string& unita,
            const std::string& vlastnik) {
    if (Prazdny(guid)) return;
    // An action GUID needs a class to handle it, so a GUID on a record without DMAkceClass is an
    // error even when the GUID itself is well formed.
    if (!maTridu)
      Chyba("Je definovana akce %s, ale neni definovan DMAkceClass - unita %s (%s)!", {pole, unita, vlastnik});
    const std::string klic = Velka(Orizni(guid));
    if (FGuidy.count(klic)) Chyba("Duplicitni %s - unita %s (%s)!", {pole, unita, vlastnik});
    const std::string t = Orizni(guid);
    // The registry form has 38 characters: 32 digits, 4 hyphens and 2 braces. Length and braces
    // are tested separately, so the result does not depend on which other forms the parser
    // accepts.
    if (t.size() != 38 || t.front() != '{' || t.back() != '}' || !com::Guid::parse(t))
      Chyba("Chybne GUID %s - unita %s (%s) !\r%s",
            {pole, unita, vlastnik, Format("'%s' není GUID ve tvaru {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", {guid})});
    // Entered only after the form test, so the list holds nothing but well-formed GUIDs.
    FGuidy.insert(klic);
  }

 private:
  std::set<std::string> FGuidy;
};

}  // namespace

// Goes through the catalogs one after another and stops at the first fault, so one run reports one
// error. Index 0 is a placeholder in the catalogs except the messages, hence the loops from 1.
// Within a record the order matters: presence is tested before content, and names are tested for
// blank before their first character is read.
void TplgKatalog::SelfCheck() {
  if (FBylSelfCheck) return;
  const int pocetTabulek = int(Tabulky.size());

  // Tables.
  {
    // With the prefix "GTab" and an empty identifier the required beginning is "GTab"; with the
    // identifier "X" it would be "GTabX".
    const std::string prefix = PrefixTabulek + IdentifikatorPluginu;
    std::set<std::string> jmena;
    for (int i = 1; i < pocetTabulek; ++i) {
      // Must stay ahead of the dereference on the next line, because an entry of this vector may
      // be empty.
      if (!Tabulky[i]) Chyba("Není definována tabulka - unita plgTable (%d) !", {i});
      const TplgTabulkaDef& t = *Tabulky[i];
      // The record carries its own index. Inserting, removing or swapping a record shifts the
      // vector against the enumeration, and this comparison finds it.
      if (t.SelfIdent != i) Chyba("Nesedí self-check - unita plgTable (%d,%s) !", {i, t.JmenoSys});
      if (Prazdny(t.JmenoSys)) Chyba("Není zadáno systémové jméno tabulky - unita plgTable (%d) !", {i});
      // Names starting with '#', the mark of SQL Server temporary tables, need no prefix. The
      // prefix is compared with its exact case, although the duplicate test below ignores case.
      if (t.JmenoSys[0] != '#' && t.JmenoSys.compare(0, prefix.size(), prefix) != 0)
        Chyba("Systémové jméno tabulky musí začínat '%s' - unita plgTable (%s) !", {prefix, t.JmenoSys});
      // The key is trimmed and upper-cased because TabulkaZeJmena looks names up that way; two
      // names differing only in case would make that look-up ambiguous.
      if (!jmena.insert(Velka(Orizni(t.JmenoSys))).second)
        Chyba("Duplicitni definice tabulky - unita plgTable (%s) !", {t.JmenoSys});
    }
  }

  // Folders.
  {
    std::set<std::string> jmena;
    for (int i = 1; i < int(Soudky.size()); ++i) {
      const TplgSoudekDef& s = Soudky[i];
      if (s.SelfIdent != i) Chyba("Nesedí self-check - unita plgSoudky (%s) !", {s.Jmeno});
      if (Prazdny(s.Jmeno)) Chyba("Neni zadano Jmeno - unita plgSoudky (index: %d) !", {i});
      if (PocetZnaku(s.Jmeno) > 40) Chyba("Delka jmena soudku nesmi presahovat %d !", {40});
      // The set refuses a key it already holds, so the second folder of an equal pair is the one
      // reported.
      if (!jmena.insert(Velka(Orizni(s.Jmeno))).second)
        Chyba("Jmeno soudku musi byt jedinecne - unita plgSoudky (%s) !", {s.Jmeno});
    }
  }

  // Declared outside the blocks because browses and external actions must not share a GUID with
  // each other either.
  TSeznamGUID guidy;

  // Browses.
  {
    const std::string prefix = "hvw_" + IdentifikatorPluginu;
    std::set<std::string> jmena;
    for (int i = 1; i < int(Browse.size()); ++i) {
      const TplgVychoziNastaveniBrowse& b = Browse[i];
      const std::string& v = b.JmenoView;
      if (b.SelfIdent != i) Chyba("Nesedí self-check - unita plgBrowse (%s) !", {v});
      // Two forms are allowed: the prefix with the plug-in identifier, or the hexadecimal form.
      // The second matters only when the identifier is not empty; with an empty one each name
      // starting with "hvw_" already meets the first test.
      if (v.compare(0, prefix.size(), prefix) != 0 && !JeHexPohled(v))
        Chyba("Systemove jmeno view musi zacinat na '%s' - unita plgBrowse (%s) !", {prefix, v});
      // The limit of 36 equals the length of the hexadecimal form, so such a name just fits.
      if (PocetZnaku(v) > 36) Chyba("Systemove jmeno view nesmi byt delsi jak %d znaku - unita plgBrowse (%s) !", {36, v});
      if (!jmena.insert(Velka(Orizni(v))).second)
        Chyba("Systemove jmeno view musi byt jedinecne - unita plgBrowse (%s) !", {v});
      if (Prazdny(b.DefiniceView)) Chyba("Neni zadana definice view  - unita plgBrowse (%s) !", {v});
      if (Prazdny(b.SELECT)) Chyba("Neni zadan SELECT pro view  - unita plgBrowse (%s) !", {v});
      // A folder or parent outside the catalog would be read past its end.
      if (b.Soudek < 0 || b.Soudek >= std::max<int>(1, int(Soudky.size())))
        Chyba("Neznamy soudek %d - unita plgBrowse (%s) !", {b.Soudek, v});
      if (b.Predek < 0) Chyba("Prehled %s je definovan drive nez jeho predchudce - unita plgBrowse!", {v});
      // These tests run in an order that makes the parent readable: it is not negative, not the
      // record itself and not later in the vector, so Browse[b.Predek] is within range and has
      // already passed its own checks.
      if (b.Predek != bZadny) {
        if (b.Soudek != sdNeniVidet) Chyba("Nelze zadat zaroven soudek a predka - unita plgBrowse (%s) !", {v});
        if (b.Predek == i) Chyba("Nelze zadat jako predka sama sebe - unita plgBrowse (%s) !", {v});
        if (b.Predek > i) Chyba("Prehled %s je definovan drive nez jeho predchudce - unita plgBrowse!", {v});
        const TplgVychoziNastaveniBrowse& p = Browse[b.Predek];
        // The tree has at most two levels. If browse 5 names 3 as its parent, 3 must have no
        // parent and must have a folder, while 5 itself must have none.
        if (p.Predek != bZadny) Chyba("Je povoleno pouze jedno zanoreni - unita plgBrowse (%s) !", {v});
        if (p.Soudek == sdNeniVidet) Chyba("Predek nema zadan soudek - unita plgBrowse (%s) !", {v});
      }
      // Passed to the GUID list so that a browse giving an action GUID but no class is reported
      // there.
      const bool trida = !Prazdny(b.DMAkceClass);
      guidy.Over(b.GUID_ActionNew, "GUID_ActionNew", trida, "plgBrowse", v);
      guidy.Over(b.GUID_ActionEdit, "GUID_ActionEdit", trida, "plgBrowse", v);
      guidy.Over(b.GUID_ActionDelete, "GUID_ActionDelete", trida, "plgBrowse", v);
    }
  }

  // External actions.
  {
    // An empty vector is refused too. The placeholder keeps the numbering from 1, so index 0
    // cannot be mistaken for a real action.
    if (ExtAkce.empty() || ExtAkce[0].BrowseID != 0)
      Chyba("První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !", {});
    std::set<std::int32_t> cisla;
    std::set<std::string> tridy;
    for (int i = 1; i < int(ExtAkce.size()); ++i) {
      const TplgExtAkceDef& a = ExtAkce[i];
      const int bid = a.BrowseID;
      // The range is tested before uniqueness, so the set receives numbers from 1 to 99999 only.
      if (bid < 1 || bid > 99999) Chyba("Chybne zadano BrowseID - unita plgExtAkce (index: %d) !", {i});
      if (!cisla.insert(bid).second)
        Chyba("BrowseID musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !", {bid, i});
      if (Prazdny(a.DMAkceClass)) Chyba("Neni zadano DMAkceClass - unita plgExtAkce (BID: %d, index: %d) !", {bid, i});
      const std::string vlastnik = Format("BrowseID: %d", {bid});
      // The class is known to be present here because a blank one was refused above, hence the
      // constant true. The list already holds the GUIDs of the browses.
      guidy.Over(a.GUID_ActionNew, "GUID_ActionNew", true, "plgExtAkce", vlastnik);
      guidy.Over(a.GUID_ActionEdit, "GUID_ActionEdit", true, "plgExtAkce", vlastnik);
      if (!tridy.insert(Velka(Orizni(a.DMAkceClass))).second)
        Chyba("DMAkceClass musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !", {bid, i});
    }
  }

  // External attributes.
  {
    if (ExtAttr.empty() || !ExtAttr[0].JmenoTabulky.empty())
      Chyba("První ext.atribut (s indexem 0) musí zůstat nedefinován - unita plgExtAttr !", {});
    std::set<std::string> dvojice;
    for (int i = 1; i < int(ExtAttr.size()); ++i) {
      const TplgExterniAtribut& a = ExtAttr[i];
      if (Prazdny(a.JmenoTabulky)) Chyba("Neni zadano JmenoTabulky - unita plgExtAttr (index: %d) !", {i});
      if (Prazdny(a.JmenoSys)) Chyba("Neni zadano JmenoSys - unita plgExtAttr (index: %d) !", {i});
      // Exactly one leading underscore is required: "_Barva" passes, "Barva" and "__Barva" do not.
      // The second character is read only when the name has one.
      if (a.JmenoSys[0] != '_' || (a.JmenoSys.size() > 1 && a.JmenoSys[1] == '_'))
        Chyba("Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: %d) !", {i});
      if (PocetZnaku(a.JmenoSys) > 127)
        Chyba("%s.%s - delka systemoveho nazvu atributu nesmi presahovat %d !", {a.JmenoTabulky, a.JmenoSys, 127});
      if (!JeIdentifikator(a.JmenoSys))
        Chyba("%s.%s - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru!", {a.JmenoTabulky, a.JmenoSys});
      // The table and the attribute form one key, such as "GTABX._BARVA", so the same attribute
      // name may be used on different tables.
      if (!dvojice.insert(Velka(Orizni(a.JmenoTabulky)) + "." + Velka(a.JmenoSys)).second)
        Chyba("Kombinace tabulka/atribut musi byt jedinecna - unita plgExtAttr (index: %d) !", {i});
      // A nonzero message number is enough, since the name is then taken from the messages when
      // the texts are translated.
      if (Prazdny(a.JmenoVerejne) && a.JmenoVerejneTxt == 0)
        Chyba("Neni zadano JmenoVerejne - unita plgExtAttr (index: %d) !", {i});
      // External attributes may use only the column types listed here; any other type is an error
      // of the definition.
      switch (a.Typ) {
        case taInt: case taSmallInt: case taBoolean: case taVarChar: case taText: case taNVarChar:
        case taNText: case taDateTime: case taNumeric_19_6: case taFloat:
          break;
        default:
          Chyba("Chybne typ atributu - unita plgExtAttr (index: %d) !", {i});
      }
      // Only types that carry a length need one, so a taInt attribute may leave it at 0.
      if (TypMaDelku(a.Typ) && a.Delka == 0) Chyba("Neni zadana Delka atributu - unita plgExtAttr (index: %d) !", {i});
      const bool maAtr = !Prazdny(a.ExtEd_Atr);
      // The meaning of ExtEd_Atr depends on the editor kind: a script for eaUserDef and
      // eaComboBox, a "Table.Attribute" reference for eaBrowse, and blank for eaNormal and eaMemo.
      // The first case needs no break because Chyba does not return.
      switch (a.TypExtAtr) {
        case eaChyba:
          Chyba("Neni zadan TypExtAtr - unita plgExtAttr (index: %d) !", {i});
        case eaUserDef:
          if (!maAtr)
            Chyba("Chybne zadano ExtEd_Atr (chybi skript pro definici uzivatelskeho atributu) - unita plgExtAttr (index: %d) !", {i});
          break;
        case eaComboBox:
          if (!maAtr)
            Chyba("Chybne zadano ExtEd_Atr (chybi skript pro naplneni ComboBoxu) - unita plgExtAttr (index: %d) !", {i});
          break;
        case eaBrowse:
          // A blank value has no dot, so this one test covers both a missing and an incomplete
          // reference.
          if (a.ExtEd_Atr.find('.') == std::string::npos)
            Chyba("Chybne zadano ExtEd_Atr (chybi \"Tabulka.Atribut\") - unita plgExtAttr (index: %d) !", {i});
          break;
        case eaDateTime: case eaTime:
          if (a.Typ != taDateTime)
            Chyba("TypExtAtr eaDateTime ci eaTime mohou byt nastaveny pouze pro taDateTime - unita plgExtAttr (index: %d) !", {i});
          break;
        case eaFile: case eaDirectory:
          if (a.Typ != taNVarChar)
            Chyba("TypExtAtr eaFile ci eaDirectory mohou byt nastaveny pouze pro taNVarchar - unita plgExtAttr (index: %d) !", {i});
          break;
        case eaCalcEdit:
          if (TridaTypu(a.Typ) != 2)
            Chyba("TypExtAtr eaCalcEdit muze byt nastaven pouze pro desetinna cisla - unita plgExtAttr (index: %d) !", {i});
          break;
        case eaNormal: case eaMemo:
          if (maAtr) Chyba("Chybne zadano ExtEd_Atr (melo by byt prazdne) - unita plgExtAttr (index: %d) !", {i});
          break;
      }
    }
  }

  // External triggers.
  {
    if (ExtTrigger.empty() || !ExtTrigger[0].JmenoTabulky.empty())
      Chyba("První ext.trigger (s indexem 0) musí zůstat nedefinován - unita plgExtTrigger !", {});
    for (int i = 1; i < int(ExtTrigger.size()); ++i) {
      const TplgExterniTrigger& t = ExtTrigger[i];
      if (Prazdny(t.JmenoTabulky)) Chyba("Neni zadano JmenoTabulky - unita plgExtTrigger (index: %d) !", {i});
      if (Prazdny(t.TriggerSkript)) Chyba("Neni zadan TriggerSkript - unita plgExtTrigger (index: %d) !", {i});
      // The script must begin with this text at its very first character and in this exact case.
      // Whatever follows the table name is free, so one table can have several triggers, such as
      // et_TabX_1 and et_TabX_2.
      const std::string zacatek = "CREATE TRIGGER et_" + t.JmenoTabulky;
      if (t.TriggerSkript.compare(0, zacatek.size(), zacatek) != 0)
        Chyba("Trigger musi zacinat %s - unita plgExtTrigger (index: %d) !", {zacatek, i});
      // Searching the upper-case copy finds the keywords in any case. The positions are then
      // applied to the original script, so the two must have the same byte length.
      const std::string velky = Velka(t.TriggerSkript);
      const std::size_t on = velky.find(" ON ");
      if (on == std::string::npos) Chyba("Chybna definice triggeru (chybi ON) - unita plgExtTrigger (index: %d) !", {i});
      // Skips the 4 characters of " ON ". For "CREATE TRIGGER et_TabX_1 ON TabX FOR INSERT" the
      // match is at 24, the table starts at 28, " FOR" is found at 32 and the 4 characters between
      // them are "TabX".
      const std::size_t za = on + 4;
      // No blank is required after FOR, so a line break may follow it. One before it is required.
      const std::size_t pro = velky.find(" FOR", za);
      if (pro == std::string::npos) Chyba("Chybna definice triggeru (chybi FOR) - unita plgExtTrigger (index: %d) !", {i});
      if (!StejneBezVelikosti(t.TriggerSkript.substr(za, pro - za), t.JmenoTabulky))
        Chyba("Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: %d) !", {i});
    }
  }

  // Relations.
  {
    if (Vazby.empty() || !Prazdny(Vazby[0].GUIDVazby))
      Chyba("První vazba (s indexem 0) musí zůstat nedefinována - unita plgVazby !", {});
    std::set<std::string> jmena;
    for (int i = 1; i < int(Vazby.size()); ++i) {
      const TplgVztahDef& v = Vazby[i];
      const std::string& g = v.GUIDVazby;
      if (Prazdny(g)) Chyba("Vazba (pořadí %d) - není zadáno GUIDVazby - unita plgVazby !", {i});
      // Uniqueness is tested on the name derived from the GUID, not on the GUID text: braces and
      // hyphens are dropped, so "{12-AB}" and "12ab" both give VUDV12AB and collide.
      std::string jmeno = "Vudv";
      for (char c : Orizni(g))
        if (c != '{' && c != '}' && c != '-') jmeno += c;
      if (!jmena.insert(Velka(jmeno)).second) Chyba("Duplicitní název vazby '%s' - unita plgVazby !", {g});
      if (Prazdny(v.TabLStr)) Chyba("Vazba '%s' - není zadána TabLStr - unita plgVazby !", {g});
      if (Prazdny(v.TabPStr)) Chyba("Vazba '%s' - není zadána TabPStr - unita plgVazby !", {g});
      const bool maHT = v.Join.find("<HT>") != std::string::npos;
      // When both sides are the same, the condition cannot tell them apart by name, so the main
      // table marker is compulsory and only one direction may be defined. Between different sides
      // the marker is forbidden.
      if (StejneBezVelikosti(Orizni(v.TabLStr), Orizni(v.TabPStr))) {
        if (v.TypLP != tvZadny && v.TypPL != tvZadny) Chyba("%s - jeden z typů (TypLP, TypPL) musí být tvZadny!", {g});
        if (!maHT) Chyba("%s - definice vazby MUSÍ obsahovat specifikátor hlavní tabulky!", {g});
      } else if (maHT) {
        Chyba("%s - definice vazby NESMÍ obsahovat specifikátor hlavní tabulky!", {g});
      }
      // Checks one direction of the relation. A direction of type tvZadny does not exist, so its
      // system name is not looked at.
      auto smer = [&](TplgTypVztahu typ, const std::string& sys, const char* pole) {
        if (typ == tvZadny) return;
        // The message is formatted twice. The inner pass inserts the field name and turns the
        // doubled percent sign into a single one, leaving "%s" for the GUID that Chyba fills in.
        if (Prazdny(sys)) Chyba(Format("Vazba '%%s' - není zadán %s - unita plgVazby !", {pole}), {g});
        if (PocetZnaku(sys) > 30)
          Chyba(Format("Vazba '%%s' - příliš dlouhý název %s (možno max. %%d znaků) - unita plgVazby !", {pole}), {g, 30});
        if (!JeIdentifikator(sys))
          Chyba(Format("Vazba '%%s' - %s není platný identifikátor - unita plgVazby !", {pole}), {g});
      };
      smer(v.TypLP, v.NazevLPSys, "NazevLPSys");
      smer(v.TypPL, v.NazevPLSys, "NazevPLSys");
      if (Prazdny(v.Join)) Chyba("Vazba '%s' - není zadána podmínka  - unita plgVazby !", {g});
    }
  }

  // Messages.
  {
    std::set<std::uint32_t> cisla;
    // Separate from the GUID list of the actions, whose name it hides inside this block: messages
    // are compared with each other only.
    std::set<std::string> guidy;
    // Unlike the other catalogs this one starts at 0, so the first message is a real record and
    // its SelfIdent must be 0.
    for (std::size_t i = 0; i < Hlasky.size(); ++i) {
      const TplgHlaska& h = Hlasky[i];
      // The text may be a null pointer; an empty string then stands in for it in the error
      // messages.
      const std::string text = h.H ? h.H : "";
      if (h.SelfIdent != i) Chyba("Hláška \"%s\" (pozice %d) v plgHlasky.GplgHlasky - nesedí self-check !", {text, int(i)});
      if (h.W < plgCisloHlasky0) Chyba("Hláška nesmí mít číslo menší jak 5000000 !\r\"%s\" v plgHlasky.GplgHlasky !", {text});
      if (!cisla.insert(h.W).second) Chyba("Duplicitní W - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {text, h.W});
      // The GUID is optional. Null and empty ones are skipped, so any number of messages may go
      // without.
      if (h.GUID && *h.GUID && !guidy.insert(Velka(h.GUID)).second)
        Chyba("Duplicitní GUID - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {text, h.W});
    }
  }

  // Change scripts.
  {
    if (Zmeny.empty() || !Zmeny[0].Skript.empty())
      Chyba("První změnový skript (s indexem 0) musí zůstat nedefinován - unita plgZmeny !", {});
    std::set<std::int64_t> verze;
    for (int i = 1; i < int(Zmeny.size()); ++i) {
      const TplgZmenovySkript& z = Zmeny[i];
      // Scripts need distinct versions but not ascending ones; their order in the vector is not
      // checked.
      if (!verze.insert(z.PlatiOd).second) Chyba("Změnové skripty nejsou unikátní %x - unita plgZmeny !", {z.PlatiOd});
      // A script for exactly the current version is allowed. Adding one for a newer version
      // requires raising VerzePluginu as well.
      if (z.PlatiOd > VerzePluginu)
        Chyba("Změnový skript %x má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !", {z.PlatiOd});
      if (Prazdny(z.Skript)) Chyba("Změnový skript %x není definován  - unita plgZmeny !", {z.PlatiOd});
    }
  }

  // Stored procedures.
  {
    if (UProc.empty() || !UProc[0].Text.empty())
      Chyba("První uložená procedura (s indexem 0) musí zůstat nedefinována - unita plgUProc !", {});
    for (int i = 1; i < int(UProc.size()); ++i) {
      const std::string& t = UProc[i].Text;
      if (Prazdny(t)) Chyba("Uložená procedura %d není definována - unita plgUProc!", {i});
      // The 11 characters compared cover both CREATE PROC and CREATE PROCEDURE, in any case. A
      // text shorter than that is compared whole and fails.
      if (!StejneBezVelikosti(t.substr(0, 11), "CREATE PROC"))
        Chyba("Uložená procedura %d nezačíná CREATE PROC - unita plgUProc!", {i});
    }
  }

  // User functions.
  {
    if (Funkce.empty() || !Funkce[0].Text.empty())
      Chyba("První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!", {});
    for (int i = 1; i < int(Funkce.size()); ++i) {
      const std::string& t = Funkce[i].Text;
      if (Prazdny(t)) Chyba("Uživatelská funkce %d není definována - unita plgFunkce!", {i});
      // Here the 16 characters include the blank after FUNCTION, so a line break in that place is
      // refused.
      if (!StejneBezVelikosti(t.substr(0, 16), "CREATE FUNCTION "))
        Chyba("Uživatelská funkce %d nezačíná CREATE FUNCTION  - unita plgFunkce!", {i});
    }
  }

  // Set last, so it is true only after a run in which no check failed.
  FBylSelfCheck = true;
}
