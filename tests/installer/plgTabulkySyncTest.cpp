// The table synchronizer against the simulated database: a fresh installation, then each kind of
// difference, each converging in one run.
#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "SimDatabase.h"
#include "plgChyba.h"
#include "plgCteniSchematu.h"
#include "plgFatal.h"
#include "plgKroky.h"
#include "plgRevize.h"
#include "plgTabulkySync.h"

namespace {

//! Statements as one unit, in one transaction that any error rolls back whole.
std::string jednotka(const std::vector<std::string>& prikazy) {
  std::string s = "SET XACT_ABORT ON\rBEGIN TRANSACTION";
  for (const std::string& p : prikazy) s += "\r" + p;
  return s + "\rCOMMIT TRANSACTION\rSET XACT_ABORT OFF";
}

// Builds a column definition with the few fields that differ in nearly each column; the rest keep
// their defaults and the caller sets them through Atributy.back() right after the push. Left out,
// the nullability is NOT NULL and the length 0, so atr("ID", taInt) reads as "ID INT NOT NULL" in
// the expected CREATE TABLE, while a text column has to pass its length.
TplgAtributTabulky atr(const char* jmeno, TplgTypAtributu typ, TplgNULL n = nNOTNULL,
                       std::uint16_t delka = 0) {
  TplgAtributTabulky a;
  a.JmenoSys = jmeno;
  a.Typ = typ;
  a.NULL_ = n;
  a.Delka = delka;
  return a;
}

// Two tables that show every kind of column and constraint the synchronizer compares.
void naplnKatalog(TplgKatalog& k) {
  // Each table is stored at the index equal to its SelfIdent, 1 to 3, and slot 0 stays a default
  // entry that no expected review lists. The tests rely on the numbers: SetTabulka is later called
  // with 3 to mean GTabTestC. A further table needs a larger size here, as plain indexing does not
  // grow the vector.
  k.Tabulky.resize(4);
  TplgTabulkaDef a;
  a.SelfIdent = 1;
  a.JmenoSys = "GTabTestA";
  a.Atributy.push_back(atr("ID", taIdentity));
  // back() means the column pushed last, so such a line belongs directly under its push_back.
  // Moved below the next one, it would silently give the property to another column.
  a.Atributy.back().PK_UQ = puPrimaryKey;
  a.Atributy.push_back(atr("Kod", taNVarChar, nNULL, 10));
  a.Atributy.back().PK_UQ = puUnique;
  a.Atributy.push_back(atr("Nazev", taNVarChar, nNOTNULL, 30));
  // The value is SQL text, not the default itself: the two quotes are the literal that ends up in
  // "CONSTRAINT DF__GTabTestA__Nazev DEFAULT ''".
  a.Atributy.back().ServerDEFAULT = "''";
  a.Atributy.push_back(atr("Mnozstvi", taNumeric_19_6));
  a.Atributy.back().ServerDEFAULT = "0.0";
  // The check leaves out its column, which the synchronizer puts in front: "> 0" on Mnozstvi
  // becomes CHECK(Mnozstvi > 0) under the name CK__GTabTestA__Mnozstvi. The same goes for the IN
  // and BETWEEN forms below. These three shapes are stored differently by the server, so each one
  // exercises its own comparison.
  a.Atributy.back().CHECK = "> 0";
  a.Atributy.push_back(atr("Stav", taInt, nNULL));
  a.Atributy.back().CHECK = "IN (0,1,2)";
  a.Atributy.push_back(atr("Procento", taInt, nNULL));
  a.Atributy.back().CHECK = "BETWEEN 1 AND 5";
  a.Atributy.push_back(atr("DatPorizeni", taDateTime));
  a.Atributy.back().ServerDEFAULT = "GETDATE()";
  a.Atributy.push_back(atr("Stav2", taInt, nNULL));
  // A computed column is written after the regular ones whatever its place here: the expected
  // CREATE TABLE has IDB before Stav2, though Stav2 is pushed first. Its expression uses Mnozstvi,
  // so a type change of Mnozstvi has to drop this column and add it back.
  a.Atributy.back().Pocitany = "convert(int, (case when Mnozstvi>=1 then 2 else 0 end))";
  a.Atributy.push_back(atr("IDB", taInt, nNULL));
  // The referenced table comes later in the catalog, so this key is not part of CREATE TABLE; it
  // is expected as a separate ALTER TABLE once the tables exist.
  a.Atributy.back().ForeignKey = "GTabTestB(ID)";
  a.Atributy.push_back(atr("Pomocny", taInt, nNULL));
  // This column is in the catalog but must never reach the database: it is missing from the
  // expected CREATE TABLE, and the run after an installation does not ask for it either.
  a.Atributy.back().DalsiVlastnosti = plgAtrNeniVTabulce;
  // The generated index name joins the prefix, the table and the columns with double underscores,
  // here IX__GTabTestA__Nazev__Stav. The order of columns is therefore part of the name, and the
  // drift scripts below have to spell it the same way.
  a.Constraints.push_back({"", coIndex, "Nazev,Stav", "", "", "", ""});
  k.Tabulky[1] = a;

  TplgTabulkaDef b;
  b.SelfIdent = 2;
  b.JmenoSys = "GTabTestB";
  b.Atributy.push_back(atr("ID", taInt));
  b.Atributy.back().PK_UQ = puPrimaryKey;
  b.Atributy.push_back(atr("Popis", taNVarChar, nNULL, 50));
  b.Atributy.push_back(atr("Poradi", taInt));
  // Leaves one row in GTabTestB after each installation. The cases depend on it: with a row
  // present, a NOT NULL column can be added only with a default, and the counts "1 rows hold
  // values" for this table come from this very row.
  b.AfterCreateTable = "INSERT INTO GTabTestB(ID, Poradi) VALUES (0, 1)";
  k.Tabulky[2] = b;

  // Columns whose change or drop the server refuses while an index, a constraint or a computed column uses
  // them.
  TplgTabulkaDef c;
  c.SelfIdent = 3;
  c.JmenoSys = "GTabTestC";
  c.Atributy.push_back(atr("ID", taInt));
  c.Atributy.back().PK_UQ = puPrimaryKey;
  // Indexed below by a plain index, so a type change must drop IX__GTabTestC__IDDoklad first and
  // create it again afterwards.
  c.Atributy.push_back(atr("IDDoklad", taInt64, nNULL));
  c.Atributy.push_back(atr("Priznak", taInt));
  c.Atributy.back().ServerDEFAULT = "0";
  c.Atributy.push_back(atr("Pocet", taInt, nNULL));
  c.Atributy.push_back(atr("Dvojnasobek", taInt, nNULL));
  c.Atributy.back().Pocitany = "Pocet*2";
  c.Atributy.push_back(atr("IDNad", taInt, nNULL));
  c.Atributy.push_back(atr("IDPod", taInt, nNULL));
  c.Atributy.push_back(atr("IDMain", taInt, nNULL));
  // Computed and also indexed: replacing the expression means index, column, column, index, in
  // that order. The arguments of ISNULL matter too, since swapping IDNad and IDPod is one of the
  // drifts that must be noticed.
  c.Atributy.back().Pocitany = "ISNULL([IDNad], [IDPod])";
  // NOT NULL without a default, unlike Nazev in GTabTestA. Inserts into this table have to supply
  // it, and adding it back to a table with rows needs a temporary default.
  c.Atributy.push_back(atr("Kod", taNVarChar, nNOTNULL, 10));
  c.Atributy.push_back(atr("Stav", taInt, nNULL));
  c.Atributy.back().Pocitany = "convert(int, (case when IDNad>0 then 1 else 0 end))";
  c.Constraints.push_back({"", coIndex, "IDDoklad", "", "", "", ""});
  c.Constraints.push_back({"", coIndex, "IDMain", "", "", "", ""});
  k.Tabulky[3] = c;
}

// Plays the person at the review: gives the preset answer and unchecks nothing, so a confirmed
// batch runs whole. Each review is kept as a copy because the tests look at it after the step has
// returned. Pointers in Odskrtnute of such a copy would still lead into the original review, so
// they should not be followed.
struct Revize : IRevizeSkriptu {
  bool odpoved = true;
  std::vector<TRevize> videne;
  bool Potvrd(TRevize& r) override {
    videne.push_back(r);
    return odpoved;
  }
};

struct TabulkySync : ::testing::Test, host_test::TSpojeniNa<host::SimDatabase> {
  TplgKatalog katalog;
  // The order of the members matters. The session comes from the base class and the catalog is
  // declared above, so both exist when k is built. The catalog is still empty at that moment; the
  // constructor body fills it, and the steps reach it through k alone.
  TKontextInstalace k{TOrbeno(session.get()), katalog};
  Revize revize;

