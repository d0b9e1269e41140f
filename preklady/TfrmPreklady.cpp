#include "TfrmPreklady.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "TwsSoap12.h"
#include "plgHlasky.h"
#include "plgKonfig.h"
#include "plgNastaveniPortalu.h"
#include "plgStahovaniJazyku.h"
#include "ui/ObEvents.h"
#include "ui/ObModal.h"

namespace {

QString Q(const std::string& t) {
  return QString::fromStdString(t);
}

QFrame* Panel(QWidget* rodic, const char* jmeno) {
  auto* p = new QFrame(rodic);
  p->setObjectName(jmeno);
  return p;
}

// The answer may be as big as the largest file in base64 with its envelope around it.
constexpr std::size_t kMaxOdpoved = plgMaxVelikostSouboruJazyka / 3 * 4 + (1u << 20);

}  // namespace

// The base class is initialised before the members, so it receives aOrbeno intact before the value
// is moved into FOrbeno. Widgets made here get a parent and are freed with the form.
TfrmPreklady::TfrmPreklady(QWidget* AOwner, TOrbeno aOrbeno)
    : TfrmPlgPredek_Vorkan(AOwner, aOrbeno), FOrbeno(std::move(aOrbeno)) {
  setObjectName("TfrmPreklady");
  setWindowTitle(Q(Konfigurace().FPluginSystemoveJmeno));
  resize(480, 360);
  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(6, 6, 6, 6);

  PanelHeslo = Panel(this, "PanelHeslo");
  auto* lh = new QHBoxLayout(PanelHeslo);
  lh->setContentsMargins(0, 0, 0, 0);
  lbHeslo = new QLabel(Q(Hlaska(163) + ":"), PanelHeslo);
  lbHeslo->setObjectName("lbHeslo");
  EditHeslo = new QLineEdit(PanelHeslo);
  EditHeslo->setObjectName("EditHeslo");
  EditHeslo->setEchoMode(QLineEdit::Password);
  // Never printed in clear, also when the user chose to see it.
  EditHeslo->setProperty("secret", true);
  // Every character shows as "*".
  EditHeslo->setStyleSheet("QLineEdit { lineedit-password-character: 42; }");
  lbHeslo->setBuddy(EditHeslo);
  chbZobrazitHeslo = new QCheckBox(Q(Hlaska(164)), PanelHeslo);
  chbZobrazitHeslo->setObjectName("chbZobrazitHeslo");
  // Changes the echo mode alone; the "secret" property keeps isSecretEdit true in both states.
  connect(chbZobrazitHeslo, &QCheckBox::toggled, this, [this](bool zobrazit) {
    EditHeslo->setEchoMode(zobrazit ? QLineEdit::Normal : QLineEdit::Password);
  });
  lh->addWidget(lbHeslo);
  lh->addWidget(EditHeslo, 1);
  lh->addWidget(chbZobrazitHeslo);
  hlavni->addWidget(PanelHeslo);

  PanelCesta = Panel(this, "PanelCesta");
  auto* lc = new QVBoxLayout(PanelCesta);
  lc->setContentsMargins(0, 0, 0, 0);
  lbCesta = new QLabel(Q(Hlaska(165) + ":"), PanelCesta);
  lbCesta->setObjectName("lbCesta");
  ceCesta = new QLineEdit(PanelCesta);
  ceCesta->setObjectName("ceCesta");
  ceCestaButton =
      ceCesta->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
  ceCestaButton->setObjectName("ceCestaButton");
  ceCestaButton->setToolTip(Q(Hlaska(165)));
  connect(ceCestaButton, &QAction::triggered, this, [this] { Obsluz([this] { ceCestaButtonClick(); }); });
  lbCesta->setBuddy(ceCesta);
  lc->addWidget(lbCesta);
  lc->addWidget(ceCesta);
  hlavni->addWidget(PanelCesta);

  PanelVysledek = Panel(this, "PanelVysledek");
  auto* lv = new QVBoxLayout(PanelVysledek);
  lv->setContentsMargins(0, 0, 0, 0);
  lbVysledek = new QLabel(Q(Hlaska(166) + ":"), PanelVysledek);
  lbVysledek->setObjectName("lbVysledek");
  MemoVysledek = new QPlainTextEdit(PanelVysledek);
  MemoVysledek->setObjectName("MemoVysledek");
  MemoVysledek->setReadOnly(true);
  MemoVysledek->setLineWrapMode(QPlainTextEdit::NoWrap);
  lbVysledek->setBuddy(MemoVysledek);
  lv->addWidget(lbVysledek);
  lv->addWidget(MemoVysledek, 1);
  hlavni->addWidget(PanelVysledek, 1);

  PanelButtons = Panel(this, "PanelButtons");
  auto* lb = new QHBoxLayout(PanelButtons);
  lb->setContentsMargins(0, 0, 0, 0);
  // SpeedButtonAkce is inherited and must exist once the base constructor has run; adding it to
  // this layout makes PanelButtons its parent.
  lb->addWidget(SpeedButtonAkce);
  lb->addStretch(1);
  bOK = new QPushButton(Q(Hlaska(1)), PanelButtons);
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bStorno = new QPushButton(Q(Hlaska(2)), PanelButtons);
  bStorno->setObjectName("bStorno");
  for (auto* b : {bOK, bStorno}) {
    b->setFixedSize(75, 25);
    lb->addWidget(b);
  }
  hlavni->addWidget(PanelButtons);
  connect(bOK, &QPushButton::clicked, this, [this] { Obsluz([this] { bOKClick(); }); });
  connect(bStorno, &QPushButton::clicked, this, &QDialog::reject);

  EditHeslo->clear();
  ceCesta->clear();
  MemoVysledek->clear();
}

