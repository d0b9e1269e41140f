// Saving the record editor of the standard New and Edit on the simulated server: the record is written
// while the form is open, so a write the server refuses (a CHECK constraint) keeps the form open with what
// was typed, and Cancel then releases the record's lock or deletes the row New wrote before the editor.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "FormyTestHost.h"
#include "SimDatabase.h"
#include "TfrmPlgEditor.h"
#include "plgAkce.h"
#include "plgKatalog.h"

using com::Variant;

namespace {

const char* const kGuidNovy = "{8E2F6CA0-3D76-4B9D-9C20-4F3B5E7D9C01}";
const char* const kGuidOprava = "{8E2F6CA0-3D76-4B9D-9C20-4F3B5E7D9C02}";
const int kNe = 2;

TplgKatalog KatalogUlozeni(std::uint8_t vlastnosti) {
  TplgTabulkaDef t;
  t.SelfIdent = 1;
  t.JmenoSys = "GTabTestUlozeni";
  t.Jmeno = "Krabice";
  t.Atributy = {
      {.JmenoSys = "ID", .UTyp = plg_utaSystemoveCislo},
      {.JmenoSys = "Nazev", .JmenoVerejne = "Název", .Typ = taNVarChar, .Delka = 20, .NULL_ = nNULL},
      {.JmenoSys = "Pocet", .JmenoVerejne = "Počet", .Typ = taInt, .NULL_ = nNULL},
      {.UTyp = plg_utaBlokovaniEditoru},
  };
  t.DalsiVlastnosti = vlastnosti;
  return formy::KatalogJedneTabulky(t, {.SelfIdent = 1,
                                        .Jmeno = "Krabice",
                                        .HlavniTabulka = 1,
                                        .JmenoView = "hvw_GTabTestUlozeni",
                                        .DefiniceView = "SELECT * FROM GTabTestUlozeni",
                                        .DMAkceClass = "TplgAkcePrehledu",
                                        .GUID_ActionNew = kGuidNovy,
                                        .GUID_ActionEdit = kGuidOprava});
}

// The box table on the simulated server with one row; a count above 100 is refused by its CHECK.
struct Ulozeni : formy::HostitelNa<host::SimDatabase> {
  TplgKatalog katalog;
  std::unique_ptr<TplgAkcePrehledu> akce;

