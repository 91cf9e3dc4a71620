#include "view/floors.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>
#define KARNOK_AVX2 1
#endif

#include "shell/gamestate.h"
#include "view/geometry.h"
#include "view/shade.h"
#include "view/walls.h"
#include "world/worldmap.h"

#if defined(KARNOK_AVX2)
bool floorsUseAvx2 = __builtin_cpu_supports("avx2");
#else
bool floorsUseAvx2 = false;
#endif

int AnimatedFloorPage(int page, std::int32_t leveltics) {
  switch (page) {
    case 144:
    case 151:
      return page + (leveltics >> 4) % 4;
    case 148:
      return page + (leveltics >> 4) % 3;
    default:
      return page;
  }
}

namespace {

// One row of the floor and the ceiling across it, from the map point under its first column.
struct FloorRow {
  std::uint8_t *floor, *ceiling;  // the rows' first pixels
  fixed u, v, du, dv;             // the map point (u along x, v along minus y) and its step a column
  const std::uint8_t* shade;
};

// The frame's pages of a plane-2 value, looked up only when the value changes, each page found
// in the page file once a frame.
struct TilePages {
  const std::uint16_t* plane;
  std::int32_t leveltics;
  int value = -1;
  const std::uint8_t *floor = nullptr, *ceiling = nullptr;
  std::array<const std::uint8_t*, 256> found{};

  const std::uint8_t* Page(int page) {
    if (page == 0) return nullptr;
    if (!found[static_cast<size_t>(page)]) found[static_cast<size_t>(page)] = WallTexture(page);
    return found[static_cast<size_t>(page)];
  }
  void Look(int tilevalue) {
    if (tilevalue == value) return;
    value = tilevalue;
    ceiling = Page(tilevalue >> 8);
    floor = Page(AnimatedFloorPage(tilevalue & 0xFF, leveltics));
  }
};

inline int TileOf(fixed u, fixed v) { return ((~v >> 10) & (63 << 6)) | ((u >> 16) & 63); }
// ((u >> 9) and 127) x 128 + 127 - ((v >> 9) and 127).
inline int TexelOf(fixed u, fixed v) { return ((u >> 2) & 0x3F80) | ((~v >> 9) & 127); }

// Columns from to to (not included) of a row, all free of walls, one by one.
void DrawSpan(const FloorRow& row, TilePages& pages, int from, int to) {
  fixed u = row.u + from * row.du, v = row.v + from * row.dv;
  int tile = -1;
  for (int x = from; x < to; ++x, u += row.du, v += row.dv) {
    const int at = TileOf(u, v);
    if (at != tile) {
      tile = at;
      pages.Look(pages.plane[at]);
    }
    const int texel = TexelOf(u, v);
    if (pages.ceiling) row.ceiling[x] = row.shade[pages.ceiling[texel]];
    if (pages.floor) row.floor[x] = row.shade[pages.floor[texel]];
  }
}

#if defined(KARNOK_AVX2)
// Eight texels of one page at once. Each is read as the aligned four bytes that hold it, which lie
// inside the page, and shifted down.
__attribute__((target("avx2"), always_inline)) inline __m256i PageTexels(const std::uint8_t* page,
                                                                         __m256i texel) {
  const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(page),
                                               _mm256_and_si256(texel, _mm256_set1_epi32(~3)), 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(texel, _mm256_set1_epi32(3)), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(words, shift), _mm256_set1_epi32(255));
}

// Eight lanes of values below 256 as eight bytes.
__attribute__((target("avx2"), always_inline)) inline __m128i LaneBytes(__m256i lanes) {
  const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  return _mm_packus_epi16(words, words);
}

// The shaded colours of eight texels, as eight bytes. A shading row that leaves every index but
// the last as it is (the nearest row of most tables) needs no look-up but for that one.
__attribute__((target("avx2"), always_inline)) inline std::uint64_t ShadedBytes(const std::int32_t* shade,
                                                                                bool nearlyIdentity,
                                                                                __m256i texels) {
  const __m256i colours = nearlyIdentity
                              ? _mm256_blendv_epi8(texels, _mm256_set1_epi32(shade[255]),
                                                   _mm256_cmpeq_epi32(texels, _mm256_set1_epi32(255)))
                              : _mm256_i32gather_epi32(shade, texels, 4);
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(LaneBytes(colours)));
}

// The texels of eight columns from sixteen-byte reads of up to four texture columns from column:
// each takes row whichrow of column whichcolumn.
__attribute__((target("avx2"), always_inline)) inline __m256i PickedTexels(const std::uint8_t* column,
                                                                           int columns, __m128i whichcolumn,
                                                                           __m128i whichrow) {
  __m128i picked = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column)), whichrow);
  for (int c = 1; c < columns; ++c)
    picked = _mm_blendv_epi8(
        picked,
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(column + c * 128)), whichrow),
        _mm_cmpeq_epi8(whichcolumn, _mm_set1_epi8(static_cast<char>(c))));
  return _mm256_cvtepu8_epi32(picked);
}

