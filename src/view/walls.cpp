#include "view/walls.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The AVX2 and AVX-512 loops, chosen at run time, build on the SSE2 ones.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__SSE2__)
#include <immintrin.h>
#define KARNOK_AVX2 1
#endif

#include "shell/quit.h"
#include "video/bands.h"
#include "view/shade.h"
#include "world/worldmap.h"

std::uint8_t* vbuf;
unsigned vbufPitch;

int pixx;
std::int16_t xtile, ytile, xtilestep, ytilestep;
fixed xintercept, yintercept;
std::uint16_t xspot, yspot;
std::uint16_t tilehit;
fixed texdelta;
int xpartialup, xpartialdown, ypartialup, ypartialdown;
int postx, postwidth;
const std::uint8_t* postsource;
int lastside;
int lastintercept, lasttilehit, lasttexture, lastpatchnum;
std::uint8_t patchedwall[TEXTUREAREA];
int min_wallheight;
#if defined(KARNOK_AVX2)
bool wallsUseAvx2 = __builtin_cpu_supports("avx2");
bool wallsUseAvx512 = wallsUseAvx2 && __builtin_cpu_supports("avx512f") &&
                      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
#else
bool wallsUseAvx2 = false;
bool wallsUseAvx512 = false;
#endif
bool wallsLeaveFloorRows = false;
const std::uint16_t* viewdoorposition = doorposition;
fixed viewpwallshare = -1;

namespace {
const std::uint8_t blankwall[TEXTUREAREA] = {};
}  // namespace

const std::uint8_t* WallTexture(int page) {
  if (page < 0 || page >= PMSpriteStart) return blankwall;
  const std::uint8_t* start = PM_GetTexture(page);
  return PMPages[page + 1] - start >= TEXTUREAREA ? start : blankwall;
}

