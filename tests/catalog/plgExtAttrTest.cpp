// Self-check of external attributes, external triggers and relations.
#include <gtest/gtest.h>

#include "KatalogTestPomocne.h"

using namespace katalog_test;

namespace {
// Replaces external attribute 1 of the small catalog.
std::function<void(TplgKatalog&)> Atribut(std::function<void(TplgExterniAtribut&)> zmen) {
  // The returned function holds its own copy of zmen, so it can run after this helper has ended.
  // It edits the attribute at index 1 in place, because index 0 is the placeholder that has to
  // stay undefined.
  return [zmen](TplgKatalog& k) { zmen(k.ExtAttr[1]); };
}
}  // namespace

// The checks on one external attribute, from its names to the fit between editor kind, data type
// and ExtEd_Atr. A row pairs one change with the full message, so a reworded message or a changed
// index breaks the test.
TEST(TplgExtAttrSelfCheck, RejectsBrokenExternalAttributes) {
  // The system name needs exactly one leading underscore and at most 127 characters: "_" plus 127
  // letters makes 128 and fails. The duplicate row appends a copy as index 2 with its table name
  // in lower case, so the pair of table and attribute is compared without regard to case, and the
  // later entry is the one reported. Time editors need taDateTime, file editors taNVarChar and the
  // calculator a decimal type. A user definition or combo box needs an expression, a browse needs
  // "Table.Attribute", and a normal editor must leave ExtEd_Atr empty.
  OverSelfCheck({
      {"placeholder_used", [](TplgKatalog& k) { k.ExtAttr[0].JmenoTabulky = "TabX"; },
       "První ext.atribut (s indexem 0) musí zůstat nedefinován - unita plgExtAttr !"},
      {"no_table", Atribut([](auto& a) { a.JmenoTabulky = ""; }), "Neni zadano JmenoTabulky - unita plgExtAttr (index: 1) !"},
      {"no_name", Atribut([](auto& a) { a.JmenoSys = ""; }), "Neni zadano JmenoSys - unita plgExtAttr (index: 1) !"},
      {"no_underscore", Atribut([](auto& a) { a.JmenoSys = "DobaSuseni"; }),
       "Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: 1) !"},
      {"two_underscores", Atribut([](auto& a) { a.JmenoSys = "__DobaSuseni"; }),
       "Chybne zadano JmenoSys (podtrzitka na zacatku) - unita plgExtAttr (index: 1) !"},
      {"too_long", Atribut([](auto& a) { a.JmenoSys = "_" + std::string(127, 'a'); }),
       "TabKmenZbozi._" + std::string(127, 'a') + " - delka systemoveho nazvu atributu nesmi presahovat 127 !"},
      {"blank_in_name", Atribut([](auto& a) { a.JmenoSys = "_Doba Suseni"; }),
       "TabKmenZbozi._Doba Suseni - systemovy nazev atributu zrejme obsahuje cesky znak nebo mezeru!"},
      {"duplicate_any_case", [](TplgKatalog& k) { k.ExtAttr.push_back(k.ExtAttr[1]); k.ExtAttr[2].JmenoTabulky = "tabkmenzbozi"; },
       "Kombinace tabulka/atribut musi byt jedinecna - unita plgExtAttr (index: 2) !"},
      {"no_public_name", Atribut([](auto& a) { a.JmenoVerejne = ""; }), "Neni zadano JmenoVerejne - unita plgExtAttr (index: 1) !"},
      {"type_not_allowed", Atribut([](auto& a) { a.Typ = taNumeric_19_2; }), "Chybne typ atributu - unita plgExtAttr (index: 1) !"},
      {"no_length", Atribut([](auto& a) { a.Typ = taNVarChar; }), "Neni zadana Delka atributu - unita plgExtAttr (index: 1) !"},
      {"no_editor_kind", Atribut([](auto& a) { a.TypExtAtr = eaChyba; }), "Neni zadan TypExtAtr - unita plgExtAttr (index: 1) !"},
      {"user_def_without_expression", Atribut([](auto& a) { a.TypExtAtr = eaUserDef; }),
       "Chybne zadano ExtEd_Atr (chybi skript pro definici uzivatelskeho atributu) - unita plgExtAttr (index: 1) !"},
      {"combo_without_script", Atribut([](auto& a) { a.TypExtAtr = eaComboBox; }),
       "Chybne zadano ExtEd_Atr (chybi skript pro naplneni ComboBoxu) - unita plgExtAttr (index: 1) !"},
      {"browse_without_dot", Atribut([](auto& a) { a.TypExtAtr = eaBrowse; a.ExtEd_Atr = "TabStrom"; }),
       "Chybne zadano ExtEd_Atr (chybi \"Tabulka.Atribut\") - unita plgExtAttr (index: 1) !"},
      {"time_on_number", Atribut([](auto& a) { a.TypExtAtr = eaTime; }),
       "TypExtAtr eaDateTime ci eaTime mohou byt nastaveny pouze pro taDateTime - unita plgExtAttr (index: 1) !"},
      {"file_on_number", Atribut([](auto& a) { a.TypExtAtr = eaFile; }),
       "TypExtAtr eaFile ci eaDirectory mohou byt nastaveny pouze pro taNVarchar - unita plgExtAttr (index: 1) !"},
      {"calc_on_int", Atribut([](auto& a) { a.TypExtAtr = eaCalcEdit; a.Typ = taInt; }),
       "TypExtAtr eaCalcEdit muze byt nastaven pouze pro desetinna cisla - unita plgExtAttr (index: 1) !"},
      {"normal_with_expression", Atribut([](auto& a) { a.ExtEd_Atr = "1"; }),
       "Chybne zadano ExtEd_Atr (melo by byt prazdne) - unita plgExtAttr (index: 1) !"},
  });
}

