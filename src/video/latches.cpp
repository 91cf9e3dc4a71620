/*
 * Converts the 8 x 8 tiles and the latched range of pictures into surfaces once, then serves draw
 * calls from them. LoadLatchMem fills latchpics by caching each chunk just long enough to convert
 * it, and the draw functions look the surface up by chunk or tile number. An empty slot makes a
 * draw call do nothing. The array owns its surfaces until FreeLatchMem releases them.
 */
#include "video/latches.h"

#include "data/datafile.h"
#include "data/grfile.h"
#include "shell/quit.h"
#include "video/gamepal.h"
#include "video/pictures.h"
#include "video/primitives.h"

SDL_Surface* latchpics[MAXLATCHPICS];

namespace {
constexpr int kDesignWidth = 320, kDesignHeight = 200;

SDL_Surface* CreateLatch(int width, int height, const char* failure) {
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_HWSURFACE, width, height, 8, 0, 0, 0, 0);
  if (!surface) Quit("%s", failure);
  // The cast is needed because SDL takes a non-const pointer, though it only reads the colours.
  SDL_SetColors(surface, const_cast<SDL_Color*>(gamepal.data()), 0, 256);
  return surface;
}

// The latch of a chunk in the latched range, or null.
SDL_Surface* LatchOf(int chunk) {
  if (chunk < LATCHPICS_LUMP_START || chunk > LATCHPICS_LUMP_END) return nullptr;
  // Chunk 76 lands in slot 2 and chunk 141 in slot 67.
  return latchpics[2 + chunk - LATCHPICS_LUMP_START];
}

void LoadTileSheet() {
  SDL_Surface* sheet = CreateLatch(TILESHEET_WIDTH, TILESHEET_HEIGHT, "Unable to create surface for tiles!");
  latchpics[0] = sheet;
  CA_CacheGrChunk(STARTTILE8);
  if (CA_ChunkHolds(STARTTILE8, kTileChunkBytes)) {
    // Each tile takes 64 bytes: tile 10 is read from offset 640 and placed at (16, 8).
    for (int t = 0; t < NUMTILE8; ++t)
      VL_MemToLatch(grsegs[STARTTILE8] + t * 64, 8, 8, sheet, (t % 8) * 8, (t / 8) * 8);
  }
  CA_UnCacheGrChunk(STARTTILE8);
}

void LoadLatchedPicture(int chunk) {
  // A start of -1 marks a chunk that the file does not have.
  if (grstarts[chunk] == -1) return;
  const pictabletype size = pictable[chunk - STARTPICS];
  // Checked before the surface is created, so a bad table entry never sets its dimensions.
  if (size.width < 1 || size.width > kDesignWidth || size.height < 1 || size.height > kDesignHeight)
    Quit("%s: latched picture %i has the size %i x %i, outside 1 x 1 to %i x %i",
         CAL_DataFileName(grhandle).c_str(), chunk, size.width, size.height, kDesignWidth, kDesignHeight);
  SDL_Surface* latch = CreateLatch(size.width, size.height, "Unable to create surface for picture!");
  latchpics[2 + chunk - LATCHPICS_LUMP_START] = latch;
  CA_CacheGrChunk(chunk);
  int width, height;
  // The chunk has to be cached by now, because the pointer returned leads into grsegs and is valid
  // only until the chunk is released below.
  const unsigned char* data = VWL_PictureData(chunk, &width, &height);
  if (!data) {
    CA_UnCacheGrChunk(chunk);
    Quit("%s: latched picture %i is shorter than its size %i x %i", CAL_DataFileName(grhandle).c_str(), chunk,
         size.width, size.height);
  }
  VL_MemToLatch(data, width, height, latch, 0, 0);
  CA_UnCacheGrChunk(chunk);
}
}  // namespace

void LoadLatchMem() {
  // Releasing first lets this be called again without leaking the previous surfaces.
  FreeLatchMem();
  LoadTileSheet();
  latchpics[1] = nullptr;
  // Without a picture table the tiles can still be drawn.
  if (!pictable) return;
  for (int chunk = LATCHPICS_LUMP_START; chunk <= LATCHPICS_LUMP_END; ++chunk) LoadLatchedPicture(chunk);
}

void FreeLatchMem() {
  for (SDL_Surface*& latch : latchpics) {
    // SDL accepts a null surface here, so unused slots need no test.
    SDL_FreeSurface(latch);
    latch = nullptr;
  }
}

void LatchDrawPic(int x, int y, int chunk) {
  if (SDL_Surface* latch = LatchOf(chunk)) VL_LatchToScreen(latch, x, y);
}

void LatchDrawPicScaledCoord(int scx, int scy, int chunk) {
  if (SDL_Surface* latch = LatchOf(chunk)) VL_LatchToScreenScaledCoord(latch, scx, scy);
}

void VWB_DrawTile8(int x, int y, int tile) {
  if (!latchpics[0] || tile < 0 || tile >= NUMTILE8) return;
  VL_LatchToScreen(latchpics[0], (tile % 8) * 8, (tile / 8) * 8, 8, 8, x, y);
}
