#include "TsqAlterForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <map>

#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKonfig.h"
#include "plgKontext.h"
#include "plgSqlLiteraly.h"
#include "plgVerze.h"
#include "plgWidgety.h"
#include "ui/ObModal.h"

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

//! A small round symbol with a letter, one colour per kind of node.
QIcon symbol(TSymbolRevize s, int velikost = 16) {
  struct TVzhled {
    const char* Pismeno;
    QColor Barva;
  };
  static const TVzhled vzhled[] = {
      {"D", QColor(0x1F, 0x4E, 0x9A)}, {"T", QColor(0x2E, 0x7D, 0x32)}, {"a", QColor(0x55, 0x8B, 0x2F)},
      {"t", QColor(0x8E, 0x24, 0xAA)}, {"»", QColor(0xF5, 0x82, 0x2B)}, {"P", QColor(0xB7, 0x1C, 0x1C)},
      {"i", QColor(0x02, 0x77, 0xBD)}, {"V", QColor(0x00, 0x69, 0x5C)}, {"S", QColor(0x45, 0x5A, 0x64)},
      {"F", QColor(0x6D, 0x4C, 0x41)}, {"H", QColor(0x5D, 0x40, 0x37)}, {"p", QColor(0x28, 0x35, 0x93)}};
  // Every form shows the same few pictures: each is drawn once and then taken from Qt's pixmap cache.
  const QString klic = QStringLiteral("TsqAlterForm/symbol/%1/%2").arg(int(s)).arg(velikost);
  QPixmap ulozeny;
  if (QPixmapCache::find(klic, &ulozeny)) return QIcon(ulozeny);
  const TVzhled& v = vzhled[s];
  QPixmap pix(velikost, velikost);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(v.Barva);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0.5, 0.5, velikost - 1, velikost - 1), velikost / 4.0, velikost / 4.0);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(velikost * 2 / 3);
  p.setFont(f);
  p.drawText(QRect(0, 0, velikost, velikost), Qt::AlignCenter, QString::fromUtf8(v.Pismeno));
  p.end();
  QPixmapCache::insert(klic, pix);
  return QIcon(pix);
}

QLabel* tucny(const QString& text, QWidget* rodic) {
  auto* l = new QLabel(text, rodic);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setWordWrap(true);
  return l;
}

}  // namespace

TsqAlterForm::TsqAlterForm(QWidget* aOwner, const TOrbeno& H, TRevize& davka, bool ticha,
                           TSouhrnInstalace* souhrn)
    : TfrmPlgPredek(aOwner), FOrbeno(H), FDavka(davka), FTicha(ticha), FSouhrn(souhrn) {
  setObjectName("TsqAlterForm");
  setWindowTitle(q(Hlaska(39)));
  // Tells whoever drives the form (a host printing a plan) that its statements run on every installation.
  setProperty("alwaysRewritten", davka.Registrace);
  resize(640, 520);

  // The texts break their lines with carriage returns, as the host's messages do.
  lHorni = new QLabel(q(davka.Text.empty() ? Hlaska(36) : davka.Text).replace('\r', '\n'), this);
  lHorni->setObjectName("lHorni");
  lHorni->setWordWrap(true);
  lHorni->setMinimumHeight(26);

  VytvorStrom();
  NaplnStrom(davka);
  lOtazka = tucny(q(Hlaska(40)), this);
  lOtazka->setObjectName("lOtazka");

  VytvorZalohuAPrubeh();
  VytvorTlacitka();
  Rozvrhni();
  Propoj();
  // Nobody unchecks a line in silent mode; the marks show what runs.
  if (ticha) ZobrazZaskrtavani();
  // Without a display nobody sees a silent review: it runs as shown, and paints nothing.
  if (ticha && !obui::hasDisplay()) NeukazovatNikomu(this);
  Priprav();
}

// The tree of changes, two columns wide, with its show-SQL command.
void TsqAlterForm::VytvorStrom() {
  tvZmeny = new QTreeWidget(this);
  tvZmeny->setObjectName("tvZmeny");
  tvZmeny->setColumnCount(2);
  tvZmeny->setHeaderHidden(true);
  // Every line is one line of text beside a 16-pixel symbol: the first line's height is every line's.
  tvZmeny->setUniformRowHeights(true);
  tvZmeny->header()->setStretchLastSection(false);
  tvZmeny->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tvZmeny->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  tvZmeny->setContextMenuPolicy(Qt::ActionsContextMenu);
  aUkazSQL = new QAction(q(Hlaska(44)), tvZmeny);
  aUkazSQL->setObjectName("aUkazSQL");
  tvZmeny->addAction(aUkazSQL);
}

