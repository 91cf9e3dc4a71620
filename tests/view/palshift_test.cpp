/*
 * Follows the palette tints for damage, pick-ups, the biosuit and invulnerability through their
 * countdowns. A test starts a flash, which sets a global counter, and then calls Frame(), which
 * runs one palette update and names the tint by comparing the installed palette with the prepared
 * tables. The counters fall with the global tics, so the fixture clears them and sets tics to 1 to
 * make one frame one count.
 */
#include "view/palshift.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/frametics.h"
#include "shell/gamestate.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "view/refresh.h"

namespace {

bool Same(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The palette installed now, compared with a table row.
bool Installed(const PaletteTable& table) {
  SDL_Color current[256];
  VL_GetPalette(current);
  for (int i = 0; i < 256; ++i)
    if (!Same(current[i], table[i])) return false;
  return true;
}

class PaletteShiftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tint tables must be built before an update or a comparison reads them.
    InitRedShifts();
    NewGame(2, 0);
    startgame = false;
    // A faded screen holds the tints back, so the flag has to be down for Frame() to see one.
    screenfaded = false;
    VL_SetPalette(gamepal.data(), false);
    ClearPaletteShifts();
    tics = 1;
  }
  void TearDown() override { VL_SetPalette(gamepal.data(), false); }

  // Which tint the frame's update installs: 'r', 'w', 'g', 'i' (god) with its level, or "plain".
  std::string Frame() {
    UpdatePaletteShifts();
    // A level counts only when the flag and the palette agree; a tint installed without the flag,
    // or the flag set over the plain palette, ends as "?".
    for (int level = 1; level <= NUMREDSHIFTS; ++level)
      if (palshifted && Installed(redshifts[level - 1])) return "r" + std::to_string(level);
    for (int level = 1; level <= NUMWHITESHIFTS; ++level)
      if (palshifted && Installed(whiteshifts[level - 1])) return "w" + std::to_string(level);
    for (int level = 1; level <= NUMGREENSHIFTS; ++level)
      if (palshifted && Installed(greenshifts[level - 1])) return "g" + std::to_string(level);
    for (int level = 1; level <= NUMGODSHIFTS; ++level)
      if (palshifted && Installed(godshifts[level - 1])) return "i" + std::to_string(level);
    return !palshifted && Installed(gamepal) ? "plain" : "?";
  }
};

TEST_F(PaletteShiftTest, TintComponents) {
  // Level 1 of the red tint on white: red gains (256 - 255) / 8 = 0, green and blue lose 31.
  EXPECT_EQ(ShiftComponent(255, 256, 1, REDSTEPS), 255);
  // A component moves by (target - component) * level / steps, cut toward zero: (0 - 255) * 1 / 8
  // = -31, which leaves 224.
  EXPECT_EQ(ShiftComponent(255, 0, 1, REDSTEPS), 224);
  // Level 9 of the god tint passes its target and wraps round.
  EXPECT_EQ(ShiftComponent(128, 256, 9, GODSTEPS), 102);
  // 255 + 1 * 9 / 5 = 256, which a byte holds as 0; a component of 0 reaches 460, which wraps to
  // 204.
  EXPECT_EQ(ShiftComponent(255, 256, 9, GODSTEPS), 0);
  EXPECT_EQ(ShiftComponent(0, 256, 9, GODSTEPS), 204);
  // The deepest red stays within a byte.
  EXPECT_EQ(ShiftComponent(255, 256, 6, REDSTEPS), 255);
  EXPECT_EQ(ShiftComponent(0, 256, 6, REDSTEPS), 192);

  // The tables are built from the game palette, row level - 1 for each level.
  for (int i = 0; i < 256; ++i) {
    const SDL_Color& c = gamepal[i];
    ASSERT_TRUE(Same(redshifts[0][i], SDL_Color{ShiftComponent(c.r, 256, 1, 8), ShiftComponent(c.g, 0, 1, 8),
                                                ShiftComponent(c.b, 0, 1, 8), 0}));
    ASSERT_TRUE(
        Same(whiteshifts[2][i], SDL_Color{ShiftComponent(c.r, 256, 3, 20), ShiftComponent(c.g, 248, 3, 20),
                                          ShiftComponent(c.b, 0, 3, 20), 0}));
    ASSERT_TRUE(
        Same(greenshifts[1][i], SDL_Color{ShiftComponent(c.r, 0, 2, 20), ShiftComponent(c.g, 256, 2, 20),
                                          ShiftComponent(c.b, 0, 2, 20), 0}));
    ASSERT_TRUE(
        Same(godshifts[8][i], SDL_Color{ShiftComponent(c.r, 256, 9, 5), ShiftComponent(c.g, 256, 9, 5),
                                        ShiftComponent(c.b, 256, 9, 5), 0}));
  }
}

