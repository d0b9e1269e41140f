#include "TfrmNovaManJed.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "NovaManJedVstup.h"
#include "plgFormat.h"
#include "plgNapojWidgety.h"
#include "ui/ObModal.h"

TfrmNovaManJed::TfrmNovaManJed(TOrbeno aOrbeno, long long idStavSkladu)
    : TfrmPlgPredek_Vorkan(nullptr, std::move(aOrbeno)), IDVyrCS(std::make_shared<TLocalField>()) {
  setObjectName("TfrmNovaManJed");
  setWindowTitle("Nová šarže");
  resize(380, 170);

  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(6, 6, 6, 6);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  auto* list = new QWidget;
  list->setObjectName("TabSheet1");
  PageControl1->addTab(list, "Informace o krabici");
  hlavni->addWidget(PageControl1, 1);

  auto* g = new QGridLayout(list);
  lblSarze = new QLabel("Číslo šarže", list);
  lblSarze->setObjectName("lblSarze");
  cbSarze = new QLineEdit(list);
  cbSarze->setObjectName("cbSarze");
  btSarze = new QToolButton(list);
  btSarze->setObjectName("btSarze");
  btSarze->setText("...");
  btSarze->setFocusPolicy(Qt::NoFocus);
  lblMnozstvi = new QLabel("Množství v jednom balení", list);
  lblMnozstvi->setObjectName("lblMnozstvi");
  edtMnozstvi = new QLineEdit(list);
  edtMnozstvi->setObjectName("edtMnozstvi");
  edtMnozstvi->setAlignment(Qt::AlignRight);
  lblSarze->setBuddy(cbSarze);
  lblMnozstvi->setBuddy(edtMnozstvi);
  g->addWidget(lblSarze, 0, 0);
  g->addWidget(cbSarze, 0, 1);
  g->addWidget(btSarze, 0, 2);
  g->addWidget(lblMnozstvi, 1, 0);
  g->addWidget(edtMnozstvi, 1, 1);
  g->setColumnStretch(1, 1);
  g->setRowStretch(2, 1);

  hlavni->addLayout(SpodniRadek(bOK, bStorno));

  FSarze = std::make_unique<TEditContrN>(cbSarze);
  FNapoj = &napojovatko->napoj_VyrCSFr(IDVyrCS, 75, Format("TabVyrCS.IDStavSkladu=%d", {idStavSkladu}),
                                       "Výrobní číslo", {FSarze.get()});
  PripojCombo(*FNapoj, 0, cbSarze, btSarze);

  connect(bOK, &QPushButton::clicked, this, [this] {
    Obsluz([this] {
      // A dialog answered without being shown has no edit to leave: its typed batch is resolved here.
      if (!isVisible()) FNapoj->UkonceniComba(0);
      if (Validace(bOK)) accept();
    });
  });
  connect(bStorno, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmNovaManJed::~TfrmNovaManJed() = default;

bool TfrmNovaManJed::go(const TOrbeno& aOrbeno, long long idStavSkladu, std::string& aNazevSarze,
                        double& aMnozstvi) {
  const QLocale loc;
  Variant sarze = Variant::null();
  QString nazev;
  QString mnozstvi = aMnozstvi == 0 ? QString() : loc.toString(aMnozstvi, 'g', 15);
  for (;;) {
    auto f = std::make_unique<TfrmNovaManJed>(aOrbeno, idStavSkladu);
    f->IDVyrCS->SetAsVariant(sarze);
    f->cbSarze->setText(nazev);
    f->edtMnozstvi->setText(mnozstvi);
    f->Priprav();
    if (obui::execModal(*f) != QDialog::Accepted) return false;
    sarze = f->IDVyrCS->GetAsVariant();
    nazev = sarze.isNullOrEmpty() ? QString() : f->cbSarze->text();
    mnozstvi = f->edtMnozstvi->text();
    const std::optional<double> m = novamanjed::CisloZTextu(
        mnozstvi.toStdString(), loc.decimalPoint().toStdString(), loc.groupSeparator().toStdString());
    if (const std::string chyba = novamanjed::KontrolaMnozstvi(m); !chyba.empty()) {
      aOrbeno.Informace(chyba);
      continue;
    }
    aNazevSarze = nazev.toStdString();
    aMnozstvi = *m;
    return true;
  }
}