// One tree node for each node of the model of `davka`.
void TsqAlterForm::NaplnStrom(const TRevize& davka) {
  FModel = StromRevize(davka, Konfigurace().FPluginSystemoveJmeno);
  // One picture of each kind serves every node of that kind.
  std::map<TSymbolRevize, QIcon> symboly;
  for (const TUzelRevize& u : FModel) {
    QTreeWidgetItem* it =
        u.Rodic < 0 ? new QTreeWidgetItem(tvZmeny) : new QTreeWidgetItem(FPolozky.at(u.Rodic));
    it->setText(0, q(u.Text));
    auto [kde, nove] = symboly.try_emplace(u.Symbol);
    if (nove) kde->second = symbol(u.Symbol);
    it->setIcon(0, kde->second);
    if (u.Tucne) {
      QFont f = it->font(0);
      f.setBold(true);
      it->setFont(0, f);
    }
    // A change that destroys values says how many rows hold them, in red beside the line.
    if (u.Ztrata > 0) {
      it->setText(1, q(Format("%d řádků s hodnotami", {u.Ztrata})));
      it->setForeground(1, QColor(0xC6, 0x28, 0x28));
      it->setForeground(0, QColor(0xC6, 0x28, 0x28));
    }
    // What the database holds beside a changed definition is the server's text: shown, never run.
    if (u.Zmena && !u.Zmena->Ukazka.empty()) it->setToolTip(0, q(u.Zmena->Ukazka));
    FPolozky.push_back(it);
  }
  for (std::size_t i = 0; i < FModel.size(); ++i)
    if (FModel[i].Rozbalit) FPolozky[i]->setExpanded(true);
  connect(tvZmeny, &QTreeWidget::currentItemChanged, this, [this] { PovolUkazSQL(); });
  PovolUkazSQL();
}

// The backup offer and, stacked behind it, the progress of the run.
void TsqAlterForm::VytvorZalohuAPrubeh() {
  // The backup panel covers the progress bar and the statement memo until the script runs.
  pZaloha = new QWidget(this);
  pZaloha->setObjectName("pZaloha");
  lZaloha = tucny(q(Hlaska(41)), pZaloha);
  lZaloha->setObjectName("lZaloha");
  bZalohovani = new QPushButton(q(Hlaska(42)), pZaloha);
  bZalohovani->setObjectName("bZalohovani");
  auto* zaloha = new QHBoxLayout(pZaloha);
  zaloha->setContentsMargins(0, 0, 0, 0);
  zaloha->addWidget(lZaloha, 1);
  zaloha->addWidget(bZalohovani);
  auto* beh = new QWidget(this);
  pbPrubeh = new QProgressBar(beh);
  pbPrubeh->setObjectName("pbPrubeh");
  pbPrubeh->setMinimum(0);
  pbPrubeh->setMaximum(1);
  pbPrubeh->setValue(0);
  mPrikaz = new QPlainTextEdit(beh);
  mPrikaz->setObjectName("mPrikaz");
  mPrikaz->setReadOnly(true);
  mPrikaz->setMaximumHeight(72);
  auto* behLayout = new QVBoxLayout(beh);
  behLayout->setContentsMargins(0, 0, 0, 0);
  behLayout->addWidget(pbPrubeh);
  behLayout->addWidget(mPrikaz);
  FPrekryv = new QStackedLayout;
  FPrekryv->addWidget(pZaloha);
  FPrekryv->addWidget(beh);
  FPrekryv->setCurrentWidget(pZaloha);
}

// The version, the buttons and the hint how to leave single lines out.
void TsqAlterForm::VytvorTlacitka() {
  lVerze = new QLabel(q(TextVerze(5)), this);
  lVerze->setObjectName("lVerze");
  bOdznacVse = new QPushButton(QStringLiteral("Odznač vše"), this);
  bOdznacVse->setObjectName("bOdznacVse");
  bOdznacVse->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  bOdznacVse->hide();
  bOdznacVse->setEnabled(false);
  // "Provést" and "Storno" are reached with Alt+P and Alt+S, as "Zálohování..." with Alt+Z.
  bProvest = new QPushButton("&" + q(Hlaska(43)), this);
  bProvest->setObjectName("bProvest");
  bProvest->setDefault(true);
  bStorno = new QPushButton("&" + q(Hlaska(2)), this);
  bStorno->setObjectName("bStorno");
  lNapoveda = new QLabel(q(Hlaska(176)), this);
  lNapoveda->setObjectName("lNapoveda");
  lNapoveda->setStyleSheet("color: gray;");
}

