// The simulated server keeps the host's registrations: the registration statements of browses (views,
// folders, commands), external attributes, external actions, relations, folder order, messages and the tool
// group, run with the server's behaviour; and the host procedures they call.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

using com::Variant;
using host::BatchResult;
using host::SimDatabase;
using host::SqlError;

// A T-SQL expression, not a value: it is pasted unquoted into a batch and the server adds the
// login name, so the stored text reads "PlugVorkan62UniKaprolint (sa)".
const std::string kAutor = "N'PlugVorkan62UniKaprolint'+N' ('+SUSER_SNAME()+N')'";
// Carries its own N'...' and so goes into SQL as it stands, unlike the two GUIDs below, which are
// bare text that akce() quotes.
const std::string kSkupina = "N'Vorkan WMS'";
// Written in upper case because the tests compare it as text with the GUID read back from its
// BINARY(16) form.
const std::string kGuidNovy = "2F1C3B9E-7D4A-4C1E-9B8F-0A6D5E4C3B21";
const std::string kGuidSmazat = "8A7B6C5D-4E3F-4A1B-8C9D-0E1F2A3B4C5D";

// Every batch a test sends goes to the grammar check when the test ends; one that the server must refuse
// for its syntax is sent with `unchecked`.
struct SimRegistrace : sim_test::SimPrikazy {
  // Leaves the batch out of `sent`, the list TearDown checks. It runs on the same database, so its
  // effects remain for later batches and a SqlError reaches the caller.
  BatchResult unchecked(const std::string& sql) { return db.execute(sql); }
};

// --- the registration text of an action set: one action ---
struct Akce {
  // Both are plain text that akce() puts between quotes without doubling apostrophes, so neither
  // may contain one.
  std::string guid, popis;
  // SQL text. NULL keeps the stored key when the row is updated and gives 0 when it is inserted; a
  // number such as 46 is written in both cases.
  std::string hotKey = "NULL";
  int poradi = 1;
  // The leading comma and the closing \r are needed, because the text is spliced between the last
  // SET item and WHERE. Left empty, an update does not touch the stored Parametry.
  std::string parametryUpdate;  // ",Parametry=N'...'\r" for actions whose parameters are always written
  // A complete literal used by the INSERT branch alone, so it sets the starting value of a new
  // action and nothing later.
  std::string parametryInsert = "N''";
};

// Returns a fragment, not a batch: the caller must declare @GUID, @Cislo, @DatPorizeni and @Autor,
// set all but @GUID, open the transaction and supply the label CHYBAROLLBACK. The text begins with
// \r and ends without one, so several actions can be joined directly.
std::string akce(const Akce& a) {
  const std::string g = "N'" + a.guid + "'";
  const std::string popis = "N'" + a.popis + "'";
  const std::string up = "N'PlugVorkan62UniKaprolint.TPluginObject'";
  // The GUID alone decides between UPDATE and INSERT, so a repeated run keeps the row and its ID.
  // The @@ERROR test must follow directly, since the next statement would reset the value.
  return "\rSET @GUID = CAST(CAST(" + g +
         " AS uniqueidentifier) AS BINARY(16))\rIF EXISTS(SELECT*FROM TabExtKom WHERE GUID = "
         "@GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\rPopis=" +
         popis + ",\rUP=" + up + ",\rParamOb=0,\rHotKey=ISNULL(" + a.hotKey +
         ",HotKey),\rSkupina=" + kSkupina +
         ",\rNazevPodmenu=N'',\rPoradiVPodmenu=" + std::to_string(a.poradi) +
         ",\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rNapoveda=N'" + a.popis + " záznamu',\rVerejnaAkce=1\r" +
         a.parametryUpdate +
         "WHERE GUID = @GUID\rELSE\rINSERT "
         "TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\rSkupina,NazevPodmenu,PoradiVPodmenu,"
         "DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\rVALUES(3,@Cislo,@GUID," +
         popis + "," + up + ",0,ISNULL(" + a.hotKey + ",0)," + kSkupina + ",N''," + std::to_string(a.poradi) +
         ",@DatPorizeni,@Autor,N'" + a.popis + " záznamu',1," + a.parametryInsert +
         ")\rIF @@ERROR<>0 GOTO CHYBAROLLBACK";
}

// --- the browse statement ---
struct Prehled {
  // Serves as the view's name and as NazevSys, the key by which the browse and its system folder
  // entry are found again.
  std::string view = "hvw_GTabLogWMS";
  std::string tabulka = "GTabLogWMS";
  // Stored in DefView and also used as the body of CREATE VIEW; quoted() doubles its apostrophes
  // in both places.
  std::string definice = "SELECT * FROM GTabLogWMS";
  std::string nazev = "Log WMS";
  // With 0 an existing view is still dropped, but none is created.
  int jeToDBView = 1;
  std::string soudek = "N'WMS'";  // empty: the browse is in no folder
  // A quoted literal with the NazevSys of the parent browse, or NULL for a top entry.
  std::string predek = "NULL";
  int poradi = 1;
  // Joined output of akce(). It is placed after @Cislo has been raised by 100000, so the actions
  // store the raised number.
  std::string akce;
};

