#include "autoplay/brain.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <string>
#include <vector>

#include "data/mapcheck.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "player/items.h"
#include "player/movement.h"
#include "player/weapons.h"
#include "shell/gamestate.h"
#include "view/geometry.h"
#include "world/actors.h"
#include "world/attacks.h"
#include "world/doors.h"
#include "world/statetables.h"
#include "world/statics.h"
#include "world/worldmap.h"

// The automatic player knows the level as its maps show it (the planes, the walls as they stand
// now, the doors and the items lying about), sees the monsters the view draws, and reads the
// status bar (health, ammunition, keys, weapons). It acts only by holding keys.

namespace {

constexpr int kSide = MAPSIZE;
constexpr int kTiles = MAPAREA;
constexpr int kTicsPerSecond = 70;

int Idx(int x, int y) { return y * kSide + x; }
int TileX(int t) { return t % kSide; }
int TileY(int t) { return t / kSide; }
bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }
std::string At(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
std::string AtTile(int t) { return At(TileX(t), TileY(t)); }

constexpr int kSteps[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};  // east, north, west, south

// ---- what the level's planes say, read once when it starts ------------------------------------

struct Switch {
  int stand, wall;  // the floor tile to use it from, the switch's wall tile
};

struct LevelFacts {
  std::vector<int> exitFloors, secretFloors, victoryFloors;
  std::vector<Switch> exitSwitches, secretSwitches;
  int warpEast = -1, warpWest = -1;
  std::vector<int> bossStarts;  // where the bosses that end the level or drop its key stand
  bool finalBoss = false;       // killing the last boss ends the game
  bool hasSecretEnd = false;
  // The four lifts: the wall a switch moves (-1: none) and the switches that move it.
  struct Lift {
    int marker = -1;
    std::vector<Switch> switches;
  };
  std::array<Lift, mapcode::kLifts> lifts;
};

LevelFacts facts;
AutoPlayOptions options;

bool IsSwitchPatch(std::uint16_t v) { return v >= 2 && v <= 19; }

void ReadLevelFacts() {
  facts = LevelFacts{};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint16_t code = MapSpot(x, y, 1);
      const bool wall = mapcode::WallNumber(MapSpot(x, y, 0)) != 0;
      if (code == mapcode::kWarpEast) facts.warpEast = Idx(x, y);
      if (code == mapcode::kWarpWest) facts.warpWest = Idx(x, y);
      if (code == mapcode::kBossPyrr) facts.finalBoss = true;
      if (code == mapcode::kBossPyrr || code == mapcode::kBossLord || code == mapcode::kBossTyrx ||
          code == mapcode::kBossOssivar)
        facts.bossStarts.push_back(Idx(x, y));
      if (code == mapcode::kGateway) facts.hasSecretEnd = true;
      if (!wall) {
        if (code == mapcode::kExit) facts.exitFloors.push_back(Idx(x, y));
        if (code == mapcode::kSecretExit) facts.secretFloors.push_back(Idx(x, y)), facts.hasSecretEnd = true;
        if (code == mapcode::kVictory) facts.victoryFloors.push_back(Idx(x, y));
        continue;
      }
      if (mapcode::IsLiftMarker(code))
        facts.lifts[static_cast<size_t>(mapcode::LiftGroup(code))].marker = Idx(x, y);
      const bool lift = mapcode::IsLiftSwitch(code);
      if ((code != mapcode::kExit && code != mapcode::kSecretExit && !lift) ||
          !IsSwitchPatch(MapSpot(x, y, 2)))
        continue;
      for (const auto& s : kSteps) {
        const int nx = x + s[0], ny = y + s[1];
        if (!OnMap(nx, ny) || mapcode::WallNumber(MapSpot(nx, ny, 0)) != 0) continue;
        std::vector<Switch>& switches =
            lift ? facts.lifts[static_cast<size_t>(mapcode::LiftGroup(code))].switches
                 : (code == mapcode::kExit ? facts.exitSwitches : facts.secretSwitches);
        switches.push_back({Idx(nx, ny), Idx(x, y)});
        if (code == mapcode::kSecretExit) facts.hasSecretEnd = true;
      }
    }
}

// ---- the ways through the level as they stand now ----------------------------------------------

enum class Way { Blocked, Free, Door, Push, Lift };

const doorstruct* DoorOf(int x, int y) {
  const std::uint16_t tile = tilemap[x][y];
  if (!(tile & DOORTILEBIT)) return nullptr;
  const int n = tile & 0xFF;
  return n < doornum ? &doorobjlist[n] : nullptr;
}

bool DoorOpensFor(const doorstruct& door, unsigned keys) {
  return door.lock < 1 || door.lock > 4 || ((keys >> (door.lock - 1)) & 1);
}

// The lift whose wall stands on tile t still, or -1.
int LiftOf(int t) {
  for (size_t lift = 0; lift < facts.lifts.size(); ++lift)
    if (facts.lifts[lift].marker == t && !facts.lifts[lift].switches.empty()) return static_cast<int>(lift);
  return -1;
}

