// A saved game's body (everything after the slot header) as the loader reads it: checked whole, and
// when accepted, put in place over a level set up from the default maps, then played on for a few
// frames (doors, the push wall, every actor) and drawn, so that any reference the checks let through
// is used the way play uses it. The maps and the walls come from the default data set, read from
// KARNOK_FUZZ_DATA (build/data when unset).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "data/datafile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "fuzz_support.h"
#include "input/controls.h"
#include "input/frametics.h"
#include "shell/gamestate.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "view/geometry.h"
#include "view/shade.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {

constexpr int kFrames = 8;
std::vector<std::uint8_t> pixels;

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  const char* folder = std::getenv("KARNOK_FUZZ_DATA");
  CAL_SetDataDirectory(folder ? folder : "build/data");
  InstallVirtualClock();
  CAL_SetupMapFile();
  PM_Startup();
  BuildTables();
  SetupWalls();
  NoShading();
  screenWidth = 320;
  screenHeight = 200;
  scaleFactor = ScaleFactorFor(screenWidth, screenHeight);
  NewViewSize(21);
}

void DrawView() {
  pixels.assign(static_cast<std::size_t>(screenWidth) * screenHeight, 0);
  vbuf = pixels.data() + screenofs;
  vbufPitch = screenWidth;
  std::memset(spotvis, 0, sizeof spotvis);
  SetViewPose(player->x, player->y, player->angle);
  WallRefresh();
  vbuf = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  SetUpOnce();
  RunRefusable([&] {
    auto staged = std::make_unique<SavedGame>();
    if (!ParseSavedGame(ByteSpan(data, size), *staged).empty()) return;
    CommitSavedGame(*staged, 0, 0);
    playstate = ps_playing;
    std::memset(buttonstate, 0, sizeof buttonstate);
    std::memset(buttonheld, 0, sizeof buttonheld);
    controlx = controly = 0;
    DrawView();
    for (int f = 0; f < kFrames && playstate == ps_playing; ++f) {
      tics = 5;
      AdvanceVirtualClock(static_cast<std::uint32_t>(tics) * 1000 / TICRATE);
      MoveDoors();
      MovePWalls();
      DoActors();
      DrawView();
    }
  });
  return 0;
}
