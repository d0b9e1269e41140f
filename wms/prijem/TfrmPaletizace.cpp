#include "TfrmPaletizace.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "plgSqlPrikazy.h"
#include "ui/ObModal.h"

namespace {

// A list that reports every click and key after it has handled it, so that its selection is already the new
// one.
class TSeznamSKlikem : public QListWidget {
 public:
  using QListWidget::QListWidget;
  std::function<void()> PoKliku;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    QListWidget::mouseReleaseEvent(e);
    if (PoKliku) PoKliku();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    QListWidget::keyReleaseEvent(e);
    if (PoKliku) PoKliku();
  }
};

QPushButton* Tlacitko(QWidget* rodic, const char* text, const char* jmeno) {
  auto* b = new QPushButton(text, rodic);
  b->setObjectName(jmeno);
  b->setFixedSize(75, 25);
  return b;
}

}  // namespace

TfrmPaletizace::TfrmPaletizace(TOrbeno aOrbeno, long long idPolozky, bool realizovano, bool zobrazitHlasku)
    : TfrmPlgPredek_Vorkan(nullptr, std::move(aOrbeno)) {
  setObjectName("TfrmPaletizace");
  setWindowTitle("Paletizace");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // No size limit of the base's design: the dialog is maximizable.
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(684, 615);
  // The least outer size 700 x 615, less the frame of the window.
  setMinimumSize(684, 577);

  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(6, 6, 6, 6);
  lHlaska = new QLabel("V baleních je menší množství než na položkách.", this);
  lHlaska->setObjectName("lHlaska");
  QFont tucne = lHlaska->font();
  tucne.setBold(true);
  lHlaska->setFont(tucne);
  lHlaska->setStyleSheet("color: red;");
  lHlaska->setVisible(zobrazitHlasku);
  hlavni->addWidget(lHlaska);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  auto panel = [this](QLabel*& popis, QListWidget*& seznam, const char* text, const char* jmeno) {
    auto* w = new QWidget(Splitter1);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    popis = new QLabel(text, w);
    seznam = new TSeznamSKlikem(w);
    seznam->setObjectName(jmeno);
    seznam->setSelectionMode(QAbstractItemView::ExtendedSelection);
    seznam->setContextMenuPolicy(Qt::ActionsContextMenu);
    popis->setBuddy(seznam);
    l->addWidget(popis);
    l->addWidget(seznam, 1);
    Splitter1->addWidget(w);
    return l;
  };
  QVBoxLayout* levy = panel(lPalety, lbPalety, "Seznam palet", "lbPalety");
  QVBoxLayout* pravy = panel(lObsah, lbObsah, "Obsah palety", "lbObsah");
  lPalety->setObjectName("lPalety");
  lObsah->setObjectName("lObsah");
  // A pallet is an SSCC, a box the SSCC with its goods and batch: the contents get two thirds of the width,
  // so that the batch at the end of an entry shows.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 2);
  Splitter1->setSizes({228, 456});
  hlavni->addWidget(Splitter1, 1);

  bNovy = Tlacitko(this, "Nový", "bNovy");
  bZrusit = Tlacitko(this, "Zrušit", "bZrusit");
  bTisk = Tlacitko(this, "Tisk", "bTisk");
  bPridat = Tlacitko(this, "Přidat", "bPridat");
  bOdebrat = Tlacitko(this, "Odebrat", "bOdebrat");
  auto* palety = new QHBoxLayout;
  for (auto* b : {bNovy, bZrusit, bTisk}) palety->addWidget(b);
  palety->addStretch(1);
  levy->addLayout(palety);
  auto* obsah = new QHBoxLayout;
  for (auto* b : {bPridat, bOdebrat}) obsah->addWidget(b);
  obsah->addStretch(1);
  pravy->addLayout(obsah);

  auto* spodek = new QHBoxLayout;
  spodek->addWidget(SpeedButtonAkce);
  spodek->addStretch(1);
  bOK = Tlacitko(this, "OK", "bOK");
  bOK->setDefault(true);
  spodek->addWidget(bOK);
  hlavni->addLayout(spodek);

  // The context menus hold the same commands as the buttons; the menu items carry no accelerators.
  auto akce = [this](QAction*& a, const char* text, const char* jmeno, QListWidget* seznam, QPushButton* b,
                     void (TfrmPaletizace::*obsluha)()) {
    a = new QAction(text, this);
    a->setObjectName(jmeno);
    seznam->addAction(a);
    connect(a, &QAction::triggered, this,
            [this, obsluha] { Obsluz([this, obsluha] { (this->*obsluha)(); }); });
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
  };
  akce(aNovy, "Nový", "aNovy", lbPalety, bNovy, &TfrmPaletizace::aNovyExecute);
  akce(aZrusit, "Zrušit", "aZrusit", lbPalety, bZrusit, &TfrmPaletizace::aZrusitExecute);
  akce(aTisk, "Tisk", "aTisk", lbPalety, bTisk, &TfrmPaletizace::aTiskExecute);
  akce(aPridat, "Přidat", "aPridat", lbObsah, bPridat, &TfrmPaletizace::aPridatExecute);
  akce(aOdebrat, "Odebrat", "aOdebrat", lbObsah, bOdebrat, &TfrmPaletizace::aOdebratExecute);
  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);

  static_cast<TSeznamSKlikem*>(lbPalety)->PoKliku = [this] { Obsluz([this] { lbPaletyClick(); }); };

  FModel = std::make_unique<prijem::TPaletizace>(Orbeno, idPolozky, realizovano);
  const prijem::TPovoleniPaletizace p = FModel->Povoleni();
  lbPalety->setEnabled(p.Seznamy);
  lbObsah->setEnabled(p.Seznamy);
  for (auto [a, b, smi] : {std::tuple{aNovy, bNovy, p.Novy}, std::tuple{aZrusit, bZrusit, p.Zrusit},
                           std::tuple{aTisk, bTisk, p.Tisk}, std::tuple{aPridat, bPridat, p.Pridat},
                           std::tuple{aOdebrat, bOdebrat, p.Odebrat}}) {
    a->setEnabled(smi);
    b->setEnabled(smi);
  }
  ZobrazPalety();
}

