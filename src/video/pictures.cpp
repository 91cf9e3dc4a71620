/*
 * Looks up a picture's size and data and hands both to the drawing primitives, at design or pixel
 * coordinates. VWL_PictureData does the checking for both draw functions, and a null from it means
 * nothing is drawn.
 */
#include "video/pictures.h"

#include <string>

#include "data/grfile.h"
#include "shell/quit.h"
#include "video/primitives.h"

namespace {
constexpr int kLastPicnum = 268;  // pictures past this are refused by VWB_DrawPic
}

const unsigned char* VWL_PictureData(int chunk, int* width, int* height) {
  const int picnum = chunk - STARTPICS;
  if (!pictable || picnum < 0 || picnum >= NUMPICS) return nullptr;
  const pictabletype size = pictable[picnum];
  if (size.width <= 0 || size.height <= 0) return nullptr;
  // One byte per pixel: 320 x 200 needs 64000 bytes. The outputs are written only after this test,
  // so callers must not read them when null is returned.
  if (!CA_ChunkHolds(chunk, static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height)))
    return nullptr;
  *width = size.width;
  *height = size.height;
  return grsegs[chunk];
}

void VWB_DrawPic(int x, int y, int chunk) {
  const int picnum = chunk - STARTPICS;
  // This limit applies to design coordinates only; the pixel version accepts any picture below
  // NUMPICS.
  if (picnum > kLastPicnum || picnum < 0) {
    writeLog("VWB_DrawPic", ("Picnum " + std::to_string(picnum) + " is out of range.").c_str());
    return;
  }
  int width, height;
  if (const unsigned char* data = VWL_PictureData(chunk, &width, &height))
    VL_MemToScreen(data, width, height, x, y);
}

void VWB_DrawPicScaledCoord(int scx, int scy, int chunk) {
  int width, height;
  if (const unsigned char* data = VWL_PictureData(chunk, &width, &height))
    VL_MemToScreenScaledCoord(data, width, height, scx, scy);
}
