#include "video/present.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>
#define KARNOK_SSE41 1
#endif

#include "video/bands.h"
#include "video/display.h"

#if defined(KARNOK_SSE41)
bool presentUsesSse41 = __builtin_cpu_supports("sse4.1");
#else
bool presentUsesSse41 = false;
#endif

namespace {

// What the kept map was made from.
struct MapKey {
  SDL_Color source[256];
  std::uint32_t format[6];  // bits and bytes per pixel, the four masks
  SDL_Color destpalette[256];
  int destcolours;
};
MapKey lastkey;
bool haskey = false;
DisplayMap lastmap;

MapKey KeyOf(const SDL_Surface* source, const SDL_Surface* dest) {
  MapKey key;
  std::memset(&key, 0, sizeof key);
  const SDL_Palette* palette = source->format->palette;
  if (palette) std::memcpy(key.source, palette->colors, sizeof(SDL_Color) * std::min(palette->ncolors, 256));
  const SDL_PixelFormat* format = dest->format;
  const std::uint32_t fields[6] = {format->BitsPerPixel, format->BytesPerPixel, format->Rmask,
                                   format->Gmask,        format->Bmask,         format->Amask};
  std::memcpy(key.format, fields, sizeof fields);
  if (const SDL_Palette* destpalette = dest->format->palette) {
    key.destcolours = std::min(destpalette->ncolors, 256);
    std::memcpy(key.destpalette, destpalette->colors, sizeof(SDL_Color) * key.destcolours);
  }
  return key;
}

// Lets SDL blit the 256 indices, in the source's palette, into a strip of the destination's format.
void BuildMap(SDL_Surface* source, SDL_Surface* dest, DisplayMap& map) {
  const SDL_PixelFormat* format = dest->format;
  map.bytes = format->BytesPerPixel;
  SDL_Surface* indices = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, 8, 0, 0, 0, 0);
  SDL_Surface* strip = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, format->BitsPerPixel, format->Rmask,
                                            format->Gmask, format->Bmask, format->Amask);
  if (!indices || !strip) {
    // Without the strip, the colours SDL would pick for each index.
    for (int i = 0; i < 256; ++i) {
      const SDL_Color& c = source->format->palette->colors[i];
      map.pixel[i] = SDL_MapRGB(dest->format, c.r, c.g, c.b);
    }
  } else {
    if (source->format->palette)
      SDL_SetColors(indices, source->format->palette->colors, 0, source->format->palette->ncolors);
    if (format->palette) SDL_SetColors(strip, format->palette->colors, 0, format->palette->ncolors);
    auto* in = static_cast<Uint8*>(indices->pixels);
    for (int i = 0; i < 256; ++i) in[i] = static_cast<Uint8>(i);
    SDL_BlitSurface(indices, nullptr, strip, nullptr);
    const auto* out = static_cast<const Uint8*>(strip->pixels);
    for (int i = 0; i < 256; ++i) {
      std::uint32_t value = 0;
      std::memcpy(&value, out + i * map.bytes, static_cast<size_t>(map.bytes));
      map.pixel[i] = value;
    }
  }
  if (indices) SDL_FreeSurface(indices);
  if (strip) SDL_FreeSurface(strip);
  map.identity = map.bytes == 1;
  for (int i = 0; i < 256 && map.identity; ++i) map.identity = map.pixel[i] == static_cast<std::uint32_t>(i);
}

void ConvertRow1(const DisplayMap& map, const Uint8* in, Uint8* out, int width) {
  if (map.identity) {
    std::memcpy(out, in, static_cast<size_t>(width));
    return;
  }
  for (int x = 0; x < width; ++x) out[x] = static_cast<Uint8>(map.pixel[in[x]]);
}

