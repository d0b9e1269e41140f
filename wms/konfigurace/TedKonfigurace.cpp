#include "TedKonfigurace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "manjed/plgManJed.h"
#include "plgFormat.h"
#include "plgKonfiguraceSklady.h"
#include "plgNapojWidgety.h"
#include "spolecne/SkladPomocne.h"
#include "spolecne/TlacitkoVyberu.h"

namespace {

QLineEdit* Pole(QWidget* rodic, const char* jmeno) {
  auto* e = new QLineEdit(rodic);
  e->setObjectName(jmeno);
  return e;
}

}  // namespace

TedKonfigurace::TedKonfigurace(QWidget* aOwner, TOrbeno aOrbeno, TplgAkcePrehledu* aAkcePrehledu,
                               TplgQuery& aDataSource)
    : TfrmPlgEditor_Vorkan(aOwner, std::move(aOrbeno), aAkcePrehledu, aDataSource) {
  setObjectName("TedKonfigurace");
  setWindowTitle("Konfigurace");
  PageControlEdit->setTabText(0, "Příjem materiálu");
  resize(520, 346);
  QWidget* list = TabSheetEdit1;
  auto* mrizka = new QGridLayout(list);
  mrizka->setColumnStretch(1, 1);
  auto radek = [&](int r, QLabel*& label, const char* jmeno, const char* text) {
    label = new QLabel(text, list);
    label->setObjectName(jmeno);
    mrizka->addWidget(label, r, 0);
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    mrizka->addLayout(h, r, 1);
    return h;
  };
  // A category is a code of two characters; a print form an ID beside its name.
  QHBoxLayout* h = radek(0, lblKategorie1Rad, "lblKategorie1Rad", "Kategorie nové krabice");
  edKategorie1Rad = Pole(list, "edKategorie1Rad");
  btnKategorie1Rad = TlacitkoVyberu(list, "btnKategorie1Rad");
  edKategorie1Rad->setFixedWidth(50);
  h->addWidget(edKategorie1Rad);
  h->addWidget(btnKategorie1Rad);
  h->addStretch();
  h = radek(1, lblKategorie2Rad, "lblKategorie2Rad", "Kategorie nové palety");
  edKategorie2Rad = Pole(list, "edKategorie2Rad");
  btnKategorie2Rad = TlacitkoVyberu(list, "btnKategorie2Rad");
  edKategorie2Rad->setFixedWidth(50);
  h->addWidget(edKategorie2Rad);
  h->addWidget(btnKategorie2Rad);
  h->addStretch();
  h = radek(2, lblTiskFormManJed, "lblTiskFormManJed", "Tiskový formulář manipulační jednotky");
  edTiskFormManJedID = Pole(list, "edTiskFormManJedID");
  btnTiskFormManJedID = TlacitkoVyberu(list, "btnTiskFormManJedID");
  edTiskFormManJedNazev = Pole(list, "edTiskFormManJedNazev");
  btnTiskFormManJedNazev = TlacitkoVyberu(list, "btnTiskFormManJedNazev");
  edTiskFormManJedID->setFixedWidth(50);
  for (QWidget* w : std::initializer_list<QWidget*>{edTiskFormManJedID, btnTiskFormManJedID,
                                                    edTiskFormManJedNazev, btnTiskFormManJedNazev})
    h->addWidget(w);
  h = radek(3, lblTiskFormBal, "lblTiskFormBal", "Tiskový formulář balení");
  edTiskFormBalID = Pole(list, "edTiskFormBalID");
  btnTiskFormBalID = TlacitkoVyberu(list, "btnTiskFormBalID");
  edTiskFormBalNazev = Pole(list, "edTiskFormBalNazev");
  btnTiskFormBalNazev = TlacitkoVyberu(list, "btnTiskFormBalNazev");
  edTiskFormBalID->setFixedWidth(50);
  for (QWidget* w : std::initializer_list<QWidget*>{edTiskFormBalID, btnTiskFormBalID, edTiskFormBalNazev,
                                                    btnTiskFormBalNazev})
    h->addWidget(w);
  h = radek(4, lblSkladyVC, "lblSkladyVC", "Sklady pro gen. štítků");
  lblSkladyVC->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lbSkladyVC = new QListWidget(list);
  lbSkladyVC->setObjectName("lbSkladyVC");
  lbSkladyVC->setFixedWidth(120);
  h->addWidget(lbSkladyVC);
  auto* tlacitka = new QVBoxLayout;
  btnPridej = new QPushButton("+", list);
  btnPridej->setObjectName("btnPridej");
  btnOdeber = new QPushButton("-", list);
  btnOdeber->setObjectName("btnOdeber");
  for (QPushButton* b : {btnPridej, btnOdeber}) {
    b->setFixedSize(25, 25);
    tlacitka->addWidget(b);
  }
  tlacitka->addStretch();
  h->addLayout(tlacitka);
  h->addStretch();
  mrizka->setRowStretch(4, 1);
  for (auto [label, edit] : {std::pair{lblKategorie1Rad, edKategorie1Rad},
                             {lblKategorie2Rad, edKategorie2Rad},
                             {lblTiskFormManJed, edTiskFormManJedID},
                             {lblTiskFormBal, edTiskFormBalID}})
    label->setBuddy(edit);
  lblSkladyVC->setBuddy(lbSkladyVC);
  connect(btnPridej, &QPushButton::clicked, this, [this] { btnPridejClick(); });
  connect(btnOdeber, &QPushButton::clicked, this, [this] { btnOdeberClick(); });
  // The configuration editor keeps the one size of its design.
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowMaximizeButtonHint);
}

