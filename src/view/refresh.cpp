#include "view/refresh.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "input/in_input.h"
#include "menus/menu.h"
#include "player/statusbar.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fizzle.h"
#include "video/fonts.h"
#include "video/present.h"
#include "video/primitives.h"
#include "video/textwin.h"
#include "view/automap.h"
#include "view/between.h"
#include "view/floors.h"
#include "view/geometry.h"
#include "view/palshift.h"
#include "view/sky.h"
#include "view/sprites.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/worldmap.h"

std::int32_t lasttimecount;
std::int32_t frameon;
std::int32_t messagetime;
bool fpscounter;
std::int32_t fps_frames, fps_time, fps;
bool drawFrames = true;
bool timeFrames = false;
FrameTimes frameTimes;

// The level titles; the content generator writes them into the default maps' headers too.
const std::array<const char*, NUMLEVELNAMES> levelNameList = {
    "Ashgate Depot",   "Cinder Works",    "Rustmoor Yards",  "The Pump Halls",  "Signal Spire",
    "Coldiron Vault",  "Furnace Row",     "Blackwell Lab",   "Vortheim Gate",   "The Hollow Mill",
    "Grimholt Keep",   "Ember Cloister",  "Thornwall",       "The Bone Stair",  "Saltmarsh Crypt",
    "Widow's Bastion", "The Red Chapel",  "Gallows Court",   "Throne of Ash",   "Drowned Archive",
    "Marrow Gardens",  "Lantern Hall",    "The Split Altar", "Veilwood Manse",  "Shrine of Teeth",
    "Sunken Nave",     "Mirror Sanctum",  "Pale Reliquary",  "Ossuary Crown",   "Vault of Echoes",
    "Weeping Flesh",   "The Sinew Pits",  "Brimstone Gut",   "Heart Furnace",   "Maw of Karnok",
    "Scald Cathedral", "The Rotting Sea", "Black Marrow",    "Pyrr's Crucible", "The Fever Room",
    "Heart of Karnok",
};

namespace {
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int FPSFRAMETICS = 35;  // half a second
constexpr int KEY_O = SDLK_o;
constexpr int KEY_TAB = SDLK_TAB;
constexpr std::uint8_t FPSCOLOR = 181;

// Writes text with the menu font, which is cached only while it is written.
void WriteMenuText(int x, int y, const char* text) {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  LSWrite(x, y, text);
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}

// The frames-per-second box at the top right of the design screen.
void DrawFpsBox() {
  fontnumber = 0;
  fontcolor = FPSCOLOR;
  backcolor = 0;
  char count[16];
  std::snprintf(count, sizeof count, "%d", fps);
  std::uint16_t width = 0, height = 0;
  VW_MeasurePropString(count, &width, &height);
  // Frames between the tics can show more than 999 a second: a longer count grows to the left
  // instead of running into "fps", and the box with it.
  const int x = std::min(274, 290 - width);
  VWB_Bar(x - 4, 0, 320 - (x - 4), 10, 0);
  PrintX = static_cast<std::uint16_t>(x);
  PrintY = 1;
  US_Print(count);
  WriteMenuText(292, 2, "fps");
}
}  // namespace

void CalcTics() {
  const std::uint32_t now = GetTimeCount();
  if (static_cast<std::int32_t>(now) < lasttimecount) lasttimecount = static_cast<std::int32_t>(now);
  const std::uint32_t ms = GetMilliseconds();
  std::uint32_t elapsed = ms * 7 / 100 - static_cast<std::uint32_t>(lasttimecount);
  if (elapsed == 0) {
    // Sleep until the next tic has begun: its first millisecond rounded up, for a wake a
    // millisecond early would find the clock still in the old tic.
    DelayMilliseconds(((static_cast<std::uint32_t>(lasttimecount) + 1) * 100 + 6) / 7 - ms);
    elapsed = 1;
  }
  lasttimecount += static_cast<std::int32_t>(elapsed);
  if (elapsed > 10) elapsed = 10;
  tics = static_cast<int>(elapsed);
}

void CalcViewVariables() { SetViewPose(player->x, player->y, player->angle); }

void DrawView() {
  wallsLeaveFloorRows = true;
  WallRefresh();
  DrawParallax(vbuf, vbufPitch);
  DrawFloorAndCeiling(vbuf, vbufPitch, min_wallheight);
  wallsLeaveFloorRows = false;
}

void DrawPlayView(bool withWeapon) {
  CalcViewVariables();
  DrawPosedView(withWeapon);
}

void DrawPosedView(bool withWeapon) {
  DrawView();
  DrawScaleds();
  if (withWeapon) DrawPlayerWeapon();
}

void GetMessage(const char* text) {
  std::strncpy(gamestate.message, text, sizeof gamestate.message - 1);
  gamestate.message[sizeof gamestate.message - 1] = '\0';
  messagetime = MESSAGETICS;
}

void DrawMessage() {
  messagetime -= tics;
  WriteMessage();
}

void WriteMessage() { WriteMenuText(2, 2, gamestate.message); }

void DrawLevelName() {
  const int level = gamestate.episode * 10 + gamestate.mapnum;
  if (level < 0 || level >= NUMLEVELNAMES) return;
  WriteMenuText(2, 160, levelNameList[level]);
}

