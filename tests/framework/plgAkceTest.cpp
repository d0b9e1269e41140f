// The action sets through the entry: the standard New, Edit and Delete on a small catalog and on the
// plug-in's own relocation-request browse, the dispatch of a browse command, the registration text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostSession.h"
#include "KontrolaGramatiky.h"
#include "QtApp.h"
#include "ScriptedDatabase.h"
#include "TSpravceOrbenou.h"
#include "TsqlGrammar.h"
#include "plgAkce.h"
#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalog.h"
#include "plgSpust.h"
#include "plgVerze.h"
#include "plgZapojeni.h"
#include "ui/ObEditor.h"

using com::Variant;
using nlohmann::json;

namespace {

// Runs the plug-in's entry against a scripted database, scripted host answers and a scripted
// editor, and compares the ordered SQL, refreshes, row positioning and questions. The fixture's
// spust scripts the GUID lookup of a command, opens a host session, runs the entry and returns the
// failure text; kroky then reduces the transcript to what followed that lookup. Other checks build
// an action set directly on a session to read its state or results. The fixture's transcript
// outlives a single run, so a test that compares the steps of a second run resets it first.
enum : int { tZamek = 1, t64 = 2 };
// The values match both SelfIdent and the position in the catalog's Browse list, whose slot 0 is
// empty, so a new definition belongs at the end.
enum : int { bZamek = 1, b64 = 2 };

// The GUID read for a command picks the action, so each standard action of each test browse has
// its own.
const char* const kGuidNovy = "{6C0D4A8E-1B54-4F7B-9A0E-2D1F3C5B7A01}";
const char* const kGuidOprava = "{6C0D4A8E-1B54-4F7B-9A0E-2D1F3C5B7A02}";
const char* const kGuidZruseni = "{6C0D4A8E-1B54-4F7B-9A0E-2D1F3C5B7A03}";
const char* const kGuidNovy64 = "{6C0D4A8E-1B54-4F7B-9A0E-2D1F3C5B7A04}";
const char* const kGuidOprava64 = "{6C0D4A8E-1B54-4F7B-9A0E-2D1F3C5B7A05}";
const char* const kGuidZruseni64 = "{6C0D4A8E-1B54-4F7B-9A0E-2D1F3C5B7A06}";
const char* const kGuidHost1 = "{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C41}";
const char* const kGuidHost2 = "{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C42}";
const char* const kGuidChyba = "{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C43}";

// A set whose insert is followed by a script of its own.
class TTestAkceZamek : public TplgAkcePrehledu_Vorkan {
 public:
  using TplgAkcePrehledu_Vorkan::TplgAkcePrehledu_Vorkan;
  // The text lands in the insert's batch after @ID is set and before COMMIT, so it can use the new
  // key, and an error in it rolls the new row back.
  std::string AfterInsertSkript() override { return "EXEC dbo.duv_TestPoVlozeni @ID"; }
};

// Belongs to the table with a 64-bit identity and no lock column. It has a script after the update
// too, which turns a changed edit into a whole transaction instead of a single UPDATE.
class TTestAkce64 : public TplgAkcePrehledu_Vorkan {
 public:
  using TplgAkcePrehledu_Vorkan::TplgAkcePrehledu_Vorkan;
  std::string AfterInsertSkript() override { return "EXEC dbo.duv_TestPoVlozeni64 @ID"; }
  std::string AfterUpdateSkript() override { return "EXEC dbo.duv_TestPoOprave64 @ID"; }
};

// Whether the running set was the registered set of its host interface.
bool registrovana = false;

// A set of a host browse with two actions of its own; the first one runs a statement, the third fails.
class TTestAkceHost : public TplgAkcePrehledu_Vorkan {
 public:
  explicit TTestAkceHost(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
    // The quotes in the caption are there for the registration text, which must double them. With
    // kzpInsert the parameters A=1 are written only when the command is first inserted, not when
    // it is updated.
    PridejAkci("AkcePrvni", "Přepočet 'stavů'", true, "A=1", kzpInsert, 0, "Sklad", kGuidHost1, [this] {
      FOrbeno.SpustSQL("EXEC dbo.duv_TestPrepocet");
      // Asked while the action runs, because the registry must be empty again once the run is
      // over.
      registrovana = SpravceOrbenou().VratAkcePrehledu(FOrbeno) == this;
    });
    // Texts are given by message number here: 11 is the caption, 12 the help and 10 the submenu.
    // The hot key 113 + 0x4000 = 16497 is the number expected in the registration text, and
    // kzpInsertUpdate puts B=2 into both the UPDATE and the INSERT.
    PridejAkciTxt("AkceDruha", 11, false, 12, true, "B=2", kzpInsertUpdate, 113 + 0x4000, 10, kGuidHost2,
                  [this] { FOrbeno.SpustSQL("EXEC dbo.duv_TestDruha"); });
    // The same GUID again: the first registration wins.
    PridejAkci("AkceStejna", "Stejná", true, "", kzpNikdy, 0, "", kGuidHost1,
               [this] { FOrbeno.SpustSQL("EXEC dbo.duv_TestStejna"); });
    PridejAkci("AkceChyba", "Chyba", true, "", kzpNikdy, 0, "", kGuidChyba,
               [this] { FOrbeno.SpustSQL("EXEC dbo.duv_TestChyba"); });
  }
};

// A catalog that the entry prepares as it prepares the plug-in's: its definitions pass the self-check.
TplgKatalog TestovaciKatalog() {
  TplgKatalog k;
  TplgTabulkaDef zamek;
  zamek.SelfIdent = tZamek;
  zamek.JmenoSys = "GTabTestZamek";
  zamek.Jmeno = "Test se zámkem";
  zamek.Atributy = {
      {.JmenoSys = "ID", .UTyp = plg_utaSystemoveCislo},
      {.JmenoSys = "Nazev", .JmenoVerejne = "Název", .Typ = taNVarChar, .Delka = 40},
      {.JmenoSys = "Pocet", .JmenoVerejne = "Počet", .Typ = taInt, .NULL_ = nNULL},
      {.JmenoSys = "Stav", .JmenoVerejne = "Stav", .Typ = taInt, .Konverze = "0=Nový\r1=Hotový"},
      {.UTyp = plg_utaZmenil},
      {.UTyp = plg_utaDatZmeny},
      {.UTyp = plg_utaBlokovaniEditoru},
  };
  TplgTabulkaDef velka;
  velka.SelfIdent = t64;
  velka.JmenoSys = "GTabTest64";
  velka.Jmeno = "Test s 64bitovou identitou";
  velka.Atributy = {
      {.JmenoSys = "ID", .UTyp = plg_utaSystemoveCislo64},
      {.JmenoSys = "Text", .JmenoVerejne = "Text", .Typ = taNVarChar, .Delka = 20, .NULL_ = nNULL},
  };
  k.Tabulky = {std::nullopt, zamek, velka};
  k.Soudky = {{}};
  k.Browse = {{},
              {.SelfIdent = bZamek,
               .Jmeno = "Zámky",
               .HlavniTabulka = tZamek,
               .JmenoView = "hvw_GTabTestZamek",
               .DefiniceView = "SELECT * FROM GTabTestZamek",
               .SELECT = "*",
               .DMAkceClass = "TTestAkceZamek",
               .GUID_ActionNew = kGuidNovy,
               .GUID_ActionEdit = kGuidOprava,
               .GUID_ActionDelete = kGuidZruseni},
              {.SelfIdent = b64,
               .Jmeno = "Velké",
               .HlavniTabulka = t64,
               .JmenoView = "hvw_GTabTest64",
               .DefiniceView = "SELECT * FROM GTabTest64",
               .SELECT = "*",
               .DMAkceClass = "TTestAkce64",
               .GUID_ActionNew = kGuidNovy64,
               .GUID_ActionEdit = kGuidOprava64,
               .GUID_ActionDelete = kGuidZruseni64}};
  k.ExtAkce = {{}, {.BrowseID = 45, .DMAkceClass = "TTestAkceHost"}};
  k.ExtAttr = {{}};
  k.ExtTrigger = {{}};
  k.Vazby = {{}};
  k.Zmeny = {{}};
  k.UProc = {{}};
  k.Funkce = {{}};
  return k;
}

// Makes a result of exactly one row; the number of names must match the number of values. Scalar
// answers such as SELECT @ID use one column with an empty name.
host::ResultSet Radek(std::vector<std::string> sloupce, std::vector<Variant> hodnoty) {
  return host::ResultSet{std::move(sloupce), {std::move(hodnoty)}};
}

// kroky recognises this query by its opening words, SELECT CAST(CAST(GUID, so the two places must
// change together.
std::string DotazGuid(int id) {
  return "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=" +
         std::to_string(id);
}

// The editor form's own statements: the browse's name and the remembered window size, the host's code
// formats. The editor's tests check them; here they would only hide the action's steps.
bool JeDotazEditoru(const std::string& sql) {
  // The name query is matched by its beginning because the browse number at its end varies. An
  // editor statement not matched here would turn up in kroky and break the expected lists.
  return sql.rfind("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=", 0) == 0 ||
         sql.find("TabVelikostEditOkna") != std::string::npos || sql == "SELECT * FROM TabHGlob";
}

// One run of the entry on a browse, with the host's answers and the editor's; the steps the host saw
// after the command's GUID was read.
class AkceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // New and Edit open the editor form, answered here through the editor seam.
    TestApp();
    RegistrujAkceFrameworku();
    RegistrujAkce<TTestAkceZamek>("TTestAkceZamek");
    RegistrujAkce<TTestAkce64>("TTestAkce64");
    RegistrujAkce<TTestAkceHost>("TTestAkceHost");
    // Checked and prepared once, as the entry's first run does; what a test adds later is not checked again.
    katalog.SelfCheck();
    katalog.PripravStrukturu();
    useCatalog(katalog);
    // The version gate has its own tests; here the database holds this build's version, installed.
    db.answerPattern(
        "IF EXISTS\\(SELECT\\*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint'\\)\r.*",
        {Radek({"VerzePluginu", "ZmenyOK"}, {Variant::fromUtf8(TextVerze(6)), Variant(std::int32_t(1))})});
  }

  //! The catalog the entry runs over: the test's own or the plug-in's.
  void useCatalog(TplgKatalog& k) { FKatalog = &k; }

  //! Runs command `kod` whose GUID is `guid`; returns the failure text, empty on success.
  std::string spust(int prehled, const std::string& view, int kod, const std::string& guid) {
    db.answer(DotazGuid(kod), {Radek({"GUID"}, {Variant::fromUtf8(guid.substr(1, guid.size() - 2))})});
    host::HostState s;
    s.browse = prehled;
    s.view = view;
    s.command = kod;
    s.currentId = radek;
    s.marked = oznacene;
    s.lockValue = 7;
    std::string chyba;
    {
      auto session = host::HostSession::create(s, db, transcript, answers);
      try {
        Spust(TOrbeno(session.get()), *FKatalog);
      } catch (const EPlgChyba& e) {
        chyba = e.what();
      }
    }
    EXPECT_EQ(SpravceOrbenou().Pocet(), 0u);
    host_test::KeKontroleGramatiky(tsql::SentBatches(transcript.entries()));
    return chyba;
  }

  //! The SQL, refreshes, positioning and questions after the GUID was read, as "op: argument" lines.
  std::vector<std::string> kroky() const {
    std::vector<std::string> out;
    // Turns true at the first GUID query and stays so. Steps before it are dropped, and a
    // transcript without that query gives an empty list, whatever was sent.
    bool po = false;
    for (const json& e : transcript.entries()) {
      const std::string op = e.value("op", "");
      if (op == "OtevriSQL" || op == "SpustSQL") {
        const std::string sql = e["args"][0].get<std::string>();
        if (sql.rfind("SELECT CAST(CAST(GUID", 0) == 0) {
          po = true;
          continue;
        }
        if (po && !JeDotazEditoru(sql)) out.push_back(sql);
      } else if (po && op == "Obnov") {
        // In the expected lists the argument is -1 after an insert or a delete and 0 after an
        // edit, where the row keeps its place.
        out.push_back("Obnov " + e["args"][0].dump());
      } else if (po && op == "NajdiRadek") {
        // The value is dumped as JSON, so a number appears without quotes, as in ID=41.
        out.push_back("NajdiRadek " + e["args"][0].get<std::string>() + "=" + e["args"][1].dump());
      } else if (po && op == "Dotaz") {
        out.push_back("Dotaz " + e["args"][0].get<std::string>());
      }
    }
    return out;
  }

  TplgKatalog katalog = TestovaciKatalog();
  host::ScriptedDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  Variant radek = Variant::null();
  std::vector<std::int64_t> oznacene;
  std::vector<obui::EditorRequest> editory;

  //! An editor answered OK with these typed texts, or Cancel.
  obui::ScopedEditorDriver editor(bool ok, std::vector<std::pair<std::string, std::string>> typed = {}) {
    // ok and typed are copied because the handler runs after this method has returned. The caller
    // must keep the driver in a variable for the length of the run. The request is recorded before
    // the answer, so Cancel leaves a trace as well.
    return obui::ScopedEditorDriver([this, ok, typed](const obui::EditorRequest& r) {
      editory.push_back(r);
      return obui::EditorAnswer{ok, typed};
    });
  }

 private:
  TplgKatalog* FKatalog = nullptr;
};

