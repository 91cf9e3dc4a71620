// Whole frames of the scenery (walls, sky, floors and ceilings) and sprite passes against the plain
// reference passes, byte for byte: the pixels of the view (and nothing outside it), every column's
// height, the tiles marked seen and the smallest height, on default maps with and without a sky and
// their statics, and on a fixture map with doors, patches, the moving push wall, floors and ceilings
// of every kind, statics of every size class, plane sprites and rotating actors.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "data/pages.h"
#include "shell/gamestate.h"
#include "support/default_data.h"
#include "video/bands.h"
#include "video/gamepal.h"
#include "video/present.h"
#include "view/floors.h"
#include "view/reference_view.h"
#include "view/refresh.h"
#include "view/sprites.h"
#include "view/viewfixture.h"
#include "world/actors.h"
#include "world/statics.h"

namespace {

struct Screen {
  unsigned width, height;
  int viewsize;
};
// A status-bar layout, an odd screen width, and the sizes the bench measures.
constexpr Screen screens[] = {{640, 400, 20}, {1001, 613, 22}, {1920, 1200, 22}};

void UseFrame(std::vector<std::uint8_t>& frame, const Screen& screen) {
  screenWidth = screen.width;
  screenHeight = screen.height;
  scaleFactor = ScaleFactorFor(screen.width, screen.height);
  NewViewSize(screen.viewsize);
  frame.assign(static_cast<size_t>(screen.width) * screen.height, 0xEE);
  vbuf = frame.data();
  vbufPitch = screen.width;
}

// Draws the view with the engine, with each set of its vector loops the processor has (AVX-512,
// AVX2, and the plainer ones), and compares all of it with the reference.
void ExpectFrameAsReference(std::vector<std::uint8_t>& frame, const Screen& screen) {
  ReferenceView expected = DrawReferenceView();
  DrawReferenceSprites(expected);
  struct RestoreVectors {
    bool avx2 = wallsUseAvx2, avx512 = wallsUseAvx512, floors = floorsUseAvx2;
    int threads = VL_DrawThreads();
    ~RestoreVectors() {
      wallsUseAvx2 = avx2, wallsUseAvx512 = avx512, floorsUseAvx2 = floors;
      VL_SetDrawThreads(threads);
    }
  } restore;
  // Each set of loops on one thread, and the fastest also shared out among several.
  for (int round = 3; round >= 0; --round) {
    const int level = round == 3 ? (restore.avx512 ? 2 : restore.avx2 ? 1 : 0) : round;
    if ((level == 2 && !restore.avx512) || (level == 1 && !restore.avx2)) continue;
    const int threads = round == 3 ? 5 : 1;
    SCOPED_TRACE(testing::Message() << (level == 2   ? "AVX-512 loops"
                                        : level == 1 ? "AVX2 loops"
                                                     : "plain loops")
                                    << " on " << threads << " threads");
    VL_SetDrawThreads(threads);
    wallsUseAvx2 = level >= 1;
    wallsUseAvx512 = level == 2;
    floorsUseAvx2 = level >= 1 && restore.floors;
    std::fill(frame.begin(), frame.end(), 0xEE);
    std::memset(spotvis, 0, sizeof spotvis);
    DrawView();
    DrawScaleds();
    for (int y = 0; y < static_cast<int>(screen.height); ++y)
      for (int x = 0; x < static_cast<int>(screen.width); ++x) {
        const std::uint8_t drawn = frame[static_cast<size_t>(y) * screen.width + x];
        if (x < viewwidth && y < viewheight)
          ASSERT_EQ(+drawn, +expected.pixels[static_cast<size_t>(y) * viewwidth + x])
              << "at " << x << "," << y;
        else
          ASSERT_EQ(+drawn, 0xEE) << "outside the view at " << x << "," << y;
      }
    for (int x = 0; x < viewwidth; ++x) ASSERT_EQ(wallheight[x], expected.heights[x]) << "column " << x;
    ASSERT_EQ(std::memcmp(&spotvis[0][0], expected.seen.data(), expected.seen.size()), 0);
    ASSERT_EQ(min_wallheight, expected.minHeight);
  }
  // The rays cast only to mark (the world's look) mark the same tiles as the drawing's.
  std::memset(spotvis, 0, sizeof spotvis);
  MarkSeenTiles(std::span<const std::int16_t>(pixelangle.data(), static_cast<std::size_t>(viewwidth)));
  ASSERT_EQ(std::memcmp(&spotvis[0][0], expected.seen.data(), expected.seen.size()), 0) << "marking only";
}

// Shading rows that differ from each other, and but for the nearest are no identity, so a texel
// drawn unshaded, shaded twice or with another row's shade shows.
void ScrambleShadeRows() {
  for (int row = 0; row < SHADE_COUNT; ++row)
    for (int i = 0; i < 256; ++i) shadetable[row][i] = static_cast<std::uint8_t>(i * 37 + 11 + row * 101);
  // The nearest row as generated tables have it: the identity but for an index whose colour an
  // earlier index has too.
  for (int i = 0; i < 256; ++i) shadetable[0][i] = static_cast<std::uint8_t>(i);
  shadetable[0][255] = 7;
  LSHADE_flag = 2;
}

const statestruct s_turning = {1, 300, 0, nullptr, nullptr, &s_turning};
const statestruct s_facing = {0, 310, 0, nullptr, nullptr, &s_facing};
const statestruct s_altered = {0, -1, 0, nullptr, nullptr, &s_altered};

class FrameIdentityTest : public ViewTest {
 protected:
  void TearDown() override {
    NoShading();
    LSHADE_flag = 0;
    ViewTest::TearDown();
  }
  // Sprite pages of random texels with transparent holes and ragged columns for every sprite number
  // the scene uses: one of each size class, planes, rotating actors.
  void MakeSprites(std::mt19937& random) {
    std::vector<std::vector<std::uint8_t>> sprites(1300);
    const int numbers[] = {8, 9, 50, 57, 65, 70, 1183, 1184, 1212, 1255, 1266, 311};
    auto make = [&](int n) {
      TexelGrid grid;
      grid.fill(kTransparent);
      const int first = static_cast<int>(random() % 40), last = 80 + static_cast<int>(random() % 48);
      for (int c = first; c <= last; ++c)
        for (int r = static_cast<int>(random() % 50); r < 128; ++r)
          if (random() % 9)
            grid[static_cast<size_t>(c * 128 + r)] = static_cast<std::uint8_t>(random() % 255);
      sprites[static_cast<size_t>(n)] = PM_BuildSpritePage(grid);
    };
    for (int n : numbers) make(n);
    for (int n = 300; n < 308; ++n) make(n);
    UseSpritePages(sprites);
  }
  static void Static(int x, int y, int sprite, std::uint32_t flags) {
    statstruct& stat = *laststatobj++;
    stat = {static_cast<std::uint8_t>(x),
            static_cast<std::uint8_t>(y),
            static_cast<std::int16_t>(sprite),
            VisTileRef::Of(x, y),
            flags,
            0};
  }
  static void Actor(fixed x, fixed y, const statestruct* state, int dir, int objclass, int angle) {
    SpawnNewObj(static_cast<unsigned>(x >> 16), static_cast<unsigned>(y >> 16), state);
    newobj->x = x, newobj->y = y;
    newobj->dir = dir;
    newobj->objclass = objclass;
    newobj->angle = static_cast<std::int16_t>(angle);
    newobj->altsprite = 311;
  }
};

TEST_F(FrameIdentityTest, FixtureMapWithDoorsPatchesAndThePushWall) {
  ScrambleShadeRows();
  std::mt19937 random(11);
  // Textured pages, the patch pages with transparent holes.
  for (int p = 0; p < S; ++p)
    for (int i = 0; i < TEXTUREAREA; ++i) {
      const bool patch = p >= S - 56 && p < S - 20;
      const auto texel = static_cast<std::uint8_t>(random() % (patch ? 300 : 255));
      Page(p)[i] = patch && texel >= 200 ? 255 : texel;
    }
  ShortenPage(5);  // wall 3's vertical faces: drawn blank
  MakeSprites(random);
  for (int i = 0; i < MAPSIZE; ++i) Wall(i, 0, 1), Wall(i, 63, 1), Wall(0, i, 1), Wall(63, i, 1);
  for (int n = 0; n < 500; ++n) {
    const int x = 1 + static_cast<int>(random() % 62), y = 1 + static_cast<int>(random() % 62);
    if (std::abs(x - 30) <= 2 && std::abs(y - 30) <= 2) continue;  // the push wall's room
    switch (random() % 5) {
      case 0:
        Wall(x, y, 1 + static_cast<int>(random() % 6));
        break;
      case 1:
        Door(x, y, n % 64, random() % 2, static_cast<int>(random() % 8),
             static_cast<std::uint16_t>(random() % 3 == 0 ? 0 : random()));
        break;
      case 2:
        Plane2(x, y, static_cast<int>(random() % 22)), Wall(x, y, 1 + static_cast<int>(random() % 3));
        break;
      case 3:
        Wall(x, y, DOORSIDEBIT | (1 + static_cast<int>(random() % 4)));
        break;
      default:
        break;  // open
    }
  }
  // Floors and ceilings on the open tiles: none, either, both, pages cut short or past the walls.
  for (int y = 0; y < MAPSIZE; ++y)
    for (int x = 0; x < MAPSIZE; ++x)
      if (tilemap[x][y] == 0) {
        const int ceiling = random() % 3 == 0 ? 0 : static_cast<int>(random() % (S + 4));
        const int floor = random() % 4 == 0 ? 0 : static_cast<int>(random() % (S + 4));
        Plane2(x, y, ceiling << 8 | floor);
      }
  gamestate.episode = 0, gamestate.mapnum = 1;  // no sky: the fixture has too few pages for one
  // Statics and actors on the open tiles: every size class, planes in each position, full-bright ones.
  const int sprites[] = {8, 9, 50, 57, 65, 70, 1212, 1255, 1266};
  const std::uint32_t planeFlags[] = {0x200, 0x400, 0x600, 0xA00, 0xC00, 0xE00, 0x300};
  for (int n = 0; n < 400; ++n) {
    const int x = 1 + static_cast<int>(random() % 62), y = 1 + static_cast<int>(random() % 62);
    if (tilemap[x][y] || (std::abs(x - 30) <= 2 && std::abs(y - 30) <= 2)) continue;
    if (n % 4 == 0)
      Static(x, y, n % 8 ? 1183 : 1184, planeFlags[random() % 7]);
    else if (n % 4 == 1)
      Actor((x << 16) + static_cast<fixed>(random() % 0x10000),
            (y << 16) + static_cast<fixed>(random() % 0x10000),
            n % 3   ? &s_turning
            : n % 2 ? &s_facing
                    : &s_altered,
            static_cast<int>(random() % 9), n % 5 ? oc_mutant : oc_rocket, static_cast<int>(random() % 360));
    else
      Static(x, y, sprites[random() % 9], random() % 3 ? 0u : std::uint32_t{SF_FULLBRIGHT});
  }
  std::vector<std::uint8_t> frame;
  const int ahead[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const Screen& screen : {screens[0], screens[1]}) {
    UseFrame(frame, screen);
    for (int dir = 0; dir < 4; ++dir) {
      Wall(30, 30, PUSHWALLTILE);
      Wall(30 + ahead[dir][0], 30 + ahead[dir][1], PUSHWALLTILE);
      pwallx = 30, pwally = 30, pwalldir = static_cast<std::uint16_t>(dir), pwalltile = 2 + dir % 2;
      for (int n = 0; n < 60; ++n) {
        pwallpos = static_cast<std::uint16_t>(random() % 64);
        // Near the block (the eye now and then inside the tile it leaves) or anywhere.
        const double spread = n % 2 ? 2.5 : 29.0;
        const double ex = 30.5 + spread * ((random() % 2001) / 1000.0 - 1.0);
        const double ey = 30.5 + spread * ((random() % 2001) / 1000.0 - 1.0);
        if (n % 10 == 0)
          SetViewPose((30 << 16) + static_cast<fixed>(random() % 0x10000),
                      (30 << 16) + static_cast<fixed>(random() % 0x10000), static_cast<int>(random() % 360));
        else
          PlaceEye(ex, ey, static_cast<int>(random() % 360));
        SCOPED_TRACE(testing::Message()
                     << screen.width << "x" << viewheight << " push wall " << dir << " at " << pwallpos
                     << ", eye " << viewx << "," << viewy << " angle " << viewangle);
        ExpectFrameAsReference(frame, screen);
        if (HasFatalFailure()) return;
      }
      Wall(30, 30, 0);
      Wall(30 + ahead[dir][0], 30 + ahead[dir][1], 0);
    }
  }
}

class DefaultMapFrameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data_ = std::make_unique<DefaultDataSet>();
  }
  void TearDown() override {
    NoShading();
    LSHADE_flag = 0;
    gamestate.leveltics = 0;
    data_.reset();
    EngineTest::TearDown();
  }
  static void Load(int level) {
    NewGame(2, level / MAPSPEREPISODE);
    gamestate.mapnum = static_cast<std::int16_t>(level % MAPSPEREPISODE);
    if (level == 40) gamestate.episode = SPECIALEPISODE, gamestate.mapnum = SPECIALMAP;
    SetupGameLevel();
  }
  std::unique_ptr<DefaultDataSet> data_;
};

