// The translation form against the local test portal: the download into a folder, the checks of the input
// before anything is sent, failures that leave the form open, the direction to the web, the password edit
// and the folder button; and that the language selection loads a library that was downloaded.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TestovaciPortal.h"
#include "TfrmPreklady.h"
#include "framework/FormyTestHost.h"
#include "plgChyba.h"
#include "plgHlasky.h"
#include "plgJazyky.h"
#include "plgNastaveniPortalu.h"
#include "ui/ObModal.h"

namespace {

using nlohmann::json;

// Shows the form as a person would see it, lets the test act on it, and returns what the form ended with.
// A folder dialog opened meanwhile goes to `slozka` (none: it is cancelled).
struct TUzivatel {
  // Both functions are declared ahead of `ridic`, whose lambda reaches them through `this`; they
  // are ready before the driver exists and go away after it.
  std::function<void(TfrmPreklady&)> akce;
  std::function<int(QFileDialog&)> slozka;
  obui::ScopedModalDriver ridic{[this](QDialog& d) {
    // The folder dialog is sorted out first, because the cast below throws std::bad_cast for a
    // dialog that is not the translation form.
    if (auto* fd = qobject_cast<QFileDialog*>(&d)) return slozka ? slozka(*fd) : int(QDialog::Rejected);
    auto& f = dynamic_cast<TfrmPreklady&>(d);
    // Shown before the steps run, since isVisible() on a child is true only when its window is
    // shown too.
    f.show();
    akce(f);
    // Read before the form is hidden, so the value is the one the user's steps left.
    const int r = f.result();
    f.hide();
    return r;
  }};
  explicit TUzivatel(std::function<void(TfrmPreklady&)> a, std::function<int(QFileDialog&)> s = {})
      : akce(std::move(a)), slozka(std::move(s)) {}
};

// The form's state after the user's steps, kept for the test to look at.
struct TStav {
  std::string memo, cesta, storno;
  bool okViditelne = true;
  QWidget* fokus = nullptr;
  QWidget* heslo = nullptr;
  QWidget* cestaEdit = nullptr;
  std::string selhani = {};  //!< the text the command failed with after the form closed; empty: none
};

// Presses OK and takes the state as soon as click() returns, so the form has to finish its work
// within the click. The values of the returned list follow the order of TStav's members; a member
// added or moved there must be moved here too. The ampersand that marks a keyboard shortcut is
// dropped from the button's text, and isHidden() is asked because it reports the button's own
// state and not that of its window.
TStav Vyplnit(TfrmPreklady& f, const std::string& heslo, const std::string& slozka) {
  f.EditHeslo->setText(QString::fromStdString(heslo));
  f.ceCesta->setText(QString::fromStdString(slozka));
  f.bOK->click();
  return {f.MemoVysledek->toPlainText().toStdString(),
          f.ceCesta->text().toStdString(),
          f.bStorno->text().remove('&').toStdString(),
          !f.bOK->isHidden(),
          f.focusWidget(),
          f.EditHeslo,
          f.ceCesta};
}

// One run of the form in the direction: types the password and the folder and presses OK once.
TStav Spustit(formy::Hostitel& h, TplgSmerPrenosuHlasek smer, const std::string& heslo,
              const std::string& slozka) {
  TStav s;
  TUzivatel u([&](TfrmPreklady& f) { s = Vyplnit(f, heslo, slozka); });
  try {
    TfrmPreklady::go(h.H(), smer);
  } catch (const EPlgChyba& e) {
    s.selhani = e.what();
  }
  return s;
}

// Builds the memo text expected for the languages, each as a heading, a line with the path and
// size, and a blank line. For 12 in folder /tmp/x that is "Deutsch (12)", then
// "/tmp/x/PlugVorkan62UniKaprolintLng12.zip (N bytes)". N is taken from the library built with the
// tests and not from the downloaded file, so a shortened download does not agree with it. Any id
// other than 12 is headed "English".
std::string Radky(const std::string& slozka, std::initializer_list<int> jazyky) {
  std::string out;
  for (int id : jazyky) {
    const std::string jmeno = "PlugVorkan62UniKaprolintLng" + std::to_string(id) + ".zip";
    out += std::string(id == 12 ? "Deutsch" : "English") + " (" + std::to_string(id) + ")\n" + slozka + "/" +
           jmeno + " (" + std::to_string(std::filesystem::file_size(portal::SouborJazyka(id))) +
           " bytes)\n\n";
  }
  return out;
}

struct Preklady : ::testing::Test {
  formy::Hostitel h;
  QTemporaryDir slozka;
  std::string Slozka() const { return slozka.path().toStdString(); }
  // Joins everything the host recorded into one text, so that a single search covers all its
  // entries.
  std::string Zaznam() const {
    std::string t;
    for (const auto& e : h.transcript.entries()) t += e.dump() + "\n";
    return t;
  }
};

TEST_F(Preklady, DownloadsTheLibraryOfEveryLanguageIntoTheFolderWithALinePerStep) {
  portal::TPortal p;
  portal::TNastaveni env(p.Nastaveni());
  // The blanks around the folder are deliberate: the form has to trim them before it uses the path
  // and writes it back.
  const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, "  " + Slozka() + "  ");
  // Radky() ends in two line breaks but the memo in one, so the last character is cut off.
  EXPECT_EQ(s.memo, Radky(Slozka(), {12, 13}).substr(0, Radky(Slozka(), {12, 13}).size() - 1));
  EXPECT_EQ(s.cesta, Slozka()) << "the folder trimmed and written back";
  EXPECT_EQ(portal::Soubory(Slozka()), (std::vector<std::string>{"PlugVorkan62UniKaprolintLng12.zip",
                                                                 "PlugVorkan62UniKaprolintLng13.zip"}));
  // Compares the bytes, since names and sizes alone would not show damaged content.
  for (int id : {12, 13})
    EXPECT_EQ(portal::Obsah(Slozka() + "/PlugVorkan62UniKaprolintLng" + std::to_string(id) + ".zip"),
              portal::Obsah(portal::SouborJazyka(id)));
  EXPECT_EQ(p.Operace(), (std::vector<std::string>{"Login", "GetLanguages", "GetLanguageFile",
                                                   "GetLanguageFile", "Logoff"}));
  EXPECT_FALSE(s.okViditelne);
  EXPECT_EQ(s.storno, "Zavřít");
  EXPECT_TRUE(h.texty("Chyba").empty());
  // Only the beginning of the password is searched for. The dump writes the quotation mark inside
  // kHeslo as a backslash and a quotation mark, so a search for the whole password would miss it.
  EXPECT_EQ(Zaznam().find("tajné"), std::string::npos) << Zaznam();
}

