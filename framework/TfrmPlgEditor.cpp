#include "TfrmPlgEditor.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "plgAkce.h"
#include "plgEditFrame.h"
#include "plgEditVazba.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKonverze.h"
#include "plgPrehledyPluginu.h"
#include "plgSqlLiteraly.h"
#include "plgText.h"
#include "plgVyjimky.h"

namespace {

QString BezAkceleratoru(QString text) {
  text.remove('&');
  text.remove(':');
  return text;
}

// A control of the form itself: not a part of a combo or number edit, nor of a pop-up window of one.
bool JeVlastniOvladac(const QWidget* w, const QWidget* form) {
  // A combo's drop-down list is a window of its own and fails here. The walk below starts at the
  // parent, so a spin box itself passes while the line edit inside it does not.
  if (w->window() != form) return false;
  for (const QWidget* r = w->parentWidget(); r && r != form; r = r->parentWidget())
    if (qobject_cast<const QComboBox*>(r) || qobject_cast<const QAbstractSpinBox*>(r)) return false;
  return true;
}

// For these kinds TestujVyplnenost treats a value of blanks alone as empty.
bool JeText(TDruhPole d) {
  return d == TDruhPole::dpText8 || d == TDruhPole::dpTextW || d == TDruhPole::dpMemo8 ||
         d == TDruhPole::dpMemoW;
}

}  // namespace

// Builds the widgets and their connections; icons, most captions, the tab order and the remembered
// size follow in FormCreate.
TfrmPlgEditor::TfrmPlgEditor(QWidget* aOwner, TOrbeno aOrbeno, TplgAkcePrehledu* aAkcePrehledu,
                             TplgQuery& aDataSource)
    : TfrmPlgPredek(aOwner),
      FOrbeno(std::move(aOrbeno)),
      FAkcePrehledu(aAkcePrehledu),
      FDataSourceEdit(aDataSource),
      FVazba(new TplgVazbaEditoru(aDataSource, FOrbeno, this)) {
  setObjectName("TfrmPlgEditor");
  resize(398, 346);
  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(0, 0, 0, 0);
  hlavni->setSpacing(0);

  ToolBarEdit = new QToolBar(this);
  ToolBarEdit->setObjectName("ToolBarEdit");
  ToolBarEdit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBarEdit->setIconSize(QSize(20, 20));
  A_Prior = new QAction(this);
  A_Prior->setObjectName("A_Prior");
  A_Prior->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  A_Next = new QAction(this);
  A_Next->setObjectName("A_Next");
  A_Next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  // The form owns the shortcuts as well, so they do not depend on the tool bar being visible.
  addAction(A_Prior);
  addAction(A_Next);
  ToolBarEdit->addAction(A_Prior);
  ToolBarEdit->widgetForAction(A_Prior)->setObjectName("TBPrior");
  ToolBarEdit->addAction(A_Next);
  ToolBarEdit->widgetForAction(A_Next)->setObjectName("TBNext");
  tbAkce = new QToolButton(ToolBarEdit);
  tbAkce->setObjectName("tbAkce");
  tbAkce->setFocusPolicy(Qt::NoFocus);
  ToolBarEdit->addWidget(tbAkce);
  hlavni->addWidget(ToolBarEdit);

  PageControlEdit = new QTabWidget(this);
  PageControlEdit->setObjectName("PageControlEdit");
  TabSheetEdit1 = new QWidget(PageControlEdit);
  TabSheetEdit1->setObjectName("TabSheetEdit1");
  PageControlEdit->addTab(TabSheetEdit1, "TabSheetEdit1");
  auto* stred = new QVBoxLayout();
  stred->setContentsMargins(5, 5, 5, 0);
  stred->addWidget(PageControlEdit);
  hlavni->addLayout(stred, 1);

  PanelBottom = new QWidget(this);
  PanelBottom->setObjectName("PanelBottom");
  PanelBottom->setFixedHeight(35);
  auto* dole = new QHBoxLayout(PanelBottom);
  dole->addStretch(1);
  EditProFocusPredButtonOK = new QLineEdit(PanelBottom);
  EditProFocusPredButtonOK->setObjectName("EditProFocusPredButtonOK");
  // Has no width but still takes the focus, as a stop between the last data control and OK;
  // eventFilter sends the focus on from it.
  EditProFocusPredButtonOK->setFixedWidth(0);
  EditProFocusPredButtonOK->installEventFilter(this);
  ButtonOK = new QPushButton(PanelBottom);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setFixedSize(75, 25);
  ButtonOK->setDefault(true);
  ButtonOK->installEventFilter(this);
  ButtonStorno = new QPushButton(PanelBottom);
  ButtonStorno->setObjectName("ButtonStorno");
  ButtonStorno->setFixedSize(75, 25);
  dole->addWidget(EditProFocusPredButtonOK);
  dole->addWidget(ButtonOK);
  dole->addWidget(ButtonStorno);
  hlavni->addWidget(PanelBottom);
  // Both buttons end in done(), since QDialog's accept and reject call it; that is where closing
  // can still be refused.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonStorno, &QPushButton::clicked, this, &QDialog::reject);

  PopupMenuEdit = new QMenu(this);
  PopupMenuEdit->setObjectName("PopupMenuEdit");
  miOriginalniVelikost = PopupMenuEdit->addAction(QString());
  miOriginalniVelikost->setObjectName("miOriginalniVelikost");
  // FOriginal is read when the item is chosen, not now: it gets its value at the first showing.
  connect(miOriginalniVelikost, &QAction::triggered, this, [this] { NastavRozmery(FOriginal); });
  connect(tbAkce, &QToolButton::clicked, this, [this] { PopupMenuEdit->popup(QCursor::pos()); });
  connect(A_Prior, &QAction::triggered, this, [this] { ObsluzUdalost(FOrbeno, [this] { PosunNa(false); }); });
  connect(A_Next, &QAction::triggered, this, [this] { ObsluzUdalost(FOrbeno, [this] { PosunNa(true); }); });
}

