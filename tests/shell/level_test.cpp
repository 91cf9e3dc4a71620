/*
 * Checks how a level is built from its map planes: plane 0 codes become walls, doors and areas,
 * plane 1 codes become the player, monsters, objects and markers. LevelTest points the global
 * mapsegs at planes of its own, so that a test can write a few codes with Put and run single setup
 * steps on them. DefaultLevelTest instead runs the whole SetupGameLevel on the default data and
 * compares the result with counts taken from the planes.
 */
#include "shell/level.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "data/mapfile.h"
#include "data/pagefile.h"
#include "player/damage.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "support/default_data.h"
#include "support/fixtures.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/statics.h"

namespace {

// Three map planes that the test fills by hand; every tile starts as area 0 with nothing on it.
class LevelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (int p = 0; p < MAPPLANES; ++p) {
      planes_[p].fill(0);
      // The old pointers are kept for TearDown: planes_ dies with the fixture, and without the
      // restore mapsegs would go on pointing into freed memory.
      saved_[p] = mapsegs[p];
      mapsegs[p] = planes_[p].data();
    }
    planes_[0].fill(AREATILE);
  }
  void TearDown() override {
    for (int p = 0; p < MAPPLANES; ++p) mapsegs[p] = saved_[p];
    EngineTest::TearDown();
  }
  static void Put(int plane, int x, int y, int value) {
    MapSpot(x, y, plane) = static_cast<std::uint16_t>(value);
  }

 private:
  std::array<std::array<std::uint16_t, MAPAREA>, MAPPLANES> planes_;
  std::array<std::uint16_t*, MAPPLANES> saved_{};
};

TEST_F(LevelTest, PlaneZeroCodesBecomeTileValues) {
  struct Case {
    int code, tile;
  };
  // By these rows, codes 0 to 106 stand for themselves, 107 to 1000 leave the tile empty, 1001 to
  // 1127 give the code less 1000 (1090 gives 90), and from 1128 on the tile is empty again.
  const Case cases[] = {{0, 0},     {1, 1},    {5, 5},     {89, 89},    {90, 90},  {105, 105},
                        {106, 106}, {107, 0},  {143, 0},   {144, 0},    {999, 0},  {1000, 0},
                        {1001, 1},  {1005, 5}, {1090, 90}, {1127, 127}, {1128, 0}, {65535, 0}};
  for (size_t i = 0; i < std::size(cases); ++i) Put(0, static_cast<int>(i), 3, cases[i].code);
  switchmap[0][3] = 7;
  BuildTileMaps();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].code);
    EXPECT_EQ(tilemap[i][3], cases[i].tile);
    EXPECT_EQ(actorat[i][3], static_cast<actorat_t>(cases[i].tile));
  }
  EXPECT_EQ(switchmap[0][3], 0);
  EXPECT_EQ(tilemap[10][10], 0);  // column-major: an untouched area tile
}

