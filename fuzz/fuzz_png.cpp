// The PNG reader of `karnok-data pack`, on a file holding the input.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "data/png.h"
#include "data/toolerror.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  static const std::string path = "/tmp/karnok-fuzz-png-" + std::to_string(getpid()) + ".png";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  try {
    ReadPng(path);
  } catch (const ToolError&) {
  }
  return 0;
}
