/*
 * Carries out attacks: monster bullets and bites, projectiles in flight, rocket blasts, and the
 * short-lived actors that show blood, puffs and splashes. A throw routine works out an angle
 * towards the player and spawns an actor, which stays in the shared newobj for the caller to
 * finish or to place a sound. T_Projectile then sends a flying actor to the monster or player
 * routine by class; both move it first, test walls and doors next, and look for victims in the
 * actor list last. An impact either switches the actor to its boom state or clears its state,
 * which DoActor answers by removing it once the routine returns.
 */
#include "world/attacks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/sound.h"
#include "input/frametics.h"
#include "player/damage.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "video/random.h"
#include "view/geometry.h"
#include "world/damage.h"
#include "world/doors.h"
#include "world/roster.h"
#include "world/sight.h"
#include "world/statetables.h"
#include "world/statics.h"
#include "world/worldmap.h"

namespace {

constexpr std::int32_t ENEMYPROJECTILESPEED = 8192;  // 1/8 tile per tic
constexpr std::int32_t MAXPROJECTILESTEP = 0x10000;  // no wall is skipped in one move
constexpr std::int32_t PROJECTILESIZE = 0x2000;      // half the side of a projectile's wall box
constexpr std::uint16_t DOORSTOPSSHOTS = 0x3776;     // a door opened no further stops everything
constexpr std::int32_t ENEMYHITREACH = 0xffff;       // a monster projectile meets an actor this near
constexpr std::int32_t PLAYERHITREACH = 0xbfff;      // ... and the player this near
constexpr std::int32_t MISSILEHITREACH = 0x5fff;     // a player projectile meets actors this near
// Just under four tiles on each axis. This box is only a coarse reject; the result of Damage must
// still be above zero before anything is hurt.
constexpr std::int32_t SPLASHBOX = 0x3ffff;
constexpr long SPLASHRADIUS = 0x20000;  // splash falls to nothing at two tiles
constexpr short SPLASHDAMAGE = 300;
constexpr std::int32_t BITEREACH = 0x20000;
constexpr int MAXSKULLS = 15;  // the pain monster spits no more while this many fly

// How a monster projectile hits, by class.
struct EnemyProjectileInfo {
  classtype objclass;
  // A projectile with a single kind of thrower repeats that kind, so both comparisons hold a real
  // class.
  classtype ownkind, ownkind2;  // the thrower's kinds, which it never hits
  const statestruct* boom;      // null: removed on impact
  int sound;                    // -1: silent
  int rollmod, rolladd;         // damage US_RndT() mod rollmod + rolladd; mod 0: / 8 + rolladd
};

// clang-format off
const EnemyProjectileInfo enemyprojectiles[] = {
    {oc_bossball,     oc_boss,    oc_boss2,  &s_bossballboom1, SND_FIREBALL_EXPLODE, 56,  8},
    {oc_fatball,      oc_bulvorn, oc_bulvorn, &s_fatballboom1, SND_FIREBALL_EXPLODE, 56,  8},
    {oc_varkball,     oc_ossivar, oc_ossivar, &s_varkballboom1, SND_BARREL_EXPLODE,  70,  5},
    {oc_impball,      oc_imp,     oc_imp,    &s_impballboom1,  SND_FIREBALL_EXPLODE, 21,  3},
    {oc_gorgball,     oc_gorg,    oc_gorg,   &s_gorgballboom1, SND_FIREBALL_EXPLODE, 35,  5},
    {oc_pyrrfire,     oc_pyrr,    oc_pyrr,   nullptr,          SND_BARREL_EXPLODE,   140, 20},
    {oc_missile,      oc_tyrx,    oc_tyrx,   &s_rocketboom1,   SND_ROCKET_EXPLODE,   140, 20},
    {oc_spiderplasma, oc_spider,  oc_spider, nullptr,          -1,                   0,   30},
};
// clang-format on

const EnemyProjectileInfo* EnemyProjectileOf(std::int32_t objclass) {
  for (const EnemyProjectileInfo& info : enemyprojectiles)
    if (info.objclass == objclass) return &info;
  return nullptr;
}

// A draw of 200 with 56 and 8 gives 200 % 56 + 8 = 40; with a rollmod of 0 and a rolladd of 30 it
// gives 200 / 8 + 30 = 55. The test for 0 also keeps the modulo from dividing by zero.
int Roll(const EnemyProjectileInfo& info) {
  const int r = US_RndT();
  return info.rollmod ? r % info.rollmod + info.rolladd : r / 8 + info.rolladd;
}

// How a player projectile hits, by class.
struct PlayerProjectileInfo {
  classtype objclass;
  const statestruct* boom;  // null: removed
  int monstersound;         // -1: silent
  int wallsound;
  int rollmod, rolladd;
};

// T_PlayerProjectile takes the modulo without a test, so rollmod must not be 0 here, unlike in the
// monster table. Each class that T_Projectile sends to that routine needs a row, because the
// lookup result is used unchecked.
const PlayerProjectileInfo playerprojectiles[] = {
    {oc_rocket, &s_rocketboom1, SND_BARREL_EXPLODE, -1, 140, 20},
    {oc_plasma, &s_plasmaboom1, SND_FIREBALL_EXPLODE, SND_FIREBALL_EXPLODE, 35, 5},
    {oc_novaball, &s_novaboom1, SND_ROCKET_EXPLODE, SND_ROCKET_EXPLODE, 700, 100},
    {oc_hellorb, nullptr, -1, -1, 25, 100},
};

const PlayerProjectileInfo* PlayerProjectileOf(std::int32_t objclass) {
  for (const PlayerProjectileInfo& info : playerprojectiles)
    if (info.objclass == objclass) return &info;
  return nullptr;
}

// The sign test has to come before the cast, which would turn -1 into sound 65535.
void PlayAt(int sound, const objstruct* ob) {
  if (sound >= 0) PlaySoundLocGlobal(static_cast<std::uint16_t>(sound), ob->x, ob->y);
}

// The % of a negative number is negative or zero in C++, so -4 stays -4 and needs a full turn
// added to become ANGLES - 4. The result is used to index the sine and cosine tables.
int WrapAngle(int angle) {
  angle %= ANGLES;
  return angle < 0 ? angle + ANGLES : angle;
}

// Moves a projectile along its angle by its speed for the given tics.
void MoveProjectile(objstruct* ob, int tics) {
  // The parameter hides the global tics, so that the caller can ask for a single tic.
  const std::int32_t step = ob->speed * tics;
  const int angle = WrapAngle(ob->angle);
  std::int32_t dx = FixedMul(step, costable[angle]);
  // Map y grows to the south while angles turn from east to north, hence the minus.
  std::int32_t dy = -FixedMul(step, sintable[angle]);
  // At 8192 per tic, eight tics make exactly one tile, and a longer frame is cut to that. Each
  // axis is cut on its own, so a cut on one axis alone bends that move away from the angle.
  if (dx > MAXPROJECTILESTEP) dx = MAXPROJECTILESTEP;
  if (dx < -MAXPROJECTILESTEP) dx = -MAXPROJECTILESTEP;
  if (dy > MAXPROJECTILESTEP) dy = MAXPROJECTILESTEP;
  if (dy < -MAXPROJECTILESTEP) dy = -MAXPROJECTILESTEP;
  ob->x += dx;
  ob->y += dy;
}

// The spider's plasma moves in the action of one-tic states, which run once for every tic of the
// frame: each run moves it by one tic. Every other projectile moves in its think, once a frame.
int MoveTics(const objstruct* ob) { return ob->objclass == oc_spiderplasma ? 1 : tics; }

// Clearing the state does not free the record at once: DoActor removes the actor after its routine
// returns, so callers may still read its position for the sound.
void SetImpactState(objstruct* ob, const statestruct* boom) {
  if (boom)
    NewState(ob, boom);
  else
    ob->state = nullptr;
}

}  // namespace