TEST_F(PaletteShiftTest, ABigHitIsDeepRedAndFadesALevelEveryTenTics) {
  // The level is count / 10 + 1, held to 6 at most: frame 51 has count 49 and shows level 5, frame
  // 91 has count 9 and shows level 1.
  StartDamageFlash(100);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 102; ++frame) shown.push_back(Frame());
  // Frame t shows the count 100 - t.
  for (int t = 0; t <= 50; ++t) EXPECT_EQ(shown[t], "r6") << t;
  EXPECT_EQ(shown[51], "r5");
  EXPECT_EQ(shown[60], "r5");
  EXPECT_EQ(shown[61], "r4");
  EXPECT_EQ(shown[90], "r2");
  EXPECT_EQ(shown[91], "r1");
  EXPECT_EQ(shown[99], "r1");
  EXPECT_EQ(shown[100], "plain");
  EXPECT_EQ(shown[101], "plain");
}

TEST_F(PaletteShiftTest, LongerFramesFadeFaster) {
  StartDamageFlash(30);
  // The level is chosen before the count drops by tics, so the counts shown are 30, 20, 10 and 0.
  tics = 10;
  EXPECT_EQ(Frame(), "r4");
  EXPECT_EQ(Frame(), "r3");
  EXPECT_EQ(Frame(), "r2");
  EXPECT_EQ(Frame(), "plain");
}

TEST_F(PaletteShiftTest, APickUpUnderRedShowsWhenTheRedHasGone) {
  StartDamageFlash(5);
  StartBonusFlash();
  std::vector<std::string> shown;
  for (int frame = 0; frame < 20; ++frame) shown.push_back(Frame());
  // The white count runs down unseen under the red. It starts at 18 and stands at 13 when the red
  // is gone; with 6 counts to a level that is level 3, then level 2 from 11 and level 1 from 5.
  const std::vector<std::string> expected = {"r1", "r1", "r1", "r1", "r1",    "w3",   "w3",
                                             "w2", "w2", "w2", "w2", "w2",    "w2",   "w1",
                                             "w1", "w1", "w1", "w1", "plain", "plain"};
  EXPECT_EQ(shown, expected);
}

TEST_F(PaletteShiftTest, BiosuitAndInvulnerabilityTints) {
  StartBiosuitFlash();
  EXPECT_EQ(Frame(), "g3");
  // Green outranks the god tint, so a count left over here would hide it.
  biosuitcount = 0;
  GodInvertFlash();
  EXPECT_EQ(Frame(), "i9");
  EXPECT_EQ(Frame(), "plain") << "the god tint lasts one frame unless renewed";
  // The order of precedence: red, white, green, god.
  GodInvertFlash();
  StartBiosuitFlash();
  EXPECT_EQ(Frame(), "g3");
  GodInvertFlash();
  StartBonusFlash();
  EXPECT_EQ(Frame(), "w3");
}

