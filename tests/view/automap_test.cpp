// The map of the level: which tiles count as seen on a walk through the real play loop, that the
// map changes nothing in the world, its keys, its cheats, and what it draws at small and large
// sizes.
#include "view/automap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/session.h"
#include "input/controls.h"
#include "player/movement.h"
#include "shell/cheats.h"
#include "shell/demo.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "support/default_data.h"
#include "support/world_scenario.h"
#include "video/display.h"
#include "video/random.h"
#include "view/between.h"
#include "view/geometry.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/roster.h"
#include "world/seentiles.h"

namespace {

SDLKey Sym(int key) { return static_cast<SDLKey>(key); }

// Two rooms joined by a door, and a third behind a wall that no door opens.
const std::initializer_list<const char*> kRooms = {
    "###########",  //
    "#1........#",  //
    "#1........#",  //
    "#1...v....#",  // the player faces south, at the door
    "#####-#####",  //
    "#2........#",  //
    "#2........#",  //
    "###########",  //
    "#3........#",  //
    "###########",  //
};

class AutomapScenario : public WorldScenario {
 protected:
  void SetUp() override {
    WorldScenario::SetUp();
    screenWidth = 640;
    screenHeight = 400;
    screenBits = 8;
    VL_SetVGAPlaneMode();
    pages_ = std::make_unique<FlatPages>();
    NewViewSize(20);
    ResetAutomap();
    ResetCheats();
    savedScale_ = scaleFactor;
  }
  void TearDown() override {
    scaleFactor = savedScale_;
    ResetAutomap();
    ResetCheats();
    ClearSeenTiles();
    pages_.reset();
    VL_Shutdown();
    WorldScenario::TearDown();
  }

  void Type(const char* text) {
    for (const char* c = text; *c; ++c) Tap(static_cast<SDLKey>(*c));
  }

  // The map drawn for the pose into a buffer of its own at the given scale of the design grid.
  std::vector<std::uint8_t> Render(int width, int height, unsigned scale, const AutomapPose& pose) {
    scaleFactor = scale;
    ShapeList shapes;
    BuildAutomap(shapes, pose, width, height);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0xEE);
    shapes.Draw(pixels.data(), width, {0, 0, width, height});
    scaleFactor = savedScale_;
    return pixels;
  }

  static bool Seen(int x, int y) { return seentiles[x][y] & TILE_SEEN; }

 private:
  std::unique_ptr<FlatPages> pages_;
  unsigned savedScale_ = 1;
  ScratchDir dir_;  // where the settings file is kept
};

TEST_F(AutomapScenario, AWalkMarksWhatTheViewLookedThroughAndNothingBehindAWall) {
  LoadMap(kRooms);
  Play(1);
  EXPECT_TRUE(Seen(5, 3)) << "the player's own tile";
  EXPECT_TRUE(Seen(4, 3) && Seen(6, 3)) << "beside the player, before the door";
  EXPECT_FALSE(Seen(5, 2)) << "behind the player";
  EXPECT_FALSE(Seen(5, 5)) << "behind the closed door";

  Tap(SDLK_SPACE);  // opens the door
  Play(80);
  EXPECT_TRUE(Seen(5, 4)) << "looked through the open door";
  EXPECT_TRUE(Seen(5, 5));
  EXPECT_TRUE(Seen(5, 6));
  EXPECT_FALSE(Seen(5, 8)) << "the wall of row 7 hides the third room";

  // Walking on into the second room and turning round: the rooms seen stay seen, the third
  // room is never seen, and no wall tile counts as seen.
  Hold(SDLK_UP);
  Play(60);
  Release(SDLK_UP);
  player->angle = 90;
  Play(2);
  EXPECT_EQ(+player->tiley, 6);
  EXPECT_TRUE(Seen(5, 1)) << "seen from the second room through the door";
  for (int x = 0; x < 11; ++x) {
    EXPECT_FALSE(Seen(x, 8)) << x;
    EXPECT_FALSE(Seen(x, 7)) << x;
  }
}

// The state of the world after a scripted stretch of play.
struct WorldState {
  std::int32_t x, y;
  std::int16_t angle;
  int rnd;
  std::uint8_t game[sizeof(gametype)];
  std::vector<std::int32_t> actors;
  std::uint16_t doors[MAXDOORS];

