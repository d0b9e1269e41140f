/*
 * Covers the values exchanged through the COM layer: UTF-16 texts, variants, and the error text
 * that accompanies a failed HRESULT. Texts are UTF-8 on the test's side and pass through toWide
 * and toUtf8, which replace malformed input and do not fail.
 */
#include <gtest/gtest.h>

#include "com/ErrorInfo.h"
#include "com/Variant.h"
#include "com/WideString.h"

using com::Variant;

TEST(WideString, RoundTripsCzechTextsControlCharactersAndAstralLetters) {
  const std::string texts[] = {"Příliš žluťoučký kůň", "a\001b\rc'd", "𝄞 κόσμε", ""};
  for (const auto& t : texts) EXPECT_EQ(com::toUtf8(com::toWide(t)), t);
  EXPECT_EQ(com::toWide("ž").size(), 1u);
  // A character above U+FFFF takes two UTF-16 units, a surrogate pair.
  EXPECT_EQ(com::toWide("𝄞").size(), 2u);
  EXPECT_EQ(com::utf8Length("Příliš"), 6u);
}

TEST(WideString, MalformedInputBecomesReplacementCharacter) {
  // C3 opens a two-byte sequence that never ends, so it becomes U+FFFD, which is EF BF BD in
  // UTF-8. A lone surrogate in the other direction gets the same treatment.
  EXPECT_EQ(com::toUtf8(com::toWide("a\xC3")), "a\xEF\xBF\xBD");
  EXPECT_EQ(com::toUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Variant, DistinguishesEmptyAndNull) {
  EXPECT_TRUE(Variant().isEmpty());
  EXPECT_TRUE(Variant::null().isNull());
  EXPECT_TRUE(Variant::null().isNullOrEmpty());
  EXPECT_FALSE(Variant(0).isNullOrEmpty());
  EXPECT_NE(Variant(), Variant::null());
}

TEST(Variant, ConvertsBetweenKindsWhereMeaningful) {
  EXPECT_EQ(Variant(std::int64_t(1) << 40).toInt64(), std::int64_t(1) << 40);
  EXPECT_EQ(Variant::fromUtf8(" 42 ").toInt64(), 42);
  // The fraction is dropped, not rounded to the nearest number, which would give 3.
  EXPECT_EQ(Variant(2.75).toInt64(), 2);
  EXPECT_EQ(Variant(true).toInt64(), 1);
  EXPECT_DOUBLE_EQ(Variant::fromUtf8("1.5").toDouble(), 1.5);
  EXPECT_EQ(Variant(12).toUtf8(), "12");
  EXPECT_EQ(Variant(0.5).toUtf8(), "0.5");
  EXPECT_EQ(Variant::null().toUtf8(), "");
  EXPECT_EQ(Variant(com::Binary{0x0A, 0xFF}).toUtf8(), "0AFF");
  EXPECT_THROW(Variant::fromUtf8("abc").toInt64(), std::invalid_argument);
  // Null has an empty text but no number, so a caller must test for it before converting.
  EXPECT_THROW(Variant::null().toInt64(), std::invalid_argument);
}

TEST(ErrorInfo, CarriesTheTextOnceFromCalleeToCaller) {
  com::HRESULT hr = com::Fail("Neznámá akce!");
  EXPECT_TRUE(com::Failed(hr));
  // Reading the text also clears it, so a stale message cannot be attached to a later error.
  EXPECT_EQ(com::FailureText(hr), "Neznámá akce!");
  // Taken once: a later failure without text gets the generic one.
  EXPECT_EQ(com::FailureText(com::E_FAIL), "operation failed (status 0x80004005)");
}
