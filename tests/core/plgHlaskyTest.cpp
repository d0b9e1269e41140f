// The message table and the look-up of messages and message numbers (Czech, the default language).
#include <gtest/gtest.h>

#include <set>

#include "com/Guid.h"
#include "plgHlasky.h"
#include "plgJazyky.h"

namespace {

// Each test starts and ends with the process's language state as after loading: Czech from the table.
class HlaskyCesky : public ::testing::Test {
 protected:
  // Jazyky() gives a reference, so the assignment replaces the shared object itself and drops the
  // languages and the pair it held.
  void SetUp() override { Jazyky() = TplgJazyky(); }
  void TearDown() override { Jazyky() = TplgJazyky(); }
};

TEST(TabulkaHlasek, HoldsEntriesZeroTo183EachAtItsOwnIndexWithItsNumber) {
  // The core's entries 0 to 170, then the plug-in's own from 171 on.
  auto t = TabulkaHlasek();
  ASSERT_EQ(t.size(), 184u);
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].SelfIdent, i);
    EXPECT_EQ(t[i].W, 5000000u + i);
    EXPECT_NE(std::string(t[i].H).empty(), i != 0) << i;
  }
  EXPECT_STREQ(t[0].H, "");
  EXPECT_STREQ(t[0].SK, "");
}

TEST(TabulkaHlasek, CarriesGuidsOnlyForEntries11To13AndThoseDiffer) {
  auto t = TabulkaHlasek();
  std::set<std::string> guids;
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::string g = t[i].GUID;
    if (i < 11 || i > 13) {
      EXPECT_EQ(g, "") << i;
      continue;
    }
    // 36 characters of the GUID plus two braces. The ASSERT also keeps front() and back() from
    // being called on an empty string.
    ASSERT_EQ(g.size(), 38u) << i;
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g.back(), '}');
    EXPECT_FALSE(com::Guid::fromString(g).isNull()) << g;
    guids.insert(g);
  }
  // The set drops duplicates, so three members prove that the three GUIDs differ.
  EXPECT_EQ(guids.size(), 3u);
}

TEST(TabulkaHlasek, HasEnglishAndGermanOnlyWhereTheyExist) {
  auto t = TabulkaHlasek();
  const std::set<std::size_t> anglicky{1, 2, 7, 75, 76}, nemecky{1, 75};
  for (std::size_t i = 0; i < t.size(); ++i) {
    // A count of 0 or 1 is negated into "has to be empty": entry 2 needs an English text but,
    // missing from the second set, no German one. A new translation has to be added to these sets.
    EXPECT_EQ(std::string(t[i].E).empty(), !anglicky.count(i)) << i;
    EXPECT_EQ(std::string(t[i].D).empty(), !nemecky.count(i)) << i;
  }
  EXPECT_STREQ(t[1].E, "OK");
  EXPECT_STREQ(t[2].E, "Cancel");
  EXPECT_STREQ(t[75].D, "Autor");
}

TEST(TabulkaHlasek, HasSlovakUpTo120AndNoneAfter) {
  auto t = TabulkaHlasek();
  EXPECT_STREQ(t[3].SK, "Uložiť zmeny ?");
  EXPECT_STREQ(t[13].SK, "Zrušiť");
  EXPECT_STREQ(t[61].SK, "Je potrebné spustiť inštalácia pluginu!");
  int slovenskych = 0;
  // Adds 1 for each text whose first character is not the terminator, that is, for each non-empty
  // one.
  for (std::size_t i = 1; i <= 120; ++i) slovenskych += *t[i].SK != 0;
  // A lower bound only, since entries up to 120 may lack Slovak and then show the Czech text.
  EXPECT_GT(slovenskych, 90);
  for (std::size_t i = 121; i < t.size(); ++i) EXPECT_STREQ(t[i].SK, "") << i;
  // Where the two languages write the same word the Czech text serves.
  EXPECT_STREQ(t[1].SK, "");
  EXPECT_STREQ(t[116].SK, "");
}

TEST_F(HlaskyCesky, HlaskaGivesTheCzechTextOfTheEntry) {
  const struct {
    TplgTxt index;
    const char* text;
  } pripady[] = {
      {1, "OK"},
      {3, "Uložit změny ?"},
      {6, "Opravdu si přejete smazat\001 všechny \001označené záznamy"},
      {8, "Plugin vyžaduje minimální verzi Orbenou \001%s\001 !"},
      {48,
       "Byly nalezeny nové soubory pro import.\r\rPokud neprovedete import v tuto chvíli, máte možnost "
       "ho provést později ručně - soubory jsou umístěny v podadresáři SYSTEM v cestě, kde se nachází "
       "plugin %s."},
      {60, "Neznámá akce!"},
      {65, "Zakázka \001%s\001 je \001uzavřena\001!"},
      {69, ", dluh  %s Kč  ke dni  %s"},
      {105, "Plugin vyžaduje MS SQL Server verze minimálně \001%s\001!"},
      {121, "Záznam je blokován jiným uživatelem - nelze smazat!"},
      {147, "Omezení je v databází vypnuto"},
      {170, "Adresář pro uložení jazykových DLL neexistuje!"},
  };
  // Placeholders such as %s and the \001 marks come back untouched; the look-up does not fill them
  // in.
  for (const auto& p : pripady) EXPECT_EQ(Hlaska(p.index), p.text) << p.index;
}

TEST_F(HlaskyCesky, HlaskaOfThePlaceholderOrBeyondTheTableIsEmpty) {
  EXPECT_EQ(Hlaska(0), "");
  EXPECT_EQ(Hlaska(184), "");
  EXPECT_EQ(Hlaska(255), "");
}

// The text must consist of digits alone and its value must lie from 5000001 to 5000170. "05000060"
// passes because the value counts: 5000060 minus 5000000 is entry 60. Signs, spaces and
// surrounding words disqualify it, and a number too large for an integer must neither throw nor
// wrap round into the range. Whatever does not qualify is returned unchanged.
TEST_F(HlaskyCesky, HlaskaZCislaReplacesOnlyTheNumbersOfEntries1To170) {
  const struct {
    const char* nazev;
    std::string text;
    std::string ocekavano;
  } pripady[] = {
      {"entry_60", "5000060", "Neznámá akce!"},
      {"entry_105", "5000105", "Plugin vyžaduje MS SQL Server verze minimálně \001%s\001!"},
      {"first_entry", "5000001", "OK"},
      {"last_entry", "5000170", "Adresář pro uložení jazykových DLL neexistuje!"},
      {"leading_zero", "05000060", "Neznámá akce!"},
      {"placeholder_entry_0", "5000000", "5000000"},
      {"beyond_entry_170", "5000171", "5000171"},
      {"below_the_numbers", "4999999", "4999999"},
      {"small_number", "60", "60"},
      {"negative", "-5000060", "-5000060"},
      {"plus_sign", "+5000060", "+5000060"},
      {"leading_space", " 5000060", " 5000060"},
      {"trailing_space", "5000060 ", "5000060 "},
      {"number_in_a_sentence", "Chyba 5000060", "Chyba 5000060"},
      {"too_large_for_any_integer", "500000000000000000000060", "500000000000000000000060"},
      {"not_a_number", "Neznámá chyba", "Neznámá chyba"},
      {"empty", "", ""},
  };
  for (const auto& p : pripady) EXPECT_EQ(HlaskaZCisla(p.text), p.ocekavano) << p.nazev;
}

}  // namespace