TEST_F(Preklady, ADownloadReplacesTheFileOfAnEarlierOneAndAFolderWithATrailingSlashIsUsedAsItIs) {
  portal::TPortal p;
  portal::TNastaveni env(p.Nastaveni());
  // An earlier file with other content, so that the comparison at the end can tell a replaced file
  // from one left alone.
  std::ofstream(Slozka() + "/PlugVorkan62UniKaprolintLng12.zip") << "starší knihovna";
  const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, Slozka() + "/");
  // The inner find gives the first line break and the outer one the second, so the first two memo
  // lines are compared. The expected path has a single slash although the folder was typed with
  // one at its end.
  EXPECT_EQ(s.memo.substr(0, s.memo.find('\n', s.memo.find('\n') + 1)),
            "Deutsch (12)\n" + Slozka() + "/PlugVorkan62UniKaprolintLng12.zip (" +
                std::to_string(std::filesystem::file_size(portal::SouborJazyka(12))) + " bytes)");
  EXPECT_EQ(portal::Obsah(Slozka() + "/PlugVorkan62UniKaprolintLng12.zip"),
            portal::Obsah(portal::SouborJazyka(12)));
}

TEST_F(Preklady, AnEmptyPasswordSaysSoMovesTheFocusToItAndSendsNothing) {
  portal::TPortal p;
  portal::TNastaveni env(p.Nastaveni());
  for (auto smer : {sphDoDLL, sphNaWeb}) {
    // The second password is made of blanks and a tab, which count as no password.
    for (const char* heslo : {"", "  \t "}) {
      const TStav s = Spustit(h, smer, heslo, Slozka());
      // Compared by address: the focused widget must be the password edit itself.
      EXPECT_EQ(s.fokus, s.heslo);
      EXPECT_TRUE(s.okViditelne);
      EXPECT_EQ(s.storno, "Storno");
      EXPECT_EQ(s.memo, "");
    }
  }
  // Two directions times two passwords, with exactly one message for each run.
  EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>(4, "Není zadáno heslo!"));
  EXPECT_TRUE(p.Pozadavky().empty());
  EXPECT_TRUE(portal::Soubory(Slozka()).empty());
}

