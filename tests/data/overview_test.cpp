#include "data/overview.h"

#include <gtest/gtest.h>

#include "view/automap.h"

using namespace mapcode;

namespace {

constexpr int kWall = 3;
std::uint8_t WallColour(int wall) { return static_cast<std::uint8_t>(100 + wall); }

// A corridor from x 1 to 20 on row 5 inside solid wall: the player starts at its west end facing
// east, a yellow key lies on the way to a yellow door, a push wall stands in its north side, an
// exit switch closes its east end, and two monsters wait: one on every difficulty from normal on,
// one only on hard.
MapPlanes Corridor() {
  MapPlanes map;
  map.plane[0].fill(kWall);
  for (int x = 1; x <= 20; ++x) map.at(0, x, 5) = kFirstArea;
  map.at(1, 1, 5) = kFirstStart + 1;
  map.at(1, 5, 5) = kYellowKey;
  map.at(0, 10, 5) = DoorCode(true, 1);
  map.at(1, 12, 4) = kPushWall;
  map.at(1, 15, 5) = 108;       // a mutant standing on every difficulty
  map.at(1, 17, 5) = 108 + 72;  // the same only on hard
  map.at(1, 21, 5) = kExit;
  return map;
}

// The pixel at (px, py) inside tile (x, y).
std::uint8_t At(const IndexedImage& image, int x, int y, int px = kOverviewTilePixels / 2,
                int py = kOverviewTilePixels / 2) {
  return image.at(x * kOverviewTilePixels + px, y * kOverviewTilePixels + py);
}

TEST(MapOverview, DrawsWallsDoorsSecretsExitsAndWhatNormalDifficultyPlaces) {
  const IndexedImage image = MapOverview(Corridor(), WallColour);
  const AutomapPalette& c = AutomapColours();
  ASSERT_EQ(image.width, 64 * kOverviewTilePixels);
  ASSERT_EQ(image.height, 64 * kOverviewTilePixels);
  struct Case {
    const char* what;
    int x, y, px, py;
    std::uint8_t colour;
  };
  const Case cases[] = {
      {"a wall beside the corridor", 5, 4, 4, 4, WallColour(kWall)},
      {"a wall diagonal to its end", 21, 4, 0, 0, WallColour(kWall)},
      {"solid rock", 5, 20, 4, 4, c.background},
      {"the floor", 3, 5, 0, 0, c.floor},
      {"the yellow door's bar", 10, 5, 3, 0, c.door[1]},
      {"the floor beside the door's bar", 10, 5, 0, 4, c.floor},
      {"the key", 5, 5, 4, 4, c.key[0]},
      {"the monster", 15, 5, 4, 4, c.monster},
      {"the monster only on hard", 17, 5, 4, 4, c.floor},
      {"the start's tip, pointing east", 1, 5, 6, 3, c.arrow},
      {"the start's back corner", 1, 5, 0, 0, c.floor},
      {"the push wall's outline", 12, 4, 1, 4, c.pushed},
      {"the push wall's edge", 12, 4, 0, 0, WallColour(kWall)},
      {"the exit switch", 21, 5, 4, 4, c.exit},
  };
  for (const Case& k : cases) EXPECT_EQ(At(image, k.x, k.y, k.px, k.py), k.colour) << k.what;
}

}  // namespace