// How the player gets onto tile (x, y) coming from direction (dx, dy).
Way WayOnto(int x, int y, int dx, int dy, unsigned keys, bool pushes) {
  if (!OnMap(x, y)) return Way::Blocked;
  if (const doorstruct* door = DoorOf(x, y)) return DoorOpensFor(*door, keys) ? Way::Door : Way::Blocked;
  if (tilemap[x][y]) {
    if (!pushes || pwallstate || tilemap[x][y] == PUSHWALLTILE) return Way::Blocked;
    // A lift's wall moves away when one of its switches is thrown.
    if (LiftOf(Idx(x, y)) >= 0) return Way::Lift;
    // A secret wall slides away when pushed, if the tile behind it is clear.
    if (MapSpot(x, y, 1) != mapcode::kPushWall) return Way::Blocked;
    const int bx = x + dx, by = y + dy;
    if (!OnMap(bx, by) || tilemap[bx][by] || actorat[bx][by]) return Way::Blocked;
    return Way::Push;
  }
  const actorat_t there = actorat[x][y];
  if (there && !IsActorRef(there)) return Way::Blocked;  // a blocking object
  if (IsActorRef(there) && ActorRef(there)->objclass == oc_barrel) return Way::Blocked;
  return Way::Free;
}

bool EndsLevel(int t) {
  const std::uint16_t code = MapSpot(TileX(t), TileY(t), 1);
  return code == mapcode::kExit || code == mapcode::kSecretExit || code == mapcode::kVictory;
}

// Shortest ways from the player's tile to every tile (Dijkstra: doors and pushes cost more than
// plain steps); a teleporter leads at once to its warp point.
struct Routes {
  std::array<int, kTiles> cost;
  std::array<int, kTiles> from;
  void Plan(int start, unsigned keys, bool pushes, const std::vector<bool>& avoid) {
    cost.fill(-1);
    from.fill(-1);
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
      // Not a structured binding: clang 14 cannot capture one in the lambda below.
      const int c = open.top().first, here = open.top().second;
      open.pop();
      if (c != cost[here]) continue;
      if (here != start && EndsLevel(here)) continue;
      const std::uint16_t code = MapSpot(TileX(here), TileY(here), 1);
      auto reach = [&](int next, int step) {
        if (cost[next] >= 0 && cost[next] <= c + step) return;
        cost[next] = c + step;
        from[next] = here;
        open.push({c + step, next});
      };
      if (here != start && (code == mapcode::kTeleportEast || code == mapcode::kTeleportWest)) {
        const int to = code == mapcode::kTeleportEast ? facts.warpEast : facts.warpWest;
        if (to >= 0) reach(to, 1);
        continue;
      }
      for (const auto& s : kSteps) {
        const int nx = TileX(here) + s[0], ny = TileY(here) + s[1];
        if (!OnMap(nx, ny)) continue;
        const int next = Idx(nx, ny);
        if (!avoid.empty() && avoid[next]) continue;
        switch (WayOnto(nx, ny, s[0], s[1], keys, pushes)) {
          case Way::Blocked:
            break;
          case Way::Free:
            reach(next, 2);
            break;
          case Way::Door:
            reach(next, 3);
            break;
          case Way::Push:
          case Way::Lift:
            reach(next, 12);
            break;
        }
      }
    }
  }
  // The tiles from the start to t, the start left out.
  std::vector<int> PathTo(int t) const {
    std::vector<int> path;
    for (int at = t; at >= 0 && from[at] >= 0; at = from[at]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
  }
};

Routes routes;

// ---- keys -------------------------------------------------------------------------------------

// The keys it means to hold this frame. They reach the game as key events in SDL's queue, the
// way a keyboard's do, so the input layer sees presses and releases as it would from a player.
std::array<bool, NUMKEYS> wanted{};
std::array<bool, NUMKEYS> managed{};

void Hold(int scan, bool down) {
  if (scan > 0 && scan < NUMKEYS)
    wanted[static_cast<size_t>(scan)] = down, managed[static_cast<size_t>(scan)] = true;
}

// Sends the changes from the keys the game holds now to the keys wanted.
void CommitKeys() {
  for (int scan = 1; scan < NUMKEYS; ++scan)
    if (managed[static_cast<size_t>(scan)] && Keyboard[scan] != wanted[static_cast<size_t>(scan)])
      autoplayer::PushKey(scan, wanted[static_cast<size_t>(scan)]);
}
int Bound(int button, int fallback) { return buttonscan[button] ? buttonscan[button] : fallback; }

// The keys that choose weapons 0 to 8, as the game's help shows them.
constexpr std::array<SDLKey, 9> kWeaponKeys = {SDLK_1, SDLK_8, SDLK_2, SDLK_3, SDLK_3,
                                               SDLK_4, SDLK_5, SDLK_6, SDLK_7};

void ReleaseAll() {
  for (int scan : dirscan) Hold(scan, false);
  for (int scan : buttonscan) Hold(scan, false);
  for (SDLKey key : kWeaponKeys) Hold(key, false);
}

// Signed difference target - angle in degrees, -180 to 179.
int AngleDelta(int target, int angle) {
  int d = (target - angle) % 360;
  if (d < -180) d += 360;
  if (d >= 180) d -= 360;
  return d;
}

// The angle from the player to a point in tiles; angles grow anticlockwise from east and y grows
// southwards.
int AngleTo(double dx, double dy) {
  const int a = static_cast<int>(std::lround(std::atan2(-dy, dx) * 180.0 / M_PI));
  return (a + 360) % 360;
}
double PlayerX() { return player->x / double(TILEGLOBAL); }
double PlayerY() { return player->y / double(TILEGLOBAL); }
int AngleToTileCentre(int t) { return AngleTo(TileX(t) + 0.5 - PlayerX(), TileY(t) + 0.5 - PlayerY()); }

int frame = 0;

