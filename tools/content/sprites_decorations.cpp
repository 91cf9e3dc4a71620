// Decorations: lamps, torches, columns, trees, gore, hanging things and the flat planes (grate,
// fence, banner). Built in texels of the normal size (64 make a wall height); the sprites drawn
// one texel per wall texel are rendered at twice the scale so they keep their size in the world.
#include <algorithm>

#include "content/sprites_art.h"
#include "content/sprites_manifest.h"

namespace {

// Shared by the decoration jobs and never changed, so they need no lock.
const Material kStone = Mat(C8(130, 126, 118), 0.45f);
const Material kMarble = Mat(C8(210, 205, 196), 0.25f, 0.3f);
const Material kIron = Metal(C8(70, 70, 76));
const Material kWood = Mat(C8(100, 66, 38), 0.4f);
const Material kBark = Mat(C8(78, 62, 48), 0.5f);
const Material kBone = Mat(C8(224, 214, 188), 0.2f, 0.2f);
const Material kBlood = Mat(C8(130, 12, 14), 0.3f, 0.4f);
const Material kFlesh = Mat(C8(170, 70, 64), 0.4f, 0.3f);
const Material kSkin = Mat(C8(170, 140, 120), 0.35f);

// A flame of several tongues; phase picks the flicker.
void Flame(Model& m, Vec3 base, float h, float w, Rgb hot, Rgb tip, float phase) {
  // Five cones in alternating colours stand around the base. Everything follows from phase,
  // without random numbers, so a frame always looks the same and a new phase reshapes all the
  // tongues.
  for (int k = 0; k < 5; ++k) {
    // 1.9 radians is about 109 degrees, so the five tongues pass one full turn without landing on
    // the same spot.
    const float a = phase + k * 1.9f;
    const float x = std::sin(a) * w * 0.45f, z = std::cos(a) * w * 0.3f;
    // Tongue height stays between 55% and 100% of h, so no flame rises above base + h.
    const float tall = h * (0.55f + 0.45f * std::fabs(std::sin(a * 1.7f + k)));
    m.Cone(base + Vec3{x, 0, z}, base + Vec3{x * 0.3f + std::sin(a * 2) * w * 0.2f, tall, z * 0.3f},
           w * 0.45f, 0.3f, Glow(k % 2 ? tip : hot));
  }
  // The bright core sits low and towards the front, where the tongues do not hide it.
  m.Ellipsoid(base + Vec3{0, h * 0.15f, w * 0.2f}, {w * 0.45f, h * 0.22f, w * 0.3f}, Glow(C8(255, 250, 210)));
}

// All sizes are multiples of r, and the face looks along +z. A skull rests on a surface when c is
// r above it.
void Skull(Model& m, Vec3 c, float r, bool glow) {
  m.Ellipsoid(c, {r * 0.85f, r, r * 0.95f}, kBone);
  for (float s : {-1.0f, 1.0f}) {
    m.Sphere(c + Vec3{s * r * 0.35f, r * 0.1f, r * 0.75f}, r * 0.25f, Mat(C8(20, 14, 12)));
    // The eye reaches 1.06 r forward and its socket only 1.0 r, so the glow is not buried.
    if (glow) m.Sphere(c + Vec3{s * r * 0.35f, r * 0.1f, r * 0.92f}, r * 0.14f, Glow(C8(255, 60, 30)));
  }
  m.Box(c + Vec3{0, -r * 0.6f, r * 0.7f}, {r * 0.4f, r * 0.15f, r * 0.15f}, kBone);
}

// The slabs take the bottom and top 4 units and the shaft runs between them, so the column is
// exactly h tall and a flame can start at h.
Model Column(const Material& mat, float h, float r) {
  Model m;
  m.Box({0, 2, 0}, {r * 1.35f, 2, r * 1.35f}, mat);
  m.Cylinder({0, 4, 0}, {0, h - 4, 0}, r, mat);
  for (int k = 0; k < 6; ++k) {
    const float a = 2 * kPi * k / 6;
    // The ribs reach 1.13 r from the axis, inside the slabs' 1.35 r. With six of them starting at
    // angle 0, the front falls between two ribs, which leaves room for the lights of sprite 50.
    m.Cylinder({std::cos(a) * r * 0.95f, 5, std::sin(a) * r * 0.95f},
               {std::cos(a) * r * 0.95f, h - 5, std::sin(a) * r * 0.95f}, r * 0.18f,
               Mat(mat.color * 0.8f, mat.noise));
  }
  m.Box({0, h - 2, 0}, {r * 1.35f, 2, r * 1.35f}, mat);
  return m;
}

// Sizes scale with h and the seed fixes the branches, so the same arguments give the same tree.
Model Tree(float h, uint32_t seed) {
  Model m;
  Lcg rng(seed);
  m.Cone({0, 0, 0}, {1, h * 0.7f, 0}, h * 0.07f, h * 0.035f, kBark);
  for (int k = 0; k < 5; ++k) {
    // The highest branch starts at 0.7 h and its two pieces add 0.15 h and 0.14 h, so the tree
    // ends just under h: about 63 for a height of 64.
    const float y = h * rng.Range(0.35f, 0.7f);
    const float a = rng.Range(0, 2 * kPi);
    const Vec3 start{0.5f, y, 0};
    const Vec3 mid = start + Vec3{std::cos(a) * h * 0.18f, h * 0.15f, std::sin(a) * h * 0.1f};
    m.Cone(start, mid, h * 0.03f, h * 0.018f, kBark);
    m.Cone(mid, mid + Vec3{std::cos(a + 0.5f) * h * 0.12f, h * 0.14f, 0}, h * 0.018f, h * 0.006f, kBark);
  }
  return m;
}

// Here h is the height of the pole, not of the whole torch: the flame starts at h + 1.5 and adds
// up to 11, so 44 gives about 56.
Model Torch(float h, Rgb hot, Rgb tip, float phase) {
  Model m;
  m.Cylinder({0, 0, 0}, {0, 2, 0}, 4, kIron);
  m.Cone({0, 2, 0}, {0, h, 0}, 1.6f, 1.2f, kIron);
  m.Cylinder({0, h - 1, 0}, {0, h + 2, 0}, 3, kIron);
  Flame(m, {0, h + 1.5f, 0}, 11, 5, hot, tip, phase);
  return m;
}

// Kinds 0 to 3 match sprites 1257 to 1260 in order. Another value would give just the ceiling
// plate.
Model Hanging(int kind) {
  Model m;
  // 64 is the wall height, so the plate and the chain meet the ceiling.
  const float top = 64;
  m.Cylinder({0, top - 0.5f, 0}, {0, top, 0}, 2, kIron);
  switch (kind) {
    case 0: {  // hanging body
      m.Capsule({0, top, 0}, {0, 50, 0}, 0.5f, kIron);
      m.Sphere({0, 47, 0}, 3.2f, kSkin);
      m.Ellipsoid({0, 39, 0}, {5, 6.5f, 3}, kFlesh);
      m.Capsule({-2, 33, 0}, {-2.5f, 20, 0}, 1.7f, kSkin);
      m.Capsule({2, 33, 0}, {2.5f, 20, 0}, 1.7f, kSkin);
      m.Capsule({-5, 44, 0}, {-6, 33, 1}, 1.3f, kSkin);
      m.Capsule({5, 44, 0}, {6, 33, 1}, 1.3f, kSkin);
      break;
    }
    case 1:  // hanging legs
      m.Capsule({0, top, 0}, {0, 40, 0}, 0.5f, kIron);
      m.Ellipsoid({0, 37, 0}, {4.5f, 3, 3}, kFlesh);
      m.Sphere({0, 39, 1}, 2.5f, kBlood);
      m.Capsule({-2, 36, 0}, {-2.5f, 20, 0}, 1.8f, kSkin);
      m.Capsule({2, 36, 0}, {2.5f, 20, 0}, 1.8f, kSkin);
      break;
    case 2:  // cage
      m.Capsule({0, top, 0}, {0, 48, 0}, 0.5f, kIron);
      for (int k = 0; k < 8; ++k) {
        const float a = 2 * kPi * k / 8;
        // The bars end at 26 and 46, inside the two discs, so no gap shows at either end.
        m.Capsule({std::cos(a) * 7, 46, std::sin(a) * 7}, {std::cos(a) * 7, 26, std::sin(a) * 7}, 0.6f,
                  kIron);
      }
      m.Cylinder({0, 45, 0}, {0, 47, 0}, 7.5f, kIron);
      m.Cylinder({0, 25, 0}, {0, 27, 0}, 7.5f, kIron);
      // With its centre at 30 and radius 3, the skull rests on the cage floor, whose top is at 27.
      Skull(m, {1, 30, 0}, 3, false);
      break;
    case 3:  // lamp
      m.Capsule({0, top, 0}, {0, 48, 0}, 0.5f, kIron);
      m.Cylinder({0, 44, 0}, {0, 48, 0}, 6, kIron);
      m.Cylinder({0, 42.5f, 0}, {0, 44, 0}, 4.5f, Glow(C8(255, 230, 150)));
      m.Sphere({0, 41, 0}, 3, Glow(C8(255, 250, 210)));
      break;
  }
  return m;
}

// Kinds 0 to 2 become sprites 1183 to 1185. The grate and fence rails are 64 wide, a full tile.
Model Plane(int kind) {
  Model m;
  switch (kind) {
    case 0:  // iron grate
      for (int k = -3; k <= 3; ++k) m.Cylinder({k * 9.0f, 0, 0}, {k * 9.0f, 64, 0}, 1.3f, kIron);
      for (float y : {4.0f, 32.0f, 60.0f}) m.Box({0, y, 0}, {32, 1.5f, 1.2f}, kIron);
      break;
    case 1:  // wooden fence
      for (int k = -3; k <= 3; ++k) {
        // Boards stand 9 apart and are 7.2 wide, which leaves gaps of 1.8 to see through.
        m.Box({k * 9.0f, 17, 0}, {3.6f, 17, 1}, kWood);
        m.Cone({k * 9.0f, 34, 0}, {k * 9.0f, 38, 0}, 3.4f, 0.5f, kWood);
      }
      // The rails reach z 2.3 and the boards only 1, so the rails show in front.
      m.Box({0, 10, 1.5f}, {32, 1.8f, 0.8f}, Mat(C8(80, 52, 30), 0.4f));
      m.Box({0, 26, 1.5f}, {32, 1.8f, 0.8f}, Mat(C8(80, 52, 30), 0.4f));
      break;
    case 2: {  // banner on a rod
      m.Cylinder({-26, 58, 0}, {26, 58, 0}, 1.2f, Metal(C8(200, 160, 60)));
      m.Box({0, 38, 0}, {18, 19, 0.5f}, Mat(C8(140, 20, 26), 0.2f));
      m.Cone({-18, 19, 0}, {-18, 12, 0}, 0.8f, 0.8f, Mat(C8(140, 20, 26)));
      m.Box({0, 40, 0.6f}, {10, 10, 0.3f}, Metal(C8(210, 170, 60)));
      // Each layer of the emblem stands a little further out (cloth 0.5, gold 0.9, dark 1.1), so
      // the inner one is not hidden.
      m.Box({0, 40, 0.8f}, {6, 6, 0.3f}, Mat(C8(30, 10, 12)));
      break;
    }
  }
  return m;
}

// Renders a decoration at the scale its sprite number is drawn at.
Image Deco(int n, const Model& m, float pitch = Deg(8)) {
  View v = SpriteView(Deg(20), pitch);
  // n is used for nothing but the scale, so callers may pass the first number of a run for all its
  // frames, as with 1212 below. That holds only while the whole run shares one texel size.
  if (SpriteIsFineTexel(n)) v.scale = 2;
  return RenderModel(m, v);
}

}  // namespace

