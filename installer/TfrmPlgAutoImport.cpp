/*
 * Offers the new import files as check boxes and has the chosen ones processed. The constructor
 * reads from the import object which of the three kinds have something new and sets the boxes
 * accordingly. ShowModalEx runs the form, and the OK button hands the choice back to the same
 * import object. An error raised there is stored, closes the form and is thrown again from
 * ShowModalEx, so it does not pass through Qt's event loop.
 */
#include "TfrmPlgAutoImport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "plgFormat.h"
#include "plgObrazky32.h"
#include "ui/ObModal.h"

namespace {
QString qs(const std::string& s) {
  return QString::fromStdString(s);
}
}  // namespace

TfrmPlgAutoImport::TfrmPlgAutoImport(TplgAutoImport& import, QWidget* aOwner)
    : TfrmPlgPredek(aOwner), FImport(import) {
  setObjectName("TfrmPlgAutoImport");
  const std::string verejne = import.Konfigurace().GetPluginVerejneJmeno();
  setWindowTitle(qs(Format("Import - plugin %s", {verejne})));

  auto* hlavni = new QVBoxLayout(this);
  // The database-change symbol is painted at 16, 1; the texts begin to its right.
  hlavni->setContentsMargins(60, 8, 12, 10);
  // The message separates its lines with '\r', while the label breaks them at '\n'.
  lInfo = new QLabel(qs(Format(Hlaska(48), {verejne})).replace('\r', '\n'), this);
  lInfo->setObjectName("lInfo");
  lInfo->setWordWrap(true);
  lInfo->setMinimumWidth(380);
  hlavni->addWidget(lInfo);
  hlavni->addSpacing(6);
  chbTiskForm = new QCheckBox(qs(Hlaska(45)), this);
  chbTiskForm->setObjectName("chbTiskForm");
  chbFiltry = new QCheckBox(qs(Hlaska(46)), this);
  chbFiltry->setObjectName("chbFiltry");
  chbOpisy = new QCheckBox(qs(Hlaska(47)), this);
  chbOpisy->setObjectName("chbOpisy");
  // The order is a contract: position i here pairs with Nove()[i], and bOKClick passes its three
  // flags in the same order.
  QCheckBox* const boxy[] = {chbTiskForm, chbFiltry, chbOpisy};
  for (std::size_t i = 0; i < 3; ++i) {
    QCheckBox* c = boxy[i];
    const auto& novy = import.Nove()[i];
    // A kind with nothing new stays visible but disabled and unchecked.
    c->setEnabled(bool(novy));
    c->setChecked(bool(novy));
    if (novy) c->setToolTip(qs(novy->Soubor));
    hlavni->addWidget(c);
  }
  hlavni->addStretch(1);

  auto* spodek = new QHBoxLayout;
  spodek->addStretch(1);
  bOK = new QPushButton(qs(Hlaska(1)), this);
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bStorno = new QPushButton(qs(Hlaska(2)), this);
  bStorno->setObjectName("bStorno");
  for (auto* b : {bOK, bStorno}) {
    b->setFixedSize(75, 25);
    spodek->addWidget(b);
  }
  hlavni->addLayout(spodek);

  connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  connect(bStorno, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmPlgAutoImport::ShowModalEx() {
  // With nothing new the form is not shown, and the caller gets the same result as after a cancel.
  if (!FImport.NecoNoveho()) return QDialog::Rejected;
  Priprav();
  const int vysledek = obui::execModal(*this);
  // The stored error is cleared as it is thrown, so a later call does not raise it again.
  if (FChyba) std::rethrow_exception(std::exchange(FChyba, nullptr));
  return vysledek;
}

void TfrmPlgAutoImport::bOKClick() {
  // An error of the host closes the form and reaches the installation once the modal loop has ended.
  try {
    FImport.Zpracuj({chbTiskForm->isEnabled() && chbTiskForm->isChecked(),
                     chbFiltry->isEnabled() && chbFiltry->isChecked(),
                     chbOpisy->isEnabled() && chbOpisy->isChecked()});
  } catch (...) {
    FChyba = std::current_exception();
    // Ends the modal loop, after which ShowModalEx finds the stored error.
    reject();
    return;
  }
  accept();
}

void TfrmPlgAutoImport::showEvent(QShowEvent* e) {
  TfrmPlgPredek::showEvent(e);
  raise();
  activateWindow();
}

void TfrmPlgAutoImport::paintEvent(QPaintEvent* e) {
  TfrmPlgPredek::paintEvent(e);
  QPainter p(this);
  // Painted after the base class so that its drawing does not cover the symbol; the layout's left
  // margin of 60 keeps the widgets out of this area.
  p.drawPixmap(16, 1, SymbolZmenyDatabaze32());
}
