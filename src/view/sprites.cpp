#include "view/sprites.h"

#include <algorithm>
#include <cstring>

#include "audio/sound.h"
#include "data/pagefile.h"
#include "player/items.h"
#include "shell/gamestate.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/random.h"
#include "view/refresh.h"
#include "view/shade.h"
#include "view/walls.h"
#include "world/actors.h"

ActorPlacement viewactorplacement = nullptr;
visobj_t vislist[MAXVISIBLE];
visobj_t* visptr = vislist;

const std::int16_t weaponscale[NUMWEAPONSPRITES] = {1126, 1175, 1131, 1136, 1142,
                                                    1153, 1157, 1163, 1167, 1446};

namespace {

constexpr fixed ACTORDEPTHBIAS = 0x4000;  // an actor is seen from a quarter tile nearer
constexpr fixed TILEDEPTHBIAS = 0x2000;
constexpr fixed PLANEMINDEPTH = 0x700;
constexpr int TEXELROWS = 128;

constexpr int dirangle[9] = {0, 45, 90, 135, 180, 225, 270, 315, 360};

unsigned silhouetteNoise = 0;

// A sprite page: its first and last stored column and, per column, the offset of its run list.
// A run list holds (end row x 2, base offset, start row x 2) per run and ends with 0; the texel of
// row r of a run is the page byte at base + r.
// A sprite the page file does not hold (past its sprites, or an empty page) has no columns.
struct SpritePage {
  const std::uint8_t* bytes = nullptr;
  int first = 1, last = 0;

  explicit SpritePage(int shapenum) {
    const int page = PMSpriteStart + shapenum;
    if (shapenum < 0 || page >= ChunksInFile || (PMSoundStart > PMSpriteStart && page >= PMSoundStart))
      return;
    if (PMPages[page + 1] - PMPages[page] < 4) return;
    bytes = PMPages[page];
    first = Read16(bytes);
    last = Read16(bytes + 2);
  }
  static int Read16(const std::uint8_t* p) { return p[0] | p[1] << 8; }
  const std::uint8_t* Runs(int column) const { return bytes + Read16(bytes + 4 + 2 * (column - first)); }
};

// The first view row of each texel row (and the end of the last), clipped to the view: texel row r
// covers the rows from start[r] up to start[r + 1].
struct RowMap {
  int start[TEXELROWS + 1];

