/*
 * Passes a failed check's text to Quit through "%s", so percent signs in it stay literal.
 */
#include "video/assertions.h"

#include "shell/quit.h"

void VL_AssertionFailed(const char* text) { Quit("%s", text); }
