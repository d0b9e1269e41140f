// Failure texts of a host call: a message number raised anywhere in the run reaches the host as the message.
#include <gtest/gtest.h>

#include "FakeOrbeno.h"
#include "com/ErrorInfo.h"
#include "plgJazyky.h"
#include "plgPluginObject.h"
#include "plgSpust.h"

namespace {

const std::string SqlGuid =
    "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=7";
const std::string SqlAkce = "EXEC dbo.ep_Akce 1";

// A browse command (ID 7 on host browse 45) whose action runs SQL of its own.
class SpustChyba : public ::testing::Test {
 protected:
  void SetUp() override {
    Jazyky() = TplgJazyky();
    ulozene = KrokySpust();
    KrokySpust() = TKrokySpust{};
    KrokySpust().SpustPrikaz = [](const TOrbeno& H, const std::string&) { H.SpustSQL(SqlAkce); };
    host->FCisloPrehledu = 45;
    host->FKodPrikazu = 7;
    host->FOdpovedi[SqlGuid].radky = {{com::Variant(u"8F2C3A10-0000-4000-8000-000000000001")}};
  }
  void TearDown() override {
    KrokySpust() = ulozene;
    Jazyky() = TplgJazyky();
  }
  // Runs the plug-in object as the host does and returns the failure text it hands over.
  std::string Beh() {
    auto plugin = com::ComPtr<TPluginObject>::adopt(new TPluginObject());
    com::ClearErrorInfo();
    com::HRESULT hr = plugin->Spust(host.get());
    EXPECT_TRUE(com::Failed(hr));
    return com::GetErrorInfo().value_or("(no error info)");
  }

  TKrokySpust ulozene;
  com::ComPtr<fake::Orbeno> host = fake::NovyPrazdny();
};

TEST_F(SpustChyba, AMessageNumberFromSpustSqlReachesTheHostAsTheMessage) {
  host->FChybySQL[SqlAkce] = "5000060";
  EXPECT_EQ(Beh(), "Neznámá akce!");
  EXPECT_EQ(host->FSQL, (std::vector<std::string>{SqlGuid, SqlAkce}));
}

TEST_F(SpustChyba, AMessageNumberFromOtevriSqlReachesTheHostAsTheMessage) {
  host->FChybySQL[SqlGuid] = "5000060";
  EXPECT_EQ(Beh(), "Neznámá akce!");
  EXPECT_EQ(host->FSQL, std::vector<std::string>{SqlGuid});
}

TEST_F(SpustChyba, TheMessageIsInTheUsersLanguage) {
  Jazyky().NastavJazyk(TOrbeno(), 4, -1);
  host->FChybySQL[SqlAkce] = "5000060";
  EXPECT_EQ(Beh(), "Neznáma akcia!");
}

TEST_F(SpustChyba, OtherFailureTextsReachTheHostUnchanged) {
  for (std::string text :
       {"5000171", "Chyba 5000060", "Conversion failed when converting the varchar value"}) {
    host->FChybySQL[SqlAkce] = text;
    EXPECT_EQ(Beh(), text);
  }
}

TEST_F(SpustChyba, AMessageNumberThrownByThePlugInItselfIsTranslatedToo) {
  KrokySpust().SpustPrikaz = [](const TOrbeno&, const std::string&) { throw EPlgChyba("5000061"); };
  EXPECT_EQ(Beh(), "Je třeba spustit instalaci pluginu!");
}

}  // namespace
