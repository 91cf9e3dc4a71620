// karnok-bench: renders views of a level without presenting them and prints how long a frame
// takes, and the share each pass takes (walls, floors and ceilings, sky, sprites and weapon),
// beside the cost of writing every pixel once, and how long converting the frame for a 32-bit
// display takes beside writing that display once; "shot" writes one rendered view to a PNG in the
// game palette; "help" writes the help pages; "play" plays a level or a whole episode with the
// automatic player.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/autoplayer.h"
#include "autoplay/session.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "help_pages.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menu_screens.h"
#include "plain_floor.h"
#include "player/movement.h"
#include "screenshot.h"
#include "shell/demo.h"
#include "shell/gamestate.h"
#include "shell/level.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/bands.h"
#include "video/display.h"
#include "video/gamepal.h"
#include "video/present.h"
#include "view/automap.h"
#include "view/floors.h"
#include "view/geometry.h"
#include "view/refresh.h"
#include "view/shade.h"
#include "view/sky.h"
#include "view/sprites.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/seentiles.h"
#include "world/statics.h"

namespace {

using Clock = std::chrono::steady_clock;

// A screen size in pixels. ParseResolution lets through widths of 16 to 16384 and heights of 2 to
// 16384; Shot starts with 0 x 0 to tell that no size was given.
struct Resolution {
  unsigned width, height;
};

// A viewpoint. x and y are fixed-point with the tile number above the low 16 bits, so the middle
// of tile 5 is (5 << 16) + 0x8000; angle is in whole degrees.
struct Pose {
  fixed x, y;
  int angle;
};

[[noreturn]] void Usage() {
  std::fprintf(
      stderr,
      "usage: karnok-bench frames [--res WxH ...] [--map N] [--frames K] [--threads N] [--data DIR]\n"
      "       karnok-bench shot --map N --x X --y Y --angle A --res WxH --out FILE.png "
      "[--no-weapon] [--weapon 0-9] [--no-sprites] [--automap full|over [--map-zoom Z] [--map-turns] "
      "[--map-seen around|all]] [--data DIR]\n"
      "       karnok-bench help --out DIR [--res WxH] [--data DIR]\n"
      "       karnok-bench screens --out DIR [--res WxH] [--data DIR]\n"
      "       karnok-bench play --map N | --episode E [--difficulty 0-3] [--secret] [--res WxH, 320x200] "
      "[--max-tics T] [--max-levels N] [--mortal] [--save-checks] [--smooth] [--shots DIR] [--record FILE] "
      "[--data "
      "DIR]\n"
      "       karnok-bench timedemo DEMO [--res WxH, 1920x1200] [--threads N] [--nosmooth] [--fps N] [--data "
      "DIR]\n");
  std::exit(2);
}

bool ParseResolution(const char* text, Resolution& res) {
  unsigned w = 0, h = 0;
  char tail = 0;
  // The extra %c catches trailing text: "640x400" converts two items and passes, "640x400k"
  // converts three and "640" only one, and both are refused.
  if (std::sscanf(text, "%ux%u%c", &w, &h, &tail) != 2 || w < 16 || h < 2 || w > 16384 || h > 16384)
    return false;
  // Written only on success, so a refused text leaves the caller's value as it was.
  res = {w, h};
  return true;
}

// The default data set lies beside the program in data/, unless --data names another folder.
std::filesystem::path DefaultDataFolder() {
  // The link names the running program, so the folder is found whatever the current folder is. If
  // it cannot be read, "data" relative to the current folder is used.
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "data";
  return exe.parent_path() / "data";
}

// Wall pages for a page file that has none yet: bricks in a few of the palette's ramps, so that
// the views still show the texture mapping.
std::vector<std::uint8_t> fixturepages;
// Start of each page in fixturepages, with one end pointer more than there are pages. PMPages
// points into this vector's storage, so neither vector may be resized while the pages are in use.
std::vector<std::uint8_t*> fixturestarts;

// Builds 300 brick pages in memory and points the page manager's globals at them in place of the
// pages that were loaded.
void UseFixturePages() {
  constexpr int pages = 300;
  fixturepages.assign(static_cast<std::size_t>(pages) * TEXTUREAREA, 0);
  for (int p = 0; p < pages; ++p) {
    std::uint8_t* page = fixturepages.data() + static_cast<std::size_t>(p) * TEXTUREAREA;
    // The base colour runs from 16 to 208 and repeats every 25 pages: page 1 gets 40, page 8 gets
    // 208 and page 9 gets 32. With the 6 added for mortar it reaches 214 at most, which fits a
    // byte.
    const int base = 16 + (p * 24) % 200;
    for (int c = 0; c < TEXTURESIZE; ++c)
      for (int r = 0; r < TEXTURESIZE; ++r) {
        // Bricks are 16 texels high and 32 wide, and odd rows are shifted by half a brick: in row
        // 0 the upright mortar is at column 0, in row 1 at column 16.
        const int row = r / 16, offset = (row & 1) * 16;
        const bool mortar = r % 16 == 0 || (c + offset) % 32 == 0;
        // Texels are stored column by column, so c is multiplied and r added. Inside a brick the
        // shade is 0 to 4 above the base: c = 10, r = 5 gives 85 >> 5 = 2, hence base + 2.
        page[c * TEXTURESIZE + r] =
            static_cast<std::uint8_t>(mortar ? base + 6 : base + ((c * 7 + r * 3) >> 5) % 5);
      }
  }
  fixturestarts.clear();
  // Runs one past the last page, so that the size of each page, the last included, is the distance
  // to the next pointer. OpenLevel measures page 0 in this way.
  for (int p = 0; p <= pages; ++p)
    fixturestarts.push_back(fixturepages.data() + static_cast<std::size_t>(p) * TEXTUREAREA);
  PMPages = fixturestarts.data();
  // The sprite start equals the page count, so all the pages count as walls and none as sprites.
  ChunksInFile = pages;
  PMSpriteStart = pages;
}

void OpenLevel(const std::filesystem::path& folder, int map, int difficulty = 2) {
  if (!UseDataFolder(folder)) std::exit(1);
  std::strcpy(extension, "kzt");
  std::strcpy(graphext, "kzt");
  PM_Startup();
  CA_Startup();
  if (PMSpriteStart < 60 || PMPages[1] - PMPages[0] < TEXTUREAREA) {
    std::fprintf(stderr,
                 "karnok-bench: the page file has no wall textures yet; drawing with fixture bricks\n");
    UseFixturePages();
  }
  BuildTables();
  SetupWalls();
  NewGame(difficulty, map / MAPSPEREPISODE);
  gamestate.mapnum = static_cast<std::int16_t>(map % MAPSPEREPISODE);
  if (map == 40) gamestate.episode = SPECIALEPISODE, gamestate.mapnum = SPECIALMAP;
  SetupGameLevel();
  InitLevelShadeTable();
  gamestate.weaponheight = 0;  // the weapon raised, as after the first moments of play
}

// A frame buffer of the given size with the whole screen as the view.
SDL_Surface* UseScreen(Resolution res) {
  // The size and scale globals are set before NewViewSize, which takes only the view size as its
  // argument.
  screenWidth = res.width;
  screenHeight = res.height;
  // Kept at 1 or more, since ParseResolution allows screens as small as 16x2.
  scaleFactor = std::max(1u, ScaleFactorFor(res.width, res.height));
  NewViewSize(22);
  SDL_Surface* buffer = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(res.width),
                                             static_cast<int>(res.height), 8, 0, 0, 0, 0);
  if (!buffer) {
    std::fprintf(stderr, "karnok-bench: cannot make a %ux%u buffer: %s\n", res.width, res.height,
                 SDL_GetError());
    std::exit(1);
  }
  SDL_SetColors(buffer, const_cast<SDL_Color*>(gamepal.data()), 0, 256);
  // The drawing code writes through vbuf straight into this surface. The caller owns the surface
  // and frees it, after which nothing may be drawn until UseScreen has run again.
  vbuf = static_cast<std::uint8_t*>(buffer->pixels);
  vbufPitch = static_cast<unsigned>(buffer->pitch);
  return buffer;
}

