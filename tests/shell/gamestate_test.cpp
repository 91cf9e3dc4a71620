/*
 * Pins the memory layout of gametype and checks which fields each game-state reset changes and
 * which it leaves alone. The layout test works on the type alone; the reset tests put marker
 * values into the global gamestate, call one function and read the fields back. Fields are passed
 * with a unary plus because EXPECT_EQ takes its arguments by reference, and the plus hands it a
 * promoted copy instead of a field that may sit at an unaligned offset. The last test walks a
 * table of level exits.
 */
#include "shell/gamestate.h"

#include <cstring>

#include "support/fixtures.h"

namespace {
struct FieldLayout {
  const char* name;
  std::size_t offset;
  std::size_t size;
  std::size_t expectedOffset;
  std::size_t expectedSize;
};

#define FIELD(field, offset, size) \
  { #field, offsetof(gametype, field), sizeof(gametype::field), offset, size }

TEST(GameStateLayout, EveryFieldSitsAtItsSavedGameOffset) {
  const FieldLayout fields[] = {
      FIELD(difficulty, 0, 2),      FIELD(mapnum, 2, 2),
      FIELD(startscore, 4, 4),      FIELD(score, 8, 4),
      FIELD(nextlifescore, 12, 4),  FIELD(lives, 16, 2),
      FIELD(health, 18, 2),         FIELD(armor, 20, 2),
      FIELD(bullets, 22, 2),        FIELD(maxbullets, 24, 2),
      FIELD(shells, 26, 2),         FIELD(maxshells, 28, 2),
      FIELD(rockets, 30, 2),        FIELD(maxrockets, 32, 2),
      FIELD(cells, 34, 2),          FIELD(maxcells, 36, 2),
      FIELD(keys, 38, 2),           FIELD(weaponsowned, 40, 4),
      FIELD(weaponinhand, 44, 4),   FIELD(pendingweapon, 48, 4),
      FIELD(selectedweapon, 52, 4), FIELD(weaponswitch, 56, 1),
      FIELD(weaponlowering, 57, 1), FIELD(weaponheight, 58, 2),
      FIELD(berserk, 60, 1),        FIELD(invisibilityshown, 61, 1),
      FIELD(godmode, 62, 1),        FIELD(invulnerable, 63, 1),
      FIELD(visor, 64, 1),          FIELD(biosuit, 65, 1),
      FIELD(invisible, 66, 1),      FIELD(invulnerabletics, 67, 4),
      FIELD(berserktics, 71, 4),    FIELD(visortics, 75, 4),
      FIELD(biosuittics, 79, 4),    FIELD(invisibletics, 83, 4),
      FIELD(faceindex, 87, 2),      FIELD(attackstep, 89, 2),
      FIELD(attackdelay, 91, 2),    FIELD(weaponpic, 93, 2),
      FIELD(episode, 95, 2),        FIELD(secretsfound, 97, 2),
      FIELD(itemsfound, 99, 2),     FIELD(kills, 101, 2),
      FIELD(secretstotal, 103, 2),  FIELD(itemstotal, 105, 2),
      FIELD(killstotal, 107, 2),    FIELD(leveltics, 109, 4),
      FIELD(bossdeathx, 113, 4),    FIELD(bossdeathy, 117, 4),
      FIELD(victory, 121, 1),       FIELD(message, 122, 48),
      FIELD(boby, 170, 2),          FIELD(bobx, 172, 2),
      FIELD(bobxdir, 174, 2),       FIELD(bobydir, 176, 2),
      FIELD(skullcount, 178, 2),
  };
  // The offset one past the previous field. It starts at 0, so the first field must open the
  // struct, and since the table is in memory order, an omitted or swapped row shows up as a gap.
  std::size_t end = 0;
  for (const FieldLayout& f : fields) {
    EXPECT_EQ(f.offset, f.expectedOffset) << f.name;
    EXPECT_EQ(f.size, f.expectedSize) << f.name;
    // Example: invisible is one byte at 66, so the four-byte invulnerabletics must start at 67,
    // where normal alignment would move it to 68 and shift the fields after it.
    EXPECT_EQ(f.offset, end) << f.name << " must follow the previous field without a gap";
    end = f.offset + f.size;
  }
  // Rules out padding at the tail and a field added at the end without a row: skullcount at 178
  // with 2 bytes gives 180.
  EXPECT_EQ(end, sizeof(gametype));
  EXPECT_EQ(sizeof(gametype), 180u);
  EXPECT_EQ(sizeof LevelRatios, 160u);
}
#undef FIELD

class GameStateTest : public EngineTest {};

TEST_F(GameStateTest, NewGameStartsWithThePistolRisingOnTheFirstMap) {
  // Fills each byte with a nonzero pattern, so that a field NewGame leaves alone reads as garbage
  // and not as a zero that happens to be right.
  std::memset(&gamestate, 0x5a, sizeof gamestate);
  LevelRatios[9].time = 77;
  std::strcpy(lastsavedgame, "savegam3.kzt");
  startgame = false;

  NewGame(2, 3);

  EXPECT_EQ(+gamestate.difficulty, 2);
  EXPECT_EQ(+gamestate.episode, 3);
  EXPECT_EQ(+gamestate.mapnum, 0);
  EXPECT_EQ(+gamestate.lives, 3);
  EXPECT_EQ(+gamestate.health, 100);
  EXPECT_EQ(+gamestate.armor, 0);
  EXPECT_EQ(+gamestate.bullets, 10);
  EXPECT_EQ(+gamestate.maxbullets, 200);
  EXPECT_EQ(+gamestate.maxshells, 50);
  EXPECT_EQ(+gamestate.maxrockets, 50);
  EXPECT_EQ(+gamestate.maxcells, 300);
  // A bit set: 5 is bits 0 and 2, the 511 used below is bits 0 to 8, and 512 is bit 9 alone.
  EXPECT_EQ(+gamestate.weaponsowned, 5);
  EXPECT_EQ(+gamestate.weaponinhand, wp_pistol);
  EXPECT_EQ(+gamestate.pendingweapon, wp_pistol);
  EXPECT_EQ(+gamestate.selectedweapon, wp_pistol);
  EXPECT_EQ(+gamestate.weaponheight, 200);
  EXPECT_EQ(+gamestate.weaponswitch, 1);
  EXPECT_EQ(+gamestate.nextlifescore, 40000);
  EXPECT_EQ(+gamestate.score, 0);
  EXPECT_EQ(+gamestate.skullcount, 0);
  EXPECT_STREQ(gamestate.message, "");
  EXPECT_EQ(LevelRatios[9].time, 0);
  EXPECT_STREQ(lastsavedgame, "");
  EXPECT_TRUE(startgame);
}

TEST_F(GameStateTest, ResetsClearTheirOwnFieldsAndKeepTheRest) {
  NewGame(1, 0);
  const auto powerUps = [] {
    gamestate.berserk = gamestate.godmode = gamestate.invulnerable = 1;
    gamestate.visor = gamestate.biosuit = gamestate.invisible = 1;
    gamestate.invulnerabletics = gamestate.berserktics = gamestate.visortics = 50;
    gamestate.biosuittics = gamestate.invisibletics = 50;
  };
  // Leaves godmode out because the resets differ on it: restart and warp clear it, completing a
  // level keeps it. It is checked separately each time.
  const auto powerUpsOff = [] {
    return !gamestate.berserk && !gamestate.invulnerable && !gamestate.visor && !gamestate.biosuit &&
           !gamestate.invisible && !gamestate.invulnerabletics && !gamestate.berserktics &&
           !gamestate.visortics && !gamestate.biosuittics && !gamestate.invisibletics;
  };

  // Restart after a death: the starting loadout, no keys, no power-ups, god mode off.
  powerUps();
  gamestate.health = 3;
  gamestate.weaponsowned = 511;
  gamestate.weaponinhand = -1;
  gamestate.shells = 40;
  gamestate.maxbullets = 400;
  gamestate.keys = 7;
  gamestate.attackstep = 2;
  gamestate.score = 1234;
  gamestate.lives = 1;
  RestartLevelReset();
  EXPECT_TRUE(powerUpsOff());
  EXPECT_EQ(+gamestate.godmode, 0);
  EXPECT_EQ(+gamestate.health, 100);
  EXPECT_EQ(+gamestate.weaponsowned, 5);
  EXPECT_EQ(+gamestate.weaponinhand, wp_pistol);
  EXPECT_EQ(+gamestate.shells, 0);
  EXPECT_EQ(+gamestate.maxbullets, 200);
  EXPECT_EQ(+gamestate.keys, 0);
  EXPECT_EQ(+gamestate.attackstep, 0);
  EXPECT_EQ(+gamestate.score, 1234);
  EXPECT_EQ(+gamestate.lives, 1);

  // Level completed: power-ups end, god mode and the arsenal stay, the score is banked.
  powerUps();
  // The restart cut the weapons to 5, so the full set is given again. The warp and the ordinary
  // level start further down must still find 511.
  gamestate.weaponsowned = 511;
  gamestate.weaponpic = 3;
  gamestate.score = 5000;
  LevelCompletedReset();
  EXPECT_TRUE(powerUpsOff());
  EXPECT_EQ(+gamestate.godmode, 1);
  EXPECT_EQ(+gamestate.weaponsowned, 511);
  EXPECT_EQ(+gamestate.weaponpic, 0);
  EXPECT_EQ(+gamestate.startscore, 5000);

  // Warp: power-ups and god mode end.
  powerUps();
  WarpReset();
  EXPECT_TRUE(powerUpsOff());
  EXPECT_EQ(+gamestate.godmode, 0);
  EXPECT_EQ(+gamestate.weaponsowned, 511);

  // Level start: the statistics of the level; the special level keeps only its own weapon.
  gamestate.kills = gamestate.killstotal = gamestate.itemsfound = gamestate.itemstotal = 4;
  gamestate.secretsfound = gamestate.secretstotal = 4;
  gamestate.leveltics = 700;
  gamestate.bullets = gamestate.cells = 9;
  LevelStartReset(false);
  // One sum can stand for all seven counters because each was set to a positive number before the
  // call.
  EXPECT_EQ(+gamestate.kills + gamestate.killstotal + gamestate.itemsfound + gamestate.itemstotal +
                gamestate.secretsfound + gamestate.secretstotal + gamestate.leveltics,
            0);
  EXPECT_EQ(+gamestate.weaponsowned, 511);
  EXPECT_EQ(+gamestate.bullets, 9);
  // The same call with the special-level flag: the 9 bullets that the ordinary start kept must now
  // be gone too.
  LevelStartReset(true);
  EXPECT_EQ(+gamestate.weaponsowned, 512);
  EXPECT_EQ(+gamestate.weaponinhand, wp_special);
  EXPECT_EQ(+gamestate.pendingweapon, wp_special);
  EXPECT_EQ(+gamestate.selectedweapon, wp_special);
  EXPECT_EQ(+gamestate.bullets + gamestate.shells + gamestate.rockets + gamestate.cells, 0);
}

TEST(LevelProgression, ExitsLeadToTheNextSecretOrReturnMap) {
  struct Case {
    int mapnum, episode;
    bool secret;
    int next;
  };
  // In these rows a secret exit leads to map 9, except on map 9 itself, where the flag makes no
  // difference and the episode picks the return map: 2, 4, 8 or 4. An ordinary exit adds one, so 8
  // gives 9; map 10 gives -1, no next map.
  const Case cases[] = {
      {0, 0, false, 1}, {1, 0, true, 9},  {9, 0, false, 2},   {9, 0, true, 2},
      {9, 1, false, 4}, {9, 2, false, 8}, {9, 3, false, 4},   {8, 2, false, 9},
      {4, 3, true, 9},  {10, 3, true, 9}, {10, 3, false, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NextMapAfterExit(c.mapnum, c.episode, c.secret), c.next)
        << "map " << c.mapnum << " episode " << c.episode << (c.secret ? " secret" : "");
}
}  // namespace
