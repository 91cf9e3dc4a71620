// The wall caster: one ray per view column through the tile grid, drawing textured walls, sliding
// doors in the middle of their tiles and the moving push wall, recording each column's projected
// height and marking every tile the rays pass through as seen.
#pragma once

#include <cstdint>
#include <span>

#include "data/pagefile.h"
#include "view/geometry.h"
#include "world/doors.h"

// The view's first pixel inside the locked frame buffer and the buffer's row stride, valid while a
// frame is being drawn.
extern std::uint8_t* vbuf;
extern unsigned vbufPitch;

inline constexpr int TEXTURESIZE = 128;
inline constexpr int TEXTUREAREA = TEXTURESIZE * TEXTURESIZE;
inline constexpr int TEXTUREMASK = TEXTURESIZE * (TEXTURESIZE - 1);  // 0x3F80

// A texture page as the view reads it: 128 x 128 texels, column by column. A page that is no wall
// texture (past the last one), or shorter than that in the page file (empty, or cut short by a
// modder's tool), is drawn blank rather than read past its end.
const std::uint8_t* WallTexture(int page);

// Fixed wall-texture pages, counted back from the first sprite page.
inline int DOORWALL() { return PMSpriteStart - 20; }

// Casting state shared by the routines of the caster.
extern int pixx;
extern std::int16_t xtile, ytile, xtilestep, ytilestep;
extern fixed xintercept, yintercept;
extern std::uint16_t xspot, yspot;
extern std::uint16_t tilehit;
extern fixed texdelta;
extern int xpartialup, xpartialdown, ypartialup, ypartialdown;
extern int postx, postwidth;
extern const std::uint8_t* postsource;
extern int lastside;
extern int lastintercept, lasttilehit, lasttexture, lastpatchnum;
extern std::uint8_t patchedwall[TEXTUREAREA];
extern int min_wallheight;

// Whether the wall pass uses its AVX2 loops, and its AVX-512 ones (which need the AVX2 loops too);
// set at start from what the processor has. Turning them off selects the plainer loops, which draw
// the same.
extern bool wallsUseAvx2, wallsUseAvx512;

// What the rays see of the moving parts: the world's door positions and push wall, or where a frame
// between the tics shows them. viewpwallshare is how far the push wall has slid into the tile it
// leaves, as a share of a tile (0 to 0x10000); -1 takes the world's own pwallpos.
extern const std::uint16_t* viewdoorposition;
extern fixed viewpwallshare;
// How far the moving push wall has slid into the tile it is leaving, as a share of a tile: its
// sixty-fourths as the world keeps them, or the finer place a frame between the tics shows.
inline fixed PushWallShare() { return viewpwallshare >= 0 ? viewpwallshare : pwallpos * 1024; }

// Casts every view column and draws the whole view: walls, and the ceiling and floor colours of
// VGAClearScreen around them.
void WallRefresh();
// Set while the whole view is drawn, the floor pass following the walls: the wall pass then leaves
// the ceiling and floor colours of the rows above and below every wall of a block to the floor
// pass, which visits them all (but for the two rows at the horizon and the last of a view of odd
// height) and paints them where a tile has no page.
extern bool wallsLeaveFloorRows;
void AsmRefresh();
// Casts one ray for every distinct fine angle offset of a view's columns (left to right) from the
// view variables' eye, marking in spotvis every tile the rays pass, as the wall pass marks them;
// draws nothing.
void MarkSeenTiles(std::span<const std::int16_t> angles);
void HitVertWall();
void HitHorizWall();
void HitVertDoor();
void HitHorizDoor();
int CalcHeight();
void ScalePost();
int GetPatchNum(bool vertical);
bool ApplyPatch(int page, bool vertical);
void VGAClearScreen();
