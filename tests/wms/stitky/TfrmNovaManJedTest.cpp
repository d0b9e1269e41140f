// The new-handling-unit dialog as a person uses it: the batch looked up among the stock record's batches,
// the quantity in the user's number format, and the dialog again with the entered values after a refusal.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "framework/FormyTestHost.h"
#include "stitky/TfrmNovaManJed.h"
#include "ui/ObModal.h"

namespace {

using com::Variant;

class NovaManJedDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    predchozi = QLocale();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
  }
  void TearDown() override { QLocale::setDefault(predchozi); }

  //! Each showing of the dialog gets the next step.
  obui::ScopedModalDriver kroky(std::vector<std::function<void(TfrmNovaManJed&)>> k) {
    return obui::ScopedModalDriver([this, k](QDialog& d) {
      auto& f = dynamic_cast<TfrmNovaManJed&>(d);
      f.show();
      if (zobrazeni < k.size()) k[zobrazeni](f);
      ++zobrazeni;
      if (f.result() == QDialog::Accepted) return int(QDialog::Accepted);
      f.bStorno->click();
      return f.result();
    });
  }
  formy::Hostitel h;
  std::size_t zobrazeni = 0;
  QLocale predchozi;
};

const char* const kSarze =
    "SELECT TOP 2 ID,Nazev1 FROM TabVyrCS WHERE Nazev1=N'S-1' AND (TabVyrCS.IDStavSkladu=1201)";

TEST_F(NovaManJedDialog, ShowsItsTextsAndAfterARefusedQuantityOpensAgainWithTheEnteredValues) {
  h.db.answer(kSarze,
              {host::ResultSet{{"ID", "Nazev1"}, {{Variant(std::int64_t(501)), Variant::fromUtf8("S-1")}}}});
  h.db.answerPattern("SELECT Nazev1 FROM TabVyrCS WHERE ID=501.*",
                     {host::ResultSet{{"Nazev1"}, {{Variant::fromUtf8("S-1")}}}});
  QString titulek, zalozka, sarze, mnozstvi;
  auto r = kroky({
      [&](TfrmNovaManJed& f) {
        titulek = f.windowTitle();
        zalozka = f.PageControl1->tabText(0);
        sarze = f.lblSarze->text();
        mnozstvi = f.lblMnozstvi->text();
        QTest::keyClicks(f.cbSarze, "S-1");
        // Leaving the edit (offscreen windows are never active, so focus moves raise nothing).
        emit f.cbSarze->editingFinished();
        EXPECT_EQ(f.IDVyrCS->GetAsInteger(), 501);
        QTest::keyClicks(f.edtMnozstvi, "0");
        f.bOK->click();
      },
      [&](TfrmNovaManJed& f) {
        EXPECT_EQ(f.cbSarze->text().toStdString(), "S-1");
        EXPECT_EQ(f.IDVyrCS->GetAsInteger(), 501);
        EXPECT_EQ(f.edtMnozstvi->text().toStdString(), "0");
        f.edtMnozstvi->setText("2,5");
        f.bOK->click();
      },
  });
  std::string nazev;
  double m = 0;
  EXPECT_TRUE(TfrmNovaManJed::go(h.H(), 1201, nazev, m));
  EXPECT_EQ(zobrazeni, 2u);
  EXPECT_EQ(nazev, "S-1");
  EXPECT_EQ(m, 2.5);
  EXPECT_EQ(titulek.toStdString(), "Nová šarže");
  EXPECT_EQ(zalozka.remove('&').toStdString(), "Informace o krabici");
  EXPECT_EQ(sarze.remove('&').toStdString(), "Číslo šarže");
  EXPECT_EQ(mnozstvi.remove('&').toStdString(), "Množství v jednom balení");
  EXPECT_EQ(h.texty("Informace"), std::vector<std::string>{"Množství musí být větší jak 0."});
}

TEST_F(NovaManJedDialog, ABatchThatTheStockRecordLacksKeepsTheDialogOpenAndThePickOffersOnlyItsBatches) {
  h.answers.push("VyberZaznam", nlohmann::json::object());
  h.answers.push("VyberZaznam", {{"value", 502}});
  h.db.answerPattern("SELECT Nazev1 FROM TabVyrCS WHERE ID=502.*",
                     {host::ResultSet{{"Nazev1"}, {{Variant::fromUtf8("S-2")}}}});
  bool otevreno = false;
  auto r = kroky({[&](TfrmNovaManJed& f) {
    QTest::keyClicks(f.cbSarze, "X-9");
    // Leaving the edit (offscreen windows are never active, so focus moves raise nothing).
    emit f.cbSarze->editingFinished();
    f.edtMnozstvi->setText("1");
    f.bOK->click();
    otevreno = f.result() != QDialog::Accepted;
    // The pick dialog of the button: the person chooses a batch of this stock record.
    f.btSarze->click();
    EXPECT_EQ(f.cbSarze->text().toStdString(), "S-2");
    f.bOK->click();
  }});
  std::string nazev;
  double m = 0;
  EXPECT_TRUE(TfrmNovaManJed::go(h.H(), 1201, nazev, m));
  EXPECT_TRUE(otevreno);
  EXPECT_EQ(nazev, "S-2");
  EXPECT_EQ(m, 1);
  EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{"Údaje nejsou korektně zadány."});
  const auto vybery = h.transcript.ofOp("VyberZaznam");
  ASSERT_EQ(vybery.size(), 2u);
  for (const auto& v : vybery) {
    EXPECT_EQ(v["args"][0], 75);
    EXPECT_EQ(v["args"][1], "ID");
    EXPECT_EQ(v["args"][3], "(TabVyrCS.IDStavSkladu=1201)");
    EXPECT_EQ(v["args"][4], "Výrobní číslo");
  }
}

TEST_F(NovaManJedDialog, StornoReturnsFalseAndLeavesTheValues) {
  auto r = kroky({[&](TfrmNovaManJed& f) {
    f.edtMnozstvi->setText("3");
    f.bStorno->click();
  }});
  std::string nazev = "před";
  double m = 7;
  EXPECT_FALSE(TfrmNovaManJed::go(h.H(), 1201, nazev, m));
  EXPECT_EQ(nazev, "před");
  EXPECT_EQ(m, 7);
}

}  // namespace
