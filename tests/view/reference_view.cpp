/*
 * Draws a frame the slow, plain way into a ReferenceView, for comparison with the engine's frame.
 * DrawReferenceView casts one ray for each column, which fills the walls, the column heights and
 * the tiles seen, and then lays the sky and the floors and ceilings where the heights leave room.
 * DrawReferenceSprites comes after it, since sprites are chosen by the tiles seen and hidden by
 * the heights. The code reads the engine's globals (pose, map, pages, shade tables), which must
 * stay put meanwhile, and writes its results to the view alone.
 */
#include "view/reference_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "data/pagefile.h"
#include "data/pages.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "view/geometry.h"
#include "view/refresh.h"
#include "view/shade.h"
#include "view/sprites.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/statics.h"

namespace {

// Everything one frame's casting keeps, in the order the rules name it.
class Caster {
 public:
  explicit Caster(ReferenceView& view) : out_(view) {}

  void Run() {
    // The eye's distances to the tile lines on either side of it, which scale the ray's first
    // step. An eye at x = 0xFB900 is 0xB900 past the line on its left and 0x4700 short of the one
    // on its right.
    xpartialdown_ = viewx & 0xFFFF;
    xpartialup_ = 0x10000 - xpartialdown_;
    ypartialdown_ = viewy & 0xFFFF;
    ypartialup_ = 0x10000 - ypartialdown_;
    out_.minHeight = viewheight;
    // The posts are drawn over this background, so it has to come first.
    ClearView();
    for (pixx_ = 0; pixx_ < viewwidth; ++pixx_) CastColumn();
    // A post is drawn when the next one begins, so the last is still pending here; -1 means that
    // no column has hit anything.
    if (lastside_ != -1) ScalePost();
  }

 private:
  ReferenceView& out_;
  int pixx_ = 0;
  int xtile_ = 0, ytile_ = 0, xtilestep_ = 0, ytilestep_ = 0;
  // Positions and steps are 16.16 map units. texdelta_ shifts the texture of a push wall seen
  // along its side and is 0 otherwise.
  std::int32_t xintercept_ = 0, yintercept_ = 0, xstep_ = 0, ystep_ = 0, texdelta_ = 0;
  // Tile indices in tilemap order, x * 64 + y, of the next vertical and horizontal crossing;
  // 0xFFFF stands for the map's border, which has no tile.
  std::uint16_t xspot_ = 0, yspot_ = 0;
  // The map value met: 0x100 plus a number for a door, 0x80 for the moving push wall, otherwise a
  // wall number that may carry the 0x80 bit.
  int tilehit_ = 0;
  int xpartialup_ = 0, xpartialdown_ = 0, ypartialup_ = 0, ypartialdown_ = 0;
  int postx_ = 0;
  const std::uint8_t* postsource_ = nullptr;
  // What the pending post belongs to, so that the next column can tell whether it continues the
  // same face. The side is 1 for a vertical face, 0 for a horizontal one, 2 for a door and -1 for
  // nothing yet.
  int lastside_ = -1, lastintercept_ = 0, lasttilehit_ = 0, lasttexture_ = 0, lastpatchnum_ = 0;
  // The wall texture with its patch laid over it. postsource_ may point in here, so a pending post
  // must be drawn before this is filled again.
  std::vector<std::uint8_t> patched_ = std::vector<std::uint8_t>(TEXTUREAREA);

