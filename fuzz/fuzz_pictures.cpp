// The pictures and fonts as drawn: a graphics file set packed from the chunks of the input, opened
// as the game opens it, and every picture, tile, latch and string in both fonts and the menu font
// drawn into an 8-bit surface at scale factor 1 and then at 3.
//
// Input: records of a chunk number (u16), a length (u32) and that many bytes of the expanded chunk.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/datafile.h"
#include "data/graphics.h"
#include "data/grfile.h"
#include "fuzz_support.h"
#include "menus/menu.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/latches.h"
#include "video/pictures.h"
#include "video/textwin.h"

namespace {

// The drawing surface of each scale, kept for the whole run.
SDL_Surface* Surface(unsigned scale) {
  static SDL_Surface* surfaces[4];
  if (!surfaces[scale])
    surfaces[scale] = SDL_CreateRGBSurface(SDL_SWSURFACE, 320 * scale, 200 * scale, 8, 0, 0, 0, 0);
  return surfaces[scale];
}

// Log records of refused drawing go to a folder of their own, emptied after every input.
const std::filesystem::path& LogFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "karnok-fuzz-pictures-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void UseSurface(unsigned scale) {
  SDL_Surface* surface = Surface(scale);
  screenWidth = static_cast<unsigned>(surface->w);
  screenHeight = static_cast<unsigned>(surface->h);
  screenBits = 8;
  scaleFactor = scale;
  curSurface = surface;
  curPitch = static_cast<unsigned>(surface->pitch);
}

void DrawText() {
  char every[256];
  for (int c = 1; c < 256; ++c) every[c - 1] = static_cast<char>(c);
  every[255] = '\0';
  for (int font : {0, 1}) {
    fontnumber = font;
    fontcolor = static_cast<std::uint8_t>(17 + font);
    const int pens[][2] = {{0, 0}, {100, 80}, {300, 190}, {-20, -20}, {319, 199}};
    for (const auto& pen : pens) {
      px = pen[0];
      py = pen[1];
      VWB_DrawPropString(every);
      std::uint16_t width, height;
      VW_MeasurePropString(every, &width, &height);
    }
    WindowX = 8;
    WindowY = 8;
    WindowW = 304;
    WindowH = 184;
    PrintX = WindowX;
    PrintY = WindowY;
    US_Print("The quick brown fox\njumps over 1234567890\n\n");
    US_PrintUnsigned(4294967295ul);
  }
}

void DrawPictures() {
  for (int chunk = STARTPICS; chunk <= README_LUMP_START + 1; ++chunk) {
    CA_CacheGrChunk(chunk);
    VWB_DrawPic(0, 0, chunk);
    VWB_DrawPic(300, 190, chunk);
    VWB_DrawPicScaledCoord(0, 0, chunk);
    CA_UnCacheGrChunk(chunk);
  }
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  LSWrite(0, 0,
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n0123456789 !\"#$%&'()*+,-./\n:;<=>?@[\\]^_`{|}~\n"
          "abcdefghijklmnopqrstuvwxyz\x7f\x80\xff");
  LSWrite(300, 195, "WWW");
  LSWrite_GetLength("Game autosaved.");
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}

void DrawLatches() {
  LoadLatchMem();
  for (int tile = 0; tile < NUMTILE8; ++tile) VWB_DrawTile8((tile % 8) * 8, (tile / 8) * 8, tile);
  for (int chunk = LATCHPICS_LUMP_START; chunk <= LATCHPICS_LUMP_END; ++chunk) {
    LatchDrawPic(0, 0, chunk);
    LatchDrawPicScaledCoord(0, 0, chunk);
  }
  US_DrawWindow(1, 1, 38, 23);
  fontnumber = 0;
  US_CPrint("Centred\nlines");
  FreeLatchMem();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInit();
  std::array<std::optional<Bytes>, NUMCHUNKS> chunks;
  ByteReader records({data, size});
  while (records.remaining() >= 6) {
    const unsigned chunk = records.U16() % NUMCHUNKS;
    const std::uint32_t length = records.U32();
    const ByteSpan bytes = records.Span(std::min<std::size_t>(length, records.remaining()));
    chunks[chunk] = Bytes(bytes.begin(), bytes.end());
  }
  GraphicsFiles files;
  try {
    files = CAL_WriteGraphicsFiles(chunks);
  } catch (const std::invalid_argument&) {
    return 0;  // not a set the writer makes (an empty chunk, or past 16 MB)
  }
  CAL_SetMemoryFile("vgadict.kzt", files.vgadict);
  CAL_SetMemoryFile("vgahead.kzt", files.vgahead);
  CAL_SetMemoryFile("vgagraph.kzt", files.vgagraph);

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(LogFolder());
  RunRefusable([] {
    CAL_SetupGrFile();
    CA_CacheGrChunk(STARTFONT);
    CA_CacheGrChunk(STARTFONT + 1);
    for (unsigned scale : {1u, 3u}) {
      UseSurface(scale);
      DrawText();
      DrawPictures();
      DrawLatches();
    }
  });
  FreeLatchMem();
  CA_Shutdown();
  CAL_ClearMemoryFiles();
  std::filesystem::remove(LogFolder() / "log.txt");
  std::filesystem::current_path(previous);
  return 0;
}
