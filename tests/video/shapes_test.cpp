// Flat shapes for 2D drawings: a pixel is a shape's when its centre lies inside, so neighbours share
// edges without gaps or overlaps; clipping; magnified pictures with transparent pixels; the same
// picture on any number of drawing threads.
#include "video/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "video/bands.h"

namespace {

// Marks pixels that no shape has touched. It differs from the colours 1 to 4 that the clip test
// draws and from the transparent index 255.
constexpr std::uint8_t kOutside = 0xEE;

// An 8-bit buffer without padding, so its width also serves as the row step handed to the shape
// list. It starts at 0, which the tests read as "nothing drawn here".
struct Canvas {
  int width, height;
  std::vector<std::uint8_t> pixels;
  Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void Draw(const ShapeList& shapes, ShapeClip clip) { shapes.Draw(pixels.data(), width, clip); }
  // Keeps only the last decimal digit of each colour, so 3 and 13 would look alike. Tests that
  // compare rows therefore use colours below 10.
  std::string Row(int y) const {
    std::string row;
    for (int x = 0; x < width; ++x) row += static_cast<char>('0' + at(x, y) % 10);
    return row;
  }
};

TEST(Shapes, RectanglesThatShareAnEdgeNeitherOverlapNorLeaveAGap) {
  ShapeList shapes;
  // Pixel centres lie at x + 0.5. From 0.3 to 5.7 that takes columns 0 to 5, and the neighbour
  // from 5.7 to 9.2 takes 6 to 8. Only row 1, with its centre at 1.5, lies between 0.6 and 2.4.
  shapes.Rect(0.3f, 0.6f, 5.7f, 2.4f, 1);
  shapes.Rect(5.7f, 0.6f, 9.2f, 2.4f, 2);
  shapes.Rect(0.3f, 2.6f, 9.2f, 2.9f, 3);    // thinner than a pixel, and no pixel centre inside
  shapes.Rect(-1.0f, 3.4f, 11.0f, 4.6f, 4);  // across whole rows of the buffer, cut by the clip
  Canvas canvas(10, 6);
  canvas.Draw(shapes, {0, 0, 10, 6});
  EXPECT_EQ(canvas.Row(0), "0000000000");
  EXPECT_EQ(canvas.Row(1), "1111112220");
  EXPECT_EQ(canvas.Row(2), "0000000000");
  EXPECT_EQ(canvas.Row(3), "4444444444");
  EXPECT_EQ(canvas.Row(4), "4444444444");
  EXPECT_EQ(canvas.Row(5), "0000000000");
}

TEST(Shapes, AConvexPolygonCoversThePixelsWhoseCentresLieInsideInEitherWinding) {
  // A diamond placed so that no pixel centre lies on its edges.
  const float cx = 8.2f, cy = 8.1f, r = 4.37f;
  const ShapePoint clockwise[4] = {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
  const ShapePoint counter[4] = {{cx, cy - r}, {cx - r, cy}, {cx, cy + r}, {cx + r, cy}};
  for (const auto* corners : {clockwise, counter}) {
    ShapeList shapes;
    // The corners reach the loop as a bare pointer, so their count has to be given here.
    shapes.Polygon(std::span<const ShapePoint>(corners, 4), 5);
    Canvas canvas(17, 17);
    canvas.Draw(shapes, {0, 0, 17, 17});
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 17; ++x) {
        // The distances from the centre along x and y add up to less than r inside a diamond.
        // Pixel (8, 4) gives 0.3 + 3.6 = 3.9 and is inside; (8, 3) gives 4.9 and is not.
        const bool inside = std::abs(x + 0.5f - cx) + std::abs(y + 0.5f - cy) < r;
        EXPECT_EQ(canvas.at(x, y), inside ? 5 : 0) << x << "," << y;
      }
  }
}

TEST(Shapes, NothingIsDrawnOutsideTheClipAndLaterShapesCoverEarlierOnes) {
  ShapeList shapes;
  shapes.Rect(-50, -50, 50, 50, 1);  // larger than everything
  // Opens to the right from its tip at (4, 6), so pixel (2, 9) keeps the rectangle's colour while
  // (6, 6) and (11, 5) are covered.
  const ShapePoint triangle[3] = {{4, 6}, {30, -10}, {30, 20}};
  shapes.Polygon(triangle, 2);
  const std::uint8_t pixels[2 * 2] = {3, 255, 255, 4};
  const ShapePicture picture = ShapePicture::FromPixels(pixels, 2, 2, 3);
  shapes.Picture(picture, 8, 5);  // 6 x 6 pixels at (8, 5), past the clip's right edge
  Canvas canvas(14, 12);
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), kOutside);
  canvas.Draw(shapes, {2, 1, 12, 10});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 14; ++x) {
      const bool inClip = x >= 2 && x < 12 && y >= 1 && y < 10;
      // Checks both directions: no pixel outside the clip may change, and each one inside must,
      // since the first rectangle covers the whole clip.
      EXPECT_EQ(canvas.at(x, y) == kOutside, !inClip) << x << "," << y;
    }
  EXPECT_EQ(canvas.at(2, 9), 1) << "the rectangle where nothing covers it";
  EXPECT_EQ(canvas.at(6, 6), 2) << "the triangle over the rectangle";
  EXPECT_EQ(canvas.at(8, 5), 3) << "the picture's first pixel, three wide";
  EXPECT_EQ(canvas.at(10, 7), 3);
  EXPECT_EQ(canvas.at(11, 5), 2) << "its transparent pixel shows what lies below";
  EXPECT_EQ(canvas.at(11, 8), 4) << "its last pixel, cut by the clip";
}