TEST(TplgExtAttrSelfCheck, AcceptsAPublicNameFromTheMessageTableAndMatchingEditorKinds) {
  TplgKatalog k = MalyKatalog();
  k.ExtAttr[1].JmenoVerejne = "";
  // A message number stands in for the public name, so the empty text above is no longer an error.
  k.ExtAttr[1].JmenoVerejneTxt = 92;
  // The calculator is accepted without touching Typ, since this attribute already has a decimal
  // type. The rejection test has to switch it to taInt first.
  k.ExtAttr[1].TypExtAtr = eaCalcEdit;
  // This becomes index 2. It meets the browse rule because ExtEd_Atr holds a dot between table and
  // attribute.
  k.ExtAttr.push_back({.JmenoTabulky = "TabStrom", .JmenoSys = "_IDUmisteniNaCeste", .JmenoVerejne = "Umístění \"Na cestě\"",
                       .Typ = taInt, .TypExtAtr = eaBrowse, .ExtEd_BrowseID = 542, .ExtEd_Atr = "TabUmisteni.ID"});
  // ChybaZ returns the text "(no error)" when the call throws nothing, so success and failure are
  // compared in the same way.
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
}

TEST(TplgExtTriggerSelfCheck, RejectsBrokenTriggers) {
  // Builds a change that swaps the whole script of trigger 1. The text is captured by value and
  // stays valid until the row is run.
  auto skript = [](std::string s) { return [s](TplgKatalog& k) { k.ExtTrigger[1].TriggerSkript = s; }; };
  // The script must begin with CREATE TRIGGER in capitals, followed by et_ and the table name. ON
  // and FOR are recognised only with a blank before them: a CR in front of either word counts as
  // the word missing. The table between them must match exactly apart from case, so a second blank
  // before FOR is reported as a different table, just as TabStrom is.
  OverSelfCheck({
      {"placeholder_used", [](TplgKatalog& k) { k.ExtTrigger[0].JmenoTabulky = "TabX"; },
       "První ext.trigger (s indexem 0) musí zůstat nedefinován - unita plgExtTrigger !"},
      {"no_table", [](TplgKatalog& k) { k.ExtTrigger[1].JmenoTabulky = ""; },
       "Neni zadano JmenoTabulky - unita plgExtTrigger (index: 1) !"},
      {"no_script", skript(""), "Neni zadan TriggerSkript - unita plgExtTrigger (index: 1) !"},
      {"lower_case_create", skript("create trigger et_TabUmisteni_Kod ON TabUmisteni FOR insert"),
       "Trigger musi zacinat CREATE TRIGGER et_TabUmisteni - unita plgExtTrigger (index: 1) !"},
      {"no_on", skript("CREATE TRIGGER et_TabUmisteni_Kod\rON TabUmisteni FOR insert"),
       "Chybna definice triggeru (chybi ON) - unita plgExtTrigger (index: 1) !"},
      {"no_for", skript("CREATE TRIGGER et_TabUmisteni_Kod ON TabUmisteni\rFOR insert"),
       "Chybna definice triggeru (chybi FOR) - unita plgExtTrigger (index: 1) !"},
      {"two_blanks_before_for", skript("CREATE TRIGGER et_TabUmisteni_Kod ON TabUmisteni  FOR insert"),
       "Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: 1) !"},
      {"other_table", skript("CREATE TRIGGER et_TabUmisteni_Kod ON TabStrom FOR insert"),
       "Chybna definice triggeru (jina tabulka) - unita plgExtTrigger (index: 1) !"},
  });
  TplgKatalog k = MalyKatalog();
  // Lower case is accepted for on, for and the table after on. Only the opening words keep their
  // capitals here, because the row lower_case_create shows that those are compared exactly.
  k.ExtTrigger[1].TriggerSkript = "CREATE TRIGGER et_TabUmisteni_Kod on tabumisteni for insert";
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
}