// The labels, the tree, the stack and the buttons, top to bottom.
void TsqAlterForm::Rozvrhni() {
  // The database-change symbol is painted at 16, 1; the upper label starts beside it.
  auto* horni = new QHBoxLayout;
  horni->addSpacing(16 + 32 + 8 - 8);
  horni->addWidget(lHorni, 1);
  auto* tlacitka = new QHBoxLayout;
  tlacitka->addWidget(lVerze);
  tlacitka->addStretch(1);
  tlacitka->addWidget(bOdznacVse);
  tlacitka->addWidget(bProvest);
  tlacitka->addWidget(bStorno);
  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(8, 8, 8, 8);
  hlavni->addLayout(horni);
  hlavni->addWidget(tvZmeny, 1);
  hlavni->addWidget(lNapoveda);
  hlavni->addLayout(FPrekryv);
  hlavni->addWidget(lOtazka);
  hlavni->addLayout(tlacitka);
}

// The buttons, the show-SQL command and the form's shortcuts.
void TsqAlterForm::Propoj() {
  // A host error in a command of the form is shown by the host, as every error inside a form is.
  auto hlas = [this](const std::function<void()>& akce) {
    return [this, akce] {
      try {
        akce();
      } catch (const std::exception& e) {
        try {
          FOrbeno.Chyba(HlaskaZCisla(e.what()));
        } catch (...) {
        }
      }
    };
  };
  connect(bZalohovani, &QPushButton::clicked, this, hlas([this] { bZalohovaniClick(); }));
  connect(aUkazSQL, &QAction::triggered, this, hlas([this] { UkazSQL(); }));
  connect(bOdznacVse, &QPushButton::clicked, this, [this] { OdznacVse(); });
  connect(bProvest, &QPushButton::clicked, this, [this] { bProvestClick(); });
  connect(bStorno, &QPushButton::clicked, this, [this] { reject(); });
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this), &QShortcut::activated, this,
          [this] { ZobrazZaskrtavani(); });
  // Alt+B is taken by the form and does nothing.
  new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this);
}

int TsqAlterForm::Ukaz() {
  // Silent mode is its own driver: the form presses execute when it is shown and closes when done.
  if (FTicha) return exec();
  return obui::execModal(*this);
}

// The flag lets only the first showing start the script. The zero timer puts the start off until
// the event loop of exec runs; a direct call would finish the dialog before that loop exists.
void TsqAlterForm::showEvent(QShowEvent* e) {
  TfrmPlgPredek::showEvent(e);
  if (FTicha && !FByloOnActivate) {
    FByloOnActivate = true;
    QTimer::singleShot(0, this, [this] { bProvestClick(); });
  }
}

void TsqAlterForm::paintEvent(QPaintEvent* e) {
  TfrmPlgPredek::paintEvent(e);
  QPainter p(this);
  if (FSymbolDatabaze.isNull()) FSymbolDatabaze = symbol(srDatabaze, 32).pixmap(32, 32);
  p.drawPixmap(16, 1, FSymbolDatabaze);
}

void TsqAlterForm::PovolUkazSQL() {
  const QTreeWidgetItem* it = tvZmeny->currentItem();
  bool s = false;
  for (std::size_t i = 0; i < FPolozky.size(); ++i)
    if (FPolozky[i] == it)
      s = FModel[i].Zmena && !(FModel[i].Zmena->Prikazy.empty() && FModel[i].Zmena->Ukazka.empty());
  aUkazSQL->setEnabled(s);
}

void TsqAlterForm::UkazSQL() {
  const QTreeWidgetItem* it = tvZmeny->currentItem();
  for (std::size_t i = 0; i < FPolozky.size(); ++i) {
    if (FPolozky[i] != it || !FModel[i].Zmena) continue;
    // A line that notes what the database holds shows the server's text; it has no statement to run.
    std::string text = FModel[i].Zmena->Ukazka;
    for (const std::string& p : FModel[i].Zmena->Prikazy) text += (text.empty() ? "" : "\r") + p;
    if (!text.empty()) FOrbeno.Informace(text);
  }
}

// Can be called again: marks are set only the first time, so a repeated call keeps what the person
// unchecked and just opens the branches and scrolls.
void TsqAlterForm::ZobrazZaskrtavani() {
  if (FBezi) return;
  QTreeWidgetItem* vybrany = tvZmeny->currentItem();
  bool nejaky = false;
  for (std::size_t i = 0; i < FModel.size(); ++i) {
    if (!FModel[i].Zmena) continue;
    nejaky = true;
    QTreeWidgetItem* it = FPolozky[i];
    // Giving an item a check state is what makes its box appear, so nodes without a change stay
    // without one.
    if (!FZaskrtavani) it->setCheckState(0, Qt::Checked);
    for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
  }
  FZaskrtavani = true;
  if (vybrany) tvZmeny->scrollToItem(vybrany);
  bOdznacVse->setVisible(nejaky);
  bOdznacVse->setEnabled(nejaky);
}

