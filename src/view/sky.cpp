#include "view/sky.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "data/pagefile.h"
#include "shell/gamestate.h"
#include "shell/quit.h"
#include "video/bands.h"
#include "view/geometry.h"
#include "view/walls.h"

namespace {
// The panorama is this many texels around: the two pages alternate every 128, eight times a turn.
constexpr int PANORAMA = 2048;
// Each column's texels and the rows of it the sky covers, above the wall.
std::vector<const std::uint8_t*> columns;
std::vector<std::int16_t> skyrows;  // a view is at most 16384 rows high
// Each drawing thread's row of sky texels.
std::vector<std::uint8_t> rowsOf[MAXDRAWTHREADS];
}  // namespace

namespace {
// Writes the sky row into the view's row y where each column's sky reaches below it (every
// column when whole).
void DrawSkyRow(std::uint8_t* out, const std::uint8_t* sky, int y, bool whole) {
  const size_t width = static_cast<size_t>(viewwidth);
  if (whole) {
    std::memcpy(out, sky, width);
    return;
  }
  const std::int16_t* rows = skyrows.data();
  size_t x = 0;
#if defined(__SSE2__)
  // Sixteen columns a step: the sky where the column's sky reaches below this row.
  const __m128i limit = _mm_set1_epi16(static_cast<std::int16_t>(y));
  for (; x + 16 <= width; x += 16) {
    const __m128i low = _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + x)), limit);
    const __m128i high =
        _mm_cmpgt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows + x + 8)), limit);
    const __m128i mask = _mm_packs_epi16(low, high);
    const __m128i shown = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
    const __m128i drawn = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sky + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_and_si128(mask, drawn), _mm_andnot_si128(mask, shown)));
  }
#endif
  for (; x < width; ++x)
    if (rows[x] > y) out[x] = sky[x];
}
}  // namespace

int ParallaxStartTextureOfLevel(int level) {
  switch (level) {
    case 0:
    case 2:
    case 3:
    case 6:
    case 8:
    case 9:
      return 130;
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      return 140;
    case 20:
    case 21:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
      return 134;
    case 30:
    case 31:
    case 32:
    case 33:
    case 35:
    case 38:
    case 40:
      return 136;
    case 39:
      return 138;
    default:
      return 0;
  }
}

int GetParallaxStartTexture() {
  const int startTex = ParallaxStartTextureOfLevel(gamestate.episode * 10 + gamestate.mapnum);
  if (!(startTex >= 0 && startTex < PMSpriteStart)) Quit("startTex >= 0 && startTex < PMSpriteStart");
  return startTex;
}

void DrawParallax(std::uint8_t* buffer, unsigned pitch) {
  const int start = GetParallaxStartTexture();
  if (start == 0) return;
  const int half = viewheight / 2;
  if (half <= 0 || viewwidth <= 0) return;
  const size_t width = static_cast<size_t>(viewwidth);
  columns.resize(width);
  skyrows.resize(width);
  int shownPage = -1, mostrows = 0, fewestrows = half;
  const std::uint8_t* texels = nullptr;
  for (int x = 0; x < viewwidth; ++x) {
    const int rows = std::min(half - (wallheight[x] >> 3), half);
    skyrows[static_cast<size_t>(x)] = static_cast<std::int16_t>(std::max(rows, 0));
    mostrows = std::max(mostrows, rows);
    fewestrows = std::min(fewestrows, rows);
    int angle = midangle + pixelangle[x];
    if (angle < 0) angle += FINEANGLES;
    if (angle >= FINEANGLES) angle -= FINEANGLES;
    const int t = angle * PANORAMA / FINEANGLES;
    const int page = t & 128 ? start : start + 1;
    if (page != shownPage) {
      shownPage = page;
      texels = WallTexture(page);
    }
    columns[static_cast<size_t>(x)] = texels + (127 - (t & 127)) * 128;
  }
  // Row by row, so that the view is written along its rows: row y shows texel y x 128 / half of
  // every column, the same for the several rows that share a texel. Threads take bands of rows.
  auto band = [&](int from, int to, int thread) {
    std::vector<std::uint8_t>& row = rowsOf[thread];
    row.resize(width);
    int texel = -1;
    for (int y = from; y < to; ++y) {
      const int rowtexel = y * 128 / half;
      if (rowtexel != texel) {
        texel = rowtexel;
        const std::uint8_t* const* columnsOf = columns.data();
        std::uint8_t* into = row.data();
        for (size_t x = 0; x < width; ++x) into[x] = columnsOf[x][texel];
      }
      DrawSkyRow(buffer + static_cast<std::ptrdiff_t>(y) * pitch, row.data(), y, y < fewestrows);
    }
  };
  VL_DrawInBands(mostrows, 16, static_cast<long>(mostrows) * viewwidth, band);
}
