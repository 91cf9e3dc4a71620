/*
 * Draws and runs the main menu's screens: new game, options, sound, control, view size, scores,
 * ending and quitting, along with the quick keys F7 to F10. A Draw function paints a whole screen
 * from the current settings, and the matching CP_ function fades it in, loops on HandleMenu or on
 * polled controls, and redraws after a change. Results leave through shared globals such as
 * playstate, StartGame and pickquick, and through the active flags in the menu tables, which must
 * be set before DrawMenu is called. Screens fade out on leaving, so a caller that stays open has
 * to redraw and fade in again.
 */
#include "menus/cpscreens.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "audio/audionames.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "data/grfile.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/highscores.h"
#include "menus/loadsave.h"
#include "menus/menu.h"
#include "menus/readcontrol.h"
#include "player/damage.h"
#include "shell/config.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/pictures.h"
#include "video/primitives.h"
#include "video/random.h"
#include "video/savethumb.h"
#include "video/textwin.h"
#include "view/geometry.h"
#include "view/refresh.h"

const std::array<const char*, NUMENDSTRINGS> endStrings = {
    "Are you off to play the\noriginal KARNOK?",
    "Go on, see if I care...\nCOME BACK!!! Please!",
    "This isn't the quit game.\nTry the 'Back To Game' option.",
    "Don't you wish this was\nstill DOS? No? Oh... ok.",
    "If I were you, I wouldn't\nquit. Cuz you won't have any\nmore fun elsewhere.",
    "Didn't you forget? There's\nsunlight out there.",
};
const char* const ENDGAMESTR = "Are you sure you want\nto end the game you\nare playing? (Y or N):";
const char* const CURGAME = "You are currently in\na game. Continuing will\nerase old game. Ok?";

namespace {

// Pause between two polls, which keeps the slider loops from spinning at full processor speed.
constexpr int kPollMs = 5;
constexpr const char* kVersion = "v1.0.139";

// Pictures of the menus.
enum : int {
  C_MAINTITLEPIC = 3,
  C_NEWGAMEPIC = 4,
  C_OPTIONSPIC = 5,
  C_LOADGAMEPIC = 6,
  C_SAVEGAMEPIC = 7,
  C_ENDGAMEPIC = 9,
  C_VIEWSCORESPIC = 10,
  C_BACKTOPIC = 11,
  C_GAMEPIC = 12,
  C_DEMOPIC = 13,
  C_QUITPIC = 14,
  C_EPISODETITLEPIC = 17,
  C_EPISODE1PIC = 18,
  C_DIFFICULTYTITLEPIC = 23,
  C_BABYMODEPIC = 24,
  C_REVERSEPIC = 28,
  C_OFFPIC = 29,
  C_ONPIC = 30,
  C_SOUNDPIC = 31,
  C_CONTROLPIC = 32,
  C_CHANGEVIEWPIC = 33,
  C_MUSICVOLPIC = 36,
  C_CUSTOMIZEPIC = 37,
  C_MOUSEPIC = 38,
  C_SENSITIVEPIC = 39,
  C_AUTOSAVEPIC = 40,
  C_AFTERDEATHPIC = 41,
  C_RESTARTPIC = 42,
  C_JOYSTICKPIC = 45,
  C_SOUNDVOLPIC = 46,
  C_SLIDERBARPIC = 185,
  C_SLIDERKNOBPIC = 186,
  C_LASTMENUPIC = 197,
};

// Every picture the screens draw, loaded once; loading a loaded chunk does nothing.
void CacheMenuArt() {
  CacheLump(C_MAINTITLEPIC, C_SOUNDVOLPIC);
  CacheLump(MENU_BACKGROUND, C_LASTMENUPIC);
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}

int Switch(bool on) { return on ? C_ONPIC : C_OFFPIC; }

// The palette index nearest to each colour at a little under half its brightness.
const std::array<std::uint8_t, 256>& DimmedColours() {
  // Built on the first call and kept, so it reflects gamepal as it stood then.
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> dim{};
    for (int c = 0; c < 256; ++c) {
      const int r = gamepal[c].r * 45 / 100, g = gamepal[c].g * 45 / 100, b = gamepal[c].b * 45 / 100;
      int best = 0, bestDistance = 1 << 30;
      // Stopping short of TRANSPARENT_INDEX means that a dimmed pixel can never turn into the
      // see-through colour. On equal distances the lower index wins.
      for (int i = 0; i < TRANSPARENT_INDEX; ++i) {
        const int dr = gamepal[i].r - r, dg = gamepal[i].g - g, db = gamepal[i].b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      dim[c] = static_cast<std::uint8_t>(best);
    }
    return dim;
  }();
  return table;
}

// An entry's picture, darkened when the entry cannot be chosen.
void DrawEntryPic(int x, int y, int chunk, bool active) {
  if (active) {
    VWB_DrawPic(x, y, chunk);
    return;
  }
  // The dimmed version is written to the surface pixel by pixel, so it has to do its own scaling,
  // clipping and transparency.
  int width = 0, height = 0;
  const unsigned char* data = VWL_PictureData(chunk, &width, &height);
  if (!data) return;
  Uint8* pixels = VL_LockSurface(curSurface);
  if (!pixels) return;
  const auto& dim = DimmedColours();
  const int sf = static_cast<int>(scaleFactor);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const Uint8 colour = data[PlanarOffset(i, j, width, height)];
      if (colour == TRANSPARENT_INDEX) continue;
      // Each picture pixel becomes a block of sf by sf screen pixels: at scale 2, column 10 fills
      // screen columns 20 and 21. Parts beyond the surface are skipped, as writing them would run
      // outside its memory.
      for (int dy = 0; dy < sf; ++dy) {
        const int py = (y + j) * sf + dy;
        if (py < 0 || py >= curSurface->h) continue;
        for (int dx = 0; dx < sf; ++dx) {
          const int px = (x + i) * sf + dx;
          if (px >= 0 && px < curSurface->w) pixels[py * static_cast<int>(curPitch) + px] = dim[colour];
        }
      }
    }
  }
  VL_UnlockSurface(curSurface);
}

