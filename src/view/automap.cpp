#include "view/automap.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input/controls.h"
#include "input/frametics.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "player/movement.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "video/bands.h"
#include "video/display.h"
#include "video/gamepal.h"
#include "video/primitives.h"
#include "view/refresh.h"
#include "view/shade.h"
#include "view/sprites.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/seentiles.h"
#include "world/statics.h"
#include "world/worldmap.h"

AutomapKeys automapkeys;
AutomapState automap;

namespace {

constexpr AutomapKeys kDefaultKeys = {SDLK_x,      SDLK_INSERT,   SDLK_HOME,    SDLK_END,
                                      SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_KP_PLUS, SDLK_KP_MINUS};
constexpr std::array<int, 4> kPanKeys = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
constexpr double kZoomPerTic = 1.01;           // held, the zoom doubles in about a second
constexpr double kPanViewsPerTic = 0.75 / 70;  // three quarters of the view's width a second
constexpr double kPi = 3.14159265358979323846;

// Design-pixel sizes, times the scale factor.
constexpr int kTextMargin = 4;
constexpr int kTextTop = 12;  // below the message line
constexpr int kTextLine = 10;
constexpr double kArrowLength = 6.0;  // the arrow's least half-length

// How much of the level a tile is to the map this frame.
enum class Known : std::uint8_t { no, seen, revealed };

struct Rgb {
  double r, g, b;
};

std::uint8_t Nearest(Rgb c) {
  auto channel = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); };
  return static_cast<std::uint8_t>(GetColor(channel(c.r), channel(c.g), channel(c.b), gamepal.data()));
}

Rgb Scaled(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }

AutomapPalette MakeColours() {
  AutomapPalette c{};
  c.background = kPalBlack;
  c.floor = Nearest({34, 36, 46});
  c.dimfloor = Nearest({16, 16, 22});
  c.exitfloor = Nearest({24, 92, 40});
  c.secretfloor = Nearest({22, 80, 86});
  c.exit = Nearest({90, 240, 110});
  c.secretexit = Nearest({90, 230, 230});
  c.pushed = Nearest({226, 110, 240});
  c.pushedfill = Nearest({90, 40, 100});
  c.border = Nearest({120, 120, 128});
  c.outline = kPalBlack;
  c.arrow = kPalWhite;
  c.monster = Nearest({255, 50, 40});
  c.barrel = Nearest({240, 140, 30});
  c.item = Nearest({250, 220, 110});
  const Rgb keys[3] = {{250, 220, 40}, {60, 120, 255}, {240, 40, 30}};
  for (int k = 0; k < 3; ++k) c.key[k] = Nearest(keys[k]);
  // By lock: no key, the three keys, the fourth lock (no key opens it), and the other plain doors.
  constexpr Rgb plain = {236, 232, 206};
  const Rgb doors[8] = {plain, keys[0], keys[1], keys[2], {150, 150, 160}, plain, plain, plain};
  for (int lock = 0; lock < 8; ++lock) {
    c.door[lock] = Nearest(doors[lock]);
    c.opendoor[lock] = Nearest(Scaled(doors[lock], 0.5));
  }
  return c;
}

// Every wall number's colour: its vertical faces' texture on average, brightened so that the
// darkest stone still shows as a line; and the same dimmer for walls only revealed.
struct WallColours {
  std::array<std::uint8_t, MAXWALLTILES> lit{}, dim{};
  bool made = false;
};
WallColours wallColours;

Rgb TextureColour(int page) {
  const std::uint8_t* texels = WallTexture(page);
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int i = 0; i < TEXTUREAREA; i += 13) {
    const SDL_Color& c = gamepal[texels[i]];
    r += c.r, g += c.g, b += c.b;
    ++n;
  }
  return {r / n, g / n, b / n};
}

void MakeWallColours() {
  for (int wall = 1; wall < MAXWALLTILES; ++wall) {
    const Rgb c = TextureColour(vertwall[wall]);
    const double brightest = std::max({c.r, c.g, c.b, 1.0});
    // Greyish textures stay grey and a hue keeps its hue, as bright as a line needs, below the
    // doors and the arrow, which stand out against every wall.
    const Rgb lit = Scaled(c, 180.0 / brightest);
    wallColours.lit[wall] = Nearest(lit);
    wallColours.dim[wall] = Nearest(Scaled(lit, 0.42));
  }
  wallColours.lit[0] = wallColours.dim[0] = AutomapColours().border;
  wallColours.made = true;
}