  static std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b + 0x8000) >> 16);
  }
  // n / 64 of a step. The shift rounds down for negative steps too, so -1 * 1 gives -1 and not 0.
  static std::int32_t Sixtyfourths(std::int32_t step, int n) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(step) * n) >> 6);
  }
  static int Tile(int x, int y) { return tilemap[x][y]; }
  static const std::uint8_t* Page(int page) {
    static const std::vector<std::uint8_t> blank(TEXTUREAREA, 0);
    // A page ends where the next begins; one too short for a full wall texture is replaced by 127
    // * 128 + 128 zero texels, so no read runs past its end.
    const std::uint8_t* start = PMPages[page];
    return PMPages[page + 1] - start >= TEXTUREAREA ? start : blank.data();
  }

  // Fills each row with colour 0, shaded as a wall would be whose edge reaches that row. Heights
  // are in eighths of a row from the centre, hence distance * 8: row 0 of a 336-row view is 168
  // rows out and takes the shade of height 1344.
  void ClearView() {
    const int centre = viewheight / 2;
    for (int r = 0; r < viewheight; ++r) {
      const int distance = r < centre ? centre - r : r - centre;
      std::memset(&out_.pixels[static_cast<size_t>(r) * out_.width], shadetable[GetShade(distance * 8)][0],
                  static_cast<size_t>(out_.width));
    }
  }

  void CastColumn() {
    // Angles are in tenths of a degree. A column lies at most about 36 degrees from the middle, so
    // one turn added or taken away brings the sum back to 0..3599.
    int a = midangle + pixelangle[pixx_];
    if (a < 0) a += 3600;
    if (a >= 3600) a -= 3600;
    const fixed* t = finetangent;
    int partialForY, partialForX;
    // In each quadrant ystep_ is the change of y from one vertical tile line to the next, and
    // xstep_ the change of x between horizontal lines. At a = 450 they are -65650 and 65421, up
    // and to the right with y growing downward.
    if (a < 900) {
      xtilestep_ = 1, ytilestep_ = -1, xstep_ = t[899 - a], ystep_ = -t[a];
      partialForY = xpartialup_, partialForX = ypartialdown_;
    } else if (a < 1800) {
      xtilestep_ = -1, ytilestep_ = -1, xstep_ = -t[a - 900], ystep_ = -t[1799 - a];
      partialForY = xpartialdown_, partialForX = ypartialdown_;
    } else if (a < 2700) {
      xtilestep_ = -1, ytilestep_ = 1, xstep_ = -t[2699 - a], ystep_ = t[a - 1800];
      partialForY = xpartialdown_, partialForX = ypartialup_;
    } else {
      xtilestep_ = 1, ytilestep_ = 1, xstep_ = t[a - 2700], ystep_ = t[3599 - a];
      partialForY = xpartialup_, partialForX = ypartialup_;
    }
    // The first crossings: the distance to the nearest line ahead times the slope, added to the
    // eye's position.
    yintercept_ = Mul(ystep_, partialForY) + viewy;
    xtile_ = focaltx + xtilestep_;
    xspot_ = static_cast<std::uint16_t>(xtile_ * 64 + (yintercept_ >> 16));
    xintercept_ = Mul(xstep_, partialForX) + viewx;
    ytile_ = focalty + ytilestep_;
    yspot_ = static_cast<std::uint16_t>((xintercept_ >> 16) * 64 + ytile_);
    texdelta_ = 0;

    // The eye stands behind the player, so it can be in the tile the push wall is leaving. The
    // march starts at the next tile line and would miss a block face inside this tile, so that
    // face is tried first. The range checks guard the read of the map.
    if (focaltx >= 0 && focaltx < 64 && focalty >= 0 && focalty < 64 && Tile(focaltx, focalty) == 0x80 &&
        EyeInVacatedTile())
      return;

    // Vertical tests while the next vertical crossing comes first; then at least one horizontal
    // test (near a tile corner both intercepts may claim the other crossing comes first), and more
    // while the next horizontal crossing comes first.
    for (;;) {
      // The vertical crossing comes first while its y tile has not reached the next horizontal
      // line. From tile row 8 going up, ytile_ is 7, so a crossing still in row 8 is tested now.
      while (ytilestep_ == -1 ? (yintercept_ >> 16) > ytile_ : (yintercept_ >> 16) < ytile_)
        if (VerticalTest()) return;
      do {
        if (HorizontalTest()) return;
      } while (xtilestep_ == -1 ? (xintercept_ >> 16) > xtile_ : (xintercept_ >> 16) < xtile_);
    }
  }

  // Each test returns true when the column is done.
  bool VerticalTest() {
    // The casts turn negative values into huge ones, so one comparison checks both ends of the
    // 64-tile map. A ray that leaves the map is drawn as wall 0 on its edge, with yspot_ set so
    // that no patch is looked up there.
    if (static_cast<std::uint32_t>(yintercept_) > 0x3FFFFF || static_cast<unsigned>(xtile_) > 63) {
      Border();
      yspot_ = 0xFFFF;
      tilehit_ = 0;
      HitHorizWall();
      return true;
    }
    if (xspot_ > 4095) return true;
    tilehit_ = (&tilemap[0][0])[xspot_];
    if (tilehit_ != 0) {
      if (tilehit_ & 0x100) {
        // A door stands in the middle of its tile, half a step on. The ray meets it only if it is
        // still in the same tile row there and past the part already slid open: at door position
        // 0x8000 the first half of the tile is a gap. A miss goes on like open floor.
        const std::int32_t y2 = yintercept_ + (ystep_ >> 1);
        if ((y2 >> 16) == (yintercept_ >> 16) && (y2 & 0xFFFF) >= doorposition[tilehit_ & 0xFF]) {
          yintercept_ = y2;
          xintercept_ = (xtile_ << 16) | 0x8000;
          ytile_ = y2 >> 16;
          HitDoor(true);
          return true;
        }
      } else if (tilehit_ == 0x80) {
        if (PushWallAtVertical()) return true;
      } else {
        xintercept_ = xtile_ << 16;
        ytile_ = yintercept_ >> 16;
        HitVertWall();
        return true;
      }
    }
    // Only tiles a ray passes through are marked, not the one that stops it; the sprite pass reads
    // these marks.
    out_.seen[xspot_] = 1;
    xtile_ += xtilestep_;
    yintercept_ += ystep_;
    xspot_ = static_cast<std::uint16_t>(xtile_ * 64 + (yintercept_ >> 16));
    return false;
  }

  // The same test with x and y exchanged; a ray off the map ends on a vertical face here, so
  // xspot_ is the index taken out of use.
  bool HorizontalTest() {
    if (static_cast<std::uint32_t>(xintercept_) > 0x3FFFFF || static_cast<unsigned>(ytile_) > 63) {
      Border();
      xspot_ = 0xFFFF;
      tilehit_ = 0;
      HitVertWall();
      return true;
    }
    if (yspot_ > 4095) return true;
    tilehit_ = (&tilemap[0][0])[yspot_];
    if (tilehit_ != 0) {
      if (tilehit_ & 0x100) {
        const std::int32_t x2 = xintercept_ + (xstep_ >> 1);
        if ((x2 >> 16) == (xintercept_ >> 16) && (x2 & 0xFFFF) >= doorposition[tilehit_ & 0xFF]) {
          xintercept_ = x2;
          yintercept_ = (ytile_ << 16) + 0x8000;
          xtile_ = x2 >> 16;
          HitDoor(false);
          return true;
        }
      } else if (tilehit_ == 0x80) {
        if (PushWallAtHorizontal()) return true;
      } else {
        yintercept_ = ytile_ << 16;
        xtile_ = xintercept_ >> 16;
        HitHorizWall();
        return true;
      }
    }
    out_.seen[yspot_] = 1;
    ytile_ += ytilestep_;
    xintercept_ += xstep_;
    yspot_ = static_cast<std::uint16_t>((xintercept_ >> 16) * 64 + ytile_);
    return false;
  }

  void Border() {
    // xtile_ tells whether the ray left to the left or the right; otherwise its x still lies on
    // the map and gives the tile. 0x400000 is the far edge, 64 whole tiles.
    if (xtile_ < 0)
      xintercept_ = 0, xtile_ = 0;
    else if (xtile_ > 63)
      xintercept_ = 0x400000, xtile_ = 63;
    else
      xtile_ = xintercept_ >> 16;
    if (yintercept_ < 0)
      yintercept_ = 0, ytile_ = 0;
    else if (yintercept_ > 0x3FFFFF)
      yintercept_ = 0x400000, ytile_ = 63;
    else
      ytile_ = yintercept_ >> 16;
  }

  // The moving push wall met on a vertical crossing into tile T = (xtile, yintercept >> 16).
  bool PushWallAtVertical() {
    // The block has moved p sixty-fourths out of its origin tile into the next, and both tiles
    // carry 0x80, so atOrigin decides which part of the tile is solid.
    const int p = pwallpos;
    const bool atOrigin = xtile_ == pwallx && (yintercept_ >> 16) == pwally;
    if (pwalldir == 1 || pwalldir == 3) {
      const bool east = pwalldir == 1;
      const int a = east ? p : 64 - p, b = east ? 64 - p : p;
      std::int32_t y2, x;
      // The block moves along the ray's x direction, so its face lies inside the tile and y is
      // carried on to it. Moving east with p = 16, the face in the origin tile is at 16 * 1024 =
      // 0x4000, a quarter of a step further on.
      if ((east && atOrigin) || (!east && !atOrigin)) {
        y2 = yintercept_ + Sixtyfourths(ystep_, a);
        x = (xtile_ << 16) + 0x10000 - b * 1024;
      } else {
        y2 = yintercept_ + Sixtyfourths(ystep_, b);
        // One tile short on purpose of arithmetic: HitVertWall adds 0x10000 for rays going left,
        // which puts the face where it belongs.
        x = (xtile_ << 16) - b * 1024;
      }
      // The ray has left the tile row before reaching the face, so it misses the block and the
      // march goes on.
      if ((y2 >> 16) != (yintercept_ >> 16)) return false;
      yintercept_ = y2;
      xintercept_ = x;
      ytile_ = y2 >> 16;
      tilehit_ = pwalltile;
      HitVertWall();
      return true;
    }
    const bool south = pwalldir == 2;
    const int f = south ? p : 64 - p;
    const std::int32_t F = f * 1024, frac = yintercept_ & 0xFFFF;
    // Here the block moves across the ray, and F divides the tile's side into an open and a solid
    // part. In the origin tile of a block going south the part before F is open; in the next tile
    // that part is solid.
    if ((south && frac < F) || (!south && frac > F)) {
      if (!atOrigin) return AlongVertical(F);
      // From the open part the ray can still meet the block's end face, provided it crosses F
      // before it leaves the tile.
      if (!((south && frac + ystep_ >= F) || (!south && frac + ystep_ <= F))) return false;
      yintercept_ = (yintercept_ & ~0xFFFF) + F - (south ? 0 : 0x10000);
      // xintercept_ belongs to the next horizontal tile line, so stepping back from it by the
      // share of the tile beyond F gives x on the end face.
      xintercept_ -= Sixtyfourths(xstep_, 64 - p);
    } else {
      if (atOrigin) return AlongVertical(F);
      if (!((south && frac + ystep_ <= F) || (!south && frac + ystep_ >= F))) return false;
      yintercept_ = (yintercept_ & ~0xFFFF) + (south ? -(64 - p) * 1024 : (64 - p) * 1024);
      xintercept_ -= Sixtyfourths(xstep_, p);
    }
    xtile_ = xintercept_ >> 16;
    tilehit_ = pwalltile;
    HitHorizWall();
    return true;
  }
  bool AlongVertical(std::int32_t F) {
    // The texture moves with the block. With F = 0x4000, a hit at 0x5000 in the tile reads
    // position 0x1000, which is texture column 8.
    texdelta_ = -F;
    xintercept_ = xtile_ << 16;
    ytile_ = yintercept_ >> 16;
    tilehit_ = pwalltile;
    HitVertWall();
    return true;
  }

  // The vertical case with x and y exchanged: north and south now put the face inside the tile,
  // and east and west have the block slide across the ray.
  bool PushWallAtHorizontal() {
    const int p = pwallpos;
    const bool atOrigin = (xintercept_ >> 16) == pwallx && ytile_ == pwally;
    if (pwalldir == 0 || pwalldir == 2) {
      const bool south = pwalldir == 2;
      const int a = south ? p : 64 - p, b = south ? 64 - p : p;
      std::int32_t x2, y;
      if ((south && atOrigin) || (!south && !atOrigin)) {
        x2 = xintercept_ + Sixtyfourths(xstep_, a);
        y = (ytile_ << 16) + 0x10000 - b * 1024;
      } else {
        x2 = xintercept_ + Sixtyfourths(xstep_, b);
        y = (ytile_ << 16) - b * 1024;
      }
      if ((x2 >> 16) != (xintercept_ >> 16)) return false;
      xintercept_ = x2;
      yintercept_ = y;
      xtile_ = x2 >> 16;
      tilehit_ = pwalltile;
      HitHorizWall();
      return true;
    }
    const bool east = pwalldir == 1;
    const int f = east ? p : 64 - p;
    const std::int32_t F = f * 1024, frac = xintercept_ & 0xFFFF;
    if ((east && frac < F) || (!east && frac > F)) {
      if (!atOrigin) return AlongHorizontal(F);
      if (!((east && frac + xstep_ >= F) || (!east && frac + xstep_ <= F))) return false;
      xintercept_ = (xintercept_ & ~0xFFFF) + F - (east ? 0 : 0x10000);
      yintercept_ -= Sixtyfourths(ystep_, 64 - p);
    } else {
      if (atOrigin) return AlongHorizontal(F);
      if (!((east && frac + xstep_ <= F) || (!east && frac + xstep_ >= F))) return false;
      xintercept_ = (xintercept_ & ~0xFFFF) + (east ? -(64 - p) * 1024 : (64 - p) * 1024);
      yintercept_ -= Sixtyfourths(ystep_, p);
    }
    ytile_ = yintercept_ >> 16;
    tilehit_ = pwalltile;
    HitVertWall();
    return true;
  }
  bool AlongHorizontal(std::int32_t F) {
    texdelta_ = -F;
    yintercept_ = ytile_ << 16;
    xtile_ = xintercept_ >> 16;
    tilehit_ = pwalltile;
    HitHorizWall();
    return true;
  }

  bool EyeInVacatedTile() {
    const int p = pwallpos;
    // Only a ray heading the way the block moves can meet the face it turns to the tile left
    // behind. y2 is found by going back (64 - p) / 64 of a step from the first tile line; other
    // rays leave this to the march.
    if ((pwalldir == 1 && xtilestep_ == 1) || (pwalldir == 3 && xtilestep_ == -1)) {
      const std::int32_t y2 = yintercept_ - Sixtyfourths(ystep_, 64 - p);
      if ((y2 >> 16) != focalty) return false;
      xintercept_ = pwalldir == 1 ? (focaltx << 16) + p * 1024 : (focaltx << 16) - 0x10000 + (64 - p) * 1024;
      yintercept_ = y2;
      ytile_ = y2 >> 16;
      tilehit_ = pwalltile;
      HitVertWall();
      return true;
    }
    if ((pwalldir == 2 && ytilestep_ == 1) || (pwalldir == 0 && ytilestep_ == -1)) {
      const std::int32_t x2 = xintercept_ - Sixtyfourths(xstep_, 64 - p);
      if ((x2 >> 16) != focaltx) return false;
      yintercept_ = pwalldir == 2 ? (focalty << 16) + p * 1024 : (focalty << 16) - 0x10000 + (64 - p) * 1024;
      xintercept_ = x2;
      xtile_ = x2 >> 16;
      tilehit_ = pwalltile;
      HitHorizWall();
      return true;
    }
    return false;
  }

  void HitVertWall() {
    ytile_ = yintercept_ >> 16;
    // Textures are stored by columns of 128 texels, so the offset is a column times 128: half way
    // along the tile, 0x8000 >> 2 = 0x2000 is column 64.
    int texture = ((yintercept_ + texdelta_) >> 2) & 0x3F80;
    if (xtilestep_ == -1) {
      // Seen from the other side the picture would be reversed, so the columns are counted from
      // the far end. The face also lies on the tile's right edge, hence the tile added to x.
      texture = 0x3F80 - texture;
      xintercept_ += 0x10000;
    }
    HitWall(true, texture);
  }

  void HitHorizWall() {
    xtile_ = xintercept_ >> 16;
    int texture = ((xintercept_ + texdelta_) >> 2) & 0x3F80;
    if (ytilestep_ == -1)
      yintercept_ += 0x10000;
    else
      texture = 0x3F80 - texture;
    HitWall(false, texture);
  }

  void HitWall(bool vertical, int texture) {
    const int side = vertical ? 1 : 0;
    const int intercept = vertical ? xtile_ : ytile_;
    // The column goes on with the same post only for the same side, line, tile value and patch.
    // Values with the 0x80 bit always start afresh, because their page depends on the neighbouring
    // tile.
    if (lastside_ == side && lastintercept_ == intercept && lasttilehit_ == tilehit_ &&
        !(lasttilehit_ & 0x80) && GetPatch(vertical) == lastpatchnum_) {
      Continue(texture);
      return;
    }
    // The pending post still needs the old source and patched texture, so it is drawn before
    // either is replaced.
    if (lastside_ != -1) ScalePost();
    // Set before ApplyPatch, which reads it to choose between the two overlay pages.
    lastside_ = side;
    lastintercept_ = intercept;
    lasttilehit_ = tilehit_;
    lasttexture_ = texture;
    out_.heights[pixx_] = CalcHeight();
    postx_ = pixx_;
    const int S = PMSpriteStart;
    int page;
    if (tilehit_ & 0x80) {
      // The tile the ray came from. If it is a door, this face is the door's frame and its page
      // follows the door's lock; otherwise the bit is dropped and the wall number gives the page.
      const int neighbour = vertical ? Tile(xtile_ - xtilestep_, ytile_) : Tile(xtile_, ytile_ - ytilestep_);
      if (neighbour & 0x100) {
        const int lock = doorobjlist[neighbour & 0xFF].lock;
        page = lock == 1 ? S - 12 : lock == 2 ? S - 10 : lock == 3 ? S - 8 : S - 18;
        if (vertical) page += 1;
      } else {
        page = vertical ? vertwall[tilehit_ & ~0x80] : horizwall[tilehit_ & ~0x80];
      }
    } else {
      page = vertical ? vertwall[tilehit_] : horizwall[tilehit_];
    }
    postsource_ = (ApplyPatch(page, vertical) ? patched_.data() : Page(page)) + texture;
  }

  void HitDoor(bool vertical) {
    const int door = tilehit_ & 0xFF;
    // Taking away the door's position makes the picture slide with it: a hit at 0x6000 on a door
    // at 0x4000 reads column 16.
    const int texture = (((vertical ? yintercept_ : xintercept_) - doorposition[door]) >> 2) & 0x3F80;
    // The value holds the door's number, so equal values mean the same door.
    if (tilehit_ == lasttilehit_) {
      Continue(texture);
      return;
    }
    if (lastside_ != -1) ScalePost();
    lastside_ = 2;
    lasttilehit_ = tilehit_;
    lasttexture_ = texture;
    out_.heights[pixx_] = CalcHeight();
    postx_ = pixx_;
    const int S = PMSpriteStart;
    int page;
    switch (doorobjlist[door].lock) {
      case 0:
        page = vertical ? S - 19 : S - 20;
        break;
      case 5:
        page = S - 16;
        break;
      case 4:
        page = S - 4;
        break;
      case 6:
        page = S - 2;
        break;
      default:
        page = S - 14;
        break;
    }
    postsource_ = Page(page) + texture;
  }

  void Continue(int texture) {
    // While the texture column stays the same, the height is worked out afresh only at each fourth
    // screen column and copied in between, so columns 9 to 11 may repeat that of column 8.
    if (pixx_ % 4 != 0 && texture == lasttexture_) {
      ScalePost();
      postx_ = pixx_;
      out_.heights[pixx_] = out_.heights[pixx_ - 1];
      return;
    }
    ScalePost();
    out_.heights[pixx_] = CalcHeight();
    // Moving by the difference stays within the page or patched copy chosen when the face began.
    postsource_ += texture - lasttexture_;
    postx_ = pixx_;
    lasttexture_ = texture;
  }

  int CalcHeight() {
    std::int32_t z = Mul(xintercept_ - viewx, viewcos) - Mul(yintercept_ - viewy, viewsin);
    // The nearest depth allowed bounds the height and keeps the divisor from reaching zero: with a
    // numerator of 447488 it gives 447488 / 88 = 5085. One tile away the height is 1748, or 218
    // rows on either side of the centre.
    if (z < 0x5800) z = 0x5800;
    const int height = heightnumerator / (z >> 8);
    out_.minHeight = std::min(out_.minHeight, height);
    return height;
  }

  int GetPatch(bool vertical) const {
    const std::uint16_t spot = vertical ? xspot_ : yspot_;
    if (spot == 0xFFFF || spot > 4095) return 0;
    // The spot counts down the columns (x * 64 + y) and the map plane along the rows, so the two
    // halves change places: tile (3, 5) is spot 197 but entry 323.
    const int value = mapsegs[2][(spot & 63) * 64 + (spot >> 6)];
    return value >= 2 && value <= 19 ? value : 0;
  }

  bool ApplyPatch(int page, bool vertical) {
    const int k = GetPatch(vertical);
    // The door and door-frame pages lie from here on and take no patch.
    if (k == 0 || page >= PMSpriteStart - 20) {
      lastpatchnum_ = 0;
      return false;
    }
    lastpatchnum_ = k;
    std::memcpy(patched_.data(), Page(page), TEXTUREAREA);
    // Patches have two pages each, one for horizontal and one for vertical faces: patch 2 uses the
    // first pair, 56 pages before the sprites, and patch 19 the last, 22 pages before them. Texel
    // 255 lets the wall show through.
    const std::uint8_t* overlay = Page(PMSpriteStart - 56 + 2 * (k - 2) + (lastside_ != 0 ? 1 : 0));
    for (int i = 0; i < TEXTUREAREA; ++i)
      if (overlay[i] != 255) patched_[i] = overlay[i];
    return true;
  }

  // The pending post, bottom row up, with a counter giving every texel about H / 64 rows.
  void ScalePost() {
    // The wall covers H rows on each side of the centre. The counter loses 64 a row and gains H a
    // texel: with H = 218 the lowest texel gets 4 rows (218, 154, 90, 26) and the next, starting
    // from 180, gets 3.
    const int wall = out_.heights[postx_];
    const int H = wall >> 3;
    const std::uint8_t* shade = shadetable[GetShade(wall)];
    const int step = H <= 0 ? 100 : H;
    int c = H, i = 127;
    int y = viewheight / 2 + H - 1;
    const int top = std::max(0, viewheight / 2 - H);
    // Rows below the view are counted but not drawn, so the lowest visible row starts with the
    // right texel.
    for (; y >= viewheight; --y) {
      c -= 64;
      while (c <= 0) c += step, --i;
    }
    if (i < 0) return;
    std::uint8_t colour = shade[postsource_[i]];
    for (; y >= top; --y) {
      out_.pixels[static_cast<size_t>(y) * out_.width + postx_] = colour;
      c -= 64;
      if (c <= 0) {
        while (c <= 0) c += step, --i;
        if (i < 0) return;
        colour = shade[postsource_[i]];
      }
    }
  }
};