// UlozRozmery does nothing here if it has run before. A frame already deleted has left a null
// pointer in the list and is skipped.
TfrmPlgEditor::~TfrmPlgEditor() {
  UlozRozmery();
  for (const QPointer<TplgEditFrame>& r : FSeznamFrames)
    if (r) r->Uvolni();
}

// The base version of a step sets the flag cleared here, so an override that does not call it is
// reported by name. The flag is shared, so it says something only about the step that ran last.
void TfrmPlgEditor::SpustSKontrolou(void (TfrmPlgEditor::*krok)(), const char* jmeno) {
  FByloInherited = false;
  (this->*krok)();
  if (!FByloInherited) FOrbeno.Chyba(std::string("plgEdit - Není voláno inherited ") + jmeno + "!");
}

// The step's own result is returned even when the missing base call was reported.
bool TfrmPlgEditor::SpustSKontrolou(bool (TfrmPlgEditor::*krok)(), const char* jmeno) {
  FByloInherited = false;
  const bool vysledek = (this->*krok)();
  if (!FByloInherited) FOrbeno.Chyba(std::string("plgEdit - Není voláno inherited ") + jmeno + "!");
  return vysledek;
}

void TfrmPlgEditor::FormCreate() {
  TfrmPlgPredek::FormCreate();
  // Otevri tests this after Priprav.
  FByloInherited = true;
  // Moving to another row needs the action set that reloads the record, an existing record and a browse
  // of more than one row.
  A_Prior->setEnabled(false);
  A_Next->setEnabled(false);
  if (FAkcePrehledu && FDataSourceEdit.Rezim() != TRezimZaznamu::rzNovy) {
    ObsluzUdalost(FOrbeno, [&] {
      // FKurzor stays empty for a browse of one row, and NastavPosuny then leaves both actions
      // disabled.
      TObQuery kurzor = FOrbeno.Posun();
      if (kurzor && kurzor.PocetRadku() > 1) FKurzor = kurzor;
    });
    NastavPosuny();
  }
  for (TplgEditFrame* r : findChildren<TplgEditFrame*>()) {
    r->Pripoj(this);
    FSeznamFrames.emplace_back(r);
  }

  // The data controls of the sheets come first in the tab order, then the empty edit, OK and Storno.
  QWidget* predchozi = nullptr;
  for (int i = 0; i < PageControlEdit->count(); ++i) {
    for (QWidget* w : PageControlEdit->widget(i)->findChildren<QWidget*>()) {
      if (!(w->focusPolicy() & Qt::TabFocus) || !JeVlastniOvladac(w, this)) continue;
      // Links neighbours in pairs: controls A, B and C give A to B and B to C, and C is joined to
      // the empty edit after the loop.
      if (predchozi) setTabOrder(predchozi, w);
      predchozi = w;
    }
  }
  if (predchozi) setTabOrder(predchozi, EditProFocusPredButtonOK);
  setTabOrder(EditProFocusPredButtonOK, ButtonOK);
  setTabOrder(ButtonOK, ButtonStorno);

  // The tool bar's images: previous and next show only theirs; the actions button its pop-up image
  // beside its caption.
  A_Prior->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  A_Prior->setText(QString());
  A_Next->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  A_Next->setText(QString());
  tbAkce->setIcon(style()->standardIcon(QStyle::SP_TitleBarUnshadeButton));
  tbAkce->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbAkce->setIconSize(QSize(20, 20));

  OcislujZalozky(PageControlEdit);
  for (QTabWidget* z : findChildren<QTabWidget*>()) z->setCurrentIndex(0);
  DoplnPopisky(this, FPouzitaPismena);

  FReadOnlyStr = QString::fromStdString(Hlaska(14));
  miOriginalniVelikost->setText(QString::fromStdString(FOrbeno.TextOrbenou(11820)));
  tbAkce->setText(QString::fromStdString(FOrbeno.TextOrbenou(8921)));
  tbAkce->setVisible(!PopupMenuEdit->actions().isEmpty());
  // A caption that the button already has is kept.
  if (ButtonOK->text().isEmpty()) ButtonOK->setText(QString::fromStdString(Hlaska(1)));
  if (ButtonStorno->text().isEmpty()) ButtonStorno->setText(QString::fromStdString(Hlaska(2)));

  // The size at this point becomes the smallest one the user, or a remembered size, can give the
  // window.
  setMinimumSize(size());

  const int cislo = FOrbeno.CisloPrehledu();
  std::string prehled;
  ObsluzUdalost(FOrbeno, [&] { prehled = NazevPrehleduZCisla(FOrbeno, cislo); });
  // Without a name the browse's number goes into the key, so sizes are still kept apart by browse.
  if (prehled.empty()) prehled = std::to_string(cislo);
  FKlicProRozmeryOkna = KlicProRozmeryOkna(metaObject()->className(), prehled);

  // The columns come as left, top, width, height and the maximized flag, where null, empty or "0"
  // means a normal window. FMem is assigned last, so when there is no row or a number cannot be
  // read it stays unset and the window opens at its design size.
  ObsluzUdalost(FOrbeno, [&] {
    TObQuery q = FOrbeno.OtevriSQL(SqlNactiRozmery(FKlicProRozmeryOkna));
    if (!q || q.Konec()) return;
    TRozmeryOkna r;
    r.Maximized = q.Hodnota(4).isNullOrEmpty() ? false : q.Hodnota(4).toUtf8() != "0";
    if (!r.Maximized) {
      r.Left = std::stoi(q.Hodnota(0).toUtf8());
      r.Top = std::stoi(q.Hodnota(1).toUtf8());
      r.Width = std::stoi(q.Hodnota(2).toUtf8());
      r.Height = std::stoi(q.Hodnota(3).toUtf8());
    }
    FMem = r;
  });
}

