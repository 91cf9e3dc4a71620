// The graphics dictionary, header and chunk file: set-up, then every chunk expanded. The first
// byte's low bit sets the option that accepts a header of unexpected size.
#include "data/datafile.h"
#include "data/grfile.h"
#include "data/mapfile.h"
#include "fuzz_support.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  if (size < 1) return 0;
  param_ignorenumchunks = data[0] & 1;
  const auto parts = SplitParts({data + 1, size - 1}, 3);
  CAL_SetMemoryFile("vgadict.kzt", parts[0]);
  CAL_SetMemoryFile("vgahead.kzt", parts[1]);
  CAL_SetMemoryFile("vgagraph.kzt", parts[2]);
  RunRefusable([] {
    CAL_SetupGrFile();
    for (int chunk = 0; chunk < NUMCHUNKS; ++chunk) {
      RunRefusable([chunk] {
        CA_CacheGrChunk(chunk);
        CA_UnCacheGrChunk(chunk);
      });
    }
  });
  CA_Shutdown();
  CAL_ClearMemoryFiles();
  return 0;
}
