/*
 * Prepares a warehouse dialog in two stages. The constructor makes the action button, the menu and
 * the binder; FormCreate, run once before the first showing, restores the remembered window and
 * builds the menu from the actions registered by then. On showing, the texts are set, the binder
 * fills the lookups, and accelerators are given out last because they depend on the final texts.
 * The destructor stores the window for the next dialog of the same class.
 */
#include "TfrmPlgPredek_Vorkan.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "THGlob.h"
#include "TPrvekHistorie.h"
#include "plgVyjimky.h"

namespace {

// One text that may get an accelerator, with the way back to its control.
struct Kandidat {
  QString text;
  std::function<void(const QString&)> zapis;
};

QChar Velke(QChar c) {
  return c >= 'a' && c <= 'z' ? c.toUpper() : c;
}

// Labels bound to a control, tab sheets, buttons, check boxes and option buttons, in the order of the form.
void SeberKandidaty(QObject* o, std::vector<Kandidat>& k) {
  for (QObject* d : o->children()) {
    if (auto* l = qobject_cast<QLabel*>(d); l && l->buddy()) {
      k.push_back({l->text(), [l](const QString& t) { l->setText(t); }});
    } else if (auto* tw = qobject_cast<QTabWidget*>(d)) {
      // The setter holds the tab's index, so tabs must not be added, removed or moved between
      // collecting the candidates and writing them back.
      for (int i = 0; i < tw->count(); ++i)
        k.push_back({tw->tabText(i), [tw, i](const QString& t) { tw->setTabText(i, t); }});
    } else if (auto* b = qobject_cast<QAbstractButton*>(d); b && !qobject_cast<QToolButton*>(b)) {
      k.push_back({b->text(), [b](const QString& t) { b->setText(t); }});
    }
    SeberKandidaty(d, k);
  }
}

}  // namespace

TfrmPlgPredek_Vorkan::TfrmPlgPredek_Vorkan(QWidget* AOwner, TOrbeno aOrbeno)
    : TfrmPlgPredek(AOwner), Orbeno(std::move(aOrbeno)) {
  SpeedButtonAkce = new QToolButton(this);
  SpeedButtonAkce->setObjectName("SpeedButtonAkce");
  SpeedButtonAkce->setAutoRaise(true);
  SpeedButtonAkce->setText("Akce");
  SpeedButtonAkce->hide();
  PopupMenuEdit = new QMenu(this);
  PopupMenuEdit->setObjectName("PopupMenuEdit");
  connect(SpeedButtonAkce, &QToolButton::clicked, this, [this] { PopupMenuEdit->popup(QCursor::pos()); });
  SaveHistory = true;
  zakazaneZnaky.clear();
  napojovatko = std::make_unique<TNapoj>(Orbeno);
  if (Orbeno) HGlob().NactiHGlob(Orbeno);
}

TfrmPlgPredek_Vorkan::~TfrmPlgPredek_Vorkan() {
  // An empty class name means that FormCreate never ran, so there is no window worth remembering.
  // The name has to be stored beforehand, because metaObject() called in this destructor would no
  // longer give the derived class.
  if (SaveHistory && !FJmenoTridy.empty()) HistorieOken()[FJmenoTridy] = TPrvekHistorie::Create(*this);
}

QAction* TfrmPlgPredek_Vorkan::PridejAkci(const QString& caption, const QString& kategorie) {
  auto* a = new QAction(caption, this);
  a->setProperty("Category", kategorie);
  ActionListEdit.append(a);
  return a;
}

void TfrmPlgPredek_Vorkan::FormCreate() {
  TfrmPlgPredek::FormCreate();
  FJmenoTridy = metaObject()->className();
  if (auto it = HistorieOken().find(FJmenoTridy); it != HistorieOken().end()) it->second.NactiSe(*this);
  // Number and combo edits take the size their contents need.
  for (auto* s : findChildren<QAbstractSpinBox*>()) s->adjustSize();
  for (auto* c : findChildren<QComboBox*>()) c->adjustSize();
  PostavMenu();
}

