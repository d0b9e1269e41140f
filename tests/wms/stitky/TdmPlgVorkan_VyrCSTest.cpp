// A box with its label for one serial or batch number, and blocking numbers for picking, started on the
// host browse of serial and batch numbers.
#include <gtest/gtest.h>

#include "SimDatabase.h"
#include "wms/SkladTestPomocne.h"

using namespace sklad_test;
using Kroky = std::vector<std::string>;

namespace {

const char* const kGuidStitek = "{E2552A77-EDB4-45AA-B1AF-B4E25EA61473}";
const char* const kGuidBlokovat = "{59FB6BD3-C68C-4B22-945F-5CFD98648E74}";
const char* const kGuidOdblokovat = "{6879DA1E-B194-45E1-AA16-46C8DC6A06E0}";

const char* const kKontrola =
    "select case when SkladyVC like N'%,'+N'200'+',%' then 1 else 0 end from GTabKonfiguraceUniKaprolint "
    "where "
    "ID=0";
const char* const kFormular = "select TiskFormBal from GTabKonfiguraceUniKaprolint where ID=0";
const char* const kPrehled =
    "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_Vorkan_ManJed'), 0)";
std::string Davka(const std::string& mnozstvi) {
  return "DECLARE @Kategorie nvarchar(2), @IDManJed int, @IDPol int, @Nazev nvarchar(100), @IDKmenZbozi int\r"
         "SELECT @Kategorie=Kategorie1Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0\r"
         "IF @Kategorie IS NULL\rBEGIN\rSELECT 0\rRETURN\rEND\r"
         "SELECT @Nazev=V.Nazev1, @IDKmenZbozi=S.IDKmenZbozi FROM TabVyrCS V INNER JOIN TabStavSkladu S ON "
         "S.ID=V.IDStavSkladu WHERE V.ID=601\r"
         "EXEC @IDManJed=DUV_Vorkan_ManJed_GetNewManJed @Kategorie=@Kategorie, @IDNadrizeneManJed=NULL\r"
         "IF NOT EXISTS(SELECT * FROM GTabVazbaManJedDoklad WHERE ID=@IDManJed) INSERT INTO "
         "GTabVazbaManJedDoklad(ID) VALUES(@IDManJed)\r"
         "UPDATE GTabVazbaManJedDoklad SET SkladVzniku=N'200' WHERE ID=@IDManJed\r"
         "EXEC @IDPol=DUV_Vorkan_ManJed_GetManJedPol @IDManJed=@IDManJed, @IDKmenZbozi=@IDKmenZbozi, "
         "@VyrCislo=@Nazev, @Mnozstvi=" +
         mnozstvi +
         ", @KontrolaDuplicity=1, @PromazatNeaktivniPolozky=0, @GenerovatPohyb=1\r"
         "IF @@ERROR<>0 OR ISNULL(@IDPol,0)=0 SELECT -1 ELSE SELECT @IDManJed";
}
const char* const kTabtempuziv =
    "IF OBJECT_ID('tempdb..#tabtempuziv') IS NULL CREATE TABLE #tabtempuziv(tabulka varchar(255) NOT NULL, "
    "scope_identity int, datum datetime)";
const char* const kDropOznacene = "IF OBJECT_ID('tempdb..#Oznacene') IS NOT NULL DROP TABLE #Oznacene";
const char* const kChybejiciRadky =
    "insert into TabVyrCS_EXT (ID) select ID from #Oznacene where ID not in (select ID from TabVyrCS_EXT)";

class StitekTest : public SkladTest {
 protected:
  void SetUp() override {
    SkladTest::SetUp();
    radek = I(601);
    sklad = "200";
  }
  void databaze(com::Variant formular, com::Variant vysledek) {
    db.answer(kKontrola, {Radek({""}, {I(1)})});
    db.answer(kFormular, {Radek({"TiskFormBal"}, {formular})});
    db.answerPattern("DECLARE @Kategorie nvarchar\\(2\\).*", {Radek({""}, {vysledek})});
    db.answer(kPrehled, {Radek({""}, {I(100050)})});
  }
  void mnozstvi(double m, const std::string& tlacitko = "OK") {
    answers.pushDialog("TfrmDotazCisloForm", host::DialogAnswer{{{"rxclcdthMnozstvi", m}}, tlacitko});
  }
};

TEST_F(StitekTest, TheAnswerOfTheBatchDecidesBetweenTheLabelAndTheConfigurationMessages) {
  struct Pripad {
    const char* nazev;
    long long vysledek;
    std::string posledni;
  } pripady[] = {
      {"a new unit", 9002, "Tisk 100050 14 hvw_Vorkan_ManJed.ID=9002"},
      {"no category of boxes", 0,
       "Informace V konfiguraci pluginu není nastavena řada pro manipulační jednotku."},
      {"the number not put into the unit", -1,
       "Informace Nepodařílo se navázat výrobní číslo na manipulační jednotku."},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    db = host::ScriptedDatabase();
    databaze(I(14), I(p.vysledek));
    answers = host::Answers();
    mnozstvi(5);
    TBeh b = spust(75, "TabVyrCS", kGuidStitek);
    EXPECT_EQ(b.chyba, "");
    Kroky ocekavane{kKontrola, kFormular, "Dialog TfrmDotazCisloForm", Davka("5")};
    if (p.vysledek > 0) ocekavane.push_back(kPrehled);
    ocekavane.push_back(p.posledni);
    EXPECT_EQ(b.kroky, ocekavane);
  }
}

TEST_F(StitekTest, ADecimalQuantityReachesTheBatchWithItsDecimals) {
  databaze(I(14), I(9002));
  mnozstvi(2.5);
  EXPECT_EQ(spust(75, "TabVyrCS", kGuidStitek).kroky,
            (Kroky{kKontrola, kFormular, "Dialog TfrmDotazCisloForm", Davka("2.5"), kPrehled,
                   "Tisk 100050 14 hvw_Vorkan_ManJed.ID=9002"}));
}

TEST_F(StitekTest, WithoutAFormAWarehouseOrAQuantityNoUnitIsMade) {
  databaze(N(), I(9002));
  mnozstvi(5);
  EXPECT_EQ(spust(75, "TabVyrCS", kGuidStitek).kroky,
            (Kroky{kKontrola, kFormular, "Informace Není nastaven tiskový formulář v konfiguraci pluginu."}));

  db = host::ScriptedDatabase();
  db.answer(kKontrola, {Radek({""}, {I(0)})});
  databaze(I(14), I(9002));
  EXPECT_EQ(spust(75, "TabVyrCS", kGuidStitek).kroky,
            (Kroky{kKontrola, "Informace Na tomto skladě není možné generovat štítky"}));

  db = host::ScriptedDatabase();
  databaze(I(14), I(9002));
  for (double m : {0.0, -2.0}) {
    answers = host::Answers();
    mnozstvi(m);
    EXPECT_EQ(spust(75, "TabVyrCS", kGuidStitek).kroky,
              (Kroky{kKontrola, kFormular, "Dialog TfrmDotazCisloForm",
                     "Informace Množství musí být větší jak 0."}));
  }
  answers = host::Answers();
  mnozstvi(5, "Storno");
  EXPECT_EQ(spust(75, "TabVyrCS", kGuidStitek).kroky,
            (Kroky{kKontrola, kFormular, "Dialog TfrmDotazCisloForm"}));
  radek = N();
  EXPECT_EQ(spust(75, "TabVyrCS", kGuidStitek).kroky, Kroky{});
}

TEST_F(StitekTest, BlockingAddsTheMissingExtensionRowsAndUnblockingOnlyClearsTheFlag) {
  oznacene = {601, 602};
  TBeh b = spust(75, "TabVyrCS", kGuidBlokovat);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky, (Kroky{kTabtempuziv, kDropOznacene, "OznaceneDoTabulky #Oznacene", kChybejiciRadky,
                            "update TabVyrCS_EXT set _Blokovano=1 where ID in (select ID from #Oznacene)",
                            "Obnov -1", "Informace Akce byla dokončena."}));
  b = spust(75, "TabVyrCS", kGuidOdblokovat);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky, (Kroky{kTabtempuziv, kDropOznacene, "OznaceneDoTabulky #Oznacene",
                            "update TabVyrCS_EXT set _Blokovano=0 where ID in (select ID from #Oznacene)",
                            "Obnov -1", "Informace Akce byla dokončena."}));
  radek = N();
  EXPECT_EQ(spust(75, "TabVyrCS", kGuidBlokovat).kroky, Kroky{});
  EXPECT_EQ(spust(75, "TabVyrCS", kGuidOdblokovat).kroky, Kroky{});
}