const int kPrehledZamek = 100007;

// The row is born locked, with the session's value 7. On success the batch commits, returns the ID
// and jumps over the rollback; on an error it goes to CHYBAROLLBACK and returns no ID.
const char* const kPredvlozeni =
    "BEGIN TRANSACTION\rDECLARE @ID INT\rINSERT GTabTestZamek(Nazev,Stav,BlokovaniEditoru)VALUES(N'',0,7)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET @ID=SCOPE_IDENTITY()\rEXEC dbo.duv_TestPoVlozeni @ID\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:";

TEST_F(AkceTest, NewWithALockPreInsertsTheRowAndOkWritesTheFieldsReleasingTheLock) {
  // The host's answer 41 is the key that the later UPDATE and the positioning must carry.
  db.answer(kPredvlozeni, {Radek({""}, {Variant(std::int32_t(41))})});
  auto e = editor(true, {{"Nazev", "Paleta 'A'"}, {"Stav", "Hotový"}});
  EXPECT_EQ(spust(kPrehledZamek, "hvw_GTabTestZamek", 12, kGuidNovy), "");
  // One UPDATE stores the fields and releases the lock, so no moment exists when the row is saved
  // but still locked. The typed quotes are doubled, Hotový turns back into 1, and the untouched
  // Pocet is left out.
  EXPECT_EQ(kroky(), (std::vector<std::string>{
                         kPredvlozeni,
                         "UPDATE GTabTestZamek SET \rNazev=N'Paleta ''A''',\rStav=1,\rZmenil=SUSER_SNAME(),\r"
                         "DatZmeny=GETDATE(),\rBlokovaniEditoru=NULL\rWHERE ID=41\rSELECT 41",
                         "Obnov -1",
                         "NajdiRadek ID=41",
                     }));
  ASSERT_EQ(editory.size(), 1u);
  EXPECT_TRUE(editory[0].newRecord);
  EXPECT_FALSE(editory[0].readOnly);
  // The editor sees the initial values: an empty name, the state shown through its conversion, no lock.
  ASSERT_EQ(editory[0].fields.size(), 7u);
  EXPECT_EQ(editory[0].fields[1].text, std::optional<std::string>(""));
  EXPECT_EQ(editory[0].fields[3].text, std::optional<std::string>("Nový"));
  // The row in the database already carries 7 here, but the editor is given no text for the lock.
  EXPECT_EQ(editory[0].fields[6].text, std::nullopt);
}

