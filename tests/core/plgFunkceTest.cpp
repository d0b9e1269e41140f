// Common functions: literals, rounding, joining, the message dialog, control states and the ID helpers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "plgChyba.h"
#include "plgFunkce.h"
#include "ui/ObModal.h"

namespace {

// Reads one T-SQL Unicode literal the way the server's parser does; returns the text and where the
// literal ended, or npos when it is not a well-formed literal.
std::pair<std::string, std::size_t> PrectiLiteral(const std::string& sql) {
  // The shortest literal, N'', has three characters, so anything shorter can't be one; this also
  // keeps the two index reads inside the text.
  if (sql.size() < 3 || sql[0] != 'N' || sql[1] != '\'') return {"", std::string::npos};
  std::string text;
  for (std::size_t i = 2; i < sql.size(); ++i) {
    if (sql[i] != '\'') {
      text += sql[i];
    } else if (i + 1 < sql.size() && sql[i + 1] == '\'') {
      text += '\'';
      // Steps over the second quote of the pair, which would otherwise be read as the end of the
      // literal.
      ++i;
    } else {
      // A single quote closes the literal, and i + 1 is the position just behind it. For N'a'b'
      // that is 4 of 6 characters, which tells the caller that something follows the literal.
      return {text, i + 1};
    }
  }
  // The text ran out before a closing quote.
  return {"", std::string::npos};
}

TEST(SqlNStr, DoublesInnerQuotes) {
  EXPECT_EQ(SqlNStr("abc"), "N'abc'");
  EXPECT_EQ(SqlNStr(""), "N''");
  // Four quotes in a row: the opening one, the inner one doubled, and the closing one.
  EXPECT_EQ(SqlNStr("'"), "N''''");
  EXPECT_EQ(SqlNStr("O'Brien"), "N'O''Brien'");
  EXPECT_EQ(SqlNStr("a'"), "N'a'''");
}

TEST(SqlNStr, EveryTextIsOneLiteralThatReadsBackUnchanged) {
  // The last entry states its length, since the zero byte would otherwise end it after the "a".
  const std::vector<std::string> texty = {
      "",  "'", "''", "'''", "x'); DROP TABLE TabUziv; --", "a\r\nb\rc\nd", "\001zvýrazněno\001",
      "Žluťoučký kůň", "Съешь же ещё", "中文", "😀'😀", "\\'", "N'", "'+N'", "\t'\r'\n", std::string("a\0b'", 4)};
  for (const std::string& t : texty) {
    const std::string lit = SqlNStr(t);
    auto [zpet, konec] = PrectiLiteral(lit);
    // The literal has to end with its last character. If it ended sooner, the rest of the text
    // would be read as SQL.
    EXPECT_EQ(konec, lit.size()) << "the literal of [" << t << "] ends early";
    EXPECT_EQ(zpet, t);
    // The empty text is left out because SqlNStrOrNull turns it into NULL.
    if (!t.empty()) {
      EXPECT_EQ(SqlNStrOrNull(t), lit);
    }
  }
}

TEST(SqlNStrOrNull, BlanksOnlyGiveNull) {
  EXPECT_EQ(SqlNStrOrNull(""), "NULL");
  EXPECT_EQ(SqlNStrOrNull("   "), "NULL");
  // Blanks only decide between NULL and a literal; a text with other content keeps its leading
  // blank.
  EXPECT_EQ(SqlNStrOrNull(" a'b"), "N' a''b'");
  // Line breaks and the emphasis character are content, not blanks.
  EXPECT_EQ(SqlNStrOrNull("\r\n"), "N'\r\n'");
  EXPECT_EQ(SqlNStrOrNull("\001"), "N'\001'");
}

TEST(ReplaceLineBreaks, ReplacesPairsThenLoneCarriageReturns) {
  EXPECT_EQ(ReplaceLineBreaks("a\r\nb\rc\nd", " | "), "a | b | c\nd");
  // The pair is one break, so three characters give two marks. Replacing lone carriage returns
  // first would leave "##" with a line feed behind it. A lone line feed is never replaced.
  EXPECT_EQ(ReplaceLineBreaks("\r\r\n", "#"), "##");
  EXPECT_EQ(ReplaceLineBreaks("bez", "#"), "bez");
}

TEST(DupeChar, RepeatsCharactersNotBytes) {
  EXPECT_EQ(DupeChar(3, '0'), "000");
  // The letter takes two bytes in UTF-8, so repeating bytes would break it.
  EXPECT_EQ(DupeChar(2, U'č'), "čč");
  EXPECT_EQ(DupeChar(0, 'x'), "");
  EXPECT_EQ(DupeChar(-4, 'x'), "");
}

TEST(IfThenVar, ChoosesByTheCondition) {
  EXPECT_EQ(IfThenVar(true, Variant(1), Variant::null()), Variant(1));
  EXPECT_TRUE(IfThenVar(false, Variant(1), Variant::null()).isNull());
  EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
  EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
}

TEST(NvlVar, ReplacesNullAndEmptyOnly) {
  EXPECT_EQ(NvlVar(Variant::null(), Variant(5)), Variant(5));
  EXPECT_EQ(NvlVar(Variant(), Variant(5)), Variant(5));
  // Zero and the empty text are values here, unlike in SqlNStrOrNull, where an empty text becomes
  // NULL.
  EXPECT_EQ(NvlVar(Variant(0), Variant(5)), Variant(0));
  EXPECT_EQ(NvlVar(Variant(u""), Variant(5)), Variant(u""));
}

TEST(RoundToDecimals, RoundsHalfAwayFromZeroOrTruncates) {
  // The fields are the value, the number of decimals, whether to cut instead of round, and the
  // result. With two decimals -1.235 counts as a tie and moves away from zero to -1.24, while
  // -1.239 is cut to -1.23. Negative decimals round before the point: 1234.5 with -2 becomes
  // 12.345 hundreds, then 12, then 1200.
  struct {
    double v;
    int d;
    bool o;
    double r;
  } pripady[] = {{-2.5, 0, false, -3}, {-2.5, 0, true, -2}, {2.5, 0, false, 3},       {2.4999, 0, false, 2},
                 {1.2345, 2, false, 1.23}, {-1.239, 2, true, -1.23}, {-1.235, 2, false, -1.24},
                 {1234.5, -2, false, 1200}, {0.0, 3, false, 0.0},      {1e15 + 0.5, 0, false, 1e15 + 1}};
  for (const auto& p : pripady) EXPECT_DOUBLE_EQ(RoundToDecimals(p.v, p.d, p.o), p.r) << p.v << " to " << p.d;
}

TEST(JoinNonEmpty, UsesTheSeparatorOnlyBetweenTwoTexts) {
  EXPECT_EQ(JoinNonEmpty("a", "", ", "), "a");
  EXPECT_EQ(JoinNonEmpty("a", "b", ", "), "a, b");
  EXPECT_EQ(JoinNonEmpty("", "b", ", "), "b");
  // A text of blanks counts as empty for the separator, yet the blanks themselves stay in the
  // result.
  EXPECT_EQ(JoinNonEmpty("  ", "b", ", "), "  b");
}

TEST(SqlDateTimeText, WritesDateAndTimeWithoutFractions) {
  // 2024-01-31 is day 45322 after 1899-12-30; 13:45:07.6 of the day.
  const double cas = (13 * 3600 + 45 * 60 + 7.6) / 86400.0;
  // The .6 of a second is dropped, so the text says 07 and not 08.
  EXPECT_EQ(SqlDateTimeText(com::DateTime{45322 + cas}), "20240131 13:45:07");
  EXPECT_EQ(SqlDateTimeQuoted(com::DateTime{45322 + cas}), "'20240131 13:45:07'");
  EXPECT_EQ(SqlDateTimeText(com::DateTime{0}), "18991230 00:00:00");
  // Before the epoch the integral part is the day and the fraction's size the time.
  EXPECT_EQ(SqlDateTimeText(com::DateTime{-1.25}), "18991229 06:00:00");
  // 23:59:59.9996 rounds to midnight of the next day.
  EXPECT_EQ(SqlDateTimeText(com::DateTime{45322 + 86399.9996 / 86400.0}), "20240201 00:00:00");
}

TEST(SqlDateTimeText, ComposedDatesTakeThemselvesApart) {
  for (TDatumCas t : {TDatumCas{2024, 2, 29, 23, 59, 59, 999}, TDatumCas{1899, 12, 30, 0, 0, 0, 0},
                      TDatumCas{1850, 6, 1, 12, 30, 0, 5}, TDatumCas{9999, 12, 31, 1, 2, 3, 4}}) {
    // For 1850 the day number is negative and the time is added to its size. Taking it apart must
    // read the fraction the same way, or 12:30 would come back as about 11:30 of the day before.
    const TDatumCas r = RozlozDatumCas(SlozDatumCas(t));
    EXPECT_EQ(std::vector<int>({r.Rok, r.Mesic, r.Den, r.Hodina, r.Minuta, r.Sekunda, r.Milisekunda}),
              std::vector<int>({t.Rok, t.Mesic, t.Den, t.Hodina, t.Minuta, t.Sekunda, t.Milisekunda}));
  }
}

// What the message box showed, copied while it was open, because the box is out of reach once
// ShowMessageDialog returns.
struct VysledekDialogu {
  QString titulek, text;
  QStringList tlacitka;
  QMessageBox::Icon ikona = QMessageBox::NoIcon;
};

int Dialog(const std::string& zprava, TMsgDlgType typ, TMsgDlgButtons tl, int odpoved, VysledekDialogu& v) {
  // ShowMessageDialog blocks until it is answered, so the driver has to be in place before the
  // call. It hands over the open dialog and takes the standard button to answer with.
  obui::ScopedModalDriver ridic([&](QDialog& d) {
    // A cast to a reference throws when some other kind of dialog appears.
    auto& box = dynamic_cast<QMessageBox&>(d);
    v.titulek = box.windowTitle();
    v.text = box.text();
    v.ikona = box.icon();
    for (QAbstractButton* b : box.buttons()) v.tlacitka << b->text();
    // The platform's style decides the order of the buttons, so the captions are sorted for a
    // stable comparison.
    v.tlacitka.sort();
    return odpoved;
  });
  return ShowMessageDialog(zprava, typ, tl);
}

TEST(ShowMessageDialog, CaptionsWithTheApplicationTitleAndRelabelsButtons) {
  fake::Aplikace();
  // The blanks around the name must not reach the caption, which is expected as "Orbenou -
  // Potvrzení".
  QApplication::setApplicationDisplayName("  Orbenou  ");
  VysledekDialogu v;
  EXPECT_EQ(Dialog("Smazat?", mtConfirmation, mbYes | mbNo | mbCancel, QMessageBox::No, v), mrNo);
  EXPECT_EQ(v.titulek, "Orbenou - Potvrzení");
  EXPECT_EQ(v.text, "Smazat?");
  EXPECT_EQ(v.ikona, QMessageBox::Question);
  EXPECT_EQ(v.tlacitka, QStringList({"&Ano", "&Ne", "&Storno"}));

  VysledekDialogu v2;
  EXPECT_EQ(Dialog("x", mtWarning, mbYes | mbNo, QMessageBox::Yes, v2), mrYes);
  EXPECT_EQ(v2.titulek, "Orbenou - Upozornění");
  // The display name belongs to the whole application and would otherwise carry over into later
  // tests.
  QApplication::setApplicationDisplayName("");
}

TEST(ShowMessageDialog, WithoutTitleTheCaptionIsTheTypeWord) {
  fake::Aplikace();
  // A name of blanks counts as none, so the caption drops the dash as well.
  QApplication::setApplicationDisplayName(" ");
  struct {
    TMsgDlgType typ;
    const char* slovo;
  } typy[] = {{mtWarning, "Upozornění"}, {mtError, "Chyba"}, {mtInformation, "Informace"}, {mtConfirmation, "Potvrzení"}};
  for (const auto& t : typy) {
    VysledekDialogu v;
    EXPECT_EQ(Dialog("x", t.typ, mbOK | mbCancel, QMessageBox::Cancel, v), mrCancel);
    EXPECT_EQ(v.titulek, QString::fromUtf8(t.slovo));
    EXPECT_EQ(v.tlacitka, QStringList({"&Storno", "OK"}));
  }
  QApplication::setApplicationDisplayName("");
}

TEST(SetControlReadOnly, LocksEditsWithTheButtonFaceColourAndDisablesTheRest) {
  fake::Aplikace();
  const QColor tlacitko = QApplication::palette().color(QPalette::Button);
  const QColor okno = QApplication::palette().color(QPalette::Base);

  QLineEdit edit;
  SetControlReadOnly(&edit, true);
  EXPECT_TRUE(edit.isReadOnly());
  // The edit stays enabled, so its text can still be selected and copied.
  EXPECT_TRUE(edit.isEnabled());
  EXPECT_EQ(edit.palette().color(QPalette::Base), tlacitko);
  SetControlReadOnly(&edit, false);
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_EQ(edit.palette().color(QPalette::Base), okno);

  QPlainTextEdit memo;
  SetControlReadOnly(&memo, true);
  EXPECT_TRUE(memo.isReadOnly());
  EXPECT_EQ(memo.palette().color(QPalette::Base), tlacitko);

  QDoubleSpinBox kalkulacka;
  SetControlReadOnly(&kalkulacka, true);
  EXPECT_TRUE(kalkulacka.isReadOnly());
  EXPECT_TRUE(kalkulacka.isEnabled());

  QDateTimeEdit datum;
  SetControlReadOnly(&datum, true);
  // A date edit is disabled instead of made read-only. It shares the base QAbstractSpinBox with
  // the number box above, so code that branches on that base has to handle dates first.
  EXPECT_FALSE(datum.isEnabled());
  EXPECT_FALSE(datum.isReadOnly());
  EXPECT_EQ(datum.palette().color(QPalette::Base), tlacitko);

  QPushButton tlacitkoOK;
  SetControlReadOnly(&tlacitkoOK, true);
  EXPECT_FALSE(tlacitkoOK.isEnabled());
  SetControlReadOnly(&tlacitkoOK, false);
  EXPECT_TRUE(tlacitkoOK.isEnabled());
}

// A move goes one step past the target and then back, so going from 0 to 4 reports 5 and 4. At the
// maximum there is no room for that step, so the range grows by one for the moment.
TEST(SetProgressPosition, StepsBeyondAndBackAndClampsToTheMaximum) {
  fake::Aplikace();
  QProgressBar bar;
  bar.setRange(0, 10);
  bar.setValue(0);
  std::vector<std::pair<int, int>> kroky;  // value and maximum at each change
  QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { kroky.emplace_back(v, bar.maximum()); });

