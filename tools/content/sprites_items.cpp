// Pick-ups: keys by colour, ammunition by kind, the weapons lying on the floor, armour, health
// and the power-ups. Built in texels (64 make a tile) and seen from slightly above.
#include <algorithm>

#include "content/sprites_guns.h"

namespace {

const Material kBrass = Metal(C8(210, 170, 70));
const Material kDark = Metal(C8(60, 60, 66));
const Material kWood = Mat(C8(110, 70, 38), 0.3f);
const Material kWhite = Mat(C8(230, 230, 225), 0.05f, 0.3f);
const Material kRed = Mat(C8(200, 30, 30), 0.05f, 0.2f);

void Cross(Model& m, Vec3 c, float s, const Material& mat) {
  m.Box(c, {s, s * 0.33f, 0.4f}, mat);
  m.Box(c, {s * 0.33f, s, 0.4f}, mat);
}

// Both animation frames come from here: `glint` lightens the glowing centre and adds the sparkle,
// while the metal parts stay the same so that the key doesn't jump between frames.
Model Key(Rgb colour, bool glint) {
  Model m;
  const Material metal = Metal(colour);
  const Vec3 ring{0, 16, 0};
  for (int k = 0; k < 10; ++k) {
    const float a = 2 * kPi * k / 10;
    // Ten balls on a circle of radius 4.5 sit about 2.8 apart, less than their 3.2 diameter, so
    // they merge into a closed ring.
    m.Sphere(ring + Vec3{std::cos(a) * 4.5f, std::sin(a) * 4.5f, 0}, 1.6f, metal);
  }
  m.Sphere(ring, 2.0f, Glow(glint ? Mix(colour, C8(255, 255, 255), 0.6f) : colour));
  m.Cylinder(ring - Vec3{0, 4, 0}, {0, 2, 0}, 1.3f, metal);
  m.Box({2.2f, 3.5f, 0}, {1.4f, 1.0f, 0.9f}, metal);
  m.Box({2.0f, 6.5f, 0}, {1.2f, 0.8f, 0.9f}, metal);
  if (glint) {
    // Two thin crossed bars make a four-pointed sparkle at the ring's upper edge, moved forward to
    // z 2 so that it lies in front of the metal.
    m.Box({-4, 21, 2}, {0.3f, 2.5f, 0.3f}, Glow(C8(255, 255, 255)));
    m.Box({-4, 21, 2}, {2.5f, 0.3f, 0.3f}, Glow(C8(255, 255, 255)));
  }
  return m;
}

Model Shell(Vec3 base) {
  Model m;
  m.Cylinder(base, base + Vec3{0, 6, 0}, 1.3f, kRed);
  // The brass is 0.1 wider than the red tube it shares its foot with. At equal radius both
  // surfaces would lie at the same depth and the red one, added first, would win.
  m.Cylinder(base, base + Vec3{0, 1.5f, 0}, 1.4f, kBrass);
  return m;
}

// Sets `count` rounds side by side, centred on base.x: two stand at -0.9 and +0.9, eight run from
// -6.3 to +6.3. The 1.8 spacing leaves a gap of 0.4 between cases of radius 0.7. A count of zero
// gives an empty model.
Model Bullets(Vec3 base, int count) {
  Model m;
  for (int k = 0; k < count; ++k) {
    const Vec3 b = base + Vec3{(k - (count - 1) * 0.5f) * 1.8f, 0, 0};
    m.Cylinder(b, b + Vec3{0, 3, 0}, 0.7f, kBrass);
    m.Cone(b + Vec3{0, 3, 0}, b + Vec3{0, 4.3f, 0}, 0.7f, 0.2f, Metal(C8(180, 110, 60)));
  }
  return m;
}

// The box stands on y 0, so its top is at twice half.y. Callers use that height to place the
// contents: a half height of 4.5 puts the bullets at y 9. The band's back is sunk in the front
// face and its front stands out 0.4.
Model Crate(Vec3 half, const Material& body, const Material& band) {
  Model m;
  m.Box({0, half.y, 0}, half, body);
  m.Box({0, half.y, half.z + 0.1f}, {half.x * 0.95f, half.y * 0.25f, 0.3f}, band);
  return m;
}

Model Cell(bool pack) {
  Model m;
  if (pack) {
    m.Box({0, 6, 0}, {9, 6, 5}, Metal(C8(80, 90, 110)));
    m.Box({0, 7, 5.2f}, {6, 3, 0.5f}, Glow(C8(90, 230, 255)));
    m.Cylinder({-5, 12, 0}, {-5, 13.5f, 0}, 1.5f, kDark);
    m.Cylinder({5, 12, 0}, {5, 13.5f, 0}, 1.5f, kDark);
  } else {
    m.Cylinder({0, 0, 0}, {0, 9, 0}, 3.5f, Metal(C8(80, 90, 110)));
    // The glowing band is a slightly wider cylinder around the body, 3.7 against 3.5, so it covers
    // the metal between y 3.5 and 5.5.
    m.Cylinder({0, 3.5f, 0}, {0, 5.5f, 0}, 3.7f, Glow(C8(90, 230, 255)));
    m.Cylinder({0, 9, 0}, {0, 10.5f, 0}, 1.5f, kDark);
  }
  return m;
}

Model Rocket(Vec3 base) {
  Model m;
  m.Cylinder(base, base + Vec3{0, 13, 0}, 1.9f, Metal(C8(150, 150, 140)));
  m.Cone(base + Vec3{0, 13, 0}, base + Vec3{0, 18, 0}, 1.9f, 0.4f, kRed);
  for (int k = 0; k < 3; ++k) {
    const float a = 2 * kPi * k / 3;
    m.Box(base + Vec3{std::cos(a) * 2.4f, 1.8f, std::sin(a) * 2.4f}, {0.3f, 1.8f, 1.3f}, kRed, RotY(-a));
  }
  return m;
}

// Weapons lying on the floor, barrel to the viewer's right: the models the player holds, in the
// texels of the world.
Model FloorGun(int kind) {
  // Indexed by sprite number less 16, so the order must follow the sprite numbers: 16 is the
  // shotgun, 22 the chainsaw. `kind` must lie in 16 to 22, which is the range the calling loop
  // runs through.
  Gun (*const guns[])(const GunPose&) = {Shotgun,   Twinbore,   Chaingun, RocketLauncher,
                                         PlasmaGun, Novacannon, Chainsaw};
  Model m;
  // The empty pose is the gun at rest. Turning by 70 degrees about y takes the barrel from +z to
  // about (0.94, 0, 0.34), nearly side on but still a little towards +z.
  m.Append(guns[kind - 16]({}).model, {RotY(Deg(70)), {}});
  // Goes from centimetres to texels. Scaling works about the origin, which is the grip, so the gun
  // is put on the floor afterwards, at its final size.
  m.Scale(0.48f);
  StandOnFloor(m);
  // Seen this small, a polished finish only speckles: plain lit metal reads better.
  for (Prim& p : m.prims) p.mat.polish = 0;
  return m;
}

// The two frames of a vest differ only in the last value given to Mat, 0.8 against 0.4, so its
// outline stays still while the surface flashes.
Model Vest(Rgb colour, Rgb trim, bool shine) {
  Model m;
  const Material body = Mat(colour, 0.15f, shine ? 0.8f : 0.4f);
  const Material edge = Metal(trim);
  m.Ellipsoid({0, 11, 0}, {10, 10, 5}, body);
  m.Ellipsoid({-7, 18, 0}, {4.5f, 3, 4.5f}, body);
  m.Ellipsoid({7, 18, 0}, {4.5f, 3, 4.5f}, body);
  m.Box({0, 12, 4.6f}, {1.2f, 8, 0.6f}, edge);
  m.Ellipsoid({0, 2.5f, 0}, {9, 2.2f, 5}, edge);
  // A near-black bulge reaching z 6, ahead of the body's 5, so it shows as a dark neck opening
  // rather than being buried.
  m.Ellipsoid({0, 18, 3}, {3.5f, 2.5f, 3}, Mat(C8(20, 20, 20)));
  return m;
}

// Parts are drawn opaque, so an inner ball shows only where it breaks through the outer sphere.
// Its centre lies between 0.45r and about 0.75r out and its radius is 0.35r, so it appears once
// the centre is more than 0.65r out. `phase` moves the balls and so makes the bright patches come
// and go.
Model Orb(Vec3 c, float r, Rgb outer, Rgb inner, float phase) {
  Model m;
  m.Sphere(c, r, {outer, 0.55f, 0.1f, 0.6f});
  for (int k = 0; k < 3; ++k) {
    const float a = phase + k * 2.1f;
    // Height follows the angle at 1.3 times the rate of the sideways movement, so the balls wander
    // instead of circling in step.
    m.Sphere(c + Vec3{std::cos(a) * r * 0.45f, std::sin(a * 1.3f) * r * 0.4f, r * 0.45f}, r * 0.35f,
             Glow(inner));
  }
  m.Sphere(c + Vec3{-r * 0.35f, r * 0.4f, r * 0.6f}, r * 0.22f, Glow(C8(255, 255, 255)));
  return m;
}

// The common view of the pick-ups. `scale` is image pixels per texel of the model: at 1.5, a
// length of 16 lying across the view covers 24 pixels.
Image Item(const Model& m, float scale = 1.5f) {
  View v = SpriteView(Deg(20), Deg(18));
  v.scale = scale;
  return RenderModel(m, v);
}

// A back-and-forth bob for four-frame pick-ups: frame 0 lowest.
float Bob(int f) { return f * 1.0f; }

}  // namespace

