// Process entry: hands the command line to the game's main routine.
#include <SDL.h>

#include "shell/startup.h"

int main(int argc, char** argv) { return SDL_main(argc, argv); }
