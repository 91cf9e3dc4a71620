#include "data/mapcheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/dataset.h"
#include "data/planecsv.h"
#include "support/fixtures.h"

using namespace mapcode;

namespace {

// A data set holding every texture page below 400 and every sprite but sprite 16 (the shotgun).
constexpr int kSpriteStart = 400;
MapAssets Assets() {
  return {kSpriteStart, [](int page) { return page >= 0 && page < kSpriteStart; },
          [](int sprite) { return sprite != 16; }};
}

// A corridor from x 1 to 20 on row 5 inside solid wall 3: the player starts at its west end,
// the exit switch closes its east end. Tests cut it with doors and walls.
MapPlanes Corridor() {
  MapPlanes map;
  map.plane[0].fill(3);
  for (int x = 1; x <= 20; ++x) {
    map.at(0, x, 5) = kFirstArea;
    map.at(2, x, 5) = 0x0A0B;
  }
  map.at(1, 1, 5) = kFirstStart + 1;
  map.at(1, 21, 5) = kExit;
  map.at(2, 21, 5) = 2;
  return map;
}

// Puts a door across the corridor at x with walls on its sides, and a second area behind it.
void Door(MapPlanes& map, int x, int lock) {
  map.at(0, x, 5) = DoorCode(true, lock);
  for (int after = x + 1; after <= 20; ++after) map.at(0, after, 5) = kFirstArea + 1;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& line : problems)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(MapCheck, SoundCorridorPasses) { EXPECT_TRUE(CheckMap(Corridor(), 3, Assets()).empty()); }

TEST(MapCheck, StartsMustBeExactlyOneAndOnFloor) {
  MapPlanes none = Corridor();
  none.at(1, 1, 5) = 0;
  EXPECT_TRUE(Mentions(CheckMap(none, 3, Assets()), "map 3: there is no player start"));

  MapPlanes two = Corridor();
  two.at(1, 4, 5) = kLastStart;
  EXPECT_TRUE(Mentions(CheckMap(two, 3, Assets()), "there are 2 player starts, not one"));

  MapPlanes walled = Corridor();
  walled.at(1, 1, 5) = 0;
  walled.at(1, 1, 6) = kFirstStart;
  EXPECT_TRUE(Mentions(CheckMap(walled, 3, Assets()), "the player start at (1, 6) is inside a wall"));
}

// Whether the exit can be reached, by what stands between the start and the exit switch.
TEST(MapCheck, ExitReachedOnlyThroughDoorsWhoseKeysLieOnTheWay) {
  struct Case {
    const char* what;
    int lock;      // door at x 10, -1 for none
    int keyX;      // x of a key on the corridor, -1 for none
    uint16_t key;  // its code
    int map;       // map number
    bool reachable;
  };
  const Case cases[] = {
      {"open corridor", -1, -1, 0, 3, true},
      {"plain door", 0, -1, 0, 3, true},
      {"lock 5 door needs no key", 5, -1, 0, 3, true},
      {"yellow door, no key", 1, -1, 0, 3, false},
      {"yellow door, key before it", 1, 4, kYellowKey, 3, true},
      {"yellow door, key behind it", 1, 15, kYellowKey, 3, false},
      {"blue door, yellow key", 2, 4, kYellowKey, 3, false},
      {"red door, red key", 3, 4, kRedKey, 3, true},
      {"lock 4 door opens for no key", 4, 4, kRedKey, 3, false},
      {"yellow door, a tyrx drops the key", 1, 4, kBossTyrx, 3, true},
      {"yellow door, an ossivar drops the key", 1, 4, kBossOssivar, 3, true},
      {"yellow door, the lord drops it on map 8", 1, 4, kBossLord, 8, true},
      {"yellow door, the lord drops nothing elsewhere", 1, 4, kBossLord, 3, false},
  };
  for (const Case& c : cases) {
    MapPlanes map = Corridor();
    if (c.lock >= 0) Door(map, 10, c.lock);
    if (c.keyX >= 0) map.at(1, c.keyX, 5) = c.key;
    std::vector<std::string> problems = CheckMap(map, c.map, Assets());
    EXPECT_EQ(problems.empty(), c.reachable) << c.what;
    if (!c.reachable) {
      EXPECT_TRUE(Mentions(problems, "no exit can be reached from the player start on foot")) << c.what;
    }
  }
}

TEST(MapCheck, WhatCountsAsTheLevelsEnd) {
  struct Case {
    const char* what;
    uint16_t code;   // plane-1 code at x 12 of the corridor, which is cut at x 13
    uint16_t patch;  // plane-2 value of the wall at x 13, which holds code 16 when this is set
    bool reachable;
  };
  const Case cases[] = {
      {"floor exit", kExit, 0, true},
      {"secret exit", kSecretExit, 0, true},
      {"victory tile", kVictory, 0, true},
      {"gateway item", kGateway, 0, true},
      {"final boss", kBossPyrr, 0, true},
      {"exit switch", 0, 2, true},
      {"decorated wall with the exit code", 0, 19, true},
      {"exit code on a plain wall", 0, 20, false},
      {"nothing", 0, 0, false},
  };
  for (const Case& c : cases) {
    MapPlanes map = Corridor();
    map.at(0, 13, 5) = 3;
    map.at(1, 12, 5) = c.code;
    if (c.patch) map.at(1, 13, 5) = kExit, map.at(2, 13, 5) = c.patch;
    EXPECT_EQ(CheckMap(map, 3, Assets()).empty(), c.reachable) << c.what;
  }
}

TEST(MapCheck, BlockingObjectsAndPushWallsStopTheWalkButTeleportersCarry) {
  MapPlanes blocked = Corridor();
  blocked.at(1, 8, 5) = 53;  // blocking furniture fills the corridor
  EXPECT_FALSE(CheckMap(blocked, 3, Assets()).empty());
  MapPlanes lamp = Corridor();
  lamp.at(1, 8, 5) = 50;  // a light the player walks under
  EXPECT_TRUE(CheckMap(lamp, 3, Assets()).empty());

  MapPlanes pushed = Corridor();
  pushed.at(0, 8, 5) = 3;
  pushed.at(1, 8, 5) = kPushWall;
  EXPECT_FALSE(AnalyseMapReach(pushed, 3).exit);
  EXPECT_TRUE(AnalyseMapReach(pushed, 3, true).exit);

  // A wall cuts the corridor; a teleporter before it leads to the east warp point behind it.
  MapPlanes teleport = Corridor();
  teleport.at(0, 8, 5) = 3;
  teleport.at(1, 6, 5) = kTeleportEast;
  EXPECT_FALSE(CheckMap(teleport, 3, Assets()).empty());
  teleport.at(1, 12, 5) = kWarpEast;
  EXPECT_TRUE(CheckMap(teleport, 3, Assets()).empty());
  teleport.at(1, 6, 5) = kTeleportWest;  // leads to a west warp point that is not there
  EXPECT_FALSE(CheckMap(teleport, 3, Assets()).empty());
  teleport.at(1, 6, 5) = kTeleportEast;
  teleport.at(1, 12, 5) = 0;
  teleport.at(1, 12, 4) = kWarpEast;  // a warp point inside the wall sets nobody down
  EXPECT_FALSE(CheckMap(teleport, 3, Assets()).empty());
}

TEST(MapCheck, AreaCodesOfFreeTilesInRange) {
  struct Case {
    uint16_t value;
    bool sound;
  };
  const Case cases[] = {{107, true},  {143, true},  {106, true},   {0, false},
                        {144, false}, {999, false}, {1000, false}, {1128, false}};
  for (const Case& c : cases) {
    MapPlanes map = Corridor();
    map.at(0, 6, 5) = c.value;
    map.at(0, 7, 5) = c.value;
    std::vector<std::string> problems = CheckMap(map, 3, Assets());
    EXPECT_EQ(problems.empty(), c.sound) << c.value;
    if (!c.sound && c.value != 106) {
      EXPECT_TRUE(Mentions(problems, "the free tile at (6, 5) has area code " + std::to_string(c.value) +
                                         ", outside 107 to 143 (and 1 more)"))
          << c.value;
    }
  }
  // An ambush tile needs an area tile beside it.
  MapPlanes ambush = Corridor();
  ambush.at(0, 6, 5) = kAmbush;
  ambush.at(0, 5, 5) = kAmbush;
  ambush.at(0, 7, 5) = kAmbush;
  EXPECT_TRUE(
      Mentions(CheckMap(ambush, 3, Assets()), "the ambush tile at (6, 5) has no area tile beside it"));
}

TEST(MapCheck, ReferencedTexturesAndSpritesPresent) {
  auto allBut = [](int missing) { return [missing](int page) { return page != missing; }; };
  auto all = [](int) { return true; };
  struct Case {
    const char* what;
    int plane, x, y;
    uint16_t value;
    int spriteStart;
    std::function<bool(int)> hasPage;
    const char* problem;  // nullptr when the map is sound
  };
  const Case cases[] = {
      {"wall 127 present", 0, 0, 0, WallCode(127), kSpriteStart, all, nullptr},
      {"wall 127 horizontal face missing", 0, 0, 0, WallCode(127), kSpriteStart, allBut(252),
       "texture page 252"},
      {"wall 127 vertical face missing", 0, 0, 0, WallCode(127), kSpriteStart, allBut(253),
       "texture page 253"},
      {"patch 4 on a wall", 2, 21, 5, 4, kSpriteStart, allBut(kSpriteStart - 52), "texture page 348"},
      {"patch 4 vertical face", 2, 21, 5, 4, kSpriteStart, allBut(kSpriteStart - 51), "texture page 349"},
      {"floor page at the sprite start", 2, 4, 5, 0x00FF, 255, all, "texture page 255"},
      {"ceiling page missing", 2, 4, 5, 0x2000, kSpriteStart, allBut(0x20), "texture page 32"},
      {"animated floor 151 takes four pages", 2, 4, 5, 151, kSpriteStart, allBut(154), "texture page 154"},
      {"animated floor 148 takes three pages", 2, 4, 5, 148, kSpriteStart, allBut(151), nullptr},
      {"door of lock 6", 0, 10, 5, DoorCode(true, 6), kSpriteStart, allBut(kSpriteStart - 2),
       "texture page 398"},
      {"door of lock 2 side faces", 0, 10, 5, DoorCode(true, 2), kSpriteStart, allBut(kSpriteStart - 9),
       "texture page 391"},
      {"shotgun sprite missing", 1, 4, 5, 34, kSpriteStart, all, "sprite 16 is missing"},
      {"secret marker draws no sprite", 1, 4, 5, kSecretMarker, kSpriteStart, all, nullptr},
  };
  for (const Case& c : cases) {
    MapPlanes map = Corridor();
    map.at(c.plane, c.x, c.y) = c.value;
    if (c.plane == 0 && IsDoor(c.value)) map.at(1, 15, 5) = kBlueKey, map.at(1, 4, 5) = kBlueKey;
    MapAssets assets = Assets();
    assets.spriteStart = c.spriteStart;
    assets.hasPage = c.hasPage;
    std::vector<std::string> problems = CheckMap(map, 3, assets);
    if (c.problem) {
      EXPECT_TRUE(Mentions(problems, c.problem)) << c.what;
    } else {
      EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems.front());
    }
  }
}

