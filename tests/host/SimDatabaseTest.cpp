// The simulated database: the reader's catalog queries after DDL, the DDL errors, the version record and
// change-script wrapper, persistence and failure injection.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SimDatabase.h"

namespace {

using com::Variant;
using host::BatchResult;
using host::SimDatabase;
using host::SqlError;

// Bits are printed as digits so that expected rows can be written as the server's 0 and 1. A null
// becomes the word NULL, which in the joined row looks the same as a string with that text.
std::string s(const Variant& v) {
  if (v.kind() == Variant::Kind::Bool) return v.toBool() ? "1" : "0";
  return v.isNull() ? "NULL" : v.toUtf8();
}

// The rows of the first result set, each as its values joined with "|".
std::vector<std::string> rows(const BatchResult& r, std::size_t set = 0) {
  std::vector<std::string> out;
  // A missing result set gives the same empty list as a set without rows, so a check for empty()
  // accepts both.
  if (r.resultSets.size() <= set) return out;
  for (const auto& row : r.resultSets[set].rows) {
    std::string line;
    // The separator goes before each value but the first, and an empty value still gets its own.
    // "a", "" and "b" give "a||b", so positions in a row can be counted by the bars.
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + s(row[i]);
    out.push_back(line);
  }
  return out;
}

// For batches that must succeed. An SqlError is not caught here and so fails the calling test,
// while a batch that is not understood is reported with its text and the test goes on. Tests that
// expect an error call execute directly.
BatchResult run(SimDatabase& db, const std::string& sql) {
  BatchResult r = db.execute(sql);
  EXPECT_TRUE(r.understood) << sql;
  return r;
}

// The table shared by many tests, with an identity, defaults, a computed column, a primary key and
// a check. Nazev and Plati are NOT NULL without a default, so an INSERT has to supply both. The
// error cases below quote its constraint names and rely on which column each one uses, so a change
// here affects them too.
const char* const kCreateTest =
    "CREATE TABLE dbo.GTabTest(\r\n"
    "ID INT IDENTITY NOT NULL,\r\n"
    "Nazev NVARCHAR(30) NOT NULL,\r\n"
    "Mnozstvi NUMERIC(19,6) NOT NULL CONSTRAINT DF__GTabTest__Mnozstvi DEFAULT 0.0,\r\n"
    "Autor NVARCHAR(128) NOT NULL CONSTRAINT DF__GTabTest__Autor DEFAULT SUSER_SNAME(),\r\n"
    "DatPorizeni DATETIME NOT NULL CONSTRAINT DF__GTabTest__DatPorizeni DEFAULT GETDATE(),\r\n"
    "Stav INT NULL,\r\n"
    "Plati BIT NOT NULL,\r\n"
    "Cena FLOAT NULL,\r\n"
    "Zbyva AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end)),\r\n"
    "CONSTRAINT PK__GTabTest__ID PRIMARY KEY(ID),\r\n"
    "CONSTRAINT CK__GTabTest__Stav CHECK(Stav IN (0,1,2)))";

// Reads the stored columns and leaves out computed ones, so Zbyva is missing from the answer.
// GTabChybi is not created by the tests here, which shows that an unknown name in the list adds no
// row and raises no error. The ORDER BY names just the table; the tests expect columns in the
// order they were created.
const char* const kColumnsQuery =
    "SELECT "
    "sysobjects.name,\rsyscolumns.name,\rsystypes.name,\rCOLUMNPROPERTY(sysobjects.id,syscolumns.name,'"
    "IsIdentity'),"
    "\rsyscolumns.isnullable,\rsyscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale\rFROM sysobjects\rJOIN "
    "syscolumns ON "
    "sysobjects.id=syscolumns.id\rJOIN systypes ON syscolumns.xusertype=systypes.xusertype\rWHERE "
    "syscolumns.iscomputed=0 "
    "and sysobjects.xtype='U' AND sysobjects.name IN(N'GTabTest',N'GTabChybi')\rORDER BY sysobjects.name";

// The expression comes in two pieces of up to 2000 characters, each with a bar appended by the
// query. Joined by rows(), a short text therefore ends in three bars: its own, the separator, and
// the one after the empty second piece.
const char* const kComputedQuery =
    "SELECT "
    "sysobjects.name,\rsyscolumns.name,\rsystypes.name,\rCOLUMNPROPERTY(sysobjects.id,syscolumns.name,'"
    "IsIdentity'),"
    "\rsyscolumns.isnullable,\rsyscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale,\rsubstring(text,    "
    "1,2000) + '|',"
    "\rsubstring(text, 2001,2000) + '|'\rFROM sysobjects\rJOIN syscolumns ON "
    "sysobjects.id=syscolumns.id\rJOIN systypes ON "
    "syscolumns.xusertype=systypes.xusertype\rJOIN syscomments ON syscolumns.id=syscomments.id AND "
    "syscolumns.colid=syscomments.number\rWHERE syscolumns.iscomputed=1 and sysobjects.xtype='U' AND "
    "sysobjects.name "
    "IN(N'GTabTest')\rORDER BY sysobjects.name";

// Returns defaults and checks together, with the disabled flag in the third place. There is no
// ORDER BY, and the tests pick rows by index, so they depend on constraints being listed in the
// order they were added.
const char* const kDefaultsQuery =
    "SELECT "
    "sysobjects.name,\rsyscomments.text,\rOBJECTPROPERTY(sysobjects.id,'CnstIsDisabled'),\ro2.name\rFROM "
    "sysobjects,syscomments,sysobjects o2\rWHERE sysobjects.id=syscomments.id\rAND sysobjects.xtype "
    "IN('D','C')\rAND "
    "o2.id=sysobjects.parent_obj\rAND o2.name IN(N'GTabTest')";

// Builds the index query with eight key column places. With trailingComma set, the last INDEX_COL
// keeps its comma and the text reads ", FROM", which is a syntax error; with false the query is
// valid.
std::string indexQuery(bool trailingComma) {
  std::string q = "SELECT name, OBJECT_NAME(id),\rINDEXPROPERTY(id,name,'IsClustered'),\r";
  for (int i = 1; i <= 8; ++i)
    q += "INDEX_COL(OBJECT_NAME(id),indid," + std::to_string(i) + ")" + (i < 8 || trailingComma ? "," : "") +
         "\r";
  // On SQL Server an indid of 0 is a table without a clustered index and 255 stands for text data,
  // so the range keeps real indexes, where 1 is the clustered one.
  return q +
         "FROM sysindexes\rWHERE indid BETWEEN 1 AND 254\rAND INDEXPROPERTY(id,name,'IsStatistics')=0\rAND "
         "INDEXPROPERTY(id, name, 'IsUnique')=0\rAND OBJECT_NAME(id) LIKE N'GTab%'";
}

// Lists 16 places for the referenced columns, the most the sysreferences view has. A row is thus
// three values, sixteen column names padded with NULL, and the owning table at the end.
std::string foreignKeyQuery() {
  std::string q =
      "SELECT OBJECTPROPERTY(constid,'CnstIsDisabled'),\rOBJECT_NAME(constid),\rOBJECT_NAME(rkeyid),\r";
  for (int i = 1; i <= 16; ++i) q += "COL_NAME(rkeyid,rkey" + std::to_string(i) + "),\r";
  return q +
         "OBJECT_NAME(fkeyid)\rFROM sysreferences\rJOIN sysobjects ON fkeyid=id WHERE name IN(N'GTabDoklad')";
}

// Leaves out triggers whose names start with et_ and the table's name. In LIKE the underscore
// stands for one arbitrary character. Sorting by id and then colid keeps the rows of a long
// trigger text together and in reading order.
const char* const kTriggerQuery =
    "SELECT syscomments.id,\rOBJECTPROPERTY(sysobjects.id,'ExecIsTriggerDisabled'),\rSUBSTRING(text,    1, "
    "2000) + "
    "N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM sysobjects, syscomments, sysobjects o2\rWHERE "
    "sysobjects.xtype='TR'\rAND sysobjects.id=syscomments.id\rAND o2.id=sysobjects.parent_obj\rAND o2.name "
    "IN(N'GTabTest')\rAND "
    "sysobjects.name NOT LIKE N'et_'+o2.name+N'%'\rORDER BY syscomments.id,syscomments.colid";

// The names are in capitals although the procedures are created in mixed case, so the query finds
// them only if names compare without regard to case.
const char* const kProcedureQuery =
    "SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM "
    "sysobjects\rJOIN "
    "syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(N'GPROCDLOUHA',N'GPROCKRATKA') AND "
    "sysobjects.xtype='P'\rORDER BY c.id,c.colid";

// Gives one row in either case: the recorded version and flag, or twelve zeros and 0 when the
// record does not exist. A caller need not tell an empty answer apart.
const char* const kVersionQuery =
    "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'VorkanUni')\rSELECT VerzePluginu, CAST(ZmenyOK AS "
    "INT) FROM "
    "TabPluginInfo WHERE NazevSys=N'VorkanUni'\rELSE\rSELECT N'000000000000', CAST(0 AS INT)";

// Builds a batch that updates the record if it exists and inserts it otherwise, so it can be sent
// repeatedly without adding a second row. The version goes through a variable, while the ok flag
// is written into both branches as text.
std::string versionRecord(const std::string& version, int ok) {
  std::string v = "N'" + version + "'";
  std::string f = std::to_string(ok);
  return "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = " + v +
         "\rIF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'VorkanUni')\rUPDATE TabPluginInfo SET\r"
         "VerzePluginu=@VerzePluginu,\rNazevObjektu=N'TPluginObject',\rNazevVerejny=N'Vorkan "
         "WMS',\rZmenyOK=" +
         f +
         "\rWHERE NazevSys=N'VorkanUni'\rELSE\rINSERT "
         "TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)"
         "\rVALUES(@VerzePluginu,N'VorkanUni',N'TPluginObject',N'Vorkan WMS'," +
         f + ")";
}

// Wraps a script in a transaction that first compares the recorded version under an exclusive
// table lock, so two clients cannot both pass the check. Versions are compared as text, which
// agrees with their numeric order because they all have twelve digits. The refusing branch rolls
// back before it raises the error and returns, so no transaction stays open. Without a record the
// comparison with NULL is not true and the script runs.
std::string changeScript(const std::string& version, const std::string& script) {
  return "/* skript: " + version +
         " */\rBEGIN TRANSACTION\rIF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) "
         "WHERE NazevSys=N'VorkanUni')>=N'" +
         version +
         "'\rBEGIN\rROLLBACK\rRAISERROR(N'Změnový skript už byl proveden "
         "někým jiným - informace by měla být v žurnálu !', 16, 1)\rRETURN\rEND\r" +
         script + "\rCOMMIT";
}

TEST(SimDatabase, StartsAsAnEmptyHostDatabase) {
  SimDatabase db;
  EXPECT_EQ(rows(run(db, "SELECT DB_NAME()")), (std::vector<std::string>{"Orbeno"}));
  // A new database has no row for the logged-in user, whereas the legislation row exists from the
  // start with 0. setUserLanguages adds the missing row.
  EXPECT_TRUE(rows(run(db, "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()")).empty());
  EXPECT_EQ(rows(run(db, "SELECT Legislativa FROM TabHGlob")), (std::vector<std::string>{"0"}));
  db.setUserLanguages("sa", 4, -1);
  db.setLegislation(2);
  EXPECT_EQ(rows(run(db, "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()")),
            (std::vector<std::string>{"4|-1"}));
  EXPECT_EQ(rows(run(db, "SELECT Legislativa FROM TabHGlob")), (std::vector<std::string>{"2"}));
  EXPECT_EQ(
      rows(run(db, "SELECT OBJECT_ID(N'dbo.TabPluginInfo','U'), OBJECT_ID(N'dbo.GTabNic','U')"))[0].substr(4),
      "|NULL");
}

// Checks the catalog values a reader would get from SQL Server, not the text that was sent.
TEST(SimDatabase, ReportsACreatedTableThroughTheReaderQueriesInTheServersForm) {
  SimDatabase db;
  run(db, kCreateTest);
  EXPECT_EQ(
      rows(run(db, "SELECT name FROM sysobjects WHERE name IN(N'GTabTest',N'GTabChybi') AND xtype='U'")),
      (std::vector<std::string>{"GTabTest"}));
  // After table, column and type come identity, nullable, prec, xprec and scale. For NVARCHAR(30)
  // prec is the length in characters, xprec is 0 and there is no scale; for NUMERIC(19,6) the
  // values are 19, 19 and 6. FLOAT has 53 bits of precision and a NULL scale.
  EXPECT_EQ(rows(run(db, kColumnsQuery)), (std::vector<std::string>{
                                              "GTabTest|ID|int|1|0|10|10|0",
                                              "GTabTest|Nazev|nvarchar|0|0|30|0|NULL",
                                              "GTabTest|Mnozstvi|numeric|0|0|19|19|6",
                                              "GTabTest|Autor|nvarchar|0|0|128|0|NULL",
                                              "GTabTest|DatPorizeni|datetime|0|0|23|23|3",
                                              "GTabTest|Stav|int|0|1|10|10|0",
                                              "GTabTest|Plati|bit|0|0|1|1|0",
                                              "GTabTest|Cena|float|0|1|53|53|NULL",
                                          }));
  // The expression is returned rewritten: names and the type in brackets, numbers in parentheses,
  // the extra parentheses around the case gone, and a style argument of 0 added to CONVERT. Code
  // comparing it with the source text has to normalise one of them first.
  EXPECT_EQ(rows(run(db, kComputedQuery)),
            (std::vector<std::string>{"GTabTest|Zbyva|int|0|1|10|10|0|(CONVERT([int],case when "
                                      "[Mnozstvi]>=(1) then (2) else (0) end,(0)))|||"}));
  EXPECT_EQ(rows(run(db,
                     "SELECT sysobjects.name, o2.name FROM sysobjects, sysobjects o2 WHERE sysobjects.xtype "
                     "IN('UQ','PK') AND o2.id = sysobjects.parent_obj AND o2.name IN(N'GTabTest')")),
            (std::vector<std::string>{"PK__GTabTest__ID|GTabTest"}));
  // Number constants get two pairs of parentheses and function calls one. The IN list comes back
  // as comparisons joined by OR in reverse order, so IN (0,1,2) starts with 2.
  EXPECT_EQ(rows(run(db, kDefaultsQuery)),
            (std::vector<std::string>{
                "DF__GTabTest__Mnozstvi|((0.0))|0|GTabTest",
                "DF__GTabTest__Autor|(suser_sname())|0|GTabTest",
                "DF__GTabTest__DatPorizeni|(getdate())|0|GTabTest",
                "CK__GTabTest__Stav|([Stav]=(2) OR [Stav]=(1) OR [Stav]=(0))|0|GTabTest",
            }));
}

TEST(SimDatabase, ReportsForeignKeysWithTheirReferencedColumnsAndDisabledFlag) {
  SimDatabase db;
  // The unique constraint lists A, B, C while the foreign key below refers to C, A, B. The
  // reference must be accepted in another order, and reported in the order the foreign key gave.
  run(db,
      "CREATE TABLE dbo.GTabHlava(A INT NOT NULL, B INT NOT NULL, C INT NOT NULL, CONSTRAINT "
      "UQ__GTabHlava__A__B__C UNIQUE(A,B,C))");
  run(db,
      "CREATE TABLE dbo.GTabDoklad(ID INT IDENTITY NOT NULL, Sklad NVARCHAR(30) NULL, X INT NULL, Y INT "
      "NULL, Z INT NULL)");
  run(db,
      "ALTER TABLE GTabDoklad ADD CONSTRAINT FK__GTabDoklad__Sklad FOREIGN KEY (Sklad) REFERENCES TabStrom "
      "(Cislo)");
  run(db,
      "ALTER TABLE GTabDoklad ADD CONSTRAINT FK__GTabDoklad__X__Y__Z FOREIGN KEY (X,Y,Z) REFERENCES "
      "GTabHlava (C,A,B)");
  // Disabling affects the first foreign key alone; the second one's flag has to stay 0 in the rows
  // below.
  run(db, "ALTER TABLE GTabDoklad NOCHECK CONSTRAINT FK__GTabDoklad__Sklad");
  std::string nulls;
  for (int i = 0; i < 15; ++i) nulls += "|NULL";
  // Each "|NULL" is five characters, so dropping ten removes two of the fifteen. One named column
  // plus 15 nulls, or three plus 13, both fill the 16 places.
  std::string nulls13 = nulls.substr(10);
  EXPECT_EQ(
      rows(run(db, foreignKeyQuery())),
      (std::vector<std::string>{"1|FK__GTabDoklad__Sklad|TabStrom|Cislo" + nulls + "|GTabDoklad",
                                "0|FK__GTabDoklad__X__Y__Z|GTabHlava|C|A|B" + nulls13 + "|GTabDoklad"}));
  // The doubled word is intended: WITH CHECK has the existing rows verified, and CHECK CONSTRAINT
  // switches the constraint on again.
  run(db, "ALTER TABLE GTabDoklad WITH CHECK CHECK CONSTRAINT FK__GTabDoklad__Sklad");
  EXPECT_EQ(rows(run(db, foreignKeyQuery()))[0].substr(0, 2), "0|");
}

TEST(SimDatabase, ReportsOnlyNonUniqueIndexesOfPrefixedTables) {
  SimDatabase db;
  // This table has no primary key, which leaves room for the clustered index created further down.
  run(db, "CREATE TABLE dbo.GTabTest(ID INT NOT NULL, Nazev NVARCHAR(30) NULL, Stav INT NULL)");
  run(db, " CREATE NONCLUSTERED INDEX IX__GTabTest__Nazev__Stav ON GTabTest (Nazev,Stav)");
  // The query must skip this index because it is unique, and the next one because its table does
  // not start with GTab.
  run(db, "CREATE UNIQUE INDEX UX__GTabTest__Nazev ON GTabTest (Nazev)");
  run(db, "CREATE INDEX IX__TabStrom__Nazev ON TabStrom (Nazev)");
  EXPECT_EQ(rows(run(db, indexQuery(false))),
            (std::vector<std::string>{
                "IX__GTabTest__Nazev__Stav|GTabTest|0|Nazev|Stav|NULL|NULL|NULL|NULL|NULL|NULL"}));
  // The old name needs its table in front, while the new name is given alone. The next batch drops
  // the index by that new name, so it also shows that the rename took effect.
  run(db, "EXEC sp_rename N'GTabTest.IX__GTabTest__Nazev__Stav', N'IX__GTabTest__Jine', 'INDEX' ");
  // Two statements follow each other in one batch with just a space between them, so the parser
  // has to find the end of the DROP by itself.
  run(db,
      "DROP INDEX GTabTest.IX__GTabTest__Jine CREATE CLUSTERED INDEX IX__GTabTest__Jine ON GTabTest "
      "(Nazev,Stav)");
  EXPECT_EQ(
      rows(run(db, indexQuery(false))),
      (std::vector<std::string>{"IX__GTabTest__Jine|GTabTest|1|Nazev|Stav|NULL|NULL|NULL|NULL|NULL|NULL"}));
}

TEST(SimDatabase, RejectsTheIndexQueryWithACommaBeforeFrom) {
  SimDatabase db;
  try {
    // Called directly, not through run(), because the error is the expected outcome. It has to
    // name FROM, the word that follows the surplus comma.
    db.execute(indexQuery(true));
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 156);
    EXPECT_STREQ(e.what(), "Incorrect syntax near the keyword 'FROM'.");
  }
}