void T_EnemyProjectile(objstruct* ob) {
  const EnemyProjectileInfo* info = EnemyProjectileOf(ob->objclass);
  if (!info) {
    // A class without a table row has no rules for flight or impact, so the actor is removed.
    ob->state = nullptr;
    return;
  }
  MoveProjectile(ob, MoveTics(ob));
  if (!ProjectileTryMove(ob)) {
    // The position is not moved back, so the impact shows and sounds where the box already
    // overlaps the obstacle.
    SetImpactState(ob, info->boom);
    PlayAt(info->sound, ob);
    return;
  }

  // Other actors take four times the roll: an imp ball drawing 200 rolls 200 % 21 + 3 = 14 and
  // deals 56. The draw is made on each call that gets past the walls, even if nothing is met.
  const int damage = Roll(*info) * 4;
  for (objstruct* check = player; check; check = check->next) {
    if (!(check->flags & AF_SHOOTABLE)) continue;
    if (std::abs(check->x - ob->x) > ENEMYHITREACH || std::abs(check->y - ob->y) > ENEMYHITREACH) continue;
    // The first shootable actor in reach decides, in list order and not by nearness. If it is of
    // the thrower's kind the whole call ends: no later actor and no player is tested, and the tile
    // fields keep their old values. The thrower itself can be that actor just after launch, since
    // the projectile starts at its position.
    if (check->objclass == info->ownkind || check->objclass == info->ownkind2) return;
    SetImpactState(ob, info->boom);
    DamageActor(check, static_cast<unsigned>(damage));
    PlayAt(info->sound, ob);
    return;
  }

  if (std::abs(ob->x - player->x) > PLAYERHITREACH || std::abs(ob->y - player->y) > PLAYERHITREACH) {
    // The tile fields follow the position only when the flight goes on without meeting anything.
    ob->tilex = static_cast<std::uint16_t>(ob->x >> TILESHIFT);
    ob->tiley = static_cast<std::uint16_t>(ob->y >> TILESHIFT);
    return;
  }
  // The player gets a fresh roll, without the factor of four used for actors.
  TakeDamage(Roll(*info), ob);
  // The table gives this class no boom and no sound, so it vanishes silently on walls and actors;
  // only a hit on the player shows this burst.
  if (ob->objclass == oc_spiderplasma) {
    NewState(ob, &s_splasmaboom1);
    PlayAt(SND_FIREBALL_EXPLODE, ob);
    return;
  }
  SetImpactState(ob, info->boom);
  PlayAt(info->sound, ob);
}