bool IsWall(std::uint16_t value) { return value != 0 && !(value & DOORTILEBIT) && value != PUSHWALLTILE; }

int InfoCode(int x, int y) { return mapsegs[1] ? MapSpot(x, y, 1) : 0; }

// One text line of the map with its shadow, one design pixel down and to the right, drawn into a
// picture once and again only when it or its scale changes.
struct TextLine {
  std::string text;
  ShapePicture picture;
  bool made = false;

  void Set(const std::string& wanted, std::uint8_t shadow, int scale) {
    if (made && wanted == text && scale == picture.scale) return;
    made = true;
    text = wanted;
    std::vector<std::uint8_t> ink;
    int width = 0, height = 0;
    LSWriteToImage(text.c_str(), ink, width, height);
    const int w = width + 1, h = height + 1;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h, TRANSPARENT_INDEX);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (ink[static_cast<std::size_t>(y) * width + x] != TRANSPARENT_INDEX)
          pixels[static_cast<std::size_t>(y + 1) * w + x + 1] = shadow;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (const std::uint8_t c = ink[static_cast<std::size_t>(y) * width + x]; c != TRANSPARENT_INDEX)
          pixels[static_cast<std::size_t>(y) * w + x] = c;
    picture = ShapePicture::FromPixels(pixels.data(), w, h, scale);
  }
};
std::array<TextLine, 5> textLines;

// The map of one frame: what is known of every tile, and the shapes being collected.
class MapBuilder {
 public:
  MapBuilder(ShapeList& shapes, const AutomapView& view)
      : shapes_(shapes), view_(view), colours_(AutomapColours()) {
    lineHalf_ = 0.5 * static_cast<double>(LineWidth()) / view.scale;
    FindVisibleTiles();
    LearnTiles();
  }

  static int LineWidth() { return static_cast<int>(std::max(1u, scaleFactor)); }

  void Floors();
  void Walls(bool outlined);
  void Doors(bool outlined);
  void PushWall();
  void Things();

  // A rectangle of the map, in tiles.
  void Quad(double x0, double y0, double x1, double y1, std::uint8_t color) {
    if (view_.turn == 0) {
      const ShapePoint a = view_.ToScreen(x0, y0), b = view_.ToScreen(x1, y1);
      shapes_.Rect(a.x, a.y, b.x, b.y, color);
      return;
    }
    const ShapePoint corners[4] = {view_.ToScreen(x0, y0), view_.ToScreen(x1, y0), view_.ToScreen(x1, y1),
                                   view_.ToScreen(x0, y1)};
    shapes_.Polygon(corners, color);
  }

 private:
  // The tiles of the map and one around it, from (-1, -1) to (64, 64).
  static constexpr int PADDED = MAPSIZE + 2;
  Known KnownAt(int x, int y) const { return known_[x + 1][y + 1]; }
  bool NearKnown(int x, int y) const {
    return KnownAt(x, y) != Known::no || KnownAt(x - 1, y) != Known::no || KnownAt(x + 1, y) != Known::no ||
           KnownAt(x, y - 1) != Known::no || KnownAt(x, y + 1) != Known::no;
  }
  void FindVisibleTiles();
  void LearnTiles();
  // The colours of a wall tile's edges facing seen floor and only revealed floor, or none for a tile
  // that is no wall.
  void LearnWallEdges(int x, int y, std::uint16_t value);
  // The fill of a tile: its floor's colour, a moved push wall's, or -1 for none.
  int FloorColour(int x, int y) const;
  // The colour of the edge between tiles a and b, or -1 when no edge is drawn there: that of the
  // wall (or the map's border) on one side facing known floor on the other. A known tile is no
  // wall and has no edge colours, so at most one of the two sides gives one.
  std::int16_t EdgeColour(int ax, int ay, int bx, int by) const {
    const std::int16_t* a = edges_[ax + 1][ay + 1];
    const std::int16_t* b = edges_[bx + 1][by + 1];
    return std::max(b[static_cast<int>(KnownAt(ax, ay))], a[static_cast<int>(KnownAt(bx, by))]);
  }
  void Edge(bool horizontal, int line, int from, int to, std::uint8_t color, bool outlined);

