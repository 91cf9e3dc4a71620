/*
 * Builds bars, hands, forearms and bursts by adding overlapping primitives to the caller's Model;
 * the overlap alone hides the joints. Hand returns the wrist from which Forearm starts, so the
 * hand has to be built first. StandOnFloor adds nothing: it measures the primitives already
 * present and shifts them together, so it belongs after the last one is added.
 */
#include "content/sprites_parts.h"

// Only x and the lower y bound are gathered, so z stays as it was. An empty model leaves the
// starting bounds in place, and the shift then has no primitive to move.
void StandOnFloor(Model& m) {
  float low = 1e9f, left = 1e9f, right = -1e9f;
  for (const Prim& p : m.prims) {
    Vec3 lo, hi;
    if (p.shape == Shape::Box || p.shape == Shape::Ellipsoid) {
      const float r[3] = {p.size.x, p.size.y, p.size.z};
      // Summing the absolute parts of the three scaled axes gives the reach along x, y and z: half
      // extents 3 and 1 turned a quarter about z reach 1 across and 3 up.
      Vec3 reach;
      for (int k = 0; k < 3; ++k) {
        const Vec3 c = p.axes.c[k] * r[k];
        reach = reach + Vec3{std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)};
      }
      lo = p.a - reach, hi = p.a + reach;
    } else {
      // A cylinder has one radius, kept in ra, so rb must not be read for it.
      const float rb = p.shape == Shape::Cylinder ? p.ra : p.rb;
      lo = {std::fmin(p.a.x - p.ra, p.b.x - rb), std::fmin(p.a.y - p.ra, p.b.y - rb), 0};
      hi = {std::fmax(p.a.x + p.ra, p.b.x + rb), 0, 0};
    }
    low = std::fmin(low, lo.y);
    left = std::fmin(left, lo.x);
    right = std::fmax(right, hi.x);
  }
  m.Shift({-(left + right) / 2, -low, 0});
}

void RoundedBox(Model& m, Vec3 centre, Vec3 half, float r, const Material& mat, const Mat3& axes) {
  // Beyond the smaller half extent the boxes below would get negative sizes. With half 3 x 1 and r
  // 0.5 they measure 2.5 x 1 and 3 x 0.5, and the cylinders fill the corners at (±2.5, ±0.5).
  r = std::fmin(r, std::fmin(half.x, half.y));
  m.Box(centre, {half.x - r, half.y, half.z}, mat, axes);
  m.Box(centre, {half.x, half.y - r, half.z}, mat, axes);
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) {
      const Vec3 edge = axes * Vec3{sx * (half.x - r), sy * (half.y - r), 0};
      m.Cylinder(centre + edge - axes.c[2] * half.z, centre + edge + axes.c[2] * half.z, r, mat);
    }
}