namespace {

constexpr int PWALLNORTH = 0, PWALLEAST = 1, PWALLSOUTH = 2, PWALLWEST = 3;
constexpr std::uint16_t OUTSIDEMAP = 0xFFFF;
constexpr int FIRSTPATCH = 2, LASTPATCH = 19;

// The per-ray steps, set by the quadrant of the column's angle.
fixed xstep, ystep;

// Writes one row of a post that covers width columns, without a library call for the narrow rows
// that are by far the most common.
inline void FillPostRow(std::uint8_t* dest, std::uint8_t colour, int width) {
  const std::uint64_t pattern = colour * 0x0101010101010101ull;
  switch (width) {
    case 2:
      std::memcpy(dest, &pattern, 2);
      return;
    case 3:
      std::memcpy(dest, &pattern, 2), dest[2] = colour;
      return;
    case 4:
      std::memcpy(dest, &pattern, 4);
      return;
    case 5:
      std::memcpy(dest, &pattern, 4), dest[4] = colour;
      return;
    case 6:
      std::memcpy(dest, &pattern, 4), std::memcpy(dest + 4, &pattern, 2);
      return;
    case 7:
      std::memcpy(dest, &pattern, 4), std::memcpy(dest + 3, &pattern, 4);
      return;
    case 8:
      std::memcpy(dest, &pattern, 8);
      return;
    default:
      for (; width >= 8; width -= 8, dest += 8) std::memcpy(dest, &pattern, 8);
      for (; width > 0; --width) *dest++ = colour;
      return;
  }
}

inline std::uint16_t TileAtSpot(unsigned spot) { return (&tilemap[0][0])[spot]; }
inline void MarkSpot(unsigned spot) { (&spotvis[0][0])[spot] = 1; }
inline std::uint16_t Spot(int x, int y) { return static_cast<std::uint16_t>((x << 6) + y); }

// A step times a share of a tile (0 to 0x10000), without overflowing for the steep steps of
// near-axis rays.
inline fixed ScaleByShare(fixed step, fixed share) {
  return static_cast<fixed>((static_cast<std::int64_t>(step) * share) >> 16);
}

int DoorSidePage(int lock, bool vertical) {
  int page;
  switch (lock) {
    case 1:
      page = PMSpriteStart - 12;
      break;
    case 2:
      page = PMSpriteStart - 10;
      break;
    case 3:
      page = PMSpriteStart - 8;
      break;
    default:
      page = PMSpriteStart - 18;
      break;
  }
  return vertical ? page + 1 : page;
}

int DoorPage(int lock, bool vertical) {
  switch (lock) {
    case 0:
      return vertical ? PMSpriteStart - 19 : PMSpriteStart - 20;
    case 5:
      return PMSpriteStart - 16;
    case 4:
      return PMSpriteStart - 4;
    case 6:
      return PMSpriteStart - 2;
    default:
      return PMSpriteStart - 14;  // 1, 2, 3 and 7
  }
}

// The page of a wall face: beside a door the door's side texture, otherwise the wall's own.
int WallPage(std::uint16_t neighbour, bool vertical) {
  const std::uint16_t* pages = vertical ? vertwall : horizwall;
  if (!(tilehit & DOORSIDEBIT)) return pages[tilehit];
  if (neighbour & DOORTILEBIT) return DoorSidePage(doorobjlist[neighbour & 0xFF].lock, vertical);
  return pages[tilehit & ~DOORSIDEBIT];
}

// The rows of a column that its post covers, first to last; none when first > last.
struct PostRows {
  int first, last;
};
std::vector<PostRows> columnrows;

// The rows the post of the given height covers in its column; none without texels (source null).
PostRows RowsOfPost(const std::uint8_t* source, int height) {
  const int rows = viewheight;
  const int half = height >> 3;
  if (!source || half <= 0) return {rows, -1};
  const int centre = rows / 2;
  const int bottom = centre + half - 1;
  const int top = std::max(0, centre - half);
  const int kfirst = std::max(0, bottom - (rows - 1));
  if (kfirst > bottom - top) return {rows, -1};
  return {top, bottom - kfirst};
}

// The frame's columns as the caster leaves them: each view column's 128 texels (null where no wall
// was met) and its height. They are drawn once the whole view is cast, sixteen columns at a time.
std::vector<const std::uint8_t*> columnsource;
std::vector<std::int32_t> columnheight;
// Copies of the texel columns of patched posts, since patchedwall holds only the latest patch.
std::vector<std::uint8_t> patchcopies;
int patchcount;
// Whether the pending post's last column got its height from its own ray, not from the column
// before it.
bool ownheight;
// Set while the rays are cast only to mark the tiles they pass: a ray that meets a face ends there
// and nothing of the view is recorded.
bool markingOnly = false;

// Ends the pending post: its columns take its texels and height.
void EndPost() {
  const std::uint8_t* source = postsource;
  if (source >= patchedwall && source < patchedwall + TEXTUREAREA) {
    std::uint8_t* copy = patchcopies.data() + static_cast<std::ptrdiff_t>(patchcount++) * TEXTURESIZE;
    std::memcpy(copy, source, TEXTURESIZE);
    source = copy;
  }
  const int height = wallheight[postx];
  const PostRows rows = RowsOfPost(source, height);
  for (int x = postx; x < postx + postwidth; ++x) {
    columnsource[x] = source;
    columnheight[x] = height;
    columnrows[x] = rows;
  }
}

// Continues the pending post into this column: a column not on a multiple of 4 that shows the same
// texture column reuses the previous height. A column that shows the same texture column at the
// same height as the pending post, right beside it, would be drawn identically: the post widens.
void ContinuePost(int texture) {
  const bool adjacent = postx + postwidth == pixx;
  if ((pixx & 3) && texture == lasttexture) {
    wallheight[pixx] = wallheight[pixx - 1];
    ownheight = false;
    if (adjacent && wallheight[pixx] == wallheight[postx]) {
      ++postwidth;
      return;
    }
    EndPost();
    postx = pixx;
    postwidth = 1;
    return;
  }
  const int height = CalcHeight();
  wallheight[pixx] = height;
  ownheight = true;
  if (adjacent && texture == lasttexture && height == wallheight[postx]) {
    ++postwidth;
    return;
  }
  EndPost();
  postsource += texture - lasttexture;
  postwidth = 1;
  postx = pixx;
  lasttexture = texture;
}

void StartPost(int side, int intercept, int texture) {
  if (lastside != -1) EndPost();
  lastside = side;
  lastintercept = intercept;
  lasttilehit = tilehit;
  lasttexture = texture;
  wallheight[pixx] = CalcHeight();
  ownheight = true;
  postx = pixx;
  postwidth = 1;
}

void HitWall(bool vertical, int texture) {
  if (markingOnly) return;
  int intercept = vertical ? xtile : ytile;
  if (lastside == (vertical ? 1 : 0) && lastintercept == intercept && lasttilehit == tilehit &&
      !(lasttilehit & DOORSIDEBIT) && GetPatchNum(vertical) == lastpatchnum) {
    ContinuePost(texture);
    return;
  }
  StartPost(vertical ? 1 : 0, intercept, texture);
  std::uint16_t neighbour = 0;
  if (tilehit & DOORSIDEBIT)
    neighbour = vertical ? tilemap[xtile - xtilestep][ytile] : tilemap[xtile][ytile - ytilestep];
  int page = WallPage(neighbour, vertical);
  postsource = (ApplyPatch(page, vertical) ? patchedwall : WallTexture(page)) + texture;
}

void HitDoor(bool vertical, fixed along) {
  if (markingOnly) return;
  int door = tilehit & 0xFF;
  int texture = ((along - viewdoorposition[door]) >> 2) & TEXTUREMASK;
  // A door continues only a post of the same door; the last frame's post is never continued.
  if (lastside == 2 && tilehit == lasttilehit) {
    ContinuePost(texture);
    return;
  }
  StartPost(2, lastintercept, texture);
  postsource = WallTexture(DoorPage(doorobjlist[door].lock, vertical)) + texture;
}

// The moving push wall met at a vertical grid crossing into tile (xtile, yintercept >> 16).
// Returns true when the ray hits a face of the block inside that tile.
bool PushWallVertical() {
  const fixed p = PushWallShare();
  const bool atorigin = xtile == pwallx && (yintercept >> 16) == pwally;
  if (pwalldir == PWALLEAST || pwalldir == PWALLWEST) {  // faces across the motion
    const bool east = pwalldir == PWALLEAST;
    const fixed a = east ? p : TILEGLOBAL - p, b = east ? TILEGLOBAL - p : p;
    fixed y2, xhit;
    if ((east && atorigin) || (!east && !atorigin)) {
      y2 = yintercept + ScaleByShare(ystep, a);
      xhit = (xtile << 16) + 0x10000 - b;
    } else {
      y2 = yintercept + ScaleByShare(ystep, b);
      xhit = (xtile << 16) - b;
    }
    if ((y2 >> 16) != (yintercept >> 16)) return false;
    yintercept = y2;
    xintercept = xhit;
    ytile = static_cast<std::int16_t>(y2 >> 16);
    tilehit = pwalltile;
    HitVertWall();
    return true;
  }
  // Block moving north or south: faces along the motion lie on this grid line.
  const bool south = pwalldir == PWALLSOUTH;
  const fixed F = south ? p : TILEGLOBAL - p;
  const fixed frac = yintercept & 0xFFFF;
  auto alongface = [&] {
    texdelta = -F;
    xintercept = xtile << 16;
    ytile = static_cast<std::int16_t>(yintercept >> 16);
    tilehit = pwalltile;
    HitVertWall();
  };
  if ((south && frac < F) || (!south && frac > F)) {
    if (!atorigin) {
      alongface();
      return true;
    }
    if (!((south && frac + ystep >= F) || (!south && frac + ystep <= F))) return false;
    yintercept = (yintercept & ~0xFFFF) + F - (south ? 0 : 0x10000);
    xintercept -= ScaleByShare(xstep, TILEGLOBAL - p);
  } else {
    if (atorigin) {
      alongface();
      return true;
    }
    if (!((south && frac + ystep <= F) || (!south && frac + ystep >= F))) return false;
    yintercept = (yintercept & ~0xFFFF) + (south ? -(TILEGLOBAL - p) : TILEGLOBAL - p);
    xintercept -= ScaleByShare(xstep, p);
  }
  xtile = static_cast<std::int16_t>(xintercept >> 16);
  tilehit = pwalltile;
  HitHorizWall();
  return true;
}

// The same at a horizontal grid crossing into tile (xintercept >> 16, ytile).
bool PushWallHorizontal() {
  const fixed p = PushWallShare();
  const bool atorigin = (xintercept >> 16) == pwallx && ytile == pwally;
  if (pwalldir == PWALLSOUTH || pwalldir == PWALLNORTH) {  // faces across the motion
    const bool south = pwalldir == PWALLSOUTH;
    const fixed a = south ? p : TILEGLOBAL - p, b = south ? TILEGLOBAL - p : p;
    fixed x2, yhit;
    if ((south && atorigin) || (!south && !atorigin)) {
      x2 = xintercept + ScaleByShare(xstep, a);
      yhit = (ytile << 16) + 0x10000 - b;
    } else {
      x2 = xintercept + ScaleByShare(xstep, b);
      yhit = (ytile << 16) - b;
    }
    if ((x2 >> 16) != (xintercept >> 16)) return false;
    xintercept = x2;
    yintercept = yhit;
    xtile = static_cast<std::int16_t>(x2 >> 16);
    tilehit = pwalltile;
    HitHorizWall();
    return true;
  }
  // Block moving east or west: faces along the motion lie on this grid line.
  const bool east = pwalldir == PWALLEAST;
  const fixed F = east ? p : TILEGLOBAL - p;
  const fixed frac = xintercept & 0xFFFF;
  auto alongface = [&] {
    texdelta = -F;
    yintercept = ytile << 16;
    xtile = static_cast<std::int16_t>(xintercept >> 16);
    tilehit = pwalltile;
    HitHorizWall();
  };
  if ((east && frac < F) || (!east && frac > F)) {
    if (!atorigin) {
      alongface();
      return true;
    }
    if (!((east && frac + xstep >= F) || (!east && frac + xstep <= F))) return false;
    xintercept = (xintercept & ~0xFFFF) + F - (east ? 0 : 0x10000);
    yintercept -= ScaleByShare(ystep, TILEGLOBAL - p);
  } else {
    if (atorigin) {
      alongface();
      return true;
    }
    if (!((east && frac + xstep <= F) || (!east && frac + xstep >= F))) return false;
    xintercept = (xintercept & ~0xFFFF) + (east ? -(TILEGLOBAL - p) : TILEGLOBAL - p);
    yintercept -= ScaleByShare(ystep, p);
  }
  ytile = static_cast<std::int16_t>(yintercept >> 16);
  tilehit = pwalltile;
  HitVertWall();
  return true;
}

// The eye stands in the tile the push wall is leaving: the block's trailing face may be the first
// thing the ray meets. Returns true when it is.
bool EyeInVacatedTile() {
  const fixed p = PushWallShare();
  if ((pwalldir == PWALLEAST && xtilestep == 1) || (pwalldir == PWALLWEST && xtilestep == -1)) {
    fixed y2 = yintercept - ScaleByShare(ystep, TILEGLOBAL - p);
    if ((y2 >> 16) != focalty) return false;
    xintercept = pwalldir == PWALLEAST ? (focaltx << 16) + p : (focaltx << 16) - 0x10000 + (TILEGLOBAL - p);
    yintercept = y2;
    ytile = static_cast<std::int16_t>(y2 >> 16);
    tilehit = pwalltile;
    HitVertWall();
    return true;
  }
  if ((pwalldir == PWALLSOUTH && ytilestep == 1) || (pwalldir == PWALLNORTH && ytilestep == -1)) {
    fixed x2 = xintercept - ScaleByShare(xstep, TILEGLOBAL - p);
    if ((x2 >> 16) != focaltx) return false;
    yintercept = pwalldir == PWALLSOUTH ? (focalty << 16) + p : (focalty << 16) - 0x10000 + (TILEGLOBAL - p);
    xintercept = x2;
    xtile = static_cast<std::int16_t>(x2 >> 16);
    tilehit = pwalltile;
    HitHorizWall();
    return true;
  }
  return false;
}

// Clamps a ray that has left the map to the border, which shows wall page 0.
void HitMapBorder(bool vertical) {
  if (xtile < 0) {
    xintercept = 0;
    xtile = 0;
  } else if (xtile > 63) {
    xintercept = MAPSIZE << 16;
    xtile = 63;
  } else {
    xtile = static_cast<std::int16_t>(xintercept >> 16);
  }
  if (yintercept < 0) {
    yintercept = 0;
    ytile = 0;
  } else if (yintercept > 0x3FFFFF) {
    yintercept = MAPSIZE << 16;
    ytile = 63;
  } else {
    ytile = static_cast<std::int16_t>(yintercept >> 16);
  }
  tilehit = 0;
  if (vertical) {
    yspot = OUTSIDEMAP;
    HitHorizWall();
  } else {
    xspot = OUTSIDEMAP;
    HitVertWall();
  }
}

// Steps the ray through the grid from the first crossings until it meets a wall, a door or the
// push wall. The ray's state stays in locals while it steps (the spot marks would otherwise force
// every global to be read again) and goes back to the globals before any hit is handled. A spot is
// only read once the border checks have put both its tile coordinates inside the map.
template <int XS, int YS>
void TraceRay() {
  std::int16_t xt = xtile, yt = ytile;
  fixed xi = xintercept, yi = yintercept;
  std::uint16_t xs = xspot, ys = yspot;
  const fixed xst = xstep, yst = ystep;
  auto store = [&] { xtile = xt, ytile = yt, xintercept = xi, yintercept = yi, xspot = xs, yspot = ys; };
  auto load = [&] { xt = xtile, yt = ytile, xi = xintercept, yi = yintercept, xs = xspot, ys = yspot; };
  for (;;) {
    // Vertical crossings while they come before the next horizontal one.
    bool steppedVertically = false;
    while (YS == -1 ? (yi >> 16) > yt : (yi >> 16) < yt) {
      steppedVertically = true;
      if (static_cast<std::uint32_t>(yi) > 0x3FFFFF || static_cast<std::uint16_t>(xt) > 63) {
        store();
        HitMapBorder(true);
        return;
      }
      const std::uint16_t hit = tilehit = TileAtSpot(xs);
      if (hit) {
        store();
        if (hit & DOORTILEBIT) {
          fixed y2 = yintercept + (ystep >> 1);
          if ((y2 >> 16) == (yintercept >> 16) &&
              static_cast<std::uint16_t>(y2) >= viewdoorposition[hit & 0xFF]) {
            yintercept = y2;
            xintercept = (xtile << 16) | 0x8000;
            ytile = static_cast<std::int16_t>(y2 >> 16);
            HitVertDoor();
            return;
          }
        } else if (hit == PUSHWALLTILE) {
          if (PushWallVertical()) return;
          load();
        } else {
          xintercept = xtile << 16;
          ytile = static_cast<std::int16_t>(yintercept >> 16);
          HitVertWall();
          return;
        }
      }
      MarkSpot(xs);
      xt = static_cast<std::int16_t>(xt + XS);
      yi += yst;
      xs = Spot(xt, yi >> 16);
    }
    // Horizontal crossings while they come before the next vertical one. Near a tile corner the
    // rounded intercepts can each claim that the other crossing comes first; then the horizontal
    // one is taken, so that the ray always moves on.
    bool forceHorizontal = !steppedVertically;
    while (forceHorizontal || (XS == -1 ? (xi >> 16) > xt : (xi >> 16) < xt)) {
      forceHorizontal = false;
      if (static_cast<std::uint32_t>(xi) > 0x3FFFFF || static_cast<std::uint16_t>(yt) > 63) {
        store();
        HitMapBorder(false);
        return;
      }
      const std::uint16_t hit = tilehit = TileAtSpot(ys);
      if (hit) {
        store();
        if (hit & DOORTILEBIT) {
          fixed x2 = xintercept + (xstep >> 1);
          if ((x2 >> 16) == (xintercept >> 16) &&
              static_cast<std::uint16_t>(x2) >= viewdoorposition[hit & 0xFF]) {
            xintercept = x2;
            yintercept = (ytile << 16) + 0x8000;
            xtile = static_cast<std::int16_t>(x2 >> 16);
            HitHorizDoor();
            return;
          }
        } else if (hit == PUSHWALLTILE) {
          if (PushWallHorizontal()) return;
          load();
        } else {
          yintercept = ytile << 16;
          xtile = static_cast<std::int16_t>(xintercept >> 16);
          HitHorizWall();
          return;
        }
      }
      MarkSpot(ys);
      yt = static_cast<std::int16_t>(yt + YS);
      xi += xst;
      ys = Spot(xi >> 16, yt);
    }
  }
}

// Where the eye stands inside its tile, for the rays' first crossings.
void SetPartials() {
  xpartialdown = viewx & 0xFFFF;
  xpartialup = TILEGLOBAL - xpartialdown;
  ypartialdown = viewy & 0xFFFF;
  ypartialup = TILEGLOBAL - ypartialdown;
}

// Casts the ray at fine angle offset from the view's middle (left positive).
void CastColumn(int offset) {
  int angle = midangle + offset;
  if (angle < 0) angle += FINEANGLES;
  if (angle >= FINEANGLES) angle -= FINEANGLES;

  int xpartial, ypartial;
  if (angle < ANG90) {
    xtilestep = 1, ytilestep = -1;
    xstep = finetangent[ANG90 - 1 - angle], ystep = -finetangent[angle];
    xpartial = xpartialup, ypartial = ypartialdown;
  } else if (angle < ANG180) {
    xtilestep = -1, ytilestep = -1;
    xstep = -finetangent[angle - ANG90], ystep = -finetangent[ANG180 - 1 - angle];
    xpartial = xpartialdown, ypartial = ypartialdown;
  } else if (angle < ANG270) {
    xtilestep = -1, ytilestep = 1;
    xstep = -finetangent[ANG270 - 1 - angle], ystep = finetangent[angle - ANG180];
    xpartial = xpartialdown, ypartial = ypartialup;
  } else {
    xtilestep = 1, ytilestep = 1;
    xstep = finetangent[angle - ANG270], ystep = finetangent[FINEANGLES - 1 - angle];
    xpartial = xpartialup, ypartial = ypartialup;
  }

  yintercept = FixedMul(ystep, xpartial) + viewy;
  xtile = static_cast<std::int16_t>(focaltx + xtilestep);
  xspot = Spot(xtile, yintercept >> 16);
  xintercept = FixedMul(xstep, ypartial) + viewx;
  ytile = static_cast<std::int16_t>(focalty + ytilestep);
  yspot = Spot(xintercept >> 16, ytile);
  texdelta = 0;

  if (static_cast<unsigned>(focaltx) < MAPSIZE && static_cast<unsigned>(focalty) < MAPSIZE &&
      tilemap[focaltx][focalty] == PUSHWALLTILE && EyeInVacatedTile())
    return;

  switch ((xtilestep > 0 ? 2 : 0) + (ytilestep > 0 ? 1 : 0)) {
    case 3:
      TraceRay<1, 1>();
      break;
    case 2:
      TraceRay<1, -1>();
      break;
    case 1:
      TraceRay<-1, 1>();
      break;
    default:
      TraceRay<-1, -1>();
      break;
  }
}

}  // namespace