TEST(SimDatabase, KeepsTriggerTextsAsSentAndLeavesOutEtTriggersOfOwnTables) {
  SimDatabase db;
  run(db, kCreateTest);
  // The text starts with a comment and ends with a line break on purpose: both belong to the
  // stored text, and trimming either would make a trigger look changed.
  const std::string own =
      "-- vlastni\r\nCREATE TRIGGER GTabTest_Del ON dbo.GTabTest FOR DELETE AS\r\nBEGIN\r\n  SET NOCOUNT "
      "ON\r\nEND\r\n";
  run(db, own);
  run(db, "CREATE TRIGGER et_GTabTest_Cizi ON GTabTest FOR INSERT AS RETURN");
  run(db, "ALTER TABLE GTabTest DISABLE TRIGGER GTabTest_Del");
  std::vector<std::string> r = rows(run(db, kTriggerQuery));
  ASSERT_EQ(r.size(), 1u);
  // The row starts with the object id, which the test does not predict, so it compares from the
  // first bar on. The 1 is the disabled flag, and the three bars at the end come from the two text
  // pieces as in the computed column query.
  EXPECT_EQ(r[0].substr(r[0].find('|')), "|1|" + own + "|||");
  run(db, "ALTER TABLE GTabTest ENABLE TRIGGER GTabTest_Del");
  r = rows(run(db, kTriggerQuery));
  // Enabling must clear the flag of the same trigger; just the three characters around it are
  // compared.
  EXPECT_EQ(r[0].substr(r[0].find('|'), 3), "|0|");
  run(db, "DROP TRIGGER GTabTest_Del");
  EXPECT_TRUE(rows(run(db, kTriggerQuery)).empty());
}