  static WorldState Take() {
    WorldState s{};
    s.x = player->x, s.y = player->y, s.angle = player->angle;
    s.rnd = rndindex;
    std::memcpy(s.game, &gamestate, sizeof gamestate);
    for (const objstruct* ob = player->next; ob; ob = ob->next) {
      s.actors.push_back(+ob->x);
      s.actors.push_back(+ob->y);
      s.actors.push_back(+ob->state.offset);
      s.actors.push_back(+ob->hitpoints);
    }
    std::memcpy(s.doors, doorposition, sizeof doorposition);
    return s;
  }
  bool operator==(const WorldState& o) const {
    return x == o.x && y == o.y && angle == o.angle && rnd == o.rnd &&
           std::memcmp(game, o.game, sizeof game) == 0 && actors == o.actors &&
           std::memcmp(doors, o.doors, sizeof doors) == 0;
  }
};

TEST_F(AutomapScenario, TheMapOpenInEveryWayChangesNothingInTheWorld) {
  // The same stretch twice: once with the map closed and a key that does nothing, once with the
  // map's keys pressed at the same moments: full screen, over the view, turning, zoomed.
  auto stretch = [&](bool withMap) {
    NewGame(1, 0);
    startgame = false;
    rndindex = 17;                   // the monster's first count is drawn as it is spawned
    LoadMap(kRooms, {{5, 6, 112}});  // a patrolling monster in the second room
    Tap(withMap ? Sym(automapkeys.toggle) : SDLK_DELETE);
    Hold(SDLK_LCTRL);
    Tap(SDLK_SPACE);
    Hold(SDLK_UP);
    Play(40);
    Tap(withMap ? Sym(automapkeys.overlay) : SDLK_DELETE);
    Tap(withMap ? Sym(automapkeys.rotate) : SDLK_DELETE);
    Hold(withMap ? Sym(automapkeys.zoomin) : SDLK_DELETE);
    Hold(SDLK_LEFT);
    Play(30);
    Release(SDLK_LEFT);
    Release(withMap ? Sym(automapkeys.zoomin) : SDLK_DELETE);
    Play(40);
    Release(SDLK_UP);
    Release(SDLK_LCTRL);
    EXPECT_EQ(automap.open, withMap);
    return WorldState::Take();
  };
  const WorldState closed = stretch(false);
  const WorldState open = stretch(true);
  EXPECT_TRUE(automap.overlay && automap.rotate && automap.zoom > AUTOMAP_ZOOM);
  EXPECT_TRUE(closed == open);
  EXPECT_NE(closed.y, (2 << TILESHIFT) + TILEGLOBAL / 2) << "the stretch moved the player";
}

TEST_F(AutomapScenario, PanningTakesTheArrowKeysAndFollowingGivesThemBack) {
  LoadMap(kRooms);
  Tap(Sym(automapkeys.toggle));
  ASSERT_TRUE(automap.open);
  Tap(Sym(automapkeys.follow));
  ASSERT_FALSE(automap.follow);
  const std::int32_t x = player->x, y = player->y;
  const float centre = automap.centrex;
  Hold(SDLK_RIGHT);
  Play(34);
  // A frame drawn between the tics shows the pan of the world frame before it on its way.
  AutomapPose pose = AutomapPlayerPose();
  const double before = automap.centrex;
  Play(1);
  const double after = automap.centrex;
  ASSERT_GT(after, before);
  for (const double fraction : {0.0, 0.25, 1.0}) {
    pose.fraction = fraction;
    EXPECT_DOUBLE_EQ(AutomapViewFor(pose, 640, 336).centrex, before + (after - before) * fraction);
  }
  Release(SDLK_RIGHT);
  Play(1);
  EXPECT_EQ(+player->x, x);
  EXPECT_EQ(+player->y, y);
  EXPECT_EQ(+player->angle, 270) << "the arrows pan the map and do not turn the player";
  // Half a second at three quarters of the view's width a second: 640 pixels of 16-pixel tiles.
  EXPECT_NEAR(automap.centrex - centre, 0.375 * 40, 1.0);

  Tap(Sym(automapkeys.follow));
  Hold(SDLK_UP);
  Play(20);
  Release(SDLK_UP);
  EXPECT_GT(+player->y, y) << "following, the arrows move the player again";
  Tap(Sym(automapkeys.toggle));
  EXPECT_FALSE(automap.open);
}

