// The record editor over the host's browse: previous and next through the host's cursor (enabled only
// where a row lies, saving or releasing the record left, loading the record of the new current row), the
// standard actions' editor form answered through the seams, and the frames embedded in its sheets.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "FormyTestHost.h"
#include "TfrmPlgEditor.h"
#include "TfrmPlgEditor_Vorkan.h"
#include "plgAkce.h"
#include "plgEditFrame.h"
#include "plgEditOtevreni.h"
#include "plgKatalog.h"
#include "ui/ObEditor.h"
#include "ui/ObModal.h"

namespace {

const char* const kGuidOprava = "{7D1E5B9F-2C65-4A8C-8B1F-3E2A4D6C8B02}";
const char* const kGuidNovy = "{7D1E5B9F-2C65-4A8C-8B1F-3E2A4D6C8B01}";
const int kPrehled = 100007;
// Answers of the host's three-way question.
const int kAno = 1, kNe = 2, kStorno = 0;

TplgKatalog KatalogPosunu() {
  TplgTabulkaDef t;
  t.SelfIdent = 1;
  t.JmenoSys = "GTabTestPosun";
  t.Jmeno = "Palety";
  t.Atributy = {
      {.JmenoSys = "ID", .UTyp = plg_utaSystemoveCislo},
      {.JmenoSys = "Nazev", .JmenoVerejne = "Název", .Typ = taNVarChar, .Delka = 20},
      {.UTyp = plg_utaBlokovaniEditoru},
  };
  return formy::KatalogJedneTabulky(t, {.SelfIdent = 1,
                                        .Jmeno = "Palety",
                                        .HlavniTabulka = 1,
                                        .JmenoView = "hvw_GTabTestPosun",
                                        .DefiniceView = "SELECT * FROM GTabTestPosun",
                                        .DMAkceClass = "TplgAkcePrehledu",
                                        .GUID_ActionNew = kGuidNovy,
                                        .GUID_ActionEdit = kGuidOprava});
}

// The text built here serves twice: as the key under which the database's answer is scripted and
// as the expected entry in the statement log. A change of spacing or of a \r therefore has to be
// made in both uses at once, which these helpers ensure. The lock column was defined by its UTyp
// alone, yet it is read as BlokovaniEditoru.
std::string Nacteni(int id) {
  return "SELECT ID,Nazev,BlokovaniEditoru FROM GTabTestPosun WHERE ID=" + std::to_string(id);
}
// Locking returns the record's ID from the same batch, so its scripted answer is a row holding
// that ID.
std::string Zamceni(int id) {
  return "UPDATE GTabTestPosun SET \rBlokovaniEditoru=1\rWHERE ID=" + std::to_string(id) + "\rSELECT " +
         std::to_string(id);
}
// The separate release belongs to a record left without saving. A save sets BlokovaniEditoru to
// NULL within its own UPDATE, so no release follows it in the log.
std::string Uvolneni(int id) {
  return "UPDATE GTabTestPosun SET BlokovaniEditoru=NULL WHERE ID=" + std::to_string(id);
}

// The host's browse of pallets 5, 6 and 7 (or the rows given), standing on one of them, with the action
// set of the browse; the record `chybny` fails to load.
struct Prehled : formy::Hostitel {
  // Declared before `akce`, which is given a pointer to it: members are destroyed in reverse
  // order, so the action set goes first.
  TplgKatalog katalog = KatalogPosunu();
  std::unique_ptr<TplgAkcePrehledu> akce;