  // Texel rows of p / 64 pixels each from the top edge.
  void Build(int top, int p) {
    for (int r = 0; r <= TEXELROWS; ++r) start[r] = std::clamp(top + ((r * p) >> 6), 0, viewheight);
  }
};

void FillRows(std::uint8_t* column, int y0, int y1, int width, std::uint8_t colour) {
  std::uint8_t* dst = column + static_cast<std::size_t>(y0) * vbufPitch;
  if (width == 1) {
    for (int y = y0; y < y1; ++y, dst += vbufPitch) *dst = colour;
  } else {
    for (int y = y0; y < y1; ++y, dst += vbufPitch) std::memset(dst, colour, static_cast<std::size_t>(width));
  }
}

// Walks a texel column's run list once, handing every texel row that covers view rows to draw
// with its texel and its first and end row.
template <typename DrawRows>
void WalkRuns(const SpritePage& page, int column, const RowMap& rows, DrawRows draw) {
  for (const std::uint8_t* run = page.Runs(column);; run += 6) {
    const int end = SpritePage::Read16(run) >> 1;
    if (end == 0) break;
    const std::uint8_t* texels = page.bytes + static_cast<std::int16_t>(SpritePage::Read16(run + 2));
    for (int r = SpritePage::Read16(run + 4) >> 1; r < end; ++r) {
      const int y0 = rows.start[r], y1 = rows.start[r + 1];
      if (y0 < y1) draw(texels[r], y0, y1);
    }
  }
}

// Draws one texel column, shaded, over the view columns x to x + width - 1.
void DrawShadedRuns(const SpritePage& page, int column, const RowMap& rows, const std::uint8_t* shade, int x,
                    int width) {
  std::uint8_t* const top = vbuf + x;
  WalkRuns(page, column, rows,
           [&](std::uint8_t texel, int y0, int y1) { FillRows(top, y0, y1, width, shade[texel]); });
}

// Hands every stored texel column with the view columns it covers (x0 up to x1, clipped to the
// view) to draw; texel column c spans p / 64 columns from left.
template <typename DrawColumn>
void ForEachTexelColumn(const SpritePage& page, int left, int p, DrawColumn draw) {
  for (int c = page.first; c <= page.last; ++c) {
    const int x0 = left + ((c * p) >> 6);
    if (x0 >= viewwidth) break;
    const int x1 = left + (((c + 1) * p) >> 6);
    if (x1 <= x0 || x1 <= 0) continue;
    draw(c, std::max(x0, 0), std::min(x1, viewwidth));
  }
}

const std::uint8_t* ShadeRow(std::uint32_t flags, int height) {
  return shadetable[(flags & SF_FULLBRIGHT) ? 0 : GetShade(height)];
}

// Sprites drawn one texel per wall texel (the others have texels twice as large), and the sprites
// hung with their centre on the horizon instead of standing on the floor.
bool IsWallSizedSprite(int shapenum) {
  return shapenum == 50 || (shapenum >= 57 && shapenum <= 60) || (shapenum >= 1212 && shapenum <= 1239) ||
         (shapenum >= 1255 && shapenum <= 1260) || shapenum == 1266;
}
bool IsHangingSprite(int shapenum) { return shapenum >= 65 && shapenum <= 75; }

bool FliesInAnyDirection(int objclass) {
  return objclass == oc_rocket || objclass == oc_bossball || objclass == oc_fatball ||
         objclass == oc_varkball || objclass == oc_missile;
}

std::int16_t ClampToInt16(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
}

// Keeps the record visptr points at, unless the list is full (its last record is then reused).
void KeepVisible() {
  if (visptr < vislist + MAXVISIBLE - 1) ++visptr;
}

// The statics seen this frame; a pick-up the look took is gone by now.
void CollectStatics() {
  for (statstruct* stat = statobjlist; stat < laststatobj; ++stat) {
    if (stat->sprite == -1 || !*stat->vistile) continue;
    visptr->sprite = static_cast<std::int16_t>(stat->sprite + StaticAnimationOffset(stat->sprite, frameon));
    TransformTile(stat->tilex, stat->tiley, visptr->screenx, visptr->height);
    if (!visptr->height) continue;
    visptr->plane = (stat->flags & SF_PLANE_ANY) ? stat : nullptr;
    visptr->flags = static_cast<std::int16_t>(stat->flags);
    KeepVisible();
  }
}

void CollectActors() {
  for (const objstruct* ob = player->next; ob; ob = ob->next) {
    const statestruct* state = ob->state;
    if (!state) continue;
    int sprite = state->sprite;
    if (!sprite || !ActorSeen(ob)) continue;
    fixed x = ob->x, y = ob->y;
    if (viewactorplacement) viewactorplacement(ob, x, y);
    const ActorProjection seen = ProjectActor(x, y, centerx, scale, heightnumerator);
    if (!seen.spriteheight) continue;
    visptr->screenx = seen.spritex;
    visptr->height = seen.spriteheight;
    if (sprite == -1) sprite = ob->altsprite;
    if (state->rotating) sprite += CalcRotate(ob, seen.spritex);
    visptr->sprite = static_cast<std::int16_t>(sprite);
    visptr->flags = static_cast<std::int16_t>(ob->flags);
    visptr->plane = nullptr;
    KeepVisible();
  }
}

// Draws every kept record, farthest (smallest) first; of equal heights the earlier.
void DrawSorted() {
  const int count = static_cast<int>(visptr - vislist);
  for (int i = 0; i < count; ++i) {
    visobj_t* farthest = nullptr;
    std::int32_t least = DRAWNHEIGHT;
    for (visobj_t* vis = vislist; vis < visptr; ++vis)
      if (vis->height < least) least = vis->height, farthest = vis;
    if (!farthest) break;
    if (farthest->plane)
      Scale3DShape(farthest->plane);
    else
      ScaleShape(farthest->screenx, farthest->sprite, farthest->height,
                 static_cast<std::uint16_t>(farthest->flags));
    farthest->height = DRAWNHEIGHT;
  }
}

// One end of a plane relative to the eye.
struct PlaneEnd {
  fixed lateral, depth;
};
PlaneEnd ProjectPoint(fixed x, fixed y) {
  const fixed gx = x - viewx, gy = y - viewy;
  return {FixedMul(gx, viewsin) + FixedMul(gy, viewcos), FixedMul(gx, viewcos) - FixedMul(gy, viewsin)};
}
int ScreenColumn(fixed lateral, fixed depth) {
  return static_cast<int>(centerx + static_cast<std::int64_t>(scale) * lateral / depth);
}

}  // namespace

