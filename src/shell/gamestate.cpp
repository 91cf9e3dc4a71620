/*
 * Fills and clears the global game record at the moments play changes: a new game, a restart after
 * a death, a level start, a completed level, a warp. Each reset writes only its own fields, so
 * what it leaves out carries over to the next level. Two functions change nothing: one works out
 * which map follows an exit, the other checks a record's numbers against the game's tables.
 */
#include "shell/gamestate.h"

#include <cstring>

#include "player/weapons.h"
#include "shell/demo.h"

gametype gamestate;
playstatecode playstate;
bool startgame;
bool loadedgame;
bool ingame;
bool fizzlein;
char lastsavedgame[16];
std::int32_t lastlives;
std::array<LRstruct, MAPSPEREPISODE> LevelRatios;

namespace {
void StartingLoadout() {
  gamestate.health = 100;
  gamestate.armor = 0;
  gamestate.weaponsowned = (1 << wp_fists) | (1 << wp_pistol);
  gamestate.weaponinhand = gamestate.pendingweapon = gamestate.selectedweapon = wp_pistol;
  gamestate.bullets = 10;
  gamestate.maxbullets = 200;
  gamestate.shells = 0;
  gamestate.maxshells = 50;
  gamestate.rockets = 0;
  gamestate.maxrockets = 50;
  gamestate.cells = 0;
  gamestate.maxcells = 300;
}

void EndPowerUps() {
  gamestate.berserk = gamestate.invulnerable = gamestate.visor = 0;
  gamestate.biosuit = gamestate.invisible = 0;
  gamestate.invulnerabletics = gamestate.berserktics = gamestate.visortics = 0;
  gamestate.biosuittics = gamestate.invisibletics = 0;
}
}  // namespace

void NewGame(int difficulty, int episode) {
  EndDemoRecording();  // the game being recorded is over
  lastsavedgame[0] = '\0';
  // Zeroes mapnum, score and the power-ups too, so a new game begins on map 0. The assignments
  // below must come after it.
  std::memset(&gamestate, 0, sizeof gamestate);
  gamestate.difficulty = static_cast<std::int16_t>(difficulty);
  gamestate.episode = static_cast<std::int16_t>(episode);
  StartingLoadout();
  // The pistol rises into view when play begins.
  gamestate.weaponheight = 200;
  gamestate.weaponswitch = 1;
  gamestate.lives = 3;
  gamestate.nextlifescore = 40000;
  ResetLevelRatios();
  startgame = true;
}

void ResetLevelRatios() { LevelRatios.fill(LRstruct{}); }

// Score, lives and mapnum are not touched here.
void RestartLevelReset() {
  StartingLoadout();
  gamestate.keys = 0;
  gamestate.weaponpic = gamestate.attackdelay = gamestate.attackstep = 0;
  EndPowerUps();
  gamestate.godmode = 0;
}

void LevelStartReset(bool specialLevel) {
  gamestate.itemsfound = gamestate.kills = gamestate.secretsfound = 0;
  gamestate.secretstotal = gamestate.itemstotal = gamestate.killstotal = 0;
  gamestate.leveltics = 0;
  // Health, armor and the ammunition maximums stay as they were; only weapons and ammunition are
  // taken away.
  if (specialLevel) {
    gamestate.weaponsowned = 1 << wp_special;
    gamestate.pendingweapon = gamestate.weaponinhand = gamestate.selectedweapon = wp_special;
    gamestate.bullets = gamestate.shells = gamestate.rockets = gamestate.cells = 0;
  }
}

// Unlike WarpReset this leaves godmode on.
void LevelCompletedReset() {
  EndPowerUps();
  gamestate.attackstep = 0;
  gamestate.weaponpic = 0;
  gamestate.startscore = gamestate.score;
}

void WarpReset() {
  EndPowerUps();
  gamestate.godmode = 0;
}

int NextMapAfterExit(int mapnum, int episode, bool secretExit) {
  // Tested first, so either exit of the secret level leads back: in episode 1, map 9 gives 4.
  if (mapnum == SECRETMAP) return ElevatorBackTo[episode];
  if (secretExit) return SECRETMAP;
  if (mapnum >= SPECIALMAP) return -1;
  return mapnum + 1;
}

std::string CheckGameState(const gametype& g) {
  if (g.difficulty < 0 || g.difficulty > 3) return "difficulty outside 0 to 3";
  if (g.episode < 0 || g.episode >= NUMEPISODES) return "episode outside the episodes";
  const bool special = g.episode == SPECIALEPISODE && g.mapnum == SPECIALMAP;
  if (g.mapnum < 0 || (g.mapnum >= MAPSPEREPISODE && !special)) return "map outside the episode";
  // -1 is allowed because weaponinhand holds it during the death sequence.
  auto weapon = [](std::int32_t w) { return w >= -1 && w < NUMWEAPONS; };
  if (!weapon(g.weaponinhand) || !weapon(g.pendingweapon) || !weapon(g.selectedweapon))
    return "weapon number outside the weapons";
  if (g.attackstep < 0 || g.attackstep >= MAXATTACKSTEPS) return "attack step outside its table";
  return {};
}
