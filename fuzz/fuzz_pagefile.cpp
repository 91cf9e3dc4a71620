// The page file: set-up, then every page read whole through the page accessors, and sprite
// pages decoded as the renderer and the data tool see them.
#include <string>

#include "data/datafile.h"
#include "data/pagefile.h"
#include "data/pages.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  CAL_SetMemoryFile("vswap.kzt", Bytes(data, data + size));
  RunRefusable([] {
    PM_Startup();
    volatile std::uint8_t sink = 0;
    for (int page = 0; page < ChunksInFile; ++page) {
      const std::uint8_t* bytes = PM_GetPage(page);
      const std::size_t length = PM_GetPageSize(page);
      for (std::size_t i = 0; i < length; ++i) sink = sink + bytes[i];
      if (page >= PMSpriteStart && page < PMSoundStart) {
        TexelGrid texels;
        std::string problem;
        PM_DecodeSpritePage({bytes, length}, texels, problem);
      }
    }
  });
  PM_Shutdown();
  CAL_ClearMemoryFiles();
  return 0;
}