// A key counts when it is held or was the last one pressed, so that a press and release that
// arrive together are not lost.
bool KeyHit(int key) { return Keyboard[key] || LastScan == key; }
// KeyHit also looks at LastScan, which outlasts the release, so the loops using this clear the
// keys first. Otherwise the Return that opened a screen could accept it at once.
bool Accepted(const CursorInfo& ci) { return ci.buttons[0] || KeyHit(SDLK_SPACE) || KeyHit(SDLK_RETURN); }
bool Declined(const CursorInfo& ci) { return ci.buttons[1] || KeyHit(SDLK_ESCAPE); }

void ApplyVolumes() { ASM_ChangeVolume(MixerVolume(soundvol), MixerVolume(musicvol)); }

// A volume slider of the sound menu: east and west move it one step, with the mixer following;
// up or down only tick and stay on the slider; button 0, Space or Return keep the value, button 1
// or Escape put the old one back.
void VolumeSlider(std::uint8_t& volume) {
  // The parameter refers to soundvol or musicvol itself, so DrawSoundMenu and ApplyVolumes see
  // each step immediately. That is why cancelling has to write this copy back and apply it again.
  const std::uint8_t before = volume;
  IN_ClearKeysDown();
  CursorInfo ci{};
  for (;;) {
    DelayMilliseconds(kPollMs);
    ReadAnyControl(&ci);
    if (ci.dir == dir_East || ci.dir == dir_West) {
      const bool up = ci.dir == dir_East;
      // Holds the volume within 0 to 100; at either end the key does nothing and makes no sound.
      if (up ? volume < 100 : volume > 0) {
        volume = static_cast<std::uint8_t>(volume + (up ? 1 : -1));
        DrawSoundMenu();
        ApplyVolumes();
        SD_PlaySound(SND_STONE_MOVE);
        // Sets the repeat rate while a direction is held; the full range is a hundred steps, so
        // the wait is short.
        TicDelay(2);
      }
    } else if (ci.dir == dir_North || ci.dir == dir_South) {
      DrawSoundMenu();
      SD_PlaySound(SND_PLATFORM_STOP);
      // Forgets the held key, so one press of up or down ticks once and not at every poll.
      IN_ClearKeysDown();
    }
    if (Accepted(ci)) {
      SD_PlaySound(SND_PISTOL);
      return;
    }
    if (Declined(ci)) {
      volume = before;
      ApplyVolumes();
      SD_PlaySound(SND_SWITCH_EXIT);
      return;
    }
  }
}