// Each job fills its own sprite numbers and captures nothing, so the jobs don't depend on one
// another or on their order. The vector handed to them must already reach the highest index
// written here, 1273.
void AddItemJobs(std::vector<SpriteJob>& jobs) {
  jobs.push_back([](std::vector<Image>& s) {
    const Rgb colours[3] = {C8(240, 200, 40), C8(50, 110, 240), C8(220, 40, 36)};
    for (int k = 0; k < 3; ++k)
      for (int f = 0; f < 2; ++f) s[2 + 2 * k + f] = Item(Key(colours[k], f == 1));
  });
  jobs.push_back([](std::vector<Image>& s) {
    Model clip;
    clip.Box({0, 4, 0}, {2.2f, 4, 1.4f}, kDark);
    clip.Append(Bullets({0, 8, 0}, 2), {});
    s[8] = Item(clip);
    Model box = Crate({8, 4.5f, 5}, Mat(C8(80, 96, 56), 0.2f), Mat(C8(220, 190, 60)));
    box.Append(Bullets({0, 9, 0}, 8), {});
    s[9] = Item(box);
    Model shells;
    // The shells stand at x -4.8, -1.6, 1.6 and 4.8, every second one 2 nearer the front, so they
    // read as a loose group.
    for (int k = 0; k < 4; ++k) shells.Append(Shell({(k - 1.5f) * 3.2f, 0, (k % 2) * 2.0f}), {});
    s[10] = Item(shells);
    Model shellBox = Crate({8.5f, 4, 5.5f}, Mat(C8(140, 40, 30), 0.2f), Mat(C8(230, 200, 120)));
    for (int k = 0; k < 5; ++k) shellBox.Append(Shell({(k - 2) * 3.0f, 8, 0}), {});
    s[11] = Item(shellBox);
    s[12] = Item(Rocket({0, 0, 0}));
    Model rockets = Crate({11, 4, 6}, kWood, Mat(C8(60, 50, 40)));
    // The rockets start at y 3 inside a crate whose top is at y 8, so their fins are hidden and
    // the upper part sticks out.
    for (int k = 0; k < 4; ++k) rockets.Append(Rocket({(k - 1.5f) * 5, 3, 0}), {});
    s[13] = Item(rockets);
    s[14] = Item(Cell(false));
    s[15] = Item(Cell(true));
    // The guns' many small parts would crease into a scribble at this size: outlined only round.
    for (int k = 16; k <= 22; ++k) {
      // The same angles and scale as Item, set up here because Item gives no way to switch the
      // creases off.
      View v = SpriteView(Deg(20), Deg(18));
      v.scale = 1.5f;
      v.creases = false;
      s[k] = RenderModel(FloorGun(k), v);
    }
  });
  jobs.push_back([](std::vector<Image>& s) {
    for (int f = 0; f < 2; ++f) {
      s[23 + f] = Item(Vest(C8(60, 150, 60), C8(130, 130, 120), f == 1));
      s[25 + f] = Item(Vest(C8(50, 80, 200), C8(230, 190, 60), f == 1));
    }
    for (int f = 0; f < 4; ++f) {
      Model helmet;
      helmet.Ellipsoid({0, 5 + Bob(f), 0}, {5, 4.5f, 5.5f}, Mat(C8(60, 160, 90), 0.1f, 0.9f));
      helmet.Ellipsoid({0, 4 + Bob(f), 2.5f}, {4.5f, 1.3f, 3.5f},
                       Glow(Mix(C8(90, 255, 140), C8(230, 255, 240), f / 3.0f)));
      s[27 + f] = Item(helmet);
      Model flask;
      flask.Sphere({0, 5 + Bob(f), 0}, 4.5f, {C8(60, 110, 255), 0.6f + 0.1f * f, 0, 0.8f});
      // The neck starts at 8, inside the ball whose top is at 9.5, so no gap opens between them;
      // every piece takes the same bob and the flask moves as one.
      flask.Cylinder({0, 8 + Bob(f), 0}, {0, 12 + Bob(f), 0}, 1.5f, Mat(C8(160, 190, 255), 0, 0.8f));
      flask.Cylinder({0, 12 + Bob(f), 0}, {0, 13.5f + Bob(f), 0}, 1.8f, kWood);
      s[31 + f] = Item(flask);
    }
    Model stim;
    stim.Box({0, 3, 0}, {5, 3, 3}, kWhite);
    Cross(stim, {0, 3.2f, 3.2f}, 2.3f, kRed);
    s[35] = Item(stim);
    Model pack;
    pack.Box({0, 5.5f, 0}, {10, 5.5f, 5}, kWhite);
    pack.Box({0, 11.5f, 0}, {3, 1, 1}, kDark);
    Cross(pack, {0, 5.5f, 5.2f}, 4.2f, kRed);
    s[36] = Item(pack);
    Model berserk;
    berserk.Box({0, 5, 0}, {8, 5, 5}, Mat(C8(30, 30, 32), 0.1f, 0.4f));
    Cross(berserk, {0, 5, 5.2f}, 3.8f, Glow(C8(230, 30, 30)));
    s[37] = Item(berserk);
    Model sack;
    const Material leather = Mat(C8(120, 90, 50), 0.35f);
    sack.Ellipsoid({0, 8, 0}, {8, 8, 5}, leather);
    sack.Ellipsoid({0, 5, 4.5f}, {6, 4, 2.5f}, Mat(C8(100, 74, 40), 0.35f));
    sack.Ellipsoid({0, 15, 0}, {6, 2.5f, 4}, Mat(C8(140, 108, 62), 0.3f));
    sack.Capsule({-6, 14, -4}, {-6, 4, -5}, 1, Mat(C8(70, 50, 30)));
    sack.Capsule({6, 14, -4}, {6, 4, -5}, 1, Mat(C8(70, 50, 30)));
    s[38] = Item(sack);
  });
  jobs.push_back([](std::vector<Image>& s) {
    for (int f = 0; f < 4; ++f) {
      const float y = 12 + Bob(f);
      s[39 + f] = Item(Orb({0, y, 0}, 9, C8(230, 60, 40), C8(255, 220, 90), 0.8f * f));
      s[61 + f] = Item(Orb({0, y, 0}, 9.5f, C8(170, 80, 230), C8(255, 240, 255), 0.8f * f));
      s[1246 + f] = Item(Orb({0, y, 0}, 9, C8(40, 120, 255), C8(190, 240, 255), 0.8f * f));
      Model veil = Orb({0, y, 0}, 9, C8(30, 30, 60), C8(110, 90, 170), 0.8f * f);
      for (int k = 0; k < 3; ++k) {
        // The same angle as the orb's inner balls, so the three trailing tips turn together with
        // them from frame to frame.
        const float a = 0.8f * f + k * 2.1f;
        veil.Cone({std::cos(a) * 6, y - 4, std::sin(a) * 6}, {std::cos(a) * 10, y - 11, std::sin(a) * 10},
                  2.5f, 0.4f, Mat(C8(50, 44, 80), 0.4f));
      }
      s[1240 + f] = Item(veil);
      Model gate;
      for (int k = 0; k < 8; ++k) {
        // Eight balls stand 45 degrees apart and each frame turns the ring by 11.25. Four frames
        // make exactly one spacing, so the step from frame 3 back to frame 0 looks like any other.
        const float a = 2 * kPi * k / 8 + kPi / 16 * f;
        gate.Sphere({std::cos(a) * 9, 14 + std::sin(a) * 9, 0}, 1.8f, Glow(C8(255, 190, 60)));
      }
      // The core's radius goes 5, 6, 5, 6. The pale ball added next reaches 5.5 from the centre,
      // so it shows in frames 0 and 2 and is swallowed in 1 and 3, which makes the middle pulse.
      gate.Sphere({0, 14, 0}, 5 + f % 2, Glow(C8(170, 60, 255)));
      gate.Sphere({0, 14, 3}, 2.5f, Glow(C8(255, 230, 255)));
      s[1270 + f] = Item(gate);
    }
    for (int f = 0; f < 2; ++f) {
      Model visor;
      const Rgb lens = f ? C8(190, 255, 170) : C8(80, 230, 70);
      visor.Capsule({-8, 8, -2}, {8, 8, -2}, 1.0f, Mat(C8(40, 40, 40)));
      for (float x : {-4.0f, 4.0f}) {
        visor.Cylinder({x, 8, 0}, {x, 8, 2.5f}, 3.4f, kDark);
        // The lens starts inside the dark housing and ends 0.3 in front of it; being 0.8 smaller
        // in radius, it leaves a dark rim.
        visor.Cylinder({x, 8, 2.4f}, {x, 8, 2.8f}, 2.6f, Glow(lens));
      }
      s[1244 + f] = Item(visor);
    }
    Model suit;
    const Material rubber = Mat(C8(200, 190, 40), 0.2f, 0.4f);
    suit.Ellipsoid({0, 22, 0}, {7, 8, 4.5f}, rubber);
    // The legs' round upper ends reach into the torso, so the joins don't show.
    suit.Capsule({-3, 14, 0}, {-3.5f, 2, 0}, 2.4f, rubber);
    suit.Capsule({3, 14, 0}, {3.5f, 2, 0}, 2.4f, rubber);
    suit.Capsule({-7, 28, 0}, {-9, 16, 1}, 2.0f, rubber);
    suit.Capsule({7, 28, 0}, {9, 16, 1}, 2.0f, rubber);
    suit.Sphere({0, 33, 0}, 4.5f, rubber);
    suit.Ellipsoid({0, 33, 3}, {3.2f, 2.2f, 2}, Glow(C8(120, 200, 230)));
    suit.Box({0, 22, 4.5f}, {2, 2, 0.4f}, Mat(C8(30, 30, 30)));
    s[1269] = Item(suit);
  });
}
