#include "content/sprites_guns.h"

Material BluedSteel() {
  Material m = Mat(C8(96, 104, 124), 0.03f, 0.4f);
  m.polish = 0.6f;
  return m;
}
Material BrightSteel() {
  Material m = Mat(C8(150, 156, 168), 0.03f, 0.8f);
  m.polish = 0.8f;
  return m;
}
Material GunWood() {
  Material m = Mat(C8(128, 76, 38), 0.04f, 0.25f);
  m.grain = 0.3f;
  return m;
}

namespace {

const Material kBore = Mat(C8(14, 14, 16));
const Material kBlack = Mat(C8(34, 34, 38), 0.05f, 0.3f);

// A metal finish in another colour (painted, anodised, case-hardened), its polish kept or dulled.
Material Finished(Material metal, Rgb colour, float polish = -1) {
  metal.color = colour;
  if (polish >= 0) metal.polish = polish;
  return metal;
}

// A rake: the rotation about x that tilts a part's top forward by `angle`.
Mat3 Rake(float angle) { return RotX(-angle); }

}  // namespace

Gun Pistol(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material steel = BluedSteel(), bright = BrightSteel();
  const float back = -5.0f * p.slide;
  // The slide, with its sights, grip grooves at the rear and the barrel's end in front.
  RoundedBox(m, {0, 5.6f, 7.0f + back}, {2.0f, 1.8f, 13.5f}, 0.7f, steel);
  m.Box({0, 7.42f, 7.0f + back}, {1.1f, 0.2f, 13.0f}, bright);
  for (int k = 0; k < 5; ++k)
    for (float x : {-2.01f, 2.01f}) m.Box({x, 5.5f, -5.6f + 0.9f * k + back}, {0.06f, 1.3f, 0.18f}, kBore);
  for (float x : {-1.0f, 1.0f}) m.Box({x, 8.0f, -5.6f + back}, {0.55f, 0.6f, 0.45f}, steel);
  m.Box({0, 8.0f, 19.6f + back}, {0.3f, 0.65f, 0.6f}, bright);
  m.Cylinder({0, 5.4f, 20.4f + back}, {0, 5.4f, 21.2f + back}, 1.0f, steel);
  m.Cylinder({0, 5.4f, 20.6f + back}, {0, 5.4f, 21.3f + back}, 0.6f, kBore);
  // The frame under it: dust cover, trigger guard and trigger, hammer and the grip with its panels.
  RoundedBox(m, {0, 3.0f, 7.5f}, {1.8f, 0.9f, 10.0f}, 0.5f, steel);
  const Vec3 guard[4] = {{0, 2.2f, 1.5f}, {0, -0.6f, 2.2f}, {0, -0.8f, 6.5f}, {0, 2.1f, 7.8f}};
  for (int k = 0; k < 3; ++k) m.Capsule(guard[k], guard[k + 1], 0.4f, steel);
  m.Capsule({0, 1.9f, 4.0f}, {0, 0.3f, 4.3f}, 0.32f, bright);
  m.Box({0, 5.2f, -7.0f}, {0.6f, 0.8f, 0.9f}, kBlack, Rake(Deg(-25)));
  const Mat3 rake = Rake(Deg(14));
  RoundedBox(m, rake * Vec3{0, -3.0f, -1.8f}, {1.5f, 2.7f, 5.8f}, 1.0f, steel, rake * RotX(Deg(90)));
  for (float x : {-1.55f, 1.55f}) m.Box(rake * Vec3{x, -2.8f, -1.7f}, {0.12f, 4.4f, 2.2f}, GunWood(), rake);
  m.Box(rake * Vec3{0, -9.0f, -1.6f}, {1.6f, 0.4f, 2.9f}, kBlack, rake);
  g.right.at = rake * Vec3{0, -3.4f, -1.3f};
  g.right.along = rake * Vec3{0, 1, 0};
  g.right.back = {1, 0, -0.25f};
  g.right.rod = 2.0f;
  g.right.thumb = {-3.4f, 4.2f, 1.8f};
  g.muzzle = {0, 5.4f, 21.3f};
  return g;
}

