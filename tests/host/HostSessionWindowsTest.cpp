// The session on a display: what the answers file does not settle is asked in the host's windows, the pick
// window shows the browse's rows from the database, and an answer still wins over a window.
#include <gtest/gtest.h>

#include "HostSession.h"
#include "HostWindows.h"
#include "SimDatabase.h"
#include "TsqlGrammar.h"

using nlohmann::json;

namespace {

// Windows that record what they were shown and answer as told.
struct ZaznamOken : host::HostWindows {
  std::vector<std::string> shown;
  std::int32_t answer = orbeno::doAno;
  std::vector<std::size_t> chosen;
  host::ResultSet lastRows;
  std::optional<std::size_t> lastCurrent;
  bool lastMany = false;

  void information(const std::string& t) override { shown.push_back("Informace: " + t); }
  void error(const std::string& t) override { shown.push_back("Chyba: " + t); }
  std::int32_t question(const std::string& t, std::int32_t buttons) override {
    shown.push_back("Dotaz " + std::to_string(buttons) + ": " + t);
    return answer;
  }
  std::int32_t threeWay(const std::string& t) override {
    shown.push_back("DotazTriVolby: " + t);
    return answer;
  }
  std::vector<std::size_t> pick(const std::string& title, const host::ResultSet& rows, bool many,
                                const std::string&, const std::string&,
                                std::optional<std::size_t> current) override {
    shown.push_back("pick: " + title);
    lastRows = rows;
    lastMany = many;
    lastCurrent = current;
    return chosen;
  }
  void notice(const std::string& title, const std::string& text) override {
    shown.push_back("notice " + title + ": " + text);
  }
};

// The simulated database, keeping every batch it was sent for the grammar check.
struct ZaznamDavek : host::Database {
  host::SimDatabase sim;
  std::vector<std::string> sent;
  host::BatchResult execute(const std::string& sql) override {
    sent.push_back(sql);
    return sim.execute(sql);
  }
};

struct SessionWindows : ::testing::Test {
  ZaznamDavek db;
  host::Transcript transcript;
  host::Answers answers;
  ZaznamOken okna;
  com::ComPtr<host::HostSession> make() {
    auto s = host::HostSession::create({}, db, transcript, answers);
    s->setWindows(&okna);
    return s;
  }
  void TearDown() override { EXPECT_EQ(tsql::GrammarFailures(db.sent), std::vector<std::string>{}); }
};

TEST_F(SessionWindows, MessagesAndQuestionsAreAskedInWindowsUnlessTheAnswersSettleThem) {
  auto s = make();
  s->Informace(u"Akce byla dokončena.");
  s->Chyba(u"Invalid object name 'X'.");
  std::int32_t a = -1;
  okna.answer = orbeno::doAno;
  s->Dotaz(u"Smazat?", orbeno::dtAnoNe, &a);
  EXPECT_EQ(a, orbeno::doAno);
  okna.answer = 2;
  s->DotazTriVolby(u"Uložit změny ?", 0, &a);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(okna.shown,
            (std::vector<std::string>{"Informace: Akce byla dokončena.", "Chyba: Invalid object name 'X'.",
                                      "Dotaz 0: Smazat?", "DotazTriVolby: Uložit změny ?"}));

  // An answer of the answers file is what a user said beforehand: no window opens for it.
  answers = host::Answers::fromJson(json{{"Dotaz", {2}}, {"DotazTriVolby", {1}}}, "test");
  okna.shown.clear();
  s->Dotaz(u"Smazat?", orbeno::dtAnoNe, &a);
  EXPECT_EQ(a, orbeno::doNe);
  s->DotazTriVolby(u"Uložit změny ?", 0, &a);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(okna.shown, std::vector<std::string>{});
}

TEST_F(SessionWindows, ThePickWindowShowsTheBrowsesRowsThatMeetTheConditionAndReturnsTheKeyChosen) {
  db.execute(
      "INSERT TabStrom(Cislo, Nazev) VALUES(N'001', N'Hlavní'), (N'002', N'Expedice'), (N'100', N'Výroba')");
  auto s = make();
  okna.chosen = {1};
  com::Variant v = com::Variant::fromUtf8("002");
  bool changed = false;
  ASSERT_EQ(s->VyberZaznam(4, u"Cislo", &v, u"TabStrom.Cislo<N'100'", u"Sklady", &changed), com::S_OK);
  ASSERT_EQ(okna.lastRows.rows.size(), 2u) << "the condition keeps two warehouses";
  EXPECT_EQ(okna.lastCurrent, std::optional<std::size_t>(1)) << "the current value's row is chosen at first";
  EXPECT_TRUE(changed);
  EXPECT_EQ(v.toUtf8(), "002");
  EXPECT_EQ(transcript.entries().back()["result"], (json{{"changed", true}, {"value", "002"}}));

  // Closing the window chooses nothing and leaves the value as it was.
  okna.chosen = {};
  ASSERT_EQ(s->VyberZaznam(4, u"Cislo", &v, u"", u"Sklady", &changed), com::S_OK);
  EXPECT_EQ(okna.lastRows.rows.size(), 3u);
  EXPECT_FALSE(changed);
  EXPECT_EQ(v.toUtf8(), "002");

  // Many rows: the keys of the rows chosen, separated by commas.
  okna.chosen = {0, 2};
  com::WideString keys;
  ASSERT_EQ(s->VyberZaznamy(4, u"Cislo", u"", u"Sklady", &keys), com::S_OK);
  EXPECT_TRUE(okna.lastMany);
  EXPECT_EQ(com::toUtf8(keys), "001,100");
}

TEST_F(SessionWindows, ABrowseOfThePluginPicksFromItsRegisteredViewAndAnUnknownBrowseOpensNoWindow) {
  db.execute(
      "INSERT TabObecnyPrehled(Cislo, Skupina, Nazev, NazevSys) VALUES(7, N'X', N'Sklady', N'hvw_Sklady]x')\n"
      "CREATE TABLE dbo.TabPokus(ID INT NOT NULL)\n"
      "EXEC (N'CREATE VIEW [hvw_Sklady]]x] AS SELECT Cislo FROM TabStrom')\n"
      "INSERT TabStrom(Cislo) VALUES(N'001')");
  auto s = make();
  okna.chosen = {0};
  com::Variant v;
  bool changed = false;
  ASSERT_EQ(s->VyberZaznam(100007, u"Cislo", &v, u"", u"Pohled", &changed), com::S_OK);
  EXPECT_TRUE(changed);
  EXPECT_EQ(v.toUtf8(), "001");

  okna.shown.clear();
  ASSERT_EQ(s->VyberZaznam(999, u"ID", &v, u"", u"Neznámý", &changed), com::S_OK);
  EXPECT_FALSE(changed);
  EXPECT_EQ(okna.shown, std::vector<std::string>{});
}

TEST_F(SessionWindows, TheBackupFunctionIsANoticeAndTheEditorsHostTextsHaveTheirCaptions) {
  auto s = make();
  s->OtevriPrehled(138, u"#TabZalohy.database_name=N'Orbeno'");
  ASSERT_EQ(okna.shown.size(), 1u);
  EXPECT_EQ(okna.shown[0].rfind("notice Zálohování: ", 0), 0u);
  EXPECT_NE(okna.shown[0].find("#TabZalohy.database_name=N'Orbeno'"), std::string::npos);
  s->OtevriPrehled(45, u"X.ID=1");
  EXPECT_EQ(okna.shown.size(), 1u) << "a browse opens in the host, not as a notice";

  com::WideString t;
  s->TextOrbenou(11820, &t);
  EXPECT_EQ(com::toUtf8(t), "Původní velikost");
  s->TextOrbenou(8921, &t);
  EXPECT_EQ(com::toUtf8(t), "Akce");
  s->TextOrbenou(5, &t);
  EXPECT_EQ(com::toUtf8(t), "Orbeno 5");
}

}  // namespace
