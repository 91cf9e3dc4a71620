#include "shell/gameloop.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/audionames.h"
#include "audio/sound.h"
#include "data/grfile.h"
#include "input/controls.h"
#include "input/frametics.h"
#include "input/in_input.h"
#include "menus/endtexts.h"
#include "menus/highscores.h"
#include "menus/levelstats.h"
#include "menus/loadsave.h"
#include "menus/menu.h"
#include "player/damage.h"
#include "player/items.h"
#include "player/movement.h"
#include "player/statusbar.h"
#include "player/weapons.h"
#include "shell/cheats.h"
#include "shell/demo.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "shell/pacing.h"
#include "shell/quit.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fizzle.h"
#include "video/fonts.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/primitives.h"
#include "video/savethumb.h"
#include "video/screenshot.h"
#include "video/textwin.h"
#include "view/automap.h"
#include "view/between.h"
#include "view/geometry.h"
#include "view/look.h"
#include "view/palshift.h"
#include "view/refresh.h"
#include "view/shade.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/seentiles.h"
#include "world/sight.h"

optionstatetype optionstate = {1, AFTERDEATH_ASK};
bool tolvarflag;
std::int32_t tolvarx, tolvary;
std::int32_t tolvarangle;
std::int32_t lastgamemusicoffset;
int lastmusicchunk;

namespace {
constexpr int FADE_STEPS = 30;
constexpr std::uint32_t EXTRAVBL_MS = 8;
constexpr int DEATHCOLOR = 183;
constexpr int TITLEPIC = 70;
constexpr int CREDITSPIC = 71;
constexpr unsigned TITLE_TICS = 1050;
constexpr unsigned CREDITS_TICS = 700;
constexpr unsigned HIGHSCORES_TICS = 700;

PlayLoopFrameHook frameHook = nullptr;

void FadeOut() { VL_FadeOut(0, 255, 0, 0, 0, FADE_STEPS); }
void FadeIn() { VL_FadeIn(0, 255, gamepal.data(), FADE_STEPS); }

// A layout of whole 200-line units covers the screen; any other height leaves a strip below it.
void ClearStripBelowLayout() {
  if (screenHeight % 200 != 0) VL_ClearScreen(0);
}

// Print Screen writes the frame just drawn into the configuration folder and says so.
void CheckScreenshotKey() {
  // The last key rather than the held one: a quick tap is pressed and released within one poll.
  if (LastScan != SDLK_PRINT) return;
  LastScan = 0;
  const std::string name = VL_SaveScreenshot();
  char text[48];
  if (name.empty())
    std::snprintf(text, sizeof text, "The screenshot could not be saved.");
  else
    std::snprintf(text, sizeof text, "Screenshot saved as %s.", name.c_str());
  GetMessage(text);
}

// How the game loop goes on after a level has ended.
enum class AfterLevel { NextLevel, GameOver };

AfterLevel LevelExited() {
  const bool secretExit = playstate == ps_secretlevel;
  gamestate.keys = 0;
  FadeOut();
  SD_StopSound();
  LevelCompleted();
  const int next = NextMapAfterExit(gamestate.mapnum, gamestate.episode, secretExit);
  if (next < 0) return AfterLevel::GameOver;  // the special level has no next map: the game is won
  LevelCompletedReset();
  gamestate.mapnum = static_cast<std::int16_t>(next);
  return AfterLevel::NextLevel;
}

AfterLevel ActOnPlaystate(bool& died) {
  switch (playstate) {
    case ps_completed:
    case ps_secretlevel:
      return LevelExited();
    case ps_died:
      Died();
      died = true;
      if (gamestate.lives >= 0) return AfterLevel::NextLevel;
      FadeOut();
      ClearStripBelowLayout();
      return AfterLevel::GameOver;
    case ps_warped:
      WarpReset();
      return AfterLevel::NextLevel;
    case ps_victorious:
      FadeOut();
      SD_StopSound();
      // The last episode ends on a boss whose level is not counted.
      if (gamestate.episode != NUMEPISODES - 1) LevelCompleted();
      Victory();
      EndScrollText();
      return AfterLevel::GameOver;
    default:
      SD_StopSound();
      return AfterLevel::NextLevel;  // the level is played again from its start
  }
}

// The title screen until a key or button, or for 1050 tics; true when the player asked for the
// control panel.
bool ShowTitle() {
  CA_CacheScreen(TITLEPIC);
  VH_UpdateScreen();
  FadeIn();
  return IN_UserInput(TITLE_TICS);
}

struct CreditLine {
  int x, y;
  const char* text;
};
constexpr CreditLine kCredits[] = {
    {8, 40, "Source Code:"},
    {132, 40, "Ilse Marrow"},
    {8, 56, "Graphics:"},
    {132, 56, "Teodor Vance"},
    {132, 68, "Petra Kalnins"},
    {8, 84, "Level Design:"},
    {132, 84, "Joren Haldane"},
    {8, 100, "Level Correction:"},
    {132, 100, "Mira Sotterby"},
    {8, 116, "Sfx & Music"},
    {132, 116, "Caspar Ruhl"},
    {8, 132, "Beta-Testing:"},
    {132, 132, "The Ashgate Watch"},
    {8, 148, "Special Thanks:"},
    {132, 148, "Our patient kin"},
    {64, 172, "Built on the Ravelin 1.7 Engine"},
};

bool ShowCredits() {
  FadeOut();
  DrawCredits();
  VH_UpdateScreen();
  FadeIn();
  return IN_UserInput(CREDITS_TICS);
}

bool ShowHighScores() {
  FadeOut();
  DrawHighScores();
  VH_UpdateScreen();
  FadeIn();
  return IN_UserInput(HIGHSCORES_TICS);
}
}  // namespace

