// The translation commands of the plug-in menu: the entry opens the form in the command's direction, and
// orbeno-host answers it from an answers file, prints what it shows and keeps the password out of its
// output and its transcript.
#include <gtest/gtest.h>

#include <QFrame>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fstream>

#include "HostTestPomocne.h"
#include "KontrolaGramatiky.h"
#include "QtApp.h"
#include "TestovaciPortal.h"
#include "TfrmPreklady.h"
#include "plgNastaveniPortalu.h"
#include "plgSpust.h"
#include "plgZapojeni.h"
#include "ui/ObModal.h"

namespace {

using nlohmann::json;

TEST(PrekladyZMenu, CommandsMinus6AndMinus5OpenTheFormInTheirDirectionAndEndWithSuccess) {
  TestApp();
  ZapojPlugin();
  host::ScriptedDatabase db;
  // The flag says whether the folder panel should show: command -6 needs a target folder, -5 does
  // not.
  for (const auto& [kod, cesta] : {std::pair{-6, true}, std::pair{-5, false}}) {
    host::HostState s;
    s.browse = 871;
    s.command = kod;
    host_test::TSpojeni spojeni(db, s);
    int otevreno = 0;
    // Starts as the opposite of the expected value, so the check below cannot pass unless the
    // driver saw the form.
    bool panelCesty = !cesta;
    obui::ScopedModalDriver r([&](QDialog& d) {
      auto* f = qobject_cast<TfrmPreklady*>(&d);
      // Another dialog is cancelled without being counted, so the count of openings stays at 0 and
      // the test fails.
      if (!f) return int(QDialog::Rejected);
      ++otevreno;
      // isHidden reports whether the panel itself was hidden; isVisible would also be false merely
      // because the dialog is not on screen.
      panelCesty = !f->PanelCesta->isHidden();
      return int(QDialog::Rejected);
    });
    // Cancelling the form counts as success for the command, so no exception may leave Spust.
    EXPECT_NO_THROW(Spust(spojeni.H())) << kod;
    EXPECT_EQ(otevreno, 1) << kod;
    EXPECT_EQ(panelCesty, cesta) << kod;
  }
}

struct Beh {
  // Stays -1 when the host does not finish in time, and is set to -1 when it crashes, so it
  // differs from an ordinary exit code.
  int status = -1;
  std::string err;
  std::string transcript;
};

// orbeno-host with the answers, pointed at the portal through the environment.
Beh SpustHost(const std::string& smer, const json& odpovedi, const std::string& nastaveni,
              const QTemporaryDir& dir) {
  const QString answers = dir.filePath("answers.json"), transcript = dir.filePath("transcript.jsonl");
  // The temporary stream is closed at the end of this statement, so the answers are complete on
  // disk before the host starts.
  std::ofstream(answers.toStdString()) << odpovedi.dump();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(plgPromennaPortalu, QString::fromStdString(nastaveni));
  // Keeps requests to the loopback address away from a proxy set in the inherited environment.
  env.insert("NO_PROXY", "127.0.0.1");
  // A registry inside the temporary folder keeps the run away from the user's own registrations.
  env.insert("ORBENO_REGISTRY", dir.filePath("registry.json"));
  // Without DISPLAY and with the offscreen platform, the host's dialogs need no screen.
  env.remove("DISPLAY");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QString(ORBENO_BIN_DIR) + "/orbeno-host",
          {"--answers", answers, "--transcript", transcript, "translations", QString::fromStdString(smer)});
  Beh b;
  // After two minutes the host is killed, and the second wait lets it end before p is destroyed.
  // The result then has empty texts as well as status -1.
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return b;
  }
  // The exit code means something only after a normal exit.
  b.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  b.err = p.readAllStandardError().toStdString();
  std::ifstream in(transcript.toStdString());
  b.transcript.assign(std::istreambuf_iterator<char>(in), {});
  // What the plug-in sent the host's database before the form opened is T-SQL as well.
  EXPECT_FALSE(host_test::KeKontroleGramatikyZPrepisu(transcript.toStdString()).empty());
  return b;
}

