// Start-up: the main routine, the command line, the data-file check and the fixed start order.
#pragma once

int SDL_main(int argc, char** argv);