// Four pixels a step, gathered into one 64-bit store.
void ConvertRow2(const DisplayMap& map, const Uint8* in, Uint8* out, int width) {
  const std::uint32_t* pixel = map.pixel;
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    std::uint32_t indices;
    std::memcpy(&indices, in + x, 4);
    const std::uint64_t quad = std::uint64_t{pixel[indices & 255] & 0xFFFF} |
                               std::uint64_t{pixel[(indices >> 8) & 255] & 0xFFFF} << 16 |
                               std::uint64_t{pixel[(indices >> 16) & 255] & 0xFFFF} << 32 |
                               std::uint64_t{pixel[indices >> 24] & 0xFFFF} << 48;
    std::memcpy(out + 2 * x, &quad, 8);
  }
  for (; x < width; ++x) {
    const auto value = static_cast<std::uint16_t>(pixel[in[x]]);
    std::memcpy(out + 2 * x, &value, 2);
  }
}

void ConvertRow3(const DisplayMap& map, const Uint8* in, Uint8* out, int width) {
  // Four bytes a pixel, the fourth overwritten by the next pixel; the last one three bytes alone.
  int x = 0;
  for (; x + 1 < width; ++x) std::memcpy(out + 3 * x, &map.pixel[in[x]], 4);
  for (; x < width; ++x) std::memcpy(out + 3 * x, &map.pixel[in[x]], 3);
}

// Eight pixels a step: their indices read at once, the pixels stored in pairs.
void ConvertRow4(const DisplayMap& map, const Uint8* in, Uint8* out, int width) {
  const std::uint32_t* pixel = map.pixel;
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t v;
    std::memcpy(&v, in + x, 8);
    const std::uint64_t pairs[4] = {
        pixel[v & 255] | std::uint64_t{pixel[(v >> 8) & 255]} << 32,
        pixel[(v >> 16) & 255] | std::uint64_t{pixel[(v >> 24) & 255]} << 32,
        pixel[(v >> 32) & 255] | std::uint64_t{pixel[(v >> 40) & 255]} << 32,
        pixel[(v >> 48) & 255] | std::uint64_t{pixel[v >> 56]} << 32,
    };
    std::memcpy(out + 4 * x, pairs, sizeof pairs);
  }
  for (; x < width; ++x) std::memcpy(out + 4 * x, &pixel[in[x]], 4);
}

#if defined(KARNOK_SSE41)
// The display pixels of eight indices (one byte each of v, lowest first), four to a vector.
__attribute__((target("sse4.1"))) inline void LookUpEight(const std::uint32_t* pixel, std::uint64_t v,
                                                          __m128i& low, __m128i& high) {
  low = _mm_cvtsi32_si128(static_cast<int>(pixel[v & 255]));
  low = _mm_insert_epi32(low, static_cast<int>(pixel[(v >> 8) & 255]), 1);
  low = _mm_insert_epi32(low, static_cast<int>(pixel[(v >> 16) & 255]), 2);
  low = _mm_insert_epi32(low, static_cast<int>(pixel[(v >> 24) & 255]), 3);
  high = _mm_cvtsi32_si128(static_cast<int>(pixel[(v >> 32) & 255]));
  high = _mm_insert_epi32(high, static_cast<int>(pixel[(v >> 40) & 255]), 1);
  high = _mm_insert_epi32(high, static_cast<int>(pixel[(v >> 48) & 255]), 2);
  high = _mm_insert_epi32(high, static_cast<int>(pixel[v >> 56]), 3);
}

// The same, the pixels inserted four at a time into vectors, which measures faster than both the
// pairs and the gather instructions.
__attribute__((target("sse4.1"))) void ConvertRow4Sse41(const DisplayMap& map, const Uint8* in, Uint8* out,
                                                        int width) {
  const std::uint32_t* pixel = map.pixel;
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t v;
    std::memcpy(&v, in + x, 8);
    __m128i low, high;
    LookUpEight(pixel, v, low, high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 16), high);
  }
  ConvertRow4(map, in + x, out + 4 * x, width - x);
}

