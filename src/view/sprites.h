// The sprite pass of the 3D view: the statics and actors seen this frame, projected, sorted far to
// near and drawn scaled, shaded and clipped against the walls column by column; the flat plane
// sprites that stand in the map; and the weapon in hand.
#pragma once

#include <cstdint>

#include "view/geometry.h"
#include "world/statics.h"

struct objstruct;

// One object seen this frame.
struct visobj_t {
  std::int32_t screenx;  // screen column of the sprite's centre
  std::int32_t height;   // projected size in wallheight units; DRAWNHEIGHT once drawn
  std::int16_t sprite;   // after animation and rotation
  std::int16_t flags;    // the low 16 bits of the object's flags
  statstruct* plane;     // the static when it is drawn as a flat plane, else null
};

inline constexpr int MAXVISIBLE = 250;
// Above every projected height on any screen size, so that no object near the eye of a very wide
// view counts as drawn before it is.
inline constexpr std::int32_t DRAWNHEIGHT = INT32_MAX;
extern visobj_t vislist[MAXVISIBLE];
extern visobj_t* visptr;  // the next free record; the last record is scratch and never kept

inline constexpr int NUMWEAPONSPRITES = 10;
extern const std::int16_t weaponscale[NUMWEAPONSPRITES];  // the first sprite of each weapon

// A point where an actor stands, as a view projects it: its depth and lateral distance from the eye, the
// screen column of its centre, and its projected height (0, and no column, when too near or behind).
struct ActorProjection {
  fixed depth = 0, lateral = 0;
  std::int16_t spritex = 0;
  std::uint16_t spriteheight = 0;
};
ActorProjection ProjectActor(fixed x, fixed y, std::int16_t centre, int scale, int heightnumerator);
// Where the frame being drawn shows an actor, when it is not where the world keeps it: a frame
// between the tics moves x and y to its place at that moment. Null draws every actor at its own.
using ActorPlacement = void (*)(const objstruct* ob, fixed& x, fixed& y);
extern ActorPlacement viewactorplacement;

// Projects an actor into its record: depth, lateral, spritex and spriteheight (0 when too near or
// behind, spritex then kept).
void TransformActor(objstruct* ob, std::int16_t centre, int scale, int heightnumerator);
// Whether the frame's spotvis shows an actor: its own tile, or an open tile next to it, seen.
bool ActorSeen(const objstruct* ob);
// Projects a tile's centre; true when it lies within the player's reach. Below the nearest
// projected distance only height is set (to 0).
bool TransformTile(int tx, int ty, std::int32_t& screenx, std::int32_t& height);
// The view-angle offset 0 to 7 (0 seen from the front) added to a rotating actor's sprite, for an
// actor projected onto column spritex.
int CalcRotate(const objstruct* ob, int spritex);

// The offset animated statics add to their base sprite on this frame.
int StaticAnimationOffset(int sprite, std::int32_t frame);

// Draws a world sprite centred on a column at a projected height, shaded and hidden behind every
// column whose wall is nearer. Bit SF_FULLBRIGHT of flags draws it unshaded.
void ScaleShape(int xcenter, int shapenum, int height, std::uint32_t flags);
// Draws a weapon sprite at a fixed size, unshaded and unclipped; texel 255 is transparent.
void SimpleScaleShape(int xcenter, int shapenum, int yoffset, float factor);

// Projects and draws a static that stands as a flat plane in its tile.
void Scale3DShape(const statstruct* stat);
// Draws a plane sprite between two projected end points, given by their view-relative lateral
// distance and depth; nothing is drawn right of rightx.
void Scale3DShaper(int leftx, int rightx, int shapenum, std::uint32_t flags, fixed lateral1, fixed lateral2,
                   fixed depth1, fixed depth2);

// Collects, sorts and draws the statics and actors that spotvis shows; changes nothing of the world.
void DrawScaleds();
// The sprite of the weapon in hand on this frame, its idle animation included; 0 for none (the
// player is dying).
int WeaponShape();
// The chainsaw's idle sound on the frames that show its second idle sprite.
void PlayWeaponIdleSound();
// Draws the weapon in hand over the view.
void DrawPlayerWeapon();
