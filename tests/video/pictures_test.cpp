// Fonts, pictures, tiles and latches drawn from hand-made graphics files and from the default
// data set.
#include "video/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "data/datafile.h"
#include "data/grfile.h"
#include "input/in_input.h"
#include "support/default_data.h"
#include "support/graphics_set.h"
#include "support/video_fixture.h"
#include "video/fonts.h"
#include "video/latches.h"
#include "video/primitives.h"

namespace {

class PicturesTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    std::strcpy(graphext, "kzt");
    fontnumber = 0;
  }
  void TearDown() override {
    FreeLatchMem();
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    VideoTest::TearDown();
  }
  // A font whose 'A' is two columns (the left one inked in rows 0 and 2, the right in row 1), whose
  // 'B' is absent and whose 'C' is one column inked in every row.
  void OpenTextFont() {
    set.Font(0, 3, {{'A', {"#.", ".#", "#."}}, {'C', {"#", "#", "#"}}});
    set.Open();
    CA_CacheGrChunk(STARTFONT);
  }
  static std::string LogText() {
    std::ifstream in("log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int CountColor(Uint8 color) const {
    int n = 0;
    for (int y = 0; y < screenBuffer->h; ++y)
      for (int x = 0; x < screenBuffer->w; ++x) n += PixelAt(x, y) == color;
    return n;
  }
  GraphicsSet set;
};

