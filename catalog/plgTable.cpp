#include "plgTable.h"

#include <set>

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

// The rows must stand in the order of TplgTypAtributu, since the type value is the index. The
// array size catches a surplus row but not a missing one: the tail would be zero-filled, with a
// null T. Identity types share the SQL name of their plain type and differ only in X, so T alone
// does not tell taInt from taIdentity.
const std::array<TplgDefiniceTypu, plgPocetTypuAtributu> TplgDefTypu{{
    {taBlbe, "", ptaZadny, 0, 0},
    {taInt, "INT", ptaZadny, 0, 0},
    {taIdentity, "INT", ptaIdentity, 0, 0},
    {taInt64, "BIGINT", ptaZadny, 0, 0},
    {taIdentity64, "BIGINT", ptaIdentity, 0, 0},
    {taSmallInt, "SMALLINT", ptaZadny, 0, 0},
    {taByte, "TINYINT", ptaZadny, 0, 0},
    {taBoolean, "BIT", ptaZadny, 0, 0},
    {taVarChar, "VARCHAR", ptaZadny, 0, 0},
    {taChar, "CHAR", ptaZadny, 0, 0},
    {taText, "TEXT", ptaZadny, 0, 0},
    {taNVarChar, "NVARCHAR", ptaZadny, 0, 0},
    {taNChar, "NCHAR", ptaZadny, 0, 0},
    {taNText, "NTEXT", ptaZadny, 0, 0},
    {taBinary, "BINARY", ptaZadny, 0, 0},
    {taImage, "IMAGE", ptaZadny, 0, 0},
    {taDateTime, "DATETIME", ptaZadny, 0, 0},
    {taNumeric_4_2, "NUMERIC", ptaZadny, 4, 2},
    {taNumeric_5_2, "NUMERIC", ptaZadny, 5, 2},
    {taNumeric_7_2, "NUMERIC", ptaZadny, 7, 2},
    {taNumeric_9_2, "NUMERIC", ptaZadny, 9, 2},
    {taNumeric_15_0, "NUMERIC", ptaZadny, 15, 0},
    {taNumeric_19_2, "NUMERIC", ptaZadny, 19, 2},
    {taNumeric_19_6, "NUMERIC", ptaZadny, 19, 6},
    {taNumeric_20_6, "NUMERIC", ptaZadny, 20, 6},
    {taNumeric_28_0, "NUMERIC", ptaZadny, 28, 0},
    {taFloat, "FLOAT", ptaZadny, 0, 0},
}};

const std::array<const char*, plgPocetTypuConstraint> TplgPrefixConstraint{"!chyba!", "PK", "UQ", "CK",
                                                                           "FK",      "DF", "IX", "IC"};

// The classes are ranges over the enumeration order, so a type inserted between taInt and
// taBoolean would silently become class 1. taFloat closes the decimal range, and taBlbe falls
// through to 0.
int TridaTypu(TplgTypAtributu typ) {
  if (typ >= taInt && typ <= taBoolean) return 1;
  if (typ >= taVarChar && typ <= taNText) return 3;
  if (typ == taBinary || typ == taImage) return 5;
  if (typ == taDateTime) return 4;
  if (typ >= taNumeric_4_2 && typ <= taFloat) return 2;
  return 0;
}

bool TypMaDelku(TplgTypAtributu typ) {
  return typ == taVarChar || typ == taChar || typ == taNVarChar || typ == taNChar || typ == taBinary;
}

const char* TextNULL(TplgNULL n) {
  switch (n) {
    case nNOTNULL:
      return "NOT NULL";
    case nNULL:
      return "NULL";
    default:
      return "!chyba!";
  }
}