  SetProgressPosition(&bar, 4);
  EXPECT_EQ(kroky, (std::vector<std::pair<int, int>>{{5, 10}, {4, 10}}));
  kroky.clear();
  SetProgressPosition(&bar, 4);
  // The bar already stands at 4, so nothing is reported.
  EXPECT_TRUE(kroky.empty());

  SetProgressPosition(&bar, 99);
  // 99 is clamped to 10. Both changes still see the maximum 11, so the range shrinks back only
  // after the value has returned to 10.
  EXPECT_EQ(kroky, (std::vector<std::pair<int, int>>{{11, 11}, {10, 11}}));
  EXPECT_EQ(bar.value(), 10);
  EXPECT_EQ(bar.maximum(), 10);
  kroky.clear();
  SetProgressPosition(&bar, 10);
  EXPECT_TRUE(kroky.empty());

  SetProgressPosition(&bar, -3);
  // A negative target becomes 0, and the bar goes there in one change.
  EXPECT_EQ(kroky, (std::vector<std::pair<int, int>>{{0, 10}}));
}

TEST(RecordExists, AsksTheHostWithAndWithoutCondition) {
  auto f = fake::Orbeno::Novy();
  // The fake answers by the exact statement, so the wording is checked too. The two answers
  // differ, which shows that a blank condition drops the WHERE.
  f->FOdpovedi["IF EXISTS(SELECT * FROM TabKmenZbozi WHERE ID=5) SELECT 1 ELSE SELECT 0"] = fake::Jedna("", 1);
  f->FOdpovedi["IF EXISTS(SELECT * FROM TabKmenZbozi) SELECT 1 ELSE SELECT 0"] = fake::Jedna("", 0);
  EXPECT_TRUE(RecordExists(fake::Obal(f), "TabKmenZbozi", "ID=5"));
  EXPECT_FALSE(RecordExists(fake::Obal(f), "TabKmenZbozi", "  "));
  EXPECT_FALSE(RecordExists(fake::Obal(f), "TabKmenZbozi", ""));
}