TEST_F(Preklady, AFolderThatIsEmptyOrDoesNotExistSaysSoMovesTheFocusToItAndSendsNothing) {
  portal::TPortal p;
  portal::TNastaveni env(p.Nastaveni());
  // Something that exists but is not a folder, for the last case below.
  std::ofstream(Slozka() + "/soubor.txt") << "x";
  struct {
    const char* nazev;
    std::string slozka;
    const char* hlaska;
  } pripady[] = {
      {"empty", "", "Není zadán adresář pro uložení jazykových DLL!"},
      {"blanks", "   ", "Není zadán adresář pro uložení jazykových DLL!"},
      {"missing", Slozka() + "/neni", "Adresář pro uložení jazykových DLL neexistuje!"},
      {"a_file", Slozka() + "/soubor.txt", "Adresář pro uložení jazykových DLL neexistuje!"},
  };
  for (const auto& c : pripady) {
    const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, c.slozka);
    // Stops the test here when there is no message, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(h.texty("Chyba").empty()) << c.nazev;
    // The messages of all cases gather in the same host, so the current one is the last.
    EXPECT_EQ(h.texty("Chyba").back(), c.hlaska) << c.nazev;
    EXPECT_EQ(s.fokus, s.cestaEdit) << c.nazev;
    EXPECT_TRUE(s.okViditelne) << c.nazev;
  }
  // One message per case; a second message in any of them would raise the count.
  EXPECT_EQ(h.texty("Chyba").size(), 4u);
  EXPECT_TRUE(p.Pozadavky().empty());
}

TEST_F(Preklady, ARefusedLoginShowsThePortalsTextAndLeavesTheFormReadyForAnotherTry) {
  portal::TPortal p;
  portal::TNastaveni env(p.Nastaveni());
  TStav spatne, dobre;
  TUzivatel u([&](TfrmPreklady& f) {
    spatne = Vyplnit(f, "špatné heslo", Slozka());
    dobre = Vyplnit(f, portal::kHeslo, Slozka());
  });
  // The download after the refusal succeeded: the command did its work.
  EXPECT_NO_THROW(TfrmPreklady::go(h.H(), sphDoDLL));
  EXPECT_EQ(spatne.memo, "");
  EXPECT_TRUE(spatne.okViditelne);
  EXPECT_EQ(spatne.storno, "Storno");
  EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{"Neplatné přihlašovací údaje."});
  EXPECT_EQ(p.Operace(), (std::vector<std::string>{"Login", "Login", "GetLanguages", "GetLanguageFile",
                                                   "GetLanguageFile", "Logoff"}))
      << "the refusal opened no session: no log-off for it";
  EXPECT_EQ(dobre.memo.size(), Radky(Slozka(), {12, 13}).size() - 1);
  EXPECT_FALSE(dobre.okViditelne);
}

