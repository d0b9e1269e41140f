/*
 * Checks a plugin's about box from its data up to its window. Two tests cover the 21 rows that
 * RadkyOPluginu builds from the host's versions, the configuration and the installed version; the
 * others fill a TfrmAbout with Napln and then drive its pages, shortcuts, clipboard and double
 * clicks. KonfigOPluginu gives fixed identity data with texts the test picks, and the fake host
 * gives the versions that decide the warnings. TestApp has to run before a form is built. The
 * clipboard and the URL handler belong to the whole process, so tests put known content into the
 * one and unregister the other.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include "FakeOrbeno.h"
#include "TfrmAbout.h"
#include "plgOPluginu.h"

namespace {

// A configuration whose texts a test chooses.
struct KonfigOPluginu : TPluginKonfigBase {
  // Either may be empty; an empty text hides its page on the form.
  std::string popis, historie;
  std::string GetPluginVerejneJmeno() const override { return "Testovací plugin"; }
  std::string TechnickyPopisPluginu() const override { return popis; }
  std::string HistorieVerziPluginu() const override { return historie; }
  void NastavHodnoty() override {
    FPluginClass_ID = com::Guid::fromString("{12345678-1234-1234-1234-123456789ABC}");
    FPluginSystemoveJmeno = "PlugTest";
    FPluginClassName = "GO";
    FPluginPrefixTabulek = "GTab";
    // The hex digits read as a date, so 0x20160101 is shown as 2016.0101 and versions still
    // compare in date order as plain numbers.
    FPluginMinimalniPozadovanaVerzeOrbenou = plgVerze(2, 0, 0x20160101);
    FPluginCopyrightVyrobce = "(c) Výrobce s.r.o.";
  }
  std::string PartnerIdentification() const override { return "VYR-01"; }
};

// The texts are moved in before Create runs. Tests that build a form declare the result first, so
// the configuration outlives the form.
std::unique_ptr<KonfigOPluginu> konfigurace(std::string popis = "", std::string historie = "") {
  auto k = std::make_unique<KonfigOPluginu>();
  k->popis = std::move(popis);
  k->historie = std::move(historie);
  k->Create();
  return k;
}

// Receives the folders the desktop services are asked to open.
class Otviraky : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> otevrene;
 public slots:
  // setUrlHandler finds this method by the name "otevri" in a string, so it must stay a slot
  // taking one QUrl, and renaming it means changing that string too.
  void otevri(const QUrl& url) { otevrene << url; }
};

// Searching backwards from position 0 can match only at the very start, so this is a prefix test
// that doesn't scan the text.
bool zacina(const std::string& s, const std::string& zacatek) {
  return s.rfind(zacatek, 0) == 0;
}

// The size check has to come first: for a text shorter than konec the unsigned subtraction would
// wrap around.
bool konci(const std::string& s, const std::string& konec) {
  return s.size() >= konec.size() && s.compare(s.size() - konec.size(), konec.size(), konec) == 0;
}

}  // namespace

TEST(RadkyOPluginu, ListTheRowsAndMarksInTheirOrder) {
  auto k = konfigurace();
  auto f = fake::Orbeno::Novy();
  // Server version 0x0A0009E3 passes and 0x0A0009E2, one less, warns, so the limit itself is
  // enough. A host dated 2015.1231 is below the plugin's minimum 2016.0101 only, while 2015.0201
  // is also below the core's 2015.0300 and marks both rows.
  struct Pripad {
    const char* nazev;
    std::uint64_t verzeOrbenou;
    std::int32_t verzeServeru;
    bool varovaniOrbeno, varovaniServer, varovaniJadro;
  } pripady[] = {
      {"host_and_server_new_enough", plgVerze(2, 0, 0x20160101), 0x0A0009E3, false, false, false},
      {"host_below_the_plugins_minimum", plgVerze(2, 0, 0x20151231), 0x0C000000, true, false, false},
      {"host_below_the_cores_minimum_server_below", plgVerze(2, 0, 0x20150201), 0x0A0009E2, true, true, true},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    f->FVerzeOrbenou = p.verzeOrbenou;
    f->FVerzeServeru = p.verzeServeru;
    const auto r = RadkyOPluginu(TOrbeno(f.get()), *k, "020020170914", true, "/opt/orbeno/Plug.so");
    // Has to be an ASSERT: the checks below index r directly, and a shorter list would be read
    // past its end.
    ASSERT_EQ(r.size(), 21u);
    // The last argument is the row's mark: -1 for a heading, -2 for a warning, -3 for the module
    // path and 0 for an ordinary or blank row.
    auto radek = [&](std::size_t i, const char* nazev, const char* hodnota, int znacka) {
      EXPECT_EQ(r[i], (TRadekInfo{nazev, hodnota, znacka})) << "row " << i;
    };
    radek(0, "PLUGIN", "", -1);
    radek(1, "Název", "Testovací plugin", 0);
    // Only the beginning of the version text is fixed; what follows it is left open.
    EXPECT_EQ(r[2].Nazev, "Verze");
    EXPECT_TRUE(zacina(r[2].Hodnota, "2.0.2017.0914 - UNICODE")) << r[2].Hodnota;
    radek(3, "Min. verze Orbeno", "2.0.2016.0101", p.varovaniOrbeno ? -2 : 0);
    radek(4, "Min. verze SQL Serveru", "MS SQL Server 2008 SP1", p.varovaniServer ? -2 : 0);
    radek(5, "Instalovaná verze", "2.0.2017.0914 (OK)", 0);
    radek(6, "", "", 0);
    radek(7, "VÝROBCE", "", -1);
    radek(8, "Výrobce", "(c) Výrobce s.r.o.", 0);
    radek(9, "Identifikace výrobce", "VYR-01", 0);
    radek(10, "", "", 0);
    radek(11, "PLUGIN (SYS)", "", -1);
    radek(12, "ClassID", "{12345678-1234-1234-1234-123456789ABC}", 0);
    radek(13, "SysName", "PlugTest", 0);
    radek(14, "ClassName", "GO", 0);
    radek(15, "Identifikátor", "<nepoužito>", 0);
    radek(16, "Umístění", "/opt/orbeno/Plug.so", -3);
    radek(17, "", "", 0);
    radek(18, "JÁDRO", "", -1);
    EXPECT_EQ(r[19].Nazev, "Verze");
    EXPECT_TRUE(zacina(r[19].Hodnota, "2.0.2015.0504 - UNICODE")) << r[19].Hodnota;
    EXPECT_TRUE(konci(r[19].Hodnota, " / IObPlugin3 / 28.0")) << r[19].Hodnota;
    radek(20, "Min. verze Orbeno", "2.0.2015.0300", p.varovaniJadro ? -2 : 0);
  }
}

// The stored version is cut into 2, 2, 4 and 4 characters: "021520170914" gives 02, 15, 2017 and
// 0914, shown as 2.15.2017.0914. The first two parts are turned into numbers and lose leading
// zeros; when that fails, the major becomes 1 and the minor 0. The last two stay text, so ABCD
// passes unchanged. Twelve zeros mean not installed, and then an unfinished installation brings no
// warning.
TEST(RadkyOPluginu, ShowTheInstalledVersionAsFourNumbersWithTheStateOfTheLastInstallation) {
  auto k = konfigurace();
  auto f = fake::Orbeno::Novy();
  struct Pripad {
    const char* nazev;
    const char* instalovana;
    bool zmenyOK;
    const char* hodnota;
    int znacka;
  } pripady[] = {
      {"not_installed", "000000000000", false, "<neinstalováno>", 0},
      {"digits_lose_leading_zeros", "021520170914", true, "2.15.2017.0914 (OK)", 0},
      {"incomplete_installation", "021520170914", false, "2.15.2017.0914 (ERROR)", -2},
      {"major_not_a_number", "xx0020170914", true, "1.0.2017.0914 (OK)", 0},
      {"minor_not_a_number", "02a120170914", true, "2.0.2017.0914 (OK)", 0},
      {"upper_case_hex_date_stays", "0200ABCD0914", true, "2.0.ABCD.0914 (OK)", 0},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    const auto r = RadkyOPluginu(TOrbeno(f.get()), *k, p.instalovana, p.zmenyOK, "/x/y.so");
    // Reading with at() turns a missing row into an exception instead of undefined behaviour.
    EXPECT_EQ(r.at(5), (TRadekInfo{"Instalovaná verze", p.hodnota, p.znacka}));
  }
}

TEST(TfrmAbout, DrawsHeadingsBoldAndWarningsRedAndOpensOnTheInformationPage) {
  TestApp();
  auto k = konfigurace("Popis", "Historie");
  auto f = fake::Orbeno::Novy();
  f->FVerzeOrbenou = plgVerze(2, 0, 0x20150201);
  TfrmAbout form(*k);
  // Leaves the information page first, so the check below proves that Napln itself switches back
  // to it.
  form.PageControlMain->setCurrentWidget(form.tsLogo);
  form.Napln(TOrbeno(f.get()), "021520170914", false);
  EXPECT_EQ(form.windowTitle(), "O pluginu... [Testovací plugin]");
  EXPECT_EQ(form.PageControlMain->currentWidget(), form.tsInfo);
  const QAbstractItemModel* m = form.LV_Info->model();
  ASSERT_EQ(m->rowCount(), 21);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Název");
  EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Hodnota");
  for (int r = 0; r < m->rowCount(); ++r) {
    // Headings can be told by name, but "Min. verze Orbeno" stands in both row 3 and row 20, so
    // the warnings go by row number.
    const QString nazev = m->index(r, 0).data().toString();
    const bool nadpis =
        nazev == "PLUGIN" || nazev == "VÝROBCE" || nazev == "PLUGIN (SYS)" || nazev == "JÁDRO";
    // The host is below both minimums and the last installation did not complete.
    const bool varovani = r == 3 || r == 5 || r == 20;
    // Name and value must be formatted alike, so both cells of the row are checked.
    for (int c = 0; c < 2; ++c) {
      const QModelIndex i = m->index(r, c);
      EXPECT_EQ(i.data(Qt::FontRole).value<QFont>().bold(), nadpis) << r;
      EXPECT_EQ(i.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red), varovani) << r;
    }
  }
  EXPECT_EQ(m->index(5, 1).data().toString(), "2.15.2017.0914 (ERROR)");
}

TEST(TfrmAbout, HidesThePagesOfEmptyTextsAndTheirShortcutsDoNothing) {
  TestApp();
  auto f = fake::Orbeno::Novy();
  struct Pripad {
    const char* nazev;
    std::string popis, historie;
  } pripady[] = {
      {"both_empty", "", ""}, {"only_history", "", "1.0 první verze"}, {"both", "Popis", "Historie"}};
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    auto k = konfigurace(p.popis, p.historie);
    TfrmAbout form(*k);
    form.Napln(TOrbeno(f.get()), "000000000000", false);
    QTabWidget* t = form.PageControlMain;
    EXPECT_TRUE(t->isTabVisible(t->indexOf(form.tsInfo)));
    EXPECT_TRUE(t->isTabVisible(t->indexOf(form.tsLogo)));
    EXPECT_EQ(t->isTabVisible(t->indexOf(form.tsTechPopis)), !p.popis.empty());
    EXPECT_EQ(t->isTabVisible(t->indexOf(form.tsHistorieVerzi)), !p.historie.empty());
    // A hidden page's action must leave the current page alone, so each expectation builds on the
    // step before. With a history only, A_Zalozka3 stays on tsInfo and A_Zalozka4 then moves to
    // tsHistorieVerzi; with both texts empty, both actions stay on tsInfo.
    form.A_Zalozka3->trigger();
    EXPECT_EQ(t->currentWidget(), p.popis.empty() ? form.tsInfo : form.tsTechPopis);
    form.A_Zalozka4->trigger();
    EXPECT_EQ(t->currentWidget(), !p.historie.empty() ? form.tsHistorieVerzi
                                  : !p.popis.empty()  ? form.tsTechPopis
                                                      : form.tsInfo);
    form.A_Zalozka2->trigger();
    EXPECT_EQ(t->currentWidget(), form.tsLogo);
    EXPECT_FALSE(form.ImageLogoAbout->pixmap().isNull());
    form.A_Zalozka1->trigger();
    EXPECT_EQ(t->currentWidget(), form.tsInfo);
    if (!p.popis.empty()) {
      EXPECT_EQ(form.MemoTechPopis->toPlainText().toStdString(), p.popis);
    }
  }
}

TEST(TfrmAbout, CopiesTheWholeListWithTheButtonCtrlCAndCtrlInsertOnTheInformationPageOnly) {
  TestApp();
  auto k = konfigurace();
  auto f = fake::Orbeno::Novy();
  TfrmAbout form(*k);
  QClipboard* schranka = QApplication::clipboard();

  // Before it is filled the list is empty, and so is the copy.
  schranka->setText("předtím");
  // Copying an empty list must overwrite the clipboard, not leave the earlier text in it.
  form.bCopyClick();
  EXPECT_EQ(schranka->text(), "");
  EXPECT_EQ(TextKopieRadku({}), "");

  form.Napln(TOrbeno(f.get()), "000000000000", false);
  form.show();
  form.LV_Info->setFocus();
  // With a current cell set, a copy of that cell alone, "Testovací plugin", would show up as a
  // difference from the whole list.
  form.LV_Info->setCurrentIndex(form.LV_Info->model()->index(1, 1));
  // A row is its name, a tab and its value. Rows are joined by CR LF with none after the last, and
  // a blank row is a lone tab.
  const std::string ocekavany = TextKopieRadku(form.Radky());
  EXPECT_TRUE(zacina(ocekavany, "PLUGIN\t\r\nNázev\tTestovací plugin\r\nVerze\t2.0.2017.0914 - UNICODE"))
      << ocekavany;
  EXPECT_NE(ocekavany.find("\r\nInstalovaná verze\t<neinstalováno>\r\n\t\r\nVÝROBCE\t\r\n"),
            std::string::npos);
  EXPECT_TRUE(konci(ocekavany, "\r\nMin. verze Orbeno\t2.0.2015.0300")) << ocekavany;

  // The marker text goes back before each key, so the copy made by the first key can't pass for
  // one made by the second.
  for (Qt::Key klavesa : {Qt::Key_C, Qt::Key_Insert}) {
    schranka->setText("předtím");
    QTest::keyClick(form.LV_Info, klavesa, Qt::ControlModifier);
    EXPECT_EQ(schranka->text().toStdString(), ocekavany) << klavesa;
  }
  schranka->setText("předtím");
  // Goes through the button and not the handler, which proves that the two are connected.
  form.bCopy->click();
  EXPECT_EQ(schranka->text().toStdString(), ocekavany);

  // On another page the keys copy nothing.
  form.A_Zalozka2->trigger();
  schranka->setText("předtím");
  QTest::keyClick(form.PageControlMain, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(schranka->text(), "předtím");

  // OK is also the cancel button: Esc closes the box with OK's result.
  form.setResult(QDialog::Rejected);
  QTest::keyClick(form.PageControlMain, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_FALSE(form.isVisible());
}

TEST(TfrmAbout, ADoubleClickOnThePathOpensItsFolderAndOnOtherRowsNothing) {
  TestApp();
  auto k = konfigurace();
  auto f = fake::Orbeno::Novy();
  Otviraky otviraky;
  // Sends file URLs to the recorder, so no real folder window opens during the test.
  QDesktopServices::setUrlHandler("file", &otviraky, "otevri");
  // Locals are destroyed in reverse order, so this guard removes the handler before otviraky is
  // gone, also when an ASSERT leaves the test early.
  struct Odregistruj {
    ~Odregistruj() { QDesktopServices::unsetUrlHandler("file"); }
  } odregistruj;
  TfrmAbout form(*k);
  form.Napln(TOrbeno(f.get()), "000000000000", false);
  form.show();
  // The clicks aim at coordinates taken from visualRect, so the window has to be shown and laid
  // out first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTableView* v = form.LV_Info;
  // Stays -1 when no row has the name, and the ASSERT_GE then stops the test before it clicks
  // anywhere.
  int cesta = -1;
  for (int r = 0; r < v->model()->rowCount(); ++r)
    if (v->model()->index(r, 0).data().toString() == "Umístění") cesta = r;
  ASSERT_GE(cesta, 0);
  auto dvojklik = [&](int radek) {
    const QModelIndex i = v->model()->index(radek, 1);
    // A row outside the viewport can't be hit, so it is scrolled into view before its rectangle is
    // asked for.
    v->scrollTo(i);
    // A double click as the window system delivers it: a click, then the second press as a double click.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
  };
  // One ordinary row and the direct neighbour of the path row, which would catch a row number that
  // is off by one.
  dvojklik(1);
  dvojklik(cesta - 1);
  EXPECT_TRUE(otviraky.otevrene.isEmpty());
  dvojklik(cesta);
  // The expected folder is cut from the path on display, up to its last slash, because the
  // module's place depends on where the test runs.
  const std::string modul = v->model()->index(cesta, 1).data().toString().toStdString();
  ASSERT_EQ(otviraky.otevrene.size(), 1);
  EXPECT_EQ(otviraky.otevrene[0],
            QUrl::fromLocalFile(QString::fromStdString(modul.substr(0, modul.rfind('/')))));
  form.hide();
}

#include "TfrmAboutTest.moc"