void TfrmPlgEditor::FormDestroy() {
  FByloInherited = true;
}

TRozmeryOkna TfrmPlgEditor::AktualniRozmery() const {
  // A maximized window reports the rectangle it will return to, with the flag beside it.
  const QRect g = isMaximized() ? normalGeometry() : geometry();
  return {g.left(), g.top(), g.width(), g.height(), isMaximized()};
}

void TfrmPlgEditor::NastavRozmery(const TRozmeryOkna& r) {
  if (r.Maximized) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  // The maximized state is cleared first, so that the rectangle below applies to the normal
  // window.
  setWindowState(windowState() & ~Qt::WindowMaximized);
  // The screen is chosen by the centre of the remembered rectangle: left 100, top 50, width 400
  // and height 300 give the point (299, 199). If no screen lies there, the window's current one is
  // used.
  QScreen* s = QGuiApplication::screenAt(QRect(r.Left, r.Top, r.Width, r.Height).center());
  if (!s) s = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect oblast = s ? s->availableGeometry() : QRect();
  // A remembered corner outside the work area keeps the current one.
  const int left = oblast.isNull() || (r.Left >= oblast.left() && r.Left <= oblast.right()) ? r.Left : x();
  const int top = oblast.isNull() || (r.Top >= oblast.top() && r.Top <= oblast.bottom()) ? r.Top : y();
  setGeometry(left, top, r.Width, r.Height);
}

