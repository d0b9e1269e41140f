// The table synchronizer against the simulated database: a fresh installation, then each kind of
// difference, each converging in one run.
#include <gtest/gtest.h>

#include "HostSession.h"
#include "SimDatabase.h"
#include "plgFatal.h"
#include "plgKroky.h"
#include "plgTabulkySync.h"

namespace {

TplgAtributTabulky atr(const char* jmeno, TplgTypAtributu typ, TplgNULL n = nNOTNULL, std::uint16_t delka = 0) {
  TplgAtributTabulky a;
  a.JmenoSys = jmeno;
  a.Typ = typ;
  a.NULL_ = n;
  a.Delka = delka;
  return a;
}

// Two tables that show every kind of column and constraint the synchronizer compares.
void naplnKatalog(TplgKatalog& k) {
  k.Tabulky.resize(3);
  TplgTabulkaDef a;
  a.SelfIdent = 1;
  a.JmenoSys = "GTabTestA";
  a.Atributy.push_back(atr("ID", taIdentity));
  a.Atributy.back().PK_UQ = puPrimaryKey;
  a.Atributy.push_back(atr("Kod", taNVarChar, nNULL, 10));
  a.Atributy.back().PK_UQ = puUnique;
  a.Atributy.push_back(atr("Nazev", taNVarChar, nNOTNULL, 30));
  a.Atributy.back().ServerDEFAULT = "''";
  a.Atributy.push_back(atr("Mnozstvi", taNumeric_19_6));
  a.Atributy.back().ServerDEFAULT = "0.0";
  a.Atributy.back().CHECK = "> 0";
  a.Atributy.push_back(atr("Stav", taInt, nNULL));
  a.Atributy.back().CHECK = "IN (0,1,2)";
  a.Atributy.push_back(atr("Procento", taInt, nNULL));
  a.Atributy.back().CHECK = "BETWEEN 1 AND 5";
  a.Atributy.push_back(atr("DatPorizeni", taDateTime));
  a.Atributy.back().ServerDEFAULT = "GETDATE()";
  a.Atributy.push_back(atr("Stav2", taInt, nNULL));
  a.Atributy.back().Pocitany = "convert(int, (case when Mnozstvi>=1 then 2 else 0 end))";
  a.Atributy.push_back(atr("IDB", taInt, nNULL));
  a.Atributy.back().ForeignKey = "GTabTestB(ID)";
  a.Atributy.push_back(atr("Pomocny", taInt, nNULL));
  a.Atributy.back().DalsiVlastnosti = plgAtrNeniVTabulce;
  a.Constraints.push_back({"", coIndex, "Nazev,Stav", "", "", "", ""});
  k.Tabulky[1] = a;

  TplgTabulkaDef b;
  b.SelfIdent = 2;
  b.JmenoSys = "GTabTestB";
  b.Atributy.push_back(atr("ID", taInt));
  b.Atributy.back().PK_UQ = puPrimaryKey;
  b.Atributy.push_back(atr("Popis", taNVarChar, nNULL, 50));
  b.Atributy.push_back(atr("Poradi", taInt));
  b.AfterCreateTable = "INSERT INTO GTabTestB(ID, Poradi) VALUES (0, 1)";
  k.Tabulky[2] = b;
}

struct Revize : IRevizeSkriptu {
  bool odpoved = true;
  std::vector<TRevize> videne;
  bool Potvrd(TRevize& r) override {
    videne.push_back(r);
    return odpoved;
  }
};

struct TabulkySync : ::testing::Test {
  host::SimDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  com::ComPtr<host::HostSession> session = host::HostSession::create({}, db, transcript, answers);
  TplgKatalog katalog;
  TKontextInstalace k{TOrbeno(session.get()), katalog};
  Revize revize;

  TabulkySync() {
    naplnKatalog(katalog);
    katalog.PripravStrukturu();
    RozvinConstraints(katalog);
    k.FAktDB = k.FTestDB = "Orbeno";
    k.VerzeServeru = 0x0B000BB8;
  }

  //! Phase 1 without step 3 and the triggers: the collected statements.
  std::unique_ptr<Tx> faze() {
    auto tx = std::make_unique<Tx>(k);
    KrokSloupce(k, *tx);
    KrokKlice(k, *tx);
    KrokDefaultyAChecky(k, *tx);
    KrokCiziKlice(k, *tx);
    KrokIndexy(k, *tx);
    return tx;
  }