TEST(SimDatabase, SplitsLongTextsIntoRowsOf4000CharactersReadInHalves) {
  SimDatabase db;
  // Together with the header and comment marks the text has 4541 characters. That is more than one
  // catalog row of 4000 holds, so it takes a full row and one with the remaining 541.
  std::string body(4500, 'x');
  std::string text = "CREATE PROCEDURE dbo.GProcDlouha AS\r\n/*" + body + "*/";
  run(db, text);
  run(db, "CREATE PROCEDURE GProcKratka AS RETURN");
  std::vector<std::string> r = rows(run(db, kProcedureQuery));
  ASSERT_EQ(r.size(), 3u);
  std::string first = r[0].substr(r[0].find('|') + 1), second = r[1].substr(r[1].find('|') + 1);
  // The first row is full, so both halves have 2000 characters with a bar between and after them.
  // In the second row the 541 characters fit the first half, and the other half is empty.
  EXPECT_EQ(first, text.substr(0, 2000) + "||" + text.substr(2000, 2000) + "|");
  EXPECT_EQ(second, text.substr(4000) + "|||");
  // Both rows must carry the same object id, since a reader has nothing else to join the pieces
  // by.
  EXPECT_EQ(r[0].substr(0, r[0].find('|')), r[1].substr(0, r[1].find('|')));
  EXPECT_EQ(r[2].substr(r[2].find('|') + 1), "CREATE PROCEDURE GProcKratka AS RETURN|||");
  run(db, "ALTER PROCEDURE GProcKratka AS RETURN 1");
  r = rows(run(db, kProcedureQuery));
  // The stored text begins with CREATE although ALTER was sent, so a later read gives a statement
  // that can create the procedure. The row keeps its place behind the long one.
  EXPECT_EQ(r[2].substr(r[2].find('|') + 1), "CREATE PROCEDURE GProcKratka AS RETURN 1|||");
  run(db, "GRANT ALL ON DBO.GPROCKRATKA TO PUBLIC");
  EXPECT_EQ(db.state().currentDatabase().module("GProcKratka")->grants, (std::vector<std::string>{"PUBLIC"}));
}