void TfrmPlgEditor::UlozRozmery() {
  // Saves once, and only for a window that was shown, because FOriginal has no value before that.
  if (FRozmeryUlozeny || !FOtevreno) return;
  FRozmeryUlozeny = true;
  SpustSKontrolou(&TfrmPlgEditor::FormDestroy, "ve FormDestroy");
  const std::string sql = SqlRozmeryPriZruseni(FKlicProRozmeryOkna, AktualniRozmery(), FOriginal, FMem);
  // An empty statement means there is nothing to store.
  if (!sql.empty()) ObsluzUdalost(FOrbeno, [&] { FOrbeno.SpustSQL(sql); });
}

void TfrmPlgEditor::Otevri() {
  // Later calls do nothing, so the copy of the fields is not taken again over edited values.
  if (FOtevrenZaznam) return;
  FOtevrenZaznam = true;
  FByloInherited = false;
  Priprav();
  if (!FByloInherited) FOrbeno.Chyba("plgEdit - Není voláno inherited ve FormCreate!");
  // Taken after Priprav, which may set the title, and before ObnovCaption adds the read-only mark;
  // starting from this text keeps the mark from piling up.
  FStaticCaption = windowTitle();
  // The state that ZavriZaznam restores when the user cancels.
  FPuvodni = FDataSourceEdit.Pole();
  SpustSKontrolou(&TfrmPlgEditor::OpenAllQueries, "v OpenAllQueries");
  ObnovCaption();
}

// Sets fields by name from texts, then reloads the controls from the fields.
void TfrmPlgEditor::Vypln(const std::vector<std::pair<std::string, std::string>>& texty) {
  for (const auto& [jmeno, text] : texty) {
    TplgPole& p = FDataSourceEdit.PoleJmenem(jmeno);
    const bool byl = p.Zmeneno;
    const Variant pred = p.Hodnota;
    FDataSourceEdit.NastavText(p, text);
    // A field counts as changed if it was so before or if its value now differs; writing the same
    // value again does not mark it.
    p.Zmeneno = byl || !(p.Hodnota == pred);
  }
  FVazba->Nacti();
}

void TfrmPlgEditor::NastavPosuny() {
  // Without a cursor both actions end up disabled.
  bool zpet = false;
  bool vpred = false;
  if (FKurzor) {
    ObsluzUdalost(FOrbeno, [&] {
      // The cursor stands on the current row: a step out and back tells whether a row lies there.
      FKurzor.Predchozi();
      zpet = !FKurzor.Zacatek();
      FKurzor.Dalsi();
      FKurzor.Dalsi();
      vpred = !FKurzor.Konec();
      FKurzor.Predchozi();
    });
  }
  A_Prior->setEnabled(zpet);
  A_Next->setEnabled(vpred);
}

// Closes the current record, hands its result to the action set, steps the cursor and loads the
// new row into the same window. If the close is refused, nothing has moved.
void TfrmPlgEditor::PosunNa(bool dopredu) {
  QAction* akce = dopredu ? A_Next : A_Prior;
  if (!akce->isEnabled() || !FKurzor || !FAkcePrehledu) return;
  // Moving starts out as a cancel, so ZavriZaznam asks about changes as Storno does; the answer
  // yes turns this into Accepted and the record is saved.
  int vysledek = QDialog::Rejected;
  if (!ZavriZaznam(vysledek)) return;
  // Until NastavPosuny runs again, a further press is turned away by the isEnabled test above.
  A_Prior->setEnabled(false);
  A_Next->setEnabled(false);
  bool ukonceno = false;
  ObsluzUdalost(FOrbeno, [&] {
    FAkcePrehledu->UkonciZaznam(vysledek == QDialog::Accepted, FZmenaPriZavreni);
    // Reached only if UkonciZaznam returned without an exception.
    ukonceno = true;
  });
  // ZavriZaznam has already closed the queries, so they must be opened again for the editing to go
  // on.
  if (!ukonceno) {
    // The record could not be saved: the user stays on it with what was typed.
    SpustSKontrolou(&TfrmPlgEditor::OpenAllQueries, "v OpenAllQueries");
    NastavPosuny();
    return;
  }
  bool nacteno = false;
  ObsluzUdalost(FOrbeno, [&] {
    if (dopredu)
      FKurzor.Dalsi();
    else
      FKurzor.Predchozi();
    nacteno = FAkcePrehledu->NactiZaznamRadku();
  });
  if (!nacteno) {
    // No record is loaded behind the form now, so done() must skip the question, the validation
    // and the restoring of fields.
    FUkoncitBezDotazu = true;
    done(QDialog::Rejected);
    return;
  }
  // The copy must be that of the new record, or a later cancel would write the previous row's
  // values into it.
  FPuvodni = FDataSourceEdit.Pole();
  FVazba->Nacti();
  NastavPosuny();
  SpustSKontrolou(&TfrmPlgEditor::OpenAllQueries, "v OpenAllQueries");
  ObnovCaption();
}

