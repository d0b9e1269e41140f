#include "TfrmNovaSarze.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "NovaSarze.h"
#include "PolozkyPrijemkySql.h"
#include "plgSqlPrikazy.h"
#include "ui/ObModal.h"

TfrmNovaSarze::TfrmNovaSarze(TOrbeno aOrbeno, const std::string& mj, std::optional<double> zbyva)
    : TfrmPlgPredek_Vorkan(nullptr, std::move(aOrbeno)), FZbyva(zbyva) {
  setObjectName("TfrmNovaSarze");
  setWindowTitle("Nová šarže");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(420, 230);

  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(6, 6, 6, 6);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  tsKrabice = new QWidget;
  tsKrabice->setObjectName("tsKrabice");
  PageControl1->addTab(tsKrabice, "Informace o krabici");
  hlavni->addWidget(PageControl1, 1);

  auto* f = new QFormLayout(tsKrabice);
  auto radek = [&](QLabel*& l, QLineEdit*& e, const char* popis, const char* jmeno) {
    l = new QLabel(popis, tsKrabice);
    l->setObjectName(QString("l") + jmeno);
    e = new QLineEdit(tsKrabice);
    e->setObjectName(QString("e") + jmeno);
    l->setBuddy(e);
  };
  radek(lCisloSarze, eCisloSarze, "Číslo šarže", "CisloSarze");
  radek(lSarzeDodavatele, eSarzeDodavatele, "Šarže dodavatele", "SarzeDodavatele");
  radek(lPocetVBaleni, ePocetVBaleni, "Počet základních balení", "PocetVBaleni");
  radek(lMnozstvi, eMnozstvi, "Množství v jednom balení", "Mnozstvi");
  eCisloSarze->setMaxLength(100);
  eSarzeDodavatele->setMaxLength(100);
  f->addRow(lCisloSarze, eCisloSarze);
  f->addRow(lSarzeDodavatele, eSarzeDodavatele);
  f->addRow(lPocetVBaleni, ePocetVBaleni);
  auto* mnozstvi = new QHBoxLayout;
  mnozstvi->addWidget(eMnozstvi, 1);
  lMJ = new QLabel(QString::fromStdString(mj), tsKrabice);
  lMJ->setObjectName("lMJ");
  lMJ->setMinimumWidth(40);
  mnozstvi->addWidget(lMJ);
  f->addRow(lMnozstvi, mnozstvi);

  hlavni->addLayout(SpodniRadek(bOK, bStorno));

  connect(bOK, &QPushButton::clicked, this, [this] { Obsluz([this] { bOKClick(); }); });
  connect(bStorno, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNovaSarze::NastavHodnoty(const std::string& cislo, const std::string& dodavatel, long long pocet,
                                  double mnozstvi) {
  const QLocale l;
  eCisloSarze->setText(QString::fromStdString(cislo));
  eSarzeDodavatele->setText(QString::fromStdString(dodavatel));
  ePocetVBaleni->setText(l.toString(pocet));
  eMnozstvi->setText(l.toString(mnozstvi, 'g', 15));
}

prijem::TNovaSarzeVstup TfrmNovaSarze::Vstup() const {
  // Numbers are read in the user's locale, with or without its group separators.
  const QLocale l;
  prijem::TNovaSarzeVstup v;
  v.CisloSarze = eCisloSarze->text().toStdString();
  v.SarzeDodavatele = eSarzeDodavatele->text().toStdString();
  bool ok = false;
  const qlonglong pocet = l.toLongLong(ePocetVBaleni->text().trimmed(), &ok);
  if (ok) v.PocetVBaleni = pocet;
  const double mnozstvi = l.toDouble(eMnozstvi->text().trimmed(), &ok);
  if (ok) v.Mnozstvi = mnozstvi;
  return v;
}

void TfrmNovaSarze::bOKClick() {
  if (!Validace(bOK)) return;
  const std::string chyba = prijem::KontrolaNoveSarze(Vstup(), FZbyva);
  if (!chyba.empty()) {
    // The dialog stays open with what was entered.
    Orbeno.Informace(chyba);
    return;
  }
  accept();
}

bool TfrmNovaSarze::go(const TOrbeno& aOrbeno, std::string& aCisloSarze, std::string& aSarzeDodavatele,
                       long long& aPocetVBaleni, double& aMnozstvi) {
  const std::vector<long long> id = RozeberSeznamID(aOrbeno.AktualniID().toUtf8());
  if (id.size() != 1) return false;
  std::string mj;
  if (TObQuery q = aOrbeno.OtevriSQL(prijem::SqlMJPolozky(id.front())); q && !q.Konec())
    mj = q.Hodnota(0).toUtf8();
  std::optional<double> zbyva;
  if (TObQuery q = aOrbeno.OtevriSQL(prijem::SqlZbyvaNaPolozce(id.front()));
      q && !q.Konec() && !q.Hodnota(0).isNullOrEmpty())
    zbyva = q.Hodnota(0).toDouble();

  auto f = std::make_unique<TfrmNovaSarze>(aOrbeno, mj, zbyva);
  f->NastavHodnoty(aCisloSarze, aSarzeDodavatele, aPocetVBaleni, aMnozstvi);
  f->Priprav();
  if (obui::execModal(*f) != QDialog::Accepted) return false;
  const prijem::TNovaSarzeVstup v = f->Vstup();
  aCisloSarze = v.CisloSarze;
  aSarzeDodavatele = v.SarzeDodavatele;
  aPocetVBaleni = *v.PocetVBaleni;
  aMnozstvi = *v.Mnozstvi;
  return true;
}
