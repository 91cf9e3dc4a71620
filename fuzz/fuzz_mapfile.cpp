// The map header file and the map file, through set-up and the loading of every present map.
#include "data/datafile.h"
#include "data/mapfile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  const auto parts = SplitParts({data, size}, 2);
  CAL_SetMemoryFile("maphead.kzt", parts[0]);
  CAL_SetMemoryFile("gamemaps.kzt", parts[1]);
  RunRefusable([] {
    CAL_SetupMapFile();
    for (int map = 0; map < NUMMAPS; ++map) {
      if (mapheaderseg[map]) RunRefusable([map] { CA_CacheMap(map); });
    }
  });
  CA_Shutdown();
  CAL_ClearMemoryFiles();
  return 0;
}