void TfrmPlgEditor::showEvent(QShowEvent* e) {
  const bool prvni = !FOtevreno;
  // The record is opened before the base class handles the event; later showings just pass
  // through.
  if (prvni) Otevri();
  TfrmPlgPredek::showEvent(e);
  if (!prvni) return;
  // From here on UlozRozmery is allowed to store the size.
  FOtevreno = true;
  // The original is the centred design size, before the remembered one replaces it.
  FOriginal = AktualniRozmery();
  // A maximized window keeps its original normal size beneath.
  if (FMem && FMem->Maximized)
    FMem = TRozmeryOkna{FOriginal.Left, FOriginal.Top, FOriginal.Width, FOriginal.Height, true};
  if (FMem) NastavRozmery(*FMem);
  // The first data control of the sheets, in tab order, is where the user starts.
  for (int i = 0; i < PageControlEdit->count(); ++i) {
    for (QWidget* w : PageControlEdit->widget(i)->findChildren<QWidget*>()) {
      // isVisible also leaves out the controls on pages that are not in front.
      if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
          JeVlastniOvladac(w, this)) {
        w->setFocus();
        return;
      }
    }
  }
  if (ButtonOK->isVisible())
    ButtonOK->setFocus();
  else
    ButtonStorno->setFocus();
}

QString TfrmPlgEditor::CaptionEditoru() const {
  return FStaticCaption;
}

bool TfrmPlgEditor::Blokovano() const {
  return FDataSourceEdit.Rezim() == TRezimZaznamu::rzBlokovanyJinym;
}

bool TfrmPlgEditor::LzeMenit() const {
  return !Blokovano();
}

bool TfrmPlgEditor::BylaZmena() const {
  if (FBylaZmenaNeDB) return true;
  if (!LzeMenit()) return false;
  if (FVazba->MaNepotvrzene()) return true;
  const std::vector<TplgPole>& pole = FDataSourceEdit.Pole();
  // A new record comes with initial values (empty texts, zeros, what the action set filled in): only what
  // differs from them when the editor opened is the user's change.
  const bool sPuvodnim = FDataSourceEdit.Rezim() == TRezimZaznamu::rzNovy && FPuvodni.size() == pole.size();
  for (std::size_t i = 0; i < pole.size(); ++i) {
    const TplgPole& p = pole[i];
    if (sPuvodnim ? !(p.Hodnota == FPuvodni[i].Hodnota)
        : FDataSourceEdit.Rezim() == TRezimZaznamu::rzNovy
            ? p.Zmeneno && !p.Hodnota.isNull()
            : (FAkcePrehledu ? FAkcePrehledu->FieldWasChanged(p) : p.Zmeneno))
      return true;
  }
  return false;
}

void TfrmPlgEditor::ObnovCaption() {
  QString text = CaptionEditoru();
  if (!LzeMenit()) text += QString(" (%1)").arg(FReadOnlyStr);
  setWindowTitle(text);
  if (LzeMenit()) {
    ButtonOK->setVisible(true);
    ButtonOK->setDefault(true);
    ButtonStorno->setDefault(false);
    ButtonStorno->setText(QString::fromStdString(Hlaska(2)));
  } else {
    ButtonOK->setVisible(false);
    ButtonOK->setDefault(false);
    // With OK hidden, Enter has to close the form through the other button.
    ButtonStorno->setDefault(true);
    ButtonStorno->setText(QString::fromStdString(Hlaska(15)));
  }
}

