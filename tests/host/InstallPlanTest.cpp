// The plan orbeno-host gathers from an installation's batches: titles and numbered statements, the changes
// that make its verdict, and the script it writes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "InstallPlan.h"
#include "SimDatabase.h"
#include "SqlScript.h"
#include "TsqlGrammar.h"

using host::InstallPlan;
using host::PlanSource;

// A batch is a title when it is a single block comment from a source other than Changes. A title
// has number 0 and uses up no number. Other comments are numbered like statements, but still carry
// the comment flag.
TEST(InstallPlan, TitlesAreOneLineCommentsOutsideTheReviewsOfChanges) {
  struct Case {
    const char* name;
    std::string sql;
    PlanSource source;
    bool title, comment;
  } cases[] = {
      {"step title", "/* Kontrola tabulek */", PlanSource::Installation, true, true},
      {"group title among the registrations", "/* Externí atributy */", PlanSource::Registrations, true,
       true},
      // A review of changes notes what the database holds as a comment: a line of the plan, not a title.
      {"database state in a review", "/* ALTER TABLE T ADD CONSTRAINT DF__T__A DEFAULT 1 FOR A */",
       PlanSource::Changes, false, true},
      {"two comment lines", "/* a */\r/* b */", PlanSource::Installation, false, true},
      {"line comment", "-- nothing\r\n", PlanSource::Installation, false, true},
      {"nested comment", "/* outer /* inner */ still outer */", PlanSource::Installation, true, true},
      {"statement after a nested comment", "/* outer /* inner */ */ SELECT 1", PlanSource::Installation,
       false, false},
      {"registration item", "/* Ext.atribut T.A */\rBEGIN TRANSACTION\rCOMMIT", PlanSource::Registrations,
       false, false},
      {"statement", "ALTER TABLE T DROP CONSTRAINT C", PlanSource::Changes, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPlan plan;
    // This statement takes number 1, so the batch under test gets 2 if it is numbered and 0 if it
    // is a title.
    plan.add("SELECT 1", PlanSource::Installation);
    const InstallPlan::Batch& b = plan.add(c.sql, c.source);
    EXPECT_EQ(b.number, c.title ? 0 : 2);
    EXPECT_EQ(b.comment, c.comment);
  }
}

TEST(InstallPlan, OnlyStatementsOfReviewsOfChangesOrImportsMakeTheDatabaseDiffer) {
  InstallPlan plan;
  plan.add("DECLARE @VerzePluginu NVARCHAR(12)", PlanSource::Installation);
  plan.add("/* Kontrola integritních omezení */", PlanSource::Installation);
  plan.add("/* Externí atributy */", PlanSource::Registrations);
  plan.add("/* Ext.atribut T.A */\rBEGIN TRANSACTION\rCOMMIT", PlanSource::Registrations);
  EXPECT_FALSE(plan.differs());
  plan.add("/* ALTER TABLE T ADD CONSTRAINT DF__T__A DEFAULT 1 FOR A */", PlanSource::Changes);
  EXPECT_FALSE(plan.differs()) << "a comment changes nothing";
  EXPECT_EQ(plan.count(PlanSource::Installation), 1);
  EXPECT_EQ(plan.count(PlanSource::Registrations), 1);
  EXPECT_EQ(plan.count(PlanSource::Changes), 0);

  const InstallPlan::Batch& repair = plan.add(
      "ALTER TABLE T DROP CONSTRAINT DF__T__A \rALTER TABLE T ADD "
      "CONSTRAINT DF__T__A DEFAULT 0 FOR A",
      PlanSource::Changes);
  EXPECT_EQ(repair.number, 4);
  ASSERT_EQ(plan.changes().size(), 1u);
  // The list of changes points at the plan's own batches, so the reference returned by add and the
  // entry are the same object.
  EXPECT_EQ(plan.changes()[0], &repair);
  EXPECT_TRUE(plan.differs());

  // A registration that wrote more than it found is a change too.
  plan.add("/* Ext.atribut T.B */\rINSERT TabUzivAtr(NazevAtrSys) VALUES(N'_B')", PlanSource::Registrations);
  // Marks the batch added last, so it has to follow its add directly. Without the mark a
  // registration is counted but is no change, as T.A shows.
  plan.lastChangedDatabase();
  EXPECT_EQ(plan.changedRegistrations(), 1);
  EXPECT_EQ(plan.count(PlanSource::Registrations), 2);
  ASSERT_EQ(plan.changes().size(), 2u);
  EXPECT_EQ(plan.changes()[1]->number, 5);

  InstallPlan imports;
  // An import makes the plan differ by itself, with no SQL batch in it.
  imports.addImport("SYSTEM/Formulare.HFMX");
  EXPECT_TRUE(imports.differs());
}

TEST(InstallPlan, TheHeadOfABatchSkipsItsTransactionAndCountsEveryKindOfLineEnd) {
  // SET XACT_ABORT, BEGIN TRAN and the blank line are passed over to find the first telling line,
  // whose indent is kept. The line count covers them all: CR, CRLF, CRLF and LF make four line
  // ends, so five lines. Counting CR and LF apart would give seven.
  host::BatchHead h = host::headOf("SET XACT_ABORT ON\rBEGIN TRAN\r\n\r\n  CREATE TABLE T(A INT)\nCOMMIT");
  EXPECT_EQ(h.first, "  CREATE TABLE T(A INT)");
  EXPECT_EQ(h.lines, 5u);
  EXPECT_EQ(host::headOf("SELECT 1").lines, 1u);
}

TEST(InstallPlan, TheScriptEndsEveryBatchWithGoAndEveryLineWithCrLf) {
  InstallPlan plan;
  plan.add("/* Kontrola tabulek */", PlanSource::Installation);
  plan.add("ALTER TABLE T DROP CONSTRAINT C \rALTER TABLE T ADD CONSTRAINT C DEFAULT 0 FOR A",
           PlanSource::Changes);
  plan.add("SELECT 1\nSELECT 2\r\n", PlanSource::Installation);
  EXPECT_EQ(plan.script({"The plan of a test.", "A heading\rcannot break out of its comment."}),
            "\xEF\xBB\xBF-- The plan of a test.\r\n"
            "-- A heading cannot break out of its comment.\r\n"
            "\r\n"
            "/* Kontrola tabulek */\r\nGO\r\n"
            "ALTER TABLE T DROP CONSTRAINT C \r\nALTER TABLE T ADD CONSTRAINT C DEFAULT 0 FOR A\r\nGO\r\n"
            "SELECT 1\r\nSELECT 2\r\n\r\nGO\r\n");
}

TEST(InstallPlan, ABatchWithALineThatEndsABatchCannotBeWrittenAsAScript) {
  for (const char* line : {"GO", "  go  ", "GO 5", "Go\t", ":r other.sql", "  :setvar X 1", "!!rm -rf x"}) {
    SCOPED_TRACE(line);
    InstallPlan plan;
    plan.add(std::string("SELECT 1\r") + line + "\rSELECT 2", PlanSource::Changes);
    EXPECT_THROW(plan.script({}), std::invalid_argument);
  }
  // A default takes no variable: its text with a line break cannot be kept exact by every tool.
  InstallPlan withDefault;
  withDefault.add("ALTER TABLE T ADD CONSTRAINT DF_T_A DEFAULT (N'a\rb') FOR A", PlanSource::Changes);
  EXPECT_THROW(withDefault.script({}), std::invalid_argument);
  for (const char* line : {"GOTO konec", "GO_ON", "SELECT 'GO'", "GO 5x"}) {
    SCOPED_TRACE(line);
    InstallPlan plan;
    plan.add(std::string("SELECT 1\r") + line, PlanSource::Changes);
    EXPECT_NO_THROW(plan.script({}));
  }
}

namespace {

//! What the table T of a simulated database holds after `batches`, its journal and the texts of its modules.
std::string afterBatches(const std::vector<std::string>& batches) {
  host::SimDatabase db;
  db.execute(
      "CREATE TABLE dbo.T(ID INT IDENTITY NOT NULL PRIMARY KEY, A NVARCHAR(MAX) NULL, B VARCHAR(20) NULL)");
  for (const std::string& b : batches) db.execute(b);
  std::string out;
  const host::BatchResult rows = db.execute("SELECT A, B FROM T ORDER BY ID");
  for (const auto& row : rows.resultSets.at(0).rows)
    out += "[" + row[0].toUtf8() + "|" + (row[1].isNull() ? "NULL" : row[1].toUtf8()) + "]";
  for (const host::SimJournalEntry& e : db.journal()) out += "<" + e.text + ">";
  for (const host::SimSchema& d : db.state().databases)
    for (const host::SimModule& m : d.modules) out += "{" + m.name + ":" + m.text + "}";
  return out;
}

}  // namespace

TEST(InstallPlan, EveryValueOfTheScriptIsStoredExactlyWhateverAToolDoesWithItsLineEnds) {
  const std::string longText = std::string(3990, 'x') + "\r\n" + std::string(20, 'y');
  struct Case {
    const char* name;
    std::string batch;
  } cases[] = {
      {"bare CR in a value", "UPDATE T SET A=N'a'\rINSERT T(A) VALUES(N'jedna\rdvě\r\rtři')"},
      {"CR LF and LF", "INSERT T(A,B) VALUES(N'a\r\nb\nc','x\r\ny')"},
      {"a line of a value that a tool would take for its command",
       "INSERT T(A) VALUES(N'a\r:r x.sql\r!!ls\rGO\r$(X)')"},
      {"quotes inside", "INSERT T(A) VALUES(N'it''s\r''quoted''')"},
      {"in EXEC of a text", "EXEC(N'INSERT T(A) VALUES(N''a\r\nb'')')"},
      {"as a procedure's argument", "EXEC dbo.hp_ZapisDoZurnalu 1, 2, N'a\rb'"},
      {"longer than 4000 characters only with its line break", "INSERT T(A) VALUES(N'" + longText + "')"},
      {"a module's own line breaks", "CREATE PROCEDURE dbo.Q AS\rSELECT 1\r\nSELECT N'a\rb'"},
      {"a name the batch uses already", "DECLARE @OrbenoPlanText1 INT\rINSERT T(A) VALUES(N'a\rb')"},
      {"a quote in a comment", "-- it's\r\nINSERT T(A) VALUES(N'a\rb') /* it's */"},
  };
  std::vector<std::string> sent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPlan plan;
    plan.add(c.batch, PlanSource::Changes);
    const std::string script = plan.script({"heading"});
    const std::string expected = afterBatches({c.batch});
    for (const std::string lineEnd : {"\r\n", "\n"}) {
      SCOPED_TRACE("line ends " + std::string(lineEnd == "\n" ? "LF" : "CR LF"));
      std::string converted;
      for (std::size_t i = 0; i < script.size(); ++i) {
        if (script.compare(i, 2, "\r\n") == 0) {
          converted += lineEnd;
          ++i;
        } else {
          converted += script[i];
        }
      }
      std::vector<std::string> batches;
      for (const host::ScriptBatch& b : host::splitScript(host::decodeScript(converted)))
        batches.push_back(b.text);
      ASSERT_EQ(batches.size(), 1u) << converted;
      EXPECT_EQ(afterBatches(batches), expected) << batches[0];
      sent.insert(sent.end(), batches.begin(), batches.end());
    }
  }
  EXPECT_EQ(tsql::GrammarFailures(sent), std::vector<std::string>{});
}