// Turns towards the angle, fast when far off, one degree at a time when close; walks forward
// when nearly facing it. Returns the angle still to turn.
int Steer(int target, bool walk, int tolerance = 1) {
  const int d = AngleDelta(target, player->angle);
  const int size = std::abs(d);
  bool turn = size > tolerance;
  // Close to the aim, turn only every other frame so as not to swing past it.
  if (turn && size <= 3 && frame % 2) turn = false;
  Hold(Bound(BUTTON_TURNLEFT, dirscan[di_west]), turn && d > 0);
  Hold(Bound(BUTTON_TURNRIGHT, dirscan[di_east]), turn && d < 0);
  const bool forward = walk && size < 25;
  Hold(dirscan[di_north], forward);
  Hold(buttonscan[BUTTON_RUN], (walk && size < 12) || size > 20);
  return d;
}

// Faces the neighbouring tile t along its axis and presses use once in a while.
void UseToward(int t) {
  const int face = AngleTo(TileX(t) - player->tilex, TileY(t) - player->tiley);
  const int d = Steer(face, false, 3);
  if (std::abs(d) < 30 && frame % 4 == 0) Hold(buttonscan[BUTTON_USE], true);
}

// ---- weapons ----------------------------------------------------------------------------------

bool Owns(int weapon) { return (gamestate.weaponsowned >> weapon) & 1; }
// The weapon to fight with at this distance (tiles): the strongest one with ammunition.
bool IsProjectileWeapon(int weapon) {
  return weapon == wp_rocketlauncher || weapon == wp_plasmagun || weapon == wp_novacannon ||
         weapon == wp_special;
}

// Without a clear way for a projectile, only hit-scan weapons are taken.
int BestWeapon(double distance, bool projectileClear = true) {
  if (Owns(wp_special)) return wp_special;
  static constexpr int kRanged[] = {wp_novacannon, wp_plasmagun,      wp_chaingun, wp_twinbore,
                                    wp_shotgun,    wp_rocketlauncher, wp_pistol};
  for (int weapon : kRanged) {
    if (!Owns(weapon) || !ChkAtkAmmo(weapon)) continue;
    if (!projectileClear && IsProjectileWeapon(weapon)) continue;
    if (weapon == wp_rocketlauncher && distance < 2.5 && Owns(wp_pistol) && ChkAtkAmmo(wp_pistol)) continue;
    return weapon;
  }
  return Owns(wp_chainsaw) ? wp_chainsaw : wp_fists;
}
bool IsMelee(int weapon) { return weapon == wp_fists || weapon == wp_chainsaw; }
bool RangedAmmoLeft() {
  for (int weapon = wp_pistol; weapon <= wp_special; ++weapon)
    if (weapon != wp_chainsaw && Owns(weapon) && ChkAtkAmmo(weapon)) return true;
  return false;
}

// Presses the key of the weapon wanted, if another is selected.
void ChooseWeapon(int wanted) {
  if (wanted == wp_special || gamestate.selectedweapon == wanted || gamestate.weaponswitch) return;
  // Key 3 holds both shotguns: pressing it takes the other one from the one selected.
  if (frame % 3 == 0) Hold(kWeaponKeys[static_cast<size_t>(wanted)], true);
}

// ---- monsters ---------------------------------------------------------------------------------

struct Sighting {
  objstruct* ob = nullptr;
  double distance = 0;
  bool clear = false;            // a shot at it would not be stopped by a wall or door on the way
  bool projectileClear = false;  // nor would a projectile
};

// Whether a shot from the player towards the point would reach it before a wall or door stops it:
// a hit-scan ray (a point), or a projectile (a box an eighth of a tile each way, which a corner
// passed closely stops).
bool ClearShot(std::int32_t tx, std::int32_t ty, bool projectile) {
  const double dx = tx - player->x, dy = ty - player->y;
  const double length = std::sqrt(dx * dx + dy * dy);
  const int steps = static_cast<int>(length / 2048.0);
  const std::int32_t reach = projectile ? 0x5fff : 0x3fff, size = projectile ? 0x2000 : 0;
  for (int i = 1; i < steps; ++i) {
    const auto x = static_cast<std::int32_t>(player->x + dx * i / steps);
    const auto y = static_cast<std::int32_t>(player->y + dy * i / steps);
    if (std::abs(x - tx) <= reach && std::abs(y - ty) <= reach) return true;
    for (std::int32_t cy : {y - size, y + size})
      for (std::int32_t cx : {x - size, x + size})
        if (TileStopsShots(cx >> TILESHIFT, cy >> TILESHIFT)) return false;
  }
  return true;
}

bool Alive(const objstruct* ob) { return (ob->flags & AF_SHOOTABLE) && ob->hitpoints > 0; }

double DistanceTo(const objstruct* ob) {
  const double dx = (ob->x - player->x) / double(TILEGLOBAL), dy = (ob->y - player->y) / double(TILEGLOBAL);
  return std::sqrt(dx * dx + dy * dy);
}

// Monsters it has given up on for a while (shots never reach them), by pool slot.
std::vector<int> ignoreUntil(MAXACTORS);
size_t SlotOf(const objstruct* ob) { return static_cast<size_t>(ob - objlist); }