void TfrmPlgEditor::OpenAllQueries() {
  FByloInherited = true;
  // The flag is on only between opening and closing the queries.
  FTestovatOnChange = true;
  for (const QPointer<TplgEditFrame>& r : FSeznamFrames)
    if (r) r->Otevri();
}

void TfrmPlgEditor::CloseAllQueries() {
  FByloInherited = true;
  FTestovatOnChange = false;
  for (const QPointer<TplgEditFrame>& r : FSeznamFrames)
    if (r) r->Zavri();
}

bool TfrmPlgEditor::Validace() {
  // Set before the loop, so that a frame's refusal is not mistaken for a missing base call.
  FByloInherited = true;
  for (const QPointer<TplgEditFrame>& r : FSeznamFrames)
    if (r && !r->Validace()) return false;
  return true;
}

bool TfrmPlgEditor::ValidaceCancel() {
  FByloInherited = true;
  for (const QPointer<TplgEditFrame>& r : FSeznamFrames)
    if (r && !r->ValidaceCancel()) return false;
  return true;
}

bool TfrmPlgEditor::ZavriZaznam(int& vysledek) {
  // Leaving the active control and coming back posts what it holds.
  if (QWidget* aktivni = focusWidget()) {
    aktivni->clearFocus();
    aktivni->setFocus();
  }
  // What was typed and not yet written is written now; a text that its field cannot take stays marked.
  QWidget* chybny = LzeMenit() ? FVazba->PotvrdVse() : nullptr;
  FZmenaPriZavreni = LzeMenit() && BylaZmena();
  if (LzeMenit()) {
    if (vysledek == QDialog::Rejected && FDotazStorno && BylaZmena()) {
      // The host's question with three answers: 1 yes, 0 cancel, any other value no.
      const int a = FOrbeno.DotazTriVolby(Hlaska(3), 0);
      if (a == 1)
        vysledek = QDialog::Accepted;
      else if (a == 0)
        return false;
    }
    // A record is never saved with the last value that parsed in place of what the user sees.
    if (vysledek == QDialog::Accepted && chybny) {
      ChybneZadano(chybny, true);
      return false;
    }
    const bool ok = vysledek == QDialog::Accepted
                        ? SpustSKontrolou(&TfrmPlgEditor::Validace, "ve Validace")
                        : SpustSKontrolou(&TfrmPlgEditor::ValidaceCancel, "ve ValidaceCancel");
    if (!ok) return false;
  } else {
    vysledek = QDialog::Rejected;
  }
  SpustSKontrolou(&TfrmPlgEditor::CloseAllQueries, "v CloseAllQueries");
  FVazba->Pozastav(true);
  if (vysledek == QDialog::Rejected) {
    FDataSourceEdit.Pole() = FPuvodni;
    FVazba->Nacti();
  }
  FVazba->Pozastav(false);
  FBylaZmenaNeDB = false;
  return true;
}

void TfrmPlgEditor::done(int r) {
  if (FUkoncitBezDotazu) {
    FZavreno = true;
    QDialog::done(QDialog::Rejected);
    return;
  }
  int vysledek = r;
  if (!ZavriZaznam(vysledek)) return;
  if (vysledek == QDialog::Accepted && FAkcePrehledu && LzeMenit()) {
    // The record is written while the form is open: what the server refuses is shown, and the form stays
    // with what was typed, to be corrected or cancelled.
    bool ulozeno = false;
    ObsluzUdalost(FOrbeno, [&] {
      FAkcePrehledu->UlozZaznamEditoru(FDataSourceEdit, FZmenaPriZavreni);
      ulozeno = true;
    });
    if (!ulozeno) {
      SpustSKontrolou(&TfrmPlgEditor::OpenAllQueries, "v OpenAllQueries");
      ObnovCaption();
      return;
    }
  }
  FZavreno = true;
  QDialog::done(vysledek);
}