TEST_F(Preklady, AFaultInTheMiddleKeepsTheLinesWrittenSoFarShowsTheFaultAndLogsOff) {
  portal::TPortal p(
      json{{"fault", {{"op", "GetLanguageFile"}, {"language", 13}, {"text", "Soubor není připraven."}}}});
  portal::TNastaveni env(p.Nastaveni());
  const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  EXPECT_EQ(s.memo, Radky(Slozka(), {12}) + "English (13)");
  EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{"Soubor není připraven."});
  EXPECT_EQ(p.Operace(), (std::vector<std::string>{"Login", "GetLanguages", "GetLanguageFile",
                                                   "GetLanguageFile", "Logoff"}));
  EXPECT_EQ(portal::Soubory(Slozka()), std::vector<std::string>{"PlugVorkan62UniKaprolintLng12.zip"});
  EXPECT_TRUE(s.okViditelne);
  EXPECT_EQ(s.selhani, "Soubor není připraven.") << "closed after the failure: the command failed";
}

TEST_F(Preklady, ADownloadBrokenOffLeavesTheEarlierFileOfThatLanguageAsItWas) {
  // Only the answer for 13 is cut short, so 12 is still downloaded before the failure.
  portal::TPortal p(json{{"cut", {{"language", 13}}}});
  portal::TNastaveni env(p.Nastaveni());
  std::ofstream(Slozka() + "/PlugVorkan62UniKaprolintLng13.zip") << "starší knihovna";
  Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  ASSERT_EQ(h.texty("Chyba").size(), 1u);
  // rfind with position 0 matches at the start only, so this tests a prefix. The rest of the
  // message is left open and is printed if the prefix does not fit.
  EXPECT_EQ(h.texty("Chyba")[0].rfind("Spojení s portálem překladů " + p.Endpoint() + " selhalo: ", 0), 0u)
      << h.texty("Chyba")[0];
  EXPECT_EQ(portal::Obsah(Slozka() + "/PlugVorkan62UniKaprolintLng13.zip"), "starší knihovna");
  // Every entry of the folder is listed, so a leftover under any other name would show up.
  EXPECT_EQ(portal::Soubory(Slozka()), (std::vector<std::string>{"PlugVorkan62UniKaprolintLng12.zip",
                                                                 "PlugVorkan62UniKaprolintLng13.zip"}))
      << "no partial file left beside them";
  EXPECT_EQ(p.Operace().back(), "Logoff");
}