void DrawCredits() {
  CA_CacheScreen(CREDITSPIC);
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  for (const CreditLine& line : kCredits) LSWrite(line.x, line.y, line.text);
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}

PlayLoopFrameHook SetPlayLoopFrameHook(PlayLoopFrameHook hook) {
  PlayLoopFrameHook previous = frameHook;
  frameHook = hook;
  return previous;
}

void DemoLoop() {
  if (!param_playdemo.empty()) PlayRequestedDemo();
  if (param_qorlevel != -1) {
    // Levels 0 to 39 are episode x 10 + map; 40 is the special level. Anything else names no
    // map and would index past the level tables.
    if (param_qorlevel < 0 || param_qorlevel > 40)
      Quit("The qorlevel option needs a level between 0 and 40!");
    param_nowait = true;
    EnableEndGameMenuItem();
    NewGame(param_difficulty, 0);
    if (param_qorlevel == 40) {
      gamestate.episode = SPECIALEPISODE;
      gamestate.mapnum = SPECIALMAP;
    } else {
      gamestate.episode = static_cast<std::int16_t>(param_qorlevel / 10);
      gamestate.mapnum = static_cast<std::int16_t>(param_qorlevel % 10);
    }
    if (!param_recorddemo.empty()) StartDemoRecording(param_recorddemo);
    GameLoop();
    EndDemoRecording();
    Quit(nullptr);
  }

  StartCPMusic(MUS_TITLE);
  if (!param_nowait) PG13();
  for (;;) {
    // Title, credits and high scores in turn; a key or button on any of them opens the control
    // panel, as does a game loaded during play that brought the player back here.
    const bool panel =
        param_nowait || ShowTitle() || ShowCredits() || ShowHighScores() || playstate == ps_abort;
    if (!panel) {
      FadeOut();
      ClearStripBelowLayout();
      StartCPMusic(MUS_TITLE);
      continue;
    }
    FadeOut();
    US_ControlPanel(0);
    if (startgame || loadedgame) {
      // The first new game started is the one a demo asked for on the command line records.
      if (startgame && !param_recorddemo.empty()) {
        StartDemoRecording(param_recorddemo);
        param_recorddemo.clear();
      }
      GameLoop();
      EndDemoRecording();
      if (!param_nowait) {
        FadeOut();
        StartCPMusic(MUS_TITLE);
      }
    }
  }
}

