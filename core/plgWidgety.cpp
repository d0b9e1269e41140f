#include "plgWidgety.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>

#include "plgAplikace.h"
#include "ui/ObModal.h"

namespace {

// Read-only edits show the button-face colour, editable ones the window colour.
void NastavBarvu(QWidget* w, bool readOnly) {
  QPalette p = w->palette();
  // The editable colour comes from the application palette, because the widget's own may still
  // hold the read-only colour of an earlier call.
  p.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
  w->setPalette(p);
}

QMessageBox::StandardButtons QtTlacitka(TMsgDlgButtons t) {
  QMessageBox::StandardButtons b;
  if (t & mbYes) b |= QMessageBox::Yes;
  if (t & mbNo) b |= QMessageBox::No;
  if (t & mbOK) b |= QMessageBox::Ok;
  if (t & mbCancel) b |= QMessageBox::Cancel;
  if (t & mbAbort) b |= QMessageBox::Abort;
  if (t & mbRetry) b |= QMessageBox::Retry;
  if (t & mbIgnore) b |= QMessageBox::Ignore;
  return b;
}

// A result that is none of these buttons gives mrNone, so a caller testing for mrYes takes it as
// not confirmed.
int ModalniVysledek(int tlacitko) {
  switch (tlacitko) {
    case QMessageBox::Yes:
      return mrYes;
    case QMessageBox::No:
      return mrNo;
    case QMessageBox::Ok:
      return mrOk;
    case QMessageBox::Cancel:
      return mrCancel;
    case QMessageBox::Abort:
      return mrAbort;
    case QMessageBox::Retry:
      return mrRetry;
    case QMessageBox::Ignore:
      return mrIgnore;
    default:
      return mrNone;
  }
}

}  // namespace

int ShowMessageDialog(const std::string& zprava, TMsgDlgType typ, TMsgDlgButtons tlacitka) {
  static const struct {
    const char* slovo;
    QMessageBox::Icon ikona;
  } druhy[] = {{"Upozornění", QMessageBox::Warning},
               {"Chyba", QMessageBox::Critical},
               {"Informace", QMessageBox::Information},
               {"Potvrzení", QMessageBox::Question},
               {"", QMessageBox::NoIcon}};
  // The table follows the order of TMsgDlgType, so mtError (1) picks "Chyba"; a value outside the
  // enum falls back to the last row, with no word and no icon.
  const auto& druh = druhy[typ >= mtWarning && typ <= mtCustom ? typ : mtCustom];
  QString titulek = QApplication::applicationDisplayName().trimmed();
  const QString slovo = QString::fromUtf8(druh.slovo);
  if (!titulek.isEmpty() && !slovo.isEmpty()) titulek += " - ";
  titulek += slovo;

  QMessageBox box(druh.ikona, titulek, QString::fromStdString(zprava), QtTlacitka(tlacitka),
                  Aplikace().HlavniOkno);
  box.setObjectName("MessageDialog");
  // button() returns null for a button that was not asked for, hence the tests.
  if (auto* b = box.button(QMessageBox::Yes)) b->setText("&Ano");
  if (auto* b = box.button(QMessageBox::No)) b->setText("&Ne");
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText("&Storno");
  return ModalniVysledek(obui::execModal(box));
}

void SetControlReadOnly(QWidget* control, bool readOnly) {
  if (!control) return;
  // QDateTimeEdit inherits from QAbstractSpinBox, so it is tested before the spin box branch;
  // there it would stay enabled.
  if (auto* datum = qobject_cast<QDateTimeEdit*>(control)) {
    datum->setEnabled(!readOnly);
    NastavBarvu(datum, readOnly);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setReadOnly(readOnly);
    NastavBarvu(edit, readOnly);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    memo->setReadOnly(readOnly);
    NastavBarvu(memo, readOnly);
  } else if (auto* memo2 = qobject_cast<QTextEdit*>(control)) {
    memo2->setReadOnly(readOnly);
    NastavBarvu(memo2, readOnly);
  } else if (auto* kalkulacka = qobject_cast<QAbstractSpinBox*>(control)) {
    kalkulacka->setReadOnly(readOnly);
  } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
    // A combo edit: the text is locked, and so is the choice from its list.
    combo->lineEdit()->setReadOnly(readOnly);
    combo->setEnabled(!readOnly);
    NastavBarvu(combo, readOnly);
  } else {
    // Host-styled edits declare a "readOnly" property; anything else is switched off.
    const int i = control->metaObject()->indexOfProperty("readOnly");
    // The index is -1 when the property does not exist. Buttons and combos without text editing
    // end in the branch that disables them.
    if (i >= 0 && control->metaObject()->property(i).isWritable()) {
      control->setProperty("readOnly", readOnly);
      NastavBarvu(control, readOnly);
    } else {
      control->setEnabled(!readOnly);
    }
  }
}

void SetProgressPosition(QProgressBar* bar, int pozice) {
  if (!bar) return;
  const int min = bar->minimum();
  const int max = bar->maximum();
  pozice = std::clamp(pozice, min, max);
  if (pozice == bar->value()) return;
  if (pozice > bar->value()) {
    // One step beyond and back draws the bar at once instead of letting it grow.
    if (pozice == max) {
      // QProgressBar ignores a value above its maximum, so the maximum goes up first. With a range
      // of 0 to 100 and target 100 the bar goes to 101 and back to 100, then the maximum returns
      // to 100; lowering it before the value would reset the bar.
      bar->setMaximum(max + 1);
      bar->setValue(pozice + 1);
      bar->setValue(pozice);
      bar->setMaximum(max);
    } else {
      bar->setValue(pozice + 1);
      bar->setValue(pozice);
    }
  } else {
    bar->setValue(pozice);
  }
}

void RepaintAllForms() {
  if (!qApp) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
}

void PosunBezPrekresleni(QProgressBar* bar, int pozice) {
  // The bar draws itself at once when its value changes enough to show; with its updates off it only
  // asks to be drawn again (when they are turned back on), with the next pending events.
  const bool kresli = bar->updatesEnabled();
  bar->setUpdatesEnabled(false);
  bar->setValue(pozice);
  if (kresli) bar->setUpdatesEnabled(true);
}

bool JeVidet(const QWidget* w) {
  return w && w->isVisible() && w->window()->updatesEnabled() &&
         !w->window()->testAttribute(Qt::WA_DontShowOnScreen) && obui::hasDisplay();
}

void NeukazovatNikomu(QWidget* okno) {
  okno->setAttribute(Qt::WA_DontShowOnScreen);
  okno->setUpdatesEnabled(false);
}

bool TTempoObnovy::Ted() {
  if (FOd.isValid() && FOd.elapsed() < FMs) return false;
  FOd.start();
  return true;
}