  ShapeList& shapes_;
  const AutomapView& view_;
  const AutomapPalette& colours_;
  double lineHalf_;
  int x0_ = 0, y0_ = 0, x1_ = MAPSIZE, y1_ = MAPSIZE;  // the tiles that may show
  bool exitSwitches_ = false;                          // whether any of them or around them is one
  Known known_[PADDED][PADDED];
  // By what is known of the floor a tile faces (Known's order): none, then its edges' colours
  // facing seen and only revealed floor; -1 where it has none. The border's around the map.
  std::int16_t edges_[PADDED][PADDED][3];
};

void MapBuilder::FindVisibleTiles() {
  double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
  const double corners[4][2] = {{0, 0},
                                {double(view_.width), 0},
                                {0, double(view_.height)},
                                {double(view_.width), double(view_.height)}};
  for (const auto& c : corners) {
    double tx, ty;
    view_.ToTiles(c[0], c[1], tx, ty);
    minx = std::min(minx, tx), maxx = std::max(maxx, tx);
    miny = std::min(miny, ty), maxy = std::max(maxy, ty);
  }
  x0_ = std::clamp(static_cast<int>(std::floor(minx)) - 1, 0, MAPSIZE);
  y0_ = std::clamp(static_cast<int>(std::floor(miny)) - 1, 0, MAPSIZE);
  x1_ = std::clamp(static_cast<int>(std::ceil(maxx)) + 1, 0, MAPSIZE);
  y1_ = std::clamp(static_cast<int>(std::ceil(maxy)) + 1, 0, MAPSIZE);
}

void MapBuilder::LearnTiles() {
  static_assert(static_cast<int>(Known::no) == 0 && static_cast<int>(Known::seen) == 1 &&
                static_cast<int>(Known::revealed) == 2);
  std::memset(known_, 0, sizeof known_);
  std::memset(edges_, 0xFF, sizeof edges_);
  for (int i = 0; i < PADDED; ++i)
    for (auto* border : {edges_[0][i], edges_[PADDED - 1][i], edges_[i][0], edges_[i][PADDED - 1]}) {
      border[1] = colours_.border;
      border[2] = wallColours.dim[0];
    }
  auto seen = [](int x, int y) { return OnMap(x, y) && (seentiles[x][y] & TILE_SEEN); };
  // The tiles that may show and a tile around them, whose edges they share.
  for (int x = std::max(x0_ - 1, 0); x < std::min(x1_ + 1, MAPSIZE); ++x)
    for (int y = std::max(y0_ - 1, 0); y < std::min(y1_ + 1, MAPSIZE); ++y) {
      const std::uint16_t value = tilemap[x][y];
      if (IsWall(value)) {
        LearnWallEdges(x, y, value);
        continue;
      }
      bool looked = seen(x, y);
      // A closed door stops the rays before its tile: it is known from either side of it.
      if (!looked && (value & DOORTILEBIT)) {
        const doorstruct& door = doorobjlist[value & 0xFF];
        looked = door.vertical ? seen(x - 1, y) || seen(x + 1, y) : seen(x, y - 1) || seen(x, y + 1);
      }
      if (looked)
        known_[x + 1][y + 1] = Known::seen;
      else if (automap.revealall)
        known_[x + 1][y + 1] = Known::revealed;
    }
}

void MapBuilder::LearnWallEdges(int x, int y, std::uint16_t value) {
  std::int16_t* edges = edges_[x + 1][y + 1];
  const int code = InfoCode(x, y);
  std::int16_t lit, dim;
  if (code == EXITTILE) {
    lit = dim = colours_.exit;
    exitSwitches_ = true;
  } else if (code == SECRETEXITTILE) {
    lit = dim = colours_.secretexit;
    exitSwitches_ = true;
  } else if (seentiles[x][y] & TILE_PUSHED) {
    lit = dim = colours_.pushed;
  } else {
    const int wall = value & ~DOORSIDEBIT & (MAXWALLTILES - 1);
    lit = wallColours.lit[wall];
    dim = wallColours.dim[wall];
  }
  edges[1] = lit;
  edges[2] = dim;
}