// The same span eight columns at a time where the eight lie on one tile, and column by column
// where a tile edge runs through them.
__attribute__((target("avx2"))) void DrawSpanAvx2(const FloorRow& row, TilePages& pages,
                                                  const std::int32_t* shade, bool nearlyIdentity, int from,
                                                  int to) {
  // Eight columns lie within two texels each way when a column's step is under a seventh of one.
  const bool nearby = std::abs(row.du) * 7 < 512 && std::abs(row.dv) * 7 < 512;
  // And within four texture columns and sixteen texels down them when under three sevenths of a
  // texel across the columns and fifteen sevenths down them.
  const bool fewcolumns = std::abs(row.du) * 7 < 3 * 512 && std::abs(row.dv) * 7 < 15 * 512;
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i du8 = _mm256_set1_epi32(8 * row.du), dv8 = _mm256_set1_epi32(8 * row.dv);
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(row.u + from * row.du),
                               _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.du)));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(row.v + from * row.dv),
                               _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.dv)));
  int x = from;
  for (; x + 8 <= to; x += 8, u = _mm256_add_epi32(u, du8), v = _mm256_add_epi32(v, dv8)) {
    const __m256i notv = _mm256_xor_si256(v, _mm256_set1_epi32(-1));
    const __m256i tile =
        _mm256_or_si256(_mm256_and_si256(_mm256_srai_epi32(notv, 10), _mm256_set1_epi32(63 << 6)),
                        _mm256_and_si256(_mm256_srai_epi32(u, 16), _mm256_set1_epi32(63)));
    const int first = _mm256_cvtsi256_si32(tile);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(tile, _mm256_set1_epi32(first))) != -1) {
      DrawSpan(row, pages, x, x + 8);
      continue;
    }
    pages.Look(pages.plane[first]);
    if (!pages.floor && !pages.ceiling) continue;
    if (nearby) {
      // Near the eye the eight columns span less than a texel each way: they show at most four
      // texels, which are looked up and shaded once and handed out by each column's place among them.
      const int u0 = (row.u + x * row.du) >> 9, u7 = (row.u + (x + 7) * row.du) >> 9;
      const int v0 = ~(row.v + x * row.dv) >> 9, v7 = ~(row.v + (x + 7) * row.dv) >> 9;
      const int ulow = std::min(u0, u7) & 127, vlow = std::min(v0, v7) & 127;
      const int uhigh = std::min(ulow + 1, 127), vhigh = std::min(vlow + 1, 127);
      const int corners[4] = {ulow * 128 + vlow, ulow * 128 + vhigh, uhigh * 128 + vlow, uhigh * 128 + vhigh};
      const __m256i across = _mm256_sub_epi32(
          _mm256_and_si256(_mm256_srai_epi32(u, 9), _mm256_set1_epi32(127)), _mm256_set1_epi32(ulow));
      const __m256i down = _mm256_sub_epi32(
          _mm256_and_si256(_mm256_srai_epi32(notv, 9), _mm256_set1_epi32(127)), _mm256_set1_epi32(vlow));
      const __m128i picks = LaneBytes(_mm256_add_epi32(_mm256_add_epi32(across, across), down));
      auto corner = [&](const std::uint8_t* page) {
        return _mm_cvtsi32_si128(static_cast<int>(static_cast<std::uint32_t>(shade[page[corners[0]]]) |
                                                  static_cast<std::uint32_t>(shade[page[corners[1]]]) << 8 |
                                                  static_cast<std::uint32_t>(shade[page[corners[2]]]) << 16 |
                                                  static_cast<std::uint32_t>(shade[page[corners[3]]]) << 24));
      };
      if (pages.ceiling) {
        const auto colours =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_shuffle_epi8(corner(pages.ceiling), picks)));
        std::memcpy(row.ceiling + x, &colours, 8);
      }
      if (pages.floor) {
        const auto colours =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_shuffle_epi8(corner(pages.floor), picks)));
        std::memcpy(row.floor + x, &colours, 8);
      }
      continue;
    }
    if (fewcolumns) {
      // The eight columns read at most four texture columns, and at most sixteen texels down each:
      // one sixteen-byte read of each texture column, from which every column picks its texel.
      const int u0 = ((row.u + x * row.du) >> 9) & 127, u7 = ((row.u + (x + 7) * row.du) >> 9) & 127;
      const int v0 = (~(row.v + x * row.dv) >> 9) & 127, v7 = (~(row.v + (x + 7) * row.dv) >> 9) & 127;
      const int ulow = std::min(u0, u7), columns = std::abs(u7 - u0) + 1;
      const int vfrom = std::min(std::min(v0, v7), 112);
      const __m256i across = _mm256_sub_epi32(
          _mm256_and_si256(_mm256_srai_epi32(u, 9), _mm256_set1_epi32(127)), _mm256_set1_epi32(ulow));
      const __m256i down = _mm256_sub_epi32(
          _mm256_and_si256(_mm256_srai_epi32(notv, 9), _mm256_set1_epi32(127)), _mm256_set1_epi32(vfrom));
      const __m128i whichcolumn = LaneBytes(across), whichrow = LaneBytes(down);
      if (pages.ceiling) {
        const std::uint64_t colours =
            ShadedBytes(shade, nearlyIdentity,
                        PickedTexels(pages.ceiling + ulow * 128 + vfrom, columns, whichcolumn, whichrow));
        std::memcpy(row.ceiling + x, &colours, 8);
      }
      if (pages.floor) {
        const std::uint64_t colours =
            ShadedBytes(shade, nearlyIdentity,
                        PickedTexels(pages.floor + ulow * 128 + vfrom, columns, whichcolumn, whichrow));
        std::memcpy(row.floor + x, &colours, 8);
      }
      continue;
    }
    const __m256i texel =
        _mm256_or_si256(_mm256_and_si256(_mm256_srai_epi32(u, 2), _mm256_set1_epi32(0x3F80)),
                        _mm256_and_si256(_mm256_srai_epi32(notv, 9), _mm256_set1_epi32(127)));
    if (pages.ceiling) {
      const std::uint64_t colours = ShadedBytes(shade, nearlyIdentity, PageTexels(pages.ceiling, texel));
      std::memcpy(row.ceiling + x, &colours, 8);
    }
    if (pages.floor) {
      const std::uint64_t colours = ShadedBytes(shade, nearlyIdentity, PageTexels(pages.floor, texel));
      std::memcpy(row.floor + x, &colours, 8);
    }
  }
  DrawSpan(row, pages, x, to);
}
#endif