TEST_F(AutomapScenario, TheCheatsRevealTheLevelAndItsThingsAndTheMapKeyLeavesTheOthersAsTheyWere) {
  LoadMap(kRooms, {{5, 6, 108}});  // a monster standing in the second room
  Play(1);
  const AutomapPose pose{5.5, 5.5, 90};
  const AutomapPalette& colours = AutomapColours();
  // The second room's south wall (its line at y = 7) and the monster, in a 320 x 200 view.
  // (Eight pixels a tile: the wall's line straddles row 112 and the monster stands at row 108.)
  auto wallPixel = [&](const std::vector<std::uint8_t>& p) { return p[111 * 320 + 160]; };
  auto monsterPixel = [&](const std::vector<std::uint8_t>& p) { return p[108 * 320 + 160]; };
  std::vector<std::uint8_t> before = Render(320, 200, 1, pose);
  EXPECT_EQ(wallPixel(before), colours.background) << "not seen yet";

  Type("zqchart");
  EXPECT_STREQ(gamestate.message, "Whole map ON");
  EXPECT_TRUE(automap.revealall);
  std::vector<std::uint8_t> revealed = Render(320, 200, 1, pose);
  EXPECT_EQ(wallPixel(revealed), AutomapWallColour(1, false)) << "revealed, drawn dimmer";
  EXPECT_EQ(monsterPixel(revealed), colours.dimfloor) << "no monster without the other cheat";

  Type("zqscry");
  EXPECT_STREQ(gamestate.message, "Map things ON");
  EXPECT_EQ(monsterPixel(Render(320, 200, 1, pose)), colours.monster);
  Type("zqscry");
  Type("zqchart");
  EXPECT_STREQ(gamestate.message, "Whole map OFF");
  EXPECT_FALSE(automap.revealall || automap.showthings);

  // The map's key in the middle of a cheat opens the map and, like any other key, breaks the cheat.
  Type("zqw");
  Tap(Sym(automapkeys.toggle));
  Type("el");
  EXPECT_TRUE(automap.open);
  EXPECT_EQ(gamestate.godmode, 0);
  Type("zqwel");
  EXPECT_EQ(gamestate.godmode, 1);
}

// A frame between the tics shows the map's doors and monsters where it shows them in the view: the
// map drawn while the frame stands half-way is the map of a world that stood there.
TEST_F(AutomapScenario, AFrameBetweenTheTicsShowsTheDoorsAndMonstersWhereTheViewDoes) {
  LoadMap(kRooms, {{5, 6, 108}});
  Play(1);
  Type("zqchart");
  Type("zqscry");
  const AutomapPose pose{5.5, 5.5, 90};
  objstruct* monster = player->next;
  ASSERT_NE(monster, nullptr);
  const fixed x = monster->x;
  ASSERT_EQ(doornum, 1);

  // The world at the frame's start: the door closed, the monster a third of a tile west.
  doorposition[0] = 0;
  monster->x = x - TILEGLOBAL / 3;
  RememberWorldFrame();
  // The world after it: the door open, the monster back where it stood.
  doorposition[0] = 0xFFFF;
  monster->x = x;
  PoseBetween(0.5, 0);
  const std::vector<std::uint8_t> between = Render(320, 200, 1, pose);
  const std::uint16_t shownDoor = viewdoorposition[0];
  fixed shownX = 0, shownY = 0;
  ActorPlaceBetween(monster, shownX, shownY);
  PoseWorld();
  ForgetWorldFrame();
  EXPECT_NEAR(shownDoor, 0x8000, 1);
  EXPECT_NEAR(shownX, x - TILEGLOBAL / 6, 1);

  doorposition[0] = shownDoor;
  monster->x = shownX;
  EXPECT_EQ(Render(320, 200, 1, pose), between);
  doorposition[0] = 0xFFFF;
  monster->x = x;
  EXPECT_NE(Render(320, 200, 1, pose), between) << "the world's own frame differs";
}

