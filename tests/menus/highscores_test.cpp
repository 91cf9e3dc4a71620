#include "menus/highscores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

TEST(HighScoresTest, TheBuiltInTableRunsFrom70000DownWithANameForEachRow) {
  std::set<std::string> names;
  for (int i = 0; i < MaxScores; ++i) {
    const HighScore& row = BuiltInScores[i];
    EXPECT_EQ(std::int32_t{row.score}, 70000 - 10000 * i);
    EXPECT_EQ(int{row.completed}, 9 - i);
    EXPECT_EQ(int{row.episode}, 0);
    ASSERT_LE(std::strlen(row.name), static_cast<std::size_t>(MaxHighName));
    EXPECT_GT(std::strlen(row.name), 0u);
    names.insert(row.name);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(MaxScores));
}
