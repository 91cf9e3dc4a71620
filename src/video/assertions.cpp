#include "video/assertions.h"

#include <cstdio>
#include <cstdlib>

void VL_AssertionFailed(const char* text) {
  std::fprintf(stderr, "Assertion failed: %s\n", text);
  std::fflush(stdout);
  std::abort();
}