// Gives the folder part of prehled(), using the variables and the error label declared there. Only
// rows with Systemovy = 1 are looked up or changed, so entries made by users stay as they are.
std::string slozka(const Prehled& p) {
  // The order matters: child entries are detached and rights deleted while the folder row still
  // exists, because both statements find their rows by joining to it. The folder row itself goes
  // last.
  if (p.soudek.empty())
    return "IF EXISTS(SELECT*FROM TabSoudky\rWHERE BrowseID = @NazevSys AND Systemovy = 1)\rBEGIN\rUPDATE x "
           "SET\rIDPredek=NULL\rFROM TabSoudky x\rJOIN TabSoudky p ON p.ID = x.IDPredek\rWHERE p.BrowseID = "
           "@NazevSys AND p.Systemovy = 1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rDELETE x FROM TabPravaSoudky "
           "x\rJOIN TabSoudky p ON p.ID = x.IDSoudek\rWHERE p.BrowseID = @NazevSys AND p.Systemovy = 1\rIF "
           "@@ERROR<>0 GOTO CHYBAROLLBACK\rDELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND Systemovy = "
           "1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND";
  // @IDPredek is reset to NULL first because a SELECT that finds no row leaves a variable
  // unchanged. A parent that is not registered in the same Soudek therefore gives a top entry, not
  // an error.
  return "SET @NazevSysPredek = " + p.predek + "\rSET @Soudek = " + p.soudek +
         "\rSET @Poradi = " + std::to_string(p.poradi) +
         "\rSET @IDPredek = NULL\rIF @NazevSysPredek IS NOT NULL\rBEGIN\rSELECT @IDPredek = ID FROM "
         "TabSoudky\rWHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND Systemovy = 1\rEND\rIF "
         "EXISTS(SELECT*FROM TabSoudky\rWHERE BrowseID = @NazevSys AND Systemovy = 1)\rUPDATE TabSoudky "
         "SET\rSoudek=@Soudek,\rSkupina=@Skupina,\rIDPredek=@IDPredek,\rPoradi=@Poradi\rWHERE BrowseID = "
         "@NazevSys AND Systemovy = 1\rELSE\rINSERT "
         "TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)\rVALUES(@Skupina,@"
         "Soudek,@NazevSys,@Poradi,@DatPorizeni,@Autor,1,@IDPredek)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK";
}

