// The procedural wall, floor, sky, door and patch textures, each a 128 x 128 lit canvas (patches
// with a coverage mask) for the texture pages.
#pragma once

#include "content/texture_kit.h"
#include "content/wall_catalog.h"

namespace content {

inline constexpr int kTex = 128;

// The texture of a wall number's vertical face (the horizontal face is a darker quantising).
Canvas WallTexture(int wall);

// Unlit grey stone blocks, the ground of the walls that carry a sign, banner or niche.
Canvas PlainStoneUnlit();

// Families, by variant.
Canvas StoneTexture(int variant);
Canvas BrickTexture(int variant);
Canvas WoodTexture(int variant);
Canvas MetalTexture(int variant);
Canvas TechTexture(int variant);
Canvas MarbleTexture(int variant);
Canvas FleshTexture(int variant);
Canvas HellTexture(int variant);
Canvas CaveTexture(int variant);
Canvas ConcreteTexture(int variant);
Canvas SandstoneTexture(int variant);
Canvas TilesTexture(int variant);
Canvas SpecialTexture(int variant);
Canvas FlatTexture(int variant);

// A sky panorama 256 texels around and 128 high, horizon at the bottom row.
Canvas SkyPanorama(int sky);
// Frame of an animated floor: water (4 frames), lava (3) and slime (4).
enum class Liquid { Water, Lava, Slime };
Canvas LiquidFrame(Liquid liquid, int frame, int frames);

// Doors and the faces beside them.
Canvas DoorTexture(int lock);
Canvas DoorSideTexture(int lock);
// A patch k (2 to 19), transparent outside the decoration.
Canvas PatchTexture(int patch);

}  // namespace content