// Two bytes a pixel, eight pixels a step: inserted into two vectors as for four bytes, and packed
// to sixteen bits each (a pixel value never exceeds them) for one sixteen-byte store.
__attribute__((target("sse4.1"))) void ConvertRow2Sse41(const DisplayMap& map, const Uint8* in, Uint8* out,
                                                        int width) {
  const std::uint32_t* pixel = map.pixel;
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    std::uint64_t v;
    std::memcpy(&v, in + x, 8);
    __m128i low, high;
    LookUpEight(pixel, v, low, high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * x), _mm_packus_epi32(low, high));
  }
  ConvertRow2(map, in + x, out + 2 * x, width - x);
}

// Three bytes a pixel, four pixels a step: their pixels inserted into a vector, packed to twelve
// bytes by a shuffle and stored as sixteen, whose last four the next step writes again; so a step
// runs only while a pixel of the row follows its four.
__attribute__((target("sse4.1"))) void ConvertRow3Sse41(const DisplayMap& map, const Uint8* in, Uint8* out,
                                                        int width) {
  const std::uint32_t* pixel = map.pixel;
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  int x = 0;
  for (; x + 4 < width; x += 4) {
    std::uint32_t v;
    std::memcpy(&v, in + x, 4);
    __m128i pixels = _mm_cvtsi32_si128(static_cast<int>(pixel[v & 255]));
    pixels = _mm_insert_epi32(pixels, static_cast<int>(pixel[(v >> 8) & 255]), 1);
    pixels = _mm_insert_epi32(pixels, static_cast<int>(pixel[(v >> 16) & 255]), 2);
    pixels = _mm_insert_epi32(pixels, static_cast<int>(pixel[v >> 24]), 3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * x), _mm_shuffle_epi8(pixels, pack));
  }
  ConvertRow3(map, in + x, out + 3 * x, width - x);
}
#endif

}  // namespace

const DisplayMap& VL_DisplayMap(SDL_Surface* source, SDL_Surface* dest) {
  const MapKey key = KeyOf(source, dest);
  if (!haskey || std::memcmp(&key, &lastkey, sizeof key) != 0) {
    BuildMap(source, dest, lastmap);
    lastkey = key;
    haskey = true;
  }
  return lastmap;
}

void VL_PutDisplayPixel(const DisplayMap& map, Uint8* pixels, int pitch, int x, int y, Uint8 index) {
  std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * pitch + x * map.bytes, &map.pixel[index],
              static_cast<size_t>(map.bytes));
}

void VL_ConvertToDisplay(SDL_Surface* source, SDL_Surface* dest) {
  if (!source || !dest) return;
  const DisplayMap& map = VL_DisplayMap(source, dest);
  const Uint8* in = VL_LockSurface(source);
  if (!in) return;
  Uint8* out = VL_LockSurface(dest);
  if (out) {
    const int width = std::min(source->w, dest->w), height = std::min(source->h, dest->h);
    auto convert = ConvertRow4;
    switch (map.bytes) {
      case 1:
        convert = ConvertRow1;
        break;
      case 2:
        convert = ConvertRow2;
#if defined(KARNOK_SSE41)
        if (presentUsesSse41) convert = ConvertRow2Sse41;
#endif
        break;
      case 3:
        convert = ConvertRow3;
#if defined(KARNOK_SSE41)
        if (presentUsesSse41) convert = ConvertRow3Sse41;
#endif
        break;
      default:
#if defined(KARNOK_SSE41)
        if (presentUsesSse41) convert = ConvertRow4Sse41;
#endif
        break;
    }
    // Bands of rows on the drawing threads.
    auto rows = [&](int from, int to, int) {
      for (int y = from; y < to; ++y)
        convert(map, in + static_cast<std::ptrdiff_t>(y) * source->pitch,
                out + static_cast<std::ptrdiff_t>(y) * dest->pitch, width);
    };
    VL_DrawInBands(height, 16, static_cast<long>(height) * width, rows);
    VL_UnlockSurface(dest);
  }
  VL_UnlockSurface(source);
}

void VL_Present(SDL_Surface* source) {
  if (!screen || !source) return;
  VL_ConvertToDisplay(source, screen);
  SDL_Flip(screen);
}