// Makes an N'...' literal and doubles each apostrophe: a'b becomes N'a''b'. Text that already
// holds literals, such as a view definition, can then be passed to EXEC as one string.
std::string quoted(const std::string& s) {
  std::string out = "N'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Builds the whole registration batch as one transaction: drop the old view, find or create the
// browse row, rewrite it, create the view and grant rights, then write the folder and the actions.
// Any checked error jumps to CHYBAROLLBACK, which undoes all of these steps together.
std::string prehled(const Prehled& p) {
  // A number is requested only when no row has this NazevSys, so a known browse keeps its own.
  // CREATE VIEW runs inside EXEC because it must be the first statement of its batch. Raising
  // @Cislo by 100000 comes after the browse row is written: browse 4 is stored as 4, but its
  // actions get 100004.
  return "DECLARE @NazevSys NVARCHAR(36), @Skupina NVARCHAR(30),\r@Cislo INT, @GUID BINARY(16), @BlobTab "
         "NVARCHAR(128), @Poradi INT,\r@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView "
         "BIT,\r@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)\rSET @NazevSys = N'" +
         p.view + "'\rSET @Skupina = " + kSkupina + "\rSET @BlobTab = N'" + p.tabulka +
         "'\rSET @JeToDBView = " + std::to_string(p.jeToDBView) +
         "\rBEGIN TRANSACTION\rIF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL\rBEGIN\rDECLARE @Skript "
         "NVARCHAR(1000)\rSET @Skript = N'DROP VIEW dbo.' + @NazevSys\rEXEC(@Skript)\rIF @@ERROR<>0 GOTO "
         "CHYBAROLLBACK\rEND\rSET @DatPorizeni = GETDATE()\rSET @Autor = " +
         kAutor +
         "\rSELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys\rIF @@ROWCOUNT=0\rBEGIN\rEXEC "
         "@Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1\rIF @Cislo <= 0 OR "
         "@Cislo > 9999999\rBEGIN\rRAISERROR(N'Čísla přehledů byla vyčerpána!', 16, 1)\rGOTO "
         "CHYBAROLLBACK\rEND\rINSERT "
         "TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\rVALUES(@"
         "Cislo,'','',@NazevSys,@DatPorizeni,@Autor)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rUPDATE "
         "TabObecnyPrehled SET\rPomocnicek=NULL,\rNazev=N'" +
         p.nazev + "',\rBlobTableName=@BlobTab,\rSkupina=@Skupina,\rDefView=" + quoted(p.definice) +
         ",\rDefAttrs=N'ID\tID\tID\t10\t\t1\t0\t1\t0\t0\t0\t1\t0\t0\t1\t1\t\t\t\t\t0',\rDatZmeny=@"
         "DatPorizeni,\rZmenil=@Autor,\rSystemovy=1,\rJeToDBView=@JeToDBView\rWHERE NazevSys=@NazevSys\rIF "
         "@@ERROR<>0 GOTO CHYBAROLLBACK\rIF @JeToDBView = 1\rBEGIN\rEXEC(" +
         quoted("CREATE VIEW dbo." + p.view + " AS " + p.definice) +
         ")\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEXEC(" + quoted("GRANT ALL ON dbo." + p.view + " TO PUBLIC") +
         ")\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rSET @Cislo = @Cislo + 100000\r" + slozka(p) + "\r" +
         p.akce + "\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
}

// Has to be run before prehled() with the default definition, since the view reads this table and
// cannot be created without it.
const char* const kLogWMS =
    "CREATE TABLE dbo.GTabLogWMS(ID INT IDENTITY NOT NULL PRIMARY KEY, Zprava NVARCHAR(255) NULL, Sklad "
    "NVARCHAR(30) NULL)";

TEST_F(SimRegistrace, ABrowseIsRegisteredWithItsViewFolderAndCommandsAndKeepsItsNumber) {
  run(kLogWMS);
  run("INSERT GTabLogWMS(Zprava, Sklad) VALUES(N'Start', N'001')\rINSERT GTabLogWMS(Zprava, Sklad) "
      "VALUES(N'Konec', N'002')");
  Prehled p;
  // The first action leaves its hot key at NULL and the second sets 46, so both results of the
  // ISNULL in the INSERT are covered.
  p.akce =
      akce({kGuidNovy, "Nový", "NULL", 1, "", "N''"}) + akce({kGuidSmazat, "Smazat", "46", 2, "", "N''"});
  run(prehled(p));
  // The module's three browses hold 1 to 3: the first free number is 4.
  EXPECT_EQ(one("SELECT Cislo, Skupina, Nazev, BlobTableName, DefView, Systemovy, JeToDBView, Autor, Zmenil "
                "FROM TabObecnyPrehled WHERE NazevSys = N'hvw_GTabLogWMS'"),
            "4|Vorkan WMS|Log WMS|GTabLogWMS|SELECT * FROM GTabLogWMS|1|1|PlugVorkan62UniKaprolint (sa)|"
            "PlugVorkan62UniKaprolint (sa)");
  EXPECT_EQ(one("SELECT OBJECT_NAME(OBJECT_ID(N'dbo.hvw_GTabLogWMS','V'))"), "hvw_GTabLogWMS");
  // Reads the server's own state, because the module's text and grants are to be compared exactly.
  const host::SimModule* view = db.state().currentDatabase().module("hvw_GTabLogWMS");
  // Must stop the test here, as the pointer is dereferenced in the lines that follow.
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->xtype, "V");
  EXPECT_EQ(view->text, "CREATE VIEW dbo.hvw_GTabLogWMS AS SELECT * FROM GTabLogWMS");
  EXPECT_EQ(view->grants, std::vector<std::string>{"PUBLIC"});
  // The browse reads its rows through the view.
  EXPECT_EQ(rows("SELECT Zprava FROM hvw_GTabLogWMS WHERE Sklad = N'002'"),
            std::vector<std::string>{"Konec"});
  EXPECT_EQ(rows("SELECT Soudek, BrowseID, Poradi, Systemovy, IDPredek, Skupina FROM TabSoudky"),
            std::vector<std::string>{"WMS|hvw_GTabLogWMS|1|1|NULL|Vorkan WMS"});
  // IdBrowse is 4 + 100000, and the hot key given as NULL was inserted as 0.
  EXPECT_EQ(
      rows("SELECT ID, Typ, IdBrowse, CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36)), Popis, HotKey, "
           "PoradiVPodmenu FROM TabExtKom ORDER BY ID"),
      (std::vector<std::string>{"1|3|100004|" + kGuidNovy + "|Nový|0|1",
                                "2|3|100004|" + kGuidSmazat + "|Smazat|46|2"}));

  // Registrations are always rewritten: the second run keeps the number, the rows and their IDs.
  run("UPDATE TabObecnyPrehled SET Nazev = N'Přejmenováno' WHERE Cislo = 4");
  // The row found by NazevSys makes this run skip the number search and go straight to the UPDATE,
  // which puts the changed name back.
  run(prehled(p));
  EXPECT_EQ(rows("SELECT Cislo, Nazev FROM TabObecnyPrehled WHERE Cislo > 3"),
            std::vector<std::string>{"4|Log WMS"});
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabSoudky"), "1");
  // Unchanged IDs show that the actions were updated in place, not deleted and inserted again.
  EXPECT_EQ(rows("SELECT ID, IdBrowse FROM TabExtKom ORDER BY ID"),
            (std::vector<std::string>{"1|100004", "2|100004"}));
  // Zero means that the batch's transaction was closed; one left open would also take in the
  // batches after it.
  EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
}

TEST_F(SimRegistrace, ANewBrowseTakesTheFirstFreeNumberAndAnOldOneKeepsItsOwn) {
  run(kLogWMS);
  // With 1 to 3 held by the module, these rows leave 4 and 6 free. The browse about to be
  // registered already owns 7.
  run("INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys) VALUES(5,N'',N'',N'hvw_GTabStary')\r"
      "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys) VALUES(7,N'',N'',N'hvw_GTabLogWMS')");
  run(prehled(Prehled{}));
  // Differs from the first browse in the view name alone, which is enough to make it a new browse:
  // it fills the gap at 4 and does not continue after 7.
  Prehled jiny;
  jiny.view = "hvw_GTabLogWMS2";
  run(prehled(jiny));
  EXPECT_EQ(rows("SELECT Cislo, NazevSys FROM TabObecnyPrehled WHERE Cislo > 3 ORDER BY Cislo"),
            (std::vector<std::string>{"4|hvw_GTabLogWMS2", "5|hvw_GTabStary", "7|hvw_GTabLogWMS"}));
}

TEST_F(SimRegistrace, ABrowseNotInTheDatabaseDropsItsViewAndDoesNotRecreateIt) {
  run(kLogWMS);
  run(prehled(Prehled{}));
  ASSERT_NE(db.state().currentDatabase().module("hvw_GTabLogWMS"), nullptr);
  Prehled p;
  // The drop comes before the flag is looked at, so the view disappears while the browse row keeps
  // number 4.
  p.jeToDBView = 0;
  run(prehled(p));
  EXPECT_EQ(db.state().currentDatabase().module("hvw_GTabLogWMS"), nullptr);
  EXPECT_EQ(one("SELECT Cislo, JeToDBView FROM TabObecnyPrehled WHERE NazevSys = N'hvw_GTabLogWMS'"), "4|0");
}

