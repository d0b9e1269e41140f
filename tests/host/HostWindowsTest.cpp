// The host's own windows, driven offscreen with real keys and clicks: the message boxes with their Czech
// buttons and emphasised parts, the questions' answers, and the pick window's search and choice.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "HostWindows.h"
#include "QtApp.h"
#include "orbeno/IOrbeno.h"

namespace {

// Runs `act` on the modal window once it is open; what it saw is kept for the test.
void WhenOpen(const std::function<void(QWidget&)>& act) {
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr) << "no modal window is open";
    act(*w);
  });
}

QAbstractButton* Button(QWidget& w, const QString& text) {
  for (auto* b : w.findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

QStringList ButtonTexts(QWidget& w) {
  QStringList out;
  for (auto* b : w.findChildren<QAbstractButton*>()) out << b->text();
  out.sort();
  return out;
}

TEST(HostMessageText, EmphasisBecomesBoldAndTheRestIsEscaped) {
  struct Row {
    const char* name;
    std::string text, html;
  } rows[] = {
      {"emphasised_part", "Plugin vyžaduje verzi \0012.0\001 !", "Plugin vyžaduje verzi <b>2.0</b> !"},
      {"markup_is_text", "a <b> & \"c\"", "a &lt;b&gt; &amp; &quot;c&quot;"},
      {"line_ends", "a\rb\r\nc\nd", "a<br>b<br>c<br>d"},
      {"unclosed_emphasis", "x \001y", "x <b>y</b>"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(host::hostMessageHtml(r.text), r.html);
  }
}

TEST(HostWindows, InformationAndErrorAreMessageBoxesWithTheirCaptionAndEmphasis) {
  TestApp();
  auto windows = host::qtHostWindows();
  for (bool isError : {false, true}) {
    QString caption, text, object;
    QStringList buttons;
    WhenOpen([&](QWidget& w) {
      auto& box = dynamic_cast<QMessageBox&>(w);
      caption = box.windowTitle();
      text = box.text();
      object = box.objectName();
      buttons = ButtonTexts(box);
      QTest::keyClick(&box, Qt::Key_Return);
    });
    const std::string message =
        "Záznam \001"
        "42\001 je blokován";
    if (isError)
      windows->error(message);
    else
      windows->information(message);
    EXPECT_EQ(caption, isError ? "Orbeno - Chyba" : "Orbeno - Informace");
    EXPECT_EQ(object, isError ? "HostChyba" : "HostInformace");
    EXPECT_EQ(text, "Záznam <b>42</b> je blokován");
    EXPECT_EQ(buttons, QStringList{"OK"});
  }
}

TEST(HostWindows, QuestionsAnswerWithTheButtonPressedAndEscapeIsTheSafeAnswer) {
  TestApp();
  auto windows = host::qtHostWindows();
  struct Row {
    const char* name;
    int kind;           // 0 Dotaz yes/no, 1 Dotaz yes/no/cancel, 2 DotazTriVolby
    const char* press;  // a button's text, or "Esc"
    std::int32_t answer;
  } rows[] = {
      {"yes_no_yes", 0, "&Ano", orbeno::doAno},
      {"yes_no_no", 0, "&Ne", orbeno::doNe},
      {"yes_no_escape_is_no", 0, "Esc", orbeno::doNe},
      {"with_cancel_cancel", 1, "&Storno", orbeno::doStorno},
      {"with_cancel_escape_is_cancel", 1, "Esc", orbeno::doStorno},
      {"three_way_yes", 2, "&Ano", 1},
      {"three_way_no", 2, "&Ne", 2},
      {"three_way_escape_is_cancel", 2, "Esc", 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    QStringList buttons;
    WhenOpen([&](QWidget& w) {
      buttons = ButtonTexts(w);
      if (std::string(r.press) == "Esc") {
        QTest::keyClick(&w, Qt::Key_Escape);
      } else {
        QAbstractButton* b = Button(w, QString::fromUtf8(r.press));
        ASSERT_NE(b, nullptr) << r.press;
        QTest::mouseClick(b, Qt::LeftButton);
      }
    });
    const std::int32_t answer =
        r.kind == 2 ? windows->threeWay("Uložit změny ?")
                    : windows->question("Smazat?", r.kind == 1 ? orbeno::dtAnoNeStorno : orbeno::dtAnoNe);
    EXPECT_EQ(answer, r.answer);
    EXPECT_EQ(buttons, r.kind == 0 ? QStringList({"&Ano", "&Ne"}) : QStringList({"&Ano", "&Ne", "&Storno"}));
  }
}

host::ResultSet Sklady() {
  host::ResultSet rs;
  rs.columns = {"Cislo", "Nazev"};
  for (auto [cislo, nazev] : {std::pair{"001", "Hlavní sklad"},
                              {"002", "Expedice"},
                              {"010", "Výroba"},
                              {"011", "výroba - polotovary"}})
    rs.rows.push_back({com::Variant::fromUtf8(cislo), com::Variant::fromUtf8(nazev)});
  return rs;
}

TEST(HostWindows, ThePickWindowSearchesItsColumnAsTypedAndReturnsTheRowChosen) {
  TestApp();
  auto windows = host::qtHostWindows();
  // Typing "v" in the search by Nazev keeps the two rows starting with it, in either case; Enter takes the
  // first.
  int visible = -1;
  WhenOpen([&](QWidget& w) {
    auto* field = w.findChild<QLineEdit*>("eHledat");
    auto* table = w.findChild<QTableWidget*>("grRadky");
    ASSERT_TRUE(field && table);
    QTest::keyClicks(field, "v");
    visible = 0;
    for (int r = 0; r < table->rowCount(); ++r) visible += !table->isRowHidden(r);
    QTest::keyClick(field, Qt::Key_Return);
  });
  EXPECT_EQ(windows->pick("Sklady", Sklady(), false, "Nazev", "", std::nullopt), std::vector<std::size_t>{2});
  EXPECT_EQ(visible, 2);

  // The search the plug-in gives starts the window filtered; the arrow key moves to the next row kept.
  WhenOpen([&](QWidget& w) {
    auto* table = w.findChild<QTableWidget*>("grRadky");
    ASSERT_NE(table, nullptr);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::mouseClick(Button(w, "OK"), Qt::LeftButton);
  });
  EXPECT_EQ(windows->pick("Sklady", Sklady(), false, "Cislo", "01", std::nullopt),
            std::vector<std::size_t>{3});

  // Storno chooses nothing; the current value's row is the one chosen at first.
  WhenOpen([&](QWidget& w) {
    auto* table = w.findChild<QTableWidget*>("grRadky");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->currentRow(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  EXPECT_EQ(windows->pick("Sklady", Sklady(), false, "Cislo", "", 1), std::vector<std::size_t>{});
}

TEST(HostWindows, ThePickWindowOfManyRowsReturnsEveryRowMarked) {
  TestApp();
  auto windows = host::qtHostWindows();
  WhenOpen([&](QWidget& w) {
    auto* table = w.findChild<QTableWidget*>("grRadky");
    ASSERT_NE(table, nullptr);
    table->selectRow(0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualItemRect(table->item(3, 0)).center());
    QTest::mouseClick(Button(w, "OK"), Qt::LeftButton);
  });
  EXPECT_EQ(windows->pick("Sklady", Sklady(), true, "", "", std::nullopt), (std::vector<std::size_t>{0, 3}));
}

}  // namespace