  explicit Ulozeni(std::uint8_t vlastnosti = 0) : katalog(KatalogUlozeni(vlastnosti)) {
    db.setup(
        "CREATE TABLE dbo.GTabTestUlozeni(ID INT IDENTITY NOT NULL PRIMARY KEY, Nazev NVARCHAR(20) NULL,\n"
        "Pocet INT NULL CONSTRAINT CK__GTabTestUlozeni__Pocet CHECK (Pocet <= 100), BlokovaniEditoru "
        "SMALLINT NULL)\n"
        "INSERT GTabTestUlozeni(Nazev, Pocet) VALUES(N'Krabice', 4)\n"
        "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,Systemovy,JeToDBView,Autor)\n"
        " VALUES(7,N'Krabice',N'Krabice',N'hvw_GTabTestUlozeni',0,1,N'Vorkan')");
    host::HostState& s = session->state();
    s.browse = 100007;
    s.view = "hvw_GTabTestUlozeni";
    s.currentId = Variant(std::int64_t(1));
    akce = std::make_unique<TplgAkcePrehledu>(
        TplgVytvoreniAkci{.Orbeno = spojeni.H(), .Katalog = &katalog, .Browse = 1});
  }
  //! The table's rows as "ID Nazev Pocet BlokovaniEditoru", one per line.
  std::string radky() {
    std::string out;
    const host::BatchResult b =
        db.execute("SELECT ID, Nazev, Pocet, BlokovaniEditoru FROM GTabTestUlozeni ORDER BY ID");
    for (const auto& r : b.resultSets.at(0).rows) {
      for (const Variant& v : r) out += (v.isNullOrEmpty() ? std::string("NULL") : v.toUtf8()) + " ";
      out.back() = '\n';
    }
    return out;
  }
  std::vector<std::string> chyby() const { return texty("Chyba"); }
};

// Types into a field of the form as a user does, then leaves it with Tab.
void Napis(TfrmPlgEditor& f, const char* pole, const char* text) {
  formy::Napis(f, pole, text);
  if (QLineEdit* e = f.findChild<QLineEdit*>(pole)) QTest::keyClick(e, Qt::Key_Tab);
}

// Runs the action with `krok` working in its shown editor form.
void VEditoru(Ulozeni& u, const char* guid, const std::function<void(TfrmPlgEditor&)>& krok) {
  formy::VEditoru(*u.akce, guid, [&](TfrmPlgEditor& f) {
    f.show();
    krok(f);
    return f.result();
  });
}

const char* const kOdmitnuti = "The INSERT statement conflicted with the CHECK constraint";
const char* const kOdmitnutiUpdate = "The UPDATE statement conflicted with the CHECK constraint";

TEST(UlozeniEditoru, EditRefusedByTheServerStaysOpenWithTheTypedValuesAndCancelReleasesTheLock) {
  Ulozeni u;
  VEditoru(u, kGuidOprava, [&](TfrmPlgEditor& f) {
    Napis(f, "Pocet", "500");
    f.ButtonOK->click();
    EXPECT_FALSE(f.Zavreno());
    EXPECT_EQ(f.findChild<QLineEdit*>("Pocet")->text(), "500");
    // While the form is open the row keeps its values and this user's lock.
    EXPECT_EQ(u.radky(), "1 Krabice 4 1\n");
    u.answers.push("DotazTriVolby", kNe);
    f.ButtonStorno->click();
    EXPECT_TRUE(f.Zavreno());
  });
  ASSERT_EQ(u.chyby().size(), 1u) << testing::PrintToString(u.chyby());
  EXPECT_NE(u.chyby()[0].find(kOdmitnutiUpdate), std::string::npos) << u.chyby()[0];
  EXPECT_EQ(u.radky(), "1 Krabice 4 NULL\n");
  EXPECT_FALSE(u.akce->LastID());
}

TEST(UlozeniEditoru, EditRefusedOnceIsSavedWhenCorrected) {
  Ulozeni u;
  VEditoru(u, kGuidOprava, [&](TfrmPlgEditor& f) {
    Napis(f, "Pocet", "500");
    f.ButtonOK->click();
    EXPECT_FALSE(f.Zavreno());
    Napis(f, "Pocet", "7");
    f.ButtonOK->click();
    EXPECT_TRUE(f.Zavreno());
  });
  EXPECT_EQ(u.chyby().size(), 1u);
  EXPECT_EQ(u.radky(), "1 Krabice 7 NULL\n");
  EXPECT_EQ(u.akce->LastID(), std::optional<long long>(1));
}

TEST(UlozeniEditoru, NewRefusedByTheServerStaysOpenAndCancelDeletesThePreInsertedRowOrSavesWhenCorrected) {
  for (const bool opravit : {false, true}) {
    SCOPED_TRACE(opravit ? "corrected" : "cancelled");
    Ulozeni u;
    VEditoru(u, kGuidNovy, [&](TfrmPlgEditor& f) {
      // The row written before the editor opened carries this user's lock.
      EXPECT_EQ(u.radky(), "1 Krabice 4 NULL\n2 NULL NULL 1\n");
      Napis(f, "Nazev", "Paleta");
      Napis(f, "Pocet", "200");
      f.ButtonOK->click();
      EXPECT_FALSE(f.Zavreno());
      EXPECT_EQ(f.findChild<QLineEdit*>("Nazev")->text(), "Paleta");
      EXPECT_EQ(f.findChild<QLineEdit*>("Pocet")->text(), "200");
      EXPECT_EQ(u.radky(), "1 Krabice 4 NULL\n2 NULL NULL 1\n");
      if (opravit) {
        Napis(f, "Pocet", "3");
        f.ButtonOK->click();
      } else {
        u.answers.push("DotazTriVolby", kNe);
        f.ButtonStorno->click();
      }
      EXPECT_TRUE(f.Zavreno());
    });
    ASSERT_EQ(u.chyby().size(), 1u) << testing::PrintToString(u.chyby());
    EXPECT_NE(u.chyby()[0].find(kOdmitnutiUpdate), std::string::npos) << u.chyby()[0];
    EXPECT_EQ(u.radky(), opravit ? "1 Krabice 4 NULL\n2 Paleta 3 NULL\n" : "1 Krabice 4 NULL\n");
    EXPECT_EQ(u.akce->LastID(), opravit ? std::optional<long long>(2) : std::nullopt);
  }
}

TEST(UlozeniEditoru, NewWrittenOnlyOnConfirmationIsRefusedWithoutLosingTheTypedValues) {
  Ulozeni u(plgTabZapisAzPoPotvrzeni);
  VEditoru(u, kGuidNovy, [&](TfrmPlgEditor& f) {
    EXPECT_EQ(u.radky(), "1 Krabice 4 NULL\n");
    Napis(f, "Nazev", "Paleta");
    Napis(f, "Pocet", "200");
    f.ButtonOK->click();
    EXPECT_FALSE(f.Zavreno());
    EXPECT_EQ(f.findChild<QLineEdit*>("Nazev")->text(), "Paleta");
    Napis(f, "Pocet", "2");
    f.ButtonOK->click();
    EXPECT_TRUE(f.Zavreno());
  });
  ASSERT_EQ(u.chyby().size(), 1u) << testing::PrintToString(u.chyby());
  EXPECT_NE(u.chyby()[0].find(kOdmitnuti), std::string::npos) << u.chyby()[0];
  // As on SQL Server, the refused INSERT used up identity 2.
  EXPECT_EQ(u.radky(), "1 Krabice 4 NULL\n3 Paleta 2 NULL\n");
}

TEST(UlozeniEditoru, AnEditorThatFailsWhileOpeningAfterNewDeletesThePreInsertedRow) {
  Ulozeni u;
  u.akce->NastavEditor([](const TplgTabulkaDef&, TplgQuery&, bool, bool&) -> bool {
    throw std::runtime_error("Editor se nepodařilo otevřít.");
  });
  EXPECT_THROW(u.akce->SpustAkci(kGuidNovy), std::runtime_error);
  EXPECT_EQ(u.radky(), "1 Krabice 4 NULL\n");
}

}  // namespace