TEST_F(LevelTest, PlaneOneCodesByDifficulty) {
  struct Case {
    int value;
    std::array<InfoSpawn, 4> byDifficulty;  // baby, easy, normal, hard
  };
  const InfoSpawn none{};
  auto all = [](InfoSpawn s) { return std::array<InfoSpawn, 4>{s, s, s, s}; };
  auto normalUp = [&](InfoSpawn s) { return std::array<InfoSpawn, 4>{none, none, s, s}; };
  auto hardOnly = [&](InfoSpawn s) { return std::array<InfoSpawn, 4>{none, none, none, s}; };
  // Monster codes repeat in one block for all difficulties, one from normal up and one for hard.
  // For et_mutant the blocks lie 36 apart, so standing direction 1 is 109, 145 or 181; for
  // et_shotguy they lie 18 apart, for et_imp, et_pain and et_soul 8. Four standing directions come
  // before four patrolling ones, so 115 is patrol direction 3. A static object's number is the
  // code less 23: 105 gives 82.
  const Case cases[] = {
      {12, all({InfoKind::eastwarp})},
      {14, all({InfoKind::westwarp})},
      {15, all({InfoKind::barrel})},
      {19, all({InfoKind::player, 0, 0})},
      {22, all({InfoKind::player, 0, 3})},
      {23, all({InfoKind::staticobj, 0})},
      {105, all({InfoKind::staticobj, 82})},
      {107, all({InfoKind::secretmarker, 84})},
      {108, all({InfoKind::stand, et_mutant, 0})},
      {145, normalUp({InfoKind::stand, et_mutant, 1})},
      {181, hardOnly({InfoKind::stand, et_mutant, 1})},
      {115, all({InfoKind::patrol, et_mutant, 3})},
      {156, normalUp({InfoKind::patrol, et_chainguy, 0})},
      {191, hardOnly({InfoKind::stand, et_chainguy, 3})},
      {124, all({InfoKind::deadguard, et_mutant})},
      {127, all({InfoKind::stand, et_gorg, 1})},
      {169, normalUp({InfoKind::patrol, et_gorg, 3})},
      {140, all({InfoKind::patrol, et_demon, 2})},
      {213, hardOnly({InfoKind::patrol, et_demon, 3})},
      {178, all({InfoKind::boss, et_ossivar})},
      {179, all({InfoKind::boss, et_boss})},
      {196, all({InfoKind::boss, et_spider})},
      {197, all({InfoKind::boss, et_boss2})},
      {214, all({InfoKind::boss, et_tyrx})},
      {215, all({InfoKind::boss, et_bulvorn})},
      {332, all({InfoKind::boss, et_pyrr})},
      {216, all({InfoKind::stand, et_shotguy, 0})},
      {237, normalUp({InfoKind::stand, et_shotguy, 3})},
      {256, hardOnly({InfoKind::patrol, et_shotguy, 0})},
      {261, all({InfoKind::stand, et_imp, 1})},
      {275, normalUp({InfoKind::patrol, et_imp, 3})},
      {276, hardOnly({InfoKind::stand, et_imp, 0})},
      {284, all({InfoKind::stand, et_pain, 0})},
      {299, normalUp({InfoKind::patrol, et_pain, 3})},
      {307, hardOnly({InfoKind::patrol, et_pain, 3})},
      {308, all({InfoKind::stand, et_soul, 0})},
      {318, normalUp({InfoKind::stand, et_soul, 2})},
      {331, hardOnly({InfoKind::patrol, et_soul, 3})},
      {704, all({InfoKind::liftmarker, 1})},
      {715, all({InfoKind::liftmarker, 2})},
      {720, all({InfoKind::liftmarker, 3})},
      {731, all({InfoKind::liftmarker, 4})},
  };
  for (const Case& c : cases) {
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      SCOPED_TRACE(testing::Message() << "value " << c.value << " difficulty " << difficulty);
      EXPECT_EQ(DecodeInfoValue(c.value, difficulty), c.byDifficulty[difficulty]);
    }
  }
}

TEST_F(LevelTest, PlaneOneCodesThatSpawnNothing) {
  std::vector<int> values = {0,   1,   8,   9,   10,  11,  13,  16,  17,  18,  106, 125, 142,
                             143, 160, 161, 206, 209, 333, 699, 700, 703, 708, 727, 732, 65535};
  // These four codes come just before the patrol codes of et_demon. 170 to 173 are the same four
  // moved up by 36 for normal, and 206 and 209 above are the ends of the hard set.
  for (int v = 134; v <= 137; ++v) values.push_back(v);
  for (int v = 170; v <= 173; ++v) values.push_back(v);
  for (int v = 224; v <= 233; ++v) values.push_back(v);
  for (int v = 242; v <= 251; ++v) values.push_back(v);
  for (int value : values)
    for (int difficulty = 0; difficulty < 4; ++difficulty)
      EXPECT_EQ(DecodeInfoValue(value, difficulty).kind, InfoKind::none) << value << " at " << difficulty;
}

TEST_F(LevelTest, ScanRecordsSpawnsInRowOrderAndSetsMarkers) {
  Put(1, 5, 2, 145);  // standing type 0 from normal on
  Put(1, 3, 1, 20);   // player facing east
  Put(1, 9, 1, 107);  // secret marker
  Put(1, 4, 4, 107);  // another one
  Put(1, 7, 7, 12);   // east warp, overridden by the later one
  Put(1, 8, 9, 12);
  Put(1, 6, 6, 14);
  Put(1, 10, 11, 705);  // lift marker 1
  Put(1, 12, 13, 729);  // lift marker 4
  Put(1, 2, 20, 15);

  InitActorList();
  InitStaticList();
  EXPECT_EQ(ScanInfoPlane(1), 2);
  EXPECT_EQ(+player->tilex, 3);
  EXPECT_EQ(+player->tiley, 1);
  EXPECT_EQ(+player->angle, 0);             // facing east
  ASSERT_EQ(laststatobj - statobjlist, 2);  // the markers are statics, in row order
  EXPECT_EQ(+statobjlist[0].tilex, 9);
  EXPECT_EQ(+statobjlist[1].tiley, 4);
  const objstruct* barrel = ActorRef(actorat[2][20]);
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(+barrel->objclass, oc_barrel);
  EXPECT_EQ(actorat[5][2], 0u) << "the monster of normal and hard is not placed on easy";
  // The scan goes row by row, so of the two 12 codes the one in row 9 is read after the one in row
  // 7, and its place is the one kept.
  EXPECT_EQ(warpex, 8);
  EXPECT_EQ(warpey, 9);
  EXPECT_EQ(warpwx, 6);
  EXPECT_EQ(warpwy, 6);
  EXPECT_EQ(pwx, 10);
  EXPECT_EQ(pwy, 11);
  EXPECT_EQ(pw4x, 12);
  EXPECT_EQ(pw4y, 13);

  InitActorList();
  ScanInfoPlane(2);
  const objstruct* mutant = ActorRef(actorat[5][2]);
  ASSERT_NE(mutant, nullptr);
  EXPECT_EQ(+mutant->objclass, oc_mutant);
  // Direction numbers differ by kind: monster direction 1 is north, while the player's code 20,
  // second in the run from 19 to 22, faces east.
  EXPECT_EQ(+mutant->dir, north);
}

