// orbeno-host's exit status and transcript after runs that did not do what they were asked: installations
// that did not complete (not started, a declined review, a failing statement), an action whose handler
// showed an error, and a command started on a browse it is not registered on.
#include <gtest/gtest.h>

#include "OrbenoHostFixture.h"

namespace e2e {
namespace {

struct ExitStatus : OrbenoHost {
  //! "version|ZmenyOK" of the plug-in's record in the state file.
  std::string record() {
    auto db = host::SimDatabase::load((dir / "state.json").string());
    const host::BatchResult r = db->execute(
        "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r"
        "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE "
        "NazevSys=N'PlugVorkan62UniKaprolint'\r"
        "ELSE\rSELECT N'000000000000', CAST(0 AS INT)");
    const auto& row = r.resultSets.at(0).rows.at(0);
    return row[0].toUtf8() + "|" + std::to_string(row[1].toInt64());
  }
  //! The transcript's last line, which tells how the run ended.
  json last() {
    const std::vector<json> lines = transcript(dir / "t.jsonl");
    return lines.empty() ? json() : lines.back();
  }
  static constexpr const char* kEveryReviewExecuted =
      R"({"dialogs": {"TfrmInstalace": ["Spustit"], "TsqAlterForm": ["Provést", "Provést", "Provést",
          "Provést", "Provést", "Provést", "Provést", "Provést"]}})";
};

TEST_F(ExitStatus, AnInstallationThatDidNotCompleteEndsWithStatus1AndSaysWhereItStopped) {
  struct Case {
    const char* name;
    std::string answers;
    std::string options;
    //! What stderr holds: the plug-in's closing lines (Czech, emphasis marks dropped), orbeno-host's
    //! (English).
    std::vector<std::string> err;
    std::string text;  //!< the failure text of the transcript's last line
    std::string out;   //!< the dialog's closing lines as printed when it closes; empty: none
  };
  const std::string again = "Spusťte instalaci znovu; pokračuje tam, kde skončila.";
  const Case cases[] = {
      {"nobody_answers",
       "{}",
       "",
       {"Instalace nebyla spuštěna; v databázi se nic nezměnilo.\n",
        "orbeno-host: the installation did not start: nothing was installed\n"},
       "Instalace nebyla spuštěna; v databázi se nic nezměnilo.",
       ""},
      {"declined_review",
       R"({"dialogs": {"TfrmInstalace": ["Spustit"], "TsqAlterForm": ["Storno"]}})",
       "",
       {"Instalace se nezdařila v kroku Kontrola externích atributů.\nZměny nebyly potvrzeny.\n" + again +
            "\n",
        "orbeno-host: the installation failed: it stopped after the step \"Kontrola externích atributů\": "
        "its "
        "changes were not confirmed (a review closed without \"Provést\")\n",
        "orbeno-host: run it again; it continues where it stopped\n"},
       "Instalace se nezdařila v kroku \001Kontrola externích atributů\001.\rZměny nebyly potvrzeny.\r" +
           again,
       "  TfrmInstalace: Instalace se nezdařila v kroku Kontrola externích atributů.\nZměny nebyly "
       "potvrzeny.\n" +
           again + "\n"},
      // Statement 25 of the run is in the fifth of the review of the external attributes.
      {"failing_statement",
       kEveryReviewExecuted,
       "--fail-at 25 ",
       {"Transaction was deadlocked.\nInstalace se nezdařila v kroku Kontrola externích atributů.\n"
        "Zastavil ji příkaz 5 z 31: /* Ext.atribut TabUmisteni._VyjmoutZMapySkladu */\n" +
            again + "\n",
        "orbeno-host: the installation failed: it stopped after the step \"Kontrola externích atributů\", at "
        "statement [5] /* Ext.atribut TabUmisteni._VyjmoutZMapySkladu */: Transaction was deadlocked.\n",
        "orbeno-host: run it again; it continues where it stopped\n"},
       "Transaction was deadlocked.\rInstalace se nezdařila v kroku \001Kontrola externích atributů\001.\r"
       "Zastavil ji příkaz 5 z 31: /* Ext.atribut TabUmisteni._VyjmoutZMapySkladu */\r" +
           again,
       "  TfrmInstalace: Instalace se nezdařila v kroku Kontrola externích atributů.\n"
       "Zastavil ji příkaz 5 z 31: /* Ext.atribut TabUmisteni._VyjmoutZMapySkladu */\n" +
           again + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir / "state.json");
    write("answers.json", c.answers);
    const HostRun r = host("--database sim:state.json --answers answers.json --transcript t.jsonl " +
                           c.options + "install");
    EXPECT_EQ(r.status, 1) << r.err;
    for (const std::string& e : c.err) EXPECT_NE(r.err.find(e), std::string::npos) << e << "\n" << r.err;
    EXPECT_EQ(last(), (json{{"status", "failure"}, {"text", c.text}}));
    EXPECT_EQ(record(), "000000000000|0");
    if (!c.out.empty()) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
  }
  // The rerun continues where the failure stopped and completes.
  write("answers.json", kEveryReviewExecuted);
  const HostRun rerun = host("--database sim:state.json --answers answers.json --transcript t.jsonl install");
  EXPECT_EQ(rerun.status, 0) << rerun.err;
  EXPECT_EQ(last(), (json{{"status", "ok"}, {"text", ""}}));
  EXPECT_EQ(record(), "020020170914|1");
}

// The deferred realization shows a failure of its queue through the host's error message and returns; the
// run failed all the same.
TEST_F(ExitStatus, AnActionWhoseHandlerShowedAnErrorEndsWithStatus1) {
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  const std::string run = "--database sim:state.json --transcript t.jsonl ";
  const std::string command = "run --browse 100005 --command 3 --row 1 --marked 1";

  const HostRun clean = host(run + command);
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(last(), (json{{"status", "ok"}, {"text", ""}}));

  const HostRun shown = host(run +
                             "--fail-matching 'select count\\(\\*\\) from GTabOpozdenaRealizace' "
                             "--fail-error \"208,16:Invalid object name 'GTabOpozdenaRealizace'.\" " +
                             command);
  EXPECT_EQ(shown.status, 1) << shown.err;
  EXPECT_NE(shown.out.find("[Chyba] Invalid object name 'GTabOpozdenaRealizace'.\n"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.err.find("orbeno-host: the plug-in reported a failure:\n"
                           "Invalid object name 'GTabOpozdenaRealizace'.\n"),
            std::string::npos)
      << shown.err;
  EXPECT_EQ(last(), (json{{"status", "failure"}, {"text", "Invalid object name 'GTabOpozdenaRealizace'."}}));
}

TEST_F(ExitStatus, ACommandStartedOnAnotherBrowseThanItsOwnIsRefusedNamingBoth) {
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  // Command 2 is the realization of the queue, registered on the plug-in's browse 100005.
  const HostRun r = host("--database sim:state.json --transcript t.jsonl run --browse 45 --command 2");
  EXPECT_EQ(r.status, 1);
  const std::string text =
      "--command 2 is registered on browse 100005, not on browse 45 (--browse): the host offers it only "
      "there";
  EXPECT_EQ(r.err, "orbeno-host: " + text + "\n");
  EXPECT_EQ(last(), (json{{"status", "failure"}, {"text", text}}));
  // Nothing reached the plug-in.
  for (const json& l : transcript(dir / "t.jsonl")) EXPECT_FALSE(l.contains("op")) << l;
}

}  // namespace
}  // namespace e2e