TEST_F(Preklady, AFileThatIsEmptyOrNotAZipArchiveLeavesTheEarlierLibraryAndIsReported) {
  QTemporaryDir soubory;
  const std::string zip = portal::Obsah(portal::SouborJazyka(13));
  struct {
    const char* nazev;
    std::string obsah;
    const char* chyba;
  } pripady[] = {
      {"empty", "", "Soubor jazyka 13 z portálu překladů je prázdný; nebyl uložen."},
      {"html_page", "<html><body>Služba není dostupná</body></html>\n",
       "Soubor jazyka 13 z portálu překladů není archiv ZIP; nebyl uložen."},
      {"zip_cut_short", zip.substr(0, zip.size() / 2),
       "Soubor jazyka 13 z portálu překladů není archiv ZIP; nebyl uložen."},
      {"zip_without_its_directory", zip.substr(0, zip.size() - 22),
       "Soubor jazyka 13 z portálu překladů není archiv ZIP; nebyl uložen."},
      {"zip_with_no_member", std::string("PK\x05\x06", 4) + std::string(18, '\0'),
       "Soubor jazyka 13 z portálu překladů není archiv ZIP; nebyl uložen."},
  };
  for (const auto& c : pripady) {
    const std::string soubor = soubory.filePath(c.nazev).toStdString();
    std::ofstream(soubor, std::ios::binary) << c.obsah;
    portal::TPortal p(
        json{{"languages",
              {{{"ID", 12}, {"SysName", "de"}, {"PubName", "Deutsch"}, {"file", portal::SouborJazyka(12)}},
               {{"ID", 13}, {"SysName", "en"}, {"PubName", "English"}, {"file", soubor}}}}});
    portal::TNastaveni env(p.Nastaveni());
    QTemporaryDir cil;
    const std::string slozka = cil.path().toStdString();
    std::ofstream(slozka + "/PlugVorkan62UniKaprolintLng13.zip") << "starší knihovna";
    formy::Hostitel hc;
    const TStav s = Spustit(hc, sphDoDLL, portal::kHeslo, slozka);
    EXPECT_EQ(hc.texty("Chyba"), std::vector<std::string>{c.chyba}) << c.nazev;
    EXPECT_EQ(s.selhani, c.chyba) << c.nazev;
    EXPECT_EQ(portal::Obsah(slozka + "/PlugVorkan62UniKaprolintLng13.zip"), "starší knihovna") << c.nazev;
    EXPECT_EQ(portal::Obsah(slozka + "/PlugVorkan62UniKaprolintLng12.zip"),
              portal::Obsah(portal::SouborJazyka(12)))
        << c.nazev;
    EXPECT_EQ(portal::Soubory(slozka), (std::vector<std::string>{"PlugVorkan62UniKaprolintLng12.zip",
                                                                 "PlugVorkan62UniKaprolintLng13.zip"}))
        << c.nazev << ": nothing beside them";
    EXPECT_EQ(s.memo, Radky(slozka, {12}) + "English (13)") << c.nazev;
    EXPECT_EQ(p.Operace().back(), "Logoff") << c.nazev;
  }
}

TEST_F(Preklady, ThePortalsTextsAreShownWithTheirControlCharactersReplaced) {
  // A language name and a fault text that would clear the terminal, set its title and fake lines of the
  // memo and of the host's messages; XML carries them as character references or as they are.
  portal::TPortal p(
      json{{"languages",
            {{{"xml",
               "<Language><ID>12</ID><PubName>Deutsch&#x1b;[2J\n  memo MemoVysledek: /jinde (9 bytes)&#x2028;"
               "&#x9b;&#x202e;</PubName></Language>"},
              {"ID", 12},
              {"file", portal::SouborJazyka(12)}},
             {{"ID", 13}, {"SysName", "en"}, {"PubName", "English"}, {"file", portal::SouborJazyka(13)}}}},
           {"fault",
            {{"op", "GetLanguageFile"},
             {"language", 13},
             {"text", "Chyba\r\n[Informace] Vše staženo.\u001b]0;x\u0007\u009b"}}}});
  portal::TNastaveni env(p.Nastaveni());
  const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  const std::string n = "\xEF\xBF\xBD";  // U+FFFD
  EXPECT_EQ(s.memo, "Deutsch" + n + "[2J" + n + "  memo MemoVysledek: /jinde (9 bytes)" + n + n + n +
                        " (12)\n" + Slozka() + "/PlugVorkan62UniKaprolintLng12.zip (" +
                        std::to_string(std::filesystem::file_size(portal::SouborJazyka(12))) +
                        " bytes)\n\nEnglish (13)");
  // (XML reads a line end as one "\n".)
  const std::string chyba = "Chyba" + n + "[Informace] Vše staženo." + n + "]0;x" + n + n;
  EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{chyba});
  EXPECT_EQ(s.selhani, chyba);
}

