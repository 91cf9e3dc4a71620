/*
 * Turns a cached map into a playable level. SetupGameLevel resets the per-level record, caches the
 * map and hands over to SetupLevelFromPlanes, which works in a fixed order: tiles, empty lists,
 * doors, plane 1, ambush tiles. Plane 1 values are first decoded into an InfoSpawn, which touches
 * no world state, and then dispatched to the routine that spawns them. Plane 0 is walked
 * separately for tiles, for doors and for ambush squares, and the last of these walks writes to
 * it.
 */
#include "shell/level.h"

#include <array>
#include <cstring>

#include "audio/sound.h"
#include "data/mapfile.h"
#include "player/damage.h"
#include "player/movement.h"
#include "shell/demo.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/quit.h"
#include "video/random.h"
#include "view/automap.h"
#include "world/actors.h"
#include "world/attacks.h"
#include "world/doors.h"
#include "world/seentiles.h"
#include "world/statics.h"

namespace {

// One monster kind in plane 1: four codes (one per direction) for every difficulty tier, the tiers
// `step` apart; tier 0 spawns on every difficulty, tier 1 from normal on, tier 2 on hard only.
struct MonsterCodes {
  // Lowest code of tier 0; adding 0 to 3 gives the direction.
  int first;
  int step;
  InfoKind kind;
  enemy_t type;
};
// A standing et_mutant has codes 108 to 111, then 144 to 147 from normal on and 180 to 183 on
// hard. No two ranges overlap, and none holds a boss code or 124; a new row must keep to that,
// since the decoder stops at the first match.
constexpr std::array<MonsterCodes, 15> monstercodes{{
    {108, 36, InfoKind::stand, et_mutant},
    {112, 36, InfoKind::patrol, et_mutant},
    {116, 36, InfoKind::stand, et_chainguy},
    {120, 36, InfoKind::patrol, et_chainguy},
    {126, 36, InfoKind::stand, et_gorg},
    {130, 36, InfoKind::patrol, et_gorg},
    {138, 36, InfoKind::patrol, et_demon},
    {216, 18, InfoKind::stand, et_shotguy},
    {220, 18, InfoKind::patrol, et_shotguy},
    {260, 8, InfoKind::stand, et_imp},
    {264, 8, InfoKind::patrol, et_imp},
    {284, 8, InfoKind::stand, et_pain},
    {288, 8, InfoKind::patrol, et_pain},
    {308, 8, InfoKind::stand, et_soul},
    {312, 8, InfoKind::patrol, et_soul},
}};

struct BossCode {
  int code;
  enemy_t type;
};
constexpr std::array<BossCode, 7> bosscodes{{
    {178, et_ossivar},
    {179, et_boss},
    {196, et_spider},
    {197, et_boss2},
    {214, et_tyrx},
    {215, et_bulvorn},
    {332, et_pyrr},
}};

// Codes 700 to 703 are switches and 704 to 707 mark lift 1; the pattern repeats every 8 codes up
// to 728 to 731 for lift 4.
constexpr int FIRSTLIFECODE = 700;  // four groups of 4 switch codes then 4 marker codes
constexpr int LASTLIFECODE = 731;

// Tiers 0, 1 and 2 give 0, 2 and 3, so difficulty 1 meets the same monsters as difficulty 0.
int DifficultyOfTier(int tier) { return tier == 0 ? 0 : tier + 1; }

// The decoder yields only markers 1 to 4, so the default case stands for 4.
void SetLiftMarker(int marker, int x, int y) {
  auto tx = static_cast<std::uint8_t>(x), ty = static_cast<std::uint8_t>(y);
  switch (marker) {
    case 1:
      pwx = tx, pwy = ty;
      break;
    case 2:
      pw2x = tx, pw2y = ty;
      break;
    case 3:
      pw3x = tx, pw3y = ty;
      break;
    default:
      pw4x = tx, pw4y = ty;
      break;
  }
}

// Hands a decoded spawn to its routine.
void DispatchSpawn(int x, int y, const InfoSpawn& spawn) {
  switch (spawn.kind) {
    case InfoKind::none:
      return;
    case InfoKind::eastwarp:
      warpex = x, warpey = y;
      return;
    case InfoKind::westwarp:
      warpwx = x, warpwy = y;
      return;
    case InfoKind::liftmarker:
      SetLiftMarker(spawn.type, x, y);
      return;
    case InfoKind::player:
      SpawnPlayer(x, y, spawn.dir);
      return;
    case InfoKind::door:
      SpawnDoor(x, y, spawn.dir != 0, spawn.type);
      return;
    case InfoKind::staticobj:
    // A secret marker is also spawned as a static; ScanInfoPlane does the counting.
    case InfoKind::secretmarker:
      SpawnStatic(x, y, spawn.type);
      return;
    case InfoKind::stand:
      SpawnStand(static_cast<enemy_t>(spawn.type), x, y, spawn.dir);
      return;
    case InfoKind::patrol:
      SpawnPatrol(static_cast<enemy_t>(spawn.type), x, y, spawn.dir);
      return;
    case InfoKind::boss:
      SpawnBoss(x, y, static_cast<enemy_t>(spawn.type));
      return;
    case InfoKind::deadguard:
      SpawnDeadGuard(x, y);
      return;
    case InfoKind::barrel:
      SpawnBarrel(x, y);
      return;
  }
}

}  // namespace

