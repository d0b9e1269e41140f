// Self-check of folders, overviews, the shared GUID list and external actions.
#include <gtest/gtest.h>

#include "KatalogTestPomocne.h"

using namespace katalog_test;

// Runs the catalog's self-check against small catalogs that are each wrong in a chosen way, and
// compares the complete message text. OverSelfCheck builds a fresh MalyKatalog for each row,
// applies the change and lets ChybaZ turn the raised build error into a string, so rows can't
// influence one another. The first error ends the check, so the expected texts also pin down the
// order in which rules are tested. One test goes the other way and expects a catalog to pass.
TEST(TplgSoudekSelfCheck, RejectsBrokenFolders) {
  // The added folder carries SelfIdent 2, which matches its index, so the name is its sole fault;
  // "wms" clashing with "WMS" shows that the comparison ignores case. A name of 41 characters is
  // one over the limit, and a single blank counts as no name.
  OverSelfCheck({
      {"self_ident", [](TplgKatalog& k) { k.Soudky[1].SelfIdent = 0; }, "Nesedí self-check - unita plgSoudky (WMS) !"},
      {"no_name", [](TplgKatalog& k) { k.Soudky[1].Jmeno = " "; }, "Neni zadano Jmeno - unita plgSoudky (index: 1) !"},
      {"name_41", [](TplgKatalog& k) { k.Soudky[1].Jmeno = std::string(41, 'x'); }, "Delka jmena soudku nesmi presahovat 40 !"},
      {"duplicate", [](TplgKatalog& k) { k.Soudky.push_back({.SelfIdent = 2, .Jmeno = "wms"}); },
       "Jmeno soudku musi byt jedinecne - unita plgSoudky (wms) !"},
  });
}

TEST(TplgBrowseSelfCheck, RejectsBrokenOverviews) {
  // Two rows look alike but stop at different rules. "HVW_GTabPrvni" repeats the first view's name
  // too, yet fails on the prefix, which is compared with case; "hvw_GTABPRVNI" passes the prefix
  // and is then caught as a duplicate, where case is ignored.
  OverSelfCheck({
      {"self_ident", [](TplgKatalog& k) { k.Browse[2].SelfIdent = 1; }, "Nesedí self-check - unita plgBrowse (hvw_GTabDruha) !"},
      {"view_prefix", [](TplgKatalog& k) { k.Browse[2].JmenoView = "vw_GTabDruha"; },
       "Systemove jmeno view musi zacinat na 'hvw_' - unita plgBrowse (vw_GTabDruha) !"},
      {"identifier_prefix", [](TplgKatalog& k) { k.IdentifikatorPluginu = "Vo"; k.Tabulky = {std::nullopt}; },
       "Systemove jmeno view musi zacinat na 'hvw_Vo' - unita plgBrowse (hvw_GTabPrvni) !"},
      {"lower_case_hex", [](TplgKatalog& k) { k.IdentifikatorPluginu = "Vo"; k.Tabulky = {std::nullopt};
                                              // Thirty-two lower-case hexadecimal digits do not
                                              // count as a hexadecimal name, so the prefix with
                                              // the identifier is still demanded.
                                              k.Browse.resize(2); k.Browse[1].JmenoView = "hvw_" + std::string(32, 'a'); },
       "Systemove jmeno view musi zacinat na 'hvw_Vo' - unita plgBrowse (hvw_" + std::string(32, 'a') + ") !"},
      {"view_37", [](TplgKatalog& k) { k.Browse[2].JmenoView = "hvw_" + std::string(33, 'x'); },
       "Systemove jmeno view nesmi byt delsi jak 36 znaku - unita plgBrowse (hvw_" + std::string(33, 'x') + ") !"},
      {"duplicate_view", [](TplgKatalog& k) { k.Browse[2].JmenoView = "HVW_GTabPrvni"; },
       "Systemove jmeno view musi zacinat na 'hvw_' - unita plgBrowse (HVW_GTabPrvni) !"},
      {"duplicate_view_case", [](TplgKatalog& k) { k.Browse[2].JmenoView = "hvw_GTABPRVNI"; },
       "Systemove jmeno view musi byt jedinecne - unita plgBrowse (hvw_GTABPRVNI) !"},
      {"no_definition", [](TplgKatalog& k) { k.Browse[2].DefiniceView = "  "; },
       "Neni zadana definice view  - unita plgBrowse (hvw_GTabDruha) !"},
      {"no_select", [](TplgKatalog& k) { k.Browse[2].SELECT = ""; }, "Neni zadan SELECT pro view  - unita plgBrowse (hvw_GTabDruha) !"},
      {"folder_and_parent", [](TplgKatalog& k) { k.Browse[2].Predek = bPrvni; },
       "Nelze zadat zaroven soudek a predka - unita plgBrowse (hvw_GTabDruha) !"},
      {"parent_itself", [](TplgKatalog& k) { k.Browse[1].Predek = bPrvni; },
       "Nelze zadat jako predka sama sebe - unita plgBrowse (hvw_GTabPrvni) !"},
      {"parent_later", [](TplgKatalog& k) { k.Browse[1].Predek = bDruhy; },
       "Prehled hvw_GTabPrvni je definovan drive nez jeho predchudce - unita plgBrowse!"},
      {"parent_without_folder", [](TplgKatalog& k) { k.Browse[2].Soudek = sdNeniVidet; k.Browse[2].Predek = bPrvni; },
       "Predek nema zadan soudek - unita plgBrowse (hvw_GTabDruha) !"},
      {"two_levels", [](TplgKatalog& k) {
         // The sample puts this overview in a folder, and a folder together with a parent is an
         // error of its own, so the folder is taken away first.
         k.Browse[2].Soudek = sdNeniVidet;
         k.Browse[2].Predek = bPrvni;
         // Without a folder on the first overview, the second would already fail because its
         // parent has none.
         k.Browse[1].Soudek = sdPrvni;
         // The parent named here has a parent itself and no folder, so the expected text also
         // requires the nesting rule to be tested before the missing folder.
         k.Browse.push_back({.SelfIdent = 3, .JmenoView = "hvw_3", .DefiniceView = "SELECT 1", .SELECT = "*", .Predek = bDruhy});
       },
       "Je povoleno pouze jedno zanoreni - unita plgBrowse (hvw_3) !"},
      {"unknown_folder", [](TplgKatalog& k) { k.Browse[2].Soudek = 5; }, "Neznamy soudek 5 - unita plgBrowse (hvw_GTabDruha) !"},
  });
}

