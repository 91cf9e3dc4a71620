// View geometry: fixed-point numbers, the angle scales, the sine and tangent tables, the wall-page
// tables, the projection constants of the view width, the view rectangle and the per-frame view
// variables taken from the player's position.
#pragma once

#include <cstdint>
#include <vector>

using fixed = std::int32_t;
inline constexpr fixed TILEGLOBAL = 0x10000;  // one tile
inline constexpr int TILESHIFT = 16;
inline constexpr fixed MINDIST = 0x5800;  // nearer points in front of the eye are not projected
inline constexpr fixed FOCALLENGTH = 0x5700;

// The full signed product with rounding: (a * b + 0x8000) >> 16, truncated to 32 bits.
inline fixed FixedMul(fixed a, fixed b) {
  return static_cast<fixed>((static_cast<std::int64_t>(a) * b + 0x8000) >> 16);
}

inline constexpr int ANGLES = 360;       // coarse angles: whole degrees, 0 east, 90 north
inline constexpr int FINEANGLES = 3600;  // fine angles: tenths of a degree
inline constexpr int ANG90 = FINEANGLES / 4;
inline constexpr int ANG180 = ANG90 * 2;
inline constexpr int ANG270 = ANG90 * 3;
inline constexpr float radtoint = static_cast<float>(FINEANGLES / 2 / 3.14159265358979323846);

extern fixed sintable[ANGLES + ANGLES / 4];
extern fixed* const costable;  // sintable + 90
extern fixed finetangent[FINEANGLES / 4];
extern std::vector<std::int16_t> pixelangle;  // per view column: fine angle off centre, left positive
extern std::vector<std::int32_t> wallheight;  // per view column: 8 x the wall's projected half-height

inline constexpr int MAXWALLTILES = 128;
extern std::uint16_t horizwall[MAXWALLTILES];  // page of each wall number's north and south faces
extern std::uint16_t vertwall[MAXWALLTILES];   // page of its east and west faces

// Projection state.
extern int focallength;
extern int scale;
extern int heightnumerator;
extern std::int16_t centerx;
extern int shootdelta;
extern int viewwidth, viewheight;
extern int viewscreenx, viewscreeny;
extern int screenofs;
extern int viewsize;

// Per-frame view variables.
extern std::int16_t viewangle, midangle;
extern fixed viewsin, viewcos;
extern fixed viewx, viewy;
extern std::int16_t focaltx, focalty;
extern std::int16_t viewtx, viewty;

void BuildTables();
void SetupWalls();
void CalcProjection(std::int32_t focal);

// The projection of a view of a given width: where its centre column lies, how near the centre a
// target must be for a melee attack, the scale of projected sizes, and each column's fine angle
// off the centre (left positive).
struct ViewProjection {
  int width = 0;
  std::int16_t centerx = 0;
  int shootdelta = 0;
  int scale = 0;
  int heightnumerator = 0;
  std::vector<std::int16_t> pixelangle;
};
ViewProjection ProjectionFor(int width, std::int32_t focal);
bool SetViewSize(unsigned width, unsigned height);
void NewViewSize(int size);
// Draws the preview of a layout for the view-size screen without changing the view.
void ShowViewSize(int size);
// The caption that preview prints: none for the layouts with the status bar.
const char* ViewSizeCaption(int size);
// The view variables for an eye at (x, y) facing angle degrees.
void SetViewPose(fixed x, fixed y, int angle);
// The same facing a fine angle (tenths of a degree), for a view turning between whole degrees.
void SetViewPoseFine(fixed x, fixed y, int fineangle);