std::vector<Sighting> Sightings() {
  std::vector<Sighting> seen;
  for (objstruct* ob = player->next; ob; ob = ob->next) {
    if (!Alive(ob) || !(ob->flags & AF_VISIBLE) || ob->objclass == oc_barrel) continue;
    Sighting s{ob, DistanceTo(ob), false};
    if (s.distance > 24) continue;
    s.projectileClear = ClearShot(ob->x, ob->y, true);
    s.clear = s.projectileClear || ClearShot(ob->x, ob->y, false);
    // A hit-scan way alone is no use to a player with projectile weapons only.
    if (!s.projectileClear && IsProjectileWeapon(BestWeapon(s.distance, false))) s.clear = false;
    seen.push_back(s);
  }
  std::sort(seen.begin(), seen.end(), [](const Sighting& a, const Sighting& b) {
    if (a.clear != b.clear) return a.clear;
    // The broodmaw first: it spits skulls for as long as it lives.
    const bool aSpawns = a.ob->objclass == oc_pain, bSpawns = b.ob->objclass == oc_pain;
    if (aSpawns != bSpawns) return aSpawns;
    return a.distance < b.distance;
  });
  return seen;
}

// The fights so far, by pool slot: when the monster was last hurt and how it stood then.
struct Fight {
  int lastHurt = -1, hitpoints = 0, lastSeen = -1;
};
std::vector<Fight> fights(MAXACTORS);

// The lift whose switch it is on its way to throw, and since when.
int liftErrand = -1, liftErrandSince = 0;

// The weapon it is changing to, and since when.
int switchWanted = -1, switchSince = 0;

// Aims at the monster and fires; with a hand weapon it closes in first. Returns false when the
// fight is given up (the shots do not tell).
bool FightWith(const Sighting& s) {
  objstruct* ob = s.ob;
  const int now = gamestate.leveltics;
  Fight& fight = fights[SlotOf(ob)];
  // A fight taken up again after a break, or a new monster in a reused slot, starts afresh.
  if (fight.lastSeen < 0 || now - fight.lastSeen > 2 * kTicsPerSecond || ob->hitpoints > fight.hitpoints)
    fight = {now, ob->hitpoints, now};
  fight.lastSeen = now;
  if (ob->hitpoints < fight.hitpoints) fight.hitpoints = ob->hitpoints, fight.lastHurt = now;
  if (now - fight.lastHurt > 12 * kTicsPerSecond) {
    ignoreUntil[SlotOf(ob)] = now + 10 * kTicsPerSecond;
    if (std::getenv("KARNOK_AUTOPLAY_TRACE")) std::fprintf(stderr, "gave up on slot %zu\n", SlotOf(ob));
    fight = {};
    return false;
  }
  const int weapon = BestWeapon(s.distance, s.projectileClear);
  ChooseWeapon(weapon);
  const int want =
      AngleTo((ob->x - player->x) / double(TILEGLOBAL), (ob->y - player->y) / double(TILEGLOBAL));
  // The shot hits within about a quarter tile of the monster's centre.
  const int tolerance =
      std::max(1, static_cast<int>(std::atan2(0.2, std::max(s.distance, 0.1)) * 180.0 / M_PI));
  const bool closeIn = IsMelee(gamestate.weaponinhand) && s.distance > 1.1;
  const int d = Steer(want, closeIn, std::min(tolerance, 6));
  // Blows and shots that have not hurt it for a while go to something in front (the broodmaw's
  // skulls crowd before it): backing away while fighting draws them out of the way.
  if (now - fight.lastHurt > 3 * kTicsPerSecond && s.distance < 4) {
    Hold(dirscan[di_north], false);
    Hold(dirscan[di_south], true);
  }
  // The attack running holds the weapon in hand: let it end so the one chosen comes up, unless
  // the change does not come.
  if (gamestate.weaponinhand != weapon) {
    if (switchWanted != weapon) switchWanted = weapon, switchSince = now;
  } else {
    switchWanted = -1;
    liftErrand = -1;
  }
  const bool waitForSwitch = switchWanted >= 0 && now - switchSince < 2 * kTicsPerSecond;
  if (std::abs(d) <= tolerance + 1 && !waitForSwitch) {
    const bool repeats = gamestate.weaponinhand == wp_chaingun || gamestate.weaponinhand == wp_plasmagun ||
                         gamestate.weaponinhand == wp_special;
    // A held button only repeats an attack that is running; a new one needs a fresh press.
    const bool attacking = player->state == &s_attack;
    Hold(buttonscan[BUTTON_ATTACK], (repeats && attacking) || (!attacking && !buttonheld[BUTTON_ATTACK]));
  }
  return true;
}

// A boss whose death drops the key to the level's end (on the levels that have one).
bool NeededBoss(const objstruct* ob) {
  return !facts.bossStarts.empty() &&
         (ob->objclass == oc_boss || ob->objclass == oc_tyrx || ob->objclass == oc_ossivar);
}

// ---- items ------------------------------------------------------------------------------------

bool AmmoWanted(int kind) {
  switch (kind) {
    case it_clip:
    case it_clipdrop:
    case it_ammobox:
      return gamestate.bullets < gamestate.maxbullets && (Owns(wp_pistol) || Owns(wp_chaingun));
    case it_shells:
    case it_shellbox:
      return gamestate.shells < gamestate.maxshells && (Owns(wp_shotgun) || Owns(wp_twinbore));
    case it_rocket:
    case it_rocketbox:
      return gamestate.rockets < gamestate.maxrockets && Owns(wp_rocketlauncher);
    case it_cell:
    case it_cellpack:
      return gamestate.cells < gamestate.maxcells && (Owns(wp_plasmagun) || Owns(wp_novacannon));
    case it_backpack:
      return true;
    default:
      return false;
  }
}

