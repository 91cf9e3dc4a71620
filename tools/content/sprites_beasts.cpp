// The many-legged monsters: the demon hound and the spider engine carrying its brain.
#include <algorithm>

#include "content/sprites_art.h"

namespace {

// Constant after start-up, so jobs on several threads can read these materials at once.
const Material kSocket = Mat(C8(24, 10, 10));
const Material kMouth = Mat(C8(90, 14, 16), 0.2f, 0.3f);
const Material kTeeth = Mat(C8(232, 224, 190));
const Material kBone = Mat(C8(222, 212, 186), 0.15f, 0.2f);
const Material kBlood = Mat(C8(120, 10, 12), 0.35f, 0.3f);

// The hound is modelled small and scaled up to a bulk that fits its strength.
constexpr float kHoundScale = 1.4f;

// Callers fill this by position, as in Hound({0, 0.4f, 1.0f, 0.6f}), so reordering or inserting a
// field silently changes the poses. Fields left out keep these defaults.
struct HoundPose {
  float phase = 0;    // walk phase in radians
  float stride = 1;   // leg swing amount
  float jaw = 0.15f;  // 0 shut .. 1 wide
  float lunge = 0;    // head and fore legs thrown forward
  float rear = 0;     // rearing back (pain)
};

// A hound-like demon on four legs, body along +z.
Model Hound(const HoundPose& p) {
  Model m;
  const Material skin = Mat(C8(150, 48, 44), 0.4f, 0.15f);
  const Material dark = Mat(C8(96, 30, 30), 0.35f);
  const Material claw = Mat(C8(40, 30, 28));
  m.place = {RotX(-0.35f * p.rear), {0, 6 * p.rear, -4 * p.rear}};
  // The absolute value makes the body rise twice per walk cycle: the walk frames at 0, 90, 180 and
  // 270 degrees get 0, 1.5, 0 and 1.5.
  const float bob = std::fabs(std::sin(p.phase)) * 1.5f;
  // A lunge moves the chest 6 forward and 2 up but leaves the hips, so the body stretches. The
  // neck, head and fore legs are placed from the chest and follow it.
  const Vec3 hips{0, 22 + bob, -12}, chest{0, 24 + bob + 2 * p.lunge, 8 + 6 * p.lunge};
  m.Blob(hips, chest, 10.5f, skin);
  m.Ellipsoid(chest + Vec3{0, 1, 3}, {11, 11, 10}, skin);
  m.Ellipsoid(hips, {9, 9, 9}, skin);
  // Spines along the back.
  for (int k = 0; k < 6; ++k) {
    // Dividing by 5 puts the first of the six spines at the hips and the last at the chest.
    const Vec3 at = Lerp(hips, chest, k / 5.0f) + Vec3{0, 9.5f, 0};
    m.Cone(at, at + Vec3{0, 5.5f, -2.5f}, 1.8f, 0.2f, kBone);
  }
  // Head with jaws.
  const Vec3 neck = chest + Vec3{0, 4, 9 + 5 * p.lunge};
  const Vec3 head = neck + Vec3{0, 2, 6};
  m.Cone(chest + Vec3{0, 2, 4}, neck, 7, 6, skin);
  m.Ellipsoid(head, {7.5f, 7, 7.5f}, skin);
  const float open = 0.9f * p.jaw;
  // The jaws turn opposite ways: at jaw 1 the upper by 0.45 and the lower by 0.63 radians, about
  // 62 degrees in all. The teeth use the same two matrices, so they stay with their jaws.
  const Mat3 upper = RotX(-open * 0.5f), lower = RotX(open * 0.7f);
  m.Ellipsoid(head + upper * Vec3{0, 0.5f, 7}, {5.2f, 3, 6.5f}, skin, upper);
  m.Ellipsoid(head + lower * Vec3{0, -3.5f, 6}, {4.6f, 2.2f, 6}, dark, lower);
  // The walk's jaw of 0.15 stays below this limit, so a nearly shut mouth shows no red.
  if (p.jaw > 0.25f) m.Ellipsoid(head + Vec3{0, -1.5f, 8}, {4, 2.5f * p.jaw + 0.5f, 4}, kMouth);
  for (int k = -2; k <= 2; ++k) {
    // Outer teeth sit further back to follow the round snout: z is 11.5 in the middle, then 10.3
    // and 9.1.
    m.Cone(head + upper * Vec3{k * 1.8f, -2.2f, 11.5f - std::abs(k) * 1.2f},
           head + upper * Vec3{k * 1.8f, -4.5f, 11.5f - std::abs(k) * 1.2f}, 0.8f, 0.1f, kTeeth);
    m.Cone(head + lower * Vec3{k * 1.8f, -1.5f, 10.5f - std::abs(k) * 1.2f},
           head + lower * Vec3{k * 1.8f, 0.6f, 10.5f - std::abs(k) * 1.2f}, 0.7f, 0.1f, kTeeth);
  }
  for (float s : {-1.0f, 1.0f}) {
    m.Sphere(head + Vec3{s * 3.6f, 3, 5}, 1.8f, kSocket);
    // The socket ends at z 6.8 and this smaller ball at 7.3, so the glow shows in front of it.
    m.Sphere(head + Vec3{s * 3.6f, 3, 6.2f}, 1.1f, Glow(C8(255, 220, 40)));
    m.Cone(head + Vec3{s * 4, 5, -1}, head + Vec3{s * 7, 11, -6}, 1.8f, 0.3f, kBone);
  }
  // Legs: diagonal pairs move together.
  for (int leg = 0; leg < 4; ++leg) {
    const bool front = leg < 2;
    const float side = (leg % 2) ? 1.0f : -1.0f;
    // Leg 0 (front) and leg 3 (rear, other side) share a phase; legs 1 and 2 run half a cycle
    // later.
    const float ph = p.phase + ((leg == 0 || leg == 3) ? 0 : kPi);
    const float swing = 0.45f * p.stride * std::cos(ph) + (front ? 0.9f * p.lunge : -0.3f * p.lunge);
    const float lift = std::max(0.0f, std::sin(ph)) * p.stride;
    const Vec3 top = (front ? chest + Vec3{0, -3, 2} : hips + Vec3{0, -2, 0}) + Vec3{side * 7.5f, 0, 0};
    // Sine and cosine of one angle keep the thigh the same length at any swing; the shin below
    // does the same with the bend added.
    const Vec3 knee = top + Vec3{side * 0.8f, -std::cos(swing) * 10, std::sin(swing) * 10};
    // The signs differ so that fore shins fold backwards and hind shins forwards; a lifted leg
    // folds further.
    const float bend = front ? -0.4f - 0.6f * lift : 0.6f + 0.6f * lift;
    const Vec3 foot = knee + Vec3{0, -std::cos(swing + bend) * 11, std::sin(swing + bend) * 11};
    m.Cone(top, knee, 4.6f, 3.2f, skin);
    m.Cone(knee, foot, 3.2f, 2.2f, dark);
    for (int c = -1; c <= 1; ++c) m.Cone(foot, foot + Vec3{c * 1.2f, -1.5f, 3}, 0.9f, 0.2f, claw);
  }
  // Tail.
  Vec3 t0 = hips + Vec3{0, 4, -8};
  float r = 2.8f;
  for (int k = 0; k < 4; ++k) {
    // Each piece starts where the last one ended, and drops less than it (2.5, 2, 1.5, 1), so the
    // tail levels out.
    const Vec3 t1 = t0 + Vec3{std::sin(p.phase + k) * 2, -2.5f + k * 0.5f, -5};
    m.Cone(t0, t1, r, r * 0.7f, dark);
    t0 = t1;
    r *= 0.7f;
  }
  m.place = {};
  // Stand on the floor.
  float lowest = 1e9f;
  // Bob, leg bend and rearing all change how low the feet reach, so the floor is measured afresh
  // for each pose, from both ends of each part less the radius there.
  for (const Prim& q : m.prims) lowest = std::min({lowest, q.a.y - q.ra, q.b.y - q.rb});
  for (Prim& q : m.prims) q.a.y -= lowest, q.b.y -= lowest;
  m.Scale(kHoundScale);
  return m;
}

// Lying on its side: the hound rolled over with its legs out.
Model HoundFall(float t) {
  HoundPose p;
  p.stride = 0.3f;
  p.jaw = 0.4f + 0.4f * t;
  Model body = Hound(p);
  Model m;
  // Smoothstep easing: the roll starts and ends gently. At t = 0.45 it is about 40 degrees, at 0.8
  // about 85, and at 1 the full 95.
  const float roll = Deg(95) * t * t * (3 - 2 * t);
  m.Append(body, {RotZ(roll), {0, 14 * kHoundScale * std::sin(roll) * 0.65f, 0}});
  float lowest = 1e9f;
  float left = 1e9f, right = -1e9f;
  for (const Prim& q : m.prims) {
    lowest = std::min(lowest, q.a.y - std::max({q.ra, q.size.y * 0.6f}));
    left = std::min(left, q.a.x), right = std::max(right, q.a.x);
  }
  // Rolling carries the body off to one side, so it is centred again. The blood is added after
  // this step because it is placed directly on the floor.
  m.Shift({-(left + right) * 0.5f, -lowest, 0});
  if (t > 0.6f) m.Ellipsoid({0, 0.3f, 2}, {32 * t, 0.7f, 18 * t}, kBlood);
  return m;
}

// Also filled by position, so the order of the fields matters. Phase is in radians.
struct SpiderPose {
  float phase = 0;
  float stride = 1;
  float charge = 0;  // glow gathering in the cannon
  float flash = 0;
  float sag = 0;  // legs giving way (dying)
};

Model Spider(const SpiderPose& p) {
  Model m;
  const Material steel = Metal(C8(96, 98, 106));
  const Material dark = Metal(C8(56, 56, 62));
  const Material brain = Mat(C8(222, 140, 150), 0.6f, 0.35f);
  // Full sag lowers the body from 40 to 18; whatever is placed from c sinks with it.
  const float bodyY = 40 - 22 * p.sag;
  const Vec3 c{0, bodyY, 0};
  // Chassis and the brain in its glass-less cradle.
  m.Ellipsoid(c, {24, 8, 20}, steel);
  m.Cylinder(c + Vec3{0, -6, 0}, c + Vec3{0, 2, 0}, 19, dark);
  m.Ellipsoid(c + Vec3{0, 14, -2}, {19, 14, 17}, brain);
  for (int k = 0; k < 3; ++k)
    m.Ellipsoid(c + Vec3{0, 14 + 2.0f * k, -2}, {1.2f, 13.5f - 2 * k, 16.5f - 2 * k},
                Mat(C8(170, 90, 100), 0.4f));
  // A face of sensors and the plasma cannon slung beneath.
  for (float s : {-1.0f, 1.0f}) {
    m.Sphere(c + Vec3{s * 7, 2, 18}, 3, dark);
    m.Sphere(c + Vec3{s * 7, 2, 20}, 2, Glow(C8(255, 60, 40)));
  }
  const Vec3 gunBase = c + Vec3{0, -8, 10}, muzzle = c + Vec3{0, -8, 32};
  m.Box(gunBase, {6, 4, 6}, dark);
  m.Cylinder(gunBase, muzzle, 3.2f, steel);
  m.Cylinder(muzzle - Vec3{0, 0, 4}, muzzle, 4.2f, dark);
  if (p.charge > 0) m.Sphere(muzzle + Vec3{0, 0, 1}, 3.5f * p.charge, Glow(C8(120, 255, 120)));
  if (p.flash > 0) {
    m.Sphere(muzzle + Vec3{0, 0, 4}, 7 * p.flash, Glow(C8(130, 255, 110)));
    // The pale core is smaller but further forward, reaching 12 past the muzzle against the green
    // ball's 11, so it shows through.
    m.Sphere(muzzle + Vec3{0, 0, 8}, 4 * p.flash, Glow(C8(235, 255, 225)));
  }
  // Four jointed legs, lifted one after another.
  for (int leg = 0; leg < 4; ++leg) {
    const float side = (leg % 2) ? 1.0f : -1.0f;
    const float along = leg < 2 ? 1.0f : -1.0f;
    // A quarter cycle between legs; the clamp below keeps each foot on the floor for half of its
    // cycle.
    const float ph = p.phase + leg * (kPi / 2);
    const float lift = std::max(0.0f, std::sin(ph)) * 7 * p.stride;
    const float swing = std::cos(ph) * 6 * p.stride;
    const Vec3 hip = c + Vec3{side * 20, 0, along * 12};
    // The foot is placed from the floor, not from c, so it stays down while the body sinks.
    const Vec3 foot{side * (40 - 6 * p.sag), lift, along * 28 + swing};
    // The knee is derived from hip and foot, 45% of the way along and raised by 26, or 12 at full
    // sag. The leg pieces therefore have no fixed length.
    const Vec3 knee = Lerp(hip, foot, 0.45f) + Vec3{side * 2, 26 - 14 * p.sag, 0};
    m.Sphere(hip, 5, dark);
    m.Cone(hip, knee, 4.2f, 3.4f, steel);
    m.Sphere(knee, 4, dark);
    m.Cone(knee, foot, 3.2f, 1.6f, steel);
    m.Cylinder(foot, foot + Vec3{0, 1.5f, 0}, 3.2f, dark);
  }
  return m;
}

// The caller's seven frames run t from 0.2 to 1. Sag is complete from about 0.71, the pool appears
// from the fourth frame, and the last two have no fire.
Model SpiderWreck(float t, uint32_t seed) {
  SpiderPose p;
  p.stride = 0;
  p.sag = std::min(1.0f, t * 1.4f);
  Model m = Spider(p);
  Lcg rng(seed);
  const float fire = t < 0.85f ? 1 - t : 0;
  for (int k = 0; k < 6 && fire > 0; ++k) {
    // Braces evaluate their values left to right, so the random draws keep a fixed order and a
    // seed gives the same flames each time.
    const Vec3 at{rng.Range(-26, 26), rng.Range(20, 50) - 22 * p.sag, rng.Range(-5, 20)};
    const float r = rng.Range(4, 9) * fire;
    m.Sphere(at, r, Glow(Mix(C8(255, 120, 20), C8(255, 240, 150), rng.Next())));
  }
  if (t > 0.5f) m.Ellipsoid({0, 0.3f, 0}, {40 * t, 0.7f, 20 * t}, Mat(C8(150, 40, 60), 0.4f, 0.3f));
  return m;
}

Image Front(const Model& m, float yaw = Deg(15), float pitch = 0) {
  return RenderModel(m, SpriteView(yaw, pitch));
}

}  // namespace

