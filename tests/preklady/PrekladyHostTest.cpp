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
  int status = -1;
  std::string out, err;
  std::string transcript;
};

// orbeno-host with the answers, pointed at the portal through the environment.
Beh SpustHost(const std::string& smer, const json& odpovedi, const std::string& nastaveni,
              const QTemporaryDir& dir) {
  const QString answers = dir.filePath("answers.json"), transcript = dir.filePath("transcript.jsonl");
  std::ofstream(answers.toStdString()) << odpovedi.dump();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(plgPromennaPortalu, QString::fromStdString(nastaveni));
  env.insert("NO_PROXY", "127.0.0.1");
  env.insert("ORBENO_REGISTRY", dir.filePath("registry.json"));
  env.remove("DISPLAY");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QString(ORBENO_BIN_DIR) + "/orbeno-host",
          {"--answers", answers, "--transcript", transcript, "translations", QString::fromStdString(smer)});
  Beh b;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return b;
  }
  b.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  b.out = p.readAllStandardOutput().toStdString();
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
  QTemporaryDir dir, cil;
  const json odpovedi = {{"dialogs",
                          {{"TfrmPreklady",
                            {{{"fields",
                               {{"EditHeslo", portal::kHeslo},
                                {"chbZobrazitHeslo", true},
                                {"ceCesta", cil.path().toStdString()}}},
                              {"button", "OK"}}}}}}};
  const Beh b = SpustHost("--to-libraries", odpovedi, portal.Nastaveni(), dir);
  ASSERT_EQ(b.status, 0) << b.err;
  const std::string soubor12 = cil.path().toStdString() + "/PlugVorkan62UniKaprolintLng12.zip";
  for (const std::string& radek :
       {std::string("dialog TfrmPreklady \"PlugVorkan62UniKaprolint\"\n"),
        std::string("answered: {\"EditHeslo\":\"********\",\"ceCesta\":\"" + cil.path().toStdString() +
                    "\",\"chbZobrazitHeslo\":true} then OK\n"),
        std::string("  edit EditHeslo: ********\n"), std::string("  memo MemoVysledek: Deutsch (12)\n"),
        "  memo MemoVysledek: " + soubor12 + " (" +
            std::to_string(std::filesystem::file_size(portal::SouborJazyka(12))) + " bytes)\n",
        std::string("  memo MemoVysledek: English (13)\n"), std::string("  buttons: Zavřít\n"),
        std::string("(still open after OK: closed with cancel)\n")})
    EXPECT_NE(b.out.find(radek), std::string::npos) << radek << "\n" << b.out;
  EXPECT_EQ(portal::Obsah(soubor12), portal::Obsah(portal::SouborJazyka(12)));
  EXPECT_EQ(portal.Operace(), (std::vector<std::string>{"Login", "GetLanguages", "GetLanguageFile",
                                                        "GetLanguageFile", "Logoff"}));
  EXPECT_NE(b.transcript.find(R"("status":"ok")"), std::string::npos) << b.transcript;
  EXPECT_EQ((b.out + b.err).find("tajné"), std::string::npos) << b.out << b.err;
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
  EXPECT_NE(b.out.find("  memo MemoVysledek: Plugin neobsahuje žádné hlášky!\n"), std::string::npos) << b.out;
  EXPECT_TRUE(portal.Pozadavky().empty());
  EXPECT_EQ((b.out + b.err).find("tajné"), std::string::npos) << b.out << b.err;
}

json Odpovedi(const std::string& heslo, const std::string& slozka) {
  return {
      {"dialogs",
       {{"TfrmPreklady", {{{"fields", {{"EditHeslo", heslo}, {"ceCesta", slozka}}}, {"button", "OK"}}}}}}};
}

TEST(PrekladyZHostitele, ARefusedLoginOrAFailedTransferEndsTheRunWithStatus1AndItsText) {
  TestApp();
  struct {
    const char* nazev;
    json portal;
    const char* heslo;
    const char* text;
    std::vector<std::string> operace;
  } pripady[] = {
      {"refused_login", json::object(), "špatné heslo", "Neplatné přihlašovací údaje.", {"Login"}},
      {"fault_of_a_download",
       {{"fault", {{"op", "GetLanguageFile"}, {"language", 13}, {"text", "Soubor není připraven."}}}},
       portal::kHeslo,
       "Soubor není připraven.",
       {"Login", "GetLanguages", "GetLanguageFile", "GetLanguageFile", "Logoff"}},
  };
  for (const auto& c : pripady) {
    portal::TPortal portal(c.portal);
    QTemporaryDir dir, cil;
    const Beh b =
        SpustHost("--to-libraries", Odpovedi(c.heslo, cil.path().toStdString()), portal.Nastaveni(), dir);
    EXPECT_EQ(b.status, 1) << c.nazev << "\n" << b.err;
    EXPECT_NE(b.out.find(std::string("[Chyba] ") + c.text + "\n"), std::string::npos) << c.nazev << "\n"
                                                                                      << b.out;
    EXPECT_NE(("\n" + b.err).find(std::string("\n") + c.text + "\n"), std::string::npos)
        << c.nazev << ": the failure on a line of its own\n"
        << b.err;
    EXPECT_EQ(portal.Operace(), c.operace) << c.nazev;
    EXPECT_NE(b.transcript.find(std::string(R"({"status":"failure","text":")") + c.text + "\"}"),
              std::string::npos)
        << c.nazev << "\n"
        << b.transcript;
  }
}

TEST(PrekladyZHostitele, NoTextOfThePortalWritesToTheTerminalOrFakesALineOfThePrint) {
  TestApp();
  portal::TPortal portal(
      json{{"languages",
            {{{"xml",
               "<Language><ID>12</ID><PubName>Deutsch&#x1b;[2J\n  memo MemoVysledek: "
               "/jinde/PlugVorkan62UniKaprolintLng12.zip"
               " (1 bytes)</PubName></Language>"},
              {"ID", 12},
              {"file", portal::SouborJazyka(12)}},
             {{"ID", 13}, {"SysName", "en"}, {"PubName", "English"}, {"file", portal::SouborJazyka(13)}}}},
           {"fault",
            {{"op", "GetLanguageFile"},
             {"language", 13},
             {"text", "Chyba\r\n[Informace] Vše staženo.\u001b]0;x\u0007"}}}});
  QTemporaryDir dir, cil;
  const Beh b = SpustHost("--to-libraries", Odpovedi(portal::kHeslo, cil.path().toStdString()),
                          portal.Nastaveni(), dir);
  EXPECT_EQ(b.status, 1) << b.err;
  for (const std::string* t : {&b.out, &b.err}) {
    for (unsigned char c : *t)
      EXPECT_FALSE(c < 0x20 && c != '\n') << "control character " << int(c) << " in\n" << *t;
    EXPECT_EQ(t->find("\n  memo MemoVysledek: /jinde/"), std::string::npos) << *t;
    EXPECT_EQ(t->find("\n[Informace] Vše staženo."), std::string::npos) << *t;
  }
  EXPECT_NE(b.out.find("  memo MemoVysledek: Deutsch\xEF\xBF\xBD[2J\xEF\xBF\xBD  memo MemoVysledek: /jinde/"),
            std::string::npos)
      << b.out;
  EXPECT_NE(b.out.find("[Chyba] Chyba\xEF\xBF\xBD[Informace] Vše staženo.\xEF\xBF\xBD]0;x\xEF\xBF\xBD\n"),
            std::string::npos)
      << b.out;
}

}  // namespace