// One statement that must fail in a database already holding the shared table. An empty setup
// means nothing else is run first. The name becomes part of the test's name, so it may contain
// only letters, digits and underscores and must be unique in the table.
struct DdlErrorCase {
  const char* name;
  const char* setup;
  const char* statement;
  int number;
  const char* text;
};

// The texts are compared in full, including which spelling of a name is echoed: creating gtabtest
// reports the name as typed, while dropping autor reports the column as stored, 'Autor'. Where
// several objects depend on a column, one is expected in the message: Mnozstvi has a default and
// is used by Zbyva, and the default is named. Tables, constraints and procedures share one set of
// names, so a procedure cannot take a table's name.
const DdlErrorCase kDdlErrors[] = {
    {"create_existing_table", "", "CREATE TABLE dbo.GTabTest(ID INT NOT NULL)", 2714,
     "There is already an object named 'GTabTest' in the database."},
    {"create_existing_table_other_case", "", "CREATE TABLE gtabtest(ID INT NOT NULL)", 2714,
     "There is already an object named 'gtabtest' in the database."},
    {"add_existing_constraint_name", "",
     "ALTER TABLE GTabTest ADD CONSTRAINT CK__GTabTest__Stav CHECK (Stav > 0)", 2714,
     "There is already an object named 'CK__GTabTest__Stav' in the database."},
    {"drop_missing_constraint", "", "ALTER TABLE GTabTest DROP CONSTRAINT CK__GTabTest__Nic", 3728,
     "'CK__GTabTest__Nic' is not a constraint."},
    {"drop_missing_column", "", "ALTER TABLE GTabTest DROP COLUMN Nic", 4924,
     "ALTER TABLE DROP COLUMN failed because column 'Nic' does not exist in table 'GTabTest'."},
    {"drop_column_used_by_check", "", "ALTER TABLE GTabTest DROP COLUMN Stav", 5074,
     "The object 'CK__GTabTest__Stav' is dependent on column 'Stav'."},
    {"drop_column_used_by_default", "", "ALTER TABLE GTabTest DROP COLUMN autor", 5074,
     "The object 'DF__GTabTest__Autor' is dependent on column 'Autor'."},
    {"drop_column_used_by_index", "CREATE INDEX IX__GTabTest__Cena ON GTabTest (Cena)",
     "ALTER TABLE GTabTest DROP COLUMN Cena", 5074,
     "The index 'IX__GTabTest__Cena' is dependent on column 'Cena'."},
    {"drop_column_used_by_computed_column", "", "ALTER TABLE GTabTest DROP COLUMN Mnozstvi", 5074,
     "The object 'DF__GTabTest__Mnozstvi' is dependent on column 'Mnozstvi'."},
    {"add_not_null_column_to_table_with_rows", "INSERT GTabTest(Nazev, Plati) VALUES(N'a', 1)",
     "ALTER TABLE GTabTest ADD Pocet INT NOT NULL", 4901,
     "ALTER TABLE only allows columns to be added that can contain nulls, or have a DEFAULT definition "
     "specified, or the "
     "column being added is an identity or timestamp column, or alternatively if none of the previous "
     "conditions are "
     "satisfied the table must be empty to allow addition of this column. Column 'Pocet' cannot be added to "
     "non-empty "
     "table 'GTabTest' because it does not satisfy these conditions."},
    {"alter_column_with_identity", "", "ALTER TABLE GTabTest ALTER COLUMN ID INT IDENTITY(1,1) NOT NULL", 156,
     "Incorrect syntax near the keyword 'IDENTITY'."},
    {"alter_column_of_a_key", "", "ALTER TABLE GTabTest ALTER COLUMN ID BIGINT NOT NULL", 5074,
     "The object 'PK__GTabTest__ID' is dependent on column 'ID'."},
    {"alter_computed_column", "", "ALTER TABLE GTabTest ALTER COLUMN Zbyva INT NULL", 4928,
     "Cannot alter column 'Zbyva' because it is 'COMPUTED'."},
    {"alter_missing_table", "", "ALTER TABLE GTabNic ADD X INT NULL", 4902,
     "Cannot find the object \"GTabNic\" because it does not exist or you do not have permissions."},
    {"second_primary_key", "", "ALTER TABLE GTabTest ADD CONSTRAINT PK__GTabTest__Nazev PRIMARY KEY (Nazev)",
     1779, "Table 'GTabTest' already has a primary key defined on it."},
    {"second_clustered_index", "", " CREATE CLUSTERED INDEX IC__GTabTest__Nazev ON GTabTest (Nazev)", 1902,
     "Cannot create more than one clustered index on table 'dbo.GTabTest'. Drop the existing clustered index "
     "'PK__GTabTest__ID' before creating another."},
    {"index_on_missing_column", "", " CREATE NONCLUSTERED INDEX IX__GTabTest__Nic ON GTabTest (Nic)", 1911,
     "Column name 'Nic' does not exist in the target table or view."},
    {"drop_missing_index", "", "DROP INDEX GTabTest.IX__GTabTest__Nic", 3701,
     "Cannot drop the index 'GTabTest.IX__GTabTest__Nic', because it does not exist or you do not have "
     "permission."},
    {"rename_index_without_table_part", "CREATE INDEX IX__GTabTest__Cena ON GTabTest (Cena)",
     "EXEC sp_rename N'IX__GTabTest__Cena', N'IX__GTabTest__Jine', 'INDEX' ", 15248,
     "Either the parameter @objname is ambiguous or the claimed @objtype (INDEX) is wrong."},
    {"foreign_key_to_missing_table", "",
     "ALTER TABLE GTabTest ADD CONSTRAINT FK__GTabTest__Stav FOREIGN KEY (Stav) REFERENCES TabNic (ID)", 1767,
     "Foreign key 'FK__GTabTest__Stav' references invalid table 'TabNic'."},
    {"foreign_key_to_non_key_columns", "",
     "ALTER TABLE GTabTest ADD CONSTRAINT FK__GTabTest__Nazev FOREIGN KEY (Nazev) REFERENCES TabStrom "
     "(Nazev)",
     1776,
     "There are no primary or candidate keys in the referenced table 'TabStrom' that match the referencing "
     "column list in "
     "the foreign key 'FK__GTabTest__Nazev'."},
    {"enable_missing_trigger", "", "ALTER TABLE GTabTest ENABLE TRIGGER GTabTest_Nic", 4920,
     "ALTER TABLE failed because trigger 'GTabTest_Nic' on table 'GTabTest' does not exist."},
    {"drop_missing_trigger", "", "DROP TRIGGER GTabTest_Nic", 3701,
     "Cannot drop the trigger 'GTabTest_Nic', because it does not exist or you do not have permission."},
    {"alter_missing_procedure", "", "ALTER PROCEDURE dbo.GProcNic AS RETURN", 208,
     "Invalid object name 'GProcNic'."},
    {"create_existing_procedure", "", "CREATE PROCEDURE dbo.GTabTest AS RETURN", 2714,
     "There is already an object named 'GTabTest' in the database."},
    {"create_procedure_after_another_statement", "", "SET NOCOUNT ON\rCREATE PROCEDURE dbo.GProc AS RETURN",
     111, "'CREATE PROCEDURE' must be the first statement in a query batch."},
    {"grant_on_missing_object", "", "GRANT ALL ON DBO.GPROCNIC TO PUBLIC", 15151,
     "Cannot find the object 'GPROCNIC', because it does not exist or you do not have permission."},
    {"check_violated_by_insert", "", "INSERT GTabTest(Nazev, Plati, Stav) VALUES(N'a', 1, 7)", 547,
     "The INSERT statement conflicted with the CHECK constraint \"CK__GTabTest__Stav\". The conflict "
     "occurred in database "
     "\"Orbeno\", table \"dbo.GTabTest\", column 'Stav'."},
    {"null_into_not_null_column", "", "INSERT GTabTest(Nazev) VALUES(N'a')", 515,
     "Cannot insert the value NULL into column 'Plati', table 'Orbeno.dbo.GTabTest'; column does not allow "
     "nulls. INSERT fails."},
    {"commit_without_transaction", "", "COMMIT", 3902,
     "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DdlErrorCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DdlErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state of its own; each case creates its database in the test body, so cases cannot
// influence one another.
class SimDdlError : public ::testing::TestWithParam<DdlErrorCase> {};

TEST_P(SimDdlError, FailsAsTheServerWould) {
  SimDatabase db;
  run(db, kCreateTest);
  // The setup must succeed, so it goes through run(); a mistake in it then shows up as a failure
  // of its own and not as a wrong error number.
  if (*GetParam().setup) run(db, GetParam().setup);
  try {
    db.execute(GetParam().statement);
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), GetParam().number);
    // Severities up to 10 are informational messages on SQL Server, so 11 is the lowest that
    // counts as an error. The exact value is left open here.
    EXPECT_GE(e.severity(), 11);
    EXPECT_STREQ(e.what(), GetParam().text);
  }
}