int WeaponOfItem(int kind) {
  switch (kind) {
    case it_shotgun:
      return wp_shotgun;
    case it_twinbore:
      return wp_twinbore;
    case it_chaingun:
      return wp_chaingun;
    case it_launcher:
      return wp_rocketlauncher;
    case it_plasmagun:
      return wp_plasmagun;
    case it_novacannon:
      return wp_novacannon;
    case it_chainsaw:
      return wp_chainsaw;
    default:
      return -1;
  }
}

bool KeyItemNeeded(int kind) {
  const unsigned keys = static_cast<unsigned>(gamestate.keys);
  return (kind == it_yellowkey && !(keys & 1)) || (kind == it_bluekey && !(keys & 2)) ||
         (kind == it_redkey && !(keys & 4));
}

// Items it walked onto that stayed where they were (it cannot take them now), by tile.
std::array<int, kTiles> itemIgnoredUntil{};
// The tile of the item it stands on, and since when: an item is taken only once it lies in reach
// in front or beside the player, which the tile's edge seen askew is not.
int itemTile = -1, itemTileSince = 0;

// ---- progress ---------------------------------------------------------------------------------

int lastProgress = 0;
int bestGoalCost = -1;
int goalTile = -1;
int startKillsTotal = 0, bestNetKills = 0, lastItems = 0;
std::array<bool, kTiles> visited{};
// Being pressed against something: the place and time it was last seen moving.
double stillX = 0, stillY = 0;
int stillSince = 0, unstickUntil = 0, unstickDir = 0;
// The monster it last went up to for a clear shot, and until when it keeps going: turning away
// towards another goal hides the monster, and turning back shows it again, so without this a
// monster beside the way can hold it turning on the spot.
objstruct* approached = nullptr;
int approachUntil = 0;

void Progress() { lastProgress = gamestate.leveltics; }

// ---- the frame ---------------------------------------------------------------------------------

std::string Describe(const objstruct* ob) {
  return "a monster (class " + std::to_string(+ob->objclass) + ") at " + At(ob->tilex, ob->tiley);
}

// Whether a barrel stands next to the tile (nobody walks within a tile of one on both axes).
bool NearBarrel(int t) {
  for (int y = TileY(t) - 1; y <= TileY(t) + 1; ++y)
    for (int x = TileX(t) - 1; x <= TileX(t) + 1; ++x)
      if (OnMap(x, y) && IsActorRef(actorat[x][y]) && ActorRef(actorat[x][y])->objclass == oc_barrel)
        return true;
  return false;
}

// Walks the path's next step: opens doors, pushes secret walls, and steps onto the tile.
void FollowPath(const std::vector<int>& path) {
  const int next = path.front();
  const int nx = TileX(next), ny = TileY(next);
  if (const doorstruct* door = DoorOf(nx, ny)) {
    if (door->status == door_closed || door->status == door_closing) {
      UseToward(next);
      return;
    }
    if (door->status == door_opening && doorposition[door - doorobjlist] < 0xC000) {
      Steer(AngleToTileCentre(next), false, 3);
      return;
    }
  }
  if (tilemap[nx][ny] && !(tilemap[nx][ny] & DOORTILEBIT)) {
    // A secret wall on the way: push it, then wait for it to finish moving.
    if (!pwallstate) UseToward(next);
    return;
  }
  // Aim through to the step after when the two lie in line, for straighter walking. A teleporter
  // pad's next "step" is its warp point, anywhere on the map: aiming there would turn the player
  // away from the pad.
  int aim = next;
  if (path.size() > 1 && !NearBarrel(next)) {
    const int after = path[1];
    const bool step = std::abs(TileX(after) - nx) + std::abs(TileY(after) - ny) == 1;
    if (step && ((TileX(after) == player->tilex && nx == player->tilex) ||
                 (TileY(after) == player->tiley && ny == player->tiley)))
      if (!DoorOf(TileX(after), TileY(after)) && !tilemap[TileX(after)][TileY(after)]) aim = after;
  }
  // Nobody walks within a tile (on both axes) of a barrel: keep to the side of the tile away
  // from any barrel near the point aimed at.
  double tx = TileX(aim) + 0.5, ty = TileY(aim) + 0.5;
  for (int y = TileY(aim) - 1; y <= TileY(aim) + 1; ++y)
    for (int x = TileX(aim) - 1; x <= TileX(aim) + 1; ++x) {
      if (!OnMap(x, y) || !IsActorRef(actorat[x][y])) continue;
      const objstruct* ob = ActorRef(actorat[x][y]);
      if (ob->objclass != oc_barrel || !Alive(ob)) continue;
      const double bx = ob->x / double(TILEGLOBAL), by = ob->y / double(TILEGLOBAL);
      if (std::abs(tx - bx) > 1.02 || std::abs(ty - by) > 1.02) continue;
      const double lo = 0.36, hi = 0.64;  // the player's centre stays this far inside the tile
      const double nx = std::clamp(bx + (tx < bx ? -1.06 : 1.06), TileX(aim) + lo, TileX(aim) + hi);
      const double ny = std::clamp(by + (ty < by ? -1.06 : 1.06), TileY(aim) + lo, TileY(aim) + hi);
      if (std::abs(ny - by) > 1.02)
        ty = ny;
      else if (std::abs(nx - bx) > 1.02)
        tx = nx;
    }
  Steer(AngleTo(tx - PlayerX(), ty - PlayerY()), true, 2);
}