TEST(Shapes, APictureIsDrawnMagnifiedAndShowsWhatLiesBelowWhereItIsTransparent) {
  const std::uint8_t pixels[2 * 5] = {7,   7,   255, 9,   9,  //
                                      255, 255, 255, 255, 6};
  // The arguments after the pixels are width, height and scale. Drawn from column 1, the first row
  // gives 7 in columns 1 to 4, a hole in 5 and 6, and 9 in 7 to 10.
  const ShapePicture picture = ShapePicture::FromPixels(pixels, 5, 2, 2);
  ShapeList shapes;
  shapes.Picture(picture, 1, 0);
  Canvas canvas(12, 4);
  canvas.Draw(shapes, {0, 0, 12, 4});
  EXPECT_EQ(canvas.Row(0), "077770099990");
  EXPECT_EQ(canvas.Row(1), "077770099990");
  EXPECT_EQ(canvas.Row(2), "000000000660");
  EXPECT_EQ(canvas.Row(3), "000000000660");
}

TEST(Shapes, AWidePictureIsDrawnPixelForPixelAtEveryScaleAndCutByTheClip) {
  // Stripes of colours and holes of every width, over a background that must show through them.
  constexpr int kWide = 23, kHigh = 3;
  std::vector<std::uint8_t> pixels(kWide * kHigh);
  // Opaque pixels get colours 2 to 6, never the background's 1, so a hole cannot be mistaken for a
  // drawn pixel. The first holes fall at i = 5, 8 and 11.
  for (int i = 0; i < kWide * kHigh; ++i)
    pixels[i] = (i * 7 / 5) % 4 == 3 ? 255 : static_cast<std::uint8_t>(2 + i % 5);
  for (int scale : {1, 2, 3, 6}) {
    // The second clip starts inside a magnified pixel: at scale 6, column 7 is the fifth of the
    // six columns of source pixel 0. The first clip holds the whole picture even at that scale,
    // where it ends at column 141 and row 19.
    for (ShapeClip clip : {ShapeClip{0, 0, 160, 20}, ShapeClip{7, 2, 101, 17}}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", clip from x " << clip.x0);
      const ShapePicture picture = ShapePicture::FromPixels(pixels.data(), kWide, kHigh, scale);
      ShapeList shapes;
      shapes.Rect(0, 0, 160, 20, 1);
      shapes.Picture(picture, 3, 1);
      Canvas canvas(160, 20);
      canvas.Draw(shapes, clip);
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 160; ++x) {
          std::uint8_t want = 0;
          if (x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1) {
            want = 1;
            const int px = (x - 3) / scale, py = (y - 1) / scale;
            // Division rounds towards zero, so at scale 6 column 1 would also give px = 0. The
            // tests on x and y keep such pixels out, and they come before the lookup so that no
            // negative index is used.
            if (x >= 3 && y >= 1 && px < kWide && py < kHigh && pixels[py * kWide + px] != 255)
              want = pixels[py * kWide + px];
          }
          ASSERT_EQ(canvas.at(x, y), want) << x << "," << y;
        }
    }
  }
}

