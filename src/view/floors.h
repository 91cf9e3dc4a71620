// Floors and ceilings: textured tile by tile from the third map plane (ceiling page in the high
// byte, floor page in the low byte, 0 for none), shaded by distance, with the animated liquid
// floors, drawn only into the rows the walls leave free.
#pragma once

#include <cstdint>

// The page a floor value shows at this level time: 144 and 151 cycle through four pages, 148
// through three, every 16 tics; other pages stand still.
int AnimatedFloorPage(int page, std::int32_t leveltics);
// Draws the floor and ceiling rows of the view; buffer is the view's first pixel, pitch its row
// stride and minheight the smallest wall height of the frame (no row nearer the horizon than its
// half-height is free in any column).
void DrawFloorAndCeiling(std::uint8_t* buffer, unsigned pitch, int minheight);

// Whether the pass uses its AVX2 loop; set at start from what the processor has. Turning it off
// selects the plainer loop, which draws the same.
extern bool floorsUseAvx2;
