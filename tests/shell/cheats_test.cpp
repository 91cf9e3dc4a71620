// The special keys of play: typed cheats, power-up timers and the view-size keys, each key fed
// to CheckKeys as the play loop does, one frame per key.
#include "shell/cheats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input/controls.h"
#include "input/frametics.h"
#include "input/in_input.h"
#include "shell/gamestate.h"
#include "support/fixtures.h"
#include "video/palette.h"
#include "view/geometry.h"

namespace {

class CheatsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Fresh();
  }
  // A new game with every cheat untyped.
  void Fresh() {
    ResetCheats();
    NewGame(2, 0);
    playstate = ps_playing;
    screenfaded = false;
    std::memset(buttonstate, 0, sizeof buttonstate);
    IN_ClearKeysDown();
    Paused = false;
    gamestate.message[0] = '\0';
  }
  void TearDown() override {
    ResetCheats();
    EngineTest::TearDown();
  }
  // One frame of the play loop per key typed.
  void Type(const std::string& keys) {
    for (const char key : keys) {
      LastScan = static_cast<unsigned char>(key);
      CheckKeys();
    }
  }
};

TEST_F(CheatsTest, TypedCodesAndTheirEdges) {
  struct Case {
    const char* typed;
    const char* message;  // the message line afterwards
    // What else must hold afterwards.
    bool (*holds)();
  };
  const Case cases[] = {
      {"zqwel", "Unscathance Mode ON", [] { return gamestate.godmode == 1 && gamestate.health == 100; }},
      // Twice: off again, and health left alone the second time.
      {"zqwelzqwel", "Unscathance Mode OFF", [] { return gamestate.godmode == 0 && gamestate.health == 100; }},
      // A wrong third letter drops the match, unless it is the first letter, which starts anew.
      {"zqxwel", "", [] { return gamestate.godmode == 0; }},
      {"zqzqwel", "Unscathance Mode ON", [] { return gamestate.godmode == 1; }},
      {"zzqwel", "Unscathance Mode ON", [] { return gamestate.godmode == 1; }},
      {"zqspare", "Ammo (no keys) added!",
       [] {
         return gamestate.armor == 200 && gamestate.weaponsowned == 511 && gamestate.maxbullets == 200 &&
                gamestate.bullets == 200 && gamestate.shells == 50 && gamestate.rockets == 50 &&
                gamestate.cells == 300 && gamestate.maxcells == 300 && gamestate.keys == 0;
       }},
      {"zqload", "Very happy ammo added!", [] { return gamestate.keys == 7 && gamestate.shells == 50; }},
      {"zqjump20", "Changing Levels",
       [] { return gamestate.episode == 1 && gamestate.mapnum == 9 && playstate == ps_warped; }},
      {"zqjump43", "Changing Levels",
       [] { return gamestate.episode == 3 && gamestate.mapnum == 2 && playstate == ps_warped; }},
      {"zqjump51", "Invalid map", [] { return gamestate.episode == 0 && playstate == ps_playing; }},
      {"zqjump0x", "Invalid map", [] { return playstate == ps_playing; }},
      // The slots are parameter slots again afterwards: a second warp takes new digits.
      {"zqjump51zqjump12", "Changing Levels", [] { return gamestate.episode == 0 && gamestate.mapnum == 1; }},
      {"zqtunx1", "Invalid entry", [] { return true; }},
      {"zqtun60", "Invalid entry", [] { return true; }},
      {"zqtun15", "Music Change", [] { return true; }},
      {"zqboost", "Shield, invis, god, map, visor, berserk", [] { return !gamestate.invulnerable; }},
      {"zqboostv", "Behold you godliness!",
       [] { return gamestate.invulnerable == 1 && gamestate.invulnerabletics == 2100; }},
      {"zqboosti", "Behold your invisibility!",
       [] { return gamestate.invisible == 1 && gamestate.invisibletics == 4200; }},
      {"zqboostr", "Behold the Radiation Suit!", [] { return gamestate.biosuit == 1; }},
      {"zqboostl", "Behold you can see!", [] { return gamestate.visor == 1 && gamestate.visortics == 2100; }},
      {"zqboosts", "Behold the berserk pack!", [] { return gamestate.berserk == 1; }},
      {"zqhackbar", "I <3 Chainsaws!!!", [] { return (gamestate.weaponsowned & (1 << wp_chainsaw)) != 0; }},
  };
  for (const Case& c : cases) {
    Fresh();
    gamestate.health = 37;
    gamestate.maxbullets = 400;  // a backpack's capacity, which the full arsenal sets back
    tics = 0;                     // the timers stand still while the codes are typed
    Type(c.typed);
    EXPECT_STREQ(gamestate.message, c.message) << c.typed;
    EXPECT_TRUE(c.holds()) << c.typed;
  }
}

TEST_F(CheatsTest, KeysAbove127NeitherMatchNorSpoilACodeTheyInterrupt) {
  LastScan = SDLK_UP;
  Type("zqjump");
  LastScan = SDLK_UP;  // fills the first digit's slot with something that is no digit
  CheckKeys();
  Type("2");
  EXPECT_STREQ(gamestate.message, "");
  Type("zqjump31");
  EXPECT_STREQ(gamestate.message, "Changing Levels");
  EXPECT_EQ(+gamestate.episode, 2);
  EXPECT_EQ(+gamestate.mapnum, 0);
}

TEST_F(CheatsTest, PowerUpsEndTheFrameAfterTheirCounterRunsOut) {
  gamestate.invulnerable = 1;
  gamestate.invulnerabletics = 5;
  gamestate.berserk = 1;
  gamestate.berserktics = 1398;
  tics = 3;
  CheckKeys();  // 5 -> 2, berserk 1401
  EXPECT_EQ(+gamestate.invulnerable, 1);
  EXPECT_EQ(+gamestate.berserk, 0);
  CheckKeys();  // 2 -> -1
  EXPECT_EQ(+gamestate.invulnerable, 1);
  CheckKeys();  // at or below 0: over
  EXPECT_EQ(+gamestate.invulnerable, 0);
  EXPECT_EQ(+gamestate.invulnerabletics, 0);
}

TEST_F(CheatsTest, TheViewSizeKeysStopAt20And22) {
  struct Case {
    int start;
    SDLKey key;
    int after;
  };
  for (const Case c : {Case{20, SDLK_EQUALS, 21}, Case{21, SDLK_EQUALS, 22}, Case{22, SDLK_EQUALS, 22},
                       Case{22, SDLK_MINUS, 21}, Case{20, SDLK_MINUS, 20}}) {
    screenWidth = 640;
    screenHeight = 400;
    NewViewSize(c.start);
    Keyboard[c.key] = true;
    CheckKeys();
    EXPECT_EQ(viewsize, c.after) << c.start << " " << c.key;
    IN_ClearKeysDown();
  }
}

}  // namespace
