// The floor and ceiling pass written plainly, pixel by pixel, for the bench to measure beside the
// engine's: the same picture, with nothing done to make it fast.
#pragma once

#include <cstdint>

void DrawPlainFloorAndCeiling(std::uint8_t* buffer, unsigned pitch, int minheight);