  void instaluj() {
    ASSERT_TRUE(KrokChybejiciTabulky(k, revize));
    auto tx = faze();
    ASSERT_TRUE(tx->Konec(revize));
  }

  //! After a change made behind the plug-in's back: the statements of one run, which then leave nothing to do.
  std::vector<std::string> srovnej() {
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
  ASSERT_TRUE(KrokChybejiciTabulky(k, revize));
  ASSERT_EQ(revize.videne.size(), 1u);
  const TRevize& r = revize.videne[0];
  EXPECT_EQ(r.Text, "Byla detekována změna struktury.\rUvedené tabulky v databázi chybí.");
  ASSERT_EQ(r.Tabulky.size(), 2u);
  EXPECT_EQ(r.Tabulky[0].Tabulka, "GTabTestA");
  ASSERT_EQ(r.Skript.size(), 3u);
  EXPECT_EQ(r.Skript[0],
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
            "CONSTRAINT CK__GTabTestA__Procento CHECK(Procento BETWEEN 1 AND 5))");
  EXPECT_EQ(r.Skript[1],
            "CREATE TABLE dbo.GTabTestB(\r\nID INT NOT NULL,\r\nPopis NVARCHAR(50) NULL,\r\nPoradi INT NOT NULL,\r\n"
            "CONSTRAINT PK__GTabTestB__ID PRIMARY KEY(ID))");
  EXPECT_EQ(r.Skript[2], "INSERT INTO GTabTestB(ID, Poradi) VALUES (0, 1)");

  auto tx = faze();
  EXPECT_EQ(tx->XSL(), (std::vector<std::string>{
                           "ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB (ID)",
                           " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)"}));
  ASSERT_TRUE(tx->Konec(revize));

  // Read back, the same catalog yields no statement at all.
  EXPECT_TRUE(KrokChybejiciTabulky(k, revize));
  EXPECT_EQ(faze()->XSL(), std::vector<std::string>{});
}

TEST_F(TabulkySync, DecliningTheMissingTablesFailsTheStepAndCreatesNothing) {
  revize.odpoved = false;
  EXPECT_FALSE(KrokChybejiciTabulky(k, revize));
  EXPECT_EQ(db.execute("SELECT name FROM sysobjects WHERE name IN(N'GTabTestA') AND xtype='U'").resultSets[0].rows.size(), 0u);
}

TEST_F(TabulkySync, EachKindOfDifferenceYieldsItsStatementsAndConverges) {
  struct Case {
    const char* name;
    const char* zmena;
    std::vector<std::string> skript;
  } cases[] = {
      {"missing_column", "ALTER TABLE GTabTestB DROP COLUMN Popis", {"ALTER TABLE GTabTestB ADD Popis NVARCHAR(50) NULL"}},
      {"missing_not_null_int_on_a_table_with_rows", "ALTER TABLE GTabTestB DROP COLUMN Poradi",
       {"ALTER TABLE GTabTestB ADD Poradi INT NOT NULL CONSTRAINT DF__GTabTestB____OrbenoPom DEFAULT 0\r"
        "ALTER TABLE GTabTestB DROP CONSTRAINT DF__GTabTestB____OrbenoPom"}},
      {"missing_column_with_its_default",
       "DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\rALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Nazev\r"
       "ALTER TABLE GTabTestA DROP COLUMN Nazev",
       // The default comes with the column; the defaults step does not add it a second time.
       {"ALTER TABLE GTabTestA ADD Nazev NVARCHAR(30) NOT NULL CONSTRAINT DF__GTabTestA__Nazev DEFAULT ''",
        " CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)"}},
      {"superfluous_column", "ALTER TABLE GTabTestB ADD Navic INT NULL", {"ALTER TABLE GTabTestB DROP COLUMN Navic"}},
      {"other_type", "ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(40) NULL",
       {"ALTER TABLE GTabTestB ALTER COLUMN Popis NVARCHAR(50) NULL"}},
      {"computed_became_regular",
       "ALTER TABLE GTabTestA DROP COLUMN Stav2\rALTER TABLE GTabTestA ADD Stav2 INT NULL",
       {"ALTER TABLE GTabTestA DROP COLUMN Stav2",
        "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))",
        "/* ALTER TABLE GTabTestA ADD Stav2 AS  */"}},
      {"computed_expression_changed",
       "ALTER TABLE GTabTestA DROP COLUMN Stav2\rALTER TABLE GTabTestA ADD Stav2 AS convert(int, 7)",
       {"ALTER TABLE GTabTestA DROP COLUMN Stav2",
        "ALTER TABLE GTabTestA ADD Stav2 AS convert(int, (case when Mnozstvi>=1 then 2 else 0 end))",
        "/* ALTER TABLE GTabTestA ADD Stav2 AS (CONVERT([int],(7),(0))) */"}},
      {"disabled_check", "ALTER TABLE GTabTestA NOCHECK CONSTRAINT CK__GTabTestA__Stav",
       {"ALTER TABLE GTabTestA WITH CHECK CHECK CONSTRAINT CK__GTabTestA__Stav"}},
      {"in_list_in_another_order",
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Stav\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (2,0,1))",
       {}},
      {"in_list_lacks_a_value",
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Stav\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (0,1))",
       {"ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Stav \r"
        "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (Stav IN (0,1,2))",
        "/* ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Stav CHECK (([Stav]=(1) OR [Stav]=(0))) */"}},
      {"between_changed",
       "ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Procento\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Procento CHECK (Procento BETWEEN 1 AND 6)",
       {"ALTER TABLE GTabTestA DROP CONSTRAINT CK__GTabTestA__Procento \r"
        "ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Procento CHECK (Procento BETWEEN 1 AND 5)",
        "/* ALTER TABLE GTabTestA ADD CONSTRAINT CK__GTabTestA__Procento CHECK (([Procento]>=(1) AND [Procento]<=(6))) */"}},
      {"default_changed",
       "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Mnozstvi\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 1.0 FOR Mnozstvi",
       {"ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Mnozstvi \r"
        "ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT 0.0 FOR Mnozstvi",
        "/* ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Mnozstvi DEFAULT ((1.0)) FOR Mnozstvi */"}},
      {"missing_default", "ALTER TABLE GTabTestA DROP CONSTRAINT DF__GTabTestA__Nazev",
       {"ALTER TABLE GTabTestA ADD CONSTRAINT DF__GTabTestA__Nazev DEFAULT '' FOR Nazev"}},
      {"superfluous_constraint", "ALTER TABLE GTabTestB ADD CONSTRAINT CK__GTabTestB__Poradi CHECK (Poradi > 0)",
       {"ALTER TABLE GTabTestB DROP CONSTRAINT CK__GTabTestB__Poradi"}},
      {"missing_unique_key", "ALTER TABLE GTabTestA DROP CONSTRAINT UQ__GTabTestA__Kod",
       {"ALTER TABLE GTabTestA ADD CONSTRAINT UQ__GTabTestA__Kod UNIQUE (Kod)"}},
      {"missing_foreign_key", "ALTER TABLE GTabTestA DROP CONSTRAINT FK__GTabTestA__IDB",
       {"ALTER TABLE GTabTestA ADD CONSTRAINT FK__GTabTestA__IDB FOREIGN KEY (IDB) REFERENCES GTabTestB (ID)"}},
      {"disabled_foreign_key", "ALTER TABLE GTabTestA NOCHECK CONSTRAINT FK__GTabTestA__IDB",
       {"ALTER TABLE GTabTestA WITH CHECK CHECK CONSTRAINT FK__GTabTestA__IDB"}},
      {"renamed_index", "EXEC sp_rename 'GTabTestA.IX__GTabTestA__Nazev__Stav', 'IX_stary', 'INDEX'",
       {"EXEC sp_rename N'GTabTestA.IX_stary', N'IX__GTabTestA__Nazev__Stav', 'INDEX' "}},
      {"index_of_other_columns",
       "DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\rCREATE INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev)",
       {"DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON "
        "GTabTestA (Nazev,Stav)"}},
      {"clustered_flag_changed",
       "ALTER TABLE GTabTestA DROP CONSTRAINT PK__GTabTestA__ID\r"
       "ALTER TABLE GTabTestA ADD CONSTRAINT PK__GTabTestA__ID PRIMARY KEY NONCLUSTERED (ID)\r"
       "DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav\r"
       "CREATE CLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON GTabTestA (Nazev,Stav)",
       {"DROP INDEX GTabTestA.IX__GTabTestA__Nazev__Stav CREATE NONCLUSTERED INDEX IX__GTabTestA__Nazev__Stav ON "
        "GTabTestA (Nazev,Stav)"}},
      {"foreign_index_stays", "CREATE INDEX IX_cizi ON GTabTestA (Kod)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.state() = host::SimDatabase().state();
    instaluj();
    db.setup(c.zmena);
    EXPECT_EQ(srovnej(), c.skript);
  }
}