void HitVertWall() {
  ytile = static_cast<std::int16_t>(yintercept >> 16);
  int texture = ((yintercept + texdelta) >> 2) & TEXTUREMASK;
  if (xtilestep == -1) {
    texture = TEXTUREMASK - texture;
    xintercept += TILEGLOBAL;
  }
  HitWall(true, texture);
}

void HitHorizWall() {
  xtile = static_cast<std::int16_t>(xintercept >> 16);
  int texture = ((xintercept + texdelta) >> 2) & TEXTUREMASK;
  if (ytilestep == -1)
    yintercept += TILEGLOBAL;
  else
    texture = TEXTUREMASK - texture;
  HitWall(false, texture);
}

void HitVertDoor() { HitDoor(true, yintercept); }
void HitHorizDoor() { HitDoor(false, xintercept); }

int CalcHeight() {
  fixed z = FixedMul(xintercept - viewx, viewcos) - FixedMul(yintercept - viewy, viewsin);
  if (z < MINDIST) z = MINDIST;
  int height = heightnumerator / (z >> 8);
  if (height < min_wallheight) min_wallheight = height;
  return height;
}

int GetPatchNum(bool vertical) {
  std::uint16_t spot = vertical ? xspot : yspot;
  // The border spot, and a spot past the map's last tile (the next crossing of the other axis when
  // the moving push wall is met there), carry no patch and must not be read.
  if (spot == OUTSIDEMAP || spot >= MAPSIZE * MAPSIZE) return 0;
  int value = MapSpot(spot >> 6, spot & 63, 2);
  return value >= FIRSTPATCH && value <= LASTPATCH ? value : 0;
}

