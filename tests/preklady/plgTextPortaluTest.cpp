// The portal's texts before they are shown: what could steer a terminal or start a line is replaced.
#include <gtest/gtest.h>

#include "plgTextPortalu.h"

namespace {

TEST(BezRidicichZnaku, ReplacesControlsSeparatorsReorderingMarksAndBytesThatAreNotUtf8) {
  const std::string n = "\xEF\xBF\xBD";  // U+FFFD
  struct {
    const char* nazev;
    std::string text, cekano;
  } pripady[] = {
      {"plain_text_with_diacritics", "Čeština – 日本語 😀", "Čeština – 日本語 😀"},
      {"line_ends_and_tab", "a\nb\r\nc\td", "a" + n + "b" + n + n + "c" + n + "d"},
      {"escape_sequence", "\x1b[2Jx\x07", n + "[2Jx" + n},
      {"nul_and_del", std::string("a\0b\x7f", 4), "a" + n + "b" + n},
      {"c1_control_as_utf8",
       "a\xC2\x9B"
       "2J",
       "a" + n + "2J"},
      {"c1_control_as_a_lone_byte",
       "a\x9B"
       "2J",
       "a" + n + "2J"},
      {"line_and_paragraph_separator",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "a" + n + "b" + n},
      {"right_to_left_override_and_isolate",
       "a\xE2\x80\xAE"
       "b\xE2\x81\xA6",
       "a" + n + "b" + n},
      {"overlong_slash", "\xC0\xAF", n + n},
      {"surrogate", "\xED\xA0\x80", n + n + n},
      {"cut_short_sequence", "a\xE2\x82", "a" + n + n},
      {"beyond_unicode", "\xF4\x90\x80\x80", n + n + n + n},
  };
  for (const auto& c : pripady) EXPECT_EQ(BezRidicichZnaku(c.text), c.cekano) << c.nazev;
}

}  // namespace