// Must be called only for classes listed in playerprojectiles, as T_Projectile does.
void T_PlayerProjectile(objstruct* ob) {
  const PlayerProjectileInfo* info = PlayerProjectileOf(ob->objclass);
  MoveProjectile(ob, tics);
  if (!ProjectileTryMove(ob)) {
    SetImpactState(ob, info->boom);
    PlayAt(info->wallsound, ob);
    return;
  }
  for (objstruct* check = player; check; check = check->next) {
    if (!(check->flags & AF_SHOOTABLE)) continue;
    if (std::abs(check->x - ob->x) > MISSILEHITREACH || std::abs(check->y - ob->y) > MISSILEHITREACH)
      continue;
    // The scan does not stop at the first victim: each shootable actor in reach takes its own roll
    // and plays the sound again, and setting the impact state repeatedly just restarts it.
    PlayAt(info->monstersound, ob);
    SetImpactState(ob, info->boom);
    DamageActor(check, static_cast<unsigned>(US_RndT() % info->rollmod + info->rolladd));
  }
}

namespace {

// The direction from a monster to the player in whole degrees, as the throw routines aim.
int AimAtPlayer(const objstruct* ob, int invisiblestep) {
  constexpr float TWOPI = 6.283185314f;
  // The y difference is taken the other way round from x because map y grows to the south. A
  // player due south gives about -90 degrees, which the added turn makes about 270.
  float a = static_cast<float>(
      std::atan2(static_cast<double>(ob->y - player->y), static_cast<double>(player->x - ob->x)));
  if (a < 0) a += TWOPI;
  // A direction a hair below east comes out as a full turn: that is east.
  int angle = WrapAngle(static_cast<int>(a / TWOPI * 360));
  // Against a partly invisible player the aim snaps to one degree of its band.
  if (gamestate.invisible) angle += 7 - angle % invisiblestep;
  return angle;
}

void Throw(objstruct* ob, const statestruct& state, classtype objclass, int angle, int sound) {
  SpawnProjectile(ob, state, objclass, angle, ENEMYPROJECTILESPEED, AF_NOMARK);
  PlayAt(sound, newobj);
}

// The twin throws of the bulvorn and the ossivar: one of the pair aims 4 degrees one way, the
// other 4 degrees the other way.
int TwinAngle(int angle, bool left) { return WrapAngle(left ? angle - 4 : angle + 4); }

// Places the effect at the given point but takes the tile from the actor. The actor map is left
// alone, and AF_NOMARK keeps DoActor from clearing or setting the tile's mark, which may belong to
// someone else.
void SpawnHitEffect(int x, int y, const objstruct* ob, const statestruct& state, classtype objclass) {
  GetNewActor();
  newobj->state = &state;
  newobj->ticcount = 1;
  newobj->tilex = ob->tilex;
  newobj->tiley = ob->tiley;
  newobj->x = x;
  newobj->y = y;
  newobj->objclass = objclass;
  newobj->dir = nodir;
  newobj->angle = 2;
  newobj->speed = 0;
  newobj->flags = AF_NOMARK;
  newobj->active = 1;
}

}  // namespace