// Stands the player at the pose with no tile seen yet, as a frame of the play loop starts.
void StandAt(const Pose& pose) {
  player->x = pose.x;
  player->y = pose.y;
  player->angle = static_cast<std::int16_t>(pose.angle);
  // The tile position is kept in step with x and y, as it indexes spotvis below. The pose must lie
  // on the map.
  player->tilex = static_cast<std::uint16_t>(pose.x >> TILESHIFT);
  player->tiley = static_cast<std::uint16_t>(pose.y >> TILESHIFT);
  // The marks of the previous pose are cleared first; then the player's own tile is marked, which
  // clearing afterwards would undo.
  std::memset(spotvis, 0, sizeof spotvis);
  spotvis[player->tilex][player->tiley] = 1;
}

// Stands the player at the pose and draws the view as a frame of the play loop does.
void Render(const Pose& pose, bool withSprites = true, bool withWeapon = true) {
  StandAt(pose);
  if (withSprites) {
    DrawPlayView(withWeapon);
  } else {
    // Draws through DrawView alone; withWeapon is not consulted on this path.
    CalcViewVariables();
    DrawView();
  }
}

// The time each pass of the scenery takes, summed over the frames drawn.
struct PassTimes {
  double walls = 0, sky = 0, floors = 0, sprites = 0;
};