void BonusFlashes() {
  if (PowerUpShown(gamestate.invulnerabletics)) GodInvertFlash();
  gamestate.invisibilityshown = PowerUpShown(gamestate.invisibletics) ? 1 : 0;
  // The berserk tint builds up for its first 560 tics and drains over the next 840.
  if (gamestate.berserktics > 0 && gamestate.berserktics <= BERSERKBUILDTICS)
    StartDamageFlash(1);
  else if (gamestate.berserktics > BERSERKBUILDTICS && gamestate.berserktics <= BERSERKTICS)
    StartDamageFlash(-1);
  if (PowerUpShown(gamestate.biosuittics)) StartBiosuitFlash();
}

void DrawStatusDisplay() {
  if (viewsize == 21 && gamestate.weaponinhand != -1)
    ShowActStatus();
  else if (viewsize <= 20)
    DrawPlayScreen();
}

void CountFrameForFps(int frametics, bool shown) {
  if (shown) fps_frames += 1;
  fps_time += frametics;
  if (fps_time > FPSFRAMETICS) {
    fps_time -= FPSFRAMETICS;
    fps = fps_frames * 2;
    fps_frames = 0;
  }
}

namespace {
// Where the frame being drawn is seen from: the eye's tile, and the player's place and facing that
// the map shows.
struct Eye {
  int tilex, tiley;
  AutomapPose pose;
};

Eye PlayersEye() { return {player->tilex, player->tiley, AutomapPlayerPose()}; }

Eye EyeBetween(const ViewBetween& view, double fraction) {
  return {view.x >> TILESHIFT,
          view.y >> TILESHIFT,
          {view.x / static_cast<double>(TILEGLOBAL), view.y / static_cast<double>(TILEGLOBAL),
           view.fineangle / static_cast<double>(FINEANGLES / ANGLES), fraction}};
}

// Draws the frame into the buffer as the view is posed, from the eye: the view, the map when it is
// open, the status display, the message and, while Tab is held, the level's title. Writes nothing
// of the world; false when the buffer cannot be locked, and nothing is drawn.
bool DrawFrameBuffer(const Eye& eye) {
  // Without a frame buffer (the display not open) there is nothing to draw into, as when the lock fails.
  const Clock::time_point drawStart = timeFrames ? Clock::now() : Clock::time_point{};
  Uint8* pixels = screenBuffer ? VL_LockSurface(screenBuffer) : nullptr;
  if (!pixels) return false;
  vbuf = pixels + screenofs;
  vbufPitch = bufferPitch;

  // The view marks the tiles its own rays reach to choose the sprites it draws; the world keeps
  // what the look saw.
  static std::uint8_t lookspots[MAPSIZE][MAPSIZE];
  std::memcpy(lookspots, spotvis, sizeof spotvis);
  std::memset(spotvis, 0, sizeof spotvis);
  if (OnMap(eye.tilex, eye.tiley)) spotvis[eye.tilex][eye.tiley] = 1;
  // The map in place of the view covers all of it.
  if (!AutomapHidesView()) DrawPosedView();
  std::memcpy(spotvis, lookspots, sizeof spotvis);
  DrawAutomap(eye.pose);
  DrawStatusDisplay();

  if (messagetime > 0) WriteMessage();
  if (Keyboard[KEY_TAB]) DrawLevelName();
  VL_UnlockSurface(screenBuffer);
  vbuf = nullptr;
  if (timeFrames) frameTimes.drawing += SecondsSince(drawStart);
  return true;
}

// Shows the frame drawn, with the frames-per-second box while O is held, and counts it.
void PresentFrame(int frametics) {
  const Clock::time_point presentStart = timeFrames ? Clock::now() : Clock::time_point{};
  fpscounter = Keyboard[KEY_O];
  if (fpscounter) DrawFpsBox();
  VL_Present(screenBuffer);
  if (timeFrames) frameTimes.presenting += SecondsSince(presentStart);
  if (fpscounter) CountFrameForFps(frametics);
}

// A world frame's frame as the view is posed: drawn, then the frame's steps of the world (the
// message's time, the chainsaw's idle sound, the power-ups' flashes, the frame count), then shown,
// fizzled in on the first frame of a level. Left undrawn, the steps are taken all the same.
void WorldFrame(const Eye& eye, bool draw) {
  const bool message = messagetime > 0;
  if (draw ? !DrawFrameBuffer(eye) : !screenBuffer) return;
  if (message) messagetime -= tics;
  PlayWeaponIdleSound();
  BonusFlashes();
  frameon += 1;
  if (!draw) {
    if (fpscounter) CountFrameForFps(tics, false);  // its time passes all the same
    return;
  }
  if (fizzlein) {
    const Clock::time_point presentStart = timeFrames ? Clock::now() : Clock::time_point{};
    fpscounter = Keyboard[KEY_O];
    FizzleFade(screenBuffer, 0, 0, screenWidth, screenHeight, 20, false);
    if (timeFrames) frameTimes.presenting += SecondsSince(presentStart);
    fizzlein = false;
    lasttimecount = static_cast<std::int32_t>(GetTimeCount());
    if (fpscounter) CountFrameForFps(tics);
  } else {
    PresentFrame(tics);
  }
}
}  // namespace

void ThreeDRefresh() {
  CalcViewVariables();
  WorldFrame(PlayersEye(), drawFrames);
}

void ThreeDRefreshBetween(double fraction, int pendingturn, bool draw) {
  WorldFrame(EyeBetween(PoseBetween(fraction, pendingturn), fraction), draw && drawFrames);
  PoseWorld();
}

void DrawFrameBetween(double fraction, int pendingturn) {
  if (!drawFrames) return;
  if (DrawFrameBuffer(EyeBetween(PoseBetween(fraction, pendingturn), fraction))) PresentFrame(0);
  PoseWorld();
}
