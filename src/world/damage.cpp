/*
 * Turns hits into lost hit points, pain or death. DamageActor subtracts the blow, then either
 * hands over to KillActor or wakes the actor and looks up its reaction in paintable. KillActor
 * looks up the class in deathtable and puts the actor in its dying or gibbing state. The results
 * go to shared state: the noise flag, the counters in gamestate and the tile marks in actorat.
 * Damage only computes a blast's strength at a distance and applies nothing itself.
 */
#include "world/damage.h"

#include <cmath>

#include "audio/sound.h"
#include "player/items.h"
#include "shell/gamestate.h"
#include "video/random.h"
#include "world/sight.h"
#include "world/statetables.h"
#include "world/statics.h"
#include "world/worldmap.h"

namespace {

constexpr int NODROP = -1;
// The map where the boss monster guards the yellow key (episode x 10 + map).
constexpr int BOSSKEYLEVEL = 8;

// One row per class. A class with no row still counts as a kill in KillActor, but gets no points,
// death state or drop.
struct DeathInfo {
  classtype objclass;
  int points;
  const statestruct* death;
  const statestruct* gib;  // null: the class never gibs
  int gibbelow;            // gibs when the hit points after the blow are below this
  int drop;
  bool recordsboss;  // remembers where the player stood when it died
};

// clang-format off
const DeathInfo deathtable[] = {
    {oc_mutant,   100,  &s_mutantdie1,   &s_mutantexpl1,   -199, it_clipdrop,  false},
    {oc_chainguy, 400,  &s_chainguydie1, &s_chainguyexpl1, -279, it_chaingun,  false},
    {oc_gorg,     500,  &s_gorgdie1,     nullptr,          0,    NODROP,       false},
    {oc_demon,    100,  &s_demondie1,    nullptr,          0,    NODROP,       false},
    {oc_tyrx,     5000, &s_tyrxdie1,     nullptr,          0,    it_yellowkey, false},
    {oc_spider,   5000, &s_spiderdie1,   nullptr,          0,    NODROP,       true},
    {oc_ossivar,  5000, &s_ossivardie1,  nullptr,          0,    it_yellowkey, false},
    {oc_shotguy,  200,  &s_shotguydie1,  &s_shotguyexpl1,  -309, it_shotgun,   false},
    {oc_imp,      200,  &s_impdie1,      &s_impexpl1,      -204, NODROP,       false},
    {oc_pain,     500,  &s_paindie1,     nullptr,          0,    NODROP,       false},
    {oc_soul,     150,  &s_souldie1,     nullptr,          0,    NODROP,       false},
    {oc_boss,     5000, &s_bossdie1,     nullptr,          0,    NODROP,       false},
    {oc_boss2,    5000, &s_boss2die1,    nullptr,          0,    NODROP,       false},
    {oc_bulvorn,  5000, &s_bulvorndie1,  nullptr,          0,    NODROP,       true},
    {oc_pyrr,     5000, &s_pyrrdie1,     nullptr,          0,    NODROP,       true},
    {oc_barrel,   0,    &s_barreldie1,   nullptr,          0,    NODROP,       false},
};
// clang-format on

struct PainInfo {
  classtype objclass;
  const statestruct* pain;
  soundnames sound;
};

// Classes missing here, such as oc_tyrx or oc_barrel, lose hit points with neither a pain state
// nor a pain sound.
const PainInfo paintable[] = {
    {oc_mutant, &s_mutantpain, SND_POSSESSED_PAIN},   {oc_chainguy, &s_chainguypain, SND_POSSESSED_PAIN},
    {oc_shotguy, &s_shotguypain, SND_POSSESSED_PAIN}, {oc_imp, &s_imppain, SND_POSSESSED_PAIN},
    {oc_soul, &s_soulpain, SND_POSSESSED_PAIN},       {oc_gorg, &s_gorgpain, SND_DEMON_PAIN},
    {oc_demon, &s_demonpain, SND_DEMON_PAIN},         {oc_pain, &s_painpain, SND_BROODMAW_PAIN},
};

// Linear search; N comes from the array itself, so the tables need no end marker. Returns null for
// a class without a row, which callers must test.
template <typename Info, std::size_t N>
const Info* Find(const Info (&table)[N], std::int32_t objclass) {
  for (const Info& info : table)
    if (info.objclass == objclass) return &info;
  return nullptr;
}

}  // namespace