// A texture page, or the blank page for a page that is no full wall texture.
const std::uint8_t* TexturePage(int page) {
  static const std::vector<std::uint8_t> blank(TEXTUREAREA, 0);
  // Page numbers come from the map, so those past the wall pages are caught here before the page
  // table is read for them.
  if (page < 0 || page >= PMSpriteStart || PMPages[page + 1] - PMPages[page] < TEXTUREAREA)
    return blank.data();
  return PMPages[page];
}

int SkyPage(int level) {
  const int pairs[][2] = {{0, 130},  {2, 130},  {3, 130},  {6, 130},  {8, 130},  {9, 130},  {10, 140},
                          {11, 140}, {12, 140}, {13, 140}, {15, 140}, {16, 140}, {17, 140}, {18, 140},
                          {19, 140}, {20, 134}, {21, 134}, {23, 134}, {24, 134}, {25, 134}, {26, 134},
                          {27, 134}, {28, 134}, {29, 134}, {30, 136}, {31, 136}, {32, 136}, {33, 136},
                          {35, 136}, {38, 136}, {40, 136}, {39, 138}};
  for (const auto& pair : pairs)
    if (pair[0] == level) return pair[1];
  return 0;
}

// The sky, pixel by pixel: every column's angle on the 2048-texel panorama, its rows above the wall
// stretched over the whole page height.
void DrawSky(ReferenceView& view) {
  // A result of 0 means the level has no sky, and the background stays.
  const int first = SkyPage(gamestate.episode * 10 + gamestate.mapnum);
  if (first == 0) return;
  const int half = viewheight / 2;
  for (int x = 0; x < viewwidth; ++x) {
    int a = viewangle * 10 + pixelangle[x];
    if (a < 0) a += 3600;
    if (a >= 3600) a -= 3600;
    // The circle is 2048 texels round and the two pages hold 256, so the picture repeats eight
    // times. At a = 900, t is 512: bit 128 is clear, which takes the second page, and the column
    // is 127.
    const int t = a * 2048 / 3600;
    const std::uint8_t* page = TexturePage((t & 128) ? first : first + 1);
    // The sky stops where the wall begins, and its rows are spread over the half view: with half =
    // 168, row 84 shows texel 64.
    for (int y = 0; y < half - (view.heights[x] >> 3); ++y)
      view.pixels[static_cast<size_t>(y) * view.width + x] = page[(127 - (t & 127)) * 128 + y * 128 / half];
  }
}