int StaticAnimationOffset(int sprite, std::int32_t frame) {
  switch (sprite) {
    case 2:
    case 4:
    case 6:
    case 23:
    case 25:
    case 53:
    case 1202:
    case 1210:
    case 1244:
      return (frame >> 4) % 2;
    case 45:
    case 1204:
    case 1207:
      return (frame >> 4) % 3;
    case 57:
    case 1212:
    case 1216:
    case 1220:
    case 1224:
    case 1228:
    case 1232:
    case 1236:
    case 1270:
      return (frame >> 3) % 4;
    case 27:
    case 31:
    case 39:
    case 61:
    case 1240:
    case 1246:
      return std::abs(3 - (frame >> 3) % 6);
    default:
      return 0;
  }
}

ActorProjection ProjectActor(fixed x, fixed y, std::int16_t centre, int scale, int heightnumerator) {
  ActorProjection p;
  const fixed gx = x - viewx, gy = y - viewy;
  p.depth = FixedMul(gx, viewcos) - FixedMul(gy, viewsin) - ACTORDEPTHBIAS;
  p.lateral = FixedMul(gx, viewsin) + FixedMul(gy, viewcos);
  if (p.depth < MINDIST) return p;
  p.spritex = ClampToInt16(centre + static_cast<std::int64_t>(p.lateral) * scale / p.depth);
  p.spriteheight = static_cast<std::uint16_t>(std::min(heightnumerator / (p.depth >> 8), 0xFFFF));
  return p;
}

void TransformActor(objstruct* ob, std::int16_t centre, int scale, int heightnumerator) {
  const ActorProjection p = ProjectActor(ob->x, ob->y, centre, scale, heightnumerator);
  ob->depth = p.depth;
  ob->lateral = p.lateral;
  ob->spriteheight = p.spriteheight;
  if (p.depth >= MINDIST) ob->spritex = p.spritex;
}

bool ActorSeen(const objstruct* ob) {
  const int tx = ob->tilex, ty = ob->tiley;
  if (OnMap(tx, ty) && spotvis[tx][ty]) return true;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = tx + dx, y = ty + dy;
      if ((dx || dy) && OnMap(x, y) && spotvis[x][y] && !tilemap[x][y]) return true;
    }
  return false;
}

