// The simulated server finds objects by name as the database's case-insensitive collation compares names,
// also after they were renamed, dropped or made again; and a copy of its state taken before a change tells
// whether the change altered what the databases hold.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

struct SimLookup : sim_test::SimPrikazy {
  //! Whether OBJECT_ID finds the name (of the type `xtype`, any when empty).
  bool found(const std::string& name, const std::string& xtype = "") {
    std::string call = "OBJECT_ID(N'" + name + "'" + (xtype.empty() ? "" : ", N'" + xtype + "'") + ")";
    return one("SELECT CASE WHEN " + call + " IS NULL THEN 0 ELSE 1 END") == "1";
  }
};

TEST_F(SimLookup, NamesAreFoundWithoutRegardToCaseAlsoForLettersBeyondAscii) {
  run("CREATE TABLE dbo.[ČárkaTab](ID INT NOT NULL CONSTRAINT [PK_Čárka] PRIMARY KEY)");
  EXPECT_TRUE(found("čÁrkatab"));
  EXPECT_TRUE(found("ČÁRKATAB", "U"));
  EXPECT_TRUE(found("pk_čárka", "PK"));
  EXPECT_FALSE(found("pk_čárka", "U"));
  EXPECT_FALSE(found("CarkaTab"));
  run("INSERT [čárkatab](ID) VALUES(7)");
  EXPECT_EQ(one("SELECT ID FROM [ČÁRKATAB]"), "7");
}

TEST_F(SimLookup, RenamedDroppedAndRecreatedObjectsAreFoundByTheirNamesNow) {
  run("CREATE TABLE dbo.GTabA(ID INT NOT NULL CONSTRAINT PK_GTabA PRIMARY KEY, Kod INT NULL)");
  run("CREATE TABLE dbo.GTabB(ID INT NOT NULL CONSTRAINT PK_GTabB PRIMARY KEY)");
  run("EXEC sp_rename N'GTabA', N'GTabC'");
  EXPECT_FALSE(found("GTabA"));
  EXPECT_TRUE(found("gtabc", "U"));
  run("EXEC sp_rename N'PK_GTabA', N'PK_GTabC'");
  EXPECT_FALSE(found("PK_GTabA"));
  EXPECT_TRUE(found("PK_GTabC", "PK"));

  run("ALTER TABLE GTabC ADD CONSTRAINT DF_GTabC_Kod DEFAULT 5 FOR Kod");
  EXPECT_TRUE(found("DF_GTabC_Kod", "D"));
  run("ALTER TABLE GTabC DROP CONSTRAINT DF_GTabC_Kod");
  EXPECT_FALSE(found("DF_GTabC_Kod"));
  // The name is free again, on another table too.
  run("ALTER TABLE GTabB ADD Kod INT NULL CONSTRAINT DF_GTabC_Kod DEFAULT 6");
  run("INSERT GTabB(ID) VALUES(1)");
  EXPECT_EQ(one("SELECT Kod FROM GTabB"), "6");
  // The constraint before the dropped one is still found where it stands.
  EXPECT_TRUE(found("PK_GTabB", "PK"));

  run("DROP TABLE GTabC");
  EXPECT_FALSE(found("GTabC"));
  EXPECT_FALSE(found("PK_GTabC"));
  EXPECT_TRUE(found("GTabB"));
  run("CREATE TABLE dbo.GTabC(ID INT NOT NULL CONSTRAINT PK_GTabC PRIMARY KEY)");
  EXPECT_TRUE(found("PK_GTabC", "PK"));

  run("CREATE PROCEDURE dbo.pGTab AS SELECT 1");
  EXPECT_TRUE(found("pGTab", "P"));
  run("DROP PROCEDURE dbo.pGTab");
  EXPECT_FALSE(found("pgtab"));
  run("CREATE PROCEDURE dbo.pGTab AS SELECT 2");
  EXPECT_EQ(one("EXEC dbo.PGTAB"), "2");
}