// What the map draws: walls as edges facing seen floor in their texture's colour, one pixel wide at
// 320 x 200 and six at 1920 x 1200, doors by lock and open or closed, exits, the exit switch, a moved
// push wall; nothing of an unseen room.
TEST_F(AutomapScenario, DrawsWhatIsSeenInItsColoursWithLinesAsWideAsTheScale) {
  LoadMap({
      "###P########",  // a push wall the player has moved, in the first room's north wall
      "#1>...#2...#",  //
      "x1..E.y2...#",  // an exit switch, an exit floor, a yellow door to the unseen second room
      "#1....#2...#",  //
      "############",  //
  });
  for (int x = 1; x <= 5; ++x)
    for (int y = 1; y <= 3; ++y) seentiles[x][y] = TILE_SEEN;
  seentiles[3][0] = TILE_PUSHED;
  const AutomapPalette& c = AutomapColours();
  const std::uint8_t wall = AutomapWallColour(1, true);
  const AutomapPose pose{6.0, 2.5, 90};

  struct Size {
    int width, height;
    unsigned scale;
  };
  for (const Size size : {Size{320, 200, 1}, Size{1920, 1200, 6}}) {
    for (const std::uint16_t open : {std::uint16_t{0}, std::uint16_t{0x8000}}) {
      doorposition[0] = open;
      const std::vector<std::uint8_t> pixels = Render(size.width, size.height, size.scale, pose);
      scaleFactor = size.scale;
      const AutomapView view = AutomapViewFor(pose, size.width, size.height);
      auto at = [&](double tx, double ty) {
        const ShapePoint p = view.ToScreen(tx, ty);
        return pixels[static_cast<std::size_t>(p.y) * size.width + static_cast<std::size_t>(p.x)];
      };
      const std::string where = std::to_string(size.width) + (open ? " open" : " closed");
      int lineWidth = 0;

      // Across the first room's north wall, from inside the wall to the floor: background, the
      // line, floor.
      const int column = static_cast<int>(view.ToScreen(2.5, 1).x);
      const int top = static_cast<int>(view.ToScreen(2.5, 0.5).y),
                bottom = static_cast<int>(view.ToScreen(2.5, 1.5).y);
      std::string across;
      for (int y = top; y < bottom; ++y) {
        const std::uint8_t p = pixels[y * size.width + column];
        const char kind = p == wall ? 'w' : p == c.floor ? 'f' : p == c.background ? 'b' : '?';
        if (across.empty() || across.back() != kind) across += kind;
        if (p == wall) ++lineWidth;
      }
      EXPECT_EQ(across, "bwf") << where;
      EXPECT_EQ(lineWidth, static_cast<int>(size.scale)) << where << ": the line's width";
      lineWidth = 0;

      EXPECT_EQ(at(5.999, 1.5), wall) << where << ": the wall between the rooms, from the seen side";
      EXPECT_EQ(at(4.5, 2.5), c.exitfloor) << where;
      EXPECT_EQ(at(0.5, 2.5), c.exit) << where << ": the exit switch's mark";
      EXPECT_EQ(at(0.999, 2.5), c.exit) << where << ": the exit switch's edge";
      EXPECT_EQ(at(3.5, 0.999), c.pushed) << where;
      EXPECT_EQ(at(3.5, 0.5), c.pushedfill) << where;
      EXPECT_EQ(at(8.5, 2.5), c.background) << where << ": the unseen room";
      EXPECT_EQ(at(11.01, 2.5), c.background) << where << ": its far wall";
      if (open) {
        EXPECT_EQ(at(6.59, 2.8), c.opendoor[1]) << where << ": the half-open leaf";
        EXPECT_EQ(at(6.59, 2.2), c.floor) << where << ": the opened part";
        EXPECT_EQ(at(6.49, 2.2), c.opendoor[1]) << where << ": a line across it";
      } else {
        EXPECT_EQ(at(6.59, 2.2), c.key[0]) << where << ": the yellow lock's colour";
      }
    }
  }
}

