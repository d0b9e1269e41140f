// The host's message boxes, questions and pick window in Qt.
#include "HostWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orbeno/IOrbeno.h"

namespace host {
namespace {

const char* const kTitle = "Orbeno";

QString caption(const char* kind) {
  return QString::fromUtf8(kTitle) + " - " + QString::fromUtf8(kind);
}

// What a cell of the pick window shows: dates as the user's locale writes them, other values as text.
QString cellText(const com::Variant& v) {
  if (v.kind() == com::Variant::Kind::DateTime) {
    const double days = v.dateTime().value;
    const QDateTime d = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(std::llround(days * 86400000.0));
    return d.time() == QTime(0, 0) ? QLocale().toString(d.date(), QLocale::ShortFormat)
                                   : QLocale().toString(d, QLocale::ShortFormat);
  }
  return QString::fromStdString(v.toUtf8());
}

int columnIndex(const ResultSet& rows, const std::string& name) {
  for (std::size_t i = 0; i < rows.columns.size(); ++i)
    if (QString::fromStdString(rows.columns[i]).compare(QString::fromStdString(name), Qt::CaseInsensitive) ==
        0)
      return static_cast<int>(i);
  return -1;
}

// Shows the host's message box of `kind` modally; the button pressed, the escape button when it was closed.
QMessageBox::StandardButton showBox(detail::Box kind, const std::string& text) {
  std::unique_ptr<QMessageBox> box(static_cast<QMessageBox*>(detail::makeMessageBox(kind, text)));
  box->exec();
  const QAbstractButton* clicked = box->clickedButton();
  if (!clicked) return box->standardButton(box->escapeButton());
  return box->standardButton(const_cast<QAbstractButton*>(clicked));
}

class QtHostWindows final : public HostWindows {
 public:
  void information(const std::string& text) override { showBox(detail::Box::Information, text); }
  void error(const std::string& text) override { showBox(detail::Box::Error, text); }
  std::int32_t question(const std::string& text, std::int32_t buttons) override {
    const auto b = showBox(
        buttons == orbeno::dtAnoNeStorno ? detail::Box::QuestionWithCancel : detail::Box::Question, text);
    if (b == QMessageBox::Yes) return orbeno::doAno;
    if (b == QMessageBox::Cancel) return orbeno::doStorno;
    return orbeno::doNe;
  }
  std::int32_t threeWay(const std::string& text) override {
    const auto b = showBox(detail::Box::ThreeWay, text);
    return b == QMessageBox::Yes ? 1 : b == QMessageBox::No ? 2 : 0;
  }
  std::vector<std::size_t> pick(const std::string& title, const ResultSet& rows, bool many,
                                const std::string& searchColumn, const std::string& search,
                                std::optional<std::size_t> current) override {
    std::vector<std::size_t> chosen;
    std::unique_ptr<QWidget> w(
        detail::makePickWindow(title, rows, many, searchColumn, search, current, &chosen));
    static_cast<QDialog*>(w.get())->exec();
    return chosen;
  }
  void notice(const std::string& title, const std::string& text) override {
    QMessageBox box(QMessageBox::Information, caption(title.c_str()), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName("HostOznameni");
    box.exec();
  }
};

}  // namespace

std::unique_ptr<HostWindows> qtHostWindows() {
  return std::make_unique<QtHostWindows>();
}

std::string hostMessageHtml(const std::string& text) {
  std::string out;
  bool bold = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\001':
        out += bold ? "</b>" : "<b>";
        bold = !bold;
        break;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "<br>";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += c;
    }
  }
  if (bold) out += "</b>";
  return out;
}

