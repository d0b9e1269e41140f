#include "TAkceList.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "TAkceListModel.h"
#include "plgAkceObrazky.h"
#include "plgAplikace.h"
#include "plgFormat.h"
#include "plgOrbeno.h"
#include "plgVyjimky.h"
#include "plgWidgety.h"
#include "plgZakazaniOken.h"
#include "ui/ObEvents.h"
#include "ui/ObModal.h"

//! One count of the status bar: the state's picture (dimmed at "0") and the count 20 points to its right,
//! an error count other than "0" in red.
class TPanelStavu : public QWidget {
 public:
  TPanelStavu(int stav, QWidget* parent) : QWidget(parent), FStav(stav) {
    setFixedWidth(100);
    setMinimumHeight(18);
    Nastav("0", true);
  }
  QString text = "0";
  void Nastav(const QString& t, bool vzdy = false) {
    if (t == text && !vzdy) return;
    text = t;
    setToolTip(QString("%1: %2").arg(Popis(), text));
    setAccessibleName(toolTip());
    ZapisSoucet();
    update();
  }
  //! What the panel counts, written after the count.
  QString Popis() const { return FStav == 0 ? "OK" : FStav == 1 ? "upozornění" : "chyby"; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    const QPixmap obrazek = ObrazekAkce(FStav);
    if (text == "0") g.setOpacity(0.35);
    g.drawPixmap(2, (height() - 16) / 2, obrazek);
    g.setOpacity(1);
    g.setPen(FStav == FStError && text != "0" ? Qt::red : Qt::black);
    QRect misto(22, 0, width() - 22, height());
    g.drawText(misto, Qt::AlignVCenter | Qt::AlignLeft, text);
    misto.setLeft(misto.left() + g.fontMetrics().horizontalAdvance(text + " "));
    g.setPen(Qt::darkGray);
    g.drawText(misto, Qt::AlignVCenter | Qt::AlignLeft, Popis());
  }

 private:
  //! The count the panel draws beside its state's icon, as the print of the list shows it.
  void ZapisSoucet() {
    setProperty(obui::totalProperty, QString("%1: %2").arg(obui::rowStateName(FStav), text));
  }
  int FStav;
};

namespace {

constexpr const char* kPreruseno = "Přerušeno uživatelem";

// The size of the last result list, for the next one of the process.
struct TVelikostListu {
  bool Maximized = false;
  int Height = 353;
  int Width = 502;
};
// The static value outlives the windows: the destructor of one list writes it and the next
// CreateAkce reads it.
TVelikostListu& VelikostListu() {
  static TVelikostListu v;
  return v;
}

}  // namespace

