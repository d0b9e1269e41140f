#include "plgDotazy.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "plgFormat.h"
#include "plgHlasky.h"
#include "ui/ObModal.h"

TfrmDotazPredek::TfrmDotazPredek(TOrbeno aOrbeno, int sirka, int vyska)
    : TfrmPlgPredek_Vorkan(nullptr, std::move(aOrbeno)) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle("xxxx");
  setFixedSize(sirka, vyska);

  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(6, 6, 6, 6);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  PageControl1->addTab(TabSheet1, "Parametry");
  hlavni->addWidget(PageControl1, 1);

  hlavni->addLayout(SpodniRadek(bOK, bStorno));

  connect(bOK, &QPushButton::clicked, this, [this] {
    Obsluz([this] {
      if (Validace(bOK) && KontrolaVstupu()) accept();
    });
  });
  connect(bStorno, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDotazPredek::NastavTitulek(const std::string& aCapt) {
  const QString t = QString::fromStdString(aCapt);
  setWindowTitle(t);
  PageControl1->setTabText(0, t);
}

bool TfrmDotazPredek::Zobraz() {
  Priprav();
  return obui::execModal(*this) == QDialog::Accepted;
}

TfrmDotazCisloForm::TfrmDotazCisloForm(TOrbeno aOrbeno) : TfrmDotazPredek(std::move(aOrbeno), 409, 179) {
  setObjectName("TfrmDotazCisloForm");
  auto* l = new QVBoxLayout(TabSheet1);
  lbl1 = new QLabel(TabSheet1);
  lbl1->setObjectName("lbl1");
  rxclcdthMnozstvi = new TCisloEdit(TabSheet1);
  rxclcdthMnozstvi->setObjectName("rxclcdthMnozstvi");
  rxclcdthMnozstvi->setRange(-1e15, 1e15);
  lbl1->setBuddy(rxclcdthMnozstvi);
  l->addWidget(lbl1);
  l->addWidget(rxclcdthMnozstvi);
  l->addStretch(1);
}

bool TfrmDotazCisloForm::go(const TOrbeno& aOrbeno, const std::string& aCapt, const std::string& aPrompt,
                            double& aMnoz) {
  auto f = std::make_unique<TfrmDotazCisloForm>(aOrbeno);
  f->NastavTitulek(aCapt);
  f->lbl1->setText(QString::fromStdString(aPrompt));
  f->rxclcdthMnozstvi->setValue(std::isfinite(aMnoz) ? aMnoz : 0);
  // What is shown is the value with its decimals; one the user left alone goes back exactly as it came.
  const double ukazano = f->rxclcdthMnozstvi->value();
  if (!f->Zobraz()) return false;
  if (f->rxclcdthMnozstvi->value() != ukazano || !std::isfinite(aMnoz)) aMnoz = f->rxclcdthMnozstvi->value();
  return true;
}

TfrmDotazStringForm::TfrmDotazStringForm(TOrbeno aOrbeno) : TfrmDotazPredek(std::move(aOrbeno), 409, 179) {
  setObjectName("TfrmDotazStringForm");
  auto* l = new QVBoxLayout(TabSheet1);
  lbl1 = new QLabel(TabSheet1);
  lbl1->setObjectName("lbl1");
  Edit1 = new QLineEdit(TabSheet1);
  Edit1->setObjectName("Edit1");
  lbl1->setBuddy(Edit1);
  l->addWidget(lbl1);
  l->addWidget(Edit1);
  l->addStretch(1);
}

bool TfrmDotazStringForm::go(const TOrbeno& aOrbeno, const std::string& aCapt, const std::string& aPrompt,
                             std::string& aStr, int aMaxSize) {
  auto f = std::make_unique<TfrmDotazStringForm>(aOrbeno);
  f->NastavTitulek(aCapt);
  f->lbl1->setText(QString::fromStdString(aPrompt));
  const QString text = QString::fromStdString(aStr);
  // The limit holds what the user types; a longer initial value is shown whole, never cut.
  f->FMaxSize = aMaxSize;
  if (aMaxSize > 0) f->Edit1->setMaxLength(std::max<int>(aMaxSize, int(text.size())));
  f->Edit1->setText(text);
  if (!f->Zobraz()) return false;
  aStr = f->Edit1->text().toStdString();
  return true;
}

bool TfrmDotazStringForm::KontrolaVstupu() {
  // Characters as the user counts them, not UTF-16 units.
  if (FMaxSize <= 0 || Edit1->text().toUcs4().size() <= FMaxSize) return true;
  QString popisek = lbl1->text();
  popisek.remove('&');
  popisek.remove(':');
  Orbeno.Informace(Format("%s \001%s\001 !", {Hlaska(4), popisek.trimmed().toStdString()}));
  Edit1->setFocus();
  return false;
}

TfrmDotazBitForm::TfrmDotazBitForm(TOrbeno aOrbeno)
    : TfrmDotazPredek(std::move(aOrbeno), kSirka - 6, kVyska - 29) {
  setObjectName("TfrmDotazBitForm");
  auto* l = new QVBoxLayout(TabSheet1);
  chkCheck = new QCheckBox(TabSheet1);
  chkCheck->setObjectName("chkCheck");
  l->addWidget(chkCheck);
  l->addStretch(1);
}

void TfrmDotazBitForm::showEvent(QShowEvent* e) {
  TfrmDotazPredek::showEvent(e);
  // The outer size is what holds: the client area is what the frame of this platform leaves of it.
  const QSize ram = frameGeometry().size() - size();
  setFixedSize(kSirka - ram.width(), kVyska - ram.height());
}

bool TfrmDotazBitForm::go(const TOrbeno& aOrbeno, const std::string& aCapt, const std::string& aPrompt,
                          bool& aBool) {
  auto f = std::make_unique<TfrmDotazBitForm>(aOrbeno);
  f->NastavTitulek(aCapt);
  f->chkCheck->setText(QString::fromStdString(aPrompt));
  // The caller's value is not shown, so OK without a click stores false even when `aBool` came in
  // true.
  f->chkCheck->setChecked(false);
  if (!f->Zobraz()) return false;
  aBool = f->chkCheck->isChecked();
  return true;
}