// Only queues closures; models are built when a job runs. The loop counter is captured by value
// because it is gone by then. Numbers must not overlap between jobs: the walk fills 171 to 202 and
// the next job starts at 203.
void AddBeastJobs(std::vector<SpriteJob>& jobs) {
  for (int f = 0; f < 4; ++f)
    jobs.push_back([f](std::vector<Image>& s) {
      RenderRotations(s, 171 + 8 * f, Hound({kPi / 2 * f, 1, 0.15f}));
    });
  jobs.push_back([](std::vector<Image>& s) {
    s[209] = Front(Hound({0, 0.4f, 1.0f, 0.6f}));
    s[210] = Front(Hound({0.5f, 0.4f, 0.1f, 1.0f}));
    s[211] = Front(Hound({1, 0.5f, 0.5f, 0.3f}));
    s[203] = Front(Hound({0, 0.3f, 0.9f, 0, 1}));
    s[204] = Front(HoundFall(0.45f), Deg(10), Deg(10));
    s[205] = Front(HoundFall(0.8f), Deg(10), Deg(14));
    s[208] = Front(HoundFall(1.0f), Deg(10), Deg(14));
  });
  for (int f = 0; f < 6; ++f)
    jobs.push_back([f](std::vector<Image>& s) { RenderRotations(s, 625 + 8 * f, Spider({kPi / 3 * f})); });
  jobs.push_back([](std::vector<Image>& s) {
    s[673] = Front(Spider({0, 0, 1}));
    s[681] = Front(Spider({0, 0, 0.5f, 1}));
    RenderRotations(s, 689, Spider({0, 0, 0, 0, 0.25f}));
    for (int f = 0; f < 7; ++f)
      s[697 + f] = Front(SpiderWreck(0.2f + f * 0.8f / 6, 70 + f), Deg(10), Deg(12));
  });
}