TEST_F(AkceTest, NewCancelledDeletesThePreInsertedRow) {
  db.answer(kPredvlozeni, {Radek({""}, {Variant(std::int32_t(41))})});
  auto e = editor(false);
  EXPECT_EQ(spust(kPrehledZamek, "hvw_GTabTestZamek", 12, kGuidNovy), "");
  // Unlike the user's Delete, this one has no check of the lock: the row still carries the lock
  // written by the first insert, and the check would refuse it. With no row left, nothing is
  // positioned.
  EXPECT_EQ(kroky(), (std::vector<std::string>{
                         kPredvlozeni,
                         "DECLARE @ID INT\rSET @ID = 41\r\rDELETE GTabTestZamek WHERE ID=@ID",
                         "Obnov -1",
                     }));
}

TEST_F(AkceTest, NewOnA64BitIdentityInsertsOnOkInABigintTransaction) {
  const std::string insert =
      "BEGIN TRANSACTION\rDECLARE @ID BIGINT\rINSERT GTabTest64(Text)VALUES(N'x')\rIF @@ERROR<>0 GOTO "
      "CHYBAROLLBACK\rSET @ID=SCOPE_IDENTITY()\rEXEC dbo.duv_TestPoVlozeni64 @ID\rIF @@ERROR<>0 GOTO "
      "CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:";
  // 5000000000 does not fit into 32 bits, so a key narrowed on its way would show in the
  // positioning step.
  db.answer(insert, {Radek({""}, {Variant(std::int64_t(5000000000))})});
  auto e = editor(true, {{"Text", "x"}});
  EXPECT_EQ(spust(100008, "hvw_GTabTest64", 14, kGuidNovy64), "");
  EXPECT_EQ(kroky(), (std::vector<std::string>{insert, "Obnov -1", "NajdiRadek ID=5000000000"}));
}

const char* const kNacteni =
    "SELECT ID,Nazev,Pocet,Stav,Zmenil,DatZmeny,BlokovaniEditoru FROM GTabTestZamek WHERE ID=5";