TEST_F(SimRegistrace, ABrowseWithAPredecessorGoesUnderThePredecessorsFolderEntry) {
  run(kLogWMS);
  // The parent has to be registered first, because the child looks up the ID of its folder row at
  // the moment it is written.
  run(prehled(Prehled{}));
  Prehled potomek;
  potomek.view = "hvw_GTabLogWMSDetail";
  potomek.predek = "N'hvw_GTabLogWMS'";
  potomek.poradi = 2;
  run(prehled(potomek));
  // The LEFT JOIN keeps the parent in the result although it has no predecessor of its own; that
  // is the NULL in its last column.
  EXPECT_EQ(
      rows("SELECT x.BrowseID, x.Soudek, x.Poradi, p.BrowseID FROM TabSoudky x LEFT JOIN TabSoudky p ON "
           "p.ID = x.IDPredek ORDER BY x.Poradi"),
      (std::vector<std::string>{"hvw_GTabLogWMS|WMS|1|NULL", "hvw_GTabLogWMSDetail|WMS|2|hvw_GTabLogWMS"}));
}

TEST_F(SimRegistrace, ABrowseWithoutFolderLeavesTheSystemFoldersWithItsRightsAndChildLinks) {
  run(kLogWMS);
  run(prehled(Prehled{}));
  Prehled potomek;
  potomek.view = "hvw_GTabLogWMSDetail";
  potomek.predek = "N'hvw_GTabLogWMS'";
  potomek.poradi = 2;
  run(prehled(potomek));
  // Sets up what must be told apart: a right on the parent, a right on the child, and a user's
  // entry for the same browse with Systemovy = 0.
  run("INSERT TabPravaSoudky(IDSoudek, LoginName) SELECT ID, N'novak' FROM TabSoudky WHERE BrowseID = "
      "N'hvw_GTabLogWMS'\r"
      "INSERT TabPravaSoudky(IDSoudek, LoginName) SELECT ID, N'novak' FROM TabSoudky WHERE BrowseID = "
      "N'hvw_GTabLogWMSDetail'\r"
      "INSERT TabSoudky(Skupina, Soudek, BrowseID, Poradi, Systemovy) VALUES(N'', N'Moje', "
      "N'hvw_GTabLogWMS', 1, "
      "0)");
  Prehled bez;
  // The empty text switches slozka() to its deleting branch.
  bez.soudek = "";
  run(prehled(bez));
  // The parent row that remains is the user's entry. The child is still a system entry but has
  // lost its link to the deleted parent.
  EXPECT_EQ(rows("SELECT BrowseID, Systemovy, IDPredek FROM TabSoudky ORDER BY BrowseID"),
            (std::vector<std::string>{"hvw_GTabLogWMS|0|NULL", "hvw_GTabLogWMSDetail|1|NULL"}));
  // The right on the parent went with its folder row, while the right on the child was left alone.
  EXPECT_EQ(rows("SELECT s.BrowseID FROM TabPravaSoudky r JOIN TabSoudky s ON s.ID = r.IDSoudek"),
            std::vector<std::string>{"hvw_GTabLogWMSDetail"});
}

TEST_F(SimRegistrace, AHotKeyOfZeroKeepsTheUsersKeyAndInsertOnlyParametersAreWrittenOnce) {
  run(kLogWMS);
  Prehled p;
  // Both actions insert parameters, but only the second also passes an update text, so only its
  // Parametry is rewritten on the next run.
  p.akce = akce({kGuidNovy, "Nový", "NULL", 1, "", "N'Vlozit=1'"}) +
           akce({kGuidSmazat, "Smazat", "NULL", 2, ",Parametry=N'Vse=1'\r", "N'Vse=1'"});
  run(prehled(p));
  // Plays the part of a user's changes between two installations.
  run("UPDATE TabExtKom SET HotKey = 115, Parametry = N'Upraveno'");
  run(prehled(p));
  // ISNULL(NULL, HotKey) keeps 115 in both rows. "Upraveno" survives in the first, and the second
  // is back at "Vse=1".
  EXPECT_EQ(rows("SELECT Popis, HotKey, Parametry FROM TabExtKom ORDER BY ID"),
            (std::vector<std::string>{"Nový|115|Upraveno", "Smazat|115|Vse=1"}));
}

TEST_F(SimRegistrace, AViewOverAMissingObjectIsRefusedAndTheBrowseIsRolledBack) {
  Prehled p;
  p.view = "hvw_GTabNeni";
  p.definice = "SELECT * FROM GTabNeni";
  std::string message;
  // The table is missing, so the error comes from the CREATE VIEW inside EXEC, after the browse
  // row has already been inserted.
  EXPECT_EQ(error(prehled(p), &message), 208);
  EXPECT_EQ(message, "Invalid object name 'GTabNeni'.");
  // A count of 0 therefore proves the rollback, not merely that nothing was written.
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabObecnyPrehled WHERE NazevSys = N'hvw_GTabNeni'"), "0");
  EXPECT_EQ(db.state().currentDatabase().module("hvw_GTabNeni"), nullptr);
  EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
}

