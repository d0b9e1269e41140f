// Failure texts of a host call: a message number raised anywhere in the run reaches the host as the message,
// in the user's language.
#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "com/ErrorInfo.h"
#include "plgPluginObject.h"
#include "plgVerze.h"
#include "plgZapojeni.h"

using nlohmann::json;

namespace {

const std::string SqlVerze =
    "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r"
    "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE "
    "NazevSys=N'PlugVorkan62UniKaprolint'\r"
    "ELSE\rSELECT N'000000000000', CAST(0 AS INT)";
const std::string SqlGuid =
    "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=7";
// The receipt item's command that completes serial numbers (host browse 45): for the current item it fills
// the table of marked rows, reads their kinds and runs the procedure for each.
const char* const GuidDoplneni = "556E586F-27B0-45D2-B207-9D5E261BE847";
const std::string SqlDruhy =
    "select o.ID, pz.DruhPohybuZbo from #Oznacene o inner join TabPohybyZbozi pz on pz.ID=o.ID where "
    "pz.DruhPohybuZbo in (0,2,4) order by o.ID";
const std::string SqlAkce = "exec dbo.duv_doplnVyrCisNadPol @idPolozka=501, @prijem=1";

// Command 7 on host browse 45, on the receipt item 501, over a database with this build installed.
class SpustChyba : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ZapojPlugin();
  }
  static com::Variant I(int v) { return com::Variant(std::int32_t(v)); }
  //! The statement fails with this text in the next runs, as an error the server raised.
  void selze(const std::string& sql, const std::string& text) {
    FSelhava = sql;
    FText = text;
  }
  //! Runs the plug-in object as the host does and returns the failure text it hands over; `posledni` is the
  //! last statement the host ran and the operation that ran it.
  std::string Beh() {
    host::ScriptedDatabase db;
    std::string vzor;
    for (char c : FSelhava) {
      if (std::string("\\.()*+?[]{}|^$").find(c) != std::string::npos) vzor += '\\';
      vzor += c;
    }
    db.fail(vzor, host::SqlError(50000, 16, FText));
    db.answer(SqlVerze, {host::ResultSet{{"", ""}, {{com::Variant::fromUtf8(TextVerze(6)), I(1)}}}});
    db.answer(SqlGuid, {host::ResultSet{{""}, {{com::Variant::fromUtf8(GuidDoplneni)}}}});
    db.answer(SqlDruhy, {host::ResultSet{{"ID", "DruhPohybuZbo"}, {{I(501), I(0)}}}});
    db.setEnvironment(prostredi);
    host::HostState s;
    s.browse = 45;
    s.view = "TabPohybyZbozi";
    s.command = 7;
    s.currentId = I(501);
    host_test::TSpojeni spojeni(db, s);
    auto plugin = com::ComPtr<TPluginObject>::adopt(new TPluginObject());
    com::ClearErrorInfo();
    com::HRESULT hr = plugin->Spust(spojeni.session.get());
    EXPECT_TRUE(com::Failed(hr));
    posledni.clear();
    for (const json& e : spojeni.transcript.entries()) {
      const std::string op = e.value("op", "");
      if (op == "OtevriSQL" || op == "SpustSQL") posledni = op + " " + e["args"][0].get<std::string>();
    }
    return com::GetErrorInfo().value_or("(no error info)");
  }

  host::DatabaseEnvironment prostredi;
  std::string posledni;

 private:
  std::string FSelhava, FText;
};

TEST_F(SpustChyba, AMessageNumberFromSpustSqlReachesTheHostAsTheMessage) {
  selze(SqlAkce, "5000060");
  EXPECT_EQ(Beh(), "Neznámá akce!");
  EXPECT_EQ(posledni, "SpustSQL " + SqlAkce);
}

TEST_F(SpustChyba, AMessageNumberFromOtevriSqlReachesTheHostAsTheMessage) {
  selze(SqlGuid, "5000060");
  EXPECT_EQ(Beh(), "Neznámá akce!");
  EXPECT_EQ(posledni, "OtevriSQL " + SqlGuid);
}

TEST_F(SpustChyba, TheMessageIsInTheUsersLanguage) {
  selze(SqlAkce, "5000060");
  prostredi = {.hasLanguages = true, .language = 4, .language2 = -1};
  EXPECT_EQ(Beh(), "Neznáma akcia!");
  // The next run of a Czech user has the Czech text again.
  prostredi = {.hasLanguages = true, .language = 1, .language2 = -1};
  EXPECT_EQ(Beh(), "Neznámá akce!");
}

TEST_F(SpustChyba, OtherFailureTextsReachTheHostUnchanged) {
  for (std::string text :
       {"5000171", "Chyba 5000060", "Conversion failed when converting the varchar value"}) {
    selze(SqlAkce, text);
    EXPECT_EQ(Beh(), text);
  }
}

TEST_F(SpustChyba, AMessageNumberFromAnEarlierStepIsTranslatedToo) {
  // The installed-version gate, before any command.
  selze(SqlVerze, "5000061");
  EXPECT_EQ(Beh(), "Je třeba spustit instalaci pluginu!");
  EXPECT_EQ(posledni, "OtevriSQL " + SqlVerze);
}

}  // namespace
