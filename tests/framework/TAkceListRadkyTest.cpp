// The result list's rows without a window: grid lines per row, the last row, the counts and the export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TAkceListRadky.h"

namespace {

using P = TAkceListRadky::TPolozkaSloupcu;

// Columns "Doklad" (visible, 80), "Text" (visible, 120) and "Klíč" (hidden).
TAkceListRadky TriSloupce() {
  TAkceListRadky r;
  // The flat list mixes texts and numbers: a text starts a column and a number right after it is
  // that column's width.
  r.NastavSloupce({P{"Doklad"}, P{80}, P{"Text"}, P{120}, P{"Klíč"}});
  return r;
}

// The index counts grid lines, not added rows: a row whose value has line breaks takes several.
std::vector<std::string> Texty(const TAkceListRadky& r, std::size_t i) {
  return r.Radek(i).Texty;
}

TEST(TAkceListRadky, ColumnsAreHiddenUnlessAWidthFollowsThem) {
  TAkceListRadky r = TriSloupce();
  ASSERT_EQ(r.Sloupce().size(), 3u);
  // Tag is the column's position in the list and Width stays 0 for a column without a number,
  // which is what makes it hidden.
  EXPECT_EQ(r.Sloupce()[0].Tag, 0);
  EXPECT_EQ(r.Sloupce()[0].Width, 80);
  EXPECT_EQ(r.Sloupce()[1].Width, 120);
  EXPECT_EQ(r.Sloupce()[2].Tag, 2);
  EXPECT_EQ(r.Sloupce()[2].Width, 0);
  EXPECT_EQ(r.Sloupce()[2].Caption, "Klíč");
}

TEST(TAkceListRadky, ARowTakesAsManyLinesAsItsLongestValueUpToTheLastNonBlankLine) {
  // Each case adds one row and lists the grid lines it must give. A lone CR, a lone LF and CR LF
  // each end a line. Blank lines at the end take no grid line, yet a wholly blank row still takes
  // one. In "two_lines_hidden_repeated" the visible "prvni\rdruhy" is spread over two lines, while
  // the hidden "a\r\nb" is joined to "a | b" and stands on both.
  struct {
    const char* nazev;
    std::vector<std::string> data;
    std::vector<std::vector<std::string>> radky;
  } pripady[] = {
      {"all_blank", {"", "  ", ""}, {{"", "  ", ""}}},
      {"no_values", {}, {{"", "", ""}}},
      {"trailing_blank_lines", {"A\r\n \r\n", "x", ""}, {{"A", "x", ""}}},
      {"two_lines_hidden_repeated",
       {"P1", "prvni\rdruhy", "a\r\nb"},
       {{"P1", "prvni", "a | b"}, {"", "druhy", "a | b"}}},
      {"lf_and_cr_lf_break_lines", {"1\n2\r\n3", "", ""}, {{"1", "", ""}, {"2", "", ""}, {"3", "", ""}}},
      {"extra_values_ignored", {"a", "b", "c", "d"}, {{"a", "b", "c"}}},
  };
  for (const auto& p : pripady) {
    TAkceListRadky r = TriSloupce();
    r.AddRadek(FStOk, p.data);
    ASSERT_EQ(r.PocetRadku(), p.radky.size()) << p.nazev;
    for (std::size_t i = 0; i < p.radky.size(); ++i) {
      EXPECT_EQ(Texty(r, i), p.radky[i]) << p.nazev << " line " << i;
      // Only the first grid line carries the row's state; continuation lines have FStNic.
      EXPECT_EQ(r.Radek(i).Stav, i == 0 ? FStOk : FStNic) << p.nazev << " line " << i;
    }
  }
}

TEST(TAkceListRadky, EditLastRadekReplacesARunningRowAndAppendsAfterAFinishedOne) {
  TAkceListRadky r = TriSloupce();
  r.AddRadek(FStOk, {"P0", "hotovo", "k0"});
  r.AddRadek(FStRuning, {"P1", "běží\rdál", "k1"});
  // Column numbers and values are paired by position, so {1} with {"chyba"} changes column 1 only.
  // The running row took two lines, three in all with P0; its replacement takes one, which leaves
  // two.
  r.EditLastRadek(FStError, {1}, {"chyba"});
  ASSERT_EQ(r.PocetRadku(), 2u) << "the running row is replaced in place";
  EXPECT_EQ(Texty(r, 1), (std::vector<std::string>{"P1", "chyba", "k1"}));
  EXPECT_EQ(r.Radek(1).Stav, FStError);
  EXPECT_EQ(r.GetStatistiku(FStError), 1);

  // Not running any more: a new row follows, with only the listed columns.
  r.EditLastRadek(FStWarning, {1}, {"znovu"});
  ASSERT_EQ(r.PocetRadku(), 3u);
  EXPECT_EQ(Texty(r, 2), (std::vector<std::string>{"", "znovu", ""}));
  EXPECT_EQ(r.ZacatekPoslednihoRadku(), 2u);
  // The earlier error is still counted, because the finished row was kept and not overwritten.
  EXPECT_EQ(r.GetStatistiku(FStError), 1);
  EXPECT_EQ(r.GetStatistiku(FStWarning), 1);
  EXPECT_EQ(r.GetStatistiku(FStOk), 1);

  // A column listed without a value keeps what it had.
  r.EditLastRadek(FStOk, {0, 1}, {"P3"});
  // The warning row was finished, so this is a new row at index 3. "znovu" in column 1 was taken
  // over from the row before it.
  EXPECT_EQ(Texty(r, 3), (std::vector<std::string>{"P3", "znovu", ""}));
}

TEST(TAkceListRadky, EditLastRadekWithoutColumnsOnARunningRowChangesOnlyItsState) {
  TAkceListRadky r = TriSloupce();
  r.AddRadek(FStRuning, {"P1", "a\r\nb", "k"});
  r.EditLastRadek(FStOk, {}, {});
  ASSERT_EQ(r.PocetRadku(), 2u);
  EXPECT_EQ(r.Radek(0).Stav, FStOk);
  EXPECT_EQ(Texty(r, 0), (std::vector<std::string>{"P1", "a", "k"}));
  EXPECT_EQ(Texty(r, 1), (std::vector<std::string>{"", "b", "k"}));
  // The value is put together again from the grid lines with a single CR, whatever break the
  // caller used.
  EXPECT_EQ(r.GetDataLastRadek(1), "a\rb");

  TAkceListRadky prazdny = TriSloupce();
  prazdny.EditLastRadek(FStOk, {0}, {"x"});
  EXPECT_EQ(prazdny.PocetRadku(), 0u) << "nothing happens without a row";
}

TEST(TAkceListRadky, TheLastRowsStateAndValues) {
  TAkceListRadky r = TriSloupce();
  // An empty list reports FStNic but is not running, whereas an added row in state FStNic does
  // count as running, as the first case below shows.
  EXPECT_EQ(r.GetStavLastRadek(), FStNic);
  EXPECT_EQ(r.GetDataLastRadek(0), "");
  EXPECT_FALSE(r.IsRuning());
  EXPECT_FALSE(r.IsRuningOrWarning());
  struct {
    int stav;
    bool bezi, beziNeboVarovani, okNeboVarovani;
  } pripady[] = {{FStNic, true, true, false},
                 {FStRuning, true, true, false},
                 {FStWarning, false, true, true},
                 {FStOk, false, false, true},
                 {FStError, false, false, false}};
  // The rows pile up in one list; the checks look only at the newest.
  for (const auto& p : pripady) {
    r.AddRadek(p.stav, {"x", "y", "z"});
    EXPECT_EQ(r.GetStavLastRadek(), p.stav);
    EXPECT_EQ(r.IsRuning(), p.bezi) << p.stav;
    EXPECT_EQ(r.IsRuningOrWarning(), p.beziNeboVarovani) << p.stav;
    EXPECT_EQ(r.IsOKOrWarning(), p.okNeboVarovani) << p.stav;
  }
  r.AddRadek(FStOk, {"a\r\n\r\nc", "", "skryty"});
  EXPECT_EQ(r.GetDataLastRadek(0), "a\rc") << "blank lines are left out";
  // A column number beyond the last column gives an empty text.
  EXPECT_EQ(r.GetDataLastRadek(7), "");
  // One FStOk row comes from the table and one from the line above. The running row of the table
  // is not counted, hence 0 below.
  EXPECT_EQ(r.GetStatistiku(FStOk), 2);
  EXPECT_EQ(r.GetStatistiku(FStRuning), 0);
}

TEST(TAkceListRadky, ChangingTheLastRowKeepsItsPlaceAndState) {
  TAkceListRadky r = TriSloupce();
  r.AddRadek(FStOk, {"P1", "hotovo", "k"});
  // Unlike EditLastRadek, this changes a finished row in place and adds none.
  r.ZmenPosledniRadek(1, "Přerušeno uživatelem");
  ASSERT_EQ(r.PocetRadku(), 1u);
  EXPECT_EQ(Texty(r, 0), (std::vector<std::string>{"P1", "Přerušeno uživatelem", "k"}));
  EXPECT_EQ(r.GetStatistiku(FStOk), 1);
}

TEST(SaveListViewRadky, WritesOnlyTheChosenStatesAndPadsEveryColumnTheLastToo) {
  TAkceListRadky r = TriSloupce();
  r.AddRadek(FStOk, {"P1", "v pořádku", "k1"});
  r.AddRadek(FStError, {"P22", "chyba\rdruhý řádek", "k2"});
  r.AddRadek(FStWarning, {"P3", "pozor", "k3"});
  r.AddRadek(FStRuning, {"P4", "", "k4"});

  // Widths: state 3 ("Err"), Doklad 6, Text 11 ("druhý řádek"); each plus two blanks.
  EXPECT_EQ(SaveListViewRadky(r, {false, {FStError}}),
            (std::vector<std::string>{"     Doklad  Text         ", "Err  P22     chyba        ",
                                      "             druhý řádek  "}));
  EXPECT_EQ(SaveListViewRadky(r, {false, {FStOk}}),
            (std::vector<std::string>{"    Doklad  Text       ", "OK  P1      v pořádku  "}));
  // The set of states is empty, but the flag overrides it. P22 fills two lines, so the header and
  // four rows make six.
  EXPECT_EQ(SaveListViewRadky(r, {true, {}}).size(), 6u) << "all four rows and the header";
  EXPECT_EQ(SaveListViewRadky(r, {true, {}})[5], "     P4                   ")
      << "a running row has no state word";
}

TEST(ZapisAnsiSoubor, WritesTheCodePageWithCrLf) {
  const auto cesta = std::filesystem::temp_directory_path() / "akcelist_export_test.txt";
  // The function is given a Windows charset number, which AnsiKodovaStranka turns into a code
  // page. The last line also ends with CR LF, and trailing blanks are kept.
  ZapisAnsiSoubor(cesta.string(), {"Žluťoučký kůň", "OK  P1  "}, AnsiKodovaStranka(238));
  std::ifstream f(cesta, std::ios::binary);
  const std::string obsah((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Windows-1250: Ž 0x8E, ť 0x9D, ů 0xF9, ň 0xF2, ý 0xFD.
  EXPECT_EQ(obsah, "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\nOK  P1  \r\n");
  std::filesystem::remove(cesta);
  EXPECT_EQ(AnsiKodovaStranka(204), 1251);
  EXPECT_EQ(AnsiKodovaStranka(0), 1252);
}

}  // namespace