TEST_F(LevelTest, DoorCodesGiveOrientationAndLockAndTakeTheirAreaFromWestOrNorth) {
  // Even codes are vertical doors and odd ones horizontal, and the lock is (code - 90) / 2 rounded
  // down: 97 gives 3, and 104 and 105 both give 7.
  const int codes[] = {90, 91, 92, 97, 104, 105};
  for (int i = 0; i < 6; ++i) Put(0, 4 * i + 2, 5, codes[i]);
  Put(0, 1, 5, AREATILE + 3);   // west of the first (vertical) door
  Put(0, 6, 4, AREATILE + 8);   // north of the second (horizontal) door
  Put(0, 7, 5, AREATILE + 12);  // its west neighbour does not count
  // BuildTileMaps has to read the door codes before SpawnDoors writes area codes over them on
  // plane 0; run afterwards, it would also wipe the door values in tilemap.
  BuildTileMaps();
  InitDoorList();
  SpawnDoors();
  ASSERT_EQ(doornum, 6);
  struct Expected {
    int x, vertical, lock;
  };
  const Expected expected[] = {{2, 1, 0}, {6, 0, 0}, {10, 1, 1}, {14, 0, 3}, {18, 1, 7}, {22, 0, 7}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(+doorobjlist[i].tilex, expected[i].x);
    EXPECT_EQ(+doorobjlist[i].tiley, 5);
    EXPECT_EQ(+doorobjlist[i].vertical, expected[i].vertical);
    EXPECT_EQ(+doorobjlist[i].lock, expected[i].lock);
    EXPECT_EQ(tilemap[expected[i].x][5], DOORTILEBIT + i);
  }
  EXPECT_EQ(MapSpot(2, 5, 0), AREATILE + 3);
  EXPECT_EQ(MapSpot(6, 5, 0), AREATILE + 8);
}

TEST_F(LevelTest, AmbushTilesTakeTheLastAreaNeighbourWestLast) {
  // Tile (10, 10): area 5 to the east, a wall to the north, area 9 to the west: west wins.
  Put(0, 10, 10, AMBUSHTILE);
  Put(0, 11, 10, AREATILE + 5);
  Put(0, 10, 9, 3);
  Put(0, 10, 11, 3);
  Put(0, 9, 10, AREATILE + 9);
  // Tile (20, 20): only its south neighbour is an area.
  Put(0, 20, 20, AMBUSHTILE);
  Put(0, 21, 20, 1);
  Put(0, 20, 19, 1);
  Put(0, 20, 21, AREATILE + 2);
  Put(0, 19, 20, 1);
  // Tile (30, 30): walled in on all sides, keeps 106.
  Put(0, 30, 30, AMBUSHTILE);
  Put(0, 31, 30, 1);
  Put(0, 30, 29, 1);
  Put(0, 30, 31, 1);
  Put(0, 29, 30, 1);
  // Tile (0, 0): at the map corner; only in-map neighbours count.
  Put(0, 0, 0, AMBUSHTILE);
  Put(0, 1, 0, AREATILE + 4);
  Put(0, 0, 1, AREATILE + 6);

  BuildTileMaps();
  EXPECT_EQ(tilemap[10][10], AMBUSHTILE);
  ClearAmbushTiles();
  EXPECT_EQ(MapSpot(10, 10, 0), AREATILE + 9);
  EXPECT_EQ(MapSpot(20, 20, 0), AREATILE + 2);
  // With no area neighbour the plane keeps its code, but tilemap and actorat are cleared below all
  // the same.
  EXPECT_EQ(MapSpot(30, 30, 0), AMBUSHTILE);
  // Area 4 lies to the east and area 6 to the south; the last one looked at wins, so south comes
  // after east.
  EXPECT_EQ(MapSpot(0, 0, 0), AREATILE + 6);
  for (auto [x, y] : {std::pair{10, 10}, {20, 20}, {30, 30}, {0, 0}}) {
    EXPECT_EQ(tilemap[x][y], 0);
    EXPECT_EQ(actorat[x][y], 0u);
  }
}