// Expects a living actor: there is no check for one already dead, and a further hit would run
// KillActor again, with its points and kill count.
void DamageActor(objstruct* ob, unsigned damage) {
  madenoise = true;
  const bool unaware = !(ob->flags & AF_ATTACKMODE);
  // Doubled before the subtraction, so a surprise hit of 10 on 60 hit points leaves 40.
  if (unaware) damage <<= 1;
  ob->hitpoints = static_cast<std::int16_t>(ob->hitpoints - static_cast<int>(damage));
  if (ob->hitpoints <= 0) {
    KillActor(ob);
    return;
  }
  // Reached only by survivors, and before the pain state is set, so that state is the last one
  // chosen here.
  if (unaware) FirstSighting(ob);

  if (const PainInfo* pain = Find(paintable, ob->objclass)) {
    // The low bit of what is left decides the flinch: 35 left enters the pain state, 40 left does
    // not. The sound plays in both cases.
    if (ob->hitpoints & 1) NewState(ob, pain->pain);
    PlaySoundLocGlobal(pain->sound, ob->x, ob->y, false);
  }
}

void KillActor(objstruct* ob) {
  // A walking monster is marked on the tile it walks into; the corpse lies where it stands.
  ReleaseActorTile(ob);
  // Positions are 16.16 fixed point, so x = 0x58000 gives tile 5. The drop and the actorat
  // clearing below rely on these fresh values.
  ob->tilex = static_cast<std::uint16_t>(ob->x >> 16);
  ob->tiley = static_cast<std::uint16_t>(ob->y >> 16);

  if (const DeathInfo* death = Find(deathtable, ob->objclass)) {
    // Cancels the increment further down, so a barrel leaves the kill count unchanged.
    if (ob->objclass == oc_barrel) gamestate.kills--;
    if (death->points) GivePoints(death->points);
    // The comparison is strict: a mutant at -199 dies normally, at -200 it gibs.
    const bool gibs = death->gib && ob->hitpoints < death->gibbelow;
    NewState(ob, gibs ? death->gib : death->death);
    int drop = death->drop;
    // Overrides the table's NODROP for this one map.
    if (ob->objclass == oc_boss && gamestate.episode * MAPSPEREPISODE + gamestate.mapnum == BOSSKEYLEVEL)
      drop = it_yellowkey;
    if (drop != NODROP) PlaceItemType(drop, ob->tilex, ob->tiley);
    if (death->recordsboss) {
      gamestate.bossdeathx = player->x;
      gamestate.bossdeathy = player->y;
    }
    if (ob->objclass == oc_soul) gamestate.skullcount--;
  }

  gamestate.kills++;
  ob->flags &= ~AF_SHOOTABLE;
  // A mark left here would make DoorwayBlocked treat the corpse as an actor and hold a door open.
  if (OnMap(ob->tilex, ob->tiley)) actorat[ob->tilex][ob->tiley] = 0;
  ob->flags |= AF_MARKIFFREE;
}

void A_DeathScream(objstruct* ob) {
  soundnames sound;
  switch (ob->objclass) {
    case oc_mutant:
    case oc_chainguy:
    case oc_shotguy:
      sound = (US_RndT() & 1) ? SND_POSSESSED_DEATH2 : SND_POSSESSED_DEATH1;
      break;
    case oc_imp:
      // Removing the draw would change the numbers later callers get.
      US_RndT();  // a number is drawn and not used
      sound = SND_IMP_DEATH1;
      break;
    case oc_gorg:
      sound = SND_GORG_DEATH;
      break;
    case oc_demon:
      sound = SND_DEMON_DEATH;
      break;
    case oc_tyrx:
      sound = SND_TYRX_DEATH;
      break;
    case oc_spider:
      sound = SND_SPIDER_DEATH;
      break;
    case oc_ossivar:
      sound = SND_OSSIVAR_DEATH;
      break;
    case oc_pain:
      sound = SND_BROODMAW_DEATH;
      break;
    case oc_soul:
      sound = SND_FIREBALL_EXPLODE;
      break;
    case oc_boss:
      sound = SND_LORD_DEATH;
      break;
    case oc_boss2:
      sound = SND_KNIGHT_DEATH;
      break;
    case oc_bulvorn:
      sound = SND_BULVORN_DEATH;
      break;
    case oc_pyrr:
      sound = SND_PYRR_DEATH;
      break;
    // Other classes, barrels included, die without a cry here.
    default:
      return;
  }
  PlaySoundLocGlobal(sound, ob->x, ob->y);
}

void A_Slurpie(objstruct*) { SD_PlaySound(SND_SLOP); }

int Damage(long dx, long dy, long radius, short maxdamage) {
  // Squaring in double avoids overflow where long has 32 bits.
  const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  if (d > radius) return 0;
  // With maxdamage 100, half the radius gives 50; fractions are cut off. The radius must be above
  // 0, as it is the divisor.
  return static_cast<int>(maxdamage - maxdamage * d / radius);
}