void MapBuilder::Floors() {
  // The runs of one colour along every row, then each run as tall as the rows below repeat it:
  // a room is one shape, which keeps the spans long when the map turns.
  struct Run {
    std::int8_t from, to;
    std::uint8_t colour;
    bool drawn;
  };
  // At most a run a tile: the rows' runs one after another, row y's from rowStart[y] on.
  std::array<Run, MAPSIZE * MAPSIZE> runs;
  std::array<int, MAPSIZE + 1> rowStart{};
  int count = 0;
  for (int y = y0_; y < y1_; ++y) {
    rowStart[y] = count;
    int colour = -1;
    for (int x = x0_; x <= x1_; ++x) {
      const int here = x < x1_ ? FloorColour(x, y) : -1;
      if (here == colour) continue;
      if (colour >= 0) runs[count++].to = static_cast<std::int8_t>(x);
      if (here >= 0) runs[count] = {static_cast<std::int8_t>(x), 0, static_cast<std::uint8_t>(here), false};
      colour = here;
    }
  }
  rowStart[y1_] = count;
  for (int y = y0_; y < y1_; ++y)
    for (int r = rowStart[y]; r < rowStart[y + 1]; ++r) {
      const Run& run = runs[r];
      if (run.drawn) continue;
      int bottom = y + 1;
      for (; bottom < y1_; ++bottom) {
        Run* const first = &runs[rowStart[bottom]];
        Run* const end = &runs[rowStart[bottom + 1]];
        Run* const same = std::find_if(first, end, [&](const Run& other) {
          return !other.drawn && other.from == run.from && other.to == run.to && other.colour == run.colour;
        });
        if (same == end) break;
        same->drawn = true;
      }
      Quad(run.from, y, run.to, bottom, run.colour);
    }
}

int MapBuilder::FloorColour(int x, int y) const {
  const Known k = KnownAt(x, y);
  if (k != Known::no) {
    const int code = InfoCode(x, y);
    if (code == EXITTILE || code == VICTORYTILE) return colours_.exitfloor;
    if (code == SECRETEXITTILE) return colours_.secretfloor;
    return k == Known::seen ? colours_.floor : colours_.dimfloor;
  }
  if (!IsWall(tilemap[x][y]) || !NearKnown(x, y)) return -1;
  // An exit switch's wall, and a moved push wall.
  const int code = InfoCode(x, y);
  if (code == EXITTILE) return colours_.exitfloor;
  if (code == SECRETEXITTILE) return colours_.secretfloor;
  return seentiles[x][y] & TILE_PUSHED ? colours_.pushedfill : -1;
}

void MapBuilder::Edge(bool horizontal, int line, int from, int to, std::uint8_t color, bool outlined) {
  const double h = lineHalf_;
  if (outlined) {
    const double o = 2 * lineHalf_;
    if (horizontal)
      Quad(from - o - h, line - o - h, to + o + h, line + o + h, colours_.outline);
    else
      Quad(line - o - h, from - o - h, line + o + h, to + o + h, colours_.outline);
  }
  if (horizontal)
    Quad(from - h, line - h, to + h, line + h, color);
  else
    Quad(line - h, from - h, line + h, to + h, color);
}

void MapBuilder::Walls(bool outlined) {
  // Along every grid line, the runs of edges of one colour, each drawn once.
  std::int16_t colours[MAPSIZE + 1];
  for (int pass = 0; pass < 2; ++pass) {
    const bool horizontal = pass == 0;
    const int lines0 = horizontal ? y0_ : x0_, lines1 = horizontal ? y1_ : x1_;
    const int along0 = horizontal ? x0_ : y0_, along1 = horizontal ? x1_ : y1_;
    for (int line = lines0; line <= lines1; ++line) {
      // Every edge's colour along the line, between the tiles before and after it, then the runs.
      if (horizontal)
        for (int i = along0; i < along1; ++i) colours[i] = EdgeColour(i, line - 1, i, line);
      else
        for (int i = along0; i < along1; ++i) colours[i] = EdgeColour(line - 1, i, line, i);
      colours[along1] = -1;
      int runStart = -1, runColour = -1;
      for (int i = along0; i <= along1; ++i) {
        if (colours[i] == runColour) continue;
        if (runStart >= 0)
          Edge(horizontal, line, runStart, i, static_cast<std::uint8_t>(runColour), outlined);
        runStart = colours[i] >= 0 ? i : -1;
        runColour = colours[i];
      }
    }
  }
  // An exit switch also shows inside its wall.
  if (!exitSwitches_) return;
  for (int x = x0_; x < x1_; ++x)
    for (int y = y0_; y < y1_; ++y) {
      if (!IsWall(tilemap[x][y])) continue;
      const int code = InfoCode(x, y);
      if ((code != EXITTILE && code != SECRETEXITTILE) || !NearKnown(x, y)) continue;
      const std::uint8_t colour = code == EXITTILE ? colours_.exit : colours_.secretexit;
      Quad(x + 0.25, y + 0.25, x + 0.75, y + 0.75, colour);
    }
}

