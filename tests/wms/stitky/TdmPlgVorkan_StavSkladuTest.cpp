// A new handling unit for goods in stock, started on the host browse of stock records, with the check of
// the warehouses allowed to generate labels.
#include <gtest/gtest.h>

#include <QLocale>

#include "SimDatabase.h"
#include "wms/SkladTestPomocne.h"

using namespace sklad_test;
using Kroky = std::vector<std::string>;

namespace {

const char* const kGuid = "{2073150F-760A-405A-8B53-E97A24C0A3B3}";

std::string Kontrola(const std::string& literal) {
  return "select case when SkladyVC like N'%,'+" + literal +
         "+',%' then 1 else 0 end from GTabKonfiguraceUniKaprolint where ID=0";
}
const char* const kSarze =
    "SELECT TOP 2 ID,Nazev1 FROM TabVyrCS WHERE Nazev1=N'S-1' AND (TabVyrCS.IDStavSkladu=1201)";
const char* const kZbozi = "select IDKmenZbozi from TabStavSkladu where ID=1201";
const char* const kKonfigurace =
    "select Kategorie1Rad, TiskFormManJed from GTabKonfiguraceUniKaprolint where ID=0";
const char* const kNovaManJed =
    "DECLARE @ret int\r"
    "EXEC @ret=DUV_Vorkan_ManJed_GetNewManJed @Kategorie=N'K1', @IDNadrizeneManJed=NULL\r"
    "IF NOT EXISTS(SELECT * FROM GTabVazbaManJedDoklad WHERE ID=@ret) INSERT INTO GTabVazbaManJedDoklad(ID) "
    "VALUES(@ret)\r"
    "UPDATE GTabVazbaManJedDoklad SET SkladVzniku=N'200' WHERE ID=@ret\r"
    "SELECT @ret";
std::string Polozka(const std::string& nazev, const std::string& mnozstvi) {
  return "DECLARE @ret int\r"
         "EXEC @ret=DUV_Vorkan_ManJed_GetManJedPol @IDManJed=9001, @IDKmenZbozi=33, @VyrCislo=" +
         nazev + ", @Mnozstvi=" + mnozstvi +
         ", @KontrolaDuplicity=1, @PromazatNeaktivniPolozky=0, @GenerovatPohyb=1\r"
         "IF @@ERROR<>0 OR ISNULL(@ret,0)=0 SELECT 0 ELSE SELECT @ret";
}
const char* const kPrehled = "select Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_Vorkan_ManJed'";

class NovaManJedTest : public SkladTest {
 protected:
  void SetUp() override {
    SkladTest::SetUp();
    predchoziLokalizace = QLocale();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    radek = I(1201);
    sklad = "200";
  }
  void TearDown() override {
    QLocale::setDefault(predchoziLokalizace);
    SkladTest::TearDown();
  }
  //! A configuration and a database that let the unit be made; the form ID and the category as given.
  void databaze(com::Variant kategorie, com::Variant formular) {
    db.answer(Kontrola("N'200'"), {Radek({""}, {I(1)})});
    db.answer(kSarze, {Radek({"ID", "Nazev1"}, {I(501), T("S-1")})});
    db.answer(kZbozi, {Radek({"IDKmenZbozi"}, {I(33)})});
    db.answer(kKonfigurace, {Radek({"Kategorie1Rad", "TiskFormManJed"}, {kategorie, formular})});
    db.answer(kNovaManJed, {Radek({""}, {I(9001)})});
    db.answerPattern("DECLARE @ret int\rEXEC @ret=DUV_Vorkan_ManJed_GetManJedPol .*",
                     {Radek({""}, {I(odpovedPolozky)})});
    db.answer(kPrehled, {Radek({""}, {I(100050)})});
  }
  void odpoved(nlohmann::json pole) {
    answers.pushDialog("TfrmNovaManJed", host::DialogAnswer{std::move(pole), "OK"});
  }
  QLocale predchoziLokalizace;
  //! What the module answers to the unit's content: the item's ID, 0 when it refused it.
  long long odpovedPolozky = 7001;
};

TEST_F(NovaManJedTest, TheUnitIsMadeFilledWithTheChosenBatchPrintedAndTheBrowseRefreshed) {
  databaze(T("K1"), I(12));
  odpoved({{"cbSarze", "S-1"}, {"edtMnozstvi", "2,5"}});
  TBeh b = spust(8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky, (Kroky{
                         Kontrola("N'200'"),
                         "Dialog TfrmNovaManJed",
                         kSarze,
                         kZbozi,
                         kKonfigurace,
                         kNovaManJed,
                         Polozka("N'S-1'", "2.5"),
                         kPrehled,
                         "Tisk 100050 12 hvw_Vorkan_ManJed.ID=9001",
                         "Obnov -1",
                     }));
}

TEST_F(NovaManJedTest, AQuantityThatIsNoNumberOrNotAboveZeroAsksAgainKeepingTheBatch) {
  databaze(T("K1"), I(12));
  odpoved({{"cbSarze", "S-1"}, {"edtMnozstvi", "0"}});
  odpoved({{"edtMnozstvi", "-1,5"}});
  odpoved({{"edtMnozstvi", "dvě"}});
  odpoved({{"edtMnozstvi", "1 234,25"}});
  TBeh b = spust(8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "");
  const std::string hlaska = "Informace Množství musí být větší jak 0.";
  EXPECT_EQ(b.kroky, (Kroky{
                         Kontrola("N'200'"),
                         "Dialog TfrmNovaManJed",
                         kSarze,
                         hlaska,
                         "Dialog TfrmNovaManJed",
                         hlaska,
                         "Dialog TfrmNovaManJed",
                         hlaska,
                         "Dialog TfrmNovaManJed",
                         kZbozi,
                         kKonfigurace,
                         kNovaManJed,
                         Polozka("N'S-1'", "1234.25"),
                         kPrehled,
                         "Tisk 100050 12 hvw_Vorkan_ManJed.ID=9001",
                         "Obnov -1",
                     }));
}

TEST_F(NovaManJedTest, WithoutABatchTheUnitHoldsTheGoodsUnderAnEmptyName) {
  databaze(T("K1"), I(12));
  odpoved({{"edtMnozstvi", "4"}});
  TBeh b = spust(8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "");
  ASSERT_GE(b.kroky.size(), 6u);
  EXPECT_EQ(b.kroky[5], Polozka("N''", "4"));
}

TEST_F(NovaManJedTest, StornoEndsTheActionAndAMissingCategoryCreatesNothing) {
  databaze(T("K1"), I(12));
  answers.pushDialog("TfrmNovaManJed", host::DialogAnswer{{{"edtMnozstvi", "4"}}, "Storno"});
  EXPECT_EQ(spust(8, "TabStavSkladu", kGuid).kroky, (Kroky{Kontrola("N'200'"), "Dialog TfrmNovaManJed"}));

  db = host::ScriptedDatabase();
  databaze(N(), I(12));
  answers = host::Answers();
  odpoved({{"edtMnozstvi", "4"}});
  TBeh b = spust(8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky,
            (Kroky{Kontrola("N'200'"), "Dialog TfrmNovaManJed", kZbozi, kKonfigurace,
                   "Informace V konfiguraci pluginu není nastavena řada pro manipulační jednotku."}));

  radek = N();
  EXPECT_EQ(spust(8, "TabStavSkladu", kGuid).kroky, Kroky{});
}

TEST_F(NovaManJedTest, WithoutAPrintFormTheActionFailsAfterTheUnitWasMade) {
  databaze(T("K1"), N());
  odpoved({{"cbSarze", "S-1"}, {"edtMnozstvi", "3"}});
  TBeh b = spust(8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "Není nastaven tiskový formulář v konfiguraci pluginu.");
  EXPECT_EQ(b.kroky, (Kroky{Kontrola("N'200'"), "Dialog TfrmNovaManJed", kSarze, kZbozi, kKonfigurace,
                            kNovaManJed, Polozka("N'S-1'", "3"), kPrehled}));
}

TEST_F(NovaManJedTest, AContentTheModuleRefusedFailsTheActionAndPrintsNothing) {
  odpovedPolozky = 0;
  databaze(T("K1"), I(12));
  odpoved({{"cbSarze", "S-1"}, {"edtMnozstvi", "3"}});
  TBeh b = spust(8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "Obsah manipulační jednotky se nepodařilo vložit.");
  EXPECT_EQ(b.kroky, (Kroky{Kontrola("N'200'"), "Dialog TfrmNovaManJed", kSarze, kZbozi, kKonfigurace,
                            kNovaManJed, Polozka("N'S-1'", "3")}));
}

// The warehouse list is judged by the simulated server, which matches LIKE as SQL Server does.
TEST_F(NovaManJedTest, OnlyTheWarehousesOfTheListMayGenerateLabels) {
  struct Pripad {
    const char* nazev;
    const char* seznam;  // SkladyVC, nullptr for NULL
    std::string sklad;
    std::string literal;
    bool smi;
  } pripady[] = {
      {"200 is listed", ",100,200,", "200", "N'200'", true},
      {"100 is listed", ",100,200,", "100", "N'100'", true},
      {"20 is only a part of 200", ",100,200,", "20", "N'20'", false},
      {"an underscore matches only itself", ",100,200,", "2_0", "N'2[_]0'", false},
      {"a percent sign matches only itself", ",100,200,", "%", "N'[%]'", false},
      {"a bracket matches only itself", ",100,[2]00,", "[2]00", "N'[[]2]00'", true},
      {"a listed underscore", ",2_0,", "2_0", "N'2[_]0'", true},
      {"no list", nullptr, "200", "N'200'", false},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    host::SimDatabase sim;
    sim.execute(
        "CREATE TABLE dbo.GTabKonfiguraceUniKaprolint(ID INT NOT NULL PRIMARY KEY, SkladyVC NVARCHAR(255) "
        "NULL)");
    sim.execute(std::string("INSERT INTO GTabKonfiguraceUniKaprolint(ID, SkladyVC) VALUES(0, ") +
                (p.seznam ? "N'" + std::string(p.seznam) + "'" : std::string("NULL")) + ")");
    sklad = p.sklad;
    // The dialog stays unanswered: the headless host cancels it.
    TBeh b = spust(sim, 8, "TabStavSkladu", kGuid);
    EXPECT_EQ(b.chyba, "");
    EXPECT_EQ(b.kroky,
              (Kroky{Kontrola(p.literal), p.smi ? "Dialog TfrmNovaManJed"
                                                : "Informace Na tomto skladě není možné generovat štítky"}));
  }
}

}  // namespace