TEST(FillIdTempTable, CreatesTheTableAndInsertsInBatchesOf25) {
  auto f = fake::Orbeno::Novy();
  std::string idcka;
  // Separators alternate with and without blanks, as in "1 , 2,3 , 4", and 26 IDs are one more
  // than a batch holds.
  for (int i = 1; i <= 26; ++i) idcka += (i > 1 ? (i % 2 ? "," : " , ") : "") + std::to_string(i);
  FillIdTempTable(fake::Obal(f), idcka, "#Oznacene");

  ASSERT_EQ(f->FSpustene.size(), 3u);
  EXPECT_EQ(f->FSpustene[0],
            "IF OBJECT_ID('tempdb..#Oznacene')IS NULL CREATE TABLE #Oznacene (ID INT NOT NULL) ELSE TRUNCATE TABLE "
            "#Oznacene");
  std::string prvni;
  for (int i = 1; i <= 25; ++i) prvni += "INSERT #Oznacene(ID) VALUES(" + std::to_string(i) + ")\r";
  EXPECT_EQ(f->FSpustene[1], prvni);
  EXPECT_EQ(f->FSpustene[2], "INSERT #Oznacene(ID) VALUES(26)\r");
}

TEST(FillIdTempTable, ExactlyTwentyFiveIdsMakeOneBatch) {
  auto f = fake::Orbeno::Novy();
  std::string idcka = "1";
  for (int i = 2; i <= 25; ++i) idcka += "," + std::to_string(i);
  FillIdTempTable(fake::Obal(f), idcka, "#T");
  // One statement for the table and one for the batch; no empty batch follows a full one.
  EXPECT_EQ(f->FSpustene.size(), 2u);
}

