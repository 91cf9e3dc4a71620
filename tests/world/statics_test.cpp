/*
 * Tests the table that describes static objects and the calls that turn its rows into records in
 * statobjlist. The fixture swaps the map planes for its own arrays, writes object codes into plane
 * 1 and runs the level set-up over them; the tests then read back the records, actorat and the
 * totals in gamestate. All of these are globals, so each test has to set up its level before it
 * looks at them. The last test plays a small map to see a blocking static stop the player.
 */
#include "world/statics.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "shell/gamestate.h"
#include "shell/level.h"
#include "support/fixtures.h"
#include "support/world_scenario.h"
#include "world/actors.h"

namespace {

// A 64 x 64 level of open area-0 floor that the test fills through plane 1, with the player start
// in the north-west corner.
class StaticsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int p = 0; p < MAPPLANES; ++p) {
      planes_[p].fill(0);
      // The old pointers are kept because planes_ goes away with the fixture; TearDown must put
      // them back or mapsegs would dangle.
      saved_[p] = mapsegs[p];
      mapsegs[p] = planes_[p].data();
    }
    // Has to follow the loop, which zeroes plane 0 as well.
    planes_[0].fill(AREATILE);
    Put(0, 0, 20);
    NewGame(2, 0);
    loadedgame = false;
  }
  void TearDown() override {
    for (int p = 0; p < MAPPLANES; ++p) mapsegs[p] = saved_[p];
    loadedgame = false;
    EngineTest::TearDown();
  }
  static void Put(int x, int y, int code) { MapSpot(x, y, 1) = static_cast<std::uint16_t>(code); }
  static void SetUpLevel(int difficulty) {
    gamestate.difficulty = static_cast<std::int16_t>(difficulty);
    // Cleared by hand before a new level, but left alone for a loaded game so that a test can see
    // whether the set-up itself touches them.
    if (!loadedgame) gamestate.itemstotal = gamestate.secretstotal = 0;
    SetupLevelFromPlanes();
  }
  // laststatobj points one past the last record in use, so this counts taken items too: a record
  // whose sprite is -1 still lies below it.
  static int StaticsPlaced() { return static_cast<int>(laststatobj - statobjlist); }

 private:
  std::array<std::array<std::uint16_t, MAPAREA>, MAPPLANES> planes_;
  std::array<std::uint16_t*, MAPPLANES> saved_{};
};

TEST(StatInfo, TableShape) {
  // Spot checks of the rows whose values other rules depend on.
  struct Row {
    int row, sprite, kind;
    std::uint32_t flags;
  };
  const Row rows[] = {
      {0, 2, it_yellowkey, 0},     {11, 16, it_shotgun, 0},     {13, 18, it_chaingun, 0},
      {20, 27, it_armorbonus, 0},  {27, 43, it_none, 0x100},    {28, 44, it_block, 0x100},
      {39, 61, it_omniglobe, 0},   {40, 1183, it_block, 0xA00}, {41, 1183, it_block, 0x200},
      {44, 1185, it_block, 0xA00}, {45, 1185, it_block, 0x200}, {57, 1240, it_shadowveil, 0},
      {77, 1268, it_none, 0},      {78, 1267, it_block, 0},     {82, 1270, it_specialexit, 0},
      {83, 8, it_clipdrop, 0},     {84, -1, it_secret, 0},      {85, -1, it_none, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.row);
    // The unary plus yields a promoted copy of the field, so a narrow type is compared and printed
    // as a number.
    EXPECT_EQ(+statinfo[r.row].sprite, r.sprite);
    EXPECT_EQ(+statinfo[r.row].kind, r.kind);
    EXPECT_EQ(+statinfo[r.row].flags, r.flags);
  }
  // Every row before the marker has a sprite, only one row drops clips, and every pick-up kind but
  // the secret marker has a row.
  int clipdrops = 0;
  for (int row = 0; row < SECRETMARKERROW; ++row) {
    EXPECT_NE(+statinfo[row].sprite, -1) << row;
    if (statinfo[row].kind == it_clipdrop) ++clipdrops;
  }
  EXPECT_EQ(clipdrops, 1);
  // Relies on the pick-up kinds being numbered without gaps from it_yellowkey to it_specialexit.
  for (int kind = it_yellowkey; kind <= it_specialexit; ++kind) {
    bool found = false;
    for (const statinfo_t& info : statinfo) found = found || info.kind == kind;
    EXPECT_TRUE(found) << kind;
  }
}