// The floor and ceiling, pixel by pixel: the map point of each column worked out afresh from the
// row's distance, on the line across the view through the point under its centre.
void DrawFloors(ReferenceView& view) {
  const int half = viewheight / 2;
  for (int y = 1; y < half; ++y) {
    const std::int64_t d = std::int64_t{heightnumerator / (y + 6)} << 5;
    const std::int64_t step = ((d << 8) / viewwidth) / 175;
    auto mul = [](std::int64_t a, std::int64_t b) { return (a * b + 0x8000) >> 16; };
    // The view direction turned by a right angle: one screen column's move across the floor at
    // this distance.
    const std::int64_t du = mul(step, viewsin), dv = -mul(step, viewcos);
    // v is the map's y negated, which is why the tile row below is -(v >> 16) - 1: y = 8.25 gives
    // v >> 16 = -9 and row 8.
    const std::int64_t u0 = viewx + mul(d, viewcos), v0 = -std::int64_t{viewy} + mul(d, viewsin);
    const std::uint8_t* shade = shadetable[GetShade(y * 8)];
    for (int x = 0; x < viewwidth; ++x) {
      // A wall of half height H covers the rows 0 to H - 1 from the centre, so the floor starts at
      // y = H.
      if ((view.heights[x] >> 3) > y) continue;
      const std::int64_t u = u0 + (x - viewwidth / 2) * du, v = v0 + (x - viewwidth / 2) * dv;
      const int tile = static_cast<int>(((-(v >> 16) - 1) & 63) * 64 + ((u >> 16) & 63));
      const int value = mapsegs[2][tile];
      int floor = value & 0xFF;
      // The liquids change page every 16 tics: at 48 tics the frame is 3, and page 144 becomes
      // 147.
      const int frame = (gamestate.leveltics >> 4);
      if (floor == 144 || floor == 151) floor += frame % 4;
      if (floor == 148) floor += frame % 3;
      const int ceiling = value >> 8;
      const int texel = static_cast<int>(((u >> 9) & 127) * 128 + 127 - ((v >> 9) & 127));
      // Ceiling row half - y - 1 mirrors floor row half + y, so one map point serves both.
      if (ceiling)
        view.pixels[static_cast<size_t>(half - y - 1) * view.width + x] = shade[TexturePage(ceiling)[texel]];
      if (floor)
        view.pixels[static_cast<size_t>(half + y) * view.width + x] = shade[TexturePage(floor)[texel]];
    }
  }
}

}  // namespace

