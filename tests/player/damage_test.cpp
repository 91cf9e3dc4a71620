/*
 * Checks how a hit travels from TakeDamage into health, armour, the red palette and the pain face,
 * and how nukage and lava floors produce such hits. The first tests call the functions directly;
 * the floor tests count tics on a small map, and the last ones run the play loop itself and look
 * at the palette. gamestate, playstate, damagecount and ouchcount are globals that outlast a test,
 * so fixtures and table loops reset what the next run would inherit.
 */
#include "player/damage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/frametics.h"
#include "player/statusbar.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "support/sound_log.h"
#include "support/world_scenario.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "view/palshift.h"
#include "world/actors.h"

namespace {

class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGame(2, 0);
    startgame = false;
    playstate = ps_playing;
    ClearPaletteShifts();
    ouchcount = 0;
    // The attackers are locals of the tests, so a pointer kept from an earlier test would dangle.
    killerobj = LastAttacker = nullptr;
  }
  void TearDown() override { playstate = ps_playing; }
};

TEST_F(DamageTest, ArmourAndDifficultyShapeTheHit) {
  // Worked through for the last row: a third of 100 is 33, taken twice makes 66 and leaves 134;
  // the armour loses 50 + 2 and ends at 148. In the quarter row 30 / 4 rounds down to 7.
  const struct {
    int difficulty, health, armor, points, healthAfter, armorAfter;
  } cases[] = {
      {2, 100, 50, 30, 80, 33},  // a third twice, armour loses half and 2
      {2, 100, 0, 30, 70, 0},
      {0, 100, 0, 30, 93, 0},  // the easiest takes a quarter
      {2, 100, 50, 3, 98, 47},
      {2, 100, 50, 1, 100, 48},  // too little for a third, the armour still wears
      {2, 100, 1, 40, 74, 0},    // the armour wears to 0 and no further
      {2, 10, 20, 40, 0, 0},     // the second third is not taken once health is gone
      {2, 200, 200, 100, 134, 148},
  };
  for (const auto& c : cases) {
    SetUp();
    gamestate.difficulty = static_cast<std::int16_t>(c.difficulty);
    gamestate.health = static_cast<std::int16_t>(c.health);
    gamestate.armor = static_cast<std::int16_t>(c.armor);
    TakeDamage(c.points, nullptr);
    EXPECT_EQ(gamestate.health, c.healthAfter) << c.points << " on " << c.health << "/" << c.armor;
    EXPECT_EQ(gamestate.armor, c.armorAfter) << c.points << " on " << c.health << "/" << c.armor;
  }
}

TEST_F(DamageTest, AHitSoundsFlashesAndShowsPainFromTwentyPoints) {
  objstruct attacker{};
  SoundLog sounds;
  TakeDamage(19, &attacker);
  EXPECT_EQ(LastAttacker, &attacker);
  EXPECT_EQ(damagecount, 19);
  EXPECT_EQ(ouchcount, 0);
  ASSERT_EQ(sounds.played().size(), 1u);
  EXPECT_EQ(sounds.played()[0], SND_PLAYER_PAIN);
  TakeDamage(20, nullptr);
  EXPECT_EQ(LastAttacker, nullptr);
  // The points add up over hits, 19 + 20, while the attacker is replaced even by null.
  EXPECT_EQ(damagecount, 39);
  EXPECT_EQ(ouchcount, 70);
  EXPECT_EQ(playstate, ps_playing);
  EXPECT_EQ(killerobj, nullptr);
}

TEST_F(DamageTest, GodModeAndInvulnerabilityTakeNothing) {
  objstruct attacker{};
  for (const bool god : {true, false}) {
    SetUp();
    (god ? gamestate.godmode : gamestate.invulnerable) = 1;
    SoundLog sounds;
    TakeDamage(500, &attacker);
    EXPECT_EQ(gamestate.health, 100);
    EXPECT_EQ(playstate, ps_playing);
    EXPECT_EQ(damagecount, 0);
    EXPECT_EQ(ouchcount, 0);
    EXPECT_TRUE(sounds.played().empty());
    EXPECT_EQ(LastAttacker, &attacker) << "the attacker is remembered all the same";
  }
}