// Locking is an update of the lock column alone; Zmenil and DatZmeny stay as they were, since
// nothing has been edited yet.
const char* const kZamceni = "UPDATE GTabTestZamek SET \rBlokovaniEditoru=7\rWHERE ID=5\rSELECT 5";

// The argument is the content of the lock column: Null for a free record, a number for a locked
// one.
host::ResultSet Zaznam5(Variant zamek) {
  return Radek({"ID", "Nazev", "Pocet", "Stav", "Zmenil", "DatZmeny", "BlokovaniEditoru"},
               {Variant(std::int32_t(5)), Variant::fromUtf8("Stará"), Variant::null(),
                Variant(std::int32_t(0)), Variant::null(), Variant::null(), zamek});
}

TEST_F(AkceTest, EditOfAFreeRecordLocksItAndWritesOnlyTheChangedFieldWithTheReleaseOfTheLock) {
  db.answer(kNacteni, {Zaznam5(Variant::null())});
  db.answer(kZamceni, {Radek({""}, {Variant(std::int32_t(5))})});
  radek = Variant(std::int32_t(5));
  // The name is typed as it was: only the count counts as changed.
  auto e = editor(true, {{"Nazev", "Stará"}, {"Pocet", "12"}});
  EXPECT_EQ(spust(kPrehledZamek, "hvw_GTabTestZamek", 13, kGuidOprava), "");
  // The order is read, lock, write. Nazev was typed with the value it was loaded with, so it is
  // not written, while Pocet went from Null to 12.
  EXPECT_EQ(kroky(), (std::vector<std::string>{
                         kNacteni,
                         kZamceni,
                         "UPDATE GTabTestZamek SET \rPocet=12,\rZmenil=SUSER_SNAME(),\rDatZmeny=GETDATE(),\r"
                         "BlokovaniEditoru=NULL\rWHERE ID=5\rSELECT 5",
                         "Obnov 0",
                     }));
  ASSERT_EQ(editory.size(), 1u);
  EXPECT_FALSE(editory[0].newRecord);
  EXPECT_FALSE(editory[0].readOnly);
}

TEST_F(AkceTest, EditCancelledReleasesTheLockItTook) {
  db.answer(kNacteni, {Zaznam5(Variant::null())});
  radek = Variant(std::int32_t(5));
  auto e = editor(false);
  EXPECT_EQ(spust(kPrehledZamek, "hvw_GTabTestZamek", 13, kGuidOprava), "");
  // The release touches only the lock column, so a cancelled edit does not mark the record as
  // changed.
  EXPECT_EQ(kroky(),
            (std::vector<std::string>{
                kNacteni, kZamceni, "UPDATE GTabTestZamek SET BlokovaniEditoru=NULL WHERE ID=5", "Obnov 0"}));
}

TEST_F(AkceTest, EditOfARecordLockedByAnotherUserOpensReadOnlyAndWritesNothing) {
  // The lock 3 differs from the session's own 7, so it belongs to somebody else.
  db.answer(kNacteni, {Zaznam5(Variant(std::int32_t(3)))});
  radek = Variant(std::int32_t(5));
  // OK must be as harmless as Cancel here: the typed count 12 is dropped in both cases.
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    transcript = host::Transcript();
    editory.clear();
    auto e = editor(ok, {{"Pocet", "12"}});
    EXPECT_EQ(spust(kPrehledZamek, "hvw_GTabTestZamek", 13, kGuidOprava), "");
    // Neither a write nor the other user's lock released.
    EXPECT_EQ(kroky(), (std::vector<std::string>{kNacteni, "Obnov 0"}));
    ASSERT_EQ(editory.size(), 1u);
    EXPECT_TRUE(editory[0].readOnly);
  }
}

TEST_F(AkceTest, EditWithNoChangeWritesNothingAndLeavesTheLastIdNull) {
  const char* nacteni = "SELECT ID,Text FROM GTabTest64 WHERE ID=6000000000";
  db.answer(nacteni, {Radek({"ID", "Text"}, {Variant(std::int64_t(6000000000)), Variant::fromUtf8("y")})});
  radek = Variant(std::int64_t(6000000000));
  auto e = editor(true, {{"Text", "y"}});
  EXPECT_EQ(spust(100008, "hvw_GTabTest64", 15, kGuidOprava64), "");
  EXPECT_EQ(kroky(), (std::vector<std::string>{nacteni, "Obnov 0"}));

  // The set itself: its last ID stays Null.
  host::HostState s;
  s.browse = 100008;
  s.view = "hvw_GTabTest64";
  s.currentId = radek;
  auto session = host::HostSession::create(s, db, transcript, answers);
  TplgAkcePrehledu akce(
      TplgVytvoreniAkci{.Orbeno = TOrbeno(session.get()), .Katalog = &katalog, .Browse = b64});
  akce.SpustAkci(kGuidOprava64);
  EXPECT_FALSE(akce.LastID().has_value());
}

// The current row is Null by default, which is all the first two cases need. Their command numbers
// differ so that each gets its own GUID answer.
TEST_F(AkceTest, StandardActionsDoNothingWithoutARowOrOutsideAPluginView) {
  auto e = editor(true, {{"Nazev", "x"}});
  struct Pripad {
    const char* nazev;
    int kod;
    const char* guid;
  } pripady[] = {
      {"edit without a row", 30, kGuidOprava},
      {"delete without a row", 31, kGuidZruseni},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    transcript = host::Transcript();
    EXPECT_EQ(spust(kPrehledZamek, "hvw_GTabTestZamek", p.kod, p.guid), "");
    EXPECT_EQ(kroky(), std::vector<std::string>{});
  }
  // A set of a plug-in browse asked for New while the host's current browse is not a plug-in view.
  host::HostState s;
  s.browse = kPrehledZamek;
  s.view = "TabKmenZbozi";
  transcript = host::Transcript();
  auto session = host::HostSession::create(s, db, transcript, answers);
  TplgAkcePrehledu akce(
      TplgVytvoreniAkci{.Orbeno = TOrbeno(session.get()), .Katalog = &katalog, .Browse = bZamek});
  akce.SpustAkci(kGuidNovy);
  // Checked on the sent batches, because kroky would return an empty list here anyway: this run
  // has no GUID query.
  EXPECT_EQ(tsql::SentBatches(transcript.entries()), std::vector<std::string>{});
  EXPECT_TRUE(editory.empty());
}