void GameLoop() {
  bool died = false;
  bool restartGame = true;
  for (;;) {
    if (restartGame) {
      // Restart point A: a fresh start of the game's first level.
      restartGame = false;
      SD_StopSound();
      fontcolor = 0;
      backcolor = WINDOWCOLOR;
      FadeOut();
      died = false;
    }

    // Restart point B: the level in gamestate is set up (unless a save was just loaded) and played.
    // A demo played back to its end leaves the game where its recording ended.
    if (DemoLevelBegins()) return;
    if (!loadedgame) gamestate.score = gamestate.startscore;
    startgame = false;
    if (!loadedgame) SetupGameLevel();
    ingame = true;
    if (loadedgame) {
      ContinueMusic(lastgamemusicoffset);
      loadedgame = false;
    } else {
      StartMusic();
    }
    if (died) {
      died = false;
      fizzlein = true;
    }

    PlayLoop();
    while (tolvarflag && !DemoLevelBegins()) {  // the special level counts as a level of a demo
      SD_StopSound();
      SD_StopSound();
      gamestate.startscore = gamestate.score;
      gamestate.episode = SPECIALEPISODE;
      gamestate.mapnum = SPECIALMAP;
      SetupGameLevel();
      StartMusic();
      player->x = tolvarx;
      player->y = tolvary;
      player->angle = static_cast<std::int16_t>(tolvarangle);
      tolvarflag = false;
      Thrust(0, 0);  // settles the player's tile and area at the new place
      PlayLoop();
    }

    StopMusic();
    ingame = false;

    if (startgame || loadedgame) {
      restartGame = true;
      continue;
    }

    switch (ActOnPlaystate(died)) {
      case AfterLevel::NextLevel:
        continue;
      case AfterLevel::GameOver:
        SD_StopSound();
        // A demo's score is the recording player's, never entered again.
        if (DemoPlaying()) return;
        CheckHighScore(gamestate.score, static_cast<std::uint16_t>(gamestate.mapnum + 1));
        EnableViewScoresMenuItem();
        return;
    }
  }
}

void PlayLoop() {
  const bool levelReached = playstate == ps_completed || playstate == ps_secretlevel;
  playstate = ps_playing;
  lasttimecount = static_cast<std::int32_t>(GetTimeCount());
  frameon = 0;
  anglefrac = 0;
  // The face starts afresh: no glance timer, and no grin or pain carried over from before.
  facecount = 0;
  evilcount = ouchcount = 0;
  InitLevelShadeTable();
  std::memset(buttonstate, 0, sizeof buttonstate);
  std::memset(buttonheld, 0, sizeof buttonheld);
  ClearPaletteShifts();
  if (MousePresent && IN_IsInputGrabbed()) IN_CenterMouse();
  // The level has just been set up or loaded: nothing to show between until a world frame has run.
  StartFramePacing();
  ForgetWorldFrame();

  // Each world frame, in this order: with smooth motion, the frames between the tics until it is
  // due; the controls and the frame's tics, and the map's keys (and the noise of the last frame
  // forgotten); the doors and the push wall; every actor, the player first; the palette shifts; the
  // world's look and the map's note of the tiles it saw; the frame itself; the autosave of a newly
  // reached level; the weapon change; the level time; the positions of playing sounds; the
  // fade-in; the special keys; the extra delay.
  bool firstFrame = true;
  do {
    DrawFramesUntilWorldFrame();
    // The frame's tics and controls come from the devices, or from a demo being played back,
    // whose end ends the loop.
    if (!DemoPollControls()) break;
    RememberWorldFrame();
    AutomapControls();
    madenoise = false;
    MoveDoors();
    MovePWalls();
    DoActors();
    UpdatePaletteShifts();
    WorldLook();
    RememberSeenTiles();
    DrawWorldFrame();
    if (firstFrame && levelReached && optionstate.autosave && !DemoPlaying()) {
      VL_SetSaveGameSlot();
      if (AutoSave()) GetMessage("Game autosaved.");
    }
    ChangeWeaponAnim();
    gamestate.leveltics += tics;
    UpdateSoundLoc();
    CheckScreenshotKey();
    CheckSmoothMotionKey();
    if (screenfaded) FadeIn();
    DemoCheckKeys();
    if (extravbls != 0) DelayMilliseconds(static_cast<std::uint32_t>(extravbls) * EXTRAVBL_MS);
    if (frameHook) frameHook();
    firstFrame = false;
  } while (playstate == ps_playing && !startgame);
  // A death keeps its red until the death sequence has turned the view.
  if (playstate != ps_died) FinishPaletteShifts();
}

