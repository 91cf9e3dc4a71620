/*
 * Checks the table of random bytes: its sequence after a restart, its wrap at the end and its
 * seeding from the clock.
 */
#include "video/random.h"

#include <algorithm>

#include "support/fixtures.h"

class RandomTest : public EngineTest {};

TEST_F(RandomTest, ARestartGivesTheSameSequenceFromTheTablesStart) {
  US_InitRndT(false);
  EXPECT_EQ(US_RndT(), 8);
  EXPECT_EQ(US_RndT(), 109);
  EXPECT_EQ(US_RndT(), 220);
  US_InitRndT(false);
  EXPECT_EQ(US_RndT(), 8);
}

TEST_F(RandomTest, TheIndexWrapsAndTheTableHoldsEveryByteOnce) {
  std::array<int, 256> seen{};
  for (auto v : rndtable) ++seen[v];
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
  rndindex = 255;
  // The index moves on before the read, so 255 wraps to 0.
  EXPECT_EQ(US_RndT(), rndtable[0]);
}

TEST_F(RandomTest, SeedingFromTheClockTakesMillisecondsOverSixteen) {
  AdvanceVirtualClock(16 * 300 + 5);  // 300 wraps to 44
  // 4805 / 16 gives 300, dropping the remainder of 5.
  US_InitRndT(true);
  EXPECT_EQ(rndindex, 44);
}