  TabulkySync() {
    naplnKatalog(katalog);
    katalog.PripravStrukturu();
    RozvinConstraints(katalog);
    // Both names are the database in which the simulator starts, so an ordinary test never has to
    // switch. Only the journal test at the end sets another current database, on its own Tx.
    k.FAktDB = k.FTestDB = "Orbeno";
    // Lies above 0x09000000, the version the check test uses for a new server. Checks are
    // therefore compared in the form with parenthesised constants, such as [Stav]=(1), unless a
    // test lowers the value.
    k.VerzeServeru = 0x0B000BB8;
  }

  //! Phase 1 without step 3 and the triggers: the collected statements.
  std::unique_ptr<Tx> faze() {
    // Reads the database as it stands now and only plans; the structure is changed by Konec. A
    // drift must therefore be made before this call. The order of the steps is not the order of
    // the script either, because Tx places drops towards the head and additions towards the end,
    // as the combined run shows.
    auto tx = std::make_unique<Tx>(k);
    KrokSloupce(k, *tx);
    KrokKlice(k, *tx);
    KrokDefaultyAChecky(k, *tx);
    KrokCiziKlice(k, *tx);
    KrokIndexy(k, *tx);
    return tx;
  }

  // Brings an empty database to the catalog's state: first the tables, then a full phase for what
  // CREATE TABLE leaves out, namely the foreign key and the indexes. It needs revize to answer
  // true. ASSERT_TRUE returns from this helper only, so after a failure here the calling test
  // still goes on.
  void instaluj() {
    ASSERT_TRUE(KrokChybejiciTabulky(k, revize));
    auto tx = faze();
    ASSERT_TRUE(tx->Konec(revize));
  }

  //! After a change made behind the plug-in's back: the statements of one run, which then leave nothing to
  //! do.
  std::vector<std::string> srovnej() {
    // The plan is copied out before Konec runs it. The second faze then reads the altered database
    // afresh and must find nothing, which catches a statement that runs but leaves its difference
    // behind. EXPECT is used because an ASSERT cannot stand in a function that returns a value.
    auto tx = faze();
    std::vector<std::string> skript = tx->XSL();
    EXPECT_TRUE(tx->Konec(revize));
    auto znovu = faze();
    EXPECT_EQ(znovu->XSL(), std::vector<std::string>{}) << "the run did not converge";
    return skript;
  }
};

}  // namespace

TEST_F(TabulkySync, FreshInstallationCreatesTheTablesThenAddsKeysAndIndexesAndLeavesNothingToChange) {
  // Walks an installation in its two parts, checking the exact text of each: the review and batch
  // of the missing tables here, then what one phase adds to them.
  ASSERT_TRUE(KrokChybejiciTabulky(k, revize));
  ASSERT_EQ(revize.videne.size(), 1u);
  const TRevize& r = revize.videne[0];
  EXPECT_EQ(r.Text, "Byla detekována změna struktury.\rUvedené tabulky v databázi chybí.");
  ASSERT_EQ(r.Tabulky.size(), 3u);
  EXPECT_EQ(r.Tabulky[0].Tabulka, "GTabTestA");
  // The tables and the script run after one of them are one unit, the script as its own batch.
  ASSERT_EQ(r.Skript.size(), 1u);
  // Regular columns come first, then computed ones, then the key, unique and check constraints,
  // while defaults stand inline with their columns. With XACT_ABORT ON a run-time error rolls the
  // whole transaction back, so a failed script cannot leave some of the tables behind. The insert
  // into GTabTestB waits until the three tables are created.
  EXPECT_EQ(r.Skript[0],
            "SET XACT_ABORT ON\rBEGIN TRANSACTION\r"
            "CREATE TABLE dbo.GTabTestA(\r\n"
            "ID INT IDENTITY NOT NULL,\r\n"
            "Kod NVARCHAR(10) NULL,\r\n"
            "Nazev NVARCHAR(30) NOT NULL CONSTRAINT DF__GTabTestA__Nazev DEFAULT '',\r\n"
            "Mnozstvi NUMERIC(19,6) NOT NULL CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 0.0,\r\n"
            "Stav INT NULL,\r\n"
            "Procento INT NULL,\r\n"
            "DatPorizeni DATETIME NOT NULL CONSTRAINT DF__GTabTestA__DatPorizeni DEFAULT GETDATE(),\r\n"
            "IDB INT NULL,\r\n"
            "Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end)),\r\n"
            "CONSTRAINT PK__GTabTestA__ID PRIMARY KEY(ID),\r\n"
            "CONSTRAINT UQ__GTabTestA__Kod UNIQUE(Kod),\r\n"
            "CONSTRAINT CK__GTabTestA__Mnozstvi CHECK(Mnozstvi > 0),\r\n"
            "CONSTRAINT CK__GTabTestA__Stav CHECK(Stav IN (0,1,2)),\r\n"
            "CONSTRAINT CK__GTabTestA__Procento CHECK(Procento BETWEEN 1 AND 5))\r"
            "CREATE TABLE dbo.GTabTestB(\r\nID INT NOT NULL,\r\nPopis NVARCHAR(50) NULL,\r\nPoradi INT NOT "
            "NULL,\r\n"
            "CONSTRAINT PK__GTabTestB__ID PRIMARY KEY(ID))\r"
            "CREATE TABLE dbo.GTabTestC(\r\nID INT NOT NULL,\r\nIDDoklad BIGINT NULL,\r\n"
            "Priznak INT NOT NULL CONSTRAINT DF__GTabTestC__Priznak DEFAULT 0,\r\nPocet INT NULL,\r\nIDNad "
            "INT NULL,\r\n"
            "IDPod INT NULL,\r\nKod NVARCHAR(10) NOT NULL,\r\nDvojnasobek AS Pocet*2,\r\nIDMain AS "
            "ISNULL([IDNad], [IDPod]),\r\n"
            "Stav AS convert(int, (case when IDNad>0 then 1 else 0 end)),\r\n"
            "CONSTRAINT PK__GTabTestC__ID PRIMARY KEY(ID))\r"
            "EXEC(N'INSERT INTO GTabTestB(ID, Poradi) VALUES (0, 1)')\r"
            "COMMIT TRANSACTION\rSET XACT_ABORT OFF");
  // One row proves that the script after creation ran, and ran once.
  EXPECT_EQ(db.state().currentDatabase().table("GTabTestB")->rows.size(), 1u);

  auto tx = faze();
  // Keys, defaults and checks were created with the tables, so only one foreign key and three
  // indexes remain. The comparison is exact: the blank that opens each CREATE INDEX text belongs
  // to the expected value.
  EXPECT_EQ(tx->XSL(), (std::vector<std::string>{
                           "ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) "
                           "REFERENCES GTabTestB (ID)",
                           " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)",
                           " CREATE NONCLUSTERED INDEX IX__GTabTestC__IDDoklad ON GTabTestC (IDDoklad)",
                           " CREATE NONCLUSTERED INDEX IX__GTabTestC__IDMain ON GTabTestC (IDMain)"}));
  ASSERT_TRUE(tx->Konec(revize));

  // Read back, the same catalog yields no statement at all.
  EXPECT_TRUE(KrokChybejiciTabulky(k, revize));
  // An empty plan here means that the forms in which the server returns definitions are recognised
  // as equal to the catalog's. For example, a default comes back in extra parentheses, as ((1.0))
  // for 1.0 in a case below.
  EXPECT_EQ(faze()->XSL(), std::vector<std::string>{});
}