bool TfrmPlgEditor::eventFilter(QObject* o, QEvent* e) {
  if (o == ButtonOK && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    // Remembers that the focus leaves OK backwards. The empty edit lies just before OK and would
    // otherwise send the focus straight back. Another key pressed on OK clears the mark.
    FZpetZOK =
        k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
  } else if (o == EditProFocusPredButtonOK && e->type() == QEvent::FocusIn) {
    // Passing through the empty edit makes the last edit post before OK is pressed.
    if (FZpetZOK) {
      FZpetZOK = false;
      focusNextPrevChild(false);
    } else if (ButtonOK->isVisible() && ButtonOK->isEnabled()) {
      ButtonOK->setFocus();
    } else {
      // In a read-only form OK is hidden, so the focus moves on past it.
      focusNextPrevChild(true);
    }
  }
  return TfrmPlgPredek::eventFilter(o, e);
}

void TfrmPlgEditor::SetLabelAndDBEdit(QLabel* aLabel, QWidget* aDBEdit, const std::string& aFName,
                                      std::vector<std::vector<QWidget*>*>* aObjectList, int aLabelTag) {
  const TplgPole* p = FDataSourceEdit.NajdiPole(aFName);
  const TplgAtributTabulky* a = p ? p->Atribut : nullptr;
  QString text = "???";
  if (a) {
    const std::string& zkr = a->JmenoVerejneZkr;
    text = QString::fromStdString(aLabelTag == 2 && !zkr.empty() ? zkr : a->JmenoVerejne);
  }
  if (aLabel) {
    aLabel->setText(text);
    aLabel->setBuddy(aDBEdit);
  }
  if (a) aDBEdit->setToolTip(QString::fromStdString(a->Hint));
  // Buttons such as check boxes carry their own caption; in an edit the same property would be its
  // value, so it is left alone.
  if (aDBEdit->metaObject()->indexOfProperty("text") >= 0 && qobject_cast<QAbstractButton*>(aDBEdit))
    aDBEdit->setProperty("text", text);
  if (auto* c = qobject_cast<QComboBox*>(aDBEdit); c && a && p) {
    c->clear();
    NaplnSeznamZKonverze(c, a->Konverze, false, false);
  }
  if (p) FVazba->Pripoj(aDBEdit, aFName);
  // The control joins the lists from 0 up to its tag: tag 1 puts it into lists 0 and 1, a negative
  // tag into none.
  if (aObjectList && aLabelTag >= 0)
    for (int i = 0; i <= aLabelTag && i < static_cast<int>(aObjectList->size()); ++i)
      (*aObjectList)[i]->push_back(aDBEdit);
}

void TfrmPlgEditor::ChybneZadanoStr(QWidget* aControl, const std::string& Textik, bool Fokusovat) {
  FOrbeno.Informace(Format("%s \001%s\001 !", {Hlaska(4), Textik}));
  if (Fokusovat) SetComponentFocus(aControl);
}

void TfrmPlgEditor::ChybneZadano(QWidget* aControl, bool Fokusovat) {
  // The name in the message comes from the label whose buddy is the control, and is empty if there
  // is none.
  ChybneZadanoStr(aControl, GetEditCaption(aControl).toStdString(), Fokusovat);
}

bool TfrmPlgEditor::TestujVyplnenost(QWidget* aControl, const TplgPole& F) {
  bool ok = !F.Hodnota.isNullOrEmpty();
  if (ok && JeText(F.Druh)) ok = !QString::fromStdString(F.Hodnota.toUtf8()).trimmed().isEmpty();
  if (!ok) ChybneZadano(aControl, true);
  return ok;
}

// Brings the pages that hold the control to the front, nested ones too, before setting the focus,
// since a control on a hidden page could not show it.
void TfrmPlgEditor::SetComponentFocus(QWidget* aControl) {
  if (!aControl) return;
  for (QWidget* w = aControl; w && w != this; w = w->parentWidget()) {
    // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
    // grandparent.
    if (auto* z =
            qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
      const int i = z->indexOf(w);
      if (i >= 0) z->setCurrentIndex(i);
    }
  }
  if (aControl->isEnabled() && aControl->focusPolicy() != Qt::NoFocus) aControl->setFocus();
}

// Relies on the buddy that SetLabelAndDBEdit sets; a label "&Název:" gives "Název".
QString TfrmPlgEditor::GetEditCaption(QWidget* aControl) const {
  for (const QLabel* l : findChildren<QLabel*>())
    if (l->buddy() == aControl) return BezAkceleratoru(l->text());
  return {};
}
