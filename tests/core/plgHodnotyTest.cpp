// Choice of values and rounding.
#include <gtest/gtest.h>

#include "plgHodnoty.h"

namespace {

TEST(IfThenVar, ChoosesByTheCondition) {
  EXPECT_EQ(IfThenVar(true, Variant(1), Variant::null()), Variant(1));
  EXPECT_TRUE(IfThenVar(false, Variant(1), Variant::null()).isNull());
  EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
  EXPECT_EQ(IfThenStr(false, "a", "b"), "b");
}

TEST(NvlVar, ReplacesNullAndEmptyOnly) {
  EXPECT_EQ(NvlVar(Variant::null(), Variant(5)), Variant(5));
  // A default-constructed Variant is empty, which is distinct from null, yet both are replaced.
  // Zero and the empty string count as values and are kept.
  EXPECT_EQ(NvlVar(Variant(), Variant(5)), Variant(5));
  EXPECT_EQ(NvlVar(Variant(0), Variant(5)), Variant(0));
  EXPECT_EQ(NvlVar(Variant(u""), Variant(5)), Variant(u""));
}

TEST(RoundToDecimals, RoundsHalfAwayFromZeroOrTruncates) {
  // Here v is the input, d the decimals, o true for truncation and r the expected result. A
  // negative d rounds left of the decimal point: 1234.5 with d = -2 becomes 1200. With o set,
  // digits are dropped towards zero, so -1.239 at two decimals gives -1.23.
  struct {
    double v;
    int d;
    bool o;
    double r;
  } pripady[] = {{-2.5, 0, false, -3},      {-2.5, 0, true, -2},
                 {2.5, 0, false, 3},        {2.4999, 0, false, 2},
                 {1.2345, 2, false, 1.23},  {-1.239, 2, true, -1.23},
                 {-1.235, 2, false, -1.24}, {1234.5, -2, false, 1200},
                 {0.0, 3, false, 0.0},      {1e15 + 0.5, 0, false, 1e15 + 1}};
  for (const auto& p : pripady) EXPECT_DOUBLE_EQ(RoundToDecimals(p.v, p.d, p.o), p.r) << p.v << " to " << p.d;
}

}  // namespace
