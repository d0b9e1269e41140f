// Failures raised inside the plug-in's forms: shown through the host, else in the application's own box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "FakeOrbeno.h"
#include "plgJazyky.h"
#include "plgVyjimky.h"
#include "ui/ObModal.h"

namespace {

// QApplication keeps a reference to argc and the argv pointers for its whole life, so all three
// are static. Qt allows one application per process, so an existing one is reused, and the new one
// is never deleted.
void ZajistiAplikaci() {
  static int argc = 1;
  static char nazev[] = "test_core";
  static char* argv[] = {nazev, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

// Records the message boxes shown through the modal seam.
struct Okna {
  std::vector<std::pair<std::string, std::string>> zobrazena;  // caption, text
  // Each dialog is answered with Ok at once, so no test waits for a user. The lambda holds this,
  // so an Okna must stay where it was built. A dialog that is not a QMessageBox is recorded with
  // an empty text.
  obui::ScopedModalDriver ridic{[this](QDialog& d) {
    auto* box = qobject_cast<QMessageBox*>(&d);
    zobrazena.emplace_back(d.windowTitle().toStdString(), box ? box->text().toStdString() : "");
    return int(QMessageBox::Ok);
  }};
};

class Vyjimky : public ::testing::Test {
 protected:
  void SetUp() override {
    ZajistiAplikaci();
    Jazyky() = TplgJazyky();
  }
  void TearDown() override { Jazyky() = TplgJazyky(); }
  com::ComPtr<fake::Orbeno> host = fake::NovyPrazdny();
  Okna okna;
};

TEST_F(Vyjimky, ShowsTheTranslatedTextThroughTheHost) {
  ZobrazVyjimku(fake::Obal(host), EPlgChyba("5000060"));
  ZobrazVyjimku(fake::Obal(host), std::string("Zakázka \001Z-1\001 je \001uzavřena\001!"));
  EXPECT_EQ(host->FChyby,
            (std::vector<std::string>{"Neznámá akce!", "Zakázka \001Z-1\001 je \001uzavřena\001!"}));
  EXPECT_TRUE(okna.zobrazena.empty());
}

TEST_F(Vyjimky, FallsBackToTheApplicationsBoxWhenTheHostCannotShowIt) {
  host->FChybaSelze = true;
  ZobrazVyjimku(fake::Obal(host), std::string("Středisko \001S1\001 je \001zakázáno\001!"));
  ZobrazVyjimku(TOrbeno(), EPlgChyba("5000015"));
  EXPECT_TRUE(host->FChyby.empty());
  EXPECT_EQ(okna.zobrazena, (std::vector<std::pair<std::string, std::string>>{
                                {"Chyba", "Středisko S1 je zakázáno!"}, {"Chyba", "Zavřít"}}));
}

TEST_F(Vyjimky, AnEventHandlersFailureIsShownAndGoesNoFurther) {
  bool dobehlo = false;
  EXPECT_NO_THROW(ObsluzUdalost(fake::Obal(host), [] { throw EPlgChyba("5000104"); }));
  ObsluzUdalost(fake::Obal(host), [&] { dobehlo = true; });
  EXPECT_TRUE(dobehlo);
  EXPECT_EQ(host->FChyby, std::vector<std::string>{"Opravdu chcete akci přerušit?"});
}

}  // namespace
