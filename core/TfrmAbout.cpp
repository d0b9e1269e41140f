#include "TfrmAbout.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "plgCestaPluginu.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgPismo.h"
#include "ui/ObModal.h"

namespace {

QString qs(const std::string& s) {
  return QString::fromStdString(s);
}

//! A memo for free text, in a fixed-pitch font.
QPlainTextEdit* memo(QWidget* stranka, const char* jmeno) {
  auto* m = new QPlainTextEdit(stranka);
  m->setObjectName(jmeno);
  m->setReadOnly(true);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont f("Courier New");
  f.setStyleHint(QFont::Monospace);
  m->setFont(f);
  auto* l = new QVBoxLayout(stranka);
  l->addWidget(m);
  return m;
}

// Only Control, Alt and Shift are compared, so Ctrl+Shift+C is no copy, while other modifier bits,
// such as the keypad's, do not matter.
bool jeKopie(const QKeyEvent* k) {
  const bool ctrl =
      (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == Qt::ControlModifier;
  return ctrl && (k->key() == Qt::Key_C || k->key() == Qt::Key_Insert);
}

}  // namespace

// Paints the picture in memory, with font sizes in pixels so that the text keeps its size at any
// screen resolution. Drawing text needs a running QApplication.
QImage VychoziLogoPluginu() {
  QImage obr(240, 96, QImage::Format_ARGB32);
  obr.fill(Qt::transparent);
  QPainter p(&obr);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xF5, 0x82, 0x2B));
  p.drawRoundedRect(QRectF(2, 2, 236, 92), 12, 12);
  // Two boxes standing on a pallet.
  p.setBrush(QColor(0xFF, 0xE3, 0xC4));
  p.drawRect(QRectF(18, 30, 26, 26));
  p.drawRect(QRectF(48, 30, 26, 26));
  p.setBrush(QColor(0x7A, 0x3B, 0x0C));
  p.drawRect(QRectF(14, 58, 64, 6));
  p.drawRect(QRectF(18, 64, 8, 8));
  p.drawRect(QRectF(42, 64, 8, 8));
  p.drawRect(QRectF(66, 64, 8, 8));
  p.setPen(Qt::white);
  QFont f = QApplication::font();
  f.setBold(true);
  f.setPixelSize(30);
  p.setFont(f);
  p.drawText(QRectF(88, 10, 146, 50), Qt::AlignLeft | Qt::AlignVCenter, "WMS");
  f.setBold(false);
  f.setPixelSize(13);
  p.setFont(f);
  p.drawText(QRectF(88, 54, 146, 30), Qt::AlignLeft | Qt::AlignVCenter, "Orbeno plugin");
  return obr;
}