TEST_F(PicturesTest, TextInksOnlyItsGlyphBlocksAndAdvancesThePen) {
  for (unsigned scale : {1u, 2u}) {
    SCOPED_TRACE(scale);
    OpenVideo(320 * scale, 200 * scale, 8);
    OpenTextFont();
    VL_ClearScreen(7);
    fontcolor = 42;
    px = 10;
    py = 5;
    VWB_DrawPropString("ABC");
    EXPECT_EQ(px, 13);  // 2 + 0 + 1 columns
    const int s = static_cast<int>(scale);
    auto ink = [&](int x, int y) { return PixelAt((10 + x) * s, (5 + y) * s); };
    EXPECT_EQ(ink(0, 0), 42);
    EXPECT_EQ(ink(1, 0), 7);  // a zero glyph byte keeps what was there
    EXPECT_EQ(ink(1, 1), 42);
    EXPECT_EQ(ink(0, 2), 42);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(ink(2, y), 42) << "C follows A directly: B has no width";
    EXPECT_EQ(ink(3, 0), 7);
    // Each inked pixel is a whole scale x scale block: 6 pixels of ink in all.
    EXPECT_EQ(CountColor(42), 6 * s * s);
    EXPECT_EQ(PixelAt(10 * s + s - 1, 5 * s + s - 1), 42);

    std::uint16_t w = 0, h = 0;
    VW_MeasurePropString("ABCA", &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    VWL_MeasureString("A", &w, &h, 1);  // font 1 is not in the file
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    CA_Shutdown();
    VL_Shutdown();
  }
}

TEST_F(PicturesTest, TextPastTheScreenEdgesIsLeftOut) {
  OpenVideo(320, 200, 8);
  OpenTextFont();
  VL_ClearScreen(7);
  fontcolor = 42;
  px = 319;
  py = 198;
  VWB_DrawPropString("CA");  // C's last rows and all of A lie outside
  EXPECT_EQ(PixelAt(319, 198), 42);
  EXPECT_EQ(PixelAt(319, 199), 42);
  EXPECT_EQ(CountColor(42), 2);
  EXPECT_EQ(px, 322);
  px = -3;
  py = -1;
  VWB_DrawPropString("CA");
  EXPECT_EQ(CountColor(42), 2);
}

TEST_F(PicturesTest, FontsWhoseGlyphsLeaveTheChunkAreRefused) {
  OpenVideo(320, 200, 8);
  auto withLocation = [](int location) {
    Bytes font = FontChunkBytes(3, {{'A', {"##", "##", "##"}}});
    font[2 + 2 * 'A'] = static_cast<std::uint8_t>(location);
    font[3 + 2 * 'A'] = static_cast<std::uint8_t>(location >> 8);
    return font;
  };
  Bytes tall = FontChunkBytes(3, {{'A', {"##", "##", "##"}}});
  tall[0] = 4;  // one row more than the glyph has
  Bytes negative = FontChunkBytes(3, {});
  negative[0] = 0xFF;
  negative[1] = 0xFF;
  struct Case {
    Bytes font;
    const char* message;
  };
  const Case cases[] = {
      {Bytes(700, 0), "vgagraph.kzt: font chunk 1 has 700 bytes, too few for its header of 770"},
      {negative, "vgagraph.kzt: font chunk 1 states a height of -1"},
      {tall,
       "vgagraph.kzt: font chunk 1: the glyph of character 65 (offset 770, 2 x 4) lies outside the "
       "chunk's 776 bytes"},
      {withLocation(771),
       "vgagraph.kzt: font chunk 1: the glyph of character 65 (offset 771, 2 x 3) lies "
       "outside the chunk's 776 bytes"},
      {withLocation(0xFFF0),
       "vgagraph.kzt: font chunk 1: the glyph of character 65 (offset -16, 2 x 3) lies "
       "outside the chunk's 776 bytes"},
  };
  for (const Case& c : cases) {
    GraphicsSet bad;
    bad.chunks[STARTFONT] = c.font;
    bad.Open();
    EXPECT_QUITS_WITH(CA_CacheGrChunk(STARTFONT), 1, c.message);
    EXPECT_EQ(grsegs[STARTFONT], nullptr);
    CA_Shutdown();
  }
  // The last byte of a glyph may be the chunk's last byte; width-0 characters are not checked.
  GraphicsSet good;
  Bytes font = FontChunkBytes(3, {{'A', {"##", "##", "##"}}});
  font[2 + 2 * 'B'] = 0x7F;  // B points far away but has no width
  good.chunks[STARTFONT] = font;
  good.Open();
  CA_CacheGrChunk(STARTFONT);
  EXPECT_NE(grsegs[STARTFONT], nullptr);
}

TEST_F(PicturesTest, PicturesDrawMagnifiedWithTheirTransparentIndexLeftOut) {
  OpenVideo(640, 400, 8);
  // 4 x 2: row 0 is 1 2 255 4, row 1 is 5 6 7 8.
  set.Picture(10, 4, 2, {1, 2, 255, 4, 5, 6, 7, 8});
  set.Open();
  CA_CacheGrChunk(10);
  VL_ClearScreen(0);
  VWB_DrawPic(3, 4, 10);
  EXPECT_EQ(PixelAt(6, 8), 1);
  EXPECT_EQ(PixelAt(9, 9), 2);
  EXPECT_EQ(PixelAt(10, 8), 0);  // index 255
  EXPECT_EQ(PixelAt(13, 11), 8);
  EXPECT_EQ(CountColor(0), 640 * 400 - 7 * 4);
  VL_ClearScreen(0);
  VWB_DrawPicScaledCoord(3, 4, 10);  // pixel position, still magnified
  EXPECT_EQ(PixelAt(3, 4), 1);
  EXPECT_EQ(PixelAt(4, 5), 1);
  EXPECT_EQ(PixelAt(5, 4), 2);
  EXPECT_EQ(PixelAt(10, 6), 8);
}

TEST_F(PicturesTest, OnlyChunksUpTo271PassThePictureNumberCheck) {
  ScratchDir scratch;
  OpenVideo(320, 200, 8);
  set.SolidPicture(STARTTILE8, 8, 8, 9);  // picture-table entry 267 describes the tile chunk
  set.Tiles([](int, int, int) { return 9; });
  set.chunks[README_LUMP_START] = Bytes(64, 9);
  set.chunks[272] = Bytes(64, 9);
  set.Open();
  for (int chunk : {STARTTILE8, README_LUMP_START, 272}) CA_CacheGrChunk(chunk);
  VL_ClearScreen(0);
  VWB_DrawPic(0, 0, 272);
  EXPECT_NE(LogText().find("VWB_DrawPic: Picnum 269 is out of range."), std::string::npos) << LogText();
  std::filesystem::remove("log.txt");
  VWB_DrawPic(0, 0, 271);  // passes the check, but has no picture-table entry to draw with
  EXPECT_EQ(LogText(), "");
  VWB_DrawPicScaledCoord(0, 0, 272);
  EXPECT_EQ(CountColor(0), 320 * 200);
  VWB_DrawPic(0, 0, 2);  // a font is no picture either
  EXPECT_NE(LogText().find("VWB_DrawPic: Picnum -1 is out of range."), std::string::npos);
  VWB_DrawPic(0, 0, STARTTILE8);
  EXPECT_EQ(CountColor(9), 64);
}

TEST_F(PicturesTest, PicturesWithoutDataForTheirSizeDrawSafely) {
  ScratchDir scratch;
  OpenVideo(320, 200, 8);
  set.SolidPicture(10, 8, 8, 9);
  set.chunks[10]->resize(4);  // four bytes for 64 pixels
  set.SolidPicture(11, 4, 1, 9);
  set.table[11 - STARTPICS] = {-4, 2};
  set.SolidPicture(12, 4, 1, 9);
  set.table[12 - STARTPICS] = {32767, 32767};  // far more than the chunk holds
  set.SolidPicture(13, 4, 1, 9);
  set.table[13 - STARTPICS] = {4, 0};
  set.Open();
  VL_ClearScreen(0);
  for (int chunk : {10, 11, 12, 13, 14}) {
    CA_CacheGrChunk(chunk);
    VWB_DrawPic(0, 0, chunk);
    VWB_DrawPicScaledCoord(0, 0, chunk);
  }
  // The short picture was filled up with zeros when it was cached: four pixels of colour 9.
  EXPECT_EQ(CountColor(9), 4);
}

// Tile t's pixel (x, y) has colour t + 8 * x + y, different for every pixel of a tile.
Uint8 TileColour(int t, int x, int y) { return static_cast<Uint8>((t + 8 * x + y) % 250); }

TEST_F(PicturesTest, TilesSitOnTheSheetEightToARowAndDrawFromIt) {
  OpenVideo(640, 400, 8);
  set.Tiles(TileColour);
  for (int c = LATCHPICS_LUMP_START; c <= LATCHPICS_LUMP_END; ++c) set.SolidPicture(c, 4, 2, 1);
  set.Open();
  LoadLatchMem();
  SDL_Surface* sheet = latchpics[0];
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->w, 64);
  EXPECT_EQ(sheet->h, 72);
  EXPECT_EQ(latchpics[1], nullptr);
  EXPECT_EQ(grsegs[STARTTILE8], nullptr);  // freed once converted
  const Uint8* p = static_cast<const Uint8*>(sheet->pixels);
  for (int t : {0, 7, 8, 35, 71})
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(p[((t / 8) * 8 + y) * sheet->pitch + (t % 8) * 8 + x], TileColour(t, x, y)) << t;

  VL_ClearScreen(0);
  VWB_DrawTile8(16, 24, 35);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(PixelAt(32 + 2 * x, 48 + 2 * y), TileColour(35, x, y));
      ASSERT_EQ(PixelAt(33 + 2 * x, 49 + 2 * y), TileColour(35, x, y));
    }
}