TEST_F(TabulkySync, DecliningTheMissingTablesFailsTheStepAndCreatesNothing) {
  revize.odpoved = false;
  EXPECT_FALSE(KrokChybejiciTabulky(k, revize));
  // Asks the database directly instead of through the plug-in's reading, so the answer does not
  // depend on the code under test.
  EXPECT_EQ(db.execute("SELECT name FROM sysobjects WHERE name IN(N'GTabTestA') AND xtype='U'")
                .resultSets[0]
                .rows.size(),
            0u);
}

TEST_F(TabulkySync, EachKindOfDifferenceYieldsItsStatementsAndConverges) {
  struct Case {
    const char* name;
    const char* zmena;
    std::vector<std::string> skript;
  } cases[] = {
      {"missing_column",
       "ALTER TABLE GTabTestB DROP COLUMN Popis",
       {"ALTER TABLE GTabTestB ADD Popis NVARCHAR(50) NULL"}},
      {"missing_not_null_int_on_a_table_with_rows",
       "ALTER TABLE GTabTestB DROP COLUMN Poradi",
       {"SET XACT_ABORT ON\rBEGIN TRANSACTION\r"
        "ALTER TABLE GTabTestB ADD Poradi INT NOT NULL CONSTRAINT DF__GTabTestB____OrbenoPom DEFAULT 0\r"
        "ALTER TABLE GTabTestB DROP CONSTRAINT DF__GTabTestB____OrbenoPom\r"
        "COMMIT TRANSACTION\rSET XACT_ABORT OFF"}},
      {"missing_column_with_its_default",
       "DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\rALTER TABLE GTabTestA DROP CONSTRAINT "
       "DF__GTabTestA__Nazev\r"
       "ALTER TABLE GTabTestA DROP COLUMN Nazev",
       // The default comes with the column; the defaults step does not add it a second time.
       {"ALTER TABLE GTabTestA ADD Nazev NVARCHAR(30) NOT NULL CONSTRAINT DF__GTabTestA__Nazev DEFAULT ''",
        " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)"}},
      {"superfluous_column",
       "ALTER TABLE GTabTestB ADD Navic INT NULL",
       {"ALTER TABLE GTabTestB DROP COLUMN [Navic]"}},
      {"other_type",
       "ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(40) NULL",
       {"ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(50) NULL"}},
      {"computed_became_regular",
       "ALTER TABLE GTabTestA DROP COLUMN Stav2\rALTER TABLE GTabTestA ADD Stav2 INT NULL",
       {"ALTER TABLE GTabTestA DROP COLUMN Stav2",
        "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))"}},
      {"computed_expression_changed",
       "ALTER TABLE GTabTestA DROP COLUMN Stav2\rALTER TABLE GTabTestA ADD Stav2 AS convert(int, 7)",
       {"ALTER TABLE GTabTestA DROP COLUMN Stav2",
        "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))"}},
      {"disabled_check",
       "ALTER TABLE GTabTestA NOCHECK CONSTRAINT CK__GTabTestA__Stav",
       {"ALTER TABLE GTabTestA WITH CHECK CHECK CONSTRAINT CK__GTabTestA__Stav"}},
      {"in_list_in_another_order",
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Stav\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (2,0,1))",
       {}},
      {"in_list_lacks_a_value",
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Stav\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (0,1))",
       {"SET XACT_ABORT ON\rBEGIN TRANSACTION\rALTER TABLE GTabTestA DROP CONSTRAINT [CK__GTabTestA__Stav]\r"
        "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (0,1,2))\r"
        "COMMIT TRANSACTION\rSET XACT_ABORT OFF"}},
      {"between_changed",
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Procento\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Procento CHECK (Procento BETWEEN 1 AND 6)",
       {"SET XACT_ABORT ON\rBEGIN TRANSACTION\rALTER TABLE GTabTestA DROP CONSTRAINT "
        "[CK__GTabTestA__Procento]\r"
        "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Procento CHECK (Procento BETWEEN 1 AND 5)\r"
        "COMMIT TRANSACTION\rSET XACT_ABORT OFF"}},
      {"default_changed",
       "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Mnozstvi\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 1.0 FOR Mnozstvi",
       {"SET XACT_ABORT ON\rBEGIN TRANSACTION\rALTER TABLE GTabTestA DROP CONSTRAINT "
        "[DF__GTabTestA__Mnozstvi]\r"
        "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 0.0 FOR Mnozstvi\r"
        "COMMIT TRANSACTION\rSET XACT_ABORT OFF"}},
      {"missing_default",
       "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Nazev",
       {"ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Nazev DEFAULT '' FOR Nazev"}},
      {"superfluous_constraint",
       "ALTER TABLE GTabTestB ADD CONSTRAINT CK__GTabTestB__Poradi CHECK (Poradi > 0)",
       {"ALTER TABLE [GTabTestB] DROP CONSTRAINT [CK__GTabTestB__Poradi]"}},
      {"missing_unique_key",
       "ALTER TABLE GTabTestA DROP CONSTRAINT UQ__GTabTestA__Kod",
       {"ALTER TABLE GTabTestA ADD CONSTRAINT UQ__GTabTestA__Kod UNIQUE (Kod)"}},
      {"missing_foreign_key",
       "ALTER TABLE GTabTestA DROP CONSTRAINT FK__GTabTestA__IDB",
       {"ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB "
        "(ID)"}},
      {"disabled_foreign_key",
       "ALTER TABLE GTabTestA NOCHECK CONSTRAINT FK__GTabTestA__IDB",
       {"ALTER TABLE GTabTestA WITH CHECK CHECK CONSTRAINT FK__GTabTestA__IDB"}},
      {"renamed_index",
       "EXEC sp_rename 'GTabTestA.IX__GTabTestA__Nazev__Stav', 'IX_stary', 'INDEX'",
       {"EXEC sp_rename N'GTabTestA.[IX_stary]', N'IX__GTabTestA__Nazev__Stav', 'INDEX' "}},
      {"index_of_other_columns",
       "DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\rCREATE INDEX IX__GTabTestA__Nazev__Stav ON "
       "GTabTestA (Nazev)",
       {"SET XACT_ABORT ON\rBEGIN TRANSACTION\rDROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\r"
        " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)\r"
        "COMMIT TRANSACTION\rSET XACT_ABORT OFF"}},
      {"clustered_flag_changed",
       "ALTER TABLE GTabTestA DROP CONSTRAINT PK__GTabTestA__ID\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT PK__GTabTestA__ID PRIMARY KEY NONCLUSTERED (ID)\r"
       "DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\r"
       "CREATE CLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)",
       // The key the catalog wants clustered takes the clustering back, in one unit with the index.
       {"SET XACT_ABORT ON\rBEGIN TRANSACTION\rDROP INDEX [GTabTestA].[IX__GTabTestA__Nazev__Stav]\r"
        "ALTER TABLE [GTabTestA] DROP CONSTRAINT [PK__GTabTestA__ID]\r"
        "ALTER TABLE GTabTestA ADD CONSTRAINT PK__GTabTestA__ID PRIMARY KEY (ID)\r"
        " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)\r"
        "COMMIT TRANSACTION\rSET XACT_ABORT OFF"}},
      {"foreign_index_stays", "CREATE INDEX IX_cizi ON GTabTestA (Kod)", {}},
      // What uses a column goes before its change or drop and what the catalog defines comes back after it; a
      // change with what it drops and creates again is one unit.
      {"indexed_column_changes_type",
       "DROP INDEX GTabTestC.IX__GTabTestC__IDDoklad\rALTER TABLE GTabTestC ALTER COLUMN IDDoklad INT NULL\r"
       "CREATE INDEX IX__GTabTestC__IDDoklad ON GTabTestC (IDDoklad)",
       {jednotka({"DROP INDEX [GTabTestC].[IX__GTabTestC__IDDoklad]",
                  "ALTER TABLE GTabTestC ALTER COLUMN IDDoklad BIGINT NULL",
                  " CREATE NONCLUSTERED INDEX IX__GTabTestC__IDDoklad ON GTabTestC (IDDoklad)"})}},
      // Two changed columns of one index: each unit drops the index that the one before created again.
      {"two_changed_columns_of_one_index",
       "DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\r"
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Stav\r"
       "ALTER TABLE GTabTestA ALTER COLUMN Nazev NVARCHAR(40) NOT NULL\r"
       "ALTER TABLE GTabTestA ALTER COLUMN Stav BIGINT NULL\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (0,1,2))\r"
       "CREATE INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev, Stav)",
       {jednotka({"DROP INDEX [GTabTestA].[IX__GTabTestA__Nazev__Stav]",
                  "ALTER TABLE GTabTestA ALTER COLUMN Nazev NVARCHAR(30) NOT NULL",
                  " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)"}),
        jednotka({"DROP INDEX [GTabTestA].[IX__GTabTestA__Nazev__Stav]",
                  "ALTER TABLE [GTabTestA] DROP CONSTRAINT [CK__GTabTestA__Stav]",
                  "ALTER TABLE GTabTestA ALTER COLUMN Stav INT NULL",
                  "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (0,1,2))",
                  " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)"})}},
      {"bit_with_a_default_becomes_int",
       "ALTER TABLE GTabTestC DROP CONSTRAINT DF__GTabTestC__Priznak\rALTER TABLE GTabTestC ALTER COLUMN "
       "Priznak BIT NOT NULL\r"
       "ALTER TABLE GTabTestC ADD CONSTRAINT DF__GTabTestC__Priznak DEFAULT 0 FOR Priznak",
       {jednotka({"ALTER TABLE [GTabTestC] DROP CONSTRAINT [DF__GTabTestC__Priznak]",
                  "ALTER TABLE GTabTestC ALTER COLUMN Priznak INT NOT NULL",
                  "ALTER TABLE GTabTestC ADD CONSTRAINT DF__GTabTestC__Priznak DEFAULT 0 FOR Priznak"})}},
      {"indexed_computed_column_gets_another_expression",
       "DROP INDEX GTabTestC.IX__GTabTestC__IDMain\rALTER TABLE GTabTestC DROP COLUMN IDMain\r"
       "ALTER TABLE GTabTestC ADD IDMain AS ISNULL([IDPod], [IDNad])\rCREATE INDEX IX__GTabTestC__IDMain ON "
       "GTabTestC (IDMain)",
       {"DROP INDEX [GTabTestC].[IX__GTabTestC__IDMain]", "ALTER TABLE GTabTestC DROP COLUMN IDMain",
        "ALTER TABLE GTabTestC ADD IDMain AS ISNULL([IDNad], [IDPod])",
        " CREATE NONCLUSTERED INDEX IX__GTabTestC__IDMain ON GTabTestC (IDMain)"}},
      {"regular_column_with_a_default_becomes_computed",
       "ALTER TABLE GTabTestC DROP COLUMN Stav\rALTER TABLE GTabTestC ADD Stav INT NULL CONSTRAINT DF_stav "
       "DEFAULT 0",
       {"ALTER TABLE [GTabTestC] DROP CONSTRAINT [DF_stav]", "ALTER TABLE GTabTestC DROP COLUMN Stav",
        "ALTER TABLE GTabTestC ADD Stav AS convert(int, (case when IDNad>0 then 1 else 0 end))"}},
      {"computed_column_whose_type_follows_a_changed_column",
       "ALTER TABLE GTabTestC DROP COLUMN Dvojnasobek\rALTER TABLE GTabTestC ALTER COLUMN Pocet BIGINT NULL\r"
       "ALTER TABLE GTabTestC ADD Dvojnasobek AS Pocet*2",
       {jednotka({"ALTER TABLE [GTabTestC] DROP COLUMN [Dvojnasobek]",
                  "ALTER TABLE GTabTestC ALTER COLUMN Pocet INT NULL",
                  "ALTER TABLE GTabTestC ADD Dvojnasobek AS Pocet*2"})}},
      {"unknown_column_with_an_index",
       "ALTER TABLE GTabTestC ADD Navic INT NULL\rCREATE INDEX IX_navic ON GTabTestC (Navic, IDDoklad)",
       {"DROP INDEX [GTabTestC].[IX_navic]", "ALTER TABLE GTabTestC DROP COLUMN [Navic]"}},
      {"unknown_column_with_a_check",
       "ALTER TABLE GTabTestC ADD Navic INT NULL CONSTRAINT CK_navic CHECK (Navic>0)",
       {"ALTER TABLE [GTabTestC] DROP CONSTRAINT [CK_navic]", "ALTER TABLE GTabTestC DROP COLUMN [Navic]"}},
      // A host table's foreign key that references the column keeps referencing it.
      {"referenced_column_of_a_host_foreign_key_changes_nullability",
       "ALTER TABLE GTabTestA ALTER COLUMN Kod NVARCHAR(10) NOT NULL\r"
       "CREATE TABLE TabCizi(ID INT NOT NULL, Kod NVARCHAR(10) NULL)\r"
       "ALTER TABLE TabCizi ADD CONSTRAINT FK_cizi FOREIGN KEY (Kod) REFERENCES GTabTestA (Kod)",
       {jednotka({"ALTER TABLE [TabCizi] DROP CONSTRAINT [FK_cizi]",
                  "ALTER TABLE GTabTestA ALTER COLUMN Kod NVARCHAR(10) NULL",
                  "ALTER TABLE [TabCizi] ADD CONSTRAINT [FK_cizi] FOREIGN KEY ([Kod]) REFERENCES GTabTestA "
                  "([Kod])"})}},
      {"key_column_changes_type_and_its_foreign_key_goes_along",
       "ALTER TABLE GTabTestA DROP CONSTRAINT FK__GTabTestA__IDB\rALTER TABLE GTabTestB DROP CONSTRAINT "
       "PK__GTabTestB__ID\r"
       "ALTER TABLE GTabTestA ALTER COLUMN IDB SMALLINT NULL\rALTER TABLE GTabTestB ALTER COLUMN ID SMALLINT "
       "NOT NULL\r"
       "ALTER TABLE GTabTestB ADD CONSTRAINT PK__GTabTestB__ID PRIMARY KEY (ID)\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB (ID)",
       // The catalog's foreign key stays gone until every table has its keys: the key's unit leaves it alone.
       {jednotka({"ALTER TABLE [GTabTestA] DROP CONSTRAINT [FK__GTabTestA__IDB]",
                  "ALTER TABLE GTabTestA ALTER COLUMN IDB INT NULL"}),
        jednotka({"ALTER TABLE [GTabTestB] DROP CONSTRAINT [PK__GTabTestB__ID]",
                  "ALTER TABLE GTabTestB ALTER COLUMN ID INT NOT NULL",
                  "ALTER TABLE GTabTestB ADD CONSTRAINT PK__GTabTestB__ID PRIMARY KEY (ID)"}),
        "ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB "
        "(ID)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.state() = host::SimDatabase().state();
    instaluj();
    db.setup(c.zmena);
    EXPECT_EQ(srovnej(), c.skript);
  }
  EXPECT_EQ(spojeni.Nepochopene(), std::vector<std::string>{});
}

