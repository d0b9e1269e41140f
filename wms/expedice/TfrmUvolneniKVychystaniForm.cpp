#include "TfrmUvolneniKVychystaniForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "TDatumCas.h"
#include "UvolneniKVychystani.h"
#include "plgNapojWidgety.h"
#include "spolecne/TlacitkoVyberu.h"
#include "ui/ObModal.h"

TfrmUvolneniKVychystaniForm::TfrmUvolneniKVychystaniForm(TOrbeno aOrbeno, const std::string& aSklad)
    : TfrmPlgPredek_Vorkan(nullptr, std::move(aOrbeno)), IDUmisteni(std::make_shared<TLocalField>()) {
  setObjectName("TfrmUvolneniKVychystaniForm");
  setWindowTitle("Uvolnění");
  resize(400, 250);

  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(6, 6, 6, 6);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  auto* parametry = new QWidget;
  parametry->setObjectName("TabSheet1");
  PageControl1->addTab(parametry, "Parametry");
  hlavni->addWidget(PageControl1, 1);

  auto* l = new QVBoxLayout(parametry);
  lblDatum = new QLabel("Datum a čas vychystání", parametry);
  lblDatum->setObjectName("lblDatum");
  dtpDatum = new QDateEdit(parametry);
  dtpDatum->setObjectName("dtpDatum");
  dtpDatum->setCalendarPopup(true);
  dtpCas = new QTimeEdit(parametry);
  dtpCas->setObjectName("dtpCas");
  dtpCas->setDisplayFormat("HH:mm:ss");
  const QDateTime ted = QDateTime::currentDateTime();
  dtpDatum->setDate(ted.date());
  dtpCas->setTime(ted.time());
  lblDatum->setBuddy(dtpDatum);
  auto* datum = new QHBoxLayout;
  datum->addWidget(dtpDatum);
  datum->addWidget(dtpCas);
  datum->addStretch(1);
  l->addWidget(lblDatum);
  l->addLayout(datum);

  gbRampa = new QGroupBox("Expediční rampa", parametry);
  gbRampa->setObjectName("gbRampa");
  auto* g = new QGridLayout(gbRampa);
  lblKod = new QLabel("Kód", gbRampa);
  lblKod->setObjectName("lblKod");
  cbKod = new QLineEdit(gbRampa);
  cbKod->setObjectName("cbKod");
  btKod = TlacitkoVyberu(gbRampa, "btKod");
  lblNazev = new QLabel("Název", gbRampa);
  lblNazev->setObjectName("lblNazev");
  cbNazev = new QLineEdit(gbRampa);
  cbNazev->setObjectName("cbNazev");
  btNazev = TlacitkoVyberu(gbRampa, "btNazev");
  lblKod->setBuddy(cbKod);
  lblNazev->setBuddy(cbNazev);
  g->addWidget(lblKod, 0, 0);
  g->addWidget(cbKod, 0, 1);
  g->addWidget(btKod, 0, 2);
  g->addWidget(lblNazev, 1, 0);
  g->addWidget(cbNazev, 1, 1);
  g->addWidget(btNazev, 1, 2);
  g->setColumnStretch(1, 1);
  l->addWidget(gbRampa);
  l->addStretch(1);

  hlavni->addLayout(SpodniRadek(bOK, bStorno));

  FKod = std::make_unique<TEditContrN>(cbKod);
  FNazev = std::make_unique<TEditContrN>(cbNazev);
  FRampa =
      &napojovatko->napoj_UmisteniFr(IDUmisteni, uvolneni::kPrehledUmisteni, uvolneni::PodminkaRampy(aSklad),
                                     "Expediční rampa", {FKod.get(), FNazev.get()});
  PripojCombo(*FRampa, 0, cbKod, btKod);
  PripojCombo(*FRampa, 1, cbNazev, btNazev);

  connect(bOK, &QPushButton::clicked, this, [this] { Obsluz([this] { bOKClick(); }); });
  connect(bStorno, &QPushButton::clicked, this, &QDialog::reject);
}

com::DateTime TfrmUvolneniKVychystaniForm::DatumACas() const {
  const QDate d = dtpDatum->date();
  const QTime t = dtpCas->time();
  const com::DateTime den = SlozDatumCas(TDatumCas{d.year(), d.month(), d.day(), 0, 0, 0, 0});
  const com::DateTime cas = SlozDatumCas(TDatumCas{1899, 12, 30, t.hour(), t.minute(), t.second(), 0});
  return uvolneni::Spoj(den, cas);
}

void TfrmUvolneniKVychystaniForm::bOKClick() {
  // A dialog answered without being shown has no edit to leave: its typed code is resolved here.
  if (!isVisible())
    for (int i = 0; i < 2 && IDUmisteni->isNull(); ++i) FRampa->UkonceniComba(i);
  if (!Validace(bOK)) return;
  const std::optional<long long> rampa =
      IDUmisteni->isNull() ? std::nullopt : std::optional<long long>(IDUmisteni->GetAsInteger());
  if (const std::string chyba = uvolneni::Kontrola(dtpDatum->date().isValid(), rampa); !chyba.empty()) {
    Orbeno.Informace(chyba);
    return;
  }
  accept();
}

TfrmUvolneniKVychystaniForm::~TfrmUvolneniKVychystaniForm() = default;

bool TfrmUvolneniKVychystaniForm::go(const TOrbeno& aOrbeno, const std::string& aSklad,
                                     com::DateTime& aDatumACasVychystani, long long& aIDUmisteniExpRampy) {
  auto f = std::make_unique<TfrmUvolneniKVychystaniForm>(aOrbeno, aSklad);
  f->Priprav();
  if (obui::execModal(*f) != QDialog::Accepted) return false;
  aDatumACasVychystani = f->DatumACas();
  aIDUmisteniExpRampy = f->IDUmisteni->GetAsInteger();
  return true;
}