TEST_F(AkceTest, ADeleteOfALockedRecordStopsAtItAndRefreshes) {
  radek = Variant(std::int32_t(1));
  oznacene = {1, 2, 3};
  // One answer is enough, because the question is asked once for all the marked rows; 1 confirms
  // it.
  answers.push("Dotaz", 1);
  const std::string skript =
      "DECLARE @ID INT\rSET @ID = %d\rIF EXISTS(SELECT*FROM GTabTestZamek WHERE ID=@ID AND BlokovaniEditoru "
      "IS NOT "
      "NULL)\rBEGIN\rRAISERROR(N'Záznam je blokován jiným uživatelem - nelze smazat!', 16, "
      "1)\rRETURN\rEND\r\r"
      "DELETE GTabTestZamek WHERE ID=@ID";
  // Puts the ID into the template in place of %d, so the same script serves for each row.
  auto pro = [&](int id) {
    std::string s = skript;
    s.replace(s.find("%d"), 2, std::to_string(id));
    return s;
  };
  host::ScriptedRule chyba;
  // Only the script for ID 2 fails, with the message that its RAISERROR would give.
  chyba.exact = pro(2);
  chyba.error = host::SqlError(50000, 16, "Záznam je blokován jiným uživatelem - nelze smazat!");
  db.add(chyba);
  EXPECT_EQ(spust(kPrehledZamek, "hvw_GTabTestZamek", 16, kGuidZruseni),
            "Záznam je blokován jiným uživatelem - nelze smazat!");
  // Each row is a batch of its own: row 1 is already deleted when row 2 fails, and row 3 is not
  // tried. The refresh comes in spite of the failure, so the browse no longer shows row 1.
  EXPECT_EQ(kroky(), (std::vector<std::string>{
                         "Dotaz Opravdu si přejete smazat\001 všechny \001označené záznamy (3) ?",
                         pro(1),
                         pro(2),
                         "Obnov -1",
                     }));
}

TEST_F(AkceTest, ACommandOnAHostBrowseReachesTheExternalActionsSetAndTheFirstOfTwoGuidsWins) {
  // The flag is global, so a value left by another run must not pass for this one.
  registrovana = false;
  EXPECT_EQ(spust(45, "TabDokladyZbozi", 20, kGuidHost1), "");
  // AkceStejna has the same GUID, so a second statement here would mean that both actions ran.
  EXPECT_EQ(kroky(), (std::vector<std::string>{"EXEC dbo.duv_TestPrepocet"}));
  EXPECT_TRUE(registrovana);
}

TEST_F(AkceTest, APluginBrowseOfAnUnknownViewFallsBackToTheExternalActionsOfItsNumber) {
  // The view name matches no browse definition, so the number 100009 decides and leads to this
  // entry.
  katalog.ExtAkce.push_back({.BrowseID = 100009, .DMAkceClass = "TTestAkceHost"});
  EXPECT_EQ(spust(100009, "hvw_Neznamy", 21, kGuidHost2), "");
  EXPECT_EQ(kroky(), (std::vector<std::string>{"EXEC dbo.duv_TestDruha"}));
  // Without such an action the command is unknown.
  transcript = host::Transcript();
  EXPECT_EQ(spust(100010, "hvw_Neznamy", 21, kGuidHost2), "Neznámá akce!");
}

TEST_F(AkceTest, FailuresEndTheActionWithTheSetDestroyedAndTheRegistryClean) {
  struct Pripad {
    const char* nazev;
    // Runs just before its own case, so the definition for browse 46 does not exist yet while the
    // earlier cases run.
    std::function<void()> priprav;
    int prehled;
    std::string guid;
    std::string text;
  } pripady[] = {
      {"host error inside an action",
       [&] { db.fail("EXEC dbo\\.duv_TestChyba", host::SqlError(547, 16, "Konflikt s omezením.")); }, 45,
       kGuidChyba, "Konflikt s omezením."},
      {"empty GUID", [] {}, 45, "{}", "Neznámá akce!"},
      {"a browse with no action definition", [] {}, 47, kGuidHost1, "Neznámá akce!"},
      {"unregistered class",
       [&] { katalog.ExtAkce.push_back({.BrowseID = 46, .DMAkceClass = "TNeznamaTrida"}); }, 46, kGuidHost1,
       "Neregistrovaná třída TNeznamaTrida !"},
  };
  // Raised for each case, so every GUID query has a text of its own and cannot meet an answer
  // scripted for an earlier case.
  int kod = 40;
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    p.priprav();
    EXPECT_EQ(spust(p.prehled, "TabDokladyZbozi", ++kod, p.guid), p.text);
  }
}

TEST_F(AkceTest, AnUnknownGuidDoesNothing) {
  // A GUID that the set does not have ends quietly, unlike an empty GUID or a browse without a
  // set, which are reported as an unknown action.
  EXPECT_EQ(spust(45, "TabDokladyZbozi", 23, "{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C99}"), "");
  EXPECT_EQ(kroky(), std::vector<std::string>{});
}