// Every object code of plane 1 on one fixture, at each difficulty: statics ignore the difficulty.
TEST_F(StaticsTest, EveryCodeSpawnsItsRowAtEveryDifficulty) {
  std::vector<int> codes;
  // Codes map to rows by subtracting 23, so 105 reaches row 82. Code 106 is left out, and 107 is
  // added last, which the final check of this test relies on.
  for (int code = 23; code <= 105; ++code) codes.push_back(code);
  codes.push_back(107);
  // Lays the codes out 40 to a row from (2, 2): index 45 lands on (7, 3). Records are matched to
  // codes by index below, so the set-up must meet the tiles row by row, west to east.
  auto tileOf = [](std::size_t i) {
    return std::pair{static_cast<int>(i % 40) + 2, static_cast<int>(i / 40) + 2};
  };
  for (std::size_t i = 0; i < codes.size(); ++i) Put(tileOf(i).first, tileOf(i).second, codes[i]);

  for (int difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    SetUpLevel(difficulty);
    ASSERT_EQ(StaticsPlaced(), static_cast<int>(codes.size()));
    int countable = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      SCOPED_TRACE(codes[i]);
      const statstruct& stat = statobjlist[i];
      const statinfo_t& info = statinfo[codes[i] == 107 ? SECRETMARKERROW : codes[i] - 23];
      const auto [x, y] = tileOf(i);
      EXPECT_EQ(+stat.tilex, x);
      EXPECT_EQ(+stat.tiley, y);
      EXPECT_EQ(stat.vistile.get(), &spotvis[x][y]);
      const bool bonus = info.kind != it_none && info.kind != it_block;
      // The marker's row holds -1, which in a record means a free slot, so its record must carry 0
      // instead.
      EXPECT_EQ(+stat.sprite, codes[i] == 107 ? 0 : info.sprite);
      EXPECT_EQ(+stat.flags, info.flags | (bonus ? SF_BONUS : 0u));
      if (bonus) {
        EXPECT_EQ(+stat.itemtype, +info.kind);
      }
      EXPECT_EQ(actorat[x][y], info.kind == it_block ? BLOCKINGSTATIC : 0u);
      if (IsCountableItem(info.kind)) ++countable;
    }
    // The fixed number catches a change in IsCountableItem that would shift both counts alike and
    // pass the next check.
    EXPECT_EQ(countable, 10);
    EXPECT_EQ(+gamestate.itemstotal, countable);
    EXPECT_EQ(+gamestate.secretstotal, 1);
  }
  EXPECT_EQ(+statobjlist[codes.size() - 1].itemtype, it_secret);
}

TEST_F(StaticsTest, OnlyCountableKindsAddToTheItemTotalAndALoadedGameAddsNothing) {
  Put(5, 5, 102);  // biosuit
  Put(6, 5, 43);   // armour bonus
  Put(7, 5, 46);   // health pack: not countable
  Put(8, 5, 107);  // secret marker: a secret, not an item
  SetUpLevel(2);
  EXPECT_EQ(+gamestate.itemstotal, 2);
  EXPECT_EQ(+gamestate.secretstotal, 1);

  loadedgame = true;
  // Neither value matches what the map holds: a recount would give 2 and 1, an addition 9 and 4.
  gamestate.itemstotal = 7;
  gamestate.secretstotal = 3;
  SetUpLevel(2);
  EXPECT_EQ(+gamestate.itemstotal, 7);
  EXPECT_EQ(+gamestate.secretstotal, 3);
  EXPECT_EQ(StaticsPlaced(), 4);
}

