// orbeno-host runs a command of a plug-in browse by the numbers the host's tables gave them: the browse's
// view from TabObecnyPrehled, the command from TabExtKom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KontrolaGramatiky.h"
#include "OrbenoHostFixture.h"
#include "SimDatabase.h"

using e2e::HostRun;
using nlohmann::json;

namespace {

// The browse of the configuration registered with its Edit command, as an installation registers it.
std::string registraceKonfigurace() {
  // This is a T-SQL expression, not a value: it is spliced in after SET @Autor = and evaluated by
  // the database, giving the plug-in's name followed by the login in brackets.
  const std::string autor = "N'PlugVorkan62UniKaprolint'+N' ('+SUSER_SNAME()+N')'";
  // One batch whose lines end in a carriage return alone. It looks the browse up by NazevSys and
  // takes a free Cislo only when no row was found, then rebuilds the view. After adding 100000 to
  // @Cislo it updates the TabExtKom row with the command's GUID, or inserts one if there is none.
  // Running it twice therefore keeps both the browse number and the command ID. Each failing step
  // jumps to CHYBAROLLBACK, which undoes the whole transaction.
  return "DECLARE @NazevSys NVARCHAR(36), @Skupina NVARCHAR(30),\r@Cislo INT, @GUID BINARY(16), @BlobTab "
         "NVARCHAR(128), @Poradi INT,\r@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView "
         "BIT,\r@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)\rSET @NazevSys = "
         "N'hvw_GTabKonfiguraceUniKaprolint'\rSET @Skupina = N'Vorkan WMS'\rSET @BlobTab = "
         "N'GTabKonfiguraceUniKaprolint'\rSET @JeToDBView = 1\rBEGIN TRANSACTION\rIF OBJECT_ID(N'dbo.' + "
         "@NazevSys,'V') IS NOT NULL\rBEGIN\rDECLARE @Skript NVARCHAR(1000)\rSET @Skript = N'DROP VIEW dbo.' "
         "+ "
         "@NazevSys\rEXEC(@Skript)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rSET @DatPorizeni = GETDATE()\rSET "
         "@Autor = " +
         autor +
         "\rSELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys\rIF @@ROWCOUNT=0\rBEGIN\rEXEC "
         "@Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1\rIF @Cislo <= 0 OR "
         "@Cislo > 9999999\rBEGIN\rRAISERROR(N'Čísla přehledů byla vyčerpána!', 16, 1)\rGOTO "
         "CHYBAROLLBACK\rEND\rINSERT "
         "TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\rVALUES(@Cislo,'','',@NazevSys,@"
         "DatPorizeni,@Autor)\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rUPDATE TabObecnyPrehled "
         "SET\rPomocnicek=NULL,\rNazev=N'Konfigurace pluginu',\rBlobTableName=@BlobTab,\rSkupina=@Skupina,"
         "\rDefView=N'SELECT * FROM GTabKonfiguraceUniKaprolint',\rDefAttrs=NULL,\rDatZmeny=@DatPorizeni,"
         "\rZmenil=@Autor,\rSystemovy=1,\rJeToDBView=@JeToDBView\rWHERE NazevSys=@NazevSys\rIF @@ERROR<>0 "
         "GOTO "
         "CHYBAROLLBACK\rIF @JeToDBView = 1\rBEGIN\rEXEC(N'CREATE VIEW dbo.hvw_GTabKonfiguraceUniKaprolint "
         "AS "
         "SELECT * FROM GTabKonfiguraceUniKaprolint')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEXEC(N'GRANT ALL ON "
         "dbo.hvw_GTabKonfiguraceUniKaprolint TO PUBLIC')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rSET @Cislo "
         "= "
         "@Cislo + 100000\rIF EXISTS(SELECT*FROM TabSoudky\rWHERE BrowseID = @NazevSys AND Systemovy = "
         "1)\rBEGIN\rUPDATE x SET\rIDPredek=NULL\rFROM TabSoudky x\rJOIN TabSoudky p ON p.ID = "
         "x.IDPredek\rWHERE "
         "p.BrowseID = @NazevSys AND p.Systemovy = 1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rDELETE x FROM "
         "TabPravaSoudky x\rJOIN TabSoudky p ON p.ID = x.IDSoudek\rWHERE p.BrowseID = @NazevSys AND "
         "p.Systemovy = "
         "1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rDELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND "
         "Systemovy = "
         "1\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\r\rSET @GUID = "
         "CAST(CAST(N'{201E0B44-7901-475E-80DA-962304CBDBC9}' AS uniqueidentifier) AS BINARY(16))\rIF "
         "EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom "
         "SET\rTyp=3,\rIdBrowse=@Cislo,\rPopis=N'Opravit',\rUP=N'PlugVorkan62UniKaprolint.TPluginObject',"
         "\rParamOb=0,\rHotKey=ISNULL(113,HotKey),\rSkupina=N'Vorkan "
         "WMS',\rNazevPodmenu=N'',\rPoradiVPodmenu=1,"
         "\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\rNapoveda=N'Oprava záznamu',\rVerejnaAkce=1\rWHERE GUID = "
         "@GUID\rELSE\rINSERT "
         "TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\rSkupina,NazevPodmenu,PoradiVPodmenu,"
         "DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\rVALUES(3,@Cislo,@GUID,N'Opravit',"
         "N'PlugVorkan62UniKaprolint.TPluginObject',0,ISNULL(113,0),N'Vorkan WMS',N'',1,@DatPorizeni,@Autor,"
         "N'Oprava záznamu',1,N'')\rIF @@ERROR<>0 GOTO "
         "CHYBAROLLBACK\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
}

struct OrbenoHostRegistrace : e2e::OrbenoHost {
  //! The lines of the transcript t.jsonl.
  std::vector<json> transcript() { return OrbenoHost::transcript(dir / "t.jsonl"); }