TedKonfigurace::~TedKonfigurace() = default;

void TedKonfigurace::NapojKategorii(QLineEdit* edit, QToolButton* tlacitko, const std::string& pole, int rad,
                                    int browse, const std::string& titulek) {
  auto n = std::make_unique<TObjNapojStandard>(FOrbeno, std::make_shared<TLocalField>(FDataSourceEdit, pole));
  n->HlavniTabulka = manjed::vwKategorieManJed;
  n->SysNazevKey = "Kategorie";
  n->KeyIsInt = false;
  n->browse = browse;
  n->FwhereSys = Format("%s.RadMJ=%d", {manjed::vwKategorieManJed, rad});
  n->FtitulekPrenos = titulek;
  FOvladace.push_back(std::make_unique<TEditContrN>(edit));
  n->AddCombo(FOvladace.back().get(), "Kategorie", zrTrimOnly);
  auto& napoj = static_cast<TObjNapojStandard&>(napojovatko->Add(std::move(n)));
  PripojCombo(napoj, 0, edit, tlacitko);
}

void TedKonfigurace::NapojFormular(QLineEdit* id, QToolButton* btnId, QLineEdit* nazev, QToolButton* btnNazev,
                                   const std::string& pole, int browseManJed, const std::string& titulek) {
  FOvladace.push_back(std::make_unique<TEditContrN>(id));
  TContrN* cId = FOvladace.back().get();
  FOvladace.push_back(std::make_unique<TEditContrN>(nazev));
  TContrN* cNazev = FOvladace.back().get();
  TObjNapojStandard& napoj = napojovatko->napoj_FormDefDB(
      FDataSourceEdit, pole, 7, Format("TabFormDef.Skupina=%d and TabFormDef.Aktivni=1", {browseManJed}),
      titulek, {cId, cNazev});
  PripojCombo(napoj, 0, id, btnId);
  PripojCombo(napoj, 1, nazev, btnNazev);
}

