// The installation dialog offscreen over the simulated server: its texts and gauge, silent mode, reviews
// answered through the modal seam, a second database, a host error inside a review and its rerun, a declined
// review, and the refusal to close while the installation runs.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "QtApp.h"
#include "SimDatabase.h"
#include "TfrmInstalace.h"
#include "plgAplikace.h"
#include "plgChyba.h"
#include "plgPrikazInstalace.h"
#include "plgVerze.h"
#include "ui/ObModal.h"

namespace {

using instalace_test::Tabulka;

struct TKonfigTestu : TPluginKonfig {
  bool vlastni = true;
  bool VlastniInstalacniProcedura(const TOrbeno&) override { return vlastni; }
};

//! The host's main window; remembers whether the plug-in closed it.
struct THlavniOkno : QMainWindow {
  // Counts the close events. The tests expect 1 after an installation answered to its end and 0
  // when it is silent, declined or failed.
  int zavreno = 0;
  void closeEvent(QCloseEvent* e) override {
    ++zavreno;
    e->accept();
  }
};

std::vector<std::string> spustene(const host::Transcript& t) {
  std::vector<std::string> v;
  for (const auto& e : t.ofOp("SpustSQL")) v.push_back(e["args"][0].get<std::string>());
  return v;
}
int pocet(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// The bases are constructed before the members, so `session` exists when H takes its pointer.
struct DialogInstalace : ::testing::Test, host_test::TSpojeniNa<host::SimDatabase> {
  // Calls TestApp() for its effect and keeps a dummy true. It has to stay above `okno`: members
  // are initialised in declaration order, and Qt needs its application object before a widget is
  // constructed.
  bool aplikace = (TestApp(), true);
  TOrbeno H{session.get()};
  TplgKatalog kat;
  std::unique_ptr<TKonfigTestu> konfigurace = VytvorKonfiguraci<TKonfigTestu>();
  THlavniOkno okno;
  QWidget* predchozi;
  //! How the reviews are answered outside silent mode; by default execute.
  std::function<int(TsqAlterForm&)> revize = [](TsqAlterForm& f) {
    f.bProvest->click();
    return f.result();
  };
  std::vector<std::string> texty;

  DialogInstalace() {
    // Aplikace() is shared beyond this fixture, so the destructor puts the former main window
    // back; otherwise a pointer to the destroyed `okno` would remain there.
    predchozi = Aplikace().HlavniOkno;
    Aplikace().HlavniOkno = &okno;
    // Entry 0 is empty, so the index equals the table's number: Tabulky[2] is GTabWmsB. Neither
    // table exists in the database unless a test creates it.
    kat.Tabulky = {std::nullopt, Tabulka(1, "GTabWmsA"), Tabulka(2, "GTabWmsB")};
    kat.Zmeny = {{}};
    kat.UProc = {{}};
    kat.Funkce = {{}};
    kat.ExtTrigger = {{}};
  }
  ~DialogInstalace() override { Aplikace().HlavniOkno = predchozi; }

  //! The installation outside silent mode: the start button pressed, the reviews answered by `revize`.
  int instaluj(TfrmInstalace& d) {
    // The driver answers modal dialogs in place of a user. For the installation dialog it presses
    // bOK and reads the result right after, so the installation has to finish inside that click;
    // its reviews come back into this same function while the click is still running.
    obui::ScopedModalDriver ovladac([&](QDialog& x) {
      if (auto* f = dynamic_cast<TsqAlterForm*>(&x)) {
        texty.push_back(f->lHorni->text().toStdString());
        return revize(*f);
      }
      EXPECT_EQ(&x, &d);
      d.bOK->click();
      return d.result();
    });
    return d.ShowModalEx();
  }
  std::string zaznam() { return instalace_test::ZaznamVerze(db); }
};

}  // namespace

TEST_F(DialogInstalace, ShowsThePluginAndVersionTheButtonsAndTheGaugeInItsColour) {
  TfrmInstalace d(H, kat, false, *konfigurace);
  EXPECT_EQ(d.lHorni->text().toStdString(),
            "Kontrola pluginu Univerzální plugin pro Kaprolint (" + TextVerze(5) + ")");
  // Alt+S starts, Alt+T cancels.
  EXPECT_EQ(d.bOK->text(), "&Spustit");
  EXPECT_EQ(d.bStorno->text(), "S&torno");
  EXPECT_TRUE(d.lKrok->text().isEmpty());
  EXPECT_EQ(d.pbKroky->minimum(), 0);
  EXPECT_EQ(d.pbKroky->maximum(), 13);
  EXPECT_EQ(d.pbKroky->property("barva").value<QColor>(), QColor(0xF5, 0x82, 0x2B));
  EXPECT_GE(d.pbKroky->width(), d.lHorni->sizeHint().width());
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_TRUE(d.Instalace().Kroky().empty());
  // The design's font gives way to its successor or to Tahoma.
  const QString nahradni = TfrmInstalace::NahradniPismo();
  EXPECT_TRUE(nahradni == "Microsoft Sans Serif" || nahradni == "Tahoma");

  struct TBarevna : TKonfigTestu {
    std::uint32_t BarvaPrubehu() const override { return 0x102030; }
  };
  auto barevna = VytvorKonfiguraci<TBarevna>();
  TfrmInstalace e(H, kat, false, *barevna);
  EXPECT_EQ(e.pbKroky->property("barva").value<QColor>(), QColor(0x10, 0x20, 0x30));
}

TEST_F(DialogInstalace, SilentModeRunsByItselfAndLeavesTheHostRunning) {
  for (bool restart : {true, false}) {
    SCOPED_TRACE(restart);
    host::SimDatabase cista;
    host_test::TSpojeni spojeni(cista);
    konfigurace->FPluginJeVyzadovanRestartOrbenou = restart;
    obui::ScopedModalDriver nikdo([](QDialog& x) {
      ADD_FAILURE() << "a silent installation waited for " << x.objectName().toStdString();
      return int(QDialog::Rejected);
    });
    // Nobody sees a silent installation without a display: neither the dialog nor a review paints.
    TMalbyOken malby("TfrmInstalace"), malbyRevizi("TsqAlterForm");
    TfrmInstalace d(spojeni.H(), kat, true, *konfigurace);
    EXPECT_EQ(d.ShowModalEx(), QDialog::Accepted);
    EXPECT_EQ(malby.Pocet, 0);
    EXPECT_EQ(malbyRevizi.Pocet, 0);
    EXPECT_TRUE(d.Dokonceno());
    EXPECT_EQ(instalace_test::ZaznamVerze(cista), "020020170914|1");
    EXPECT_NE(cista.state().currentDatabase().table("GTabWmsB"), nullptr);
    EXPECT_EQ(okno.zavreno, 0);
    EXPECT_TRUE(spojeni.transcript.ofOp("Informace").empty());
    EXPECT_EQ(cista.state().temp.table("#RestartPlease") != nullptr, restart);
    EXPECT_EQ(d.lKrok->text(), "===  hotovo  ===");
    EXPECT_EQ(d.pbKroky->value(), 13);
    EXPECT_EQ(d.Souhrn().Kroky, 12);
    EXPECT_EQ(d.Souhrn().Objekty.Vytvoreno, 2);
    EXPECT_TRUE(d.lSouhrn->text().startsWith("Kroků: 12, příkazů: "));
    EXPECT_FALSE(d.Pracuji());
  }
}

TEST_F(DialogInstalace, AnsweredReviewsInstallThenTheHostIsToldAndEnded) {
  revize = [](TsqAlterForm& f) {
    f.ZobrazZaskrtavani();
    f.bProvest->click();
    return f.result();
  };
  TfrmInstalace d(H, kat, false, *konfigurace);
  EXPECT_EQ(instaluj(d), QDialog::Accepted);
  EXPECT_EQ(zaznam(), "020020170914|1");
  ASSERT_FALSE(texty.empty());
  EXPECT_EQ(texty[0], "Byla detekována změna struktury.\nUvedené tabulky v databázi chybí.");
  ASSERT_EQ(transcript.ofOp("Informace").size(), 1u);
  EXPECT_EQ(transcript.ofOp("Informace")[0]["args"][0], "Aplikace Orbeno bude ukončena.");
  EXPECT_EQ(okno.zavreno, 1);
  EXPECT_EQ(db.journal().back().text, "PlugVorkan62UniKaprolint - Instalace OK - " + TextVerze(5));
}

TEST_F(DialogInstalace, AnUncheckedLineIsLeftOutAndTheRestIsInstalled) {
  // GTabWmsB exists with its key alone and so lacks Nazev, while GTabWmsA is missing altogether.
  // This gives one line to uncheck and other work that still runs.
  db.setup(
      "CREATE TABLE dbo.GTabWmsB(ID INT IDENTITY(1,1) NOT NULL, CONSTRAINT PK__GTabWmsB__ID PRIMARY "
      "KEY(ID))");
  revize = [](TsqAlterForm& f) {
    f.ZobrazZaskrtavani();
    // Uzel(i) is the tree item of model line i. The unchecked line is counted in Neoznacene, and
    // the installation still ends as complete, with ZmenyOK 1.
    for (std::size_t i = 0; i < f.Model().size(); ++i)
      if (f.Model()[i].Text == "Atribut tohoto názvu v tabulce chybí")
        f.Uzel(i)->setCheckState(0, Qt::Unchecked);
    f.bProvest->click();
    return f.result();
  };
  TfrmInstalace d(H, kat, false, *konfigurace);
  EXPECT_EQ(instaluj(d), QDialog::Accepted);
  EXPECT_NE(db.state().currentDatabase().table("GTabWmsA"), nullptr);
  EXPECT_EQ(db.state().currentDatabase().table("GTabWmsB")->column("Nazev"), nullptr);
  EXPECT_EQ(d.Souhrn().Neoznacene, 1);
  EXPECT_EQ(zaznam(), "020020170914|1");
}

TEST_F(DialogInstalace, ASecondDatabaseRunsThePhaseStepsTwiceWithWrappedStatements) {
  db.addDatabase("Archiv");
  // The database in use carries over from one setup call to the next, so the table lands in
  // Archiv; the USE after it switches back to Orbeno.
  db.setup("USE [Archiv]");
  db.setup(
      "CREATE TABLE dbo.GTabWmsB(ID INT IDENTITY(1,1) NOT NULL, CONSTRAINT PK__GTabWmsB__ID PRIMARY "
      "KEY(ID))");
  db.setup("USE [Orbeno]");
  kat.Tabulky[2]->Databaze = "Archiv";
  std::vector<std::string> skripty;
  revize = [&](TsqAlterForm& f) {
    // The review's own list, so that what it shows is what runs.
    for (std::size_t i = 0; i < f.Model().size(); ++i)
      if (f.Model()[i].Zmena)
        for (const std::string& p : f.Model()[i].Zmena->Prikazy) skripty.push_back(p);
    f.bProvest->click();
    return f.result();
  };
  TfrmInstalace d(H, kat, false, *konfigurace);
  EXPECT_EQ(instaluj(d), QDialog::Accepted);
  // The 13 of one database plus 9 for the steps that run again for Archiv, among them the checks
  // of tables, columns and indexes counted below.
  EXPECT_EQ(d.pbKroky->maximum(), 22);
  EXPECT_EQ(d.pbKroky->value(), 22);
  const std::vector<std::string> s = spustene(transcript);
  for (const char* krok : {"/* Kontrola tabulek */", "/* Kontrola jednotlivých atributů */",
                           "/* Kontrola indexů */", "/* Kontrola uživatelských funkcí */"})
    EXPECT_EQ(pocet(s, krok), 2) << krok;
  EXPECT_EQ(pocet(s, "/* Změnové skripty */"), 1);
  EXPECT_EQ(pocet(s, "/* Kontrola def.přehledů a externích akcí */"), 1);
  // USE stands outside EXEC and the rest inside a string, where quotes are doubled: DEFAULT ''
  // becomes DEFAULT ''''. The temporary default lets a NOT NULL column be added to a table that
  // holds rows, and it is dropped in the same transaction.
  const std::string pridani =
      "USE [Archiv]\rEXEC(N'SET XACT_ABORT ON\rBEGIN TRANSACTION\rALTER TABLE GTabWmsB ADD Nazev "
      "NVARCHAR(30) "
      "NOT NULL CONSTRAINT DF__GTabWmsB____OrbenoPom DEFAULT ''''\rALTER TABLE GTabWmsB DROP CONSTRAINT "
      "DF__GTabWmsB____OrbenoPom\rCOMMIT TRANSACTION\rSET XACT_ABORT OFF')";
  EXPECT_EQ(pocet(skripty, pridani), 1);
  EXPECT_EQ(pocet(s, pridani), 1);
  EXPECT_EQ(db.state().current, "Orbeno");
  EXPECT_NE(db.state().database("Archiv")->table("GTabWmsB")->column("Nazev"), nullptr);
}

TEST_F(DialogInstalace, AHostErrorInAReviewStopsItTheNextInstallationFinishes) {
  db.failMatching("CREATE TABLE dbo\\.GTabWmsB", host::SqlError(1205, 13, "Transaction was deadlocked."));
  bool jenStorno = false;
  revize = [&](TsqAlterForm& f) {
    f.bProvest->click();
    if (f.result() == QDialog::Accepted) return f.result();
    jenStorno = !f.bProvest->isEnabled() && f.bStorno->isEnabled();
    f.bStorno->click();
    return f.result();
  };
  {
    TfrmInstalace d(H, kat, false, *konfigurace);
    EXPECT_EQ(instaluj(d), QDialog::Rejected);
    EXPECT_FALSE(d.Dokonceno());
    // The closing lines say that it failed, in which step and at which statement, and what to do.
    const std::vector<std::string> zaver{"Instalace se nezdařila v kroku \001Kontrola tabulek\001.",
                                         "Zastavil ji příkaz 2 z 2: CREATE TABLE dbo.GTabWmsB(",
                                         "Spusťte instalaci znovu; pokračuje tam, kde skončila."};
    EXPECT_EQ(d.Zaver(), zaver);
    EXPECT_EQ(d.lZaver->text().toStdString(), zaver[0] + "\n" + zaver[1] + "\n" + zaver[2]);
    EXPECT_FALSE(d.lZaver->isHidden());
  }
  EXPECT_TRUE(jenStorno);
  EXPECT_EQ(zaznam(), "000000000000|0");
  ASSERT_FALSE(db.journal().empty());
  EXPECT_EQ(db.journal().back().text, "PlugVorkan62UniKaprolint - Instalace ERROR - " + TextVerze(5));
  ASSERT_EQ(transcript.ofOp("Chyba").size(), 1u);
  EXPECT_EQ(transcript.ofOp("Chyba")[0]["args"][0], "Transaction was deadlocked.");
  EXPECT_EQ(okno.zavreno, 0);
  EXPECT_NE(db.state().currentDatabase().table("GTabWmsA"), nullptr);
  EXPECT_EQ(db.state().currentDatabase().table("GTabWmsB"), nullptr);

  TfrmInstalace znovu(H, kat, true, *konfigurace);
  EXPECT_EQ(znovu.ShowModalEx(), QDialog::Accepted);
  EXPECT_EQ(zaznam(), "020020170914|1");
  EXPECT_NE(db.state().currentDatabase().table("GTabWmsB"), nullptr);
}

TEST_F(DialogInstalace, ASilentInstallationStoppedInAReviewFailsWithTheHostsError) {
  db.failMatching("CREATE TABLE dbo\\.GTabWmsB", host::SqlError(1205, 13, "Transaction was deadlocked."));
  try {
    SpustInstalaci(H, kat, true);
    FAIL() << "no error";
  } catch (const EPlgChyba& e) {
    // The statement's error first, then where the installation stopped and what to do.
    EXPECT_STREQ(e.what(),
                 "Transaction was deadlocked.\rInstalace se nezdařila v kroku \001Kontrola tabulek\001.\r"
                 "Zastavil ji příkaz 2 z 2: CREATE TABLE dbo.GTabWmsB(\r"
                 "Spusťte instalaci znovu; pokračuje tam, kde skončila.");
  }
  EXPECT_EQ(zaznam(), "000000000000|0");
  EXPECT_EQ(db.journal().back().text, "PlugVorkan62UniKaprolint - Instalace ERROR - " + TextVerze(5));
  EXPECT_TRUE(transcript.ofOp("Chyba").empty());
}

TEST_F(DialogInstalace, DecliningAReviewEndsWithoutTheFinalRecord) {
  revize = [](TsqAlterForm& f) {
    f.bStorno->click();
    return f.result();
  };
  TfrmInstalace d(H, kat, false, *konfigurace);
  EXPECT_EQ(instaluj(d), QDialog::Rejected);
  EXPECT_EQ(zaznam(), "000000000000|0");
  EXPECT_EQ(db.journal().back().text, "PlugVorkan62UniKaprolint - Instalace ERROR - " + TextVerze(5));
  EXPECT_TRUE(transcript.ofOp("Informace").empty());
  EXPECT_EQ(okno.zavreno, 0);
  EXPECT_EQ(db.state().currentDatabase().table("GTabWmsA"), nullptr);
  EXPECT_EQ(d.Zaver(), (std::vector<std::string>{"Instalace se nezdařila v kroku \001Kontrola tabulek\001.",
                                                 "Změny nebyly potvrzeny.",
                                                 "Spusťte instalaci znovu; pokračuje tam, kde skončila."}));
}

// Outside silent mode too, the host is not told that an installation completed when it did not: a declined
// review, and a dialog closed before the start, fail the installation command with the closing lines.
TEST_F(DialogInstalace, AnInstallationThatDidNotCompleteFailsTheCommandAlsoOutsideSilentMode) {
  struct TPripad {
    const char* nazev;
    bool spustit;
    std::string text;
  };
  const TPripad pripady[] = {
      {"declined_review", true,
       "Instalace se nezdařila v kroku \001Kontrola tabulek\001.\rZměny nebyly potvrzeny.\r"
       "Spusťte instalaci znovu; pokračuje tam, kde skončila."},
      {"closed_before_the_start", false, "Instalace nebyla spuštěna; v databázi se nic nezměnilo."},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    obui::ScopedModalDriver ovladac([&](QDialog& x) {
      if (auto* f = dynamic_cast<TsqAlterForm*>(&x)) {
        f->bStorno->click();
        return f->result();
      }
      auto* d = dynamic_cast<TfrmInstalace*>(&x);
      EXPECT_NE(d, nullptr);
      (p.spustit ? d->bOK : d->bStorno)->click();
      return d->result();
    });
    try {
      SpustInstalaci(H, kat, false);
      ADD_FAILURE() << "no error";
    } catch (const EPlgChyba& e) {
      EXPECT_EQ(std::string(e.what()), p.text);
    }
    EXPECT_EQ(zaznam(), "000000000000|0");
    EXPECT_EQ(okno.zavreno, 0);
  }
}

TEST_F(DialogInstalace, ClosingIsRefusedWhileTheInstallationRuns) {
  TfrmInstalace d(H, kat, true, *konfigurace);
  int pokusy = 0;
  session->setStatementObserver([&](const std::string&) {
    // `pokusy` counts statements, not attempts: the remainder is 0 for the 1st, 11th, 21st and so
    // on, and only there are close() and reject() tried. More than 10 at the end therefore means
    // at least two rounds of attempts.
    if (pokusy++ % 10) return;
    d.close();
    d.reject();
    EXPECT_TRUE(d.Pracuji());
    EXPECT_TRUE(d.isVisible());
  });
  EXPECT_EQ(d.ShowModalEx(), QDialog::Accepted);
  // The observer refers to locals of this test, while the session belongs to the fixture and
  // outlives them.
  session->setStatementObserver(nullptr);
  EXPECT_GT(pokusy, 10);
  EXPECT_EQ(zaznam(), "020020170914|1");
}

TEST_F(DialogInstalace, AnErrorOutsideTheReviewsEndsTheInstallationAndPropagates) {
  db.failMatching("SELECT DB_NAME\\(\\)", host::SqlError(1205, 13, "Transaction was deadlocked."));
  TfrmInstalace d(H, kat, false, *konfigurace);
  try {
    instaluj(d);
    FAIL() << "no error";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Transaction was deadlocked.");
  }
  EXPECT_FALSE(d.Pracuji());
  EXPECT_TRUE(d.bStorno->isEnabled());
  // It stopped before the first step, while the installation read its databases.
  EXPECT_EQ(d.Zaver(), (std::vector<std::string>{"Instalace se nezdařila v kroku \001Instalace\001.",
                                                 "Transaction was deadlocked.",
                                                 "Spusťte instalaci znovu; pokračuje tam, kde skončila."}));
  EXPECT_EQ(zaznam(), "000000000000|0");
  for (const auto& z : db.journal()) EXPECT_NE(z.code, 77) << z.text;
  EXPECT_EQ(okno.zavreno, 0);
}

TEST_F(DialogInstalace, AColumnWhoseDropLosesValuesShowsTheirCountBesideItsLine) {
  // The catalogue has no column Stary, so the installation wants to drop it. Two of its three rows
  // hold a value, hence the count 2; GTabWmsB is missing and is handled first.
  db.setup(
      "CREATE TABLE dbo.GTabWmsA(ID INT IDENTITY(1,1) NOT NULL, Nazev NVARCHAR(30) NOT NULL, Stary INT NULL, "
      "CONSTRAINT PK__GTabWmsA__ID PRIMARY KEY(ID))");
  db.setup("INSERT GTabWmsA(Nazev, Stary) VALUES(N'a', 1)");
  db.setup("INSERT GTabWmsA(Nazev, Stary) VALUES(N'b', NULL)");
  db.setup("INSERT GTabWmsA(Nazev, Stary) VALUES(N'c', 3)");
  std::string videno;
  // Reviews are executed until one has a line with a loss. That one fills `videno` with the line's
  // text, the count from tree column 1 and the parent's text, and is then declined, which leaves
  // Stary in place and ends the installation as Rejected.
  revize = [&](TsqAlterForm& f) {
    for (std::size_t i = 0; i < f.Model().size(); ++i)
      if (f.Model()[i].Ztrata > 0)
        videno += f.Model()[i].Text + "|" + f.Uzel(i)->text(1).toStdString() + "|" +
                  f.Uzel(i)->parent()->text(0).toStdString();
    // The missing table goes in; the change that would lose the values does not.
    (videno.empty() ? f.bProvest : f.bStorno)->click();
    return f.result();
  };
  TfrmInstalace d(H, kat, false, *konfigurace);
  EXPECT_EQ(instaluj(d), QDialog::Rejected);
  EXPECT_EQ(videno, "Atribut tohoto názvu v tabulce přebývá|2 řádků s hodnotami|Stary");
  EXPECT_NE(db.state().currentDatabase().table("GTabWmsA")->column("Stary"), nullptr);
}
