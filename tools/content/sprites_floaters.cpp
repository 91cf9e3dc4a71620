// The flying monsters: the one-eyed gorg, the skull-spitting pain monster and the burning skull.
#include <algorithm>

#include "content/sprites_art.h"

namespace {

// Builds posed models of three floating monsters out of simple solids and renders them into
// numbered slots of a shared image vector. A pose struct or a time t from 0 to 1 goes into a
// builder, which returns a Model. That model is drawn either as a set of rotations or as one
// near-frontal picture. AddFloaterJobs only queues lambdas, so nothing is drawn until a job is run
// with a vector already large enough for its slots. Frames of one burst share a seed, which keeps
// the pieces consistent from picture to picture.
const Material kSocket = Mat(C8(24, 10, 10));
const Material kMouth = Mat(C8(70, 12, 14), 0.2f, 0.3f);
const Material kTeeth = Mat(C8(232, 224, 190));
const Material kBone = Mat(C8(228, 220, 196), 0.15f, 0.2f);
const Material kBlood = Mat(C8(120, 10, 12), 0.35f, 0.3f);

// One radial ring of cones (spikes, horns, teeth) around a sphere's top.
void Spikes(Model& m, Vec3 c, float r, int count, float len, const Material& mat, float tilt) {
  for (int k = 0; k < count; ++k) {
    const float a = 2 * kPi * k / count;
    // Tilt is the outward lean against a fixed upward 1: 0.9 leans a spike about 42 degrees from
    // vertical, 1.2 about 50.
    const Vec3 dir = Normalize({std::cos(a) * tilt, 1, std::sin(a) * tilt});
    // The base starts at 0.85 r, inside the body, so spikes stay rooted even when the gorg is
    // squashed to 17 of its 20 units in height.
    m.Cone(c + dir * (r * 0.85f), c + dir * (r + len), r * 0.16f, r * 0.02f, mat);
  }
}

// Poses are filled by position, so field order matters: {2.5f, 0.3f, 0, 1, true} is sway 2.5,
// mouth 0.3, no ball, full squash, eye shut. Fields left out keep their defaults.
struct GorgPose {
  float sway = 0;    // tentacle swing
  float mouth = 0;   // 0 shut .. 1 wide
  float ball = 0;    // glowing ball in the mouth
  float squash = 0;  // pain flinch
  bool eyeShut = false;
};

Model Gorg(const GorgPose& p) {
  Model m;
  const Material skin = Mat(C8(74, 152, 132), 0.4f, 0.15f);
  const Material dark = Mat(C8(44, 96, 88), 0.3f);
  const Vec3 c{0, 46, 0};
  const float r = 20;
  // Squash trades height for width: at 1 the half-width is 23 and the half-height 17.
  m.Ellipsoid(c, {r * (1 + p.squash * 0.15f), r * (1 - p.squash * 0.15f), r}, skin);
  Spikes(m, c, r, 7, 7, dark, 0.9f);
  // The eye.
  const Vec3 eye = c + Vec3{0, 5, r * 0.78f};
  m.Sphere(eye, 8.5f, dark);
  if (p.eyeShut) {
    m.Ellipsoid(eye + Vec3{0, 0, 1.5f}, {8, 7.5f, 7.5f}, skin);
    m.Box(eye + Vec3{0, 0, 8.5f}, {6, 0.6f, 0.4f}, kSocket);
  } else {
    m.Sphere(eye + Vec3{0, 0, 1}, 7.5f, Mat(C8(236, 232, 210), 0, 0.6f));
    m.Sphere(eye + Vec3{0, 0, 4.5f}, 4.2f, Glow(C8(200, 230, 60)));
    m.Ellipsoid(eye + Vec3{0, 0, 7.8f}, {1.2f, 3.2f, 1.2f}, kSocket);
  }
  // The mouth, opening downwards.
  const float open = 2 + 6 * p.mouth;
  const Vec3 mouth = c + Vec3{0, -9, r * 0.8f};
  m.Ellipsoid(mouth, {10, open, 5}, kMouth);
  for (int k = -3; k <= 3; ++k) {
    m.Cone(mouth + Vec3{k * 2.6f, open * 0.9f, 3.5f}, mouth + Vec3{k * 2.6f, open * 0.3f, 4.2f}, 0.9f, 0.1f,
           kTeeth);
    // Lower teeth are shifted by half the 2.6 spacing so that the two rows interlock.
    m.Cone(mouth + Vec3{k * 2.6f + 1.3f, -open * 0.9f, 3.5f},
           mouth + Vec3{k * 2.6f + 1.3f, -open * 0.3f, 4.2f}, 0.9f, 0.1f, kTeeth);
  }
  if (p.ball > 0) {
    m.Sphere(mouth + Vec3{0, 0, 4}, 5 * p.ball, Glow(C8(120, 90, 255)));
    m.Sphere(mouth + Vec3{0, 0, 6}, 3 * p.ball, Glow(C8(230, 220, 255)));
  }
  // Tentacles below.
  for (int k = 0; k < 6; ++k) {
    const float a = 2 * kPi * k / 6 + 0.3f;
    Vec3 q = c + Vec3{std::cos(a) * 11, -15, std::sin(a) * 11};
    float rad = 2.6f;
    // Each segment starts where the last one ended and at its tip radius, so the chain has no
    // steps: 2.6, 1.82, 1.27, then 0.89 at the end. Adding seg to the phase makes the swing travel
    // down the tentacle, and k * 1.3 keeps neighbours out of step.
    for (int seg = 0; seg < 3; ++seg) {
      const float swing = std::sin(p.sway + k * 1.3f + seg) * 2.5f;
      const Vec3 next = q + Vec3{std::cos(a) * 1.5f + swing, -6.5f, std::sin(a) * 1.5f};
      m.Cone(q, next, rad, rad * 0.7f, seg == 0 ? skin : dark);
      q = next;
      rad *= 0.7f;
    }
  }
  return m;
}

// The gorg's death: it sags, splits and lands as a husk in its own puddle.
Model GorgDeath(float t) {
  Model m;
  const Material skin = Mat(C8(74, 152, 132), 0.4f, 0.15f);
  const Material dark = Mat(C8(44, 96, 88), 0.3f);
  // The fall accelerates with t squared: about 1.4 units down at t = 0.2, 10.3 at 0.55 and 34 at
  // 1.
  const float y = 46 - 34 * t * t;
  const float r = 20 * (1 - 0.25f * t);
  // The lower bound follows the shrinking radius; at t = 1 the centre is at 12 against a bound of
  // 9.
  const Vec3 c{0, std::max(y, r * 0.6f), 0};
  m.Ellipsoid(c, {r * (1 + 0.35f * t), r * (1 - 0.4f * t), r}, skin);
  m.Ellipsoid(c + Vec3{0, 0, r * 0.8f}, {8, 3 + 6 * t, 4}, kMouth);
  m.Ellipsoid(c + Vec3{0, 4, r * 0.75f}, {7, 1.5f, 6}, kSocket);
  for (int k = 0; k < 5; ++k) {
    const float a = Deg(36 + 72 * k);
    m.Sphere(c + Vec3{std::cos(a) * r * 0.9f, std::sin(a) * r * 0.6f, r * 0.5f}, 3 + 2 * t, kBlood);
  }
  // The ring shrinks faster than the body because the body also flattens. At t = 1 the spikes
  // start 8.9 from the centre, just inside the half-height of 9.
  Spikes(m, c, r * (1 - 0.3f * t), 5, 5, dark, 1.2f);
  // The puddle spreads with t, from about 5 by 2.5 at t = 0.2 to 26 by 12 at the end.
  m.Ellipsoid({0, 0.3f, 0}, {26 * t, 0.7f, 12 * t + 0.1f}, kBlood);
  return m;
}

struct PainPose {
  float mouth = 0;
  float arms = 0;  // arm wave
  bool skull = false;
  bool squint = false;
  float bob = 0;
};

Model PainBody(const PainPose& p) {
  Model m;
  const Material skin = Mat(C8(160, 110, 62), 0.4f, 0.1f);
  const Material dark = Mat(C8(110, 72, 40), 0.35f);
  // Every part is placed relative to c, so bob moves the whole monster without changing its shape.
  const Vec3 c{0, 46 + p.bob, 0};
  const float r = 22;
  m.Ellipsoid(c, {r * 1.05f, r * 0.95f, r}, skin);
  // Pale belly patch and stubby horns.
  m.Ellipsoid(c + Vec3{0, -6, 8}, {r * 0.75f, r * 0.6f, r * 0.7f}, Mat(C8(190, 150, 100), 0.3f));
  for (float s : {-1.0f, 1.0f}) {
    m.Cone(c + Vec3{s * 10, 16, 2}, c + Vec3{s * 16, 28, -2}, 3.5f, 0.6f, kBone);
    // Little arms with claws.
    const Vec3 shoulder = c + Vec3{s * 20, -2, 4};
    // Adding s to the phase keeps the arms from mirroring each other: with arms = 0 one elbow
    // drops 8.4 and the other 1.6. The hand uses a faster phase, so the forearm bends as well.
    const Vec3 elbow = shoulder + Vec3{s * 6, -5 + 4 * std::sin(p.arms + s), 4};
    const Vec3 hand = elbow + Vec3{s * 1, -3 + 5 * std::sin(p.arms * 1.3f + s), 6};
    m.Cone(shoulder, elbow, 3, 2.4f, dark);
    m.Cone(elbow, hand, 2.4f, 2, dark);
    for (int k = -1; k <= 1; ++k) m.Cone(hand, hand + Vec3{k * 1.5f, -1, 3}, 0.8f, 0.1f, kBone);
  }
  // One eye above a huge mouth.
  const Vec3 eye = c + Vec3{0, 10, r * 0.85f};
  m.Sphere(eye, 4.5f, kSocket);
  if (p.squint)
    m.Box(eye + Vec3{0, 0, 3.5f}, {3.5f, 0.6f, 1}, Glow(C8(255, 200, 40)));
  else
    m.Sphere(eye + Vec3{0, 0, 2.5f}, 2.8f, Glow(C8(255, 210, 40)));
  const float open = 3 + 9 * p.mouth;
  const Vec3 mouth = c + Vec3{0, -3, r * 0.82f};
  m.Ellipsoid(mouth, {13, open, 6}, kMouth);
  for (int k = -4; k <= 4; ++k) {
    m.Cone(mouth + Vec3{k * 2.8f, open * 0.95f, 4}, mouth + Vec3{k * 2.8f, open * 0.4f, 4.8f}, 1.0f, 0.1f,
           kTeeth);
    m.Cone(mouth + Vec3{k * 2.8f + 1.4f, -open * 0.95f, 4}, mouth + Vec3{k * 2.8f + 1.4f, -open * 0.4f, 4.8f},
           1.0f, 0.1f, kTeeth);
  }
  if (p.skull) {
    // The skull sits far enough forward to stick out of the mouth, and its eyes are centred just
    // under its surface so that they bulge.
    m.Sphere(mouth + Vec3{0, 0, 5}, 5, kBone);
    m.Sphere(mouth + Vec3{-1.8f, 1, 9.3f}, 1.3f, Glow(C8(255, 120, 20)));
    m.Sphere(mouth + Vec3{1.8f, 1, 9.3f}, 1.3f, Glow(C8(255, 120, 20)));
  }
  return m;
}

// Bursting: chunks of the body flying out from a shrinking core, with smoke.
Model PainBurst(float t, uint32_t seed) {
  Model m;
  const Material skin = Mat(C8(160, 110, 62), 0.4f, 0.1f);
  Lcg rng(seed);
  const Vec3 c{0, 46, 0};
  // The core is drawn only in the first half: its radius is about 20.6 at t = 0.1 and 16.9 at
  // 0.32, and the later frames leave just debris and smoke.
  if (t < 0.5f) {
    m.Sphere(c, 22 * (1 + 0.4f * t) * (1 - t), skin);
    m.Sphere(c + Vec3{0, 0, 8}, 14 * (1 - t), Glow(C8(255, 150, 60)));
  }
  for (int k = 0; k < 16; ++k) {
    const float a = rng.Range(0, 2 * kPi), e = rng.Range(-0.8f, 1.0f);
    const float d = (10 + 45 * t) * rng.Range(0.6f, 1.0f);
    const Vec3 at = c + Vec3{std::cos(a) * d, e * d * 0.8f - 30 * t * t, std::sin(a) * d * 0.4f};
    const float size = rng.Range(2.5f, 5.5f) * (1 - 0.5f * t);
    const int kind = k % 3;
    // Chunks come to rest on the floor instead of sinking through it. The bound is size, not 0.8 *
    // size, because the rotation can turn the longer axis upright.
    m.Ellipsoid({at.x, std::max(at.y, size), at.z}, {size, size * 0.8f, size},
                kind == 0   ? skin
                : kind == 1 ? kBlood
                            : kBone,
                RotZ(a));
  }
  for (int k = 0; k < 6; ++k) {
    const float a = Deg(60.0f * k);
    const float d = 8 + 28 * t;
    // The 1.1 keeps the radius above zero up to t = 1, while the puffs cool from orange to grey.
    m.Sphere(c + Vec3{std::cos(a) * d, std::sin(a) * d, -4}, (6 + 6 * t) * (1.1f - t),
             Mat(Mix(C8(255, 150, 60), C8(70, 60, 56), t), 0.3f));
  }
  return m;
}

struct SoulPose {
  float flame = 0;  // flicker phase
  float jaw = 0;
  float blaze = 1;
};

Model Soul(const SoulPose& p) {
  Model m;
  const Vec3 c{0, 34, 0};
  m.Ellipsoid(c + Vec3{0, 2, 0}, {8.5f, 9, 9.5f}, kBone);
  m.Ellipsoid(c + Vec3{0, -4, 4}, {6, 4.5f, 6}, kBone);
  for (float s : {-1.0f, 1.0f}) {
    m.Sphere(c + Vec3{s * 3.3f, 2, 7.2f}, 2.6f, kSocket);
    m.Sphere(c + Vec3{s * 3.3f, 2, 8.8f}, 1.4f, Glow(C8(255, 90, 30)));
  }
  m.Ellipsoid(c + Vec3{0, -1, 8.8f}, {0.9f, 1.3f, 0.8f}, kSocket);
  m.Box(c + Vec3{0, -5, 8.2f}, {4, 1.1f, 0.9f}, kTeeth);
  // The jaw hangs open by p.jaw.
  const Mat3 jaw = RotX(0.7f * p.jaw);
  m.Ellipsoid(c + Vec3{0, -8 - 2 * p.jaw, 3 + 2 * p.jaw}, {5.5f, 2, 5.5f}, kBone, jaw);
  m.Box(c + Vec3{0, -6.5f - 3 * p.jaw, 8 - p.jaw}, {3.8f, 1, 0.9f}, kTeeth, jaw);
  // The dark cavity appears only once the jaw is clearly open: 0.1 and 0.2 leave it out, 0.6 and
  // 1.0 show it.
  if (p.jaw > 0.3f) m.Ellipsoid(c + Vec3{0, -6 - p.jaw, 6}, {4, 2 * p.jaw, 3}, kMouth);
  // Flames streaming back and up.
  for (int k = 0; k < 7; ++k) {
    const float a = Deg(-90 + 30 * k);
    // Flames are 4 to 14 long before blaze scales them; the attack pose with blaze 1.5 reaches 21,
    // the 0.6 pose at most 8.4.
    const float len = (9 + 5 * std::sin(p.flame + k * 2.1f)) * p.blaze;
    const Vec3 base = c + Vec3{std::sin(a) * 6, 5 + std::cos(a) * 3, -4};
    const Vec3 tip = base + Vec3{std::sin(a) * len * 0.5f, len * 0.8f, -len * 0.5f};
    const Rgb col = k % 2 ? C8(255, 200, 60) : C8(255, 110, 20);
    m.Cone(base, tip, 3.2f, 0.3f, Glow(col));
  }
  // Modelled small; grown about its centre to the size of a charging head.
  m.Shift(-c);
  // The model must be at the origin here. Scaled in place, its centre would climb from 34 to 45.9;
  // this way it ends at 38.
  m.Scale(1.35f);
  m.Shift(c + Vec3{0, 4, 0});
  return m;
}

// The fireballs take the same number of random draws at any t, so the bone shards drawn after them
// also keep their angles between frames.
Model SoulBurst(float t, uint32_t seed) {
  Model m;
  Lcg rng(seed);
  const Vec3 c{0, 34, 0};
  for (int k = 0; k < 9; ++k) {
    const float a = 2 * kPi * k / 9 + rng.Range(0, 0.4f);
    const float d = 4 + 20 * t;
    const float r = (5 + 4 * rng.Next()) * (1.2f - t);
    m.Sphere(c + Vec3{std::cos(a) * d, std::sin(a) * d, 0}, r,
             Glow(Mix(C8(255, 230, 120), C8(200, 60, 20), t)));
  }
  m.Sphere(c, 7 * (1 - t) + 1, Glow(C8(255, 250, 210)));
  for (int k = 0; k < 5; ++k) {
    const float a = rng.Range(0, 2 * kPi);
    const float d = 6 + 26 * t;
    m.Ellipsoid(c + Vec3{std::cos(a) * d, std::sin(a) * d - 20 * t * t, 3}, {2.2f, 1.5f, 1.5f}, kBone,
                RotZ(a));
  }
  return m;
}

// The default view is level and turned 12 degrees, which shows some of the side. The gorg's death
// frames pass a pitch because a flat puddle would be seen edge-on from a level view.
Image Front(const Model& m, float pitch = 0) { return RenderModel(m, SpriteView(Deg(12), pitch)); }

}  // namespace

