// The walking monsters: one jointed figure, dressed and proportioned per kind, posed for every
// frame of their state tables (walk cycle, pain, attack, death fall, gibs, corpse).
#include <algorithm>

#include "content/sprites_art.h"

namespace {

// Selects the branch of BuildFigure that models the head. Imp and Horned also give the hands
// claws.
enum class HeadKind { Zombie, Helmet, Bald, Imp, Horned, Skull, Mech, Hood, Fat };
// Rifle, Shotgun and Chaingun are separate models held in the right hand. ArmCannons replaces both
// forearms, RocketArm only the right one, and Pods puts launchers on the shoulders.
enum class Gun { None, Rifle, Shotgun, Chaingun, ArmCannons, RocketArm, Pods };

// What stays the same about a monster in all its frames. Most body measures are fractions of
// height; bulk widens hips, shoulders and depth, and limb thickens arms and legs.
struct Look {
  float height = 56;
  // The belly is a radius in model units, not a factor of height; 0 leaves it out.
  float bulk = 1, limb = 1, belly = 0;
  Material skin, shirt, sleeve, pants, boots, hair, eyes, metal, horn;
  HeadKind head = HeadKind::Zombie;
  Gun gun = Gun::None;
  bool hooves = false, spikes = false, robe = false, skeletal = false, tail = false, metalLeg = false;
  bool harness = false;
  Rgb fire{1.0f, 0.6f, 0.15f};  // colour of fire held in the hand or shot from the gun
};

// What changes from frame to frame. Joint angles are in radians and swing forward when positive,
// with 0 hanging straight down. The knee bends the shin back, the elbow lifts the forearm, and the
// ab values spread the arms sideways, with negative ones reaching across the body.
struct Pose {
  float hipL = 0, hipR = 0, kneeL = 0.08f, kneeR = 0.08f;
  float shL = 0.05f, shR = 0.05f, elL = 0.25f, elR = 0.25f, abL = 0.12f, abR = 0.12f;
  float lean = 0, headPitch = 0, headTurn = 0;
  float gunPitch = 0;
  float gunYaw = 0;    // turns the gun across the body (positive to the figure's left)
  float flash = 0;     // muzzle flash size (0 none)
  float handFire = 0;  // fireball held in the right hand (radius factor)
  float bothHandsFire = 0;
  float robeSway = 0;
};

// Pitch 0 points down, a quarter turn forward, a half turn up. The sideways part is added before
// normalising, so it is a slope and not an angle.
Vec3 LimbDir(float pitch, float side) { return Normalize({side, -std::cos(pitch), std::sin(pitch)}); }

const Material kBlood = Mat(C8(120, 10, 12), 0.35f, 0.3f);
const Material kDarkBlood = Mat(C8(80, 6, 8), 0.3f, 0.2f);
const Material kSocket = Mat(C8(20, 12, 10));
const Material kTeeth = Mat(C8(225, 215, 180));
const Material kFlashCore = Glow(C8(255, 250, 210));

void MuzzleFlash(Model& m, Vec3 at, Vec3 dir, float size, Rgb fire) {
  // The quarter turn about x lays the ellipsoid's short z axis along dir, making a disc that faces
  // the way the gun points.
  m.Ellipsoid(at + dir * (size * 0.6f), {size * 1.4f, size * 1.4f, size * 0.8f}, Glow(fire),
              AlignY(dir) * RotX(Deg(90)));
  m.Sphere(at + dir * (size * 1.5f), size * 0.8f, kFlashCore);
  for (int k = 0; k < 4; ++k) {
    const float a = Deg(45 + 90 * k);
    const Mat3 frame = AlignY(dir);
    // The two cross axes of the aligned frame span the plane across the barrel, so the four
    // tongues form an X around it whatever the direction.
    const Vec3 side = frame.c[0] * std::cos(a) + frame.c[2] * std::sin(a);
    m.Cone(at + dir * size, at + dir * size + side * (size * 2.2f), size * 0.5f, 0.2f, Glow(fire));
  }
}

// Builds the gun in its own frame (grip at the origin, barrel along +z, up +y) and returns the
// muzzle point in that frame.
Vec3 BuildGun(Model& m, Gun gun, const Look& look) {
  // Each returned muzzle point lies half a unit past the end of the barrel, for example 15.5 for a
  // barrel ending at 15, so the flash starts in front of the metal.
  const Material dark = Metal(C8(55, 55, 60));
  const Material wood = Mat(C8(105, 65, 35), 0.25f);
  switch (gun) {
    case Gun::Rifle:
      m.Box({0, 1.2f, 3}, {1.1f, 1.5f, 5}, dark);
      m.Cylinder({0, 1.8f, 7}, {0, 1.8f, 15}, 0.7f, dark);
      m.Box({0, 0.4f, -3.5f}, {0.9f, 1.7f, 3}, wood);
      m.Box({0, -1.6f, 4}, {0.7f, 1.8f, 1}, dark);
      return {0, 1.8f, 15.5f};
    case Gun::Shotgun:
      m.Box({0, 1.2f, 2}, {1.4f, 1.8f, 4.5f}, dark);
      m.Cylinder({0, 2.2f, 5}, {0, 2.2f, 17}, 1.0f, dark);
      m.Box({0, 0.6f, 10}, {1.3f, 1.1f, 3}, wood);
      m.Box({0, 0.2f, -3.5f}, {1.2f, 2.2f, 3.5f}, wood);
      return {0, 2.2f, 17.5f};
    case Gun::Chaingun: {
      m.Box({0, 1, 3}, {3.2f, 3.2f, 6}, dark);
      m.Cylinder({0, 1, 8}, {0, 1, 10}, 3.2f, look.metal);
      // Six barrels 60 degrees apart on a circle of radius 1.9 around the centre line at y = 1,
      // with a ring near the front holding them.
      for (int k = 0; k < 6; ++k) {
        const float a = Deg(60.0f * k);
        const Vec3 off{std::cos(a) * 1.9f, 1 + std::sin(a) * 1.9f, 0};
        m.Cylinder(off + Vec3{0, 0, 9}, off + Vec3{0, 0, 22}, 0.75f, dark);
      }
      m.Cylinder({0, 1, 19}, {0, 1, 20.5f}, 3.0f, look.metal);
      m.Box({0, 5, 2}, {0.8f, 1.6f, 3}, dark);
      return {0, 1, 22.5f};
    }
    // Weapons that are part of the body add nothing here; BuildFigure makes them itself.
    default:
      return {};
  }
}

// Positions and directions in the figure's own frame, with the pelvis at the origin and before the
// model's placement is applied.
struct Joints {
  Vec3 handL, handR, wristDirL, wristDirR, head, chest;
  Mat3 headFrame;
};

// Builds the figure standing on the floor (lowest foot at y = 0) into m through its placement.
Joints BuildFigure(Model& m, const Look& L, const Pose& P) {
  // All parts are laid out around the pelvis at the origin. The legs are solved first because
  // their bend decides how high the pelvis stands, then come body, arms, weapons and head, which
  // follow the lean.
  const float H = L.height;
  const float thighLen = 0.245f * H, shinLen = 0.235f * H, torso = 0.30f * H, headR = 0.075f * H;
  const float hipW = 0.07f * H * L.bulk, shW = 0.125f * H * L.bulk;
  const float r = 0.036f * H * L.limb * (L.skeletal ? 0.72f : 1.0f);
  const float depth = 0.085f * H * L.bulk * (L.skeletal ? 0.7f : 1.0f);
  const Mat3 lean = RotX(P.lean);

  // Legs first, to find how high the pelvis stands.
  struct Leg {
    Vec3 hip, knee, ankle;
    Vec3 shinDir;
  } legs[2];
  float lowest = 0;
  for (int s = 0; s < 2; ++s) {
    const float side = s == 0 ? -1.0f : 1.0f;
    // Index 0 is the left side, at negative x.
    const float hip = s == 0 ? P.hipL : P.hipR, knee = s == 0 ? P.kneeL : P.kneeR;
    Leg& g = legs[s];
    g.hip = {side * hipW, 0, 0};
    g.knee = g.hip + LimbDir(hip, side * 0.06f) * thighLen;
    // The knee angle is taken off the hip angle, so a bent knee always trails: hip 0.42 with knee
    // 0.85 puts the shin at -0.43, pointing backwards.
    g.shinDir = LimbDir(hip - knee, side * 0.03f);
    g.ankle = g.knee + g.shinDir * shinLen;
    // The lower ankle carries the figure. With a height of 56 and nearly straight legs it lies
    // about 27 units below the hips.
    lowest = std::min(lowest, g.ankle.y);
  }
  const float footH = r * 0.9f;
  const Xform outer = m.place;
  // Lifts everything that follows so that the lower ankle stands footH above the floor. Nesting it
  // inside the caller's placement lets FallFrame tip the complete figure over.
  m.place = outer * Xform{Mat3{}, {0, -lowest + footH, 0}};

  for (const Leg& g : legs) {
    // A robe hides the legs, so none are drawn, but their angles have already set the height of
    // the pelvis.
    if (L.robe) break;
    // Positive x is the right leg, and only its thigh takes the metal.
    const Material& legMat = L.metalLeg && g.hip.x > 0 ? L.metal : L.pants;
    m.Cone(g.hip, g.knee, r * 1.35f, r * 1.05f, legMat);
    m.Cone(g.knee, g.ankle, r * 1.05f, r * 0.8f, L.hooves ? L.pants : L.boots);
    if (L.hooves) {
      m.Cone(g.ankle, g.ankle + Vec3{0, -footH, r * 0.6f}, r * 0.75f, r * 0.9f, Mat(C8(40, 30, 25)));
    } else {
      m.Box(g.ankle + Vec3{0, -footH * 0.35f, r * 1.2f}, {r * 0.85f, footH * 0.7f, r * 1.8f}, L.boots);
    }
  }

  // Body.
  const Vec3 spine = lean * Vec3{0, 1, 0};
  const Vec3 fwd = lean * Vec3{0, 0, 1};
  if (L.robe) {
    const Vec3 hemShift{P.robeSway * H * 0.06f, 0, 0};
    // The floor lies at -(-lowest + footH) in the pelvis frame, so the middle of the hem hangs H *
    // 0.05 above it, shifted sideways by the sway.
    m.Cone(spine * (torso * 0.5f), Vec3{0, -(-lowest + footH) + H * 0.05f, 0} + hemShift, shW * 0.7f,
           shW * 1.5f, L.pants);
  }
  if (L.skeletal) {
    m.Ellipsoid({0, 0, 0}, {hipW * 1.5f, r * 2.2f, depth}, L.skin);
    // The backbone sits half a body depth behind the centre, leaving room for the rib cage in
    // front.
    m.Cone({0, 0, -depth * 0.5f}, spine * torso + fwd * (-depth * 0.5f), r * 0.9f, r * 0.9f, L.skin);
    for (int k = 0; k < 5; ++k) {
      // Five flat ribs at 0.42 to 0.86 of the torso length, widening upwards from 0.65 to 0.85 of
      // the shoulder width.
      const float y = torso * (0.42f + 0.11f * k);
      const float w = shW * (0.65f + 0.05f * k);
      m.Ellipsoid(spine * y, {w, r * 0.55f, depth * 1.1f}, L.skin, lean);
    }
    m.Ellipsoid(spine * (torso * 0.74f) + fwd * (depth * 0.45f), {shW * 0.85f, torso * 0.3f, depth * 0.7f},
                L.shirt, lean);
    m.Ellipsoid(spine * (torso * 0.1f), {hipW * 1.8f, torso * 0.12f, depth * 1.05f}, L.shirt, lean);
  } else {
    // Pelvis, waist and chest are three overlapping ellipsoids, which keeps the body closed when
    // the lean tilts the upper two.
    m.Ellipsoid({0, 0, 0}, {hipW * 1.7f, r * 2.4f, depth * 0.95f}, L.pants);
    m.Ellipsoid(spine * (torso * 0.3f), {hipW * 1.55f, torso * 0.34f, depth * 0.9f}, L.shirt, lean);
    m.Ellipsoid(spine * (torso * 0.66f), {shW * 0.98f, torso * 0.42f, depth}, L.shirt, lean);
    if (L.belly > 0) {
      const Vec3 belly = spine * (torso * 0.3f) + fwd * (depth * 0.45f);
      m.Sphere(belly, L.belly, L.skin);
      // Lies inside the belly branch, so a harness appears only on a figure with a belly. Each
      // strap starts at one shoulder and ends on the other side, so the two cross.
      if (L.harness) {
        // Straps over the shoulders and a belt around the belly.
        for (float s : {-1.0f, 1.0f})
          m.Capsule(spine * (torso * 0.95f) + lean * Vec3{s * shW * 0.5f, 0, depth * 0.6f},
                    belly + lean * Vec3{-s * L.belly * 0.4f, -L.belly * 0.2f, L.belly * 0.85f}, r * 0.5f,
                    L.boots);
        m.Ellipsoid(belly - spine * (L.belly * 0.45f), {L.belly * 0.95f, r * 0.6f, L.belly * 0.95f}, L.boots,
                    lean);
      }
    }
  }

  // Arms.
  Joints j;
  for (int s = 0; s < 2; ++s) {
    const float side = s == 0 ? -1.0f : 1.0f;
    const float sh = s == 0 ? P.shL : P.shR, el = s == 0 ? P.elL : P.elR, ab = s == 0 ? P.abL : P.abR;
    const Vec3 shoulder = spine * (torso * 0.92f) + lean * Vec3{side * shW, 0, 0};
    // The lean is applied to the arm directions as well, so the arms tilt with the chest and their
    // angles are relative to it.
    const Vec3 upperDir = lean * LimbDir(sh, side * ab);
    const Vec3 elbow = shoulder + upperDir * (0.17f * H);
    // The forearm adds the elbow to the shoulder angle and keeps half the sideways spread, which
    // brings the hands inwards.
    const Vec3 lowerDir = lean * LimbDir(sh + el, side * ab * 0.5f);
    const Vec3 wrist = elbow + lowerDir * (0.16f * H);
    m.Sphere(shoulder, r * 1.5f, L.skeletal ? L.shirt : L.sleeve);
    m.Cone(shoulder, elbow, r * 1.2f, r * 0.95f, L.sleeve);
    // Index 1 is the right arm, the only one RocketArm replaces.
    const bool cannon = L.gun == Gun::ArmCannons || (L.gun == Gun::RocketArm && s == 1);
    if (cannon) {
      const float cr = L.gun == Gun::RocketArm ? r * 1.3f : r * 1.5f;
      m.Cylinder(elbow - lowerDir * (r * 0.5f), wrist + lowerDir * (r * 3.5f), cr, L.metal);
      m.Cylinder(wrist + lowerDir * (r * 3.4f), wrist + lowerDir * (r * 4.0f), cr * 1.15f,
                 Metal(C8(70, 70, 75)));
      m.Cylinder(wrist + lowerDir * (r * 3.9f), wrist + lowerDir * (r * 4.05f), cr * 0.7f, kSocket);
      // Runs once per cannon, so a figure with two arm cannons fires both at the same time.
      if (P.flash > 0) MuzzleFlash(m, wrist + lowerDir * (r * 4.1f), lowerDir, P.flash * r * 1.6f, L.fire);
    } else {
      m.Cone(elbow, wrist, r * 0.95f, r * 0.75f, L.skin);
      m.Sphere(wrist + lowerDir * (r * 0.7f), r * 0.95f, L.skin);
      // Three claws fan out from each hand. Skeletal figures get them whatever their head.
      if (L.head == HeadKind::Imp || L.head == HeadKind::Horned || L.skeletal)
        for (int c = -1; c <= 1; ++c)
          m.Cone(wrist + lowerDir * (r * 1.2f),
                 wrist + lowerDir * (r * 2.6f) + lean * Vec3{c * r * 0.6f, 0, r * 0.5f}, r * 0.3f, r * 0.08f,
                 L.horn);
    }
    (s == 0 ? j.handL : j.handR) = wrist + lowerDir * (r * 0.7f);
    (s == 0 ? j.wristDirL : j.wristDirR) = lowerDir;
    if (L.spikes)
      m.Cone(shoulder + Vec3{0, r, 0}, shoulder + Vec3{side * r * 1.5f, r * 3.5f, -r}, r * 0.7f, r * 0.1f,
             L.horn);
  }
  if (P.handFire > 0) {
    // The ball moves away from the hand as it grows, so a larger one does not swallow the arm.
    const Vec3 at = j.handR + j.wristDirR * (r * 1.8f * P.handFire);
    m.Sphere(at, r * 2.2f * P.handFire, Glow(L.fire));
    m.Sphere(at + Vec3{0, 0, r * 0.8f * P.handFire}, r * 1.3f * P.handFire, kFlashCore);
  }
  if (P.bothHandsFire > 0) {
    for (Vec3 hand : {j.handL, j.handR}) {
      // Each flame rises straight up from its hand, whatever the direction of the arm.
      const Vec3 at = hand + Vec3{0, r * 2.0f * P.bothHandsFire, 0};
      m.Cone(hand, at + Vec3{0, r * 3 * P.bothHandsFire, 0}, r * 1.8f * P.bothHandsFire, r * 0.2f,
             Glow(L.fire));
      m.Sphere(at, r * 1.1f * P.bothHandsFire, kFlashCore);
    }
  }

  // Guns held in the right hand.
  if (L.gun == Gun::Rifle || L.gun == Gun::Shotgun || L.gun == Gun::Chaingun) {
    // Positive gunPitch raises the muzzle, and gunYaw turns it to the figure's left. Both are
    // applied inside the lean, so the gun follows the upper body.
    const Mat3 aim = lean * RotY(-P.gunYaw) * RotX(-P.gunPitch);
    // The gun is built in a model of its own, in the gun's frame, and Append then carries it
    // through both the grip and the figure's placement.
    Model gun;
    const Vec3 muzzle = BuildGun(gun, L.gun, L);
    // Only the right hand is tied to the gun. The left hand gets where the pose angles put it, so
    // the gun poses have to bring it to the barrel.
    const Xform at{aim, j.handR + Vec3{-r * 0.5f, 0, 0}};
    m.Append(gun, at);
    // The muzzle point goes through the same transform as the gun, so the flash stays at the
    // barrel for every aim.
    if (P.flash > 0) MuzzleFlash(m, at(muzzle), aim * Vec3{0, 0, 1}, P.flash * 2.6f, L.fire);
  }
  if (L.gun == Gun::Pods) {
    // One launcher above each shoulder, facing the way the chest faces. A flash fires from both.
    for (int s = 0; s < 2; ++s) {
      const float side = s == 0 ? -1.0f : 1.0f;
      const Vec3 base = spine * (torso * 1.02f) + lean * Vec3{side * shW * 0.8f, r * 2.5f, -depth * 0.3f};
      m.Box(base, {r * 2.6f, r * 2.6f, r * 3.4f}, L.metal, lean);
      const Vec3 mouth = base + fwd * (r * 3.6f);
      m.Cylinder(base, mouth, r * 1.3f, Metal(C8(70, 60, 55)));
      m.Cylinder(mouth - fwd * (r * 0.3f), mouth + fwd * (r * 0.05f), r * 0.9f, kSocket);
      if (P.flash > 0) MuzzleFlash(m, mouth, fwd, P.flash * r * 1.8f, L.fire);
    }
  }

  // Head.
  const Mat3 hf = lean * RotY(P.headTurn) * RotX(P.headPitch);
  const Vec3 neckBase = spine * (torso * 0.95f);
  // The fat head sits farther forward, over the front of the body.
  const Vec3 c =
      spine * (torso + 0.04f * H + headR * 0.85f) + fwd * (L.head == HeadKind::Fat ? depth * 0.3f : 0);
  const Vec3 f = hf * Vec3{0, 0, 1}, u = hf * Vec3{0, 1, 0}, rt = hf * Vec3{1, 0, 0};
  j.head = c;
  j.headFrame = hf;
  j.chest = spine * (torso * 0.66f);
  const float hr = headR;
  m.Cone(neckBase, c, r * 1.1f, r * 0.9f, L.skeletal ? L.skin : L.skin);
  // Each eye is a dark ball with a smaller bright one set into it. The bright one is moved forward
  // by 0.9 of its size and so reaches 1.9, past the socket's 1.5, and stays visible.
  auto eyes = [&](float spread, float up, float size) {
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 e = c + f * (hr * 0.78f) + u * (hr * up) + rt * (s * hr * spread);
      m.Sphere(e, hr * size * 1.5f, kSocket);
      m.Sphere(e + f * (hr * size * 0.9f), hr * size, L.eyes);
    }
  };
  switch (L.head) {
    // Three heads share skull, jaw, mouth and eyes. Zombie adds hair, Helmet a dome with a brim,
    // and Bald nothing.
    case HeadKind::Zombie:
    case HeadKind::Helmet:
    case HeadKind::Bald:
      m.Ellipsoid(c, {hr * 0.85f, hr, hr * 0.92f}, L.skin, hf);
      m.Ellipsoid(c + f * (hr * 0.55f) - u * (hr * 0.55f), {hr * 0.55f, hr * 0.35f, hr * 0.45f}, L.skin, hf);
      m.Ellipsoid(c + f * (hr * 0.86f) - u * (hr * 0.5f), {hr * 0.35f, hr * 0.1f, hr * 0.12f}, kSocket, hf);
      eyes(0.36f, 0.12f, 0.14f);
      if (L.head == HeadKind::Zombie)
        m.Ellipsoid(c + u * (hr * 0.3f) - f * (hr * 0.15f), {hr * 0.92f, hr * 0.72f, hr * 0.95f}, L.hair, hf);
      if (L.head == HeadKind::Helmet) {
        m.Ellipsoid(c + u * (hr * 0.35f) - f * (hr * 0.05f), {hr * 1.05f, hr * 0.78f, hr * 1.08f}, L.metal,
                    hf);
        m.Ellipsoid(c + u * (hr * 0.12f) + f * (hr * 0.1f), {hr * 1.12f, hr * 0.16f, hr * 1.12f}, L.metal,
                    hf);
      }
      break;
    case HeadKind::Imp:
      m.Ellipsoid(c, {hr * 0.9f, hr * 0.95f, hr}, L.skin, hf);
      m.Ellipsoid(c + f * (hr * 0.6f) + u * (hr * 0.3f), {hr * 0.8f, hr * 0.22f, hr * 0.4f}, L.pants, hf);
      m.Ellipsoid(c + f * (hr * 0.75f) - u * (hr * 0.45f), {hr * 0.5f, hr * 0.2f, hr * 0.3f}, kSocket, hf);
      for (float s : {-1.0f, 1.0f})
        for (int k = 0; k < 2; ++k)
          m.Cone(c + f * (hr * 0.95f) - u * (hr * 0.4f) + rt * (s * hr * (0.15f + 0.2f * k)),
                 c + f * (hr * 0.95f) - u * (hr * 0.62f) + rt * (s * hr * (0.15f + 0.2f * k)), hr * 0.07f,
                 hr * 0.02f, kTeeth);
      eyes(0.38f, 0.12f, 0.16f);
      // Six spikes from -70 to 70 degrees in steps of 28, fanned over the top of the head and
      // swept backwards.
      for (int k = 0; k < 6; ++k) {
        const float a = Deg(-70 + 28 * k);
        const Vec3 base =
            c + u * (hr * 0.7f * std::cos(a)) - f * (hr * 0.4f) + rt * (hr * 0.75f * std::sin(a));
        const Vec3 out = Normalize(u * std::cos(a) + rt * std::sin(a) - f * 0.6f);
        m.Cone(base, base + out * (hr * 1.0f), hr * 0.22f, hr * 0.03f, L.horn);
      }
      break;
    case HeadKind::Horned:
    case HeadKind::Mech: {
      // Mech has a single glowing bar in place of two eyes. The horns below the branch are shared
      // with Horned.
      if (L.head == HeadKind::Mech) {
        m.Ellipsoid(c, {hr * 0.9f, hr * 0.9f, hr * 0.95f}, L.skin, hf);
        m.Ellipsoid(c + f * (hr * 0.25f) + u * (hr * 0.15f), {hr * 0.95f, hr * 0.55f, hr * 0.85f}, L.metal,
                    hf);
        m.Box(c + f * (hr * 0.92f) + u * (hr * 0.12f), {hr * 0.6f, hr * 0.12f, hr * 0.1f}, L.eyes, hf);
        m.Ellipsoid(c + f * (hr * 0.7f) - u * (hr * 0.5f), {hr * 0.45f, hr * 0.18f, hr * 0.25f}, kSocket, hf);
      } else {
        m.Ellipsoid(c, {hr * 0.88f, hr * 1.0f, hr * 0.95f}, L.skin, hf);
        m.Ellipsoid(c + f * (hr * 0.62f) - u * (hr * 0.45f), {hr * 0.6f, hr * 0.4f, hr * 0.45f}, L.skin, hf);
        m.Ellipsoid(c + f * (hr * 0.92f) - u * (hr * 0.55f), {hr * 0.4f, hr * 0.12f, hr * 0.12f}, kSocket,
                    hf);
        m.Ellipsoid(c + f * (hr * 0.62f) + u * (hr * 0.32f), {hr * 0.85f, hr * 0.18f, hr * 0.35f}, L.skin,
                    hf);
        eyes(0.36f, 0.12f, 0.15f);
      }
      for (float s : {-1.0f, 1.0f}) {
        // Each horn is a chain of three cones going outwards, then up, then forward and slightly
        // inwards. Every cone starts with the radius the one before ended with, so the joints are
        // smooth.
        const Vec3 p0 = c + u * (hr * 0.55f) + rt * (s * hr * 0.55f);
        const Vec3 p1 = p0 + (rt * (s * 0.8f) + u * 0.35f) * (hr * 1.1f);
        const Vec3 p2 = p1 + (rt * (s * 0.25f) + u * 0.9f + f * 0.25f) * (hr * 1.1f);
        const Vec3 p3 = p2 + (rt * (s * -0.2f) + u * 0.5f + f * 0.5f) * (hr * 0.8f);
        m.Cone(p0, p1, hr * 0.34f, hr * 0.25f, L.horn);
        m.Cone(p1, p2, hr * 0.25f, hr * 0.14f, L.horn);
        m.Cone(p2, p3, hr * 0.14f, hr * 0.03f, L.horn);
      }
      break;
    }
    case HeadKind::Skull:
      m.Ellipsoid(c + u * (hr * 0.1f), {hr * 0.85f, hr * 0.9f, hr * 0.95f}, L.skin, hf);
      m.Ellipsoid(c + f * (hr * 0.45f) - u * (hr * 0.55f), {hr * 0.6f, hr * 0.32f, hr * 0.5f}, L.skin, hf);
      m.Box(c + f * (hr * 0.9f) - u * (hr * 0.48f), {hr * 0.45f, hr * 0.12f, hr * 0.08f}, kTeeth, hf);
      m.Ellipsoid(c + f * (hr * 0.85f) - u * (hr * 0.15f), {hr * 0.1f, hr * 0.15f, hr * 0.1f}, kSocket, hf);
      eyes(0.34f, 0.18f, 0.17f);
      break;
    case HeadKind::Hood: {
      m.Ellipsoid(c + u * (hr * 0.15f) - f * (hr * 0.15f), {hr * 1.25f, hr * 1.3f, hr * 1.3f}, L.shirt, hf);
      m.Ellipsoid(c + f * (hr * 0.35f), {hr * 0.75f, hr * 0.9f, hr * 0.8f}, L.skin, hf);
      m.Ellipsoid(c + f * (hr * 0.9f) - u * (hr * 0.45f), {hr * 0.4f, hr * 0.12f, hr * 0.1f}, kTeeth, hf);
      for (float s : {-1.0f, 1.0f}) {
        // The face stands farther forward in its hood than other faces do, so the eyes are placed
        // here and not by the shared helper.
        const Vec3 e = c + f * (hr * 1.0f) + u * (hr * 0.1f) + rt * (s * hr * 0.3f);
        m.Sphere(e, hr * 0.22f, kSocket);
        m.Sphere(e + f * (hr * 0.15f), hr * 0.14f, L.eyes);
      }
      for (int k = 0; k < 5; ++k) {
        const float a = Deg(-60 + 30 * k);
        const Vec3 base =
            c + u * (hr * 1.2f) + rt * (hr * 0.9f * std::sin(a)) + f * (hr * 0.3f * std::cos(a));
        // Flames at even k are taller than those at odd k, which gives the crown a jagged outline.
        const float tall = (k % 2 ? 1.3f : 1.9f) * hr;
        m.Cone(base, base + u * tall + rt * (hr * 0.2f * std::sin(a)), hr * 0.3f, hr * 0.04f, Glow(L.fire));
      }
      m.Ellipsoid(c + u * (hr * 1.2f), {hr * 1.05f, hr * 0.18f, hr * 0.8f}, L.metal, hf);
      break;
    }
    case HeadKind::Fat:
      m.Ellipsoid(c, {hr * 1.1f, hr * 0.9f, hr}, L.skin, hf);
      m.Ellipsoid(c + f * (hr * 0.75f) - u * (hr * 0.3f), {hr * 0.6f, hr * 0.28f, hr * 0.35f}, kSocket, hf);
      // Five teeth hang in a row from the upper edge of the wide mouth.
      for (int k = -2; k <= 2; ++k)
        m.Cone(c + f * (hr * 1.0f) - u * (hr * 0.12f) + rt * (k * hr * 0.18f),
               c + f * (hr * 1.0f) - u * (hr * 0.32f) + rt * (k * hr * 0.18f), hr * 0.07f, hr * 0.02f,
               kTeeth);
      eyes(0.4f, 0.28f, 0.13f);
      break;
  }
  if (L.tail) {
    Vec3 p = {0, 0, -depth * 0.8f};
    float rad = r * 0.9f;
    for (int k = 0; k < 4; ++k) {
      // The drop per segment shrinks from 0.05 H through 0.03 H and 0.01 H to a rise of 0.01 H, so
      // the tail curls up at its tip. The next segment starts with the radius this one ends with.
      const Vec3 q = p + Vec3{0, -0.05f * H + k * 0.02f * H, -0.08f * H};
      m.Cone(p, q, rad, rad * 0.7f, L.pants);
      p = q;
      rad *= 0.7f;
    }
  }
  // Gives the caller its own placement back; without this, parts added afterwards would be lifted
  // by the pelvis height.
  m.place = outer;
  return j;
}

