// Shutdown of the subsystems in their fixed order, and the facts Quit needs about start-up.
// Every step is harmless on a subsystem that was never started, since Quit can run at any time.
#pragma once

void ShutdownId();

// True once the graphics file's picture table is loaded; before that Quit ends with code 1.
bool GraphicsTablesLoaded();
