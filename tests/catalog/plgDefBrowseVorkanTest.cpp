// The plug-in's overviews and its folder after preparation and translation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plgDefVorkan.h"
#include "plgKatalog.h"
#include "plgKatalogText.h"

namespace def_vorkan_test {
// Holds the prepared catalog of the plug-in against expectations written out as literals, so a
// deliberate change to an overview or the folder has to be repeated here. One test compares the
// overview records field by field, one checks which overviews the folder holds and in what order,
// and one looks up the columns named by the overviews in their main tables. The tests read the
// catalog through a const reference and leave it unchanged. Slot 0 of its lists is an empty
// placeholder, so real records start at 1.
const TplgKatalog& PripravenyKatalogVorkan();
}

namespace {

using def_vorkan_test::PripravenyKatalogVorkan;
using V = std::vector<std::string>;

// One expected overview. An empty text means the field must be empty in the catalog, not that it
// is left unchecked.
struct Prehled {
  TplgBrowse id;
  const char* jmeno;  // after translation: "*" has become the main table's public name
  TplgTabulka tabulka;
  const char* view;
  const char* definice;
  // One entry per line of the catalog's text, in order; an empty list for the sort columns means
  // that no sorting is defined.
  V select;
  V orderBy;
  const char* akce;
  const char* editor;
  TplgSoudek soudek;
  // Name of the column used by the stock filter; the other filter fields have no member here
  // because they are expected to be empty throughout.
  const char* filtrSklad;
  const char* guidNew;
  const char* guidEdit;
  const char* guidDelete;
};

TEST(DefBrowseVorkan, EveryOverviewHasItsViewColumnsActionsAndFolder) {
  const Prehled ocekavane[] = {
      {bGTabKonfigurace,
       "Konfigurace pluginu",
       tGTabKonfigurace,
       "hvw_GTabKonfiguraceUniKaprolint",
       "SELECT * FROM GTabKonfiguraceUniKaprolint",
       {"*"},
       {},
       "TplgAkcePrehledu_Vorkan",
       "TedKonfigurace",
       sdNeniVidet,
       "",
       "",
       "{201E0B44-7901-475E-80DA-962304CBDBC9}",
       ""},
      {bGTabOpozdenaRealizace,
       "Opožděná realizace",
       tGTabOpozdenaRealizace,
       "hvw_GTabOpozdenaRealizace",
       "SELECT * FROM GTabOpozdenaRealizace",
       {"*"},
       {},
       "TdmPlgVorkan_OdlozenaRealizace",
       "",
       sdWMS,
       "",
       "",
       "",
       ""},
      {bGTabPreskladneniAZajisteni,
       "Přeskladnění a zajištění",
       tGTabPreskladneniAZajisteni,
       "hvw_GTabPreskladneniAZajisteni",
       "SELECT * FROM GTabPreskladneniAZajisteni WHERE Autor=suser_sname()",
       {"*"},
       {"Stav DESC"},
       "TdmPlgVorkan_PreskladneniAZajisteni",
       "",
       sdNeniVidet,
       "",
       "",
       "",
       ""},
      {bGTabPozadNaPreskladDoVyroby,
       "Požadavky na přeskladnění do výroby",
       tGTabPozadNaPreskladDoVyroby,
       "hvw_GTabPozadNaPreskladDoVyroby",
       "SELECT * FROM GTabPozadNaPreskladDoVyroby",
       {"*"},
       {},
       "TdmPlgVorkan_PozadNaPreskladDoVyroby",
       "",
       sdWMS,
       "",
       "",
       "",
       "{D3785200-1781-42B1-9905-768371FF47E2}"},
      {bGTabLogNamatkoveKontroly,
       "Log namátkové kontroly",
       tGTabLogNamatkoveKontroly,
       "hvw_GTabLogNamatkoveKontroly",
       "SELECT * FROM GTabLogNamatkoveKontroly",
       {"SSCC", "Stav", "Autor", "DatPorizeni"},
       {"DatPorizeni DESC"},
       "TplgAkcePrehledu_Vorkan",
       "",
       sdWMS,
       "",
       "",
       "",
       ""},
      {bGTabLogWMS,
       "Log WMS",
       tGTabLogWMS,
       "hvw_GTabLogWMS",
       "SELECT * FROM GTabLogWMS",
       {"TypAkce", "Autor", "DatPorizeni"},
       {"DatPorizeni DESC"},
       "TplgAkcePrehledu_Vorkan",
       "",
       sdWMS,
       "",
       "",
       "",
       ""},
      {bGTabNeaktivniStitky,
       "Neaktivní paletové štítky",
       tGTabNeaktivniStitky,
       "hvw_Vorkan_ManJed_NeaktivniPalety",
       "SELECT gmj.*, gmje.SkladVzniku FROM hvw_Vorkan_ManJed gmj LEFT JOIN GTabVazbaManJedDoklad gmje ON "
       "gmje.ID=gmj.ID WHERE gmj.Aktivni=0 AND gmj.RadMJ=2",
       {"Sklad"},
       {},
       "TdmPlgVorkan_NeaktivniStitky",
       "",
       sdWMS,
       "SkladVzniku",
       "",
       "",
       ""},
      {bGTabVazbaManJedDoklad,
       "Parametry manipulační jednotky",
       tGTabVazbaManJedDoklad,
       "hvw_GTabVazbaManJedDoklad",
       "SELECT * FROM GTabVazbaManJedDoklad",
       {"Blokovano"},
       {},
       "TplgAkcePrehledu_Vorkan",
       "",
       sdNeniVidet,
       "",
       "",
       "",
       ""},
  };
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // The extra one is the empty slot 0. With eight rows here, the catalog must hold nine entries,
  // so an overview added without a row in this table fails at once.
  ASSERT_EQ(k.Browse.size(), std::size(ocekavane) + 1);
  for (std::size_t i = 0; i < std::size(ocekavane); ++i) {
    const Prehled& o = ocekavane[i];
    SCOPED_TRACE(o.view);
    // Checks the table above as much as the catalog: the row at index 0 must be overview 1 and the
    // row at index 7 overview 8, so rows have to follow the order of the identifiers.
    EXPECT_EQ(o.id, TplgBrowse(i + 1));
    const TplgVychoziNastaveniBrowse* b = k.DefiniceBrowse(o.id);
    // A fatal assertion, because the lines below dereference the pointer.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SelfIdent, o.id);
    EXPECT_EQ(b->Jmeno, o.jmeno);
    EXPECT_EQ(b->HlavniTabulka, o.tabulka);
    EXPECT_EQ(b->JmenoView, o.view);
    EXPECT_EQ(b->DefiniceView, o.definice);
    EXPECT_FALSE(b->Neni_v_DB);
    EXPECT_EQ(b->BlobTableName, "");
    // Splitting into lines lets the columns be compared one by one; the WMS log, for example, must
    // give exactly TypAkce, Autor and DatPorizeni in that order.
    EXPECT_EQ(plg_katalog::Radky(b->SELECT), o.select);
    EXPECT_EQ(plg_katalog::Radky(b->ORDERBY), o.orderBy);
    EXPECT_EQ(b->DMAkceClass, o.akce);
    EXPECT_EQ(b->EditorClass, o.editor);
    EXPECT_EQ(b->Soudek, o.soudek);
    EXPECT_EQ(b->Predek, bZadny);
    EXPECT_EQ(b->Pomocnicek, "");
    EXPECT_EQ(b->AttrFor_sqlSklad, o.filtrSklad);
    // Pointers let the loop go over the six remaining filter fields without copying the strings.
    for (const std::string* filtr :
         {&b->AttrFor_sqlSbornik, &b->AttrFor_sqlPokladna, &b->AttrFor_sqlIDObdobi, &b->AttrFor_sqlIDMzdObd,
          &b->AttrFor_sqlKategorieKJ, &b->AttrFor_sqlRadaUctenek})
      EXPECT_EQ(*filtr, "");
    EXPECT_EQ(b->GUID_ActionNew, o.guidNew);
    EXPECT_EQ(b->GUID_ActionEdit, o.guidEdit);
    EXPECT_EQ(b->GUID_ActionDelete, o.guidDelete);
    // The way back from view name to identifier must agree as well. The name can't simply be
    // derived from the identifier: bGTabNeaktivniStitky belongs to
    // hvw_Vorkan_ManJed_NeaktivniPalety.
    EXPECT_EQ(k.BrowseZeJmenaView(o.view), o.id);
  }
}

TEST(DefBrowseVorkan, TheFolderWMSHoldsFiveOverviewsInCatalogOrder) {
  const TplgKatalog& k = PripravenyKatalogVorkan();
  // Two entries mean the empty slot 0 and the one real folder.
  ASSERT_EQ(k.Soudky.size(), 2u);
  EXPECT_EQ(k.Soudky[0].Jmeno, "");
  const TplgSoudekDef* wms = k.DefiniceSoudku(sdWMS);
  ASSERT_NE(wms, nullptr);
  EXPECT_EQ(wms->SelfIdent, sdWMS);
  EXPECT_EQ(wms->Jmeno, "WMS");

  V vSoudku, mimo;
  // Sorts the overviews into those inside the folder and the rest, starting behind the empty slot
  // 0. Both lists are compared including their order, and five plus three names account for the
  // eight overviews, so moving one to another folder or position fails.
  for (std::size_t i = 1; i < k.Browse.size(); ++i)
    (k.Browse[i].Soudek == sdWMS ? vSoudku : mimo).push_back(k.Browse[i].JmenoView);
  EXPECT_EQ(vSoudku,
            (V{"hvw_GTabOpozdenaRealizace", "hvw_GTabPozadNaPreskladDoVyroby", "hvw_GTabLogNamatkoveKontroly",
               "hvw_GTabLogWMS", "hvw_Vorkan_ManJed_NeaktivniPalety"}));
  EXPECT_EQ(mimo, (V{"hvw_GTabKonfiguraceUniKaprolint", "hvw_GTabPreskladneniAZajisteni",
                     "hvw_GTabVazbaManJedDoklad"}));
}

TEST(DefBrowseVorkan, SelectAndSortColumnsNameColumnsOfTheMainTable) {
  // A misspelt column would silently drop out of the registered overview.
  const TplgKatalog& k = PripravenyKatalogVorkan();
  for (std::size_t i = 1; i < k.Browse.size(); ++i) {
    const TplgVychoziNastaveniBrowse& b = k.Browse[i];
    SCOPED_TRACE(b.JmenoView);
    // The asterisk stands for all columns and has no attribute to look up. Failures here are not
    // fatal, so one run reports each misspelt column.
    for (const std::string& s : plg_katalog::Radky(b.SELECT))
      if (s != "*") {
        EXPECT_NE(k.NajdiAtribut(b.HlavniTabulka, s), nullptr) << s;
      }
    // Taken by value because the text is cut below. "DatPorizeni DESC" has its first blank at
    // position 11 and becomes "DatPorizeni"; a column without a direction stays as it is.
    for (std::string s : plg_katalog::Radky(b.ORDERBY)) {
      if (auto p = s.find(' '); p != std::string::npos) s.resize(p);
      EXPECT_NE(k.NajdiAtribut(b.HlavniTabulka, s), nullptr) << s;
    }
    // The filter column is looked up in the main table's definition, not in the view. SkladVzniku
    // reaches its view through a join with GTabVazbaManJedDoklad, so the definition of
    // tGTabNeaktivniStitky has to list it too.
    if (!b.AttrFor_sqlSklad.empty()) {
      EXPECT_NE(k.NajdiAtribut(b.HlavniTabulka, b.AttrFor_sqlSklad), nullptr);
    }
  }
}

}  // namespace
