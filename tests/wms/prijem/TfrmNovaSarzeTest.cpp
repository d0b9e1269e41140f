// The new-batch dialog: what it shows, the order of its checks with the dialog staying open on the values,
// and the numbers read in the user's locale.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "prijem/TfrmNovaSarze.h"
#include "ui/ObModal.h"

namespace {

struct Hostitel : host_test::TSpojeniNa<host::ScriptedDatabase> {
  TOrbeno H() const { return spojeni.H(); }
  Hostitel() {
    TestApp();
    session->state().currentId = com::Variant(std::int32_t(501));
    db.answer("select MJ from TabPohybyZbozi where ID=501", {{{"MJ"}, {{com::Variant::fromUtf8("ks")}}}});
    db.answer(
        "select pz.Mnozstvi-isnull((select sum(cp.Mnozstvi) from TabVyrCP cp where "
        "cp.IDPolozkaDokladu=pz.ID),0) "
        "from TabPohybyZbozi pz where pz.ID=501 and pz.DruhPohybuZbo=0",
        {{{""}, {{com::Variant(10.0)}}}});
  }
  std::vector<std::string> informace() const {
    std::vector<std::string> r;
    for (const auto& e : transcript.ofOp("Informace")) r.push_back(e["args"][0].get<std::string>());
    return r;
  }
};

struct Vstup {
  const char* cislo;
  const char* dodavatel;
  const char* pocet;
  const char* mnozstvi;
};

void Napis(TfrmNovaSarze& f, const Vstup& v) {
  f.eCisloSarze->setText(QString::fromUtf8(v.cislo));
  f.eSarzeDodavatele->setText(QString::fromUtf8(v.dodavatel));
  f.ePocetVBaleni->setText(QString::fromUtf8(v.pocet));
  f.eMnozstvi->setText(QString::fromUtf8(v.mnozstvi));
}

}  // namespace

TEST(TfrmNovaSarze, ShowsItsCaptionTabLabelsAndTheItemsUnit) {
  Hostitel h;
  obui::ScopedModalDriver r([&](QDialog& d) {
    auto& f = dynamic_cast<TfrmNovaSarze&>(d);
    f.show();
    EXPECT_EQ(f.windowTitle().toStdString(), "Nová šarže");
    EXPECT_EQ(f.PageControl1->tabText(0).remove('&').toStdString(), "Informace o krabici");
    EXPECT_EQ(f.lCisloSarze->text().remove('&').toStdString(), "Číslo šarže");
    EXPECT_EQ(f.lSarzeDodavatele->text().remove('&').toStdString(), "Šarže dodavatele");
    EXPECT_EQ(f.lPocetVBaleni->text().remove('&').toStdString(), "Počet základních balení");
    EXPECT_EQ(f.lMnozstvi->text().remove('&').toStdString(), "Množství v jednom balení");
    EXPECT_EQ(f.lMJ->text().toStdString(), "ks");
    EXPECT_EQ(f.eCisloSarze->text(), "");
    EXPECT_EQ(f.eSarzeDodavatele->text(), "");
    EXPECT_EQ(f.eCisloSarze->maxLength(), 100);
    EXPECT_EQ(f.eSarzeDodavatele->maxLength(), 100);
    f.bStorno->click();
    return f.result();
  });
  std::string cislo, dodavatel;
  long long pocet = 1;
  double mnozstvi = 0;
  EXPECT_FALSE(TfrmNovaSarze::go(h.H(), cislo, dodavatel, pocet, mnozstvi));
  EXPECT_EQ(pocet, 1);
}

TEST(TfrmNovaSarze, OkChecksInOrderAndKeepsTheDialogOpenWithTheValuesUntilTheyPass) {
  Hostitel h;
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  const Vstup kroky[] = {
      {"", "D-1", "0", "-1"},       // everything wrong: the name is named first
      {"Š-7", "D-1", "0", "-1"},    // then the count
      {"Š-7", "D-1", "2,5", "-1"},  // a count with decimals is no count
      {"Š-7", "D-1", "4", "x"},     // then the quantity
      {"Š-7", "D-1", "4", "2.5"},   // a full stop is no decimal separator in Czech
      {"Š-7", "D-1", "4", "2,6"},   // then the total against the 10 left
      {"Š-7", "D-1", "4", "2,5"},   // passes
  };
  std::vector<bool> otevreno;
  obui::ScopedModalDriver r([&](QDialog& d) {
    auto& f = dynamic_cast<TfrmNovaSarze&>(d);
    f.show();
    for (const Vstup& v : kroky) {
      Napis(f, v);
      f.bOK->click();
      otevreno.push_back(f.isVisible());
      if (f.isVisible()) {
        EXPECT_EQ(f.eMnozstvi->text().toStdString(), v.mnozstvi);
      }
    }
    return f.result();
  });
  std::string cislo, dodavatel;
  long long pocet = 1;
  double mnozstvi = 0;
  EXPECT_TRUE(TfrmNovaSarze::go(h.H(), cislo, dodavatel, pocet, mnozstvi));
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(otevreno, (std::vector<bool>{true, true, true, true, true, true, false}));
  EXPECT_EQ(h.informace(), (std::vector<std::string>{
                               "Šarže musí být zadána.",
                               "Počet musí být kladný.",
                               "Počet musí být kladný.",
                               "Množství musí být kladné.",
                               "Množství musí být kladné.",
                               "Množství je příliš vysoké. Maximální množství je 10.",
                           }));
  EXPECT_EQ(cislo, "Š-7");
  EXPECT_EQ(dodavatel, "D-1");
  EXPECT_EQ(pocet, 4);
  EXPECT_EQ(mnozstvi, 2.5);
}
