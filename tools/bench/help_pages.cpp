// "karnok-bench help": lays out every page of the data set's help article as the reader shows it
// and writes each screen to a PNG, so that an article can be looked at without the control panel.
#include "help_pages.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/grfile.h"
#include "menus/help.h"
#include "menus/menu.h"
#include "screenshot.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/fonts.h"

int WriteHelpPages(const std::filesystem::path& data, const std::filesystem::path& out, unsigned width,
                   unsigned height) {
  if (!OpenGraphicsScreen(data, out, width, height)) return 1;
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  fontnumber = 0;
  CA_CacheGrChunk(STARTFONT);
  CA_CacheGrChunk(README_LUMP_START);
  const auto* article = reinterpret_cast<const char*>(grsegs[README_LUMP_START]);
  StartArticle({article, article ? static_cast<std::size_t>(grsegsizes[README_LUMP_START]) : 0});
  CacheLayoutGraphics();
  for (int page = 1; page <= numpages; ++page) {
    PageLayout(true);
    const std::filesystem::path file = out / ("help-page-" + std::to_string(page) + ".png");
    if (!WriteSurfacePng(file, screenBuffer)) return 1;
    std::printf("%s: page %d of %d\n", file.c_str(), page, numpages);
  }
  CA_Shutdown();
  VL_Shutdown();
  SDL_Quit();
  return 0;
}