TEST_F(LevelTest, AmbushTileKeepsAnActorStandingOnIt) {
  Put(0, 10, 10, AMBUSHTILE);
  BuildTileMaps();
  // Replaces the tile number that BuildTileMaps put here with an actor reference, as spawning a
  // monster on the tile would. Zeroing it would cut the actor off from its tile, so only the tile
  // number may be cleared.
  actorat[10][10] = ACTORREFBASE + 64;
  ClearAmbushTiles();
  EXPECT_EQ(actorat[10][10], ACTORREFBASE + 64);
  EXPECT_EQ(tilemap[10][10], 0);
}

// A map without a player start would leave the player on the map's corner, where the view's eye
// lies outside the map and the wall caster reads tiles west of column 0.
TEST_F(LevelTest, AMapWithoutAPlayerStartIsRefused) {
  NewGame(1, 0);
  loadedgame = false;
  Put(0, 0, 1, FIRSTDOORTILE);  // a door on the west edge, its frame walls above and below
  Put(0, 0, 0, 1);
  Put(0, 0, 2, 1);
  EXPECT_QUITS_WITH(SetupLevelFromPlanes(), 1, "The level has no player start!");
  Put(1, 5, 5, 20);
  SetupLevelFromPlanes();
  EXPECT_EQ(+player->tilex, 5);
}

// The first map of the default data set, set up as the game loop does.
class DefaultLevelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data_ = std::make_unique<DefaultDataSet>();
    NewGame(2, 0);
    loadedgame = false;
  }
  void TearDown() override {
    data_.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<DefaultDataSet> data_;
};

TEST_F(DefaultLevelTest, SetsUpTheFirstMapAndCountsItsSecrets) {
  gamestate.kills = 4;
  // Gives player a value to copy, so that the null found after the setup shows that killerobj was
  // really cleared.
  InitActorList();
  killerobj = player;  // the killer of a previous level is forgotten
  SetupGameLevel();
  EXPECT_EQ(killerobj, nullptr);
  EXPECT_EQ(mapon, 0);
  EXPECT_EQ(+gamestate.kills, 0);
  int markers = 0, players = 0, walls = 0, objects = 0;
  for (int y = 0; y < MAPSIZE; ++y)
    for (int x = 0; x < MAPSIZE; ++x) {
      if (MapSpot(x, y, 1) == 107) ++markers;
      // Each of these codes gives one static object. Secret markers go into the same list, hence
      // the sum of objects and markers below.
      if (MapSpot(x, y, 1) >= 23 && MapSpot(x, y, 1) <= 105) ++objects;
      if (MapSpot(x, y, 1) >= 19 && MapSpot(x, y, 1) <= 22) ++players;
      // Counts plain walls only: door tiles have values of DOORTILEBIT or more, and tiles flagged
      // with DOORSIDEBIT are left out.
      if (tilemap[x][y] > 0 && tilemap[x][y] < DOORTILEBIT && !(tilemap[x][y] & DOORSIDEBIT)) ++walls;
      // Holds only for a map whose ambush tiles all touch an area; a walled-in one would keep its
      // code.
      EXPECT_NE(MapSpot(x, y, 0), AMBUSHTILE);
    }
  EXPECT_EQ(+gamestate.secretstotal, markers);
  EXPECT_EQ(laststatobj - statobjlist, objects + markers);
  EXPECT_GT(objects, 0);
  EXPECT_GT(+gamestate.itemstotal, 0);
  EXPECT_EQ(players, 1);
  EXPECT_GT(walls, 100);
  EXPECT_GT(doornum, 0);
  for (int i = 0; i < doornum; ++i) {
    const doorstruct& door = doorobjlist[i];
    // An area code must now stand where the door code was. The check on doornum above keeps this
    // loop from passing with no doors at all.
    EXPECT_GE(AreaOfCode(MapSpot(door.tilex, door.tiley, 0)), 0) << "door " << i;
  }

  // Loading a saved game keeps the saved totals.
  gamestate.secretstotal = 9;
  gamestate.kills = 3;
  // With this flag set the setup must leave the counters alone: kills, which the first run zeroed,
  // stays 3, and the secrets found on the map are not written over the 9.
  loadedgame = true;
  SetupGameLevel();
  EXPECT_EQ(+gamestate.secretstotal, 9);
  EXPECT_EQ(+gamestate.kills, 3);
}

}  // namespace