TEST(FillIdTempTable, BlankListOnlyEmptiesTheTable) {
  auto f = fake::Orbeno::Novy();
  FillIdTempTable(fake::Obal(f), "  ", "#T");
  EXPECT_EQ(f->FSpustene,
            std::vector<std::string>{
                "IF OBJECT_ID('tempdb..#T')IS NULL CREATE TABLE #T (ID INT NOT NULL) ELSE TRUNCATE TABLE #T"});
}

TEST(FillIdTempTable, RefusesAnythingButWholeNumbersAndRunsNothing) {
  // The whole list is checked before the first statement: "1,a" starts with a good ID, yet nothing
  // runs. The 19-digit number is whole but too large for the INT column.
  for (const char* spatne : {"1,a", "1;2", "1,,2", "1,", ",1", "1) DELETE FROM TabUziv --", "1 2", "0x10", "1.5",
                             "--1", "1234567890123456789"}) {
    auto f = fake::Orbeno::Novy();
    try {
      FillIdTempTable(fake::Obal(f), spatne, "#T");
      // ADD_FAILURE doesn't leave the test, so the remaining inputs are still tried.
      ADD_FAILURE() << "accepted " << spatne;
    } catch (const EPlgChyba& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Seznam ID záznamů \001") + spatne +
                                           "\001 není seznamem celých čísel oddělených čárkami!");
    }
    EXPECT_TRUE(f->FSQL.empty()) << spatne;
  }
}

