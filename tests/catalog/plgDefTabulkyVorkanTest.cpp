// The warehouse schema after preparation: tables, full column lists, indexes and table-level scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plgDefVorkan.h"
#include "plgKatalog.h"

namespace def_vorkan_test {
// Checks the prepared catalog against expected values written out by hand, so a change in a table
// definition has to be repeated here. The tests share the one catalog returned by this function
// and only read it, so their order does not matter. Four tables are compared column by column
// through OverSloupce. The other six are compared by column names through JmenaSloupcu, and then
// by chosen properties of single columns. Names, identifiers, indexes and scripts of the tables
// are checked by separate tests.
const TplgKatalog& PripravenyKatalogVorkan();
}

namespace {

using def_vorkan_test::PripravenyKatalogVorkan;

// One expected column, every field that the schema lists.
struct Sloupec {
  // The expected rows are brace lists filled by position, so the order of these fields is part of
  // every row below. Several neighbouring fields have the same type, and two values swapped
  // between them still compile and show up only as a failed comparison.
  const char* jmeno;
  const char* verejne;
  const char* zkratka;
  TplgTypAtributu typ;
  // Only the taNVarChar rows carry a length. The other types are listed with 0, including
  // taNumeric_19_6, whose type constant already names its precision and scale.
  int delka;
  TplgNULL nul;
  TplgPK_UQ klic;
  // Written as table(column), for example TabStrom(Cislo), and left empty for a column that refers
  // to nothing.
  const char* ciziKlic;
  // SQL text, compared as text and not as a value: "0" and "0.0" are different expectations.
  const char* vychozi;
  const char* kontrola;
  // SQL expression of a computed column, empty for an ordinary one. The computed columns in the
  // lists below are all expected as nNULL and without a server default.
  const char* pocitany;
  // Pairs of stored value and shown text joined by \r, for example 0=OK\r1=NOK. The left side may
  // also be the word NULL.
  const char* konverze;
  // Independent of nul: IDNadrizeneManJed is required and yet nNULL, while Doklad is nNOTNULL and
  // not required.
  TplgBool vyzadovany;
  TplgBool verejny;
  int sirka;
  bool sumovat;
  // Expected as 1 in every row of the inactive labels and as 0 in the rows of the other three full
  // lists.
  int vlastnosti;
};

// Compares a whole table, position by position, so a missing, extra or moved column fails. The
// ASSERT macros need a function returning void, and a failed one leaves only this helper: the
// calling test continues with its next statement.
void OverSloupce(TplgTabulka t, const std::vector<Sloupec>& ocekavane) {
  const TplgTabulkaDef* d = PripravenyKatalogVorkan().DefiniceTabulky(t);
  ASSERT_NE(d, nullptr);
  // Has to come before the loop, which uses the index of the expected list to read d->Atributy.
  // With unequal counts it could read past the end of the columns.
  ASSERT_EQ(d->PocetAtributu(), int(ocekavane.size())) << d->JmenoSys;
  for (std::size_t i = 0; i < ocekavane.size(); ++i) {
    const Sloupec& o = ocekavane[i];
    const TplgAtributTabulky& a = d->Atributy[i];
    // Adds table and column, such as GTabNeaktivniStitky.SSCC, to every failure in this pass of
    // the loop. The column name comes from the expected row, so when two columns change places the
    // message names the one that should have been there.
    SCOPED_TRACE(d->JmenoSys + "." + o.jmeno);
    EXPECT_EQ(a.JmenoSys, o.jmeno);
    EXPECT_EQ(a.JmenoVerejne, o.verejne);
    EXPECT_EQ(a.JmenoVerejneZkr, o.zkratka);
    EXPECT_EQ(a.Typ, o.typ);
    EXPECT_EQ(a.Delka, o.delka);
    EXPECT_EQ(a.NULL_, o.nul);
    EXPECT_EQ(a.PK_UQ, o.klic);
    EXPECT_EQ(a.ForeignKey, o.ciziKlic);
    EXPECT_EQ(a.ServerDEFAULT, o.vychozi);
    EXPECT_EQ(a.CHECK, o.kontrola);
    EXPECT_EQ(a.Pocitany, o.pocitany);
    EXPECT_EQ(a.Konverze, o.konverze);
    EXPECT_EQ(a.Vyzadovany, o.vyzadovany);
    EXPECT_EQ(a.Verejny, o.verejny);
    EXPECT_EQ(a.SirkaSloupce, o.sirka);
    EXPECT_EQ(a.Sumovat, o.sumovat);
    EXPECT_EQ(a.DalsiVlastnosti, o.vlastnosti);
    // These four properties have no field in Sloupec because no column of the fully listed tables
    // sets them. A column that starts to use one needs a new field there, and a value in every
    // row.
    EXPECT_EQ(a.UTyp, plg_utaZadny);
    EXPECT_EQ(a.MaskaDisplay, "");
    EXPECT_EQ(a.Hint, "");
    EXPECT_EQ(a.OrbenoAttr, "");
  }
}

// Returns the system names in catalog order, so that one comparison of vectors covers count,
// spelling and order. The table must exist in the catalog, as the definition is used without a
// check for null.
std::vector<std::string> JmenaSloupcu(TplgTabulka t) {
  std::vector<std::string> r;
  for (const TplgAtributTabulky& a : PripravenyKatalogVorkan().DefiniceTabulky(t)->Atributy)
    r.push_back(a.JmenoSys);
  return r;
}

TEST(DefTabulkyVorkan, ListsTheTenTablesInCatalogOrderWithTheirNames) {
  struct Radek {
    TplgTabulka id;
    const char* jmenoSys;
    const char* jmeno;
    // Flags of the table itself, separate from the column flags of the same name:
    // GTabNeaktivniStitky has 2 here, while its columns have 1.
    int vlastnosti;
  };
  // The position of a row is itself an expectation, because the loop derives the identifier from
  // it. A new table therefore belongs at the place given by its number.
  const Radek radky[] = {
      {tGTabKonfigurace, "GTabKonfiguraceUniKaprolint", "Konfigurace pluginu", 0},
      {tGTabOpozdenaRealizace, "GTabOpozdenaRealizace", "Opožděná realizace", 0},
      {tGTabVazbaManJedDoklad, "GTabVazbaManJedDoklad", "Parametry manipulační jednotky", 0},
      {tGTabPozadNaPreskladDoVyroby, "GTabPozadNaPreskladDoVyroby", "Požadavky na přeskladnění do výroby", 0},
      {tGTabPreskladneniAZajisteni, "GTabPreskladneniAZajisteni", "Přeskladnění a zajištění", 0},
      {tGTabLogNamatkoveKontroly, "GTabLogNamatkoveKontroly", "Log namátkové kontroly", 0},
      {tGTabLogWMS, "GTabLogWMS", "Log WMS", 0},
      {tGTabNeaktivniStitky, "GTabNeaktivniStitky", "Neaktivní paletové štítky", 2},
      {tGTabPozadNaVychystani, "GTabPozadNaVychystani", "Požadavky na vychystání", 0},
      {tGTabPlanVyrComes, "GTabPlanVyrComes", "Plán výroby COMES", 0},
  };
  // The loop runs only over the rows present, so without this check removing the last row would go
  // unnoticed.
  ASSERT_EQ(std::size(radky), 10u);
  const TplgKatalog& k = PripravenyKatalogVorkan();
  for (std::size_t i = 0; i < std::size(radky); ++i) {
    const Radek& r = radky[i];
    // Identifiers start at 1 and have no gaps: index 0 must be tGTabKonfigurace with 1, and index
    // 9 must be tGTabPlanVyrComes with 10.
    EXPECT_EQ(r.id, TplgTabulka(i + 1));
    const TplgTabulkaDef* d = k.DefiniceTabulky(r.id);
    // Stops the test before d is used. The name is added to the message by hand because the trace
    // is set only on the next line.
    ASSERT_NE(d, nullptr) << r.jmenoSys;
    SCOPED_TRACE(r.jmenoSys);
    EXPECT_EQ(d->SelfIdent, r.id);
    EXPECT_EQ(d->JmenoSys, r.jmenoSys);
    EXPECT_EQ(d->Jmeno, r.jmeno);
    EXPECT_EQ(d->DalsiVlastnosti, r.vlastnosti);
    // From here the expectations are the same for all ten tables, so they are constants and not
    // fields of Radek.
    EXPECT_EQ(d->Predek, tZadna);
    EXPECT_EQ(d->Databaze, "");
    EXPECT_EQ(d->PrimarniKlic, "");
    EXPECT_EQ(d->DefiniceTriggeru, "");
    // Closes the circle: the system name must lead back to the identifier from which the
    // definition was fetched.
    EXPECT_EQ(k.TabulkaZeJmena(r.jmenoSys), r.id);
  }
}

// The two computed columns follow from Mnozstvi and MnozstviPreskl. With 10 requested and 4 moved,
// MnozstviNepreskl is 6 and Stav is 1; with 12 moved, the remainder is held at 0 and Stav is 2;
// with nothing moved they are 10 and 0. Stav has to test for completion first, since a finished
// request also satisfies MnozstviPreskl>0.0 and would otherwise stay at 1. A request for 0 counts
// as finished at once.
TEST(DefTabulkyVorkan, RelocationRequestsHaveTheirFullColumnList) {
  OverSloupce(
      tGTabPozadNaPreskladDoVyroby,
      {
          {"ID", "Systémové číslo", "Sys.č.", taIdentity, 0, nNOTNULL, puPrimaryKey, "", "", "", "", "",
           vTrue, vFalse, 0, false, 0},
          {"IDPrikaz", "ID příkazu", "", taInt, 0, nNOTNULL, puNic, "", "", "", "", "", vFalse, vFalse, 0,
           false, 0},
          {"Doklad", "ID příkazu", "", taInt, 0, nNOTNULL, puNic, "", "", "", "", "", vFalse, vFalse, 0,
           false, 0},
          {"nizsi", "Nižší", "", taInt, 0, nNOTNULL, puNic, "", "", "", "", "", vFalse, vFalse, 0, false, 0},
          {"SkladZdroj", "Sklad zdroj", "", taNVarChar, 30, nNOTNULL, puNic, "", "", "", "", "", vFalse,
           vTrue, 0, false, 0},
          {"SkladCil", "Sklad cíl", "", taNVarChar, 30, nNOTNULL, puNic, "", "", "", "", "", vFalse, vTrue, 0,
           false, 0},
          {"Mnozstvi", "Množství", "", taNumeric_19_6, 0, nNOTNULL, puNic, "", "0.0", "", "", "", vFalse,
           vTrue, 0, true, 0},
          {"MnozstviPreskl", "Množství přeskladněno", "", taNumeric_19_6, 0, nNOTNULL, puNic, "", "0.0", "",
           "", "", vFalse, vTrue, 0, true, 0},
          {"MnozstviNepreskl", "Množství k přeskladnění", "", taNumeric_19_6, 0, nNULL, puNic, "", "", "",
           "convert(numeric(19, 6), (case when Mnozstvi-MnozstviPreskl<0.0 then 0.0 else "
           "Mnozstvi-MnozstviPreskl end))",
           "", vFalse, vTrue, 0, true, 0},
          {"Stav", "Stav", "", taInt, 0, nNULL, puNic, "", "", "",
           "convert(int, (case when MnozstviPreskl>=Mnozstvi then 2 when MnozstviPreskl>0.0 then 1 else 0 "
           "end))",
           "0=pořízeno\r1=částečně přeskladněno\r2=přeskladněno", vFalse, vTrue, 0, false, 0},
          {"DatumPreskl", "Datum přeskladnění", "", taDateTime, 0, nNULL, puNic, "", "", "", "", "", vFalse,
           vTrue, 0, false, 0},
          {"AutorPreskl", "Autor přeskladnění", "", taNVarChar, 128, nNULL, puNic, "", "", "", "", "", vFalse,
           vTrue, 0, false, 0},
          {"DatPorizeni", "Datum pořízení", "", taDateTime, 0, nNOTNULL, puNic, "", "GETDATE()", "", "", "",
           vFalse, vTrue, 20, false, 0},
          {"Autor", "Autor", "", taNVarChar, 128, nNOTNULL, puNic, "", "SUSER_SNAME()", "", "", "", vFalse,
           vTrue, 15, false, 0},
      });
}

// The check expressions tie columns together. A unit with RadMJ 2 may have neither a superior unit
// nor HomogenniManJed set, and IDUmisteni may be filled only together with Sklad. The condition on
// Cislo still admits NULL, because SQL rejects a row only when a check is false, not when it is
// unknown. Externi depends on this, being 1 exactly when Cislo is NULL. In the same way Samostatna
// is 1 without a superior unit, and Aktivni is 1 when Sklad is filled.
TEST(DefTabulkyVorkan, InactiveLabelsDescribeEveryViewColumnAsNotStored) {
  OverSloupce(
      tGTabNeaktivniStitky,
      {
          {"ID", "Systémové číslo", "Sys.č.", taIdentity, 0, nNOTNULL, puPrimaryKey, "", "", "", "", "",
           vTrue, vTrue, 0, false, 1},
          {"IDNadrizeneManJed", "", "", taInt, 0, nNULL, puNic, "NeaktivniStitky(ID)", "",
           "[IDNadrizeneManJed] IS NULL OR [RadMJ]=1", "", "", vTrue, vFalse, 0, false, 1},
          {"Samostatna", "Samostatná", "SJ", taBoolean, 0, nNULL, puNic, "", "", "",
           "convert(bit, CASE WHEN [IDNadrizeneManJed] IS NULL THEN 1 ELSE 0 END)", "", vFalse, vTrue, 2,
           false, 1},
          {"Externi", "Externí jednotka", "Ex", taBoolean, 0, nNULL, puNic, "", "", "",
           "convert(bit, CASE WHEN [Cislo] IS NULL THEN 1 ELSE 0 END)", "", vFalse, vTrue, 2, false, 1},
          {"Archivni", "Archivní", "Arch", taBoolean, 0, nNOTNULL, puNic, "", "0", "", "", "", vFalse, vTrue,
           4, false, 1},
          {"Aktivni", "Aktivní", "A", taBoolean, 0, nNULL, puNic, "", "", "",
           "convert(bit, CASE WHEN [Sklad] IS NOT NULL THEN 1 ELSE 0 END)", "", vFalse, vTrue, 1, false, 1},
          {"Kategorie", "Kategorie", "", taNVarChar, 2, nNOTNULL, puNic, "Vorkan_KategorieManJed(Kategorie)",
           "", "", "", "", vTrue, vTrue, 10, false, 1},
          {"RadMJ", "Řád", "", taByte, 0, nNOTNULL, puNic, "", "1", "([RadMJ]=(2) OR [RadMJ]=(1))", "", "",
           vTrue, vTrue, 0, false, 1},
          {"HomogenniManJed", "Homogenní manipulační jednotka", "HMJ", taBoolean, 0, nNOTNULL, puNic, "", "0",
           "([RadMJ]=(1) OR [HomogenniManJed]=(0))", "", "", vFalse, vTrue, 3, false, 1},
          {"Cislo", "Číslo", "", taInt, 0, nNULL, puNic, "", "", "[Cislo] > 0", "", "", vFalse, vTrue, 0,
           false, 1},
          {"SSCC", "Kód manipulační jednotky", "", taNVarChar, 18, nNOTNULL, puUnique, "", "", "", "", "",
           vTrue, vTrue, 19, false, 1},
          {"Sklad", "Sklad", "", taNVarChar, 30, nNULL, puNic, "TabStrom(Cislo)", "", "", "", "", vTrue,
           vTrue, 10, false, 1},
          {"IDUmisteni", "", "", taInt, 0, nNULL, puNic, "TabUmisteni(ID)", "",
           "(([IDUmisteni] IS NULL) OR ([Sklad] IS NOT NULL AND [IDUmisteni] IS NOT NULL))", "", "", vTrue,
           vFalse, 0, false, 1},
          {"PrazdnaJednotka", "Prazdná jednotka", "PJ", taBoolean, 0, nNOTNULL, puNic, "", "", "", "", "",
           vFalse, vTrue, 2, false, 1},
          {"PocetPol", "Počet položek", "", taInt, 0, nNOTNULL, puNic, "", "", "", "", "", vFalse, vTrue, 0,
           false, 1},
          {"Poznamka", "Poznámka", "", taNText, 0, nNULL, puNic, "", "", "", "", "", vFalse, vTrue, 0, false,
           1},
          {"Poznamka_255", "Poznámka(255)", "", taNVarChar, 255, nNULL, puNic, "", "", "", "", "", vFalse,
           vTrue, 20, false, 1},
          {"SkladVzniku", "Sklad vzniku", "", taNVarChar, 30, nNULL, puNic, "TabStrom(Cislo)", "", "", "", "",
           vTrue, vTrue, 10, false, 1},
          {"Autor", "Autor", "", taNVarChar, 128, nNOTNULL, puNic, "", "SUSER_SNAME()", "", "", "", vFalse,
           vTrue, 15, false, 1},
          {"DatPorizeni", "Datum pořízení", "", taDateTime, 0, nNOTNULL, puNic, "", "GETDATE()", "", "", "",
           vFalse, vTrue, 20, false, 1},
          {"Zmenil", "Změnil", "", taNVarChar, 128, nNULL, puNic, "", "", "", "", "", vFalse, vTrue, 20,
           false, 1},
          {"DatZmeny", "Datum změny", "", taDateTime, 0, nNULL, puNic, "", "", "", "", "", vFalse, vTrue, 20,
           false, 1},
      });
}

// The primary key together with the check [ID]=0 leaves room for a single row, and the default 0
// gives that row its key when none is supplied.
TEST(DefTabulkyVorkan, ConfigurationTableHoldsOnlyRowZeroInsertedOnCreation) {
  OverSloupce(tGTabKonfigurace, {
                                    {"ID", "", "", taInt, 0, nNOTNULL, puPrimaryKey, "", "0", "([ID]=0)", "",
                                     "", vFalse, vFalse, 0, false, 0},
                                    {"Kategorie1Rad", "Kategorie nové krabice (1. řád)", "", taNVarChar, 2,
                                     nNULL, puNic, "", "", "", "", "", vFalse, vTrue, 0, false, 0},
                                    {"Kategorie2Rad", "Kategorie nové palety (2. řád)", "", taNVarChar, 2,
                                     nNULL, puNic, "", "", "", "", "", vFalse, vTrue, 0, false, 0},
                                    {"TiskFormManJed", "Tisk. form. manipulační jednotky", "", taInt, 0,
                                     nNULL, puNic, "", "", "", "", "", vFalse, vTrue, 0, false, 0},
                                    {"TiskFormBal", "Tisk. form. balení", "", taInt, 0, nNULL, puNic, "", "",
                                     "", "", "", vFalse, vTrue, 0, false, 0},
                                    {"SkladyVC", "Sklady pro gen. štítků", "", taNVarChar, 255, nNULL, puNic,
                                     "", "", "", "", "", vFalse, vTrue, 0, false, 0},
                                });
  // OverSloupce looks only at columns, so the table-level parts are fetched and checked
  // separately.
  const TplgTabulkaDef* d = PripravenyKatalogVorkan().DefiniceTabulky(tGTabKonfigurace);
  // The statement supplies only ID, which works because the other five columns are nNULL. Adding a
  // NOT NULL column without a default would make this insert fail.
  EXPECT_EQ(d->AfterCreateTable, "INSERT INTO GTabKonfiguraceUniKaprolint(ID) VALUES (0)");
  // The key and the check on ID belong to the column definition, so they do not appear among the
  // table's constraints.
  EXPECT_TRUE(d->Constraints.empty());
}

// ID, DatPorizeni and Autor must come out with the same values as in the relocation requests, down
// to the widths 20 and 15. StavRealizace has to remain nNULL, because its conversion gives the
// NULL state a text of its own.
TEST(DefTabulkyVorkan, KindColumnsOfTheOtherTablesAreFilledFromTheirTemplates) {
  // The deferred-realization queue shows the template columns beside plain ones, with a conversion
  // that names the null value.
  OverSloupce(tGTabOpozdenaRealizace,
              {
                  {"ID", "Systémové číslo", "Sys.č.", taIdentity, 0, nNOTNULL, puPrimaryKey, "", "", "", "",
                   "", vTrue, vFalse, 0, false, 0},
                  {"IDDokZbo", "ID dokladu hlavičky", "", taInt, 0, nNOTNULL, puNic, "", "", "", "", "",
                   vFalse, vFalse, 0, false, 0},
                  {"IDPohybManJedPrevod", "ID pohybu man. jed.", "", taInt, 0, nNULL, puNic, "", "", "", "",
                   "", vFalse, vFalse, 0, false, 0},
                  {"RealizovatNavazDoklad", "Realizovat návazný doklad", "", taBoolean, 0, nNOTNULL, puNic,
                   "", "0", "", "", "", vFalse, vTrue, 0, false, 0},
                  {"StavRealizace", "Stav realizace", "", taSmallInt, 0, nNULL, puNic, "", "", "", "",
                   "NULL=Nezpracováno\r0=OK\r1=NOK\r2=Zpracováváno", vFalse, vTrue, 0, false, 0},
                  {"DatumRealizace", "Datum realizace", "", taDateTime, 0, nNULL, puNic, "", "", "", "", "",
                   vFalse, vTrue, 0, false, 0},
                  {"PocetPokusu", "Počet pokusů", "", taInt, 0, nNULL, puNic, "", "", "", "", "", vFalse,
                   vTrue, 0, false, 0},
                  {"DatPorizeni", "Datum pořízení", "", taDateTime, 0, nNOTNULL, puNic, "", "GETDATE()", "",
                   "", "", vFalse, vTrue, 20, false, 0},
                  {"Autor", "Autor", "", taNVarChar, 128, nNOTNULL, puNic, "", "SUSER_SNAME()", "", "", "",
                   vFalse, vTrue, 15, false, 0},
              });
}

// Covers the six tables that have no full list in this file. Only names and order are compared
// here, while selected properties of these columns follow in the next test.
TEST(DefTabulkyVorkan, EveryTableHasItsColumnsInOrder) {
  using V = std::vector<std::string>;
  // The parentheses around V{...} are needed: the preprocessor does not treat braces as grouping,
  // so the commas between the names would split the macro argument.
  EXPECT_EQ(JmenaSloupcu(tGTabVazbaManJedDoklad), (V{"ID", "Blokovano", "IDDoklad", "IDPrikaz", "IDVydejky",
                                                     "IDBP", "NeuplneBP", "CisloBaleni", "SkladVzniku"}));
  EXPECT_EQ(JmenaSloupcu(tGTabPreskladneniAZajisteni),
            (V{"ID", "IDPrikaz", "IDStroje", "nizsi", "PozadDatVyskl", "MnozstviDokVP", "PozadMnozstvi",
               "ZajisteneMnozstvi", "Rezervovano", "VirtSSVyroba", "ZbyvaKPreskladneni", "SpotrebovanyMat",
               "Sklad", "Stav", "Autor"}));
  EXPECT_EQ(JmenaSloupcu(tGTabLogNamatkoveKontroly),
            (V{"ID", "IDManJed", "SSCC", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "IDUmisteni", "Stav",
               "DatPorizeni", "Autor"}));
  EXPECT_EQ(JmenaSloupcu(tGTabLogWMS), (V{"ID", "TypAkce", "IDManJed", "IDManJedCil", "IDUmisteni",
                                          "IDUmisteniCil", "DatPorizeni", "Autor"}));
  EXPECT_EQ(JmenaSloupcu(tGTabPozadNaVychystani),
            (V{"ID", "Sklad", "IDDokZbo", "IDPohZbo", "IDKmenZbozi", "Mnozstvi", "IDNadManJed", "IDManJed",
               "IDManJedPol", "IDMainManJed", "DatPorizeni", "Autor"}));
  EXPECT_EQ(JmenaSloupcu(tGTabPlanVyrComes),
            (V{"ID", "IDPrikaz", "IDStroje", "OdhadZac", "OdhadKon", "MnozstviPlan", "ZbyvaVyrobit",
               "MnozstviNeodvedene", "Stav", "Autor"}));
}

TEST(DefTabulkyVorkan, SelectedColumnsOfTheOtherTablesCarryTheirListedProperties) {
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // Finds a column by table and system name and returns a copy. The function returns a value, so
  // it cannot use ASSERT_NE. A missing column is reported by EXPECT_NE, and an empty record is
  // returned instead of following a null pointer, which lets the remaining checks run.
  auto a = [&](TplgTabulka t, const char* jmeno) {
    const TplgAtributTabulky* r = k.NajdiAtribut(t, jmeno);
    EXPECT_NE(r, nullptr) << jmeno;
    return r ? *r : TplgAtributTabulky{};
  };
  // The handling-unit parameters: a plain integer key taken from the module, not an identity.
  TplgAtributTabulky id = a(tGTabVazbaManJedDoklad, "ID");
  EXPECT_EQ(id.Typ, taInt);
  EXPECT_EQ(id.PK_UQ, puPrimaryKey);
  EXPECT_EQ(id.JmenoVerejne, "ID man. jed.");
  EXPECT_EQ(id.Verejny, vFalse);
  // NOT NULL together with the default 0 means that a row inserted without this value gets 0.
  TplgAtributTabulky blok = a(tGTabVazbaManJedDoklad, "Blokovano");
  EXPECT_EQ(blok.Typ, taBoolean);
  EXPECT_EQ(blok.NULL_, nNOTNULL);
  EXPECT_EQ(blok.ServerDEFAULT, "0");
  EXPECT_EQ(a(tGTabVazbaManJedDoklad, "SkladVzniku").Delka, 30);

  // Unlike the Stav of the relocation requests, which is computed, nullable and not summed, this
  // one is expected as NOT NULL and summed.
  TplgAtributTabulky stav = a(tGTabPreskladneniAZajisteni, "Stav");
  EXPECT_EQ(stav.Konverze, "0=Plánovaný\r1=Běžící\r2=Ukončený");
  EXPECT_TRUE(stav.Sumovat);
  EXPECT_EQ(stav.NULL_, nNOTNULL);
  TplgAtributTabulky virt = a(tGTabPreskladneniAZajisteni, "VirtSSVyroba");
  EXPECT_EQ(virt.JmenoVerejne, "Virtuální stav skladu výroba");
  EXPECT_EQ(virt.Typ, taNumeric_19_6);
  EXPECT_EQ(virt.ServerDEFAULT, "0.0");
  EXPECT_TRUE(virt.Sumovat);
  EXPECT_EQ(a(tGTabPreskladneniAZajisteni, "Sklad").Verejny, vFalse);

  // The same length 18 and width 19 as the SSCC column of the inactive labels.
  TplgAtributTabulky sscc = a(tGTabLogNamatkoveKontroly, "SSCC");
  EXPECT_EQ(sscc.Delka, 18);
  EXPECT_EQ(sscc.SirkaSloupce, 19);
  EXPECT_EQ(a(tGTabLogNamatkoveKontroly, "Stav").Konverze, "1=OK\r2=NOK");
  // The quantity in the log is not summed, whereas the column of the same name in the picking
  // requests below is.
  EXPECT_FALSE(a(tGTabLogNamatkoveKontroly, "Mnozstvi").Sumovat);
  EXPECT_EQ(a(tGTabLogWMS, "TypAkce").Konverze, "1=Změna umístění\r2=Retrak IN");

  // ISNULL takes the superior unit when there is one and the unit itself otherwise: IDNadManJed 7
  // with IDManJed 3 gives 7, and NULL with 3 gives 3. The index test expects an index on this
  // computed column too.
  TplgAtributTabulky hlavni = a(tGTabPozadNaVychystani, "IDMainManJed");
  EXPECT_EQ(hlavni.Pocitany, "ISNULL([IDNadManJed], [IDManJed])");
  EXPECT_EQ(hlavni.Verejny, vFalse);
  EXPECT_TRUE(a(tGTabPozadNaVychystani, "Mnozstvi").Sumovat);
  EXPECT_EQ(a(tGTabPozadNaVychystani, "Sklad").NULL_, nNOTNULL);

  TplgAtributTabulky neodvedene = a(tGTabPlanVyrComes, "MnozstviNeodvedene");
  EXPECT_EQ(neodvedene.JmenoVerejne, "Množství neodvedené");
  EXPECT_EQ(neodvedene.ServerDEFAULT, "0.0");
  EXPECT_EQ(a(tGTabPlanVyrComes, "OdhadZac").NULL_, nNULL);
  EXPECT_EQ(a(tGTabPlanVyrComes, "Stav").Konverze, "0=Plánovaný\r1=Běžící\r2=Ukončený");
}

TEST(DefTabulkyVorkan, IndexesAreUnnamedPlainIndexesOverTheListedColumns) {
  // Each string is one index, with its columns separated by commas in key order:
  // "nizsi,SkladZdroj" is a single index over two columns, not two indexes. An empty list states
  // that the table has no constraint at all, so every table is named here.
  const std::vector<std::pair<TplgTabulka, std::vector<std::string>>> ocekavane = {
      {tGTabKonfigurace, {}},
      {tGTabOpozdenaRealizace, {}},
      {tGTabVazbaManJedDoklad, {"IDDoklad"}},
      {tGTabPozadNaPreskladDoVyroby, {"nizsi,SkladZdroj", "IDPrikaz,Doklad,nizsi"}},
      {tGTabPreskladneniAZajisteni, {"Autor"}},
      {tGTabLogNamatkoveKontroly, {}},
      {tGTabLogWMS, {}},
      {tGTabNeaktivniStitky, {}},
      {tGTabPozadNaVychystani, {"Sklad", "IDDokZbo", "IDManJedPol", "IDMainManJed"}},
      {tGTabPlanVyrComes, {"Autor"}},
  };
  for (const auto& [t, indexy] : ocekavane) {
    const TplgTabulkaDef* d = PripravenyKatalogVorkan().DefiniceTabulky(t);
    SCOPED_TRACE(d->JmenoSys);
    std::vector<std::string> sloupce;
    // Every constraint is collected, whatever its type, so one of another kind fails the type
    // check and also appears as an extra entry in the final comparison.
    for (const TplgConstraintTabulky& c : d->Constraints) {
      EXPECT_EQ(c.Typ, coIndex);
      EXPECT_EQ(c.JmenoSys, "");
      EXPECT_EQ(c.Vyraz, "");
      sloupce.push_back(c.Atributy);
    }
    // Compares whole vectors, so the order in which a table defines its indexes matters as well.
    EXPECT_EQ(sloupce, indexy);
  }
}

// The expected script refuses to delete a request once MnozstviPreskl differs from 0.0, and a
// request with nothing moved passes. It is compared as exact text, including the \r\t before
// raiserror and the space at the end, so even a change of whitespace in the definition has to be
// repeated here.
TEST(DefTabulkyVorkan, OnlyRelocationRequestsGuardTheirDeletion) {
  const TplgKatalog& k = PripravenyKatalogVorkan();
  EXPECT_EQ(k.DefiniceTabulky(tGTabPozadNaPreskladDoVyroby)->TriggerBeforeDelete,
            "if exists(select * from GTabPozadNaPreskladDoVyroby where ID=@ID and MnozstviPreskl<>0.0) "
            "\r\traiserror(N'Nelze smazat položku.', 16, 1) ");
  // Runs up to tPosledniVorkan and not over a list, so a table added to the end of the numbering
  // is covered without a change here.
  for (TplgTabulka t = 1; t <= tPosledniVorkan; ++t) {
    if (t != tGTabPozadNaPreskladDoVyroby) {
      EXPECT_EQ(k.DefiniceTabulky(t)->TriggerBeforeDelete, "") << t;
    }
    // The configuration table is left out because its script, which inserts row 0, is checked in
    // its own test above.
    if (t != tGTabKonfigurace) {
      EXPECT_EQ(k.DefiniceTabulky(t)->AfterCreateTable, "") << t;
    }
  }
}

}  // namespace
