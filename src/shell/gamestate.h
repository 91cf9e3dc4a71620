// The game state record: the player's progress that survives from level to level and into a
// saved game, the per-level statistics, the play-state codes, and the resets of the record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Stored byte for byte in saved games: the order and the widths are part of that file format.
#pragma pack(push, 1)
struct gametype {
  std::int16_t difficulty;  // 0 baby, 1 easy, 2 normal, 3 hard
  std::int16_t mapnum;      // map within the episode, 0 to 10
  std::int32_t startscore;
  std::int32_t score;
  std::int32_t nextlifescore;
  std::int16_t lives;  // negative: the game is over
  std::int16_t health;
  std::int16_t armor;
  std::int16_t bullets;
  std::int16_t maxbullets;
  std::int16_t shells;
  std::int16_t maxshells;
  std::int16_t rockets;
  std::int16_t maxrockets;
  std::int16_t cells;
  std::int16_t maxcells;
  std::int16_t keys;           // bit n: key n held
  std::int32_t weaponsowned;   // bit n: weapon n owned
  std::int32_t weaponinhand;   // -1 while the death sequence runs
  std::int32_t pendingweapon;  // weapon a running switch is committed to
  std::int32_t selectedweapon;
  std::uint8_t weaponswitch;
  std::uint8_t weaponlowering;
  std::int16_t weaponheight;  // 0 up to 200 out of sight
  std::uint8_t berserk;
  std::uint8_t invisibilityshown;
  std::uint8_t godmode;
  std::uint8_t invulnerable;
  std::uint8_t visor;
  std::uint8_t biosuit;
  std::uint8_t invisible;
  std::int32_t invulnerabletics;
  std::int32_t berserktics;  // tics since berserk was taken
  std::int32_t visortics;
  std::int32_t biosuittics;
  std::int32_t invisibletics;
  std::int16_t faceindex;
  std::int16_t attackstep;
  std::int16_t attackdelay;
  std::int16_t weaponpic;
  std::int16_t episode;  // 0 to 3
  std::int16_t secretsfound;
  std::int16_t itemsfound;
  std::int16_t kills;
  std::int16_t secretstotal;
  std::int16_t itemstotal;
  std::int16_t killstotal;
  std::int32_t leveltics;
  std::int32_t bossdeathx;
  std::int32_t bossdeathy;
  std::uint8_t victory;  // reserved, always 0
  char message[48];      // NUL-terminated on-screen message
  std::int16_t boby;
  std::int16_t bobx;
  std::int16_t bobxdir;  // 2 while bobx falls
  std::int16_t bobydir;
  std::int16_t skullcount;
};

// One record per map index 0 to 9 of the current episode.
struct LRstruct {
  std::int32_t kill;  // percentages
  std::int32_t secret;
  std::int32_t item;
  std::int32_t time;  // seconds
};
#pragma pack(pop)

static_assert(sizeof(gametype) == 180);
static_assert(offsetof(gametype, weaponsowned) == 40);
static_assert(offsetof(gametype, invulnerabletics) == 67);
static_assert(offsetof(gametype, episode) == 95);
static_assert(offsetof(gametype, message) == 122);
static_assert(offsetof(gametype, skullcount) == 178);
static_assert(sizeof(LRstruct) == 16);

// Why the play loop ended.
enum playstatecode : std::int32_t {
  ps_playing = 0,
  ps_completed = 1,
  ps_died = 2,
  ps_warped = 3,
  ps_victorious = 6,
  ps_abort = 7,
  ps_secretlevel = 9,
};

// Weapon numbers: the bit numbers of weaponsowned.
enum weapontype : std::int32_t {
  wp_fists = 0,
  wp_chainsaw = 1,
  wp_pistol = 2,
  wp_shotgun = 3,
  wp_twinbore = 4,
  wp_chaingun = 5,
  wp_rocketlauncher = 6,
  wp_plasmagun = 7,
  wp_novacannon = 8,
  wp_special = 9,
};

inline constexpr int NUMEPISODES = 4;
inline constexpr int MAPSPEREPISODE = 10;
inline constexpr int SECRETMAP = 9;       // map index of every episode's secret level
inline constexpr int SPECIALEPISODE = 3;  // the special level is map index 10 of this episode
inline constexpr int SPECIALMAP = 10;

extern gametype gamestate;
extern playstatecode playstate;
extern bool startgame;   // a new game was started from the control panel
extern bool loadedgame;  // a game was just loaded
extern bool ingame;      // the play loop is running
extern bool fizzlein;    // the next view appears with the fizzle effect
extern char lastsavedgame[16];
extern std::int32_t lastlives;
extern std::array<LRstruct, MAPSPEREPISODE> LevelRatios;

// Where play goes on after each episode's secret level.
inline constexpr std::array<std::int16_t, NUMEPISODES> ElevatorBackTo = {2, 4, 8, 4};

void NewGame(int difficulty, int episode);
void ResetLevelRatios();

// The resets of the record at the game loop's moments.
void RestartLevelReset();                 // a level restarted after a death, no save loaded
void LevelStartReset(bool specialLevel);  // every level start that is not a load
void LevelCompletedReset();               // after the statistics of a completed level
void WarpReset();                         // a level warp

// The map index that follows a completed level: the secret level leads back to the episode's
// ElevatorBackTo, a secret exit leads to the secret level, any other exit to the next map.
// A normal exit from the special level has no next map: it returns -1 and the game is won.
int NextMapAfterExit(int mapnum, int episode, bool secretExit);

// Why a game state read from a file cannot be played (a level, difficulty, weapon or attack step
// outside the game's tables); empty when it can.
std::string CheckGameState(const gametype& g);