TEST_F(PaletteShiftTest, GodModeWithInvulnerabilityFlashesOnlyTheGodTint) {
  // It takes both flags together to make the three calls below leave their counters at zero.
  gamestate.godmode = gamestate.invulnerable = 1;
  StartDamageFlash(50);
  StartBonusFlash();
  StartBiosuitFlash();
  EXPECT_EQ(damagecount, 0);
  EXPECT_EQ(bonuscount, 0);
  EXPECT_EQ(biosuitcount, 0);
  GodInvertFlash();
  EXPECT_EQ(Frame(), "i9");
  // One of the two alone does not stop the flashes.
  gamestate.godmode = 0;
  StartBonusFlash();
  EXPECT_EQ(bonuscount, BONUSFLASHTICS);
}

TEST_F(PaletteShiftTest, TheDrainingBerserkCountShowsTheFirstLevel) {
  StartDamageFlash(-1);
  // In C++ -1 / 10 is 0, so the level comes to 1, while -25 / 10 is -2, which leads to no level at
  // all.
  EXPECT_EQ(Frame(), "r1");
  EXPECT_EQ(damagecount, 0);
  EXPECT_EQ(Frame(), "plain");
  damagecount = -25;  // further below zero than berserk ever drives it
  EXPECT_EQ(Frame(), "plain");
}

TEST_F(PaletteShiftTest, AFadedScreenStaysFadedWhileTheCountersRun) {
  SDL_Color black[256] = {};
  VL_SetPalette(black, false);
  screenfaded = true;
  StartDamageFlash(30);
  UpdatePaletteShifts();
  EXPECT_FALSE(palshifted);
  SDL_Color current[256];
  VL_GetPalette(current);
  EXPECT_TRUE(Same(current[4], black[4]));
  // The count still drops from 30 to 29, so a flash started in the dark does not wait for the
  // screen to return.
  EXPECT_EQ(damagecount, 29);
  screenfaded = false;
}

TEST_F(PaletteShiftTest, FinishingPutsThePlainPaletteBack) {
  StartDamageFlash(40);
  EXPECT_EQ(Frame(), "r5");
  FinishPaletteShifts();
  EXPECT_FALSE(palshifted);
  EXPECT_TRUE(Installed(gamepal));
  ClearPaletteShifts();
  EXPECT_EQ(damagecount, 0);
}

}  // namespace

namespace {

TEST_F(PaletteShiftTest, RunningPowerUpsAskForTheirFlashes) {
  const struct {
    int invulnerable, berserk, biosuit;
    int god, damage, green;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {336, 0, 0, GODINVERTTICS, 0, 0},
      {335, 0, 0, 0, 0, 0},
      {0, 1, 0, 0, 1, 0},
      {0, 560, 0, 0, 1, 0},
      {0, 561, 0, 0, -1, 0},
      {0, 1400, 0, 0, -1, 0},
      {0, 1401, 0, 0, 0, 0},
      {0, 0, 4200, 0, 0, BIOSUITFLASHTICS},
      {0, 0, 300, 0, 0, 0},
      {0, 0, 60, 0, 0, BIOSUITFLASHTICS},
  };
  for (const auto& c : cases) {
    // Counters left by the row before would pass for flashes of this one.
    ClearPaletteShifts();
    gamestate.invulnerabletics = c.invulnerable;
    gamestate.berserktics = c.berserk;
    gamestate.biosuittics = c.biosuit;
    // The rows on both sides of 560 and 1400 catch berserk's request changing from 1 to -1 and
    // then to none; 1 and -1 both show the first red level.
    BonusFlashes();
    const std::string which =
        std::to_string(c.invulnerable) + "/" + std::to_string(c.berserk) + "/" + std::to_string(c.biosuit);
    EXPECT_EQ(godinvertcount, c.god) << which;
    EXPECT_EQ(damagecount, c.damage) << which;
    EXPECT_EQ(biosuitcount, c.green) << which;
  }
}

}  // namespace
