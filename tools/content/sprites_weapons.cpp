// The player's weapons as seen from the eye: each frame is staged on a 320 x 128 strip that
// stands for the bottom of the screen (one texel per 200th of the screen height, the centre at
// column 160) and cut into 128-wide sprites at the columns where the game draws them, so the
// halves of two-part frames meet and every frame of a weapon stays in place on the screen.
#include <algorithm>

#include "content/sprites_guns.h"

namespace {

constexpr int kStripW = 320, kStripH = 128, kCentre = 160;

// The view from the eye: model units are centimetres, the origin on the line of sight 50 cm ahead
// where one centimetre is kCm strip pixels, seen from kEye pixels (the 3D view's focal length).
constexpr float kCm = 4.38f, kEye = 219;
// The sprite row of the view's centre with the status bar shown: the game hangs the weapons of
// one group 24 rows lower than the others, and the Novacannon 32 lower still.
constexpr float kHighRow = 34, kLowRow = 10, kNovaRow = -22;

const Material kHandSkin = Mat(C8(200, 138, 98), 0.06f, 0.12f);
// The hands a little smaller than life beside the guns, as the eye expects of a weapon in hand.
constexpr float kHandSize = 0.85f;
const Material kSleeveCloth = Mat(C8(78, 96, 58), 0.18f);

// The player's own hand and sleeved forearm.
Wrist PlayerHand(Model& m, Grip g) {
  g.size = kHandSize;
  return Hand(m, g, kHandSkin);
}
void PlayerArm(Model& m, Wrist wrist, Vec3 elbow, float bare = 0.3f) {
  Forearm(m, wrist, elbow, kHandSkin, kSleeveCloth, bare, kHandSize);
}

Image Sight(const Model& m, float eyeRow) {
  View v;
  v.yaw = kPi;
  v.scale = kCm;
  v.originX = v.eyeX = kCentre;
  v.originY = v.eyeY = eyeRow;
  v.eye = kEye;
  v.light = {-0.35f, 0.85f, 0.4f};
  v.rim = 0.35f;
  v.creases = false;
  v.edge = 0.55f;
  return RenderModel(m, v, kStripW, kStripH);
}

// The 128-wide sprite centred on strip column x (columns from the strip's centre).
Image Cut(const Image& strip, int x) {
  Image out(128, 128);
  x += kCentre;
  for (int y = 0; y < 128; ++y)
    for (int c = 0; c < 128; ++c) {
      const int sx = x - 64 + c;
      if (sx >= 0 && sx < strip.w) out.at(c, y) = strip.at(sx, y);
    }
  return out;
}

// How a gun is held: the grip's place in front of the eye, the muzzle turned left by yaw and raised
// by pitch, rolled by roll (radians).
struct Hold {
  Vec3 at;
  float yaw = 0, pitch = 0, roll = 0;
  Xform Place() const { return {RotY(-yaw) * RotX(-pitch) * RotZ(roll), at}; }
};

Grip Placed(const Xform& x, Grip g) {
  g.at = x(g.at);
  g.along = x.rot * g.along;
  g.back = x.rot * g.back;
  return g;
}

// The gun in its hold with the hands on it and the forearms reaching down and back from the
// wrists to the elbows, which lie that far from them.
Model Held(const Gun& gun, const Hold& hold, Vec3 rightElbow, Vec3 leftElbow = {}) {
  Model m;
  const Xform at = hold.Place();
  m.Append(gun.model, at);
  const Wrist right = PlayerHand(m, Placed(at, gun.right));
  PlayerArm(m, right, right.at + rightElbow);
  if (gun.twoHanded) {
    Grip left = Placed(at, gun.left);
    left.left = true;
    const Wrist wrist = PlayerHand(m, left);
    PlayerArm(m, wrist, wrist.at + leftElbow);
  }
  return m;
}

// One picture of a gun: the recoil (0 at rest, 1 at its height), the flash (0 none), a reload
// motion (moved and turned, cm and radians) and the moving parts.
struct Frame {
  float kick = 0, flash = 0;
  Vec3 move;
  float roll = 0, pitch = 0, yaw = 0;
  GunPose pose;
  int at = 0;       // the sprite's centre, strip columns from the middle
  int flashes = 0;  // which of a gun's flash shapes
};

// A gun with its way of being held: where it rests, how far a shot kicks it back and up, where
// the elbows are, and how its flash looks.
struct Stance {
  Hold rest;
  Vec3 kickMove{0, 1.2f, -4};
  float kickPitch = Deg(6);
  Vec3 rightElbow, leftElbow;
  float eyeRow = kHighRow;
  void (*flash)(Model& m, Vec3 at, Vec3 dir, float amount, int shape) = nullptr;
};

// A frame's scene: the gun in its hold with the hands on it and its flash; `at` places gun space.
struct Scene {
  Model m;
  Gun gun;
  Xform at;
};

Scene Stage(const Stance& st, Gun (*make)(const GunPose&), const Frame& f, bool leftHandOn = true) {
  Hold hold = st.rest;
  hold.at = hold.at + st.kickMove * f.kick + f.move;
  hold.pitch += st.kickPitch * f.kick + f.pitch;
  hold.roll += f.roll;
  hold.yaw += f.yaw;
  Scene sc{{}, make(f.pose), hold.Place()};
  sc.gun.twoHanded = sc.gun.twoHanded && leftHandOn;
  sc.m = Held(sc.gun, hold, st.rightElbow, st.leftElbow);
  if (f.flash > 0 && st.flash)
    st.flash(sc.m, sc.at(sc.gun.muzzle), sc.at.rot * Vec3{0, 0, 1}, f.flash, f.flashes);
  return sc;
}

Image Strip(const Stance& st, Gun (*make)(const GunPose&), const Frame& f) {
  return Sight(Stage(st, make, f).m, st.eyeRow);
}

void Render(std::vector<Image>& s, int first, const Stance& st, Gun (*make)(const GunPose&),
            std::initializer_list<Frame> frames) {
  int n = first;
  for (const Frame& f : frames) s[n++] = Cut(Strip(st, make, f), f.at);
}

// The flashes, each gun's own: a hot spark, a wide blast, two alternating stars, balls of plasma
// and the Novacannon's green burst.
void Spark(Model& m, Vec3 at, Vec3 dir, float amount, int) {
  Burst b;
  b.at = at + dir * 2.5f;
  b.dir = dir;
  b.size = 2.9f * amount;
  b.rays = 5;
  b.length = 2.8f;
  b.turn = 0.4f;
  b.colour = C8(255, 196, 80);
  AddBurst(m, b);
}

void Blast(Model& m, Vec3 at, Vec3 dir, float amount, int) {
  Burst b;
  b.at = at + dir * 4;
  b.dir = dir;
  b.size = 6.0f * amount;
  b.rays = 10;
  b.length = 2.3f;
  b.flat = 0.42f;
  b.colour = C8(255, 150, 40);
  AddBurst(m, b);
  Lcg rnd(17);
  for (int k = 0; k < 14; ++k) {
    const Vec3 spot = at + dir * rnd.Range(6, 22) + Vec3{rnd.Range(-20, 20), rnd.Range(-6, 6), 0} * amount;
    m.Sphere(spot, rnd.Range(0.35f, 0.7f), Glow(C8(255, 230, 150)));
  }
}

void Stars(Model& m, Vec3 at, Vec3 dir, float amount, int shape) {
  Burst b;
  b.at = at + dir * 3;
  b.dir = dir;
  b.size = (shape ? 3.8f : 4.2f) * amount;
  b.rays = shape ? 4 : 6;
  b.length = shape ? 3.0f : 2.2f;
  b.turn = shape ? Deg(45) : 0;
  b.colour = shape ? C8(255, 210, 90) : C8(255, 160, 50);
  AddBurst(m, b);
}

void Plasma(Model& m, Vec3 at, Vec3 dir, float amount, int shape) {
  // A ball of plasma, white at its heart, with short arcs crackling off it; the two shots' arcs
  // stand at different angles.
  const Vec3 c = at + dir * 5 - Vec3{0, 0.8f, 0};
  const float r = 5.4f * amount;
  const Mat3 squash{{{1, 0, 0}, {0, 1, 0}, Normalize(dir)}};
  m.Ellipsoid(c, {r, r * 0.85f, r}, Glow(C8(60, 140, 255)), squash);
  m.Ellipsoid(c - dir * (r * 0.3f), {r * 0.7f, r * 0.6f, r * 0.7f}, Glow(C8(150, 220, 255)), squash);
  m.Sphere(c - dir * (r * 0.55f), r * 0.38f, Glow(C8(240, 255, 255)));
  for (int k = 0; k < 6; ++k) {
    const float a = 2 * kPi * k / 6 + (shape ? 0.5f : 0);
    const Vec3 out{std::cos(a), std::sin(a) * 0.8f, 0};
    const Vec3 bend = c + out * (r * 1.25f) + Vec3{-out.y, out.x, 0} * (r * 0.2f);
    m.Capsule(c + out * (r * 0.9f), bend, 0.1f * r, Glow(C8(130, 210, 255)));
    m.Capsule(bend, c + out * (r * 1.5f), 0.07f * r, Glow(C8(200, 240, 255)));
  }
}

void NovaBurst(Model& m, Vec3 at, Vec3 dir, float amount, int) {
  // Low and wide: the Novacannon hangs so low that the view's centre is above its pictures.
  Burst b;
  b.at = at + dir * 5 - Vec3{0, 1.5f, 0};
  b.dir = dir;
  b.size = 4.0f * amount;
  b.rays = 8;
  b.length = 2.2f;
  b.flat = 0.4f;
  b.colour = C8(110, 255, 90);
  b.core = C8(235, 255, 220);
  AddBurst(m, b);
}

void Fists(std::vector<Image>& s) {
  // A fist closed tight with the thumb folded over the fingers, its knuckles along `along`
  // (little finger to index) and the back of the hand facing `back` (the right fist's; the left
  // is its mirror image); the forearm reaches down and back to the elbow, that far from the wrist.
  auto fist = [](Model& m, Vec3 at, bool left, Vec3 along, Vec3 back, Vec3 elbow) {
    const float side = left ? -1 : 1;
    Grip g;
    g.at = at;
    g.along = {along.x * side, along.y, along.z};
    g.back = {back.x * side, back.y, back.z};
    g.rod = 0.45f;
    g.wrap = Deg(265);
    g.left = left;
    g.thumb = {-1.5f, 1.9f, 0.4f};
    const Wrist wrist = Hand(m, g, kHandSkin);
    Forearm(m, wrist, wrist.at + Vec3{elbow.x * side, elbow.y, elbow.z}, kHandSkin, kSleeveCloth, 0.25f);
  };
  // At rest both fists are up in front of the chest, knuckles forward, backs of the hands to the eye.
  const Vec3 guardAlong{-1, 0.4f, 0.25f}, guardBack{0.35f, 0.8f, -0.5f};
  {
    Model right, left;
    fist(right, {14.0f, -10.0f, -7}, false, guardAlong, guardBack, {5, -30, -6});
    fist(left, {-15.5f, -10.0f, -7}, true, guardAlong, guardBack, {5, -30, -6});
    s[1126] = Cut(Sight(right, kHighRow), 236 - kCentre);
    s[1127] = Cut(Sight(left, kHighRow), 44 - kCentre);
  }
  // The left fist thrown: on its way, turning over, then at full stretch by the middle of the view
  // with the knuckles square to it and the arm straight behind.
  Model swing;
  fist(swing, {-12.5f, -9.5f, 3}, true, {-1, 0.25f, 0.1f}, {0.2f, 0.9f, -0.4f}, {8, -26, -14});
  s[1128] = Cut(Sight(swing, kHighRow), 64 - kCentre);
  Model reach;
  fist(reach, {-9.0f, -6.5f, 17}, true, {-1, 0.05f, 0}, {0, 1, -0.3f}, {4, -14, -26});
  const Image strip = Sight(reach, kHighRow);
  s[1129] = Cut(strip, 83 - kCentre);
  s[1130] = Cut(strip, 64 - kCentre);
}

void ChainsawFrames(std::vector<Image>& s) {
  Stance st;
  st.rest = {{1.0f, -19.0f, -10}, 0, Deg(14), 0};
  st.rightElbow = {6, -30, -8};
  st.leftElbow = {-8, -30, -8};
  st.eyeRow = kLowRow;
  for (int k = 0; k < 2; ++k) {
    Frame idle;
    idle.move = {k ? 0.5f : -0.5f, k ? 0.4f : -0.2f, 0};
    idle.pose.chain = 0.5f * k;
    const Image rest = Strip(st, Chainsaw, idle);
    s[1175 + k] = Cut(rest, -84);
    s[1177 + k] = Cut(rest, 44);
    Frame cut;
    cut.move = {k ? 1.0f : -1.0f, k ? 1.8f : 0.8f, 6};
    cut.pitch = Deg(k ? -3 : -1);
    cut.pose.chain = 0.3f + 0.5f * k;
    const Image bite = Strip(st, Chainsaw, cut);
    s[1179 + 2 * k] = Cut(bite, -64);
    s[1180 + 2 * k] = Cut(bite, 64);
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
    // The gauntlet ends in the player's own sleeve.
    m.Cone(elbow, Lerp(elbow, hand, 0.22f), 13.5f, 12.8f, kSleeveCloth);
    m.Cone(Lerp(elbow, hand, 0.2f), Lerp(elbow, hand, 0.26f), 13.6f, 13.2f,
           Mat(kSleeveCloth.color * 0.8f, kSleeveCloth.noise));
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
      // Hotter towards its heart, which faces the eye (at -z), with sparks swirling in it.
      const float r = 4 + 6 * orb;
      m.Sphere(centre, r, Glow(Mix(C8(110, 8, 14), C8(200, 30, 24), orb)));
      m.Sphere(centre + Vec3{0, 0, -r * 0.3f}, r * 0.78f, Glow(Mix(C8(170, 24, 20), C8(250, 90, 40), orb)));
      m.Sphere(centre + Vec3{0, 0.1f * r, -r * 0.65f}, r * 0.42f,
               Glow(Mix(C8(230, 90, 50), C8(255, 220, 150), orb)));
      for (int k = 0; k < 3; ++k) {
        const float a = phase + 2.1f * k;
        m.Sphere(centre + Vec3{std::cos(a) * r * 0.55f, std::sin(a) * r * 0.5f, -r * 0.75f}, r * 0.12f,
                 Glow(C8(255, 240, 200)));
      }
    }
    if (flash > 0) {
      Burst b;
      b.at = centre + Vec3{0, 4, 14};
      b.size = 12 * flash;
      b.length = 2.6f;
      b.colour = C8(255, 60, 40);
      AddBurst(m, b);
    }
    View v;
    v.yaw = kPi;
    v.scale = 1.5f;
    v.originX = 64;
    v.originY = 128;
    v.eye = 200;
    v.eyeX = 40;
    v.eyeY = 0;
    v.light = {-0.35f, 0.85f, 0.4f};
    v.rim = 0.35f;
    v.creases = false;
    v.edge = 0.55f;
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
  jobs.push_back(ChainsawFrames);
  jobs.push_back(SpecialWeapon);
  jobs.push_back([](std::vector<Image>& s) {
    // Rest, then the shot: the slide thrown back with the spark at the muzzle, the kick at its
    // highest, and the gun settling back down over two pictures.
    Stance st;
    st.rest = {{2.4f, -14.4f, -3.5f}, Deg(14), Deg(1), 0};
    st.kickMove = {-0.3f, 1.6f, -3.0f};
    st.kickPitch = Deg(9);
    st.rightElbow = {4, -30, -8};
    st.flash = Spark;
    auto shot = [](float kick, float slide, float flash) {
      Frame f;
      f.kick = kick, f.flash = flash, f.pose.slide = slide;
      return f;
    };
    Frame rest;
    rest.at = -20;
    Render(s, 1131, st, Pistol,
           {rest, shot(0.55f, 1, 1), shot(1, 0.5f, 0), shot(0.45f, 0.1f, 0), shot(0.12f, 0, 0)});
  });
  jobs.push_back([](std::vector<Image>& s) {
    // The shot, then the pump: the gun rolls left as the left hand pulls the fore-end back.
    Stance st;
    st.rest = {{0.5f, -15.0f, -9}, Deg(13), Deg(3), 0};
    st.kickMove = {0, 1.0f, -5.0f};
    st.kickPitch = Deg(5);
    st.rightElbow = {5, -30, -10};
    st.leftElbow = {-6, -30, -12};
    st.flash = Blast;
    auto pump = [](int at, float slide, float roll, Vec3 move) {
      Frame f;
      // Moved left, the gun turns with it to keep pointing where it did.
      f.at = at, f.pose.slide = slide, f.roll = roll, f.move = move, f.pitch = Deg(3) * slide;
      f.yaw = -Deg(1.2f) * move.x;
      return f;
    };
    Frame rest, fire, kick;
    rest.at = -20;
    fire.kick = 0.7f, fire.flash = 1;
    kick.kick = 1;
    Render(s, 1136, st, Shotgun,
           {rest, fire, kick, pump(-20, 0.3f, Deg(4), {-1.5f, 0.3f, 0}),
            pump(-30, 0.75f, Deg(8), {-3.5f, 0.6f, 0}), pump(-60, 1.0f, Deg(12), {-7.5f, 0.8f, 0})});
  });
  jobs.push_back([](std::vector<Image>& s) {
    // The shot, then the reload: lowered and rolled, broken open, two shells pushed in, closed
    // and raised again.
    Stance st;
    st.rest = {{1.5f, -15.0f, -9}, Deg(8), Deg(3), 0};
    st.kickMove = {0, 1.2f, -5.5f};
    st.kickPitch = Deg(6);
    st.rightElbow = {5, -30, -10};
    st.leftElbow = {-6, -30, -12};
    st.flash = Blast;
    // The gun swung left on its side, so that the barrels drop open in view with the breech
    // turned up to the eye, loaded from the right and closed again.
    auto reload = [](int at, float open, float yaw, float pitch, Vec3 move) {
      Frame f;
      f.at = at, f.pose.open = open, f.yaw = yaw, f.pitch = pitch, f.move = move;
      return f;
    };
    Frame rest, fire, kick;
    rest.at = -20;
    fire.kick = 0.8f, fire.flash = 1.25f;
    kick.kick = 1;
    const Frame lower = reload(-20, 0, Deg(10), Deg(4), {-1, 0, 0});
    const Frame opening = reload(-30, Deg(20), Deg(20), Deg(10), {-4.5f, 1, 4});
    const Frame open = reload(-60, Deg(40), Deg(26), Deg(14), {-10.5f, 1.5f, 6});
    const Frame loaded = reload(0, Deg(34), Deg(14), Deg(12), {-0.5f, 1, 4});
    const Frame closing = reload(-30, Deg(10), Deg(14), Deg(7), {-3.5f, 0.5f, 2});
    const Frame raising = reload(0, 0, Deg(5), Deg(3), {-0.5f, -0.5f, 0});
    Render(s, 1142, st, Twinbore, {rest, fire, kick, lower, opening, open});
    // Two shells standing out of the chambers by `out` centimetres, and the hand that brings them.
    const Vec3 pin{0, 1.6f, 8.2f};
    auto shells = [&](Scene& sc, float open, float out, bool hand) {
      const Mat3 swing = sc.at.rot * RotX(open);
      const Vec3 bore = swing * Vec3{0, 0, 1};
      for (float x : {-1.45f, 1.45f}) {
        const Vec3 breech = sc.at(pin + RotX(open) * (Vec3{x, 4.3f, 8.6f} - pin));
        sc.m.Cylinder(breech - bore * (out + 0.2f), breech - bore * std::fmax(out - 6.5f, -0.5f), 1.25f,
                      Mat(C8(196, 32, 28), 0.05f, 0.35f));
        sc.m.Cylinder(breech - bore * (out + 0.7f), breech - bore * (out - 1.0f), 1.4f, BrightSteel());
      }
      if (!hand) return;
      Grip pinch;
      // Palm up under the shells' ends, the fingers reaching forward along them.
      pinch.at =
          sc.at(pin + RotX(open) * (Vec3{0, 4.3f, 8.6f} - pin)) - bore * (out + 2.0f) + Vec3{1.0f, -2.2f, 0};
      pinch.along = swing * Vec3{-1, 0, 0};
      pinch.back = {0.3f, -1, -0.3f};
      pinch.rod = 1.3f;
      pinch.wrap = Deg(120);
      pinch.left = true;
      pinch.thumb = {-2.0f, 2.2f, 1.3f};
      // Only the fingertips hold the shells: a small hand, its arm reaching in from the right.
      pinch.size = 0.72f;
      const Wrist wrist = Hand(sc.m, pinch, kHandSkin);
      Forearm(sc.m, wrist, wrist.at + Vec3{28, -28, -6}, kHandSkin, kSleeveCloth, 0.3f, 0.8f);
    };
    // Tipped further, so that the chambers face up and the hand comes to them from above.
    Frame load = open;
    load.at = 0;
    load.pitch = Deg(26);
    load.pose.open = Deg(46);
    Scene sc = Stage(st, Twinbore, load, false);
    shells(sc, load.pose.open, 3.5f, true);
    const Image strip = Sight(sc.m, st.eyeRow);
    s[1148] = Cut(strip, -60);
    s[1149] = Cut(strip, 60);
    Scene in = Stage(st, Twinbore, loaded);
    shells(in, loaded.pose.open, 0.3f, false);
    s[1150] = Cut(Sight(in.m, st.eyeRow), 0);
    Render(s, 1151, st, Twinbore, {closing, raising});
  });
  jobs.push_back([](std::vector<Image>& s) {
    // Rest, the barrels winding down, and two shots whose flashes alternate.
    Stance st;
    st.rest = {{1.0f, -17.5f, -8}, Deg(11), Deg(2), 0};
    st.kickMove = {0, 0.8f, -2.5f};
    st.kickPitch = Deg(3);
    st.rightElbow = {5, -30, -10};
    st.leftElbow = {-6, -30, -12};
    st.eyeRow = kLowRow;
    st.flash = Stars;
    Frame rest, wind, a, b;
    rest.at = -20;
    wind.kick = 0.2f, wind.pose.spin = 0.3f;
    a.kick = 1, a.flash = 1, a.pose.spin = 0.5f;
    b.kick = 0.8f, b.flash = 1, b.flashes = 1, b.pose.spin = 1.0f, b.move = {0.3f, 0, 0};
    Render(s, 1153, st, Chaingun, {rest, wind, a, b});
  });
  jobs.push_back([](std::vector<Image>& s) {
    // Rest, the motor lit, the launch, the kick and the smoke clearing.
    Stance st;
    st.rest = {{0.5f, -18.0f, -3}, Deg(10), Deg(2), 0};
    st.kickMove = {0, 1.2f, -6};
    st.kickPitch = Deg(4);
    st.rightElbow = {5, -30, -10};
    st.leftElbow = {-6, -30, -12};
    st.eyeRow = kLowRow;
    st.flash = Blast;
    Frame rest, lit, launch, kick, settle, low;
    rest.at = -20;
    lit.kick = 0.1f, lit.flash = 0.35f;
    launch.kick = 0.6f, launch.flash = 1.4f;
    kick.kick = 1;
    settle.kick = 0.6f;
    low.kick = 0.3f;
    // The back-blast lights the tube's open rear, hot at the launch and cooling after it.
    lit.pose.glow = 0.35f;
    launch.pose.glow = 1;
    kick.pose.glow = 0.75f;
    settle.pose.glow = 0.4f;
    low.pose.glow = 0.15f;
    Render(s, 1157, st, RocketLauncher, {rest, lit, launch, kick, settle, low});
  });
  jobs.push_back([](std::vector<Image>& s) {
    Stance st;
    st.rest = {{1.0f, -17.0f, -9}, Deg(11), Deg(2), 0};
    st.kickMove = {0, 0.6f, -2.0f};
    st.kickPitch = Deg(3);
    st.rightElbow = {5, -30, -10};
    st.leftElbow = {-6, -30, -12};
    st.eyeRow = kLowRow;
    st.flash = Plasma;
    Frame rest, a, b, cool;
    rest.at = -20;
    rest.pose.glow = 0.5f;
    a.kick = 1, a.flash = 1, a.pose.glow = 1;
    b.kick = 0.8f, b.flash = 0.9f, b.flashes = 1, b.pose.glow = 1;
    cool.kick = 0.2f, cool.pose.glow = 0.15f;
    Render(s, 1163, st, PlasmaGun, {rest, a, b, cool});
  });
  jobs.push_back([](std::vector<Image>& s) {
    // Both halves of every picture: rest, charged, the burst and the kick.
    Stance st;
    st.rest = {{0, -20.5f, -12}, 0, Deg(-2), 0};
    st.kickMove = {0, 0.4f, -6};
    st.kickPitch = Deg(3);
    st.rightElbow = {7, -30, -10};
    st.leftElbow = {-7, -30, -10};
    st.eyeRow = kNovaRow;
    st.flash = NovaBurst;
    Frame rest, charged, burst, kick;
    rest.pose.glow = 0.4f;
    charged.kick = 0.1f, charged.flash = 0.45f, charged.pose.glow = 1;
    burst.kick = 0.6f, burst.flash = 1.4f, burst.pose.glow = 1;
    kick.kick = 1, kick.pose.glow = 0.2f;
    const Frame frames[4] = {rest, charged, burst, kick};
    for (int f = 0; f < 4; ++f) {
      const Image strip = Strip(st, Novacannon, frames[f]);
      s[1167 + 2 * f] = Cut(strip, f == 0 ? -84 : -64);
      s[1168 + 2 * f] = Cut(strip, f == 0 ? 44 : 64);
    }
  });
}
