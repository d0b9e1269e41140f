// Date-times of the host taken apart and composed.
#include <gtest/gtest.h>

#include <vector>

#include "TDatumCas.h"

namespace {

// The inputs are a leap day at its last millisecond, the zero day 1899-12-30, a day before it and
// the last day of year 9999.
TEST(TDatumCas, ComposedDatesTakeThemselvesApart) {
  for (TDatumCas t : {TDatumCas{2024, 2, 29, 23, 59, 59, 999}, TDatumCas{1899, 12, 30, 0, 0, 0, 0},
                      TDatumCas{1850, 6, 1, 12, 30, 0, 5}, TDatumCas{9999, 12, 31, 1, 2, 3, 4}}) {
    const TDatumCas r = RozlozDatumCas(SlozDatumCas(t));
    // Compared as vectors, so a mismatch prints whole dates.
    EXPECT_EQ(std::vector<int>({r.Rok, r.Mesic, r.Den, r.Hodina, r.Minuta, r.Sekunda, r.Milisekunda}),
              std::vector<int>({t.Rok, t.Mesic, t.Den, t.Hodina, t.Minuta, t.Sekunda, t.Milisekunda}));
  }
}

}  // namespace
