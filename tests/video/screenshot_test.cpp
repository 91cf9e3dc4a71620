/*
 * Saves the frame as a paletted PNG and reads the file back to compare its size, pixels and one
 * palette entry. File names count up past those already taken, and a save that fails gives an
 * empty name.
 */
#include "video/screenshot.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/png.h"
#include "support/video_fixture.h"
#include "video/gamepal.h"

namespace fs = std::filesystem;

namespace {
// The colour of palette entry index in a paletted PNG file.
png_color PngPaletteEntry(const fs::path& file, int index) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &palette, &count);
  // Copied before the read struct is destroyed, because the palette belongs to libpng. An index
  // past the end gives black.
  const png_color colour = index < count ? palette[index] : png_color{0, 0, 0};
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return colour;
}

class ScreenshotTest : public VideoTest {};

TEST_F(ScreenshotTest, TheScreenIsWrittenInItsCurrentColoursUnderTheFirstFreeName) {
  ScratchDir dir;
  fs::create_directory("cfg");
  std::strcpy(configdir, "cfg/");
  OpenVideo(320, 200, -1);
  Uint8* pixels = static_cast<Uint8*>(screenBuffer->pixels);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) pixels[y * screenBuffer->pitch + x] = static_cast<Uint8>((x + y) & 0xFF);
  std::array<SDL_Color, 256> flashed = gamepal;
  flashed[7] = SDL_Color{250, 10, 20, 0};  // a palette shift is on the screen
  // Entry 7 now differs from the game palette, so the file shows which of the two was written.
  VL_SetCurrentPalette(flashed.data());

  // The temporary stream closes at the end of this statement, so the 15 bytes are on disk and the
  // name is taken before the first save.
  std::ofstream("cfg/karnok-0000.png") << "an earlier shot";
  EXPECT_EQ(VL_SaveScreenshot(), "karnok-0001.png");
  EXPECT_EQ(VL_SaveScreenshot(), "karnok-0002.png");
  EXPECT_EQ(fs::file_size("cfg/karnok-0000.png"), 15u) << "an earlier file is never replaced";

  const IndexedImage shot = ReadPng("cfg/karnok-0001.png");
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(shot.at(x, y), (x + y) & 0xFF) << x << "," << y;
  const png_color colour = PngPaletteEntry("cfg/karnok-0001.png", 7);
  EXPECT_EQ(colour.red, 250);
  EXPECT_EQ(colour.green, 10);
  EXPECT_EQ(colour.blue, 20);

  std::strcpy(configdir, "missing/");
  EXPECT_EQ(VL_SaveScreenshot(), "") << "a folder that is not there";
}
}  // namespace