TEST_F(SimRegistrace, TheInactivePalletsViewJoinsTheModulesUnitsLeft) {
  run("CREATE TABLE dbo.GTabVazbaManJedDoklad(ID INT NOT NULL PRIMARY KEY, SkladVzniku NVARCHAR(30) NULL)");
  // Makes two units of category P (RadMJ 2) and one of K (RadMJ 1). Only the second P unit gets a
  // row with a warehouse, so the join has both a match and a miss to show.
  run("INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'P', 2)\rINSERT "
      "Vorkan_KategorieManJed(Kategorie, "
      "RadMJ) VALUES(N'K', 1)\r"
      "DECLARE @a INT, @b INT, @c INT\r"
      "EXEC @a = dbo.DUV_Vorkan_ManJed_GetNewManJed N'P'\rEXEC @b = dbo.DUV_Vorkan_ManJed_GetNewManJed N'P'\r"
      "EXEC @c = dbo.DUV_Vorkan_ManJed_GetNewManJed N'K'\rINSERT GTabVazbaManJedDoklad(ID, SkladVzniku) "
      "VALUES(@b, N'001')");
  Prehled p;
  p.view = "hvw_Vorkan_ManJed_NeaktivniPalety";
  p.tabulka = "GTabVazbaManJedDoklad";
  // The filter names only columns of gmj, so units without a row in the joined table stay in the
  // result.
  p.definice =
      "SELECT gmj.*, gmje.SkladVzniku FROM hvw_Vorkan_ManJed gmj LEFT JOIN GTabVazbaManJedDoklad gmje ON "
      "gmje.ID=gmj.ID WHERE gmj.Aktivni=0 AND gmj.RadMJ=2";
  p.nazev = "Neaktivní paletové štítky";
  run(prehled(p));
  // Unit 1 has no joined row and shows NULL, unit 2 shows its warehouse, and the K unit is removed
  // by RadMJ=2.
  EXPECT_EQ(rows("SELECT ID, Kategorie, RadMJ, Aktivni, SkladVzniku FROM hvw_Vorkan_ManJed_NeaktivniPalety "
                 "ORDER BY ID"),
            (std::vector<std::string>{"1|P|2|0|NULL", "2|P|2|0|001"}));
  EXPECT_EQ(rows("SELECT * FROM hvw_Vorkan_ManJed_NeaktivniPalety WHERE SkladVzniku = N'001'").size(), 1u);
}

// --- external attributes, external actions, deferred browse numbers ---

std::string atribut(const std::string& nazev) {
  // Together these two names are the key of the TabUzivAtr row. They are ready-made literals, and
  // `nazev` must be passed as one too.
  const std::string t = "N'TabKmenZbozi'", a = "N'_HmotnostBaleni'";
  // The extension column is requested before the attribute row is written, and the shared error
  // label undoes the row changes if either step fails. Both branches set ExtEd_BrowseID to NULL,
  // so a number filled in later has to be written again after each run of this batch.
  return "BEGIN TRANSACTION\rDECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Externi "
         "= "
         "1\rSET @DatPorizeni = GETDATE()\rSET @Autor = " +
         kAutor + "\rIF @Externi = 1\rBEGIN\rEXEC dbo.hp_ExterniTabulka " + t + "," + a +
         ",N'numeric(19,6)'\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rIF EXISTS(SELECT*FROM TabUzivAtr WHERE "
         "NazevTabulkySys=" +
         t + " AND NazevAtrSys=" + a + ")\rUPDATE TabUzivAtr SET\rNazevAtrVer=" + nazev +
         ",\rNazevAtrVerZkr=N'Hmotn.',\rTypAtr=N'numeric',\rMaskaAtr=N'0.000',\rVerejnyAtr=N'A',"
         "\rSirkaSloupceAtr="
         "10,\rSumovatAtr=N'N',\rPoznamkaAtr=NULL,\rDefiniceAtr=NULL,\rExtEd_BrowseID=NULL,\rExtEd_Atr=N'',"
         "\rExtEd_PrimaEditace=0,\rExtEd_Zalozka=N'WMS',\rExtEd_Poradi=1,\rSkupina=" +
         kSkupina +
         ",\rExtEd_Podminka=NULL,\rProcPruhAtr=0,\rBarvaAtr=0,\rKonverzeAtr=N'',\rTiskAtr=N'A',\rBublinaAtr="
         "NULL,\rStavAtr=0,\rKopirovat=0\rWHERE NazevTabulkySys=" +
         t + " AND NazevAtrSys=" + a +
         "\rELSE\rINSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, "
         "NazevAtrVerZkr,\rTypAtr, "
         "MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,\rDefiniceAtr, ExtEd_BrowseID, "
         "ExtEd_Atr, ExtEd_PrimaEditace,\rExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, "
         "ProcPruhAtr,\rBarvaAtr, KonverzeAtr, TiskAtr, "
         "BublinaAtr,StavAtr,Kopirovat)\rVALUES(@Externi," +
         t + "," + a + "," + nazev +
         ",N'Hmotn.',N'numeric',N'0.000',N'A',10,N'N',NULL,NULL,NULL,N'',0,N'WMS',1," + kSkupina +
         ",NULL,0,0,N'',N'A',NULL,0,0)\rIF @@ERROR<>0 GOTO "
         "CHYBAROLLBACK\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
}