// The name is "hvw_" plus 32 upper-case hexadecimal digits, 36 characters in total, which is
// exactly the longest length allowed. Such a name is exempt from the "hvw_Vo" prefix that the
// identifier otherwise demands.
TEST(TplgBrowseSelfCheck, AcceptsAHexadecimalViewNameWhateverTheIdentifier) {
  TplgKatalog k = MalyKatalog();
  k.IdentifikatorPluginu = "Vo";
  // Leaving just the empty slot 0 means no table record can raise an error under the new
  // identifier. The remaining overview still refers to tPrvni, so the pass also relies on the
  // check tolerating that.
  k.Tabulky = {std::nullopt};
  k.Browse.resize(2);
  k.Browse[1].JmenoView = "hvw_0123456789ABCDEF0123456789ABCDEF";
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
}

TEST(TplgGuidAkciSelfCheck, KeepsOneListForOverviewsAndExternalActions) {
  // This must stay equal to the GUID_ActionEdit that MalyKatalog gives the first overview; the
  // duplicate cases clash with that record.
  const std::string g = "{201E0B44-7901-475E-80DA-962304CBDBC9}";
  OverSelfCheck({
      {"no_action_class", [](TplgKatalog& k) { k.Browse[2].GUID_ActionNew = "{D3785200-1781-42B1-9905-768371FF47E2}"; },
       "Je definovana akce GUID_ActionNew, ale neni definovan DMAkceClass - unita plgBrowse (hvw_GTabDruha)!"},
      {"same_edit_in_two_overviews", [&](TplgKatalog& k) { k.Browse[2].DMAkceClass = "TX"; k.Browse[2].GUID_ActionEdit = g; },
       "Duplicitni GUID_ActionEdit - unita plgBrowse (hvw_GTabDruha)!"},
      {"same_in_overview_and_action_any_case", [&](TplgKatalog& k) {
         // The clash crosses record kinds, action kinds and letter case at once. The message names
         // the external action, so the overviews' GUIDs are already in the list when external
         // actions are checked.
         k.ExtAkce[1].GUID_ActionNew = "{201e0b44-7901-475e-80da-962304cbdbc9}";
       },
       "Duplicitni GUID_ActionNew - unita plgExtAkce (BrowseID: 45)!"},
      {"without_braces", [](TplgKatalog& k) { k.Browse[1].GUID_ActionDelete = "D3785200-1781-42B1-9905-768371FF47E2"; },
       "Chybne GUID GUID_ActionDelete - unita plgBrowse (hvw_GTabPrvni) !\r'D3785200-1781-42B1-9905-768371FF47E2' není GUID "
       "ve tvaru {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"},
  });
}

TEST(TplgExtAkceSelfCheck, RejectsBrokenExternalActions) {
  // Added records sit at index 2 and differ from the first in the field not under test: "TJina"
  // leaves just BrowseID 45 repeated, and BrowseID 18 leaves just the class name repeated, in
  // another case. Slot 0 has to exist and stay empty, so both removing it and filling it fail.
  OverSelfCheck({
      {"placeholder_missing", [](TplgKatalog& k) { k.ExtAkce.clear(); },
       "První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !"},
      {"placeholder_used", [](TplgKatalog& k) { k.ExtAkce[0].BrowseID = 2; },
       "První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !"},
      {"browse_zero", [](TplgKatalog& k) { k.ExtAkce[1].BrowseID = 0; }, "Chybne zadano BrowseID - unita plgExtAkce (index: 1) !"},
      {"browse_100000", [](TplgKatalog& k) { k.ExtAkce[1].BrowseID = 100000; }, "Chybne zadano BrowseID - unita plgExtAkce (index: 1) !"},
      {"duplicate_browse", [](TplgKatalog& k) { k.ExtAkce.push_back({.BrowseID = 45, .DMAkceClass = "TJina"}); },
       "BrowseID musi byt jedinecne - unita plgExtAkce (BID: 45, index: 2) !"},
      {"no_class", [](TplgKatalog& k) { k.ExtAkce[1].DMAkceClass = ""; }, "Neni zadano DMAkceClass - unita plgExtAkce (BID: 45, index: 1) !"},
      {"duplicate_class", [](TplgKatalog& k) { k.ExtAkce.push_back({.BrowseID = 18, .DMAkceClass = "takcehost45"}); },
       "DMAkceClass musi byt jedinecne - unita plgExtAkce (BID: 18, index: 2) !"},
  });
}
