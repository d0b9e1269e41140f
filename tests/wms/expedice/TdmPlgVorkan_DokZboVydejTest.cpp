// Release of an issue document for picking, started on the host browse of stock documents.
#include <gtest/gtest.h>

#include "wms/SkladTestPomocne.h"

using namespace sklad_test;
using Kroky = std::vector<std::string>;

namespace {

const char* const kGuid = "{4DBED83F-6F8D-4133-8441-0E6F57331BED}";
const char* const kDoklad = "SELECT realizovano, IDSklad, DruhPohybuZbo FROM TabDokladyZbozi WHERE ID=501";
const char* const kRampaR1 =
    "SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'R1' AND (TabUmisteni.IDSklad=N'001' AND (select "
    "X._ExpedicniRampa from TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1)";

class UvolneniTest : public SkladTest {
 protected:
  void SetUp() override {
    SkladTest::SetUp();
    radek = I(501);
  }
  void doklad(com::Variant realizovano, com::Variant druh) {
    db.answer(kDoklad, {Radek({"realizovano", "IDSklad", "DruhPohybuZbo"}, {realizovano, T("001"), druh})});
  }
  //! The one answer of the next run's dialog.
  void odpoved(nlohmann::json pole, const std::string& tlacitko = "OK") {
    answers = host::Answers();
    answers.pushDialog("TfrmUvolneniKVychystaniForm", host::DialogAnswer{std::move(pole), tlacitko});
  }
};

// The release of issue 501: flag, time and ramp, and the requirements, in one transaction.
std::string Uvolneni(const std::string& kdy, int rampa) {
  return "BEGIN TRY\rBEGIN TRAN\rIF NOT EXISTS(SELECT * FROM TabDokladyZbozi_Ext WHERE ID=501)  INSERT INTO "
         "TabDokladyZbozi_Ext(ID) VALUES(501)\rUPDATE TabDokladyZbozi_Ext SET _KVychystani=1, "
         "_DatumACasExpedice=" +
         kdy + ", _IDUmisteniExpRampy=" + std::to_string(rampa) +
         " WHERE ID=501\rEXEC DUV_VypocetPozadNaVychystani @IDDokZbo=501\rCOMMIT TRAN\rEND TRY\rBEGIN CATCH\r"
         "DECLARE @Zprava NVARCHAR(2048)\rSET @Zprava=ERROR_MESSAGE()\rIF @@TRANCOUNT>0 ROLLBACK TRAN\r"
         "RAISERROR(N'%s', 16, 1, @Zprava)\rEND CATCH";
}

TEST_F(UvolneniTest, AnIssueIsReleasedWithTheChosenTimeAndRampAndItsRequestsAreComputedAgain) {
  doklad(I(0), I(2));
  db.answer(kRampaR1, {Radek({"ID", "Kod", "Nazev"}, {I(77), T("R1"), T("Rampa 1")})});
  odpoved({{"dtpDatum", "2026-12-24"}, {"dtpCas", "14:30:05"}, {"cbKod", "R1"}});
  TBeh b = spust(18, "TabDokladyZbozi", kGuid);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky, (Kroky{
                         kDoklad,
                         "Dialog TfrmUvolneniKVychystaniForm",
                         kRampaR1,
                         Uvolneni("'20261224 14:30:05'", 77),
                         "Informace Výdejka uvolněna k vychystání.",
                         "Obnov 0",
                     }));

  // Released again (an issue of kind 4 this time): the time and the ramp are written anew and the requests
  // computed again.
  db = host::ScriptedDatabase();
  doklad(I(0), I(4));
  db.answer(
      "SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'R''2' AND (TabUmisteni.IDSklad=N'001' AND "
      "(select "
      "X._ExpedicniRampa from TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1)",
      {Radek({"ID", "Kod", "Nazev"}, {I(78), T("R'2"), T("Rampa 2")})});
  odpoved({{"dtpDatum", "2027-01-02"}, {"dtpCas", "06:00:00"}, {"cbKod", "R'2"}});
  b = spust(18, "TabDokladyZbozi", kGuid);
  EXPECT_EQ(b.chyba, "");
  ASSERT_EQ(b.kroky.size(), 6u) << ::testing::PrintToString(b.kroky);
  EXPECT_EQ(b.kroky[3], Uvolneni("'20270102 06:00:00'", 78));
}

TEST_F(UvolneniTest, OnlyAnUnrealizedIssueIsReleased) {
  struct Pripad {
    const char* nazev;
    bool radek;
    com::Variant realizovano, druh;
    Kroky kroky;
  } pripady[] = {
      {"a receipt (kind 0)", true, I(0), I(0), {kDoklad, "Informace Nejedná se o výdejku."}},
      {"a transfer (kind 1)", true, I(0), I(1), {kDoklad, "Informace Nejedná se o výdejku."}},
      {"a realized issue", true, I(1), I(2), {kDoklad, "Informace Doklad je již realizovaný."}},
      {"an issue whose realization is unknown",
       true,
       N(),
       I(2),
       {kDoklad, "Informace Doklad je již realizovaný."}},
      {"a document that is not there", false, I(0), I(2), {kDoklad, "Informace Doklad je již realizovaný."}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    db = host::ScriptedDatabase();
    if (p.radek) doklad(p.realizovano, p.druh);
    // Even an answer ready for the dialog is not used.
    odpoved({{"cbKod", "R1"}});
    TBeh b = spust(18, "TabDokladyZbozi", kGuid);
    EXPECT_EQ(b.chyba, "");
    EXPECT_EQ(b.kroky, p.kroky);
  }
}

TEST_F(UvolneniTest, NothingHappensWithoutARowAndStornoOrAMissingRampChangesNothing) {
  radek = N();
  EXPECT_EQ(spust(18, "TabDokladyZbozi", kGuid).kroky, Kroky{});

  radek = I(501);
  doklad(I(0), I(2));
  // The code typed and the field left, as a person does: it is looked up, and as no ramp R1 is found the
  // host's pick opens (and is closed without a choice) before Storno is pressed.
  odpoved({{"cbKod", "R1"}}, "Storno");
  TBeh b = spust(18, "TabDokladyZbozi", kGuid);
  EXPECT_EQ(b.kroky,
            (Kroky{kDoklad, "Dialog TfrmUvolneniKVychystaniForm", kRampaR1,
                   "VyberZaznam 11276 ID (TabUmisteni.IDSklad=N'001' AND (select X._ExpedicniRampa from "
                   "TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1) Expediční rampa"}));

  // OK without a ramp: the dialog says so and does not close with OK.
  odpoved({{"dtpDatum", "2026-12-24"}});
  b = spust(18, "TabDokladyZbozi", kGuid);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky, (Kroky{kDoklad, "Dialog TfrmUvolneniKVychystaniForm", "Informace Údaje nejsou zadány"}));

  // A date the answers give in another form than yyyy-MM-dd cancels the dialog (the code, typed first, was
  // looked up and found).
  db.answer(kRampaR1, {Radek({"ID", "Kod", "Nazev"}, {I(77), T("R1"), T("Rampa 1")})});
  odpoved({{"dtpDatum", "24.12.2026"}, {"cbKod", "R1"}});
  b = spust(18, "TabDokladyZbozi", kGuid);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky, (Kroky{kDoklad, "Dialog TfrmUvolneniKVychystaniForm", kRampaR1}));
}

}  // namespace
