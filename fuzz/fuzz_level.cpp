// A level as played and drawn: the input is one map's three planes raw (3 x 4096 little-endian words,
// short input padded with zeros), then a few script bytes. The level is set up from the planes at the
// chosen difficulty, drawn (walls, sky, floors and ceilings, statics, actors and the weapon, pick-ups in
// reach taken) from the player's start at several angles into 320 x 200 and an odd-sized frame, then played
// frame by frame through the real movement, use, door, push-wall and monster code while it is drawn, and left
// to run on until the doors and push walls have settled. Gunfire noise on the first frame of the settling
// (and on script frames that ask for it) wakes the monsters of the areas joined to the player's, so that they
// react, chase, open doors and dodge on any map. The walls come from the default data set's page file, read
// from KARNOK_FUZZ_DATA (build/dataset when unset).
//
// Script: byte 0 the difficulty (0 to 3); byte 1 the loops and the view (bit 0 plainer loops than
// AVX-512, bit 1 no AVX2 either, bit 2 the layout with the status bar, bit 3 noise on every frame in
// which the use bit is set); then one byte a frame: bits
// 0-1 turn (left, right), bits 2-3 move (forward, backward, strafe left, strafe right), bit 4 use,
// bit 5 run, bits 6-7 the frame's tics (1, 2, 5 or 10).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/pagefile.h"
#include "fuzz_support.h"
#include "input/controls.h"
#include "input/frametics.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "view/floors.h"
#include "view/geometry.h"
#include "view/refresh.h"
#include "view/shade.h"
#include "view/sprites.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/sight.h"

namespace {

constexpr std::size_t kPlaneBytes = MAPAREA * 2;
constexpr int kMaxScriptFrames = 256;
constexpr int kSettleFrames = 48;  // at 10 tics each: past a door's open time and a push wall's run

// Each plane in its own allocation, so that a read past one plane's edge is caught rather than
// landing in the next plane.
std::array<std::vector<std::uint16_t>, MAPPLANES> planes;
bool hasAvx2, hasAvx512;

void LoadDefaultPages() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  CAL_SetMemoryFile("vswap.kzt", ReadDefaultDataFile("vswap.kzt"));
  InstallVirtualClock();
  BuildTables();
  SetupWalls();
  NoShading();
  hasAvx2 = wallsUseAvx2;
  hasAvx512 = wallsUseAvx512;
}

// A frame buffer of exactly the screen's size, so that a write past it is caught.
struct Screen {
  unsigned width, height;
  std::vector<std::uint8_t> pixels;
};
std::array<Screen, 2> screens{{{320, 200, {}}, {337, 213, {}}}};

void Draw(Screen& s, int viewSize, fixed x, fixed y, int angle) {
  screenWidth = s.width;
  screenHeight = s.height;
  scaleFactor = ScaleFactorFor(s.width, s.height);
  NewViewSize(viewSize);
  s.pixels.assign(static_cast<std::size_t>(s.width) * s.height, 0);
  vbuf = s.pixels.data() + screenofs;
  vbufPitch = s.width;
  std::memset(spotvis, 0, sizeof spotvis);
  SetViewPose(x, y, angle);
  DrawView();
  DrawScaleds();
  DrawPlayerWeapon();
  vbuf = nullptr;
}

void DrawPlayerView(Screen& s, int viewSize) { Draw(s, viewSize, player->x, player->y, player->angle); }

// The control state for one script byte, as the control polling leaves it.
void SetControls(std::uint8_t step) {
  std::memcpy(buttonheld, buttonstate, sizeof buttonstate);
  std::memset(buttonstate, 0, sizeof buttonstate);
  static constexpr int kTics[4] = {1, 2, 5, 10};
  tics = kTics[step >> 6];
  const bool run = step & 0x20;
  const int delta = (run ? RUNMOVE : BASEMOVE) * tics;
  buttonstate[BUTTON_RUN] = run;
  buttonstate[BUTTON_USE] = step & 0x10;
  controlx = controly = 0;
  switch (step & 3) {
    case 1:
      controlx = -delta;
      break;
    case 2:
      controlx = delta;
      break;
    default:
      break;
  }
  switch ((step >> 2) & 3) {
    case 1:
      controly = -delta;
      break;
    case 2:
      controly = delta;
      break;
    case 3:
      buttonstate[(step & 1) ? BUTTON_STRAFELEFT : BUTTON_STRAFERIGHT] = true;
      break;
    default:
      break;
  }
}

