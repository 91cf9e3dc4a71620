// The settings file, read from its text as start-up reads it. Beyond not crashing, what is read
// must be stable: the values read, written as the file holds them and read again, come back the
// same and without a complaint.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  ResetSettings();
  ReadSettingsText(std::string(reinterpret_cast<const char*>(data), size), [](int, const std::string&) {});
  const std::string written = SettingsText();
  ResetSettings();
  bool complained = false;
  ReadSettingsText(written, [&complained](int, const std::string&) { complained = true; });
  if (complained || SettingsText() != written) std::abort();
  return 0;
}