void MapBuilder::Doors(bool outlined) {
  for (int d = 0; d < doornum; ++d) {
    const doorstruct& door = doorobjlist[d];
    const int x = door.tilex, y = door.tiley;
    if (x < x0_ || x >= x1_ || y < y0_ || y >= y1_ || KnownAt(x, y) == Known::no) continue;
    const int lock = door.lock & 7;
    const double open = viewdoorposition[d] / 65535.0;  // as the frame shows the doors
    const std::uint8_t colour = open > 0 ? colours_.opendoor[lock] : colours_.door[lock];
    // The leaf slides into the wall at its north (or west) end. An open door is drawn dim, the way
    // it has slid open as a line across the passage.
    auto leaf = [&](double a, double b, double half, std::uint8_t c) {
      if (door.vertical)
        Quad(x + 0.5 - half, y + a, x + 0.5 + half, y + b, c);
      else
        Quad(x + a, y + 0.5 - half, x + b, y + 0.5 + half, c);
    };
    const double half = std::max(lineHalf_ * 1.5, 0.11);
    if (outlined) leaf(open > 0 ? 0 : open, 1, half + 2 * lineHalf_, colours_.outline);
    if (open > 0) leaf(0, 1, lineHalf_, colour);
    if (open < 1) leaf(open, 1, half, colour);
  }
}

void MapBuilder::PushWall() {
  if (!pwallstate || pwalldir >= 4 || !NearKnown(pwallx, pwally)) return;
  const double d = PushWallShare() / 65536.0;
  const double x = pwallx + dirs[pwalldir].dx * d, y = pwally + dirs[pwalldir].dy * d;
  Quad(x, y, x + 1, y + 1, colours_.pushedfill);
  const double h = lineHalf_;
  Quad(x - h, y - h, x + 1 + h, y + h, colours_.pushed);
  Quad(x - h, y + 1 - h, x + 1 + h, y + 1 + h, colours_.pushed);
  Quad(x - h, y - h, x + h, y + 1 + h, colours_.pushed);
  Quad(x + 1 - h, y - h, x + 1 + h, y + 1 + h, colours_.pushed);
}

void MapBuilder::Things() {
  const double least = 1.5 * LineWidth() / view_.scale;
  auto dot = [&](double x, double y, double half, std::uint8_t colour) {
    half = std::max(half, least);
    Quad(x - half - lineHalf_, y - half - lineHalf_, x + half + lineHalf_, y + half + lineHalf_,
         colours_.outline);
    Quad(x - half, y - half, x + half, y + half, colour);
  };
  for (const statstruct* stat = statobjlist; stat < laststatobj; ++stat) {
    if (stat->sprite == -1 || !(stat->flags & SF_BONUS) || stat->itemtype == it_secret) continue;
    const int key = stat->itemtype - it_yellowkey;
    dot(stat->tilex + 0.5, stat->tiley + 0.5, 0.16, key >= 0 && key < 3 ? colours_.key[key] : colours_.item);
  }
  if (!player) return;
  for (const objstruct* ob = player->next; ob; ob = ob->next) {
    if (!(ob->flags & AF_SHOOTABLE)) continue;
    fixed x = ob->x, y = ob->y;
    if (viewactorplacement) viewactorplacement(ob, x, y);
    dot(x / 65536.0, y / 65536.0, 0.24, ob->objclass == oc_barrel ? colours_.barrel : colours_.monster);
  }
}