ReferenceView DrawReferenceView() {
  ReferenceView view;
  view.width = viewwidth;
  view.height = viewheight;
  view.pixels.assign(static_cast<size_t>(viewwidth) * viewheight, 0);
  view.heights.assign(static_cast<size_t>(viewwidth), 0);
  view.seen.assign(MAPSIZE * MAPSIZE, 0);
  Caster(view).Run();
  DrawSky(view);
  DrawFloors(view);
  return view;
}

namespace {

// The sprite pass, written from its rules with every texel looked up in the decoded grid and every
// pixel clipped on its own.
class SpritePainter {
 public:
  explicit SpritePainter(ReferenceView& view) : out_(view) {}

  void Run() {
    Collect();
    // The farthest first; of equal heights the one collected first.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.height < b.height; });
    for (const Item& item : items_) {
      // Heights in this range and above are not drawn at all.
      if (item.height >= DRAWNHEIGHT) continue;
      if (item.plane)
        Plane(*item.plane);
      else
        Shape(item.screenx, item.sprite, item.height, static_cast<std::uint16_t>(item.flags));
    }
  }

 private:
  struct Item {
    std::int64_t screenx, height;
    int sprite, flags;
    // Set for a sprite standing as a flat plane in its tile; it points into the static list and is
    // null for sprites that face the viewer.
    const statstruct* plane;
  };
  ReferenceView& out_;
  std::vector<Item> items_;