namespace {

// The stock of a long gun from the back of its receiver down to the shoulder, with the wrist the
// right hand holds: returns that hand's grip.
Grip Stock(Model& m, const Material& wood, float rear) {
  const Mat3 wrist = Rake(Deg(28));
  RoundedBox(m, {0, 0.8f, rear - 3.5f}, {1.9f, 2.4f, 4.5f}, 1.0f, wood, wrist);
  // The butt drops away below the view, well before it would reach the eye.
  const Mat3 butt = RotX(Deg(-30));
  RoundedBox(m, {0, -3.5f, rear - 12}, {2.1f, 3.4f, 6.5f}, 1.2f, wood, butt);
  Grip g;
  g.at = {0, -1.2f, rear - 4.5f};
  g.along = wrist * Vec3{0, 1, 0};
  g.back = {1, 0.3f, -0.3f};
  g.rod = 1.9f;
  g.thumb = {-2.6f, 3.4f, -1.0f};
  return g;
}

// A hand under a fore-end or pump running along z, its back turned down and to the left.
Grip ForeGrip(Vec3 at, float rod) {
  Grip g;
  g.at = at;
  g.along = {0, 0, 1};
  g.back = {0.3f, -0.95f, 0};
  g.rod = rod;
  g.wrap = Deg(160);
  g.thumb = {-3.0f, 2.5f, -2.6f};
  return g;
}

}  // namespace

Gun Shotgun(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material steel = BluedSteel(), bright = BrightSteel(), wood = GunWood();
  RoundedBox(m, {0, 4.0f, 7.0f}, {2.2f, 2.3f, 8.5f}, 0.9f, steel);
  m.Box({0, 6.35f, 7.0f}, {1.2f, 0.1f, 8.0f}, bright);
  m.Box({2.21f, 4.6f, 8.0f}, {0.08f, 1.0f, 2.6f}, kBore);
  const Vec3 guard[4] = {{0, 1.6f, 0.8f}, {0, -1.0f, 1.6f}, {0, -1.1f, 5.6f}, {0, 1.5f, 6.8f}};
  for (int k = 0; k < 3; ++k) m.Capsule(guard[k], guard[k + 1], 0.4f, steel);
  g.right = Stock(m, wood, -1.5f);
  // The barrel over the magazine tube, the pump round the tube, a bead at the muzzle.
  m.Cylinder({0, 5.3f, 15}, {0, 5.3f, 62}, 1.6f, steel);
  m.Cylinder({0, 5.3f, 61.4f}, {0, 5.3f, 62.1f}, 1.05f, kBore);
  m.Sphere({0, 7.0f, 60.8f}, 0.5f, bright);
  m.Cylinder({0, 2.7f, 15}, {0, 2.7f, 57}, 1.1f, steel);
  m.Cylinder({0, 2.7f, 56}, {0, 2.7f, 57.6f}, 1.25f, bright);
  const float pump = 26 - 9 * p.slide;
  RoundedBox(m, {0, 3.1f, pump}, {2.6f, 2.1f, 8.0f}, 1.5f, wood);
  for (int k = 0; k < 6; ++k)
    for (float x : {-2.61f, 2.61f}) m.Box({x, 3.1f, pump - 6 + 2.4f * k}, {0.06f, 1.3f, 0.35f}, kBore);
  g.left = ForeGrip({0, 2.8f, pump + 3}, 2.6f);
  g.twoHanded = true;
  g.muzzle = {0, 5.3f, 62.1f};
  return g;
}

