/*
 * Writes and reads palette-indexed PNG images, with the game palette linking colours to indices.
 * Reading has two stages: a raw stage runs libpng and leaves malloc blocks in a plain struct, then
 * a C++ stage takes those blocks over, reports errors and builds the image. The split keeps
 * longjmp, libpng's way out on errors, from skipping C++ destructors. Paletted files are copied
 * index by index, while other files are matched against the palette by colour.
 */
#include "data/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/toolerror.h"
#include "video/gamepal.h"
#include "video/pngwrite.h"

namespace {

// std::unique_ptr calls its deleter only for a non-null pointer, so a failed fopen does not reach
// fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; the message is kept here so that the C++ side can throw it
// once control is back in the frame that called setjmp.
struct PngErrorState {
  char message[256] = "";
};

// libpng does not allow an error handler to return, so this copies the message, cut to 255
// characters, and jumps to the setjmp in ReadPngRaw.
void OnPngError(png_structp png, png_const_charp text) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", text);
  png_longjmp(png, 1);
}
// Warnings are dropped; with no handler given, libpng would print them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Lives in the caller's frame, so the pointers survive a longjmp out of ReadPngRaw. On success
// exactly one of rgba and index is set. The caller frees whatever is set, after a failure too.
struct RawRead {
  png_uint_32 width = 0, height = 0;
  int colorType = 0;
  unsigned char* rgba = nullptr;   // for true-colour images: width * height * 4 bytes
  unsigned char* index = nullptr;  // for paletted images: width * height bytes
  png_bytep* rows = nullptr;
};

// Bounds both sides, so that an RGBA image takes at most 16384 x 16384 x 4 bytes, which is 1 GiB,
// and the dimensions fit an int.
constexpr png_uint_32 kMaxSide = 16384;

bool ReadPngRaw(std::FILE* file, RawRead& out, PngErrorState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Later libpng errors come back to this line with a non-zero value. png and info are set before
  // setjmp and not changed while libpng can still jump, so both are valid for the clean-up. Blocks
  // already stored in out are left to the caller.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (out.colorType == PNG_COLOR_TYPE_PALETTE) {
    // Indices of 1, 2 or 4 bits are unpacked to one byte each without changing their values.
    if (depth < 8) png_set_packing(png);
  } else {
    if (depth == 16) png_set_strip_16(png);
    if (out.colorType == PNG_COLOR_TYPE_GRAY || out.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
      png_set_gray_to_rgb(png);
    if (depth < 8 && out.colorType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    // Adds an opaque alpha byte where the image has no alpha, so that non-paletted images of every
    // kind arrive as four bytes per pixel.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  const bool paletted = out.colorType == PNG_COLOR_TYPE_PALETTE;
  // The copying in ReadPng relies on this layout: a row of 100 pixels must be 100 bytes when
  // paletted and 400 otherwise. png_error does not return, so nothing is allocated for another
  // layout.
  if (rowBytes != out.width * (paletted ? 1u : 4u)) png_error(png, "unsupported pixel layout");
  // Plain malloc blocks owned by the caller, so that they are released even after a longjmp.
  unsigned char* pixels = static_cast<unsigned char*>(std::malloc(rowBytes * out.height + 1));
  (paletted ? out.index : out.rgba) = pixels;
  out.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (out.height + 1)));
  if (!pixels || !out.rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < out.height; ++y) out.rows[y] = pixels + y * rowBytes;
  png_read_image(png, out.rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

void WritePng(const std::filesystem::path& file, const IndexedImage& image) {
  // pixels is a public member that callers can replace, as UnpackGraphics does. Its size is
  // checked here because the writer gets only a raw pointer and the dimensions.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    throw ToolError(file.string() + ": cannot write an image of " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " pixels");
  FilePtr f(std::fopen(file.c_str(), "wb"));
  if (!f) throw ToolError(file.string() + ": cannot create the file");
  const PalettedImage paletted{image.width,         image.height,   static_cast<std::size_t>(image.width),
                               image.pixels.data(), gamepal.data(), true};
  std::string error;
  if (!VL_WritePalettedPng(f.get(), paletted, error)) throw ToolError(file.string() + ": " + error);
  // FileCloser ignores the result of fclose, so this flush is where a late write error, such as a
  // full disk, is noticed.
  if (std::fflush(f.get()) != 0) throw ToolError(file.string() + ": write failed");
}

IndexedImage ReadPng(const std::filesystem::path& file) {
  FilePtr f(std::fopen(file.c_str(), "rb"));
  if (!f) throw ToolError(file.string() + ": cannot open the file");
  PngErrorState state;
  RawRead raw;
  const bool ok = ReadPngRaw(f.get(), raw, state);
  // Ownership is taken before ok is tested, so the blocks of a failed read are freed when the
  // throw unwinds.
  std::unique_ptr<unsigned char, decltype(&std::free)> keepIndex(raw.index, std::free);
  std::unique_ptr<unsigned char, decltype(&std::free)> keepRgba(raw.rgba, std::free);
  std::unique_ptr<png_bytep, decltype(&std::free)> keepRows(raw.rows, std::free);
  if (!ok)
    throw ToolError(file.string() + ": not a readable PNG" +
                    (state.message[0] ? std::string(" (") + state.message + ")" : std::string()));
  IndexedImage image(static_cast<int>(raw.width), static_cast<int>(raw.height));
  if (raw.index) {
    std::memcpy(image.pixels.data(), raw.index, image.pixels.size());
    return image;
  }
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = raw.rgba + (static_cast<std::size_t>(y) * image.width + x) * 4;
      if (p[3] == 0) {
        image.at(x, y) = 255;
        continue;
      }
      int found = -1;
      // The search stops at the first match, so a colour that occurs twice in the palette gets the
      // lower index.
      for (int i = 0; i < 256 && found < 0; ++i)
        if (gamepal[i].r == p[0] && gamepal[i].g == p[1] && gamepal[i].b == p[2]) found = i;
      // Partly transparent pixels are refused even when the colour matches: an alpha of 128
      // throws, and only 0 and 255 are taken.
      if (found < 0 || p[3] != 255)
        throw ToolError(file.string() + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") has a colour that is not in the game palette");
      image.at(x, y) = static_cast<std::uint8_t>(found);
    }
  }
  return image;
}