// Uses the case's name instead of its index, so a single case can be selected by a filter and
// inserting one does not rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, SimDdlError, ::testing::ValuesIn(kDdlErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimDatabase, AddsANotNullColumnToATableWithRowsThroughTheTemporaryDefault) {
  SimDatabase db;
  run(db, kCreateTest);
  run(db, "INSERT GTabTest(Nazev, Plati) VALUES(N'a', 1)\rINSERT GTabTest(Nazev, Plati) VALUES(N'b', 0)");
  // A NOT NULL column needs a value for the two existing rows. The named default supplies 0 while
  // the column is added and is then dropped, which leaves the values in place and no default
  // behind.
  run(db,
      "ALTER TABLE GTabTest ADD Pocet INT NOT NULL CONSTRAINT DF__GTabTest____OrbenoPom DEFAULT 0\r"
      "ALTER TABLE GTabTest DROP CONSTRAINT DF__GTabTest____OrbenoPom");
  // Autor comes from its SUSER_SNAME() default, here sa. Zbyva is computed from Mnozstvi, whose
  // default 0 is below 1, so the case yields 0.
  EXPECT_EQ(rows(run(db, "SELECT ID, Nazev, Pocet, Autor, Zbyva FROM GTabTest ORDER BY ID")),
            (std::vector<std::string>{"1|a|0|sa|0", "2|b|0|sa|0"}));
  EXPECT_FALSE(db.state().currentDatabase().constraint("DF__GTabTest____OrbenoPom"));
  // A column that allows NULL needs no default even though the table has rows, unlike the one
  // above.
  run(db, "ALTER TABLE GTabTest ADD DatumX DATETIME NULL");
  run(db, "ALTER TABLE GTabTest ALTER COLUMN Nazev NVARCHAR(50) NOT NULL");
  // Index 1 is still Nazev: changing a column's type must not move it to the end.
  EXPECT_EQ(rows(run(db, kColumnsQuery))[1], "GTabTest|Nazev|nvarchar|0|0|50|0|NULL");
}