// Builds the widgets with no data; the list and memos stay empty until Napln. The configuration is
// kept by reference, so it must outlive the form.
TfrmAbout::TfrmAbout(const TPluginKonfigBase& konfigurace, QWidget* aOwner, QImage logo)
    : QDialog(aOwner), FKonfigurace(konfigurace) {
  setObjectName("TfrmAbout");
  resize(640, 560);
  auto* hlavni = new QVBoxLayout(this);

  PageControlMain = new QTabWidget(this);
  PageControlMain->setObjectName("PageControlMain");
  tsInfo = new QWidget;
  tsInfo->setObjectName("tsInfo");
  tsLogo = new QWidget;
  tsLogo->setObjectName("tsLogo");
  tsTechPopis = new QWidget;
  tsTechPopis->setObjectName("tsTechPopis");
  tsHistorieVerzi = new QWidget;
  tsHistorieVerzi->setObjectName("tsHistorieVerzi");
  PageControlMain->addTab(tsInfo, qs("1 - " + Hlaska(97)));
  PageControlMain->addTab(tsLogo, qs("2 - " + Hlaska(116)));
  PageControlMain->addTab(tsTechPopis, qs("3 - " + Hlaska(98)));
  PageControlMain->addTab(tsHistorieVerzi, qs("4 - " + Hlaska(120)));
  hlavni->addWidget(PageControlMain, 1);

  // The information page: the icon, the list and the copy button.
  auto* info = new QHBoxLayout(tsInfo);
  PaintBoxInfo = new QLabel(tsInfo);
  PaintBoxInfo->setObjectName("PaintBoxInfo");
  PaintBoxInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  PaintBoxInfo->setFixedSize(40, 40);
  PaintBoxInfo->setAlignment(Qt::AlignCenter);
  auto* vlevo = new QVBoxLayout;
  vlevo->addWidget(PaintBoxInfo);
  vlevo->addStretch(1);
  info->addLayout(vlevo);
  auto* vpravo = new QVBoxLayout;
  LV_Info = new QTableView(tsInfo);
  LV_Info->setObjectName("LV_Info");
  FModel = new QStandardItemModel(0, 2, LV_Info);
  FModel->setHorizontalHeaderLabels({qs(Hlaska(51)), qs(Hlaska(52))});
  LV_Info->setModel(FModel);
  LV_Info->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LV_Info->setSelectionBehavior(QAbstractItemView::SelectRows);
  LV_Info->setSelectionMode(QAbstractItemView::SingleSelection);
  LV_Info->setShowGrid(true);
  LV_Info->verticalHeader()->hide();
  LV_Info->verticalHeader()->setDefaultSectionSize(LV_Info->fontMetrics().height() + 4);
  LV_Info->horizontalHeader()->setHighlightSections(false);
  LV_Info->setColumnWidth(0, 200);
  LV_Info->setColumnWidth(1, 350);
  QFont pismo = LV_Info->font();
  pismo.setFamily(qs(NahradPismo(pismo.family().toStdString())));
  LV_Info->setFont(pismo);
  vpravo->addWidget(LV_Info, 1);
  auto* radekKopie = new QHBoxLayout;
  radekKopie->addStretch(1);
  bCopy = new QPushButton(qs(Hlaska(50)), tsInfo);
  bCopy->setObjectName("bCopy");
  radekKopie->addWidget(bCopy);
  vpravo->addLayout(radekKopie);
  info->addLayout(vpravo, 1);

  auto* logoStranka = new QVBoxLayout(tsLogo);
  ImageLogoAbout = new QLabel(tsLogo);
  ImageLogoAbout->setObjectName("ImageLogoAbout");
  ImageLogoAbout->setAlignment(Qt::AlignCenter);
  if (logo.isNull()) logo = konfigurace.LogoPluginu();
  if (logo.isNull()) logo = VychoziLogoPluginu();
  ImageLogoAbout->setPixmap(QPixmap::fromImage(logo));
  logoStranka->addWidget(ImageLogoAbout);

  MemoTechPopis = memo(tsTechPopis, "MemoTechPopis");
  MemoHistorieVerzi = memo(tsHistorieVerzi, "MemoHistorieVerzi");

  auto* spodek = new QHBoxLayout;
  spodek->addStretch(1);
  bOK = new QPushButton(qs(Hlaska(1)), this);
  bOK->setObjectName("bOK");
  bOK->setDefault(true);
  bOK->setFixedSize(75, 25);
  spodek->addWidget(bOK);
  hlavni->addLayout(spodek);

  QAction** akce[] = {&A_Zalozka1, &A_Zalozka2, &A_Zalozka3, &A_Zalozka4};
  // Tag 1 to 4 is the page number and gives Alt+1 to Alt+4; the lambda takes tag by value because
  // the loop variable is gone when the action fires.
  for (int tag = 1; tag <= 4; ++tag) {
    auto* a = new QAction(this);
    a->setObjectName(QString("A_Zalozka%1").arg(tag));
    a->setData(tag);
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + tag)));
    connect(a, &QAction::triggered, this, [this, tag] { A_ZalozkaExecute(tag); });
    // An action's shortcut works only once the action is added to a widget.
    addAction(a);
    *akce[tag - 1] = a;
  }

  connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCopy, &QPushButton::clicked, this, [this] { bCopyClick(); });
  connect(LV_Info, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { LV_InfoDblClick(i); });
  // Ctrl+C and Ctrl+Insert copy the whole list wherever the focus is on the information page.
  installEventFilter(this);
  // This has to come after all widgets exist, since findChildren returns only the present ones;
  // the pages are children by now through addTab.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Can be called again for other data: the rows, memos and page visibility are set anew from the