std::string TimeText(std::int32_t tics) {
  const int seconds = std::max(0, tics) / 70;
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "TIME %d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "TIME %d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string CountText(const char* label, int found, int total) {
  char text[48];
  std::snprintf(text, sizeof text, "%s %d/%d", label, found, total);
  return text;
}

// The level's name and its counts, right-aligned at the top right under the message line; in place
// of the view, on the background's colour so that no line runs through them.
void Texts(ShapeList& shapes, int width, bool backed) {
  const int level = gamestate.episode * MAPSPEREPISODE + gamestate.mapnum;
  const std::uint8_t shadow = AutomapColours().outline;
  const int s = MapBuilder::LineWidth();
  textLines[0].Set(level >= 0 && level < NUMLEVELNAMES ? levelNameList[level] : "", shadow, s);
  textLines[1].Set(CountText("KILLS", gamestate.kills, gamestate.killstotal), shadow, s);
  textLines[2].Set(CountText("ITEMS", gamestate.itemsfound, gamestate.itemstotal), shadow, s);
  textLines[3].Set(CountText("SECRETS", gamestate.secretsfound, gamestate.secretstotal), shadow, s);
  textLines[4].Set(TimeText(gamestate.leveltics), shadow, s);
  auto lineTop = [&](std::size_t i) {
    return (kTextTop + static_cast<int>(i) * kTextLine + (i > 0 ? 2 : 0)) * s;
  };
  int widest = 0;
  for (const TextLine& line : textLines) widest = std::max(widest, line.picture.width);
  if (backed && widest > 0) {
    const std::size_t last = textLines.size() - 1;
    shapes.Rect(static_cast<float>(width - (kTextMargin + widest + 3) * s),
                static_cast<float>(lineTop(0) - 3 * s), static_cast<float>(width - (kTextMargin - 3) * s),
                static_cast<float>(lineTop(last) + (textLines[last].picture.height + 2) * s),
                AutomapColours().background);
  }
  for (std::size_t i = 0; i < textLines.size(); ++i) {
    const ShapePicture& picture = textLines[i].picture;
    shapes.Picture(picture, width - (kTextMargin + picture.width) * s, lineTop(i));
  }
}

void Arrow(ShapeList& shapes, const AutomapView& view, const AutomapPose& pose) {
  const AutomapArrow a = AutomapArrowFor(view, pose);
  const ShapePoint centre = view.ToScreen(pose.x, pose.y);
  const float grow = 1.0f + 2.0f * MapBuilder::LineWidth() /
                                std::max(1.0f, std::hypot(a.tip.x - centre.x, a.tip.y - centre.y));
  auto around = [&](ShapePoint p) {
    return ShapePoint{centre.x + (p.x - centre.x) * grow, centre.y + (p.y - centre.y) * grow};
  };
  const AutomapPalette& c = AutomapColours();
  const ShapePoint outerLeft[3] = {around(a.tip), around(a.left), around(a.notch)};
  const ShapePoint outerRight[3] = {around(a.tip), around(a.notch), around(a.right)};
  shapes.Polygon(outerLeft, c.outline);
  shapes.Polygon(outerRight, c.outline);
  const ShapePoint left[3] = {a.tip, a.left, a.notch};
  const ShapePoint right[3] = {a.tip, a.notch, a.right};
  shapes.Polygon(left, c.arrow);
  shapes.Polygon(right, c.arrow);
}

ShapeList frameShapes;
// The map's zoom and panned centre as the world frame being shown began; a frame between the tics
// shows them on their way to where the frame took them.
struct MapMotion {
  float zoom, centrex, centrey;
};
MapMotion frameStart{AUTOMAP_ZOOM, MAPSIZE / 2.0f, MAPSIZE / 2.0f};
MapMotion CurrentMotion() { return {automap.zoom, automap.centrex, automap.centrey}; }

}  // namespace

const AutomapPalette& AutomapColours() {
  static const AutomapPalette colours = MakeColours();
  return colours;
}

std::uint8_t AutomapWallColour(int wall, bool seen) {
  if (!wallColours.made) MakeWallColours();
  wall &= MAXWALLTILES - 1;
  return seen ? wallColours.lit[wall] : wallColours.dim[wall];
}

void AutomapView::ToTiles(double sx, double sy, double& tx, double& ty) const {
  const double rx = (sx - width / 2.0) / scale, ry = (sy - height / 2.0) / scale;
  const double c = turncos, s = turnsin;
  tx = centrex + rx * c + ry * s;
  ty = centrey - rx * s + ry * c;
}