TEST(SimDatabase, ChangesAndReenablesConstraintsAsTheSynchronizerWritesThem) {
  SimDatabase db;
  run(db, kCreateTest);
  // A constraint cannot be changed in place, so it is dropped and added again under the same name
  // in one batch. The second statement would fail with 2714 if the first had not taken effect by
  // then.
  run(db,
      "ALTER TABLE GTabTest DROP CONSTRAINT CK__GTabTest__Stav \rALTER TABLE GTabTest ADD CONSTRAINT "
      "CK__GTabTest__Stav CHECK (Stav BETWEEN 1 AND 5)");
  run(db,
      "ALTER TABLE GTabTest DROP CONSTRAINT DF__GTabTest__Mnozstvi \rALTER TABLE GTabTest ADD CONSTRAINT "
      "DF__GTabTest__Mnozstvi DEFAULT 1 FOR Mnozstvi");
  run(db, "ALTER TABLE GTabTest NOCHECK CONSTRAINT CK__GTabTest__Stav");
  // A batch consisting of a comment alone counts as understood and must change nothing; the
  // definition checked below is still the BETWEEN one.
  run(db, "/* ALTER TABLE GTabTest ADD CONSTRAINT CK__GTabTest__Stav CHECK (([Stav]>=(1))) */");
  std::vector<std::string> r = rows(run(db, kDefaultsQuery));
  // An added constraint goes to the end of the list. After the check and then the Mnozstvi default
  // are replaced, the order is Autor, DatPorizeni, the check, Mnozstvi, hence indexes 2 and 3.
  // BETWEEN 1 AND 5 is stored as two comparisons joined by AND.
  EXPECT_EQ(r[2], "CK__GTabTest__Stav|([Stav]>=(1) AND [Stav]<=(5))|1|GTabTest");
  EXPECT_EQ(r[3], "DF__GTabTest__Mnozstvi|((1))|0|GTabTest");
  run(db, "ALTER TABLE GTabTest WITH CHECK CHECK CONSTRAINT CK__GTabTest__Stav");
  EXPECT_EQ(rows(run(db, kDefaultsQuery))[2], "CK__GTabTest__Stav|([Stav]>=(1) AND [Stav]<=(5))|0|GTabTest");
}

TEST(SimDatabase, ReadsAndWritesTheVersionRecord) {
  SimDatabase db;
  EXPECT_EQ(rows(run(db, kVersionQuery)), (std::vector<std::string>{"000000000000|0"}));
  // Inserts a record with the same values the query gives for a missing one, so the answer stays
  // the same. The next call finds the record and takes the UPDATE branch.
  run(db, versionRecord("000000000000", 0));
  EXPECT_EQ(rows(run(db, kVersionQuery)), (std::vector<std::string>{"000000000000|0"}));
  run(db, versionRecord("020020170914", 1));
  EXPECT_EQ(rows(run(db, kVersionQuery)), (std::vector<std::string>{"020020170914|1"}));
  // A single row proves that the second write changed the record instead of adding another.
  EXPECT_EQ(rows(run(db, "SELECT NazevObjektu, NazevVerejny FROM TabPluginInfo")),
            (std::vector<std::string>{"TPluginObject|Vorkan WMS"}));
}