Wrist Hand(Model& m, const Grip& g, const Material& skin) {
  // The hand's own frame: X the back, Y the rod (towards the index finger), Z the way the fingers
  // leave the knuckles; a left hand is the mirror image of a right one.
  const Vec3 Y = Normalize(g.along);
  // Removing the part of back that lies along the rod keeps the frame square, so back need only be
  // roughly right but must not be parallel to along.
  const Vec3 X = Normalize(g.back - Y * Dot(g.back, Y));
  const Vec3 Z = g.left ? Cross(Y, X) : Cross(X, Y);
  auto P = [&](Vec3 v) { return g.at + X * v.x + Y * v.y + Z * v.z; };
  auto D = [&](Vec3 v) { return X * v.x + Y * v.y + Z * v.z; };
  // Round the rod: angle 0 at the back of the hand, a quarter turn where the fingers start to.
  auto around = [](float radius, float angle, float y) {
    return Vec3{radius * std::cos(angle), y, radius * std::sin(angle)};
  };

  constexpr float knuckle = Deg(15);
  const float k = g.size;
  struct Finger {
    float y, r, length;
  };
  const Finger fingers[4] = {{2.9f * k, 0.95f * k, 8.6f * k},
                             {0.95f * k, 1.0f * k, 9.2f * k},
                             {-0.95f * k, 0.95f * k, 8.6f * k},
                             {-2.8f * k, 0.82f * k, 6.8f * k}};
  Vec3 knuckles;
  for (const Finger& f : fingers) {
    // The finger's centre line runs just off the rod's surface. Arc length over radius is an
    // angle: at size 1 a rod of 4 gives a radius of about 5, so a finger 8.6 long wraps at most
    // 1.72 radians, about 99 degrees.
    const float radius = g.rod + f.r * 1.05f;
    // Fingers no longer than they are: a thick rod is wrapped less far.
    const float wrap = std::fmin(g.wrap, f.length / radius);
    const float stops[4] = {0, 0.45f, 0.75f, 1.0f};
    Vec3 prev = P(around(radius, knuckle, f.y));
    knuckles = knuckles + prev * 0.25f;
    m.Sphere(prev + D(around(f.r * 0.25f, knuckle, 0)), f.r * 1.12f, skin);
    for (int s = 1; s < 4; ++s) {
      const Vec3 next = P(around(radius, knuckle + wrap * stops[s], f.y));
      m.Cone(prev, next, f.r * (1.0f - 0.05f * s), f.r * (0.98f - 0.07f * s), skin);
      prev = next;
    }
  }
  // The back of the hand runs from the knuckles back to the wrist, the palm under it against the rod.
  const Vec3 outward = D(around(1, knuckle, 0));
  // Square to outward and opposite to the way the fingers set off round the rod.
  const Vec3 toWrist = D(Vec3{std::sin(knuckle), 0, -std::cos(knuckle)});
  const Vec3 backCentre = knuckles + (toWrist * 4.2f - outward * 0.4f) * k;
  const Mat3 slab{{outward, Y, toWrist}};
  m.Ellipsoid(backCentre, Vec3{1.7f, 4.3f, 4.8f} * k, skin, slab);
  m.Ellipsoid(backCentre + (toWrist * 0.4f - outward * 1.5f) * k, Vec3{1.8f, 3.9f, 4.2f} * k, skin, slab);
  const Vec3 wrist = knuckles + (toWrist * 8.6f - outward * 1.2f) * k;
  // The thumb: its ball at the palm's index-finger edge near the wrist, two joints to its tip.
  const Vec3 ball = wrist + (Y * 2.4f - outward * 2.4f - toWrist * 3.4f) * k;
  const Vec3 tip = P(g.thumb);
  // Lifting the joint off the straight line from ball to tip gives the thumb its bend.
  const Vec3 joint = Lerp(ball, tip, 0.55f) + outward * (0.6f * k);
  m.Blob(Lerp(wrist, ball, 0.3f), Lerp(ball, joint, 0.4f), 1.9f * k, skin);
  m.Cone(ball, joint, 1.35f * k, 1.15f * k, skin);
  m.Cone(joint, tip, 1.15f * k, 0.95f * k, skin);
  m.Blob(wrist - toWrist * (1.5f * k), wrist + toWrist * (0.5f * k), 2.5f * k, skin);
  return {wrist, toWrist};
}

void Forearm(Model& m, Wrist wrist, Vec3 elbow, const Material& skin, const Material& sleeve, float bare,
             float size) {
  const Vec3 cuff = Lerp(wrist.at, elbow, bare);
  // The skin runs a tenth past the cuff so that no gap shows inside the sleeve's opening.
  m.Cone(wrist.at, cuff + (cuff - wrist.at) * 0.1f, 2.4f * size, 2.9f * size, skin);
  const Material turned{sleeve.color * 0.8f, sleeve.glow,   sleeve.noise,
                        sleeve.shine,        sleeve.polish, sleeve.grain};
  m.Cone(cuff, Lerp(cuff, elbow, 0.12f), 3.7f * size, 3.8f * size, turned);
  m.Cone(cuff, elbow, 3.3f * size, 4.6f * size, sleeve);
}

void AddBurst(Model& m, const Burst& b) {
  const Vec3 dir = Normalize(b.dir);
  // An up parallel to dir has no cross product, and Normalize then falls back to the y axis.
  const Vec3 side = Normalize(Cross(b.up, dir));
  const Vec3 up = Cross(dir, side);
  const Material body = Glow(b.colour), core = Glow(b.core);
  const Material hot = Glow(Mix(b.colour, b.core, 0.5f));
  m.Ellipsoid(b.at, {b.size * 1.3f, b.size * 1.3f * b.flat, b.size * 0.9f}, body, Mat3{{side, up, dir}});
  m.Ellipsoid(b.at - dir * (b.size * 0.2f), {b.size * 0.85f, b.size * 0.85f * b.flat, b.size * 0.6f}, hot,
              Mat3{{side, up, dir}});
  m.Sphere(b.at - dir * (b.size * 0.5f), b.size * 0.55f * std::fmax(b.flat, 0.6f), core);
  for (int k = 0; k < b.rays; ++k) {
    const float a = b.turn + 2 * kPi * k / b.rays;
    // Odd tongues are shorter: length 2.4 at size 1 reaches 2.4 and 1.68 in turn.
    const float reach = b.length * b.size * (k % 2 ? 0.7f : 1.0f);
    const Vec3 out = side * std::cos(a) + up * (std::sin(a) * b.flat);
    const Vec3 base = b.at + out * (b.size * 0.5f);
    m.Cone(base, b.at + out * reach + dir * (reach * 0.25f), b.size * 0.45f, b.size * 0.08f, body);
  }
}
