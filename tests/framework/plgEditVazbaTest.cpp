// The editor laid out from a table's fields, typed into with real keys in a Czech and an English locale: a
// field takes what was typed when the user leaves it, numbers show their display mask, date-times the
// user's format, and a text that a field cannot take is marked and keeps OK from saving anything.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "FormyTestHost.h"
#include "SimDatabase.h"
#include "TDatumCas.h"
#include "TfrmPlgEditor.h"
#include "plgAkce.h"
#include "plgEditVazba.h"
#include "plgKatalog.h"

using com::Variant;

namespace {

const char* const kGuidOprava = "{9F3A7DB1-4E87-4CAE-8D31-5A4C6F8EAD02}";
const int kNe = 2;

TplgKatalog KatalogPoli() {
  TplgTabulkaDef t;
  t.SelfIdent = 1;
  t.JmenoSys = "GTabTestPole";
  t.Jmeno = "Pole";
  t.Atributy = {
      {.JmenoSys = "ID", .UTyp = plg_utaSystemoveCislo},
      {.JmenoSys = "Pocet", .JmenoVerejne = "Počet", .Typ = taInt, .NULL_ = nNULL},
      {.JmenoSys = "Mnozstvi",
       .JmenoVerejne = "Množství",
       .Typ = taNumeric_19_6,
       .NULL_ = nNULL,
       .MaskaDisplay = "#,##0.00"},
      {.JmenoSys = "Vaha", .JmenoVerejne = "Váha", .Typ = taFloat, .NULL_ = nNULL},
      {.JmenoSys = "Datum", .JmenoVerejne = "Datum", .Typ = taDateTime, .NULL_ = nNULL},
      {.UTyp = plg_utaBlokovaniEditoru},
  };
  return formy::KatalogJedneTabulky(t, {.SelfIdent = 1,
                                        .Jmeno = "Pole",
                                        .HlavniTabulka = 1,
                                        .JmenoView = "hvw_GTabTestPole",
                                        .DefiniceView = "SELECT * FROM GTabTestPole",
                                        .DMAkceClass = "TplgAkcePrehledu",
                                        .GUID_ActionEdit = kGuidOprava});
}

// The locale the widgets of a test are created in, reset to the one before when the test ends.
struct Jazyk {
  QLocale pred;
  explicit Jazyk(const char* jmeno) { QLocale::setDefault(QLocale(QString::fromLatin1(jmeno))); }
  ~Jazyk() { QLocale::setDefault(pred); }
};

// One row of every field kind on the simulated server.
struct Pole : formy::HostitelNa<host::SimDatabase> {
  TplgKatalog katalog = KatalogPoli();
  std::unique_ptr<TplgAkcePrehledu> akce;