// Milliseconds with their fraction, taken from the steady clock, so that a change of the system
// time cannot disturb a measurement.
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Draws the frame pass by pass, timing each, as DrawView draws them.
void RenderTimingPasses(const Pose& pose, PassTimes& times) {
  StandAt(pose);
  CalcViewVariables();
  // Held true through the wall, sky and floor passes and lowered before the sprites. Left set, it
  // would carry over into the WallRefresh call of PlainFloorMs, which runs without it.
  wallsLeaveFloorRows = true;
  // The clock is started only after the view variables are ready and is restarted before each
  // pass, so each sum holds the time of its own drawing alone.
  auto start = Clock::now();
  WallRefresh();
  times.walls += MsSince(start);
  start = Clock::now();
  DrawParallax(vbuf, vbufPitch);
  times.sky += MsSince(start);
  start = Clock::now();
  DrawFloorAndCeiling(vbuf, vbufPitch, min_wallheight);
  times.floors += MsSince(start);
  wallsLeaveFloorRows = false;
  start = Clock::now();
  DrawScaleds();
  DrawPlayerWeapon();
  times.sprites += MsSince(start);
}

// The plain floor loop's time over the walls of the pose, on one thread.
double PlainFloorMs(const Pose& pose) {
  StandAt(pose);
  CalcViewVariables();
  WallRefresh();
  // Started after WallRefresh: the walls must be drawn for the pose, but their time does not
  // belong in the result.
  const auto start = Clock::now();
  DrawPlainFloorAndCeiling(vbuf, vbufPitch, min_wallheight);
  return MsSince(start);
}

// Poses that face many statics and actors: from three tiles off the most crowded free tiles,
// looking at them from each side.
std::vector<Pose> CrowdedPoses() {
  // Counts for each tile the things within three tiles of it along both axes. Each thing adds 1 to
  // a block of 7 x 7 tiles clipped to the map: one at (2, 10) raises x 0 to 5 and y 7 to 13.
  int crowd[MAPSIZE][MAPSIZE] = {};
  auto count = [&](int tx, int ty) {
    for (int y = std::max(0, ty - 3); y <= std::min(MAPSIZE - 1, ty + 3); ++y)
      for (int x = std::max(0, tx - 3); x <= std::min(MAPSIZE - 1, tx + 3); ++x) ++crowd[x][y];
  };
  // laststatobj is one past the last static in use; entries without a positive sprite number are
  // passed over.
  for (const statstruct* stat = statobjlist; stat < laststatobj; ++stat)
    if (stat->sprite > 0) count(stat->tilex, stat->tiley);
  // The list starts after the player, who does not count towards a crowd.
  for (const objstruct* ob = player->next; ob; ob = ob->next) count(ob->tilex, ob->tiley);
  std::vector<Pose> poses;
  // Each row holds the eye's x and y direction from the crowd and the angle looking back. y grows
  // towards 270 degrees, so a crowd at (10, 20) is seen from (13, 20) facing 180 and from (10, 17)
  // facing 270.
  const int steps[4][3] = {{1, 0, 180}, {0, -1, 270}, {-1, 0, 0}, {0, 1, 90}};  // eye offset, facing back
  for (int pick = 0; pick < 3; ++pick) {
    int bx = -1, by = -1;
    // Finds the free tile with the highest count, leaving out the map's border. Of equal tiles the
    // first in row order wins, which gives the same poses for the same level.
    for (int y = 1; y < MAPSIZE - 1; ++y)
      for (int x = 1; x < MAPSIZE - 1; ++x)
        if (!tilemap[x][y] && (bx < 0 || crowd[x][y] > crowd[bx][by])) bx = x, by = y;
    // Stops early when no free tile or no crowd is left, so the result can hold fewer than twelve
    // poses or none.
    if (bx < 0 || crowd[bx][by] == 0) break;
    for (const auto& step : steps) {
      const int ex = bx + 3 * step[0], ey = by + 3 * step[1];
      if (OnMap(ex, ey) && !tilemap[ex][ey] && !actorat[ex][ey])
        poses.push_back({(ex << 16) + 0x8000, (ey << 16) + 0x8000, step[2]});
    }
    // Empties the 9 x 9 tiles around this pick, so that the next crowd lies at least five tiles
    // away along one axis and the same group is not chosen again.
    for (int y = std::max(0, by - 4); y <= std::min(MAPSIZE - 1, by + 4); ++y)
      for (int x = std::max(0, bx - 4); x <= std::min(MAPSIZE - 1, bx + 4); ++x) crowd[x][y] = 0;
  }
  return poses;
}

