// A demo file through the reader that checks it whole, and every record of one it accepts.
#include "fuzz_support.h"
#include "shell/demofile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  const ByteSpan bytes(data, size);
  DemoStart start;
  if (!ParseDemo(bytes, "fuzz.kzt", 0, start).empty()) return 0;
  DemoRecord record;
  for (DemoReader reader(bytes); reader.Peek(record); reader.Skip()) {
  }
  return 0;
}
