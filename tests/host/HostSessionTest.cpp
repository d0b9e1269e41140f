#include <gtest/gtest.h>

#include "HostQuery.h"
#include "HostSession.h"
#include "ScriptedDatabase.h"
#include "com/ErrorInfo.h"

using nlohmann::json;

namespace {
struct HostSessionTest : ::testing::Test {
  host::ScriptedDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  // Sessions made in one test share db, transcript and answers, so an owner and its child work on
  // the same database.
  com::ComPtr<host::HostSession> make(host::HostState s = {}, host::HostSession* owner = nullptr) {
    return host::HostSession::create(s, db, transcript, answers, owner);
  }
};
}  // namespace

TEST_F(HostSessionTest, SqlErrorBecomesAFailureWithTheServersTextAndIsRecorded) {
  db.fail("DROP .*", host::SqlError(3701, 11, "Cannot drop the table 'X'."));
  auto s = make();
  com::HRESULT hr = s->SpustSQL(u"DROP TABLE X");
  EXPECT_TRUE(com::Failed(hr));
  EXPECT_EQ(com::FailureText(hr), "Cannot drop the table 'X'.");
  ASSERT_EQ(transcript.entries().size(), 1u);
  EXPECT_EQ(
      transcript.entries()[0],
      (json{{"op", "SpustSQL"},
            {"args", {"DROP TABLE X"}},
            {"result",
             {{"error", {{"number", 3701}, {"severity", 11}, {"text", "Cannot drop the table 'X'."}}}}}}));
}

TEST_F(HostSessionTest, OtevriSqlGivesTheFirstResultSetAsACursor) {
  db.answer("SELECT ID FROM T", {host::ResultSet{{"ID"}, {{com::Variant(1)}, {com::Variant(2)}}},
                                 host::ResultSet{{"X"}, {{com::Variant(9)}}}});
  auto s = make();
  com::ComPtr<orbeno::IObQuery> q;
  ASSERT_EQ(s->OtevriSQL(u"SELECT ID FROM T", q.put()), com::S_OK);
  std::int32_t n = 0, col = 0;
  q->PocetRadku(&n);
  EXPECT_EQ(n, 2);
  // Column names match without regard to case, and -1 means no such column; X belongs to the
  // second result set, which this cursor does not show.
  q->NajdiSloupec(u"id", &col);
  EXPECT_EQ(col, 0);
  q->NajdiSloupec(u"X", &col);
  EXPECT_EQ(col, -1);
  std::vector<std::int64_t> ids;
  // The comma expression refreshes end before every pass, so an empty set would never enter the
  // body.
  for (bool end = false; q->Konec(&end), !end; q->Dalsi()) {
    com::Variant v;
    q->HodnotaJmenem(u"ID", &v);
    ids.push_back(v.toInt64());
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));
  com::Variant v;
  // The loop left the cursor past the last row, where reading a value fails. The error information
  // is cleared afterwards so that it does not reach a later test.
  EXPECT_TRUE(com::Failed(q->Hodnota(0, &v)));
  com::ClearErrorInfo();
}

TEST_F(HostSessionTest, QuestionsUseAnswersThenTheirDefaults) {
  answers.push("Dotaz", 1);
  auto s = make();
  std::int32_t a = -1;
  s->Dotaz(u"Opravdu?", orbeno::dtAnoNe, &a);
  EXPECT_EQ(a, orbeno::doAno);
  s->Dotaz(u"Opravdu?", orbeno::dtAnoNe, &a);
  EXPECT_EQ(a, orbeno::doNe);
  s->Dotaz(u"Uložit?", orbeno::dtAnoNeStorno, &a);
  EXPECT_EQ(a, orbeno::doStorno);
  s->DotazTriVolby(u"Uložit změny ?", 0, &a);
  EXPECT_EQ(a, 0);
  com::Variant key(5);
  bool changed = true;
  s->VyberZaznam(12, u"ID", &key, u"", u"Výběr", u"Kod", u"A-1", &changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(key.toInt64(), 5);
  // The search column and text follow the known arguments.
  ASSERT_EQ(transcript.ofOp("VyberZaznam").size(), 1u);
  EXPECT_EQ(transcript.ofOp("VyberZaznam")[0]["args"], (json{12, "ID", 5, "", "Výběr", "Kod", "A-1"}));
  answers.push("VyberZaznam", json{{"value", 9}});
  s->VyberZaznam(12, u"ID", &key, u"", u"Výběr", u"Kod", u"A-1", &changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(key.toInt64(), 9);
  EXPECT_EQ(transcript.ofOp("Dotaz").size(), 3u);
}

TEST_F(HostSessionTest, OwnerAndIdentityAndMarkedRows) {
  host::HostState ownerState;
  ownerState.identity = 7;
  auto owner = make(ownerState);
  host::HostState childState;
  childState.identity = 8;
  childState.marked = {3, 4};
  auto child = make(childState, owner.get());
  orbeno::IOrbeno* got = nullptr;
  child->Vlastnik(&got);
  ASSERT_EQ(got, static_cast<orbeno::IOrbeno*>(owner.get()));
  std::int32_t id = 0;
  got->Identita(&id);
  EXPECT_EQ(id, 7);
  // Vlastnik hands out a counted reference in a raw pointer, so it is released by hand.
  got->Release();
  owner->Vlastnik(&got);
  EXPECT_EQ(got, nullptr);

  com::WideString marked;
  child->OznaceneID(&marked);
  EXPECT_EQ(marked, u"3,4");
  child->OznaceneDoTabulky(u"#Oznacene", false);
  // Each marked ID becomes an INSERT of its own in one batch, with a lone CR between the
  // statements.
  EXPECT_EQ(
      db.executed().back(),
      "IF OBJECT_ID('tempdb..#Oznacene')IS NULL CREATE TABLE #Oznacene (ID INT NOT NULL) ELSE TRUNCATE TABLE "
      "#Oznacene\rINSERT #Oznacene(ID) VALUES(3)\rINSERT #Oznacene(ID) VALUES(4)");
}

// What the plug-in reported while its call went on: the errors it had the host show and the statements the
// database refused, each once (a refused statement whose text the plug-in then showed is one trouble), and
// the installation step announced last, not a review's group title.
TEST_F(HostSessionTest, TroublesAreTheErrorsShownAndTheRefusedStatementsEachOnce) {
  db.fail("UPDATE A.*", host::SqlError(208, 16, "Invalid object name 'A'."));
  db.fail("UPDATE B.*",
          host::SqlError(547, 16, "The UPDATE statement conflicted with the CHECK constraint."));
  auto s = make();
  EXPECT_TRUE(s->troubles().empty());
  EXPECT_EQ(s->troubleText(), "");
  s->SpustSQL(u"/* Kontrola tabulek */");
  EXPECT_TRUE(com::Failed(s->SpustSQL(u"UPDATE A SET X=1")));
  s->Chyba(u"Invalid object name 'A'.");
  EXPECT_TRUE(com::Failed(s->SpustSQL(u"UPDATE B SET X=1")));
  s->Chyba(u"\001Chyba\001 při zpracování");
  ASSERT_EQ(s->troubles().size(), 4u);
  EXPECT_EQ(s->troubles()[0].kind, host::RunTrouble::StatementFailed);
  EXPECT_EQ(s->troubles()[0].sql, "UPDATE A SET X=1");
  EXPECT_EQ(s->troubleText(),
            "Invalid object name 'A'.\n"
            "a statement failed: The UPDATE statement conflicted with the CHECK constraint.\n"
            "Chyba při zpracování");
  EXPECT_EQ(s->lastStep(), "Kontrola tabulek");
}