// Starts from a model without any placement, so the figure stands upright at the origin.
Model Figure(const Look& L, const Pose& P) {
  Model m;
  BuildFigure(m, L, P);
  return m;
}

// Tells the guns that hang on the right hand from those built into the body. The pose functions
// use it to decide whether the arms must follow a gun.
bool HoldsGun(const Look& L) {
  return L.gun == Gun::Rifle || L.gun == Gun::Shotgun || L.gun == Gun::Chaingun;
}

// Where the arms rest while walking: gun carriers hold the gun forward at the hip.
void ArmsForGun(const Look& L, Pose& p) {
  if (HoldsGun(L)) {
    // The negative left spread takes the left hand across the body towards the gun, which is
    // itself turned to the left by gunYaw.
    p.shR = 0.45f, p.elR = 0.95f, p.abR = 0.05f;
    p.shL = 0.75f, p.elL = 0.75f, p.abL = -0.35f;
    p.gunPitch = 0.45f;
    p.gunYaw = 0.6f;
  } else if (L.gun == Gun::ArmCannons) {
    p.shR = p.shL = 0.35f;
    p.elR = p.elL = 0.9f;
    p.abL = p.abR = 0.35f;
  }
}

Pose WalkPose(const Look& L, int frame, int frames) {
  // One full cycle over all frames, so the last leads back into the first. With four frames s is
  // 1, 0, -1, 0 and lift is 0, 1, 0, -1: the left leg is in front in frame 0, the left knee bent
  // to 0.85 in frame 1, and the right side mirrors this in frames 2 and 3.
  const float phase = 2 * kPi * frame / frames;
  const float s = std::cos(phase), lift = std::sin(phase);
  Pose p;
  p.hipL = 0.42f * s;
  p.hipR = -0.42f * s;
  p.kneeL = 0.1f + 0.75f * std::max(0.0f, lift);
  p.kneeR = 0.1f + 0.75f * std::max(0.0f, -lift);
  // The arms swing against the leg on the same side.
  p.shL = -0.4f * s;
  p.shR = 0.4f * s;
  p.elL = p.elR = 0.35f;
  p.lean = 0.06f;
  p.robeSway = s;
  // Must come after the swing, since it replaces the arm angles for hand-held guns and arm
  // cannons.
  ArmsForGun(L, p);
  // The heavy right arm is held still while the left one keeps swinging.
  if (L.gun == Gun::RocketArm) p.shR = 0.5f, p.elR = 0.7f;
  return p;
}