// GetNewActor appends to the list, so a projectile spawned during DoActors' walk is still run in
// the same frame. Unlike SpawnNewObj, nothing is written to the actor map.
void SpawnProjectile(const objstruct* from, const statestruct& state, classtype objclass, int angle,
                     std::int32_t speed, std::uint32_t flags) {
  GetNewActor();
  newobj->state = &state;
  // A count of 0 would make DoActor skip the countdown and hold the first state; 1 lets it run out
  // on the first tic.
  newobj->ticcount = 1;
  newobj->tilex = from->tilex;
  newobj->tiley = from->tiley;
  newobj->x = from->x;
  newobj->y = from->y;
  newobj->objclass = objclass;
  newobj->dir = nodir;
  newobj->angle = static_cast<std::int16_t>(angle);
  newobj->speed = speed;
  newobj->flags = flags;
  // The area is left at the 0 that GetNewActor clears it to, so the actor must run without the
  // test for a connected area.
  newobj->active = 1;
}

void T_Projectile(objstruct* ob) {
  switch (ob->objclass) {
    case oc_rocket:
    case oc_plasma:
    case oc_novaball:
    case oc_hellorb:
      T_PlayerProjectile(ob);
      break;
    // Unknown classes land here too and are removed by the failed table lookup.
    default:
      T_EnemyProjectile(ob);
      break;
  }
}

// Actors and blocking statics let shots through, as hits on actors are found by distance instead.
// The map test must come first because it guards the array index.
bool TileStopsShots(int tilex, int tiley) {
  if (!OnMap(tilex, tiley)) return true;
  const actorat_t entry = actorat[tilex][tiley];
  if (!entry || IsActorRef(entry) || entry == BLOCKINGSTATIC) return false;
  // Values outside the door range that are still left here count as solid. For a door, a position
  // of 0x3776 still stops the shot and 0x3777 lets it pass.
  if (entry < DOORTILEBIT || entry >= DOORTILEBIT + MAXDOORS) return true;
  return doorposition[entry - DOORTILEBIT] <= DOORSTOPSSHOTS;
}

// Only tests the position the projectile already has; it moves nothing. The box is a quarter tile
// wide, so it touches at most two tiles per axis: x = 0x51000 spans 0x4F000 to 0x53000, tiles 4
// and 5.
bool ProjectileTryMove(objstruct* ob) {
  const int xl = (ob->x - PROJECTILESIZE) >> TILESHIFT, xh = (ob->x + PROJECTILESIZE) >> TILESHIFT;
  const int yl = (ob->y - PROJECTILESIZE) >> TILESHIFT, yh = (ob->y + PROJECTILESIZE) >> TILESHIFT;
  for (int y = yl; y <= yh; y++) {
    for (int x = xl; x <= xh; x++) {
      if (TileStopsShots(x, y)) return false;
    }
  }
  return true;
}