TEST(SimDatabase, AppliesAChangeScriptOnlyAboveTheRecordedVersion) {
  SimDatabase db;
  db.setPluginInfo("VorkanUni", "020020170101", false);
  // 020020170201 is above the recorded 020020170101, so the script runs. The wrapper does not
  // record the new version itself; the separate versionRecord batch below does that.
  run(db, changeScript("020020170201", "CREATE TABLE dbo.GTabNova(ID INT NOT NULL)"));
  EXPECT_NE(db.state().currentDatabase().table("GTabNova"), nullptr);
  run(db, versionRecord("020020170201", 0));
  try {
    // The same version again: the wrapper tests for greater or equal, so an equal version is
    // refused as well and the table is not created.
    db.execute(changeScript("020020170201", "CREATE TABLE dbo.GTabDruha(ID INT NOT NULL)"));
    FAIL() << "no error";
  } catch (const SqlError& e) {
    // RAISERROR with a message text instead of a number reports 50000; the severity is the 16
    // given in the call.
    EXPECT_EQ(e.number(), 50000);
    EXPECT_EQ(e.severity(), 16);
    EXPECT_STREQ(e.what(), "Změnový skript už byl proveden někým jiným - informace by měla být v žurnálu !");
  }
  EXPECT_EQ(db.state().currentDatabase().table("GTabDruha"), nullptr);
  // As on the server, a failing statement of a script ends only itself: the rest runs and commits, and the
  // batch reports the error. Under XACT_ABORT the same failure undoes the whole script.
  try {
    // The record still says 020020170201, so this version and the next one both pass the check and
    // reach their failing DROP.
    db.execute(
        changeScript("020020170301", "CREATE TABLE dbo.GTabTreti(ID INT NOT NULL)\rDROP TABLE GTabNic"));
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 3701);
  }
  EXPECT_NE(db.state().currentDatabase().table("GTabTreti"), nullptr);
  // Zero open transactions shows that the COMMIT after the failed DROP was carried out. After the
  // XACT_ABORT case the same zero comes from the rollback.
  EXPECT_EQ(rows(run(db, "SELECT @@TRANCOUNT")), (std::vector<std::string>{"0"}));
  EXPECT_THROW(db.execute("SET XACT_ABORT ON\r" +
                          changeScript("020020170401",
                                       "CREATE TABLE dbo.GTabCtvrta(ID INT NOT NULL)\rDROP TABLE GTabNic")),
               SqlError);
  EXPECT_EQ(db.state().currentDatabase().table("GTabCtvrta"), nullptr);
  EXPECT_EQ(rows(run(db, "SELECT @@TRANCOUNT")), (std::vector<std::string>{"0"}));
}

TEST(SimDatabase, WritesJournalEntries) {
  SimDatabase db;
  run(db, "EXEC dbo.hp_ZapisDoZurnalu 0,8,N'VorkanUni - 020020170914 změnových skriptů: 3'");
  ASSERT_EQ(db.journal().size(), 1u);
  // The first two arguments arrive as kind and code in the order they were passed, and the text
  // must keep its Czech letters.
  EXPECT_EQ(db.journal()[0].kind, 0);
  EXPECT_EQ(db.journal()[0].code, 8);
  EXPECT_EQ(db.journal()[0].text, "VorkanUni - 020020170914 změnových skriptů: 3");
}

TEST(SimDatabase, RunsWrappedStatementsInTheNamedDatabase) {
  SimDatabase db;
  db.addDatabase("Druha]Db");
  // Two levels of quoting meet here. Inside brackets a closing bracket is doubled, so [Druha]]Db]
  // names Druha]Db, and inside the EXEC string a quote is doubled, so N''x'' reaches the inner
  // statement as N'x'.
  run(db,
      "USE [Druha]]Db]\rEXEC(N'CREATE TABLE dbo.GTabJinde(ID INT NOT NULL, Kod NVARCHAR(3) NOT NULL DEFAULT "
      "N''x'')')");
  // A USE sent in the batch itself stays in force for later batches.
  EXPECT_EQ(rows(run(db, "SELECT DB_NAME()")), (std::vector<std::string>{"Druha]Db"}));
  EXPECT_NE(db.state().database("Druha]Db")->table("GTabJinde"), nullptr);
  EXPECT_EQ(db.state().database("Orbeno")->table("GTabJinde"), nullptr);
  run(db, "USE [Orbeno]");
  // A USE inside EXEC lasts until the EXEC ends, so the database selected before it is current
  // again afterwards.
  run(db, "EXEC(N'USE [Druha]]Db]')");
  EXPECT_EQ(rows(run(db, "SELECT DB_NAME()")), (std::vector<std::string>{"Orbeno"}));
}

TEST(SimDatabase, RunsNothingOfABatchItDoesNotUnderstand) {
  SimDatabase db;
  db.setStrict(false);
  BatchResult r = db.execute(
      "CREATE TABLE dbo.GTabA(ID INT NOT NULL)\rSELECT a.ID, COUNT(*) FROM GTabA a GROUP BY a.ID WITH "
      "ROLLUP");
  EXPECT_FALSE(r.understood);
  EXPECT_TRUE(r.resultSets.empty());
  EXPECT_EQ(db.state().currentDatabase().table("GTabA"), nullptr);
  EXPECT_FALSE(
      db.execute("DECLARE @c CURSOR\rSET @c = CURSOR FOR SELECT ID FROM TabStrom\rOPEN @c").understood);
  EXPECT_FALSE(db.execute("SELECT name FROM syscolumns").understood);
}