  //! Runs batches on the state file, as another host would between two runs.
  host::BatchResult onState(const std::string& sql) {
    // The test's own batches go through the same grammar check as those of the plug-in.
    host_test::KeKontroleGramatiky({sql});
    auto db = host::SimDatabase::load((dir / "state.json").string());
    host::BatchResult r = db->execute(sql);
    // The next run loads the state from the file, so the change has to be written out before this
    // function returns.
    db->flush();
    return r;
  }
};

TEST_F(OrbenoHostRegistrace, ACommandRunsByTheBrowseNumberAndCommandIdTheHostTablesGaveThem) {
  const std::string sim = "--database sim:state.json --transcript t.jsonl ";
  // The installation dialog started and every review executed.
  write("answers.json",
        R"({"dialogs": {"TfrmInstalace": ["Spustit"], "TsqAlterForm": ["Provést", "Provést", "Provést",
            "Provést", "Provést", "Provést", "Provést", "Provést"]}})");
  HostRun instalace = host(sim + "--answers answers.json install");
  ASSERT_EQ(instalace.status, 0) << instalace.err;
  transcript();
  // The browse gets the first number after the handling-unit module's three, its command the first TabExtKom
  // ID, which the installation gave it before a host command took the next one; registering it again keeps
  // both.
  onState("INSERT TabExtKom(Typ, IdBrowse, Popis) VALUES(3, 45, N'Cizí akce')");
  onState(registraceKonfigurace());
  host::BatchResult r = onState(
      "SELECT p.Cislo + 100000, k.ID FROM TabObecnyPrehled p JOIN TabExtKom k ON k.IdBrowse = p.Cislo + "
      "100000 "
      "WHERE p.NazevSys = N'hvw_GTabKonfiguraceUniKaprolint'");
  ASSERT_EQ(r.resultSets.size(), 1u);
  ASSERT_EQ(r.resultSets[0].rows.size(), 1u);
  const std::string browse = std::to_string(r.resultSets[0].rows[0][0].toInt64());
  const std::string command = std::to_string(r.resultSets[0].rows[0][1].toInt64());
  ASSERT_EQ(browse, "100004");
  ASSERT_EQ(command, "1");

  // Without --view: the host finds the view of browse 100004; the plug-in finds the command's GUID and
  // with it the Edit of the configuration, answered from the answers file (the box category typed is one
  // of the handling-unit module's).
  onState("INSERT Vorkan_KategorieManJed(Kategorie,Nazev,RadMJ) VALUES(N'K1',N'Krabice',1)");
  write("answers.json", R"({"Editor": [{"ok": true, "fields": {"Kategorie1Rad": "K1"}}]})");
  HostRun edit =
      host(sim + "--answers answers.json run --browse " + browse + " --command " + command + " --row 0");
  ASSERT_EQ(edit.status, 0) << edit.err;
  bool view = false, editor = false;
  for (const auto& l : transcript()) {
    if (l.value("op", "") == "JmenoPrehledu") view = view || l["result"] == "hvw_GTabKonfiguraceUniKaprolint";
    if (l.value("op", "") == "Editor") editor = editor || l["args"][0] == "GTabKonfiguraceUniKaprolint";
  }
  EXPECT_TRUE(view);
  EXPECT_TRUE(editor);
  r = onState("SELECT Kategorie1Rad FROM hvw_GTabKonfiguraceUniKaprolint WHERE ID = 0");
  EXPECT_EQ(r.resultSets.at(0).rows.at(0).at(0).toUtf8(), "K1");

  // A number no browse was given, and a command ID TabExtKom does not hold.
  HostRun zadny = host(sim + "run --browse 100099 --command " + command);
  EXPECT_EQ(zadny.status, 2);
  EXPECT_EQ(firstLine(zadny.err),
            "orbeno-host: --browse 100099: TabObecnyPrehled has no browse with Cislo 99 (is the plug-in "
            "installed?); give its view with --view");
  HostRun neznamy = host(sim + "run --browse " + browse + " --command 99");
  EXPECT_EQ(neznamy.status, 1);
  EXPECT_EQ(firstLine(neznamy.err), "Neznámá akce!");
}

TEST_F(OrbenoHostRegistrace, ABrowseNumberWithoutTheHostTableIsAClearError) {
  // The rule makes the host's own lookup of the view fail with a server error. Without --view
  // there is no other source for the name, so the run cannot go on.
  write("rules.json", R"({"rules": [
    {"regex": "SELECT NazevSys FROM TabObecnyPrehled.*",
     "error": {"number": 208, "severity": 16, "text": "Invalid object name 'TabObecnyPrehled'."}}]})");
  HostRun r = host("--database scripted:rules.json --transcript t.jsonl run --browse 100001 --command 5");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(
      firstLine(r.err),
      "orbeno-host: --browse 100001: its view cannot be read from TabObecnyPrehled: Invalid object name "
      "'TabObecnyPrehled'.");
  auto lines = transcript();
  ASSERT_FALSE(lines.empty());
  // An option the host cannot resolve still closes the transcript with a failure line.
  EXPECT_EQ(lines.back()["status"], "failure");
}

}  // namespace
