// The latched pictures: the tile sheet and the status-bar pictures converted once from the planar
// layout into 8-bit surfaces, so drawing them is a rectangle copy; and the 8 x 8 tiles drawn from
// the sheet.
#pragma once

#include <SDL.h>

inline constexpr int MAXLATCHPICS = 100;
inline constexpr int LATCHPICS_LUMP_START = 76;  // chunks 76 to 141 are latched
inline constexpr int LATCHPICS_LUMP_END = 141;
inline constexpr int TILESHEET_WIDTH = 64;
inline constexpr int TILESHEET_HEIGHT = 72;

// 0 the tile sheet (tile t at ((t mod 8) x 8, (t div 8) x 8)), 1 none, 2 to 67 chunks 76 to 141.
extern SDL_Surface* latchpics[MAXLATCHPICS];

// Builds every latch surface from the graphics file. A latched picture whose table size is not
// 1 to 320 x 1 to 200, or whose chunk is shorter than that size, is refused through Quit naming
// the chunk; a latched picture missing from the file gets no latch and draws nothing, and a
// missing tile chunk leaves the sheet blank (index 0).
void LoadLatchMem();
// Releases every latch surface and clears the references; harmless when none exist.
void FreeLatchMem();

// Latched picture `chunk` (76 to 141) at design position (x, y), or at pixel position.
void LatchDrawPic(int x, int y, int chunk);
void LatchDrawPicScaledCoord(int scx, int scy, int chunk);

// Tile `tile` (0 to 71) of the sheet at design position (x, y).
void VWB_DrawTile8(int x, int y, int tile);
