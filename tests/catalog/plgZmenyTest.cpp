// Self-check of the message table, change scripts, procedures and functions, and the name rules.
#include <gtest/gtest.h>

#include <vector>

#include "KatalogTestPomocne.h"
#include "plgFunkce.h"
#include "plgUProc.h"

using namespace katalog_test;

// The static vector is refilled from TabulkaHlasek() before every edit, so a change made for one
// case cannot leak into the next. tabulka only wraps the edit: the refill, the edit and the
// assignment to the catalog happen when the returned function is called with a catalog. The
// unedited table has to pass first, otherwise the failures below would prove nothing.
TEST(TplgHlaskySelfCheck, AcceptsTheCoreTableAndRejectsBrokenEntries) {
  EXPECT_EQ(ChybaZ([] { MalyKatalog().SelfCheck(); }), "(no error)");
  static std::vector<TplgHlaska> hlasky;
  auto tabulka = [](std::function<void(std::vector<TplgHlaska>&)> zmen) {
    return [zmen](TplgKatalog& k) {
      hlasky.assign(TabulkaHlasek().begin(), TabulkaHlasek().end());
      zmen(hlasky);
      k.Hlasky = hlasky;
    };
  };
  // SelfIdent must equal the row's position, so 4 in row 3 fails, and 4999999 is one below the
  // lowest number allowed. When row 2 takes number 5000001 from row 1, the message names row 2,
  // the later of the pair. GUIDs are compared without regard to letter case.
  OverSelfCheck({
      {"self_ident", tabulka([](auto& h) { h[3].SelfIdent = 4; }),
       "Hláška \"Uložit změny ?\" (pozice 3) v plgHlasky.GplgHlasky - nesedí self-check !"},
      {"number_too_small", tabulka([](auto& h) { h[1].W = 4999999; }),
       "Hláška nesmí mít číslo menší jak 5000000 !\r\"OK\" v plgHlasky.GplgHlasky !"},
      {"same_number_other_text", tabulka([](auto& h) { h[2].W = h[1].W; }),
       "Duplicitní W - hláška \"Storno\" (W=5000001) v plgHlasky.GplgHlasky !"},
      {"same_guid_any_case", tabulka([](auto& h) { h[12].GUID = "{e515fac8-c048-4aa5-9c82-77fbad02a4bf}"; }),
       "Duplicitní GUID - hláška \"Oprava\" (W=5000012) v plgHlasky.GplgHlasky !"},
  });
}

// Entry 0 of each list is a placeholder that must exist and stay undefined, so a cleared list and
// a filled entry 0 are both refused. The numbers in the messages depend on what MalyKatalog()
// already holds: an appended procedure becomes number 2, an appended function number 1. A carriage
// return straight after CREATE FUNCTION counts as a wrong start.
TEST(TplgZmenySelfCheck, RejectsBrokenChangeScriptsProceduresAndFunctions) {
  OverSelfCheck({
      {"script_placeholder_missing", [](TplgKatalog& k) { k.Zmeny.clear(); },
       "První změnový skript (s indexem 0) musí zůstat nedefinován - unita plgZmeny !"},
      {"script_version_twice",
       [](TplgKatalog& k) {
         // Messages print versions in hexadecimal, so 0x20000 shows as 20000 and not as 131072.
         // The two texts differ on purpose: the version alone makes the duplicate.
         k.Zmeny.push_back({0x20000, "SELECT 1"});
         k.Zmeny.push_back({0x20000, "SELECT 2"});
       },
       "Změnové skripty nejsou unikátní 20000 - unita plgZmeny !"},
      {"script_newer_than_library",
       [](TplgKatalog& k) {
         // One above the library's version is the smallest value that has to fail.
         k.Zmeny.push_back({k.VerzePluginu + 1, "SELECT 1"});
       },
       "Změnový skript 20020170915 má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !"},
      {"script_empty",
       [](TplgKatalog& k) {
         // A text of one space does not count as a definition.
         k.Zmeny.push_back({0x10000, " "});
       },
       "Změnový skript 10000 není definován  - unita plgZmeny !"},
      {"procedure_placeholder_used", [](TplgKatalog& k) { k.UProc[0].Text = "CREATE PROC x"; },
       "První uložená procedura (s indexem 0) musí zůstat nedefinována - unita plgUProc !"},
      {"procedure_empty", [](TplgKatalog& k) { k.UProc.push_back({}); },
       "Uložená procedura 2 není definována - unita plgUProc!"},
      {"procedure_alter", [](TplgKatalog& k) { k.UProc[1].Text = "ALTER PROCEDURE dbo.duv_X AS"; },
       "Uložená procedura 1 nezačíná CREATE PROC - unita plgUProc!"},
      {"function_placeholder_missing", [](TplgKatalog& k) { k.Funkce.clear(); },
       "První uživatelská funkce (s indexem 0) musí zůstat nedefinována - unita plgFunkce!"},
      {"function_empty", [](TplgKatalog& k) { k.Funkce.push_back({}); },
       "Uživatelská funkce 1 není definována - unita plgFunkce!"},
      {"function_line_break",
       [](TplgKatalog& k) { k.Funkce.push_back({.Text = "CREATE FUNCTION\rdbo.duf_X()"}); },
       "Uživatelská funkce 1 nezačíná CREATE FUNCTION  - unita plgFunkce!"},
  });
}