TfrmPaletizace::~TfrmPaletizace() = default;

std::vector<int> TfrmPaletizace::Vybrane(QListWidget* l) const {
  std::vector<int> r;
  for (QListWidgetItem* i : l->selectedItems()) r.push_back(l->row(i));
  std::sort(r.begin(), r.end());
  return r;
}

void TfrmPaletizace::ZobrazPalety() {
  lbPalety->clear();
  for (const auto& p : FModel->Palety()) lbPalety->addItem(QString::fromStdString(p.Text));
  ZobrazObsah();
}

void TfrmPaletizace::ZobrazObsah() {
  lbObsah->clear();
  for (const auto& k : FModel->Obsah()) {
    const QString text = QString::fromStdString(k.Text);
    auto* item = new QListWidgetItem(text, lbObsah);
    item->setToolTip(text);  // the whole entry, however narrow the list is made
  }
}

void TfrmPaletizace::lbPaletyClick() {
  FModel->NactiObsah(Vybrane(lbPalety));
  ZobrazObsah();
}

void TfrmPaletizace::aNovyExecute() {
  const std::size_t pred = FModel->Palety().size();
  FModel->Novy();
  for (std::size_t i = pred; i < FModel->Palety().size(); ++i)
    lbPalety->addItem(QString::fromStdString(FModel->Palety()[i].Text));
}

void TfrmPaletizace::aZrusitExecute() {
  FModel->Zrusit(Vybrane(lbPalety));
  ZobrazPalety();
}

void TfrmPaletizace::aTiskExecute() {
  FModel->Tisk(Vybrane(lbPalety));
}

void TfrmPaletizace::aPridatExecute() {
  FModel->Pridat(Vybrane(lbPalety));
  ZobrazObsah();
}

void TfrmPaletizace::aOdebratExecute() {
  FModel->Odebrat(Vybrane(lbPalety), Vybrane(lbObsah));
  ZobrazObsah();
}

bool TfrmPaletizace::go(const TOrbeno& aOrbeno, bool realizovano, bool zobrazitHlasku) {
  const std::vector<long long> id = RozeberSeznamID(aOrbeno.AktualniID().toUtf8());
  if (id.size() != 1) return true;
  auto f = std::make_unique<TfrmPaletizace>(aOrbeno, id.front(), realizovano, zobrazitHlasku);
  f->Priprav();
  obui::execModal(*f);
  return true;
}
