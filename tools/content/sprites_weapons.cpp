// The player's weapons as seen from the eye: each frame is staged on a 320 x 128 strip that
// stands for the bottom of the screen (one texel per 200th of the screen height, the centre at
// column 160) and cut into 128-wide sprites at the columns where the game draws them, so the
// halves of two-part frames meet and every frame of a weapon stays in place on the screen.
#include <algorithm>

#include "content/sprites_art.h"

namespace {

constexpr int kStripW = 320, kStripH = 128, kCentre = 160;
// Strip pixels per model unit.
constexpr float kScale = 2.2f;
// Model x of a strip column.
constexpr float Col(int x) { return (x - kCentre) / kScale; }

const Material kSkin = Mat(C8(196, 150, 120), 0.2f);
const Material kSleeve = Mat(C8(60, 80, 54), 0.3f);
const Material kGun = Metal(C8(70, 72, 80));
const Material kGunLight = Metal(C8(120, 122, 130));
const Material kWood = Mat(C8(112, 70, 36), 0.3f, 0.2f);
const Material kFlashCore = Glow(C8(255, 250, 215));

Image Strip(const Model& m) {
  View v;
  v.yaw = kPi;
  v.pitch = Deg(20);
  v.scale = kScale;
  v.originX = kCentre;
  v.originY = kStripH;
  // The eye looks at the middle of the screen, 100 rows up from its bottom edge.
  v.eye = 220;
  v.eyeX = kCentre;
  v.eyeY = kStripH - 100;
  return RenderModel(m, v, kStripW, kStripH);
}

// The 128-wide sprite centred on strip column x.
Image Cut(const Image& strip, int x) {
  Image out(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int c = 0; c < 128; ++c) {
      const int sx = x - 64 + c;
      if (sx >= 0 && sx < strip.w) out.at(c, y) = strip.at(sx, y);
    }
  return out;
}

void Flash(Model& m, Vec3 at, float size, Rgb colour) {
  m.Ellipsoid(at, {size * 1.6f, size * 1.1f, size}, Glow(colour));
  for (int k = 0; k < 6; ++k) {
    const float a = 2 * kPi * k / 6 + 0.3f;
    m.Cone(at, at + Vec3{std::cos(a) * size * 2.6f, std::sin(a) * size * 2.0f, size}, size * 0.5f, 0.3f,
           Glow(colour));
  }
  m.Sphere(at + Vec3{0, 0, -size * 0.6f}, size * 0.8f, kFlashCore);
}

// A forearm reaching from below the screen edge to the hand at `hand`.
void Arm(Model& m, Vec3 hand, float side, const Material& sleeve = kSleeve) {
  const Vec3 elbow = hand + Vec3{side * 22, -34, -30};
  m.Cone(elbow, hand + Vec3{side * 3, -7, -8}, 12, 9, sleeve);
  m.Ellipsoid(hand, {9, 8, 10}, kSkin);
  for (int k = 0; k < 4; ++k)
    m.Capsule(hand + Vec3{-4.5f + 3.0f * k, 5, 4}, hand + Vec3{-4.5f + 3.0f * k, 1, 9}, 1.8f, kSkin);
}

struct GunPose {
  float lift = 0;   // recoil: up and back
  float tilt = 0;   // roll during reloads
  float drop = 0;   // lowered out of view
  float slide = 0;  // moving part travel
  float flash = 0;
  float open = 0;   // break-open barrels
  float shift = 0;  // sideways, for frames the game draws left of the centre
};

// Frames the game draws well left of the centre must keep the gun inside their own 128 columns,
// so the gun swings left with them (a reload motion).
float ShiftFor(int at) { return at < -20 ? (at + 20) / kScale : 0; }

Xform GunPlace(Vec3 grip, const GunPose& p) {
  return {RotZ(p.tilt) * RotX(-p.lift * 0.3f), grip + Vec3{p.shift, p.lift * 8 - p.drop, -p.lift * 6}};
}

Model Pistol(const GunPose& p) {
  Model g;
  const float back = -p.slide * 6;
  g.Box({0, 8, 8 + back}, {4.6f, 4, 15}, kGun);
  g.Box({0, 12.4f, 8 + back}, {3.6f, 0.6f, 14.5f}, kGunLight);
  g.Box({0, 9, 14 + back}, {4.8f, 1.2f, 2.5f}, Mat(C8(20, 20, 22)));
  for (float x : {-2.2f, 2.2f}) g.Box({x, 13.8f, -5.5f + back}, {1.1f, 1.2f, 1}, kGunLight);
  g.Box({0, 13.8f, 21 + back}, {0.7f, 1.2f, 1}, kGunLight);
  g.Box({0, -4, 0}, {4, 11, 5.5f}, Mat(C8(50, 40, 34), 0.2f), RotX(Deg(-15)));
  g.Cylinder({0, 10, 22}, {0, 10, 24}, 2.2f, Mat(C8(20, 20, 22)));
  if (p.flash > 0) Flash(g, {0, 11, 30}, 7 * p.flash, C8(255, 200, 80));
  Model m;
  const Vec3 grip{-4, 8, 0};
  m.Append(g, GunPlace(grip, p));
  Arm(m, GunPlace(grip, p)({0, -6, -2}), 0.4f);
  return m;
}

struct LongGun {
  int barrels = 1;
  float barrelR = 2.5f, length = 50, width = 8, height = 7;
  Material body = kGun, stock = kWood, barrel = kGun;
  Rgb flash{1, 0.8f, 0.3f};
  Material glow{};  // glowing panel (energy weapons)
  bool hasGlow = false;
  bool pump = false, rotary = false, tube = false;
};

Model Long(const LongGun& L, const GunPose& p, Vec3 grip, float spin = 0) {
  Model g;
  // The receiver, lighter on top, with a rear sight; the stock lies against the shoulder, out of view.
  g.Box({0, 0, 6}, {L.width, L.height * 0.75f, 14}, L.body);
  g.Box({0, L.height * 0.75f, 6}, {L.width * 0.8f, 0.9f, 13},
        Metal(Mix(L.body.color, C8(200, 200, 205), 0.35f)));
  g.Box({0, L.height * 0.75f + 1.6f, -6}, {L.width * 0.35f, 1.2f, 1}, kGun);
  g.Box({0, -L.height * 0.75f - 1.5f, -2}, {L.width * 0.5f, 2.5f, 4}, L.stock);
  if (L.hasGlow) g.Box({0, L.height * 0.75f + 1.0f, 6}, {L.width * 0.55f, 0.6f, 10}, L.glow);
  const Mat3 hinge = RotX(-p.open);
  const Vec3 pivot{0, 0, 16};
  if (L.tube) {
    g.Cylinder({0, 3, -6}, {0, 3, L.length}, L.width * 1.1f, L.barrel);
    g.Cylinder({0, 3, L.length - 2}, {0, 3, L.length}, L.width * 0.8f, Mat(C8(20, 20, 20)));
  } else if (L.rotary) {
    for (int k = 0; k < 6; ++k) {
      const float a = 2 * kPi * k / 6 + spin;
      const Vec3 off{std::cos(a) * L.barrelR * 2.2f, 4 + std::sin(a) * L.barrelR * 2.2f, 0};
      g.Cylinder(off + Vec3{0, 0, 16}, off + Vec3{0, 0, L.length}, L.barrelR, L.barrel);
    }
    g.Cylinder({0, 4, L.length - 8}, {0, 4, L.length - 5}, L.barrelR * 3.4f, kGunLight);
    g.Cylinder({0, 4, 18}, {0, 4, 21}, L.barrelR * 3.4f, kGunLight);
  } else {
    for (int k = 0; k < L.barrels; ++k) {
      const float x = (k - (L.barrels - 1) * 0.5f) * L.barrelR * 2.1f;
      const Vec3 a = pivot + hinge * (Vec3{x, 4, 16} - pivot),
                 b = pivot + hinge * (Vec3{x, 4, L.length} - pivot);
      g.Cylinder(a, b, L.barrelR, L.barrel);
      if (p.open > 0.2f)
        g.Cylinder(a - hinge * Vec3{0, 0, 0.3f}, a + hinge * Vec3{0, 0, 0.5f}, L.barrelR * 0.6f,
                   Mat(C8(15, 15, 15)));
    }
  }
  if (L.pump) g.Box({0, 0, 30 - p.slide * 10}, {L.width * 0.85f, L.height * 0.8f, 7}, kWood);
  if (p.flash > 0) Flash(g, {0, 5, L.length + 4}, 9 * p.flash, L.flash);
  Model m;
  m.Append(g, GunPlace(grip, p));
  Arm(m, GunPlace(grip, p)({4, -6, -6}), 0.5f);
  if (!L.tube) Arm(m, GunPlace(grip, p)({-2, -4, 30 - (L.pump ? p.slide * 10 : 0)}), -0.6f);
  return m;
}

void Fists(std::vector<Image>& s) {
  // Idle: a fist low in each corner.
  {
    Model right, left;
    Arm(right, {Col(236), 6, 0}, 0.4f);
    Arm(left, {Col(44), 6, 0}, -0.4f);
    s[1126] = Cut(Strip(right), 236);
    s[1127] = Cut(Strip(left), 44);
  }
  // The left fist thrown at the centre, then pulled back.
  Model punch;
  Arm(punch, {Col(80), 26, 40}, -0.6f);
  s[1128] = Cut(Strip(punch), 64);
  Model back;
  Arm(back, {Col(70), 14, 10}, -0.6f);
  const Image strip = Strip(back);
  s[1129] = Cut(strip, 83);
  s[1130] = Cut(strip, 64);
}

void Chainsaw(std::vector<Image>& s) {
  const Material orange = Mat(C8(226, 120, 28), 0.15f, 0.4f);
  const Material blade = Metal(C8(170, 172, 178));
  auto saw = [&](float shake, float forward, int phase) {
    Model m;
    const Vec3 base{-3 + shake, 18 + forward * 5, forward * 20};
    m.Box(base + Vec3{0, 0, 0}, {12, 10, 14}, orange);
    m.Box(base + Vec3{0, 12, -6}, {3, 3, 10}, kGun);
    m.Box(base + Vec3{0, 4, 32}, {3, 7, 22}, blade);
    for (int k = 0; k < 9; ++k) {
      const float z = 12 + k * 5.0f + phase * 2.5f;
      m.Box(base + Vec3{0, 11.5f, z}, {3.4f, 1.2f, 1.2f}, kGun);
      m.Box(base + Vec3{0, -3.5f, z + 1.2f}, {3.4f, 1.2f, 1.2f}, kGun);
    }
    Arm(m, base + Vec3{6, 12, -8}, 0.5f);
    Arm(m, base + Vec3{-12, 4, 2}, -0.5f);
    return Strip(m);
  };
  for (int k = 0; k < 2; ++k) {
    const Image idle = saw(k ? 1.5f : -1.5f, 0, k);
    s[1175 + k] = Cut(idle, kCentre - 84);
    s[1177 + k] = Cut(idle, kCentre + 44);
    const Image cut = saw(k ? 3 : -3, 1, k);
    s[1179 + 2 * k] = Cut(cut, kCentre - 64);
    s[1180 + 2 * k] = Cut(cut, kCentre + 64);
  }
}

void SpecialWeapon(std::vector<Image>& s) {
  // A clawed gauntlet of bone and raw flesh cupping a hell orb. The first four frames are its
  // idle pulse (the fourth, at full glow, also starts the attack); then the orb leaves in a
  // burst and slowly grows back in the palm. The game draws these half as large again, with the
  // left third off-screen at the smallest screen size, so the hand keeps to the right.
  const Material bone = Mat(C8(222, 210, 180), 0.2f, 0.2f);
  const Material flesh = Mat(C8(120, 34, 32), 0.45f, 0.3f);
  auto frame = [&](float orb, float reach, float flash, float phase) {
    Model m;
    const Vec3 hand{10, 16 + reach * 6, 8 + reach * 12};
    const Vec3 elbow = hand + Vec3{20, -34, -26};
    m.Cone(elbow, hand + Vec3{2, -5, -5}, 12, 8.5f, flesh);
    for (int k = 0; k < 3; ++k) {
      const Vec3 at = Lerp(elbow, hand, 0.25f + 0.25f * k) + Vec3{0, 8.0f - k, 3};
      m.Ellipsoid(at, {6.5f - k, 2.2f, 5.0f}, bone, AlignY(hand - elbow) * RotX(0.3f));
      m.Cone(at + Vec3{-4, 1, 0}, at + Vec3{-9, 6, -2}, 1.6f, 0.3f, bone);
    }
    m.Ellipsoid(hand, {9, 7, 9}, flesh);
    m.Ellipsoid(hand + Vec3{0, 4, 0}, {8, 2.5f, 8}, bone);
    // Four claws and a thumb curled up around the orb.
    for (int k = 0; k < 4; ++k) {
      const float a = Deg(-55 + 37.0f * k);
      const Vec3 knuckle = hand + Vec3{std::sin(a) * 7, 5, std::cos(a) * 5 + 3};
      const Vec3 mid = knuckle + Vec3{std::sin(a) * 3, 6, std::cos(a) * 2 + 2};
      m.Cone(knuckle, mid, 2.0f, 1.5f, flesh);
      m.Cone(mid, mid + Vec3{-std::sin(a) * 2, 5, 1}, 1.5f, 0.25f, bone);
    }
    m.Cone(hand + Vec3{-8, 2, -2}, hand + Vec3{-12, 9, 4}, 2.2f, 0.4f, bone);
    const Vec3 centre = hand + Vec3{0, 13, 6};
    if (orb > 0) {
      const float r = 4 + 6 * orb;
      m.Sphere(centre, r, Glow(Mix(C8(140, 10, 20), C8(255, 80, 50), orb)));
      for (int k = 0; k < 3; ++k) {
        const float a = phase + 2.1f * k;
        m.Sphere(centre + Vec3{std::cos(a) * r * 0.5f, std::sin(a) * r * 0.45f, -r * 0.45f}, r * 0.35f,
                 Glow(C8(255, 170, 120)));
      }
      m.Sphere(centre + Vec3{0, 0, -r * 0.6f}, r * 0.35f, Glow(C8(30, 0, 6)));
    }
    if (flash > 0) Flash(m, centre + Vec3{0, 4, 14}, 11 * flash, C8(255, 60, 40));
    View v;
    v.yaw = kPi;
    v.scale = 1.5f;
    v.originX = 64;
    v.originY = 128;
    v.eye = 200;
    v.eyeX = 40;
    v.eyeY = 0;
    return RenderModel(m, v);
  };
  const float orb[12] = {0.45f, 0.6f, 0.8f, 1.0f, 0, 0.05f, 0.15f, 0.25f, 0.4f, 0.55f, 0.7f, 0.85f};
  const float reach[12] = {0, 0.05f, 0.1f, 0.2f, 1.0f, 0.7f, 0.4f, 0.2f, 0.1f, 0.05f, 0, 0};
  const float flash[12] = {0, 0, 0, 0, 1.0f, 0.5f, 0, 0, 0, 0, 0, 0};
  for (int f = 0; f < 12; ++f) s[1446 + f] = frame(orb[f], reach[f], flash[f], 0.9f * f);
}

}  // namespace