  static std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b + 0x8000) >> 16);
  }
  static bool Grid(int sprite, TexelGrid& grid) {
    const int page = PMSpriteStart + sprite;
    // Reports false for sprite 0 or less, a number past the page file or a page too short for its
    // column range, and the sprite is then skipped.
    if (sprite <= 0 || page >= ChunksInFile || PMPages[page + 1] - PMPages[page] < 4) return false;
    std::string problem;
    bool holds255 = false;
    const bool ok = PM_DecodeSpritePage(
        ByteSpan(PMPages[page], static_cast<std::size_t>(PMPages[page + 1] - PMPages[page])), grid, problem,
        &holds255);
    EXPECT_TRUE(ok) << problem;
    EXPECT_FALSE(holds255) << "sprite " << sprite << " has a run texel of 255, which the grid cannot show";
    return ok;
  }
  void Keep(const Item& item) {
    // Statics are collected before actors, so when the list is full it is the later entries,
    // actors above all, that are dropped.
    if (items_.size() < MAXVISIBLE - 1) items_.push_back(item);
  }

  void Collect() {
    for (const statstruct* stat = statobjlist; stat < laststatobj; ++stat) {
      if (stat->sprite == -1 || !Marked(stat->tilex, stat->tiley)) continue;
      const std::int32_t gx = (stat->tilex << 16) + 0x8000 - viewx, gy = (stat->tiley << 16) + 0x8000 - viewy;
      // The depth is taken an eighth of a tile nearer than the tile's centre; for actors below it
      // is a quarter nearer than their position.
      const std::int32_t depth = Mul(gx, viewcos) - Mul(gy, viewsin) - 0x2000;
      const std::int32_t lateral = Mul(gx, viewsin) + Mul(gy, viewcos);
      if (depth < 0x5800) continue;
      Keep({centerx + static_cast<std::int64_t>(lateral) * scale / depth, heightnumerator / (depth >> 8),
            stat->sprite + StaticAnimationOffset(stat->sprite, frameon), static_cast<int>(stat->flags),
            (stat->flags & 0xA00) || (stat->flags & 0x400) ? stat : nullptr});
    }
    // The list starts with the player, who is not drawn.
    for (const objstruct* ob = player->next; ob; ob = ob->next) {
      const statestruct* state = ob->state;
      if (!state || !state->sprite || !Seen(ob->tilex, ob->tiley)) continue;
      const std::int32_t gx = ob->x - viewx, gy = ob->y - viewy;
      const std::int32_t depth = Mul(gx, viewcos) - Mul(gy, viewsin) - 0x4000;
      const std::int32_t lateral = Mul(gx, viewsin) + Mul(gy, viewcos);
      if (depth < 0x5800) continue;
      const std::int64_t screenx = centerx + static_cast<std::int64_t>(lateral) * scale / depth;
      int sprite = state->sprite == -1 ? ob->altsprite : state->sprite;
      if (state->rotating) {
        static constexpr int facings[9] = {0, 45, 90, 135, 180, 225, 270, 315, 360};
        const bool flies = ob->objclass == oc_rocket || ob->objclass == oc_bossball ||
                           ob->objclass == oc_fatball || ob->objclass == oc_varkball ||
                           ob->objclass == oc_missile;
        // The picture depends on how the actor is turned toward the viewer, in eight sectors of 45
        // degrees, with 22 added to centre them. In mid-view with the player at angle 0, an actor
        // facing 180 gives 22 and picture 0; one facing 0 gives 202 and picture 4.
        int a = player->angle + static_cast<int>((centerx - screenx) / 8) - 180 -
                (flies ? ob->angle : facings[ob->dir]) + 22;
        while (a < 0) a += 360;
        while (a >= 360) a -= 360;
        sprite += a / 45;
      }
      Keep({screenx, heightnumerator / (depth >> 8), sprite, static_cast<int>(ob->flags), nullptr});
    }
  }
  bool Marked(int x, int y) const { return out_.seen[static_cast<size_t>(x * 64 + y)] != 0; }
  bool Seen(int tx, int ty) const {
    if (Marked(tx, ty)) return true;
    // An actor may reach out of its tile, so a seen neighbour is enough, but only an open one.
    for (int x = tx - 1; x <= tx + 1; ++x)
      for (int y = ty - 1; y <= ty + 1; ++y)
        if (x >= 0 && y >= 0 && x < 64 && y < 64 && Marked(x, y) && !tilemap[x][y]) return true;
    return false;
  }

  void Put(int x, int y, std::uint8_t colour) {
    if (x >= 0 && x < out_.width && y >= 0 && y < out_.height)
      out_.pixels[static_cast<size_t>(y) * out_.width + x] = colour;
  }

  void Shape(std::int64_t screenx, int sprite, std::int64_t height, std::uint32_t flags) {
    // Flag 0x100 takes the nearest shade row whatever the distance.
    const std::uint8_t* shade = shadetable[(flags & 0x100) ? 0 : GetShade(static_cast<int>(height))];
    const int s = static_cast<int>(height >> 3);
    TexelGrid grid;
    if (s == 0 || !Grid(sprite, grid)) return;
    const bool wallSized = sprite == 50 || (sprite >= 57 && sprite <= 60) ||
                           (sprite >= 1212 && sprite <= 1239) || (sprite >= 1255 && sprite <= 1260) ||
                           sprite == 1266;
    // Half the sprite's width in pixels: a wall-sized sprite is 2s across, the others 4s.
    const int p = wallSized ? s : 2 * s;
    const std::int64_t left = screenx - p;
    // The usual sprite runs from 3s above the centre to s below it, so it ends level with the foot
    // of a wall at its depth: with s = 10 and the centre at row 168, rows 138 to 177. The other
    // two kinds are centred.
    const int top = viewheight / 2 - (sprite >= 65 && sprite <= 75 ? 2 * s : wallSized ? s : 3 * s);
    // Texel c fills the pixels from c * p / 64 up to the start of the next, so small sprites skip
    // texels: with p = 40, column 0 gets no pixel and column 1 gets one.
    for (int c = 0; c < 128; ++c)
      for (std::int64_t x = left + ((c * p) >> 6); x < left + (((c + 1) * p) >> 6); ++x) {
        // A wall hides the sprite only if it is taller, that is nearer; at equal height the sprite
        // shows.
        if (x < 0 || x >= viewwidth || out_.heights[static_cast<size_t>(x)] > height) continue;
        for (int r = 0; r < 128; ++r) {
          const std::uint8_t texel = grid[static_cast<size_t>(c * 128 + r)];
          if (texel == kTransparent) continue;
          for (int y = top + ((r * p) >> 6); y < top + (((r + 1) * p) >> 6); ++y)
            Put(static_cast<int>(x), y, shade[texel]);
        }
      }
  }

  void Plane(const statstruct& stat) {
    // Where the plane stands in its tile: the middle, just inside the far edge or just inside the
    // near edge. The first entry marks flags without a position.
    static constexpr std::int32_t offsets[4] = {-1, 0x8000, 0xFFF0, 0x10};
    const std::int32_t offset = offsets[(stat.flags & 0x600) >> 9];
    ASSERT_NE(offset, -1);
    std::int32_t px[2], py[2];
    for (int e = 0; e < 2; ++e) {
      // The plane reaches 0x400 past the tile at both ends.
      const std::int32_t along = e == 0 ? -0x400 : 0x10400;
      const bool ns = stat.flags & 0x800;
      px[e] = (stat.tilex << 16) + (ns ? offset : along);
      py[e] = (stat.tiley << 16) + (ns ? along : offset);
    }
    std::int32_t lat[2], dep[2];
    std::int64_t sx[2];
    for (int e = 0; e < 2; ++e) {
      const std::int32_t gx = px[e] - viewx, gy = py[e] - viewy;
      dep[e] = Mul(gx, viewcos) - Mul(gy, viewsin);
      lat[e] = Mul(gx, viewsin) + Mul(gy, viewcos);
      // With either end behind the eye nothing is drawn; a depth from 0 to 0x6FF is raised to
      // 0x700 so that the divisions stay bounded.
      if (dep[e] < 0) return;
      dep[e] = std::max(dep[e], 0x700);
      sx[e] = centerx + static_cast<std::int64_t>(scale) * lat[e] / dep[e];
    }
    // The picture starts at the end that is further left on the screen, so its columns run left to
    // right from both sides.
    const int l = sx[0] <= sx[1] ? 0 : 1, r = 1 - l;
    TexelGrid grid;
    const int page = PMSpriteStart + stat.sprite;
    if (!Grid(stat.sprite, grid)) return;
    // The page starts with its first and last column, each as two bytes with the low one first.
    const int first = PMPages[page][0] | PMPages[page][1] << 8,
              last = PMPages[page][2] | PMPages[page][3] << 8;
    const std::int64_t dL = static_cast<std::int64_t>(lat[r] - lat[l]) * 256,
                       dD = static_cast<std::int64_t>(dep[r] - dep[l]) * 256;
    // Edge c lies at c / 128 of the way: the mid-point plus (c - 64) / 128 of the length.
    auto edge = [&](int c, std::int64_t& lateral, std::int64_t& depth) {
      lateral = lat[l] + (dL >> 9) + ((-(dL >> 1) + c * (dL >> 7)) >> 8);
      depth = dep[l] + (dD >> 9) + ((-(dD >> 1) + c * (dD >> 7)) >> 8);
    };
    std::vector<std::int64_t> xs;
    std::int64_t lateral, depth, firstDepth = 0, lastDepth = 0;
    int columns = last - first + 1;
    // There is one edge more than there are columns, because column i lies between edges i and i +
    // 1.
    for (int k = 0; k <= last - first + 1; ++k) {
      edge(first + k, lateral, depth);
      xs.push_back(static_cast<std::int64_t>(scale) * lateral / depth + centerx);
      if (k == 0) firstDepth = depth;
      lastDepth = depth;
      // The previous edge is already past the view's right side, so the columns from here on
      // cannot show.
      if (k > 0 && xs[k - 1] > viewwidth) {
        columns = k - 1;
        break;
      }
    }
    const std::int64_t width = xs.back() - xs.front();
    // A plane seen exactly end on has no width, and the slope below divides by it.
    if (width == 0) return;
    const std::int64_t h1 = heightnumerator / (firstDepth >> 8), h2 = heightnumerator / (lastDepth >> 8);
    // The height changes evenly from column to column, counted in 4096ths; the 2048 added below
    // rounds it.
    const std::int64_t step = (h2 - h1) * 4096 / width;
    const std::int64_t limit = std::min<std::int64_t>(sx[r], viewwidth);
    for (int i = 0; i < columns; ++i)
      for (std::int64_t x = xs[i]; x < std::min(xs[i + 1], limit); ++x) {
        const std::int64_t height = h1 * 4096 + 2048 + step * (x - xs[0] + 1);
        const int s = static_cast<int>(height >> 15);
        // Unlike the sprites that face the viewer, a plane gives way to a wall of equal height.
        if (x < 0 || s == 0 || out_.heights[static_cast<size_t>(x)] >= (height >> 12)) continue;
        const std::uint8_t* shade = shadetable[(stat.flags & 0x100) ? 0 : GetShade(s * 8)];
        const int top = viewheight / 2 - s;
        for (int row = 0; row < 128; ++row) {
          const std::uint8_t texel = grid[static_cast<size_t>((first + i) * 128 + row)];
          if (texel == kTransparent) continue;
          for (int y = top + ((row * s) >> 6); y < top + (((row + 1) * s) >> 6); ++y)
            Put(static_cast<int>(x), y, shade[texel]);
        }
      }
  }
};

}  // namespace

void DrawReferenceSprites(ReferenceView& view) { SpritePainter(view).Run(); }