// The data check runs these rules on every map of a packed data set.
TEST(MapCheck, DataCheckReportsEveryMapsProblems) {
  ScratchDir scratch;
  MapPlanes sound = Corridor(), startless = Corridor();
  startless.at(1, 1, 5) = 0;
  for (int number : {0, 1}) {
    const std::filesystem::path dir = scratch.path() / "src" / "maps" / ("0" + std::to_string(number));
    std::filesystem::create_directories(dir);
    for (int p = 0; p < 3; ++p)
      WritePlaneCsv(dir / ("plane" + std::to_string(p) + ".csv"), (number ? startless : sound).plane[p]);
  }
  PackDataSet(scratch.path() / "src", scratch.path() / "data");
  std::vector<std::string> problems = CheckDataSet(scratch.path() / "data");
  EXPECT_TRUE(Mentions(problems, "map 1: there is no player start"));
  EXPECT_FALSE(Mentions(problems, "map 0: there is no player start"));
  EXPECT_TRUE(Mentions(problems, "map 0: texture page 4 is missing from the data set"))
      << "the data set holds no pages at all";
}

}  // namespace

namespace {
TEST(ShortestRouteTest, CountsTheTilesToTheEndWithTheDetoursForKeys) {
  EXPECT_EQ(ShortestRoute(Corridor(), 3), 19);  // from x 1 to the tile before the switch at x 21

  // A door locked with the yellow key at x 10, the key at the end of a niche north of x 5.
  MapPlanes locked = Corridor();
  Door(locked, 10, 1);
  for (int y = 2; y <= 4; ++y) locked.at(0, 5, y) = kFirstArea;
  EXPECT_EQ(ShortestRoute(locked, 3), -1);  // no key, no way
  locked.at(1, 5, 2) = kYellowKey;
  EXPECT_EQ(ShortestRoute(locked, 3), 4 + 3 + 3 + 15);  // to the niche, up, back down, on

  MapPlanes none = Corridor();
  none.at(1, 1, 5) = 0;
  EXPECT_EQ(ShortestRoute(none, 3), -1);
}
}  // namespace

