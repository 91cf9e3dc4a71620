// The help article as laid out: the input is the article, shown over the default data set's
// pictures and fonts. Every page is laid out forward, then a few pages back as the reader does, on an 8-bit
// surface at scale factor 1, with the clock virtual so timed pictures do not wait. The default data set is
// read from KARNOK_FUZZ_DATA (build/dataset when unset).

#include "data/datafile.h"
#include "data/grfile.h"
#include "fuzz_support.h"
#include "menus/help.h"
#include "menus/menu.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fonts.h"

namespace {

// The default data set's graphics files, read once and handed to the readers from memory.
void LoadDefaultGraphics() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  for (const char* name : {"vgadict.kzt", "vgahead.kzt", "vgagraph.kzt"})
    CAL_SetMemoryFile(name, ReadDefaultDataFile(name));
  InstallVirtualClock();
}

SDL_Surface* Surface() {
  static SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 200, 8, 0, 0, 0, 0);
  return surface;
}

// After a refusal Quit has shut the graphics and the display down: open them again.
void Prepare() {
  SDL_Surface* surface = Surface();
  screenWidth = 320;
  screenHeight = 200;
  screenBits = 8;
  scaleFactor = 1;
  curSurface = surface;
  curPitch = static_cast<unsigned>(surface->pitch);
  if (!GraphicsTablesLoaded()) CAL_SetupGrFile();
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  fontnumber = 0;
  CA_CacheGrChunk(STARTFONT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  LoadDefaultGraphics();
  const std::vector<char> article(data, data + size);  // exactly the input, so overreads are caught
  RunRefusable([&] {
    Prepare();
    StartArticle(article);
    CacheLayoutGraphics();
    while (pagenum < numpages) PageLayout(true);
    // Paging back draws every page again; a few pages show it.
    for (int back = 0; back < 4 && pagenum > 1; ++back) {
      BackPage();
      BackPage();
      PageLayout(true);
    }
  });
  return 0;
}