  Pole() {
    db.setup(
        "CREATE TABLE dbo.GTabTestPole(ID INT IDENTITY NOT NULL PRIMARY KEY, Pocet INT NULL,\n"
        "Mnozstvi NUMERIC(19,6) NULL, Vaha FLOAT NULL, Datum DATETIME NULL, BlokovaniEditoru SMALLINT NULL)\n"
        "INSERT GTabTestPole(Pocet, Mnozstvi, Vaha, Datum) VALUES(4, 1234.5, 0.125, '20270115 00:00:00')\n"
        "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,Systemovy,JeToDBView,Autor)\n"
        " VALUES(7,N'Pole',N'Pole',N'hvw_GTabTestPole',0,1,N'Vorkan')");
    host::HostState& s = session->state();
    s.browse = 100007;
    s.view = "hvw_GTabTestPole";
    s.currentId = Variant(std::int64_t(1));
    akce = std::make_unique<TplgAkcePrehledu>(
        TplgVytvoreniAkci{.Orbeno = spojeni.H(), .Katalog = &katalog, .Browse = 1});
  }
  //! The row as "Pocet Mnozstvi Vaha yyyy-mm-dd hh:nn:ss BlokovaniEditoru".
  std::string radek() {
    const host::BatchResult b =
        db.execute("SELECT Pocet, Mnozstvi, Vaha, Datum, BlokovaniEditoru FROM GTabTestPole WHERE ID=1");
    const auto& r = b.resultSets.at(0).rows.at(0);
    const TDatumCas d = RozlozDatumCas(r[3].dateTime());
    char datum[32];
    std::snprintf(datum, sizeof datum, "%04d-%02d-%02d %02d:%02d:%02d", d.Rok, d.Mesic, d.Den, d.Hodina,
                  d.Minuta, d.Sekunda);
    const auto cislo = [](const Variant& v) {
      return v.isNullOrEmpty() ? std::string("NULL") : QString::number(v.toDouble(), 'g', 15).toStdString();
    };
    return r[0].toUtf8() + " " + cislo(r[1]) + " " + cislo(r[2]) + " " + datum + " " +
           (r[4].isNullOrEmpty() ? "NULL" : r[4].toUtf8());
  }
  std::vector<std::string> zpravy() const {
    std::vector<std::string> out = texty("Informace");
    for (std::string& t : texty("Chyba")) out.push_back(std::move(t));
    return out;
  }
  void vEditoru(const std::function<void(TfrmPlgEditor&)>& krok) {
    formy::VEditoru(*akce, kGuidOprava, [&](TfrmPlgEditor& f) {
      f.show();
      // Focus moves, and leaving a field with it, only in the active window.
      f.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
      krok(f);
      return f.result();
    });
  }
};

using formy::Edit;
using formy::Napis;

TEST(EditorPoli, NumbersShowTheirMaskAndDateTimesTheUsersFormat) {
  struct {
    const char* jazyk;
    const char* mnozstvi;
    const char* vaha;
    const char* datum;
  } pripady[] = {
      {"cs_CZ", "1\u00a0234,50", "0,125", "15.01.2027"},
      {"en_US", "1,234.50", "0.125", "1/15/2027"},
  };
  for (const auto& c : pripady) {
    SCOPED_TRACE(c.jazyk);
    Jazyk j(c.jazyk);
    Pole p;
    p.vEditoru([&](TfrmPlgEditor& f) {
      EXPECT_EQ(Edit(f, "Pocet")->text().toStdString(), "4");
      EXPECT_EQ(Edit(f, "Mnozstvi")->text().toStdString(), c.mnozstvi);
      EXPECT_EQ(Edit(f, "Vaha")->text().toStdString(), c.vaha);
      EXPECT_EQ(Edit(f, "Datum")->text().toStdString(), c.datum);
      // Passing through every field without typing changes nothing, the masked number included.
      for (const char* pole : {"Pocet", "Mnozstvi", "Vaha", "Datum"}) {
        Edit(f, pole)->setFocus();
        QTest::keyClick(Edit(f, pole), Qt::Key_Tab);
      }
      f.ButtonOK->click();
      EXPECT_TRUE(f.Zavreno());
    });
    EXPECT_TRUE(p.zpravy().empty());
    EXPECT_EQ(p.radek(), "4 1234.5 0.125 2027-01-15 00:00:00 NULL");
  }
}

TEST(EditorPoli, TypedValuesReachTheRowInEitherLocale) {
  struct {
    const char* nazev;
    const char* jazyk;
    const char* pole;
    const char* napsano;
    const char* radek;
  } pripady[] = {
      {"cs_number_comma", "cs_CZ", "Mnozstvi", "2,5", "4 2.5 0.125 2027-01-15 00:00:00 NULL"},
      {"cs_number_full_stop", "cs_CZ", "Mnozstvi", "2.5", "4 2.5 0.125 2027-01-15 00:00:00 NULL"},
      {"cs_number_grouped", "cs_CZ", "Mnozstvi", "1 234,75", "4 1234.75 0.125 2027-01-15 00:00:00 NULL"},
      {"cs_float", "cs_CZ", "Vaha", "-0,5", "4 1234.5 -0.5 2027-01-15 00:00:00 NULL"},
      {"cs_whole", "cs_CZ", "Pocet", "-12", "-12 1234.5 0.125 2027-01-15 00:00:00 NULL"},
      {"cs_date", "cs_CZ", "Datum", "1.2.2027", "4 1234.5 0.125 2027-02-01 00:00:00 NULL"},
      {"cs_date_time", "cs_CZ", "Datum", "01.02.2027 13:45", "4 1234.5 0.125 2027-02-01 13:45:00 NULL"},
      {"cs_iso_date", "cs_CZ", "Datum", "2027-02-01", "4 1234.5 0.125 2027-02-01 00:00:00 NULL"},
      {"cs_empty_clears", "cs_CZ", "Vaha", "", "4 1234.5 NULL 2027-01-15 00:00:00 NULL"},
      {"en_number_full_stop", "en_US", "Mnozstvi", "2.5", "4 2.5 0.125 2027-01-15 00:00:00 NULL"},
      {"en_number_comma", "en_US", "Mnozstvi", "2,5", "4 2.5 0.125 2027-01-15 00:00:00 NULL"},
      {"en_number_grouped", "en_US", "Mnozstvi", "1,234.75", "4 1234.75 0.125 2027-01-15 00:00:00 NULL"},
      {"en_date", "en_US", "Datum", "2/1/2027", "4 1234.5 0.125 2027-02-01 00:00:00 NULL"},
      {"en_date_time", "en_US", "Datum", "2/1/2027 1:45 PM", "4 1234.5 0.125 2027-02-01 13:45:00 NULL"},
  };
  for (const auto& c : pripady) {
    SCOPED_TRACE(c.nazev);
    Jazyk j(c.jazyk);
    Pole p;
    p.vEditoru([&](TfrmPlgEditor& f) {
      Napis(f, c.pole, c.napsano);
      if (!*c.napsano) QTest::keyClick(Edit(f, c.pole), Qt::Key_Delete);
      QTest::keyClick(Edit(f, c.pole), Qt::Key_Tab);
      f.ButtonOK->click();
      EXPECT_TRUE(f.Zavreno());
    });
    // Typing asks nothing and shows nothing, whatever the text was on its way.
    EXPECT_TRUE(p.zpravy().empty()) << testing::PrintToString(p.zpravy());
    EXPECT_EQ(p.radek(), c.radek);
  }
}

TEST(EditorPoli, ATextAFieldCannotTakeStaysMarkedAndKeepsOkFromSavingWithOneMessage) {
  struct {
    const char* nazev;
    const char* jazyk;
    const char* pole;
    const char* napsano;
    const char* popisek;
  } pripady[] = {
      {"cs_impossible_date", "cs_CZ", "Datum", "32.1.2027", "Datum"},
      {"en_day_number", "en_US", "Datum", "46402", "Datum"},
      {"cs_two_numbers", "cs_CZ", "Mnozstvi", "2,5,1", "Množství"},
      {"en_letters", "en_US", "Pocet", "12a", "Počet"},
  };
  for (const auto& c : pripady) {
    SCOPED_TRACE(c.nazev);
    Jazyk j(c.jazyk);
    Pole p;
    p.vEditoru([&](TfrmPlgEditor& f) {
      Napis(f, c.pole, c.napsano);
      QTest::keyClick(Edit(f, c.pole), Qt::Key_Tab);
      EXPECT_TRUE(TplgVazbaEditoru::JeOznacenChybne(Edit(f, c.pole)));
      EXPECT_TRUE(p.zpravy().empty());
      QTest::keyClick(f.ButtonOK, Qt::Key_Space);
      EXPECT_FALSE(f.Zavreno());
      EXPECT_EQ(Edit(f, c.pole)->text().toStdString(), c.napsano);
      EXPECT_EQ(f.focusWidget(), Edit(f, c.pole));
      p.answers.push("DotazTriVolby", kNe);
      f.ButtonStorno->click();
      EXPECT_TRUE(f.Zavreno());
    });
    const std::string zprava = std::string("Prázdná nebo chybně zadaná položka \001") + c.popisek + "\001 !";
    EXPECT_EQ(p.zpravy(), std::vector<std::string>{zprava});
    // Storno asks about the typed text, which counts as a change.
    EXPECT_EQ(p.transcript.ofOp("DotazTriVolby").size(), 1u);
    // Nothing was written, and the lock is released.
    EXPECT_EQ(p.radek(), "4 1234.5 0.125 2027-01-15 00:00:00 NULL");
  }
}

}  // namespace