void AddWeaponJobs(std::vector<SpriteJob>& jobs) {
  jobs.push_back(Fists);
  jobs.push_back(Chainsaw);
  jobs.push_back(SpecialWeapon);
  // Pistol: rest at h - 20, the rest at h.
  jobs.push_back([](std::vector<Image>& s) {
    const GunPose poses[5] = {{}, {0.6f, 0, 0, 1, 1}, {1.0f, 0, 0, 0.6f}, {0.5f}, {0.15f}};
    for (int f = 0; f < 5; ++f) s[1131 + f] = Cut(Strip(Pistol(poses[f])), f == 0 ? kCentre - 20 : kCentre);
  });
  jobs.push_back([](std::vector<Image>& s) {
    LongGun shotgun;
    shotgun.pump = true;
    shotgun.barrelR = 2.6f;
    const Vec3 grip{-3, 6, 0};
    const GunPose poses[6] = {
        {}, {0.7f, 0, 0, 0, 1}, {1.0f}, {0.3f, 0.15f, 4, 0.5f}, {0.2f, 0.3f, 10, 1}, {0.1f, 0.45f, 16, 1}};
    const int at[6] = {-20, 0, 0, -20, -30, -60};
    for (int f = 0; f < 6; ++f) {
      GunPose pose = poses[f];
      pose.shift = ShiftFor(at[f]);
      s[1136 + f] = Cut(Strip(Long(shotgun, pose, grip)), kCentre + at[f]);
    }
  });
  jobs.push_back([](std::vector<Image>& s) {
    LongGun twin;
    twin.barrels = 2;
    twin.barrelR = 2.8f;
    twin.length = 46;
    twin.width = 9;
    const Vec3 grip{-3, 6, 0};
    // Fire, recoil, lower, break open, load, close and raise.
    const GunPose poses[11] = {{},
                               {0.8f, 0, 0, 0, 1.2f},
                               {1.1f},
                               {0.4f, 0.1f, 6},
                               {0.2f, 0.25f, 12, 0, 0, 0.3f},
                               {0.1f, 0.35f, 16, 0, 0, 0.6f},
                               {0, 0.35f, 18, 0, 0, 0.6f},
                               {0, 0.35f, 18, 0, 0, 0.6f},
                               {0, 0.25f, 14, 0, 0, 0.3f},
                               {0, 0.15f, 8},
                               {0, 0.05f, 3}};
    const int at[11] = {-20, 0, 0, -20, -30, -60, -60, 60, 0, -30, 0};
    for (int f = 0; f < 11; ++f) {
      GunPose pose = poses[f];
      if (f != 6 && f != 7) pose.shift = ShiftFor(at[f]);
      Model m = Long(twin, pose, grip);
      if (f == 6 || f == 7) {
        // Two shells on their way into the open breech.
        for (float x : {-3.0f, 3.0f}) {
          m.Cylinder({x - 3, 20, 8}, {x - 3, 28, 0}, 2.6f, Mat(C8(200, 30, 30), 0.05f, 0.3f));
          m.Cylinder({x - 3, 19, 9}, {x - 3, 21, 7}, 2.8f, Metal(C8(210, 170, 70)));
        }
        Arm(m, {-2, 22, -2}, -0.3f);
      }
      s[1142 + f] = Cut(Strip(m), kCentre + at[f]);
    }
  });
  jobs.push_back([](std::vector<Image>& s) {
    LongGun chain;
    chain.rotary = true;
    chain.barrelR = 1.8f;
    chain.length = 58;
    chain.width = 10;
    chain.height = 9;
    chain.stock = kGun;
    const Vec3 grip{-3, 18, 0};
    const GunPose poses[4] = {{}, {0.15f}, {0.4f, 0, 0, 0, 1.0f}, {0.3f, 0, 0, 0, 0.8f}};
    for (int f = 0; f < 4; ++f)
      s[1153 + f] = Cut(Strip(Long(chain, poses[f], grip, 0.5f * f)), f == 0 ? kCentre - 20 : kCentre);
  });
  jobs.push_back([](std::vector<Image>& s) {
    LongGun launcher;
    launcher.tube = true;
    launcher.width = 9;
    launcher.length = 56;
    launcher.body = Metal(C8(90, 100, 80));
    launcher.stock = kGun;
    launcher.barrel = Metal(C8(96, 108, 86));
    const Vec3 grip{-3, 18, 0};
    const GunPose poses[6] = {{}, {0.1f}, {0.6f, 0, 0, 0, 1.3f}, {1.0f}, {0.6f}, {0.3f}};
    for (int f = 0; f < 6; ++f) {
      Model m = Long(launcher, poses[f], grip);
      if (f >= 3)
        for (int k = 0; k < 3; ++k)
          m.Sphere({-3 + std::sin(f + k * 1.0f) * 4, 56 + 8.0f * k + 4 * (f - 3), 40}, 5 + 1.5f * k,
                   Mat(C8(150, 146, 140), 0.3f));
      s[1157 + f] = Cut(Strip(m), f == 0 ? kCentre - 20 : kCentre);
    }
  });
  jobs.push_back([](std::vector<Image>& s) {
    LongGun plasma;
    plasma.body = Metal(C8(70, 80, 112));
    plasma.stock = Metal(C8(56, 62, 84));
    plasma.barrel = Metal(C8(80, 90, 120));
    plasma.barrelR = 3.2f;
    plasma.length = 44;
    plasma.width = 10;
    plasma.hasGlow = true;
    plasma.glow = Glow(C8(90, 190, 255));
    plasma.flash = C8(110, 200, 255);
    const Vec3 grip{-3, 18, 0};
    const GunPose poses[4] = {{}, {0.3f, 0, 0, 0, 1.0f}, {0.4f, 0, 0, 0, 0.8f}, {0.15f}};
    for (int f = 0; f < 4; ++f)
      s[1163 + f] = Cut(Strip(Long(plasma, poses[f], grip)), f == 0 ? kCentre - 20 : kCentre);
  });
  jobs.push_back([](std::vector<Image>& s) {
    LongGun nova;
    nova.tube = true;
    nova.width = 12;
    nova.height = 9;
    nova.length = 50;
    nova.body = Metal(C8(70, 92, 70));
    nova.stock = Metal(C8(56, 70, 56));
    nova.barrel = Metal(C8(80, 104, 80));
    nova.hasGlow = true;
    nova.glow = Glow(C8(120, 255, 110));
    nova.flash = C8(140, 255, 120);
    // Both halves are drawn 32 texels lower than the other weapons, so the gun sits high in them.
    const Vec3 grip{-3, 24, 0};
    const GunPose poses[4] = {{}, {0.1f, 0, 0, 0, 0.5f}, {0.6f, 0, 0, 0, 1.4f}, {1.0f}};
    for (int f = 0; f < 4; ++f) {
      Model m = Long(nova, poses[f], grip);
      if (f == 1) m.Sphere({-3, 40, 40}, 7, Glow(C8(200, 255, 190)));
      const Image strip = Strip(m);
      const int left = f == 0 ? -84 : -64, right = f == 0 ? 44 : 64;
      s[1167 + 2 * f] = Cut(strip, kCentre + left);
      s[1168 + 2 * f] = Cut(strip, kCentre + right);
    }
  });
}
