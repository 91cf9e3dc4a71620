#include "video/shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "video/bands.h"

namespace {
constexpr int MAXCORNERS = 8;
// A polygon's sides are stepped from row to row, and worked out afresh at anchor rows: the clip's
// height in ANCHORS parts, each at least MINANCHORROWS. Bands start at anchor rows, so that where a
// band starts changes no pixel. A drawing too small to share out is always drawn whole, its sides
// stepped from top to bottom.
constexpr int ANCHORS = 32;
constexpr int MINANCHORROWS = 8;
constexpr int BANDSATHREAD = 2;

// The first pixel whose centre lies at or past the coordinate.
int FirstCentreAtOrPast(float v) {
  // The ceiling of v - 0.5 without a call: truncation, then one up where it went down.
  const float c = v - 0.5f;
  const int t = static_cast<int>(c);
  return t < c ? t + 1 : t;
}

// The columns of a row from the first pixel whose centre lies at or past left up to the first at
// or past right: FirstCentreAtOrPast of both, worked out side by side.
struct Columns {
  int from, to;
};
Columns ColumnsBetween(float left, float right) {
  using Floats = float __attribute__((vector_size(16)));
  using Ints = std::int32_t __attribute__((vector_size(16)));
  const Floats c = Floats{left, right, 0, 0} - 0.5f;
  const Ints t = __builtin_convertvector(c, Ints);
  const Ints down = __builtin_convertvector(t, Floats) < c;  // all ones where truncation went down
  const Ints first = t - down;
  return {first[0], first[1]};
}

void Span(std::uint8_t* row, int from, int to, std::uint8_t color) {
  const int n = to - from;
  if (n <= 0) return;
  // Lines across the map are a few pixels wide: written in place, without the call.
  if (n <= 8) {
    for (int i = 0; i < n; ++i) row[from + i] = color;
    return;
  }
  std::memset(row + from, color, static_cast<std::size_t>(n));
}

// Where mask is 0xFF, the pixels from source; elsewhere dest as it was. Sixteen at a time.
void Blend(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* mask, int n) {
  using Bytes = std::uint8_t __attribute__((vector_size(16)));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    Bytes d, s, m;
    std::memcpy(&d, dest + i, 16);
    std::memcpy(&s, source + i, 16);
    std::memcpy(&m, mask + i, 16);
    d = (d & ~m) | (s & m);
    std::memcpy(dest + i, &d, 16);
  }
  for (; i < n; ++i)
    if (mask[i]) dest[i] = source[i];
}

// One side of a convex polygon from its top corner to its bottom corner, stepped row by row: the
// x where it crosses the centre of the row it stands at.
struct Chain {
  const ShapePoint* corners;
  int count, step, at, bottom;
  int next = 0;
  float x = 0, slope = 0;  // slope: x gained per row on the edge from corner at to corner next

  // Stands the side at row y, on the edge that crosses the row's centre (the rows asked for grow).
  void StandAt(int y) {
    const float centre = static_cast<float>(y) + 0.5f;
    Enter(at);
    while (next != bottom && centre >= corners[next].y) Enter(next);
    x = corners[at].x + (centre - corners[at].y) * slope;
  }
  // The first row past the edge it stands on.
  int EdgeEnd() const { return next == bottom ? INT_MAX : FirstCentreAtOrPast(corners[next].y); }

 private:
  void Enter(int corner) {
    at = corner;
    next = (at + step + count) % count;
    const ShapePoint &a = corners[at], &b = corners[next];
    slope = b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0;
  }
};
}  // namespace

void ShapeList::Clear() {
  shapes_.clear();
  corners_.clear();
  pictures_.clear();
}

void ShapeList::Rect(float x0, float y0, float x1, float y1, std::uint8_t color) {
  const int top = FirstCentreAtOrPast(y0), bottom = FirstCentreAtOrPast(y1);
  if (bottom <= top || x1 <= x0) return;
  shapes_.push_back({Kind::rect, color, 0, 0, top, bottom, x0, x1});
}