bool TransformTile(int tx, int ty, std::int32_t& screenx, std::int32_t& height) {
  const fixed gx = ((tx << TILESHIFT) + 0x8000) - viewx, gy = ((ty << TILESHIFT) + 0x8000) - viewy;
  const fixed depth = FixedMul(gx, viewcos) - FixedMul(gy, viewsin) - TILEDEPTHBIAS;
  const fixed lateral = FixedMul(gx, viewsin) + FixedMul(gy, viewcos);
  if (depth < MINDIST) {
    height = 0;
  } else {
    screenx = static_cast<std::int32_t>(centerx + static_cast<std::int64_t>(lateral) * scale / depth);
    height = heightnumerator / (depth >> 8);
  }
  return depth <= 0xFFFF && lateral >= -0x7FFF && lateral <= 0x7FFF;
}

int CalcRotate(const objstruct* ob, int spritex) {
  const int facing =
      FliesInAnyDirection(ob->objclass) ? ob->angle : dirangle[std::clamp(static_cast<int>(ob->dir), 0, 8)];
  int angle = player->angle + (centerx - spritex) / 8 - 180 - facing + 22;
  angle %= 360;
  if (angle < 0) angle += 360;
  return angle / 45;
}

void ScaleShape(int xcenter, int shapenum, int height, std::uint32_t flags) {
  const std::uint8_t* shade = ShadeRow(flags, height);
  if (shapenum == 0) return;
  const int s = height >> 3;
  if (s == 0) return;
  const bool wallSized = IsWallSizedSprite(shapenum);
  const int p = wallSized ? s : 2 * s;
  const int left = xcenter - p;
  const int top = viewheight / 2 - (IsHangingSprite(shapenum) ? 2 * s : wallSized ? s : 3 * s);

  const SpritePage page(shapenum);
  RowMap rows;
  rows.Build(top, p);
  ForEachTexelColumn(page, left, p, [&](int c, int x0, int x1) {
    // Each stretch of columns with no nearer wall is drawn with one walk of the run list.
    for (int x = x0; x < x1;) {
      if (wallheight[x] > height) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < x1 && wallheight[end] <= height) ++end;
      DrawShadedRuns(page, c, rows, shade, x, end - x);
      x = end;
    }
  });
}

void SimpleScaleShape(int xcenter, int shapenum, int yoffset, float factor) {
  const int u = static_cast<int>(screenHeight / 200);
  const int p = static_cast<int>(static_cast<float>(u * 64) * factor);
  const int left = xcenter - p;
  const int weapon = gamestate.weaponinhand;
  int top;
  if (viewsize == 20) {
    if (weapon == 1 || (weapon >= 5 && weapon <= 8))
      top = static_cast<int>(screenHeight) - u * (126 - yoffset);
    else
      top = static_cast<int>(screenHeight) - u * static_cast<int>(factor * 150.0 - yoffset);
  } else if (weapon == 5 || weapon == 6) {
    top = static_cast<int>(screenHeight) - u * (104 - yoffset);
  } else {
    top = static_cast<int>(screenHeight) - u * static_cast<int>(factor * 128.0 - yoffset);
  }
  const bool silhouette = gamestate.invisibilityshown != 0;

  const SpritePage page(shapenum);
  RowMap rows;
  rows.Build(top, p);
  ForEachTexelColumn(page, left, p, [&](int c, int x0, int x1) {
    std::uint8_t* const columnTop = vbuf + x0;
    WalkRuns(page, c, rows, [&](std::uint8_t texel, int y0, int y1) {
      // Invisible, the weapon is a black silhouette that flickers texel by texel. The flicker
      // steps through the random table with an index of its own: the world's index must not move
      // with the number of pixels drawn.
      if (silhouette) texel = rndtable[++silhouetteNoise & 255] % 2 ? 0 : 255;
      if (texel != 255) FillRows(columnTop, y0, y1, x1 - x0, texel);
    });
  });
}