TEST_F(SimRegistrace, AnExternalAttributeGetsItsExtensionColumnAndOneRowThatIsRewritten) {
  run(atribut("N'C3D2E1F0-A9B8-4C7D-8E6F-5A4B3C2D1E0F'"));
  const host::SimTable* ext = db.state().currentDatabase().table("TabKmenZbozi_EXT");
  ASSERT_NE(ext, nullptr);
  // The size is asserted first because the checks below index both columns: the ID and the one
  // attribute.
  ASSERT_EQ(ext->columns.size(), 2u);
  EXPECT_EQ(ext->columns[0].name, "ID");
  EXPECT_FALSE(ext->columns[0].nullable);
  EXPECT_EQ(ext->columns[1].name, "_HmotnostBaleni");
  EXPECT_EQ(ext->columns[1].type.sqlText(), "NUMERIC(19,6)");
  EXPECT_TRUE(ext->columns[1].nullable);
  // A value stored between the two runs would be lost if the second run created the column anew.
  run("INSERT TabKmenZbozi_EXT(ID, _HmotnostBaleni) VALUES(7, 1.25)");
  // Same table and attribute but another display name, so the UPDATE branch is taken and only one
  // row remains.
  run(atribut("N'Hmotnost balení'"));
  EXPECT_EQ(
      rows("SELECT Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, TypAtr, VerejnyAtr, ExtEd_Zalozka, "
           "Skupina FROM TabUzivAtr"),
      std::vector<std::string>{"1|TabKmenZbozi|_HmotnostBaleni|Hmotnost balení|numeric|A|WMS|Vorkan WMS"});
  // The column and its values stay.
  EXPECT_EQ(one("SELECT _HmotnostBaleni FROM TabKmenZbozi_EXT WHERE ID = 7"), "1.25");
}

TEST_F(SimRegistrace, ExternalActionsOnAHostBrowseAreRegisteredUnderItsOwnNumber) {
  // Supplies the variables, transaction and label that akce() expects. @Cislo is set to 45
  // directly, without the 100000 that prehled() adds.
  const std::string blok =
      "DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Cislo = "
      "45\rSET @DatPorizeni = GETDATE()\rSET @Autor = " +
      kAutor + "\rBEGIN TRANSACTION\r" + akce({kGuidNovy, "Paletizace", "NULL", 1, "", "N''"}) +
      akce({kGuidSmazat, "-Nová šarže", "NULL", 2, "", "N''"}) + "\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
  run(blok);
  // Running the same block again must find both GUIDs and update them, leaving two rows.
  run(blok);
  EXPECT_EQ(rows("SELECT IdBrowse, Popis, PoradiVPodmenu, Skupina FROM TabExtKom ORDER BY ID"),
            (std::vector<std::string>{"45|Paletizace|1|Vorkan WMS", "45|-Nová šarže|2|Vorkan WMS"}));
}

TEST_F(SimRegistrace, ADeferredBrowseNumberIsWrittenOrItsBrowseReportedMissing) {
  // The attribute row must exist beforehand, as the later batch only updates it; at this point its
  // ExtEd_BrowseID is NULL.
  run(atribut("N'Hmotnost'"));
  // @@ROWCOUNT is read right after the SELECT, before another statement can change it. When no
  // browse is found, RETURN leaves the batch ahead of the UPDATE.
  auto doplneni = [](const std::string& prehled) {
    return "DECLARE @ExtEd_BrowseID INT\rSELECT @ExtEd_BrowseID = Cislo + 100000\rFROM TabObecnyPrehled "
           "WHERE "
           "NazevSys = N'" +
           prehled + "'\rIF @@ROWCOUNT = 0\rBEGIN\rRAISERROR(N'Definovaný přehled " + prehled +
           " nebyl nalezen!', 16, 1)\rRETURN\rEND\rUPDATE TabUzivAtr SET\rExtEd_BrowseID = "
           "@ExtEd_BrowseID\rWHERE NazevTabulkySys = N'TabKmenZbozi' AND NazevAtrSys = N'_HmotnostBaleni'";
  };
  run(doplneni("hvw_Vorkan_KategorieManJed"));
  // Browse number 2 plus 100000.
  EXPECT_EQ(one("SELECT ExtEd_BrowseID FROM TabUzivAtr"), "100002");
  std::string message;
  // 50000 is the number the server gives to a RAISERROR that has a text and no number of its own.
  EXPECT_EQ(error(doplneni("hvw_GTabNeni"), &message), 50000);
  EXPECT_EQ(message, "Definovaný přehled hvw_GTabNeni nebyl nalezen!");
  // The failed attempt has not overwritten the number stored before it.
  EXPECT_EQ(one("SELECT ExtEd_BrowseID FROM TabUzivAtr"), "100002");
}

// --- relations, folder order, messages, tool group ---

std::string vazba(const std::string& guid, const std::string& nazevLP) {
  const std::string popis = "N'TabPrikaz x GTabVazbaManJedDoklad'";
  const std::string join = "N'GTabVazbaManJedDoklad.IDPrikaz=TabPrikaz.ID'";
  // The GUID is converted at the top, ahead of any access to the table, so a malformed one ends
  // the batch before a row is written. `nazevLP` is spliced in as a complete literal.
  return "DECLARE @DatPorizeni DATETIME, @Autor NVARCHAR(128), @GUIDVazby BINARY(16)\rSET @GUIDVazby = "
         "CAST(CAST(N'" +
         guid +
         "' AS uniqueidentifier) AS BINARY(16))\rSET @DatPorizeni = GETDATE()\rSET @Autor = " + kAutor +
         "\rIF EXISTS(SELECT*FROM TabObecnaVazba WHERE GUIDVazby = @GUIDVazby)\rUPDATE TabObecnaVazba "
         "SET\rSystemovy=1,\rPopis = " +
         popis + ",\rSkupina = " + kSkupina + ",\rTabL = N'TabPrikaz',\rNazevLP = " + nazevLP +
         ",\rNazevLPSys = N'ManJedPrikazu',\rTypLP = 1,\rTabP = N'GTabVazbaManJedDoklad',\rNazevPL = "
         "N'x',\rNazevPLSys = N'x',\rTypPL = 0,\rPodminka = " +
         join +
         ",\rDatZmeny = @DatPorizeni,\rZmenil = @Autor\rWHERE GUIDVazby = @GUIDVazby\rELSE\rINSERT "
         "TabObecnaVazba(GUIDVazby, Systemovy, Popis, Skupina,\rTabL, NazevLP, NazevLPSys, TypLP, TabP, "
         "NazevPL, "
         "NazevPLSys, TypPL,\rPodminka, DatPorizeni, Autor)\rVALUES(@GUIDVazby,1," +
         popis + "," + kSkupina + ",N'TabPrikaz'," + nazevLP +
         ",N'ManJedPrikazu',1,N'GTabVazbaManJedDoklad',N'x',N'x',0," + join + ",@DatPorizeni,@Autor)";
}

