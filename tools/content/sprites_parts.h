// Shared parts of the sprite art: bars with rounded edges, hands closed around a handle or into a
// fist, sleeved forearms, and the glowing shapes of fire and energy. Measures are in centimetres of
// the thing drawn; the caller's view sets how many pixels one is.
#pragma once

#include "content/sprites_art.h"

// Moves the model up or down so that its lowest point rests on y = 0 and centres it across x.
void StandOnFloor(Model& m);

// A box whose four edges along its own z axis are rounded with radius r (the ends stay square).
void RoundedBox(Model& m, Vec3 centre, Vec3 half, float r, const Material& mat, const Mat3& axes = {});

// A hand closed around a rod (a handle, a grip, a pump) or, with rod 0, into a fist.
struct Grip {
  Vec3 at;                // the middle of the hand on the rod's axis
  Vec3 along{0, 1, 0};    // the rod's axis, from the little finger towards the index finger
  Vec3 back{1, 0, 0};     // from the axis towards the back of the hand, at the knuckles
  float rod = 1.6f;       // the rod's radius
  float wrap = Deg(190);  // how far round the rod the fingers reach
  bool left = false;      // a left hand: the fingers wrap the other way round
  float size = 1;         // 1 a grown man's hand
  // The thumb's tip in the hand's own frame: x along back, y along the rod, z the way the fingers
  // leave the knuckles.
  Vec3 thumb{-2.4f, 3.6f, 2.2f};
};

// Where a hand meets its forearm.
struct Wrist {
  Vec3 at;
  Vec3 dir;  // from the hand towards the elbow
};

Wrist Hand(Model& m, const Grip& g, const Material& skin);

// A forearm from the wrist to the elbow, bare below a sleeve that starts `bare` of the way along
// with a turned-back cuff; size scales its girth with the hand.
void Forearm(Model& m, Wrist wrist, Vec3 elbow, const Material& skin, const Material& sleeve,
             float bare = 0.3f, float size = 1);

// A burst of fire or light at `at` opening along `dir`: a bright core, a body of `colour` and
// `rays` tongues fanned `spread` wide across the burst, `flat` squashing it into the plane of
// `up` x dir (1 round, below 1 wider than tall).
struct Burst {
  Vec3 at, dir{0, 0, 1}, up{0, 1, 0};
  float size = 1;
  Rgb colour{1, 0.75f, 0.3f};
  Rgb core{1, 0.98f, 0.85f};
  int rays = 6;
  float length = 2.4f;  // tongue length, in sizes
  float flat = 1;
  float turn = 0;  // turns the tongues about dir
};
void AddBurst(Model& m, const Burst& b);