TEST_F(AkceTest, TheReservedGuidReturnsTheRegistrationTextOfTheSetsActions) {
  host::HostState s;
  s.browse = 45;
  auto session = host::HostSession::create(s, db, transcript, answers);
  // Passed to the set by pointer, so it is declared first and outlives it.
  TplgExtAkceDef def{.BrowseID = 45, .DMAkceClass = "TTestAkceHost"};
  TTestAkceHost akce(
      TplgVytvoreniAkci{.Orbeno = TOrbeno(session.get()), .Katalog = &katalog, .ExtAkce = &def});
  // Only the first two actions: one with literal texts, one whose texts are messages.
  while (akce.SeznamAkci().size() > 2)
    const_cast<std::vector<std::unique_ptr<TplgAkctionContainer>>&>(akce.SeznamAkci()).pop_back();
  // The zero hot key becomes NULL, so an update keeps the key already stored and an insert writes
  // 0. Parametry appears only in the INSERT, so an update keeps the stored parameters. The
  // position counts through the whole set: 1 here, and 2 for the next action although its submenu
  // is another one.
  const std::string prvni =
      "\rSET @GUID = CAST(CAST(N'{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C41}' AS uniqueidentifier) AS "
      "BINARY(16))\r"
      "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\r"
      "Popis=N'Přepočet ''stavů''',\rUP=N'AkcePrvni.GO',\rParamOb=0,\rHotKey=ISNULL(NULL,HotKey),\r"
      "Skupina=N'Univerzální plugin pro Kaproli',\rNazevPodmenu=N'Sklad',\rPoradiVPodmenu=1,\r"
      "DatZmeny=@DatPorizeni,\rZmenil=@Autor,\rNapoveda=N'',\rVerejnaAkce=1\rWHERE GUID = @GUID\rELSE\r"
      "INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\rSkupina,NazevPodmenu,PoradiVPodmenu,"
      "DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\rVALUES(3,@Cislo,@GUID,N'Přepočet ''stavů''',"
      "N'AkcePrvni.GO',0,ISNULL(NULL,0),N'Univerzální plugin pro "
      "Kaproli',N'Sklad',1,@DatPorizeni,@Autor,N'',1,"
      "N'A=1')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK";
  // Message 11 has a GUID: its caption is registered as that GUID, with the separator's "-" in front;
  // message 12 (the help) and message 10 (the submenu) likewise or as text.
  const std::string druha =
      "\rSET @GUID = CAST(CAST(N'{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C42}' AS uniqueidentifier) AS "
      "BINARY(16))\r"
      "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\rUPDATE TabExtKom SET\rTyp=3,\rIdBrowse=@Cislo,\r"
      "Popis=N'-E515FAC8-C048-4AA5-9C82-77FBAD02A4BF',\rUP=N'AkceDruha.GO',\rParamOb=0,\r"
      "HotKey=ISNULL(16497,HotKey),\rSkupina=N'Univerzální plugin pro Kaproli',\rNazevPodmenu=N'Editace',\r"
      "PoradiVPodmenu=2,\rDatZmeny=@DatPorizeni,\rZmenil=@Autor,\r"
      "Napoveda=N'938AB5A2-60A1-4182-A6E1-B23B5FE3944D',\rVerejnaAkce=0\r,Parametry=N'B=2'\rWHERE GUID = "
      "@GUID\r"
      "ELSE\rINSERT "
      "TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\rSkupina,NazevPodmenu,PoradiVPodmenu,"
      "DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\rVALUES(3,@Cislo,@GUID,"
      "N'-E515FAC8-C048-4AA5-9C82-77FBAD02A4BF',N'AkceDruha.GO',0,ISNULL(16497,0),"
      "N'Univerzální plugin pro "
      "Kaproli',N'Editace',2,@DatPorizeni,@Autor,N'938AB5A2-60A1-4182-A6E1-B23B5FE3944D',"
      "0,N'B=2')\rIF @@ERROR<>0 GOTO CHYBAROLLBACK";
  // The reserved GUID runs no action; the texts of the actions come back joined in the order in
  // which they were added.
  EXPECT_EQ(akce.SpustAkci("{224bfce4-62a1-4990-b723-fcf5bd14f45d}"), prvni + druha);
  // Wrapped as the external actions' registration wraps it, the text is one batch of T-SQL.
  const std::string davka =
      "DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Cislo = 45\r"
      "SET @DatPorizeni = GETDATE()\rSET @Autor = N'x'\rBEGIN TRANSACTION\r" +
      prvni + druha + "\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
  // The text relies on its wrapper for the variables, the open transaction and the label
  // CHYBAROLLBACK, so it can only be checked inside such a batch.
  host_test::KeKontroleGramatiky({davka});
  EXPECT_TRUE(transcript.entries().empty() || tsql::SentBatches(transcript.entries()).empty());
}

TEST_F(AkceTest, TheReservedGuidCannotBeGivenToAnAction) {
  host::HostState s;
  auto session = host::HostSession::create(s, db, transcript, answers);
  TplgAkcePrehledu akce(TplgVytvoreniAkci{.Orbeno = TOrbeno(session.get()), .Katalog = &katalog});
  struct EChyba : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  // The handler is global and returns the previous one, which is put back before the checks.
  // Throwing from it leaves PridejAkci at the point of the error.
  auto predchozi = NastavChybaBuilduHandler([](const std::string& t) { throw EChyba(t); });
  std::string text;
  try {
    // The spaces around the GUID must not hide it: it is recognised all the same, and the message
    // shows it without them.
    akce.PridejAkci("X", "X", true, "", kzpNikdy, 0, "", " {224BFCE4-62A1-4990-B723-FCF5BD14F45D} ", [] {});
  } catch (const EChyba& e) {
    text = e.what();
  }
  NastavChybaBuilduHandler(std::move(predchozi));
  EXPECT_EQ(text, "GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!");
  // The GUID is checked before the action is added, so the refused one leaves no trace in the
  // list.
  EXPECT_TRUE(akce.SeznamAkci().empty());
}

