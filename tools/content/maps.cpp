#include "content/maps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "content/par_times.h"
#include "data/files.h"
#include "data/manifest.h"
#include "data/openset.h"
#include "data/planecsv.h"
#include "view/refresh.h"

namespace {

// The map each episode's secret level returns to; the map before it hides the secret exit.
constexpr std::array<int, 4> kReturnFromSecret = {2, 4, 8, 4};
// Bosses that guard each episode's last map; all but the last drop the key to the victory room.
constexpr std::array<uint16_t, 4> kEpisodeBoss = {mapcode::kBossLord, mapcode::kBossTyrx,
                                                  mapcode::kBossOssivar, mapcode::kBossPyrr};
// Levels whose sky shows: every one but these.
constexpr std::array<int, 9> kNoSky = {1, 4, 5, 7, 14, 22, 34, 36, 37};
// The item that leads to the special level lies here on the last episode's secret level, and
// the special level opens with a hall around the same tile, where the player arrives.
constexpr MapTile kGatewayTile = {21, 41};
constexpr int kGatewayLevel = 39, kSpecialLevel = 40;
// The last episode's final battle and the special level keep no par.
constexpr int kNoParLevels[] = {38, kSpecialLevel};
// Guardians that drop nothing on a level that is not an episode's last (the lord drops the key
// only there), the heavier later.
constexpr std::array<uint16_t, 4> kGuardians = {mapcode::kBossLord, mapcode::kBossBulvorn,
                                                mapcode::kBossKnight, mapcode::kBossSpider};

std::string TwoDigits(int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

uint64_t Mix(uint64_t a, uint64_t b) { return MapRng(a ^ (b * 0xD6E8FEB86659FD93ull)).next(); }

// Seed of the layouts of map number n: the default game's, or the set seed's own.
uint64_t LevelSeed(const MapSetOptions& options, int n) {
  if (!options.seed) return 0x4B41524E4F4B0000ull + static_cast<uint64_t>(n) * 7919u;
  return Mix(Mix(*options.seed, 0x4C41594F5554ull), static_cast<uint64_t>(n));
}

// A range [lo, hi] of left edges for a span of width tiles inside the border; with a tile that
// must lie at least margin tiles inside it, only the edges that keep it so.
int Place(MapRng& rng, int width, std::optional<int> tile, int margin) {
  int lo = 1, hi = kMapSide - 1 - width;
  if (tile) lo = std::max(lo, *tile + margin + 1 - width), hi = std::min(hi, *tile - margin);
  return rng.range(lo, std::max(lo, hi));
}

// The seed's style of one level: how large it is and where it lies, the grain of its rooms, how
// its way branches, its look and its crowd.
LevelStyle StyleOfLevel(MapRng& rng, const LevelPlan& plan, const MapSetOptions& options,
                        std::optional<MapTile> keep) {
  LevelStyle style;
  const int side = options.size ? *options.size : rng.range(40, kMaxLevelSide);
  const int shortest = std::max(kMinLevelSide, side * 3 / 4);
  style.width = rng.range(shortest, side);
  style.height = rng.range(shortest, side);
  // Whatever the plan fixes (the gateway, the hall where the special level opens) lies well inside.
  constexpr int kMargin = 6;
  style.left = Place(rng, style.width, keep ? std::optional(keep->x) : std::nullopt, kMargin);
  style.top = Place(rng, style.height, keep ? std::optional(keep->y) : std::nullopt, kMargin);
  // Rooms of a grain of their own: a level of few large halls or of many small rooms, as many as
  // the areas allow whatever its size.
  const double rooms = rng.range(16, 26);
  const double grain = std::sqrt(3.0 * style.width * style.height / rooms);
  style.roomMin = std::max(7, static_cast<int>(grain * 0.8));
  style.roomMax = std::max(style.roomMin, static_cast<int>(grain * 1.2));
  style.minRooms =
      std::clamp(static_cast<int>(14 * style.width * style.height / double(62 * 62) + 0.5), 11, 14);
  style.corridorChance = rng.range(10, 60);
  style.voidShare = rng.range(5, 12);
  style.newestChance = rng.range(40, 88);
  style.archChance = rng.range(10, 55);
  style.loopChance = rng.range(15, 65);
  style.courtyardChance = rng.range(25, 75);
  int running = 0;
  for (int& roll : style.shapeRolls) roll = running += rng.range(4, 19);
  style.monsterPercent = std::max(10, rng.range(80, 125) * options.monsters / 100);
  style.patrolChance = rng.range(15, 55);
  style.ambushChance = rng.range(10, 50);
  style.padsClear = true;
  // An episode is begun with a pistol: its first two levels hold no skull-spitter.
  style.broodmaws = plan.mapIndex >= 2;
  if (rng.chance(65)) {
    // Another episode's look in some rooms; the special level borrows from the underworld's.
    style.mixTheme = plan.theme == 4 ? 3 : (plan.theme + rng.range(1, 3)) % 4;
    style.mixPercent = rng.range(15, 45);
  }
  return style;
}

// The seed's plan of map number n: the default game's progression, with keys, secrets, vaults,
// teleporters and guardians of the seed's choosing.
LevelPlan SeededPlan(int n, const MapSetOptions& options, MapTile gateway) {
  LevelPlan plan = PlanOfLevel(n);
  MapRng rng(Mix(Mix(*options.seed, 0x504C414Eull), static_cast<uint64_t>(n)));
  const int e = plan.episode, m = plan.mapIndex;
  if (plan.gateway) plan.gateway = gateway;
  if (plan.startHall) plan.startHall = gateway;
  if (n != kSpecialLevel) {
    if (m != 8) plan.keys = rng.range(m == 0 ? 0 : 1, std::min(3, 1 + (m + 2 * e) / 3));
    plan.secrets = rng.range(1, e >= 2 ? 3 : 2);
    plan.vault = rng.chance(40);
    plan.teleporters = m == 9 || rng.chance(30);
    // A guardian late in an episode, or a lighter one from its middle on after the first: the
    // player starts an episode with a pistol.
    plan.guardian = 0;
    if (m == 9 && rng.chance(60))
      plan.guardian = kGuardians[static_cast<size_t>(rng.range(0, std::min(3, e + 1)))];
    else if ((m == 6 || m == 7) && rng.chance(25 + 10 * e))
      plan.guardian = kGuardians[static_cast<size_t>(rng.range(0, std::min(3, e)))];
    else if (m >= 3 && m <= 5 && e >= 1 && rng.chance(10 + 10 * e))
      plan.guardian = kGuardians[static_cast<size_t>(rng.range(1, 2))];
  }
  plan.style = StyleOfLevel(rng, plan, options, plan.gateway ? plan.gateway : plan.startHall);
  // A small level has room for fewer hidden rooms.
  if (plan.style.width * plan.style.height < 44 * 44) plan.secrets = std::min(plan.secrets, 2);
  return plan;
}

}  // namespace

LevelPlan PlanOfLevel(int number) {
  LevelPlan plan;
  plan.number = number;
  plan.sky = std::find(kNoSky.begin(), kNoSky.end(), number) == kNoSky.end();
  if (number == kSpecialLevel) {
    plan.episode = 3;
    plan.theme = 4;
    plan.mapIndex = 10;
    plan.end = LevelEnd::Victory;
    plan.boss = mapcode::kBossSpider;
    plan.guardian = mapcode::kBossBulvorn;
    plan.keys = 2;
    plan.secrets = 2;
    plan.specialWeaponOnly = true;
    plan.startHall = kGatewayTile;
    plan.teleporters = true;
    return plan;
  }
  const int e = number / 10, m = number % 10;
  plan.episode = plan.theme = e;
  plan.mapIndex = m;
  if (m == 8) {
    plan.end = e == 3 ? LevelEnd::FinalBoss : LevelEnd::BossKey;
    plan.boss = kEpisodeBoss[static_cast<size_t>(e)];
    plan.keys = e >= 2 ? 2 : 1;
  } else {
    plan.keys = m == 9 ? 2 : std::min(3, (m + 2 * e) / 3 + 1);
  }
  plan.secretExit = m == kReturnFromSecret[static_cast<size_t>(e)] - 1;
  plan.secrets = 1 + (m % 3 == 0 ? 1 : 0) + (e >= 2 ? 1 : 0);
  // Mid-episode guardians that drop nothing, so no key comes early.
  if (m == 6)
    plan.guardian = std::array<uint16_t, 4>{mapcode::kBossLord, mapcode::kBossBulvorn, mapcode::kBossKnight,
                                            mapcode::kBossSpider}[static_cast<size_t>(e)];
  if (m == 9 && e >= 1)
    plan.guardian = e == 1 ? mapcode::kBossKnight : e == 2 ? mapcode::kBossBulvorn : mapcode::kBossSpider;
  if (number == kGatewayLevel) plan.gateway = kGatewayTile;
  plan.teleporters = m == 9 || m == 5;
  plan.vault = m % 3 == 1;
  return plan;
}

std::vector<LevelPlan> PlansOfSet(const MapSetOptions& options) {
  std::vector<LevelPlan> plans;
  MapRng rng(options.seed ? Mix(*options.seed, 0x47415445ull) : 0);
  // The gateway lies where both the last secret level and the special level have room around it.
  const MapTile gateway = options.seed ? MapTile{rng.range(14, 49), rng.range(14, 49)} : kGatewayTile;
  for (int n = 0; n < kLevelCount; ++n)
    plans.push_back(options.seed ? SeededPlan(n, options, gateway) : PlanOfLevel(n));
  return plans;
}

// The titles are the game's own level names, so the map headers and the level-name overlay agree.
const char* LevelName(int number) { return levelNameList.at(static_cast<size_t>(number)); }

std::vector<LevelMap> BuildLevelMaps(const MapSetOptions& options) {
  std::vector<LevelMap> levels;
  const std::vector<LevelPlan> plans = PlansOfSet(options);
  for (int number = 0; number < kLevelCount; ++number) {
    LevelMap level;
    level.number = number;
    level.name = LevelName(number);
    level.plan = plans[static_cast<size_t>(number)];
    GeneratedMap map = GenerateLevel(level.plan, LevelSeed(options, number));
    if (map.attempts < 0)
      throw std::runtime_error("map " + std::to_string(number) +
                               ": no layout held together (the last one tried: " + map.failure + ")");
    level.planes = map.planes;
    levels.push_back(level);
  }
  return levels;
}

std::vector<std::string> ProblemsOfLevelSet(const std::vector<LevelMap>& levels) {
  std::vector<std::string> problems;
  if (levels.size() != kLevelCount) return {"the set has " + std::to_string(levels.size()) + " maps, not 41"};
  for (const LevelMap& level : levels)
    if (std::string why = WhyLevelFails(level.plan, level.planes); !why.empty())
      problems.push_back("map " + std::to_string(level.number) + ": " + why);
  // The player arrives on the special level where he took the gateway item, so a start stands there.
  const MapPlanes& gatewayMap = levels[kGatewayLevel].planes;
  const MapPlanes& special = levels[kSpecialLevel].planes;
  for (int t = 0; t < kMapTiles; ++t)
    if (gatewayMap.plane[1][t] == mapcode::kGateway) {
      const uint16_t start = special.plane[1][t];
      if (start < mapcode::kFirstStart || start > mapcode::kLastStart)
        problems.push_back("map 40: the special level does not open where map 39's gateway item lies");
    }
  return problems;
}

std::string ParTimesText(const std::vector<LevelMap>& levels) {
  std::string text =
      "# Par times of this set's maps: three times the walk along the shortest way from the start to\n"
      "# the end, rounded up to a quarter minute; map number, then minutes:seconds or ??:?? for none.\n";
  for (const LevelMap& level : levels) {
    const bool none =
        std::find(std::begin(kNoParLevels), std::end(kNoParLevels), level.number) != std::end(kNoParLevels);
    text +=
        TwoDigits(level.number) + " " +
        (none ? "??:??"
              : content::ParText(content::ParSecondsForRoute(ShortestRoute(level.planes, level.number)))) +
        "\n";
  }
  return text;
}

void GenerateMaps(const std::filesystem::path& out, const MapSetOptions& options) {
  const std::vector<LevelMap> levels = BuildLevelMaps(options);
  if (const std::vector<std::string> problems = ProblemsOfLevelSet(levels); !problems.empty())
    throw std::runtime_error(problems.front());
  std::filesystem::create_directories(out);
  // Other content families may have written the manifest already; the maps add their names.
  const std::filesystem::path manifestFile = out / "manifest.txt";
  Manifest manifest = ReadManifestIfPresent(manifestFile);
  if (options.seed) WriteTextFile(out / kOpenParTimesFile, ParTimesText(levels));
  for (const LevelMap& level : levels) {
    const std::filesystem::path dir = out / "maps" / TwoDigits(level.number);
    std::filesystem::create_directories(dir);
    for (int p = 0; p < 3; ++p)
      WritePlaneCsv(dir / ("plane" + std::to_string(p) + ".csv"), level.planes.plane[static_cast<size_t>(p)]);
    manifest.mapNames[level.number] = level.name;
  }
  WriteManifest(manifestFile, manifest);
}
