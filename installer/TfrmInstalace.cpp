#include "TfrmInstalace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "plgAplikace.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgVerze.h"
#include "plgWidgety.h"
#include "ui/ObModal.h"

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

//! The default picture: the database-change symbol in the installation's colour.
QPixmap vychoziLogo() {
  QPixmap pix(48, 48);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 2));
  p.setBrush(QColor(0xF5, 0x82, 0x2B));
  // Drawn from the bottom disc up. Each fill reaches from the middle of the disc above to the
  // middle of this one, hiding the upper half of this outline; the next disc is then drawn over
  // it.
  for (int i = 2; i >= 0; --i) {
    p.drawEllipse(QRectF(6, 8 + i * 10, 36, 12));
    if (i) p.fillRect(QRectF(7, 14 + (i - 1) * 10, 34, 10), QColor(0xF5, 0x82, 0x2B));
  }
  return pix;
}

}  // namespace

TfrmInstalace::TfrmInstalace(const TOrbeno& H, TplgKatalog& katalog, bool ticha,
                             TPluginKonfigBase& konfigurace, QWidget* aOwner)
    : TfrmPlgPredek(aOwner),
      FOrbeno(H),
      FTicha(ticha),
      FRevize(this, H, ticha, &FSouhrn),
      FInstalace(H, katalog, FRevize, ticha, konfigurace) {
  setObjectName("TfrmInstalace");
  setWindowTitle(q(Format(Hlaska(18), {konfigurace.GetPluginVerejneJmeno(), TextVerze(5)})));

  imgLogo = new QLabel(this);
  imgLogo->setObjectName("imgLogo");
  lHorni = new QLabel(q(Format(Hlaska(18), {konfigurace.GetPluginVerejneJmeno(), TextVerze(5)})), this);
  lHorni->setObjectName("lHorni");
  lKrok = new QLabel(this);
  lKrok->setObjectName("lKrok");
  lSouhrn = new QLabel(this);
  lSouhrn->setObjectName("lSouhrn");
  lSouhrn->setWordWrap(true);
  lSouhrn->hide();
  lZaver = new QLabel(this);
  lZaver->setObjectName("lZaver");
  lZaver->setWordWrap(true);
  lZaver->hide();
  pbKroky = new QProgressBar(this);
  pbKroky->setObjectName("pbKroky");
  pbKroky->setRange(0, 13);
  pbKroky->setValue(0);
  pbKroky->setTextVisible(false);
  pbKroky->setFixedWidth(320);
  // "Spustit" with Alt+S, "Storno" with Alt+T (S is taken).
  bOK = new QPushButton("&" + q(Hlaska(19)), this);
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bStorno = new QPushButton(q(Hlaska(2)).insert(1, '&'), this);
  bStorno->setObjectName("bStorno");

  auto* tlacitka = new QHBoxLayout;
  tlacitka->addStretch(1);
  tlacitka->addWidget(bOK);
  tlacitka->addWidget(bStorno);
  auto* hlavni = new QVBoxLayout(this);
  hlavni->addWidget(imgLogo, 0, Qt::AlignHCenter);
  hlavni->addWidget(lHorni, 0, Qt::AlignHCenter);
  hlavni->addWidget(pbKroky, 0, Qt::AlignHCenter);
  hlavni->addWidget(lKrok);
  hlavni->addWidget(lSouhrn);
  hlavni->addWidget(lZaver);
  hlavni->addLayout(tlacitka);

  connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
  connect(bStorno, &QPushButton::clicked, this, [this] { reject(); });
  FInstalace.Prubeh = [this](const std::string& text, int pozice, int maximum) {
    // Both are drawn when pending events next go through, as the step goes on.
    lKrok->setText(q(text));
    pbKroky->setMaximum(maximum);
    PosunBezPrekresleni(pbKroky, pozice);
  };
  NastavVzhled(konfigurace);
  // Without a display nobody sees a silent installation: the dialog runs as shown, and paints nothing.
  if (ticha && !obui::hasDisplay()) NeukazovatNikomu(this);
  Priprav();
}

QString TfrmInstalace::NahradniPismo() {
  return QFontDatabase::families().contains(QStringLiteral("Microsoft Sans Serif"))
             ? QStringLiteral("Microsoft Sans Serif")
             : QStringLiteral("Tahoma");
}