bool ApplyPatch(int page, bool vertical) {
  int patch = GetPatchNum(vertical);
  if (patch == 0 || page >= DOORWALL()) {
    lastpatchnum = 0;
    return false;
  }
  lastpatchnum = patch;
  const std::uint8_t* wall = WallTexture(page);
  const std::uint8_t* overlay =
      WallTexture(PMSpriteStart - 56 + 2 * (patch - FIRSTPATCH) + (lastside != 0 ? 1 : 0));
#if defined(__SSE2__)
  // Sixteen texels at a time: where the patch byte is 255 the wall's, elsewhere the patch's.
  const __m128i clear = _mm_set1_epi8(static_cast<char>(255));
  for (int i = 0; i < TEXTUREAREA; i += 16) {
    const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(overlay + i));
    const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(wall + i));
    const __m128i seethrough = _mm_cmpeq_epi8(top, clear);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(patchedwall + i),
                     _mm_or_si128(_mm_and_si128(seethrough, under), _mm_andnot_si128(seethrough, top)));
  }
#else
  for (int i = 0; i < TEXTUREAREA; ++i) patchedwall[i] = overlay[i] != 255 ? overlay[i] : wall[i];
#endif
  return true;
}

namespace {

// The frame is drawn in blocks of BLOCKWIDTH view columns: each column is written top to bottom into
// a small column-major block, where texel runs are filled sixteen rows at a time, and the block is
// then turned into rows of the frame buffer sixteen pixels at a time. A block as wide as a cache
// line writes whole lines of the frame, rather than a quarter of each line per block.
constexpr int BLOCKWIDTH = 64;
constexpr int STRIPWIDTH = 16;  // the block is turned in strips of this many columns
constexpr int RUNSLACK = 16;    // a run's fill may reach this far past its last row

int blockstride;
// A drawing thread's block, and where each column of it keeps its rows: its own place in the
// block, or the place of the column before it when it shows the same post.
struct Block {
  std::vector<std::uint8_t> bytes;
  std::array<const std::uint8_t*, BLOCKWIDTH> columns;
  const std::uint8_t* last = nullptr;  // the place of the last column drawn
};
Block blocks[MAXDRAWTHREADS];
std::vector<std::uint8_t> clearcolumn;  // the ceiling or floor colour of each view row
// Sixteen copies of each row's colour, for filling a block's rows with one load and one store each.
struct ClearRow {
  alignas(16) std::uint8_t bytes[16];
};
std::vector<ClearRow> clearrows;

std::vector<std::uint8_t> postcolumn;  // ScalePost's post before it goes into the view

std::uint8_t ClearColour(int row, int centre) {
  const int distance = row < centre ? centre - row : row - centre;
  return shadetable[GetShade(distance * 8)][0];
}

// Sixteen copies of every byte value, for filling runs with one load and whole-vector stores.
struct SplatTable {
  alignas(16) std::uint8_t bytes[256][16];
  SplatTable() {
    for (int value = 0; value < 256; ++value) std::memset(bytes[value], value, sizeof bytes[value]);
  }
};
const SplatTable splat;

// Fills from out up to end (at least one byte) with colour, in whole sixteen-byte stores; a run
// known to be at most sixteen bytes long (LongRuns false) takes exactly one.
template <bool LongRuns>
inline void FillTo(std::uint8_t* out, std::uint8_t* end, std::uint8_t colour) {
#if defined(__SSE2__)
  const __m128i pattern = _mm_load_si128(reinterpret_cast<const __m128i*>(splat.bytes[colour]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pattern);
  if (LongRuns)
    for (out += 16; out < end; out += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pattern);
#else
  std::memset(out, colour, static_cast<size_t>(end - out));
#endif
}

// Fills the texel runs of a tall post from out down to end, from the texel at texels to the one
// at lastrun: the run of each texel but the last ends just before base - (start >> 6), start
// dropping by half from one texel to the next.
template <bool LongRuns>
void FillTexelRuns(std::uint8_t* out, std::uint8_t* base, std::uint8_t* end, const std::uint8_t* texels,
                   const std::uint8_t* lastrun, std::ptrdiff_t start, std::ptrdiff_t half,
                   const std::uint8_t* shade) {
  // Four texels a round, then the rest one by one.
  const std::ptrdiff_t half2 = 2 * half, half3 = 3 * half, half4 = 4 * half;
  for (std::ptrdiff_t rounds = (lastrun - texels) >> 2; rounds > 0; --rounds, texels += 4, start -= half4) {
    std::uint8_t* const next1 = base - (start >> 6);
    std::uint8_t* const next2 = base - ((start - half) >> 6);
    std::uint8_t* const next3 = base - ((start - half2) >> 6);
    std::uint8_t* const next4 = base - ((start - half3) >> 6);
    FillTo<LongRuns>(out, next1, shade[texels[0]]);
    FillTo<LongRuns>(next1, next2, shade[texels[1]]);
    FillTo<LongRuns>(next2, next3, shade[texels[2]]);
    FillTo<LongRuns>(next3, next4, shade[texels[3]]);
    out = next4;
  }
  for (; texels != lastrun; ++texels, start -= half) {
    std::uint8_t* const next = base - (start >> 6);
    FillTo<LongRuns>(out, next, shade[*texels]);
    out = next;
  }
  FillTo<LongRuns>(out, end, shade[*texels]);
}

#if defined(__SSE2__)
// The same for runs of at most sixteen rows, one store each, placed by row offsets from base:
// with edge -(t * half) for the texel t at texels, the next texel's run starts at base + (edge >> 6)
// (the shift rounds down, which is base - ceil(t * half / 64)).
void FillShortTexelRuns(std::uint8_t* out, std::uint8_t* base, const std::uint8_t* texels,
                        const std::uint8_t* lastrun, std::ptrdiff_t edge, std::ptrdiff_t half,
                        const std::uint8_t* shade) {
  auto pattern = [shade](const std::uint8_t* texel) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(splat.bytes[shade[*texel]]));
  };
  auto put = [base](std::ptrdiff_t at, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(base + (at >> 6)), value);
  };
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), pattern(texels));
  const std::ptrdiff_t half2 = 2 * half, half3 = 3 * half, half4 = 4 * half;
  for (std::ptrdiff_t rounds = (lastrun - texels) >> 2; rounds > 0; --rounds, texels += 4, edge += half4) {
    put(edge, pattern(texels + 1));
    put(edge + half, pattern(texels + 2));
    put(edge + half2, pattern(texels + 3));
    put(edge + half3, pattern(texels + 4));
  }
  for (; texels != lastrun; ++texels, edge += half) put(edge, pattern(texels + 1));
}
#endif

