// A small software renderer for the sprite art: models built from ellipsoids, round cones, boxes
// and cylinders, seen orthographically from any side, lit with diffuse + ambient light, z-buffered,
// outlined, rendered at twice the target size and downsampled. Output is RGBA, alpha 0 or 255.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(float s, Vec3 a) { return a * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) {
  const float l = Length(a);
  return l > 0 ? a * (1.0f / l) : Vec3{0, 1, 0};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Rotation matrix stored as its three columns (the images of the x, y and z axes).
struct Mat3 {
  Vec3 c[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 operator*(Vec3 v) const { return c[0] * v.x + c[1] * v.y + c[2] * v.z; }
  Mat3 operator*(const Mat3& m) const { return {{(*this) * m.c[0], (*this) * m.c[1], (*this) * m.c[2]}}; }
};
Mat3 RotX(float radians);
Mat3 RotY(float radians);
Mat3 RotZ(float radians);
// A rotation taking the y axis onto dir (the other axes follow smoothly).
Mat3 AlignY(Vec3 dir);

// A rigid placement: p' = rot * p + move.
struct Xform {
  Mat3 rot;
  Vec3 move;
  Vec3 operator()(Vec3 p) const { return rot * p + move; }
  Xform operator*(const Xform& inner) const { return {rot * inner.rot, rot * inner.move + move}; }
};

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb operator*(Rgb c, float s) { return {c.r * s, c.g * s, c.b * s}; }
inline Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// A colour from 0-255 components.
constexpr Rgb C8(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

struct Material {
  Rgb color;
  float glow = 0;    // 0 lit normally, 1 fully self-lit (eyes, fire, muzzle flashes)
  float noise = 0;   // strength of a fixed surface mottling (skin, rust, stone)
  float shine = 0;   // strength of the specular highlight (metal, wet eyes)
  float polish = 0;  // strength of a reflected sky-over-ground gradient (polished and blued metal)
  float grain = 0;   // strength of streaks along the part's own z axis, moving with the part (wood)
};

enum class Shape : uint8_t { Ellipsoid, RoundCone, Box, Cylinder };

struct Prim {
  Shape shape = Shape::Ellipsoid;
  Vec3 a, b;     // centre (ellipsoid, box) or the two end points (round cone, cylinder)
  Mat3 axes;     // orientation of ellipsoids and boxes
  Vec3 size;     // radii (ellipsoid) or half extents (box)
  float ra = 0;  // radius at a (round cone, cylinder)
  float rb = 0;  // radius at b (round cone)
  Material mat;
  // Where the part was made: it maps the part's own space, which the grain is laid in, to model space.
  Xform frame;
};

// A model is a list of primitives in model space: x to the model's right, y up, z forward.
struct Model {
  std::vector<Prim> prims;
  // While set, every primitive added is placed through this transform first.
  Xform place;

  void Ellipsoid(Vec3 centre, Vec3 radii, const Material& m, const Mat3& axes = {});
  void Sphere(Vec3 centre, float r, const Material& m) { Ellipsoid(centre, {r, r, r}, m); }
  // A limb: spheres of radius ra at a and rb at b joined by the tangent cone.
  void Cone(Vec3 a, Vec3 b, float ra, float rb, const Material& m);
  void Capsule(Vec3 a, Vec3 b, float r, const Material& m) { Cone(a, b, r, r, m); }
  void Box(Vec3 centre, Vec3 half, const Material& m, const Mat3& axes = {});
  void Cylinder(Vec3 a, Vec3 b, float r, const Material& m);
  // An ellipsoid stretched between two points, radius r across.
  void Blob(Vec3 a, Vec3 b, float r, const Material& m);
  void Append(const Model& other, const Xform& where);
  // Scales every primitive uniformly about the origin.
  void Scale(float s);
  // Moves every primitive by d.
  void Shift(Vec3 d);
};

// How a model is seen: the viewer stands at yaw radians counter-clockwise (seen from above) from
// the model's forward direction, raised by pitch radians; scale is output pixels per model unit;
// the model origin lands at (originX, originY) of the output image (y grows downwards). The view
// is orthographic unless eye is set: then it is seen in perspective from an eye that many output
// pixels in front of the image, looking straight at output pixel (eyeX, eyeY).
struct View {
  float yaw = 0;
  float pitch = 0;
  float scale = 1;
  float originX = 64;
  float originY = 128;
  bool outline = true;
  float eye = 0;
  float eyeX = 64, eyeY = 64;
  // The key light's direction in view space (x right, y up, z towards the viewer).
  Vec3 light{-0.55f, 0.65f, 0.55f};
  // A back light from above that brightens the rims of parts, where they turn away from the viewer.
  float rim = 0;
  // With the outline: dark lines where a part stands well in front of the one behind it.
  bool creases = true;
  // With the outline: the brightness left to the silhouette's edge pixels.
  float edge = 0.42f;
};

struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xAABBGGRR, alpha 0 (transparent) or 255
  Image() = default;
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
  uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};
inline uint32_t PackRgb(Rgb c) {
  auto q = [](float v) {
    return static_cast<uint32_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255));
  };
  return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16) | 0xFF000000u;
}
inline bool Opaque(uint32_t p) { return (p >> 24) != 0; }

// Renders the model into a w x h image (computed at 2w x 2h and downsampled).
Image RenderModel(const Model& model, const View& view, int w = 128, int h = 128);

// Ray test of one primitive in its own space: the nearest hit distance t > 0 along dir (unit
// length) from origin, with the outward unit normal there; false when the ray misses it.
bool IntersectPrim(const Prim& p, Vec3 origin, Vec3 dir, float& t, Vec3& normal);

// Signed distance from q to the primitive's surface (negative inside); used to check the ray tests.
float PrimDistance(const Prim& p, Vec3 q);

// Draws src over dst with its top-left corner at (x, y), opaque pixels only.
void Overlay(Image& dst, const Image& src, int x, int y);
