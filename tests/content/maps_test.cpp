#include "content/maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "content/manifest.h"
#include "content/maps_theme.h"
#include "content/par_times.h"
#include "data/dataset.h"
#include "data/files.h"
#include "data/manifest.h"
#include "data/partimes.h"
#include "data/planecsv.h"
#include "shell/level.h"
#include "support/fixtures.h"

using namespace mapcode;

namespace {

const std::vector<LevelMap>& Levels() {
  static const std::vector<LevelMap> levels = BuildLevelMaps();
  return levels;
}

int Count(const MapPlanes& map, int plane, auto&& pred) {
  int n = 0;
  for (uint16_t v : map.plane[plane]) n += pred(v) ? 1 : 0;
  return n;
}

bool IsMonster(uint16_t c) { return c >= 108 && c <= 331 && c != 124; }
bool IsBoss(uint16_t c) {
  return c == kBossOssivar || c == kBossLord || c == kBossSpider || c == kBossKnight || c == kBossTyrx ||
         c == kBossBulvorn || c == kBossPyrr;
}

// Difficulty tier of a monster code: 0 all, 1 normal and hard, 2 hard only, -1 none.
int Tier(uint16_t c) {
  struct Range {
    int first, last, step;  // the codes for every difficulty, and the step to the next tier
  };
  const Range ranges[] = {{108, 123, 36}, {126, 133, 36}, {138, 141, 36}, {216, 223, 18},
                          {260, 267, 8},  {284, 291, 8},  {308, 315, 8}};
  for (const Range& r : ranges)
    for (int tier = 0; tier < 3; ++tier)
      if (c >= r.first + tier * r.step && c <= r.last + tier * r.step) return tier;
  return -1;
}

TEST(Maps, EveryLevelPassesTheMapCheck) {
  MapAssets everything{1 << 16, [](int) { return true; }, [](int) { return true; }};
  ASSERT_EQ(Levels().size(), 41u);
  for (const LevelMap& level : Levels()) {
    std::vector<std::string> problems = CheckMap(level.planes, level.number, everything);
    EXPECT_TRUE(problems.empty()) << level.number << ": " << problems.front();
  }
}

// In the default data set the build packs, every texture and sprite a map names is there.
TEST(Maps, DefaultDataSetPassesTheMapChecks) {
  if (!std::filesystem::exists(DefaultDataDir() / "gamemaps.kzt"))
    GTEST_SKIP() << "no default data set built";
  for (const std::string& problem : CheckDataSet(DefaultDataDir(), false))
    EXPECT_NE(problem.rfind("map ", 0), 0u) << problem;
}

// The default maps are what shipped recordings and par times were made on: a digest of all their
// planes pins them, so a change to the generator that moves a single default tile shows here.
TEST(Maps, DefaultMapsKeepTheirBytes) {
  uint64_t digest = 0xCBF29CE484222325ull;  // 64-bit FNV-1a over every plane word, low byte first
  for (const LevelMap& level : Levels())
    for (const MapPlane& plane : level.planes.plane)
      for (uint16_t word : plane)
        for (int shift : {0, 8}) digest = (digest ^ ((word >> shift) & 0xFF)) * 0x100000001B3ull;
  EXPECT_EQ(digest, 0x49C20E663AAD1A4Cull) << std::hex << digest;
}

TEST(Maps, SameBytesEveryTime) {
  std::vector<LevelMap> again = BuildLevelMaps();
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].planes.plane, Levels()[i].planes.plane) << i;
}

TEST(Maps, NamesAreShortAndDistinct) {
  std::set<std::string> names;
  for (const LevelMap& level : Levels()) {
    EXPECT_LE(level.name.size(), 15u) << level.name;
    EXPECT_FALSE(level.name.empty());
    names.insert(level.name);
  }
  EXPECT_EQ(names.size(), 41u);
}