Gun Twinbore(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material steel = BluedSteel(), wood = GunWood();
  const Material frame = Finished(BrightSteel(), C8(170, 164, 150));
  RoundedBox(m, {0, 3.6f, 3.5f}, {2.8f, 2.5f, 5.0f}, 1.0f, frame);
  m.Box({0, 6.2f, 1.0f}, {0.5f, 0.4f, 1.8f}, steel);  // the top lever
  const Vec3 guard[4] = {{0, 1.2f, 0.4f}, {0, -1.4f, 1.2f}, {0, -1.4f, 5.0f}, {0, 1.1f, 6.2f}};
  for (int k = 0; k < 3; ++k) m.Capsule(guard[k], guard[k + 1], 0.4f, steel);
  g.right = Stock(m, wood, -1.5f);
  // Barrels, rib and fore-end swing down together about the hinge pin.
  const Vec3 pin{0, 1.6f, 8.2f};
  Model swing;
  for (float x : {-1.45f, 1.45f}) {
    swing.Cylinder({x, 4.3f, 8.6f}, {x, 4.3f, 56}, 1.45f, steel);
    swing.Cylinder({x, 4.3f, 55.4f}, {x, 4.3f, 56.1f}, 0.95f, kBore);
    swing.Cylinder({x, 4.3f, 8.5f}, {x, 4.3f, 8.7f}, 1.0f, kBore);
  }
  swing.Box({0, 5.6f, 32}, {0.55f, 0.35f, 23.5f}, BrightSteel());
  swing.Sphere({0, 6.1f, 55}, 0.45f, BrightSteel());
  RoundedBox(swing, {0, 2.4f, 18}, {2.6f, 1.6f, 8.0f}, 1.2f, wood);
  m.Append(swing, {RotX(p.open), pin - RotX(p.open) * pin});
  g.left = ForeGrip(pin + RotX(p.open) * (Vec3{0, 1.9f, 19} - pin), 2.4f);
  g.twoHanded = true;
  g.muzzle = pin + RotX(p.open) * (Vec3{0, 4.3f, 56.1f} - pin);
  return g;
}

namespace {

// A pistol grip under the rear of a big gun, raked back, for the right hand.
Grip RearGrip(Model& m, Vec3 top) {
  const Mat3 rake = Rake(Deg(12));
  RoundedBox(m, top + rake * Vec3{0, -4.4f, -0.4f}, {1.6f, 2.6f, 5.0f}, 1.0f, kBlack, rake * RotX(Deg(90)));
  Grip g;
  g.at = top + rake * Vec3{0, -4.2f, 0};
  g.along = rake * Vec3{0, 1, 0};
  g.back = {1, 0, -0.3f};
  g.rod = 2.0f;
  g.thumb = {-3.2f, 4.2f, -0.6f};
  return g;
}

// An upright handle under the front of a big gun, for the left hand.
Grip FrontHandle(Model& m, Vec3 top) {
  m.Cylinder(top, top + Vec3{0, -8, 0.8f}, 1.8f, kBlack);
  for (int k = 0; k < 3; ++k)
    m.Cylinder(top + Vec3{0, -2.0f - 2.0f * k, 0}, top + Vec3{0, -2.6f - 2.0f * k, 0.1f}, 1.95f, kBlack);
  Grip g;
  g.at = top + Vec3{0, -4.6f, 0.5f};
  g.along = {0, 1, 0};
  g.back = {-1, 0, -0.3f};
  g.rod = 1.8f;
  g.thumb = {-3.0f, 4.0f, -1.0f};
  return g;
}

}  // namespace

Gun Chaingun(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material steel = BluedSteel(), bright = BrightSteel();
  const Material housing = Finished(BluedSteel(), C8(88, 94, 104));
  // A low receiver with the motor drum behind and the ammunition box on its left; the barrels
  // ride on top of its front end.
  RoundedBox(m, {0, 2.8f, 3}, {3.6f, 2.8f, 8}, 1.4f, housing);
  m.Cylinder({0, 2.6f, -7}, {0, 2.6f, -5}, 2.2f, steel);
  m.Cylinder({0, 2.6f, -7.4f}, {0, 2.6f, -6.9f}, 1.5f, bright);
  for (int k = 0; k < 3; ++k) m.Box({0, 1.2f + 1.4f * k, -5.05f}, {2.8f, 0.25f, 0.08f}, kBlack);
  RoundedBox(m, {-5.3f, 2.2f, 2}, {1.7f, 2.8f, 4.5f}, 0.6f, Mat(C8(96, 104, 62), 0.1f, 0.2f));
  m.Box({-3.7f, 4.6f, 2}, {0.3f, 0.6f, 3}, kBlack);
  const Vec3 axis{0, 6.4f, 0};
  m.Cylinder(axis + Vec3{0, 0, 7}, axis + Vec3{0, 0, 11}, 3.3f, housing);
  m.Cylinder(axis + Vec3{0, 0, 11}, axis + Vec3{0, 0, 12.5f}, 3.4f, bright);
  for (int k = 0; k < 6; ++k) {
    const float a = p.spin + 2 * kPi * k / 6;
    const Vec3 off = axis + Vec3{std::cos(a) * 2.05f, std::sin(a) * 2.05f, 0};
    m.Cylinder(off + Vec3{0, 0, 13}, off + Vec3{0, 0, 54}, 0.85f, steel);
    m.Cylinder(off + Vec3{0, 0, 53.4f}, off + Vec3{0, 0, 54.1f}, 0.5f, kBore);
  }
  for (float z : {30.0f, 51.0f}) m.Cylinder(axis + Vec3{0, 0, z}, axis + Vec3{0, 0, z + 1.4f}, 3.1f, bright);
  m.Cylinder(axis + Vec3{0, 0, 13}, axis + Vec3{0, 0, 54}, 0.8f, steel);
  g.right = RearGrip(m, {0, 0.2f, -2});
  g.left = FrontHandle(m, {0, 0.2f, 8});
  g.twoHanded = true;
  g.muzzle = axis + Vec3{0, 0, 54.1f};
  return g;
}

