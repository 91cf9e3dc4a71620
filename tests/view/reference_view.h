// A plainly written, slow pass of the view's scenery for the tests: one ray per column, each post
// drawn with the row counter as the caster's rules give it, then the sky and every floor and
// ceiling pixel worked out on its own, straight into a frame of its own. The engine's pass
// must draw exactly this, byte for byte, however it is made fast.
#pragma once

#include <cstdint>
#include <vector>

struct ReferenceView {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;   // row by row, width bytes each
  std::vector<std::int32_t> heights;  // the wall height of every column
  std::vector<std::uint8_t> seen;     // 64 x 64, indexed x * 64 + y: the tiles rays passed through
  int minHeight = 0;
};

// Casts and draws the view for the current view variables, map, doors, push wall, level and level
// time, touching no engine state.
ReferenceView DrawReferenceView();
// Draws the statics and actors seen in the reference view over it, as the sprite pass does, with
// no pick-ups taken and no actor record changed.
void DrawReferenceSprites(ReferenceView& view);