void T_Shoot(objstruct* ob) {
  if (!AreaConnectedToPlayer(ob->area)) return;
  if (CheckLine(ob)) {
    const int dx = std::abs(ob->tilex - player->tilex), dy = std::abs(ob->tiley - player->tiley);
    // The larger of the two axis distances, in whole tiles, so a diagonal neighbour is at distance
    // 1.
    const int dist = dx > dy ? dx : dy;
    const bool seen = ob->flags & AF_VISIBLE;
    int hitchance;
    // A fast player is harder to hit, and so is one who has the shooter in view. At 4 tiles the
    // chances to beat are 96 seen and 128 unseen when fast, 192 and 224 otherwise.
    if (thrustspeed >= 6000)
      hitchance = seen ? (10 - dist) * 16 : (20 - dist) * 8;
    else
      hitchance = seen ? (16 - dist) * 16 : (32 - dist) * 8;
    if (US_RndT() < hitchance) {
      int damage;
      if (dist <= 1)
        damage = US_RndT() >> 2;
      else if (dist <= 3)
        damage = US_RndT() >> 3;
      else
        damage = US_RndT() >> 4;
      // Up close a draw of 200 gives 200 >> 2 = 50, which this cuts to 12.
      if (ob->objclass == oc_chainguy) damage /= 4;
      TakeDamage(damage, ob);
    }
  }
  // The shot is heard whether it hit, missed or had no clear line; only an unconnected area,
  // tested at the top, silences it.
  const bool shotgun = ob->objclass == oc_chainguy || ob->objclass == oc_shotguy;
  PlayAt(shotgun ? SND_SHOTGUN : SND_PISTOL, ob);
}

void T_Bite(objstruct* ob) {
  if (ob->objclass == oc_demon)
    PlayAt(SND_DEMON_ATTACK, ob);
  else if (ob->objclass == oc_soul)
    PlayAt(SND_SKULL_ATTACK, ob);
  // Reach is a square of two tiles each way, with no test for a clear line. The chance is drawn
  // only when the player is within it, and the damage uses a second draw.
  if (std::abs(player->x - ob->x) <= BITEREACH && std::abs(player->y - ob->y) <= BITEREACH && US_RndT() < 180)
    TakeDamage(US_RndT() >> 4, ob);
}

void T_ImpBallThrow(objstruct* ob) {
  Throw(ob, s_impball1, oc_impball, AimAtPlayer(ob, 20), SND_FIREBALL_SHOOT);
}

void T_GorgBallThrow(objstruct* ob) {
  Throw(ob, s_gorgball1, oc_gorgball, AimAtPlayer(ob, 20), SND_FIREBALL_SHOOT);
}

void T_BossObjThrow(objstruct* ob) {
  Throw(ob, s_bossballobj, oc_bossball, AimAtPlayer(ob, 20), SND_FIREBALL_SHOOT);
}

void T_FatThrow(objstruct* ob) {
  // DoActor calls the routine while ob->state still names the firing state, so the state tells
  // which ball of the pair this is.
  const int angle = TwinAngle(AimAtPlayer(ob, 20), ob->state == &s_bulvornshoot2);
  Throw(ob, s_fatball, oc_fatball, angle, SND_FIREBALL_SHOOT);
}

void T_VarkBallThrow(objstruct* ob) {
  const int angle = TwinAngle(AimAtPlayer(ob, 20), ob->state == &s_ossivarshoot3);
  Throw(ob, s_varkball1, oc_varkball, angle, SND_OSSIVAR_ATTACK);
}

void T_MissileThrow(objstruct* ob) {
  Throw(ob, s_rocket, oc_missile, AimAtPlayer(ob, 20), SND_ROCKET_LAUNCH);
}

void T_PlasmaThrow(objstruct* ob) { Throw(ob, s_splasma1, oc_spiderplasma, AimAtPlayer(ob, 20), SND_PLASMA); }