TEST(GetMarkedIds, PrefersMarkedRowsThenTheCurrentRow) {
  auto f = fake::Orbeno::Novy();
  f->FOznaceneID = " 3, 4 ,-5";
  // Blanks are removed and a negative ID is allowed.
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "3,4,-5");

  f->FOznaceneID = "";
  // With no marked rows the current row's ID is used, whether it comes as a 32-bit or 64-bit
  // number or as text. Null and empty both give "0".
  f->FAktualniID = Variant(std::int32_t(7));
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "7");
  f->FAktualniID = Variant(std::int64_t(8));
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "8");
  f->FAktualniID = Variant::fromUtf8(" 9 ");
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "9");
  f->FAktualniID = Variant::null();
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "0");
  f->FAktualniID = Variant();
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "0");
}

TEST(GetMarkedIds, RefusesIdsThatAreNotWholeNumbers) {
  auto f = fake::Orbeno::Novy();
  f->FOznaceneID = "1,2) OR (1=1";
  EXPECT_THROW(GetMarkedIds(fake::Obal(f)), EPlgChyba);
  // The marked rows have to be cleared, or the current row would not be looked at.
  f->FOznaceneID = "";
  f->FAktualniID = Variant::fromUtf8("1 OR 1=1");
  EXPECT_THROW(GetMarkedIds(fake::Obal(f)), EPlgChyba);
  // A fraction raises and is not rounded to an ID.
  f->FAktualniID = Variant(2.5);
  EXPECT_THROW(GetMarkedIds(fake::Obal(f)), EPlgChyba);
}

}  // namespace