bool Decide(std::string& failure) {
  ReleaseAll();
  ++frame;
  const int now = gamestate.leveltics;
  const int here = Idx(player->tilex, player->tiley);
  if (!visited[here]) visited[here] = true, Progress();
  // Kills count as progress only beyond the monsters born during the level (the broodmaw's skulls
  // would otherwise keep a player that gets nowhere busy forever).
  const int netKills = gamestate.kills - (gamestate.killstotal - startKillsTotal);
  if (netKills > bestNetKills || gamestate.itemsfound != lastItems) {
    bestNetKills = std::max(bestNetKills, netKills), lastItems = gamestate.itemsfound;
    Progress();
  }

  const double moved = std::abs(PlayerX() - stillX) + std::abs(PlayerY() - stillY);
  if (moved > 0.1) stillX = PlayerX(), stillY = PlayerY(), stillSince = now;
  static const bool trace = std::getenv("KARNOK_AUTOPLAY_TRACE") != nullptr;
  const std::vector<Sighting> seen = Sightings();
  if (now - lastProgress > 60 * kTicsPerSecond) {
    failure = "stuck at " + At(player->tilex, player->tiley);
    if (!seen.empty()) failure += " facing " + Describe(seen.front().ob);
    if (goalTile >= 0) failure += ", on the way to " + AtTile(goalTile);
    return false;
  }

  // Out of ammunition for every gun, it goes for more rather than fight with its hands, as long
  // as there is some to be had.
  const unsigned keys = static_cast<unsigned>(gamestate.keys);
  const bool dry = !RangedAmmoLeft();
  bool fetchAmmo = false;
  if (dry) {
    routes.Plan(here, keys, false, {});
    for (const statstruct* stat = statobjlist; stat < laststatobj; ++stat)
      if (stat->sprite != -1 && (stat->flags & SF_BONUS) && AmmoWanted(stat->itemtype) &&
          routes.cost[Idx(stat->tilex, stat->tiley)] >= 0 &&
          itemIgnoredUntil[Idx(stat->tilex, stat->tiley)] <= now)
        fetchAmmo = true;
  }

  // Fight what it can hit.
  for (const Sighting& s : seen) {
    if (fetchAmmo) break;
    // Far off, shots mostly miss and ammunition runs out: only a boss the level's end needs is
    // fought from there; the rest are met when they come closer or stand in the way.
    if (s.distance > 10 && !(facts.finalBoss && s.ob->objclass == oc_pyrr) && !NeededBoss(s.ob)) continue;
    if (ignoreUntil[SlotOf(s.ob)] > now) continue;
    if (!s.clear) continue;
    if (FightWith(s)) {
      if (trace && frame % 20 == 0)
        std::fprintf(stderr, "t=%d at (%.2f,%.2f) a=%d fighting %s (%.2f,%.2f) hp %d w %d st %d\n", now,
                     PlayerX(), PlayerY(), +player->angle, Describe(s.ob).c_str(), s.ob->x / 65536.0,
                     s.ob->y / 65536.0, +s.ob->hitpoints, +gamestate.weaponinhand,
                     static_cast<int>(static_cast<const statestruct*>(s.ob->state) - actorstates));
      return true;
    }
  }
  // A monster close enough to touch is felt even when out of view: the player cannot walk
  // through it, and it is usually the one doing the hitting.
  // Held up: not moving, or moving without getting anywhere.
  const bool held = now - stillSince > kTicsPerSecond || now - lastProgress > 3 * kTicsPerSecond;
  for (int y = player->tiley - 1; y <= player->tiley + 1 && (!fetchAmmo || held); ++y)
    for (int x = player->tilex - 1; x <= player->tilex + 1; ++x) {
      if (!OnMap(x, y) || !IsActorRef(actorat[x][y])) continue;
      objstruct* ob = ActorRef(actorat[x][y]);
      // A barrel is in the way only when the player cannot get past it (no one walks within a
      // tile of anything that can be shot); then it is shot too.
      const bool pressed = held;
      if (ob == player || !Alive(ob) || ignoreUntil[SlotOf(ob)] > now) continue;
      if (ob->objclass == oc_barrel && !pressed) continue;
      if (DistanceTo(ob) > (pressed ? 2.0 : 1.5)) continue;
      Sighting felt{ob, DistanceTo(ob), false, ClearShot(ob->x, ob->y, true)};
      felt.clear = felt.projectileClear ||
                   (ClearShot(ob->x, ob->y, false) && !IsProjectileWeapon(BestWeapon(felt.distance, false)));
      if (felt.clear && FightWith(felt)) {
        if (trace && frame % 20 == 0)
          std::fprintf(stderr, "t=%d at (%.2f,%.2f) a=%d felt %s (%.2f,%.2f) hp %d w %d\n", now, PlayerX(),
                       PlayerY(), +player->angle, Describe(ob).c_str(), ob->x / 65536.0, ob->y / 65536.0,
                       +ob->hitpoints, +gamestate.weaponinhand);
        return true;
      }
    }

  // Keep the strongest weapon in hand between fights.
  ChooseWeapon(BestWeapon(3));

  // Where to go: the level's end (the secret one when asked), else what it lacks to get there.
  std::vector<bool> avoid;
  auto cheapest = [&](const std::vector<int>& tiles, int& best) {
    for (int t : tiles)
      if (routes.cost[t] >= 0 && (best < 0 || routes.cost[t] < routes.cost[best])) best = t;
  };
  int goal = -1;
  const Switch* useSwitch = nullptr;
  auto chooseEnd = [&](bool pushes, bool secret) {
    routes.Plan(here, keys, pushes, avoid);
    int best = -1;
    const std::vector<Switch>& switches = secret ? facts.secretSwitches : facts.exitSwitches;
    if (secret) {
      cheapest(facts.secretFloors, best);
      for (const statstruct* stat = statobjlist; stat < laststatobj; ++stat)
        if (stat->sprite != -1 && stat->itemtype == it_specialexit) {
          const int t = Idx(stat->tilex, stat->tiley);
          if (routes.cost[t] >= 0 && (best < 0 || routes.cost[t] < routes.cost[best])) best = t;
        }
    } else {
      cheapest(facts.exitFloors, best);
      cheapest(facts.victoryFloors, best);
    }
    for (const Switch& sw : switches)
      if (routes.cost[sw.stand] >= 0 && (best < 0 || routes.cost[sw.stand] < routes.cost[best]))
        best = sw.stand, useSwitch = &sw;
    if (best >= 0 && useSwitch && useSwitch->stand != best) useSwitch = nullptr;
    return best;
  };
  // Items worth a detour, or needed: keys when the end is out of reach, weapons, ammunition.
  auto chooseItem = [&](bool endKnown, int& itemCost) {
    int itemGoal = -1;
    for (const statstruct* stat = statobjlist; stat < laststatobj; ++stat) {
      if (stat->sprite == -1 || !(stat->flags & SF_BONUS)) continue;
      const int t = Idx(stat->tilex, stat->tiley);
      if (routes.cost[t] < 0 || itemIgnoredUntil[t] > now) continue;
      const int kind = stat->itemtype;
      int reach = -1;  // the farthest it goes for this item
      const int weapon = WeaponOfItem(kind);
      if (!endKnown && KeyItemNeeded(kind))
        reach = 1 << 20;
      else if (weapon >= 0 && !Owns(weapon))
        reach = 60;
      else if (AmmoWanted(kind))
        reach = dry ? 1 << 20 : 24;
      // The item it is on its way to keeps a few steps of grace, or a detour that costs one step
      // more from the next tile is dropped there and taken up again one tile back.
      if (reach >= 0 && t == goalTile && reach < (1 << 20)) reach += 4;
      if (reach < 0 || routes.cost[t] > reach) continue;
      if (itemGoal < 0 || routes.cost[t] < itemCost) itemGoal = t, itemCost = routes.cost[t];
    }
    return itemGoal;
  };
  if (options.secret && facts.hasSecretEnd) {
    goal = chooseEnd(true, true);
    // The secret wall it pushed bars the way while it moves: wait for it rather than take the
    // plain end.
    if (goal < 0 && pwallstate) return true;
  }
  if (goal < 0) goal = chooseEnd(false, false);
  int itemCost = -1;
  int itemGoal = chooseItem(goal >= 0, itemCost);
  // Out of ammunition with none in reach: what the secret walls and lifts hide may hold some.
  if (itemGoal < 0 && dry && !options.secret) {
    const int end = chooseEnd(true, false);
    itemGoal = chooseItem(end >= 0, itemCost);
    if (goal < 0) goal = end;
  }
  if (itemGoal >= 0) goal = itemGoal, useSwitch = nullptr;
  if (itemGoal >= 0 && here == itemGoal) {
    if (itemTile != here) itemTile = here, itemTileSince = now;
    if (now - itemTileSince > 2 * kTicsPerSecond) itemIgnoredUntil[here] = now + 30 * kTicsPerSecond;
  }

  // No way to the end: the boss that holds the key, or the one whose death ends the game.
  if (goal < 0) {
    int best = -1;
    for (const Sighting& s : seen)
      if (s.ob->objclass == oc_boss || s.ob->objclass == oc_tyrx || s.ob->objclass == oc_ossivar ||
          s.ob->objclass == oc_pyrr) {
        const int t = Idx(s.ob->tilex, s.ob->tiley);
        if (routes.cost[t] >= 0) best = t;
      }
    if (best < 0) cheapest(facts.bossStarts, best);
    goal = best;
  }
  // Still nothing: a monster it can see but not hit, to get a clear shot.
  if (goal < 0 || (!seen.empty() && seen.front().distance < 5)) {
    for (const Sighting& s : seen) {
      if (ignoreUntil[SlotOf(s.ob)] > now) continue;
      const int t = Idx(s.ob->tilex, s.ob->tiley);
      if (routes.cost[t] >= 0 && t != here && (goal < 0 || s.distance < 5)) {
        goal = t, useSwitch = nullptr;
        approached = s.ob, approachUntil = now + kTicsPerSecond;
        break;
      }
    }
  }
  if (approached && approachUntil > now && goal != Idx(approached->tilex, approached->tiley) &&
      Alive(approached) && ignoreUntil[SlotOf(approached)] <= now) {
    const int t = Idx(approached->tilex, approached->tiley);
    if (routes.cost[t] >= 0 && t != here) goal = t, useSwitch = nullptr;
  }
  // Nothing left on foot: the secret walls and lifts may open the way.
  if (goal < 0) {
    goal = chooseEnd(true, false);
    if (goal < 0) goal = chooseItem(false, itemCost);
  }
  if (goal < 0 && pwallstate) return true;  // a wall on the move may open the way when it stops
  if (goal < 0) {
    failure = "no way on from " + At(player->tilex, player->tiley);
    return false;
  }
  if (goal != goalTile) goalTile = goal, bestGoalCost = routes.cost[goal];
  if (routes.cost[goal] < bestGoalCost) bestGoalCost = routes.cost[goal], Progress();

  if (trace && frame % 20 == 0)
    std::fprintf(stderr, "t=%d at (%.2f,%.2f) a=%d goal %s cost %d w %d bullets %d\n", now, PlayerX(),
                 PlayerY(), +player->angle, AtTile(goal).c_str(), routes.cost[goal], +gamestate.weaponinhand,
                 +gamestate.bullets);

  if (here == goal) {
    if (useSwitch) UseToward(useSwitch->wall);
    // On the item's tile: walk to its middle, where it is in reach.
    if (goal == itemGoal) {
      const double dx = TileX(here) + 0.5 - PlayerX(), dy = TileY(here) + 0.5 - PlayerY();
      Steer(AngleTo(dx, dy), std::hypot(dx, dy) > 0.1, 3);
    }
    // On a monster's tile or an item that stays: nothing more to do here.
    return true;
  }
  std::vector<int> path = routes.PathTo(goal);
  if (path.empty()) return true;

  // A lift's wall on the way: throw its switch first (the errand lasts until the wall has moved
  // off), then wait for the wall to move.
  if (const int lift = LiftOf(path.front()); lift >= 0 && tilemap[TileX(path.front())][TileY(path.front())])
    liftErrand = lift, liftErrandSince = now;
  if (liftErrand >= 0) {
    const int marker = facts.lifts[static_cast<size_t>(liftErrand)].marker;
    if (!tilemap[TileX(marker)][TileY(marker)] || now - liftErrandSince > 30 * kTicsPerSecond)
      liftErrand = -1;
  }
  if (const int lift = liftErrand; lift >= 0) {
    if (pwallstate) return true;
    const Switch* nearest = nullptr;
    for (const Switch& sw : facts.lifts[static_cast<size_t>(lift)].switches)
      if (routes.cost[sw.stand] >= 0 && (!nearest || routes.cost[sw.stand] < routes.cost[nearest->stand]))
        nearest = &sw;
    if (!nearest) return true;
    if (nearest->stand == here) {
      UseToward(nearest->wall);
      return true;
    }
    path = routes.PathTo(nearest->stand);
    if (path.empty()) return true;
  }

  // Something in the way on the next step: a monster it bumps into is fought.
  const int next = path.front();
  const actorat_t there = actorat[TileX(next)][TileY(next)];
  if (IsActorRef(there)) {
    objstruct* ob = ActorRef(there);
    if (Alive(ob) && ignoreUntil[SlotOf(ob)] <= now) {
      Sighting s{ob, DistanceTo(ob), true, true};
      if (FightWith(s)) return true;
    }
  }

  // Pressed against something for a while: back off and step aside.
  if (now < unstickUntil) {
    Hold(dirscan[di_south], true);
    Hold(buttonscan[BUTTON_STRAFE], false);
    Hold(Bound(BUTTON_STRAFELEFT, 0), unstickDir == 0);
    Hold(Bound(BUTTON_STRAFERIGHT, 0), unstickDir == 1);
    return true;
  }
  if (now - stillSince > 2 * kTicsPerSecond && now - unstickUntil > 2 * kTicsPerSecond && !pwallstate) {
    unstickUntil = now + 20;
    unstickDir = (frame / 7) % 2;
    return true;
  }
  FollowPath(path);
  if (trace && frame % 20 == 0)
    std::fprintf(stderr, "  next %s actorat %lx tile %x fwd %d pw %d\n", AtTile(next).c_str(),
                 static_cast<unsigned long>(there), tilemap[TileX(next)][TileY(next)],
                 +Keyboard[dirscan[di_north]], +pwallstate);
  return true;
}

}  // namespace

