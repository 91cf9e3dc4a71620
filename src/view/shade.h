// Distance shading: the per-level table that maps every palette index, at 32 levels of distance, to
// the palette colour nearest to it faded towards the level's fog colour, and the level a projected
// height gets. The light-amplification power-up turns shading off while it runs.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

inline constexpr int SHADE_COUNT = 32;
// Row 0 is the nearest level, row 31 the farthest; entry [row][index] is the index drawn instead.
extern std::uint8_t shadetable[SHADE_COUNT][256];
// The fog strength of the current level, added to GetShade's divisor.
extern int LSHADE_flag;

// A fog colour (8-bit components) and its strength; strength 255 means no shading.
struct ShadeDef {
  std::uint8_t red, green, blue, strength;
};
static_assert(sizeof(ShadeDef) == 4);
inline constexpr std::array<ShadeDef, 4> shadeDefs = {{
    {0, 0, 0, 255},  // no shading (no level chooses it)
    {0, 0, 0, 0},    // black fog, strong
    {0, 0, 0, 10},   // black fog, weaker
    {32, 0, 0, 10},  // dark red fog
}};

// The definition a level (episode x 10 + map) uses.
int ShadeDefinitionOfLevel(int level);
// Builds the table for the current level of the game state.
void InitLevelShadeTable();
// Builds the 32 rows fading every palette entry towards the colour and sets LSHADE_flag.
void GenerateShadeTable(int red, int green, int blue, const SDL_Color* palette, int strength);
// Fills every row with the identity.
void NoShading();
// The index of the palette colour nearest to an 8-bit colour; the first of equally near ones.
int GetColor(int red, int green, int blue, const SDL_Color* palette);
// The shading row for an object of this projected height (wallheight units).
int GetShade(int height);
