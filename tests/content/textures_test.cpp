/*
 * Builds the texture pages once, on the first call to Pages(), and lets the tests read that shared
 * set, so a test must not depend on another having run. Pixels are palette indices, so the helpers
 * look them up in gamepal before comparing brightness or colour, while tests for mere difference
 * compare the index vectors directly. The limits are tolerances for drawn art, not exact values.
 * Only the last test builds a second set, to compare it with the shared one.
 */
#include "content/textures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/manifest.h"

namespace {

using namespace content;

const std::vector<Indexed>& Pages() {
  static const std::vector<Indexed> pages = BuildTexturePages();
  return pages;
}

// Averages the palette colours by their Rec. 601 luma weights. The page must have pixels, since an
// empty one would divide zero by zero.
double MeanLuma(const Indexed& page) {
  double sum = 0;
  for (const uint8_t p : page.pixels)
    sum += 0.299 * gamepal[p].r + 0.587 * gamepal[p].g + 0.114 * gamepal[p].b;
  return sum / page.pixels.size();
}

int Transparent(const Indexed& page) {
  int n = 0;
  for (const uint8_t p : page.pixels) n += p == kPalTransparent;
  return n;
}

// Mean colour difference between two columns of two pages.
double ColumnDistance(const Indexed& a, int ca, const Indexed& b, int cb) {
  // The three channel differences are added, so the result runs from 0 to 765. Rows are counted on
  // the first page, so the second must be at least as tall.
  double sum = 0;
  for (int y = 0; y < a.height; ++y) {
    const SDL_Color p = gamepal[a.at(ca, y)], q = gamepal[b.at(cb, y)];
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  return sum / a.height;
}

TEST(Textures, EveryPageIsAFullOpaqueTexture) {
  ASSERT_EQ(Pages().size(), size_t(kWallPageCount));
  std::set<int> patchPages;
  for (int k = kFirstPatch; k <= kLastPatch; ++k) {
    patchPages.insert(PatchPage(k, false));
    patchPages.insert(PatchPage(k, true));
  }
  for (int p = 0; p < kWallPageCount; ++p) {
    const Indexed& page = Pages()[p];
    ASSERT_EQ(page.width, 128) << p;
    ASSERT_EQ(page.height, 128) << p;
    // Patches are meant to have holes, so they are held only to the size check here.
    if (patchPages.count(p)) continue;
    EXPECT_EQ(Transparent(page), 0) << "page " << p;
    // Real structure, not a flat fill.
    std::set<uint8_t> colours(page.pixels.begin(), page.pixels.end());
    EXPECT_GE(colours.size(), 5u) << "page " << p;
  }
}

TEST(Textures, HorizontalFacesAreAShadeDarkerAndWallsDiffer) {
  std::set<std::vector<uint8_t>> seen;
  for (int wall = 1; wall <= kWallNumberCount; ++wall) {
    if (UseOfWall(wall) != WallUse::Wall) continue;
    // With a vertical page of mean 100, the horizontal one must lie between 55 and 92.
    const double h = MeanLuma(Pages()[HorizWallPage(wall)]), v = MeanLuma(Pages()[VertWallPage(wall)]);
    // Quantising to the palette moves the ratio around the shade, most for dark walls.
    EXPECT_LT(h / v, 0.92) << "wall " << wall;
    EXPECT_GT(h / v, 0.55) << "wall " << wall;
    EXPECT_TRUE(seen.insert(Pages()[VertWallPage(wall)].pixels).second)
        << "wall " << wall << " repeats another";
  }
}

TEST(Textures, PatchesAreDecorationsOnTransparencyAndSwitchesChangeWhenTurned) {
  for (int k = kFirstPatch; k <= kLastPatch; ++k) {
    for (const bool vertical : {false, true}) {
      const int transparent = Transparent(Pages()[PatchPage(k, vertical)]);
      EXPECT_GT(transparent, 128 * 128 / 2) << "patch " << k;
      // Of 16384 pixels more than 8192 must be clear, yet more than 200 must be drawn.
      EXPECT_LT(transparent, 128 * 128 - 200) << "patch " << k;
    }
    if (IsSwitchPatch(k)) {
      EXPECT_NE(Pages()[PatchPage(k, true)].pixels, Pages()[PatchPage(k + 1, true)].pixels) << "switch " << k;
    }
  }
}

TEST(Textures, DoorsDifferByLockAndKeyFramesByColour) {
  std::set<std::vector<uint8_t>> doors;
  for (const int lock : {0, 1, 4, 5, 6}) doors.insert(Pages()[DoorPage(lock, true)].pixels);
  // A set drops duplicates, so two locks with the same picture would leave fewer than five.
  EXPECT_EQ(doors.size(), 5u);
  std::set<std::vector<uint8_t>> sides;
  for (const int lock : {0, 1, 2, 3}) sides.insert(Pages()[DoorSidePage(lock, true)].pixels);
  EXPECT_EQ(sides.size(), 4u);
}

TEST(Textures, SkyPairsJoinSeamlessly) {
  for (const int first : kSkyFirstPages) {
    const Indexed& a = Pages()[first + 1];  // panorama 0 to 127, mirrored
    const Indexed& b = Pages()[first];      // panorama 128 to 255, mirrored
    // Neighbouring panorama columns across both joins are about as alike as neighbours inside
    // a page; a page's far edges are not.
    const double inside = ColumnDistance(a, 60, a, 61);
    // Mirroring puts panorama column 127 at column 0 of a and column 128 at column 127 of b. The
    // wrap below likewise joins 255, at column 0 of b, to 0, at column 127 of a.
    const double joinMiddle = ColumnDistance(a, 0, b, 127);
    const double joinWrap = ColumnDistance(b, 0, a, 127);
    EXPECT_LT(joinMiddle, inside * 2 + 12) << "sky " << first;
    EXPECT_LT(joinWrap, inside * 2 + 12) << "sky " << first;
  }
}

TEST(Textures, AnimatedFloorsMoveAndFlatsTile) {
  for (const AnimatedFloor& floor : kAnimatedFloors) {
    for (int f = 1; f < floor.frames; ++f) {
      EXPECT_NE(Pages()[floor.firstPage + f].pixels, Pages()[floor.firstPage].pixels)
          << floor.firstPage << "+" << f;
    }
  }
  for (const FlatPage& flat : FlatPages()) {
    const Indexed& page = Pages()[flat.page];
    double edge = 0, inside = 0;
    for (int i = 0; i < 128; ++i) {
      const auto d = [&](int x0, int y0, int x1, int y1) {
        const SDL_Color p = gamepal[page.at(x0, y0)], q = gamepal[page.at(x1, y1)];
        return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      };
      edge += d(127, i, 0, i) + d(i, 127, i, 0);
      inside += d(63, i, 64, i) + d(i, 63, i, 64);
    }
    // Both sums cover 256 pixel pairs, so 128 * 40 allows 20 per pair on top of twice the
    // difference found in the middle.
    EXPECT_LT(edge, inside * 2 + 128 * 40) << flat.look;
  }
}

TEST(Textures, TheSameEveryRun) {
  EXPECT_EQ(BuildTexturePages()[VertWallPage(42)].pixels, Pages()[VertWallPage(42)].pixels);
}

}  // namespace
