// The registrations on host data after preparation: external actions, external attributes, relations
// and the trigger on the storage locations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plgDefVorkan.h"
#include "plgKatalog.h"

namespace def_vorkan_test {
// Checks what the plug-in registers on host tables and overviews, reading one prepared catalog
// through a const reference. The lists of actions, attributes and relations are compared by
// position: record i of the catalog belongs to row i - 1 of the expected table, so inserting a
// record in the middle shifts the rows after it. Long SQL texts are handled apart from the tables,
// some compared in full and others just searched for the fragments that matter. Positions such as
// 24 or 27 recur in several tests and have to be changed together.
const TplgKatalog& PripravenyKatalogVorkan();
}

namespace {

using def_vorkan_test::PripravenyKatalogVorkan;

// Plain substring search that respects case, so SQL fragments must be spelt as in the catalog.
bool Obsahuje(const std::string& text, const std::string& co) {
  return text.find(co) != std::string::npos;
}

TEST(DefRegistraceVorkan, ExternalActionsPutOneActionSetOnEachHostOverview) {
  // Overview number in the host and the action class put on it. The order is that of registration,
  // not of the numbers.
  const std::pair<int, const char*> ocekavane[] = {
      {45, "TdmPlgVorkan_PolozkyPrijemky"}, {18, "TdmPlgVorkan_DokZboVydej"},
      {542, "TdmPlgVorkan_Umisteni"},       {454, "TdmPlgVorkan_PolozkyInventury"},
      {8, "TdmPlgVorkan_StavSkladu"},       {2, "TdmPlgVorkan_KmenZbozi"},
      {75, "TdmPlgVorkan_VyrCS"},           {453, "TdmPlgVorkan_Inventury"},
      {11011, "TdmPlgVorkan_Prikaz"},
  };
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // Catalog records count from 1 because slot 0 is a placeholder, while the array counts from 0;
  // record 9 is therefore compared with element 8.
  for (int i = 1; i <= 9; ++i) {
    const TplgExtAkceDef* a = k.DefiniceExtAkce(i);
    // Fatal, since the record is dereferenced right after; the index is printed because the trace
    // is not set up yet.
    ASSERT_NE(a, nullptr) << i;
    SCOPED_TRACE(i);
    EXPECT_EQ(a->BrowseID, ocekavane[i - 1].first);
    EXPECT_EQ(a->DMAkceClass, ocekavane[i - 1].second);
    EXPECT_EQ(a->EditorClass, "");
    EXPECT_EQ(a->GUID_ActionNew, "");
    EXPECT_EQ(a->GUID_ActionEdit, "");
  }
  // Asking one past the end must give null, which fixes the number of actions at nine; a tenth
  // registration fails here.
  EXPECT_EQ(k.DefiniceExtAkce(10), nullptr);
}

// One expected external attribute. Members mirror the fields of the catalog record that vary
// between rows; fields with the same value throughout are asserted in the loop instead.
struct ExtAtribut {
  const char* tabulka;
  const char* sloupec;
  const char* verejne;
  TplgTypAtributu typ;
  // Non-zero for the taNVarChar rows, 20 or 30 characters; the other types carry 0.
  int delka;
  bool verejny;
  // Decides how the next members are filled: eaBrowse rows name an overview and a returned column,
  // eaNormal rows leave both empty, and eaUserDef rows hold an SQL expression in place of the
  // column.
  TplgTypExtAtr druh;
  TplgBool editovatelny;
  const char* zalozka;
  int poradi;
  // Number of the host overview a value is picked from, 4 or 542 in this list, and 0 where nothing
  // is picked.
  int vyberBrowse;
  const char* vyberAtr;  // the pick's returned column; for computed columns checked separately
  // Restricts the rows offered by the pick; empty means no restriction.
  const char* podminka;
};

// Shared by the TabStrom attributes that pick a storage location, so that a stock is offered its
// own locations. The detour through TabStrom is needed because IDSklad is matched with the stock's
// Cislo, while the parameter carries its ID.
constexpr const char* kVUmisteniSkladu =
    "TabUmisteni.IDSklad=(select X.Cislo from TabStrom X where X.ID=:ID)";

TEST(DefRegistraceVorkan, ExternalAttributesAreTheListedColumnsOfHostTables) {
  const ExtAtribut ocekavane[] = {
      {"TabKmenZbozi", "_DobaSuseni", "Doba sušení [hod]", taNumeric_19_6, 0, true, eaNormal, vTrue, "WMS", 1,
       0, "", ""},
      {"TabKmenZbozi", "_noveWMS", "Nové WMS", taBoolean, 0, true, eaNormal, vTrue, "WMS", 1, 0, "", ""},
      {"TabKmenZbozi", "_KontrolaKvality", "Kontrola kvality", taBoolean, 0, true, eaNormal, vTrue, "WMS", 2,
       0, "", ""},
      {"TabUmisteni", "_VyjmoutZMapySkladu", "Vyjmout z mapy skladu", taBoolean, 0, true, eaNormal, vTrue,
       "VERozeve", 1, 0, "", ""},
      {"TabUmisteni", "_ExpedicniRampa", "Expediční rampa", taBoolean, 0, true, eaNormal, vTrue, "WMS", 1, 0,
       "", ""},
      {"TabUmisteni", "_KodUlickyRetrak", "Kód uličky retraku", taNVarChar, 20, true, eaNormal, vTrue, "WMS",
       2, 0, "", ""},
      {"TabUmisteni", "_PocetPalet", "Počet palet", taInt, 0, true, eaNormal, vTrue, "WMS", 3, 0, "", ""},
      {"TabRadyPrikazu", "_vyrobniStredisko", "Výrobní středisko", taNVarChar, 30, true, eaBrowse, vTrue,
       "WMS 2", 1, 4, "TabStrom.Cislo", ""},
      {"TabStrom", "_SkladVyroba", "Sklad výroba", taBoolean, 0, true, eaNormal, vTrue, "WMS 1", 1, 0, "",
       ""},
      {"TabStrom", "_IzolacniSklad", "Izolační sklad", taBoolean, 0, true, eaNormal, vTrue, "WMS 1", 2, 0, "",
       ""},
      {"TabStrom", "_IDUmisteniNaCeste", "Umístění \"Na cestě\"", taInt, 0, true, eaBrowse, vTrue, "WMS 1", 3,
       542, "TabUmisteni.ID", kVUmisteniSkladu},
      {"TabStrom", "_IDUmisteniKorekce", "Umístění \"Korekce\"", taInt, 0, true, eaBrowse, vTrue, "WMS 1", 4,
       542, "TabUmisteni.ID", kVUmisteniSkladu},
      {"TabStrom", "_prijmovaZonaMaterialu", "Sklad materiálů - Příjmová zóna", taInt, 0, true, eaBrowse,
       vTrue, "WMS 2", 1, 542, "TabUmisteni.ID", kVUmisteniSkladu},
      {"TabStrom", "_SkladMaterialuVyroba", "Výroba - Sklad materiálu pro výrobu", taNVarChar, 30, true,
       eaBrowse, vTrue, "WMS 2", 2, 4, "TabStrom.Cislo", ""},
      {"TabStrom", "_IDUmisteniKvalita", "Výroba - Umístění kontroly kvality", taInt, 0, true, eaBrowse,
       vTrue, "WMS 2", 3, 542, "TabUmisteni.ID", kVUmisteniSkladu},
      {"TabStrom", "_IDUmisteniNadrazi", "Výroba - Umístění \"Nádraží\"", taInt, 0, true, eaBrowse, vTrue,
       "WMS 2", 4, 542, "TabUmisteni.ID", kVUmisteniSkladu},
      {"TabStrom", "_SkladExpedice", "Výroba - Sklad expedice", taNVarChar, 30, true, eaBrowse, vTrue,
       "WMS 2", 5, 4, "TabStrom.Cislo", ""},
      {"TabStrom", "_IDUmisteniRetrakOUT", "Expedice - Vychystávací zóna retraku", taInt, 0, true, eaBrowse,
       vTrue, "WMS 3", 1, 542, "TabUmisteni.ID", kVUmisteniSkladu},
      {"TabStrom", "_IDUmisteniExpedice", "Expedice - Expediční zóna", taInt, 0, true, eaBrowse, vTrue,
       "WMS 3", 2, 542, "TabUmisteni.ID", kVUmisteniSkladu},
      {"TabDokladyZbozi", "_KVychystani", "K vychystání", taBoolean, 0, true, eaNormal, vFalse, "WMS", 1, 0,
       "", ""},
      {"TabDokladyZbozi", "_DatumACasExpedice", "Datum a čas expedice", taDateTime, 0, true, eaNormal, vTrue,
       "WMS", 2, 0, "", ""},
      {"TabDokladyZbozi", "_IDUmisteniExpRampy", "Expediční rampa", taInt, 0, true, eaBrowse, vFalse, "WMS",
       3, 542, "TabUmisteni.ID",
       "(select X._ExpedicniRampa from TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1"},
      {"TabDokladyZbozi", "_Vychystano", "Vychystáno", taBoolean, 0, true, eaNormal, vFalse, "WMS", 4, 0, "",
       ""},
      {"TabPohybyZbozi", "_ObIQ_RB__barvaPaletizace", "Barva - paletizace", taInt, 0, true, eaUserDef, vTrue,
       "", 0, 0, nullptr, ""},
      {"TabPrKVazby", "_Zajisteno", "Zajištěno", taBoolean, 0, true, eaNormal, vTrue, "WMS", 1, 0, "", ""},
      {"TabVyrCS", "_Blokovano", "Blokováno", taBoolean, 0, true, eaNormal, vTrue, "WMS", 1, 0, "", ""},
      {"hvw_Vorkan_ManJed", "_KodBaleni", "Kód balení", taNVarChar, 20, true, eaUserDef, vDefault, "", 0, 0,
       nullptr, ""},
      {"hvw_GTabPreskladneniAZajisteni", "_ObIQ_RB_VirtSS", "Barva modifikace", taInt, 0, true, eaUserDef,
       vDefault, "", 0, 0, nullptr, ""},
      {"TabPrikaz", "_IDBaleni", "IDBaleni", taInt, 0, false, eaNormal, vFalse, "", 0, 0, "", ""},
      {"TabPrikaz", "_KodBaleni", "Kód balení", taInt, 0, false, eaUserDef, vFalse, "", 0, 0, nullptr, ""},
  };
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // Fatal because the loop below runs to a fixed 30 and would read past a shorter array.
  ASSERT_EQ(std::size(ocekavane), 30u);
  for (int i = 1; i <= 30; ++i) {
    const ExtAtribut& o = ocekavane[i - 1];
    const TplgExterniAtribut* a = k.DefiniceExtAtributu(i);
    ASSERT_NE(a, nullptr) << i;
    // The column name alone would not identify the row: _KodBaleni is registered both on
    // hvw_Vorkan_ManJed and on TabPrikaz, as attributes 27 and 30.
    SCOPED_TRACE(std::to_string(i) + " " + o.sloupec);
    EXPECT_EQ(a->JmenoTabulky, o.tabulka);
    EXPECT_EQ(a->JmenoSys, o.sloupec);
    EXPECT_EQ(a->JmenoVerejne, o.verejne);
    EXPECT_EQ(a->Typ, o.typ);
    EXPECT_EQ(a->Delka, o.delka);
    EXPECT_EQ(a->Verejny, o.verejny);
    EXPECT_EQ(a->TypExtAtr, o.druh);
    EXPECT_EQ(a->Editovatelny, o.editovatelny);
    EXPECT_EQ(a->ExtEd_Zalozka, o.zalozka);
    EXPECT_EQ(a->ExtEd_Poradi, o.poradi);
    EXPECT_EQ(a->ExtEd_BrowseID, o.vyberBrowse);
    // Null marks the four computed columns, 24, 27, 28 and 30, whose SQL is checked in the two
    // tests that follow. An empty string is different: it is compared and demands an empty field.
    if (o.vyberAtr) {
      EXPECT_EQ(a->ExtEd_Atr, o.vyberAtr);
    }
    EXPECT_EQ(a->ExtEd_Podminka, o.podminka);
    // Nothing of this list is summed, a bar, printed, a state, copied, directly edited, masked or noted.
    EXPECT_EQ(a->Barva, i == 24);
    // One assertion for six flags: a single one set makes the whole expression true. An attribute
    // that needs one of them has to be taken out of this blanket check.
    EXPECT_FALSE(a->Sumovat || a->ProcentniPruh || a->Tisknout || a->StavAtr || a->Kopirovat ||
                 a->ExtEd_PrimaEditace);
    // The joined text is empty exactly when each of the six parts is, and a failure prints the
    // text that was found.
    EXPECT_EQ(
        a->JmenoVerejneZkr + a->MaskaDisplay + a->Konverze + a->Poznamka + a->Bublina + a->ExtEd_BrowseDPSN,
        "");
    EXPECT_EQ(a->SirkaSloupce, 0);
  }
}

// Compared in full, with the carriage returns and trailing blanks that are part of the stored
// text. The expression yields null unless DruhPohybuZbo is 0. Otherwise an item of quantity 10
// with 4 and 6 packed gives 51712, and with just 4 packed 5329407. The join on mj.ID or
// IDNadrizeneManJed adds the contents of units directly inside the document's unit. With nothing
// packed the sum is null, the comparison is not true, and the result is again 5329407.
TEST(DefRegistraceVorkan, PalletizationColourComparesPackedWithItemQuantity) {
  EXPECT_EQ(PripravenyKatalogVorkan().DefiniceExtAtributu(24)->ExtEd_Atr,
            "( \r"
            "select case when TabPohybyZbozi.DruhPohybuZbo<>0 then null when "
            "sum(mjp.Mnozstvi)=TabPohybyZbozi.Mnozstvi "
            "then 51712 else 5329407 end \r"
            "from GTabVazbaManJedDoklad mjd \r"
            "\tinner join TabPohybyZbozi pz on pz.IDDoklad=mjd.IDDoklad \r"
            "\tinner join TabStavSkladu ss on ss.ID=pz.IDZboSklad \r"
            "\tinner join Vorkan_ManJed mj on mj.ID=mjd.ID or mj.IDNadrizeneManJed=mjd.ID \r"
            "\tinner join Vorkan_ManJedPol mjp on mjp.IDManJed=mj.ID and mjp.IDKmenZbozi=ss.IDKmenZbozi and "
            "mjp.Sklad=ss.IDSklad \r"
            "where pz.ID=TabPohybyZbozi.ID \r"
            ") ");
}

// Looks for fragments instead of the full text, so the layout of the SQL may change while the
// columns and tables it reads may not.
TEST(DefRegistraceVorkan, ComputedColumnsReadTheirValueForTheRowOfTheirOwnTable) {
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // The coverage colour: orange when what stock leaves uncovered is wholly reserved, red on a shortfall.
  const std::string virtSS = k.DefiniceExtAtributu(28)->ExtEd_Atr;
  for (const char* s :
       {"33023", "255", "hvw_GTabPreskladneniAZajisteni.VirtSSVyroba<=0.0",
        "hvw_GTabPreskladneniAZajisteni.Rezervovano", "hvw_GTabPreskladneniAZajisteni.MnozstviDokVP",
        "hvw_GTabPreskladneniAZajisteni.ZajisteneMnozstvi"})
    EXPECT_TRUE(Obsahuje(virtSS, s)) << s;
  // The value 33023 has to come before 255 in the expression. The blanks in the search text keep
  // 255 from being found inside a longer number.
  EXPECT_LT(virtSS.find("33023"), virtSS.find(" 255 "));

  // The packaging code of a handling unit comes through its parameters, that of an order through the
  // packaging assigned to it; both from the packaging definitions of the module.
  const std::string kodManJed = k.DefiniceExtAtributu(27)->ExtEd_Atr;
  // The last fragment ties the subquery to the row being shown; without such a condition the
  // expression would not depend on that row.
  for (const char* s :
       {"hvw_EDI_obaly", "KodBaleni", "GTabVazbaManJedDoklad", "IDBP", "=hvw_Vorkan_ManJed.ID"})
    EXPECT_TRUE(Obsahuje(kodManJed, s)) << s;
  const std::string kodPrikazu = k.DefiniceExtAtributu(30)->ExtEd_Atr;
  // The expression reads _IDBaleni from TabPrikaz_EXT, the column registered as attribute 29, so
  // renaming that attribute breaks this one as well.
  for (const char* s : {"hvw_EDI_obaly", "KodBaleni", "TabPrikaz_EXT", "_IDBaleni", "=TabPrikaz.ID"})
    EXPECT_TRUE(Obsahuje(kodPrikazu, s)) << s;
}

// One expected relation without its join condition; the conditions are long and are compared
// separately for selected relations.
struct Vztah {
  const char* guid;
  // The object the relation starts from, given by view name even where the view belongs to one of
  // the plug-in's overviews.
  const char* levy;
  const char* nazev;
  // Not unique over the whole list: Umisteni is used from hvw_GTabLogNamatkoveKontroly and again
  // from hvw_GTabLogWMS.
  const char* nazevSys;
  const char* pravy;
};

// The table is in catalog order, and the positions of its rows are the numbers used by the join
// test below.
TEST(DefRegistraceVorkan, RelationsGoOneToOneFromTheLeftObject) {
  const Vztah ocekavane[] = {
      {"{B16FD8DF-8D30-4C20-8EE6-5E3458EE6B1B}", "hvw_GTabOpozdenaRealizace", "Hlavička dokladu", "HlavDok",
       "TabDokladyZbozi"},
      {"{5F98062F-3E48-408F-B954-B4A71F2BB238}", "hvw_GTabPozadNaPreskladDoVyroby",
       "Materiály a polotovary pro výrobu", "PrKVazby", "TabPrKVazby"},
      {"{E1606B58-CE12-48C1-A8CC-0D36F1F080CD}", "hvw_GTabPozadNaPreskladDoVyroby", "Zdrojový sklad",
       "SkladZdroj", "TabStrom"},
      {"{C9960D00-7B06-425C-9B04-958FF62699A3}", "hvw_GTabPozadNaPreskladDoVyroby", "Stav skladu zdroj",
       "StavSkladZdroj", "TabStavSkladu"},
      {"{22FAD142-FAA6-4917-B9E5-8A247E42433D}", "hvw_GTabPozadNaPreskladDoVyroby", "Cílový sklad",
       "SkladCil", "TabStrom"},
      {"{4B85A32E-983E-47FF-841D-F3B60949AA56}", "hvw_GTabPozadNaPreskladDoVyroby", "Stav skladu cíl",
       "StavSkladCil", "TabStavSkladu"},
      {"{9C82DA5C-2DB2-45E8-84A1-3CC899855588}", "hvw_GTabPozadNaPreskladDoVyroby", "Kmen zboží - nižší",
       "KmenZboNizsi", "TabKmenZbozi"},
      {"{4927CE9C-334F-4A45-9487-AFE48DB1F7AC}", "hvw_GTabPozadNaPreskladDoVyroby", "Vyráběný dílec",
       "KmenZboDilec", "TabKmenZbozi"},
      {"{8FC29E81-68E7-45F1-8184-EC8A24B7AD6A}", "hvw_GTabPozadNaPreskladDoVyroby", "Pracoviště", "CPraco",
       "TabCPraco"},
      {"{2CD1A908-772A-44B3-899C-5EDC7C6EC6A5}", "hvw_GTabPozadNaPreskladDoVyroby", "Výrobní příkaz",
       "Prikaz", "TabPrikaz"},
      {"{43EB86C0-C7AF-4D87-866E-0A4841462845}", "hvw_GTabPozadNaPreskladDoVyroby", "Zakázka", "Zakazka",
       "TabZakazka"},
      {"{FF1D6EF6-6CCE-442C-B351-844601AC0807}", "hvw_GTabPreskladneniAZajisteni",
       "Materiály a polotovary pro výrobu", "PaZPrKVazby", "TabPrKVazby"},
      {"{65060466-AF57-411B-A411-84F3A7BB714D}", "hvw_GTabPreskladneniAZajisteni", "Sklad", "PaZSklad",
       "TabStrom"},
      {"{18794F75-A8DB-4C9C-9A0F-9384BB4406BB}", "hvw_GTabPreskladneniAZajisteni", "Stav skladu",
       "PaZStavSklad", "TabStavSkladu"},
      {"{6D091861-43DF-425E-B40D-D20C28A5FE16}", "hvw_GTabPreskladneniAZajisteni", "Kmen zboží - nižší",
       "PaZKmenZboNizsi", "TabKmenZbozi"},
      {"{B09E0EA8-5D97-44C4-8534-C869AC441DA7}", "hvw_GTabPreskladneniAZajisteni", "Vyráběný dílec",
       "PaZKmenZboDilec", "TabKmenZbozi"},
      {"{4565815D-31AB-4CEF-BDD1-578405FD4A02}", "hvw_GTabPreskladneniAZajisteni", "Pracoviště", "PaZCPraco",
       "TabCPraco"},
      {"{5EBCD0B6-977B-43A2-BB14-D44717928B95}", "hvw_GTabPreskladneniAZajisteni", "Výrobní příkaz",
       "PaZPrikaz", "TabPrikaz"},
      {"{BA5CCECE-DB86-43A2-9DBF-9FCE1F4FD4B4}", "hvw_GTabPreskladneniAZajisteni", "Zakázka", "PaZZakazka",
       "TabZakazka"},
      {"{3F2CACFF-0355-4284-AF37-3C238866DA79}", "hvw_GTabLogNamatkoveKontroly", "Zboží", "Zbozi",
       "TabKmenZbozi"},
      {"{AB1572F4-F5A6-4FD3-8356-15050E300550}", "hvw_GTabLogNamatkoveKontroly", "Umístění", "Umisteni",
       "TabUmisteni"},
      {"{E53B72D4-0105-4F77-B31B-7BA63022C0F1}", "hvw_GTabLogWMS", "Manipulační jednotka", "ManipJednotka",
       "hvw_Vorkan_ManJed"},
      {"{1B119373-A408-4775-85C4-35379E187555}", "hvw_GTabLogWMS", "Manipulační jednotka cíl",
       "ManipJednotkaCil", "hvw_Vorkan_ManJed"},
      {"{9E98B79B-5980-4EEE-BA00-87FFF46F98FC}", "hvw_GTabLogWMS", "Umístění", "Umisteni", "TabUmisteni"},
      {"{BEF42104-3367-458A-91C7-5DC71CCA7B68}", "hvw_GTabLogWMS", "Umístění cíl", "UmisteniCil",
       "TabUmisteni"},
      {"{A9CAB906-9D4D-42C4-9968-9E73A11EDB75}", "hvw_Vorkan_ManJed", "Parametry manipulační jednotky",
       "ParametryManJed", "hvw_GTabVazbaManJedDoklad"},
      {"{532F5A8A-74B6-4299-B545-22F41D617476}", "hvw_Vorkan_ManJed", "Výrobní příkaz", "VyrobniPrikaz",
       "TabPrikaz"},
  };
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // Keeps the fixed bound of the loop and the array in step; a relation added to the table needs
  // both numbers raised.
  ASSERT_EQ(std::size(ocekavane), 27u);
  for (int i = 1; i <= 27; ++i) {
    const Vztah& o = ocekavane[i - 1];
    const TplgVztahDef* v = k.DefiniceVazby(i);
    ASSERT_NE(v, nullptr) << i;
    // Position and GUID together show whether a failure comes from one wrong field or from a
    // shifted row.
    SCOPED_TRACE(std::to_string(i) + " " + o.guid);
    EXPECT_EQ(v->GUIDVazby, o.guid);
    EXPECT_EQ(v->TabLStr, o.levy);
    EXPECT_EQ(v->NazevLP, o.nazev);
    EXPECT_EQ(v->NazevLPSys, o.nazevSys);
    // The type is set from left to right alone. The opposite direction is tvZadny, and its two
    // names, which may not tell anything to a user, are both the filler "x".
    EXPECT_EQ(v->TypLP, tv11);
    EXPECT_EQ(v->TabPStr, o.pravy);
    EXPECT_EQ(v->NazevPL, "x");
    EXPECT_EQ(v->NazevPLSys, "x");
    EXPECT_EQ(v->TypPL, tvZadny);
    // The marker HT in angle brackets must not remain in a prepared condition; the conditions
    // compared below name their tables and views outright.
    EXPECT_FALSE(Obsahuje(v->Join, "<HT>"));
    // A plug-in view on either side is one of the plug-in's overviews.
    for (const std::string& strana : {v->TabLStr, v->TabPStr})
      if (strana.rfind("hvw_GTab", 0) == 0) {
        // The enclosing test matches the prefix at position 0 only, so host tables and
        // hvw_Vorkan_ManJed are passed over. In relation 26 the right side,
        // hvw_GTabVazbaManJedDoklad, is checked and must lead to an overview.
        EXPECT_NE(k.BrowseZeJmenaView(strana), bZadny) << strana;
      }
  }
}

// Covers ten of the 27 relations, among them those with subqueries. Relation 12 shows why they are
// needed: if an order lists the same material under Doklad 3 and 7, min(Doklad) keeps just 3, so
// one row on the left does not meet several on the right. Relations 9 and 17 both lead to
// TabCPraco, the first through TabPrKVazby and the second through the machine in TabCisStroju.
TEST(DefRegistraceVorkan, RelationJoinsAreTheListedConditions) {
  // The number is the relation's position in the catalog, counted from 1. Texts are compared
  // verbatim, which is why 13 and 14 stand without the outer brackets the others have.
  const std::pair<int, const char*> ocekavane[] = {
      {1, "(hvw_GTabOpozdenaRealizace.IDDokZbo=TabDokladyZbozi.ID)"},
      {4,
       "(hvw_GTabPozadNaPreskladDoVyroby.SkladZdroj=TabStavSkladu.IDSklad and "
       "hvw_GTabPozadNaPreskladDoVyroby.nizsi=TabStavSkladu.IDKmenZbozi)"},
      {9,
       "(TabCPraco.ID=(select TabPrKVazby.IDPracoviste from TabPrKVazby where  TabPrKVazby.IDOdchylkyDo is "
       "null and "
       "hvw_GTabPozadNaPreskladDoVyroby.IDPrikaz=TabPrKVazby.IDPrikaz and "
       "hvw_GTabPozadNaPreskladDoVyroby.Doklad=TabPrKVazby.Doklad and "
       "hvw_GTabPozadNaPreskladDoVyroby.nizsi=TabPrKVazby.nizsi and TabPrKVazby.Prednastaveno=1))"},
      {12,
       "(TabPrKVazby.IDOdchylkyDo is null and hvw_GTabPreskladneniAZajisteni.IDPrikaz=TabPrKVazby.IDPrikaz "
       "and "
       "(select min(Doklad) from TabPrKVazby where IDOdchylkyDo is null and "
       "hvw_GTabPreskladneniAZajisteni.IDPrikaz=IDPrikaz and hvw_GTabPreskladneniAZajisteni.nizsi=nizsi)="
       "TabPrKVazby.Doklad and hvw_GTabPreskladneniAZajisteni.nizsi=TabPrKVazby.nizsi and "
       "TabPrKVazby.Prednastaveno=1)"},
      {13, "TabStrom.Cislo=hvw_GTabPreskladneniAZajisteni.Sklad"},
      {14,
       "hvw_GTabPreskladneniAZajisteni.nizsi=TabStavSkladu.IDKmenZbozi and "
       "TabStavSkladu.IDSklad=hvw_GTabPreskladneniAZajisteni.Sklad"},
      {17,
       "(TabCPraco.ID=(select IDPrac from TabCisStroju where ID=hvw_GTabPreskladneniAZajisteni.IDStroje))"},
      {23, "(hvw_Vorkan_ManJed.ID=hvw_GTabLogWMS.IDManJedCil)"},
      {26, "(hvw_GTabVazbaManJedDoklad.ID=hvw_Vorkan_ManJed.ID)"},
      {27,
       "(TabPrikaz.ID=(SELECT X.IDPrikaz FROM hvw_GTabVazbaManJedDoklad X WHERE X.ID=hvw_Vorkan_ManJed.ID))"},
  };
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // The position is added to the message because the condition alone does not say which relation
  // failed.
  for (const auto& [i, join] : ocekavane) EXPECT_EQ(k.DefiniceVazby(i)->Join, join) << i;
}

// The trigger looks for a location outside the changed rows that already has one of their codes.
// Inserting ID 9 with code A1 while ID 5 has A1 is refused; saving ID 5 again with A1 is accepted,
// because its own ID is in inserted and does not count against it. Using sets instead of variables
// makes the test hold for statements that change several rows. The rollback ends the caller's
// whole transaction, so work done earlier in it is lost too.
TEST(DefRegistraceVorkan, StorageLocationTriggerRefusesACodeAnotherLocationHas) {
  const TplgExterniTrigger* t = PripravenyKatalogVorkan().DefiniceExtTriggeru(1);
  // Fatal, as the two comparisons below read the record.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->JmenoTabulky, "TabUmisteni");
  // The error is raised and the change undone: an AFTER trigger's error alone keeps the row.
  EXPECT_EQ(t->TriggerSkript,
            "CREATE TRIGGER et_TabUmisteni_KontrolaJedinecnostiKodu ON TabUmisteni FOR insert, update \r"
            "AS \r"
            "if exists(select * from TabUmisteni where Kod in (select Kod from inserted) and ID not in "
            "(select ID from "
            "inserted)) \r"
            "begin \r"
            "\traiserror(N'Umístění s tímto kódem již v databázi existuje.', 16, 1) \r"
            "\trollback transaction \r"
            "end ");
}

}  // namespace