void Died() {
  if (screenfaded) {
    WorldLook();
    ThreeDRefresh();
    FadeIn();
  }
  gamestate.weaponinhand = -1;
  SD_PlaySound(SND_PLAYER_DEATH);

  // Turn the view towards where death came from.
  if (player) {
    const int target = killerobj ? AngleTowards(player->x, player->y, killerobj->x, killerobj->y)
                                 : (player->angle + 180) % 360;
    while (player->angle != target) {
      player->angle = static_cast<std::int16_t>(DeathTurnStep(player->angle, target, tics > 0 ? tics : 1));
      WorldLook();
      ThreeDRefresh();
      DemoDeathTics();
    }
  }

  FinishPaletteShifts();
  if (usedoublebuffering) VH_UpdateScreen();
  // The view dissolves to the colour of death.
  if (screenBuffer) {
    VL_BarScaledCoord(viewscreenx, viewscreeny, viewwidth, viewheight, DEATHCOLOR);
    IN_ClearKeysDown();
    FizzleFade(screenBuffer, viewscreenx, viewscreeny, viewwidth, viewheight, 70, false);
  }
  IN_ClearKeysDown();
  IN_UserInput(100);
  SD_StopSound();

  gamestate.lives -= 1;
  lastlives = gamestate.lives;
  if (gamestate.lives < 0) return;  // game over
  // A recording that a loaded game ended ends here; a demo always goes on from the level's start.
  if (DemoPlaybackOver()) return;
  const std::int32_t mode = DemoPlaying() ? AFTERDEATH_RESTART : +optionstate.afterdeath;

  const bool ask = mode == AFTERDEATH_ASK;
  if (ask) {
    // Asked in the view's window, as the special keys' screens are: a game started straight into a
    // level has opened no window, and the question stood cut off at the top of the screen.
    WindowX = WindowY = 0;
    WindowW = 320;
    WindowH = 160;
  }
  if (AfterDeathLoadsSave(mode, ask && Confirm("Start from last save point?")))
    LoadFromLastSave();
  else
    LoadOriginalSave();
}

void LoadOriginalSave() { RestartLevelReset(); }

void StartMusic() {
  SD_MusicOff();
  lastmusicchunk = songs[gamestate.episode * MAPSPEREPISODE + gamestate.mapnum];
  SD_StartMusic(lastmusicchunk);
}

void ContinueMusic(int) { StartMusic(); }

void StopMusic() { SD_MusicOff(); }

void LoadFromLastSave() {
  if (!lastsavedgame[0]) {
    LoadOriginalSave();
    return;
  }
  // A save that has gone missing, or that is refused, restarts the level as it was entered.
  char path[300];
  if (!ConfigDirPath(lastsavedgame, path, sizeof path) || !LoadSaveFile(path, 0, 0)) {
    LoadOriginalSave();
    return;
  }
  ContinueMusic(lastgamemusicoffset);
  gamestate.lives = static_cast<std::int16_t>(lastlives);  // the death still costs its life
}

int AngleTowards(std::int32_t px, std::int32_t py, std::int32_t kx, std::int32_t ky) {
  constexpr float twoPi = 6.283185314f;
  float radians = std::atan2(static_cast<float>(py - ky), static_cast<float>(kx - px));
  if (radians < 0) radians += twoPi;
  // A direction a hair below east rounds up to a full turn, which the death turn would never
  // reach: that is east.
  return static_cast<int>(radians * (360.0f / twoPi)) % 360;
}

int DeathTurnStep(int angle, int target, int tics) {
  int rising = target - angle;
  if (rising < 0) rising += 360;
  int falling = angle - target;
  if (falling < 0) falling += 360;
  const int turn = 2 * tics;
  if (rising < falling)
    angle += rising < turn ? rising : turn;
  else
    angle -= falling < turn ? falling : turn;
  if (angle >= 360) angle -= 360;
  if (angle < 0) angle += 360;
  return angle;
}

bool AfterDeathLoadsSave(std::int32_t mode, bool answer) {
  return mode == AFTERDEATH_LOADSAVE || (mode == AFTERDEATH_ASK && answer);
}