// Which way each level is left, by the progression of the game loop: a secret exit on the map
// before the one the secret level returns to, the episode's end on map index 8, and the item
// that leads to the special level on the last secret level, where the special level opens.
void ExpectTheGamesProgression(const std::vector<LevelMap>& levels) {
  const std::set<int> secretExits = {1, 13, 27, 33};
  ASSERT_EQ(levels.size(), 41u);
  for (const LevelMap& level : levels) {
    MapReach walked = AnalyseMapReach(level.planes, level.number);
    MapReach all = AnalyseMapReach(level.planes, level.number, true);
    const int n = level.number, m = n % 10;
    SCOPED_TRACE(n);
    EXPECT_EQ(all.secretExit, secretExits.count(n) == 1);
    EXPECT_FALSE(walked.secretExit) << "a secret exit must lie behind a secret wall";
    EXPECT_EQ(all.gateway, n == 39);
    EXPECT_FALSE(walked.gateway);
    bool finale = n < 40 && m == 8;
    EXPECT_EQ(walked.exit, !finale && n != 40);
    EXPECT_EQ(walked.victory, finale ? n != 38 : n == 40);
    EXPECT_EQ(walked.finalBoss, n == 38);
    int exits = Count(level.planes, 1, [](uint16_t c) { return c == kExit; });
    EXPECT_EQ(exits, walked.exit ? 1 : 0);
  }
  // Episodes 0 to 2 end behind a door that only the boss's dropped yellow key opens.
  for (int n : {8, 18, 28}) {
    const MapPlanes& map = levels[static_cast<size_t>(n)].planes;
    EXPECT_EQ(Count(map, 1, [](uint16_t c) { return c == kYellowKey; }), 0) << n;
    EXPECT_EQ(Count(map, 1, [](uint16_t c) { return c == kBossLord || c == kBossTyrx || c == kBossOssivar; }),
              1)
        << n;
  }
  // The player arrives on the special level where he took the gateway item, anywhere within reach
  // of it: open floor of one area all around, on the special level's start.
  const MapPlanes& gatewayMap = levels[39].planes;
  const MapPlanes& special = levels[40].planes;
  int gx = -1, gy = -1;
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x)
      if (gatewayMap.at(1, x, y) == kGateway) gx = x, gy = y;
  ASSERT_GE(gx, 0);
  uint16_t area = special.at(0, gx, gy);
  EXPECT_TRUE(IsArea(area));
  EXPECT_TRUE(special.at(1, gx, gy) >= kFirstStart && special.at(1, gx, gy) <= kLastStart);
  for (int y = gy - 2; y <= gy + 2; ++y)
    for (int x = gx - 2; x <= gx + 2; ++x) {
      EXPECT_EQ(special.at(0, x, y), area) << x << "," << y;
      EXPECT_FALSE(IsBlockingStatic(special.at(1, x, y))) << x << "," << y;
    }
  // Only the special weapon is carried there: no weapons or ammunition lie about.
  EXPECT_EQ(Count(special, 1, [](uint16_t c) { return c >= 26 && c <= 40; }), 0);
}

TEST(Maps, ProgressionThroughEveryEpisode) {
  ExpectTheGamesProgression(Levels());
  // Secret levels, map index 5 and the special level have a teleporter pair with its warp points.
  for (const LevelMap& level : Levels()) {
    bool pair = level.number % 10 == 9 || level.number % 10 == 5 || level.number == 40;
    for (uint16_t code : {kTeleportEast, kWarpEast, kTeleportWest, kWarpWest}) {
      int count = Count(level.planes, 1, [code](uint16_t c) { return c == code; });
      EXPECT_EQ(count, pair ? 1 : 0) << level.number << ": code " << code;
    }
  }
}

