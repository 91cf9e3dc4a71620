/*
 * Decides when a standing or patrolling monster notices the player and switches it to the attack.
 * SightPlayer works in two stages: noise or CheckSight first starts a countdown in reactiontime,
 * and later calls run it down and hand over to FirstSighting. CheckSight rules out cases by area,
 * distance and facing before it calls CheckLine, which follows the line to the player across both
 * families of grid lines.
 */
#include "world/sight.h"

#include <cstdlib>

#include "audio/sound.h"
#include "input/frametics.h"
#include "player/movement.h"
#include "shell/quit.h"
#include "video/random.h"
#include "world/doors.h"
#include "world/statetables.h"
#include "world/worldmap.h"

bool madenoise;

namespace {

constexpr std::int32_t LINESTEPLIMIT = 0x7fff;

// Walks the crossings of one family of grid lines between the actor and the player, in 1/256
// tile: `a` is the coordinate across the lines, `b` the one along them. Returns false at the first
// wall, or at a door opened less than where the line crosses it.
bool ClearAlongCrossings(int a1, int b1, int a2, int b2, bool vertical) {
  const int at1 = a1 >> 8, at2 = a2 >> 8;
  // No line of this family is crossed within one tile column. Leaving here also keeps the division
  // below from dividing by zero.
  if (at1 == at2) return true;
  int partial, astep;
  if (at2 > at1) {
    partial = 256 - (a1 & 0xff);
    astep = 1;
  } else {
    partial = a1 & 0xff;
    astep = -1;
  }
  // Change of b per whole tile of a. From a=640, b=256 to a=1152, b=512 it is 128; the first line
  // is 128 away, so bfrac starts at 320 and the walk tests tiles a=3 and a=4, both at b=1.
  long bstep = (static_cast<long>(b2 - b1) << 8) / std::abs(a2 - a1);
  if (bstep > LINESTEPLIMIT) bstep = LINESTEPLIMIT;
  if (bstep < -LINESTEPLIMIT) bstep = -LINESTEPLIMIT;
  long bfrac = b1 + ((bstep * partial) >> 8);

  // One past the player's tile, so that tile is tested too.
  const int end = at2 + astep;
  for (int a = at1 + astep; a != end; a += astep) {
    const int b = static_cast<int>(bfrac >> 8);
    bfrac += bstep;
    const int x = vertical ? a : b, y = vertical ? b : a;
    // Must come before the tilemap read, which would otherwise run outside the array.
    if (!OnMap(x, y)) return false;
    const unsigned value = tilemap[x][y];
    if (!value) continue;
    if (value < DOORTILEBIT || value >= DOORTILEBIT + MAXDOORS) return false;
    const unsigned long intercept = static_cast<unsigned long>(bfrac - bstep / 2);
    if (doorposition[value - DOORTILEBIT] < intercept) return false;
  }
  return true;
}

struct SightReaction {
  classtype objclass;
  int sound;  // -1: silent; for zombies the first of two alternatives
  bool twoSounds;
  const statestruct* chase;
  int speedFactor;  // 0: the speed is set to the fixed value below
};
constexpr std::int32_t TYRXCHASESPEED = 1536;

const SightReaction* ReactionOf(std::int32_t objclass) {
  static const SightReaction reactions[] = {
      {oc_mutant, SND_POSSESSED_SIGHT1, true, &s_mutantchase1, 3},
      {oc_chainguy, SND_POSSESSED_SIGHT1, true, &s_chainguychase1, 3},
      {oc_shotguy, SND_POSSESSED_SIGHT1, true, &s_shotguychase1, 2},
      {oc_gorg, SND_GORG_SIGHT, false, &s_gorgchase1, 2},
      {oc_demon, SND_DEMON_SIGHT, false, &s_demonchase1, 2},
      {oc_tyrx, SND_TYRX_SIGHT, false, &s_tyrxchase1, 0},
      {oc_spider, SND_SPIDER_SIGHT, false, &s_spiderchase1, 3},
      {oc_ossivar, SND_OSSIVAR_SIGHT, false, &s_ossivarchase1, 3},
      {oc_imp, SND_IMP_SIGHT1, false, &s_impchase1, 2},
      {oc_pain, SND_BROODMAW_SIGHT, false, &s_painchase1, 2},
      {oc_soul, -1, false, &s_soulchase1, 3},
      {oc_boss, SND_LORD_SIGHT, false, &s_bosschase1, 3},
      {oc_boss2, SND_KNIGHT_SIGHT, false, &s_boss2chase1, 3},
      {oc_bulvorn, SND_BULVORN_SIGHT, false, &s_bulvornchase1, 3},
      {oc_pyrr, SND_PYRR_SIGHT, false, &s_pyrrchase1, 3},
  };
  for (const SightReaction& reaction : reactions)
    if (reaction.objclass == objclass) return &reaction;
  // Kinds without a row, such as oc_barrel, get no alert sound, chase state or speed change.
  return nullptr;
}

// Tics between noticing the player and reacting, by kind.
std::int16_t ReactionTime(std::int32_t objclass) {
  // The +1 keeps a small draw from giving 0, which SightPlayer reads as no countdown running. A
  // draw of 100 gives a mutant 26 tics, a gorg 17 and a demon 13.
  switch (objclass) {
    case oc_mutant:
    case oc_imp:
    case oc_pain:
    case oc_soul:
      return static_cast<std::int16_t>(US_RndT() / 4 + 1);
    case oc_chainguy:
      return 2;
    case oc_gorg:
    case oc_shotguy:
      return static_cast<std::int16_t>(US_RndT() / 6 + 1);
    case oc_demon:
      return static_cast<std::int16_t>(US_RndT() / 8 + 1);
    default:
      return 1;
  }
}

}  // namespace

