// Start-up: the main routine, the data-file check and the fixed order in which every subsystem
// is started.
#pragma once

// Runs the command line check, the data-file check, the start-up and the title loop; the
// program ends through Quit (or exit in the option parser and the start-up).
int SDL_main(int argc, char** argv);

// Creates the configuration directory if it is missing, detects the data files and fixes the
// data-file extension and the names built from it.
void CheckForEpisodes();

// Starts the subsystems in their fixed order; a failure ends the process with exit code 1.
void InitGame();

// Whether the joystick index chosen on the command line can be used with count joysticks.
bool JoystickIndexValid(int index, int count);
