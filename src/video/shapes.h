// Flat-coloured shapes for 2D drawings over the frame (the map of the level): rectangles, convex
// polygons and magnified pictures, collected into a list in drawing order and then drawn into an
// 8-bit buffer in bands of rows on the drawing threads, clipped to a rectangle. A pixel belongs to a
// shape when its centre lies inside it, so shapes that share an edge neither overlap nor leave a gap.
// The drawing is the same however its rows are shared out among the threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct ShapePoint {
  float x, y;
};

// A picture for drawing often, magnified once: every pixel a scale x scale block. Made from linear
// rows in which index 255 is transparent; each of its rows is kept magnified across, with a mask of
// the pixels that show, so that a row is drawn in a few wide steps whatever its detail.
struct ShapePicture {
  int width = 0, height = 0;  // of the picture it is made from
  int scale = 1;
  std::vector<std::uint8_t> pixels;  // width x scale bytes a row, height rows
  std::vector<std::uint8_t> mask;    // 0xFF where a pixel shows, 0 where it is transparent

  static ShapePicture FromPixels(const std::uint8_t* pixels, int width, int height, int scale = 1);
};

struct ShapeClip {
  int x0, y0, x1, y1;  // the pixels from (x0, y0) up to, not including, (x1, y1)
};

class ShapeList {
 public:
  void Clear();
  bool Empty() const { return shapes_.empty(); }
  // The pixels between x0 and x1 and between y0 and y1.
  void Rect(float x0, float y0, float x1, float y1, std::uint8_t color);
  // A convex polygon of three to eight corners, in either winding order.
  void Polygon(std::span<const ShapePoint> corners, std::uint8_t color);
  // A picture (above) with its top left corner at pixel (x, y). The list keeps the picture's
  // address, not a copy.
  void Picture(const ShapePicture& picture, int x, int y);
  // Draws every shape in order into buffer (pitch bytes a row).
  void Draw(std::uint8_t* buffer, int pitch, ShapeClip clip) const;

 private:
  enum class Kind : std::uint8_t { rect, polygon, picture };
  struct Shape {
    Kind kind;
    std::uint8_t color;
    std::uint8_t count;  // corners of a polygon
    int first;           // its first corner in corners_, or the picture's entry in pictures_
    int top, bottom;     // the rows it covers, bottom not included
    float x0, x1;        // a rectangle's sides
  };
  struct PictureShape {
    const ShapePicture* picture;
    int x, y;
  };
  // Where a drawing goes, and every how many rows from the clip's top a polygon's sides are worked
  // out afresh rather than stepped on.
  struct Target {
    std::uint8_t* buffer;
    int pitch;
    ShapeClip clip;
    int anchorRows;
  };
  void DrawRows(const Target& target, int from, int to) const;
  void DrawPolygonRows(const Shape& shape, const Target& target, int from, int to) const;
  void DrawPictureRows(const PictureShape& picture, const Target& target, int from, int to) const;

  std::vector<Shape> shapes_;
  std::vector<ShapePoint> corners_;
  std::vector<PictureShape> pictures_;
};