TAkceList::TAkceList() {
  setObjectName("TAkceList");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowModality(Qt::ApplicationModal);
  setMinimumSize(490, 310);
  resize(492, 317);

  auto* hlavni = new QVBoxLayout(this);
  hlavni->setContentsMargins(0, 0, 0, 0);
  hlavni->setSpacing(2);
  auto* lista = new QToolBar(this);
  lista->setObjectName("ToolBar1");
  tbSave = new QToolButton(lista);
  tbSave->setObjectName("tbSave");
  tbSave->setText("Uložit");
  tbSave->setIcon(QIcon(ObrazekAkce(4)));
  tbSave->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbSave->setPopupMode(QToolButton::MenuButtonPopup);
  menuSave = new QMenu(tbSave);
  struct {
    const char* text;
    TVyberStavu vyber;
  } prikazy[] = {{"Uložit", {true, {}}},
                 {"Uložit bezchybné položky", {false, {FStOk}}},
                 {"Uložit chyby a upozornění", {false, {FStError, FStWarning}}},
                 {"Uložit chyby", {false, {FStError}}}};
  for (const auto& p : prikazy) {
    QAction* a = menuSave->addAction(QString::fromUtf8(p.text));
    // The lambda keeps its own copy, because the prikazy array is gone when the constructor ends.
    const TVyberStavu vyber = p.vyber;
    connect(a, &QAction::triggered, this, [this, vyber] { SaveListView(vyber); });
  }
  tbSave->setMenu(menuSave);
  connect(tbSave, &QToolButton::clicked, this, [this] { SaveListView({true, {}}); });
  // Saving stays off while rows are still coming; setModalAndKill turns it on.
  tbSave->setEnabled(false);
  lista->addWidget(tbSave);
  tbVypisovaniVysledku = new QToolButton(lista);
  tbVypisovaniVysledku->setObjectName("tbVypisovaniVysledku");
  tbVypisovaniVysledku->setText("Vypisování výsledku");
  tbVypisovaniVysledku->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tbVypisovaniVysledku->setCheckable(true);
  // Checked before the signal is connected: NastavVypisovani would otherwise run now and reach for
  // the grid, which is created further down.
  tbVypisovaniVysledku->setChecked(true);
  tbVypisovaniVysledku->setIcon(QIcon(ObrazekAkce(5)));
  connect(tbVypisovaniVysledku, &QToolButton::toggled, this, [this](bool z) { NastavVypisovani(z); });
  lista->addWidget(tbVypisovaniVysledku);
  hlavni->addWidget(lista);

  auto* misto = new QStackedWidget(this);
  ListView1 = new QTableView(misto);
  ListView1->setObjectName("ListView1");
  Model = new TAkceListModel(FRadky, this);
  ListView1->setModel(Model);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setShowGrid(false);
  ListView1->setWordWrap(false);
  ListView1->verticalHeader()->hide();
  // One fixed height for all rows, so that the view need not measure the contents of each; with a
  // font 16 high a row takes 20.
  ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 4);
  ListView1->horizontalHeader()->setHighlightSections(false);
  ListView1->installEventFilter(this);
  LabelVypisIsDead = new QLabel("Vypisování je dočasně zakázáno.", misto);
  LabelVypisIsDead->setObjectName("LabelVypisIsDead");
  LabelVypisIsDead->setAlignment(Qt::AlignCenter);
  misto->addWidget(LabelVypisIsDead);
  misto->addWidget(ListView1);
  misto->setCurrentWidget(ListView1);
  hlavni->addWidget(misto, 1);

  auto* spodek = new QHBoxLayout;
  spodek->setContentsMargins(6, 0, 6, 0);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  spodek->addWidget(ProgressBar1, 1);
  ButtonOK = new QPushButton("OK", this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonOK->setFixedSize(75, 25);
  connect(ButtonOK, &QPushButton::clicked, this,
          [this] { ObsluzUdalost(TOrbeno(), [this] { ButtonOKClick(); }); });
  spodek->addWidget(ButtonOK);
  hlavni->addLayout(spodek);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(true);
  for (int i = 0; i < 3; ++i) {
    // The index is at once the state, its picture and its statistics number in PoZmene, so the
    // order of the panels must match the states.
    FPanely[i] = new TPanelStavu(i, StatusBar1);
    StatusBar1->addWidget(FPanely[i]);
  }
  hlavni->addWidget(StatusBar1);
}

TAkceList::~TAkceList() {
  // For a maximized window height() and width() give the maximized size, so the size to go back to
  // comes from normalGeometry().
  VelikostListu() = {isMaximized(), isMaximized() ? normalGeometry().height() : height(),
                     isMaximized() ? normalGeometry().width() : width()};
  // Also covers a list deleted directly, without Zavri.
  PovolOkna(WindowList);
}

TAkceList* TAkceList::CreateAkce(const std::string& ACaption,
                                 const std::vector<TAkceListRadky::TPolozkaSloupcu>& sloupce, int min,
                                 int max, bool* stop_) {
  auto* l = new TAkceList();
  const TVelikostListu& v = VelikostListu();
  if (v.Maximized)
    l->setWindowState(Qt::WindowMaximized);
  else
    l->resize(v.Width, v.Height);
  l->stop = stop_;
  if (stop_) *stop_ = false;
  l->WantClose = false;
  l->form = QApplication::activeWindow();
  ZakazOstatniOkna(l, l->WindowList);
  l->setWindowTitle(QString::fromStdString(ACaption));
  l->ProgressBar1->setRange(min, max);
  l->ProgressBar1->setValue(min);
  l->ButtonOK->setText(stop_ ? "Přerušit" : "OK");
  l->ButtonOK->setEnabled(stop_ != nullptr);
  l->FRadky.NastavSloupce(sloupce);
  l->Model->ObnovSloupce();
  for (std::size_t i = 0; i < l->FRadky.Sloupce().size(); ++i) {
    const TSloupecAkce& s = l->FRadky.Sloupce()[i];
    l->ListView1->setColumnHidden(static_cast<int>(i), s.Tag == 2);
    if (s.Tag == 0) l->ListView1->setColumnWidth(static_cast<int>(i), s.Width);
  }
  // The last visible column (the error text of a realization, say) takes the width the window has left.
  l->ListView1->horizontalHeader()->setStretchLastSection(true);
  l->show();
  RepaintAllForms();
  obui::processPendingEvents();
  return l;
}