// The plug-in's own relocation-request browse, with the base class standing in for its warehouse set.
TEST_F(AkceTest, DeleteOfThreeMarkedRelocationRequestsRunsTheBeforeDeleteScriptPerId) {
  ZapojPlugin();
  TplgKatalog& k = Katalog();
  // Points the entry at the plug-in's own catalog instead of the small test one.
  useCatalog(k);
  RegistrujAkce<TplgAkcePrehledu>("TdmPlgVorkan_PozadNaPreskladDoVyroby");
  radek = Variant(std::int32_t(11));
  oznacene = {11, 12, 13};
  answers.push("Dotaz", 1);
  EXPECT_EQ(spust(100004, "hvw_GTabPozadNaPreskladDoVyroby", 17, "{D3785200-1781-42B1-9905-768371FF47E2}"),
            "");
  // The check runs inside the transaction and jumps to the rollback before the DELETE is reached.
  // @Mazat starts as 1, and the DELETE depends on it. Each ID has its own transaction, so a
  // failure at one row would not bring back the rows deleted before it.
  auto skript = [](int id) {
    return "DECLARE @ID INT\rSET @ID = " + std::to_string(id) +
           "\r\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r"
           "if exists(select * from GTabPozadNaPreskladDoVyroby where ID=@ID and MnozstviPreskl<>0.0) \r"
           "\traiserror(N'Nelze smazat položku.', 16, 1) \rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = "
           "1\r"
           "BEGIN\rDELETE GTabPozadNaPreskladDoVyroby WHERE ID=@ID\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\r"
           "IF @@TRANCOUNT <> 0 COMMIT\rRETURN\rCHYBAROLLBACK:\rIF @@TRANCOUNT <> 0 ROLLBACK";
  };
  EXPECT_EQ(kroky(), (std::vector<std::string>{
                         "Dotaz Opravdu si přejete smazat\001 všechny \001označené záznamy (3) ?",
                         skript(11),
                         skript(12),
                         skript(13),
                         "Obnov -1",
                     }));
  // A No to the question of one row deletes nothing.
  transcript = host::Transcript();
  // With no marks left the action falls back to the current row, and the question is worded for
  // one record.
  oznacene.clear();
  EXPECT_EQ(spust(100004, "hvw_GTabPozadNaPreskladDoVyroby", 17, "{D3785200-1781-42B1-9905-768371FF47E2}"),
            "");
  // After a No there is no refresh either, since nothing has changed.
  EXPECT_EQ(kroky(), (std::vector<std::string>{"Dotaz Opravdu si přejete smazat aktuální záznam ?"}));
}

}  // namespace

namespace {

TEST_F(AkceTest, TheFirstFreeNumberComesFromTheHostWithinItsBounds) {
  host::HostState s;
  auto session = host::HostSession::create(s, db, transcript, answers);
  TplgAkcePrehledu akce(
      TplgVytvoreniAkci{.Orbeno = TOrbeno(session.get()), .Katalog = &katalog, .Browse = bZamek});
  const std::string volani = "EXEC dbo.hp_NajdiPrvniVolny N'GTabTestZamek',N'Pocet',1,99,N'Stav=0',0,1";
  db.answer(volani, {Radek({""}, {Variant(std::int32_t(17))})});
  EXPECT_EQ(akce.NajdiPrvniVolny("GTabTestZamek", "Pocet", "Stav=0", 1, 99, true), 17);
  db.answer("EXEC dbo.hp_NajdiPrvniVolny N'GTabTestZamek',N'Pocet',1,10,N'',0,0",
            {Radek({""}, {Variant(std::int32_t(11))})});
  EXPECT_EQ(akce.NajdiPrvniVolny("GTabTestZamek", "Pocet", "", 1, 10, false), -1);
  // A first free number equal to either bound lies within them.
  struct {
    int min, max, volne;
  } hranice[] = {{3, 8, 3}, {4, 9, 9}};
  for (const auto& h : hranice) {
    db.answer(Format("EXEC dbo.hp_NajdiPrvniVolny N'GTabTestZamek',N'Pocet',%d,%d,N'',0,0", {h.min, h.max}),
              {Radek({""}, {Variant(std::int32_t(h.volne))})});
    EXPECT_EQ(akce.NajdiPrvniVolny("GTabTestZamek", "Pocet", "", h.min, h.max, false), h.volne);
  }
  const std::size_t pred = tsql::SentBatches(transcript.entries()).size();
  EXPECT_EQ(akce.NajdiPrvniVolny("GTabTestZamek", "Pocet", "", 5, 4, false), -1);
  EXPECT_EQ(akce.NajdiPrvniVolny("", "Pocet", "", 1, 4, false), -1);
  EXPECT_EQ(tsql::SentBatches(transcript.entries()).size(), pred);
  EXPECT_EQ(tsql::SentBatches(transcript.entries()).front(), volani);
  host_test::KeKontroleGramatiky(tsql::SentBatches(transcript.entries()));
}

TEST_F(AkceTest, TheHeaderIdComesFromTheOwnerBrowse) {
  host::HostState hlavicka;
  hlavicka.browse = 100007;
  hlavicka.currentId = Variant(std::int32_t(31));
  hlavicka.identity = 5;
  // The owner is created before the detail and so destroyed after it, because the detail session
  // gets only a plain pointer to it.
  auto vlastnik = host::HostSession::create(hlavicka, db, transcript, answers);
  host::HostState radky;
  radky.browse = kPrehledZamek;
  radky.identity = 6;
  auto detail = host::HostSession::create(radky, db, transcript, answers, vlastnik.get());
  auto bez = host::HostSession::create(radky, db, transcript, answers);
  {
    TplgAkcePrehledu akce(
        TplgVytvoreniAkci{.Orbeno = TOrbeno(detail.get()), .Katalog = &katalog, .Browse = bZamek});
    Variant id;
    EXPECT_TRUE(akce.GetIDHlavicky(id));
    // 31 is the current row of the owner's browse; the detail session itself has no current row.
    EXPECT_EQ(id.toInt64(), 31);
  }
  TplgAkcePrehledu akce(
      TplgVytvoreniAkci{.Orbeno = TOrbeno(bez.get()), .Katalog = &katalog, .Browse = bZamek});
  Variant id;
  EXPECT_FALSE(akce.GetIDHlavicky(id));
  // A missing owner is reported to the host exactly once, and the caller learns of it from the
  // false result, not from an exception.
  ASSERT_EQ(transcript.ofOp("Chyba").size(), 1u);
  EXPECT_EQ(transcript.ofOp("Chyba")[0]["args"][0], "NastavIDHlavickyDoRadku: Není přiřazen OrbenoVlastnik!");
}

TEST_F(AkceTest, TheRegistrationTextChecksTheGuidsOfItsActions) {
  host::HostState s;
  auto session = host::HostSession::create(s, db, transcript, answers);
  TplgExtAkceDef def{.BrowseID = 45, .DMAkceClass = "TTestAkceHost"};
  // The class name is given because the expected message quotes it.
  TTestAkceHost akce(TplgVytvoreniAkci{
      .Orbeno = TOrbeno(session.get()), .Katalog = &katalog, .ExtAkce = &def, .JmenoTridy = "TTestAkceHost"});
  struct EChyba : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  auto predchozi = NastavChybaBuilduHandler([](const std::string& t) { throw EChyba(t); });
  std::string text;
  try {
    // AkceStejna repeats the GUID of AkcePrvni. Running a command tolerates that and takes the
    // first action, but the registration text must refuse it.
    akce.SpustAkci(plgGUIDRegistraceAkci);
  } catch (const EChyba& e) {
    text = e.what();
  }
  NastavChybaBuilduHandler(std::move(predchozi));
  // The set registers one GUID twice: an installation would write two commands under one GUID.
  EXPECT_EQ(text, "Duplicitni GUID externi akce AkceStejna - trida TTestAkceHost !");
}

}  // namespace

