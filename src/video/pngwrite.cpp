/*
 * Encodes a paletted image as an 8-bit PNG and turns libpng's longjmp errors into a false return
 * with a message. VL_WritePalettedPng owns the error state and lends it to WriteRaw; libpng hands
 * it back to OnPngError, which stores the text before jumping to the setjmp in WriteRaw. The file
 * stays open for the caller, and after a failure it may hold part of a PNG.
 */
#include "video/pngwrite.h"

#include <png.h>

#include <csetjmp>

namespace {

// libpng reports errors by longjmp; the message is kept here for the caller.
struct PngErrorState {
  char message[256] = "";
};

void OnPngError(png_structp png, png_const_charp text) {
  auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", text);
  png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

// No C++ object with a destructor lives between setjmp and the libpng calls.
bool WriteRaw(std::FILE* file, const PalettedImage& image, PngErrorState& state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A missing info struct and every later libpng error end here, so the write struct is freed on
  // each path.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = png_color{image.palette[i].r, image.palette[i].g, image.palette[i].b};
  png_set_PLTE(png, info, palette, 256);
  png_byte alpha[256];
  if (image.lastTransparent) {
    for (int i = 0; i < 256; ++i) alpha[i] = i == 255 ? 0 : 255;
    // Must come before png_write_info, which writes the chunks that precede the pixels.
    png_set_tRNS(png, info, alpha, 256, nullptr);
  }
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.pixels + static_cast<std::size_t>(y) * image.pitch));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool VL_WritePalettedPng(std::FILE* file, const PalettedImage& image, std::string& error) {
  PngErrorState state;
  if (WriteRaw(file, image, state)) return true;
  // The message is empty when a create call returned null without reporting an error.
  error = state.message[0] ? state.message : "cannot start the PNG writer";
  return false;
}
