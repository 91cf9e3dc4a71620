#include "shell/shutdown.h"

#include "input/in_input.h"

// Subsystems add their shutdown call here, in the fixed order: text windows, sound, page
// manager, input, video, then the map and graphics caches.
void ShutdownId() { IN_Shutdown(); }

bool GraphicsTablesLoaded() { return false; }

void WriteConfigOnQuit() {}
