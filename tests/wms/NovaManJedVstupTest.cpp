// The quantity of a new handling unit typed in the user's number format, and the dispatch date-time of a
// release composed of its two pickers.
#include <gtest/gtest.h>

#include <optional>

#include "NovaManJedVstup.h"
#include "TDatumCas.h"
#include "UvolneniKVychystani.h"
#include "plgSqlLiteraly.h"

namespace {

// The group separator of the Czech rows is a no-break space, yet ordinary blanks typed between the
// digits or around them must be accepted too, so " 1 234,5 " gives 1234.5.
TEST(CisloZTextu, ReadsTheUsersNumberFormatAndRefusesEverythingElse) {
  struct Pripad {
    const char* nazev;
    const char* text;
    const char* desetinny;
    const char* skupiny;
    // Empty when the text must be refused, which keeps a refused text apart from a typed 0.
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
    // Plain equality of doubles is enough here, because 2.5, 1234.5 and the whole numbers have
    // exact binary values.
    EXPECT_EQ(novamanjed::CisloZTextu(p.text, p.desetinny, p.skupiny), p.cislo);
  }
}

// A missing number gets the same message as zero or a negative one, and an empty string means that
// the quantity passed.
TEST(KontrolaMnozstvi, OnlyAQuantityAboveZeroPasses) {
  const std::string hlaska = "Množství musí být větší jak 0.";
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(std::nullopt), hlaska);
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(0.0), hlaska);
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(-0.5), hlaska);
  EXPECT_EQ(novamanjed::KontrolaMnozstvi(0.001), "");
}

// Spoj drops the time of its first argument and the day of its second: 17:45 and 30 December 1899
// both vanish, leaving 24 December 2026 at 06:30:15.
TEST(UvolneniKVychystani, TheDispatchTimeIsTheDateOfOnePickerAndTheTimeOfTheOther) {
  const com::DateTime datum = SlozDatumCas({2026, 12, 24, 17, 45, 0, 0});
  const com::DateTime cas = SlozDatumCas({1899, 12, 30, 6, 30, 15, 0});
  EXPECT_EQ(SqlDateTimeQuoted(uvolneni::Spoj(datum, cas)), "'20261224 06:30:15'");
  // A date before the host's day zero keeps its own day.
  EXPECT_EQ(SqlDateTimeQuoted(uvolneni::Spoj(SlozDatumCas({1899, 12, 1, 0, 0, 0, 0}), cas)),
            "'18991201 06:30:15'");
}

TEST(UvolneniKVychystani, OkNeedsADateAndARampAndTheRampsAreThoseOfTheWarehouse) {
  EXPECT_EQ(uvolneni::Kontrola(true, 77), "");
  EXPECT_EQ(uvolneni::Kontrola(true, std::nullopt), "Údaje nejsou zadány");
  EXPECT_EQ(uvolneni::Kontrola(false, 77), "Údaje nejsou zadány");
  // The warehouse code goes into the condition as a quoted literal, so the apostrophe in 0'1 has
  // to be doubled.
  EXPECT_EQ(uvolneni::PodminkaRampy("0'1"),
            "TabUmisteni.IDSklad=N'0''1' AND (select X._ExpedicniRampa from TabUmisteni_Ext X where "
            "X.ID=TabUmisteni.ID)=1");
}

}  // namespace
