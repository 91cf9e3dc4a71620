#include "shell/shutdown.h"

#include "audio/sound.h"
#include "data/grfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "input/in_input.h"
#include "video/bands.h"
#include "video/display.h"
#include "video/latches.h"
#include "video/textwin.h"

// Subsystems stop in this fixed order: text windows, sound, page manager, input, video (its
// drawing threads joined first), then the map and graphics caches. Each call is harmless on a
// subsystem that never started.
void ShutdownId() {
  US_Shutdown();
  SD_Shutdown();
  PM_Shutdown();
  IN_Shutdown();
  FreeLatchMem();
  VL_StopDrawThreads();
  VL_Shutdown();
  CA_Shutdown();
}

bool GraphicsTablesLoaded() { return pictable != nullptr; }
