// This plug-in's identifiers of tables, overviews and folders, and the parts that fill its catalog.
#pragma once
#include "plgBrowse.h"
#include "plgSoudky.h"
#include "plgTable.h"

class TplgKatalog;

//! The plug-in's tables (TplgTabulka values), in catalog order.
enum TplgTabulkaVorkan : TplgTabulka {
  tGTabKonfigurace = 1,
  tGTabOpozdenaRealizace,
  tGTabVazbaManJedDoklad,
  tGTabPozadNaPreskladDoVyroby,
  tGTabPreskladneniAZajisteni,
  tGTabLogNamatkoveKontroly,
  tGTabLogWMS,
  tGTabNeaktivniStitky,
  tGTabPozadNaVychystani,
  tGTabPlanVyrComes,
};
//! The last table identifier.
inline constexpr TplgTabulka tPosledniVorkan = tGTabPlanVyrComes;

//! The plug-in's overviews (TplgBrowse values), in catalog order.
enum TplgBrowseVorkan : TplgBrowse {
  bGTabKonfigurace = 1,
  bGTabOpozdenaRealizace,
  bGTabPreskladneniAZajisteni,
  bGTabPozadNaPreskladDoVyroby,
  bGTabLogNamatkoveKontroly,
  bGTabLogWMS,
  bGTabNeaktivniStitky,
  bGTabVazbaManJedDoklad,
};
//! The last overview identifier.
inline constexpr TplgBrowse bPosledniVorkan = bGTabVazbaManJedDoklad;

//! The plug-in's folders (TplgSoudek values).
enum TplgSoudekVorkan : TplgSoudek {
  sdWMS = 1,
};

//! Fills the ten tables (entry 0 stays empty).
void NaplnTabulkyVorkan(TplgKatalog& k);
//! Fills the eight overviews and the folder (entries 0 are placeholders).
void NaplnBrowseVorkan(TplgKatalog& k);
//! Fills the external actions, external attributes, relations and the external trigger.
void NaplnRegistraceVorkan(TplgKatalog& k);
