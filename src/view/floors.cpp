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
#include "video/bands.h"
#include "view/geometry.h"
#include "view/shade.h"
#include "view/sky.h"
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
  // Where the walls left the rows to this pass: the ceiling and floor colours shown where a tile
  // has no page (the ceiling only where no sky shows instead).
  bool clearsCeiling = false, clearsFloor = false;
  std::uint8_t ceilingColour = 0, floorColour = 0;
};

// The colours of the rows where a tile has no page, eight at a time.
inline void ClearEight(const FloorRow& row, bool ceiling, bool floor, int x) {
  if (ceiling && row.clearsCeiling) std::memset(row.ceiling + x, row.ceilingColour, 8);
  if (floor && row.clearsFloor) std::memset(row.floor + x, row.floorColour, 8);
}

// The pages of every plane-2 byte this frame: a ceiling page by the high byte, a floor page (its
// animation applied) by the low byte, null for none. Found in the page file once a frame.
struct FramePages {
  std::array<const std::uint8_t*, 256> ceiling{}, floor{};
};
FramePages framepages;

// The plane as last scanned for the pages it names, and which ceiling and floor bytes occur in it.
std::vector<std::uint16_t> scannedplane;
std::array<bool, 256> ceilingused{}, floorused{};

// Finds the frame's pages of the bytes the plane names (and only those: a page number the page
// file does not have draws blank, as it does for a wall), scanning the plane again only when it
// has changed.
void FindFramePages() {
  const std::uint16_t* plane = mapsegs[2];
  constexpr size_t AREA = MAPAREA;
  if (scannedplane.size() != AREA || std::memcmp(scannedplane.data(), plane, AREA * 2) != 0) {
    scannedplane.assign(plane, plane + AREA);
    ceilingused.fill(false);
    floorused.fill(false);
    for (const std::uint16_t value : scannedplane) {
      ceilingused[value >> 8] = true;
      floorused[value & 0xFF] = true;
    }
  }
  for (int page = 1; page < 256; ++page) {
    const size_t at = static_cast<size_t>(page);
    framepages.ceiling[at] = ceilingused[at] ? WallTexture(page) : nullptr;
    framepages.floor[at] =
        floorused[at] ? WallTexture(AnimatedFloorPage(page, gamestate.leveltics)) : nullptr;
  }
}

// A thread's pages of the plane-2 value under it, looked up only when the value changes.
struct TilePages {
  const std::uint16_t* plane;
  int value = -1;
  const std::uint8_t *floor = nullptr, *ceiling = nullptr;

  void Look(int tilevalue) {
    if (tilevalue == value) return;
    value = tilevalue;
    ceiling = framepages.ceiling[static_cast<size_t>(tilevalue >> 8)];
    floor = framepages.floor[static_cast<size_t>(tilevalue & 0xFF)];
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
    if (pages.ceiling)
      row.ceiling[x] = row.shade[pages.ceiling[texel]];
    else if (row.clearsCeiling)
      row.ceiling[x] = row.ceilingColour;
    if (pages.floor)
      row.floor[x] = row.shade[pages.floor[texel]];
    else if (row.clearsFloor)
      row.floor[x] = row.floorColour;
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
    ClearEight(row, !pages.ceiling, !pages.floor, x);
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

// The wall half-height of each column (as 16 bits, which every row number fits below), with
// covered columns past the view's right edge for whole vector reads; the shading rows widened for
// the vector loop, with the rows they were widened from.
std::vector<std::int16_t> halfheight;
std::int32_t wideshade[SHADE_COUNT][256];
std::uint8_t widenedfrom[SHADE_COUNT][256];
bool widened[SHADE_COUNT], nearlyIdentity[SHADE_COUNT];
// Each drawing thread's bits of the columns free on its current row.
std::vector<std::uint64_t> freebits[MAXDRAWTHREADS];

bool NearlyIdentity(const std::uint8_t* shade) {
  for (int i = 0; i < 255; ++i)
    if (shade[i] != i) return false;
  return true;
}

// Widens the shading row for the vector loop, again only where the table changed.
void WidenShadeRow(int shaderow) {
  const std::uint8_t* shade = shadetable[shaderow];
  if (widened[shaderow] && std::memcmp(widenedfrom[shaderow], shade, 256) == 0) return;
  widened[shaderow] = true;
  std::memcpy(widenedfrom[shaderow], shade, 256);
  for (int i = 0; i < 256; ++i) wideshade[shaderow][i] = shade[i];
  nearlyIdentity[shaderow] = NearlyIdentity(shade);
}

// Sets bit x of bits for every column x whose wall leaves row y free.
void FindFreeColumns(int y, std::uint64_t* bits) {
  const std::int16_t* heights = halfheight.data();
  const int words = (viewwidth + 63) / 64;
  for (int w = 0; w < words; ++w) {
    std::uint64_t word = 0;
#if defined(__SSE2__)
    const __m128i row = _mm_set1_epi16(static_cast<std::int16_t>(y));
    for (int part = 0; part < 4; ++part) {
      const std::int16_t* at = heights + w * 64 + part * 16;
      const __m128i covered =
          _mm_packs_epi16(_mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), row),
                          _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8)), row));
      word |= static_cast<std::uint64_t>(~_mm_movemask_epi8(covered) & 0xFFFF) << (part * 16);
    }
