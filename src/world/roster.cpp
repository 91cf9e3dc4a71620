#include "world/roster.h"

#include "shell/gamestate.h"
#include "world/actors.h"
#include "world/statetables.h"
#include "world/worldmap.h"

namespace {
constexpr std::array<std::int16_t, NUMENEMYTYPES> hitpoints = {
    40, 140, 210, 180, 4000, 900, 1000, 70, 80, 200, 100, 600, 40, 1500, 650, 1500,
};
}  // namespace

const std::array<std::array<std::int16_t, NUMENEMYTYPES>, NUMDIFFICULTIES> starthitpoints = {
    hitpoints, hitpoints, hitpoints, hitpoints};

namespace {

struct MonsterKind {
  classtype objclass;
  const statestruct* stand;  // null: never placed standing
  const statestruct* path;   // null: never placed patrolling
};

const MonsterKind& KindOf(enemy_t which) {
  static const std::array<MonsterKind, NUMENEMYTYPES> kinds = {{
      {oc_mutant, &s_mutantstand, &s_mutantpath1},
      {oc_chainguy, &s_chainguystand, &s_chainguypath1},
      {oc_gorg, &s_gorgstand, &s_gorgpath1},
      {oc_demon, nullptr, &s_demonpath1},
      {oc_tyrx, &s_tyrxstand, nullptr},
      {oc_spider, &s_spiderstand, nullptr},
      {oc_ossivar, &s_ossivarstand, nullptr},
      {oc_shotguy, &s_shotguystand, &s_shotguypath1},
      {oc_imp, &s_impstand, &s_imppath1},
      {oc_pain, &s_painstand, &s_painpath1},
      {oc_soul, &s_soulstand, &s_soulpath1},
      {oc_bulvorn, &s_bulvornstand, nullptr},
      {oc_barrel, &s_barrelstand, nullptr},
      {oc_boss, &s_bossstand, nullptr},
      {oc_boss2, &s_boss2stand, nullptr},
      {oc_pyrr, &s_pyrrstand, nullptr},
  }};
  return kinds[static_cast<std::size_t>(which)];
}

// A placed monster counts towards the level's kills, and a flying skull towards the skulls alive;
// a level set up for a loaded game keeps the counts the saved record carries.
void CountMonster(enemy_t which) {
  if (loadedgame) return;
  gamestate.killstotal++;
  if (which == et_soul) gamestate.skullcount++;
}

std::int16_t StartHitPoints(enemy_t which) { return starthitpoints[gamestate.difficulty & 3][which]; }

}  // namespace

void SpawnStand(enemy_t which, int tilex, int tiley, int dir) {
  const MonsterKind& kind = KindOf(which);
  SpawnNewObj(static_cast<unsigned>(tilex), static_cast<unsigned>(tiley), kind.stand);
  newobj->speed = MONSTERSPEED;
  CountMonster(which);

  std::uint16_t& code = MapSpot(tilex, tiley, 0);
  if (code == AMBUSHTILE) {
    tilemap[tilex][tiley] = 0;
    code = static_cast<std::uint16_t>(AmbushAreaCode(tilex, tiley));
    newobj->area = static_cast<std::uint8_t>(code - AREATILE);
    newobj->flags |= AF_AMBUSH;
  }

  newobj->objclass = kind.objclass;
  newobj->hitpoints = StartHitPoints(which);
  newobj->dir = dir * 2;
  newobj->flags |= AF_SHOOTABLE;
}

void SpawnPatrol(enemy_t which, int tilex, int tiley, int dir) {
  const MonsterKind& kind = KindOf(which);
  SpawnNewObj(static_cast<unsigned>(tilex), static_cast<unsigned>(tiley), kind.path);
  newobj->speed = which == et_demon ? DEMONSPEED : MONSTERSPEED;
  CountMonster(which);

  newobj->objclass = kind.objclass;
  newobj->dir = dir * 2;
  newobj->hitpoints = StartHitPoints(which);
  newobj->distance = 0x10000;
  newobj->flags |= AF_SHOOTABLE;
  newobj->active = 1;

  // It starts out walking into the tile ahead; its position stays at the spawn tile's centre. When
  // something already fills that tile it stays on its own and picks its way at its first think.
  static constexpr int stepx[] = {1, 0, -1, 0}, stepy[] = {0, -1, 0, 1};
  const int nx = tilex + stepx[dir & 3], ny = tiley + stepy[dir & 3];
  if (OnMap(nx, ny) && !actorat[nx][ny]) {
    actorat[tilex][tiley] = 0;
    newobj->tilex = static_cast<std::uint16_t>(nx);
    newobj->tiley = static_cast<std::uint16_t>(ny);
    actorat[nx][ny] = ActorAtValue(newobj);
  } else {
    newobj->distance = 0;
  }
}

void SettlePatrolSteps() {
  for (objstruct* ob = player->next; ob; ob = ob->next) {
    const int x = ob->x >> 16, y = ob->y >> 16;
    if (ob->tilex == x && ob->tiley == y) continue;
    if (ActorRef(actorat[ob->tilex][ob->tiley]) == ob) continue;
    ob->tilex = static_cast<std::uint16_t>(x);  // a later spawn took the tile it was entering
    ob->tiley = static_cast<std::uint16_t>(y);
    ob->distance = 0;
    if (!actorat[x][y]) actorat[x][y] = ActorAtValue(ob);
  }
}

void SpawnBoss(int tilex, int tiley, enemy_t which) {
  const MonsterKind& kind = KindOf(which);
  SpawnNewObj(static_cast<unsigned>(tilex), static_cast<unsigned>(tiley), kind.stand);
  newobj->objclass = kind.objclass;
  newobj->speed = MONSTERSPEED;
  newobj->dir = nodir;
  newobj->flags |= AF_SHOOTABLE | AF_AMBUSH;
  newobj->hitpoints = StartHitPoints(which);
  CountMonster(which);
}

void SpawnDeadGuard(int tilex, int tiley) {
  SpawnNewObj(static_cast<unsigned>(tilex), static_cast<unsigned>(tiley), &s_mutantdie4);
  newobj->objclass = oc_deadbody;
}