void Scale3DShape(const statstruct* stat) {
  fixed offset;
  switch (stat->flags & SF_PLANE_POSITION) {
    case SF_PLANE_MID:
      offset = 0x8000;
      break;
    case SF_PLANE_FAR:
      offset = 0xFFF0;
      break;
    case SF_PLANE_NEAR:
      offset = 0x10;
      break;
    default:
      Quit("Unknown directional 3d sprite position (shapenum = %i)", stat->sprite);
  }
  const fixed tx = stat->tilex << TILESHIFT, ty = stat->tiley << TILESHIFT;
  PlaneEnd a, b;
  if (stat->flags & SF_PLANE_NS) {
    a = ProjectPoint(tx + offset, ty - 0x400);
    b = ProjectPoint(tx + offset, ty + 0x10400);
  } else {
    a = ProjectPoint(tx - 0x400, ty + offset);
    b = ProjectPoint(tx + 0x10400, ty + offset);
  }
  if (a.depth < 0 || b.depth < 0) return;
  a.depth = std::max(a.depth, PLANEMINDEPTH);
  b.depth = std::max(b.depth, PLANEMINDEPTH);
  const int ax = ScreenColumn(a.lateral, a.depth), bx = ScreenColumn(b.lateral, b.depth);
  if (ax <= bx)
    Scale3DShaper(ax, bx, stat->sprite, stat->flags, a.lateral, b.lateral, a.depth, b.depth);
  else
    Scale3DShaper(bx, ax, stat->sprite, stat->flags, b.lateral, a.lateral, b.depth, a.depth);
}

void Scale3DShaper(int, int rightx, int shapenum, std::uint32_t flags, fixed lateral1, fixed lateral2,
                   fixed depth1, fixed depth2) {
  const SpritePage page(shapenum);
  const int n = page.last - page.first + 1;
  if (n <= 0) return;

  // Texel column edges at c / 128 of the way along the plane, with 8 extra bits of precision.
  const fixed dL = (lateral2 - lateral1) << 8, dD = (depth2 - depth1) << 8;
  const fixed midL = lateral1 + (dL >> 9), midD = depth1 + (dD >> 9);
  fixed aL = -(dL >> 1) + page.first * (dL >> 7), aD = -(dD >> 1) + page.first * (dD >> 7);
  int xpos[TEXELROWS + 2];
  fixed edgeDepth = midD + (aD >> 8);
  xpos[0] = ScreenColumn(midL + (aL >> 8), edgeDepth);
  const fixed firstDepth = edgeDepth;
  // Edges right of the view are not needed: the columns end at the one before the first of them.
  int columns = n, lastEdge = n;
  for (int k = 1; k <= n; ++k) {
    aL += dL >> 7;
    aD += dD >> 7;
    edgeDepth = midD + (aD >> 8);
    xpos[k] = ScreenColumn(midL + (aL >> 8), edgeDepth);
    if (xpos[k - 1] > viewwidth) {
      columns = k - 1;
      lastEdge = k;
      break;
    }
  }
  // The height runs linearly across the screen between the first and the last edge computed.
  const int width = xpos[lastEdge] - xpos[0];
  if (width == 0) return;
  const std::int64_t h1 = heightnumerator / (firstDepth >> 8), h2 = heightnumerator / (edgeDepth >> 8);
  std::int64_t height = h1 * 4096 + 2048;
  const std::int64_t step = ((h2 - h1) * 4096) / width;

  const int limit = std::min(rightx, viewwidth);
  RowMap rows;
  for (int i = 0; i < columns; ++i) {
    int x = xpos[i];
    const int end = std::min(xpos[i + 1], limit);
    if (x < 0 && end > x) {
      // Columns left of the view only advance the height.
      const int skipped = std::min(end, 0) - x;
      height += step * skipped;
      x += skipped;
    }
    for (; x < end; ++x) {
      height += step;
      const int s = static_cast<int>(height >> 15);
      if (wallheight[x] >= (height >> 12) || s == 0) continue;
      rows.Build(viewheight / 2 - s, s);
      DrawShadedRuns(page, page.first + i, rows, shadetable[(flags & SF_FULLBRIGHT) ? 0 : GetShade(s * 8)], x,
                     1);
    }
  }
}