Pose PainPose(const Look& L) {
  Pose p;
  // A negative lean and head pitch throw the body and face back, and the large spreads fling the
  // arms out.
  p.lean = -0.3f;
  p.headPitch = -0.4f;
  p.kneeL = 0.35f, p.kneeR = 0.15f, p.hipL = 0.2f;
  p.shL = 0.9f, p.abL = 0.7f, p.elL = 0.5f;
  p.shR = 0.9f, p.abR = 0.7f, p.elR = 0.5f;
  // Gun carriers keep the right arm closer in, so the gun stays in front of them.
  if (HoldsGun(L)) p.shR = 0.6f, p.elR = 0.6f, p.abR = 0.2f, p.gunPitch = 0.6f;
  return p;
}

Pose AimPose(const Look& L, float flash) {
  Pose p;
  p.hipL = 0.25f, p.hipR = -0.2f, p.kneeL = 0.2f;
  // The caller sets the flash size; 0 gives the aiming frame without a shot.
  p.flash = flash;
  if (HoldsGun(L)) {
    // Both arms come up, with the left one crossing over to support the barrel, which points level
    // apart from the slight lean.
    p.shR = 1.05f, p.elR = 0.45f, p.abR = -0.05f;
    p.shL = 1.25f, p.elL = 0.3f, p.abL = -0.45f;
    p.gunPitch = 0.0f;
    p.lean = 0.05f;
    // The chaingun is fired from lower down; only the right arm and the gun pitch differ from the
    // other guns.
    if (L.gun == Gun::Chaingun) p.shR = 0.7f, p.elR = 0.8f, p.gunPitch = 0.1f;
  } else if (L.gun == Gun::ArmCannons) {
    p.shL = p.shR = 1.1f;
    p.elL = p.elR = 0.35f;
    p.abL = p.abR = 0.2f;
  } else if (L.gun == Gun::RocketArm) {
    // Stretches the right arm, which is the launcher, almost straight forward.
    p.shR = 1.35f, p.elR = 0.2f, p.abR = 0.0f;
    p.shL = 0.3f, p.abL = 0.3f;
  } else if (L.gun == Gun::Pods) {
    // The shoulders do the shooting, so the arms are merely spread and the chest tips forward with
    // the launchers.
    p.shL = p.shR = 0.6f, p.abL = p.abR = 0.35f, p.elL = p.elR = 0.8f;
    p.lean = 0.1f;
  }
  return p;
}

