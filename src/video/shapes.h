// Flat-coloured shapes for 2D drawings over the frame (the map of the level): rectangles, convex
// polygons and magnified pictures, collected into a list in drawing order and then drawn into an
// 8-bit buffer in bands of rows on the drawing threads, clipped to a rectangle. A pixel belongs to a
// shape when its centre lies inside it, so shapes that share an edge neither overlap nor leave a gap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct ShapePoint {
  float x, y;
};

// A picture for drawing often: its rows as runs of one colour, made once from linear rows in which
// index 255 is transparent.
struct ShapePicture {
  struct Run {
    std::uint16_t from, to;  // the columns from, up to and not including to
    std::uint8_t color;
  };
  int width = 0, height = 0;
  std::vector<Run> runs;      // row by row
  std::vector<int> rowStart;  // the first run of every row, and the end of the last

  static ShapePicture FromPixels(const std::uint8_t* pixels, int width, int height);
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
  // A picture (below) with its top left corner at pixel (x, y), every pixel a scale x scale block.
  // The list keeps the picture's address, not a copy.
  void Picture(const struct ShapePicture& picture, int x, int y, int scale);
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
    int x, y, scale;
  };
  void DrawRows(std::uint8_t* buffer, int pitch, ShapeClip clip, int from, int to) const;
  void DrawPolygonRows(const Shape& shape, std::uint8_t* buffer, int pitch, ShapeClip clip, int from,
                       int to) const;
  void DrawPictureRows(const PictureShape& picture, std::uint8_t* buffer, int pitch, ShapeClip clip, int from,
                       int to) const;

  std::vector<Shape> shapes_;
  std::vector<ShapePoint> corners_;
  std::vector<PictureShape> pictures_;
};
