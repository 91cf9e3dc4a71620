#include "video/gamepal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

namespace {

// The shading the renderer builds: a colour j/40 of the way to the fog, matched to the palette by
// the first strictly nearest entry over all 256 entries.
int ShadeMatch(double r, double g, double b) {
  int best = 0;
  double bestDist = 200000;
  for (int i = 0; i < 256; ++i) {
    const double d = (r - gamepal[i].r) * (r - gamepal[i].r) + (g - gamepal[i].g) * (g - gamepal[i].g) +
                     (b - gamepal[i].b) * (b - gamepal[i].b);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  return best;
}

double Luma(const SDL_Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

TEST(Gamepal, FixedEntries) {
  EXPECT_EQ(std::tie(gamepal[0].r, gamepal[0].g, gamepal[0].b), std::make_tuple(0, 0, 0));
  EXPECT_EQ(std::tie(gamepal[4].r, gamepal[4].g, gamepal[4].b), std::make_tuple(255, 255, 255));
  for (const SDL_Color& c : gamepal) EXPECT_EQ(c.unused, 0);
}

TEST(Gamepal, EveryUsableEntryIsADistinctColour) {
  std::set<std::tuple<int, int, int>> seen;
  for (int i = 0; i < 255; ++i) {
    EXPECT_TRUE(seen.insert({gamepal[i].r, gamepal[i].g, gamepal[i].b}).second) << "index " << i;
  }
}

TEST(Gamepal, RampsCoverEveryIndexOnceAndGetLighter) {
  std::set<int> covered;
  for (const GamepalRamp& ramp : gamepalRamps) {
    ASSERT_GT(ramp.count, 0) << ramp.name;
    for (int k = 0; k < ramp.count; ++k) {
      EXPECT_TRUE(covered.insert(ramp.index[k]).second)
          << ramp.name << " repeats index " << int(ramp.index[k]);
      if (k > 0 && std::string(ramp.name) != "accent") {
        EXPECT_GT(Luma(gamepal[ramp.index[k]]), Luma(gamepal[ramp.index[k - 1]]))
            << ramp.name << " step " << k;
      }
    }
  }
  // The fixed screen colours stand outside the ramps (black and white close the grey one).
  EXPECT_EQ(covered.size(), 256u - 16u);
  EXPECT_FALSE(covered.count(255));
}

// Distance shading must keep hue and darken smoothly: for every ramp colour and all 32 rows, under
// the black and the dark red fog, the matched entry stays close to the exact faded colour and is
// never the transparent index.
TEST(Gamepal, ShadesTowardsEveryFogStayClose) {
  struct Fog {
    double r, g, b;
  };
  for (const Fog fog : {Fog{0, 0, 0}, Fog{32, 0, 0}}) {
    double worst = 0;
    double total = 0;
    int samples = 0;
    for (const GamepalRamp& ramp : gamepalRamps) {
      if (std::string(ramp.name) == "accent") continue;
      for (int k = 0; k < ramp.count; ++k) {
        const SDL_Color c = gamepal[ramp.index[k]];
        for (int j = 0; j < 32; ++j) {
          const double r = c.r + (fog.r - c.r) * j / 40.0, g = c.g + (fog.g - c.g) * j / 40.0,
                       b = c.b + (fog.b - c.b) * j / 40.0;
          const int m = ShadeMatch(int(r), int(g), int(b));
          ASSERT_NE(m, 255);
          const double d =
              std::sqrt((r - gamepal[m].r) * (r - gamepal[m].r) + (g - gamepal[m].g) * (g - gamepal[m].g) +
                        (b - gamepal[m].b) * (b - gamepal[m].b));
          worst = std::max(worst, d);
          total += d;
          ++samples;
        }
      }
    }
    EXPECT_LT(total / samples, 9.5) << "fog " << fog.r;
    EXPECT_LT(worst, 45.0) << "fog " << fog.r;
  }
}

}  // namespace