void ResetAutomap() {
  automapkeys = kDefaultKeys;
  automap = {};
  automap.follow = true;
  automap.zoom = AUTOMAP_ZOOM;
  frameStart = CurrentMotion();
  ReturnKeysToControls();
}

namespace {
// The map's keys and the choices it keeps between runs, in the settings file.
struct AutomapSettings {
  AutomapSettings() {
    ResetAutomap();
    RegisterKeySetting("map key", automapkeys.toggle, kDefaultKeys.toggle);
    RegisterKeySetting("map overlay key", automapkeys.overlay, kDefaultKeys.overlay);
    RegisterKeySetting("map follow key", automapkeys.follow, kDefaultKeys.follow);
    RegisterKeySetting("map turn key", automapkeys.rotate, kDefaultKeys.rotate);
    RegisterKeySetting("map zoom in key", automapkeys.zoomin, kDefaultKeys.zoomin);
    RegisterKeySetting("map zoom out key", automapkeys.zoomout, kDefaultKeys.zoomout);
    RegisterSwitchSetting("map overlay", automap.overlay, false);
    RegisterSwitchSetting("map turns", automap.rotate, false);
    RegisterSetting({"map zoom",
                     [](const std::string& text) {
                       char* end = nullptr;
                       const double zoom = std::strtod(text.c_str(), &end);
                       if (text.empty() || *end != '\0' ||
                           !(zoom >= AUTOMAP_MINZOOM && zoom <= AUTOMAP_MAXZOOM))
                         return false;
                       automap.zoom = static_cast<float>(zoom);
                       return true;
                     },
                     [] {
                       char text[16];
                       std::snprintf(text, sizeof text, "%.1f", automap.zoom);
                       return std::string(text);
                     },
                     [] { automap.zoom = AUTOMAP_ZOOM; }});
  }
} automapSettings;

bool zooming = false;  // a zoom key was held on the last frame: the zoom is kept once it is let go

}  // namespace

void AutomapLevelStart() {
  automap.open = false;
  automap.follow = true;
  automap.centrex = automap.centrey = MAPSIZE / 2.0;
  frameStart = CurrentMotion();
  wallColours.made = false;
  for (TextLine& line : textLines) line = TextLine{};
  ReturnKeysToControls();
}

AutomapPose AutomapPlayerPose() {
  if (!player) return {MAPSIZE / 2.0, MAPSIZE / 2.0, 90};
  return {player->x / 65536.0, player->y / 65536.0, static_cast<double>(player->angle)};
}

void AutomapControls() {
  // The key is looked at, not taken: the special keys and the cheats see it as well.
  const int key = LastScan;
  const AutomapPose pose = AutomapPlayerPose();
  frameStart = CurrentMotion();
  if (key != 0 && key == automapkeys.toggle) automap.open = !automap.open;
  bool zoomHeld = false;
  if (automap.open) {
    if (key != 0 && key == automapkeys.overlay) {
      automap.overlay = !automap.overlay;
      SaveSetting("map overlay");
    }
    if (key != 0 && key == automapkeys.rotate) {
      automap.rotate = !automap.rotate;
      SaveSetting("map turns");
    }
    if (key != 0 && key == automapkeys.follow) {
      automap.follow = !automap.follow;
      automap.centrex = pose.x;
      automap.centrey = pose.y;
    }
    auto held = [](int k) { return k > 0 && k < NUMKEYS && Keyboard[k]; };
    const int steps = std::max(tics, 1);
    const bool in = held(automapkeys.zoomin) || held(automapkeys.zoomin2);
    const bool out = held(automapkeys.zoomout) || held(automapkeys.zoomout2);
    if (in) automap.zoom = static_cast<float>(automap.zoom * std::pow(kZoomPerTic, steps));
    if (out) automap.zoom = static_cast<float>(automap.zoom / std::pow(kZoomPerTic, steps));
    automap.zoom = std::clamp(automap.zoom, AUTOMAP_MINZOOM, AUTOMAP_MAXZOOM);
    zoomHeld = in || out;
    if (!automap.follow) {
      const double across = (held(SDLK_RIGHT) ? 1 : 0) - (held(SDLK_LEFT) ? 1 : 0);
      const double down = (held(SDLK_DOWN) ? 1 : 0) - (held(SDLK_UP) ? 1 : 0);
      if (across != 0 || down != 0) {
        // The view's width in tiles sets the pace; the directions are the screen's.
        const AutomapView view = AutomapViewFor(pose, viewwidth, viewheight);
        const double step = kPanViewsPerTic * steps * view.width / view.scale;
        const double c = view.turncos, s = view.turnsin;
        automap.centrex = static_cast<float>(
            std::clamp(automap.centrex + (across * c + down * s) * step, 0.0, double{MAPSIZE}));
        automap.centrey = static_cast<float>(
            std::clamp(automap.centrey + (-across * s + down * c) * step, 0.0, double{MAPSIZE}));
      }
    }
  }
  if (zooming && !zoomHeld) SaveSetting("map zoom");
  zooming = zoomHeld;
  if (automap.open && !automap.follow)
    TakeKeysFromControls(kPanKeys);
  else
    ReturnKeysToControls();
}

