// orbeno-host opening the configuration browse's record editor form: printed headless
// without an answer, and typed into and confirmed through the answers file's dialog entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbenoHostFixture.h"
#include "TsqlGrammar.h"

namespace {

// Runs the host program as a separate process on one configuration row and checks both what the
// editor form prints and which SQL it sends. These rules act as the database: each pairs a
// statement, given as exact text or as a pattern, with the rows to return. The fixture writes them
// to a file, starts the program with a file of dialog answers, and afterwards reads its output and
// transcript. A test therefore has to run the program before it asks for the batches sent.
const char* const kPravidla = R"({"rules": [
    {"regex": "IF EXISTS\\(SELECT\\*FROM TabPluginInfo.*", "results": [{"columns": ["V", "OK"], "rows": [["020020170914", 1]]}]},
    {"regex": "SELECT CAST.*FROM TabExtKom WHERE ID=5", "results": [{"columns": ["G"], "rows": [["201E0B44-7901-475E-80DA-962304CBDBC9"]]}]},
    {"sql": "SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=1", "results": [{"columns": ["NazevSys"], "rows": [["hvw_GTabKonfiguraceUniKaprolint"]]}]},
    {"sql": "SELECT ID,Kategorie1Rad,Kategorie2Rad,TiskFormManJed,TiskFormBal,SkladyVC FROM GTabKonfiguraceUniKaprolint WHERE ID=0",
     "results": [{"columns": ["ID", "Kategorie1Rad", "Kategorie2Rad", "TiskFormManJed", "TiskFormBal", "SkladyVC"],
                  "rows": [[0, "K", null, 3, null, ",001,"]]}]}]})";

struct EditorHost : e2e::OrbenoHost {
  std::string err, out;

  void SetUp() override {
    OrbenoHost::SetUp();
    write("rules.json", kPravidla);
  }

  //! Runs Edit on the configuration row with the answers; the exit status.
  int spust(const std::string& odpovedi) {
    write("answers.json", odpovedi);
    const e2e::HostRun r = host(
        "--database scripted:rules.json --answers answers.json --transcript t.jsonl run "
        "--browse 100001 --view hvw_GTabKonfiguraceUniKaprolint --command 5 --row 0",
        "env -u DISPLAY QT_QPA_PLATFORM=offscreen ");
    err = r.err;
    out = r.out;
    return r.status;
  }

  //! The batches the run sent after the configuration row was read.
  std::vector<std::string> poNacteni() {
    const std::vector<std::string> davky = tsql::SentBatches(transcript(dir / "t.jsonl"));
    std::vector<std::string> out;
    bool po = false;
    for (const std::string& d : davky) {
      if (po) out.push_back(d);
      if (d.rfind("SELECT ID,Kategorie1Rad", 0) == 0) po = true;
    }
    return out;
  }
};

TEST_F(EditorHost, WithoutAnAnswerTheEditorFormIsPrintedAndClosedWithCancel) {
  ASSERT_EQ(spust("{}"), 0) << err;
  // The configuration browse's own editor; without the handling-unit module's browses it says so and
  // opens without its lookups.
  for (const char* radek :
       {"dialog TedKonfigurace \"Konfigurace\"\n", "  tab PageControlEdit: 1 - Příjem materiálu\n",
        "  label: &Kategorie nové krabice:\n", "  label: &Sklady pro gen. štítků:\n",
        "  edit edKategorie1Rad: K\n", "  (no display and no answer: closed with cancel)\n"})
    EXPECT_NE(out.find(radek), std::string::npos) << radek << "\n" << out;
  EXPECT_NE(out.find("[Informace] Vyskytla se neočekávaná chyba. Pravděpodobně nemáte nainstalovaný plugin "
                     "\"Lomarit\"."),
            std::string::npos)
      << out;
  // Read, its browse's name, window size and the module's browse numbers looked up, nothing written.
  EXPECT_EQ(poNacteni(),
            (std::vector<std::string>{"SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=1",
                                      "SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM "
                                      "TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND FormIdent = "
                                      "N'TedKonfiguracehvw_GTabKonfiguraceUniKaprolint'",
                                      "SELECT * FROM TabHGlob",
                                      "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where "
                                      "NazevSys=N'hvw_Vorkan_KategorieManJed'), 0)",
                                      "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where "
                                      "NazevSys=N'hvw_Vorkan_ManJed'), 0)"}));
}

TEST_F(EditorHost, ADialogAnswerTypesIntoTheFormsFieldsAndPressesOk) {
  ASSERT_EQ(
      spust(R"({"dialogs": {"TedKonfigurace": [{"fields": {"edKategorie2Rad": "P2"}, "button": "OK"}]}})"), 0)
      << err;
  const std::vector<std::string> davky = poNacteni();
  // Stops here if nothing was sent, since taking the last element of an empty list is undefined.
  ASSERT_FALSE(davky.empty());
  // Only the field that was typed into is written: "P2" goes to Kategorie2Rad, while loaded values
  // such as "K" in Kategorie1Rad do not appear in the UPDATE. The row's ID of 0 is a real key
  // here, not a sign of a new record.
  EXPECT_EQ(davky.back(),
            "UPDATE GTabKonfiguraceUniKaprolint SET \rKategorie2Rad=N'P2'\rWHERE ID=0\rSELECT 0");
}

}  // namespace