TEST(Maps, StructureOfEveryLevel) {
  for (const LevelMap& level : Levels()) {
    const MapPlanes& map = level.planes;
    SCOPED_TRACE(level.number);
    std::set<uint16_t> areas;
    int pushWalls = 0;
    for (int y = 0; y < kMapSide; ++y)
      for (int x = 0; x < kMapSide; ++x) {
        uint16_t v = map.at(0, x, y), code = map.at(1, x, y), look = map.at(2, x, y);
        bool edge = x == 0 || y == 0 || x == kMapSide - 1 || y == kMapSide - 1;
        if (edge) {
          EXPECT_NE(WallNumber(v), 0) << "the border is solid at " << x << "," << y;
        }
        if (IsArea(v)) areas.insert(v);
        if (WallNumber(v)) {
          EXPECT_TRUE(look == 0 || (look >= 2 && look <= 19)) << "wall look " << look;
          if (code == kPushWall) ++pushWalls;
          continue;
        }
        // Every free tile has a floor, and a ceiling unless the level shows the sky.
        EXPECT_NE(look & 0xFF, 0) << x << "," << y;
        if (!level.plan.sky) {
          EXPECT_NE(look >> 8, 0) << x << "," << y;
        }
        if (IsDoor(v)) {
          // Walls on both sides of the leaf, areas on both sides of the passage.
          bool vertical = v % 2 == 0;
          int sx = vertical ? 0 : 1, sy = vertical ? 1 : 0;
          EXPECT_NE(WallNumber(map.at(0, x - sx, y - sy)), 0) << "door side at " << x << "," << y;
          EXPECT_NE(WallNumber(map.at(0, x + sx, y + sy)), 0) << "door side at " << x << "," << y;
          EXPECT_TRUE(IsArea(map.at(0, x - sy, y - sx)) && IsArea(map.at(0, x + sy, y + sx)))
              << "door passage at " << x << "," << y;
        }
        if (code >= 1 && code <= 8) {
          EXPECT_EQ(code % 2, 1) << "patrol arrows point along the axes";
        }
      }
    EXPECT_GE(areas.size(), 8u);
    EXPECT_LE(areas.size(), 37u);
    int markers = Count(map, 1, [](uint16_t c) { return c == kSecretMarker; });
    EXPECT_GE(pushWalls, 1);
    EXPECT_EQ(markers, pushWalls) << "one marker in every secret room";
    EXPECT_EQ(Count(map, 1, [](uint16_t c) { return c >= kFirstStart && c <= kLastStart; }), 1);
    EXPECT_GE(Count(map, 1, [](uint16_t c) { return c >= 1 && c <= 8; }), 4) << "at least one patrol route";
    for (int tier = 0; tier < 3; ++tier)
      EXPECT_GE(Count(map, 1, [tier](uint16_t c) { return IsMonster(c) && Tier(c) == tier; }), 5)
          << "tier " << tier;
  }
}

// A lift switch the player can walk up to moves the wall at lift marker 1 three tiles into a
// closet of supplies.
TEST(Maps, VaultSwitchesOpenAClosetFromTheRoomBeforeIt) {
  int vaults = 0;
  for (const LevelMap& level : Levels()) {
    SCOPED_TRACE(level.number);
    const MapPlanes& map = level.planes;
    MapReach walked = AnalyseMapReach(map, level.number);
    int markerX = -1, markerY = -1, switches = 0, direction = -1;
    bool leverReached = false;
    for (int y = 1; y < kMapSide - 1; ++y)
      for (int x = 1; x < kMapSide - 1; ++x) {
        uint16_t code = map.at(1, x, y);
        if (code == kLiftMarker) markerX = x, markerY = y;
        if (code < kLiftSwitch || code > kLiftSwitch + 3) continue;
        ++switches;
        direction = code - kLiftSwitch;
        uint16_t patch = map.at(2, x, y);
        EXPECT_TRUE(content::IsSwitchPatch(patch) && patch != 2 && patch != 6)
            << "an ordinary switch, not " << patch;
        EXPECT_NE(WallNumber(map.at(0, x, y)), 0);
        for (int n : {1, -1, kMapSide, -kMapSide})
          leverReached = leverReached || walked.reached[y * kMapSide + x + n];
      }
    if (switches == 0) {
      EXPECT_EQ(markerX, -1);
      continue;
    }
    ++vaults;
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(leverReached);
    ASSERT_GE(markerX, 0);
    const int dx[4] = {0, 0, 1, -1}, dy[4] = {-1, 1, 0, 0};  // north, south, east, west
    EXPECT_NE(WallNumber(map.at(0, markerX, markerY)), 0);
    EXPECT_TRUE(walked.reached[(markerY - dy[direction]) * kMapSide + markerX - dx[direction]])
        << "the room before the wall is walked";
    for (int k = 1; k <= 3; ++k) {
      int x = markerX + k * dx[direction], y = markerY + k * dy[direction];
      EXPECT_TRUE(IsArea(map.at(0, x, y))) << "the wall slides over free floor";
      EXPECT_EQ(map.at(1, x, y), 0) << "and buries nothing";
      EXPECT_FALSE(walked.reached[y * kMapSide + x]) << "the closet is shut until then";
    }
  }
  EXPECT_GE(vaults, 6);
}