void ShapeList::Polygon(std::span<const ShapePoint> corners, std::uint8_t color) {
  if (corners.size() < 3 || corners.size() > MAXCORNERS) return;
  float top = corners[0].y, bottom = corners[0].y;
  for (const ShapePoint& c : corners) {
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  const int first = FirstCentreAtOrPast(top), last = FirstCentreAtOrPast(bottom);
  if (last <= first) return;
  shapes_.push_back({Kind::polygon, color, static_cast<std::uint8_t>(corners.size()),
                     static_cast<int>(corners_.size()), first, last, 0, 0});
  corners_.insert(corners_.end(), corners.begin(), corners.end());
}

ShapePicture ShapePicture::FromPixels(const std::uint8_t* pixels, int width, int height, int scale) {
  ShapePicture picture;
  if (!pixels || width <= 0 || height <= 0 || scale <= 0 || width > INT_MAX / scale / height) return picture;
  picture.width = width;
  picture.height = height;
  picture.scale = scale;
  const std::size_t across = static_cast<std::size_t>(width) * scale;
  picture.pixels.resize(across * height);
  picture.mask.resize(across * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t color = pixels[static_cast<std::size_t>(y) * width + x];
      const std::size_t at = y * across + static_cast<std::size_t>(x) * scale;
      std::memset(&picture.pixels[at], color == 255 ? 0 : color, static_cast<std::size_t>(scale));
      std::memset(&picture.mask[at], color == 255 ? 0 : 0xFF, static_cast<std::size_t>(scale));
    }
  return picture;
}

void ShapeList::Picture(const ShapePicture& picture, int x, int y) {
  if (picture.pixels.empty()) return;
  shapes_.push_back(
      {Kind::picture, 0, 0, static_cast<int>(pictures_.size()), y, y + picture.height * picture.scale, 0, 0});
  pictures_.push_back({&picture, x, y});
}

void ShapeList::Draw(std::uint8_t* buffer, int pitch, ShapeClip clip) const {
  if (shapes_.empty() || clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;
  const int height = clip.y1 - clip.y0;
  const long pixels = static_cast<long>(height) * (clip.x1 - clip.x0);
  const int anchorRows =
      pixels < MINBANDEDPIXELS ? height : std::max(MINANCHORROWS, (height + ANCHORS - 1) / ANCHORS);
  const Target target{buffer, pitch, clip, anchorRows};
  auto rows = [&](int from, int to, int) { DrawRows(target, clip.y0 + from, clip.y0 + to); };
  // Few bands, each a long stretch of rows: memory takes a thread's writes far faster together than
  // spread over many short bands (a 1920 x 1200 map took a quarter longer in 32 bands than in 16),
  // and every band looks at every shape. The second band a thread evens out a late start.
  const int bands = BANDSATHREAD * VL_DrawThreads();
  const int grain = target.anchorRows * std::max(1, ANCHORS / bands);
  VL_DrawInBands(height, grain, pixels, rows);
}

void ShapeList::DrawRows(const Target& target, int from, int to) const {
  const ShapeClip& clip = target.clip;
  for (const Shape& shape : shapes_) {
    const int top = std::max(shape.top, from), bottom = std::min(shape.bottom, to);
    if (top >= bottom) continue;
    switch (shape.kind) {
      case Kind::rect: {
        const int left = std::max(FirstCentreAtOrPast(shape.x0), clip.x0);
        const int right = std::min(FirstCentreAtOrPast(shape.x1), clip.x1);
        if (left >= right) break;
        // Across whole rows of the buffer the rows are one stretch of memory, which the processor
        // fills much faster at once than row by row.
        if (left == 0 && right == target.pitch) {
          std::memset(target.buffer + top * target.pitch, shape.color,
                      static_cast<std::size_t>(bottom - top) * target.pitch);
          break;
        }
        for (int y = top; y < bottom; ++y) Span(target.buffer + y * target.pitch, left, right, shape.color);
        break;
      }
      case Kind::polygon:
        DrawPolygonRows(shape, target, top, bottom);
        break;
      case Kind::picture:
        DrawPictureRows(pictures_[shape.first], target, top, bottom);
        break;
    }
  }
}

void ShapeList::DrawPolygonRows(const Shape& shape, const Target& target, int from, int to) const {
  const ShapePoint* c = &corners_[shape.first];
  const int n = shape.count;
  int topCorner = 0, bottomCorner = 0;
  for (int i = 1; i < n; ++i) {
    if (c[i].y < c[topCorner].y) topCorner = i;
    if (c[i].y > c[bottomCorner].y) bottomCorner = i;
  }
  Chain forward{c, n, 1, topCorner, bottomCorner};
  Chain backward{c, n, -1, topCorner, bottomCorner};
  const ShapeClip& clip = target.clip;
  int anchor = clip.y0 + ((from - clip.y0) / target.anchorRows + 1) * target.anchorRows;
  forward.StandAt(from);
  backward.StandAt(from);
  // Edge by edge: between two corners, and between two anchor rows, both sides only step on.
  for (int y = from; y < to;) {
    const int end = std::min({to, anchor, forward.EdgeEnd(), backward.EdgeEnd()});
    for (; y < end; ++y) {
      const float a = forward.x, b = backward.x;
      const Columns columns = ColumnsBetween(std::min(a, b), std::max(a, b));
      const int left = std::max(columns.from, clip.x0);
      const int right = std::min(columns.to, clip.x1);
      Span(target.buffer + y * target.pitch, left, right, shape.color);
      forward.x += forward.slope;
      backward.x += backward.slope;
    }
    if (y >= to) break;
    if (y == anchor) {
      anchor += target.anchorRows;
      forward.StandAt(y);
      backward.StandAt(y);
      continue;
    }
    if (forward.EdgeEnd() <= y) forward.StandAt(y);
    if (backward.EdgeEnd() <= y) backward.StandAt(y);
  }
}

void ShapeList::DrawPictureRows(const PictureShape& p, const Target& target, int from, int to) const {
  const ShapePicture& picture = *p.picture;
  const ShapeClip& clip = target.clip;
  const int across = picture.width * picture.scale;
  const int left = std::max(p.x, clip.x0), right = std::min(p.x + across, clip.x1);
  if (left >= right) return;
  for (int y = from; y < to; ++y) {
    const std::size_t row = static_cast<std::size_t>((y - p.y) / picture.scale) * across + (left - p.x);
    Blend(target.buffer + y * target.pitch + left, &picture.pixels[row], &picture.mask[row], right - left);
  }
}
