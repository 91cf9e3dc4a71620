#include "shell/shutdown.h"

#include "audio/sound.h"
#include "data/grfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "input/in_input.h"
#include "video/display.h"

// Subsystems stop in this fixed order: text windows, sound, page manager, input, video, then
// the map and graphics caches. Each call is harmless on a subsystem that never started.
void ShutdownId() {
  SD_Shutdown();
  PM_Shutdown();
  IN_Shutdown();
  VL_Shutdown();
  CA_Shutdown();
}

bool GraphicsTablesLoaded() { return pictable != nullptr; }