// A throw in three steps: wind up with fire gathering, throw, follow through.
Pose ThrowPose(int step) {
  Pose p;
  p.hipL = 0.3f, p.hipR = -0.15f, p.kneeL = 0.25f;
  if (step == 0) {
    // The shoulder angle of 2.6 lifts the hand above the head, with a smaller ball that grows from
    // 0.8 to 1.25 in the next step.
    p.shR = 2.6f, p.elR = 0.6f, p.abR = 0.3f, p.lean = -0.12f, p.handFire = 0.8f;
    p.shL = 0.7f, p.abL = 0.4f;
  } else if (step == 1) {
    p.shR = 1.5f, p.elR = 0.1f, p.abR = 0.1f, p.lean = 0.15f, p.handFire = 1.25f;
    p.shL = -0.3f, p.abL = 0.3f;
  } else {
    // The fire is left at 0 because the ball has gone. Any step other than 0 and 1 ends up here.
    p.shR = 0.6f, p.elR = 0.2f, p.abR = 0.0f, p.lean = 0.2f;
    p.shL = -0.4f, p.abL = 0.3f;
  }
  return p;
}

struct Bounds {
  // Starts inside out, so the first point replaces both corners. A model without primitives leaves
  // it that way.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};

// Measures the stored primitives, whose positions already include their placement. Cones and
// cylinders are bounded by the spheres at their ends.
Bounds ModelBounds(const Model& m) {
  Bounds b;
  auto grow = [&](Vec3 c, float r) {
    b.lo = {std::min(b.lo.x, c.x - r), std::min(b.lo.y, c.y - r), std::min(b.lo.z, c.z - r)};
    b.hi = {std::max(b.hi.x, c.x + r), std::max(b.hi.y, c.y + r), std::max(b.hi.z, c.z + r)};
  };
  for (const Prim& p : m.prims) {
    switch (p.shape) {
      case Shape::Ellipsoid:
      case Shape::Box: {
        const float r = std::max({p.size.x, p.size.y, p.size.z});
        // The vertical extent is what grounding needs; use the true extent along y.
        float ey = 0;
        for (int k = 0; k < 3; ++k) {
          const float s = (&p.size.x)[k] * p.axes.c[k].y;
          // A box sums the absolute parts of its axes along y, while an ellipsoid needs the root
          // of the summed squares, taken after the loop.
          ey += p.shape == Shape::Box ? std::fabs(s) : s * s;
        }
        if (p.shape == Shape::Ellipsoid) ey = std::sqrt(ey);
        // Boxes and ellipsoids enter depth by their centre only. The next lines widen x by the
        // largest size, which is generous, and y by the exact extent.
        grow({p.a.x, p.a.y, p.a.z}, 0);
        b.lo.x = std::min(b.lo.x, p.a.x - r), b.hi.x = std::max(b.hi.x, p.a.x + r);
        b.lo.y = std::min(b.lo.y, p.a.y - ey), b.hi.y = std::max(b.hi.y, p.a.y + ey);
        break;
      }
      case Shape::RoundCone:
        grow(p.a, p.ra);
        grow(p.b, p.rb);
        break;
      case Shape::Cylinder:
        grow(p.a, p.ra);
        grow(p.b, p.ra);
        break;
    }
  }
  return b;
}

// The figure falling over sideways: t = 0 standing, 1 lying on the floor.
Model FallFrame(const Look& L, float t, bool pool) {
  Pose p;
  // Zero when standing and when lying, 1 half-way down: the knees give in during the fall and are
  // nearly straight again at the end.
  const float buckle = std::sin(std::min(t, 1.0f) * kPi);
  p.kneeL = 0.1f + 0.9f * buckle;
  p.kneeR = 0.1f + 0.6f * buckle;
  p.hipL = 0.5f * buckle, p.hipR = 0.2f * buckle;
  p.lean = -0.35f * t;
  p.headPitch = -0.5f * t;
  p.shL = 0.5f + 2.0f * t, p.abL = 0.4f * (1 - t), p.elL = 0.4f;
  p.shR = 0.3f + 1.2f * t, p.abR = 0.3f * (1 - t), p.elR = 0.6f;
  if (HoldsGun(L)) p.gunPitch = -0.5f * t;
  // Slow at both ends and fast in the middle. It drives the tilt, the turn and the recentring
  // together.
  const float ease = t * t * (3 - 2 * t);
  Model m;
  // Tall figures fall turned away from the viewer, so the body lies across the grid diagonally.
  const float turn = (L.height > 100 ? Deg(55) : L.height > 70 ? Deg(40) : 0) * ease;
  // The tilt is applied first and lays the head towards +x, the left of the picture in a front
  // view. The turn then swings it away from the viewer: a 106 unit body at 55 degrees is only
  // about 61 wide.
  m.place = {RotY(turn) * RotZ(Deg(-90) * ease), {}};
  BuildFigure(m, L, p);
  // Cleared so that the pool added below lies flat on the floor and is not tipped over with the
  // body.
  m.place = {};
  // Taken before the pool is added, so only the body decides where the floor and the middle are.
  const Bounds b = ModelBounds(m);
  // Tall figures are kept centred all the way down so they stay inside the grid.
  m.Shift({-(b.lo.x + b.hi.x) * 0.5f * (L.height > 100 ? 1 : ease), -b.lo.y, 0});
  if (pool) {
    const float H = L.height;
    // Added after the shift, so it stays centred under the body.
    m.Ellipsoid({0, 0.2f, 0}, {H * 0.42f, 0.6f, H * 0.2f}, kDarkBlood);
    m.Ellipsoid({-H * 0.15f, 0.3f, H * 0.05f}, {H * 0.22f, 0.7f, H * 0.14f}, kBlood);
  }
  return m;
}

// An exploding body: flesh, bone and cloth pieces scattered from the chest, the legs standing a
// moment and then crumpling, everything coming to rest in a heap at the last frame.
Model GibFrame(const Look& L, int frame, int frames, uint32_t seed) {
  const float H = L.height;
  // Runs from 0 in the first frame to 1 in the last, so at least two frames are needed.
  const float t = static_cast<float>(frame) / (frames - 1);
  Model m;
  const Material flesh = Mat(C8(170, 60, 55), 0.4f, 0.3f);
  const Material bone = Mat(C8(230, 220, 195), 0.1f);
  // Standing legs early on, a pile of remains later.
  if (t < 0.45f) {
    Pose p;
    // The knees bend further with each frame, which lowers the pelvis until the legs are dropped
    // at 0.45.
    p.kneeL = p.kneeR = 0.1f + t * 1.5f;
    Model legs;
    Look stump = L;
    stump.height = H;
    BuildFigure(legs, stump, p);
    // Keep the primitives below the waist only.
    const float waist = H * 0.5f;
    // A cone or cylinder is kept only when both of its ends are below the waist, other shapes when
    // their centre is. Radii are not considered, so a kept part may still reach a little higher.
    for (const Prim& q : legs.prims)
      if (std::max(q.a.y, q.shape == Shape::RoundCone || q.shape == Shape::Cylinder ? q.b.y : q.a.y) < waist)
        m.prims.push_back(q);
    m.Sphere({0, H * 0.48f - t * 6, 0}, H * 0.09f, flesh);
  }
  // Every frame starts from the same seed and draws the same four numbers per piece, independent
  // of t. That is what makes piece k follow one path through the animation, so a draw that depends
  // on t would make the pieces jump.
  Lcg rng(seed);
  const int pieces = 22;
  for (int k = 0; k < pieces; ++k) {
    const float ang = rng.Range(0, 2 * kPi);
    const float speed = rng.Range(0.35f, 1.0f) * H * 0.9f;
    const float up = rng.Range(0.2f, 1.2f) * H * 0.9f;
    const float size = rng.Range(0.03f, 0.075f) * H;
    const int kind = k % 5;
    const float tt = t * 1.1f;
    // A throw with gravity starting at chest height. Even the strongest one, up = 1.08 H, would
    // reach 0.6 + 1.19 - 2.66 = -0.87 H at t = 1, so in the last frame all pieces rest on the
    // floor.
    Vec3 pos{std::cos(ang) * speed * tt * 0.6f, H * 0.6f + up * tt - H * 2.2f * tt * tt,
             std::sin(ang) * speed * tt * 0.3f};
    // Holds a landed piece just above the floor while it keeps sliding outwards.
    if (pos.y < size * 0.6f) pos.y = size * 0.6f;
    const float spin = ang + t * 6;
    // The kind cycles with k and not at random, so the mix is fixed: of 22 pieces, five are bones.
    const Material& mat = kind == 0   ? bone
                          : kind == 1 ? L.shirt
                          : kind == 2 ? L.skin
                          : kind == 3 ? flesh
                                      : kBlood;
    if (kind == 0)
      m.Capsule(pos - Vec3{std::cos(spin), std::sin(spin), 0} * size * 1.2f,
                pos + Vec3{std::cos(spin), std::sin(spin), 0} * size * 1.2f, size * 0.35f, bone);
    else
      m.Ellipsoid(pos, {size, size * 0.8f, size * 0.9f}, mat, RotZ(spin));
  }
  // Blood spray early, pooling late.
  if (t < 0.5f)
    for (int k = 0; k < 8; ++k) {
      // Eight drops on a ring that widens from 0.1 H while they shrink, with every second one
      // larger.
      const float a = Deg(45.0f * k + 10);
      const float d = H * (0.1f + 0.5f * t);
      m.Sphere({std::cos(a) * d, H * 0.6f + std::sin(a) * d * 0.8f, 2},
               H * (0.05f + 0.03f * (k % 2)) * (1 - t), kBlood);
    }
  // Starts at t = 0.3 and is full from 0.925 on. In a nine frame run it first shows in frame 3, at
  // 0.12 of its size, and is complete in the last.
  const float pool = std::clamp((t - 0.3f) * 1.6f, 0.0f, 1.0f);
  if (pool > 0) {
    m.Ellipsoid({0, 0.2f, 0}, {H * 0.45f * pool, 0.6f, H * 0.2f * pool}, kDarkBlood);
    m.Ellipsoid({H * 0.05f, 0.3f, H * 0.03f}, {H * 0.25f * pool, 0.7f, H * 0.13f * pool}, kBlood);
  }
  return m;
}

// Front attack pictures are seen from 18 degrees to the figure's left, which shows some of the
// length of a gun pointed forward.
constexpr float kAttackYaw = Deg(18);
// Looks down a little on falling bodies, as the flat blood pools would be almost edge-on at pitch
// 0.
constexpr float kDeathPitch = Deg(14);

// Renders a single picture, for sprites without rotations. The death pictures override the
// defaults and pass yaw 0 with kDeathPitch.
Image Front(const Model& m, float yaw = kAttackYaw, float pitch = 0) {
  return RenderModel(m, SpriteView(yaw, pitch));
}

// Standard jobs of a walking monster.
struct Kind {
  // The members are filled by position in AddMonsterJobs, so their order must not change without
  // changing those lists.
  Look look;
  int walk = -1, walkFrames = 4;
  int pain = -1;
  int death = -1, deathFrames = 0;
  int corpse = -1;  // a corpse number apart from the death run (0: last death frame is the corpse)
  int gibs = -1, gibFrames = 0;
  uint32_t seed = 1;
};

// Queues one job per walk frame and one for pain, which a negative number skips. Rotated frames
// take eight numbers each: walk 101 with four frames covers 101 to 132, and pain follows at 133.
// The jobs copy k because they run after the caller's local Kind may be gone.
void AddWalkAndPain(std::vector<SpriteJob>& jobs, const Kind& k) {
  for (int f = 0; f < k.walkFrames; ++f)
    jobs.push_back([k, f](std::vector<Image>& s) {
      RenderRotations(s, k.walk + 8 * f, Figure(k.look, WalkPose(k.look, f, k.walkFrames)));
    });
  if (k.pain >= 0)
    jobs.push_back(
        [k](std::vector<Image>& s) { RenderRotations(s, k.pain, Figure(k.look, PainPose(k.look))); });
}

// Queues a whole fall as one job of front views. With corpse 354 after four frames from 348 there
// are five steps, at t = 0.15, 0.3625, 0.575, 0.7875 and 1, written to 348 to 351 and 354. The
// caller must provide a vector that already holds these indices, since indexing does not grow it.
void AddFall(std::vector<SpriteJob>& jobs, const Look& look, int first, int frames, int corpse,
             float t0 = 0.15f) {
  const int total = frames + (corpse >= 0 ? 1 : 0);
  jobs.push_back([=](std::vector<Image>& s) {
    for (int f = 0; f < total; ++f) {
      // A single picture goes straight to the lying pose, which also avoids dividing by total - 1
      // = 0.
      const float t = total == 1 ? 1.0f : t0 + (1 - t0) * f / (total - 1);
      const int n = f < frames ? first + f : corpse;
      // The blood pool appears in the last two pictures, counting the corpse.
      s[n] = Front(FallFrame(look, t, f >= total - 2), 0, kDeathPitch);
    }
  });
}

// One front view per frame, all with the same seed, so that the pieces stay the same from frame to
// frame.
void AddGibs(std::vector<SpriteJob>& jobs, const Kind& k) {
  jobs.push_back([k](std::vector<Image>& s) {
    for (int f = 0; f < k.gibFrames; ++f)
      s[k.gibs + f] = Front(GibFrame(k.look, f, k.gibFrames, k.seed), 0, kDeathPitch);
  });
}

// Also the starting point of Shotguy and Chainguy. Both keep its fire colour, so a change to that
// recolours their muzzle flashes too.
Look Mutant() {
  Look L;
  L.height = 56;
  L.skin = Mat(C8(124, 136, 68), 0.35f);
  L.shirt = Mat(C8(136, 98, 58), 0.3f);
  L.sleeve = L.shirt;
  L.pants = Mat(C8(80, 60, 44), 0.2f);
  L.boots = Mat(C8(52, 40, 32), 0.1f, 0.2f);
  L.hair = Mat(C8(60, 45, 35), 0.3f);
  L.eyes = Glow(C8(255, 40, 30));
  L.metal = Metal(C8(120, 120, 125));
  L.horn = L.boots;
  L.gun = Gun::Rifle;
  L.head = HeadKind::Zombie;
  L.fire = C8(255, 200, 80);
  return L;
}

// Copies Mutant and then replaces what differs. The helmet head draws dome and brim in the metal
// material, hence the greenish metal.
Look Shotguy() {
  Look L = Mutant();
  L.height = 57;
  L.skin = Mat(C8(178, 150, 132), 0.3f);
  L.shirt = Mat(C8(62, 74, 96), 0.2f);
  L.sleeve = Mat(C8(52, 62, 82), 0.2f);
  L.pants = Mat(C8(44, 44, 50), 0.15f);
  L.boots = Mat(C8(30, 28, 28), 0.1f, 0.3f);
  L.metal = Metal(C8(70, 90, 70));
  L.eyes = Glow(C8(255, 220, 60));
  L.head = HeadKind::Helmet;
  L.gun = Gun::Shotgun;
  return L;
}

// With bulk 1.3 and height 60 the shoulders sit 9.75 units from the middle, against 7 for Mutant.
// The belly is drawn in the skin material, so it shows bare in front of the shirt.
Look Chainguy() {
  Look L = Mutant();
  L.height = 60;
  L.bulk = 1.3f;
  L.limb = 1.2f;
  L.belly = 6;
  L.skin = Mat(C8(170, 112, 92), 0.3f);
  L.shirt = Mat(C8(130, 40, 34), 0.25f, 0.2f);
  L.sleeve = Metal(C8(110, 110, 118));
  L.pants = Mat(C8(58, 46, 40), 0.2f);
  L.boots = Mat(C8(35, 30, 28), 0.1f, 0.3f);
  L.metal = Metal(C8(150, 150, 158));
  L.eyes = Glow(C8(255, 255, 160));
  L.head = HeadKind::Bald;
  L.gun = Gun::Chaingun;
  return L;
}

// Horn colours the head spikes, the claws and the shoulder spikes, and fire colours the ball in
// ThrowPose. It carries no gun, so the arms swing freely while walking.
Look Imp() {
  Look L;
  L.height = 54;
  L.limb = 1.05f;
  L.skin = Mat(C8(156, 84, 48), 0.45f);
  L.shirt = Mat(C8(146, 78, 46), 0.45f);
  L.sleeve = L.skin;
  L.pants = Mat(C8(96, 62, 40), 0.45f);
  L.boots = L.pants;
  L.horn = Mat(C8(215, 200, 160), 0.1f);
  L.eyes = Glow(C8(255, 150, 20));
  L.metal = L.horn;
  L.hair = L.skin;
  L.head = HeadKind::Imp;
  L.spikes = true;
  L.fire = C8(255, 120, 20);
  return L;
}

// Also the base of Boss2. Sharing one material between skin, shirt and sleeve makes the upper body
// look unclothed, with the darker pants material on legs and tail.
Look Boss() {
  Look L;
  L.height = 86;
  L.bulk = 1.35f;
  L.limb = 1.45f;
  L.skin = Mat(C8(170, 48, 42), 0.35f);
  L.shirt = L.skin;
  L.sleeve = L.skin;
  L.pants = Mat(C8(84, 52, 36), 0.5f);
  L.boots = L.pants;
  L.horn = Mat(C8(225, 210, 175), 0.15f);
  L.eyes = Glow(C8(120, 255, 80));
  L.hair = L.skin;
  L.metal = L.horn;
  L.head = HeadKind::Horned;
  L.hooves = true;
  L.tail = true;
  L.fire = C8(90, 255, 70);
  return L;
}

// Keeps hooves, tail, head and the green fire of Boss. Shirt and sleeve are set again because they
// hold copies of the old skin material.
Look Boss2() {
  Look L = Boss();
  L.height = 80;
  L.bulk = 1.3f;
  L.skin = Mat(C8(190, 154, 96), 0.35f);
  L.shirt = L.sleeve = L.skin;
  L.pants = Mat(C8(110, 96, 80), 0.5f);
  L.boots = L.pants;
  L.horn = Mat(C8(70, 62, 58), 0.1f, 0.3f);
  L.eyes = Glow(C8(255, 60, 40));
  return L;
}

// The skeletal flag thins limbs and depth and shows the ribs. Shirt then colours only the chest
// plate, the hip band and the shoulder caps.
Look Ossivar() {
  Look L;
  L.height = 82;
  L.bulk = 1.25f;
  L.skeletal = true;
  L.skin = Mat(C8(228, 218, 192), 0.2f);
  L.shirt = Mat(C8(110, 50, 42), 0.25f, 0.3f);
  L.sleeve = L.skin;
  L.pants = L.skin;
  L.boots = Mat(C8(90, 50, 42), 0.2f, 0.3f);
  L.horn = L.skin;
  L.eyes = Glow(C8(255, 140, 40));
  L.metal = Metal(C8(120, 100, 90));
  L.head = HeadKind::Skull;
  L.gun = Gun::Pods;
  L.fire = C8(255, 170, 60);
  return L;
}

// The belly of 17 units also provides the surface for the harness, which would not be drawn
// without it.
Look Bulvorn() {
  Look L;
  L.height = 76;
  L.bulk = 1.75f;
  L.limb = 1.5f;
  L.belly = 17;
  L.skin = Mat(C8(162, 140, 100), 0.35f);
  L.shirt = Mat(C8(150, 128, 92), 0.35f);
  L.sleeve = L.skin;
  L.pants = Mat(C8(78, 62, 48), 0.25f);
  L.boots = Mat(C8(52, 42, 36), 0.2f, 0.3f);
  L.horn = L.boots;
  L.eyes = Glow(C8(255, 230, 60));
  L.metal = Metal(C8(120, 120, 126));
  L.head = HeadKind::Fat;
  L.harness = true;
  L.gun = Gun::ArmCannons;
  L.fire = C8(255, 150, 40);
  return L;
}

// Above 100 units high, so FallFrame turns it by 55 degrees and centres it in every frame. The
// rocket arm and the metal thigh are both on the right side.
Look Tyrx() {
  Look L;
  L.height = 106;
  L.bulk = 1.55f;
  L.limb = 1.6f;
  L.skin = Mat(C8(126, 74, 60), 0.35f);
  L.shirt = Mat(C8(116, 66, 54), 0.35f);
  L.sleeve = L.skin;
  L.pants = Mat(C8(100, 60, 50), 0.4f);
  L.boots = L.pants;
  L.horn = Mat(C8(200, 190, 170), 0.15f);
  L.eyes = Glow(C8(255, 60, 20));
  L.metal = Metal(C8(138, 140, 150));
  L.head = HeadKind::Mech;
  L.gun = Gun::RocketArm;
  L.hooves = true;
  L.metalLeg = true;
  L.fire = C8(255, 190, 70);
  return L;
}

// The robe replaces the legs. Horn ends up as the metal material, which colours the shoulder
// spikes, and fire also colours the flames of the crown.
Look Pyrr() {
  Look L;
  L.height = 98;
  L.bulk = 1.2f;
  L.limb = 0.9f;
  L.robe = true;
  L.skin = Mat(C8(220, 206, 178), 0.2f);
  L.shirt = Mat(C8(66, 32, 78), 0.3f);
  L.sleeve = L.shirt;
  L.pants = Mat(C8(54, 26, 64), 0.35f);
  L.boots = L.pants;
  L.horn = L.skin;
  L.eyes = Glow(C8(255, 255, 170));
  L.metal = Metal(C8(200, 160, 60));
  L.head = HeadKind::Hood;
  L.spikes = true;
  L.horn = L.metal;
  L.fire = C8(255, 130, 30);
  return L;
}

// Mechanical collapse: the figure falls while sparks and fire burst from it.
Model BurningFall(const Look& L, float t, float fire, uint32_t seed, bool pool) {
  Model m = FallFrame(L, t, pool);
  // Without fire this is the plain fall, and the seed plays no part.
  if (fire <= 0) return m;
  // Measured once before the fire is added, so the bursts do not widen the area for the ones after
  // them.
  const Bounds b = ModelBounds(m);
  Lcg rng(seed);
  for (int k = 0; k < 7; ++k) {
    // Depth is drawn from 0 forward, so the bursts sit on the side facing the viewer. Braces fix
    // the order of the draws from left to right, which keeps the result repeatable.
    const Vec3 at{rng.Range(b.lo.x, b.hi.x), rng.Range(b.lo.y, b.hi.y), rng.Range(0, b.hi.z)};
    const float r = rng.Range(4, 9) * fire;
    m.Sphere(at, r, Glow(Mix(C8(255, 120, 20), C8(255, 230, 120), rng.Next())));
    m.Sphere(at + Vec3{0, r * 0.6f, r * 0.6f}, r * 0.5f, kFlashCore);
  }
  return m;
}

// The pyrr's end: it sinks burning into the floor, leaving its robe in a smouldering heap.
Model PyrrMelt(const Look& L, float t, uint32_t seed) {
  Pose p;
  // The raised arms drop as it sinks, from 2.2 at the start to 0.6 at the end.
  p.shL = p.shR = 2.2f - 1.6f * t;
  p.abL = p.abR = 0.5f;
  p.headPitch = -0.4f;
  p.lean = -0.15f;
  Model m = Figure(L, p);
  const float H = L.height;
  // Lowers the figure by up to 0.92 of its height. The heap and flames come afterwards and
  // therefore stay at floor level.
  m.Shift({0, -t * H * 0.92f, 0});
  // The cloth heap spreads while the figure sinks: its half width goes from 0.12 H to 0.32 H and
  // its half height from 1.5 to 4.5.
  m.Ellipsoid({0, 0.5f, 0}, {H * (0.12f + 0.2f * t), 1.5f + 3 * t, H * (0.1f + 0.12f * t)}, L.pants);
  Lcg rng(seed);
  // The flames keep 30 percent of their strength at the end, so the heap still burns in the last
  // frame.
  const float fire = 1 - 0.7f * t;
  for (int k = 0; k < 8; ++k) {
    const float x = rng.Range(-0.25f, 0.25f) * H, z = rng.Range(-0.05f, 0.15f) * H;
    const float tall = rng.Range(0.1f, 0.3f) * H * fire;
    m.Cone({x, 0, z}, {x * 0.8f, tall, z}, H * 0.05f * fire + 1, 0.4f,
           Glow(Mix(C8(255, 100, 20), C8(255, 220, 90), rng.Next())));
  }
  // With nine frames in steps of 1/8 only the last one, t = 1, gets the skull with its two glowing
  // eyes.
  if (t > 0.9f) {
    m.Ellipsoid({H * 0.05f, 4, H * 0.05f}, {4.5f, 4.2f, 4.6f}, L.skin);
    m.Sphere({H * 0.05f - 1.6f, 4.5f, H * 0.05f + 3.8f}, 1.1f, Glow(C8(255, 120, 40)));
    m.Sphere({H * 0.05f + 1.6f, 4.5f, H * 0.05f + 3.8f}, 1.1f, Glow(C8(255, 120, 40)));
  }
  return m;
}

}  // namespace

