/*
 * Checks that RGB colours, ramp positions and dithered pixels turn into usable palette indices,
 * also for components and positions outside the normal range.
 */
#include "content/palette_tools.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using content::NearestIndex;

TEST(PaletteTools, NearestIndexFindsPaletteColoursAndNeverTheTransparentIndex) {
  // This also requires indices 0 to 254 to hold different colours, since of two equal ones at
  // least one would come back as the other.
  for (int i = 0; i < 255; ++i) {
    EXPECT_EQ(NearestIndex(content::PaletteRgb(static_cast<uint8_t>(i))), i);
  }
  // Colours far from everything and out-of-range components still give a usable index.
  for (const content::Rgb c :
       {content::Rgb{255, 0, 255}, content::Rgb{-40, 300, 128}, content::Rgb{0, 0, 0}}) {
    const uint8_t n = NearestIndex(c);
    EXPECT_NE(n, 255);
    EXPECT_EQ(NearestIndex(c), n) << "a remembered answer must match the first";
  }
  EXPECT_EQ(NearestIndex(-5, -5, -5), 0);
  EXPECT_EQ(NearestIndex(400, 400, 400), 4);
}

TEST(PaletteTools, RampsByName) {
  EXPECT_EQ(content::RampIndex("grey", 0.0), 0);
  EXPECT_EQ(content::RampIndex("grey", 1.0), 4);
  EXPECT_EQ(content::RampIndex("grey", 7.0), 4);
  const GamepalRamp& red = content::Ramp("red");
  // The expected slot is half of the last position, rounded up: 8 entries give 7 / 2 + 7 % 2 = 4,
  // and 7 entries give 3.
  EXPECT_EQ(content::RampIndex("red", 0.5), red.index[(red.count - 1) / 2 + ((red.count - 1) % 2)]);
  const content::Rgb top = content::PaletteRgb(content::RampIndex("red", 0.7));
  EXPECT_GT(top.r, 2 * top.g);
  EXPECT_THROW(content::Ramp("chartreuse"), std::out_of_range);
}

TEST(PaletteTools, DitherStaysNearTheColour) {
  const content::Rgb mid{120, 110, 100};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const content::Rgb got = content::PaletteRgb(content::DitheredIndex(mid, x, y));
      EXPECT_LT(std::abs(got.r - mid.r) + std::abs(got.g - mid.g) + std::abs(got.b - mid.b), 60);
    }
  }
  // With 0 as the last argument the pixel position must not matter: the result is the plain
  // nearest colour.
  EXPECT_EQ(content::DitheredIndex(mid, 3, 1, 0), NearestIndex(mid));
}

}  // namespace