// Warp points and lift markers outlive their level, so a map must hold its own for every
// teleporter and lift switch it has. The corridor's north wall at (6, 4) is the lift switch.
TEST(MapCheck, TeleportersAndLiftSwitchesNeedTheirOwnTargets) {
  struct Case {
    const char* what;
    uint16_t at7, at9;    // plane-1 codes on corridor tiles 7 and 9
    uint16_t switchCode;  // plane-1 code of the switch wall, 0 for none
    const char* warning;  // nullptr when the map is sound
  };
  const Case cases[] = {
      {"east teleporter with its warp point", kTeleportEast, kWarpEast, 0, nullptr},
      {"east teleporter alone", kTeleportEast, 0, 0, "the east teleporter at (7, 5) has no warp point"},
      {"west teleporter with the east warp point", kTeleportWest, kWarpEast, 0,
       "the west teleporter at (7, 5) has no warp point"},
      {"lift 1 switch with its marker", 0, kLiftMarker, kLiftSwitch + 2, nullptr},
      {"lift 1 switch alone", 0, 0, kLiftSwitch, "the switch at (6, 4) moves lift 1, which has no marker"},
      {"lift 3 switch with lift 1's marker", 0, kLiftMarker, kLiftSwitch + 2 * kLiftStep + 3,
       "the switch at (6, 4) moves lift 3, which has no marker"},
      {"lift 3 switch with its own marker", 0, kLiftMarker + 2 * kLiftStep + 1, kLiftSwitch + 2 * kLiftStep,
       nullptr},
  };
  for (const Case& c : cases) {
    MapPlanes map = Corridor();
    map.at(1, 7, 5) = c.at7;
    map.at(1, 9, 5) = c.at9;
    if (c.switchCode) map.at(1, 6, 4) = c.switchCode, map.at(2, 6, 4) = 4;
    const std::vector<std::string> problems = CheckMap(map, 3, Assets());
    if (c.warning)
      EXPECT_TRUE(Mentions(problems, c.warning)) << c.what << ": " << problems.size();
    else
      EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front();
  }
  // A lift code on a wall without a switch cannot be pressed, so it asks for nothing.
  MapPlanes plain = Corridor();
  plain.at(1, 6, 4) = kLiftSwitch;
  EXPECT_TRUE(CheckMap(plain, 3, Assets()).empty());
}
