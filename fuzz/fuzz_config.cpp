// The configuration file, read from memory as start-up reads it. Beyond not crashing, what is read
// must be stable: writing the values read and reading that back gives the same values again.
#include <cstdlib>

#include "fuzz_support.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/highscores.h"
#include "shell/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  MousePresent = true;
  ResetControlBindings();
  ResetHighScores();
  ApplyConfig({data, size});
  const Bytes written = ConfigBytes();
  if (written.size() != CONFIG_SIZE) std::abort();
  ApplyConfig(written);
  if (ConfigBytes() != written) std::abort();
  return 0;
}