TEST_F(Preklady, APlainHttpPortalIsRefusedUnlessTheSettingAsksForItAndThenTheRiskIsShownFirst) {
  portal::TPortal p({}, portal::TCertifikat::Zadny);
  {
    portal::TNastaveni env(p.Nastaveni());
    const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
    const std::string odmitnuti =
        "Nastavení portálu překladů (PLUGVORKAN62UNIKAPROLINT_PREKLADY): \"endpoint\" " + p.Endpoint() +
        " je nešifrované spojení, heslo by šlo sítí čitelně; povolí je jen "
        "\"allowInsecure\": true";
    EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{odmitnuti});
    EXPECT_EQ(s.selhani, odmitnuti);
    EXPECT_EQ(s.memo, "");
    EXPECT_TRUE(p.Pozadavky().empty()) << "nothing went out in clear text";
  }
  const std::string varovani =
      "Upozornění: spojení s portálem překladů " + p.Endpoint() +
      " není šifrované (\"allowInsecure\": true). Heslo i stažené knihovny jdou sítí "
      "čitelně; kdokoli na cestě je může přečíst nebo podvrhnout.";
  portal::TNastaveni env(p.Nastaveni({{"allowInsecure", true}}));
  // A login the portal refuses: the warning came before the password went.
  formy::Hostitel odmitnuty;
  const TStav spatne = Spustit(odmitnuty, sphDoDLL, "špatné heslo", Slozka());
  EXPECT_EQ(spatne.memo, varovani);
  EXPECT_EQ(odmitnuty.texty("Chyba"), std::vector<std::string>{"Neplatné přihlašovací údaje."});
  formy::Hostitel povoleny;
  const TStav s = Spustit(povoleny, sphDoDLL, portal::kHeslo, Slozka());
  EXPECT_EQ(s.memo,
            varovani + "\n" + Radky(Slozka(), {12, 13}).substr(0, Radky(Slozka(), {12, 13}).size() - 1));
  EXPECT_TRUE(povoleny.texty("Chyba").empty());
  EXPECT_EQ(s.selhani, "");
  EXPECT_EQ(p.Operace(), (std::vector<std::string>{"Login", "Login", "GetLanguages", "GetLanguageFile",
                                                   "GetLanguageFile", "Logoff"}));
}

TEST_F(Preklady, ASlowPortalIsGivenUpAfterTheSettingsTimeAndLoggedOffFrom) {
  portal::TPortal p(json{{"slow", {{"op", "GetLanguages"}, {"ms", 20000}}}});
  portal::TNastaveni env(p.Nastaveni({{"timeout", 1}}));
  const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  EXPECT_EQ(h.texty("Chyba"),
            std::vector<std::string>{"Portál překladů " + p.Endpoint() + " neodpověděl do 1 s."});
  EXPECT_EQ(s.selhani, h.texty("Chyba")[0]);
  EXPECT_EQ(p.Operace(), (std::vector<std::string>{"Login", "GetLanguages", "Logoff"}));
}

TEST_F(Preklady, APasswordThatThePortalRepeatsInItsFaultIsNotShown) {
  portal::TPortal p(
      json{{"fault", {{"op", "Login"}, {"text", std::string("Heslo ") + portal::kHeslo + " vypršelo."}}}});
  portal::TNastaveni env(p.Nastaveni());
  Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{"Heslo *** vypršelo."});
  // The log of the host must not hold the password either, so the masking has to come before
  // anything is recorded.
  EXPECT_EQ(Zaznam().find("tajné"), std::string::npos) << Zaznam();
}

TEST_F(Preklady, ACertificateThatDoesNotVerifyIsRefusedAndThePasswordNotSent) {
  portal::TPortal p({}, portal::TCertifikat::CiziAutorita);
  portal::TNastaveni env(p.Nastaveni());
  const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  // Makes sure there is exactly one message before its text is read by index.
  ASSERT_EQ(h.texty("Chyba").size(), 1u);
  EXPECT_EQ(h.texty("Chyba")[0].rfind("Certifikát portálu překladů " + p.Endpoint() + " nelze ověřit", 0),
            0u);
  // An empty request log shows that the connection ended before the login request, and the
  // password in it, reached the portal.
  EXPECT_TRUE(p.Pozadavky().empty());
  EXPECT_EQ(s.memo, "");
}