#if defined(KARNOK_AVX2)
// The same with AVX2, whose byte broadcast reads the shaded texel straight into all sixteen bytes.
__attribute__((target("avx2"), always_inline)) inline __m128i ShadedTexel(const std::uint8_t* shade,
                                                                          const std::uint8_t* texel) {
  return _mm_set1_epi8(static_cast<char>(shade[*texel]));
}
__attribute__((target("avx2"))) void FillShortTexelRunsAvx2(std::uint8_t* out, std::uint8_t* base,
                                                            const std::uint8_t* texels,
                                                            const std::uint8_t* lastrun, std::ptrdiff_t edge,
                                                            std::ptrdiff_t half, const std::uint8_t* shade) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), ShadedTexel(shade, texels));
  const std::ptrdiff_t half2 = 2 * half, half3 = 3 * half, half4 = 4 * half;
  for (std::ptrdiff_t rounds = (lastrun - texels) >> 2; rounds > 0; --rounds, texels += 4, edge += half4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(base + (edge >> 6)), ShadedTexel(shade, texels + 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(base + ((edge + half) >> 6)), ShadedTexel(shade, texels + 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(base + ((edge + half2) >> 6)),
                     ShadedTexel(shade, texels + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(base + ((edge + half3) >> 6)),
                     ShadedTexel(shade, texels + 4));
  }
  for (; texels != lastrun; ++texels, edge += half)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(base + (edge >> 6)), ShadedTexel(shade, texels + 1));
}
#endif

// The texel step per row of a post half rows high, 64 / half rounded up, in 32.32 fixed point.
constexpr std::uint64_t StepOfPost(std::uint64_t half) {
  return ((std::uint64_t{64} << 32) + half - 1) / half;
}

// The steps of the posts less than 64 rows half-high.
struct ShortPostSteps {
  std::uint64_t step[64] = {};
  constexpr ShortPostSteps() {
    for (int half = 1; half < 64; ++half) step[half] = StepOfPost(static_cast<std::uint64_t>(half));
  }
};
constexpr ShortPostSteps shortpoststeps;

#if defined(KARNOK_AVX2)
// The texel step per row of a post of any half-height, as for the short posts, worked out once for
// each half-height as posts of it are first drawn.
std::vector<std::uint64_t> poststeps;
std::uint64_t PostStep(int half) {
  if (half >= static_cast<int>(poststeps.size())) {
    const size_t known = poststeps.size();
    poststeps.resize(static_cast<size_t>(half) * 2);
    for (size_t h = std::max<size_t>(known, 1); h < poststeps.size(); ++h) poststeps[h] = StepOfPost(h);
  }
  return poststeps[half];
}

// Shades 64 texels through a 256-entry table held in four vectors: the table's low and high 128
// entries each answer the texel's low 7 bits, and the texel's top bit chooses between them.
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"), always_inline)) inline __m512i ShadeTexels(
    const std::uint8_t* from, __m512i shade0, __m512i shade1, __m512i shade2, __m512i shade3) {
  const __m512i texels = _mm512_loadu_si512(from);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(texels), _mm512_permutex2var_epi8(shade0, texels, shade1),
                                _mm512_permutex2var_epi8(shade2, texels, shade3));
}