void TAkceList::PoZmene() {
  for (int i = 0; i < 3; ++i) FPanely[i]->Nastav(QString::number(FRadky.GetStatistiku(i)));
  // The counts above are kept up to date even with the listing off, but then rows let no events
  // through; that is left to Progres.
  if (!FVypisovani) return;
  // Events go through at least every 20 ms: the button answers at once, while a repaint and a scroll
  // per row would cost a list of many thousand rows far more than the rows themselves. The last line
  // is in view whenever the user can see the grid.
  if (!FOdZpracovani.isValid() || FOdZpracovani.elapsed() >= 20) {
    UkazPosledni();
    obui::processPendingEvents();
    // Restarted after the events, so the time they took does not count. With a row every
    // millisecond, about one row in twenty refreshes the view; the first row does so at once.
    FOdZpracovani.start();
  }
}

void TAkceList::UkazPosledni() {
  // An empty list has no last row, and the index would be -1.
  if (FRadky.PocetRadku() > 0)
    ListView1->scrollTo(Model->index(static_cast<int>(FRadky.PocetRadku()) - 1, 0));
}

void TAkceList::AddRadek(int Stav, const std::vector<std::string>& dataS) {
  FRadky.AddRadek(Stav, dataS);
  PoZmene();
}

void TAkceList::EditLastRadek(int Stav, const std::vector<int>& sloupce,
                              const std::vector<std::string>& dataS) {
  FRadky.EditLastRadek(Stav, sloupce, dataS);
  PoZmene();
}

// The message goes to the window title: "_" stands for the standard text and an empty one leaves
// the title alone. A column of 0 or more gets the standard text in the last row, whatever the
// message; a negative one leaves the rows untouched.
void TAkceList::Prerusit(int aSloupecForMessageStop, const std::string& aMsg) {
  const std::string zprava = aMsg == "_" ? kPreruseno : aMsg;
  // The action itself goes on until it next looks at the flag.
  if (stop) *stop = true;
  // The bar shows paused: still, in the warning colour.
  FPozastaveno = true;
  QPalette p = ProgressBar1->palette();
  p.setColor(QPalette::Highlight, QColor(230, 190, 40));
  ProgressBar1->setPalette(p);
  if (!zprava.empty()) setWindowTitle(windowTitle() + "  " + QString::fromStdString(zprava));
  if (aSloupecForMessageStop >= 0) {
    FRadky.ZmenPosledniRadek(aSloupecForMessageStop, kPreruseno);
    PoZmene();
  }
}

void TAkceList::Progres(int p) {
  SetProgressPosition(ProgressBar1, p);
  obui::processPendingEvents();
}

void TAkceList::ProgresPlus() {
  // A step past the end is clamped: at 100 of 100 the bar stays at 100.
  Progres(ProgressBar1->value() + 1);
}

int TAkceList::GetTypChyby(const std::exception& E) {
  // The pointer form of dynamic_cast gives null for an exception without a code, which then counts
  // as an error.
  const auto* k = dynamic_cast<const EPlgChybaSKodem*>(&E);
  if (!k) return FStError;
  // The code decides the row's state: 99995 still counts as Ok, 99996 and 99997 as a warning, and
  // 99998 is an error again.
  if (k->Kod >= 99992 && k->Kod <= 99995) return FStOk;
  if (k->Kod == 99996 || k->Kod == 99997) return FStWarning;
  return FStError;
}

void TAkceList::NastavVypisovani(bool zapnuto) {
  FVypisovani = zapnuto;
  // setChecked() emits toggled, which calls this method again; the test ends that recursion,
  // because by then the button agrees.
  if (tbVypisovaniVysledku->isChecked() != zapnuto) tbVypisovaniVysledku->setChecked(zapnuto);
  tbVypisovaniVysledku->setIcon(QIcon(ObrazekAkce(zapnuto ? 5 : 6)));
  // The cast is unchecked and relies on the constructor having put the grid straight into the
  // stacked widget.
  auto* misto = static_cast<QStackedWidget*>(ListView1->parentWidget());
  misto->setCurrentWidget(zapnuto ? static_cast<QWidget*>(ListView1) : LabelVypisIsDead);
  // Rows that came while the listing was off were not scrolled to.
  if (zapnuto) UkazPosledni();
}