// Slots are written by index with no resizing, and 552 is the highest one named here. Rotation
// sets start eight slots apart.
void AddFloaterJobs(std::vector<SpriteJob>& jobs) {
  jobs.push_back([](std::vector<Image>& s) {
    RenderRotations(s, 212, Gorg({0.8f}));
    RenderRotations(s, 220, Gorg({2.5f, 0.3f, 0, 1, true}));
  });
  jobs.push_back([](std::vector<Image>& s) {
    s[234] = Front(Gorg({0.5f, 0.5f, 0.3f}));
    s[235] = Front(Gorg({1.0f, 1.0f, 1.0f}));
    s[236] = Front(Gorg({1.5f, 0.6f, 0}));
    s[237] = Front(Gorg({2.0f, 0.15f, 0}));
    for (int f = 0; f < 3; ++f) s[228 + f] = Front(GorgDeath(0.2f + 0.35f * f), Deg(8));
    s[233] = Front(GorgDeath(1.0f), Deg(14));
  });
  // The frame number is captured by value because the job may run after this loop has ended. The
  // three frames differ in arm phase, mouth opening and a lift of 2 in the middle one.
  for (int f = 0; f < 3; ++f)
    jobs.push_back([f](std::vector<Image>& s) {
      PainPose p;
      p.arms = 2.1f * f;
      p.bob = f == 1 ? 2 : 0;
      p.mouth = 0.1f * f;
      RenderRotations(s, 454 + 8 * f, PainBody(p));
    });
  jobs.push_back([](std::vector<Image>& s) {
    RenderRotations(s, 502, PainBody({0.6f, 4, false, true, -2}));
    s[478] = Front(PainBody({0.5f, 1, false, false, 0}));
    s[486] = Front(PainBody({1.0f, 1.5f, true, false, 0}));
    s[494] = Front(PainBody({0.3f, 2, false, false, 0}));
    // The seed stays 5 for all five frames, with t running from 0.1 to 0.98, so the debris flies
    // on smoothly.
    for (int f = 0; f < 5; ++f) s[510 + f] = Front(PainBurst(0.1f + 0.22f * f, 5));
  });
  jobs.push_back([](std::vector<Image>& s) {
    RenderRotations(s, 515, Soul({0, 0.1f, 1}));
    RenderRotations(s, 523, Soul({2.2f, 0.2f, 1.1f}));
    RenderRotations(s, 531, Soul({1.1f, 1.0f, 0.6f}));
    s[544] = Front(Soul({0.5f, 0.6f, 1.3f}));
    s[552] = Front(Soul({1.7f, 1.0f, 1.5f}));
    for (int f = 0; f < 5; ++f) s[539 + f] = Front(SoulBurst(0.1f + 0.2f * f, 9));
  });
}