namespace detail {

QWidget* makeMessageBox(Box kind, const std::string& text) {
  struct Look {
    const char* object;
    QMessageBox::Icon icon;
    const char* word;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escape;
  };
  const auto yesNo = QMessageBox::Yes | QMessageBox::No;
  const Look look =
      kind == Box::Information
          ? Look{"HostInformace", QMessageBox::Information, "Informace", QMessageBox::Ok, QMessageBox::Ok}
      : kind == Box::Error
          ? Look{"HostChyba", QMessageBox::Critical, "Chyba", QMessageBox::Ok, QMessageBox::Ok}
      : kind == Box::Question ? Look{"HostDotaz", QMessageBox::Question, "Potvrzení", yesNo, QMessageBox::No}
      : kind == Box::QuestionWithCancel ? Look{"HostDotaz", QMessageBox::Question, "Potvrzení",
                                               yesNo | QMessageBox::Cancel, QMessageBox::Cancel}
                                        : Look{"HostDotazTriVolby", QMessageBox::Question, "Potvrzení",
                                               yesNo | QMessageBox::Cancel, QMessageBox::Cancel};
  auto* box = new QMessageBox(look.icon, caption(look.word), QString::fromStdString(hostMessageHtml(text)),
                              look.buttons, QApplication::activeWindow());
  box->setObjectName(look.object);
  box->setTextFormat(Qt::RichText);
  const std::pair<QMessageBox::StandardButton, const char*> labels[] = {{QMessageBox::Ok, "OK"},
                                                                        {QMessageBox::Yes, "&Ano"},
                                                                        {QMessageBox::No, "&Ne"},
                                                                        {QMessageBox::Cancel, "&Storno"}};
  for (const auto& [b, label] : labels)
    if (QAbstractButton* button = box->button(b)) button->setText(QString::fromUtf8(label));
  box->setEscapeButton(look.escape);
  return box;
}

QWidget* makePickWindow(const std::string& title, const ResultSet& rows, bool many,
                        const std::string& searchColumn, const std::string& search,
                        std::optional<std::size_t> current, std::vector<std::size_t>* chosen) {
  auto* dlg = new QDialog(QApplication::activeWindow());
  dlg->setObjectName("HostVyberZaznamu");
  dlg->setWindowTitle(QString::fromStdString(title.empty() ? std::string("Výběr záznamu") : title));
  auto* layout = new QVBoxLayout(dlg);

  const int searchAt = std::max(0, columnIndex(rows, searchColumn));
  auto* line = new QHBoxLayout;
  const QString searchName = rows.columns.empty()
                                 ? QString()
                                 : QString::fromStdString(rows.columns[static_cast<std::size_t>(searchAt)]);
  auto* label = new QLabel(QString("&Hledat (%1):").arg(searchName), dlg);
  auto* field = new QLineEdit(dlg);
  field->setObjectName("eHledat");
  label->setBuddy(field);
  line->addWidget(label);
  line->addWidget(field, 1);
  layout->addLayout(line);

  auto* table =
      new QTableWidget(static_cast<int>(rows.rows.size()), static_cast<int>(rows.columns.size()), dlg);
  table->setObjectName("grRadky");
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(many ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  QStringList headers;
  for (const auto& c : rows.columns) headers << QString::fromStdString(c);
  table->setHorizontalHeaderLabels(headers);
  for (std::size_t r = 0; r < rows.rows.size(); ++r)
    for (std::size_t c = 0; c < rows.columns.size() && c < rows.rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(cellText(rows.rows[r][c]));
      item->setData(Qt::UserRole, static_cast<qulonglong>(r));
      table->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  table->resizeColumnsToContents();
  layout->addWidget(table, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  buttons->button(QDialogButtonBox::Cancel)->setText("&Storno");
  layout->addWidget(buttons);

  // Typing in the search field keeps the rows whose search column starts with the text (as the server
  // compares: without regard to case) and stands on the first of them.
  auto filter = [table, searchAt, field] {
    const QString text = field->text();
    int first = -1;
    for (int r = 0; r < table->rowCount(); ++r) {
      const QTableWidgetItem* item = table->item(r, searchAt);
      const bool match = text.isEmpty() || (item && item->text().startsWith(text, Qt::CaseInsensitive));
      table->setRowHidden(r, !match);
      if (match && first < 0) first = r;
    }
    if (first >= 0 && (table->currentRow() < 0 || table->isRowHidden(table->currentRow())))
      table->selectRow(first);
    else if (first < 0)
      table->clearSelection();
  };
  QObject::connect(field, &QLineEdit::textChanged, dlg, filter);
  if (current && *current < rows.rows.size()) table->selectRow(static_cast<int>(*current));
  field->setText(QString::fromStdString(search));
  filter();

  auto accept = [dlg, table, chosen] {
    std::vector<std::size_t> out;
    for (const QModelIndex& i : table->selectionModel()->selectedRows())
      if (!table->isRowHidden(i.row())) out.push_back(static_cast<std::size_t>(i.row()));
    std::sort(out.begin(), out.end());
    if (out.empty()) return;  // OK without a row chosen does nothing, as the host's own pick window
    if (chosen) *chosen = out;
    dlg->accept();
  };
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  QObject::connect(table, &QTableWidget::cellDoubleClicked, dlg, [accept](int, int) { accept(); });
  dlg->resize(560, 360);
  field->setFocus();
  return dlg;
}

}  // namespace detail

}  // namespace host