// Nothing is rendered here: each job writes its pictures when it is run. No two of them write the
// same sprite number, so they do not depend on their order. The vector handed to them must reach
// at least index 1418.
void AddMonsterJobs(std::vector<SpriteJob>& jobs) {
  // Rifle zombie, shotgun zombie, chaingunner: walk, pain, aim and fire, fall, gibs.
  const Kind mutant{Mutant(), 101, 4, 133, 141, 5, 0, 146, 9, 11};
  // In order: look, walk, walk frames, pain, death, death frames, corpse, gibs, gib frames, seed.
  // The 0 for corpse means the last fall frame serves as the corpse.
  const Kind shotguy{Shotguy(), 238, 4, 270, 278, 5, 0, 283, 9, 12};
  // The one gun carrier with a separate corpse picture, so its fall takes five steps for four
  // death frames.
  const Kind chainguy{Chainguy(), 308, 4, 340, 348, 4, 354, 355, 6, 13};
  const Kind imp{Imp(), 377, 4, 409, 417, 5, 0, 422, 8, 14};
  for (const Kind* k : {&mutant, &shotguy, &chainguy, &imp}) {
    AddWalkAndPain(jobs, *k);
    // AddFall counts any corpse number from 0 up as an extra frame, so the 0 has to become -1
    // here.
    AddFall(jobs, k->look, k->death, k->deathFrames, k->corpse > 0 ? k->corpse : -1);
    AddGibs(jobs, *k);
  }
  jobs.push_back([L = Mutant()](std::vector<Image>& s) {
    // The same stance without and with the flash, so only the shot changes between the two
    // pictures. The attack numbers lie eight apart, and this job fills just the first of each
    // eight.
    s[155] = Front(Figure(L, AimPose(L, 0)));
    s[163] = Front(Figure(L, AimPose(L, 1)));
  });
  jobs.push_back([L = Shotguy()](std::vector<Image>& s) {
    s[292] = Front(Figure(L, AimPose(L, 1.2f)));
    s[300] = Front(Figure(L, AimPose(L, 0)));
  });
  jobs.push_back([L = Chainguy()](std::vector<Image>& s) {
    s[361] = Front(Figure(L, AimPose(L, 1.0f)));
    // The second shot has a smaller flash and a slightly lower barrel, so the gun appears to shake
    // when the two alternate.
    Pose p = AimPose(L, 0.7f);
    p.gunPitch = 0.05f;
    s[369] = Front(Figure(L, p));
  });
  jobs.push_back([L = Imp()](std::vector<Image>& s) {
    // Wind-up, throw and follow-through go to 430, 438 and 446.
    for (int k = 0; k < 3; ++k) s[430 + 8 * k] = Front(Figure(L, ThrowPose(k)));
  });

  // The two horned lords: walk, throw, fall.
  for (const auto& [look, base, attack, die3, fall] :
       {std::tuple{Boss(), 812, 844, 868, 876}, std::tuple{Boss2(), 883, 915, 939, 947}}) {
    // Pain is -1 because these two have no rotated pain frame here. The death and gib fields are
    // not read by AddWalkAndPain; the falls are queued separately below.
    const Kind k{look, base, 4, -1, 0, 0, 0, -1, 0, 0};
    AddWalkAndPain(jobs, k);
    // The names come from a structured binding, so they are copied into the lambda explicitly and
    // the job owns its values.
    jobs.push_back([look = look, attack = attack](std::vector<Image>& s) {
      for (int st = 0; st < 3; ++st) s[attack + 8 * st] = Front(Figure(look, ThrowPose(st)));
    });
    AddFall(jobs, look, die3, 1, -1, 0.1f);
    AddFall(jobs, look, fall, 7, -1, 0.25f);
  }

  // Bulvorn: six-step walk, raise and fire both arm cannons, stagger, topple.
  {
    const Look L = Bulvorn();
    // Six frames of eight views cover 973 to 1020, directly before the aiming picture at 1021.
    AddWalkAndPain(jobs, Kind{L, 973, 6, -1, 0, 0, 0, -1, 0, 0});
    jobs.push_back([L](std::vector<Image>& s) {
      s[1021] = Front(Figure(L, AimPose(L, 0)));
      s[1029] = Front(Figure(L, AimPose(L, 1.2f)));
      // Seen straight from the front, unlike the two attack pictures, which use the default turn.
      s[1037] = Front(Figure(L, PainPose(L)), 0);
    });
    jobs.push_back([L](std::vector<Image>& s) { RenderRotations(s, 1038, Figure(L, PainPose(L))); });
    jobs.push_back([L](std::vector<Image>& s) {
      for (int f = 0; f < 10; ++f) {
        const float t = 0.1f + 0.9f * f / 9;
        // Bursts appear in the first five frames and the pool in the last two. The seed changes
        // with f, so the fire sits elsewhere in each frame and flickers, unlike the gib pieces,
        // which keep one seed.
        s[1053 + f] = Front(BurningFall(L, t, f < 5 ? 0.5f : 0, 40 + f, f >= 8), 0, kDeathPitch);
      }
    });
  }

  // Tyrx: walk, aim and fire the rocket arm, stagger, fall in flames, wreck.
  {
    const Look L = Tyrx();
    AddWalkAndPain(jobs, Kind{L, 560, 4, -1, 0, 0, 0, -1, 0, 0});
    jobs.push_back([L](std::vector<Image>& s) {
      s[592] = Front(Figure(L, AimPose(L, 0)));
      s[600] = Front(Figure(L, AimPose(L, 1.3f)));
    });
    jobs.push_back([L](std::vector<Image>& s) {
      Pose stagger = PainPose(L);
      // Holds the arms closer to the body than the usual pain pose, whose spread is 0.7.
      stagger.abL = stagger.abR = 0.3f;
      RenderRotations(s, 609, Figure(L, stagger));
    });
    jobs.push_back([L](std::vector<Image>& s) {
      for (int f = 0; f < 8; ++f) {
        const float t = 0.1f + 0.9f * f / 7;
        // The fire fades from 1.0 to 0.4 over the first six frames and stays at 0.2 for the last
        // two.
        s[617 + f] =
            Front(BurningFall(L, t, f < 6 ? 1.0f - f * 0.12f : 0.2f, 60 + f, f >= 6), 0, kDeathPitch);
      }
      // The wreck is the final pose with the fire out, so it follows the last burning frame
      // without a jump.
      s[608] = Front(BurningFall(L, 1.0f, 0, 0, true), 0, kDeathPitch);
    });
  }

  // Ossivar: the tall skeleton with shoulder launchers.
  {
    const Look L = Ossivar();
    AddWalkAndPain(jobs, Kind{L, 711, 6, -1, 0, 0, 0, -1, 0, 0});
    jobs.push_back([L](std::vector<Image>& s) { s[783] = Front(Figure(L, AimPose(L, 1.0f))); });
    jobs.push_back([L](std::vector<Image>& s) {
      RenderRotations(s, 791, Figure(L, PainPose(L)));
      // An early stage of the fall at t = 0.2, rendered from all sides. The front-only run from
      // 807 picks up at 0.35.
      RenderRotations(s, 799, FallFrame(L, 0.2f, false));
    });
    AddFall(jobs, L, 807, 5, -1, 0.35f);
  }

  // Pyrr: the robed fire lord; ten frames of raising fire, stagger, burning collapse.
  {
    const Look L = Pyrr();
    AddWalkAndPain(jobs, Kind{L, 1274, 6, -1, 0, 0, 0, -1, 0, 0});
    jobs.push_back([L](std::vector<Image>& s) {
      for (int f = 0; f < 10; ++f) {
        Pose p;
        // Frames 0 to 7 raise the arms evenly, frame 8 is the release at full strength, and frame
        // 9 falls back to 0.3.
        const float raise = f < 8 ? f / 7.0f : f == 8 ? 1.0f : 0.3f;
        p.shL = p.shR = 0.3f + 2.4f * raise;
        p.abL = p.abR = 0.35f + 0.3f * raise;
        p.elL = p.elR = 0.3f;
        p.lean = -0.1f * raise;
        // The flames grow from 0.3 to 1.2 over frames 0 to 7, jump to 1.7 in frame 8 and drop to
        // 0.3 in frame 9.
        p.bothHandsFire = f == 9 ? 0.3f : 0.3f + 0.9f * raise + (f == 8 ? 0.5f : 0);
        // Replaces the raised arms for the release: 1.6 is just past a quarter turn, so both arms
        // point straight ahead. It has to follow the general angles, which it overrides.
        if (f == 8) p.shL = p.shR = 1.6f, p.elL = p.elR = 0.0f, p.abL = p.abR = 0.2f;
        s[1322 + 8 * f] = Front(Figure(L, p));
      }
    });
    jobs.push_back([L](std::vector<Image>& s) { RenderRotations(s, 1402, Figure(L, PainPose(L))); });
    jobs.push_back([L](std::vector<Image>& s) {
      // Nine frames from t = 0 to 1, each with its own seed so that the flames flicker while the
      // body sinks steadily.
      for (int f = 0; f < 9; ++f) s[1410 + f] = Front(PyrrMelt(L, f / 8.0f, 80 + f), 0, kDeathPitch);
    });
  }
}
