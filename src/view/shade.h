// Distance shading as the view reads it: 32 rows mapping each palette index to its shaded index,
// and the row for a projected height. Until the per-level fog tables are built every row is the
// identity and every height gets row 0 (no shading).
#pragma once

#include <cstdint>

inline constexpr int SHADE_COUNT = 32;
extern std::uint8_t shadetable[SHADE_COUNT][256];

// Fills every row with the identity.
void NoShading();
// The shading row for an object of this projected height (wallheight units).
int GetShade(int height);