// The level set-up reads every code as meant: one player facing as placed, more monsters on
// each harder difficulty (baby and easy alike), and nothing the set-up ignores.
TEST(Maps, LevelSetUpSpawnsWhatThePlanesPlace) {
  for (const LevelMap& level : Levels()) {
    SCOPED_TRACE(level.number);
    std::array<int, 4> monsters{};
    for (int difficulty = 0; difficulty < 4; ++difficulty) {
      int players = 0;
      for (uint16_t code : level.planes.plane[1]) {
        InfoSpawn spawn = DecodeInfoValue(code, difficulty);
        if (spawn.kind == InfoKind::stand || spawn.kind == InfoKind::patrol || spawn.kind == InfoKind::boss)
          ++monsters[static_cast<size_t>(difficulty)];
        if (spawn.kind == InfoKind::player) ++players;
        bool arrow = code >= 1 && code <= 8, trigger = code == kPushWall || code == kExit ||
                                                       code == kSecretExit || code == kVictory ||
                                                       code == kTeleportEast || code == kTeleportWest ||
                                                       (code >= kLiftSwitch && code <= kLiftSwitch + 3);
        if (code != 0 && !arrow && !trigger) {
          EXPECT_TRUE(spawn.kind != InfoKind::none || difficulty < 3) << "code " << code << " places nothing";
        }
      }
      EXPECT_EQ(players, 1);
    }
    EXPECT_EQ(monsters[0], monsters[1]);
    EXPECT_LT(monsters[1], monsters[2]);
    EXPECT_LT(monsters[2], monsters[3]);
  }
}

// Walls use wall textures only (never sky or animated-floor pages), floors and ceilings use the
// flat pages, and floors the three animated ones too.
TEST(Maps, TexturesPlayTheirRoles) {
  std::set<int> flats;
  for (const content::FlatPage& flat : content::FlatPages()) flats.insert(flat.page);
  for (const LevelMap& level : Levels()) {
    std::set<int> walls;
    for (int t = 0; t < kMapTiles; ++t) {
      uint16_t v = level.planes.plane[0][t], look = level.planes.plane[2][t];
      if (int wall = WallNumber(v)) {
        walls.insert(wall);
        EXPECT_EQ(content::UseOfWall(wall), content::WallUse::Wall) << level.number << ": wall " << wall;
        continue;
      }
      int floor = look & 0xFF, ceiling = look >> 8;
      EXPECT_TRUE(flats.count(floor) || floor == 144 || floor == 148 || floor == 151)
          << level.number << ": " << floor;
      if (ceiling) {
        EXPECT_TRUE(flats.count(ceiling)) << level.number << ": ceiling " << ceiling;
      }
    }
    EXPECT_GE(walls.size(), 8u) << level.number << ": a varied look";
  }
}