TEST(Shapes, ALargeDrawingIsTheSameOnOneThreadAndOnSeveral) {
  ShapeList shapes;
  shapes.Rect(0, 0, 1280, 800, 1);
  // The shapes overlap and some run past the canvas, so the result depends on keeping the list's
  // order and on clipping as well as on the edges.
  for (int i = 0; i < 200; ++i) {
    const float x = static_cast<float>((i * 97) % 1280), y = static_cast<float>((i * 61) % 800);
    const ShapePoint quad[4] = {
        {x, y}, {x + 40.5f, y + 10.25f}, {x + 30.25f, y + 50.75f}, {x - 10.5f, y + 40.5f}};
    shapes.Polygon(quad, static_cast<std::uint8_t>(2 + i % 200));
    shapes.Rect(x + 0.5f, y + 60.25f, x + 70.75f, y + 63.5f, static_cast<std::uint8_t>(i));
  }
  // Long thin lines at many slants, as a turned map's walls, each crossing many bands: where a band
  // starts must not move a pixel of their sides.
  for (int i = 0; i < 400; ++i) {
    // Steps of about a 64th of a radian take the 400 lines once round the circle. The small offset
    // keeps them from lying exactly along an axis.
    const float angle = 0.0123f + static_cast<float>(i) * 0.7854f / 50, c = std::cos(angle),
                s = std::sin(angle);
    const float x = 640 + static_cast<float>((i * 37) % 500) - 250,
                y = 400 + static_cast<float>((i * 53) % 300) - 150;
    // Both are measured from the middle line, so each shape is 1400 long and 5.4 wide, with ends
    // that may lie far outside the canvas.
    const float length = 700, width = 2.7f;
    const ShapePoint line[4] = {{x - c * length - s * width, y - s * length + c * width},
                                {x + c * length - s * width, y + s * length + c * width},
                                {x + c * length + s * width, y + s * length - c * width},
                                {x - c * length + s * width, y - s * length - c * width}};
    shapes.Polygon(line, static_cast<std::uint8_t>(40 + i % 100));
  }
  // The thread count outlives this test, so it is saved here and put back at the end. The
  // comparison uses EXPECT, which does not return early and skip that.
  const int threads = VL_DrawThreads();
  Canvas one(1280, 800);
  VL_SetDrawThreads(1);
  one.Draw(shapes, {0, 0, 1280, 800});
  for (int several : {2, 3, 5, MAXDRAWTHREADS}) {
    Canvas canvas(1280, 800);
    VL_SetDrawThreads(several);
    canvas.Draw(shapes, {0, 0, 1280, 800});
    int differing = 0;
    // Counting the differences gives one message for each thread count instead of up to 1,024,000.
    for (std::size_t i = 0; i < one.pixels.size(); ++i) differing += one.pixels[i] != canvas.pixels[i];
    EXPECT_EQ(differing, 0) << several << " threads";
  }
  VL_SetDrawThreads(threads);
}

}  // namespace