// Row by row, the texel of each row of a post is at >> 32 with at growing by step from one row to
// the next (at for the first row given), at every height. With AVX-512 this runs 64 rows a round:
// the column's 128 texels are shaded once into two vectors; the at of 64 rows are eight vectors of
// eight 64-bit lanes, whose bytes 4 (the texel numbers) are gathered into one vector of 64 bytes,
// which then picks the 64 shaded texels. count rows are written from out; those outside the rows
// first to last (counted from out) take the bytes of clear, and clear may be read up to 63 bytes
// past count.
__attribute__((target("avx2,avx512f,avx512bw,avx512vbmi"))) void DrawPostRowsAvx512(
    std::uint8_t* out, const std::uint8_t* source, const std::uint8_t* shade, std::uint64_t at,
    std::uint64_t step, int count, int first, int last, const std::uint8_t* clear) {
  const __m512i shade0 = _mm512_loadu_si512(shade), shade1 = _mm512_loadu_si512(shade + 64);
  const __m512i shade2 = _mm512_loadu_si512(shade + 128), shade3 = _mm512_loadu_si512(shade + 192);
  const __m512i lower = ShadeTexels(source, shade0, shade1, shade2, shade3);
  const __m512i upper = ShadeTexels(source + 64, shade0, shade1, shade2, shade3);
  // Byte p of the gathered vector is byte 4 of lane p % 16 of a pair of vectors.
  static constexpr struct Pick {
    alignas(64) std::uint8_t bytes[64] = {};
    constexpr Pick() {
      for (int p = 0; p < 64; ++p) bytes[p] = static_cast<std::uint8_t>(8 * (p % 16) + 4);
    }
  } pick;
  const __m512i gather = _mm512_load_si512(pick.bytes);
  auto row = [at, step](int n) { return static_cast<long long>(at + n * step); };
  __m512i row8 =
      _mm512_set_epi64(row(7), row(6), row(5), row(4), row(3), row(2), row(1), row(0));  // rows 0 to 7
  const __m512i step8 = _mm512_set1_epi64(static_cast<long long>(8 * step));
  const __m512i step64 = _mm512_set1_epi64(static_cast<long long>(64 * step));
  // The rows of a round that lie in first to last.
  auto postrows = [first, last](int round) {
    const int from = std::clamp(first - round, 0, 64), to = std::clamp(last + 1 - round, 0, 64);
    auto under = [](int n) { return n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; };
    return under(to) & ~under(from);
  };
  for (int round = 0; count > 0; count -= 64, out += 64, round += 64) {
    const std::uint64_t rows = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    const std::uint64_t inpost = postrows(round) & rows, outside = rows & ~inpost;
    if (inpost == 0) {  // all ceiling or floor
      row8 = _mm512_add_epi64(row8, step64);
      _mm512_mask_storeu_epi8(out, _cvtu64_mask64(rows), _mm512_loadu_si512(clear + round));
      continue;
    }
    // Rows 16q to 16q + 15 come from the q-th pair of vectors, into bytes 16q to 16q + 15.
    __m512i texel = _mm512_setzero_si512();
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
      const __m512i first = row8;
      const __m512i second = _mm512_add_epi64(row8, step8);
      row8 = _mm512_add_epi64(second, step8);
      texel = _mm512_mask_blend_epi8(_cvtu64_mask64(std::uint64_t{0xFFFF} << (16 * q)), texel,
                                     _mm512_permutex2var_epi8(first, gather, second));
    }
    __m512i colours = _mm512_permutex2var_epi8(lower, texel, upper);
    if (outside)
      colours = _mm512_mask_blend_epi8(_cvtu64_mask64(inpost), _mm512_loadu_si512(clear + round), colours);
    _mm512_mask_storeu_epi8(out, _cvtu64_mask64(rows), colours);
  }
}
#endif

// Writes the post of the given height showing the texel column source into the rows post of
// a block column, as ScalePost draws them. Its fills may run up to RUNSLACK rows past its last row.
[[gnu::noinline]] void DrawPost(std::uint8_t* column, const std::uint8_t* source, int height, PostRows post) {
  if (post.first > post.last) return;
  const int half = height >> 3;
  const int bottom = viewheight / 2 + half - 1;
  const int top = post.first;
  const int kfirst = bottom - post.last;
  const int klast = bottom - top;
  const std::uint8_t* shade = shadetable[GetShade(height)];
  std::uint8_t* out = column + top;
#if defined(KARNOK_AVX2)
  if (wallsUseAvx512) {
    const std::uint64_t step = PostStep(half);
    const int count = klast - kfirst + 1;
    DrawPostRowsAvx512(out, source, shade,
                       (std::uint64_t{128} << 32) - 1 - step * static_cast<std::uint64_t>(klast), step, count,
                       0, count - 1, nullptr);
    return;
  }
#endif
  if (half >= 64) {
    // From the top row down: texel t covers the rows k from ceil(t * half / 64) to the next
    // texel's first row, the bottom row's texel only down to that row. Row k lies at
    // base - 1 - k, so a texel's run ends just before base - ceil(t * half / 64).
    // Unclipped, the post runs from texel 127 down to texel 0: no division needed.
    const int lasttexel = kfirst > 0 ? (kfirst * 64) / half : 0;
    const int firsttexel = klast < 2 * half - 1 ? (klast * 64) / half : 127;
    std::uint8_t* const base = column + bottom + 1;
    const std::uint8_t* texels = source + 127 - firsttexel;
    const std::uint8_t* const lastrun = source + 127 - lasttexel;
    const std::ptrdiff_t start = firsttexel * half + 63;  // 64 x the texel's first row, rounded up
    // A texel covers at most ceil(half / 64) rows: below 1024, one store fills its run.
    if (half < 1024)
#if defined(__SSE2__)
    {
      const std::ptrdiff_t edge = -static_cast<std::ptrdiff_t>(firsttexel) * half;
#if defined(KARNOK_AVX2)
      if (wallsUseAvx2)
        FillShortTexelRunsAvx2(out, base, texels, lastrun, edge, half, shade);
      else
#endif
        FillShortTexelRuns(out, base, texels, lastrun, edge, half, shade);
    }
#else
      FillTexelRuns<false>(out, base, column + post.last + 1, texels, lastrun, start, half, shade);
#endif
    else
      FillTexelRuns<true>(out, base, column + post.last + 1, texels, lastrun, start, half, shade);
  } else {
    // Row k shows texel (step * k) >> 32 from the bottom, which is texel at >> 32 from the top
    // for at = (128 << 32) - 1 - step * k: at grows by step from each row to the next.
    const std::uint64_t step = shortpoststeps.step[half];
    std::uint64_t at = (std::uint64_t{128} << 32) - 1 - step * static_cast<std::uint64_t>(klast);
    int count = klast - kfirst + 1;
    for (; count >= 4; count -= 4, out += 4, at += 4 * step) {
      out[0] = shade[source[at >> 32]];
      out[1] = shade[source[(at + step) >> 32]];
      out[2] = shade[source[(at + 2 * step) >> 32]];
      out[3] = shade[source[(at + 3 * step) >> 32]];
    }
    for (; count > 0; --count, at += step) *out++ = shade[source[at >> 32]];
  }
}

#if defined(__SSE2__)
// Turns the 16 x 16 square of the block at row over into the view's rows from dest: four rounds of
// interleaving vector i with vector i + 8 move byte (r, c) to (c, r).
inline void TurnSquare(const std::uint8_t* const* columns, int row, std::uint8_t* dest,
                       std::ptrdiff_t pitch) {
  __m128i a[16], b[16];
#pragma GCC unroll 16
  for (int c = 0; c < 16; ++c) a[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns[c] + row));
#pragma GCC unroll 4
  for (int round = 0; round < 4; ++round) {
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
      b[2 * i] = _mm_unpacklo_epi8(a[i], a[i + 8]);
      b[2 * i + 1] = _mm_unpackhi_epi8(a[i], a[i + 8]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) a[i] = b[i];
  }
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i * pitch), a[i]);
}
#endif

#if defined(KARNOK_AVX2)
// The same for two strips side by side, 32 columns: column c of the first strip in the low half of
// vector c and of the second in the high half. The rounds work on each half alone, so vector i ends
// up holding row i of both strips, which one 32-byte store writes.
__attribute__((target("avx2"))) void TurnStripPair(const std::uint8_t* const* columns, int row,
                                                   std::uint8_t* dest, std::ptrdiff_t pitch) {
  __m256i a[16], b[16];
#pragma GCC unroll 16
  for (int c = 0; c < 16; ++c)
    a[c] = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(columns[c] + row))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns[c + STRIPWIDTH] + row)), 1);
#pragma GCC unroll 4
  for (int round = 0; round < 4; ++round) {
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
      b[2 * i] = _mm256_unpacklo_epi8(a[i], a[i + 8]);
      b[2 * i + 1] = _mm256_unpackhi_epi8(a[i], a[i + 8]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) a[i] = b[i];
  }
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i * pitch), a[i]);
}

