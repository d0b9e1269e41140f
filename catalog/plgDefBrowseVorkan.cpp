// The plug-in's overviews over its views, and the folder "WMS" that groups them in the host's tree.
// The records name only the fields they set; every other field keeps its default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "plgDefVorkan.h"
#include "plgKatalog.h"

// Each record is stored under its own identifier, which SelfCheckBrowse compares with SelfIdent.
// View names must stay within 36 characters; the longest here, hvw_Vorkan_ManJed_NeaktivniPalety,
// has 33.
void NaplnBrowseVorkan(TplgKatalog& k) {
  // A folder is found by its position, so the "no folder" entry has to stay first. With these two
  // entries SelfCheckBrowse accepts the folder numbers 0 and 1.
  k.Soudky = {
      {.SelfIdent = sdNeniVidet},
      {.SelfIdent = sdWMS, .Jmeno = "WMS"},
  };

  // Column lists are one entry per line; "*" is every public column of the main table.
  k.Browse.clear();
  // Clearing first makes the resize build every record anew, so nothing from an earlier filling
  // survives. The extra element leaves index 0 as the default record for bZadny.
  k.Browse.resize(bPosledniVorkan + 1);
  // The only overview here with an Edit command. Its GUID is accepted only because DMAkceClass is
  // set, and the editor form serves that command.
  k.Browse[bGTabKonfigurace] = {
      .SelfIdent = bGTabKonfigurace,
      .Jmeno = "*",
      .HlavniTabulka = tGTabKonfigurace,
      .JmenoView = "hvw_GTabKonfiguraceUniKaprolint",
      .DefiniceView = "SELECT * FROM GTabKonfiguraceUniKaprolint",
      .SELECT = "*",
      .DMAkceClass = "TplgAkcePrehledu_Vorkan",
      .EditorClass = "TedKonfigurace",
      .Soudek = sdNeniVidet,
      .GUID_ActionEdit = "{201E0B44-7901-475E-80DA-962304CBDBC9}",
  };
  // No command GUIDs are set, so New, Edit and Delete are not offered; the action set is still
  // attached.
  k.Browse[bGTabOpozdenaRealizace] = {
      .SelfIdent = bGTabOpozdenaRealizace,
      .Jmeno = "*",
      .HlavniTabulka = tGTabOpozdenaRealizace,
      .JmenoView = "hvw_GTabOpozdenaRealizace",
      .DefiniceView = "SELECT * FROM GTabOpozdenaRealizace",
      .SELECT = "*",
      .DMAkceClass = "TdmPlgVorkan_OdlozenaRealizace",
      .Soudek = sdWMS,
  };
  // Each login sees only the worksheet rows it computed.
  k.Browse[bGTabPreskladneniAZajisteni] = {
      .SelfIdent = bGTabPreskladneniAZajisteni,
      .Jmeno = "*",
      .HlavniTabulka = tGTabPreskladneniAZajisteni,
      .JmenoView = "hvw_GTabPreskladneniAZajisteni",
      .DefiniceView = "SELECT * FROM GTabPreskladneniAZajisteni WHERE Autor=suser_sname()",
      .SELECT = "*",
      .ORDERBY = "Stav DESC",
      .DMAkceClass = "TdmPlgVorkan_PreskladneniAZajisteni",
      .Soudek = sdNeniVidet,
  };
  // Offers Delete alone, which is why no editor form is named.
  k.Browse[bGTabPozadNaPreskladDoVyroby] = {
      .SelfIdent = bGTabPozadNaPreskladDoVyroby,
      .Jmeno = "*",
      .HlavniTabulka = tGTabPozadNaPreskladDoVyroby,
      .JmenoView = "hvw_GTabPozadNaPreskladDoVyroby",
      .DefiniceView = "SELECT * FROM GTabPozadNaPreskladDoVyroby",
      .SELECT = "*",
      .DMAkceClass = "TdmPlgVorkan_PozadNaPreskladDoVyroby",
      .Soudek = sdWMS,
      .GUID_ActionDelete = "{D3785200-1781-42B1-9905-768371FF47E2}",
  };
  // SELECT limits only the columns shown at first. The view itself must keep IDKmenZbozi and
  // IDUmisteni, because relations to goods and storage locations join on them.
  k.Browse[bGTabLogNamatkoveKontroly] = {
      .SelfIdent = bGTabLogNamatkoveKontroly,
      .Jmeno = "*",
      .HlavniTabulka = tGTabLogNamatkoveKontroly,
      .JmenoView = "hvw_GTabLogNamatkoveKontroly",
      .DefiniceView = "SELECT * FROM GTabLogNamatkoveKontroly",
      .SELECT = "SSCC\rStav\rAutor\rDatPorizeni",
      .ORDERBY = "DatPorizeni DESC",
      .DMAkceClass = "TplgAkcePrehledu_Vorkan",
      .Soudek = sdWMS,
  };
  // The newest entries come first. The view also carries the handling-unit and location IDs,
  // source and target, that four relations of this log join on although they are not listed as
  // visible.
  k.Browse[bGTabLogWMS] = {
      .SelfIdent = bGTabLogWMS,
      .Jmeno = "*",
      .HlavniTabulka = tGTabLogWMS,
      .JmenoView = "hvw_GTabLogWMS",
      .DefiniceView = "SELECT * FROM GTabLogWMS",
      .SELECT = "TypAkce\rAutor\rDatPorizeni",
      .ORDERBY = "DatPorizeni DESC",
      .DMAkceClass = "TplgAkcePrehledu_Vorkan",
      .Soudek = sdWMS,
  };
  // Inactive pallets of the handling-unit module with the warehouse they came from, which serves as
  // the overview's warehouse filter.
  k.Browse[bGTabNeaktivniStitky] = {
      .SelfIdent = bGTabNeaktivniStitky,
      .Jmeno = "Neaktivní paletové štítky",
      .HlavniTabulka = tGTabNeaktivniStitky,
      .JmenoView = "hvw_Vorkan_ManJed_NeaktivniPalety",
      .DefiniceView =
          "SELECT gmj.*, gmje.SkladVzniku FROM hvw_Vorkan_ManJed gmj LEFT JOIN GTabVazbaManJedDoklad gmje "
          "ON gmje.ID=gmj.ID WHERE gmj.Aktivni=0 AND gmj.RadMJ=2",
      .SELECT = "Sklad",
      .DMAkceClass = "TdmPlgVorkan_NeaktivniStitky",
      .Soudek = sdWMS,
      .AttrFor_sqlSklad = "SkladVzniku",
  };
  // Without a folder or parent the overview has no place in the tree, but its view is still
  // needed: relations from hvw_Vorkan_ManJed join to it by ID and read IDPrikaz from it.
  k.Browse[bGTabVazbaManJedDoklad] = {
      .SelfIdent = bGTabVazbaManJedDoklad,
      .Jmeno = "*",
      .HlavniTabulka = tGTabVazbaManJedDoklad,
      .JmenoView = "hvw_GTabVazbaManJedDoklad",
      .DefiniceView = "SELECT * FROM GTabVazbaManJedDoklad",
      .SELECT = "Blokovano",
      .DMAkceClass = "TplgAkcePrehledu_Vorkan",
      .Soudek = sdNeniVidet,
  };
}