TEST_F(DamageTest, AFatalHitEndsTheLevelWithTheKillerAndNoPainFace) {
  objstruct attacker{};
  gamestate.health = 15;
  // 25 points would be enough for the pain face, but death takes precedence. damagecount keeps the
  // full 25, not the 15 health that was left.
  TakeDamage(25, &attacker);
  EXPECT_EQ(gamestate.health, 0);
  EXPECT_EQ(playstate, ps_died);
  EXPECT_EQ(killerobj, &attacker);
  EXPECT_EQ(ouchcount, 0);
  EXPECT_EQ(damagecount, 25);

  // A hit far beyond the 16-bit range still kills rather than wrapping round.
  SetUp();
  TakeDamage(70000, nullptr);
  EXPECT_EQ(gamestate.health, 0);
  EXPECT_EQ(playstate, ps_died);
}

TEST_F(DamageTest, HealthAndArmourGiftsStopAtTheirCaps) {
  // HealSelf's cap also pulls down: 150 ends at 100. A caller that must not lower health has to
  // check before calling it.
  const struct {
    void (*give)(int);
    std::int16_t gametype::*field;
    int before, points, after;
  } cases[] = {
      {HealSelf, &gametype::health, 99, 10, 100},    {HealSelf, &gametype::health, 150, 10, 100},
      {HealSelf, &gametype::health, 50, 25, 75},     {HealBonus, &gametype::health, 199, 1, 200},
      {HealBonus, &gametype::health, 100, 199, 200}, {HealBonus, &gametype::health, 100, 1, 101},
      {GiveArmor, &gametype::armor, 50, 100, 100},   {GiveArmor, &gametype::armor, 0, 30, 30},
      {ArmorBonus, &gametype::armor, 199, 1, 200},   {ArmorBonus, &gametype::armor, 100, 200, 200},
  };
  for (const auto& c : cases) {
    gamestate.*c.field = static_cast<std::int16_t>(c.before);
    c.give(c.points);
    EXPECT_EQ(gamestate.*c.field, c.after) << c.before << " + " << c.points;
  }
}

class FloorTest : public WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    LoadMap({
        "#####",
        "#.>.#",
        "#####",
    });
    nukagecount = lavacount = 0;
    ouchcount = 0;
    ClearPaletteShifts();
  }
  // Changes only the tile under the player, so it has to be called again if the player moves to
  // another tile.
  void Floor(int texture) {
    MapSpot(player->tilex, player->tiley, 2) = static_cast<std::uint16_t>(0x300 | texture);
  }
  // Runs the floors for frames of one tic each; returns the health lost.
  int Stand(int frames) {
    const int before = gamestate.health;
    tics = 1;
    for (int i = 0; i < frames; ++i) DamageableFloors();
    return before - gamestate.health;
  }
};

TEST_F(FloorTest, NukageHurtsOnceASecondAndLavaTwiceBySkill) {
  // Nukage strikes on the 70th tic and lava on the 35th, with 12 points at skill 2 and 16 at skill
  // 3; 140 tics of nukage at skill 3 therefore cost 2 * 16 = 32.
  const struct {
    int texture, difficulty, frames, lost;
  } cases[] = {
      {NUKAGEFLOOR, 2, 69, 0}, {NUKAGEFLOOR, 2, 70, 12}, {NUKAGEFLOOR, 3, 140, 32},
      {NUKAGEFLOOR, 0, 70, 1}, {LAVAFLOOR, 1, 34, 0},    {LAVAFLOOR, 1, 35, 8},
      {LAVAFLOOR, 1, 70, 16},  {LAVAFLOOR, 2, 35, 12},   {0, 3, 140, 0},
  };
  for (const auto& c : cases) {
    // Without this the 69 tics of the first row would make the second strike on its first frame.
    nukagecount = lavacount = 0;
    gamestate.health = 100;
    gamestate.difficulty = static_cast<std::int16_t>(c.difficulty);
    Floor(c.texture);
    EXPECT_EQ(Stand(c.frames), c.lost) << c.texture << " skill " << c.difficulty << " for " << c.frames;
  }
}