TEST(SimDatabase, KeepsItsWholeStateInAFile) {
  std::string path = (std::filesystem::temp_directory_path() / "sim-database-test.json").string();
  // Removes what an interrupted earlier run may have left, since open would otherwise load that
  // state and the CREATE TABLE would fail.
  std::filesystem::remove(path);
  {
    auto db = SimDatabase::open("sim:" + path);
    run(*db, kCreateTest);
    run(*db, "CREATE INDEX IX__GTabTest__Nazev ON GTabTest (Nazev)");
    run(*db, "INSERT GTabTest(Nazev, Plati, Cena) VALUES(N'Žluťoučký', 1, 2.5)");
    run(*db, "CREATE PROCEDURE dbo.GProc AS RETURN");
    run(*db, "EXEC dbo.hp_ZapisDoZurnalu 0,80,N'x'");
    run(*db, "ALTER TABLE GTabTest NOCHECK CONSTRAINT CK__GTabTest__Stav");
    db->setPluginInfo("VorkanUni", "020020170914", true);
    // Writes the state before the block ends. The first database is gone by the time the second
    // one opens the same file, so what the checks below see was read from disk.
    db->flush();
  }
  auto db = SimDatabase::open("sim:" + path);
  EXPECT_EQ(rows(run(*db, kColumnsQuery)).size(), 8u);
  // The disabled flag has to survive too, and the constraint must still be fourth, as the order of
  // definitions is part of the state.
  EXPECT_EQ(rows(run(*db, kDefaultsQuery))[3],
            "CK__GTabTest__Stav|([Stav]=(2) OR [Stav]=(1) OR [Stav]=(0))|1|GTabTest");
  EXPECT_EQ(rows(run(*db, indexQuery(false))).size(), 1u);
  EXPECT_EQ(rows(run(*db, "SELECT ID, Nazev, Plati, Cena, Zbyva FROM GTabTest")),
            (std::vector<std::string>{"1|Žluťoučký|1|2.5|0"}));
  run(*db, "INSERT GTabTest(Nazev, Plati) VALUES(N'b', 0)");
  // The new row gets ID 2, so the identity counter was saved along with the rows and did not
  // restart at 1.
  EXPECT_EQ(rows(run(*db, "SELECT MAX(ID) FROM GTabTest")), (std::vector<std::string>{"2"}));
  EXPECT_EQ(rows(run(*db, kVersionQuery)), (std::vector<std::string>{"020020170914|1"}));
  EXPECT_NE(db->state().currentDatabase().module("GProc"), nullptr);
  EXPECT_EQ(db->journal().size(), 1u);
  std::filesystem::remove(path);
}

TEST(SimDatabase, FailsTheChosenStatementByOrdinalOrPattern) {
  SimDatabase db;
  // The ordinal counts statements, not batches. GTabA is the first, GTabB and GTabC in the next
  // batch are the second and third, so the failure falls in the middle of that batch.
  db.failAt(3, SqlError(1205, 13, "Transaction was deadlocked."));
  run(db, "CREATE TABLE dbo.GTabA(ID INT NOT NULL)");
  EXPECT_THROW(db.execute("CREATE TABLE dbo.GTabB(ID INT NOT NULL)\rCREATE TABLE dbo.GTabC(ID INT NOT "
                          "NULL)\rCREATE TABLE dbo.GTabD(ID INT NOT NULL)"),
               SqlError);
  EXPECT_NE(db.state().currentDatabase().table("GTabB"), nullptr);
  EXPECT_EQ(db.state().currentDatabase().table("GTabC"), nullptr);
  // The batch ends at the injected error: GTabB before it stays, and GTabD after it is not
  // created.
  EXPECT_EQ(db.state().currentDatabase().table("GTabD"), nullptr);
  try {
    db.execute("CREATE TABLE dbo.GTabE(ID INT NOT NULL)\rCREATE TABLE dbo.GTabF(ID INT NOT NULL)");
    // The count starts at this call, not at the creation of the database, so 1 means the very next
    // statement.
    db.failAt(1, SqlError(1205, 13, "Transaction was deadlocked."));
    db.execute("CREATE TABLE dbo.GTabG(ID INT NOT NULL)");
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 1205);
    EXPECT_STREQ(e.what(), "Transaction was deadlocked.");
  }
  // Shows that the error came from the second batch of the try block. If the first had failed, the
  // number and text would have been the same but GTabE would be missing.
  EXPECT_NE(db.state().currentDatabase().table("GTabE"), nullptr);
  EXPECT_EQ(db.state().currentDatabase().table("GTabG"), nullptr);
  // The text to match is inside an EXEC string in the next batch, so the pattern is held against
  // the inner statement as well.
  db.failMatching("ADD CONSTRAINT FK__", SqlError(547, 16, "conflict"));
  EXPECT_THROW(db.execute("USE [Orbeno]\rEXEC(N'ALTER TABLE GTabA ADD CONSTRAINT FK__GTabA__ID FOREIGN KEY "
                          "(ID) REFERENCES TabStrom (ID)')"),
               SqlError);
  // The same statement now succeeds: an injected failure is used up once it has fired.
  run(db, "ALTER TABLE GTabA ADD CONSTRAINT FK__GTabA__ID FOREIGN KEY (ID) REFERENCES TabStrom (ID)");
  EXPECT_NE(db.state().currentDatabase().constraint("FK__GTabA__ID"), nullptr);
}

}  // namespace

namespace {

// The GUID goes from text through uniqueidentifier to 16 bytes and back. SQL Server stores the
// first three groups with their bytes reversed, so 224BFCE4 becomes E4FC4B22, and both casts must
// agree on that order or the text would come back scrambled.
TEST(SimDatabase, GivesBackACommandGuidStoredAsBinary) {
  host::SimDatabase db;
  run(db,
      "DECLARE @GUID BINARY(16)\rSET @GUID = CAST(CAST(N'{224BFCE4-62A1-4990-B723-FCF5BD14F45D}' AS "
      "uniqueidentifier) AS BINARY(16))\r"
      "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom SET Typ=3 WHERE GUID = "
      "@GUID\rELSE\r"
      "INSERT TabExtKom(Typ,GUID,Popis) VALUES(3,@GUID,N'Paletizace')");
  // The braces of the input are gone, because a uniqueidentifier is converted to text without
  // them. ID 1 is the row just inserted through the ELSE branch.
  EXPECT_EQ(
      rows(run(db, "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=1")),
      (std::vector<std::string>{"224BFCE4-62A1-4990-B723-FCF5BD14F45D"}));
  // One row means the table was empty before and the IF branched to a single INSERT.
  EXPECT_EQ(rows(run(db, "SELECT COUNT(*) FROM TabExtKom")), (std::vector<std::string>{"1"}));
}

}  // namespace
