// The quantity of a new handling unit typed in the user's number format.
#include <gtest/gtest.h>

#include <optional>

#include "stitky/NovaManJedVstup.h"

namespace {

TEST(CisloZTextu, ReadsTheUsersNumberFormatAndRefusesEverythingElse) {
  struct Pripad {
    const char* nazev;
    const char* text;
    const char* desetinny;
    const char* skupiny;
    std::optional<double> cislo;
  } pripady[] = {
      {"Czech decimal comma", "2,5", ",", "\u00a0", 2.5},
      {"Czech groups as typed blanks", " 1 234,5 ", ",", "\u00a0", 1234.5},
      {"Czech groups as no-break spaces", "1\u00a0234,5", ",", "\u00a0", 1234.5},
      {"a full stop where it is no group separator", "2.5", ",", "\u00a0", 2.5},
      {"both decimal marks", "2,5.1", ",", "\u00a0", std::nullopt},
      {"two decimal commas", "2,5,1", ",", "\u00a0", std::nullopt},
      {"English groups", "1,234.5", ".", ",", 1234.5},
      {"German full stop groups", "1.234,5", ",", ".", 1234.5},
      {"negative", "-3", ",", "\u00a0", -3.0},
      {"explicit plus", "+4", ",", "\u00a0", 4.0},
      {"words", "dvě", ",", "\u00a0", std::nullopt},
      {"exponent", "1e5", ",", "\u00a0", std::nullopt},
      {"blank", "  ", ",", "\u00a0", std::nullopt},
      {"a sign alone", "-", ",", "\u00a0", std::nullopt},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    EXPECT_EQ(novamanjed::CisloZTextu(p.text, p.desetinny, p.skupiny), p.cislo);
  }
}

TEST(KontrolaMnozstvi, OnlyAQuantityAboveZeroPasses) {
  const std::string hlaska = "Množství musí být větší jak 0.";
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(std::nullopt), hlaska);
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(0.0), hlaska);
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(-0.5), hlaska);
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(0.001), "");
}

}  // namespace
