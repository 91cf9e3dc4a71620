// The page manager: the whole page file (wall textures, sprites and the pages behind them) is
// read into one block at start-up, and every page is a pointer into it from then on.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/quit.h"

extern int ChunksInFile;
extern int PMSpriteStart;
extern int PMSoundStart;
extern std::uint8_t* PMPageData;
extern std::size_t PMPageDataSize;
extern std::uint8_t** PMPages;  // ChunksInFile + 1 entries; the last is the end of the data
extern bool PMSoundInfoPagePadded;

void PM_Startup();
void PM_Shutdown();

inline std::uint8_t* PM_GetPage(int page) {
  if (page < 0 || page >= ChunksInFile) Quit("PM_GetPage: Tried to access illegal page: %i", page);
  return PMPages[page];
}
// The length of a page in bytes as read from the file (0 for an empty page, a following filler
// byte not counted), for readers that must stay inside the page. Checks the number like PM_GetPage.
std::size_t PM_GetPageSize(int page);
inline std::uint8_t* PM_GetTexture(int wallpage) { return PM_GetPage(wallpage); }
inline std::uint8_t* PM_GetSprite(int shapenum) { return PM_GetPage(PMSpriteStart + shapenum); }
