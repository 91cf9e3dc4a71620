// The sky: a panorama of two texture pages that turns with the view, drawn above the walls on the
// levels that have one.
#pragma once

#include <cstdint>

// The first of the level's two sky pages (episode x 10 + map), or 0 for a level without a sky.
int ParallaxStartTextureOfLevel(int level);
// The first sky page of the current level, or 0.
int GetParallaxStartTexture();
// Draws the sky into the rows of the view's upper half above the walls; buffer is the view's first
// pixel and pitch its row stride.
void DrawParallax(std::uint8_t* buffer, unsigned pitch);
