// The release dialog as a person uses it: the pickers, the ramp looked up among the warehouse's dispatch
// ramps, and OK refused without a ramp.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <functional>

#include "expedice/TfrmUvolneniKVychystaniForm.h"
#include "framework/FormyTestHost.h"
#include "plgSqlLiteraly.h"
#include "ui/ObModal.h"

namespace {

using com::Variant;

obui::ModalDriver Uzivatel(std::function<void(TfrmUvolneniKVychystaniForm&)> akce) {
  return [akce](QDialog& d) {
    auto& f = dynamic_cast<TfrmUvolneniKVychystaniForm&>(d);
    f.show();
    akce(f);
    if (f.result() != QDialog::Accepted) f.bStorno->click();
    return f.result();
  };
}

const char* const kRampa =
    "SELECT TOP 2 ID,Kod,Nazev FROM TabUmisteni WHERE Kod=N'R1' AND (TabUmisteni.IDSklad=N'0''1' AND (select "
    "X._ExpedicniRampa from TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1)";

TEST(TfrmUvolneniKVychystaniForm, ShowsItsTextsStartsNowAndReturnsTheChosenTimeAndRamp) {
  formy::Hostitel h;
  h.db.answer(kRampa, {host::ResultSet{{"ID", "Kod", "Nazev"},
                                       {{Variant(std::int64_t(77)), Variant::fromUtf8("R1"),
                                         Variant::fromUtf8("Rampa 1")}}}});
  QStringList texty;
  QDate start;
  obui::ScopedModalDriver r(Uzivatel([&](TfrmUvolneniKVychystaniForm& f) {
    for (QString t : {f.windowTitle(), f.PageControl1->tabText(0), f.lblDatum->text(), f.gbRampa->title(),
                      f.lblKod->text(), f.lblNazev->text()})
      texty << t.remove('&');
    start = f.dtpDatum->date();
    QTest::keyClicks(f.cbKod, "R1");
    // Leaving the edit (offscreen windows are never active, so focus moves raise nothing).
    emit f.cbKod->editingFinished();
    EXPECT_EQ(f.cbNazev->text().toStdString(), "Rampa 1");
    f.dtpDatum->setDate(QDate(2026, 12, 24));
    f.dtpCas->setTime(QTime(14, 30, 5));
    f.bOK->click();
  }));
  const QDate dnes = QDate::currentDate();
  com::DateTime kdy;
  long long rampa = 0;
  EXPECT_TRUE(TfrmUvolneniKVychystaniForm::go(h.H(), "0'1", kdy, rampa));
  EXPECT_EQ(texty, (QStringList{"Uvolnění", "Parametry", "Datum a čas vychystání", "Expediční rampa", "Kód",
                                "Název"}));
  EXPECT_TRUE(start == dnes || start == dnes.addDays(-1)) << "the date picker starts today";
  EXPECT_EQ(SqlDateTimeQuoted(kdy), "'20261224 14:30:05'");
  EXPECT_EQ(rampa, 77);
}

TEST(TfrmUvolneniKVychystaniForm, OkWithoutARampSaysSoAndStaysOpenAndThePickOffersTheWarehousesRamps) {
  formy::Hostitel h;
  h.answers.push("VyberZaznam", {{"value", 78}});
  h.db.answerPattern(
      "SELECT Kod,Nazev FROM TabUmisteni WHERE ID=78.*",
      {host::ResultSet{{"Kod", "Nazev"}, {{Variant::fromUtf8("R2"), Variant::fromUtf8("Rampa 2")}}}});
  bool otevreno = false;
  obui::ScopedModalDriver r(Uzivatel([&](TfrmUvolneniKVychystaniForm& f) {
    f.bOK->click();
    otevreno = f.result() != QDialog::Accepted && f.isVisible();
    f.btNazev->click();
    EXPECT_EQ(f.cbKod->text().toStdString(), "R2");
    f.bOK->click();
  }));
  com::DateTime kdy;
  long long rampa = 0;
  EXPECT_TRUE(TfrmUvolneniKVychystaniForm::go(h.H(), "001", kdy, rampa));
  EXPECT_TRUE(otevreno);
  EXPECT_EQ(rampa, 78);
  EXPECT_EQ(h.texty("Informace"), std::vector<std::string>{"Údaje nejsou zadány"});
  const auto vybery = h.transcript.ofOp("VyberZaznam");
  ASSERT_EQ(vybery.size(), 1u);
  EXPECT_EQ(vybery[0]["args"][0], 11276);
  EXPECT_EQ(vybery[0]["args"][3],
            "(TabUmisteni.IDSklad=N'001' AND (select X._ExpedicniRampa from TabUmisteni_Ext X where "
            "X.ID=TabUmisteni.ID)=1)");
}

TEST(TfrmUvolneniKVychystaniForm, StornoReturnsFalse) {
  formy::Hostitel h;
  obui::ScopedModalDriver r(Uzivatel([](TfrmUvolneniKVychystaniForm& f) { f.bStorno->click(); }));
  com::DateTime kdy{5.0};
  long long rampa = 3;
  EXPECT_FALSE(TfrmUvolneniKVychystaniForm::go(h.H(), "001", kdy, rampa));
  EXPECT_EQ(kdy.value, 5.0);
  EXPECT_EQ(rampa, 3);
}

}  // namespace