// The same for four strips, a whole block, in the four quarters of AVX-512 vectors: each of the
// sixteen rows is one 64-byte store.
__attribute__((target("avx2,avx512f,avx512bw"))) void TurnStripQuad(const std::uint8_t* const* columns,
                                                                    int row, std::uint8_t* dest,
                                                                    std::ptrdiff_t pitch) {
  __m512i a[16], b[16];
#pragma GCC unroll 16
  for (int c = 0; c < 16; ++c) {
    auto quarter = [&](int strip) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns[c + strip * STRIPWIDTH] + row));
    };
    a[c] = _mm512_inserti32x4(
        _mm512_inserti32x4(_mm512_inserti32x4(_mm512_castsi128_si512(quarter(0)), quarter(1), 1), quarter(2),
                           2),
        quarter(3), 3);
  }
#pragma GCC unroll 4
  for (int round = 0; round < 4; ++round) {
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
      b[2 * i] = _mm512_unpacklo_epi8(a[i], a[i + 8]);
      b[2 * i + 1] = _mm512_unpackhi_epi8(a[i], a[i + 8]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) a[i] = b[i];
  }
#pragma GCC unroll 16
  for (int i = 0; i < 16; ++i) _mm512_storeu_si512(dest + i * pitch, a[i]);
}
#endif

#if defined(__SSE2__)
// Turns sixteen rows of a block's strips, from row, into the view's rows from dest: four strips at
// once with AVX-512, two at once with AVX2, the rest one by one.
void TurnBand(const std::uint8_t* const* columns, int strips, int row, std::uint8_t* dest,
              std::ptrdiff_t pitch) {
  int s = 0;
#if defined(KARNOK_AVX2)
  if (wallsUseAvx512 && strips == 4) {
    TurnStripQuad(columns, row, dest, pitch);
    return;
  }
  if (wallsUseAvx2)
    for (; s + 2 <= strips; s += 2)
      TurnStripPair(columns + s * STRIPWIDTH, row, dest + s * STRIPWIDTH, pitch);
#endif
  for (; s < strips; ++s) TurnSquare(columns + s * STRIPWIDTH, row, dest + s * STRIPWIDTH, pitch);
}
#endif

#if defined(KARNOK_AVX2)
// Fills the rows from first to last of a whole block with the ceiling or floor colour, in two
// 32-byte stores a row: the row's sixteen colour bytes, loaded into both halves of a wide vector.
__attribute__((target("avx2"))) void ClearBlockRowsAvx2(std::uint8_t* dest, std::ptrdiff_t pitch, int first,
                                                        int last) {
  static_assert(BLOCKWIDTH == 64);
  const ClearRow* from = clearrows.data() + first;
  const ClearRow* const end = clearrows.data() + last + 1;
  for (dest += first * pitch; from < end; ++from, dest += pitch) {
    const __m256i colour =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(from)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), colour);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + 32), colour);
  }
}
#endif

// Fills the rows from first to last of the view's columns x0 to x0 + count - 1 with the ceiling or
// floor colour.
inline void ClearRows(std::uint8_t* dest, std::ptrdiff_t pitch, int count, int first, int last) {
#if defined(KARNOK_AVX2)
  if (count == BLOCKWIDTH && wallsUseAvx2) {
    ClearBlockRowsAvx2(dest, pitch, first, last);
    return;
  }
#endif
#if defined(__SSE2__)
  if (count % STRIPWIDTH == 0) {
    const ClearRow* from = clearrows.data() + first;
    const ClearRow* const end = clearrows.data() + last + 1;
    for (dest += first * pitch; from < end; ++from, dest += pitch) {
      const __m128i colour = _mm_load_si128(reinterpret_cast<const __m128i*>(from));
      for (int x = 0; x < count; x += STRIPWIDTH)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), colour);
    }
    return;
  }
#endif
  for (int row = first; row <= last; ++row)
    std::memset(dest + row * pitch, clearcolumn[row], static_cast<size_t>(count));
}

// Writes the view's columns x0 to x0 + count - 1: the block's rows top to bottom, and the ceiling
// and floor colours above and below them.
void WriteBlock(const Block& block, int x0, int count, int top, int bottom) {
  const std::ptrdiff_t pitch = vbufPitch;
  std::uint8_t* dest = vbuf + x0;
  const std::uint8_t* const* columns = block.columns.data();
  const int viewtop = 0, viewbottom = viewheight - 1;
  // The rows first to last, which no post of the block covers.
  auto clear = [&](int first, int last) {
    if (!wallsLeaveFloorRows) {
      ClearRows(dest, pitch, count, first, last);
      return;
    }
    const int half = viewheight / 2;
    const int unvisited[3] = {half - 1, half, viewheight % 2 ? viewheight - 1 : -1};
    for (int row : unvisited)
      if (row >= first && row <= last) ClearRows(dest, pitch, count, row, row);
  };
  if (top > bottom) {
    clear(viewtop, viewbottom);
    return;
  }
  clear(viewtop, top - 1);
  clear(bottom + 1, viewbottom);
  const int end = bottom + 1;
  int row = top;
#if defined(__SSE2__)
  if (count % STRIPWIDTH == 0 && end - top >= 16) {
    const int strips = count / STRIPWIDTH;
    for (; row + 16 <= end; row += 16) TurnBand(columns, strips, row, dest + row * pitch, pitch);
    // The rest as one more band overlapping the last, which writes the same pixels again.
    if (row < end) TurnBand(columns, strips, end - 16, dest + (end - 16) * pitch, pitch);
    return;
  }
#endif
  for (; row < end; ++row)
    for (int c = 0; c < count; ++c) dest[row * pitch + c] = columns[c][row];
}

#if defined(KARNOK_AVX2)
// With AVX-512: writes the rows top to bottom of a block column, its post and the ceiling and
// floor around it, in one pass.
void DrawBandAvx512(std::uint8_t* column, const std::uint8_t* source, int height, PostRows post, int top,
                    int bottom) {
  const int count = bottom - top + 1;
  if (post.first > post.last) {
    std::memcpy(column + top, clearcolumn.data() + top, static_cast<size_t>(count));
    return;
  }
  const int half = height >> 3;
  const std::uint64_t step = PostStep(half);
  const int kfirst = viewheight / 2 + half - 1 - top;  // the band's first row, counted from the bottom
  DrawPostRowsAvx512(column + top, source, shadetable[GetShade(height)],
                     (std::uint64_t{128} << 32) - 1 - step * static_cast<std::uint64_t>(kfirst), step, count,
                     post.first - top, post.last - top, clearcolumn.data() + top);
}

// The same as DrawBlock with AVX-512: every column of the block gets its band whole.
void DrawBlockAvx512(Block& block, int x0, int count) {
  int top = viewheight, bottom = -1;  // the rows some column of the block has a wall on
  for (int c = 0; c < count; ++c) {
    const PostRows post = columnrows[x0 + c];
    if (post.first <= post.last) {
      top = std::min(top, post.first);
      bottom = std::max(bottom, post.last);
    }
  }
  if (top <= bottom)
    for (int c = 0; c < count; ++c) {
      const int x = x0 + c;
      // A column showing the same texels at the same height as the one before it shares its rows.
      if (c > 0 && columnsource[x] == columnsource[x - 1] && columnheight[x] == columnheight[x - 1]) {
        block.columns[c] = block.columns[c - 1];
        continue;
      }
      std::uint8_t* column = block.bytes.data() + c * blockstride;
      block.columns[c] = column;
      DrawBandAvx512(column, columnsource[x], columnheight[x], columnrows[x], top, bottom);
    }
  WriteBlock(block, x0, count, top, bottom);
}
#endif

