// The shared host connection of the tests: what it hands to the program's grammar check and what it leaves
// out, and the statements it counts as changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestPomocne.h"

namespace {

void Posli(host_test::TSpojeni& s, const std::string& sql) {
  s.session->SpustSQL(com::toWide(sql));
}

TEST(SdileneSpojeni, HandsEveryBatchItSentToTheGrammarCheckWhenItEnds) {
  host::ScriptedDatabase db;
  {
    host_test::TSpojeni s(db);
    Posli(s, "UPDATE GTabSdilene SET X = 1");
    com::ComPtr<orbeno::IObQuery> q;
    s.session->OtevriSQL(u"SELECT X FROM GTabSdilene", q.put());
    EXPECT_FALSE(host_test::JeVKontroleGramatiky("UPDATE GTabSdilene SET X = 1"));
  }
  EXPECT_TRUE(host_test::JeVKontroleGramatiky("UPDATE GTabSdilene SET X = 1"));
  EXPECT_TRUE(host_test::JeVKontroleGramatiky("SELECT X FROM GTabSdilene"));
}

TEST(SdileneSpojeni, LeavesOutTheBatchesMarkedAsNotTsql) {
  host::ScriptedDatabase db;
  {
    // Both are not T-SQL on purpose: they stand for what the check must never see.
    host_test::TSpojeni jedna(db);
    jedna.BezKontrolyGramatiky("SELECT FROM GTabVynechana");
    Posli(jedna, "SELECT FROM GTabVynechana");
    Posli(jedna, "DELETE GTabPonechana");
    host_test::TSpojeni cela(db);
    cela.BezKontrolyGramatiky();
    Posli(cela, "SELECT FROM GTabCelaVynechana");
  }
  EXPECT_FALSE(host_test::JeVKontroleGramatiky("SELECT FROM GTabVynechana"));
  EXPECT_TRUE(host_test::JeVKontroleGramatiky("DELETE GTabPonechana"));
  EXPECT_FALSE(host_test::JeVKontroleGramatiky("SELECT FROM GTabCelaVynechana"));
}

TEST(SdileneSpojeni, ChangesLeaveOutStepCommentsTheRecordTheJournalAndTheRestartMark) {
  host::ScriptedDatabase db;
  host_test::TSpojeni s(db);
  for (const char* sql : {"/* Kontrola tabulek */", "ALTER TABLE GTabA ADD X INT NULL",
                          "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = N'020020170914'",
                          "EXEC dbo.hp_ZapisDoZurnalu 0,77,N'x'", "CREATE TABLE #RestartPlease(ID INT)",
                          "DROP INDEX GTabA.IX_A"})
    Posli(s, sql);
  EXPECT_EQ(s.Zmeny(),
            (std::vector<std::string>{"ALTER TABLE GTabA ADD X INT NULL", "DROP INDEX GTabA.IX_A"}));
  EXPECT_EQ(s.Davky().size(), 6u);
}

}  // namespace