void TfrmPlgPredek_Vorkan::PostavMenu() {
  PopupMenuEdit->clear();
  QMenu* podmenu = nullptr;
  QString kategorie;
  // Grouping follows the order of the list, so actions of one category must stand together. With
  // the categories A, A, A, none, the first action becomes the submenu title, the next two its
  // items, and the fourth goes to the main menu. A category that returns after another one opens a
  // second submenu and again gives up its first action as the title.
  for (QAction* a : ActionListEdit) {
    const QString k = a->property("Category").toString();
    if (k == kBezMenu) continue;
    if (k != kategorie) {
      kategorie = k;
      podmenu = nullptr;
      if (!k.isEmpty()) {
        // The first action of a category names the submenu and is not itself an item.
        podmenu = PopupMenuEdit->addMenu(a->text());
        continue;
      }
    }
    (podmenu ? podmenu : PopupMenuEdit)->addAction(a);
  }
  SpeedButtonAkce->setVisible(!PopupMenuEdit->isEmpty());
}

void TfrmPlgPredek_Vorkan::showEvent(QShowEvent* e) {
  TfrmPlgPredek::showEvent(e);
  // A spontaneous show, such as a restore, keeps the values and texts already there instead of
  // filling them again.
  if (e->spontaneous()) return;
  Obsluz([this] {
    NastaveniCtiOznamu();
    napojovatko->UpdateAndNaplnAll(true, false, false);
    doplnLabely();
  });
}

void TfrmPlgPredek_Vorkan::NastaveniCtiOznamu() {
  SpeedButtonAkce->setText(QString());
}

QHBoxLayout* TfrmPlgPredek_Vorkan::SpodniRadek(QPushButton*& ok, QPushButton*& storno, const QString& textOK,
                                               const QString& textStorno) {
  auto* spodek = new QHBoxLayout;
  spodek->addWidget(SpeedButtonAkce);
  spodek->addStretch(1);
  ok = new QPushButton(textOK, this);
  ok->setObjectName("bOK");
  ok->setDefault(true);
  storno = new QPushButton(textStorno, this);
  storno->setObjectName("bStorno");
  for (auto* b : {ok, storno}) {
    b->setFixedSize(75, 25);
    spodek->addWidget(b);
  }
  return spodek;
}

void TfrmPlgPredek_Vorkan::Obsluz(const std::function<void()>& udalost) {
  ObsluzUdalost(Orbeno, udalost);
}

bool TfrmPlgPredek_Vorkan::Validace(QAbstractButton* ButtonOK) {
  // Leaving the edit lets it finish its own checks first.
  if (ButtonOK && ButtonOK->isEnabled() && ButtonOK->isVisible() && ButtonOK->focusPolicy() != Qt::NoFocus)
    ButtonOK->setFocus();
  const bool ok = napojovatko->AllDataOK();
  if (!ok) setResult(0);
  return ok;
}

// Works in two passes, so that accelerators already set by hand are reserved before free ones are
// given out. With "&OK", "Storno" and "Stav" the first pass reserves O; the second then makes
// "&Storno" and, as S is taken, "S&tav". Letters outside A to Z, accented ones included, are
// passed over, and a text with no free letter stays without an accelerator. A repeated call leaves
// marked texts as they are.
void TfrmPlgPredek_Vorkan::doplnLabely() {
  std::vector<Kandidat> kandidati;
  SeberKandidaty(this, kandidati);
  Pole.clear();
  for (const auto& k : kandidati) {
    const int i = k.text.indexOf('&');
    if (i >= 0 && i < k.text.size() - 1) Pole.insert(Velke(k.text[i + 1]));
  }
  for (auto& k : kandidati) {
    if (k.text.contains('&')) continue;
    for (int i = 0; i < k.text.size(); ++i) {
      const QChar c = Velke(k.text[i]);
      if (c < 'A' || c > 'Z' || Pole.contains(c) || zakazaneZnaky.contains(c)) continue;
      k.text.insert(i, '&');
      Pole.insert(c);
      k.zapis(k.text);
      break;
    }
  }
}
