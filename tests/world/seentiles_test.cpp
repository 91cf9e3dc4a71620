// The map's marks: what a world frame marks, and the small file a saved game keeps them in.
#include "world/seentiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "world/actors.h"
#include "world/doors.h"

namespace {

// The marks, spotvis and the push wall are globals, so each test starts from cleared ones and
// clears the marks and the wall again afterwards, or one test's state would leak into the next.
class SeenTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitActorList();
    std::memset(spotvis, 0, sizeof spotvis);
    ClearSeenTiles();
    ClearPushWall();
  }
  void TearDown() override {
    ClearPushWall();
    ClearSeenTiles();
  }
};

TEST_F(SeenTilesTest, AFrameMarksWhatItLookedThroughThePlayersTileAndAMovingPushWall) {
  player->tilex = 10, player->tiley = 12;
  spotvis[3][4] = 1;
  pwallstate = 40, pwallx = 20, pwally = 21, pwalldir = 1;  // moving east
  RememberSeenTiles();
  EXPECT_EQ(seentiles[3][4], TILE_SEEN);
  EXPECT_EQ(seentiles[10][12], TILE_SEEN);
  // A moving wall marks two tiles, the one it leaves and the one it enters: from (20, 21) with
  // direction 1 that is x + 1, so (21, 21).
  EXPECT_EQ(seentiles[20][21], TILE_PUSHED);
  EXPECT_EQ(seentiles[21][21], TILE_PUSHED);
  EXPECT_EQ(seentiles[4][3], 0) << "the maps are indexed [x][y]";

  // Marks stay when the next frame looks elsewhere, and the push wall's marks follow it.
  std::memset(spotvis, 0, sizeof spotvis);
  // Only the state goes to zero; pwallx, pwally and pwalldir keep their old values, so a frame
  // must go by pwallstate before it marks anything for the wall.
  pwallstate = 0;
  player->tilex = 11;
  RememberSeenTiles();
  EXPECT_EQ(seentiles[3][4], TILE_SEEN);
  EXPECT_EQ(seentiles[10][12], TILE_SEEN);
  EXPECT_EQ(seentiles[11][12], TILE_SEEN);
  EXPECT_EQ(seentiles[22][21], 0);
}

TEST_F(SeenTilesTest, TheFileGivesBackTheMarksOfItsOwnLevelAndGameOnly) {
  seentiles[0][0] = TILE_SEEN;
  seentiles[63][63] = TILE_SEEN | TILE_PUSHED;
  // Off the diagonal on purpose: if writing and reading disagreed on the index order, this mark
  // would come back at (40, 5), while the two above would look right.
  seentiles[5][40] = TILE_PUSHED;
  const Bytes file = SeenTilesFile(13, 0xC0FFEE);
  ASSERT_EQ(file.size(), SEENTILES_FILE_BYTES);
  ClearSeenTiles();
  seentiles[1][1] = TILE_SEEN;
  // An empty string means success. This is an ASSERT because the refusals below are checked
  // against the marks loaded here.
  ASSERT_EQ(ReadSeenTilesFile(file, 13, 0xC0FFEE), "");
  EXPECT_EQ(seentiles[0][0], TILE_SEEN);
  EXPECT_EQ(seentiles[63][63], TILE_SEEN | TILE_PUSHED);
  EXPECT_EQ(seentiles[5][40], TILE_PUSHED);
  EXPECT_EQ(seentiles[1][1], 0) << "the file's marks replace the ones before";

  // Every refusal leaves the marks as they were.
  constexpr std::size_t marks = 12;  // where the tiles start
  // The level and game are what the reader asks for, not what the file holds, so the last two
  // cases leave the bytes alone.
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    int level;
    std::uint32_t game;
    const char* why;
  };
  // No case renews the checksum, yet a changed magic or version must be reported as such and not
  // as damage.
  const Case cases[] = {
      {"cut short", [](Bytes& f) { f.pop_back(); }, 13, 0xC0FFEE, "the file has the wrong size"},
      {"too long", [](Bytes& f) { f.push_back(0); }, 13, 0xC0FFEE, "the file has the wrong size"},
      {"empty", [](Bytes& f) { f.clear(); }, 13, 0xC0FFEE, "the file has the wrong size"},
      {"other magic", [](Bytes& f) { f[0] = 'X'; }, 13, 0xC0FFEE, "the file is no seen-tiles file"},
      {"later version", [](Bytes& f) { f[4] = 2; }, 13, 0xC0FFEE, "the file has an unknown version"},
      {"a flipped mark", [](Bytes& f) { f[marks + 100] ^= 1; }, 13, 0xC0FFEE, "the file is damaged"},
      {"a flipped checksum", [](Bytes& f) { f.back() ^= 0x80; }, 13, 0xC0FFEE, "the file is damaged"},
      {"another level", [](Bytes&) {}, 14, 0xC0FFEE, "the file belongs to another saved game"},
      {"another game", [](Bytes&) {}, 13, 0xC0FFEF, "the file belongs to another saved game"},
  };
  for (const Case& c : cases) {
    Bytes changed = file;
    c.change(changed);
    EXPECT_EQ(ReadSeenTilesFile(changed, c.level, c.game), c.why) << c.what;
    EXPECT_EQ(seentiles[5][40], TILE_PUSHED) << c.what;
  }

  // A mark the game does not know, with a checksum made to match, is refused too.
  seentiles[7][7] = 0x10;
  // The writer stores the odd mark as it stands, so the reader gets past the checksum and has to
  // refuse the value itself.
  const Bytes unknown = SeenTilesFile(13, 1);
  seentiles[7][7] = 0;
  EXPECT_EQ(ReadSeenTilesFile(unknown, 13, 1), "the file holds unknown marks");
}

}  // namespace