#else
    for (int b = 0; b < 64; ++b)
      if (heights[w * 64 + b] <= y) word |= std::uint64_t{1} << b;
#endif
    bits[w] = word;
  }
}

// The first column from x on (before end) whose bit is set, or clear when free is false; else end.
int SeekColumn(const std::uint64_t* bits, int x, int end, bool free) {
  while (x < end) {
    std::uint64_t word = bits[x >> 6];
    if (!free) word = ~word;
    word >>= (x & 63);
    if (word) return std::min(end, x + __builtin_ctzll(word));
    x = (x | 63) + 1;
  }
  return end;
}

// Draws the floor and ceiling rows of the row distances from to to (not included) on a thread.
void DrawFloorRows(std::uint8_t* buffer, unsigned pitch, int from, int to, int thread) {
  const int half = viewheight / 2;
  const bool sky = ParallaxStartTextureOfLevel(gamestate.episode * 10 + gamestate.mapnum) != 0;
  TilePages pages{mapsegs[2]};
  std::vector<std::uint64_t>& bits = freebits[thread];
  bits.resize(static_cast<size_t>((viewwidth + 63) / 64));
  const bool vectors = floorsUseAvx2;
  for (int y = from; y < to; ++y) {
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
    if (wallsLeaveFloorRows) {
      // The colours VGAClearScreen gives the rows y and y + 1 from the horizon.
      row.clearsFloor = true;
      row.floorColour = row.shade[0];
      row.clearsCeiling = !sky;
      row.ceilingColour = shadetable[GetShade((y + 1) * 8)][0];
    }
    // The runs of columns whose walls leave this row free.
    FindFreeColumns(y, bits.data());
    for (int x = SeekColumn(bits.data(), 0, viewwidth, true); x < viewwidth;) {
      const int end = SeekColumn(bits.data(), x, viewwidth, false);
#if defined(KARNOK_AVX2)
      if (vectors)
        DrawSpanAvx2(row, pages, wideshade[shaderow], nearlyIdentity[shaderow], x, end);
      else
#endif
        DrawSpan(row, pages, x, end);
      x = SeekColumn(bits.data(), end, viewwidth, true);
    }
  }
}

}  // namespace

void DrawFloorAndCeiling(std::uint8_t* buffer, unsigned pitch, int minheight) {
  const int half = viewheight / 2;
  int y0 = minheight >> 3;
  if (y0 > half) return;
  if (y0 == 0) y0 = 1;
  if (y0 >= half || viewwidth <= 0) return;
  const size_t padded = static_cast<size_t>((viewwidth + 63) / 64 * 64);
  halfheight.assign(padded, INT16_MAX);
  for (int x = 0; x < viewwidth; ++x)
    halfheight[static_cast<size_t>(x)] =
        static_cast<std::int16_t>(std::min<int>(wallheight[x] >> 3, INT16_MAX));
  FindFramePages();
  if (floorsUseAvx2)
    for (int y = y0; y < half; ++y) WidenShadeRow(GetShade(y * 8));
  auto rows = [&](int from, int to, int thread) { DrawFloorRows(buffer, pitch, y0 + from, y0 + to, thread); };
  // A few rows a chunk: far rows cost more than near ones, so threads take them as they come free.
  VL_DrawInBands(half - y0, 4, 2L * (half - y0) * viewwidth, rows);
}
