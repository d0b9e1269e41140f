// The run of one host call through the entry: the about box and the translations come before any check, the
// version checks and the installed-version gate before the installation and the browse commands, the
// command's GUID read from TabExtKom before its dispatch, the host registered for the run only, and the
// plug-in object's failure status carrying the text.
#include <gtest/gtest.h>

#include <QDialog>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "SimDatabase.h"
#include "TSpravceOrbenou.h"
#include "com/ErrorInfo.h"
#include "plgPluginObject.h"
#include "plgSpust.h"
#include "plgVerze.h"
#include "plgVerzeVDB.h"
#include "plgZapojeni.h"
#include "ui/ObModal.h"

using nlohmann::json;

namespace {

const std::string kDotazVerze =
    "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r"
    "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE "
    "NazevSys=N'PlugVorkan62UniKaprolint'\r"
    "ELSE\rSELECT N'000000000000', CAST(0 AS INT)";
const std::string kDotazGuid =
    "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=12";

// A host with a scripted database; every dialog of the run is noted in the transcript and cancelled.
struct SpustTest : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  obui::ScopedModalDriver ridic{[this](QDialog& d) {
    std::string nazev = d.objectName().toStdString();
    // The translation form asks for the libraries' folder only on the way to the libraries.
    if (QWidget* cesta = d.findChild<QWidget*>("ceCesta"); cesta && cesta->isVisibleTo(&d)) nazev += " cesta";
    transcript.record("Dialog", json::array({nazev}));
    return int(QDialog::Rejected);
  }};

  SpustTest() {
    TestApp();
    ZapojPlugin();
  }

  //! The connection's session as a call from this browse and command.
  com::ComPtr<host::HostSession> volani(int browse, int command) {
    session->state().browse = browse;
    session->state().command = command;
    return session;
  }
  //! The installed version the database records.
  void instalovano(const std::string& verze, bool zmenyOK) {
    db.answer(
        kDotazVerze,
        {host::ResultSet{{"", ""}, {{com::Variant::fromUtf8(verze), com::Variant(std::int32_t(zmenyOK))}}}});
  }
  //! The steps the host saw: the user's languages read (the catalog's preparation), the versions asked for,
  //! the installed version read, the command's GUID read, the dialogs shown.
  //! From entry `od` of the transcript on.
  std::vector<std::string> kroky(std::size_t od = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = od; i < transcript.entries().size(); ++i) {
      const json& e = transcript.entries()[i];
      const std::string op = e.value("op", "");
      if (op == "OtevriSQL" || op == "SpustSQL") {
        const std::string sql = e["args"][0].get<std::string>();
        if (sql == "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()")
          out.push_back("Jazyky");
        if (sql == kDotazVerze) out.push_back("TabPluginInfo");
        if (sql.rfind("SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER)", 0) == 0) out.push_back(sql);
      } else if (op == "VerzeServeru" || op == "VerzeOrbenou") {
        if (out.empty() || out.back() != op) out.push_back(op);
      } else if (op == "Dialog") {
        out.push_back("Dialog " + e["args"][0].get<std::string>());
      }
    }
    return out;
  }
  //! Where the next run's entries begin.
  std::size_t znacka() const { return transcript.entries().size(); }
  //! The failure text of one run, empty when it succeeded.
  std::string beh(int browse, int command) {
    try {
      Spust(TOrbeno(volani(browse, command).get()));
      return "";
    } catch (const EPlgChyba& e) {
      return e.what();
    }
  }
};

TEST_F(SpustTest, AboutAndTranslationsRunBeforeAnyVersionCheck) {
  // Versions that every other command refuses.
  session->state().serverVersion = 0x09000000;
  session->state().hostVersion = plgVerze(1, 0, 0x20100101);
  EXPECT_EQ(beh(871, -2), "");
  const std::vector<std::string> oPluginu = kroky();
  ASSERT_FALSE(oPluginu.empty());
  EXPECT_EQ(oPluginu.front(), "Jazyky");
  EXPECT_EQ(oPluginu.back(), "Dialog TfrmAbout");
  const std::size_t od1 = znacka();
  EXPECT_EQ(beh(871, -5), "");
  EXPECT_EQ(beh(871, -6), "");
  EXPECT_EQ(kroky(od1), (std::vector<std::string>{"Jazyky", "Dialog TfrmPreklady", "Jazyky",
                                                  "Dialog TfrmPreklady cesta"}));
  const std::size_t od2 = znacka();
  // The same host is refused a browse command before the installed version is read.
  EXPECT_EQ(beh(45, 12), "Plugin vyžaduje MS SQL Server verze minimálně \001MS SQL Server 2008\001!");
  EXPECT_EQ(kroky(od2), (std::vector<std::string>{"Jazyky", "VerzeServeru"}));
}