// Draws the view's columns x0 to x0 + count - 1 through the block; first says that the columns
// before them were not drawn through this block.
void DrawBlock(Block& block, int x0, int count, bool first) {
  int top = viewheight, bottom = -1;  // the rows some column of the block has a wall on
  for (int c = 0; c < count; ++c) {
    const int x = x0 + c;
    const PostRows post = columnrows[x];
    std::uint8_t* column = block.bytes.data() + c * blockstride;
    block.columns[c] = column;
    // A column showing the same texels at the same height as the one before it shares its rows;
    // at a block's first column it copies them from the previous block's last, whose place the
    // block is about to draw over.
    if (x > 0 && columnsource[x] == columnsource[x - 1] && columnheight[x] == columnheight[x - 1] &&
        (c > 0 || !first)) {
      if (c > 0)
        block.columns[c] = block.columns[c - 1];
      else if (post.first <= post.last)
        std::memcpy(column + post.first, block.last + post.first,
                    static_cast<size_t>(post.last - post.first + 1));
    } else {
      DrawPost(column, columnsource[x], columnheight[x], post);
    }
    if (post.first <= post.last) {
      top = std::min(top, post.first);
      bottom = std::max(bottom, post.last);
    }
  }
  // The ceiling and floor between the block's top and bottom rows, around each column's post.
  for (int c = 0; c < count && top <= bottom; ++c) {
    if (c > 0 && block.columns[c] == block.columns[c - 1]) continue;  // filled already
    std::uint8_t* column = block.bytes.data() + c * blockstride;
    const PostRows post = columnrows[x0 + c];
    if (post.first > post.last) {
      std::memcpy(column + top, clearcolumn.data() + top, static_cast<size_t>(bottom - top + 1));
      continue;
    }
    if (post.first > top)
      std::memcpy(column + top, clearcolumn.data() + top, static_cast<size_t>(post.first - top));
    if (post.last < bottom)
      std::memcpy(column + post.last + 1, clearcolumn.data() + post.last + 1,
                  static_cast<size_t>(bottom - post.last));
  }
  WriteBlock(block, x0, count, top, bottom);
  block.last = block.columns[count - 1];
}

// Draws every view pixel from the columns the caster recorded, block by block, the blocks shared
// out among the drawing threads.
void DrawColumns() {
  const int rows = viewheight;
  const int centre = rows / 2;
  for (int row = 0; row < rows; ++row) {
    clearcolumn[row] = ClearColour(row, centre);
    std::memcpy(clearrows[row].bytes, splat.bytes[clearcolumn[row]], sizeof clearrows[row].bytes);
  }
#if defined(KARNOK_AVX2)
  // The steps of every post's height, worked out before the threads read them.
  if (wallsUseAvx512) {
    int highest = 0;
    for (int x = 0; x < viewwidth; ++x) highest = std::max(highest, columnheight[x] >> 3);
    PostStep(highest);
  }
#endif
  // Blocks that start on the cache lines of the view's rows, where every row starts on the same
  // place of a line: threads drawing neighbouring blocks then never write to the same line. Only
  // the first block is narrower.
  const int skew = vbufPitch % 64 == 0 ? static_cast<int>(-reinterpret_cast<std::uintptr_t>(vbuf) & 63) : 0;
  const int narrow = std::min(skew, viewwidth);
  auto draw = [narrow](int from, int to, int thread) {
    Block& block = blocks[thread];
    block.bytes.resize(static_cast<size_t>(blockstride) * BLOCKWIDTH);
    for (int b = from; b < to; ++b) {
      const int x0 = narrow && b > 0 ? narrow + (b - 1) * BLOCKWIDTH : b * BLOCKWIDTH;
      const int count = std::min(b == 0 && narrow ? narrow : BLOCKWIDTH, viewwidth - x0);
#if defined(KARNOK_AVX2)
      if (wallsUseAvx512) {
        DrawBlockAvx512(block, x0, count);
        continue;
      }
#endif
      DrawBlock(block, x0, count, b == from);
    }
  };
  VL_DrawInBands((narrow > 0) + (viewwidth - narrow + BLOCKWIDTH - 1) / BLOCKWIDTH, 1,
                 static_cast<long>(viewwidth) * viewheight, draw);
}

}  // namespace

// Draws the pending post straight into the view, each of its rows postwidth columns wide.
void ScalePost() {
  const int height = wallheight[postx];
  const PostRows post = RowsOfPost(postsource, height);
  if (post.first > post.last) return;
  postcolumn.resize(static_cast<size_t>(viewheight) + RUNSLACK);
  DrawPost(postcolumn.data(), postsource, height, post);
  for (int row = post.first; row <= post.last; ++row)
    FillPostRow(vbuf + static_cast<std::ptrdiff_t>(row) * vbufPitch + postx, postcolumn[row], postwidth);
}

void VGAClearScreen() {
  const int centre = viewheight / 2;
  for (int row = 0; row < viewheight; ++row)
    std::memset(vbuf + static_cast<size_t>(row) * vbufPitch, ClearColour(row, centre),
                static_cast<size_t>(viewwidth));
}

void AsmRefresh() {
  const size_t width = static_cast<size_t>(std::max(viewwidth, 0));
  columnsource.assign(width, nullptr);
  columnheight.assign(width, 0);
  columnrows.assign(width, PostRows{viewheight, -1});
  if (patchcopies.size() < width * TEXTURESIZE) patchcopies.resize(width * TEXTURESIZE);
  patchcount = 0;
  for (pixx = 0; pixx < viewwidth; ++pixx) {
    // Wide views give neighbouring columns the same fine angle, and so the same ray: it meets the
    // same face at the same texture column and marks the same tiles, and the column continues the
    // pending post. Only the height rule can tell them apart: on a multiple of 4 a column computes
    // its own height, which differs from the previous column's when that was copied.
    if (pixx > 0 && pixelangle[pixx] == pixelangle[pixx - 1] && (ownheight || (pixx & 3)) && lastside != -1 &&
        postx + postwidth == pixx) {
      wallheight[pixx] = wallheight[pixx - 1];
      ++postwidth;
      continue;
    }
    CastColumn(pixelangle[pixx]);
  }
}

void MarkSeenTiles(std::span<const std::int16_t> angles) {
  SetPartials();
  markingOnly = true;
  for (std::size_t i = 0; i < angles.size(); ++i)
    if (i == 0 || angles[i] != angles[i - 1]) CastColumn(angles[i]);
  markingOnly = false;
}

void WallRefresh() {
  SetPartials();
  min_wallheight = viewheight;
  lastside = -1;
  AsmRefresh();
  if (lastside != -1) EndPost();
  blockstride = (std::max(viewheight, 0) + RUNSLACK + 15) / 16 * 16;
  const size_t rows = static_cast<size_t>(std::max(viewheight, 0));
  clearcolumn.resize(rows + 64);  // room for the 64-byte reads of the last rows
  clearrows.resize(rows);
  DrawColumns();
}
