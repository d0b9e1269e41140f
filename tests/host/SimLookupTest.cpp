// The simulated server finds objects by name as the database's case-insensitive collation compares names,
// also after they were renamed, dropped or made again; a copy of its state taken before a change tells
// whether the change altered what the databases hold; and copies share their objects without changing the
// state file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// The state file's form, key by key: a database with a table (an identity column, a text column, a primary
// key, one row), a procedure, and a journal entry.
TEST(SimStateForm, IsTheFilesFormAndACopyWrittenAndReadBackIsTheSameText) {
  host::SimState s;
  s.current = "D";
  host::SimSchema d("D");
  d.nextId = 1004;
  host::SimTable t;
  t.id = 1001;
  t.name = "T";
  host::SimColumn id;
  id.name = "ID";
  id.type.name = "int";
  id.nullable = false;
  id.identity = true;
  host::SimColumn kod;
  kod.name = "Kod";
  kod.type.name = "nvarchar";
  kod.type.length = 10;
  t.columns = {id, kod};
  host::SimConstraint pk;
  pk.id = 1002;
  pk.name = "PK_T";
  pk.kind = host::SimConstraint::Kind::PrimaryKey;
  pk.columns = {"ID"};
  pk.clustered = true;
  t.constraints = {pk};
  t.rows = {{com::Variant(std::int32_t(1)), com::Variant::fromUtf8("a")}};
  t.lastIdentity = 1;
  t.identityUsed = true;
  d.tables.push_back(t);
  host::SimModule p;
  p.id = 1003;
  p.name = "p";
  p.xtype = "P";
  p.text = "CREATE PROCEDURE p AS SELECT 1";
  p.grants = {"PUBLIC"};
  d.modules.push_back(p);
  s.databases.push_back(d);
  s.journal.push_back({1, 2, "x"});

  const std::string form =
      R"({"current":"D","databases":[{"modules":[{"grants":["PUBLIC"],"id":1003,"name":"p",)"
      R"("text":"CREATE PROCEDURE p AS SELECT 1","xtype":"P"}],"name":"D","nextId":1004,"tables":[{"columns":)"
      R"([{"identity":[1,1],"name":"ID","nullable":false,"type":{"name":"int"}},{"name":"Kod","nullable":true,)"
      R"("type":{"length":10,"name":"nvarchar"}}],"constraints":[{"clustered":true,"columns":["ID"],"id":1002,)"
      R"("kind":"primaryKey","name":"PK_T"}],"id":1001,"indexes":[],"lastIdentity":1,"name":"T","rows":)"
      R"([[1,"a"]]}]}],"format":"orbeno-sim-1","journal":[{"code":2,"kind":1,"text":"x"}]})";
  EXPECT_EQ(host::simStateToJson(s).dump(), form);
  // A copy shares the table; writing the copy leaves the original and its form as they were.
  host::SimState copy = s;
  copy.currentDatabase().table("t")->rows.clear();
  EXPECT_EQ(host::simStateToJson(s).dump(), form);
  EXPECT_EQ(host::simStateToJson(host::simStateFromJson(nlohmann::json::parse(form))).dump(), form);

  // A file saved, loaded and saved again is the same text.
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "sim-state-form-test.json";
  std::filesystem::remove(path);
  {
    host::SimDatabase db;
    db.setup(
        "CREATE TABLE dbo.GTabF(ID INT IDENTITY NOT NULL PRIMARY KEY, Kod NVARCHAR(10) NULL)\n"
        "INSERT GTabF(Kod) VALUES(N'a'), (NULL)");
    db.save(path.string());
  }
  auto read = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string saved = read();
  {
    auto db = host::SimDatabase::load(path.string());
    db->flush();
  }
  EXPECT_EQ(read(), saved);
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + ".lock");
}

}  // namespace
