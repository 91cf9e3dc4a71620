#include "view/shade.h"

#include <gtest/gtest.h>

#include <array>

#include "shell/gamestate.h"
#include "video/gamepal.h"
#include "view/viewfixture.h"

namespace {

class ShadeTest : public ViewTest {
 protected:
  void TearDown() override {
    NoShading();
    LSHADE_flag = 0;
    gamestate.visortics = 0;
    ViewTest::TearDown();
  }
};

TEST_F(ShadeTest, RowOfAHeightOnA640WideView) {
  ASSERT_EQ(viewwidth, 640);
  struct Case {
    int strength, height, row;
  };
  // Divisor 7 + 1 + strength: 18 for the weaker black fog, 8 for the strong one.
  const Case cases[] = {{10, 288, 24},  {10, 323, 24}, {10, 324, 23}, {10, 1151, 1},  {10, 1152, 0},
                        {10, 90000, 0}, {10, 72, 30},  {10, 71, 31},  {10, 0, 31},    {0, 288, 14},
                        {0, 512, 0},    {0, 511, 1},   {0, 16, 31},   {255, 1152, 30}};
  for (const Case& c : cases) {
    LSHADE_flag = c.strength;
    EXPECT_EQ(GetShade(c.height), c.row) << "strength " << c.strength << ", height " << c.height;
  }
}

TEST_F(ShadeTest, LightAmplificationShowsFullBrightnessAndFlickersAsItRunsOut) {
  LSHADE_flag = 10;
  struct Case {
    int visortics;
    bool bright;
  };
  const Case cases[] = {{0, false},  {54, false}, {55, true},   {70, true},   {71, false}, {124, false},
                        {125, true}, {140, true}, {194, false}, {195, true},  {210, true}, {264, false},
                        {265, true}, {280, true}, {281, false}, {335, false}, {336, true}, {4000, true}};
  for (const Case& c : cases) {
    gamestate.visortics = c.visortics;
    EXPECT_EQ(GetShade(0), c.bright ? 0 : 31) << c.visortics;
    EXPECT_EQ(GetShade(288), c.bright ? 0 : 24) << c.visortics;
  }
}

// Black, reds of 100, 160 and 200 (the last twice), and white everywhere else.
std::array<SDL_Color, 256> FixturePalette() {
  std::array<SDL_Color, 256> palette;
  palette.fill(SDL_Color{255, 255, 255, 0});
  palette[0] = {0, 0, 0, 0};
  palette[1] = {200, 0, 0, 0};
  palette[2] = {100, 0, 0, 0};
  palette[3] = {160, 0, 0, 0};
  palette[4] = {200, 0, 0, 0};
  return palette;
}

TEST_F(ShadeTest, NearestColourIsTheFirstOfTheEquallyNear) {
  const auto palette = FixturePalette();
  EXPECT_EQ(GetColor(0, 0, 0, palette.data()), 0);
  EXPECT_EQ(GetColor(200, 0, 0, palette.data()), 1);  // not the later copy at 4
  EXPECT_EQ(GetColor(130, 0, 0, palette.data()), 2);  // as near to 100 as to 160: the first found
  EXPECT_EQ(GetColor(131, 0, 0, palette.data()), 3);
  EXPECT_EQ(GetColor(129, 0, 0, palette.data()), 2);
  EXPECT_EQ(GetColor(250, 240, 250, palette.data()), 5);
}

TEST_F(ShadeTest, RowsFadeTowardsTheFogColourInFortiethsOfTheWay) {
  const auto palette = FixturePalette();
  GenerateShadeTable(0, 0, 0, palette.data(), 10);
  EXPECT_EQ(LSHADE_flag, 10);
  // Red 200 towards black, 5 a row: 160 at row 8, 150 at row 10, 125 at 15, 100 at 20, 45 at 31.
  const std::pair<int, int> red200[] = {{0, 1}, {7, 3}, {8, 3}, {10, 3}, {15, 2}, {20, 2}, {26, 2}, {31, 0}};
  for (auto [row, index] : red200) {
    EXPECT_EQ(shadetable[row][1], index) << "row " << row;
    EXPECT_EQ(shadetable[row][4], index) << "row " << row << " of the copy";  // row 0 too: not the identity
  }
  for (int row = 0; row < SHADE_COUNT; ++row) EXPECT_EQ(shadetable[row][0], 0);
  // White goes grey, nearer to a dark red than to black at the far end: 57 of each at row 31.
  EXPECT_EQ(shadetable[0][200], 5);
  EXPECT_EQ(shadetable[31][200], 2);

  // Towards dark red, black itself reddens: 24.8 of red at row 31 is still nearest to black, and
  // the farthest row never reaches the fog colour.
  GenerateShadeTable(32, 0, 0, palette.data(), 3);
  EXPECT_EQ(LSHADE_flag, 3);
  EXPECT_EQ(shadetable[31][0], 0);
  EXPECT_EQ(shadetable[31][1], 2);  // 200 - 31 x 4.2 = 69.8

  // Built again after the rows were overwritten, the black fog's table comes back whole.
  NoShading();
  GenerateShadeTable(0, 0, 0, palette.data(), 10);
  EXPECT_EQ(shadetable[0][4], 1);
  EXPECT_EQ(shadetable[8][1], 3);
  EXPECT_EQ(shadetable[31][200], 2);
  EXPECT_EQ(LSHADE_flag, 10);
}

TEST_F(ShadeTest, EachLevelTakesItsFogDefinition) {
  struct Case {
    int episode, map, strength;
  };
  const Case cases[] = {{0, 0, 10}, {0, 2, 0}, {0, 5, 0}, {1, 1, 0},  {1, 0, 10}, {2, 0, 0},
                        {3, 1, 0},  {3, 3, 0}, {3, 4, 0}, {3, 2, 10}, {3, 10, 10}};
  for (const Case& c : cases) {
    gamestate.episode = static_cast<std::int16_t>(c.episode);
    gamestate.mapnum = static_cast<std::int16_t>(c.map);
    InitLevelShadeTable();
    EXPECT_EQ(LSHADE_flag, c.strength) << "level " << c.episode * 10 + c.map;
  }
  EXPECT_EQ(ShadeDefinitionOfLevel(40), 3);
  EXPECT_EQ(ShadeDefinitionOfLevel(2), 1);
  EXPECT_EQ(ShadeDefinitionOfLevel(7), 2);

  // The game palette fades white to ever darker greys under black fog; under the red fog of the
  // special level the far rows of white lean red.
  gamestate.episode = 0, gamestate.mapnum = 0;
  InitLevelShadeTable();
  const SDL_Color nearWhite = gamepal[shadetable[0][kPalWhite]],
                  farWhite = gamepal[shadetable[31][kPalWhite]];
  EXPECT_EQ(nearWhite.r + nearWhite.g + nearWhite.b, 3 * 255);
  EXPECT_LT(farWhite.r + farWhite.g + farWhite.b, 3 * 100);
  gamestate.episode = 3, gamestate.mapnum = 10;
  InitLevelShadeTable();
  const SDL_Color redWhite = gamepal[shadetable[31][kPalWhite]];
  EXPECT_GT(redWhite.r, redWhite.b);
}

TEST_F(ShadeTest, AWallIsShadedByItsHeight) {
  // Every row shows its own number, whatever the texel.
  for (int row = 0; row < SHADE_COUNT; ++row)
    for (int i = 0; i < 256; ++i) shadetable[row][i] = static_cast<std::uint8_t>(row);
  LSHADE_flag = 10;
  constexpr int CENTRE = 320;
  for (double distance : {1.5, 6.0, 12.0, 30.0}) {
    SCOPED_TRACE(distance);
    std::memset(tilemap, 0, sizeof tilemap);
    for (int y = 0; y < MAPSIZE; ++y) Wall(40, y, 1);
    PlaceEye(40 - distance, 32.5, 0);
    Render();
    const int height = wallheight[CENTRE];
    ASSERT_EQ(height, HeightAt(distance));
    const int row = distance == 1.5    ? 0
                    : distance == 6.0  ? 24
                    : distance == 30.0 ? 31
                                       : 32 - (height >> 1) / 18;
    EXPECT_EQ(Pixel(CENTRE, viewheight / 2), row);
    EXPECT_EQ(Pixel(CENTRE, viewheight / 2 - (height >> 3)), row);
    // The cleared background above and below is shaded by its distance from the horizon.
    EXPECT_EQ(Pixel(CENTRE, 0), GetShade((viewheight / 2) * 8));
    EXPECT_EQ(Pixel(CENTRE, viewheight - 1), GetShade((viewheight / 2 - 1) * 8));
  }
}

}  // namespace