// One frame of play in the play loop's order, on the virtual clock.
void PlayFrame(int viewSize, Screen& s, bool draw, bool noise) {
  AdvanceVirtualClock(static_cast<std::uint32_t>(tics) * 1000 / TICRATE);
  madenoise = noise;
  MoveDoors();
  MovePWalls();
  DoActors();
  if (draw) DrawPlayerView(s, viewSize);
  gamestate.leveltics += tics;
}

void RunLevel(const std::uint8_t* script, std::size_t length) {
  if (!PMPages) PM_Startup();  // a refusal shuts the page file down with everything else
  const int difficulty = length > 0 ? script[0] & 3 : 1;
  const std::uint8_t options = length > 1 ? script[1] : 0;
  wallsUseAvx512 = hasAvx512 && !(options & 3);
  wallsUseAvx2 = hasAvx2 && !(options & 2);
  floorsUseAvx2 = wallsUseAvx2;
  const int viewSize = (options & 4) ? 20 : 21;

  // The scan keeps the markers of the level before when a map has none; every input starts afresh,
  // as the first level of a game does, so that a finding reproduces from its input alone.
  warpex = warpey = warpwx = warpwy = 0;
  pwx = pwy = pw2x = pw2y = pw3x = pw3y = pw4x = pw4y = 0;
  NewGame(difficulty, 0);
  startgame = false;
  loadedgame = false;
  for (int p = 0; p < MAPPLANES; ++p) mapsegs[p] = planes[p].data();
  ClearPushWall();
  LevelStartReset(false);
  SetupLevelFromPlanes();
  playstate = ps_playing;

  for (int a = 0; a < 8; ++a) {
    const int angle = (player->angle + a * 45 + (a & 1) * 7) % ANGLES;
    Draw(screens[a & 1], viewSize, player->x, player->y, angle < 0 ? angle + ANGLES : angle);
  }

  std::memset(buttonstate, 0, sizeof buttonstate);
  std::memset(buttonheld, 0, sizeof buttonheld);
  const std::size_t frames = length > 2 ? std::min<std::size_t>(length - 2, kMaxScriptFrames) : 0;
  for (std::size_t f = 0; f < frames && playstate == ps_playing; ++f) {
    SetControls(script[2 + f]);
    PlayFrame(viewSize, screens[f & 1], true, (options & 8) && (script[2 + f] & 0x10));
  }
  // Settling, every third frame is drawn: enough to see doors and push walls part way.
  for (int f = 0; f < kSettleFrames && playstate == ps_playing; ++f) {
    SetControls(0xC0);
    PlayFrame(viewSize, screens[f & 1], f % 3 == 0, f == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  LoadDefaultPages();
  for (int p = 0; p < MAPPLANES; ++p) {
    planes[p].resize(MAPAREA);
    for (int i = 0; i < MAPAREA; ++i) {
      const std::size_t at = p * kPlaneBytes + static_cast<std::size_t>(i) * 2;
      const unsigned lo = at < size ? data[at] : 0, hi = at + 1 < size ? data[at + 1] : 0;
      planes[p][i] = static_cast<std::uint16_t>(lo | hi << 8);
    }
  }
  const std::size_t planeBytes = MAPPLANES * kPlaneBytes;
  const std::vector<std::uint8_t> script(size > planeBytes ? data + planeBytes : data + size, data + size);
  RunRefusable([&] { RunLevel(script.data(), script.size()); });
  return 0;
}
