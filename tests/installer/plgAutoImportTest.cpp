#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "DialogAnswers.h"
#include "HostTestPomocne.h"
#include "QtApp.h"
#include "TfrmPlgAutoImport.h"
#include "plgAutoImport.h"
#include "plgNabidkaImportu.h"
#include "ui/ObModal.h"

namespace fs = std::filesystem;

namespace {

// This plug-in's configuration with import files: forms "Tisky", filters "Filtry", descriptions "Opisy".
struct KonfigSImportem : TPluginKonfig {
  // The base sets its values first, so the three file names given here are the ones that remain.
  void NastavHodnoty() override {
    TPluginKonfig::NastavHodnoty();
    FPluginAutoImp_FileName_Formulare = "Tisky";
    FPluginAutoImp_FileName_Filtry = "Filtry";
    FPluginAutoImp_FileName_Opisy = "Opisy";
  }
};

// What the user does with the offer.
enum class Odpoved { OK, Storno };

struct AutoImport : ::testing::Test, host_test::TSpojeniNa<host::SimDatabase> {
  // The process number and the test name keep tests running side by side out of each other's
  // folders.
  fs::path slozka =
      fs::temp_directory_path() / ("autoimport-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<KonfigSImportem> konfig = VytvorKonfiguraci<KonfigSImportem>();
  // The state of the form as it was offered; empty when no form was shown.
  struct Nabidka {
    bool zobrazena = false;
    bool formulare = false, filtry = false, opisy = false;  // enabled (and then checked)
    QString hintFiltru, hintFormularu, titulek;
  } nabidka;

  AutoImport() {
    TestApp();
    // A folder left by an interrupted run would offer files the test did not create.
    fs::remove_all(slozka);
    fs::create_directories(slozka);
    db.setPluginInfo("PlugVorkan62UniKaprolint", "020020170914", true);
  }
  ~AutoImport() override { fs::remove_all(slozka); }

  // A file of SYSTEM modified at noon of the given day.
  void soubor(const std::string& jmeno, QDate den) {
    // SYSTEM is created with the first file, so a test that has not called this yet runs without
    // the folder.
    fs::create_directories(slozka / "SYSTEM");
    const fs::path p = slozka / "SYSTEM" / jmeno;
    // The temporary stream is closed at the end of this statement. Writing later would replace the
    // modification time set below.
    std::ofstream(p) << "obsah";
    QFile f(QString::fromStdString(p.string()));
    // Qt sets the time only on an open file. A failed ASSERT leaves just this helper, not the
    // calling test.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(den, QTime(12, 0)), QFileDevice::FileModificationTime));
  }
  std::string cesta(const std::string& jmeno) const { return (slozka / "SYSTEM" / jmeno).string(); }

  // Runs the offer; the form, when shown, is answered with OK (after unchecking the named boxes) or Storno.
  void spust(Odpoved odpoved = Odpoved::OK, std::vector<const char*> odskrtnout = {}, int legislativa = 0,
             bool ticha = false) {
    // Clears the previous offer, otherwise a run that shows no form would seem to have shown one.
    nabidka = {};
    obui::ScopedModalDriver ovladac([&](QDialog& d) {
      auto* f = qobject_cast<TfrmPlgAutoImport*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      nabidka.zobrazena = true;
      nabidka.titulek = f->windowTitle();
      // Both conditions are needed: a group without a new file may not count as offered just
      // because its box is checked.
      nabidka.formulare = f->chbTiskForm->isEnabled() && f->chbTiskForm->isChecked();
      nabidka.filtry = f->chbFiltry->isEnabled() && f->chbFiltry->isChecked();
      nabidka.opisy = f->chbOpisy->isEnabled() && f->chbOpisy->isChecked();
      nabidka.hintFiltru = f->chbFiltry->toolTip();
      nabidka.hintFormularu = f->chbTiskForm->toolTip();
      // The names are Qt object names and must belong to boxes of this form, as the result of the
      // search is used directly.
      for (const char* jmeno : odskrtnout) f->findChild<QCheckBox*>(jmeno)->setChecked(false);
      (odpoved == Odpoved::OK ? f->bOK : f->bStorno)->click();
      return f->result();
    });
    AutomatickyImport(spojeni.H(), legislativa, ticha, slozka.string(), *konfig);
  }

  // Pairs of the number passed to the host and the path: print forms go as 1, filters and
  // descriptions both as 2.
  std::vector<std::pair<int, std::string>> importy() const {
    std::vector<std::pair<int, std::string>> v;
    for (const auto& z : od())
      if (z["op"] == "ImportSouboru")
        v.emplace_back(z["args"][0].get<int>(), z["args"][1].get<std::string>());
    return v;
  }
  std::vector<std::string> spustene() const {
    std::vector<std::string> v;
    for (const auto& z : od())
      if (z["op"] == "SpustSQL") v.push_back(z["args"][0].get<std::string>());
    return v;
  }
  // The transcript from the last forgetting on.
  std::vector<nlohmann::json> od() const {
    // Returns a copy of the entries behind the mark, so later calls do not disturb a list already
    // taken.
    return {transcript.entries().begin() + std::ptrdiff_t(FOd), transcript.entries().end()};
  }
  // Only moves the mark; the transcript itself stays complete.
  void zapomenPrepis() { FOd = transcript.entries().size(); }
  std::size_t FOd = 0;
};

// Two days whose order matters: the remembered date of the older one still lets the newer one
// through.
const QDate kStare(2024, 1, 10), kNove(2024, 3, 5);

}  // namespace

// The first run has no SYSTEM folder, the second has one with an unrelated file. Neither may show
// a form or write a date.
TEST_F(AutoImport, NothingIsOfferedWithoutTheSystemFolderOrItsFiles) {
  spust();
  EXPECT_FALSE(nabidka.zobrazena);
  EXPECT_TRUE(spustene().empty());
  // Files of other names do not count.
  soubor("Jine.HFLX", kNove);
  spust();
  EXPECT_FALSE(nabidka.zobrazena);
  EXPECT_TRUE(importy().empty());
  EXPECT_TRUE(spustene().empty());
}

// Filtry.HFLX is looked at before FiltryN.HFLX, and the first file newer than the remembered day
// wins, even though the other is more recent. Storing that file's own date, 20240110, and not
// today's is what lets the second file, of 20240305, through in the next run.
TEST_F(AutoImport, OfTwoNewerFilterFilesOnlyTheFirstIsImportedAndTheSecondWaitsForTheNextRun) {
  soubor("Filtry.HFLX", kStare);
  soubor("FiltryN.HFLX", kNove);
  spust();
  ASSERT_TRUE(nabidka.zobrazena);
  EXPECT_EQ(nabidka.titulek, "Import - plugin Univerzální plugin pro Kaprolint");
  EXPECT_FALSE(nabidka.formulare);
  EXPECT_TRUE(nabidka.filtry);
  EXPECT_FALSE(nabidka.opisy);
  EXPECT_EQ(nabidka.hintFiltru.toStdString(), cesta("Filtry.HFLX"));
  EXPECT_EQ(importy(), (std::vector<std::pair<int, std::string>>{{2, cesta("Filtry.HFLX")}}));
  EXPECT_EQ(spustene(),
            (std::vector<std::string>{"UPDATE TabPluginInfo SET DatumDistribFiltru='20240110' WHERE "
                                      "NazevSys=N'PlugVorkan62UniKaprolint'"}));

  // The next installation: the first file is no newer than the remembered day, the second one is.
  zapomenPrepis();
  spust();
  ASSERT_TRUE(nabidka.zobrazena);
  EXPECT_EQ(nabidka.hintFiltru.toStdString(), cesta("FiltryN.HFLX"));
  EXPECT_EQ(importy(), (std::vector<std::pair<int, std::string>>{{2, cesta("FiltryN.HFLX")}}));
  EXPECT_EQ(spustene(),
            (std::vector<std::string>{"UPDATE TabPluginInfo SET DatumDistribFiltru='20240305' WHERE "
                                      "NazevSys=N'PlugVorkan62UniKaprolint'"}));

  zapomenPrepis();
  spust();
  // Both files are now no newer than 20240305, so nothing is left to offer.
  EXPECT_FALSE(nabidka.zobrazena);
  EXPECT_TRUE(importy().empty());
}

// Legislation 2 looks for the 07 file and 1 for the 04 file; both fall back to the plain name when
// theirs is absent. Values 0 and 3 go straight to the plain name even if language files exist.
TEST_F(AutoImport, TheLegislationsLanguageFileReplacesTheCzechOneWhereItExists) {
  struct Pripad {
    const char* nazev;
    std::vector<const char*> soubory;
    int legislativa;
    const char* nabidnuty;
  } pripady[] = {
      {"legislation_2_both_files", {"Tisky07.HFMX", "Tisky.HFMX"}, 2, "Tisky07.HFMX"},
      {"legislation_2_only_czech", {"Tisky.HFMX"}, 2, "Tisky.HFMX"},
      {"legislation_2_only_language", {"Tisky07.HFMX"}, 2, "Tisky07.HFMX"},
      {"legislation_1_has_its_own_number", {"Tisky07.HFMX", "Tisky04.HFMX", "Tisky.HFMX"}, 1, "Tisky04.HFMX"},
      {"legislation_1_ignores_07", {"Tisky07.HFMX", "Tisky.HFMX"}, 1, "Tisky.HFMX"},
      {"legislation_0_keeps_czech", {"Tisky07.HFMX", "Tisky04.HFMX", "Tisky.HFMX"}, 0, "Tisky.HFMX"},
      {"legislation_3_keeps_czech", {"Tisky07.HFMX", "Tisky.HFMX"}, 3, "Tisky.HFMX"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // Files of the previous case would otherwise take part in the choice.
    fs::remove_all(slozka / "SYSTEM");
    for (const char* s : p.soubory) soubor(s, kNove);
    EXPECT_EQ(SouborDruhu(*konfig, slozka.string(), p.legislativa, diFormulare), cesta(p.nabidnuty));
  }
  // The offer shows the language file and the host imports it as print forms.
  fs::remove_all(slozka / "SYSTEM");
  soubor("Tisky07.HFMX", kNove);
  soubor("Tisky.HFMX", kNove);
  spust(Odpoved::OK, {}, 2);
  ASSERT_TRUE(nabidka.zobrazena);
  EXPECT_TRUE(nabidka.formulare);
  EXPECT_EQ(nabidka.hintFormularu.toStdString(), cesta("Tisky07.HFMX"));
  EXPECT_EQ(importy(), (std::vector<std::pair<int, std::string>>{{1, cesta("Tisky07.HFMX")}}));
}

// Unchecking is a decision and not a postponement: the group is not imported, but it is written to
// the journal and its date is stored like that of an imported one. The journal entry comes before
// the date.
TEST_F(AutoImport, AnUncheckedGroupIsJournalledAndItsDateRecordedSoItIsNotOfferedAgain) {
  soubor("Tisky.HFMX", kStare);
  soubor("Opisy.HDOX", kNove);
  spust(Odpoved::OK, {"chbTiskForm"});
  ASSERT_TRUE(nabidka.zobrazena);
  EXPECT_TRUE(nabidka.formulare);
  EXPECT_TRUE(nabidka.opisy);
  EXPECT_EQ(importy(), (std::vector<std::pair<int, std::string>>{{2, cesta("Opisy.HDOX")}}));
  EXPECT_EQ(spustene(),
            (std::vector<std::string>{
                "EXEC dbo.hp_ZapisDoZurnalu 1,55,N'PlugVorkan62UniKaprolint - Definované formuláře'",
                "UPDATE TabPluginInfo SET DatumDistribTiskForm='20240110' WHERE "
                "NazevSys=N'PlugVorkan62UniKaprolint'",
                "UPDATE TabPluginInfo SET DatumDistribOpisu='20240305' WHERE "
                "NazevSys=N'PlugVorkan62UniKaprolint'"}));
  zapomenPrepis();
  spust();
  EXPECT_FALSE(nabidka.zobrazena);
}

// Three runs over one file: a failed import, a cancelled form and a success. Only the last may
// store the date, since a stored date would hide a file that was never imported.
TEST_F(AutoImport, AFailedImportOrStornoLeavesTheDateSoTheFileIsOfferedAgain) {
  soubor("Opisy.HDOX", kNove);
  // A single answer is queued, so it applies to the first import alone.
  answers.push("ImportSouboru", false);
  spust();
  ASSERT_TRUE(nabidka.zobrazena);
  EXPECT_EQ(importy().size(), 1u);
  EXPECT_TRUE(spustene().empty());

  zapomenPrepis();
  spust(Odpoved::Storno);
  ASSERT_TRUE(nabidka.zobrazena);
  EXPECT_TRUE(importy().empty());
  EXPECT_TRUE(spustene().empty());

  // Now the host's import succeeds (no more answers): the date is recorded.
  zapomenPrepis();
  spust();
  ASSERT_TRUE(nabidka.zobrazena);
  EXPECT_EQ(spustene(),
            (std::vector<std::string>{"UPDATE TabPluginInfo SET DatumDistribOpisu='20240305' WHERE "
                                      "NazevSys=N'PlugVorkan62UniKaprolint'"}));
  zapomenPrepis();
  spust();
  EXPECT_FALSE(nabidka.zobrazena);
}

// Storno is passed to show that the answer plays no part without a form. FiltryN.HFLX is also
// found when Filtry.HFLX does not exist.
TEST_F(AutoImport, ASilentInstallationImportsEveryNewFileWithoutAForm) {
  soubor("Tisky.HFMX", kNove);
  soubor("FiltryN.HFLX", kStare);
  spust(Odpoved::Storno, {}, 0, true);
  EXPECT_FALSE(nabidka.zobrazena);
  EXPECT_EQ(importy(),
            (std::vector<std::pair<int, std::string>>{{1, cesta("Tisky.HFMX")}, {2, cesta("FiltryN.HFLX")}}));
}

TEST_F(AutoImport, TheHostsDialogAnswersUncheckAGroupAndPressOk) {
  soubor("Tisky.HFMX", kNove);
  soubor("Filtry.HFLX", kNove);
  answers.pushDialog("TfrmPlgAutoImport", host::DialogAnswer{{{"chbFiltry", false}}, "OK"});
  // The form is answered from the queue of the host, so the import is called directly; spust()
  // would install its own driver and click by itself.
  obui::ScopedModalDriver ovladac([&](QDialog& d) { return host::answerDialog(answers, d); });
  AutomatickyImport(spojeni.H(), 0, false, slozka.string(), *konfig);
  EXPECT_EQ(importy(), (std::vector<std::pair<int, std::string>>{{1, cesta("Tisky.HFMX")}}));
  // Groups are finished one after another: the date of the forms is stored before the journal
  // entry and the date of the unchecked filters.
  EXPECT_EQ(spustene(), (std::vector<std::string>{
                            "UPDATE TabPluginInfo SET DatumDistribTiskForm='20240305' WHERE "
                            "NazevSys=N'PlugVorkan62UniKaprolint'",
                            "EXEC dbo.hp_ZapisDoZurnalu 1,55,N'PlugVorkan62UniKaprolint - Definované filtry'",
                            "UPDATE TabPluginInfo SET DatumDistribFiltru='20240305' WHERE "
                            "NazevSys=N'PlugVorkan62UniKaprolint'"}));
}

TEST_F(AutoImport, AFilesDayIsCountedFromTheHostsDayZeroInLocalTimeAndAMissingFileHasNone) {
  soubor("filtry.hflx", QDate(2017, 9, 14));
  EXPECT_EQ(DenZmenySouboru(cesta("filtry.hflx")), 42992);
  soubor("prvni.hflx", QDate(1970, 1, 2));
  EXPECT_EQ(DenZmenySouboru(cesta("prvni.hflx")), 25570);
  EXPECT_EQ(DenZmenySouboru(cesta("zadny.hflx")), 0);
}
