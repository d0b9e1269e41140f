/*
 * Creates a record editor, shows it and reports how it ended. `OtevriEditorPrehledu` drives the
 * whole path: `VytvorEditor` takes the registered form or lays out a general one from the record's
 * fields, then `ZobrazEditor` opens it and gets an answer from the editor seam or from a modal
 * run. Every path through `ZobrazEditor` ends in the form's `done`, so its own closing rules apply
 * whoever answered.
 */
#include "plgEditOtevreni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "TfrmPlgEditor_Vorkan.h"
#include "plgAkce.h"
#include "plgKatalogText.h"
#include "plgText.h"
#include "ui/ObEditor.h"
#include "ui/ObModal.h"

namespace {

// Fields the user never types: the record's key and identity, the editor lock and binary data.
bool JePoleUzivatele(const TplgPole& p) {
  // The null test of `Atribut` must come first: the identity test below and `OvladacPole` both
  // dereference it.
  if (!p.Atribut || p.Druh == TDruhPole::dpBinary) return false;
  if (p.Atribut->Typ == taIdentity || p.Atribut->Typ == taIdentity64) return false;
  return !plg_katalog::StejneBezVelikosti(p.Jmeno, "ID") &&
         !plg_katalog::StejneBezVelikosti(p.Jmeno, "BlokovaniEditoru");
}

// The order of the tests decides: a boolean gets a check box even with a `Konverze`, and a memo
// with a `Konverze` gets an editable combo box rather than the multi-line edit.
QWidget* OvladacPole(const TplgPole& p, QWidget* rodic) {
  QWidget* w = nullptr;
  if (p.Druh == TDruhPole::dpBoolean)
    w = new QCheckBox(rodic);
  else if (!Orizni(p.Atribut->Konverze).empty()) {
    auto* c = new QComboBox(rodic);
    c->setEditable(true);
    w = c;
  } else if (p.Druh == TDruhPole::dpMemo8 || p.Druh == TDruhPole::dpMemoW) {
    w = new QPlainTextEdit(rodic);
  } else {
    auto* e = new QLineEdit(rodic);
    // A length of zero or less sets no limit of its own.
    if (p.Delka > 0) e->setMaxLength(p.Delka);
    w = e;
  }
  w->setObjectName(QString::fromStdString(p.Jmeno));
  return w;
}

void RozlozPole(TfrmPlgEditor& f) {
  auto* rozlozeni = new QFormLayout(f.TabSheetEdit1);
  for (const TplgPole& p : f.DataSourceEdit().Pole()) {
    if (!JePoleUzivatele(p)) continue;
    auto* popisek = new QLabel(f.TabSheetEdit1);
    QWidget* ovladac = OvladacPole(p, f.TabSheetEdit1);
    f.SetLabelAndDBEdit(popisek, ovladac, p.Jmeno);
    rozlozeni->addRow(popisek, ovladac);
  }
}

}  // namespace

std::unique_ptr<TfrmPlgEditor> VytvorEditor(const std::string& trida, const TplgVytvoreniEditoru& v,
                                            const TplgTabulkaDef& tabulka) {
  std::unique_ptr<TfrmPlgEditor> f;
  // A class the catalog names but this build does not carry gets the editor of the table's fields.
  if (!trida.empty() && RegistrTrid().Zna(trida))
    f = RegistrTrid().Vytvor<TfrmPlgEditor, const TplgVytvoreniEditoru&>(trida, v);
  // Also reached when the registry hands back no form for a class it knows.
  if (!f) {
    f = std::make_unique<TfrmPlgEditor_Vorkan>(v.Owner, v.Orbeno, v.Akce, *v.Zaznam);
    const QString nazev = QString::fromStdString(tabulka.Jmeno.empty() ? tabulka.JmenoSys : tabulka.Jmeno);
    f->setWindowTitle(nazev);
    f->PageControlEdit->setTabText(0, nazev);
    RozlozPole(*f);
  }
  // A form still carrying the base name takes the name of its real class, while a name set by its
  // constructor stays.
  if (f->objectName() == "TfrmPlgEditor") f->setObjectName(f->metaObject()->className());
  return f;
}

int ZobrazEditor(TfrmPlgEditor& f, const std::string& tabulka) {
  f.Otevri();
  const TplgQuery& z = f.DataSourceEdit();
  obui::EditorRequest r;
  r.table = tabulka;
  r.newRecord = z.Rezim() == TRezimZaznamu::rzNovy;
  // `LzeMenit` is asked after `Otevri`, once the form has its record.
  r.readOnly = !f.LzeMenit();
  for (const TplgPole& p : z.Pole()) r.fields.push_back({p.Jmeno, z.Text(p)});
  if (const auto a = obui::answerEditor(r)) {
    // The typed texts must be in the record before `done` runs the closing rules; a read-only form
    // ignores them.
    if (a->ok && f.LzeMenit()) f.Vypln(a->typed);
    f.done(a->ok ? QDialog::Accepted : QDialog::Rejected);
  } else {
    const int v = obui::execModal(f);
    // A driver that answered without showing the form (headless, an answers file) leaves its closing here.
    if (!f.Zavreno()) {
      if (v == QDialog::Accepted) {
        f.done(QDialog::Accepted);
      } else {
        f.FUkoncitBezDotazu = true;
        f.done(QDialog::Rejected);
      }
    }
  }
  // An accepted answer can be refused by the form's rules, leaving it open with nobody to close
  // it. The flag lets this second `done` reject without a question.
  if (!f.Zavreno()) {
    f.FUkoncitBezDotazu = true;
    f.done(QDialog::Rejected);
  }
  return f.result();
}

bool OtevriEditorPrehledu(TplgAkcePrehledu& akce, const TplgTabulkaDef& tabulka, TplgQuery& zaznam,
                          bool& zmena) {
  std::unique_ptr<TfrmPlgEditor> f =
      VytvorEditor(akce.EditorClass(), {nullptr, akce.Orbeno(), &akce, &zaznam}, tabulka);
  const int vysledek = ZobrazEditor(*f, tabulka.JmenoSys);
  // Read before the return, since the form is destroyed there.
  zmena = f->ZmenaPriZavreni();
  return vysledek == QDialog::Accepted;
}