// The player's start turned through eight directions, and eight free tiles spread over the map.
std::vector<Pose> FixedPoses() {
  // Reads the player's present position, so it must run before the first Render moves the player.
  // The start alone gives eight poses, so the list is never empty, which MeasureFrames relies on.
  std::vector<Pose> poses;
  // The extra 10 degrees keep the view off the axis for a start angle such as 90, which gives 100,
  // 145 and so on, up to 55 after wrapping.
  for (int i = 0; i < 8; ++i) poses.push_back({player->x, player->y, (player->angle + i * 45 + 10) % 360});
  std::vector<std::pair<int, int>> free;
  for (int y = 1; y < MAPSIZE - 1; ++y)
    for (int x = 1; x < MAPSIZE - 1; ++x)
      if (tilemap[x][y] == 0 && AreaOfCode(MapSpot(x, y, 0)) >= 0) free.push_back({x, y});
  // Takes the middle of each eighth of the list: with 160 free tiles the indexes are 10, 30, 50
  // and so on up to 150. With fewer than eight tiles some are used again, at other angles.
  for (int i = 0; i < 8 && !free.empty(); ++i) {
    auto [x, y] = free[(free.size() * (2 * i + 1)) / 16];
    // The eye stands in the middle of the tile in x but a quarter of the way in y. The angles step
    // by 97 degrees: 23, 120, 217, 314, 51.
    poses.push_back({(x << 16) + 0x8000, (y << 16) + 0x4000, (i * 97 + 23) % 360});
  }
  return poses;
}

// Times whole runs of work(0) to work(repeats - 1) and returns the middle run's time per call in
// milliseconds, so a single disturbed run does not shift the result. Both counts must be at least
// 1; an even number of runs gives the upper of the two middle values.
template <typename Work>
double MedianMs(int runs, int repeats, Work work) {
  std::vector<double> perRun;
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) work(i);
    const std::chrono::duration<double, std::milli> took = Clock::now() - start;
    perRun.push_back(took.count() / repeats);
  }
  std::sort(perRun.begin(), perRun.end());
  return perRun[perRun.size() / 2];
}

// The frame, pass by pass, and presenting it, with the drawing threads as they are set.
struct FrameTimes {
  // All in milliseconds per frame. frame and present are medians over the runs, the four passes
  // are means over all the frames.
  double frame, walls, sky, floors, sprites, present;
  // Measured against the sum of the four passes and not against frame, which is timed separately,
  // so the four shares add up to 100.
  double Share(double ms) const { return 100.0 * ms / (walls + sky + floors + sprites); }
};

FrameTimes MeasureFrames(const std::vector<Pose>& poses, int runs, int frames, SDL_Surface* buffer,
                         SDL_Surface* display) {
  FrameTimes times{};
  Render(poses[0]);  // warm the caches and the threads
  // Each run starts again at the first pose, so all runs draw the same frames. With fewer frames
  // than poses the later poses are not reached here.
  times.frame = MedianMs(runs, frames, [&](int i) { Render(poses[i % poses.size()]); });
  PassTimes passes;
  // Here i runs on through all the runs instead of starting again: 5 runs of 64 frames go through
  // 320 frames in one sequence of poses.
  for (int i = 0; i < runs * frames; ++i) RenderTimingPasses(poses[i % poses.size()], passes);
  const double perFrame = 1.0 / (runs * frames);
  times.walls = passes.walls * perFrame, times.sky = passes.sky * perFrame;
  times.floors = passes.floors * perFrame, times.sprites = passes.sprites * perFrame;
  // Converts the last frame drawn above over and over, so only the conversion is timed.
  times.present = MedianMs(runs, frames, [&](int) { VL_ConvertToDisplay(buffer, display); });
  return times;
}

// Every tile the map can show marked seen, as when the whole level has been explored: the most the
// map draws.
void SeeTheWholeLevel() {
  for (int x = 0; x < MAPSIZE; ++x)
    for (int y = 0; y < MAPSIZE; ++y)
      if (tilemap[x][y] == 0 || (tilemap[x][y] & DOORTILEBIT)) seentiles[x][y] = TILE_SEEN;
}

// The map drawn over the frame for each pose, in place of the view, over it and turning with the
// player, with the whole level seen.
struct MapTimes {
  double full, over, turning;
};

MapTimes MeasureMap(const std::vector<Pose>& poses, int runs, int frames) {
  SeeTheWholeLevel();
  const AutomapState kept = automap;
  automap.open = automap.follow = true;
  auto time = [&](bool over, bool turning) {
    automap.overlay = over;
    automap.rotate = turning;
    StandAt(poses[0]);
    DrawAutomap(AutomapPlayerPose());  // its text is drawn into pictures once
    return MedianMs(runs, frames, [&](int i) {
      StandAt(poses[i % poses.size()]);
      DrawAutomap(AutomapPlayerPose());
    });
  };
  const MapTimes times{time(false, false), time(true, false), time(false, true)};
  automap = kept;
  ClearSeenTiles();
  return times;
}