TEST_F(FloorTest, TheBiosuitProtectsWhileTheCounterRunsOn) {
  Floor(LAVAFLOOR);
  gamestate.difficulty = 2;
  gamestate.biosuit = 1;
  EXPECT_EQ(Stand(34), 0);
  EXPECT_EQ(lavacount, 34);
  EXPECT_EQ(Stand(1), 0);
  EXPECT_EQ(lavacount, 0);  // the check came and went under the suit
  EXPECT_EQ(Stand(34), 0);
  gamestate.biosuit = 0;
  EXPECT_EQ(Stand(1), 12) << "the hit comes at once when the suit runs out";
}

TEST_F(FloorTest, TheLavaBurnsThroughThePlayLoop) {
  Floor(LAVAFLOOR);
  Play(71);                                  // every frame of the virtual clock covers one tic
  EXPECT_EQ(gamestate.health, 100 - 2 * 8);  // twice 8 on the easy skill
  EXPECT_GT(damagecount, 0);
}

}  // namespace

namespace {

// A hit in the middle of play: the next frame's palette is red by the size of the hit and the face
// shows pain; both wear off frame by frame (every frame of the virtual clock covers one tic).
class HitInPlayTest : public FloorTest {
 protected:
  // The hook is a plain function without arguments, so its state is static and a test using it
  // must reset it first.
  static inline int frame = 0;
  static inline std::vector<std::string> seen;  // after each frame: the palette, and the pain face
  static void AfterFrame() {
    frame += 1;
    // Struck after the frame was drawn: seen[2] has the pain face already but still the plain
    // palette, and the red appears in seen[3].
    if (frame == 3) TakeDamage(30, nullptr);
    SDL_Color current[256];
    VL_GetPalette(current);
    std::string what = "plain";
    for (int level = 1; level <= NUMREDSHIFTS; ++level)
      if (std::memcmp(current, redshifts[level - 1].data(), sizeof current) == 0)
        what = "r" + std::to_string(level);
    seen.push_back(what + (FacePicture() >= OUCHFACEPIC ? " ouch" : ""));
    if (frame >= 80) startgame = true;
  }
};

TEST_F(HitInPlayTest, TheScreenTurnsRedAndTheFaceShowsPain) {
  InitRedShifts();
  VL_SetPalette(gamepal.data(), false);
  gamestate.difficulty = 2;
  frame = 0;
  seen.clear();
  SetPlayLoopFrameHook(AfterFrame);
  PlayLoop();
  startgame = false;
  ASSERT_EQ(seen.size(), 80u);
  // seen counts from 0. damagecount drops by one a frame from 30 in seen[3]; the levels fit a
  // tenth of it plus one, so 30 gives r4, 29 to 20 r3, 19 to 10 r2, and 0 the plain palette at
  // seen[33]. The face's 70 tics run from seen[2] to seen[71].
  const struct {
    int frame;
    const char* seen;
  } expected[] = {{1, "plain"},    {2, "plain ouch"}, {3, "r4 ouch"},     {4, "r3 ouch"},     {13, "r3 ouch"},
                  {14, "r2 ouch"}, {32, "r1 ouch"},   {33, "plain ouch"}, {71, "plain ouch"}, {72, "plain"}};
  for (const auto& e : expected) EXPECT_EQ(seen[e.frame], e.seen) << e.frame;
  EXPECT_EQ(gamestate.health, 70);
}

TEST_F(HitInPlayTest, AFatalBurnKeepsItsRedForTheDeathSequenceAndAnyOtherEndRestoresThePalette) {
  InitRedShifts();
  VL_SetPalette(gamepal.data(), false);
  gamestate.health = 5;
  Floor(LAVAFLOOR);
  Play(100);
  EXPECT_EQ(playstate, ps_died);
  EXPECT_TRUE(palshifted);
  SDL_Color current[256];
  VL_GetPalette(current);
  EXPECT_EQ(std::memcmp(current, redshifts[0].data(), sizeof current), 0);

  playstate = ps_playing;
  gamestate.health = 100;
  // The lava strikes at tic 35 and its tint has not worn off 5 frames later, so the loop itself
  // has to put the palette back.
  Play(40);  // the lava's red is showing when the loop ends
  EXPECT_FALSE(palshifted);
  VL_GetPalette(current);
  EXPECT_EQ(std::memcmp(current, gamepal.data(), sizeof current), 0);
}

}  // namespace