// Queues four jobs that fill separate ranges: 43 to 60 with 1125, 1183 to 1185, 1202 to 1239, and
// 1250 to 1268. A new sprite must keep the ranges apart, since jobs may run at the same time.
void AddDecorationJobs(std::vector<SpriteJob>& jobs) {
  const Rgb fireHot = C8(255, 120, 20), fireTip = C8(255, 220, 80);
  // Captured by copy: the two fire colours are locals of this function, which has returned by the
  // time the job runs.
  jobs.push_back([=](std::vector<Image>& s) {
    Model lamp;
    lamp.Cylinder({0, 0, 0}, {0, 1.5f, 0}, 4, kIron);
    lamp.Cylinder({0, 1.5f, 0}, {0, 18, 0}, 1, kIron);
    lamp.Sphere({0, 21, 0}, 4, Glow(C8(255, 240, 190)));
    s[43] = Deco(43, lamp);
    Model tall;
    tall.Cylinder({0, 0, 0}, {0, 2, 0}, 5, kIron);
    tall.Cylinder({0, 2, 0}, {0, 46, 0}, 1.4f, kIron);
    tall.Cylinder({0, 46, 0}, {0, 54, 0}, 3.6f, Glow(C8(190, 230, 255)));
    tall.Cone({0, 54, 0}, {0, 57, 0}, 4, 1, kIron);
    s[44] = Deco(44, tall);
    for (int f = 0; f < 3; ++f) {
      Model b;
      b.Cone({0, 0, 0}, {0, 14, 0}, 3, 2, kIron);
      b.Cylinder({0, 14, 0}, {0, 19, 0}, 9, kIron);
      // The embers rise 0.2 above the bowl and are 1.5 narrower, so an iron rim remains around
      // them.
      b.Cylinder({0, 18.5f, 0}, {0, 19.2f, 0}, 7.5f, Glow(C8(200, 70, 10)));
      // Only the phase changes between frames, so the bowl stays still while the fire moves.
      Flame(b, {0, 19, 0}, 15, 9, fireHot, fireTip, 1.4f * f);
      s[45 + f] = Deco(45 + f, b);
    }
    s[48] = Deco(48, Column(kStone, 64, 7));
    Model cand;
    cand.Cylinder({0, 0, 0}, {0, 2, 0}, 5, kIron);
    cand.Cylinder({0, 2, 0}, {0, 30, 0}, 1.2f, kIron);
    cand.Box({0, 30, 0}, {9, 0.8f, 0.8f}, kIron);
    for (int k = -1; k <= 1; ++k) {
      cand.Cylinder({k * 8.0f, 30, 0}, {k * 8.0f, 36, 0}, 1.3f, kMarble);
      // Centred at 38 with half height 2, the flame starts exactly on the candle top at 36.
      cand.Ellipsoid({k * 8.0f, 38, 0}, {1, 2, 1}, Glow(C8(255, 220, 120)));
    }
    s[49] = Deco(49, cand);
    Model tech = Column(Metal(C8(90, 96, 110)), 64, 7);
    // Lights at heights 12, 24, 36 and 48, just proud of the shaft's radius of 7.
    for (int k = 0; k < 4; ++k) tech.Box({0, 12 + 12.0f * k, 7.2f}, {3, 1.5f, 0.5f}, Glow(C8(90, 220, 255)));
    s[50] = Deco(50, tech);
    Model drum;
    drum.Cylinder({0, 0, 0}, {0, 26, 0}, 10, Mat(C8(120, 70, 40), 0.5f, 0.3f));
    for (float y : {3.0f, 13.0f, 23.0f}) drum.Cylinder({0, y - 1, 0}, {0, y + 1, 0}, 10.6f, kIron);
    s[51] = Deco(51, drum);
    s[52] = Deco(52, Tree(60, 52));
    for (int f = 0; f < 2; ++f) {
      Model t;
      t.Box({0, 20, 0}, {4, 20, 4}, Metal(C8(80, 86, 100)));
      // Frame 0 is dim and frame 1 bright; the shape is the same, so the sprite does not jump when
      // it blinks.
      t.Box({0, 42, 0}, {5, 3, 5}, Glow(f ? C8(255, 80, 60) : C8(120, 40, 30)));
      t.Box({0, 30, 4.2f}, {2, 5, 0.4f}, Glow(f ? C8(80, 230, 255) : C8(40, 100, 120)));
      s[53 + f] = Deco(53 + f, t);
    }
    Model pool;
    pool.Ellipsoid({0, 0.3f, 0}, {16, 0.8f, 11}, kBlood);
    pool.Ellipsoid({6, 0.5f, 4}, {6, 0.9f, 4}, Mat(C8(160, 20, 22), 0.2f, 0.6f));
    // Flat things on the floor are viewed from a steeper pitch than the default 8 degrees, at
    // which they would shrink to a thin line.
    s[55] = Deco(55, pool, Deg(25));
    Model impaled;
    impaled.Cone({0, 0, 0}, {0, 58, 0}, 1.8f, 0.4f, kWood);
    impaled.Ellipsoid({0, 36, 0}, {6, 8, 3.5f}, kFlesh);
    impaled.Sphere({0, 47, 1}, 3.6f, kSkin);
    impaled.Capsule({-4, 40, 0}, {-10, 48, 2}, 1.4f, kSkin);
    impaled.Capsule({4, 40, 0}, {10, 46, 2}, 1.4f, kSkin);
    impaled.Capsule({-2, 29, 0}, {-4, 18, 2}, 1.7f, kSkin);
    impaled.Capsule({2, 29, 0}, {5, 19, 1}, 1.7f, kSkin);
    impaled.Ellipsoid({0, 1, 0}, {8, 1, 6}, kBlood);
    s[56] = Deco(56, impaled);
    for (int f = 0; f < 4; ++f) {
      Model b;
      b.Cylinder({0, 0, 0}, {0, 22, 0}, 9, Mat(C8(90, 80, 70), 0.5f, 0.3f));
      for (float y : {3.0f, 19.0f}) b.Cylinder({0, y - 1, 0}, {0, y + 1, 0}, 9.5f, kIron);
      Flame(b, {0, 22, 0}, 16, 10, fireHot, fireTip, 1.6f * f);
      s[57 + f] = Deco(57 + f, b);
    }
    Model chains;
    for (int k = -1; k <= 1; k += 2)
      for (int l = 0; l < 10; ++l)
        chains.Ellipsoid({k * 5.0f, 63 - 2.6f * l, 0}, {0.7f, 1.6f, l % 2 ? 0.3f : 0.9f}, kIron);
    chains.Cone({-5, 37, 0}, {-5, 33, 0}, 1.5f, 0.2f, kIron);
    chains.Cone({5, 37, 0}, {5, 33, 0}, 1.5f, 0.2f, kIron);
    View cv = SpriteView(Deg(20), 0);
    // Rendered directly instead of through Deco, so the scale stays at the view's default and the
    // pitch is level.
    s[1125] = RenderModel(chains, cv);
  });
  jobs.push_back([](std::vector<Image>& s) {
    for (int k = 0; k < 3; ++k) {
      View v = SpriteView(0, 0);
      // At twice the scale a 64 wide plane covers the 128 pixels of a sprite page.
      v.scale = 2;
      // The outline is off for the grate alone.
      v.outline = k != 0;
      s[1183 + k] = RenderModel(Plane(k), v);
    }
  });
  jobs.push_back([=](std::vector<Image>& s) {
    for (int f = 0; f < 2; ++f) {
      Model lantern;
      lantern.Cylinder({0, 0, 0}, {0, 2, 0}, 4, kIron);
      lantern.Cylinder({0, 2, 0}, {0, 36, 0}, 1.2f, kIron);
      lantern.Box({0, 40, 0}, {3.5f, 4.5f, 3.5f}, kIron);
      // The light is 0.2 wider than the casing but lower and shallower, so it shows as a lit pane
      // on the two sides, framed by iron.
      lantern.Box({0, 40, 0}, {3.7f, 3.5f, 2.6f}, Glow(f ? C8(255, 210, 100) : C8(230, 150, 60)));
      lantern.Cone({0, 44.5f, 0}, {0, 48, 0}, 4, 0.5f, kIron);
      s[1202 + f] = Deco(1202, lantern);
      Model pole;
      pole.Cone({0, 0, 0}, {0, 44, 0}, 1.6f, 1.0f, kWood);
      // The two frames differ only in the eyes, which glow in the second.
      Skull(pole, {0, 48, 0}, 5, f == 1);
      pole.Ellipsoid({0, 1, 0}, {6, 1, 5}, kBlood);
      s[1210 + f] = Deco(1210, pole);
    }
    for (int f = 0; f < 3; ++f) {
      Model red = Column(kStone, 36, 6);
      Flame(red, {0, 36, 0}, 22, 11, C8(255, 60, 20), C8(255, 170, 60), 1.3f * f);
      s[1204 + f] = Deco(1204, red);
      Model green = Column(kMarble, 36, 6);
      Flame(green, {0, 36, 0}, 22, 11, C8(50, 220, 60), C8(190, 255, 150), 1.3f * f);
      s[1207 + f] = Deco(1207, green);
    }
    // The order of the colours fixes the numbering: red takes 1212 to 1215, green 1216 to 1219 and
    // blue 1220 to 1223. The short torches from 1224 repeat the pattern.
    const Rgb hot[3] = {C8(255, 70, 20), C8(50, 220, 60), C8(60, 120, 255)};
    const Rgb tip[3] = {C8(255, 190, 70), C8(190, 255, 150), C8(190, 230, 255)};
    for (int c = 0; c < 3; ++c)
      for (int f = 0; f < 4; ++f) {
        s[1212 + 4 * c + f] = Deco(1212, Torch(44, hot[c], tip[c], 1.5f * f));
        s[1224 + 4 * c + f] = Deco(1224, Torch(22, hot[c], tip[c], 1.5f * f));
      }
    for (int f = 0; f < 4; ++f) {
      Model pit;
      for (int k = 0; k < 10; ++k) {
        const float a = 2 * kPi * k / 10;
        // Ten stones on an ellipse of 13 by 9. Their centres are at 2.5 and their radius is 3.5,
        // so they sink 1 into the floor.
        pit.Sphere({std::cos(a) * 13, 2.5f, std::sin(a) * 9}, 3.5f, kStone);
      }
      pit.Ellipsoid({0, 1.5f, 0}, {12, 2, 8}, Glow(C8(200, 60, 10)));
      Flame(pit, {0, 2, 0}, 22, 16, C8(255, 100, 20), C8(255, 220, 90), 1.5f * f);
      s[1236 + f] = Deco(1236, pit);
    }
  });
  jobs.push_back([](std::vector<Image>& s) {
    Model skulls;
    // A pile of three, two and one skulls; the bottom row is at 4, about one radius above the
    // floor.
    const Vec3 at[6] = {{-6, 4, 0}, {6, 4, 1}, {0, 4, 5}, {-3, 11, 1}, {4, 11, 2}, {0, 17, 1}};
    for (const Vec3& p : at) Skull(skulls, p, 4.2f, false);
    s[1250] = Deco(1250, skulls);
    Model ped;
    ped.Box({0, 2, 0}, {10, 2, 10}, kMarble);
    ped.Box({0, 14, 0}, {7, 10, 7}, kMarble);
    ped.Box({0, 26, 0}, {10, 2, 10}, kMarble);
    s[1251] = Deco(1251, ped);
    Model crate;
    crate.Box({0, 14, 0}, {14, 14, 14}, kWood);
    for (float y : {1.5f, 26.5f}) crate.Box({0, y, 14.1f}, {14, 1.5f, 0.5f}, Mat(C8(70, 44, 24)));
    // The upright batten stands 0.1 further out than the two cross battens, so it stays visible
    // where they meet.
    crate.Box({0, 14, 14.2f}, {1.5f, 14, 0.5f}, Mat(C8(70, 44, 24)));
    s[1252] = Deco(1252, crate);
    Model urn;
    urn.Cylinder({0, 0, 0}, {0, 3, 0}, 5, kMarble);
    urn.Ellipsoid({0, 14, 0}, {9, 11, 9}, kMarble);
    urn.Cone({0, 22, 0}, {0, 28, 0}, 4, 6, kMarble);
    s[1253] = Deco(1253, urn);
    Model mite;
    mite.Cone({0, 0, 0}, {1, 40, 0}, 10, 0.6f, Mat(C8(120, 104, 90), 0.6f));
    mite.Cone({6, 0, 3}, {7, 18, 3}, 5, 0.4f, Mat(C8(110, 96, 84), 0.6f));
    s[1254] = Deco(1254, mite);
    s[1255] = Deco(1255, Column(kMarble, 64, 8));
    s[1256] = Deco(1256, Tree(64, 1256));
    // k picks both the kind and the sprite number, so the cases in Hanging must stay in this
    // order.
    for (int k = 0; k < 4; ++k) s[1257 + k] = Deco(1257 + k, Hanging(k), 0);
    Model bones;
    bones.Capsule({-9, 1.5f, 0}, {5, 1.5f, 3}, 1.2f, kBone);
    bones.Capsule({-4, 1.5f, 5}, {8, 1.5f, -2}, 1.0f, kBone);
    Skull(bones, {6, 3.6f, 3}, 3.6f, false);
    bones.Ellipsoid({-2, 2.5f, -1}, {4, 2.5f, 3}, kBone);
    s[1261] = Deco(1261, bones, Deg(20));
    Model gore;
    // A fixed seed, so the pieces do not depend on other sprites or on which thread runs the job.
    Lcg rng(1262);
    for (int k = 0; k < 9; ++k)
      gore.Ellipsoid({rng.Range(-10, 10), rng.Range(1, 4), rng.Range(-6, 6)}, {rng.Range(2, 4.5f), 2.2f, 3},
                     k % 3 ? kFlesh : kBone, RotY(rng.Range(0, 3)));
    gore.Ellipsoid({0, 0.4f, 0}, {14, 0.8f, 9}, kBlood);
    s[1262] = Deco(1262, gore, Deg(20));
    Model bush;
    Lcg leaves(1263);
    for (int k = 0; k < 12; ++k)
      bush.Sphere({leaves.Range(-10, 10), leaves.Range(6, 18), leaves.Range(-6, 6)}, leaves.Range(5, 8),
                  Mat(Mix(C8(50, 90, 40), C8(90, 120, 50), leaves.Next()), 0.5f));
    s[1263] = Deco(1263, bush);
    Model console;
    console.Box({0, 13, 0}, {12, 13, 7}, Metal(C8(80, 86, 100)));
    console.Box({0, 20, 7.1f}, {9, 4, 0.4f}, Glow(C8(60, 200, 230)));
    for (int k = -2; k <= 2; ++k)
      console.Box({k * 3.5f, 9, 7.1f}, {1.1f, 1.1f, 0.5f}, Glow(k % 2 ? C8(255, 80, 60) : C8(100, 255, 90)));
    s[1264] = Deco(1264, console);
    s[1265] = Deco(1265, Column(kStone, 30, 7));
    Model obelisk;
    obelisk.Box({0, 3, 0}, {11, 3, 11}, Mat(C8(50, 46, 52), 0.3f, 0.4f));
    obelisk.Cone({0, 6, 0}, {0, 60, 0}, 8, 3.5f, Mat(C8(50, 46, 52), 0.3f, 0.5f));
    obelisk.Cone({0, 60, 0}, {0, 64, 0}, 3.5f, 0.3f, Mat(C8(50, 46, 52)));
    for (int k = 0; k < 4; ++k)
      obelisk.Box({0, 16 + 11.0f * k, 7.2f - 0.8f * k}, {1.8f, 3, 0.4f}, Glow(C8(230, 50, 40)));
    s[1266] = Deco(1266, obelisk);
    Model idol;
    idol.Box({0, 3, 0}, {9, 3, 9}, kStone);
    idol.Ellipsoid({0, 16, 0}, {7, 10, 6}, kStone);
    Skull(idol, {0, 30, 1}, 5.5f, true);
    idol.Cone({-5, 34, 0}, {-9, 42, -1}, 1.8f, 0.3f, kStone);
    idol.Cone({5, 34, 0}, {9, 42, -1}, 1.8f, 0.3f, kStone);
    s[1267] = Deco(1267, idol);
    Model puddle;
    puddle.Ellipsoid({0, 0.3f, 0}, {15, 0.8f, 10}, Mat(C8(60, 110, 50), 0.3f, 0.8f));
    puddle.Ellipsoid({-5, 0.5f, 2}, {5, 0.9f, 3}, Glow(C8(110, 200, 80)));
    s[1268] = Deco(1268, puddle, Deg(25));
  });
}