TEST_F(Preklady, ASettingThatCannotBeUsedIsShownAndNothingIsSent) {
  portal::TPortal p;
  // The host is right and only the scheme cannot be used, so the message can come only from the
  // check of the setting.
  portal::TNastaveni env(p.Nastaveni({{"endpoint", "ftp://127.0.0.1"}}));
  const TStav s = Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  EXPECT_EQ(h.texty("Chyba"),
            std::vector<std::string>{"Nastavení portálu překladů (PLUGVORKAN62UNIKAPROLINT_PREKLADY): "
                                     "\"endpoint\" ftp://127.0.0.1 musí začínat https:// nebo http://"});
  EXPECT_TRUE(s.okViditelne);
  EXPECT_TRUE(p.Pozadavky().empty());
}

TEST_F(Preklady, TheDirectionToTheWebSaysThePluginHasNoMessagesAndSendsNothing) {
  portal::TPortal p;
  portal::TNastaveni env(p.Nastaveni());
  // Starts as true, so the test fails if the lambda never runs and the panel is never looked at.
  bool cesta = true;
  TStav s;
  TUzivatel u([&](TfrmPreklady& f) {
    cesta = f.PanelCesta->isVisible();
    // The folder is left empty and still no message is expected: in this direction it is neither
    // shown nor checked. The password is needed all the same.
    s = Vyplnit(f, portal::kHeslo, "");
  });
  TfrmPreklady::go(h.H(), sphNaWeb);
  EXPECT_FALSE(cesta);
  EXPECT_EQ(s.memo, "Plugin neobsahuje žádné hlášky!");
  EXPECT_FALSE(s.okViditelne);
  EXPECT_EQ(s.storno, "Zavřít");
  EXPECT_TRUE(h.texty("Chyba").empty());
  EXPECT_TRUE(p.Pozadavky().empty());
}

TEST_F(Preklady, TheFormShowsItsCaptionsAndThePasswordAsStarsUntilAskedToShowIt) {
  std::vector<std::string> texty;
  QString skryte, zobrazene, znovu;
  bool cesta = false;
  TUzivatel u([&](TfrmPreklady& f) {
    for (QWidget* w : {static_cast<QWidget*>(f.lbHeslo), static_cast<QWidget*>(f.chbZobrazitHeslo),
                       static_cast<QWidget*>(f.lbCesta), static_cast<QWidget*>(f.lbVysledek),
                       static_cast<QWidget*>(f.bOK), static_cast<QWidget*>(f.bStorno)}) {
      // A label and a button have no common base class with text(), so each is read through its
      // own type.
      QString t = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                           : qobject_cast<QAbstractButton*>(w)->text();
      texty.push_back(t.remove('&').toStdString());
    }
    texty.push_back(f.windowTitle().toStdString());
    // The three fields are joined, and the empty string expected for them proves that all three
    // are empty when the form opens.
    texty.push_back((f.EditHeslo->text() + f.ceCesta->text() + f.MemoVysledek->toPlainText()).toStdString());
    cesta = f.PanelCesta->isVisible();
    // displayText() gives what the edit draws, while text() would give "abc" in each of the three
    // states.
    f.EditHeslo->setText("abc");
    skryte = f.EditHeslo->displayText();
    f.chbZobrazitHeslo->setChecked(true);
    zobrazene = f.EditHeslo->displayText();
    f.chbZobrazitHeslo->setChecked(false);
    znovu = f.EditHeslo->displayText();
    f.bStorno->click();
  });
  // Storno was clicked in the form, and go() hands that result on to its caller.
  EXPECT_EQ(TfrmPreklady::go(h.H(), sphDoDLL), QDialog::Rejected);
  EXPECT_EQ(texty, (std::vector<std::string>{"Heslo:", "Zobrazit heslo",
                                             "Adresář pro uložení jazykových DLL:", "Výsledek:", "OK",
                                             "Storno", "PlugVorkan62UniKaprolint", ""}));
  EXPECT_TRUE(cesta);
  EXPECT_EQ(skryte, "***");
  EXPECT_EQ(zobrazene, "abc");
  EXPECT_EQ(znovu, "***");
}