TEST_F(SpustTest, InstallationIsReachedAfterTheNewerVersionCheckOnly) {
  // No plug-in record: the installation is needed, which refuses every command but the installation.
  EXPECT_EQ(beh(45, 12), TextInstalaceNutna("000000000000"));
  EXPECT_EQ(kroky(), (std::vector<std::string>{"Jazyky", "VerzeServeru", "VerzeOrbenou", "TabPluginInfo"}));
  const std::size_t od3 = znacka();
  // The installation dialog, cancelled: the run fails, as an installation that did not finish does.
  EXPECT_NE(beh(871, -1), "");
  EXPECT_EQ(kroky(od3), (std::vector<std::string>{"Jazyky", "VerzeServeru", "VerzeOrbenou", "TabPluginInfo",
                                                  "Dialog TfrmInstalace"}));
}

TEST_F(SpustTest, ANewerDatabaseRefusesTheInstallationToo) {
  instalovano("020120180101", true);
  EXPECT_EQ(beh(871, -1), TextDatabazeNovejsi("020120180101"));
  EXPECT_EQ(beh(871, -3), TextDatabazeNovejsi("020120180101"));
  EXPECT_EQ(beh(45, 12), TextDatabazeNovejsi("020120180101"));
  for (const std::string& k : kroky()) EXPECT_EQ(k.rfind("Dialog", 0), std::string::npos) << k;
  EXPECT_TRUE(transcript.ofOp("SpustSQL").empty());
}

TEST_F(SpustTest, AnIncompleteInstallationRefusesCommandsButNotTheInstallation) {
  instalovano(TextVerze(6), false);
  EXPECT_EQ(beh(45, 12), TextInstalaceNedokoncena());
  const std::size_t od4 = znacka();
  EXPECT_NE(beh(871, -1), "");
  EXPECT_EQ(kroky(od4).back(), "Dialog TfrmInstalace");
}

TEST_F(SpustTest, BrowseCommandReadsItsGuidFromTabExtKomAndDispatchesIt) {
  instalovano(TextVerze(6), true);
  // No such command: the GUID reads "{}", which no action set runs.
  EXPECT_EQ(beh(45, 12), "Neznámá akce!");
  EXPECT_EQ(kroky(), (std::vector<std::string>{"Jazyky", "VerzeServeru", "VerzeOrbenou", "TabPluginInfo",
                                               kDotazGuid}));
  // A command of a host browse the plug-in has no actions for.
  db.answer("SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=13",
            {host::ResultSet{{""}, {{com::Variant(u"D3785200-1781-42B1-9905-768371FF47E2")}}}});
  EXPECT_EQ(beh(46, 13), "Neznámá akce!");
}

// A silent installation from the host's plug-in menu runs to its end on an empty database and records the
// installed version; the gate then lets commands through.
TEST(SpustInstalace, TheSilentInstallationInstallsAndOpensTheGate) {
  TestApp();
  ZapojPlugin();
  host::SimDatabase db;
  host::HostState s;
  s.browse = 871;
  s.command = -3;
  host_test::TSpojeni spojeni(db, s);
  EXPECT_NO_THROW(Spust(spojeni.H()));
  const TVerzeVDB v = CtiVerziVDatabazi(spojeni.H());
  EXPECT_EQ(v.Verze, TextVerze(6));
  EXPECT_TRUE(v.ZmenyOK);
  EXPECT_EQ(StavInstalace(spojeni.H()).OdmitnoutPrikazy, "");
}