  // With `chybny` left at 0 no record fails, since the scripted IDs run from 5 to 7.
  explicit Prehled(std::int64_t radek, std::vector<std::int64_t> radky = {5, 6, 7}, int chybny = 0) {
    host::HostState& s = session->state();
    s.browse = kPrehled;
    s.view = "hvw_GTabTestPosun";
    s.currentId = Variant(radek);
    s.rows = std::move(radky);
    // The browse's name keys the editor's remembered size.
    db.answer("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=7",
              {host::ResultSet{{"NazevSys"}, {{Variant::fromUtf8("hvw_GTabTestPosun")}}}});
    const char* nazvy[] = {"Pátá", "Šestá", "Sedmá"};
    // Answers are scripted for all three records even when `radky` holds fewer; the names are
    // picked by id - 5, so 6 gives "Šestá".
    for (int id = 5; id <= 7; ++id) {
      if (id == chybny) {
        db.fail(Nacteni(id), host::SqlError(1205, 13, "Transaction was deadlocked."));
        // No lock is scripted for a record that fails to load, because the editor must not get as
        // far as locking it.
        continue;
      }
      db.answer(Nacteni(id), {host::ResultSet{{"ID", "Nazev", "BlokovaniEditoru"},
                                              {{Variant(std::int32_t(id)), Variant::fromUtf8(nazvy[id - 5]),
                                                Variant::null()}}}});
      db.answer(Zamceni(id), {host::ResultSet{{""}, {{Variant(std::int32_t(id))}}}});
    }
    akce = std::make_unique<TplgAkcePrehledu>(
        TplgVytvoreniAkci{.Orbeno = H(), .Katalog = &katalog, .Browse = 1});
  }
  std::int64_t aktualni() const { return session->state().currentId.toInt64(); }
  //! The statements after the record of `id` was loaded, without the editor form's own reads.
  std::vector<std::string> od(const std::string& prvni) const {
    std::vector<std::string> out;
    bool po = false;
    for (const std::string& d : spojeni.Davky()) {
      // Raised before the filter below, so the statement `prvni` itself is part of the result. If
      // it never ran, the result is empty.
      if (d == prvni) po = true;
      // These reads and writes serve the window's remembered size and the host's settings; leaving
      // them out lets the tests compare just the record's own statements.
      if (!po || d.rfind("SELECT NazevSys FROM TabObecnyPrehled", 0) == 0 ||
          d.find("TabVelikostEditOkna") != std::string::npos || d == "SELECT * FROM TabHGlob")
        continue;
      out.push_back(d);
    }
    return out;
  }
};

// While the editor form of Edit is open, `krok` works in it as a user would; then the form is cancelled.
void UpravVEditoru(Prehled& p, const std::function<void(TfrmPlgEditor&)>& krok) {
  formy::VEditoru(*p.akce, kGuidOprava, [&](TfrmPlgEditor& f) {
    krok(f);
    return int(QDialog::Rejected);
  });
}

// The laid-out editor names its controls after the columns. The result is null when there is no
// such control.
QLineEdit* Nazev(TfrmPlgEditor& f) {
  return f.findChild<QLineEdit*>("Nazev");
}

// A button needs a neighbouring row in its direction and an action set that can load it. Row 5 of
// 5, 6, 7 has only a next one, row 7 only a previous one, and the single row 6 neither. A record
// locked by someone else can still be left, but a new one cannot.
TEST(TfrmPlgEditorPosun, PreviousAndNextAreEnabledOnlyWhereTheBrowseHasARow) {
  struct {
    const char* nazev;
    std::int64_t radek;
    std::vector<std::int64_t> radky;
    TRezimZaznamu rezim;
    bool sAkcemi;
    bool predchozi, dalsi;
  } pripady[] = {
      {"one_row_browse", 6, {6}, TRezimZaznamu::rzExistujici, true, false, false},
      {"first_row", 5, {5, 6, 7}, TRezimZaznamu::rzExistujici, true, false, true},
      {"middle_row", 6, {5, 6, 7}, TRezimZaznamu::rzExistujici, true, true, true},
      {"last_row", 7, {5, 6, 7}, TRezimZaznamu::rzExistujici, true, true, false},
      {"locked_record_moves_too", 6, {5, 6, 7}, TRezimZaznamu::rzBlokovanyJinym, true, true, true},
      {"new_record", 6, {5, 6, 7}, TRezimZaznamu::rzNovy, true, false, false},
      {"no_action_set_to_reload", 6, {5, 6, 7}, TRezimZaznamu::rzExistujici, false, false, false},
  };
  for (const auto& c : pripady) {
    SCOPED_TRACE(c.nazev);
    Prehled p(c.radek, c.radky);
    // The record gets fields and a mode but no loaded values, as the state of the two buttons does
    // not depend on them.
    TplgQuery zaznam;
    zaznam.VytvorPole(*p.katalog.DefiniceTabulky(1));
    zaznam.VlozRadek(c.rezim);
    TfrmPlgEditor f(nullptr, p.H(), c.sAkcemi ? p.akce.get() : nullptr, zaznam);
    f.show();
    EXPECT_EQ(f.A_Prior->isEnabled(), c.predchozi);
    EXPECT_EQ(f.A_Next->isEnabled(), c.dalsi);
    // Finding out leaves the browse on its row.
    EXPECT_EQ(p.aktualni(), c.radek);
  }
}

// Starting on row 6, the change is saved before the cursor moves to 7, and row 7 is then read and
// locked. The form is finally cancelled with 7 unchanged, so its lock is released without a second
// question.
TEST(TfrmPlgEditorPosun, NextWithAChangedRecordAsksToSaveAndYesSavesMovesAndLoadsTheNextRow) {
  Prehled p(6);
  // Answers are queued ahead of the questions, as the question comes up inside the trigger call.
  p.answers.push("DotazTriVolby", kAno);
  UpravVEditoru(p, [&](TfrmPlgEditor& f) {
    ASSERT_NE(Nazev(f), nullptr);
    EXPECT_EQ(Nazev(f)->text(), "Šestá");
    Nazev(f)->setText("Krabice");
    f.A_Next->trigger();
    EXPECT_EQ(p.texty("DotazTriVolby"), std::vector<std::string>{"Uložit změny ?"});
    EXPECT_EQ(p.aktualni(), 7);
    EXPECT_EQ(Nazev(f)->text(), "Sedmá");
    // The last row: no next any more, previous again.
    EXPECT_FALSE(f.A_Next->isEnabled());
    EXPECT_TRUE(f.A_Prior->isEnabled());
    EXPECT_FALSE(f.Zavreno());
  });
  // The UPDATE of 6 writes the new name and clears the lock in one statement, so there is no
  // Uvolneni(6). Nacteni(7) comes after it: a save that failed must not have moved on already.
  EXPECT_EQ(p.od(Nacteni(6)), (std::vector<std::string>{
                                  Nacteni(6),
                                  Zamceni(6),
                                  "UPDATE GTabTestPosun SET \rNazev=N'Krabice',\rBlokovaniEditoru=NULL\r"
                                  "WHERE ID=6\rSELECT 6",
                                  Nacteni(7),
                                  Zamceni(7),
                                  Uvolneni(7),
                              }));
  EXPECT_EQ(p.texty("DotazTriVolby").size(), 1u);
}

TEST(TfrmPlgEditorPosun, ASaveThatFailsKeepsTheEditorOnTheChangedRecordToTryAgain) {
  Prehled p(6);
  const std::string ulozeni =
      "UPDATE GTabTestPosun SET \rNazev=N'Krabice',\rBlokovaniEditoru=NULL\rWHERE ID=6\rSELECT 6";
  // This rule is spent after one use. It is added before the lasting answer to the same text, so
  // the first save fails and the second one succeeds.
  host::ScriptedRule jednou;
  jednou.exact = ulozeni;
  jednou.error = host::SqlError(1205, 13, "Transaction was deadlocked.");
  jednou.times = 1;
  p.db.add(jednou);
  p.db.answer(ulozeni, {host::ResultSet{{""}, {{Variant(std::int32_t(6))}}}});
  // One answer for each of the two triggers, since the failed save leaves the change pending and
  // the question is asked again.
  p.answers.push("DotazTriVolby", kAno);
  p.answers.push("DotazTriVolby", kAno);
  UpravVEditoru(p, [&](TfrmPlgEditor& f) {
    Nazev(f)->setText("Krabice");
    f.A_Next->trigger();
    // The browse must not run ahead of the record: after the failed save the cursor is still on 6,
    // the typed text is kept and the record still counts as changed.
    EXPECT_EQ(p.aktualni(), 6);
    EXPECT_EQ(Nazev(f)->text(), "Krabice");
    EXPECT_TRUE(f.BylaZmena());
    EXPECT_TRUE(f.A_Next->isEnabled());
    // The second try writes the same change and moves on.
    f.A_Next->trigger();
    EXPECT_EQ(p.aktualni(), 7);
    EXPECT_EQ(Nazev(f)->text(), "Sedmá");
  });
  EXPECT_EQ(p.texty("DotazTriVolby"), (std::vector<std::string>{"Uložit změny ?", "Uložit změny ?"}));
  ASSERT_EQ(p.texty("Chyba").size(), 1u);
  EXPECT_NE(p.texty("Chyba")[0].find("Transaction was deadlocked."), std::string::npos);
  // The same UPDATE appears twice with no new read or lock in between: the record stayed locked by
  // this editor throughout the failed attempt.
  EXPECT_EQ(p.od(Nacteni(6)), (std::vector<std::string>{Nacteni(6), Zamceni(6), ulozeni, ulozeni, Nacteni(7),
                                                        Zamceni(7), Uvolneni(7)}));
}

TEST(TfrmPlgEditorPosun, PreviousAnsweredNoReleasesTheRecordLeftAndCancelStaysOnIt) {
  Prehled p(6);
  // The order matters: the first press gets Storno and the second gets No.
  p.answers.push("DotazTriVolby", kStorno);
  p.answers.push("DotazTriVolby", kNe);
  UpravVEditoru(p, [&](TfrmPlgEditor& f) {
    Nazev(f)->setText("Krabice");
    // Storno: the record stays as typed, the browse where it was.
    f.A_Prior->trigger();
    EXPECT_EQ(p.aktualni(), 6);
    EXPECT_EQ(Nazev(f)->text(), "Krabice");
    EXPECT_TRUE(f.A_Prior->isEnabled());
    // No: the typed name is dropped, the lock released, and the first row loaded.
    f.A_Prior->trigger();
    EXPECT_EQ(p.aktualni(), 5);
    EXPECT_EQ(Nazev(f)->text(), "Pátá");
    EXPECT_FALSE(f.A_Prior->isEnabled());
    EXPECT_TRUE(f.A_Next->isEnabled());
  });
  EXPECT_EQ(p.texty("DotazTriVolby"), (std::vector<std::string>{"Uložit změny ?", "Uložit změny ?"}));
  // Storno leaves no trace in the log. No gives the lock on 6 back before 5 is read, and
  // cancelling the form at the end does the same for 5.
  EXPECT_EQ(p.od(Nacteni(6)), (std::vector<std::string>{Nacteni(6), Zamceni(6), Uvolneni(6), Nacteni(5),
                                                        Zamceni(5), Uvolneni(5)}));
}

TEST(TfrmPlgEditorPosun, AnUnchangedRecordMovesWithoutAskingAndAFailedLoadClosesTheEditor) {
  // The third argument makes the load of row 7 fail, which is the row that Next moves to from 6.
  Prehled p(6, {5, 6, 7}, 7);
  bool zavreno = false;
  UpravVEditoru(p, [&](TfrmPlgEditor& f) {
    f.A_Next->trigger();
    // Copied out while the form exists; the form belongs to the action and must not be touched
    // once SpustAkci has returned.
    zavreno = f.Zavreno();
    EXPECT_EQ(f.result(), QDialog::Rejected);
  });
  EXPECT_TRUE(zavreno);
  EXPECT_TRUE(p.texty("DotazTriVolby").empty());
  ASSERT_EQ(p.texty("Chyba").size(), 1u);
  EXPECT_NE(p.texty("Chyba")[0].find("Transaction was deadlocked."), std::string::npos);
  // The record left was released once; the one that did not load holds nothing to release.
  EXPECT_EQ(p.od(Nacteni(6)), (std::vector<std::string>{Nacteni(6), Zamceni(6), Uvolneni(6), Nacteni(7)}));
}

// The driver answers instead of a form being shown. The request lists all three columns, key and
// lock included, which puts Nazev at index 1. The quotes in the answer are doubled in the
// statement: Krabice 'B' becomes N'Krabice ''B''', where the last quote closes the literal.
TEST(TfrmPlgEditorPosun, EditOpensTheFormOfTheTablesFieldsThroughTheEditorSeam) {
  Prehled p(6);
  std::vector<obui::EditorRequest> videne;
  obui::ScopedEditorDriver ridic([&](const obui::EditorRequest& r) -> std::optional<obui::EditorAnswer> {
    // Requests are collected and checked after the action, so an editor asked for twice would show
    // up in the count.
    videne.push_back(r);
    return obui::EditorAnswer{true, {{"Nazev", "Krabice 'B'"}}};
  });
  p.akce->SpustAkci(kGuidOprava);
  ASSERT_EQ(videne.size(), 1u);
  EXPECT_EQ(videne[0].table, "GTabTestPosun");
  // Edit works on an existing record, so the request carries the loaded text and is not marked as
  // new.
  EXPECT_FALSE(videne[0].newRecord);
  ASSERT_EQ(videne[0].fields.size(), 3u);
  EXPECT_EQ(videne[0].fields[1].name, "Nazev");
  EXPECT_EQ(videne[0].fields[1].text, std::optional<std::string>("Šestá"));
  EXPECT_EQ(p.od(Nacteni(6)),
            (std::vector<std::string>{
                Nacteni(6),
                Zamceni(6),
                "UPDATE GTabTestPosun SET \rNazev=N'Krabice ''B''',\rBlokovaniEditoru=NULL\r"
                "WHERE ID=6\rSELECT 6",
            }));
}

TEST(TfrmPlgEditorPosun, WithoutAnAnswerTheFormIsShownModallyWithTheTablesFields) {
  Prehled p(6);
  // Both texts are copied out in the step and compared later, when the form may no longer exist.
  QString titulek;
  QString popisek;
  UpravVEditoru(p, [&](TfrmPlgEditor& f) {
    titulek = f.windowTitle();
    popisek = f.GetEditCaption(Nazev(f));
    Nazev(f)->setText("Krabice");
    // Clicking OK closes the form within the step, and that result stands although the driver
    // returns Rejected afterwards, as the UPDATE in the log shows.
    f.ButtonOK->click();
    EXPECT_TRUE(f.Zavreno());
  });
  EXPECT_EQ(titulek, "Palety");
  EXPECT_EQ(popisek, "Název");
  EXPECT_EQ(p.od(Nacteni(6)), (std::vector<std::string>{
                                  Nacteni(6),
                                  Zamceni(6),
                                  "UPDATE GTabTestPosun SET \rNazev=N'Krabice',\rBlokovaniEditoru=NULL\r"
                                  "WHERE ID=6\rSELECT 6",
                              }));
}

// An editor class of a catalog, with a control of its own.
class TedZkusebni : public TfrmPlgEditor_Vorkan {
  Q_OBJECT
 public:
  // The control is named differently from its column, so finding "eNazevPalety" or "Nazev" tells
  // this class and the laid-out editor apart. No label is passed, which SetLabelAndDBEdit accepts.
  TedZkusebni(QWidget* o, TOrbeno h, TplgAkcePrehledu* a, TplgQuery& z) : TfrmPlgEditor_Vorkan(o, h, a, z) {
    setWindowTitle("Paleta");
    auto* e = new QLineEdit(TabSheetEdit1);
    e->setObjectName("eNazevPalety");
    SetLabelAndDBEdit(nullptr, e, "Nazev");
  }
};

TEST(TfrmPlgEditorPosun, TheCatalogsEditorClassIsCreatedWhenRegisteredElseTheTablesFieldsAreLaidOut) {
  // Registration has to come before VytvorEditor, which looks the class up by this name.
  RegistrujEditor<TedZkusebni>("TedZkusebni");
  Prehled p(6);
  TplgQuery zaznam;
  const TplgTabulkaDef& t = *p.katalog.DefiniceTabulky(1);
  zaznam.VytvorPole(t);
  zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
  // Holds plain pointers to the action set and the record, both of which live to the end of the
  // test, longer than the editors created from it.
  const TplgVytvoreniEditoru v{nullptr, p.H(), p.akce.get(), &zaznam};
  struct {
    const char* nazev;
    std::string trida;
    const char* objekt;
    const char* pole;
  } pripady[] = {
      {"registered_class", "TedZkusebni", "TedZkusebni", "eNazevPalety"},
      {"class_this_build_lacks", "TedNeni", "TfrmPlgEditor_Vorkan", "Nazev"},
      {"no_class", "", "TfrmPlgEditor_Vorkan", "Nazev"},
  };
  for (const auto& c : pripady) {
    SCOPED_TRACE(c.nazev);
    std::unique_ptr<TfrmPlgEditor> f = VytvorEditor(c.trida, v, t);
    EXPECT_EQ(f->objectName().toStdString(), c.objekt);
    EXPECT_NE(f->findChild<QLineEdit*>(c.pole), nullptr);
    // The laid-out editor shows neither the key nor the lock.
    EXPECT_EQ(f->findChild<QLineEdit*>("ID"), nullptr);
    EXPECT_EQ(f->findChild<QLineEdit*>("BlokovaniEditoru"), nullptr);
  }
}

// A frame that records what its editor told it and answers its checks as set.
class TZkusebniFrame : public TplgEditFrame {
 public:
  using TplgEditFrame::TplgEditFrame;
  // Must be set before the editor is shown, since the overrides below write through it without a
  // null check.
  std::vector<std::string>* kroky = nullptr;
  bool ok = true;
  void Pripoj(TfrmPlgEditor* e) override {
    // The base runs first, as it is what ties the frame to its editor; the test relies on Editor()
    // afterwards.
    TplgEditFrame::Pripoj(e);
    kroky->push_back("attach");
  }
  void Uvolni() override {
    TplgEditFrame::Uvolni();
    kroky->push_back("release");
  }
  void Otevri() override { kroky->push_back("open"); }
  void Zavri() override { kroky->push_back("close"); }
  bool Validace() override {
    kroky->push_back("validate");
    return ok;
  }
  bool ValidaceCancel() override {
    kroky->push_back("validate-cancel");
    return true;
  }
};

// The vector is declared outside the block because the frame still reports "release" while the
// editor is being destroyed. The block ends the editor before the steps are compared, otherwise
// that last entry would be missing.
TEST(TfrmPlgEditorPosun, FramesAreAttachedOpenedAskedClosedAndReleased) {
  std::vector<std::string> kroky;
  Prehled p(6);
  TplgQuery zaznam;
  zaznam.VytvorPole(*p.katalog.DefiniceTabulky(1));
  zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
  {
    TfrmPlgEditor_Vorkan f(nullptr, p.H(), nullptr, zaznam);
    // The sheet is the frame's Qt parent and so owns it; the editor finds the frame there without
    // being told about it.
    auto* r = new TZkusebniFrame(f.TabSheetEdit1);
    // Set between construction and show(), because attaching and opening are reported only from
    // show() on.
    r->kroky = &kroky;
    r->ok = false;
    f.show();
    EXPECT_EQ(r->Editor(), &f);
    EXPECT_EQ(f.SeznamFrames().size(), 1u);
    // A frame that refuses the record keeps the editor open.
    f.accept();
    EXPECT_FALSE(f.Zavreno());
    r->ok = true;
    f.accept();
    EXPECT_TRUE(f.Zavreno());
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  // There are two "validate" entries for the two accept() calls, but one "close": the refused
  // attempt must not close the frame. "validate-cancel" is absent, as nothing was cancelled.
  EXPECT_EQ(kroky, (std::vector<std::string>{"attach", "open", "validate", "validate", "close", "release"}));
}

TEST(TfrmPlgEditorPosun, AnAnsweredOkThatTheChecksRefuseClosesTheFormAsCancelled) {
  std::vector<std::string> kroky;
  Prehled p(6);
  TplgQuery zaznam;
  zaznam.VytvorPole(*p.katalog.DefiniceTabulky(1));
  zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
  TfrmPlgEditor_Vorkan f(nullptr, p.H(), nullptr, zaznam);
  auto* r = new TZkusebniFrame(f.TabSheetEdit1);
  // `kroky` is not compared here, but the frame writes to it unconditionally and needs a vector
  // that outlives the editor.
  r->kroky = &kroky;
  r->ok = false;
  obui::ScopedEditorDriver ridic([](const obui::EditorRequest&) {
    return obui::EditorAnswer{true, {{"Nazev", "Krabice"}}};
  });
  // The seam answers OK with a new name, the frame's check returns false, and so the call reports
  // Rejected. An answered form has no user who could correct the text, so it must close rather
  // than stay open.
  EXPECT_EQ(ZobrazEditor(f, "GTabTestPosun"), QDialog::Rejected);
  EXPECT_TRUE(f.Zavreno());
  // The typed text reached the record before the check refused it; closing without asking keeps it so
  // that the action set, seeing Cancel, discards it.
  EXPECT_EQ(zaznam.Text(zaznam.PoleJmenem("Nazev")), std::optional<std::string>("Krabice"));
  EXPECT_TRUE(p.texty("DotazTriVolby").empty());
}

}  // namespace

#include "TfrmPlgEditorPosunTest.moc"