// After a save or load screen that F8 or F9 opened: back to the level, its music and its clock.
void ReturnToPlay() {
  fontcolor = 0;
  backcolor = WINDOWCOLOR;
  IN_ClearKeysDown();
  VL_FadeOut(0, 255, 0, 0, 0, 30);
  // The old song resumes only when the same game goes on; a new or loaded game does not pick it
  // up.
  if (!startgame && !loadedgame) ContinueMusic(lastgamemusicoffset);
  if (loadedgame) playstate = ps_abort;
  // Moves the frame clock up to now, so that the time spent in the screen is not counted as play
  // time.
  lasttimecount = static_cast<std::int32_t>(GetTimeCount());
  if (MousePresent && IN_IsInputGrabbed()) IN_CenterMouse();
}

// The save or load screen of F8 or F9; pickquick records whether it saved or loaded.
void QuickScreen(int (*screen)(int)) {
  VL_FadeOut(0, 255, 0, 0, 0, 30);
  // Heights that are not a multiple of 200, such as 480, are wiped in full first; 400 skips this.
  if (screenHeight % 200 != 0) VL_ClearScreen(0);
  StartCPMusic(MUS_MENU);
  pickquick = screen(0) != 0;
  ReturnToPlay();
}

// Ends the program as the quit entry does, once the player has agreed.
[[noreturn]] void QuitFromMenu() {
  VH_UpdateScreen();
  SD_MusicOff();
  SD_StopSound();
  MenuFadeOut();
  Quit(nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void EndTheGame() {
  // Ends the game as a death with no lives left and no killer, and turns off the save entry since
  // there is nothing more to save.
  gamestate.lives = 0;
  playstate = ps_died;
  killerobj = nullptr;
  pickquick = false;
  MainMenu[savegame].active = 0;
}

void DrawMainMenu() {
  CacheMenuArt();
  ClearMScreen();
  VWB_DrawPic(98, 0, C_MAINTITLEPIC);
  VWB_DrawPic(100, 60, C_NEWGAMEPIC);
  VWB_DrawPic(100, 76, C_OPTIONSPIC);
  VWB_DrawPic(100, 92, C_LOADGAMEPIC);
  DrawEntryPic(100, 108, C_SAVEGAMEPIC, MainMenu[savegame].active != 0);
  // This row and the one at 140 change with ingame: end the game or view the scores, back to the
  // game or to the demo.
  VWB_DrawPic(100, 124, ingame ? C_ENDGAMEPIC : C_VIEWSCORESPIC);
  VWB_DrawPic(100, 140, C_BACKTOPIC);
  VWB_DrawPic(196, 140, ingame ? C_GAMEPIC : C_DEMOPIC);
  VWB_DrawPic(100, 156, C_QUITPIC);
  LSWrite(260, 4, kVersion);
  MainMenu[backtodemo].active = ingame ? 2 : 1;
  DrawMenu(&MainItems, MainMenu);
  VH_UpdateScreen();
}

// ---------------------------------------------------------------------------------------------
// A new game.

void DrawNewEpisode() {
  CacheMenuArt();
  ClearMScreen();
  VWB_DrawPic(84, 52, C_EPISODETITLEPIC);
  for (int i = 0; i < NEWEITEMS; ++i)
    DrawEntryPic(42, 71 + 16 * i, C_EPISODE1PIC + i, NewEmenu[i].active != 0);
  DrawMenu(&NewEitems, NewEmenu);
  VH_UpdateScreen();
}

void DrawNewGame() {
  CacheMenuArt();
  ClearMScreen();
  VWB_DrawPic(52, 36, C_DIFFICULTYTITLEPIC);
  for (int i = 0; i < NEWITEMS; ++i) VWB_DrawPic(52, 63 + 16 * i, C_BABYMODEPIC + i);
  DrawMenu(&NewItems, NewMenu);
  VH_UpdateScreen();
}

// Each pass asks for an episode, then a difficulty. Only backing out of the episode list or
// completing both choices leaves the loop; nothing about the game changes until NewGame is called.
int CP_NewGame(int) {
  for (;;) {
    DrawNewEpisode();
    MenuFadeIn();
    const int episode = HandleMenu(&NewEitems, NewEmenu, nullptr);
    if (episode < 0) {
      MenuFadeOut();
      return 0;
    }
    ShootSnd();
    // Declining goes back to the episodes, not to the main menu.
    if (ingame && !Confirm(CURGAME)) {
      MenuFadeOut();
      continue;
    }
    MenuFadeOut();
    DrawNewGame();
    MenuFadeIn();
    const int difficulty = HandleMenu(&NewItems, NewMenu, nullptr);
    // Backing out of the difficulty list returns to the episodes, one level up.
    if (difficulty < 0) {
      MenuFadeOut();
      continue;
    }
    ShootSnd();
    NewGame(difficulty, episode);
    StartGame = true;
    MenuFadeOut();
    pickquick = false;
    return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Options.

void DrawOptionsMenu() {
  CacheMenuArt();
  ClearMScreen();
  VWB_DrawPic(114, 28, C_OPTIONSPIC);
  VWB_DrawPic(72, 52, C_SOUNDPIC);
  VWB_DrawPic(72, 68, C_CONTROLPIC);
  VWB_DrawPic(72, 84, C_CHANGEVIEWPIC);
  VWB_DrawPic(72, 100, C_AUTOSAVEPIC);
  VWB_DrawPic(72, 116, C_AFTERDEATHPIC);
  VWB_DrawPic(198, 103, Switch(optionstate.autosave != 0));
  // The clamp keeps a stored value outside 0 to 2 from selecting an unrelated picture.
  VWB_DrawPic(190, 116, C_RESTARTPIC + std::clamp(int{optionstate.afterdeath}, 0, 2));
  DrawMenu(&OptItems, OptMenu);
  VH_UpdateScreen();
}

int CP_Options(int) {
  DrawOptionsMenu();
  MenuFadeIn();
  int which;
  do {
    which = HandleMenu(&OptItems, OptMenu, nullptr);
    switch (which) {
      case 3:
        optionstate.autosave = optionstate.autosave ? 0 : 1;
        ShootSnd();
        DrawOptionsMenu();
        break;
      case 4:
        // Steps through the settings in order and wraps from AFTERDEATH_LOADSAVE to
        // AFTERDEATH_RESTART; a value outside that range also goes to AFTERDEATH_RESTART.
        optionstate.afterdeath =
            optionstate.afterdeath >= AFTERDEATH_RESTART && optionstate.afterdeath < AFTERDEATH_LOADSAVE
                ? optionstate.afterdeath + 1
                : AFTERDEATH_RESTART;
        ShootSnd();
        DrawOptionsMenu();
        break;
      case -1:
        break;
      default:
        // The remaining entries open screens of their own, which fade out when they close, so this
        // one has to be painted and faded in again.
        DrawOptionsMenu();
        MenuFadeIn();
        break;
    }
    // Without this wait, a key still held from the last choice could flip the same setting again.
    WaitKeyUp();
  } while (which >= 0);
  MenuFadeOut();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Sound.

void DrawSoundMenu() {
  CacheMenuArt();
  ClearMScreen();
  VWB_DrawPic(122, 32, C_SOUNDPIC);
  VWB_DrawPic(64, 52, C_SOUNDPIC);
  VWB_DrawPic(140, 52, C_SOUNDVOLPIC);
  VWB_DrawPic(64, 86, C_MUSICVOLPIC);
  VWB_DrawPic(64, 116, C_REVERSEPIC);
  VWB_DrawPic(80, 68, C_SLIDERBARPIC);
  VWB_DrawPic(VolumeKnobX(soundvol), 69, C_SLIDERKNOBPIC);
  VWB_DrawPic(80, 102, C_SLIDERBARPIC);
  VWB_DrawPic(VolumeKnobX(musicvol), 103, C_SLIDERKNOBPIC);
  VWB_DrawPic(170, 119, Switch(reversestereo));
  DrawMenu(&SndItems, SndMenu);
  VH_UpdateScreen();
}

int CP_Sound(int) {
  DrawSoundMenu();
  MenuFadeIn();
  WaitKeyUp();
  int which;
  do {
    which = HandleMenu(&SndItems, SndMenu, nullptr);
    // The selectable entries are 0, 2 and 4; the rows between them hold the slider bars.
    switch (which) {
      case 0:
        VolumeSlider(soundvol);
        break;
      case 2:
        VolumeSlider(musicvol);
        break;
      case 4:
        reversestereo = !reversestereo;
        ASM_ReverseStereo(reversestereo);
        DrawSoundMenu();
        ShootSnd();
        break;
      default:
        break;
    }
    // Redrawing puts the knob back where a cancelled slider started, and the wait keeps the key
    // that closed the slider from opening it again.
    if (which == 0 || which == 2) {
      DrawSoundMenu();
      WaitKeyUp();
    }
  } while (which >= 0);
  MenuFadeOut();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Control.

void DrawCtlScreen() {
  CacheMenuArt();
  ClearMScreen();
  VWB_DrawPic(110, 16, C_CONTROLPIC);
  // Availability is worked out afresh on each draw, before FixCursor and the pictures use it:
  // turning the mouse off, for instance, also disables its sensitivity entry.
  CtlMenu[0].active = MousePresent ? 1 : 0;
  CtlMenu[1].active = mouseenabled ? 1 : 0;
  CtlMenu[2].active = IN_JoyPresent() ? 1 : 0;
  FixCursor(&CtlItems, CtlMenu);
  DrawEntryPic(68, 42, C_MOUSEPIC, CtlMenu[0].active != 0);
  DrawEntryPic(68, 58, C_SENSITIVEPIC, CtlMenu[1].active != 0);
  DrawEntryPic(68, 74, C_JOYSTICKPIC, CtlMenu[2].active != 0);
  VWB_DrawPic(68, 90, C_CUSTOMIZEPIC);
  VWB_DrawPic(151, 45, Switch(mouseenabled));
  VWB_DrawPic(183, 77, Switch(joystickenabled));
  DrawMenu(&CtlItems, CtlMenu);
  VH_UpdateScreen();
}

int CP_Control(int) {
  DrawCtlScreen();
  MenuFadeIn();
  WaitKeyUp();
  int which;
  do {
    which = HandleMenu(&CtlItems, CtlMenu, nullptr);
    switch (which) {
      case 0:
        mouseenabled = !mouseenabled;
        // The pointer is centred only while grabbed; otherwise it belongs to the desktop and is
        // left where it is.
        if (IN_IsInputGrabbed()) IN_CenterMouse();
        DrawCtlScreen();
        CusItems.curpos = -1;
        ShootSnd();
        break;
      case 2:
        joystickenabled = !joystickenabled;
        DrawCtlScreen();
        CusItems.curpos = -1;
        ShootSnd();
        break;
      case 1:
      case 3:
        DrawCtlScreen();
        MenuFadeIn();
        WaitKeyUp();
        break;
      default:
        break;
    }
  } while (which >= 0);
  MenuFadeOut();
  return 0;
}

void DrawMouseSens() {
  CacheMenuArt();
  ClearMScreen();
  VWB_DrawPic(58, 72, C_SENSITIVEPIC);
  VWB_DrawPic(114, 96, C_SLIDERBARPIC);
  VWB_DrawPic(SensitivityKnobX(mouseadjustment), 97, C_SLIDERKNOBPIC);
  VH_UpdateScreen();
}

int MouseSensitivity(int) {
  const int before = mouseadjustment;
  DrawMouseSens();
  MenuFadeIn();
  WaitKeyUp();
  IN_ClearKeysDown();
  CursorInfo ci{};
  for (;;) {
    DelayMilliseconds(kPollMs);
    ReadAnyControl(&ci);
    int step = 0;
    // Either axis works the slider: up and left lower the value, down and right raise it.
    if (ci.dir == dir_North || ci.dir == dir_West) step = -1;
    if (ci.dir == dir_East || ci.dir == dir_South) step = 1;
    if ((step < 0 && mouseadjustment > 0) || (step > 0 && mouseadjustment < 9)) {
      mouseadjustment += step;
      DrawMouseSens();
      SD_PlaySound(SND_STONE_MOVE);
      // A longer wait than the volume sliders use, since there are only ten positions, 0 to 9, and
      // a held key would race through them.
      TicDelay(20);
    }
    if (Accepted(ci)) {
      SD_PlaySound(SND_PISTOL);
      break;
    }
    if (Declined(ci)) {
      // The steps changed the live setting, so cancelling has to restore the value saved on entry.
      mouseadjustment = before;
      SD_PlaySound(SND_SWITCH_EXIT);
      break;
    }
  }
  // Lets the closing key come up and forgets it, so that the menu underneath does not act on it as
  // well.
  WaitKeyUp();
  IN_ClearKeysDown();
  MenuFadeOut();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// View size.

void DrawChangeView(int size) {
  CacheMenuArt();
  VL_ClearScreen(3);
  fontcolor = HIGHLIGHT;
  WindowX = 0;
  WindowW = 320;
  ShowViewSize(size);
  // Text is placed in unscaled coordinates: a height of 400 at scale 2 gives 200 - 31 = 169, which
  // puts the three lines at the bottom of the screen.
  PrintY = static_cast<std::uint16_t>(screenHeight / scaleFactor - 31);
  US_CPrint("Use arrows to size\n");
  US_CPrint("ENTER to accept\n");
  US_CPrint("ESC to cancel");
  VH_UpdateScreen();
}

int CP_ChangeView(int) {
  const int before = viewsize;
  // Arrows change only this copy and its preview. The real view size changes through NewViewSize
  // on acceptance, so cancelling has nothing to undo.
  int size = before;
  DrawChangeView(size);
  MenuFadeIn();
  IN_ClearKeysDown();
  CursorInfo ci{};
  for (;;) {
    CheckPause();
    DelayMilliseconds(kPollMs);
    ReadAnyControl(&ci);
    int step = 0;
    if (ci.dir == dir_North || ci.dir == dir_East) step = 1;
    if (ci.dir == dir_South || ci.dir == dir_West) step = -1;
    // Steps stay between 20 and 22. A size that starts below 20 can still grow into the range but
    // cannot shrink further.
    if ((step > 0 && size < 22) || (step < 0 && size > 20)) {
      size += step;
      SD_PlaySound(SND_PLATFORM_STOP);
      DrawChangeView(size);
      TicDelay(20);
    }
    // Unlike the sliders, this screen does not take Space as acceptance, so Accepted is not used.
    if (ci.buttons[0] || KeyHit(SDLK_RETURN)) {
      // An unchanged size skips NewViewSize; otherwise the message is put on screen before that
      // call, so it shows while the call runs.
      if (size != before) {
        ShootSnd();
        Message("Thinking...");
        VH_UpdateScreen();
        NewViewSize(size);
      }
      ShootSnd();
      IN_ClearKeysDown();
      MenuFadeOut();
      return 0;
    }
    if (ci.buttons[1] || KeyHit(SDLK_ESCAPE)) {
      SD_PlaySound(SND_SWITCH_EXIT);
      IN_ClearKeysDown();
      MenuFadeOut();
      if (screenHeight % 200 != 0) VL_ClearScreen(0);
      return 0;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scores, ending and quitting.

int CP_ViewScores(int) {
  fontnumber = 0;
  DrawHighScores();
  VH_UpdateScreen();
  MenuFadeIn();
  // The scores are drawn in font 0; font 1 is set again before the menu returns.
  fontnumber = 1;
  WaitAck();
  MenuFadeOut();
  return 0;
}

int CP_EndGame(int) {
  const bool yes = Confirm(ENDGAMESTR);
  // Repaints the menu whatever the answer, which removes the question box. The answer then decides
  // between returning 0, with nothing changed, and 1 after ending the game.
  DrawMainMenu();
  if (!yes) return 0;
  EndTheGame();
  // With the game over, this entry goes back to showing the scores.
  MainMenu[viewscores].routine = CP_ViewScores;
  return 1;
}

int CP_Quit(int) {
  // The remainder keeps the random pick within the table. QuitFromMenu does not return, so the
  // redraw below happens only when the player declines.
  if (Confirm(endStrings[US_RndT() % NUMENDSTRINGS])) QuitFromMenu();
  DrawMainMenu();
  return 0;
}

// Returns true when the key was one of the quick keys, even if the player then declined, and false
// for other keys, which the caller may still use.
bool CP_CheckQuick(int key) {
  switch (key) {
    case SDLK_F7:
      WindowH = 160;
      if (Confirm(ENDGAMESTR)) EndTheGame();
      WindowH = 200;
      fontnumber = 0;
      MainMenu[savegame].active = 0;
      return true;
    case SDLK_F8:
      VL_SetSaveGameSlot();
      // The slot is tried first, and the full save screen opens only when QuickSaveIntoSlot
      // reports false.
      if (!QuickSaveIntoSlot()) QuickScreen(CP_SaveGame);
      return true;
    case SDLK_F9:
      // Declined or refused, the quick load goes back to play as it was, the song playing on.
      if (!QuickLoadFromSlot())
        QuickScreen(CP_LoadGame);
      else if (loadedgame)
        ReturnToPlay();
      return true;
    case SDLK_F10:
      // The question is laid out in a window 320 wide and 160 high; the height goes back to 200
      // and the font to 0 if play continues.
      WindowX = WindowY = 0;
      WindowW = 320;
      WindowH = 160;
      if (Confirm(endStrings[US_RndT() % NUMENDSTRINGS])) QuitFromMenu();
      WindowH = 200;
      fontnumber = 0;
      return true;
    default:
      return false;
  }
}