// Harder monsters and more supplies as the game goes on.
TEST(Maps, ChallengeAndSuppliesGrowWithTheEpisode) {
  auto total = [](int episode, auto&& pred) {
    int n = 0;
    for (int m = 0; m < 9; ++m) n += Count(Levels()[static_cast<size_t>(episode * 10 + m)].planes, 1, pred);
    return n;
  };
  auto monsters = [](uint16_t c) { return IsMonster(c) && !IsBoss(c); };
  auto tough = [](uint16_t c) {
    return (c >= 116 && c <= 123) || (c >= 152 && c <= 159) || (c >= 188 && c <= 195) ||
           (c >= 126 && c <= 133) || (c >= 162 && c <= 169) || (c >= 198 && c <= 205) ||
           (c >= 284 && c <= 307);
  };
  auto ammo = [](uint16_t c) { return c >= 26 && c <= 33; };
  auto healing = [](uint16_t c) { return c == 45 || c == 46 || c == 82 || c == 62; };
  for (int e = 1; e < 4; ++e) {
    EXPECT_GT(total(e, monsters), total(e - 1, monsters)) << e;
    EXPECT_GE(total(e, tough), total(e - 1, tough)) << e;
    EXPECT_GT(total(e, ammo), total(e - 1, ammo)) << e;
    EXPECT_GE(total(e, healing), total(e - 1, healing)) << e;
  }
  EXPECT_EQ(total(0, tough) > 0, true);
  // Every regular level has a shotgun to pick up; rockets appear from the second episode on.
  for (int n = 0; n < 40; ++n)
    EXPECT_EQ(Count(Levels()[static_cast<size_t>(n)].planes, 1, [](uint16_t c) { return c == 34; }), 1) << n;
  EXPECT_EQ(total(0, [](uint16_t c) { return c == 37; }), 0);
  EXPECT_GT(total(2, [](uint16_t c) { return c == 37; }), 0);
}

TEST(Maps, WritesPlanesAndNamesIntoTheContentFolder) {
  ScratchDir scratch;
  Manifest earlier;
  earlier.spriteStart = 314;
  WriteManifest(scratch.path() / "manifest.txt", earlier);
  GenerateMaps(scratch.path());
  Manifest manifest = ReadManifestIfPresent(scratch.path() / "manifest.txt");
  EXPECT_EQ(manifest.spriteStart, 314) << "what other families wrote stays";
  ASSERT_EQ(manifest.mapNames.size(), 41u);
  EXPECT_EQ(manifest.mapNames[0], "Ashgate Depot");
  EXPECT_EQ(manifest.mapNames[40], "Heart of Karnok");
  for (int p = 0; p < 3; ++p)
    EXPECT_EQ(ReadPlaneCsv(scratch.path() / "maps" / "17" / ("plane" + std::to_string(p) + ".csv")),
              Levels()[17].planes.plane[static_cast<size_t>(p)])
        << p;
}

}  // namespace

namespace {
// Flat decorations where they fit: a banner along a wall (the plane parallel to a wall beside its
// tile), a grate or fence across an opening (walls or more of the opening at both ends of its line
// and floor on both sides). Every kind appears somewhere in the episodes.
TEST(Maps, PlaneDecorationsStandWhereTheyFit) {
  std::map<uint16_t, int> seen;
  for (const LevelMap& level : Levels()) {
    const MapPlanes& map = level.planes;
    auto at = [&](int plane, int x, int y) -> uint16_t {
      return x < 0 || y < 0 || x >= kMapSide || y >= kMapSide ? 1 : map.plane[plane][y * kMapSide + x];
    };
    auto wall = [&](int x, int y) { return WallNumber(at(0, x, y)) != 0; };
    for (int y = 0; y < kMapSide; ++y)
      for (int x = 0; x < kMapSide; ++x) {
        const uint16_t code = at(1, x, y);
        if (code < 63 || code > 68) continue;
        ++seen[code];
        SCOPED_TRACE(testing::Message()
                     << "level " << level.number << " code " << code << " at " << x << "," << y);
        const bool northSouth = code % 2 == 1;                       // 63, 65, 67 run north-south
        const int ax = northSouth ? 0 : 1, ay = northSouth ? 1 : 0;  // along the plane
        EXPECT_TRUE(IsArea(at(0, x, y)));
        if (code >= 67) {
          EXPECT_TRUE(wall(x - ay, y - ax) || wall(x + ay, y + ax)) << "a banner hangs beside a wall";
        } else {
          EXPECT_FALSE(wall(x - ay, y - ax) || wall(x + ay, y + ax)) << "floor on both sides of a barrier";
          EXPECT_TRUE(wall(x - ax, y - ay) || wall(x + ax, y + ay)) << "a barrier meets the wall at an end";
        }
      }
  }
  for (uint16_t code = 63; code <= 68; ++code) EXPECT_GT(seen[code], 0) << code;
}
}  // namespace

