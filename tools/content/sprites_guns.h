// The player's weapons as models, shared by the weapon in hand and the pick-up lying on the floor so
// that the two are the same thing. Each is built in centimetres in its own frame: the right hand's
// grip at the origin, the barrel along +z, up +y; moving parts are set by the pose.
#pragma once

#include "content/sprites_parts.h"

struct GunPose {
  float slide = 0;  // a slide, pump or bolt drawn back (0 home, 1 fully back)
  float open = 0;   // break-open barrels swung down (radians)
  float spin = 0;   // rotating barrels turned (radians)
  float chain = 0;  // a saw chain moved on (one tooth pitch is 1)
  float glow = 0;   // how strongly energy weapons' chambers glow (0 dim, 1 charged), or the
                    // launcher's open rear with its back-blast
};

struct Gun {
  Model model;
  Grip right;  // where the right hand holds it
  Grip left;   // the supporting hand, when `twoHanded`
  bool twoHanded = false;
  Vec3 muzzle;  // the centre of the muzzle's face
};

Gun Pistol(const GunPose& p);
Gun Shotgun(const GunPose& p);
Gun Twinbore(const GunPose& p);
Gun Chaingun(const GunPose& p);
Gun RocketLauncher(const GunPose& p);
Gun PlasmaGun(const GunPose& p);
Gun Novacannon(const GunPose& p);
Gun Chainsaw(const GunPose& p);

// Materials of the guns, shared with the hands and flashes that go with them.
Material BluedSteel();
Material BrightSteel();
Material GunWood();