QString TAkceList::TextPanelu(int i) const {
  return i >= 0 && i < 3 ? FPanely[i]->text : QString();
}

void TAkceList::SaveListView(const TVyberStavu& vyber) {
  ObsluzUdalost(TOrbeno(), [&] {
    QFileDialog d(this);
    d.setObjectName("SaveDialog1");
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix("txt");
    // The filter "TXT|*.txt|*|*.*" in the dialog's form: a caption with its patterns in parentheses.
    d.setNameFilters({"TXT (*.txt)", "* (*.*)"});
    // The overwrite question is asked below, the same whoever answers the dialog.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::ReadOnly, false);
    d.setSizeGripEnabled(true);
    if (obui::execModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const QString soubor = d.selectedFiles().first();
    if (QFileInfo(soubor).isFile() &&
        ShowMessageDialog(Format("Soubor %s již existuje.\rPřejete si ho přepsat ?", {soubor.toStdString()}),
                          mtConfirmation, mbYes | mbNo) != mrYes)
      return;
    const std::string cesta = soubor.toStdString();
    ZapisAnsiSoubor(cesta, SaveListViewRadky(FRadky, vyber), AnsiKodovaStranka(Aplikace().ZnakovaSada));
  });
}

void TAkceList::ButtonOKClick() {
  if (FModalniVysledek) {
    accept();
    return;
  }
  // After a confirmed interruption *stop is true, so further clicks do not ask again or add to the
  // title.
  if (stop && !*stop) {
    if (ShowMessageDialog("Přerušit akci ?", mtConfirmation, mbYes | mbNo | mbCancel) == mrYes)
      Prerusit(-1, "_");
  }
}

bool TAkceList::eventFilter(QObject* o, QEvent* e) {
  if (o == ListView1 && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier) &&
        (k->modifiers() & Qt::ControlModifier)) {
      // Every column shows at the width of its contents while the keys are held.
      const bool stisk = e->type() == QEvent::KeyPress;
      for (std::size_t i = 0; i < FRadky.Sloupce().size(); ++i)
        if (FRadky.Sloupce()[i].Tag == 2) ListView1->setColumnHidden(static_cast<int>(i), !stisk);
      // Runs after the hidden columns have appeared, so that they are measured too.
      if (stisk) ListView1->resizeColumnsToContents();
      // The grid itself does not get the key.
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

void TAkceList::closeEvent(QCloseEvent* e) {
  if (!WantClose) {
    e->ignore();
    return;
  }
  PovolOkna(WindowList);
  QDialog::closeEvent(e);
}

void TAkceList::reject() {
  // Escape is ignored during the action; setModalAndKill sets WantClose, and from then on it
  // closes the list.
  if (WantClose) QDialog::reject();
}

void TAkceList::Zavri() {
  // Must be set before close(), or closeEvent would refuse it.
  WantClose = true;
  close();
  PovolOkna(WindowList);
}

void TAkceList::Kill(TAkceList*& AkceList) {
  if (!AkceList) return;
  AkceList->Zavri();
  delete AkceList;
  AkceList = nullptr;
}

void TAkceList::setModalAndKill(TAkceList*& AkceList, bool GoWhenAllOK) {
  if (!AkceList) return;
  TAkceList& l = *AkceList;
  l.WantClose = true;
  l.FModalniVysledek = true;
  l.ButtonOK->setText("OK");
  l.ButtonOK->setEnabled(true);
  l.tbSave->setEnabled(true);
  l.tbVypisovaniVysledku->setEnabled(false);
  // With GoWhenAllOK and no warnings or errors the window closes without waiting; a single warning
  // makes the sum 1 and the list stays for the user to read.
  if (!GoWhenAllOK || l.GetStatistiku(FStWarning) + l.GetStatistiku(FStError) > 0) {
    // Brings the grid back if the user had switched it off, since the button for it is now
    // disabled.
    l.NastavVypisovani(true);
    l.UkazPosledni();
    obui::execModal(l);
  }
  // Needed on both paths: when the modal part was skipped the window is still open, and after it
  // the list of windows is still handed to PovolOkna.
  l.Zavri();
  delete AkceList;
  // The caller's own variable is cleared, so a later Kill on it does nothing.
  AkceList = nullptr;
  RepaintAllForms();
}