void TedKonfigurace::FormCreate() {
  TfrmPlgEditor_Vorkan::FormCreate();
  setFixedSize(size());
  const int kategorie = manjed::CisloPrehledu(FOrbeno, manjed::vwKategorieManJed);
  const int manJed = manjed::CisloPrehledu(FOrbeno, manjed::vwManJed);
  if (kategorie == 0 || manJed == 0) {
    FOrbeno.Informace(manjed::hlaskaChybiModul);
    // Without the module nothing can be looked up; the fields stay plain edits of the record.
    SetLabelAndDBEdit(nullptr, edKategorie1Rad, "Kategorie1Rad");
    SetLabelAndDBEdit(nullptr, edKategorie2Rad, "Kategorie2Rad");
    SetLabelAndDBEdit(nullptr, edTiskFormManJedID, "TiskFormManJed");
    SetLabelAndDBEdit(nullptr, edTiskFormBalID, "TiskFormBal");
    return;
  }
  FMaVazby = true;
  NapojKategorii(edKategorie1Rad, btnKategorie1Rad, "Kategorie1Rad", 1, kategorie, "Kategorie 1. řádu");
  NapojKategorii(edKategorie2Rad, btnKategorie2Rad, "Kategorie2Rad", 2, kategorie, "Kategorie 2. řádu");
  NapojFormular(edTiskFormManJedID, btnTiskFormManJedID, edTiskFormManJedNazev, btnTiskFormManJedNazev,
                "TiskFormManJed", manJed, "Tiskový formulář manipulační jednotky");
  NapojFormular(edTiskFormBalID, btnTiskFormBalID, edTiskFormBalNazev, btnTiskFormBalNazev, "TiskFormBal",
                manJed, "Tiskový formulář balení");
  const TplgPole* sklady = FDataSourceEdit.NajdiPole("SkladyVC");
  const std::string text = sklady && !sklady->Hodnota.isNullOrEmpty() ? sklady->Hodnota.toUtf8() : "";
  for (const std::string& s : konfigurace::RozeberSkladyVC(text))
    lbSkladyVC->addItem(QString::fromStdString(s));
}

void TedKonfigurace::setForm() {
  if (FMaVazby) return;
  // Without the module the pick buttons, the name fields and the warehouse list have nothing to work with.
  for (QWidget* w : std::initializer_list<QWidget*>{
           btnKategorie1Rad, btnKategorie2Rad, btnTiskFormManJedID, btnTiskFormManJedNazev, btnTiskFormBalID,
           btnTiskFormBalNazev, edTiskFormManJedNazev, edTiskFormBalNazev, lbSkladyVC, btnPridej, btnOdeber})
    w->setEnabled(false);
}

std::vector<std::string> TedKonfigurace::Sklady() const {
  std::vector<std::string> v;
  for (int i = 0; i < lbSkladyVC->count(); ++i) v.push_back(lbSkladyVC->item(i)->text().toStdString());
  return v;
}

void TedKonfigurace::UlozSklady() {
  if (TplgPole* p = FDataSourceEdit.NajdiPole("SkladyVC"))
    FDataSourceEdit.NastavHodnotu(*p, Variant::fromUtf8(konfigurace::SestavSkladyVC(Sklady())));
}

void TedKonfigurace::btnPridejClick() {
  if (!FMaVazby || isReadOnly()) return;
  Variant sklad = Variant::null();
  if (!FOrbeno.VyberZaznam(4, "Cislo", sklad, "", "Sklady") || sklad.isNullOrEmpty()) return;
  std::string cislo;
  try {
    cislo = spolecne::CisloSkladu(sklad.toUtf8());
    // The stored list separates its warehouses by commas.
    if (cislo.find(',') != std::string::npos) throw EPlgChyba("Chybné číslo skladu: " + sklad.toUtf8());
  } catch (const EPlgChyba& e) {
    FOrbeno.Chyba(e.what());
    return;
  }
  std::vector<std::string> sklady = Sklady();
  if (konfigurace::PridejSklad(sklady, cislo)) lbSkladyVC->addItem(QString::fromStdString(cislo));
  UlozSklady();
}

void TedKonfigurace::btnOdeberClick() {
  if (!FMaVazby || isReadOnly()) return;
  const int i = lbSkladyVC->currentRow();
  if (i < 0) return;
  delete lbSkladyVC->takeItem(i);
  UlozSklady();
}
