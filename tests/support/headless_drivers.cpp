// The suite runs headless: SDL's dummy video and audio drivers unless the caller or a test chose
// others. ctest's per-test environment loses all but the first variable on the way through test
// discovery, so the binary sets them itself before any test starts.
#include <cstdlib>

namespace {
const bool headlessDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