TEST_F(PicturesTest, LatchedPicturesOfImpossibleSizesAreRefused) {
  OpenVideo(320, 200, 8);
  struct Case {
    std::int16_t width, height;
    const char* message;
  };
  const Case cases[] = {
      {0, 2, "vgagraph.kzt: latched picture 80 has the size 0 x 2, outside 1 x 1 to 320 x 200"},
      {-8, 2, "vgagraph.kzt: latched picture 80 has the size -8 x 2, outside 1 x 1 to 320 x 200"},
      {324, 2, "vgagraph.kzt: latched picture 80 has the size 324 x 2, outside 1 x 1 to 320 x 200"},
      {8, 201, "vgagraph.kzt: latched picture 80 has the size 8 x 201, outside 1 x 1 to 320 x 200"},
  };
  for (const Case& c : cases) {
    GraphicsSet bad;
    for (int chunk = LATCHPICS_LUMP_START; chunk <= LATCHPICS_LUMP_END; ++chunk)
      bad.SolidPicture(chunk, 4, 2, 1);
    bad.table[80 - STARTPICS] = {c.width, c.height};
    bad.Open();
    EXPECT_QUITS_WITH(LoadLatchMem(), 1, c.message);
    FreeLatchMem();
    CA_Shutdown();
  }
}