void PrintMapTimes(const char* lead, const MapTimes& map, double frame) {
  std::printf(
      "%smap with the whole level seen: full %.3f ms (%.0f%% of the frame), over the view %.3f ms (%.0f%%), "
      "turning %.3f ms (%.0f%%)",
      lead, map.full, 100 * map.full / frame, map.over, 100 * map.over / frame, map.turning,
      100 * map.turning / frame);
}

// Presenting into a display surface of the given depth, and SDL's blit of the same.
void PrintPresentAtDepth(SDL_Surface* buffer, int bits, int runs, int frames) {
  // Masks for 5, 6 and 5 bits of red, green and blue at 16 bits, and for 8 bits each at other
  // depths.
  const Uint32 r = bits == 16 ? 0xF800 : 0xFF0000, g = bits == 16 ? 0x7E0 : 0xFF00,
               b = bits == 16 ? 0x1F : 0xFF;
  SDL_Surface* display = SDL_CreateRGBSurface(SDL_SWSURFACE, buffer->w, buffer->h, bits, r, g, b, 0);
  // A depth for which no surface can be made is left out of the output and does not stop the
  // benchmark.
  if (!display) return;
  const double ours = MedianMs(runs, frames, [&](int) { VL_ConvertToDisplay(buffer, display); });
  const double sdl = MedianMs(runs, frames, [&](int) { SDL_BlitSurface(buffer, nullptr, display, nullptr); });
  std::printf(" present at %d bits %.3f ms (SDL's blit %.3f ms);", bits, ours, sdl);
  SDL_FreeSurface(display);
}