// arguments and the configuration.
void TfrmAbout::Napln(const TOrbeno& H, const std::string& instalovana, bool zmenyOK) {
  setWindowTitle(qs(Format("%s [%s]", {Hlaska(49), FKonfigurace.GetPluginVerejneJmeno()})));
  FRadky = RadkyOPluginu(H, FKonfigurace, instalovana, zmenyOK, CestaPluginu());
  NaplnSeznam();
  const std::string popis = FKonfigurace.TechnickyPopisPluginu();
  const std::string historie = FKonfigurace.HistorieVerziPluginu();
  // The pairs go first: "a\r\nb" then has one line break, whereas replacing the lone \r first
  // would leave two.
  MemoTechPopis->setPlainText(qs(popis).replace("\r\n", "\n").replace('\r', '\n'));
  MemoHistorieVerzi->setPlainText(qs(historie).replace("\r\n", "\n").replace('\r', '\n'));
  // Hiding a tab keeps its page and index, so the shortcut numbers stay the same.
  PageControlMain->setTabVisible(PageControlMain->indexOf(tsTechPopis), !popis.empty());
  PageControlMain->setTabVisible(PageControlMain->indexOf(tsHistorieVerzi), !historie.empty());
  // The form opens on the information page even when it was last left on another one.
  PageControlMain->setCurrentWidget(tsInfo);
}

void TfrmAbout::NaplnSeznam() {
  // Removing the rows keeps the column headers, which clear() would drop.
  FModel->removeRows(0, FModel->rowCount());
  for (const TRadekInfo& r : FRadky) {
    QList<QStandardItem*> bunky{new QStandardItem(qs(r.Nazev)), new QStandardItem(qs(r.Hodnota))};
    for (QStandardItem* b : bunky) {
      // Both cells get the marker and the style, so headings are bold and warnings red across the
      // whole row.
      b->setData(r.Znacka, Qt::UserRole);
      if (r.Znacka == zrNadpis) {
        QFont f = LV_Info->font();
        f.setBold(true);
        b->setFont(f);
      } else if (r.Znacka == zrVarovani) {
        b->setForeground(QColor(Qt::red));
      }
    }
    FModel->appendRow(bunky);
  }
}

int TfrmAbout::ShowModalEx(const TOrbeno& H, const std::string& instalovana, bool zmenyOK) {
  Napln(H, instalovana, zmenyOK);
  return obui::execModal(*this);
}

void TfrmAbout::bCopyClick() {
  // Takes all rows from FRadky, whatever is selected in the list.
  QApplication::clipboard()->setText(qs(TextKopieRadku(FRadky)));
}

void TfrmAbout::LV_InfoDblClick(const QModelIndex& index) {
  // Guards the index into FRadky; a row number is valid there because NaplnSeznam adds one model
  // row for each entry.
  if (!index.isValid() || index.row() >= int(FRadky.size())) return;
  const TRadekInfo& r = FRadky[std::size_t(index.row())];
  if (r.Znacka != zrCesta) return;
  // For a value /opt/a/b.so the folder /opt/a is opened, not the file.
  const std::filesystem::path slozka = std::filesystem::path(r.Hodnota).parent_path();
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(slozka.string())));
}

void TfrmAbout::A_ZalozkaExecute(int tag) {
  QWidget* stranky[] = {tsInfo, tsLogo, tsTechPopis, tsHistorieVerzi};
  // The check comes before tag - 1 is used as an index: tag 1 is the information page, 4 the
  // history.
  if (tag < 1 || tag > 4) return;
  const int i = PageControlMain->indexOf(stranky[tag - 1]);
  // A hidden page stays hidden; its shortcut does nothing.
  if (!PageControlMain->isTabVisible(i)) return;
  PageControlMain->setCurrentIndex(i);
}

void TfrmAbout::keyPressEvent(QKeyEvent* e) {
  // OK is also the cancel button: Esc closes with its result.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    // click() goes through the button's signal to accept, while QDialog itself would reject on
    // Esc.
    bOK->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool TfrmAbout::eventFilter(QObject* objekt, QEvent* udalost) {
  const auto typ = udalost->type();
  // Runs for the form and the children present at construction. On another page the keys pass on,
  // so the memos keep their own copy of selected text.
  if ((typ == QEvent::KeyPress || typ == QEvent::ShortcutOverride) &&
      PageControlMain->currentWidget() == tsInfo && jeKopie(static_cast<QKeyEvent*>(udalost))) {
    // The override is taken so that no shortcut or the list's own copy of one cell gets the key.
    udalost->accept();
    // One key stroke can arrive first as ShortcutOverride and then as KeyPress; copying only on
    // the second avoids doing it twice.
    if (typ == QEvent::KeyPress) bCopyClick();
    return true;
  }
  return QDialog::eventFilter(objekt, udalost);
}
