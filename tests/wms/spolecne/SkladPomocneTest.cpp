// The shared helpers of the warehouse actions that need no host: a text that LIKE reads literally.
#include <gtest/gtest.h>

#include "spolecne/SkladPomocne.h"

namespace {

TEST(LikeDoslova, EnclosesTheWildcardsInBrackets) {
  EXPECT_EQ(spolecne::LikeDoslova("50%_[a]"), "50[%][_][[]a]");
  EXPECT_EQ(spolecne::LikeDoslova("Š-7/1"), "Š-7/1");
}

}  // namespace