namespace {

std::vector<LevelMap> Seeded(uint64_t seed, std::optional<int> size = std::nullopt, int monsters = 100) {
  MapSetOptions options;
  options.seed = seed;
  options.size = size;
  options.monsters = monsters;
  return BuildLevelMaps(options);
}

const std::vector<LevelMap>& SeedOne() {
  static const std::vector<LevelMap> levels = Seeded(1);
  return levels;
}

int Monsters(const MapPlanes& map) {
  return Count(map, 1, [](uint16_t c) { return IsMonster(c); });
}

// The rectangle that holds every tile the player could stand on.
struct Extent {
  int width, height;
};
Extent ExtentOf(const MapPlanes& map) {
  int x0 = kMapSide, y0 = kMapSide, x1 = -1, y1 = -1;
  for (int y = 0; y < kMapSide; ++y)
    for (int x = 0; x < kMapSide; ++x)
      if (!WallNumber(map.at(0, x, y)))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  return {x1 - x0 + 1, y1 - y0 + 1};
}

TEST(SeededMaps, OneSeedGivesOneSetAndEveryOtherSeedAndTheDefaultDiffer) {
  const std::vector<LevelMap> again = Seeded(1), other = Seeded(2);
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].planes.plane, SeedOne()[i].planes.plane) << i;
    EXPECT_NE(other[i].planes.plane, SeedOne()[i].planes.plane) << i;
    EXPECT_NE(Levels()[i].planes.plane, SeedOne()[i].planes.plane) << i;
    EXPECT_EQ(SeedOne()[i].name, Levels()[i].name) << "the game's own level names stay";
  }
}

// A new set keeps the game's progression and passes the checks the game's own maps pass.
TEST(SeededMaps, EachSetHoldsTogetherAsTheGamePlaysIt) {
  MapAssets everything{1 << 16, [](int) { return true; }, [](int) { return true; }};
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::vector<LevelMap> levels = seed == 1 ? SeedOne() : Seeded(seed);
    EXPECT_EQ(ProblemsOfLevelSet(levels), std::vector<std::string>{});
    for (const LevelMap& level : levels)
      EXPECT_EQ(CheckMap(level.planes, level.number, everything), std::vector<std::string>{});
    ExpectTheGamesProgression(levels);
  }
}

// From one seed to the next the levels are of other sizes and crowds and take their looks from
// more than their own episode.
TEST(SeededMaps, SeedsVaryTheSizeLookAndCrowdOfTheLevels) {
  std::set<std::pair<int, int>> extents;
  std::set<int> crowds;
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    const std::vector<LevelMap> levels = seed == 1 ? SeedOne() : Seeded(seed);
    const Extent e = ExtentOf(levels[0].planes);
    extents.insert({e.width, e.height});
    crowds.insert(Monsters(levels[0].planes));
  }
  EXPECT_GE(extents.size(), 3u);
  EXPECT_GE(crowds.size(), 3u);
  // Walls of another episode's theme stand in some levels of the first episode.
  const std::vector<int>& own = EpisodeTheme(0).walls;
  int borrowing = 0;
  for (int n = 0; n < 10; ++n) {
    bool borrowed = false;
    for (uint16_t v : SeedOne()[static_cast<size_t>(n)].planes.plane[0])
      for (int e = 1; e < 4 && WallNumber(v); ++e) {
        const std::vector<int>& walls = EpisodeTheme(e).walls;
        const int w = WallNumber(v);
        borrowed =
            borrowed || (std::count(walls.begin(), walls.end(), w) && !std::count(own.begin(), own.end(), w));
      }
    borrowing += borrowed ? 1 : 0;
  }
  EXPECT_GE(borrowing, 3);
}