int Frames(int argc, char** argv) {
  std::vector<Resolution> resolutions;
  int map = 0, frames = 64, threads = VL_DrawThreads();
  std::filesystem::path data = DefaultDataFolder();
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--res" && i + 1 < argc) {
      Resolution res;
      if (!ParseResolution(argv[++i], res)) Usage();
      resolutions.push_back(res);
    } else if (arg == "--map" && i + 1 < argc) {
      map = std::atoi(argv[++i]);
    } else if (arg == "--frames" && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--threads" && i + 1 < argc) {
      threads = std::atoi(argv[++i]);
      if (threads < 1 || threads > MAXDRAWTHREADS) Usage();
    } else if (arg == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else {
      Usage();
    }
  }
  if (map < 0 || map > 40) Usage();
  if (resolutions.empty()) resolutions = {{640, 400}, {1280, 800}, {1920, 1200}, {3840, 2400}};
  OpenLevel(data, map);
  std::vector<Pose> poses = FixedPoses();
  const std::vector<Pose> crowded = CrowdedPoses();
  poses.insert(poses.end(), crowded.begin(), crowded.end());
  constexpr int runs = 5;
  double summary = -1;
  MapTimes mapSummary{};
  double mapSummaryFrame = -1;
  std::printf("map %d, %d frames per run, median of %d runs, %zu poses (%zu facing crowds of sprites)\n", map,
              frames, runs, poses.size(), crowded.size());
  std::printf(
      "drawing threads: %d (walls, sky, floors and ceilings and presenting shared out in bands; "
      "sprites on one); the fills on one thread\n",
      threads);
  for (Resolution res : resolutions) {
    SDL_Surface* buffer = UseScreen(res);
    SDL_Surface* display =
        SDL_CreateRGBSurface(SDL_SWSURFACE, buffer->w, buffer->h, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    VL_SetDrawThreads(threads);
    const FrameTimes times = MeasureFrames(poses, runs, frames, buffer, display);
    const MapTimes map = MeasureMap(poses, runs, frames);
    std::uint8_t colour = 0;
    const double fillMs = MedianMs(runs, frames, [&](int) {
      ++colour;
      for (int y = 0; y < buffer->h; ++y)
        std::memset(static_cast<std::uint8_t*>(buffer->pixels) + y * buffer->pitch, colour,
                    static_cast<size_t>(buffer->w));
    });
    const double fill32Ms = MedianMs(runs, frames, [&](int) {
      ++colour;
      for (int y = 0; y < display->h; ++y)
        std::memset(static_cast<std::uint8_t*>(display->pixels) + y * display->pitch, colour,
                    static_cast<size_t>(display->w) * 4);
    });
    const double blitMs =
        MedianMs(runs, frames, [&](int) { SDL_BlitSurface(buffer, nullptr, display, nullptr); });
    double plainFloorsMs = 0;
    for (int i = 0; i < frames; ++i) plainFloorsMs += PlainFloorMs(poses[i % poses.size()]);
    plainFloorsMs /= frames;
    std::printf(
        "%ux%u: frame %.3f ms (%.0f fps), fill %.3f ms, frame/fill %.1f; walls %.0f%%, floors and ceilings "
        "%.0f%%, sky %.0f%%, sprites and weapon %.0f%%; floors and ceilings %.3f ms, plain floor loop %.3f "
        "ms; fill32 %.3f ms, present %.3f ms (SDL's blit %.3f ms), present/fill32 %.2f\n",
        res.width, res.height, times.frame, 1000.0 / times.frame, fillMs, times.frame / fillMs,
        times.Share(times.walls), times.Share(times.floors), times.Share(times.sky),
        times.Share(times.sprites), times.floors, plainFloorsMs, fill32Ms, times.present, blitMs,
        times.present / fill32Ms);
    MapTimes mapOnOne = map;
    double frameOnOne = times.frame;
    if (threads > 1) {
      VL_SetDrawThreads(1);
      const FrameTimes one = MeasureFrames(poses, runs, frames, buffer, display);
      mapOnOne = MeasureMap(poses, runs, frames);
      frameOnOne = one.frame;
      std::printf(
          "  on one thread: frame %.3f ms, frame/fill %.1f; walls %.0f%%, floors and ceilings %.0f%%, sky "
          "%.0f%%, "
          "sprites and weapon %.0f%%; floors and ceilings %.3f ms; present %.3f ms, present/fill32 %.2f\n",
          one.frame, one.frame / fillMs, one.Share(one.walls), one.Share(one.floors), one.Share(one.sky),
          one.Share(one.sprites), one.floors, one.present, one.present / fill32Ms);
    }
    VL_SetDrawThreads(threads);
    std::printf(" ");
    PrintPresentAtDepth(buffer, 16, runs, frames);
    PrintPresentAtDepth(buffer, 24, runs, frames);
    std::printf("\n");
    PrintMapTimes("  ", map, times.frame);
    if (threads > 1) PrintMapTimes("; on one thread: ", mapOnOne, frameOnOne);
    std::printf("\n");
    if (res.width == 1920 && res.height == 1200) {
      summary = times.frame / fillMs;
      mapSummary = map;
      mapSummaryFrame = times.frame;
    }
    SDL_FreeSurface(display);
    SDL_FreeSurface(buffer);
  }
  if (mapSummaryFrame > 0)
    std::printf("map/frame at 1920x1200: full %.0f%%, over the view %.0f%%, turning %.0f%%\n",
                100 * mapSummary.full / mapSummaryFrame, 100 * mapSummary.over / mapSummaryFrame,
                100 * mapSummary.turning / mapSummaryFrame);
  else
    std::printf("map/frame at 1920x1200: not measured\n");
  if (summary >= 0)
    std::printf("frame/fill at 1920x1200: %.1f\n", summary);
  else
    std::printf("frame/fill at 1920x1200: not measured\n");
  return 0;
}

