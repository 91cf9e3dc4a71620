// Projectiles, explosions and hit effects, and the exploding barrel.
#include <algorithm>

#include "content/sprites_art.h"

namespace {

// Height of the player's eye above the floor in sprite texels: projectiles fly there.
constexpr float kEye = 32;

// A glowing ball with flickering lobes; phase picks the flicker.
Model Ball(Vec3 c, float r, Rgb outer, Rgb inner, float phase) {
  Model m;
  m.Sphere(c, r, Glow(outer));
  for (int k = 0; k < 6; ++k) {
    const float a = 2 * kPi * k / 6 + phase;
    const float l = r * (0.55f + 0.25f * std::sin(phase * 3 + k * 2.0f));
    m.Sphere(c + Vec3{std::cos(a) * l, std::sin(a) * l, 0}, r * 0.55f, Glow(Mix(outer, inner, 0.3f)));
  }
  m.Sphere(c + Vec3{0, 0, r * 0.5f}, r * 0.6f, Glow(inner));
  return m;
}

// An explosion t = 0 (flash) .. 1 (last wisps): bright core, fire lobes, then dark smoke.
Model Burst(Vec3 c, float size, Rgb fire, Rgb core, float t, uint32_t seed) {
  Model m;
  Lcg rng(seed);
  const Rgb smoke = C8(112, 106, 100);
  const Rgb ember = C8(190, 40, 20);  // the cooler edge of the fire
  const int lobes = 10;
  for (int k = 0; k < lobes; ++k) {
    const float a = 2 * kPi * k / lobes + rng.Range(0, 0.5f);
    const float d = size * (0.25f + 0.7f * t) * rng.Range(t < 0.6f ? 0.7f : 0.15f, 1.0f);
    const float r = size * (0.35f + 0.25f * rng.Next()) * (1.05f - 0.55f * t);
    const Vec3 at = c + Vec3{std::cos(a) * d, std::sin(a) * d + size * 0.3f * t, rng.Range(-2, 2)};
    // Each lobe burns at its own heat, so the fire is mottled rather than one flat colour.
    const float heat = rng.Next();
    if (t < 0.6f)
      m.Sphere(at, r, Glow(Mix(Mix(ember, fire, 0.35f + 0.65f * heat), core, 0.3f * (1 - t) * heat)));
    else
      m.Sphere(at, r, Mat(Mix(Mix(ember, fire, heat), smoke, (t - 0.5f) * 2), 0.3f));
    // A hotter tongue inside each lobe while the fire is young.
    if (t < 0.5f)
      m.Sphere(at * 0.75f + c * 0.25f + Vec3{0, 0, r * 0.45f}, r * 0.55f,
               Glow(Mix(fire, core, 0.5f + 0.5f * heat)));
  }
  // Sparks thrown out past the fire in its first moments.
  if (t < 0.45f)
    for (int k = 0; k < 8; ++k) {
      const float a = rng.Range(0, 2 * kPi), d = size * (0.9f + 0.9f * t) * rng.Range(0.8f, 1.2f);
      m.Sphere(c + Vec3{std::cos(a) * d, std::sin(a) * d, size * 0.4f}, size * 0.07f,
               Glow(C8(255, 235, 150)));
    }
  if (t < 0.7f)
    m.Sphere(c + Vec3{0, 0, size * 0.3f}, size * 0.55f * (1 - t), Glow(core));
  else
    m.Sphere(c + Vec3{0, size * 0.3f * t, 0}, size * 0.45f, Mat(smoke, 0.3f));
  return m;
}

// The rocket, nose along +z, with its exhaust.
Model Rocket(Vec3 c, float scale) {
  Model m;
  const Material body = Metal(C8(150, 150, 140));
  const Material red = Mat(C8(170, 40, 30), 0.1f, 0.4f);
  m.Cylinder(c + Vec3{0, 0, -6 * scale}, c + Vec3{0, 0, 5 * scale}, 1.6f * scale, body);
  m.Cone(c + Vec3{0, 0, 5 * scale}, c + Vec3{0, 0, 9 * scale}, 1.6f * scale, 0.3f * scale, red);
  for (int k = 0; k < 4; ++k) {
    const float a = Deg(45 + 90.0f * k);
    m.Box(c + Vec3{std::cos(a) * 2.2f * scale, std::sin(a) * 2.2f * scale, -4.5f * scale},
          {0.25f * scale, 1.2f * scale, 1.6f * scale}, red, RotZ(a - kPi / 2));
  }
  m.Cone(c + Vec3{0, 0, -6 * scale}, c + Vec3{0, 0, -12 * scale}, 1.8f * scale, 0.4f * scale,
         Glow(C8(255, 170, 50)));
  m.Sphere(c + Vec3{0, 0, -6.5f * scale}, 1.3f * scale, Glow(C8(255, 250, 200)));
  return m;
}

// A comet: a ball with a tail streaming behind it (along -z), for the rotating projectiles.
Model Comet(Vec3 c, float r, Rgb outer, Rgb inner, float phase, float tail) {
  Model m = Ball(c, r, outer, inner, phase);
  for (int k = 1; k <= 4; ++k) {
    const float f = k / 4.0f;
    m.Sphere(c + Vec3{std::sin(phase + k) * r * 0.2f, std::cos(phase * 2 + k) * r * 0.2f, -tail * f},
             r * (1 - 0.6f * f), Glow(Mix(outer, C8(90, 40, 20), f * 0.6f)));
  }
  return m;
}

// The iron barrel of explosive ooze.
Model Barrel(float swell, float glow) {
  Model m;
  const Material steel = Mat(C8(90, 110, 80), 0.25f, 0.5f);
  const Material band = Metal(C8(70, 72, 70));
  const float r = 11 * (1 + swell);
  m.Cylinder({0, 0, 0}, {0, 30, 0}, r, steel);
  for (float y : {3.0f, 15.0f, 27.0f}) m.Cylinder({0, y - 1.2f, 0}, {0, y + 1.2f, 0}, r + 0.7f, band);
  m.Cylinder({0, 29.5f, 0}, {0, 30.6f, 0}, r - 1.5f, Glow(Mix(C8(90, 200, 60), C8(255, 240, 120), glow)));
  m.Ellipsoid({-3, 31, 2}, {3, 1.2f, 2.5f}, Glow(C8(120, 230, 70)));
  m.Ellipsoid({3, 20, r - 1}, {2.2f, 5, 1.5f}, Glow(C8(110, 210, 60)));
  if (glow > 0) m.Cylinder({0, 2, 0}, {0, 28, 0}, r * 0.6f, Glow(C8(255, 230, 120)));
  return m;
}

Image Sprite(const Model& m, float originY = 128) {
  View v = SpriteView(0, 0);
  v.originY = originY;
  return RenderModel(m, v);
}

void Rotations(std::vector<Image>& s, int first, const Model& m, float originY) {
  for (int r = 0; r < 8; ++r) {
    View v = SpriteView(RotationYaw(r), 0);
    v.originY = originY;
    s[first + r] = RenderModel(m, v);
  }
}

}  // namespace