Gun RocketLauncher(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material drab = Finished(BluedSteel(), C8(104, 112, 78), 0.3f);
  const Material steel = BluedSteel(), bright = BrightSteel();
  const Material stripe = Mat(C8(226, 186, 40), 0.05f, 0.3f);
  // The tube on top, flared at the back and ringed at the muzzle, with a yellow band, a sight box
  // on its left and the grips under it.
  const Vec3 axis{0, 6.8f, 0};
  m.Cylinder(axis + Vec3{0, 0, -6}, axis + Vec3{0, 0, 58}, 3.7f, drab);
  m.Cylinder(axis + Vec3{0, 0, -8}, axis + Vec3{0, 0, -5}, 4.3f, steel);
  if (p.glow > 0) {
    m.Cylinder(axis + Vec3{0, 0, -8.1f}, axis + Vec3{0, 0, -6.5f}, 3.0f,
               Glow(Mix(C8(90, 20, 8), C8(255, 200, 90), p.glow)));
    m.Cylinder(axis + Vec3{0, 0, -8.2f}, axis + Vec3{0, 0, -7.9f}, 1.8f * p.glow,
               Glow(Mix(C8(255, 120, 40), C8(255, 250, 210), p.glow)));
  } else {
    m.Cylinder(axis + Vec3{0, 0, -8.1f}, axis + Vec3{0, 0, -6.5f}, 3.0f, kBore);
  }
  m.Cylinder(axis + Vec3{0, 0, 10}, axis + Vec3{0, 0, 13}, 3.85f, stripe);
  m.Cylinder(axis + Vec3{0, 0, 26}, axis + Vec3{0, 0, 28}, 4.1f, steel);
  m.Cylinder(axis + Vec3{0, 0, 55}, axis + Vec3{0, 0, 59}, 4.4f, steel);
  m.Cylinder(axis + Vec3{0, 0, 58.5f}, axis + Vec3{0, 0, 59.1f}, 3.2f, kBore);
  m.Box(axis + Vec3{0, 3.9f, 20}, {0.6f, 0.7f, 0.8f}, bright);
  RoundedBox(m, axis + Vec3{-4.9f, 2.4f, 4}, {1.2f, 1.6f, 5}, 0.5f, kBlack);
  m.Cylinder(axis + Vec3{-4.9f, 2.4f, 9}, axis + Vec3{-4.9f, 2.4f, 9.6f}, 0.9f, Glow(C8(255, 70, 40)));
  m.Box(axis + Vec3{-3.4f, 1.6f, 4}, {0.6f, 0.4f, 1.5f}, steel);
  RoundedBox(m, {0, 1.6f, 8}, {2.4f, 1.6f, 10}, 0.7f, steel);
  g.right = RearGrip(m, {0, 0.4f, 0});
  g.left = FrontHandle(m, {0, 0.4f, 14});
  g.twoHanded = true;
  g.muzzle = axis + Vec3{0, 0, 59.1f};
  return g;
}