namespace {

TEST_F(AkceTest, AHostBrowsesSetMustNotBeAHostOverviewClass) {
  katalog.ExtAkce.push_back({.BrowseID = 48, .DMAkceClass = "TplgAkceOrbenoPrehledu"});
  struct EChyba : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  auto predchozi = NastavChybaBuilduHandler([](const std::string& t) { throw EChyba(t); });
  // The build error reaches the host as the run's failure; nothing of the set runs.
  EXPECT_EQ(spust(48, "TabDokladyZbozi", 50, kGuidHost1),
            "Třída nemůže být potomkem TplgAkceOrbenoPrehledu!");
  NastavChybaBuilduHandler(std::move(predchozi));
  EXPECT_EQ(kroky(), std::vector<std::string>{});
}

}  // namespace

namespace {

// IDs of a 64-bit identity need BIGINT variables; a record with nothing to write takes the defaults.
TEST_F(AkceTest, A64BitTableDeletesThroughABigintAndInsertsAnEmptyRecordWithItsDefaults) {
  radek = Variant(std::int64_t(6000000000));
  answers.push("Dotaz", 1);
  EXPECT_EQ(spust(100008, "hvw_GTabTest64", 60, kGuidZruseni64), "");
  // The table has no lock column, so the script goes straight to the DELETE without testing for a
  // lock.
  EXPECT_EQ(kroky(), (std::vector<std::string>{
                         "Dotaz Opravdu si přejete smazat aktuální záznam ?",
                         "DECLARE @ID BIGINT\rSET @ID = 6000000000\r\rDELETE GTabTest64 WHERE ID=@ID",
                         "Obnov -1",
                     }));

  transcript = host::Transcript();
  const std::string insert =
      "BEGIN TRANSACTION\rDECLARE @ID BIGINT\rINSERT GTabTest64 DEFAULT VALUES\rIF @@ERROR<>0 GOTO "
      "CHYBAROLLBACK\rSET @ID=SCOPE_IDENTITY()\rEXEC dbo.duv_TestPoVlozeni64 @ID\rIF @@ERROR<>0 GOTO "
      "CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:";
  db.answer(insert, {Radek({""}, {Variant(std::int64_t(6000000001))})});
  auto e = editor(true);
  EXPECT_EQ(spust(100008, "hvw_GTabTest64", 61, kGuidNovy64), "");
  EXPECT_EQ(kroky(), (std::vector<std::string>{insert, "Obnov -1", "NajdiRadek ID=6000000001"}));
}

}  // namespace

namespace {

TEST_F(AkceTest, AnEditWithAnAfterUpdateScriptRunsInOneTransaction) {
  const char* nacteni = "SELECT ID,Text FROM GTabTest64 WHERE ID=6000000000";
  db.answer(nacteni, {Radek({"ID", "Text"}, {Variant(std::int64_t(6000000000)), Variant::fromUtf8("y")})});
  radek = Variant(std::int64_t(6000000000));
  auto e = editor(true, {{"Text", "z"}});
  EXPECT_EQ(spust(100008, "hvw_GTabTest64", 62, kGuidOprava64), "");
  // The key is set from the edited record, because an UPDATE creates no identity for
  // SCOPE_IDENTITY to return. An error in the script after the update takes the change of Text
  // back as well.
  EXPECT_EQ(kroky(),
            (std::vector<std::string>{
                nacteni,
                "BEGIN TRANSACTION\rDECLARE @ID BIGINT\rUPDATE GTabTest64 SET \rText=N'z'\rWHERE "
                "ID=6000000000\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET @ID=6000000000\rEXEC "
                "dbo.duv_TestPoOprave64 @ID\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO "
                "KONEC\rCHYBAROLLBACK:\rROLLBACK\rKONEC:",
                "Obnov 0",
            }));
}

}  // namespace

namespace {

TEST_F(AkceTest, ABrowseDefinitionWithoutAnActionSetClassDoesNothing) {
  // The view is known but DMAkceClass is empty. This ends quietly, while an unknown view with no
  // external actions is reported as an unknown action.
  katalog.Browse.push_back(
      {.SelfIdent = 3, .Jmeno = "Bez akcí", .HlavniTabulka = tZamek, .JmenoView = "hvw_BezTridy"});
  auto e = editor(true, {{"Nazev", "x"}});
  EXPECT_EQ(spust(100011, "hvw_BezTridy", 63, kGuidNovy), "");
  EXPECT_EQ(kroky(), std::vector<std::string>{});
  EXPECT_TRUE(editory.empty());
}

}  // namespace