TEST_F(SpustTest, PluginObjectTurnsAFailureIntoAStatusCarryingTheHostsText) {
  instalovano(TextVerze(6), true);
  db.fail("SELECT CAST.*", host::SqlError(208, 16, "Invalid object name 'TabExtKom'."));
  auto* factory = new TPluginFactory();
  com::ComPtr<orbeno::IObPlugin3> plugin;
  ASSERT_EQ(factory->CreateInstance(nullptr, orbeno::IID_IObPlugin3, plugin.putVoid()), com::S_OK);
  factory->Release();
  com::HRESULT hr = plugin->Spust(volani(45, 12).get());
  EXPECT_TRUE(com::Failed(hr));
  EXPECT_EQ(com::FailureText(hr), "Invalid object name 'TabExtKom'.");

  float core = 0;
  EXPECT_EQ(plugin->VerzeJadra(&core), com::S_OK);
  EXPECT_EQ(core, 28.0f);
  com::WideString partner;
  EXPECT_EQ(plugin->PartnerIdentification(&partner), com::S_OK);
  EXPECT_EQ(com::toUtf8(partner), "Vorkan");
  void* other = nullptr;
  EXPECT_EQ(plugin->QueryInterface(orbeno::IID_IOrbeno, &other), com::E_NOINTERFACE);
}

// Spust keeps H registered while it runs and removes it however the run ends.
TEST_F(SpustTest, SpustRegistersTheHostForTheRunOnly) {
  const std::size_t predtim = SpravceOrbenou().Pocet();
  std::size_t pocetBehem = 0;
  // An action set noted on the entry holding this very interface is found by the host's browse: H is the
  // registered one. Action sets are opaque to the registry; any address stands for one.
  int znacka = 0;
  auto* akce = reinterpret_cast<TplgAkcePrehledu*>(&znacka);
  bool zaregistrovan = false;
  {
    obui::ScopedModalDriver oPluginu([&](QDialog&) {
      pocetBehem = SpravceOrbenou().Pocet();
      SpravceOrbenou().NastavAkce(TOrbeno(session.get()), akce);
      zaregistrovan = SpravceOrbenou().VratAkcePrehledu(TOrbeno(session.get())) == akce;
      return int(QDialog::Rejected);
    });
    EXPECT_EQ(beh(871, -2), "");
  }
  EXPECT_TRUE(zaregistrovan);
  EXPECT_EQ(pocetBehem, predtim + 1);
  EXPECT_EQ(SpravceOrbenou().Pocet(), predtim);

  session->state().serverVersion = 0x01000000;
  EXPECT_NE(beh(45, 12), "");
  EXPECT_EQ(SpravceOrbenou().Pocet(), predtim);
}

// The about box of the host's plug-in menu comes before the version checks: a host too old for every
// command shows it.
TEST_F(SpustTest, AboutBoxIsShownBeforeTheChecks) {
  session->state().serverVersion = 0x01000000;
  session->state().hostVersion = plgVerze(1, 0, 0);
  EXPECT_EQ(beh(871, -2), "");
  EXPECT_EQ(kroky().back(), "Dialog TfrmAbout");
}

// The installation command from the host's plug-in menu, as the host substitute runs it through the
// plug-in object: the version refusals reach the host as the failure text, and nothing is installed.
TEST(KontrolaVerzi, InstallationFromTheHostIsRefusedWithTheVersionMessage) {
  TestApp();
  struct {
    std::int32_t server;
    std::uint64_t orbeno;
    const char* text;
  } pripady[] = {
      {0x09000000, plgVerze(2, 0, 0x20170914),
       "Plugin vyžaduje MS SQL Server verze minimálně \001MS SQL Server 2008\001!"},
      {0x0B000BB8, plgVerze(2, 0, 0x20150299),
       "Plugin vyžaduje minimální verzi Orbenou \0012.0.2015.0300\001 !"},
  };
  int dialogy = 0;
  obui::ScopedModalDriver ridic([&](QDialog&) {
    ++dialogy;
    return int(QDialog::Rejected);
  });
  for (const auto& p : pripady) {
    host::ScriptedDatabase db;
    host::HostState stav;
    stav.browse = 871;
    stav.command = -1;
    stav.serverVersion = p.server;
    stav.hostVersion = p.orbeno;
    host_test::TSpojeni spojeni(db, stav);
    auto plugin = com::ComPtr<TPluginObject>::adopt(new TPluginObject());
    const com::HRESULT hr = plugin->Spust(spojeni.session.get());
    EXPECT_TRUE(com::Failed(hr));
    EXPECT_EQ(com::FailureText(hr), p.text);
    EXPECT_TRUE(spojeni.transcript.ofOp("SpustSQL").empty());
  }
  EXPECT_EQ(dialogy, 0);
}

}  // namespace