Gun PlasmaGun(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material shell = Finished(BluedSteel(), C8(96, 108, 146));
  const Material bright = BrightSteel();
  const Rgb hot = Mix(C8(40, 90, 170), C8(150, 230, 255), p.glow);
  // A flat body with a row of glowing cells along its top between two rails, and the emitter on
  // top of its front: a barrel in coils, ringed by cooling fins.
  RoundedBox(m, {0, 2.6f, 8}, {3.6f, 2.6f, 12}, 1.4f, shell);
  for (float x : {-2.6f, 2.6f}) RoundedBox(m, {x, 5.6f, 6}, {0.6f, 0.7f, 9}, 0.3f, bright);
  for (int k = 0; k < 5; ++k) {
    const float z = -1.5f + 3.6f * k;
    m.Cylinder({0, 5.4f, z}, {0, 5.4f, z + 2.6f}, 1.5f, Glow(hot));
    m.Cylinder({0, 5.4f, z + 2.6f}, {0, 5.4f, z + 3.6f}, 1.75f, kBlack);
  }
  const Vec3 axis{0, 5.4f, 0};
  m.Cylinder(axis + Vec3{0, 0, 16}, axis + Vec3{0, 0, 40}, 1.6f, shell);
  for (int k = 0; k < 6; ++k) {
    const float z = 19.0f + 3.2f * k;
    m.Cylinder(axis + Vec3{0, 0, z}, axis + Vec3{0, 0, z + 1.2f}, 2.5f,
               Glow(Mix(hot, C8(40, 60, 110), 0.4f)));
    m.Cylinder(axis + Vec3{0, 0, z + 1.2f}, axis + Vec3{0, 0, z + 3.2f}, 2.1f, bright);
  }
  m.Cylinder(axis + Vec3{0, 0, 39}, axis + Vec3{0, 0, 41}, 2.8f, shell);
  m.Cylinder(axis + Vec3{0, 0, 40.5f}, axis + Vec3{0, 0, 41.1f}, 1.7f, Glow(hot));
  g.right = RearGrip(m, {0, 0.2f, -1});
  RoundedBox(m, {0, -0.6f, 15}, {2.3f, 1.4f, 5}, 0.7f, shell);
  g.left = ForeGrip({0, -1.0f, 15}, 2.3f);
  g.twoHanded = true;
  g.muzzle = axis + Vec3{0, 0, 41.1f};
  return g;
}

Gun Novacannon(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material armour = Finished(BluedSteel(), C8(88, 110, 86), 0.45f);
  const Material steel = BluedSteel(), bright = BrightSteel();
  const Rgb hot = Mix(C8(40, 140, 40), C8(150, 255, 120), p.glow);
  // A broad, low armoured body; on it the core, glowing in a cage of bars, runs into the thick
  // barrel; side pods carry the handles.
  RoundedBox(m, {0, 2.6f, 10}, {7.5f, 2.6f, 15}, 1.6f, armour);
  const Vec3 axis{0, 7.0f, 0};
  m.Cylinder(axis + Vec3{0, 0, -6}, axis + Vec3{0, 0, 18}, 3.4f, Glow(hot));
  for (int k = 0; k < 5; ++k) {
    const float a = Deg(-10 + 50.0f * k);
    const Vec3 off{std::cos(a) * 3.9f, std::sin(a) * 3.9f - 0.4f, 0};
    m.Cylinder(axis + off + Vec3{0, 0, -6}, axis + off + Vec3{0, 0, 18}, 0.55f, bright);
  }
  for (float z : {-7.0f, 6.0f, 18.0f})
    m.Cylinder(axis + Vec3{0, 0, z}, axis + Vec3{0, 0, z + 1.5f}, 4.4f, armour);
  // The back of the core's housing and of the body: vents that show its glow.
  m.Cylinder(axis + Vec3{0, 0, -7.1f}, axis + Vec3{0, 0, -6.9f}, 2.6f, Glow(Mix(hot, C8(20, 60, 20), 0.35f)));
  for (int k = 0; k < 4; ++k)
    m.Box({-4.5f + 3.0f * k, 2.6f, -5.05f}, {0.9f, 1.2f, 0.1f}, Glow(Mix(hot, C8(20, 60, 20), 0.5f)));
  m.Cylinder(axis + Vec3{0, 0, 19}, axis + Vec3{0, 0, 32}, 4.2f, armour);
  m.Cylinder(axis + Vec3{0, 0, 30}, axis + Vec3{0, 0, 35}, 5.4f, steel);
  m.Cylinder(axis + Vec3{0, 0, 34.5f}, axis + Vec3{0, 0, 35.1f}, 3.8f, Glow(hot));
  for (float x : {-1.0f, 1.0f}) {
    m.Cylinder({x * 8.6f, 3.4f, -3}, {x * 8.6f, 3.4f, 24}, 2.2f, steel);
    m.Cylinder({x * 8.6f, 3.4f, 24}, {x * 8.6f, 3.4f, 25}, 1.5f, Glow(hot));
    m.Cylinder({x * 10.6f, 2.4f, 6}, {x * 10.6f, -5.6f, 6.8f}, 1.8f, kBlack);
    m.Box({x * 9.6f, 2.6f, 6.4f}, {1.6f, 1.0f, 1.8f}, steel);
  }
  g.right.at = {10.6f, -2.0f, 6.4f};
  g.right.along = {0, 1, 0};
  g.right.back = {1, 0, -0.3f};
  g.right.rod = 1.8f;
  g.right.thumb = {-3.0f, 4.0f, -1.0f};
  g.left = g.right;
  g.left.at.x = -10.6f;
  g.left.back = {-1, 0, -0.3f};
  g.twoHanded = true;
  g.muzzle = axis + Vec3{0, 0, 35.1f};
  return g;
}

