#include "content/maps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "data/manifest.h"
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

std::string TwoDigits(int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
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

// The titles are the game's own level names, so the map headers and the level-name overlay agree.
const char* LevelName(int number) { return levelNameList.at(static_cast<size_t>(number)); }

std::vector<LevelMap> BuildLevelMaps() {
  std::vector<LevelMap> levels;
  for (int number = 0; number < kLevelCount; ++number) {
    LevelMap level;
    level.number = number;
    level.name = LevelName(number);
    level.plan = PlanOfLevel(number);
    GeneratedMap map =
        GenerateLevel(level.plan, 0x4B41524E4F4B0000ull + static_cast<uint64_t>(number) * 7919u);
    if (map.attempts < 0)
      throw std::runtime_error("no layout holds together for map " + std::to_string(number));
    level.planes = map.planes;
    levels.push_back(level);
  }
  return levels;
}

void GenerateMaps(const std::filesystem::path& out) {
  // Other content families may have written the manifest already; the maps add their names.
  const std::filesystem::path manifestFile = out / "manifest.txt";
  Manifest manifest = ReadManifestIfPresent(manifestFile);
  for (const LevelMap& level : BuildLevelMaps()) {
    const std::filesystem::path dir = out / "maps" / TwoDigits(level.number);
    std::filesystem::create_directories(dir);
    for (int p = 0; p < 3; ++p)
      WritePlaneCsv(dir / ("plane" + std::to_string(p) + ".csv"), level.planes.plane[static_cast<size_t>(p)]);
    manifest.mapNames[level.number] = level.name;
  }
  WriteManifest(manifestFile, manifest);
}