TEST_F(StaticsTest, DropsReuseTakenSlotsAndFindTheirRows) {
  Put(5, 5, 26);  // clip
  Put(6, 5, 44);  // health bonus
  Put(7, 5, 50);  // decoration
  SetUpLevel(2);
  ASSERT_EQ(StaticsPlaced(), 3);
  const int itemsBefore = gamestate.itemstotal;

  // A slot in the middle of the list, so reusing it can be told from appending.
  statobjlist[1].sprite = -1;  // the health bonus is taken
  PlaceItemType(it_clipdrop, 9, 9);
  EXPECT_EQ(StaticsPlaced(), 3) << "the freed slot is reused";
  EXPECT_EQ(+statobjlist[1].sprite, 8);
  EXPECT_EQ(+statobjlist[1].tilex, 9);
  EXPECT_EQ(statobjlist[1].vistile.get(), &spotvis[9][9]);
  EXPECT_EQ(+statobjlist[1].flags, SF_BONUS);
  EXPECT_EQ(+statobjlist[1].itemtype, it_clipdrop);

  struct Drop {
    int kind, sprite;
  };
  // No slot is free by now, so each drop must append a record, even though all four share one
  // tile.
  const Drop drops[] = {{it_shotgun, 16}, {it_chaingun, 18}, {it_yellowkey, 2}, {it_clipdrop, 8}};
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.kind);
    statstruct* slot = laststatobj;
    PlaceItemType(drop.kind, 10, 11);
    EXPECT_EQ(laststatobj, slot + 1);
    EXPECT_EQ(+slot->sprite, drop.sprite);
    EXPECT_EQ(+slot->itemtype, drop.kind);
    EXPECT_EQ(+slot->flags, SF_BONUS);
  }
  EXPECT_EQ(+gamestate.itemstotal, itemsBefore) << "drops are not counted";
  EXPECT_EQ(actorat[10][11], 0u);

  // The secret kind does have a row in statinfo, yet a drop of it must be refused just like the
  // unknown kind 99.
  EXPECT_QUITS_WITH(PlaceItemType(it_secret, 1, 1), 1, "PlaceItemType: couldn't find type!");
  EXPECT_QUITS_WITH(PlaceItemType(99, 1, 1), 1, "PlaceItemType: couldn't find type!");
}

TEST_F(StaticsTest, AFullListStopsTheSetUpAndSwallowsDrops) {
  InitStaticList();
  for (int i = 0; i < MAXSTATS - 1; ++i) SpawnStatic(3, 3, 27);  // all but the last record
  EXPECT_EQ(StaticsPlaced(), MAXSTATS - 1);
  // Spawning quits while one record is still free; only a drop may use that last one, as the next
  // step shows.
  EXPECT_QUITS_WITH(SpawnStatic(3, 3, 27), 1, "Too many static objects!\n");

  laststatobj = statobjlist + MAXSTATS - 1;
  PlaceItemType(it_clip, 4, 4);  // takes the last record
  EXPECT_EQ(+statobjlist[MAXSTATS - 1].tilex, 4);
  EXPECT_EQ(laststatobj, statobjlist + MAXSTATS);
  PlaceItemType(it_clip, 5, 5);  // nothing left: not placed
  EXPECT_EQ(laststatobj, statobjlist + MAXSTATS);
  // Tile column 5 was used only by the refused drop; the other records stand in columns 3 and 4.
  for (const statstruct& stat : statobjlist) ASSERT_NE(stat.tilex, 5);
}

class StaticsScenario : public WorldScenario {};

TEST_F(StaticsScenario, ABlockingDecorationStopsThePlayer) {
  LoadMap({
      "##########",
      "#>...o...#",
      "##########",
  });
  EXPECT_EQ(actorat[5][1], BLOCKINGSTATIC);
  Hold(SDLK_UP);
  Play(200);
  // The player starts in column 1 and the decoration stands in column 5, so 4 is the last open
  // tile before it.
  EXPECT_EQ(+player->tilex, 4);
}

}  // namespace
