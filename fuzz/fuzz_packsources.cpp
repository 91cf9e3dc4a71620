// The text sources of `karnok-data pack`: plane CSV, manifest and font text; the first byte
// picks the reader. A ToolError is the tool's refusal.
#include <string>

#include "data/fontform.h"
#include "data/manifest.h"
#include "data/planecsv.h"
#include "data/toolerror.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    switch (data[0] % 3) {
      case 0:
        ParsePlaneCsv(text, "plane0.csv");
        break;
      case 1:
        ParseManifest(text, "manifest.txt");
        break;
      default:
        FontTextToChunk(text, "0001.txt");
        break;
    }
  } catch (const ToolError&) {
  }
  return 0;
}
