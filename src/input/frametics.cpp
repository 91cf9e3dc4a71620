#include "input/frametics.h"

__attribute__((weak)) int tics = 1;