TEST(TplgZmenySelfCheck, AcceptsAScriptOfTheLibrarysVersionAndLowerCaseCreate) {
  TplgKatalog k = MalyKatalog();
  // The version limit is inclusive, so a script may carry exactly the library's version.
  k.Zmeny.push_back({k.VerzePluginu, "SELECT 1"});
  // The check for CREATE ignores letter case, here and for the function below.
  k.UProc.push_back({.Text = "create procedure dbo.duv_Y AS SELECT 1"});
  k.Funkce.push_back({.Text = "create function dbo.duf_X() RETURNS INT AS BEGIN RETURN 1 END"});
  EXPECT_EQ(ChybaZ([&] { k.SelfCheck(); }), "(no error)");
}

// The owner may be left out and the name may stand in brackets, but an owner that is given must be
// dbo. Messages quote the name in upper case, while the identifier keeps its own case.
TEST(JmenoUlozeneProcedury, FollowsThePrefixOwnerAndIdentifierRules) {
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("dbo.duv_napocetPozadPreskl", ""), "");
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("[duv_X]", ""), "");
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("dbo.Procedura", ""),
            "DBO.PROCEDURA - chybí prefix v názvu uložené procedury!");
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("sa.duv_X", ""),
            "SA.DUV_X - uložená procedura musí mít vlastníka 'dbo.'!");
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("dbo.duv_X", "Vo"),
            "DBO.DUV_X - chybí identifikátor 'Vo' v názvu uložené procedury!");
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("dbo.duv_VoX", "Vo"), "");
  // The prefixes hp_ and ep_ lift the demand for the identifier that dbo.duv_X fails above.
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("dbo.hp_X", "Vo"), "");
  EXPECT_EQ(ChybaJmenaUlozeneProcedury("dbo.ep_X", "Vo"), "");
  // The Kontrola function throws the same text that the Chyba function returns.
  EXPECT_EQ(ChybaZ([] { KontrolaJmenaUlozeneProcedury("sa.duv_X", ""); }),
            "SA.DUV_X - uložená procedura musí mít vlastníka 'dbo.'!");
}

TEST(JmenoUzivatelskeFunkce, FollowsThePrefixOwnerAndHfRules) {
  EXPECT_EQ(ChybaJmenaUzivatelskeFunkce("dbo.duf_X", ""), "");
  // A missing owner is completed to dbo before the message is built, so Funkce is reported as
  // DBO.FUNKCE.
  EXPECT_EQ(ChybaJmenaUzivatelskeFunkce("Funkce", ""),
            "DBO.FUNKCE - chybí prefix v názvu uživatelské funkce!");
  EXPECT_EQ(ChybaJmenaUzivatelskeFunkce("x.duf_X", ""),
            "X.DUF_X - uživatelská funkce musí mít vlastníka 'dbo.'!");
  EXPECT_EQ(ChybaJmenaUzivatelskeFunkce("dbo.hf_X", ""),
            "DBO.HF_X - uživatelská funkce nesmí začínat prefixem 'hf_'!");
  // For functions, unlike procedures, the ep_ prefix does not lift the demand for the identifier.
  EXPECT_EQ(ChybaJmenaUzivatelskeFunkce("dbo.ep_X", "Vo"),
            "DBO.EP_X - chybí identifikátor 'Vo' v názvu uživatelské funkce!");
  EXPECT_EQ(ChybaZ([] { KontrolaJmenaUzivatelskeFunkce("dbo.hf_X", ""); }),
            "DBO.HF_X - uživatelská funkce nesmí začínat prefixem 'hf_'!");
}