void AddEffectJobs(std::vector<SpriteJob>& jobs) {
  // Rocket and its explosion hang at eye level: the grid centre lies on the horizon.
  jobs.push_back([](std::vector<Image>& s) {
    Rotations(s, 65, Rocket({0, 0, 0}, 2.4f), 64);
    for (int f = 0; f < 3; ++f)
      s[73 + f] =
          Sprite(Burst({0, 0, 0}, 30, C8(255, 140, 30), C8(255, 250, 190), 0.12f + 0.36f * f, 73), 64);
  });
  struct BallSet {
    int ball, balls, burst, bursts;
    float r;
    Rgb outer, inner;
  };
  const BallSet sets[] = {
      {76, 2, 78, 6, 11, C8(80, 255, 90), C8(230, 255, 230)},
      {84, 2, 86, 5, 6.5f, C8(70, 150, 255), C8(220, 240, 255)},
      {91, 2, 93, 3, 6, C8(255, 110, 20), C8(255, 230, 120)},
      {96, 2, 98, 3, 7, C8(140, 80, 255), C8(235, 210, 255)},
      {704, 2, 706, 5, 5, C8(110, 255, 90), C8(235, 255, 220)},
      {1443, 0, 1443, 3, 6, C8(255, 120, 40), C8(255, 230, 150)},
      {970, 0, 970, 3, 8, C8(90, 255, 70), C8(225, 255, 200)},
  };
  for (const BallSet& b : sets)
    jobs.push_back([b](std::vector<Image>& s) {
      for (int f = 0; f < b.balls; ++f)
        s[b.ball + f] = Sprite(Ball({0, kEye, 0}, b.r, b.outer, b.inner, 1.3f * f));
      for (int f = 0; f < b.bursts; ++f) {
        const float t = b.bursts == 1 ? 0.5f : 0.1f + 0.85f * f / (b.bursts - 1);
        s[b.burst + f] = Sprite(Burst({0, kEye, 0}, b.r * 2.2f, b.outer, b.inner, t, b.burst + f));
      }
    });
  // Rotating projectiles: comets with tails, and the ossivar's little missile.
  jobs.push_back([](std::vector<Image>& s) {
    for (int f = 0; f < 2; ++f) {
      Rotations(s, 954 + 8 * f, Comet({0, kEye, 0}, 8, C8(90, 255, 70), C8(225, 255, 200), 1.7f * f, 18),
                128);
      Rotations(s, 1063 + 8 * f, Comet({0, kEye, 0}, 9, C8(255, 120, 30), C8(255, 235, 150), 1.7f * f, 22),
                128);
      Model vark = Rocket({0, kEye, 0}, 1.6f);
      for (int k = 1; k <= 3; ++k)
        vark.Sphere({std::sin(f * 2.0f + k) * 1.5f, kEye + std::cos(f + k * 1.0f), -18.0f - 5.0f * k},
                    2 + k * 0.9f, Mat(C8(170, 165, 160), 0.3f));
      Rotations(s, 1427 + 8 * f, vark, 128);
    }
  });
  // Pyrr fire: a column of flame that rises from the floor and dies down.
  jobs.push_back([](std::vector<Image>& s) {
    for (int f = 0; f < 8; ++f) {
      const float h = f < 3 ? 0.45f + 0.27f * f : 1.0f - 0.12f * (f - 3);
      Model m;
      Lcg rng(1419 + f);
      for (int k = 0; k < 9; ++k) {
        const float x = rng.Range(-10, 10) * h;
        const float top = (40 + rng.Range(0, 35)) * h;
        m.Cone({x, 2, rng.Range(-4, 4)}, {x * 0.5f + rng.Range(-4, 4), top, 0}, rng.Range(5, 8) * h, 0.5f,
               Glow(Mix(C8(255, 90, 10), C8(255, 220, 80), rng.Next())));
      }
      m.Ellipsoid({0, 6 * h, 4}, {12 * h, 8 * h, 5}, Glow(C8(255, 245, 180)));
      s[1419 + f] = Sprite(m);
    }
  });
  // Hell orb: a dark red orb pulsing around a black heart.
  jobs.push_back([](std::vector<Image>& s) {
    for (int f = 0; f < 4; ++f) {
      Model m = Ball({0, kEye, 0}, 8 + f % 2 * 1.5f, C8(200, 20, 30), C8(255, 120, 90), 0.8f * f);
      m.Sphere({0, kEye, 7}, 3.5f, Glow(C8(30, 0, 5)));
      s[1458 + f] = Sprite(m);
    }
  });
  // Barrel and its explosion.
  jobs.push_back([](std::vector<Image>& s) {
    s[1186] = Sprite(Barrel(0, 0));
    s[1187] = Sprite(Barrel(0.08f, 0.6f));
    Model burst = Burst({0, 20, 0}, 24, C8(255, 150, 40), C8(255, 250, 200), 0.1f, 1188);
    burst.Append(Barrel(0.15f, 1), {});
    s[1188] = Sprite(burst);
    s[1189] = Sprite(Burst({0, 26, 0}, 30, C8(255, 130, 30), C8(255, 245, 190), 0.4f, 1189));
    s[1190] = Sprite(Burst({0, 30, 0}, 32, C8(255, 110, 30), C8(255, 220, 150), 0.85f, 1190));
  });
  // Hit effects at eye level.
  jobs.push_back([](std::vector<Image>& s) {
    const Material blood = Mat(C8(150, 12, 14), 0.2f, 0.4f);
    for (int f = 0; f < 3; ++f) {
      Model m;
      Lcg rng(1191);
      for (int k = 0; k < 7; ++k) {
        const float a = rng.Range(0, 2 * kPi), d = rng.Range(2, 7) * (1 + 1.4f * f);
        m.Sphere({std::cos(a) * d, kEye + std::sin(a) * d - 4.0f * f * f, 0},
                 rng.Range(2.2f, 4.0f) * (1 - 0.2f * f), blood);
      }
      s[1191 + f] = Sprite(m);
    }
    for (int f = 0; f < 4; ++f) {
      Model m;
      const float grow = 1 + 0.5f * f;
      const Rgb smoke = Mix(C8(200, 195, 185), C8(110, 105, 100), f / 3.0f);
      for (int k = 0; k < 4; ++k) {
        const float a = Deg(90.0f * k + 20 * f);
        m.Sphere({std::cos(a) * 2.4f * grow, kEye + 2.5f * f + std::sin(a) * 2.4f * grow, 0}, 3.4f * grow,
                 Mat(smoke, 0.3f));
      }
      if (f == 0) m.Sphere({0, kEye, 4}, 3.2f, Glow(C8(255, 240, 150)));
      s[1194 + f] = Sprite(m);
    }
    for (int f = 0; f < 4; ++f) {
      Model m;
      for (int k = 0; k < 6; ++k) {
        const float a = Deg(60.0f * k + 15 * f), d = 3 + 4.0f * f;
        m.Sphere({std::cos(a) * d, kEye + std::sin(a) * d, 0}, 3.2f - 0.5f * f, Glow(C8(130, 255, 120)));
      }
      m.Sphere({0, kEye, 2}, 4.6f - 1.0f * f, Glow(C8(235, 255, 230)));
      s[1198 + f] = Sprite(m);
    }
  });
}