TEST(TplgVazbySelfCheck, RejectsBrokenRelations) {
  // The messages identify a relation by its GUID, except when the GUID itself is blank; then they
  // give its position.
  const std::string g = "{B16FD8DF-8D30-4C20-8EE6-5E3458EE6B1B}";
  // Wraps a change to relation 1, the first real one, into a change of the whole catalog.
  auto vazba = [](std::function<void(TplgVztahDef&)> zmen) { return [zmen](TplgKatalog& k) { zmen(k.Vazby[1]); }; };
  // When both sides are the same object, compared without regard to case, the condition must
  // contain <HT> to tell the main table from the joined one, and only one direction may be set.
  // With two different objects <HT> is refused. System names hold at most 30 characters, so 31
  // fails, and must be identifiers, so "1x" fails on its leading digit. That row also sets TypPL
  // to tv11, because the right name is examined only when its direction is in use.
  OverSelfCheck({
      {"placeholder_used", [](TplgKatalog& k) { k.Vazby[0].GUIDVazby = "{X}"; },
       "První vazba (s indexem 0) musí zůstat nedefinována - unita plgVazby !"},
      {"no_guid", vazba([](auto& v) { v.GUIDVazby = " "; }), "Vazba (pořadí 1) - není zadáno GUIDVazby - unita plgVazby !"},
      {"duplicate_name_any_case", [](TplgKatalog& k) {
         // The copy lands at index 2, behind the original at index 1.
         k.Vazby.push_back(k.Vazby[1]);
         // The same GUID in small letters is still a duplicate. The message quotes the spelling of
         // the second entry, not that of the first.
         k.Vazby[2].GUIDVazby = "{b16fd8df-8d30-4c20-8ee6-5e3458ee6b1b}";
       },
       "Duplicitní název vazby '{b16fd8df-8d30-4c20-8ee6-5e3458ee6b1b}' - unita plgVazby !"},
      {"no_left", vazba([](auto& v) { v.TabLStr = ""; }), "Vazba '" + g + "' - není zadána TabLStr - unita plgVazby !"},
      {"no_right", vazba([](auto& v) { v.TabPStr = ""; }), "Vazba '" + g + "' - není zadána TabPStr - unita plgVazby !"},
      {"same_object_both_directions", vazba([](auto& v) { v.TabPStr = "HVW_GTabPrvni"; v.TypPL = tv1N; v.Join = "<HT>.ID=1"; }),
       g + " - jeden z typů (TypLP, TypPL) musí být tvZadny!"},
      {"same_object_without_ht", vazba([](auto& v) { v.TabPStr = "hvw_GTabPrvni"; }),
       g + " - definice vazby MUSÍ obsahovat specifikátor hlavní tabulky!"},
      {"other_object_with_ht", vazba([](auto& v) { v.Join = "<HT>.ID=TabDokladyZbozi.ID"; }),
       g + " - definice vazby NESMÍ obsahovat specifikátor hlavní tabulky!"},
      {"no_left_system_name", vazba([](auto& v) { v.NazevLPSys = ""; }),
       "Vazba '" + g + "' - není zadán NazevLPSys - unita plgVazby !"},
      {"left_system_name_31", vazba([](auto& v) { v.NazevLPSys = std::string(31, 'a'); }),
       "Vazba '" + g + "' - příliš dlouhý název NazevLPSys (možno max. 30 znaků) - unita plgVazby !"},
      {"right_system_name_invalid", vazba([](auto& v) { v.TypPL = tv11; v.NazevPLSys = "1x"; }),
       "Vazba '" + g + "' - NazevPLSys není platný identifikátor - unita plgVazby !"},
      {"no_join", vazba([](auto& v) { v.Join = ""; }), "Vazba '" + g + "' - není zadána podmínka  - unita plgVazby !"},
  });
}

TEST(TplgVazbySelfCheck, NeedsNoRightSystemNameWhenThatDirectionIsNotOffered) {
  TplgKatalog k = MalyKatalog();
  // The left direction still needs its system name; the right one may stay empty here because the
  // relation keeps the TypPL it has in the small catalog.
  k.Vazby[1].NazevPLSys = "";
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
}
