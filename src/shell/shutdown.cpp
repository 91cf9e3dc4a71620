#include "shell/shutdown.h"

// Subsystems add their shutdown call here, in the fixed order: text windows, sound, page
// manager, input, video, then the map and graphics caches.
void ShutdownId() {}

bool GraphicsTablesLoaded() { return false; }

void WriteConfigOnQuit() {}