// The arrow points the way the player faces at each of the eight main angles; turning with him,
// the map keeps it pointing up.
TEST_F(AutomapScenario, TheArrowPointsWhereThePlayerFaces) {
  LoadMap(kRooms);
  const std::uint8_t arrow = AutomapColours().arrow;
  automap.zoom = 24;  // an arrow of ten pixels each way at 320 x 200
  for (const bool rotate : {false, true}) {
    automap.rotate = rotate;
    for (int angle = 0; angle < 360; angle += 45) {
      const AutomapPose pose{5.5, 3.5, static_cast<double>(angle)};
      const std::vector<std::uint8_t> pixels = Render(320, 200, 1, pose);
      // Of the eight main directions, the arrow reaches farthest from the player's place (the
      // middle of the view) the way it points.
      int pointing = -1;
      double far = 0;
      for (int d = 0; d < 8; ++d) {
        const double dx = std::cos(d * M_PI / 4), dy = -std::sin(d * M_PI / 4);  // y grows down
        for (int y = 0; y < 200; ++y)
          for (int x = 0; x < 320; ++x)
            if (pixels[y * 320 + x] == arrow && (x + 0.5 - 160) * dx + (y + 0.5 - 100) * dy > far)
              far = (x + 0.5 - 160) * dx + (y + 0.5 - 100) * dy, pointing = d;
      }
      EXPECT_EQ(pointing * 45, rotate ? 90 : angle) << "angle " << angle << (rotate ? " turning" : "");
      EXPECT_GE(far, 9) << "angle " << angle;
    }
  }
}

TEST_F(AutomapScenario, TheSettingsFileRebindsTheKeysAndKeepsTheChoices) {
  std::ofstream(SETTINGSFILE) << "map key = f\nmap turn key = g\nmap zoom = 12.5\n";
  ReadSettingsFile();
  EXPECT_EQ(automapkeys.toggle, SDLK_f);
  EXPECT_EQ(automapkeys.rotate, SDLK_g);
  EXPECT_EQ(automap.zoom, 12.5f);
  LoadMap(kRooms);
  Tap(SDLK_x);
  EXPECT_FALSE(automap.open) << "x opens the map no more";
  Tap(SDLK_f);
  ASSERT_TRUE(automap.open);
  Tap(Sym(automapkeys.overlay));
  Tap(SDLK_g);
  Hold(Sym(automapkeys.zoomout));
  Play(10);
  Release(Sym(automapkeys.zoomout));
  Tap(SDLK_f);  // the zoom was kept as its key was let go
  EXPECT_FALSE(automap.open);

  ResetSettings();
  EXPECT_EQ(automapkeys.toggle, SDLK_x);
  EXPECT_FALSE(automap.overlay || automap.rotate);
  ReadSettingsFile();
  EXPECT_EQ(automapkeys.toggle, SDLK_f);
  EXPECT_TRUE(automap.overlay);
  EXPECT_TRUE(automap.rotate);
  EXPECT_NEAR(automap.zoom, 12.5 / std::pow(1.01, 10), 0.06) << "ten tics held, kept to a tenth";
}

// A shipped demo plays back to the hash its recording ended with while the map is open all the
// way, turning with the player: the map changes nothing in the world.
TEST(AutomapDemo, AShippedDemoStaysInStepWithTheMapOpen) {
  const std::filesystem::path file = DefaultDataDir() / "demo0.kzt";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "the data set has no demo0.kzt";
  ScratchDir dir;
  const HeadlessGame session(DefaultDataDir(), 640, 400);
  ASSERT_EQ(session.error(), "");
  ASSERT_EQ(LoadDemo(file.string()), "");
  static int framesWithTheMap;
  framesWithTheMap = 0;
  // Each level starts with the map closed: it is opened again after every frame.
  const PlayLoopFrameHook previous = SetPlayLoopFrameHook([] {
    framesWithTheMap += automap.open;
    automap.open = automap.rotate = automap.revealall = automap.showthings = true;
  });
  const DemoTiming timing = TimeDemo();
  SetPlayLoopFrameHook(previous);
  ResetAutomap();
  EXPECT_TRUE(timing.result.endMatches);
  EXPECT_GT(framesWithTheMap, 1000);
}

}  // namespace