// Without this guard the call would create unchecked boxes that bProvestClick then ignores, as it
// reads the marks only when FZaskrtavani is set.
void TsqAlterForm::OdznacVse() {
  if (!FZaskrtavani) return;
  for (std::size_t i = 0; i < FModel.size(); ++i)
    if (FModel[i].Zmena) FPolozky[i]->setCheckState(0, Qt::Unchecked);
}

// The name is asked of the connection itself, and an empty result gives an empty name in the
// filter. Errors pass to the wrapper made in the constructor.
void TsqAlterForm::bZalohovaniClick() {
  TObQuery dotaz = FOrbeno.OtevriSQL("SELECT DB_NAME()");
  const std::string db = dotaz.Konec() ? std::string() : dotaz.Hodnota(0).toUtf8();
  FOrbeno.OtevriPrehled(138, Format("#TabZalohy.database_name=%s", {SqlNStr(db)}));
}

void TsqAlterForm::bProvestClick() {
  if (FBezi || !bProvest->isEnabled()) return;
  tvZmeny->setEnabled(false);
  for (QPushButton* b : {bZalohovani, bOdznacVse, bProvest, bStorno}) b->setEnabled(false);
  FPrekryv->setCurrentIndex(1);
  FBezi = true;
  FDavka.Odskrtnute.clear();
  if (FZaskrtavani)
    for (std::size_t i = 0; i < FModel.size(); ++i)
      if (FModel[i].Zmena && FPolozky[i]->checkState(0) != Qt::Checked)
        FDavka.Odskrtnute.push_back(FModel[i].Zmena);
  const std::vector<std::string> skript = SkriptKeSpusteni(FDavka);
  if (FSouhrn) FSouhrn->Neoznacene += static_cast<int>(FDavka.Skript.size() - skript.size());
  pbPrubeh->setMaximum(std::max<int>(1, static_cast<int>(skript.size())));
  pbPrubeh->setValue(0);
  // The bar keeps the place of the running statement; the bar and the statement are drawn, and pending
  // events go through, at most every 20 ms, and only a form a person can see shows the statement.
  TTempoObnovy tempo;
  for (std::size_t i = 0; i < skript.size(); ++i) {
    PosunBezPrekresleni(pbPrubeh, static_cast<int>(i + 1));
    if (tempo.Ted()) {
      if (JeVidet(this)) mPrikaz->setPlainText(q(skript[i]));
      ZpracujUdalosti();
    }
    try {
      FOrbeno.SpustSQL(skript[i]);
    } catch (const std::exception& e) {
      // The run stops here: the person sees the host's error and can only cancel.
      mPrikaz->setPlainText(q(skript[i]));
      FBezi = false;
      FChyba = e.what();
      FChybnyPrikaz = {static_cast<int>(i + 1), static_cast<int>(skript.size()), skript[i]};
      tvZmeny->setEnabled(true);
      bStorno->setEnabled(true);
      if (FTicha) {
        reject();
        return;
      }
      try {
        FOrbeno.Chyba(HlaskaZCisla(FChyba));
      } catch (...) {
        // The failed statement is the error to act on; the host's trouble showing it changes nothing.
      }
      return;
    }
    if (FSouhrn) {
      ++FSouhrn->Prikazy;
      if (!FDavka.Registrace) {
        Zapocitej(FSouhrn->Objekty, skript[i]);
      } else {
        // A comment alone (a group title) writes nothing.
        TPocetObjektu p;
        Zapocitej(p, skript[i]);
        if (p.Vytvoreno + p.Zmeneno + p.Odstraneno + p.Ostatni > 0) ++FSouhrn->Registrace;
      }
    }
  }
  // Every statement ran: the bar is full and the memo empty.
  if (!mPrikaz->toPlainText().isEmpty()) mPrikaz->clear();
  FBezi = false;
  tvZmeny->setEnabled(true);
  bStorno->setEnabled(true);
  done(QDialog::Accepted);
}

// Cancel and Escape both end here, while the window's own close button arrives through closeEvent,
// so each needs the test of FBezi.
void TsqAlterForm::reject() {
  if (FBezi) return;
  TfrmPlgPredek::reject();
}

void TsqAlterForm::closeEvent(QCloseEvent* e) {
  if (FBezi) {
    e->ignore();
    return;
  }
  TfrmPlgPredek::closeEvent(e);
}

bool TRevizeFormularem::Proved(const TOrbeno& H, TRevize& davka) {
  TsqAlterForm f(FVlastnik, H, davka, FTicha, FSouhrn);
  const bool ok = f.Ukaz() == QDialog::Accepted;
  FChyba = f.Chyba();
  FChybnyPrikaz = f.ChybnyPrikaz();
  return ok;
}
