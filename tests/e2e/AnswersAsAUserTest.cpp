// The answers file drives the plug-in's dialogs as a user would: a code typed into a look-up field of the
// record editor ("Editor") or of a dialog ("dialogs") is looked up when the field is left and refused as on
// screen, and a script review is answered line by line.
#include <gtest/gtest.h>

#include "OrbenoHostFixture.h"

namespace e2e {
namespace {

struct AnswersAsAUser : OrbenoHost {
  //! A completed installation into state.json with the handling-unit module's categories: K1 a box category
  //! (order 1), P1 a pallet category (order 2).
  void installWithCategories() {
    ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
    auto db = host::SimDatabase::load((dir / "state.json").string());
    db->execute(
        "INSERT Vorkan_KategorieManJed(Kategorie,Nazev,RadMJ) VALUES(N'K1',N'Krabice',1)\r"
        "INSERT Vorkan_KategorieManJed(Kategorie,Nazev,RadMJ) VALUES(N'P1',N'Paleta',2)");
    db->flush();
  }
  //! The configuration's box and pallet categories, "K1|P1", "NULL" for a Null.
  std::string categories() {
    auto db = host::SimDatabase::load((dir / "state.json").string());
    const host::BatchResult r =
        db->execute("SELECT Kategorie1Rad, Kategorie2Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0");
    const auto& row = r.resultSets.at(0).rows.at(0);
    auto text = [](const com::Variant& v) { return v.isNullOrEmpty() ? std::string("NULL") : v.toUtf8(); };
    return text(row[0]) + "|" + text(row[1]);
  }
  //! The texts the host's pick dialog (VyberZaznam) was asked to search for, in order.
  std::vector<std::string> picks() {
    std::vector<std::string> v;
    for (const json& l : transcript(dir / "t.jsonl"))
      if (l.value("op", "") == "VyberZaznam") v.push_back(l["args"][6].get<std::string>());
    return v;
  }
  // "Oprava" of the configuration, the plug-in's browse 100004.
  const std::string editConfiguration =
      "--database sim:state.json --answers answers.json --transcript t.jsonl run --browse 100004 --command 1 "
      "--row 0";
};

TEST_F(AnswersAsAUser, ACategoryTypedIntoTheEditorIsLookedUpAndAPalletCategoryIsRefusedAsABoxCategory) {
  installWithCategories();
  struct Case {
    const char* name;
    const char* answers;
    int status;
    std::string saved;
    std::vector<std::string> picks;
  };
  const Case cases[] = {
      // The box category refuses the pallet's code: the look-up finds no box category P1, the host's pick
      // opens with the typed text and is closed without a choice; OK then says the entry is wrong and the
      // form, kept open, closes with Storno.
      {"pallet_code_as_box_category_in_Editor",
       R"({"Editor": [{"ok": true, "fields": {"Kategorie1Rad": "P1"}}]})",
       1,
       "NULL|NULL",
       {"P1"}},
      {"pallet_code_as_box_category_in_dialogs",
       R"({"dialogs": {"TedKonfigurace": [{"fields": {"edKategorie1Rad": "P1"}, "button": "OK"}]}})",
       1,
       "NULL|NULL",
       {"P1"}},
      // Each code of its own order is found and saved, without a pick.
      {"both_categories",
       R"({"Editor": [{"ok": true, "fields": {"Kategorie1Rad": "K1", "Kategorie2Rad": "P1"}}]})",
       0,
       "K1|P1",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("answers.json", c.answers);
    const HostRun r = host(editConfiguration);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(categories(), c.saved);
    EXPECT_EQ(picks(), c.picks);
    if (c.status == 1) {
      EXPECT_NE(r.out.find("[Chyba] Údaje nejsou korektně zadány.\n"), std::string::npos) << r.out;
    }
  }
}

TEST_F(AnswersAsAUser, AReviewAnsweredLineByLineLeavesOutTheNamedLines) {
  const auto sentExtAttributes = [&] {
    std::vector<std::string> v;
    for (const json& l : transcript(dir / "t.jsonl"))
      if (l.value("op", "") == "SpustSQL" && l["args"][0].get<std::string>().rfind("/* Ext.atribut ", 0) == 0)
        v.push_back(
            l["args"][0].get<std::string>().substr(0, l["args"][0].get<std::string>().find_first_of("\r\n")));
    return v;
  };
  // The first review is the one of the external attributes; the others are executed as they are.
  const auto answers = [](const std::string& uncheck) {
    return R"({"dialogs": {"TfrmInstalace": ["Spustit"], "TsqAlterForm": [{"uncheck": )" + uncheck +
           R"(, "button": "Provést"}, "Provést", "Provést", "Provést", "Provést", "Provést", "Provést",
           "Provést"]}})";
  };

  // A caption, and a unique prefix of another.
  write("answers.json", answers(R"(["Ext.atribut TabKmenZbozi._DobaSuseni", "Ext.atribut TabPrikaz._IDB"])"));
  const HostRun r = host("--database sim:state.json --answers answers.json --transcript t.jsonl install");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> sent = sentExtAttributes();
  EXPECT_EQ(sent.size(), 28u);
  for (const std::string& s : sent) {
    EXPECT_NE(s, "/* Ext.atribut TabKmenZbozi._DobaSuseni */");
    EXPECT_NE(s, "/* Ext.atribut TabPrikaz._IDBaleni */");
  }
  EXPECT_NE(std::find(sent.begin(), sent.end(), "/* Ext.atribut TabPrikaz._KodBaleni */"), sent.end());
  EXPECT_NE(r.out.find("  TfrmInstalace: Kroků: 12, příkazů: 103, nezaškrtnutých: 2;"), std::string::npos)
      << r.out;

  // A name that matches several lines, or none, is the answers file's error: the review is cancelled and the
  // installation fails, naming it.
  struct Case {
    const char* uncheck;
    const char* error;
  };
  const Case cases[] = {
      {R"(["Ext.atribut TabStrom"])",
       "orbeno-host: the answers file: \"dialogs\".TsqAlterForm: uncheck \"Ext.atribut TabStrom\" is "
       "ambiguous: "
       "it matches 11 nodes (\"Ext.atribut TabStrom._SkladVyroba\", "},
      {R"(["GTabNic"])",
       "orbeno-host: the answers file: \"dialogs\".TsqAlterForm: uncheck \"GTabNic\" names no line of the "
       "review; cancelled\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uncheck);
    write("answers.json", answers(c.uncheck));
    const HostRun bad = host("--database sim:state.json --answers answers.json --transcript t.jsonl install");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(c.error), std::string::npos) << bad.err;
    EXPECT_TRUE(sentExtAttributes().empty());
  }
}

}  // namespace
}  // namespace e2e
