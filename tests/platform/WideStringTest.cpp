// Walking UTF-8 texts character by character.
#include <gtest/gtest.h>

#include <string>

#include "com/WideString.h"

namespace {

TEST(Utf8Prefix, CountsCharactersNotBytes) {
  // The counts are characters: the first three letters of "Příliš" take 1 + 2 + 2 = 5 bytes, and
  // "中文😀" takes 3 + 3 + 4 = 10. A count beyond the end gives the whole text.
  const struct {
    const char* name;
    std::string text;
    std::size_t count;
    std::string expected;
  } cases[] = {
      {"ascii", "abcdef", 3, "abc"},
      {"two_byte_letters", "Příliš", 3, "Pří"},
      {"three_and_four_bytes", "中文😀x", 3, "中文😀"},
      {"count_beyond_the_text", "ž", 5, "ž"},
      {"zero", "abc", 0, ""},
      {"empty", "", 2, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(com::utf8Prefix(c.text, c.count), c.expected) << c.name;
}

TEST(DecodeUtf8, ReadsOneCharacterAndStopsAtMalformedBytes) {
  const std::string text = "až中😀";
  std::size_t pos = 0;
  char32_t c = 0;
  std::u32string read;
  while (com::decodeUtf8(text, pos, c)) read += c;
  EXPECT_EQ(read, U"až中😀");
  EXPECT_EQ(pos, text.size());

  // ED A0 80 would decode to U+D800 and F4 90 80 80 to U+110000, one past the last code point.
  // "\xE4" and "A" are separate literals because A would otherwise be read as another hex digit.
  const struct {
    const char* name;
    std::string bytes;
  } malformed[] = {
      {"continuation_byte_alone", "\x80"},
      {"lead_byte_cut_short", "\xC5"},
      {"lead_byte_before_ascii",
       "\xE4"
       "A"},
      {"encoded_surrogate", "\xED\xA0\x80"},
      {"beyond_unicode", "\xF4\x90\x80\x80"},
      {"invalid_lead_byte", "\xFF"},
  };
  for (const auto& m : malformed) {
    std::size_t p = 0;
    EXPECT_FALSE(com::decodeUtf8(m.bytes, p, c)) << m.name;
    // A failed read leaves the position alone, so a caller that wants to continue must step over
    // the byte itself.
    EXPECT_EQ(p, 0u) << m.name;
  }
}

TEST(AppendUtf8, WritesEachLengthOfSequence) {
  std::string out;
  for (char32_t c : {U'A', U'ž', U'中', U'😀'}) com::appendUtf8(out, c);
  EXPECT_EQ(out, "Až中😀");
}

}  // namespace