// Values that match nothing decode to none, which DispatchSpawn ignores. The single codes and
// bosses are tried before the monster table.
InfoSpawn DecodeInfoValue(int value, int difficulty) {
  if (value == 12) return {InfoKind::eastwarp};
  if (value == 14) return {InfoKind::westwarp};
  if (value == 15) return {InfoKind::barrel};
  if (value >= 19 && value <= 22) return {InfoKind::player, 0, value - 19};
  if (value >= FIRSTSTATICCODE && value <= 105) return {InfoKind::staticobj, value - FIRSTSTATICCODE};
  if (value == 107) return {InfoKind::secretmarker, SECRETMARKERROW};
  if (value == 124) return {InfoKind::deadguard, et_mutant};
  for (const BossCode& boss : bosscodes)
    if (value == boss.code) return {InfoKind::boss, boss.type};
  for (const MonsterCodes& codes : monstercodes) {
    for (int tier = 0; tier < 3; ++tier) {
      int first = codes.first + tier * codes.step;
      if (value < first || value > first + 3) continue;
      // Returns at once instead of trying further rows, as the code belongs to this kind alone.
      // Value 146 is tier 1 of the standing et_mutant (144 + 2): dir 2 at difficulty 2 or 3,
      // nothing at 0 or 1.
      if (difficulty < DifficultyOfTier(tier)) return {};
      return {codes.kind, codes.type, value - first};
    }
  }
  if (value >= FIRSTLIFECODE && value <= LASTLIFECODE) {
    int offset = value - FIRSTLIFECODE;
    // Value 713 has offset 13: 13 % 8 is 5, a marker code, and 13 / 8 + 1 makes it marker 2.
    // Switch codes fall through to none.
    if (offset % 8 >= 4) return {InfoKind::liftmarker, offset / 8 + 1};
  }
  return {};
}

void BuildTileMaps() {
  std::memset(tilemap, 0, sizeof tilemap);
  std::memset(actorat, 0, sizeof actorat);
  for (int y = 0; y < MAPSIZE; ++y) {
    for (int x = 0; x < MAPSIZE; ++x) {
      int code = MapSpot(x, y, 0);
      // Stays 0 for a code in neither range below.
      int tile = 0;
      // The ambush code itself is kept as a tile, so it is still in both arrays while plane 1 is
      // spawned.
      if (code <= AMBUSHTILE)
        tile = code;
      else if (code >= BIGWALLBASE && code <= LASTBIGWALL)
        tile = code - BIGWALLBASE;
      tilemap[x][y] = static_cast<std::uint16_t>(tile);
      actorat[x][y] = static_cast<actorat_t>(tile);
      switchmap[x][y] = 0;
    }
  }
}

void SpawnDoors() {
  for (int y = 0; y < MAPSIZE; ++y) {
    for (int x = 0; x < MAPSIZE; ++x) {
      int code = MapSpot(x, y, 0);
      if (code < FIRSTDOORTILE || code > LASTDOORTILE) continue;
      // Codes come in pairs that share a lock, even for vertical and odd for horizontal: with an
      // even first code, the first two both give lock 0 and the next two lock 1.
      bool vertical = code % 2 == 0;
      int lock = vertical ? (code - FIRSTDOORTILE) / 2 : (code - FIRSTDOORTILE - 1) / 2;
      DispatchSpawn(x, y, {InfoKind::door, lock, vertical ? 1 : 0});
    }
  }
}

int ScanInfoPlane(int difficulty) {
  int secrets = 0;
  for (int y = 0; y < MAPSIZE; ++y) {
    for (int x = 0; x < MAPSIZE; ++x) {
      InfoSpawn spawn = DecodeInfoValue(MapSpot(x, y, 1), difficulty);
      if (spawn.kind == InfoKind::secretmarker) ++secrets;
      DispatchSpawn(x, y, spawn);
    }
  }
  return secrets;
}

void ClearAmbushTiles() {
  for (int y = 0; y < MAPSIZE; ++y) {
    for (int x = 0; x < MAPSIZE; ++x) {
      if (MapSpot(x, y, 0) != AMBUSHTILE) continue;
      tilemap[x][y] = 0;
      // Clears the entry only while it still holds the tile code, so anything a spawn has put
      // there since is kept.
      if (actorat[x][y] == AMBUSHTILE) actorat[x][y] = 0;
      // Writes into the map plane itself, so the square no longer carries its ambush code when the
      // level is played.
      MapSpot(x, y, 0) = static_cast<std::uint16_t>(AmbushAreaCode(x, y));
    }
  }
}

void SetupGameLevel() {
  // Skipped for a loaded game: on the special map the reset would also strip the weapons and
  // ammunition that the save brought back.
  if (!loadedgame) {
    ClearPushWall();
    LevelStartReset(gamestate.mapnum == SPECIALMAP);
    killerobj = nullptr;
  }
  US_InitRndT(true);
  DemoLevelStarted();
  // Maps are numbered through all episodes, ten to each: episode 3, map 10 is number 40. Taking
  // the same base off mapon afterwards leaves the index within the episode.
  CA_CacheMap(gamestate.episode * MAPSPEREPISODE + gamestate.mapnum);
  mapon -= gamestate.episode * MAPSPEREPISODE;
  SetupLevelFromPlanes();
  CA_LoadAllSounds();
}

// The lists must be emptied before SpawnDoors and ScanInfoPlane fill them, and ClearAmbushTiles
// must wait until both have run.
void SetupLevelFromPlanes() {
  BuildTileMaps();
  InitActorList();
  InitDoorList();
  InitStaticList();
  SpawnDoors();
  const int secrets = ScanInfoPlane(gamestate.difficulty);
  SettlePatrolSteps();
  // Without a start the player would stand on the map's corner, the view's eye outside the map.
  if (!player->state) Quit("The level has no player start!");
  // Adds to the zero that LevelStartReset left; a loaded game already holds its total.
  if (!loadedgame) gamestate.secretstotal = static_cast<std::int16_t>(gamestate.secretstotal + secrets);
  ClearAmbushTiles();
  ClearSeenTiles();
  AutomapLevelStart();
}
