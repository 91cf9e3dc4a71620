#include "shell/startup.h"

#include "shell/quit.h"

int SDL_main(int, char**) { Quit(nullptr); }
