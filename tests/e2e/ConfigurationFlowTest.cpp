// The plug-in's configuration row edited through orbeno-host on a simulated database into which the plug-in
// was installed, with the host's data model: the record editor is answered from the answers file, and what it
// wrote is read back from the row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbenoHostFixture.h"

namespace e2e {
namespace {

struct ConfigurationFlow : WarehouseHost {
  void SetUp() override {
    WarehouseHost::SetUp();
    // Categories K and P1 of boxes, P2 of pallets; print forms 1 to 4 of the handling-unit browse (its number
    // 1 + 100000).
    prepare(
        "INSERT Vorkan_KategorieManJed(Kategorie, Nazev, RadMJ) VALUES(N'K', N'Krabice', 1),\n"
        " (N'P1', N'Balík', 1), (N'P2', N'Paleta', 2)\n"
        "INSERT TabFormDef(Skupina, Nazev) VALUES(100001, N'Štítek A'), (100001, N'Štítek B'), (100001, "
        "N'Štítek C'),\n"
        " (100001, N'Štítek D')\n"
        "UPDATE GTabKonfiguraceUniKaprolint SET Kategorie1Rad = N'K', TiskFormManJed = 3 WHERE ID = 0\n");
    const std::vector<std::string> r = rows(
        "SELECT Cislo + 100000 FROM TabObecnyPrehled WHERE NazevSys = N'hvw_GTabKonfiguraceUniKaprolint'");
    ASSERT_EQ(r.size(), 1u);
    const std::vector<std::string> id = rows("SELECT ID FROM TabExtKom WHERE IdBrowse = " + r[0] +
                                             " AND CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36)) = "
                                             "N'201E0B44-7901-475E-80DA-962304CBDBC9'");
    ASSERT_EQ(id.size(), 1u);
    edit = "--browse " + r[0] + " --view hvw_GTabKonfiguraceUniKaprolint --command " + id[0] + " --row 0";
  }
  std::vector<std::string> konfigurace() {
    return rows(
        "SELECT ID, Kategorie1Rad, Kategorie2Rad, TiskFormManJed, TiskFormBal, SkladyVC FROM "
        "GTabKonfiguraceUniKaprolint");
  }
  std::string edit;
};

TEST_F(ConfigurationFlow, TheEditorWritesWhatWasTypedAndNothingOnCancelOrRefusal) {
  // OK after typing: the category and the print form as typed; the editor was shown the row as it was.
  HostRun r =
      run(edit, R"({"Editor": [{"ok": true, "fields": {"Kategorie1Rad": "P1", "TiskFormManJed": "4"}}]})");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(konfigurace(), std::vector<std::string>{R"(0|"P1"|null|4|null|null)"});
  const std::vector<json> editor = operations("Editor");
  ASSERT_EQ(editor.size(), 1u);
  EXPECT_EQ(editor[0]["args"][0], "GTabKonfiguraceUniKaprolint");
  EXPECT_EQ(editor[0]["args"][1], "existing");
  EXPECT_EQ(editor[0]["args"][2]["Kategorie1Rad"], "K");
  EXPECT_EQ(editor[0]["args"][2]["Kategorie2Rad"], nullptr);
  EXPECT_EQ(operations("Obnov").size(), 1u);

  // Cancel, and no answer at all (headless: cancel), write nothing.
  for (const char* odpoved : {R"({"Editor": [{"ok": false}]})", "{}"}) {
    SCOPED_TRACE(odpoved);
    r = run(edit, odpoved);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(konfigurace(), std::vector<std::string>{R"(0|"P1"|null|4|null|null)"});
  }

  // A print form that the look-up does not find: the form refuses its data and stays open, the host closes
  // it with cancel, the run fails, and the row is as it was.
  r = run(edit, R"({"Editor": [{"ok": true, "fields": {"TiskFormManJed": "tři"}}]})");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("[Chyba] Údaje nejsou korektně zadány."), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("the answer ButtonOK did not close the dialog TedKonfigurace: its own checks kept it "
                       "open, and it was closed with cancel"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(konfigurace(), std::vector<std::string>{R"(0|"P1"|null|4|null|null)"});
}

TEST_F(ConfigurationFlow, TheEditorFormTypedIntoThroughItsDialogAnswerWritesTheRow) {
  // The pallets' category typed into the form's own edit and confirmed with its OK button.
  HostRun r = run(
      edit, R"({"dialogs": {"TedKonfigurace": [{"fields": {"edKategorie2Rad": "P2"}, "button": "OK"}]}})");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(konfigurace(), std::vector<std::string>{R"(0|"K"|"P2"|3|null|null)"});
  // A category of boxes is no pallets' category: refused, nothing written.
  r = run(edit,
          R"({"dialogs": {"TedKonfigurace": [{"fields": {"edKategorie2Rad": "P1"}, "button": "OK"}]}})");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("[Chyba] Údaje nejsou korektně zadány."), std::string::npos) << r.out;
  EXPECT_EQ(konfigurace(), std::vector<std::string>{R"(0|"K"|"P2"|3|null|null)"});
}

}  // namespace
}  // namespace e2e