bool CheckLine(objstruct* ob) {
  const int x1 = ob->x >> 8, y1 = ob->y >> 8;
  const int x2 = plux, y2 = pluy;
  // Both passes are needed: each one looks only at tiles entered across its own family of lines.
  return ClearAlongCrossings(x1, y1, x2, y2, true) && ClearAlongCrossings(y1, x1, y2, x2, false);
}

bool CheckSight(objstruct* ob) {
  if (!AreaConnectedToPlayer(ob->area)) return false;
  const std::int32_t dx = player->x - ob->x, dy = player->y - ob->y;
  constexpr std::int32_t NEAR = 0x18000;  // within 1.5 tiles on both axes: noticed without a look
  if (dx > -NEAR && dx < NEAR && dy > -NEAR && dy < NEAR) return true;

  // Each facing sees the half plane ahead of it, with y growing to the south. Facing northeast, a
  // player at dx=-2, dy=-3 tiles still passes, since -3 is not above -2.
  switch (ob->dir) {
    case north:
      if (dy > 0) return false;
      break;
    case east:
      if (dx < 0) return false;
      break;
    case south:
      if (dy < 0) return false;
      break;
    case west:
      if (dx > 0) return false;
      break;
    case northwest:
      if (dy > -dx) return false;
      break;
    case northeast:
      if (dy > dx) return false;
      break;
    case southwest:
      if (dx > dy) return false;
      break;
    case southeast:
      if (-dx > dy) return false;
      break;
    default:
      // An actor with nodir, as SpawnBoss leaves it, sees all round.
      break;
  }
  return CheckLine(ob);
}

bool SightPlayer(objstruct* ob) {
  if (ob->flags & AF_ATTACKMODE) Quit("An actor in ATTACKMODE called SightPlayer!");

  // Once the countdown runs, sight is not tested again. With 10 tics left and 4 tics a frame it
  // goes 6, 2, -2, and the third call reacts.
  if (ob->reactiontime) {
    ob->reactiontime = static_cast<std::int16_t>(ob->reactiontime - tics);
    if (ob->reactiontime > 0) return false;
    ob->reactiontime = 0;
    FirstSighting(ob);
    return true;
  }

  if (!AreaConnectedToPlayer(ob->area)) return false;

  // An ambusher ignores noise and has to see the player itself.
  if (ob->flags & AF_AMBUSH) {
    if (!CheckSight(ob)) return false;
    ob->flags &= ~AF_AMBUSH;
  } else if (!madenoise && !CheckSight(ob)) {
    return false;
  }

  ob->reactiontime = ReactionTime(ob->objclass);
  return false;
}

// Must run once per monster, because the speed is multiplied in place: 512 becomes 1536, and a
// second call would make it 4608.
void FirstSighting(objstruct* ob) {
  if (const SightReaction* reaction = ReactionOf(ob->objclass)) {
    if (reaction->sound >= 0) {
      int sound = reaction->sound;
      if (reaction->twoSounds)
        sound += US_RndT() & 1;
      else if (ob->objclass == oc_imp)
        US_RndT();  // the imp draws a number it does not use
      PlaySoundLocGlobal(static_cast<std::uint16_t>(sound), ob->x, ob->y);
    }
    NewState(ob, reaction->chase);
    if (reaction->speedFactor)
      ob->speed *= reaction->speedFactor;
    else
      ob->speed = TYRXCHASESPEED;
  }
  if (ob->distance < 0) ob->distance = 0;
  ob->flags |= AF_ATTACKMODE | AF_FIRSTATTACK;
}