// The wall half-height of each column, and the shading rows widened for the vector loop.
std::vector<int> halfheight;
std::int32_t wideshade[SHADE_COUNT][256];

bool NearlyIdentity(const std::uint8_t* shade) {
  for (int i = 0; i < 255; ++i)
    if (shade[i] != i) return false;
  return true;
}

}  // namespace

void DrawFloorAndCeiling(std::uint8_t* buffer, unsigned pitch, int minheight) {
  const int half = viewheight / 2;
  int y0 = minheight >> 3;
  if (y0 > half) return;
  if (y0 == 0) y0 = 1;
  halfheight.resize(static_cast<size_t>(std::max(viewwidth, 0)));
  for (int x = 0; x < viewwidth; ++x) halfheight[static_cast<size_t>(x)] = wallheight[x] >> 3;
  TilePages pages{mapsegs[2], gamestate.leveltics};
  const bool vectors = floorsUseAvx2;
  int widened = -1;
  bool nearlyIdentity = false;
  for (int y = y0; y < half; ++y) {
    FloorRow row;
    row.floor = buffer + static_cast<std::ptrdiff_t>(half + y) * pitch;
    row.ceiling = buffer + static_cast<std::ptrdiff_t>(half - y - 1) * pitch;
    const fixed distance = (heightnumerator / (y + 6)) << 5;
    // The map step from one column to the next, across the view to the right.
    const fixed step = static_cast<fixed>((static_cast<std::int64_t>(distance) << 8) / viewwidth / 175);
    row.du = FixedMul(step, viewsin);
    row.dv = -FixedMul(step, viewcos);
    row.u = viewx + FixedMul(distance, viewcos) - (viewwidth >> 1) * row.du;
    row.v = -viewy + FixedMul(distance, viewsin) - (viewwidth >> 1) * row.dv;
    const int shaderow = GetShade(y * 8);
    row.shade = shadetable[shaderow];
    if (vectors && shaderow != widened) {
      widened = shaderow;
      for (int i = 0; i < 256; ++i) wideshade[shaderow][i] = row.shade[i];
      nearlyIdentity = NearlyIdentity(row.shade);
    }
    // The runs of columns whose walls leave this row free.
    const int* heights = halfheight.data();
    for (int x = 0; x < viewwidth;) {
      while (x < viewwidth && heights[x] > y) ++x;
      const int from = x;
      while (x < viewwidth && heights[x] <= y) ++x;
      if (from == x) continue;
#if defined(KARNOK_AVX2)
      if (vectors) {
        DrawSpanAvx2(row, pages, wideshade[shaderow], nearlyIdentity, from, x);
        continue;
      }
#endif
      DrawSpan(row, pages, from, x);
    }
  }
}