int TfrmPreklady::ShowModalEx(const TOrbeno& aOrbeno, TplgSmerPrenosuHlasek aSmer) {
  FOrbeno = aOrbeno;
  // Set before the form runs, because bOKClick reads it to choose the transfer.
  FSmerPrenosu = aSmer;
  PanelCesta->setVisible(FSmerPrenosu == sphDoDLL);
  Priprav();
  return obui::execModal(*this);
}

int TfrmPreklady::go(const TOrbeno& aOrbeno, TplgSmerPrenosuHlasek aSmer) {
  auto f = std::make_unique<TfrmPreklady>(nullptr, aOrbeno);
  const int r = f->ShowModalEx(aOrbeno, aSmer);
  if (!f->FChybaPrenosu.empty()) throw EPlgChyba(f->FChybaPrenosu);
  return r;
}

void TfrmPreklady::bOKClick() {
  if (EditHeslo->text().trimmed().isEmpty()) {
    FOrbeno.Chyba(Hlaska(168));
    EditHeslo->setFocus();
    return;
  }
  if (FSmerPrenosu == sphNaWeb) {
    // The plug-in's own external messages (those the host knows by a GUID) follow the core entries of the
    // table; this build has none: its own messages (the installer's closing lines) carry no GUID.
    const auto tabulka = TabulkaHlasek();
    for (std::size_t i = plgPosledniHlaskaJadra + 1u; i < tabulka.size(); ++i)
      if (tabulka[i].GUID && *tabulka[i].GUID)
        throw EPlgChyba("Odesílání vlastních hlášek pluginu na portál překladů tato verze nepodporuje.");
    PridejRadek(Hlaska(167));
  } else if (FSmerPrenosu == sphDoDLL) {
    ceCesta->setText(ceCesta->text().trimmed());
    const QString slozka = ceCesta->text();
    if (slozka.isEmpty()) {
      FOrbeno.Chyba(Hlaska(169));
      ceCesta->setFocus();
      return;
    }
    if (!QFileInfo(slozka).isDir()) {
      FOrbeno.Chyba(Hlaska(170));
      ceCesta->setFocus();
      return;
    }
    try {
      Stahni(slozka.toStdString());
      FChybaPrenosu.clear();
    } catch (const std::exception& e) {
      FChybaPrenosu = HlaskaZCisla(e.what());
      throw;
    }
  }
  bOK->hide();
  bStorno->setText(Q(Hlaska(15)));
}

void TfrmPreklady::Stahni(const std::string& slozka) {
  // The buttons wait while the transfer runs; the lines show as they come.
  struct TCekani {
    TfrmPreklady& f;
    TCekani(TfrmPreklady& f) : f(f) {
      f.bOK->setEnabled(false);
      f.bStorno->setEnabled(false);
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TCekani() {
      QApplication::restoreOverrideCursor();
      f.bOK->setEnabled(true);
      f.bStorno->setEnabled(true);
    }
  } cekani(*this);
  const TplgNastaveniPortalu nastaveni = NastaveniPortalu();
  std::unique_ptr<TwsSoap12> ws = VytvorKlientaPortalu(nastaveni, kMaxOdpoved);
  // The setting asked for clear text; the user learns what that means before the password goes.
  if (nastaveni.BezTls()) PridejRadek(VarovaniNesifrovanehoEndpointu(nastaveni));
  StahniJazykoveKnihovny(*ws, slozka, EditHeslo->text().toStdString(),
                         [this](const std::string& r) { PridejRadek(r); });
}

void TfrmPreklady::PridejRadek(const std::string& radek) {
  MemoVysledek->appendPlainText(Q(radek));
  // The download runs in the form's own thread; without this the new line would not be painted
  // until control returned to the event loop.
  obui::processPendingEvents();
}

void TfrmPreklady::ceCestaButtonClick() {
  QFileDialog d(this, Q(Hlaska(165)));
  d.setObjectName("VyberAdresare");
  d.setFileMode(QFileDialog::Directory);
  d.setOption(QFileDialog::ShowDirsOnly, true);
  // Qt's own dialog is built of child widgets, which describeDialog can list and an installed
  // driver can reach; a native one has none to find.
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  const QString zacatek = ceCesta->text().trimmed();
  if (!zacatek.isEmpty()) d.setDirectory(zacatek);
  // Cancelling leaves the typed path as it was.
  if (obui::execModal(d) != QDialog::Accepted) return;
  const QStringList vybrane = d.selectedFiles();
  if (!vybrane.isEmpty()) ceCesta->setText(QDir::toNativeSeparators(vybrane.first()));
}