// A key column whose type changes under the foreign key of a table read after it: the foreign key goes before
// the key in the key column's own sequence, and both come back after the change, the key first.
TEST_F(TabulkySync, AKeyColumnChangingUnderAnotherTablesForeignKeyDropsTheForeignKeyBeforeTheKey) {
  TplgTabulkaDef& c = *katalog.Tabulky[3];
  c.Atributy.push_back(atr("IDB", taInt, nNULL));
  c.Constraints.push_back({"FK__GTabTestC__IDB", coForeignKey, "", "", "IDB", "GTabTestB", "ID"});
  instaluj();
  db.setup(
      "ALTER TABLE GTabTestA DROP CONSTRAINT FK__GTabTestA__IDB\r"
      "ALTER TABLE GTabTestC DROP CONSTRAINT FK__GTabTestC__IDB\r"
      "ALTER TABLE GTabTestB DROP CONSTRAINT PK__GTabTestB__ID\r"
      "ALTER TABLE GTabTestA ALTER COLUMN IDB SMALLINT NULL\r"
      "ALTER TABLE GTabTestB ALTER COLUMN ID SMALLINT NOT NULL\r"
      "ALTER TABLE GTabTestC ALTER COLUMN IDB SMALLINT NULL\r"
      "ALTER TABLE GTabTestB ADD CONSTRAINT PK__GTabTestB__ID PRIMARY KEY (ID)\r"
      "ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB (ID)\r"
      "ALTER TABLE GTabTestC ADD CONSTRAINT FK__GTabTestC__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB (ID)");
  auto tx = faze();
  const TZmena* klic = nullptr;
  for (const auto& t : tx->SL_Tab())
    for (const auto& o : t.Objekty)
      if (t.Tabulka == "GTabTestB" && o.Objekt == "ID") klic = &o.Zmeny.at(0);
  ASSERT_NE(klic, nullptr);
  EXPECT_EQ(klic->Text, "SMALLINT NOT NULL -> INT NOT NULL");
  const std::string jednotkaKlice =
      jednotka({"ALTER TABLE [GTabTestC] DROP CONSTRAINT [FK__GTabTestC__IDB]",
                "ALTER TABLE [GTabTestB] DROP CONSTRAINT [PK__GTabTestB__ID]",
                "ALTER TABLE GTabTestB ALTER COLUMN ID INT NOT NULL",
                "ALTER TABLE GTabTestB ADD CONSTRAINT PK__GTabTestB__ID PRIMARY "
                "KEY (ID)"});
  EXPECT_EQ(klic->Prikazy,
            (std::vector<std::string>{jednotkaKlice,
                                      "ALTER TABLE GTabTestC ADD CONSTRAINT FK__GTabTestC__IDB "
                                      "FOREIGN KEY (IDB) REFERENCES GTabTestB (ID)"}));
  EXPECT_EQ(tx->XSL(), (std::vector<std::string>{
                           // The referencing table's own column takes its foreign key along first; the
                           // other table's column changes once the key's unit dropped its foreign key.
                           jednotka({"ALTER TABLE [GTabTestA] DROP CONSTRAINT [FK__GTabTestA__IDB]",
                                     "ALTER TABLE GTabTestA ALTER COLUMN IDB INT NULL"}),
                           jednotkaKlice, "ALTER TABLE GTabTestC ALTER COLUMN IDB INT NULL",
                           "ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) "
                           "REFERENCES GTabTestB (ID)",
                           "ALTER TABLE GTabTestC ADD CONSTRAINT FK__GTabTestC__IDB FOREIGN KEY (IDB) "
                           "REFERENCES GTabTestB (ID)"}));
  ASSERT_TRUE(tx->Konec(revize));
  EXPECT_EQ(faze()->XSL(), std::vector<std::string>{});
  EXPECT_EQ(db.state().currentDatabase().table("GTabTestB")->column("ID")->type.name, "int");
  EXPECT_EQ(spojeni.Nepochopene(), std::vector<std::string>{});
}