namespace {

// The public names of the kinds that take them from the message table carry the Czech text as well,
// so that a record is complete even before the first translation.
std::string Cesky(TplgTxt index) {
  auto t = TabulkaHlasek();
  // A number past the end of the message table gives an empty name instead of a read out of
  // bounds.
  return index < t.size() ? t[index].H : "";
}

// Each kind gets its SelfIdent, plg_utaZadny included, whose template otherwise stays at the
// defaults. A field not set in a block keeps its "not given" value, so the template has nothing to
// offer for it.
std::array<TplgUzivatelskeAtributyDef, plgPocetUzivatelskychTypu> VytvorSablony() {
  std::array<TplgUzivatelskeAtributyDef, plgPocetUzivatelskychTypu> s{};
  for (int i = 0; i < plgPocetUzivatelskychTypu; ++i) s[i].SelfIdent = TplgUzivatelskyTypAtributu(i);
  // The explicit reference return type lets the blocks below write into s; a deduced type would
  // hand back a copy.
  auto a = [&](TplgUzivatelskyTypAtributu k) -> TplgAtributTabulky& { return s[k].Atribut; };

  for (auto k : {plg_utaSystemoveCislo, plg_utaSystemoveCislo64}) {
    TplgAtributTabulky& t = a(k);
    t.JmenoSys = "ID";
    t.JmenoVerejne = Cesky(73);
    t.JmenoVerejneTxt = 73;
    t.JmenoVerejneZkr = Cesky(74);
    t.JmenoVerejneZkrTxt = 74;
    // The two ID kinds differ only here: INT for the first, BIGINT for the 64-bit one.
    t.Typ = k == plg_utaSystemoveCislo ? taIdentity : taIdentity64;
    t.PK_UQ = puPrimaryKey;
    t.Vyzadovany = vTrue;
    t.Verejny = vFalse;
  }
  {
    TplgAtributTabulky& t = a(plg_utaAutor);
    t.JmenoSys = "Autor";
    t.JmenoVerejne = Cesky(75);
    t.JmenoVerejneTxt = 75;
    t.Typ = taNVarChar;
    t.Delka = 128;
    // NULL_ stays "not given", which the header defines as NOT NULL, so this default supplies the
    // login name when an insert leaves the column out.
    t.ServerDEFAULT = "SUSER_SNAME()";
    t.Verejny = vTrue;
    t.SirkaSloupce = 15;
  }
  {
    TplgAtributTabulky& t = a(plg_utaDatPorizeni);
    t.JmenoSys = "DatPorizeni";
    t.JmenoVerejne = Cesky(76);
    t.JmenoVerejneTxt = 76;
    t.Typ = taDateTime;
    t.ServerDEFAULT = "GETDATE()";
    t.Verejny = vTrue;
    t.SirkaSloupce = 20;
  }
  {
    TplgAtributTabulky& t = a(plg_utaZmenil);
    t.JmenoSys = "Zmenil";
    t.JmenoVerejne = Cesky(77);
    t.JmenoVerejneTxt = 77;
    t.Typ = taNVarChar;
    t.Delka = 128;
    // There is no server default here, so a row inserted without this column holds NULL.
    t.NULL_ = nNULL;
    t.Verejny = vTrue;
    t.SirkaSloupce = 20;
  }
  {
    TplgAtributTabulky& t = a(plg_utaDatZmeny);
    t.JmenoSys = "DatZmeny";
    t.JmenoVerejne = Cesky(78);
    t.JmenoVerejneTxt = 78;
    t.Typ = taDateTime;
    t.NULL_ = nNULL;
    t.Verejny = vTrue;
    t.SirkaSloupce = 20;
  }
  {
    TplgAtributTabulky& t = a(plg_utaBlokovaniEditoru);
    t.JmenoSys = "BlokovaniEditoru";
    t.JmenoVerejne = Cesky(79);
    t.JmenoVerejneTxt = 79;
    t.Typ = taSmallInt;
    t.NULL_ = nNULL;
    t.Vyzadovany = vTrue;
    t.Verejny = vFalse;
  }
  {
    TplgAtributTabulky& t = a(plg_utaGUID);
    t.JmenoSys = "GUID";
    t.JmenoVerejne = "GUID";
    t.Typ = taBinary;
    // A GUID is 16 bytes long.
    t.Delka = 16;
    t.Verejny = vFalse;
  }
  {
    TplgAtributTabulky& t = a(plg_utaSazbaDPH);
    // No JmenoSys is set in this template or in the price one, so the column name has to come from
    // the attribute itself.
    t.Typ = taNumeric_5_2;
    t.NULL_ = nNULL;
    t.ForeignKey = "TabDPH(Sazba)";
    t.Verejny = vTrue;
  }
  {
    TplgAtributTabulky& t = a(plg_utaCena);
    t.Typ = taNumeric_19_6;
    t.ServerDEFAULT = "0.0";
    // Only the display is cut to two decimals; the column stores six.
    t.MaskaDisplay = "#,##0.00";
    t.Sumovat = true;
    t.Verejny = vTrue;
  }
  {
    TplgAtributTabulky& t = a(plg_utaMena);
    t.JmenoSys = "Mena";
    t.JmenoVerejne = "Měna";
    t.Typ = taNVarChar;
    t.Delka = 3;
    t.ForeignKey = "TabKodMen(Kod)";
    t.Verejny = vTrue;
  }
  {
    TplgAtributTabulky& t = a(plg_utaTextChyby);
    t.JmenoSys = "TextChyby";
    t.JmenoVerejne = "Text chyby";
    t.Typ = taNVarChar;
    t.Delka = 255;
    // This is the SQL literal of an empty string; an empty C++ string here would mean that no
    // default is given.
    t.ServerDEFAULT = "''";
    t.Verejny = vTrue;
    t.SirkaSloupce = 30;
  }
  {
    TplgAtributTabulky& t = a(plg_utaImpSoubor);
    t.JmenoSys = "ImpSoubor";
    t.JmenoVerejne = "Importní soubor";
    t.Typ = taNVarChar;
    t.Delka = 255;
    t.ServerDEFAULT = "''";
    t.Verejny = vTrue;
    t.SirkaSloupce = 30;
  }
  {
    TplgAtributTabulky& t = a(plg_utaSkupZbo);
    t.JmenoSys = "SkupZbo";
    t.Typ = taNVarChar;
    t.Delka = 3;
    t.Verejny = vTrue;
    // JmenoVerejne stays empty, so the caption can come from this host column.
    t.OrbenoAttr = "TabKmenZbozi.SkupZbo";
  }
  {
    TplgAtributTabulky& t = a(plg_utaRegCis);
    t.JmenoSys = "RegCis";
    t.Typ = taNVarChar;
    t.Delka = 30;
    t.Verejny = vTrue;
    t.OrbenoAttr = "TabKmenZbozi.RegCis";
  }
  return s;
}

}  // namespace

