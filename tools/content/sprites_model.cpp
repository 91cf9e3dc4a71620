/*
 * Turns a list of simple solids into a small shaded picture. The Model methods record solids after
 * passing them through the model's current placement, and Append, Scale and Shift then rewrite
 * recorded solids as a group. RenderModel moves each solid into view space, casts rays at it
 * through IntersectPrim and keeps the nearest hit for each sample. It then shades the samples,
 * darkens creases, averages the samples into pixels and draws the outline, in that order, since
 * each step reads the result of the one before. PrimDistance measures the same solids from a point
 * without any rays.
 */
#include "content/sprites_model.h"

#include <algorithm>
#include <limits>

// The three rows written here are the matrix's columns, the places where the x, y and z axes end
// up. A positive angle turns +y towards +z.
Mat3 RotX(float r) {
  const float c = std::cos(r), s = std::sin(r);
  return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
}
// A positive angle turns +z towards +x: a quarter turn sends (0, 0, 1) to (1, 0, 0).
Mat3 RotY(float r) {
  const float c = std::cos(r), s = std::sin(r);
  return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
}
// A positive angle turns +x towards +y.
Mat3 RotZ(float r) {
  const float c = std::cos(r), s = std::sin(r);
  return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

// Gives a rotation whose y axis lies along `dir`, which must not be zero. How x and z are turned
// around it is arbitrary, which suits shapes that are round about y.
Mat3 AlignY(Vec3 dir) {
  const Vec3 y = Normalize(dir);
  // A cross product with a nearly parallel vector is close to zero and has no steady direction, so
  // the helper changes to x once `dir` is close to the z axis.
  const Vec3 helper = std::fabs(y.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  const Vec3 x = Normalize(Cross(y, helper));
  const Vec3 z = Cross(x, y);
  return {{x, y, z}};
}

// The part's own turn, `axes`, applies first and the placement after it. Radii are stored as
// given, so `place` may turn and move but not scale. The placement is also kept as the part's
// frame, from which the wood grain is later worked out.
void Model::Ellipsoid(Vec3 centre, Vec3 radii, const Material& m, const Mat3& axes) {
  Prim p;
  p.shape = Shape::Ellipsoid;
  p.a = place(centre);
  p.axes = place.rot * axes;
  p.size = radii;
  p.mat = m;
  p.frame = place;
  prims.push_back(p);
}

// The ends are whole spheres, so the part reaches ra beyond a and rb beyond b.
void Model::Cone(Vec3 a, Vec3 b, float ra, float rb, const Material& m) {
  Prim p;
  p.shape = Shape::RoundCone;
  p.a = place(a);
  p.b = place(b);
  p.ra = ra;
  p.rb = rb;
  p.mat = m;
  p.frame = place;
  prims.push_back(p);
}

void Model::Box(Vec3 centre, Vec3 half, const Material& m, const Mat3& axes) {
  Prim p;
  p.shape = Shape::Box;
  p.a = place(centre);
  p.axes = place.rot * axes;
  p.size = half;
  p.mat = m;
  p.frame = place;
  prims.push_back(p);
}

// The ends are flat and lie exactly at a and b. Only ra is set; code that handles cylinders must
// not read rb.
void Model::Cylinder(Vec3 a, Vec3 b, float r, const Material& m) {
  Prim p;
  p.shape = Shape::Cylinder;
  p.a = place(a);
  p.b = place(b);
  p.ra = r;
  p.mat = m;
  p.frame = place;
  prims.push_back(p);
}

// An ellipsoid with its tips at a and b. The half length is kept at r or more, so points close
// together give a ball instead of a flat disc: 2 apart with r 3 gives a sphere of radius 3. The
// points go on unplaced because Ellipsoid applies the placement itself. They must differ, as
// AlignY needs a direction.
void Model::Blob(Vec3 a, Vec3 b, float r, const Material& m) {
  Ellipsoid((a + b) * 0.5f, {r, std::max(Length(b - a) * 0.5f, r), r}, m, AlignY(b - a));
}

// Copies the other model's parts, first through `where` and then through this model's own
// placement. The frame goes along, so the grain stays fixed to its part.
void Model::Append(const Model& other, const Xform& where) {
  for (Prim p : other.prims) {
    const Xform full = place * where;
    p.a = full(p.a);
    p.b = full(p.b);
    p.axes = full.rot * p.axes;
    p.frame = full * p.frame;
    prims.push_back(p);
  }
}

// Scales the recorded parts about the origin. The axes are left at unit length because the hit
// tests rely on it.
void Model::Scale(float s) {
  for (Prim& p : prims) {
    p.a = p.a * s;
    p.b = p.b * s;
    p.size = p.size * s;
    p.ra *= s;
    p.rb *= s;
    p.frame.move = p.frame.move * s;
    // Scaling the frame's columns too lets InFrame give back the unscaled position, so the grain
    // shrinks with the part instead of looking coarser on a small copy.
    for (Vec3& c : p.frame.rot.c) c = c * s;
  }
}

// Moves the recorded parts directly in model space; the current placement plays no role.
void Model::Shift(Vec3 d) {
  for (Prim& p : prims) {
    p.a = p.a + d;
    p.b = p.b + d;
    p.frame.move = p.frame.move + d;
  }
}

namespace {

// Lengths, direction components and quadratic factors below this count as zero, to keep them out
// of divisions.
constexpr float kEps = 1e-6f;

// Divides by the radii so that the ellipsoid becomes a unit sphere, then solves for the ray there.
// The stretched direction is not normalised, so t is still the distance along the original ray.
bool HitEllipsoid(const Prim& p, Vec3 o, Vec3 d, float& t, Vec3& n) {
  Vec3 q, dl;
  const Vec3 oc = o - p.a;
  const float r[3] = {p.size.x, p.size.y, p.size.z};
  float* qv[3] = {&q.x, &q.y, &q.z};
  float* dv[3] = {&dl.x, &dl.y, &dl.z};
  for (int i = 0; i < 3; ++i) {
    *qv[i] = Dot(oc, p.axes.c[i]) / r[i];
    *dv[i] = Dot(d, p.axes.c[i]) / r[i];
  }
  // b is half the usual linear factor, which is why no 4 or 2 appears in the root formula.
  const float a = Dot(dl, dl), b = Dot(q, dl), c = Dot(q, q) - 1;
  const float disc = b * b - a * c;
  if (disc < 0 || a < kEps) return false;
  t = (-b - std::sqrt(disc)) / a;
  // Only the nearer root is used, so a ray that starts inside misses.
  if (t < 0) return false;
  const Vec3 h = q + dl * t;
  // Dividing by the radii once more gives the true normal, which leans towards the short axes; the
  // sphere's own normal would be wrong on a stretched shape.
  n = Normalize(p.axes.c[0] * (h.x / r[0]) + p.axes.c[1] * (h.y / r[1]) + p.axes.c[2] * (h.z / r[2]));
  return true;
}

// Cuts the ray with three pairs of parallel faces and keeps the stretch inside all of them. With
// half sizes of 1, a ray from z 5 along -z is between the z faces from t 4 to 6, so it hits at 4
// with normal +z.
bool HitBox(const Prim& p, Vec3 o, Vec3 d, float& t, Vec3& n) {
  const Vec3 oc = o - p.a;
  const float half[3] = {p.size.x, p.size.y, p.size.z};
  float tnear = -std::numeric_limits<float>::max(), tfar = std::numeric_limits<float>::max();
  int axis = 0;
  float sign = 1;
  for (int i = 0; i < 3; ++i) {
    const float oi = Dot(oc, p.axes.c[i]), di = Dot(d, p.axes.c[i]);
    // A ray parallel to a pair of faces never crosses them: it misses if it runs outside them,
    // otherwise they set no limit.
    if (std::fabs(di) < kEps) {
      if (std::fabs(oi) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - oi) / di, t2 = (half[i] - oi) / di;
    float s = -1;
    // The ray meets the +half face first when it runs against the axis, so the swap also turns the
    // normal round.
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // The pair entered last is the face really hit, since only then is the ray inside all three.
    if (t1 > tnear) {
      tnear = t1;
      axis = i;
      sign = s;
    }
    tfar = std::min(tfar, t2);
  }
  if (tnear > tfar || tnear < 0) return false;
  t = tnear;
  n = p.axes.c[axis] * sign;
  return true;
}

// Treats the shape as an endless tube cut by two planes. The ray is in the tube from t0 to t1 and
// between the planes from c0 to c1, and it hits where both begin to hold.
bool HitCylinder(const Prim& p, Vec3 o, Vec3 d, float& t, Vec3& n) {
  const Vec3 axisv = p.b - p.a;
  const float len = Length(axisv);
  if (len < kEps) return false;
  const Vec3 w = axisv * (1 / len);
  const Vec3 oc = o - p.a;
  const float s0 = Dot(oc, w), ds = Dot(d, w);
  const Vec3 op = oc - w * s0, dp = d - w * ds;
  float t0 = -std::numeric_limits<float>::max(), t1 = std::numeric_limits<float>::max();
  const float A = Dot(dp, dp), B = Dot(op, dp), C = Dot(op, op) - p.ra * p.ra;
  // The ray runs along the axis: it is either inside the tube all the way or never.
  if (A < kEps) {
    if (C > 0) return false;
  } else {
    const float disc = B * B - A * C;
    if (disc < 0) return false;
    const float r = std::sqrt(disc);
    t0 = (-B - r) / A;
    t1 = (-B + r) / A;
  }
  float c0 = -std::numeric_limits<float>::max(), c1 = std::numeric_limits<float>::max();
  if (std::fabs(ds) < kEps) {
    if (s0 < 0 || s0 > len) return false;
  } else {
    c0 = -s0 / ds;
    c1 = (len - s0) / ds;
    if (c0 > c1) std::swap(c0, c1);
  }
  const float enter = std::max(t0, c0), leave = std::min(t1, c1);
  if (enter > leave || enter < 0) return false;
  t = enter;
  // Whichever limit was reached last names the surface: the tube gives a normal straight out from
  // the axis, a plane gives the end cap facing the ray.
  if (t0 >= c0)
    n = Normalize(op + dp * t0);
  else
    n = ds > 0 ? -w : w;
  return true;
}

// Leaves out the square of d's length, so d must be a unit vector.
bool HitSphere(Vec3 c, float r, Vec3 o, Vec3 d, float& t) {
  const Vec3 oc = o - c;
  const float b = Dot(oc, d), cc = Dot(oc, oc) - r * r;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

// The convex hull of two spheres: the nearer of the two sphere hits and the hit of the tangent
// cone between them (restricted to the band between the tangent circles).
bool HitRoundCone(const Prim& p, Vec3 o, Vec3 d, float& t, Vec3& n) {
  const Vec3 axisv = p.b - p.a;
  const float len = Length(axisv);
  float best = std::numeric_limits<float>::max();
  bool hit = false;
  float ts;
  if (HitSphere(p.a, p.ra, o, d, ts) && ts < best) {
    best = ts;
    n = Normalize(o + d * ts - p.a);
    hit = true;
  }
  if (HitSphere(p.b, p.rb, o, d, ts) && ts < best) {
    best = ts;
    n = Normalize(o + d * ts - p.b);
    hit = true;
  }
  // If the centres are no further apart than the radii differ, one sphere holds the other and no
  // cone touches both; the square root below would also get a negative number.
  if (len > std::fabs(p.ra - p.rb) + kEps) {
    const Vec3 w = axisv * (1 / len);
    // Sine and cosine of the side's slope. With radii 2 and 1 and centres 2 apart, sa is 0.5 and
    // ca about 0.87. With u along the axis and v away from it, the side is where u * sa + v * ca
    // equals ra.
    const float sa = (p.ra - p.rb) / len, ca = std::sqrt(1 - sa * sa);
    const Vec3 oc = o - p.a;
    const float u0 = Dot(oc, w), du = Dot(d, w), od = Dot(oc, d), oo = Dot(oc, oc);
    // The side's equation, squared to remove the root in v, becomes a quadratic in t. It assumes a
    // unit direction.
    const float A = ca * ca - du * du;
    const float B = 2 * (ca * ca * (od - u0 * du) + (p.ra - u0 * sa) * du * sa);
    const float C = ca * ca * (oo - u0 * u0) - (p.ra - u0 * sa) * (p.ra - u0 * sa);
    float roots[2];
    int count = 0;
    // The ray is parallel to a line of the cone, which leaves a linear equation with one root.
    if (std::fabs(A) < kEps) {
      if (std::fabs(B) > kEps) roots[count++] = -C / B;
    } else {
      const float disc = B * B - 4 * A * C;
      if (disc >= 0) {
        const float r = std::sqrt(disc);
        roots[count++] = (-B - r) / (2 * A);
        roots[count++] = (-B + r) / (2 * A);
      }
    }
    for (int i = 0; i < count; ++i) {
      const float tc = roots[i];
      // The two roots may come in either order because A can be negative, so each is compared with
      // the best hit so far.
      if (tc < 0 || tc >= best) continue;
      const Vec3 x = oc + d * tc;
      const float u = Dot(x, w);
      // Squaring also lets in the mirrored cone beyond the tip; this rejects it.
      if (p.ra - u * sa < 0) continue;
      const Vec3 radial = x - w * u;
      const float v = Length(radial);
      // The position measured along the slanted side, from 0 at the first tangent circle to len *
      // ca at the second. Outside that stretch the surface belongs to the end spheres.
      const float s = u * ca - v * sa;
      if (s < 0 || s > len * ca) continue;
      best = tc;
      n = Normalize(w * sa + (v > kEps ? radial * (1 / v) : Vec3{}) * ca);
      hit = true;
    }
  }
  if (hit) t = best;
  return hit;
}

// Signed distance, negative inside, using the same slope and band as the ray test. For radii 2 and
// 1 with centres 2 apart, a point at u 2, v 2 lies beside the slanted side and gets 1 + 1.73 - 2 =
// 0.73.
float RoundConeDistance(const Prim& p, Vec3 q) {
  const Vec3 axisv = p.b - p.a;
  const float len = Length(axisv);
  const float da = Length(q - p.a) - p.ra, db = Length(q - p.b) - p.rb;
  if (len <= std::fabs(p.ra - p.rb) + kEps) return std::min(da, db);
  const Vec3 w = axisv * (1 / len);
  const float sa = (p.ra - p.rb) / len, ca = std::sqrt(1 - sa * sa);
  const float u = Dot(q - p.a, w);
  const float v = Length(q - p.a - w * u);
  const float s = u * ca - v * sa;
  if (s < 0) return da;
  if (s > len * ca) return db;
  return u * sa + v * ca - p.ra;
}

}  // namespace

// `dir` must be a unit vector. Read t and normal only when the result is true; t can be written on
// a miss.
bool IntersectPrim(const Prim& p, Vec3 origin, Vec3 dir, float& t, Vec3& normal) {
  switch (p.shape) {
    case Shape::Ellipsoid:
      return HitEllipsoid(p, origin, dir, t, normal);
    case Shape::Box:
      return HitBox(p, origin, dir, t, normal);
    case Shape::Cylinder:
      return HitCylinder(p, origin, dir, t, normal);
    case Shape::RoundCone:
      return HitRoundCone(p, origin, dir, t, normal);
  }
  return false;
}

// Zero on the surface, negative inside, positive outside.
float PrimDistance(const Prim& p, Vec3 q) {
  switch (p.shape) {
    case Shape::Ellipsoid: {
      // Distance in the stretched space, scaled back by the smallest radius: exact on the surface.
      const Vec3 oc = q - p.a;
      const Vec3 l{Dot(oc, p.axes.c[0]) / p.size.x, Dot(oc, p.axes.c[1]) / p.size.y,
                   Dot(oc, p.axes.c[2]) / p.size.z};
      // Away from the surface this can fall short but never goes too far: with radii 2, 1, 1, a
      // point 4 out along the long axis gets 1, though it is 2 away.
      return (Length(l) - 1) * std::min({p.size.x, p.size.y, p.size.z});
    }
    case Shape::Box: {
      const Vec3 oc = q - p.a;
      const float dx = std::fabs(Dot(oc, p.axes.c[0])) - p.size.x;
      const float dy = std::fabs(Dot(oc, p.axes.c[1])) - p.size.y;
      const float dz = std::fabs(Dot(oc, p.axes.c[2])) - p.size.z;
      const Vec3 outside{std::max(dx, 0.0f), std::max(dy, 0.0f), std::max(dz, 0.0f)};
      // One of the two terms is zero: outside, the length to the nearest face, edge or corner
      // counts; inside, the depth below the nearest face.
      return Length(outside) + std::min(std::max({dx, dy, dz}), 0.0f);
    }
    case Shape::Cylinder: {
      const Vec3 axisv = p.b - p.a;
      const float len = Length(axisv);
      const Vec3 w = axisv * (1 / len);
      const float u = Dot(q - p.a, w);
      const float radial = Length(q - p.a - w * u) - p.ra;
      // Negative between the end planes, otherwise the distance past the nearer one. Together with
      // `radial` it turns the problem into a flat rectangle, solved as for the box.
      const float along = std::max(-u, u - len);
      return std::min(std::max(radial, along), 0.0f) +
             Length(Vec3{std::max(radial, 0.0f), std::max(along, 0.0f), 0});
    }
    case Shape::RoundCone:
      return RoundConeDistance(p, q);
  }
  return 0;
}

namespace {

// A fixed mottling pattern: smooth value noise over model space.
float Hash3(int x, int y, int z) {
  // Unsigned arithmetic makes negative coordinates and overflow wrap in a defined way, so a grid
  // point gives the same value, from 0 to 1, on every run.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(z) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return (h & 0xFFFF) / 65535.0f;
}

float ValueNoise(Vec3 p) {
  // Rounding down, not towards zero, keeps the fraction in 0 to 1 for negative positions: -0.3
  // lies in cell -1 with fraction 0.7.
  const float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
  // The curve is flat at both ends, so the slope doesn't jump from cell to cell and the grid stays
  // invisible.
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  const float ux = smooth(p.x - fx), uy = smooth(p.y - fy), uz = smooth(p.z - fz);
  float result = 0;
  for (int c = 0; c < 8; ++c) {
    // The three bits of c pick a corner of the cell: 5 is x and z up, y down. The eight weights
    // add up to 1, so the result stays within 0 to 1.
    const int dx = c & 1, dy = (c >> 1) & 1, dz = (c >> 2) & 1;
    const float wgt = (dx ? ux : 1 - ux) * (dy ? uy : 1 - uy) * (dz ? uz : 1 - uz);
    result += wgt * Hash3(ix + dx, iy + dy, iz + dz);
  }
  return result;
}

// The nearest hit at one sample point. Depth is the negated ray distance, so larger means nearer,
// and prim -1 means that nothing was hit. The normal is in view space.
struct Sample {
  float depth = -std::numeric_limits<float>::max();
  int prim = -1;
  Vec3 normal;
  Vec3 point;  // model space, for the mottling
  Vec3 ray;    // view space direction of the ray that found it
};

// Model point q in the own space of the part made in frame f (uniformly scaled frames allowed).
Vec3 InFrame(const Xform& f, Vec3 q) {
  const Vec3 d = q - f.move;
  const Vec3* c = f.rot.c;
  return {Dot(d, c[0]) / Dot(c[0], c[0]), Dot(d, c[1]) / Dot(c[1], c[1]), Dot(d, c[2]) / Dot(c[2], c[2])};
}

// Brightness of the surroundings seen in a mirror along view-space direction r: a bright sky that
// darkens towards a dark band at the horizon, and a dim ground below it.
float Surroundings(Vec3 r) {
  // The sky runs from 0.6 at the horizon to 1.15 overhead, the ground from 0.28 to 0.5. The jump
  // between them puts a hard line on polished metal.
  if (r.y >= 0) return 0.6f + 0.55f * std::pow(r.y, 0.7f);
  return 0.28f + 0.22f * std::min(1.0f, -r.y * 2.5f);
}

}  // namespace

Image RenderModel(const Model& model, const View& view, int w, int h) {
  // Each pixel gets two by two samples. The factor s further down is samples per model unit, 3 at
  // a view scale of 1.5.
  constexpr int kSuper = 2;
  const int sw = w * kSuper, sh = h * kSuper;
  const float cp = std::cos(view.pitch), sp = std::sin(view.pitch);
  // Points from the model to the viewer; a positive pitch raises the viewer.
  const Vec3 back{-std::sin(view.yaw) * cp, sp, std::cos(view.yaw) * cp};
  const Vec3 up = Normalize(Vec3{0, 1, 0} - back * back.y);
  const Vec3 right = Cross(back, up);
  auto toCam = [&](Vec3 v) { return Vec3{Dot(v, right), Dot(v, up), Dot(v, back)}; };
  auto toModel = [&](Vec3 v) { return right * v.x + up * v.y + back * v.z; };

  std::vector<Sample> buf(static_cast<size_t>(sw) * sh);
  constexpr float kFar = 4000;
  const bool perspective = view.eye > 0;
  // The eye's distance and place are given in pixels and turned into model units here. An eye
  // value of zero or less selects parallel rays.
  const float eyeDist = view.eye / view.scale;
  const Vec3 eyeAt{(view.eyeX - view.originX) / view.scale, (view.originY - view.eyeY) / view.scale, eyeDist};
  for (size_t i = 0; i < model.prims.size(); ++i) {
    // Works on a copy: the shading further down still needs the original part's frame, which is in
    // model space.
    Prim p = model.prims[i];
    p.a = toCam(p.a);
    p.b = toCam(p.b);
    for (Vec3& c : p.axes.c) c = toCam(c);
    float x0, x1, y0, y1;
    switch (p.shape) {
      case Shape::Ellipsoid:
      case Shape::Box: {
        const float r[3] = {p.size.x, p.size.y, p.size.z};
        float ex = 0, ey = 0;
        for (int k = 0; k < 3; ++k) {
          // How far the turned part reaches across the view. An ellipsoid's axes add as squares, a
          // box's as plain lengths: half sizes 3 and 4 turned by 45 degrees reach 3.54 and 4.95.
          if (p.shape == Shape::Ellipsoid) {
            ex += (r[k] * p.axes.c[k].x) * (r[k] * p.axes.c[k].x);
            ey += (r[k] * p.axes.c[k].y) * (r[k] * p.axes.c[k].y);
          } else {
            ex += std::fabs(r[k] * p.axes.c[k].x);
            ey += std::fabs(r[k] * p.axes.c[k].y);
          }
        }
        if (p.shape == Shape::Ellipsoid) ex = std::sqrt(ex), ey = std::sqrt(ey);
        x0 = p.a.x - ex, x1 = p.a.x + ex, y0 = p.a.y - ey, y1 = p.a.y + ey;
        break;
      }
      default: {
        const float rb = p.shape == Shape::Cylinder ? p.ra : p.rb;
        x0 = std::min(p.a.x - p.ra, p.b.x - rb), x1 = std::max(p.a.x + p.ra, p.b.x + rb);
        y0 = std::min(p.a.y - p.ra, p.b.y - rb), y1 = std::max(p.a.y + p.ra, p.b.y + rb);
        break;
      }
    }
    const float s = view.scale * kSuper;
    if (perspective) {
      // Project the primitive's bounding sphere, at its nearest and farthest depth.
      Vec3 c = p.a;
      float R = std::max({p.size.x, p.size.y, p.size.z});
      if (p.shape == Shape::Box) R = Length(p.size);
      if (p.shape == Shape::RoundCone || p.shape == Shape::Cylinder) {
        c = (p.a + p.b) * 0.5f;
        R = Length(p.b - p.a) * 0.5f + std::max(p.ra, p.rb);
      }
      // A part at or behind the eye has no usable projection, so the whole picture is searched for
      // it.
      if (eyeDist - c.z - R < 0.5f) {
        x0 = y0 = -1e6f, x1 = y1 = 1e6f;
      } else {
        // Both magnifications are needed: on one side of the eye's axis the near end reaches
        // further out, on the other side the far end does.
        const float kn = eyeDist / (eyeDist - c.z - R), kf = eyeDist / (eyeDist - c.z + R);
        x0 = eyeAt.x + std::min((c.x - R - eyeAt.x) * kn, (c.x - R - eyeAt.x) * kf);
        x1 = eyeAt.x + std::max((c.x + R - eyeAt.x) * kn, (c.x + R - eyeAt.x) * kf);
        y0 = eyeAt.y + std::min((c.y - R - eyeAt.y) * kn, (c.y - R - eyeAt.y) * kf);
        y1 = eyeAt.y + std::max((c.y + R - eyeAt.y) * kn, (c.y + R - eyeAt.y) * kf);
      }
    }
    // Clips to the picture with one sample to spare for rounding. A part wholly outside leaves an
    // empty range. Rows count downwards, so the top row comes from y1.
    const int px0 = std::max(0, static_cast<int>(std::floor((view.originX * kSuper) + x0 * s)) - 1);
    const int px1 = std::min(sw - 1, static_cast<int>(std::ceil((view.originX * kSuper) + x1 * s)) + 1);
    const int py0 = std::max(0, static_cast<int>(std::floor((view.originY * kSuper) - y1 * s)) - 1);
    const int py1 = std::min(sh - 1, static_cast<int>(std::ceil((view.originY * kSuper) - y0 * s)) + 1);
    for (int py = py0; py <= py1; ++py) {
      const float cy = (view.originY * kSuper - (py + 0.5f)) / s;
      for (int px = px0; px <= px1; ++px) {
        const float cx = ((px + 0.5f) - view.originX * kSuper) / s;
        float t;
        Vec3 n;
        // Parallel rays start far in front of the model, while perspective rays leave the eye
        // through the plane z 0, where sizes therefore match the view scale.
        const Vec3 origin = perspective ? eyeAt : Vec3{cx, cy, kFar};
        const Vec3 dir = perspective ? Normalize(Vec3{cx, cy, 0} - eyeAt) : Vec3{0, 0, -1};
        if (!IntersectPrim(p, origin, dir, t, n)) continue;
        Sample& smp = buf[static_cast<size_t>(py) * sw + px];
        // On a tie the part added first stays.
        if (-t <= smp.depth) continue;
        smp.depth = -t;
        smp.prim = static_cast<int>(i);
        smp.normal = n;
        // Taken back to model space so that mottling and grain stick to the object when the view
        // turns.
        smp.point = toModel(origin + dir * t);
        smp.ray = dir;
      }
    }
  }

  // The key light comes from the upper left, in front of the viewer, unless the view says otherwise,
  // so every side reads the same way.
  const Vec3 light = Normalize(view.light);
  // The viewer's direction is taken as straight ahead even in perspective.
  const Vec3 halfway = Normalize(light + Vec3{0, 0, 1});
  std::vector<Rgb> col(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) {
    const Sample& smp = buf[i];
    if (smp.prim < 0) continue;
    const Prim& prim = model.prims[smp.prim];
    const Material& m = prim.mat;
    const float diffuse = std::max(0.0f, Dot(smp.normal, light));
    const float facing = std::max(0.0f, smp.normal.z);
    float lit = 0.30f + 0.78f * diffuse + 0.10f * facing;
    if (m.noise > 0) {
      const float nz = ValueNoise(smp.point * 0.45f) * 0.65f + ValueNoise(smp.point * 1.3f) * 0.35f;
      // Noise averages about one half, so brightness varies around its old value: a strength of
      // 0.3 gives factors from 0.7 to 1.3.
      lit *= 1 - m.noise + 2 * m.noise * nz;
    }
    if (m.grain > 0) {
      // Fine streaks along the part, gathered into broader bands, as in sawn wood.
      const Vec3 q = InFrame(prim.frame, smp.point);
      // The pattern changes slowly along the frame's z and quickly across it, which draws the
      // streaks out along z.
      const float fine = ValueNoise(Vec3{q.x * 2.2f, q.y * 2.2f, q.z * 0.12f});
      const float bands = ValueNoise(Vec3{q.x * 0.5f + 7, q.y * 0.5f + 3, q.z * 0.05f});
      lit *= 1 - m.grain + 2 * m.grain * (0.55f * fine + 0.45f * bands);
    }
    Rgb c = m.color * lit;
    if (m.polish > 0) {
      const Vec3 r = smp.ray - smp.normal * (2 * Dot(smp.ray, smp.normal));
      // The reflection is tinted with the material's own colour, as on metal, and partly follows
      // the light so that shaded sides stay darker.
      c = Mix(c, m.color * (Surroundings(r) * (0.55f + 0.45f * lit)), m.polish);
    }
    if (view.rim > 0) {
      // Close to 1 where the surface turns away from the ray. The cube keeps the effect to a
      // narrow edge, and the normal's y keeps it to surfaces facing up.
      const float side = 1 - std::fabs(Dot(smp.normal, smp.ray));
      c = Mix(c, Rgb{1, 0.97f, 0.9f},
              std::min(1.0f, view.rim * side * side * side * std::max(0.0f, smp.normal.y)));
    }
    if (m.shine > 0) {
      // The high power makes a small spot: a cosine of 0.9 leaves only 0.08.
      const float spec = std::pow(std::max(0.0f, Dot(smp.normal, halfway)), 24.0f) * m.shine;
      c = Mix(c, Rgb{1, 1, 0.95f}, std::min(spec, 1.0f));
    }
    // Comes last so that a full glow shows the plain material colour whatever the light did.
    col[i] = Mix(c, m.color, m.glow);
  }

  // Creases: a sample whose neighbour lies well behind it, or belongs to a far-off part, is an edge.
  if (view.outline && view.creases) {
    const float step = 2.2f / view.scale;
    // Darkening goes into a copy, and reads from the unchanged colours.
    std::vector<Rgb> edged = col;
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        const Sample& smp = buf[static_cast<size_t>(y) * sw + x];
        if (smp.prim < 0 || model.prims[smp.prim].mat.glow > 0.5f) continue;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= sw || ny[k] >= sh) continue;
          const Sample& o = buf[static_cast<size_t>(ny[k]) * sw + nx[k]];
          // Only the nearer sample is darkened, so a crease is drawn on one side. At a view scale
          // of 1.5 the gap must exceed 4.4 units. Empty neighbours are left to the outline.
          if (o.prim >= 0 && smp.depth - o.depth > step * 3) {
            edged[static_cast<size_t>(y) * sw + x] = col[static_cast<size_t>(y) * sw + x] * 0.55f;
            break;
          }
        }
      }
    col.swap(edged);
  }

  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb sum;
      int covered = 0;
      for (int k = 0; k < kSuper * kSuper; ++k) {
        const size_t i = static_cast<size_t>(y * kSuper + k / kSuper) * sw + x * kSuper + k % kSuper;
        if (buf[i].prim < 0) continue;
        sum = {sum.r + col[i].r, sum.g + col[i].g, sum.b + col[i].b};
        ++covered;
      }
      // A pixel is filled when at least two of its four samples hit. Dividing by the hits alone
      // keeps the empty background from darkening the rim.
      if (covered * 2 >= kSuper * kSuper) out.at(x, y) = PackRgb(sum * (1.0f / covered));
    }

  // The silhouette: opaque pixels next to transparent ones are darkened into an outline.
  if (view.outline) {
    Image lined = out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!Opaque(out.at(x, y))) continue;
        // The border tests come first, so the neighbour reads stay inside the picture.
        const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1 || !Opaque(out.at(x - 1, y)) ||
                          !Opaque(out.at(x + 1, y)) || !Opaque(out.at(x, y - 1)) || !Opaque(out.at(x, y + 1));
        if (!edge) continue;
        const uint32_t p = out.at(x, y);
        const Rgb c{(p & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, ((p >> 16) & 0xFF) / 255.0f};
        lined.at(x, y) = PackRgb(c * view.edge);
      }
    out = std::move(lined);
  }
  return out;
}

// Copies opaque pixels over the target without blending. The offset may be negative; whatever
// falls outside is dropped.
void Overlay(Image& dst, const Image& src, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy)
    for (int sx = 0; sx < src.w; ++sx) {
      const int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h || !Opaque(src.at(sx, sy))) continue;
      dst.at(dx, dy) = src.at(sx, sy);
    }
}
