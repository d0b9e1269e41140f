/*
 * Checks which steps a plug-in call runs and in what order, depending on the browse and command
 * the host reports. Spust takes its steps from a replaceable global table, and the fixture fills
 * that table with recorders that append to one list. Definitions are prepared first, then About
 * and translations run without a version check, while installation and browse commands first ask
 * for the installation state. The last test goes through the COM object, where an exception has to
 * become a status code.
 */
#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "com/ErrorInfo.h"
#include "plgPluginObject.h"
#include "plgSpust.h"

namespace {

// A host with a scripted database, and the Spust steps replaced by recorders for the test's lifetime.
struct SpustTest : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  // Copied before the constructor body replaces the steps, and put back by the destructor. The
  // table is global, and the recorders hold this, so none may outlive the fixture.
  TKrokySpust saved = KrokySpust();
  std::vector<std::string> steps;

  SpustTest() {
    TKrokySpust& k = KrokySpust();
    k.PripravDefinice = [this](const TOrbeno&) { steps.push_back("PripravDefinice"); };
    k.OPluginu = [this](const TOrbeno&) { steps.push_back("OPluginu"); };
    k.Preklady = [this](const TOrbeno&, bool web) {
      steps.push_back(web ? "Preklady web" : "Preklady knihovny");
    };
    k.StavInstalace = [this](const TOrbeno&) {
      steps.push_back("Stav");
      // Two empty texts mean no objection, so a run goes on unless a test replaces this step.
      return TStavInstalace{};
    };
    k.Instalace = [this](const TOrbeno&, bool ticha) {
      steps.push_back(ticha ? "Instalace ticha" : "Instalace");
    };
    k.SpustPrikaz = [this](const TOrbeno&, const std::string& guid) { steps.push_back("Prikaz " + guid); };
  }
  ~SpustTest() override { KrokySpust() = saved; }

  //! The connection's session as a call from this browse and command.
  com::ComPtr<host::HostSession> volani(int browse, int command) {
    // Calls share one session object, so each call to volani overwrites the browse and command of
    // the one before.
    session->state().browse = browse;
    session->state().command = command;
    return session;
  }
};

}  // namespace

TEST_F(SpustTest, AboutAndTranslationsRunBeforeAnyVersionCheck) {
  Spust(TOrbeno(volani(871, -2).get()));
  Spust(TOrbeno(volani(871, -5).get()));
  Spust(TOrbeno(volani(871, -6).get()));
  EXPECT_EQ(steps, (std::vector<std::string>{"PripravDefinice", "OPluginu", "PripravDefinice", "Preklady web",
                                             "PripravDefinice", "Preklady knihovny"}));
}

// Commands -1 and -3 lead to the same installation step and differ only in the quiet flag, which
// is true for -3.
TEST_F(SpustTest, InstallationIsReachedAfterTheNewerVersionCheckOnly) {
  Spust(TOrbeno(volani(871, -1).get()));
  Spust(TOrbeno(volani(871, -3).get()));
  EXPECT_EQ(steps, (std::vector<std::string>{"PripravDefinice", "Stav", "Instalace", "PripravDefinice",
                                             "Stav", "Instalace ticha"}));
}

TEST_F(SpustTest, BrowseCommandReadsItsGuidFromTabExtKomAndDispatchesIt) {
  // The command number 12 is the row ID in TabExtKom. The server returns the GUID as 36 characters
  // without braces, and the braces are added before it is dispatched.
  db.answer("SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=12",
            {host::ResultSet{{""}, {{com::Variant(u"D3785200-1781-42B1-9905-768371FF47E2")}}}});
  Spust(TOrbeno(volani(45, 12).get()));
  EXPECT_EQ(steps, (std::vector<std::string>{"PripravDefinice", "Stav",
                                             "Prikaz {D3785200-1781-42B1-9905-768371FF47E2}"}));
  EXPECT_TRUE(db.unmatched().empty());
}

TEST_F(SpustTest, RefusalOfTheGateEndsTheRunBeforeTheCommand) {
  // The second text blocks ordinary commands but not the installation, which is the cure for it.
  // The first text, used further down, blocks both.
  KrokySpust().StavInstalace = [](const TOrbeno&) {
    return TStavInstalace{"", "Je třeba spustit instalaci pluginu!"};
  };
  try {
    Spust(TOrbeno(volani(45, 12).get()));
    FAIL();
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Je třeba spustit instalaci pluginu!");
  }
  // No query was opened, so the refusal came before the command's GUID was even read.
  EXPECT_TRUE(transcript.ofOp("OtevriSQL").empty());
  // The same verdict lets the installation command through.
  Spust(TOrbeno(volani(871, -1).get()));
  EXPECT_EQ(steps.back(), "Instalace");
  // A newer database refuses the installation too: the run stops before it.
  KrokySpust().StavInstalace = [](const TOrbeno&) { return TStavInstalace{"Verze pluginu je nižší", ""}; };
  EXPECT_THROW(Spust(TOrbeno(volani(871, -1).get())), EPlgChyba);
  // The replaced state step records nothing, so the last entry is the preparation. An installation
  // that ran would stand after it.
  EXPECT_EQ(steps.back(), "PripravDefinice");
}

TEST_F(SpustTest, PluginObjectTurnsAFailureIntoAStatusCarryingTheHostsText) {
  // The state recorder raises no objection, so the run gets as far as the GUID query, and that is
  // where the error arises.
  db.fail("SELECT CAST.*", host::SqlError(208, 16, "Invalid object name 'TabExtKom'."));
  auto* factory = new TPluginFactory();
  com::ComPtr<orbeno::IObPlugin3> plugin;
  ASSERT_EQ(factory->CreateInstance(nullptr, orbeno::IID_IObPlugin3, plugin.putVoid()), com::S_OK);
  factory->Release();
  // C++ exceptions must not cross a COM interface, so the failure comes back as an HRESULT and its
  // text is fetched separately.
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
