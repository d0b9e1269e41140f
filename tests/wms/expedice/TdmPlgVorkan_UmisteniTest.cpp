// The retract-truck aisle code of many storage locations at once.
#include <gtest/gtest.h>

#include "SimDatabase.h"
#include "wms/SkladTestPomocne.h"

using namespace sklad_test;
using Kroky = std::vector<std::string>;

namespace {

const char* const kGuid = "{BF8F2B15-968E-4FF3-BD6B-E19B6C16F399}";

std::string Davka(const std::string& idcka, const std::string& hodnota) {
  return "INSERT INTO TabUmisteni_Ext(ID) SELECT ID FROM TabUmisteni WHERE ID IN (" + idcka +
         ") AND ID NOT IN (SELECT ID FROM TabUmisteni_Ext)\r"
         "UPDATE TabUmisteni_Ext SET _KodUlickyRetrak=" +
         hodnota + " WHERE ID IN (" + idcka + ")";
}

class KodUlickyTest : public SkladTest {};

TEST_F(KodUlickyTest, TheCodeGoesToEveryTargetLocationOrClearsItWhenBlank) {
  struct Pripad {
    const char* nazev;
    std::vector<std::int64_t> oznacene;
    std::string napsano;
    std::string davka;
  } pripady[] = {
      {"three marked locations", {31, 32, 35}, "U-7'A", Davka("31,32,35", "N'U-7''A'")},
      {"the current location when none is marked", {}, "R 12", Davka("31", "N'R 12'")},
      {"a blank code clears it", {31, 40}, "   ", Davka("31,40", "NULL")},
      {"at most 20 characters", {31}, "123456789012345678901234", Davka("31", "N'12345678901234567890'")},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    radek = I(31);
    oznacene = p.oznacene;
    answers = host::Answers();
    answers.pushDialog("TfrmDotazStringForm", host::DialogAnswer{{{"Edit1", p.napsano}}, "OK"});
    TBeh b = spust(542, "TabUmisteni", kGuid);
    EXPECT_EQ(b.chyba, "");
    EXPECT_EQ(b.kroky, (Kroky{"Dialog TfrmDotazStringForm", p.davka, "Obnov -1"}));
  }
}

TEST_F(KodUlickyTest, NothingIsWrittenWithoutARowOrAfterStorno) {
  oznacene = {31, 32};
  answers.pushDialog("TfrmDotazStringForm", host::DialogAnswer{{{"Edit1", "A1"}}, "OK"});
  EXPECT_EQ(spust(542, "TabUmisteni", kGuid).kroky, Kroky{});
  radek = I(31);
  answers = host::Answers();
  answers.pushDialog("TfrmDotazStringForm", host::DialogAnswer{{{"Edit1", "A1"}}, "Storno"});
  EXPECT_EQ(spust(542, "TabUmisteni", kGuid).kroky, Kroky{"Dialog TfrmDotazStringForm"});
}

// On the simulated server: a location without an extension row gets one, and a blank code clears the
// code of every target location and of no other.
TEST_F(KodUlickyTest, ABlankCodeClearsTheCodeOfAllTargetLocations) {
  host::SimDatabase sim;
  for (const char* sql : {
           "INSERT INTO TabUmisteni(Kod) VALUES(N'A-01')",
           "INSERT INTO TabUmisteni(Kod) VALUES(N'A-02')",
           "INSERT INTO TabUmisteni(Kod) VALUES(N'A-03')",
           "CREATE TABLE dbo.TabUmisteni_Ext(ID INT NOT NULL PRIMARY KEY, _KodUlickyRetrak NVARCHAR(20) "
           "NULL)",
           "INSERT INTO TabUmisteni_Ext(ID, _KodUlickyRetrak) VALUES(1, N'R1')",
           "INSERT INTO TabUmisteni_Ext(ID, _KodUlickyRetrak) VALUES(3, N'R3')",
       })
    sim.execute(sql);
  radek = I(1);
  oznacene = {1, 2};
  answers.pushDialog("TfrmDotazStringForm", host::DialogAnswer{{{"Edit1", " "}}, "OK"});
  EXPECT_EQ(spust(sim, 542, "TabUmisteni", kGuid).chyba, "");
  const host::BatchResult r = sim.execute("SELECT ID, _KodUlickyRetrak FROM TabUmisteni_Ext ORDER BY ID");
  std::vector<std::string> radky;
  for (const auto& v : r.resultSets.at(0).rows)
    radky.push_back(std::to_string(v[0].toInt64()) + "=" + (v[1].isNullOrEmpty() ? "NULL" : v[1].toUtf8()));
  EXPECT_EQ(radky, (std::vector<std::string>{"1=NULL", "2=NULL", "3=R3"}));
}

}  // namespace

#include <QDialog>
#include <QLineEdit>

#include "core/FakeOrbeno.h"
#include "expedice/TdmPlgVorkan_Umisteni.h"
#include "ui/ObModal.h"

namespace {

// A host whose marked rows are not a list of whole numbers: nothing of it reaches SQL.
TEST(KodUlicky, MarkedIdsThatAreNotWholeNumbersAreRefusedBeforeAnySql) {
  TestApp();
  auto host = fake::Orbeno::Novy();
  host->FAktualniID = com::Variant(std::int32_t(31));
  host->FOznaceneID = "31,32) OR (1=1";
  host->FOdpovedi["SELECT * FROM TabHGlob"] = {};
  obui::ScopedModalDriver r([](QDialog& d) {
    d.findChild<QLineEdit*>("Edit1")->setText("A1");
    return int(QDialog::Accepted);
  });
  TplgExtAkceDef def{.BrowseID = 542, .DMAkceClass = "TdmPlgVorkan_Umisteni"};
  TdmPlgVorkan_Umisteni akce(TplgVytvoreniAkci{.Orbeno = TOrbeno(host.get()), .ExtAkce = &def});
  std::string chyba;
  try {
    akce.ActionHromNastKoduUlicky();
  } catch (const EPlgChyba& e) {
    chyba = e.what();
  }
  EXPECT_EQ(chyba, "Seznam ID záznamů \001" + host->FOznaceneID +
                       "\001 není seznamem celých čísel oddělených čárkami!");
  for (const std::string& sql : host->FSQL) EXPECT_EQ(sql.find("TabUmisteni_Ext"), std::string::npos) << sql;
}

}  // namespace