TEST_F(PicturesTest, AbsentLatchedPicturesDrawNothing) {
  OpenVideo(320, 200, 8);
  for (int chunk = LATCHPICS_LUMP_START; chunk <= LATCHPICS_LUMP_END; ++chunk)
    set.SolidPicture(chunk, 4, 2, 6);
  set.chunks[90].reset();  // its table entry stays
  set.Open();
  LoadLatchMem();
  EXPECT_EQ(latchpics[2 + 90 - 76], nullptr);
  EXPECT_EQ(static_cast<const Uint8*>(latchpics[2 + 91 - 76]->pixels)[0], 6);
  EXPECT_EQ(static_cast<const Uint8*>(latchpics[0]->pixels)[0], 0);  // no tiles in the file
  VL_ClearScreen(3);
  LatchDrawPic(0, 0, 90);
  LatchDrawPic(0, 0, 75);   // not a latched picture
  VWB_DrawTile8(0, 0, 72);  // not a tile
  EXPECT_EQ(PixelAt(0, 0), 3);
  LatchDrawPic(0, 0, 91);
  EXPECT_EQ(PixelAt(0, 0), 6);
}

// The default data: every latched picture draws exactly as its picture.
class DefaultPicturesTest : public PicturesTest {};

TEST_F(DefaultPicturesTest, LatchedPicturesEqualTheirPicturesAndSurviveAMinimise) {
  for (unsigned scale : {1u, 2u}) {
    SCOPED_TRACE(scale);
    OpenVideo(320 * scale, 200 * scale, 8);
    DefaultDataSet data;
    LoadLatchMem();
    for (int i = 0; i < MAXLATCHPICS; ++i)
      EXPECT_EQ(latchpics[i] != nullptr, i == 0 || (i >= 2 && i <= 67)) << i;

    auto compare = [&] {
      int inked = 0;
      for (int chunk = LATCHPICS_LUMP_START; chunk <= LATCHPICS_LUMP_END; ++chunk) {
        const pictabletype size = pictable[chunk - STARTPICS];
        CA_CacheGrChunk(chunk);
        VL_ClearScreen(3);
        VWB_DrawPic(0, 0, chunk);
        const int s = static_cast<int>(scale);
        std::vector<Uint8> drawn;
        for (int y = 0; y < size.height * s; ++y)
          for (int x = 0; x < size.width * s; ++x) drawn.push_back(PixelAt(x, y));
        VL_ClearScreen(3);
        LatchDrawPic(0, 0, chunk);
        std::vector<Uint8> latched;
        for (int y = 0; y < size.height * s; ++y)
          for (int x = 0; x < size.width * s; ++x) latched.push_back(PixelAt(x, y));
        CA_UnCacheGrChunk(chunk);
        if (scale == 1) {
          // An unmagnified latch on an 8-bit display copies index 255 as a colour.
          for (std::size_t i = 0; i < drawn.size(); ++i)
            if (latched[i] == 255) latched[i] = 3;
        }
        ASSERT_EQ(drawn, latched) << chunk;
        inked += std::count(drawn.begin(), drawn.end(), 3) != static_cast<long>(drawn.size());
      }
      EXPECT_GT(inked, 60);
    };
    compare();

    // Minimised and restored in full screen: the latches are rebuilt from the graphics file.
    fullscreen = true;
    SDL_Surface* face = latchpics[2 + 100 - 76];
    std::memset(face->pixels, 0, static_cast<std::size_t>(face->pitch) * face->h);
    for (Uint8 gain : {0, 1}) {
      SDL_Event event{};
      event.type = SDL_ACTIVEEVENT;
      event.active.state = SDL_APPACTIVE;
      event.active.gain = gain;
      SDL_PushEvent(&event);
    }
    IN_ProcessEvents();
    fullscreen = false;
    compare();
    FreeLatchMem();
    for (SDL_Surface* latch : latchpics) EXPECT_EQ(latch, nullptr);
  }
}

}  // namespace