int Shot(int argc, char** argv) {
  int map = -1;
  double x = -1, y = -1;
  int angle = -1;
  Resolution res{0, 0};
  std::string out;
  std::filesystem::path data = DefaultDataFolder();
  bool withWeapon = true, withSprites = true;
  int weapon = -1;                       // the one the game starts with
  std::string mapMode, seen = "around";  // the map of the level: none, full or over the view
  bool turning = false;
  double zoom = AUTOMAP_ZOOM;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i >= 2 && std::strcmp(argv[i], "--map-turns") == 0)
      turning = true;
    else if (i >= 2 && std::strcmp(argv[i], "--no-weapon") == 0)
      withWeapon = false;
    else if (i >= 2 && std::strcmp(argv[i], "--no-sprites") == 0)
      withSprites = false;
    else
      args.push_back(argv[i]);
  }
  argc = static_cast<int>(args.size());
  argv = args.data();
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string arg = argv[i];
    const char* value = argv[i + 1];
    if (arg == "--map")
      map = std::atoi(value);
    else if (arg == "--x")
      x = std::atof(value);
    else if (arg == "--y")
      y = std::atof(value);
    else if (arg == "--angle")
      angle =
          static_cast<int>(std::lround(std::fmod(std::fmod(std::atof(value), 360.0) + 360.0, 360.0))) % 360;
    else if (arg == "--res") {
      if (!ParseResolution(value, res)) Usage();
    } else if (arg == "--out")
      out = value;
    else if (arg == "--data")
      data = value;
    else if (arg == "--weapon")
      weapon = std::atoi(value);
    else if (arg == "--automap")
      mapMode = value;
    else if (arg == "--map-zoom")
      zoom = std::atof(value);
    else if (arg == "--map-seen")
      seen = value;
    else
      Usage();
  }
  if ((!mapMode.empty() && mapMode != "full" && mapMode != "over") || (seen != "around" && seen != "all") ||
      !(zoom >= AUTOMAP_MINZOOM && zoom <= AUTOMAP_MAXZOOM))
    Usage();
  if ((argc - 2) % 2 != 0 || map < 0 || map > 40 || x < 0 || y < 0 || x >= MAPSIZE || y >= MAPSIZE ||
      angle < 0 || res.width == 0 || out.empty() || weapon < -1 || weapon >= NUMWEAPONSPRITES)
    Usage();
  const std::filesystem::path outPath = std::filesystem::absolute(out);
  OpenLevel(data, map);
  SDL_Surface* buffer = UseScreen(res);
  if (weapon >= 0) gamestate.weaponinhand = weapon;
  const Pose pose{static_cast<fixed>(std::lround(x * TILEGLOBAL)),
                  static_cast<fixed>(std::lround(y * TILEGLOBAL)), angle};
  if (!mapMode.empty()) {
    // The tiles seen: the whole level, or what the player sees turning round where he stands.
    if (seen == "all") {
      SeeTheWholeLevel();
    } else {
      for (int look = 0; look < 360; look += 45) {
        StandAt({pose.x, pose.y, look});
        CalcViewVariables();
        MarkSeenTiles(std::span<const std::int16_t>(pixelangle.data(), static_cast<std::size_t>(viewwidth)));
        RememberSeenTiles();
      }
    }
    automap.open = true;
    automap.overlay = mapMode == "over";
    automap.rotate = turning;
    automap.zoom = static_cast<float>(zoom);
  }
  Render(pose, withSprites, withWeapon);
  if (!mapMode.empty()) DrawAutomap(AutomapPlayerPose());
  if (!WriteSurfacePng(outPath, buffer)) return 1;
  std::printf("%s: map %d at (%.3f, %.3f) facing %d, %ux%u\n", outPath.c_str(), map, x, y, angle, res.width,
              res.height);
  SDL_FreeSurface(buffer);
  return 0;
}

// The options of the picture commands: --out DIR, --res WxH (320 x 200 by default), --data DIR.
struct PictureOptions {
  Resolution res{320, 200};
  std::string out;
  std::filesystem::path data = DefaultDataFolder();
};

PictureOptions ParsePictureOptions(int argc, char** argv) {
  PictureOptions options;
  if ((argc - 2) % 2 != 0) Usage();
  // --res is parsed inside the last condition: ParseResolution fills options.res when it succeeds,
  // while an unknown option and a bad size both lead to Usage.
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--out")
      options.out = argv[i + 1];
    else if (arg == "--data")
      options.data = argv[i + 1];
    else if (arg != "--res" || !ParseResolution(argv[i + 1], options.res))
      Usage();
  }
  if (options.out.empty()) Usage();
  return options;
}

int Screens(int argc, char** argv) {
  const PictureOptions options = ParsePictureOptions(argc, argv);
  // The output folder is made absolute here, so it keeps its meaning if the current folder changes
  // while the pictures are written.
  return WriteMenuScreens(options.data, std::filesystem::absolute(options.out), options.res.width,
                          options.res.height);
}

int Help(int argc, char** argv) {
  const PictureOptions options = ParsePictureOptions(argc, argv);
  return WriteHelpPages(options.data, std::filesystem::absolute(options.out), options.res.width,
                        options.res.height);
}

