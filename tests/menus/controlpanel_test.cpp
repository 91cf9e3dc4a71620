// The control panel driven through its real loops by scripted keys and mouse buttons.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "audio/mixer.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/cpscreens.h"
#include "menus/customize.h"
#include "menus/menu.h"
#include "shell/config.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "support/fixtures.h"
#include "support/panel_fixture.h"
#include "view/geometry.h"

namespace {

// A scripted input: a key tapped or held, or the mouse's buttons (SDL's bits) set, at a moment in
// milliseconds from the start of the case.
struct Step {
  std::uint32_t ms;
  SDLKey key = SDLK_UNKNOWN;
  std::uint32_t holdMs = 0;  // 0: a tap
  // Zero is a real step, the release of the buttons, so a step that leaves the mouse alone needs
  // -1 to say so.
  int mouse = -1;            // >= 0: the mouse's buttons from then on
};

// Turns a list of steps into timed input before a menu loop starts. The loops block until their
// input ends them, so a test scripts the whole exchange first, up to the key that leaves the
// screen, then calls the screen and checks the globals it left behind.
class ControlPanelTest : public PanelTest {
 protected:
  // Times count from this call, so script a case right before running it. A mouse step wins over a
  // key in the same step. MouseAt and TapAt get now added to the offset, while Hold is given the
  // bare offsets.
  void Script(const std::vector<Step>& steps) {
    const std::uint32_t now = GetMilliseconds();
    for (const Step& step : steps) {
      if (step.mouse >= 0)
        script::MouseAt(now + step.ms, static_cast<Uint8>(step.mouse));
      else if (step.holdMs == 0)
        script::TapAt(now + step.ms, step.key);
      else
        Hold(step.key, step.ms, step.ms + step.holdMs);
    }
  }
};

// --- the framework ---

TEST_F(ControlPanelTest, TheCursorWrapsSkipsDisabledEntriesAndTheRightButtonCancels) {
  GrabInput();
  struct Case {
    const char* what;
    int start;
    std::vector<Step> steps;
    // The index of the picked entry in MainMenu, or -1 when the menu was cancelled.
    int chosen;
  };
  // A mouse value of 4 presses the right button and the following 0 releases it. In the Left Alt
  // case the key is down from 200 to 800 ms, which covers the click at 300 to 400, so the menu is
  // still open for the Return at 1200.
  const Case cases[] = {
      {"up from the first entry wraps to quit", newgame, {{300, SDLK_UP, 100}, {800, SDLK_RETURN}}, quit},
      {"down from load skips the disabled save entry", loadgame, {{300, SDLK_DOWN, 100}, {800, SDLK_RETURN}},
       viewscores},
      {"two quick downs from quit wrap past new game", quit,
       {{300, SDLK_DOWN, 100}, {700, SDLK_DOWN, 100}, {1200, SDLK_SPACE}}, options},
      {"the right mouse button cancels", backtodemo, {{300, SDLK_UNKNOWN, 0, 4}, {400, SDLK_UNKNOWN, 0, 0}}, -1},
      {"but not while Left Alt is held", backtodemo,
       {{200, SDLK_LALT, 600}, {300, SDLK_UNKNOWN, 0, 4}, {400, SDLK_UNKNOWN, 0, 0}, {1200, SDLK_RETURN}},
       backtodemo},
      {"Escape cancels", options, {{300, SDLK_ESCAPE}}, -1},
  };
  for (const Case& c : cases) {
    MainItems.curpos = static_cast<std::int16_t>(c.start);
    MainMenu[backtodemo].routine = nullptr;
    Script(c.steps);
    // Routines would open their screens: the entries here only report what was chosen.
    for (CP_itemtype& item : MainMenu) item.routine = nullptr;
    DrawMainMenu();
    EXPECT_EQ(HandleMenu(&MainItems, MainMenu, nullptr), c.chosen) << c.what;
    // Steps left over from this case, or a button still down, would otherwise reach the next
    // case's menu.
    script::ClearTimeline();
    script::mouseButtons = 0;
    ResetMenus();
  }
}

TEST_F(ControlPanelTest, ConfirmAnswersYesToYAndButtonZeroAndNoToNAndEscape) {
  struct Case {
    SDLKey key;
    bool yes;
  };
  for (const Case c : {Case{SDLK_y, true}, Case{SDLK_LCTRL, true}, Case{SDLK_n, false}, Case{SDLK_ESCAPE, false}}) {
    Script({{300, c.key, 50}});
    // The key comes at 300 ms, so a yes returns at about 300 + 1250 = 1550 ms, just over the 1500
    // checked, and a no returns soon after 300, well under 1000.
    const std::uint32_t before = GetMilliseconds();
    EXPECT_EQ(Confirm("Sure?"), c.yes) << c.key;
    // A yes waits 1250 ms with the shot sound before it returns.
    if (c.yes)
      EXPECT_GE(GetMilliseconds() - before, 1500u);
    else
      EXPECT_LT(GetMilliseconds() - before, 1000u);
    script::ClearTimeline();
  }
}

// --- a new game ---

TEST_F(ControlPanelTest, ANewGameDuringPlayAsksFirstAndEveryCancelGoesBackAStep) {
  struct Case {
    const char* what;
    bool inGame;
    std::vector<Step> steps;
    bool started;
    // Both count from 0, so episode 2 on screen is 1 here. They are compared just for cases that
    // start a game.
    int episode, difficulty;
  };
  // A yes to the question holds the panel for 1250 ms, so the step after an SDLK_y comes 2000 ms
  // later: y at 2600 is done by about 3850, and Up at 4600 then moves the difficulty from 2 to 1.
  // A no needs no such gap. After a cancelled difficulty the question is asked again, hence the
  // second y in that case.
  const Case cases[] = {
      {"outside a game: episode 2 on the cursor's difficulty", false,
       {{300, SDLK_DOWN, 100}, {800, SDLK_RETURN}, {1400, SDLK_RETURN}}, true, 1, 2},
      {"cancelling the episodes leaves", false, {{300, SDLK_ESCAPE}}, false, 0, 0},
      {"in a game: no to the question, then the next episode and yes", true,
       {{300, SDLK_RETURN}, {900, SDLK_n}, {1500, SDLK_DOWN, 100}, {2000, SDLK_RETURN}, {2600, SDLK_y},
        {4600, SDLK_UP, 100}, {5200, SDLK_RETURN}},
       true, 1, 1},
      {"in a game: cancelling the difficulty goes back to the episodes", true,
       {{300, SDLK_RETURN}, {900, SDLK_y}, {2900, SDLK_ESCAPE}, {3500, SDLK_DOWN, 100}, {4000, SDLK_DOWN, 100},
        {4500, SDLK_RETURN}, {5100, SDLK_y}, {7100, SDLK_RETURN}},
       true, 2, 2},
      {"in a game: Escape at the question goes back, Escape again leaves", true,
       {{300, SDLK_RETURN}, {900, SDLK_ESCAPE}, {1500, SDLK_ESCAPE}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Episodes must be selectable here, since the cursor skips disabled entries and the steps
    // count on one Down moving one episode.
    for (CP_itemtype& entry : NewEmenu) entry.active = 1;
    ingame = c.inGame;
    NewGame(0, 0);
    // Cleared after NewGame and right before the panel runs, so that a true value afterwards can
    // come from CP_NewGame alone.
    startgame = false;
    Script(c.steps);
    CP_NewGame(0);
    // StartGame and startgame are two separate variables that differ just in case; a started game
    // must set both, and a cancelled one neither.
    EXPECT_EQ(StartGame, c.started) << c.what;
    EXPECT_EQ(startgame, c.started) << c.what;
    if (c.started) {
      // The unary plus promotes a narrow integer to int, so that a failed check prints a number
      // instead of a character.
      EXPECT_EQ(+gamestate.episode, c.episode) << c.what;
      EXPECT_EQ(+gamestate.difficulty, c.difficulty) << c.what;
    }
    script::ClearTimeline();
    ResetMenus();
  }
}

// --- sound ---

class SoundMenuTest : public ControlPanelTest {
 protected:
  void SetUp() override {
    ControlPanelTest::SetUp();
    // A failed open skips the test body, but TearDown still runs.
    ASSERT_TRUE(ASM_Open(22050, 8, 32, 512, 128, 128, false)) << Mix_GetError();
  }
  void TearDown() override {
    // Audio is closed before the base fixture is taken down, the reverse of the order in SetUp.
    ASM_Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ControlPanelTest::TearDown();
  }
};

TEST_F(SoundMenuTest, TheSlidersStopAtTheirEndsAndEscapePutsTheOldVolumeBackInTheMixerToo) {
  struct Case {
    const char* what;
    std::uint8_t sound, music;
    std::vector<Step> steps;
    // The two columns read their marks differently: sound knows just -2, and a -1 there would be
    // compared as a plain value, while a negative music value means lower.
    int soundAfter, musicAfter;  // -1: lower than before, -2: higher
  };
  // The first Return takes hold of a slider, a second Return or Space keeps its new value, and
  // Escape while holding it puts the old one back. A further Escape then leaves the screen. From
  // 97, holding Right for 1500 ms has far more than the three steps it needs, so the stop at 100
  // is really tested.
  const Case cases[] = {
      {"right stops at 100", 97, 50, {{300, SDLK_RETURN}, {700, SDLK_RIGHT, 1500}, {2600, SDLK_RETURN}, {3200, SDLK_ESCAPE}},
       100, 50},
      {"left stops at 0", 3, 50, {{300, SDLK_RETURN}, {700, SDLK_LEFT, 1500}, {2600, SDLK_SPACE}, {3200, SDLK_ESCAPE}},
       0, 50},
      {"Escape restores the value from before", 40, 50,
       {{300, SDLK_RETURN}, {700, SDLK_RIGHT, 300}, {1400, SDLK_ESCAPE}, {2000, SDLK_ESCAPE}}, 40, 50},
      {"up and down stay on the slider: right then moves it on", 40, 50,
       {{300, SDLK_RETURN}, {700, SDLK_UP, 100}, {1100, SDLK_DOWN, 100}, {1500, SDLK_RIGHT, 300},
        {2200, SDLK_RETURN}, {2800, SDLK_ESCAPE}, {3400, SDLK_ESCAPE}, {4000, SDLK_ESCAPE}},
       -2, 50},
      {"the music slider is two entries down", 40, 60,
       {{300, SDLK_DOWN, 100}, {800, SDLK_RETURN}, {1200, SDLK_LEFT, 300}, {1900, SDLK_RETURN}, {2500, SDLK_ESCAPE}},
       40, -1},
  };
  for (const Case& c : cases) {
    soundvol = c.sound;
    musicvol = c.music;
    // Starts the mixer in step with the case's settings, so that the comparison at the end does
    // not depend on the case before.
    ASM_ChangeVolume(MixerVolume(soundvol), MixerVolume(musicvol));
    Script(c.steps);
    CP_Sound(0);
    if (c.soundAfter == -2)
      EXPECT_GT(+soundvol, +c.sound) << c.what;  // the sound slider moved and was kept
    else
      EXPECT_EQ(+soundvol, c.soundAfter) << c.what;
    if (c.musicAfter < 0)
      EXPECT_LT(+musicvol, +c.music) << c.what;  // the music slider moved and was kept
    else
      EXPECT_EQ(+musicvol, c.musicAfter) << c.what;
    // Checks the mixer's own volumes too: after Escape restores 40, sndvol must be MixerVolume(40)
    // again, not the value the slider had reached.
    EXPECT_EQ(+sndvol, +MixerVolume(soundvol)) << c.what;
    EXPECT_EQ(+musvol, +MixerVolume(musicvol)) << c.what;
    script::ClearTimeline();
    ResetMenus();
  }
}

// --- control ---

TEST_F(ControlPanelTest, MouseSensitivityStopsAtZeroAndNineUpLowersAndDownRaises) {
  struct Case {
    int start;
    std::vector<Step> steps;
    int after;
  };
  // The long holds go on well past the one step to the limit, so they would show an overrun. In
  // the last case the value moves during the hold and Escape must bring back 5.
  const Case cases[] = {
      {8, {{300, SDLK_DOWN, 2000}, {2600, SDLK_RETURN}}, 9},
      {1, {{300, SDLK_UP, 2000}, {2600, SDLK_RETURN}}, 0},
      {5, {{300, SDLK_UP, 100}, {800, SDLK_RETURN}}, 4},
      {5, {{300, SDLK_DOWN, 100}, {800, SDLK_RETURN}}, 6},
      {5, {{300, SDLK_DOWN, 700}, {1300, SDLK_ESCAPE}}, 5},
  };
  for (const Case& c : cases) {
    mouseadjustment = c.start;
    Script(c.steps);
    MouseSensitivity(0);
    EXPECT_EQ(mouseadjustment, c.after) << c.start;
    script::ClearTimeline();
  }
}

TEST_F(ControlPanelTest, BindingAMouseButtonTakesTheSlotFromTheButtonThatHadIt) {
  GrabInput();
  mouseenabled = true;
  struct Case {
    int column;        // run, open, fire, strafe
    Uint8 sdlButton;   // 1 left, 2 middle, 4 right
    // The slots run left, right, middle, unlike SDL's order: binding SDL button 4 changes index 1
    // and button 2 changes index 2. A slot of -1 has no action.
    std::array<int, 4> after;
  };
  const Case cases[] = {
      // Fire (attack) onto the right button: the left button loses it.
      {2, 4, {-1, BUTTON_ATTACK, BUTTON_USE, -1}},
      // Strafe onto the left button: the right button loses it.
      {3, 1, {BUTTON_STRAFE, -1, BUTTON_USE, -1}},
      // Run, which no button had, onto the middle button, which gives up use.
      {0, 2, {BUTTON_ATTACK, BUTTON_STRAFE, BUTTON_RUN, -1}},
  };
  for (const Case& c : cases) {
    // The expected arrays are changes to the defaults, {attack, strafe, use, -1}, so bindings kept
    // from the case before would break them.
    ResetControlBindings();
    mouseenabled = true;
    std::vector<Step> steps;
    std::uint32_t at = 300;
    // One short Right per column. For column 2 they come at 300 and 700, which leaves at = 1100:
    // the pick starts at 1100, the button to bind is pressed at 1700 and Escape leaves at 2400.
    for (int i = 0; i < c.column; ++i, at += 400) steps.push_back({at, SDLK_RIGHT, 100});
    steps.push_back({at, SDLK_UNKNOWN, 0, 1});  // the left button starts the pick...
    // The left button has to come up before the next press, or binding the left button itself
    // would show no new press.
    steps.push_back({at + 100, SDLK_UNKNOWN, 0, 0});
    steps.push_back({at + 600, SDLK_UNKNOWN, 0, c.sdlButton});  // ...and this button is bound
    steps.push_back({at + 700, SDLK_UNKNOWN, 0, 0});
    steps.push_back({at + 1300, SDLK_ESCAPE});
    Script(steps);
    DrawCustomScreen();
    DefineMouseBtns();
    EXPECT_EQ(buttonmouse, c.after) << c.column;
    script::ClearTimeline();
  }
}

TEST_F(ControlPanelTest, AKeyboardColumnTakesTheNextKeyButEscapeAbandonsThePick) {
  // Escape is used twice: at 2700 it ends just the pick in column 2, and at 3300 it leaves the
  // row.
  Script({{300, SDLK_RIGHT, 100}, {700, SDLK_RETURN}, {1200, SDLK_f}, {1800, SDLK_RIGHT, 100}, {2200, SDLK_RETURN},
          {2700, SDLK_ESCAPE}, {3300, SDLK_ESCAPE}});
  DrawCustomScreen();
  DefineKeyBtns();
  EXPECT_EQ(buttonscan[BUTTON_USE], SDLK_f);          // column 1: open
  EXPECT_EQ(buttonscan[BUTTON_ATTACK], SDLK_LCTRL);  // column 2: the pick was abandoned
  script::ClearTimeline();

  Script({{300, SDLK_RETURN}, {800, SDLK_a}, {1400, SDLK_ESCAPE}});
  DefineKeyMove();
  EXPECT_EQ(dirscan[di_west], SDLK_a);  // the movement row's first column: left
}

// --- view size ---

TEST_F(ControlPanelTest, TheViewSizeStaysWithin20And22AndAnUnchangedSizeIsNotRebuilt) {
  struct Case {
    const char* what;
    int start;
    std::vector<Step> steps;
    int after;
    bool rebuilt;
  };
  const Case cases[] = {
      {"up stops at 22", 20, {{300, SDLK_UP, 1500}, {2000, SDLK_RETURN}}, 22, true},
      {"down stops at 20", 21, {{300, SDLK_DOWN, 1500}, {2000, SDLK_RETURN}}, 20, true},
      {"up at 22 changes nothing", 22, {{300, SDLK_UP, 500}, {1000, SDLK_RETURN}}, 22, false},
      {"back to where it was", 21, {{300, SDLK_UP, 100}, {700, SDLK_DOWN, 100}, {1200, SDLK_RETURN}}, 21, false},
      {"Escape keeps the old size", 20, {{300, SDLK_RIGHT, 100}, {800, SDLK_ESCAPE}}, 20, false},
  };
  for (const Case& c : cases) {
    // This sets up the starting view, so it has to come before the marker in viewwidth, which it
    // could overwrite.
    NewViewSize(c.start);
    viewwidth = 7;  // what a rebuilt view would change
    Script(c.steps);
    CP_ChangeView(0);
    EXPECT_EQ(viewsize, c.after) << c.what;
    EXPECT_EQ(viewwidth != 7, c.rebuilt) << c.what;
    script::ClearTimeline();
  }
}

// --- the function keys during play ---

TEST_F(ControlPanelTest, F7EndsTheGameOnlyAfterAYes) {
  for (const bool yes : {false, true}) {
    NewGame(1, 0);
    ingame = true;
    playstate = ps_playing;
    // Set to 1 so that the 0 checked below shows the panel disabled saving, which it does after
    // either answer.
    MainMenu[savegame].active = 1;
    Script({{300, yes ? SDLK_y : SDLK_n}});
    US_ControlPanel(SDLK_F7);
    EXPECT_EQ(playstate, yes ? ps_died : ps_playing);
    EXPECT_EQ(+gamestate.lives, yes ? 0 : 3);
    EXPECT_EQ(MainMenu[savegame].active, 0);
    script::ClearTimeline();
  }
}

TEST_F(ControlPanelTest, F10QuitsOnlyAfterAYes) {
  ScratchDir scratch;
  // Quitting writes the settings to configdir, so it is pointed at the scratch folder first.
  std::snprintf(configdir, sizeof configdir, "%s", scratch.path().c_str());
  ingame = true;
  Script({{300, SDLK_n}});
  US_ControlPanel(SDLK_F10);  // returns to play
  script::ClearTimeline();
  Script({{300, SDLK_y}});
  EXPECT_QUITS_WITH(US_ControlPanel(SDLK_F10), 0, "");
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / configname));  // the settings were kept
}

TEST_F(ControlPanelTest, TheOptionsSwitchAutosaveAndStepTheAfterDeathMode) {
  optionstate = {1, AFTERDEATH_LOADSAVE};
  // The first Up lands on the after-death entry, where two Returns step it twice; the second Up
  // lands on autosave, where one Return turns 1 into 0.
  Script({{300, SDLK_UP, 100}, {700, SDLK_RETURN}, {1300, SDLK_RETURN}, {1900, SDLK_UP, 100}, {2300, SDLK_RETURN},
          {2900, SDLK_ESCAPE}});
  CP_Options(0);
  EXPECT_EQ(+optionstate.afterdeath, AFTERDEATH_ASK);  // 2 -> 0 -> 1
  EXPECT_EQ(+optionstate.autosave, 0);
}

}  // namespace
