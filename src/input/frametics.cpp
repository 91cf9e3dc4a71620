/*
 * Holds the shared tic count, which starts at one tic.
 */
#include "input/frametics.h"

int tics = 1;