void TfrmInstalace::NastavVzhled(TPluginKonfigBase& konfigurace) {
  const QImage logo = konfigurace.LogoPluginu();
  imgLogo->setPixmap(logo.isNull() ? vychoziLogo() : QPixmap::fromImage(logo));
  std::uint32_t barva = 0xF5822B;
  if (konfigurace.BarvaPrubehu() != 0xFFFFFF) barva = konfigurace.BarvaPrubehu() & 0xFFFFFF;
  pbKroky->setStyleSheet(
      QString("QProgressBar::chunk { background-color: #%1; }").arg(barva, 6, 16, QLatin1Char('0')));
  pbKroky->setProperty("barva", QColor::fromRgb(barva));
  // The design's font is not found on every machine; its successor, or Tahoma, looks the same.
  QString nahradni;  // looked up once, at the first font that needs it
  for (QWidget* w : std::initializer_list<QWidget*>{lHorni, lKrok, lSouhrn, lZaver, bOK, bStorno}) {
    QFont f = w->font();
    if (f.family() == QLatin1String("MS Sans Serif")) {
      if (nahradni.isEmpty()) nahradni = NahradniPismo();
      f.setFamily(nahradni);
      w->setFont(f);
    }
  }
  // Wider than the gauge when the label or the logo needs it; the height fitted and the size fixed.
  const int sirka = std::max({pbKroky->width(), lHorni->sizeHint().width(), imgLogo->sizeHint().width()});
  if (sirka > pbKroky->width()) pbKroky->setFixedWidth(sirka);
  adjustSize();
  setFixedSize(sizeHint());
}

// The steps must be registered before the dialog opens, because a silent run starts by itself once
// shown. A stored error is rethrown before the host could be closed.
int TfrmInstalace::ShowModalEx() {
  FInstalace.RegistrujKroky();
  const int vysledek = FTicha ? exec() : obui::execModal(*this);
  if (FVyjimka) std::rethrow_exception(FVyjimka);
  if (FDokonceno && !FTicha) UkonciHostitele();
  return vysledek;
}

void TfrmInstalace::showEvent(QShowEvent* e) {
  TfrmPlgPredek::showEvent(e);
  if (FTicha && !FByloOnActivate) {
    FByloOnActivate = true;
    // The zero timer lets showEvent return first, so the installation starts from the event loop.
    // The flag keeps a repeated show from starting it again.
    QTimer::singleShot(0, this, [this] { bOKClick(); });
  }
}

void TfrmInstalace::bOKClick() {
  if (FPracuji || !bOK->isEnabled()) return;
  bOK->setEnabled(false);
  bStorno->setEnabled(false);
  FPracuji = true;
  FSpusteno = true;
  FCas.start();
  try {
    FDokonceno = FInstalace.Proved();
  } catch (const std::exception& e) {
    FVyjimka = std::current_exception();
    FTextVyjimky = HlaskaZCisla(e.what());
  } catch (...) {
    FVyjimka = std::current_exception();
  }
  FSouhrn.Kroky = FInstalace.ProvedeneKroky();
  lSouhrn->setText(q(TextSouhrnu(FSouhrn, FCas.elapsed() / 1000.0)));
  lSouhrn->show();
  if (!FDokonceno) {
    // What failed, where, and what to do, in the dialog's own words.
    QStringList radky;
    for (const std::string& r : Zaver()) radky << q(r);
    lZaver->setText(radky.join('\n'));
    lZaver->show();
  }
  FPracuji = false;
  bStorno->setEnabled(true);
  if (!FTicha && obui::hasDisplay()) {
    // A person reads the summary, and after a failure what to do, before closing the dialog.
    FCeka = true;
    bOK->hide();
    bStorno->setText(q(Hlaska(15)).insert(0, '&'));
    bStorno->setDefault(true);
    bStorno->setFocus();
    return;
  }
  done(FDokonceno ? QDialog::Accepted : QDialog::Rejected);
}

std::vector<std::string> TfrmInstalace::Zaver() const {
  if (FDokonceno) return {};
  // An error that ended the installation at once stopped it in the step that was running.
  // An error that ended the installation before the first step stopped its preparation.
  std::string krok = !FInstalace.KrokChyby().empty() ? FInstalace.KrokChyby() : FInstalace.TextKroku();
  if (krok.empty()) krok = Hlaska(96);
  return ZaverNeuspechu(FSpusteno, krok, FRevize.ChybnyPrikaz(), FTextVyjimky);
}

void TfrmInstalace::reject() {
  if (FPracuji) return;
  // Closing the summary ends the dialog with the installation's outcome.
  if (FCeka) {
    done(FDokonceno ? QDialog::Accepted : QDialog::Rejected);
    return;
  }
  TfrmPlgPredek::reject();
}

void TfrmInstalace::closeEvent(QCloseEvent* e) {
  if (FPracuji) {
    e->ignore();
    return;
  }
  TfrmPlgPredek::closeEvent(e);
}

// Without a main window the application is just told to quit.
void UkonciHostitele() {
  if (QWidget* hlavni = Aplikace().HlavniOkno) hlavni->close();
  QCoreApplication::quit();
}