TEST(PrekladyZHostitele, TheAnswersTypeThePasswordAndTheFolderPressOKAndTheMemoIsPrinted) {
  TestApp();
  portal::TPortal portal;
  // dir holds the working files of the run and cil receives the downloads. Both are deleted at the
  // end of the test, so the files are compared before that.
  QTemporaryDir dir, cil;
  const json odpovedi = {{"dialogs",
                          {{"TfrmPreklady",
                            {{{"fields",
                               {{"EditHeslo", portal::kHeslo},
                                {"chbZobrazitHeslo", true},
                                {"ceCesta", cil.path().toStdString()}}},
                              {"button", "OK"}}}}}}};
  // The portal lives in this process and the host in a child process, so the settings travel
  // through the environment.
  const Beh b = SpustHost("--to-libraries", odpovedi, portal.Nastaveni(), dir);
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string soubor12 = cil.path().toStdString() + "/PlugVorkan62UniKaprolintLng12.zip";
  // Each line is searched for on its own, so their order is not checked. The answered fields
  // appear in the key order of a JSON object, by byte value: EditHeslo, ceCesta, chbZobrazitHeslo.
  // The password stays masked although the answers tick the box that shows it. OK leaves the form
  // open with its results, so the host closes it with cancel and still exits with 0.
  for (const std::string& radek :
       {std::string("dialog TfrmPreklady \"PlugVorkan62UniKaprolint\"\n"),
        std::string("answered: {\"EditHeslo\":\"********\",\"ceCesta\":\"" + cil.path().toStdString() +
                    "\",\"chbZobrazitHeslo\":true} then OK\n"),
        std::string("  edit EditHeslo: ********\n"), std::string("  memo MemoVysledek: Deutsch (12)\n"),
        "  memo MemoVysledek: " + soubor12 + " (" +
            std::to_string(std::filesystem::file_size(portal::SouborJazyka(12))) + " bytes)\n",
        std::string("  memo MemoVysledek: English (13)\n"), std::string("  buttons: Zavřít\n"),
        std::string("(still open after OK: closed with cancel)\n")})
    EXPECT_NE(b.err.find(radek), std::string::npos) << radek << "\n" << b.err;
  // The saved file must equal the portal's file byte for byte; the size in the memo alone would
  // not show a damaged download.
  EXPECT_EQ(portal::Obsah(soubor12), portal::Obsah(portal::SouborJazyka(12)));
  // One login serves both languages, with a file request for each, and the session is closed at
  // the end.
  EXPECT_EQ(portal.Operace(), (std::vector<std::string>{"Login", "GetLanguages", "GetLanguageFile",
                                                        "GetLanguageFile", "Logoff"}));
  EXPECT_NE(b.transcript.find(R"("status":"ok")"), std::string::npos) << b.transcript;
  EXPECT_EQ(b.err.find("tajné"), std::string::npos) << b.err;
  EXPECT_EQ(b.transcript.find("tajné"), std::string::npos) << b.transcript;
}

TEST(PrekladyZHostitele, TheDirectionToTheWebPrintsThatThereIsNothingToSend) {
  TestApp();
  portal::TPortal portal;
  QTemporaryDir dir;
  const json odpovedi = {
      {"dialogs", {{"TfrmPreklady", {{{"fields", {{"EditHeslo", portal::kHeslo}}}, {"button", "OK"}}}}}}};
  const Beh b = SpustHost("--to-web", odpovedi, portal.Nastaveni(), dir);
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_NE(b.err.find("  memo MemoVysledek: Plugin neobsahuje žádné hlášky!\n"), std::string::npos) << b.err;
  // With no messages to send, the portal is not contacted at all, not even for a login, although
  // the password was filled in.
  EXPECT_TRUE(portal.Pozadavky().empty());
  EXPECT_EQ(b.err.find("tajné"), std::string::npos) << b.err;
}

}  // namespace