void DrawScaleds() {
  visptr = vislist;
  CollectStatics();
  CollectActors();
  DrawSorted();
}

int WeaponShape() {
  if (gamestate.weaponinhand < 0 || gamestate.weaponinhand >= NUMWEAPONSPRITES) return 0;
  int shape = weaponscale[gamestate.weaponinhand] + gamestate.weaponpic;
  if (shape == 1175) shape += (frameon >> 3) % 2;
  if (shape == 1446) shape += (frameon >> 3) % 4;
  return shape;
}

void PlayWeaponIdleSound() {
  if (WeaponShape() == 1176) SD_PlaySound(SND_SAW_IDLE, false);
}

void DrawPlayerWeapon() {
  const int shape = WeaponShape();
  if (!shape) return;

  const int u = static_cast<int>(screenHeight / 200);
  const int h = viewwidth / 2;
  // The bob counters run to 15 x u and 30 x u pixels, but the weapon's yoffset counts in units of
  // u pixels: taken as it stands, the dip grows with the square of the scale (half the screen at
  // 1920 x 1200). It is turned into units so that it keeps the share of the screen it has at the
  // default 640 x 400 at every size.
  const int bx = gamestate.bobx, bob = gamestate.boby * 2 / std::max(u, 1) + gamestate.weaponheight;
  switch (shape) {
    case 1126:
      SimpleScaleShape(viewwidth - 84 * u + bx, 1126, bob, 1.0f);
      SimpleScaleShape(44 * u + bx, 1127, bob, 1.0f);
      break;
    case 1128:
      SimpleScaleShape(64 * u, 1128, 0, 1.0f);
      break;
    case 1129:
      SimpleScaleShape(83 * u, 1129, 0, 1.0f);
      SimpleScaleShape(64 * u, 1130, 0, 1.0f);
      break;
    case 1131:
    case 1136:
    case 1142:
    case 1153:
    case 1157:
    case 1163:
      SimpleScaleShape(h - 20 * u + bx, shape, bob, 1.0f);
      break;
    case 1139:
    case 1145:
      SimpleScaleShape(h - 20 * u, shape, 0, 1.0f);
      break;
    case 1140:
    case 1146:
    case 1151:
      SimpleScaleShape(h - 30 * u, shape, 0, 1.0f);
      break;
    case 1141:
    case 1147:
      SimpleScaleShape(h - 60 * u, shape, 0, 1.0f);
      break;
    case 1148:
      SimpleScaleShape(h - 60 * u, 1148, 0, 1.0f);
      SimpleScaleShape(h + 60 * u, 1149, 0, 1.0f);
      break;
    case 1167:
      SimpleScaleShape(h - 84 * u + bx, 1167, bob + 32, 1.0f);
      SimpleScaleShape(h + 44 * u + bx, 1168, bob + 32, 1.0f);
      break;
    case 1169:
    case 1171:
    case 1173:
      SimpleScaleShape(h - 64 * u, shape, 32, 1.0f);
      SimpleScaleShape(h + 64 * u, shape + 1, 32, 1.0f);
      break;
    case 1175:
    case 1176:
      SimpleScaleShape(h - 84 * u + bx, shape, bob, 1.0f);
      SimpleScaleShape(h + 44 * u + bx, shape + 2, bob, 1.0f);
      break;
    case 1179:
    case 1181:
      SimpleScaleShape(h - 64 * u, shape, 0, 1.0f);
      SimpleScaleShape(h + 64 * u, shape + 1, 0, 1.0f);
      break;
    default:
      if (shape >= 1446 && shape <= 1457)
        // Placed for the view's width in design units, so it keeps its place on every screen size.
        SimpleScaleShape(viewwidth - 138 * u, shape, 0, 1.5f);
      else
        SimpleScaleShape(h, shape, 0, 1.0f);
      break;
  }
}