TEST_F(SimRegistrace, ARelationIsKeptByItsGuidAndABadGuidFailsOnTheServer) {
  const std::string guid = "6D5C4B3A-2E1F-4D0C-9B8A-7F6E5D4C3B2A";
  run(vazba(guid, "N'Manipulační jednotky'"));
  // The same GUID with another name takes the UPDATE branch, so one row with the newer name is
  // expected.
  run(vazba(guid, "N'Jednotky příkazu'"));
  EXPECT_EQ(rows("SELECT CAST(CAST(GUIDVazby AS UNIQUEIDENTIFIER) AS NVARCHAR(36)), Systemovy, TabL, "
                 "NazevLP, TypLP, "
                 "TabP, TypPL, Podminka, Autor FROM TabObecnaVazba"),
            std::vector<std::string>{
                guid + "|1|TabPrikaz|Jednotky příkazu|1|GTabVazbaManJedDoklad|0|GTabVazbaManJedDoklad."
                       "IDPrikaz=TabPrikaz.ID|PlugVorkan62UniKaprolint (sa)"});
  std::string message;
  // The GUID lacks its last group. Nothing on the client side checks it; the server's own cast
  // raises the error.
  EXPECT_EQ(error(vazba("6D5C4B3A-2E1F-4D0C-9B8A", "N'Kratka'"), &message), 8169);
  EXPECT_EQ(message, "Conversion failed when converting from a character string to uniqueidentifier.");
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabObecnaVazba"), "1");
}

// Gives the two folders neighbouring places, @Offset + 1 and @Offset + 2, and then deletes order
// rows whose folder no longer exists in TabSoudky.
std::string poradiSoudku() {
  // Writes one folder's place, updating its row if there is one. It relies on @Offset having been
  // set by the text in front of it.
  auto jeden = [](int n, const std::string& soudek) {
    return "\rSET @Poradi = " + std::to_string(n) +
           " + @Offset\rIF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE "
           "Soudek = " +
           soudek + ")\rUPDATE TabSoudkyPoradi SET\rPoradi = @Poradi\rWHERE Soudek = " + soudek +
           "\rELSE\rINSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(" + soudek + ",@Poradi)";
  };
  // An empty table gives offset 0. Otherwise the lowest place held by either folder, less one, is
  // used: WMS at 5 gives 4, hence 5 and 6. If neither has a place, MIN yields NULL, turned into 0,
  // and the highest place is taken: 7 leads to 8 and 9.
  return "DECLARE @Offset INT, @Poradi INT\rIF NOT EXISTS(SELECT*FROM TabSoudkyPoradi)\rSET @Offset = "
         "0\rELSE\rBEGIN\rSELECT @Offset = ISNULL(MIN(Poradi),0) FROM TabSoudkyPoradi WHERE Soudek "
         "IN(N'WMS',N'Výroba')\rIF @Offset > 0\rSET @Offset = @Offset - 1\rELSE\rSELECT @Offset = "
         "MAX(Poradi) "
         "FROM TabSoudkyPoradi\rEND\r" +
         jeden(1, "N'WMS'") + jeden(2, "N'Výroba'") +
         "\rDELETE TabSoudkyPoradi WHERE Soudek NOT IN(SELECT Soudek FROM TabSoudky)";
}

