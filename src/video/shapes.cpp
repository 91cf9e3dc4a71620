#include "video/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "video/bands.h"

namespace {
constexpr int MAXCORNERS = 8;
constexpr int BANDROWS = 8;

// The first pixel whose centre lies at or past the coordinate.
int FirstCentreAtOrPast(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

void Span(std::uint8_t* row, int from, int to, std::uint8_t color) {
  if (to > from) std::memset(row + from, color, static_cast<std::size_t>(to - from));
}

// One side of a convex polygon from its top corner to its bottom corner, walked row by row.
struct Chain {
  const ShapePoint* corners;
  int count, step, at, bottom;

  int Next(int corner) const { return (corner + step + count) % count; }

  // The x where the side crosses height y (from the top corner's height to the bottom's).
  float XAt(float y) {
    int next = Next(at);
    while (next != bottom && y >= corners[next].y) {
      at = next;
      next = Next(at);
    }
    const ShapePoint& a = corners[at];
    const ShapePoint& b = corners[next];
    if (b.y <= a.y) return b.x;
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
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

void ShapeList::Picture(const std::uint8_t* pixels, int width, int height, int x, int y, int scale) {
  AddPicture({pixels, width, height, x, y, scale, -1});
}

void ShapeList::PictureInColor(const std::uint8_t* pixels, int width, int height, int x, int y, int scale,
                               std::uint8_t color) {
  AddPicture({pixels, width, height, x, y, scale, color});
}

void ShapeList::AddPicture(const PictureShape& picture) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0 || picture.scale <= 0) return;
  shapes_.push_back({Kind::picture, 0, 0, static_cast<int>(pictures_.size()), picture.y,
                     picture.y + picture.height * picture.scale, 0, 0});
  pictures_.push_back(picture);
}

void ShapeList::Draw(std::uint8_t* buffer, int pitch, ShapeClip clip) const {
  if (shapes_.empty() || clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;
  auto rows = [&](int from, int to, int) { DrawRows(buffer, pitch, clip, clip.y0 + from, clip.y0 + to); };
  const int height = clip.y1 - clip.y0;
  VL_DrawInBands(height, BANDROWS, static_cast<long>(height) * (clip.x1 - clip.x0), rows);
}

void ShapeList::DrawRows(std::uint8_t* buffer, int pitch, ShapeClip clip, int from, int to) const {
  for (const Shape& shape : shapes_) {
    const int top = std::max(shape.top, from), bottom = std::min(shape.bottom, to);
    if (top >= bottom) continue;
    switch (shape.kind) {
      case Kind::rect: {
        const int left = std::max(FirstCentreAtOrPast(shape.x0), clip.x0);
        const int right = std::min(FirstCentreAtOrPast(shape.x1), clip.x1);
        if (left >= right) break;
        for (int y = top; y < bottom; ++y) Span(buffer + y * pitch, left, right, shape.color);
        break;
      }
      case Kind::polygon:
        DrawPolygonRows(shape, buffer, pitch, clip, top, bottom);
        break;
      case Kind::picture:
        DrawPictureRows(pictures_[shape.first], buffer, pitch, clip, top, bottom);
        break;
    }
  }
}

void ShapeList::DrawPolygonRows(const Shape& shape, std::uint8_t* buffer, int pitch, ShapeClip clip, int from,
                                int to) const {
  const ShapePoint* c = &corners_[shape.first];
  const int n = shape.count;
  int topCorner = 0, bottomCorner = 0;
  for (int i = 1; i < n; ++i) {
    if (c[i].y < c[topCorner].y) topCorner = i;
    if (c[i].y > c[bottomCorner].y) bottomCorner = i;
  }
  Chain forward{c, n, 1, topCorner, bottomCorner};
  Chain backward{c, n, -1, topCorner, bottomCorner};
  for (int y = from; y < to; ++y) {
    const float centre = static_cast<float>(y) + 0.5f;
    const float a = forward.XAt(centre), b = backward.XAt(centre);
    const int left = std::max(FirstCentreAtOrPast(std::min(a, b)), clip.x0);
    const int right = std::min(FirstCentreAtOrPast(std::max(a, b)), clip.x1);
    Span(buffer + y * pitch, left, right, shape.color);
  }
}

void ShapeList::DrawPictureRows(const PictureShape& p, std::uint8_t* buffer, int pitch, ShapeClip clip,
                                int from, int to) const {
  const int firstColumn = std::max(0, (clip.x0 - p.x) / p.scale);
  const int endColumn = std::min(p.width, (clip.x1 - p.x + p.scale - 1) / p.scale);
  for (int y = from; y < to; ++y) {
    const std::uint8_t* source = p.pixels + ((y - p.y) / p.scale) * p.width;
    std::uint8_t* row = buffer + y * pitch;
    for (int column = firstColumn; column < endColumn; ++column) {
      std::uint8_t color = source[column];
      if (color == 255) continue;
      if (p.color >= 0) color = static_cast<std::uint8_t>(p.color);
      const int x = p.x + column * p.scale;
      Span(row, std::max(x, clip.x0), std::min(x + p.scale, clip.x1), color);
    }
  }
}