Gun Chainsaw(const GunPose& p) {
  Gun g;
  Model& m = g.model;
  const Material orange = Mat(C8(224, 112, 24), 0.06f, 0.45f), steel = BluedSteel();
  const Material blade = Finished(BrightSteel(), C8(176, 178, 184));
  // The motor housing with its cooling fins and pull starter on the left, the rear grip behind it
  // and the front hoop over it; the guide bar leaves its right side.
  RoundedBox(m, {0, 3.6f, 5}, {3.8f, 3.6f, 9}, 1.8f, orange);
  for (int k = 0; k < 4; ++k) m.Box({-3.85f, 2.0f + 1.2f * k, 4}, {0.12f, 0.3f, 5}, kBlack);
  m.Cylinder({-3.9f, 3.6f, -0.5f}, {-4.6f, 3.6f, -0.5f}, 2.4f, kBlack);
  m.Box({0, 7.3f, 7}, {2.6f, 0.3f, 5}, kBlack);
  m.Capsule({0, 6.8f, -4}, {0, 6.8f, -9}, 1.5f, kBlack);
  g.right = RearGrip(m, {0, 6.8f, -7});
  m.Capsule({-5.0f, 0.5f, 13}, {-5.0f, 9.5f, 13}, 1.2f, kBlack);
  m.Capsule({-5.0f, 9.5f, 13}, {4.6f, 9.5f, 13}, 1.2f, kBlack);
  m.Capsule({4.6f, 9.5f, 13}, {4.6f, 4.0f, 13}, 1.2f, kBlack);
  g.left.at = {-5.0f, 5.0f, 13};
  g.left.along = {0, 1, 0};
  g.left.back = {-1, 0, -0.2f};
  g.left.rod = 1.2f;
  g.left.thumb = {-2.6f, 3.6f, -1.6f};
  g.twoHanded = true;
  // The guide bar with the chain's teeth running round it, its flat turned up a little to the eye.
  const float bx = 4.4f, by = 4.4f;
  Model bar;
  bar.Box({0, 0, 28}, {0.5f, 3.4f, 16}, blade);
  bar.Cylinder({-0.55f, 0, 44}, {0.55f, 0, 44}, 3.4f, blade);
  bar.Box({0.52f, 0, 28}, {0.05f, 1.2f, 13}, steel);
  const float pitch = 2.5f;
  for (int k = 0; k < 13; ++k) {
    const float z = 12 + std::fmod(k * pitch + p.chain * pitch, 32.0f);
    bar.Box({0, 3.7f, z}, {0.8f, 0.5f, 0.7f}, steel);
    bar.Box({0, -3.7f, z}, {0.8f, 0.5f, 0.7f}, steel);
    bar.Box({0.5f * ((k % 2) * 2 - 1), 4.2f, z + 0.3f}, {0.3f, 0.45f, 0.3f}, BrightSteel());
  }
  m.Append(bar, {RotZ(Deg(30)), {bx, by, 0}});
  g.muzzle = {bx, by, 47};
  return g;
}
