// Checks of the drawing primitives' destinations. A destination outside the screen is a
// programming error that would write past the frame buffer, so the check stays on in every build
// and stops the program through Quit (which restores the display) with a text that names the
// primitive.
#pragma once

[[noreturn]] void VL_AssertionFailed(const char* text);

#define VL_ASSERT(condition, text)              \
  do {                                          \
    if (!(condition)) VL_AssertionFailed(text); \
  } while (0)