void A_PyrrFire(objstruct* ob) { Throw(ob, s_pyrrfire1, oc_pyrrfire, AimAtPlayer(ob, 15), SND_FLAME); }

void A_ShootCinderskull(objstruct* ob) {
  // Leaves before the counters change, so they count only skulls that are really spawned.
  if (gamestate.skullcount > MAXSKULLS) return;
  SpawnNewObj(ob->tilex, ob->tiley, &s_soulshoot2);
  gamestate.killstotal++;
  gamestate.skullcount++;
  newobj->speed = 1536;
  // SpawnNewObj centres the actor in the tile with no direction; the parent's exact place,
  // direction and distance replace that together so that they agree.
  newobj->x = ob->x;
  newobj->y = ob->y;
  newobj->distance = ob->distance;
  newobj->dir = ob->dir;
  // The parent may no longer be shootable, so the flag is set afresh. Dropping AF_MARKIFFREE makes
  // the skull mark its tile even when another mark is there.
  newobj->flags = (ob->flags | AF_SHOOTABLE) & ~AF_MARKIFFREE;
  newobj->objclass = oc_soul;
  newobj->hitpoints = starthitpoints[gamestate.difficulty & 3][et_soul];
}

// Everything within two tiles on both axes takes the blast, walls and closed doors between or not.
void A_RocketSplash(objstruct* ob) {
  // Starts after the player, who is always first in the list and is hurt through TakeDamage below.
  // No kind is spared here, so the thrower of a monster's missile can be hurt by its own blast.
  for (objstruct* check = player->next; check; check = check->next) {
    if (check == ob || !(check->flags & AF_SHOOTABLE)) continue;
    const long dx = std::abs(ob->x - check->x), dy = std::abs(ob->y - check->y);
    if (dx > SPLASHBOX || dy > SPLASHBOX) continue;
    const int damage = Damage(dx, dy, SPLASHRADIUS, SPLASHDAMAGE);
    if (damage > 0) DamageActor(check, static_cast<unsigned>(damage));
  }
  const long dx = std::abs(ob->x - player->x), dy = std::abs(ob->y - player->y);
  if (dx <= SPLASHBOX && dy <= SPLASHBOX) {
    const int damage = Damage(dx, dy, SPLASHRADIUS, SPLASHDAMAGE);
    if (damage > 0) TakeDamage(damage, ob);
  }
  PlayAt(SND_ROCKET_EXPLODE, ob);
}

void A_Barrel(objstruct* ob) { PlayAt(SND_BARREL_EXPLODE, ob); }

void A_FatAtkSnd(objstruct* ob) { PlayAt(SND_BULVORN_ATTACK, ob); }

void A_PyrrFireSnd(objstruct* ob) { PlayAt(SND_PYRR_ATTACK, ob); }

void A_MechaSound(objstruct* ob) {
  if (AreaConnectedToPlayer(ob->area)) PlayAt(SND_HOOF, ob);
}

void A_Victory(objstruct*) { playstate = ps_victorious; }

void SpawnBarrel(int tilex, int tiley) {
  SpawnNewObj(static_cast<unsigned>(tilex), static_cast<unsigned>(tiley), &s_barrelstand);
  newobj->objclass = oc_barrel;
  newobj->hitpoints = starthitpoints[gamestate.difficulty & 3][et_barrel];
  // AF_SHOOTABLE is what lets the projectile and splash scans find the barrel. Without AF_NOMARK
  // it also keeps the tile mark that SpawnNewObj made.
  newobj->flags |= AF_SHOOTABLE | AF_AMBUSH;
}

void T_BloodSplatter(int x, int y, objstruct* ob) { SpawnHitEffect(x, y, ob, s_blood1, oc_blood); }

void T_BulletPuff(int x, int y, objstruct* ob) { SpawnHitEffect(x, y, ob, s_puff1, oc_puff); }

void T_NovaSplash(int x, int y, objstruct* ob) { SpawnHitEffect(x, y, ob, s_novasplash1, oc_novasplash); }
