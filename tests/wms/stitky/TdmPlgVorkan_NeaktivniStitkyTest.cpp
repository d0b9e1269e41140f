// A series of empty pallet labels, started on the plug-in's browse of inactive pallets.
#include <gtest/gtest.h>

#include "wms/SkladTestPomocne.h"

using namespace sklad_test;
using Kroky = std::vector<std::string>;

namespace {

const char* const kGuid = "{EDED82FB-0837-426F-85CE-EF77C645EF66}";
const char* const kView = "hvw_Vorkan_ManJed_NeaktivniPalety";
const int kPrehledPluginu = 100107;
const char* const kTabtempuziv =
    "IF OBJECT_ID('tempdb..#tabtempuziv') IS NULL CREATE TABLE #tabtempuziv(tabulka varchar(255) NOT NULL, "
    "scope_identity int, datum datetime)";
const char* const kPrehled =
    "select isnull((select top 1 Cislo+100000 from TabObecnyPrehled where NazevSys=N'hvw_Vorkan_ManJed'), 0)";
std::string Davka(const std::string& pocet) {
  return "IF OBJECT_ID('tempdb..#GenPalety') IS NOT NULL DROP TABLE #GenPalety\r"
         "CREATE TABLE #GenPalety(ID int)\r"
         "DECLARE @Kategorie nvarchar(2), @IDManJed int, @i int\r"
         "SELECT @Kategorie=Kategorie2Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0\r"
         "IF @Kategorie IS NULL\rBEGIN\rRAISERROR(N'V konfiguraci není zadána kategorie 2. řádu.', 16, 1)\r"
         "RETURN\rEND\r"
         "SET @i=0\r"
         "WHILE @i<" +
         pocet +
         "\rBEGIN\r"
         "EXEC @IDManJed=DUV_Vorkan_ManJed_GetNewManJed @Kategorie=@Kategorie, @IDNadrizeneManJed=NULL\r"
         "IF NOT EXISTS(SELECT * FROM GTabVazbaManJedDoklad WHERE ID=@IDManJed) INSERT INTO "
         "GTabVazbaManJedDoklad(ID) VALUES(@IDManJed)\r"
         "UPDATE GTabVazbaManJedDoklad SET SkladVzniku=N'001' WHERE ID=@IDManJed\r"
         "INSERT INTO #GenPalety(ID) VALUES(@IDManJed)\r"
         "SET @i=@i+1\rEND";
}

class PaletoveStitkyTest : public SkladTest {
 protected:
  void pocet(double n, const std::string& tlacitko = "OK") {
    answers = host::Answers();
    answers.pushDialog("TfrmDotazCisloForm", host::DialogAnswer{{{"rxclcdthMnozstvi", n}}, tlacitko});
  }
};

TEST_F(PaletoveStitkyTest, TheAskedNumberOfPalletsIsMadeAndShownInTheHandlingUnitBrowse) {
  db.answer(kPrehled, {Radek({""}, {I(100050)})});
  struct Pripad {
    const char* nazev;
    double zadano;
    const char* pocet;
  } pripady[] = {
      {"three", 3, "3"},
      {"a fraction is cut off", 2.7, "2"},
      {"none: an empty browse", 0, "0"},
      {"below zero makes none", -4, "0"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    pocet(p.zadano);
    TBeh b = spust(kPrehledPluginu, kView, kGuid);
    EXPECT_EQ(b.chyba, "");
    EXPECT_EQ(b.kroky, (Kroky{kTabtempuziv, "Dialog TfrmDotazCisloForm", Davka(p.pocet), kPrehled,
                              "OtevriPrehled 100050 hvw_Vorkan_ManJed.ID in (select ID from #GenPalety)"}));
  }
}

TEST_F(PaletoveStitkyTest, AMissingPalletCategoryEndsTheActionWithTheServersError) {
  db.fail("IF OBJECT_ID\\('tempdb\\.\\.#GenPalety'\\).*",
          host::SqlError(50000, 16, "V konfiguraci není zadána kategorie 2. řádu."));
  pocet(2);
  TBeh b = spust(kPrehledPluginu, kView, kGuid);
  EXPECT_EQ(b.chyba, "V konfiguraci není zadána kategorie 2. řádu.");
  EXPECT_EQ(b.kroky, (Kroky{kTabtempuziv, "Dialog TfrmDotazCisloForm", Davka("2")}));
  pocet(2, "Storno");
  EXPECT_EQ(spust(kPrehledPluginu, kView, kGuid).kroky, (Kroky{kTabtempuziv, "Dialog TfrmDotazCisloForm"}));
}

}  // namespace

#include "SimDatabase.h"

namespace {

// On the simulated server, whose fresh database holds the handling-unit module: the configuration without
// a pallet category and the parameter table.
struct SimSModulem {
  host::SimDatabase sim;
  explicit SimSModulem(const char* kategorie2) {
    for (const std::string& sql : {
             std::string("CREATE TABLE dbo.GTabVazbaManJedDoklad(ID INT NOT NULL PRIMARY KEY, SkladVzniku "
                         "NVARCHAR(30) NULL)"),
             std::string(
                 "CREATE TABLE dbo.GTabKonfiguraceUniKaprolint(ID INT NOT NULL PRIMARY KEY, Kategorie2Rad "
                 "NVARCHAR(2) NULL)"),
             std::string("INSERT INTO GTabKonfiguraceUniKaprolint(ID, Kategorie2Rad) VALUES(0, ") +
                 (kategorie2 ? std::string("N'") + kategorie2 + "'" : std::string("NULL")) + ")",
         })
      sim.execute(sql);
  }
  std::vector<std::string> radky(const std::string& sql) {
    std::vector<std::string> r;
    const host::BatchResult b = sim.execute(sql);
    for (const auto& v : b.resultSets.at(0).rows) {
      std::string t;
      for (const auto& x : v)
        t += (t.empty() ? "" : "|") + (x.isNullOrEmpty() ? std::string("NULL") : x.toUtf8());
      r.push_back(t);
    }
    return r;
  }
};

TEST_F(PaletoveStitkyTest, OnTheServerAMissingPalletCategoryMakesNothing) {
  SimSModulem s(nullptr);
  pocet(3);
  TBeh b = spust(s.sim, kPrehledPluginu, kView, kGuid);
  EXPECT_EQ(b.chyba, "V konfiguraci není zadána kategorie 2. řádu.");
  EXPECT_EQ(s.radky("SELECT ID FROM Vorkan_ManJed"), std::vector<std::string>{});
  EXPECT_EQ(s.radky("SELECT ID FROM GTabVazbaManJedDoklad"), std::vector<std::string>{});
}

}  // namespace