TEST_F(DefaultMapFrameTest, MapsWithAndWithoutSkyFromTheStartAndFromFreeTiles) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> frame;
  // Skies of every pair of pages, and level 1 without one.
  for (int level : {0, 1, 13, 24, 39, 40}) {
    Load(level);
    ScrambleShadeRows();
    std::vector<std::pair<int, int>> free;
    for (int y = 1; y < MAPSIZE - 1; ++y)
      for (int x = 1; x < MAPSIZE - 1; ++x)
        if (tilemap[x][y] == 0) free.push_back({x, y});
    ASSERT_FALSE(free.empty());
    for (const Screen& screen : screens) {
      UseFrame(frame, screen);
      for (int n = 0; n < 8; ++n) {
        if (n < 3) {
          SetViewPose(player->x, player->y, (player->angle + n * 120 + 10) % 360);
        } else {
          const auto [x, y] = free[random() % free.size()];
          SetViewPose((x << 16) + static_cast<fixed>(random() % 0x10000),
                      (y << 16) + static_cast<fixed>(random() % 0x10000), static_cast<int>(random() % 360));
        }
        gamestate.leveltics = static_cast<std::int32_t>(random() % 5000);  // the liquids at any frame
        SCOPED_TRACE(testing::Message() << "level " << level << ", " << screen.width << "x" << viewheight
                                        << " eye " << viewx << "," << viewy << " angle " << viewangle);
        ExpectFrameAsReference(frame, screen);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Drawn and presented on several threads, a frame (walls, sky, floors, ceilings, sprites) and its
// display pixels are those drawn on one. Quick enough for the thread sanitizer, which runs it.
TEST_F(DefaultMapFrameTest, OnSeveralThreadsTheFrameAndItsPresentAreAsOnOne) {
  struct RestoreThreads {
    int threads = VL_DrawThreads();
    ~RestoreThreads() { VL_SetDrawThreads(threads); }
  } restore;
  const Screen screen = {1280, 800, 22};
  SDL_Surface* source = SDL_CreateRGBSurface(SDL_SWSURFACE, 1280, 800, 8, 0, 0, 0, 0);
  SDL_SetColors(source, const_cast<SDL_Color*>(gamepal.data()), 0, 256);
  SDL_Surface* display[2] = {SDL_CreateRGBSurface(SDL_SWSURFACE, 1280, 800, 32, 0xFF0000, 0xFF00, 0xFF, 0),
                             SDL_CreateRGBSurface(SDL_SWSURFACE, 1280, 800, 32, 0xFF0000, 0xFF00, 0xFF, 0)};
  std::vector<std::uint8_t> frame, alone;
  for (int level : {0, 1}) {
    Load(level);
    for (int turn = 0; turn < 3; ++turn) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", turned " << turn);
      SetViewPose(player->x, player->y, (player->angle + turn * 120 + 10) % 360);
      for (int threads : {1, 5}) {
        VL_SetDrawThreads(threads);
        UseFrame(frame, screen);
        std::memset(spotvis, 0, sizeof spotvis);
        DrawView();
        DrawScaleds();
        for (int y = 0; y < 800; ++y)
          std::memcpy(static_cast<std::uint8_t*>(source->pixels) + y * source->pitch, frame.data() + y * 1280,
                      1280);
        VL_ConvertToDisplay(source, display[threads > 1]);
        if (threads == 1) alone = frame;
      }
      ASSERT_EQ(frame, alone);
      for (int y = 0; y < 800; ++y)
        ASSERT_EQ(
            std::memcmp(static_cast<std::uint8_t*>(display[0]->pixels) + y * display[0]->pitch,
                        static_cast<std::uint8_t*>(display[1]->pixels) + y * display[1]->pitch, 1280 * 4),
            0)
            << "row " << y;
    }
  }
  for (SDL_Surface* surface : {source, display[0], display[1]}) SDL_FreeSurface(surface);
}

}  // namespace