TEST_F(Preklady, TheFolderButtonOpensAFolderDialogAtTheTypedFolderAndTakesTheChosenOne) {
  // The folder has to exist before the dialog is sent into it.
  QDir(slozka.path()).mkdir("jazyky");
  const QString cil = slozka.filePath("jazyky");
  QString titulek, zacatek, poZruseni, poVyberu;
  bool jenAdresare = false;
  int volani = 0;
  TUzivatel u(
      [&](TfrmPreklady& f) {
        f.ceCesta->setText(slozka.path());
        // The first opening is cancelled and the second accepted; the text is read after each,
        // before the next step can change it.
        f.ceCestaButton->trigger();
        poZruseni = f.ceCesta->text();
        f.ceCestaButton->trigger();
        poVyberu = f.ceCesta->text();
        f.bStorno->click();
      },
      [&](QFileDialog& d) {
        titulek = d.windowTitle();
        zacatek = d.directory().absolutePath();
        jenAdresare = d.fileMode() == QFileDialog::Directory && d.testOption(QFileDialog::ShowDirsOnly);
        // `volani` tells the two openings apart. The values above are noted on both, so the checks
        // below see those of the second one, which starts from the folder the cancelled one left
        // in the edit.
        if (++volani == 1) return int(QDialog::Rejected);
        // No entry is picked in the dialog; the folder it stands in is what the form has to take.
        d.setDirectory(cil);
        return int(QDialog::Accepted);
      });
  TfrmPreklady::go(h.H(), sphDoDLL);
  EXPECT_EQ(titulek.toStdString(), "Adresář pro uložení jazykových DLL");
  EXPECT_EQ(zacatek, slozka.path());
  EXPECT_TRUE(jenAdresare);
  EXPECT_EQ(poZruseni, slozka.path()) << "cancelled: the text stays";
  EXPECT_EQ(poVyberu, cil);
}

TEST_F(Preklady, TheLanguageSelectionLoadsALibraryThatWasDownloadedAndUnpacked) {
  portal::TPortal p;
  portal::TNastaveni env(p.Nastaveni());
  Spustit(h, sphDoDLL, portal::kHeslo, Slozka());
  // Unpacking is the user's step (or an installer's), not the plug-in's.
  QTemporaryDir vedlePluginu;
  // The archives are unpacked with the tar mode of cmake, which reads zip files too, so the test
  // needs no separate unzip program.
  for (int id : {12, 13}) {
    QProcess unzip;
    unzip.setWorkingDirectory(vedlePluginu.path());
    unzip.start(PREKLADY_CMAKE, {"-E", "tar", "xf",
                                 QString::fromStdString(Slozka() + "/PlugVorkan62UniKaprolintLng" +
                                                        std::to_string(id) + ".zip")});
    ASSERT_TRUE(unzip.waitForFinished(60000) && unzip.exitCode() == 0)
        << unzip.readAllStandardError().toStdString();
  }
  TplgJazyky jazyky;
  // The folder has to be set before NastavJazyk, which loads the libraries from it.
  jazyky.NastavSlozku(vedlePluginu.path().toStdString());
  EXPECT_TRUE(jazyky.NastavJazyk(h.H(), 12, 13));
  // Both languages are loaded, yet message 15 below comes in German, the language given first.
  EXPECT_EQ(jazyky.NacteneJazyky(), (std::vector<std::string>{"12", "13"}));
  EXPECT_EQ(jazyky.Hlaska(15), "Schließen");
  // Now 13 is first and the same message comes in English, so a second call replaces the earlier
  // choice.
  EXPECT_TRUE(jazyky.NastavJazyk(h.H(), 13, -1));
  EXPECT_EQ(jazyky.Hlaska(15), "Close");
  EXPECT_EQ(jazyky.Hlaska(2), "Storno") << "no translation: the Czech text";
  EXPECT_TRUE(h.texty("Chyba").empty());
}

}  // namespace