AutomapView AutomapViewFor(const AutomapPose& pose, int width, int height) {
  AutomapView view{};
  const double f = std::clamp(pose.fraction, 0.0, 1.0);
  auto along = [f](float from, float to) { return from + (to - from) * f; };
  view.centrex = automap.follow ? pose.x : along(frameStart.centrex, automap.centrex);
  view.centrey = automap.follow ? pose.y : along(frameStart.centrey, automap.centrey);
  view.scale = along(frameStart.zoom, automap.zoom) * std::max(1u, scaleFactor);
  view.turn = automap.rotate ? (pose.angle - 90.0) * kPi / 180.0 : 0.0;
  view.turncos = std::cos(view.turn);
  view.turnsin = std::sin(view.turn);
  view.width = width;
  view.height = height;
  return view;
}

AutomapArrow AutomapArrowFor(const AutomapView& view, const AutomapPose& pose) {
  const ShapePoint centre = view.ToScreen(pose.x, pose.y);
  const double radians = pose.angle * kPi / 180.0;
  // The facing in tiles (y grows to the south), turned as the map is.
  const double fx = std::cos(radians), fy = -std::sin(radians);
  const double c = view.turncos, s = view.turnsin;
  const double ux = fx * c - fy * s, uy = fx * s + fy * c;
  const double length = std::max(0.45 * view.scale, kArrowLength * std::max(1u, scaleFactor));
  auto at = [&](double along, double side) {
    return ShapePoint{static_cast<float>(centre.x + (ux * along - uy * side) * length),
                      static_cast<float>(centre.y + (uy * along + ux * side) * length)};
  };
  return {at(1.0, 0), at(-0.55, 0.6), at(-0.25, 0), at(-0.55, -0.6)};
}

void BuildAutomap(ShapeList& shapes, const AutomapPose& pose, int width, int height) {
  shapes.Clear();
  if (!wallColours.made) MakeWallColours();
  const AutomapView view = AutomapViewFor(pose, width, height);
  MapBuilder map(shapes, view);
  if (!automap.overlay) {
    shapes.Rect(0, 0, static_cast<float>(width), static_cast<float>(height), AutomapColours().background);
    map.Floors();
  }
  map.Walls(automap.overlay);
  map.Doors(automap.overlay);
  map.PushWall();
  if (automap.showthings) map.Things();
  Arrow(shapes, view, pose);
  Texts(shapes, width, !automap.overlay);
}

bool AutomapHidesView() { return automap.open && !automap.overlay && gamestate.weaponinhand != -1; }

void DrawAutomap(const AutomapPose& pose) {
  if (!automap.open || !vbuf || gamestate.weaponinhand == -1) return;
  // The drawing threads get ready while the shapes are collected.
  VL_ReadyDrawThreads(static_cast<long>(viewwidth) * viewheight);
  BuildAutomap(frameShapes, pose, viewwidth, viewheight);
  frameShapes.Draw(vbuf, static_cast<int>(vbufPitch), {0, 0, viewwidth, viewheight});
}

const char* AutomapRevealCheat() {
  automap.revealall = !automap.revealall;
  return automap.revealall ? "Whole map ON" : "Whole map OFF";
}

const char* AutomapThingsCheat() {
  automap.showthings = !automap.showthings;
  return automap.showthings ? "Map things ON" : "Map things OFF";
}