// On the simulated server: what the marked numbers' extension rows hold afterwards.
TEST_F(StitekTest, UnblockingANumberWithoutAnExtensionRowLeavesItWithoutOne) {
  host::SimDatabase sim;
  sim.execute("CREATE TABLE dbo.TabVyrCS_EXT(ID INT NOT NULL PRIMARY KEY, _Blokovano BIT NULL)");
  sim.execute("INSERT INTO TabVyrCS_EXT(ID, _Blokovano) VALUES(601, 1)");
  auto radky = [&] {
    std::vector<std::pair<long long, long long>> r;
    const host::BatchResult b = sim.execute("SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID");
    for (const auto& v : b.resultSets.at(0).rows) r.push_back({v[0].toInt64(), v[1].toInt64()});
    return r;
  };
  oznacene = {601, 602};
  EXPECT_EQ(spust(sim, 75, "TabVyrCS", kGuidOdblokovat).chyba, "");
  EXPECT_EQ(radky(), (std::vector<std::pair<long long, long long>>{{601, 0}}));
  EXPECT_EQ(spust(sim, 75, "TabVyrCS", kGuidBlokovat).chyba, "");
  EXPECT_EQ(radky(), (std::vector<std::pair<long long, long long>>{{601, 1}, {602, 1}}));
}

}  // namespace