namespace autoplayer {

void PushKey(int scan, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = static_cast<SDLKey>(scan);
  SDL_PushEvent(&event);
}

void StartLevel(const AutoPlayOptions& chosen) {
  options = chosen;
  ReadLevelFacts();
  frame = 0;
  lastProgress = 0;
  bestGoalCost = -1;
  goalTile = -1;
  approached = nullptr;
  approachUntil = 0;
  startKillsTotal = gamestate.killstotal, bestNetKills = gamestate.kills, lastItems = gamestate.itemsfound;
  visited.fill(false);
  std::fill(ignoreUntil.begin(), ignoreUntil.end(), 0);
  itemIgnoredUntil.fill(0);
  itemTile = -1;
  std::fill(fights.begin(), fights.end(), Fight{});
  switchWanted = -1;
  stillX = stillY = 0;
  stillSince = unstickUntil = 0;
}

void ActorsMoved() {
  std::fill(ignoreUntil.begin(), ignoreUntil.end(), 0);
  std::fill(fights.begin(), fights.end(), Fight{});
  approached = nullptr;
  approachUntil = 0;
}

bool Think(std::string& cause) {
  const bool goOn = Decide(cause);
  if (!goOn) ReleaseAll();
  CommitKeys();
  return goOn;
}

void ReleaseKeys() {
  ReleaseAll();
  CommitKeys();
  // Keys let go of after the last frame would otherwise reach whatever reads input next.
  for (int scan = 1; scan < NUMKEYS; ++scan)
    if (managed[static_cast<size_t>(scan)]) Keyboard[scan] = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_EVENTMASK(SDL_KEYDOWN) | SDL_EVENTMASK(SDL_KEYUP)) > 0) {
  }
}

}  // namespace autoplayer