const std::array<TplgUzivatelskeAtributyDef, plgPocetUzivatelskychTypu>& UzivatelskeAtributyDef() {
  // Building on first use rather than before main keeps the message table look-ups out of static
  // initialisation. The Czech names are read this one time, so later changes to that table do not
  // reach the templates.
  static const auto s = VytvorSablony();
  return s;
}

void KontrolaExplicitnichConstraints(const TplgTabulkaDef& tabulka) {
  for (const TplgConstraintTabulky& c : tabulka.Constraints)
    if (c.Typ == coDefault)
      ChybaBuildu(
          Format("Tabulka: %s\rIntegritní omezení typu DEFAULT musí byt definovano primo u atributu (ne v "
                 "poli constraints)!",
                 {tabulka.JmenoSys}));
}

void KontrolaConstraints(const TplgTabulkaDef& tabulka, const std::vector<TplgConstraintTabulky>& seznam) {
  const std::string& t = tabulka.JmenoSys;
  int clustered = 0;
  for (const TplgConstraintTabulky& c : seznam) {
    const std::string jmeno = Orizni(c.JmenoSys);
    if (c.Typ == coChyba) continue;
    if (c.Typ == coCheck && jmeno.empty())
      ChybaBuildu(Format("Tabulka: %s\rIntegritní omezení typu CHECK musí mít název!", {t}));
    if ((c.Typ == coPrimaryKey || c.Typ == coIndexClustered) && ++clustered > 1)
      ChybaBuildu(
          Format("Tabulka: %s\rTabulka nemůže mít více než jeden clustered index (nezapomeň: PRIMARY "
                 "KEY=clustered index)!",
                 {t}));
    if ((c.Typ == coCheck || c.Typ == coDefault) && Prazdny(c.Vyraz))
      ChybaBuildu(
          Format("Chybne definovano integritni omezeni - neni vyplnena polozka Vyraz!\rTabulka: %s "
                 "(coDefault, coCheck)",
                 {t}));
    if (c.Typ == coForeignKey &&
        (Prazdny(c.VlastniAtributy) || Prazdny(c.CiziTabulka) || Prazdny(c.CiziAtributy)))
      ChybaBuildu(
          Format("Chybne definovano integritni omezeni - neni vyplneno VlastniAtributy nebo CiziTabulka nebo "
                 "CiziAtributy!\rTabulka: %s (coForeignKey)",
                 {t}));
    if ((c.Typ == coPrimaryKey || c.Typ == coUnique || c.Typ == coIndex || c.Typ == coIndexClustered) &&
        Prazdny(c.Atributy))
      ChybaBuildu(
          Format("Chybne definovano integritni omezeni - neni vyplnena polozka Atributy!\rTabulka: %s "
                 "(coPrimaryKey, coUnique, coIndex, coIndexClustered)",
                 {t}));
    if (jmeno.empty()) continue;
    bool prefixOk = false;
    for (int p = coPrimaryKey; p < plgPocetTypuConstraint; ++p)
      if (jmeno.compare(0, 4, std::string(TplgPrefixConstraint[p]) + "__") == 0) prefixOk = true;
    if (!prefixOk)
      ChybaBuildu(Format("Tabulka: %s, Constraint: %s\rNesoulad integritních omezení!", {t, jmeno}));
    if (c.Typ == coPrimaryKey || c.Typ == coUnique || c.Typ == coForeignKey)
      ChybaBuildu(
          Format("Tabulka: %s, Constraint: %s\rIntegritni omezení nesmí mit nadefinováno název - generuje se "
                 "automaticky!",
                 {t, jmeno}));
  }
}