TEST_F(SimRegistrace, ThePlugInsFoldersKeepTheirBlockInTheFolderOrder) {
  struct Case {
    const char* name;
    const char* existing;  // rows of TabSoudkyPoradi before
    // Listed by folder name, as the query sorts them, not by place.
    std::vector<std::string> expected;
  } cases[] = {
      {"empty_order_starts_at_one", "", {"Výroba|2", "WMS|1"}},
      {"first_folder_at_five_numbers_from_five",
       "INSERT TabSoudkyPoradi(Soudek,Poradi) VALUES(N'Sklad',2)\rINSERT TabSoudkyPoradi(Soudek,Poradi) "
       "VALUES(N'WMS',5)\rINSERT TabSoudkyPoradi(Soudek,Poradi) VALUES(N'Zrušený',6)",
       {"Sklad|2", "Výroba|6", "WMS|5"}},
      {"none_there_yet_go_after_the_highest",
       "INSERT TabSoudkyPoradi(Soudek,Poradi) VALUES(N'Sklad',3)\rINSERT TabSoudkyPoradi(Soudek,Poradi) "
       "VALUES(N'Obchod',7)",
       {"Obchod|7", "Sklad|3", "Výroba|9", "WMS|8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one database, so both tables are emptied before each.
    run("DELETE TabSoudkyPoradi\rDELETE TabSoudky");
    // Zrušený is deliberately not among these folders: its order row at 6 has to be deleted by the
    // last statement, leaving that place to Výroba.
    for (const char* s : {"WMS", "Výroba", "Sklad", "Obchod"})
      run(std::string("INSERT TabSoudky(Soudek, BrowseID, Systemovy) VALUES(N'") + s + "', N'hvw_" + s +
          "', 1)");
    // The first case has no rows to prepare, so no batch is sent for it.
    if (*c.existing) run(c.existing);
    run(poradiSoudku());
    EXPECT_EQ(rows("SELECT Soudek, Poradi FROM TabSoudkyPoradi ORDER BY Soudek"), c.expected);
  }
}

// Turns pairs of GUID and text into one MERGE keyed by GUID and Jazyk. The list must not be empty,
// because substr(6) would throw on an empty string, and the texts go in without doubling
// apostrophes.
std::string hlasky(const std::vector<std::pair<std::string, std::string>>& radky) {
  std::string sebrano;
  for (const auto& [guid, hlaska] : radky)
    sebrano += "\rUNION SELECT \rCAST(CAST(N'" + guid +
               "' AS uniqueidentifier) AS BINARY(16)) AS GUID\r, 0 AS "
               "Jazyk\r, N'" +
               hlaska + "' AS Hlaska\r, N'Vorkan WMS' AS Skupina ";
  // Each piece begins with "\rUNION" (six characters) and ends with a space. Skipping 6 and
  // keeping size - 7 removes the first UNION and that last space, so the list starts with SELECT.
  sebrano = sebrano.substr(6, sebrano.size() - 7);
  return "WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( \r" + sebrano +
         ") \r MERGE INTO TabExtHlasky AS TRG\r USING IMP AS SRC\r ON TRG.guid = SRC.GUID and TRG.Jazyk = "
         "SRC.Jazyk\r WHEN MATCHED \r\tTHEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina\r WHEN NOT "
         "MATCHED \r\tTHEN INSERT (GUID, Jazyk, Hlaska, Skupina)\r\tVALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, "
         "SRC.Skupina );\r";
}

// Pads the number to twelve digits: 5 gives a last group of 000000000005. The result has 36
// characters and fits the buffer with its terminating zero.
std::string guidCislo(int i) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "4B1A2C3D-0000-4000-8000-%012d", i);
  return buf;
}

TEST_F(SimRegistrace, MessagesAreMergedInBatchesAndRewrittenByTheNextInstallation) {
  std::vector<std::pair<std::string, std::string>> prvni, druha;
  for (int i = 1; i <= 30; ++i) prvni.emplace_back(guidCislo(i), "Hláška č. " + std::to_string(i));
  druha.emplace_back(guidCislo(31), "Poslední hláška");
  run(hlasky(prvni));
  // The MERGE text ends with a semicolon, so a query can be appended. @@ROWCOUNT must be read in
  // the same batch, directly after the MERGE, and reports the one inserted row.
  BatchResult r = run(hlasky(druha) + "SELECT @@ROWCOUNT");
  ASSERT_EQ(r.resultSets.size(), 1u);
  EXPECT_EQ(r.resultSets[0].rows.at(0).at(0).toInt64(), 1);
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabExtHlasky"), "31");
  // Index 4 holds message number 5, since the numbering began at 1.
  prvni[4].second = "Opravená hláška";
  run(hlasky(prvni));
  // All 30 rows matched and were updated, so the total is still 30 + 1.
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabExtHlasky"), "31");
  EXPECT_EQ(one("SELECT Jazyk, Hlaska, Skupina FROM TabExtHlasky WHERE GUID = CAST(CAST(N'" + guidCislo(5) +
                "' AS uniqueidentifier) AS BINARY(16))"),
            "0|Opravená hláška|Vorkan WMS");
}

TEST_F(SimRegistrace, MergeRefusesWhatTheServerRefuses) {
  run(hlasky({{guidCislo(1), "A"}}));
  std::string message;
  // Two source rows for one target row.
  EXPECT_EQ(error(hlasky({{guidCislo(1), "B"}, {guidCislo(1), "C"}}), &message), 8672);
  // The refused MERGE changed nothing, not even with the first of its two source rows.
  EXPECT_EQ(one("SELECT Hlaska FROM TabExtHlasky"), "A");
  // A MERGE must end with a semicolon; the batch does not compile.
  std::string bez = hlasky({{guidCislo(2), "D"}});
  // Cuts the text at its last semicolon, the one that ends the MERGE, and restores the closing \r.
  bez = bez.substr(0, bez.rfind(';')) + "\r";
  // Written out by hand because error() sends through run(), which would put this batch on the
  // list for the grammar check.
  try {
    unchecked(bez);
    ADD_FAILURE() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 10713);
    EXPECT_STREQ(e.what(), "A MERGE statement must be terminated by a semi-colon (;).");
  }
  // Message 2 was never inserted, as no part of a batch that fails to compile is executed.
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabExtHlasky"), "1");
}

TEST_F(SimRegistrace, TheToolGroupIsAddedOnce) {
  const std::string s =
      "IF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = N'Vorkan WMS')\rINSERT "
      "TabSkupinaExt(Skupina)VALUES(N'Vorkan WMS')";
  run(s);
  // The second run finds the group and skips the INSERT, so a single row is expected.
  run(s);
  EXPECT_EQ(rows("SELECT Skupina FROM TabSkupinaExt"), std::vector<std::string>{"Vorkan WMS"});
}

}  // namespace