// Plays with the automatic player, headless on the virtual clock, through the game loop: one level
// (--map) or a whole game from an episode's first map (--episode). One line per level played; for
// an episode a last line with its outcome and times.
int Play(int argc, char** argv) {
  int map = -1, episode = -1, difficulty = 2, maxLevels = -1;
  Resolution res{320, 200};  // the smallest screen plays fastest; the game's logic is the same
  AutoPlayOptions options;
  std::filesystem::path record;
  std::filesystem::path data = DefaultDataFolder();
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--secret") {
      options.secret = true;
      continue;
    }
    if (arg == "--mortal") {
      options.godmode = false;
      continue;
    }
    if (arg == "--save-checks") {
      options.saveChecks = true;
      continue;
    }
    if (arg == "--smooth") {  // frames between the tics, which the shots then show
      options.smooth = true;
      continue;
    }
    if (i + 1 >= argc) Usage();
    const char* value = argv[++i];
    if (arg == "--map")
      map = std::atoi(value);
    else if (arg == "--episode")
      episode = std::atoi(value);
    else if (arg == "--difficulty")
      difficulty = std::atoi(value);
    else if (arg == "--data")
      data = value;
    else if (arg == "--max-tics")
      options.maxTics = std::max(1, std::atoi(value));
    else if (arg == "--shots")
      options.shots = std::filesystem::absolute(value);
    else if (arg == "--record")
      record = std::filesystem::absolute(value);
    else if (arg == "--max-levels")
      maxLevels = std::max(1, std::atoi(value));
    else if (arg != "--res" || !ParseResolution(value, res))
      Usage();
  }
  if ((map < 0) == (episode < 0) || map > 40 || episode >= NUMEPISODES || difficulty < 0 || difficulty > 3)
    Usage();
  if (options.saveChecks && !record.empty()) {
    // Every save check loads a game, and a loaded game ends the demo.
    std::fprintf(
        stderr,
        "karnok-bench: --save-checks loads saved games, which ends a recording: use one or the other\n");
    return 2;
  }
  const HeadlessGame session(data, res.width, res.height);
  if (!session.error().empty()) {
    std::fprintf(stderr, "karnok-bench: %s\n", session.error().c_str());
    return 1;
  }
  NewGame(difficulty, map >= 0 ? map / MAPSPEREPISODE : episode);
  if (map >= 0) gamestate.mapnum = static_cast<std::int16_t>(map % MAPSPEREPISODE);
  if (map == 40) gamestate.episode = SPECIALEPISODE, gamestate.mapnum = SPECIALMAP;
  if (!record.empty()) {
    // Unhurt from the first frame on, so that the demo's start holds it.
    if (options.godmode) gamestate.godmode = 1;
    StartDemoRecording(record.string(), maxLevels >= 0 ? maxLevels : map >= 0 ? 1 : 0);
  }
  const AutoPlayGameResult game = AutoPlayGame(options, maxLevels >= 0 ? maxLevels : map >= 0 ? 1 : 0);
  EndDemoRecording();
  for (const AutoPlayResult& level : game.levels) std::printf("%s\n", DescribeLevel(level).c_str());
  bool completed = !game.levels.empty() && game.levels.back().completed;
  if (episode >= 0) {
    const long long seconds = game.tics / 70;
    std::printf(
        "episode %d: %s after %zu levels, %lld tics (%lld:%02lld of game time), %.1f s of wall time\n",
        episode, game.won ? "won" : "not won", game.levels.size(), game.tics, seconds / 60, seconds % 60,
        game.seconds);
    completed = game.won;
  }
  std::fflush(stdout);
  return completed ? 0 : 3;
}

// Plays a demo back headless as fast as the frames can be drawn, as karnok --timedemo does, and
// prints the same line.
int TimeDemoCommand(int argc, char** argv) {
  if (argc < 3) Usage();
  const std::string demo = argv[2];
  Resolution res{1920, 1200};
  std::filesystem::path data = DefaultDataFolder();
  int threads = VL_DrawThreads();
  // Smooth motion and the frame cap as the game has them, unless told otherwise.
  bool smooth = true;
  int cap = DEFAULT_FRAMECAP;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--nosmooth") {
      smooth = false;
      continue;
    }
    if (i + 1 >= argc) Usage();
    if (arg == "--data")
      data = argv[++i];
    else if (arg == "--threads")
      threads = std::atoi(argv[++i]);
    else if (arg == "--fps")
      cap = std::atoi(argv[++i]);
    else if (arg != "--res" || !ParseResolution(argv[++i], res))
      Usage();
  }
  if (threads < 1 || threads > MAXDRAWTHREADS || cap < 0) Usage();
  const HeadlessGame session(data, res.width, res.height);
  if (!session.error().empty()) {
    std::fprintf(stderr, "karnok-bench: %s\n", session.error().c_str());
    return 1;
  }
  VL_SetDrawThreads(threads);
  smoothmotion = smooth;
  framecap = cap;
  const std::string refusal = LoadDemo(demo);
  if (!refusal.empty()) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }
  // Timed on the working clock, as the game times it: sleeping takes no time, drawing its own.
  UninstallVirtualClock();
  std::printf("%ux%u, %d drawing threads\n%s\n", res.width, res.height, threads,
              DescribeTiming(LoadedDemoName(), TimeDemo()).c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetQuitFinalStep(nullptr);
  if (argc < 2) Usage();
  ResetSettings();
  const std::string command = argv[1];
  if (command == "frames") return Frames(argc, argv);
  if (command == "shot") return Shot(argc, argv);
  if (command == "help") return Help(argc, argv);
  if (command == "screens") return Screens(argc, argv);
  if (command == "play") return Play(argc, argv);
  if (command == "timedemo") return TimeDemoCommand(argc, argv);
  Usage();
}