TEST(SeededMaps, TheKnobsSetTheSizeAndTheCrowd) {
  for (const LevelMap& level : Seeded(5, 32)) {
    const Extent e = ExtentOf(level.planes);
    EXPECT_LE(e.width, 32) << level.number;
    EXPECT_LE(e.height, 32) << level.number;
  }
  int sparse = 0, normal = 0, crowded = 0;
  const std::vector<LevelMap> few = Seeded(5, 62, 25), some = Seeded(5, 62), many = Seeded(5, 62, 300);
  for (size_t i = 0; i < few.size(); ++i) {
    sparse += Monsters(few[i].planes);
    normal += Monsters(some[i].planes);
    crowded += Monsters(many[i].planes);
  }
  EXPECT_LT(sparse * 2, normal);
  EXPECT_GT(crowded, normal * 2);
}

// The set's own check names the map and what is wrong with it.
TEST(SeededMaps, TheSetsCheckNamesTheMapAndTheProblem) {
  std::vector<LevelMap> levels = SeedOne();
  for (uint16_t& code : levels[5].planes.plane[1])
    if (code == kExit) code = 0;
  for (uint16_t& code : levels[40].planes.plane[1])
    if (code >= kFirstStart && code <= kLastStart) code = 0;
  const std::vector<std::string> problems = ProblemsOfLevelSet(levels);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "map 5: no exit can be reached from the player start on foot");
  EXPECT_EQ(problems[1].rfind("map 40: ", 0), 0u) << problems[1];
  EXPECT_EQ(problems[2], "map 40: the special level does not open where map 39's gateway item lies");
}

// A push wall slides three tiles on and stays there: a level whose secret-exit switch can be used
// only from that tile cannot be left by its secret exit, though the walk with the walls open says
// it can. A corridor on row 6 (start west, exit switch east); the push wall above it at x 10 opens
// a shaft of three tiles up to row 2.
TEST(SeededMaps, ALevelWhoseSecretExitAPushedWallBuriesFails) {
  LevelPlan plan;
  plan.number = 1;
  plan.secretExit = true;
  auto level = [](int switchX, int switchY) {
    MapPlanes map;
    map.plane[0].fill(1);
    for (int x = 1; x <= 20; ++x) map.at(0, x, 6) = kFirstArea, map.at(2, x, 6) = 0x0A0B;
    for (int y = 2; y <= 4; ++y) map.at(0, 10, y) = kFirstArea + 1, map.at(2, 10, y) = 0x0A0B;
    map.at(1, 1, 6) = kFirstStart + 1;
    map.at(1, 21, 6) = kExit, map.at(2, 21, 6) = 2;
    map.at(1, 10, 5) = kPushWall;
    map.at(1, switchX, switchY) = kSecretExit, map.at(2, switchX, switchY) = 6;
    return map;
  };
  EXPECT_EQ(WhyLevelFails(plan, level(10, 1)),
            "its secret exit's switch is used only from where a push wall comes to rest");
  EXPECT_EQ(WhyLevelFails(plan, level(9, 3)), "") << "the wall slides past the switch beside the shaft";
}

// The set comes with par times worked out from its own maps as the default game's were; the
// default content has none of its own, so the game keeps its built-in table.
TEST(SeededMaps, ASeededSetCarriesItsParTimes) {
  ScratchDir scratch;
  MapSetOptions options;
  options.seed = 1;
  GenerateMaps(scratch.path() / "seeded", options);
  const std::string text = ReadTextFile(scratch.path() / "seeded" / "partimes.txt");
  EXPECT_EQ(text, ParTimesText(SeedOne()));
  MapPars pars;
  std::string problem;
  ASSERT_TRUE(CAL_ParseParTimes(text, pars, problem)) << problem;
  for (const LevelMap& level : SeedOne()) {
    ASSERT_TRUE(pars[static_cast<size_t>(level.number)]) << level.number;
    const int seconds = pars[static_cast<size_t>(level.number)]->seconds;
    if (level.number == 38 || level.number == 40)
      EXPECT_EQ(seconds, 0);
    else
      EXPECT_EQ(seconds, content::ParSecondsForRoute(ShortestRoute(level.planes, level.number)))
          << level.number;
  }
  GenerateMaps(scratch.path() / "default");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "default" / "partimes.txt"));
}

}  // namespace