TEST_F(SimLookup, ARolledBackTransactionLeavesTheTablesItDidNotWriteAndUndoesTheOnesItDid) {
  run("CREATE TABLE dbo.GTabA(ID INT NOT NULL PRIMARY KEY)\nCREATE TABLE dbo.GTabB(ID INT NOT NULL PRIMARY "
      "KEY)");
  run("INSERT GTabA(ID) VALUES(1)\nINSERT GTabB(ID) VALUES(1)");
  run("BEGIN TRANSACTION\nINSERT GTabA(ID) VALUES(2)\nSAVE TRANSACTION s\nINSERT GTabA(ID) VALUES(3)\n"
      "CREATE TABLE dbo.GTabN(ID INT NOT NULL)\nROLLBACK TRANSACTION s");
  EXPECT_EQ(rows("SELECT ID FROM GTabA ORDER BY ID"), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(found("GTabN"));
  run("ROLLBACK TRANSACTION");
  EXPECT_EQ(rows("SELECT ID FROM GTabA ORDER BY ID"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(rows("SELECT ID FROM GTabB ORDER BY ID"), (std::vector<std::string>{"1"}));
}

struct ContentsCase {
  const char* name;
  const char* batch;
  //! Whether the databases hold something else afterwards (the column Zmenil left out).
  bool changes;
};

class SimSameContents : public sim_test::SimPrikazy, public ::testing::WithParamInterface<ContentsCase> {};

TEST_P(SimSameContents, TellsAChangeAsTheWholeContentsDo) {
  run("CREATE TABLE dbo.GTabO(ID INT IDENTITY NOT NULL PRIMARY KEY, Kod INT NULL, Zmenil NVARCHAR(20) NULL)");
  run("INSERT GTabO(Kod, Zmenil) VALUES(1, N'a'), (2, N'a')");
  run("CREATE PROCEDURE dbo.pGTabO AS SELECT 1");
  const std::set<std::string> leftOut{"Zmenil"};
  const std::string before = db.contents(leftOut);
  const host::SimState snapshot = db.snapshot();
  run(GetParam().batch);
  EXPECT_EQ(db.sameContents(snapshot, leftOut), !GetParam().changes);
  EXPECT_EQ(db.contents(leftOut) == before, !GetParam().changes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimSameContents,
    ::testing::Values(
        ContentsCase{"a_value_written_again", "UPDATE GTabO SET Kod = Kod", false},
        ContentsCase{"a_left_out_column_only", "UPDATE GTabO SET Zmenil = N'b'", false},
        ContentsCase{"a_value_changed", "UPDATE GTabO SET Kod = 3 WHERE Kod = 2", true},
        ContentsCase{"a_row_deleted_and_inserted_as_it_was",
                     "SET IDENTITY_INSERT GTabO ON\nDELETE GTabO WHERE ID = 2\n"
                     "INSERT GTabO(ID, Kod, Zmenil) VALUES(2, 2, N'a')\nSET IDENTITY_INSERT GTabO OFF",
                     false},
        ContentsCase{"a_row_added", "INSERT GTabO(Kod) VALUES(9)", true},
        ContentsCase{"a_procedure_made_again_as_it_was",
                     "DROP PROCEDURE dbo.pGTabO\nEXEC(N'CREATE PROCEDURE dbo.pGTabO AS SELECT 1')", false},
        ContentsCase{"a_procedure_altered", "EXEC(N'ALTER PROCEDURE dbo.pGTabO AS SELECT 2')", true},
        ContentsCase{"a_table_created", "CREATE TABLE dbo.GTabP(ID INT NOT NULL)", true},
        ContentsCase{"a_transaction_rolled_back",
                     "BEGIN TRANSACTION\nUPDATE GTabO SET Kod = 5\nROLLBACK TRANSACTION", false}),
    [](const ::testing::TestParamInfo<ContentsCase>& i) { return std::string(i.param.name); });

}  // namespace
