// The game's par times are the ones the default maps call for.
#include "content/par_times.h"

#include <gtest/gtest.h>

#include <string>

#include "content/maps.h"
#include "data/mapcheck.h"
#include "menus/levelstats.h"

namespace {

TEST(ParTimes, RoutesRoundUpToAQuarterMinuteOfThreeTimesTheWalk) {
  struct Case {
    int tiles, seconds;
    const char* text;
  };
  // Walking covers 5.6 tiles a second.
  const Case cases[] = {
      {0, 0, "0:00"}, {1, 15, "0:15"}, {28, 15, "0:15"}, {29, 30, "0:30"}, {304, 165, "2:45"}};
  for (const Case& c : cases) {
    EXPECT_EQ(content::ParSecondsForRoute(c.tiles), c.seconds) << c.tiles;
    EXPECT_EQ(content::ParText(c.seconds), c.text);
  }
}

TEST(ParTimes, EachDefaultMapHasTheParItsShortestWayCallsFor) {
  std::string table;  // the entries the game should have, to paste when a map changes
  bool same = true;
  for (const LevelMap& level : BuildLevelMaps()) {
    const ParTime& par = parTimes[static_cast<std::size_t>(level.number)];
    // The last episode's final battle and the special level keep no par.
    if (level.number == 38 || level.number == 40) {
      EXPECT_EQ(std::string(par.text), "??:??") << level.number;
      table += "{\"??:??\", 0}, ";
      continue;
    }
    const int route = ShortestRoute(level.planes, level.number);
    ASSERT_GT(route, 0) << "map " << level.number << " has no way to its end";
    const int seconds = content::ParSecondsForRoute(route);
    table += "{\"" + content::ParText(seconds) + "\", " + std::to_string(seconds) + "}, ";
    same = same && par.seconds == seconds && content::ParText(seconds) == par.text;
  }
  EXPECT_TRUE(same) << "the par times for the default maps are:\n" << table;
}

}  // namespace