// Before a statement that would destroy values the rows holding them are counted: the review shows the count,
// a silent installation keeps an unknown column and notes it in the journal, and refuses a change of a column
// the catalog needs rather than lose values. Without such rows nothing differs from the ordinary plan.
TEST_F(TabulkySync, StatementsThatWouldDestroyValuesShowTheRowsHoldingThemAndSilentModeKeepsTheValues) {
  struct Case {
    const char* name;
    const char* zmena;
    bool ticha;
    const char* tabulka;
    const char* objekt;
    std::string radek;                //!< the change line of the object; empty: none expected
    std::vector<std::string> skript;  //!< what the run plans
    std::string zurnal;               //!< the journal entry kind 1 written while planning; empty: none
    std::string chyba;                //!< the text the planning stops with; empty: it goes on
  } cases[] = {
      {"unknown_column_with_values_reviewed",
       "ALTER TABLE GTabTestB ADD Navic INT NULL\rUPDATE GTabTestB SET Navic=5",
       false,
       "GTabTestB",
       "Navic",
       "Atribut tohoto názvu v tabulce přebývá – hodnoty má řádků: 1",
       {"ALTER TABLE GTabTestB DROP COLUMN [Navic]"},
       "",
       ""},
      {"unknown_column_with_values_silent",
       "ALTER TABLE GTabTestB ADD Navic INT NULL\rUPDATE GTabTestB SET Navic=5",
       true,
       "GTabTestB",
       "Navic",
       "",
       {},
       "PlugVorkan62UniKaprolint - GTabTestB.Navic – hodnoty má řádků: 1, sloupec zůstává",
       ""},
      {"unknown_column_without_values_silent",
       "ALTER TABLE GTabTestB ADD Navic INT NULL",
       true,
       "GTabTestB",
       "Navic",
       "Atribut tohoto názvu v tabulce přebývá",
       {"ALTER TABLE GTabTestB DROP COLUMN [Navic]"},
       "",
       ""},
      {"shorter_text_with_a_longer_value_reviewed",
       "ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(60) NULL\r"
       "UPDATE GTabTestB SET Popis=N'123456789012345678901234567890123456789012345678901'",
       false,
       "GTabTestB",
       "Popis",
       "NVARCHAR(60) NULL -> NVARCHAR(50) NULL – hodnoty má řádků: 1",
       {"ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(50) NULL"},
       "",
       ""},
      {"shorter_text_whose_values_fit_silent",
       "ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(60) NULL\rUPDATE GTabTestB SET Popis=N'krátký'",
       true,
       "GTabTestB",
       "Popis",
       "NVARCHAR(60) NULL -> NVARCHAR(50) NULL",
       {"ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(50) NULL"},
       "",
       ""},
      {"shorter_text_with_a_longer_value_silent",
       "ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(60) NULL\r"
       "UPDATE GTabTestB SET Popis=N'123456789012345678901234567890123456789012345678901'",
       true,
       "GTabTestB",
       "Popis",
       "",
       {},
       "",
       "GTabTestB.Popis: NVARCHAR(60) NULL -> NVARCHAR(50) NULL nelze provést bez ztráty hodnot – hodnoty "
       "má řádků: 1."},
      {"text_into_national_text_keeps_every_value_silent",
       "ALTER TABLE GTabTestB ALTER COLUMN Popis VARCHAR(40) NULL\rUPDATE GTabTestB SET Popis='abc'",
       true,
       "GTabTestB",
       "Popis",
       "VARCHAR(40) NULL -> NVARCHAR(50) NULL",
       {"ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(50) NULL"},
       "",
       ""},
      {"converting_type_reviewed",
       "ALTER TABLE GTabTestB ALTER COLUMN Poradi NVARCHAR(10) NOT NULL",
       false,
       "GTabTestB",
       "Poradi",
       "NVARCHAR(10) NOT NULL -> INT NOT NULL – hodnoty má řádků: 1",
       {"ALTER TABLE GTabTestB ALTER COLUMN Poradi INT NOT NULL"},
       "",
       ""},
      {"narrower_whole_number_with_a_value_beyond_it_reviewed",
       "ALTER TABLE GTabTestC DROP COLUMN Dvojnasobek\rALTER TABLE GTabTestC ALTER COLUMN Pocet BIGINT NULL\r"
       "ALTER TABLE GTabTestC ADD Dvojnasobek AS Pocet*2\r"
       "INSERT INTO GTabTestC(ID, Kod, Pocet) VALUES (1, N'a', 5000000000)\r"
       "INSERT INTO GTabTestC(ID, Kod, Pocet) VALUES (2, N'b', -7)",
       false,
       "GTabTestC",
       "Pocet",
       "BIGINT NULL -> INT NULL – hodnoty má řádků: 1",
       {jednotka({"ALTER TABLE [GTabTestC] DROP COLUMN [Dvojnasobek]",
                  "ALTER TABLE GTabTestC ALTER COLUMN Pocet INT NULL",
                  "ALTER TABLE GTabTestC ADD Dvojnasobek AS Pocet*2"})},
       "",
       ""},
      {"narrower_whole_number_whose_values_fit_silent",
       "ALTER TABLE GTabTestC DROP COLUMN Dvojnasobek\rALTER TABLE GTabTestC ALTER COLUMN Pocet BIGINT NULL\r"
       "ALTER TABLE GTabTestC ADD Dvojnasobek AS Pocet*2\r"
       "INSERT INTO GTabTestC(ID, Kod, Pocet) VALUES (1, N'a', 2147483647)\r"
       "INSERT INTO GTabTestC(ID, Kod, Pocet) VALUES (2, N'b', -2147483648)",
       true,
       "GTabTestC",
       "Pocet",
       "BIGINT NULL -> INT NULL",
       {jednotka({"ALTER TABLE [GTabTestC] DROP COLUMN [Dvojnasobek]",
                  "ALTER TABLE GTabTestC ALTER COLUMN Pocet INT NULL",
                  "ALTER TABLE GTabTestC ADD Dvojnasobek AS Pocet*2"})},
       "",
       ""},
      {"narrower_scale_reviewed",
       "INSERT INTO GTabTestA(Kod, Mnozstvi) VALUES (N'a', 1.5)\rINSERT INTO GTabTestA(Kod, Mnozstvi) VALUES "
       "(N'b', 2)\r"
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Mnozstvi\r"
       "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Mnozstvi\rALTER TABLE GTabTestA DROP COLUMN "
       "Stav2\r"
       "ALTER TABLE GTabTestA ALTER COLUMN Mnozstvi NUMERIC(19,8) NOT NULL\r"
       "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 0.0 FOR Mnozstvi\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Mnozstvi CHECK (Mnozstvi > 0)\r"
       "UPDATE GTabTestA SET Mnozstvi=1.12345678 WHERE Mnozstvi=2",
       false,
       "GTabTestA",
       "Mnozstvi",
       "NUMERIC(19,8) NOT NULL -> NUMERIC(19,6) NOT NULL – hodnoty má řádků: 1",
       // The check and the computed column stand in the way of the change; the default of the same type does
       // not.
       {jednotka(
           {"ALTER TABLE [GTabTestA] DROP CONSTRAINT [CK__GTabTestA__Mnozstvi]",
            "ALTER TABLE [GTabTestA] DROP COLUMN [Stav2]",
            "ALTER TABLE GTabTestA ALTER COLUMN Mnozstvi NUMERIC(19,6) NOT NULL",
            "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))",
            "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Mnozstvi CHECK (Mnozstvi > 0)"})},
       "",
       ""},
      {"narrower_scale_whose_values_fit_silent",
       "INSERT INTO GTabTestA(Mnozstvi) VALUES (1.5)\r"
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Mnozstvi\r"
       "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Mnozstvi\rALTER TABLE GTabTestA DROP COLUMN "
       "Stav2\r"
       "ALTER TABLE GTabTestA ALTER COLUMN Mnozstvi NUMERIC(19,8) NOT NULL\r"
       "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 0.0 FOR Mnozstvi\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Mnozstvi CHECK (Mnozstvi > 0)",
       true,
       "GTabTestA",
       "Mnozstvi",
       "NUMERIC(19,8) NOT NULL -> NUMERIC(19,6) NOT NULL",
       {jednotka(
           {"ALTER TABLE [GTabTestA] DROP CONSTRAINT [CK__GTabTestA__Mnozstvi]",
            "ALTER TABLE [GTabTestA] DROP COLUMN [Stav2]",
            "ALTER TABLE GTabTestA ALTER COLUMN Mnozstvi NUMERIC(19,6) NOT NULL",
            "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))",
            "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Mnozstvi CHECK (Mnozstvi > 0)"})},
       "",
       ""},
      {"regular_column_with_values_becomes_computed_silent",
       "ALTER TABLE GTabTestC DROP COLUMN Stav\rALTER TABLE GTabTestC ADD Stav INT NULL\r"
       "INSERT INTO GTabTestC(ID, Priznak, Kod, Stav) VALUES (1, 0, N'a', 4)",
       true,
       "GTabTestC",
       "Stav",
       "",
       {},
       "",
       "GTabTestC.Stav: Změna počítaného atributu Stav -> Stav (smazání) nelze provést bez ztráty hodnot – "
       "hodnoty má řádků: 1."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.state() = host::SimDatabase().state();
    k.Ticha = false;
    instaluj();
    db.setup(c.zmena);
    db.state().journal.clear();
    k.Ticha = c.ticha;
    std::unique_ptr<Tx> tx;
    if (!c.chyba.empty()) {
      try {
        faze();
        ADD_FAILURE() << "the planning went on";
      } catch (const EPlgChyba& e) {
        EXPECT_EQ(std::string(e.what()), c.chyba);
      }
      continue;
    }
    tx = faze();
    std::string radek;
    for (const auto& t : tx->SL_Tab())
      for (const auto& o : t.Objekty)
        if (t.Tabulka == c.tabulka && o.Objekt == c.objekt && !o.Zmeny.empty()) radek = o.Zmeny.front().Text;
    EXPECT_EQ(radek, c.radek);
    EXPECT_EQ(tx->XSL(), c.skript);
    ASSERT_EQ(db.state().journal.size(), c.zurnal.empty() ? 0u : 1u);
    if (!c.zurnal.empty()) {
      EXPECT_EQ(db.state().journal[0].kind, 1);
      EXPECT_EQ(db.state().journal[0].text, c.zurnal);
    }
    // What the review shows with a count is for the person to decide on; the rest runs.
    if (c.radek.find("hodnoty má řádků") == std::string::npos) {
      ASSERT_TRUE(tx->Konec(revize));
    }
  }
  EXPECT_EQ(spojeni.Nepochopene(), std::vector<std::string>{});
}

TEST_F(TabulkySync, NotNullTextColumnWithoutDefaultAddedToATableWithRowsLeavesNoTemporaryDefaultBehind) {
  instaluj();
  // GTabTestC gets no row from the installation, so one is inserted; only existing rows make a NOT
  // NULL column without a default impossible to add directly. The earlier INT case uses 0 as the
  // temporary value, this one has to choose an empty text.
  db.setup("INSERT INTO GTabTestC(ID, Kod) VALUES (1, N'a')\rALTER TABLE GTabTestC DROP COLUMN Kod");
  // Adding the column with its temporary default and dropping that default form a single statement
  // of the plan. They share a transaction, so there is no moment at which a failure could keep the
  // first without the second.
  EXPECT_EQ(srovnej(),
            std::vector<std::string>{"SET XACT_ABORT ON\rBEGIN TRANSACTION\r"
                                     "ALTER TABLE GTabTestC ADD Kod NVARCHAR(10) NOT NULL "
                                     "CONSTRAINT DF__GTabTestC____OrbenoPom DEFAULT ''\r"
                                     "ALTER TABLE GTabTestC DROP CONSTRAINT DF__GTabTestC____OrbenoPom\r"
                                     "COMMIT TRANSACTION\rSET XACT_ABORT OFF"});
  const host::SimTable* c = db.state().currentDatabase().table("GTabTestC");
  ASSERT_NE(c->column("Kod"), nullptr);
  EXPECT_EQ(c->rows.at(0).at(static_cast<std::size_t>(c->columnIndex("Kod"))).toUtf8(), "");
  // The loop variable k hides the fixture's context of the same name; inside this loop it is a
  // constraint. The search is for a part of the name, as the table name is built into the rest.
  for (const auto& k : c->constraints) EXPECT_EQ(k.name.find("OrbenoPom"), std::string::npos) << k.name;

  // Cut between the two, the column does not stay with its temporary default: neither does.
  db.setup("ALTER TABLE GTabTestC DROP COLUMN Kod");
  // The pattern matches the second half of the batch, so the error strikes after the column has
  // been added. Had it matched the ADD, nothing would have needed undoing and the check below
  // would prove nothing.
  db.failMatching("DROP CONSTRAINT DF__GTabTestC____OrbenoPom",
                  host::SqlError(1205, 13, "Transaction was deadlocked."));
  auto tx = faze();
  try {
    // Planning above only reads and does not meet the failing statement; the error arises here.
    // The server's message must arrive unchanged as the text of EPlgChyba.
    tx->Konec(revize);
    ADD_FAILURE() << "the cut went unnoticed";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Transaction was deadlocked.");
  }
  // Looked up again, because the run has changed the database since the pointer was taken and the
  // old one need not be valid any more.
  c = db.state().currentDatabase().table("GTabTestC");
  EXPECT_EQ(c->column("Kod"), nullptr);
  for (const auto& k : c->constraints) EXPECT_EQ(k.name.find("OrbenoPom"), std::string::npos) << k.name;
  EXPECT_EQ(spojeni.Nepochopene(), std::vector<std::string>{});
}

// The line texts of the review, written out from the message table, each met by the drift that produces it.
TEST_F(TabulkySync, ChangeLinesCarryTheirMessageTexts) {
  struct Case {
    const char* name;
    const char* zmena;
    const char* tabulka;
    const char* objekt;
    // The full list of lines for the one object, in order. Most drifts give a single line; a
    // changed computed column gives three (drop, add, code in the database) and a changed default
    // gives two, matching the statements that can be unchecked separately.
    std::vector<std::string> radky;
  } cases[] = {
      {"142_missing_column",
       "ALTER TABLE GTabTestB DROP COLUMN Popis",
       "GTabTestB",
       "Popis",
       {"Atribut tohoto názvu v tabulce chybí"}},
      {"141_missing_computed_column",
       "ALTER TABLE GTabTestA DROP COLUMN Stav2",
       "GTabTestA",
       "Stav2",
       {"Počítaný atribut tohoto názvu v tabulce chybí"}},
      {"146_superfluous_column",
       "ALTER TABLE GTabTestB ADD Navic INT NULL",
       "GTabTestB",
       "Navic",
       {"Atribut tohoto názvu v tabulce přebývá"}},
      {"type_change",
       "ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(40) NULL",
       "GTabTestB",
       "Popis",
       {"NVARCHAR(40) NULL -> NVARCHAR(50) NULL"}},
      {"143_144_145_computed_change",
       "ALTER TABLE GTabTestA DROP COLUMN Stav2\rALTER TABLE GTabTestA ADD Stav2 AS convert(int, 7)",
       "GTabTestA",
       "Stav2",
       {"Změna počítaného atributu Stav2 -> Stav2 (smazání)",
        "Změna počítaného atributu Stav2 -> Stav2 (přidání)",
        "Změna počítaného atributu Stav2 -> Stav2 (kód v DB)"}},
      {"140_superfluous_constraint",
       "ALTER TABLE GTabTestB ADD CONSTRAINT CK__GTabTestB__Poradi CHECK (Poradi > 0)",
       "GTabTestB",
       "CK__GTabTestB__Poradi",
       {"Omezení tohoto názvu v databázi přebývá"}},
      {"148_missing_constraint",
       "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Nazev",
       "GTabTestA",
       "DF__GTabTestA__Nazev",
       {"Omezení tohoto názvu v databázi chybí"}},
      {"149_150_changed_constraint",
       "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Mnozstvi\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 1.0 FOR Mnozstvi",
       "GTabTestA",
       "DF__GTabTestA__Mnozstvi",
       {"Omezení tohoto názvu se v databázi změnilo",
        "Omezení tohoto názvu se v databázi změnilo (kód v DB)"}},
      {"151_disabled_check",
       "ALTER TABLE GTabTestA NOCHECK CONSTRAINT CK__GTabTestA__Stav",
       "GTabTestA",
       "CK__GTabTestA__Stav",
       {"Omezení je v databází vypnuto"}},
      {"147_disabled_foreign_key",
       "ALTER TABLE GTabTestA NOCHECK CONSTRAINT FK__GTabTestA__IDB",
       "GTabTestA",
       "FK__GTabTestA__IDB",
       {"Omezení je v databází vypnuto"}},
      {"17_missing_index",
       "DROP INDEX GTabTestC.IX__GTabTestC__IDDoklad",
       "GTabTestC",
       "IX__GTabTestC__IDDoklad",
       {"Index v databázi chybí"}},
      {"16_changed_index",
       "DROP INDEX GTabTestC.IX__GTabTestC__IDDoklad\rCREATE INDEX IX__GTabTestC__IDDoklad ON GTabTestC "
       "(Pocet)",
       "GTabTestC",
       "IX__GTabTestC__IDDoklad",
       {"Index se v databázi změnil"}},
      {"162_renamed_index",
       "EXEC sp_rename 'GTabTestC.IX__GTabTestC__IDDoklad', 'IX_stary', 'INDEX'",
       "GTabTestC",
       "IX__GTabTestC__IDDoklad",
       {"Index je v databázi přejmenován"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.state() = host::SimDatabase().state();
    instaluj();
    db.setup(c.zmena);
    // The plan is only read here and never run, as the texts are complete once the steps have
    // finished.
    auto tx = faze();
    // Gathers every line of the object, so a surplus line fails the case as well as a missing one.
    // Lines of other objects touched by the same drift are ignored.
    std::vector<std::string> radky;
    for (const auto& t : tx->SL_Tab())
      for (const auto& o : t.Objekty)
        if (t.Tabulka == c.tabulka && o.Objekt == c.objekt)
          for (const auto& z : o.Zmeny) radky.push_back(z.Text);
    EXPECT_EQ(radky, c.radky);
  }
}

// One run where a type change meets constraints that go and come back, a changed default, drops of another
// table and a missing foreign key: each statement where the server can run it, and the change line of the
// type holds its whole sequence, so that unchecking it leaves exactly the rest.
TEST_F(TabulkySync, CombinedRunOrdersTheAlterColumnAmongConstraintDropsAndReAdds) {
  instaluj();
  db.setup(
      "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Mnozstvi\r"
      "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Mnozstvi\rALTER TABLE GTabTestA DROP COLUMN "
      "Stav2\r"
      "ALTER TABLE GTabTestA ALTER COLUMN Mnozstvi NUMERIC(19,2) NOT NULL\r"
      "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))\r"
      "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Mnozstvi CHECK (Mnozstvi > 0)\r"
      "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 1.0 FOR Mnozstvi\r"
      "ALTER TABLE GTabTestA DROP CONSTRAINT FK__GTabTestA__IDB\r"
      "ALTER TABLE GTabTestB ADD CONSTRAINT CK__GTabTestB__Poradi CHECK (Poradi > 0)\r"
      "ALTER TABLE GTabTestB ADD Navic INT NULL");
  const std::vector<std::string> sekvence = {
      "ALTER TABLE [GTabTestA] DROP CONSTRAINT [CK__GTabTestA__Mnozstvi]",
      "ALTER TABLE [GTabTestA] DROP COLUMN [Stav2]",
      "ALTER TABLE GTabTestA ALTER COLUMN Mnozstvi NUMERIC(19,6) NOT NULL",
      "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))",
      "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Mnozstvi CHECK (Mnozstvi > 0)",
  };
  const std::vector<std::string> zbytek = {
      // Drops of the head, the later discovery first.
      "ALTER TABLE [GTabTestB] DROP CONSTRAINT [CK__GTabTestB__Poradi]",
      "ALTER TABLE GTabTestB DROP COLUMN [Navic]",
      // Changes and additions in the order of discovery, after the type change's unit.
      "SET XACT_ABORT ON\rBEGIN TRANSACTION\rALTER TABLE GTabTestA DROP CONSTRAINT "
      "[DF__GTabTestA__Mnozstvi]\r"
      "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 0.0 FOR Mnozstvi\r"
      "COMMIT TRANSACTION\rSET XACT_ABORT OFF",
      "ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB (ID)",
  };
  auto tx = faze();
  EXPECT_EQ(tx->XSL(),
            (std::vector<std::string>{zbytek[0], zbytek[1], jednotka(sekvence), zbytek[2], zbytek[3]}));
  TRevize r = RevizeZTx(*tx);
  const TZmena* zmenaTypu = nullptr;
  for (const auto& t : r.Tabulky)
    for (const auto& o : t.Objekty)
      for (const auto& z : o.Zmeny)
        if (z.Text == "NUMERIC(19,2) NOT NULL -> NUMERIC(19,6) NOT NULL") zmenaTypu = &z;
  ASSERT_NE(zmenaTypu, nullptr);
  EXPECT_EQ(zmenaTypu->Prikazy, std::vector<std::string>{jednotka(sekvence)});
  r.Odskrtnute.push_back(zmenaTypu);
  EXPECT_EQ(SkriptKeSpusteni(r), zbytek);

  // Run whole, it converges.
  ASSERT_TRUE(tx->Konec(revize));
  EXPECT_EQ(faze()->XSL(), std::vector<std::string>{});
  EXPECT_EQ(spojeni.Nepochopene(), std::vector<std::string>{});
}

// Servers before version 9 store checks with blanks around the operators and without parentheses around
// constants; the IN list is then looked for as "[C] = ". From version 9 on (9 included) defaults and checks
// compare in the normalised form.
TEST_F(TabulkySync, ChecksCompareInTheFormsOfServersBeforeVersion9) {
  instaluj();
  struct Case {
    const char* name;
    int verze;
    const char* jmeno;
    const char* vyraz;
    bool zmena;
  } cases[] = {
      {"in_list_old_form", 0x08000000, "CK__GTabTestA__Stav", "([Stav] = 2 or [Stav] = 0 or [Stav] = 1)",
       false},
      {"in_list_old_form_lacks_a_value", 0x08000000, "CK__GTabTestA__Stav", "([Stav] = 0 or [Stav] = 1)",
       true},
      {"in_list_old_form_on_a_new_server", 0x09000000, "CK__GTabTestA__Stav",
       "([Stav] = 2 or [Stav] = 0 or [Stav] = 1)", true},
      {"in_list_new_form_on_an_old_server", 0x08000000, "CK__GTabTestA__Stav",
       "([Stav]=(2) OR [Stav]=(1) OR [Stav]=(0))", true},
      {"comparison_old_form", 0x08000000, "CK__GTabTestA__Mnozstvi", "([Mnozstvi] > 0)", false},
      {"comparison_other_constant", 0x08000000, "CK__GTabTestA__Mnozstvi", "([Mnozstvi] > 1)", true},
      {"between_old_form", 0x08000000, "CK__GTabTestA__Procento", "([Procento] >= 1 and [Procento] <= 5)",
       false},
      {"between_other_bound", 0x08000000, "CK__GTabTestA__Procento", "([Procento] >= 1 and [Procento] <= 6)",
       true},
      // Version 9 itself already stores and compares the normalised forms.
      {"between_new_form_on_version_9", 0x09000000, "CK__GTabTestA__Procento",
       "([Procento]>=(1) AND [Procento]<=(5))", false},
      {"default_new_form_on_version_9", 0x09000000, "DF__GTabTestA__Mnozstvi", "((0.0))", false},
      {"default_new_form_on_an_old_server", 0x08000000, "DF__GTabTestA__Mnozstvi", "((0.0))", true},
  };
  const std::vector<TPomConstraint> cteno = CtiDefaultyAChecky(k);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TPomConstraint> databaze = cteno;
    bool nalezeno = false;
    for (auto& x : databaze)
      if (x.Jmeno == c.jmeno) {
        x.FVyraz = c.vyraz;
        nalezeno = true;
      }
    ASSERT_TRUE(nalezeno);
    k.VerzeServeru = c.verze;
    Tx tx(k);
    tx.KontrolujDefaultyChecky(databaze);
    std::vector<std::string> radky;
    for (const auto& t : tx.SL_Tab())
      for (const auto& o : t.Objekty)
        for (const auto& z : o.Zmeny)
          if (o.Objekt == c.jmeno) radky.push_back(o.Objekt + ": " + z.Text);
    std::vector<std::string> ocekavano;
    if (c.zmena)
      ocekavano = {std::string(c.jmeno) + ": Omezení tohoto názvu se v databázi změnilo",
                   std::string(c.jmeno) + ": Omezení tohoto názvu se v databázi změnilo (kód v DB)"};
    EXPECT_EQ(radky, ocekavano);
  }
}

// A computed column cannot be altered: one the server reports with another type than the catalog gives is
// dropped and added again, and what uses it goes and comes back around that.
TEST_F(TabulkySync, ComputedColumnOfAnotherTypeIsDroppedAndAddedNeverAltered) {
  instaluj();
  Tx tx(k);
  tx.SetTabulka(static_cast<TplgTabulka>(3));
  // Only this column is handed over: the table is not finished, so nothing else is reported missing.
  tx.Kontrola("IDMain", "bigint", false, true, "19", "19", "0", "(isnull([IDNad],[IDPod]))", true);
  EXPECT_EQ(tx.XSL(), (std::vector<std::string>{
                          "DROP INDEX [GTabTestC].[IX__GTabTestC__IDMain]",
                          "ALTER TABLE GTabTestC DROP COLUMN IDMain",
                          "ALTER TABLE GTabTestC ADD IDMain AS ISNULL([IDNad], [IDPod])",
                          " CREATE NONCLUSTERED INDEX IX__GTabTestC__IDMain ON GTabTestC (IDMain)",
                      }));
  ASSERT_EQ(tx.SL_Tab().size(), 1u);
  std::vector<std::string> radky;
  for (const auto& o : tx.SL_Tab()[0].Objekty)
    for (const auto& z : o.Zmeny) radky.push_back(z.Text);
  EXPECT_EQ(radky, (std::vector<std::string>{"Změna počítaného atributu IDMain -> IDMain (smazání)",
                                             "Změna počítaného atributu IDMain -> IDMain (přidání)",
                                             "Změna počítaného atributu IDMain -> IDMain (kód v DB)"}));
  // The server's expression is for the review to show; the line runs nothing.
  const TZmena& kodVDB = tx.SL_Tab()[0].Objekty.back().Zmeny.back();
  EXPECT_EQ(kodVDB.Prikazy, std::vector<std::string>{});
  EXPECT_EQ(kodVDB.Ukazka, "/* ALTER TABLE GTabTestC ADD IDMain AS (isnull([IDNad],[IDPod])) */");
}

// With the tables in another database the journal entry still goes to the current one, and the reading goes
// on in the database under test.
TEST_F(TabulkySync, SilentJournalEntryOfAnotherDatabaseIsWrittenInTheCurrentOne) {
  instaluj();
  db.addDatabase("Hlavni");
  db.setup("ALTER TABLE GTabTestB ADD Navic INT NULL\rUPDATE GTabTestB SET Navic=1");
  db.state().journal.clear();
  k.Ticha = true;
  auto tx = std::make_unique<Tx>(k);
  tx->SetAktDB("Hlavni");
  tx->SetPrepinat(true);
  KrokSloupce(k, *tx);
  ASSERT_EQ(db.state().journal.size(), 1u);
  EXPECT_EQ(db.state().journal[0].text,
            "PlugVorkan62UniKaprolint - GTabTestB.Navic – hodnoty má řádků: 1, sloupec zůstává");
  std::vector<std::string> spusteno;
  for (const auto& e : transcript.ofOp("SpustSQL")) spusteno.push_back(e["args"][0].get<std::string>());
  ASSERT_GE(spusteno.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(spusteno.end() - 3, spusteno.end()),
            (std::vector<std::string>{
                "USE [Hlavni]",
                "EXEC dbo.hp_ZapisDoZurnalu 1,77,N'PlugVorkan62UniKaprolint - GTabTestB.Navic – hodnoty má "
                "řádků: 1, sloupec zůstává'",
                "USE [Orbeno]"}));
  EXPECT_EQ(db.state().current, "Orbeno");
}