void KontrolaJmenaTriggeruTabulky(const std::string& jmeno) {
  if (Velka(Orizni(jmeno)).compare(0, 3, "ET_") == 0)
    ChybaBuildu(jmeno + " - název triggeru nesmí začínat na \001et_\001 !");
}

void SelfCheckTabulek(const std::vector<std::optional<TplgTabulkaDef>>& tabulky,
                      const std::string& prefixTabulek, const std::string& identifikatorPluginu) {
  const int pocetTabulek = int(tabulky.size());
  const std::string prefix = prefixTabulek + identifikatorPluginu;
  std::set<std::string> jmena;
  for (int i = 1; i < pocetTabulek; ++i) {
    if (!tabulky[i]) ChybaKatalogu("Není definována tabulka - unita plgTable (%d) !", {i});
    const TplgTabulkaDef& t = *tabulky[i];
    if (t.SelfIdent != i) ChybaKatalogu("Nesedí self-check - unita plgTable (%d,%s) !", {i, t.JmenoSys});
    if (Prazdny(t.JmenoSys))
      ChybaKatalogu("Není zadáno systémové jméno tabulky - unita plgTable (%d) !", {i});
    if (t.JmenoSys[0] != '#' && t.JmenoSys.compare(0, prefix.size(), prefix) != 0)
      ChybaKatalogu("Systémové jméno tabulky musí začínat '%s' - unita plgTable (%s) !",
                    {prefix, t.JmenoSys});
    if (!jmena.insert(Velka(Orizni(t.JmenoSys))).second)
      ChybaKatalogu("Duplicitni definice tabulky - unita plgTable (%s) !", {t.JmenoSys});
  }
}
