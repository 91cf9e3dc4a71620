/*
 * Turns a level drawn as text into map planes, starts it, and runs the play loop for a counted
 * number of frames. A test loads a map first, then mixes key events with calls to Play and reads
 * the world in between. The frame hook takes no arguments, so its counters are shared at file
 * level and serve one run at a time.
 */
#include "support/world_scenario.h"

#include <cstring>
#include <functional>
#include <string>

#include "input/controls.h"
#include "player/movement.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "view/geometry.h"
#include "world/actors.h"
#include "world/doors.h"

namespace {
int framesLeft;
int framesRun;
const std::function<bool(int)>* afterEachFrame;

void CountFrame() {
  framesRun++;
  // A false answer zeroes the count, the decrement below makes it -1, and the run ends on this
  // same frame.
  if (afterEachFrame && !(*afterEachFrame)(framesRun)) framesLeft = 0;
  if (--framesLeft <= 0) startgame = true;  // ends the play loop after this frame
}

struct Cell {
  int plane0, plane1, plane2;
};

// Digits, dots and unknown characters all fall through to plain floor of the given area.
Cell Decode(char c, int area) {
  const int floor = AREATILE + area;
  switch (c) {
    case '#':
      return {1, 0, 0};
    case 'P':
      return {3, PUSHABLETILE, 0};
    case '|':
      return {90, 0, 0};
    case '-':
      return {91, 0, 0};
    case 'y':
      return {92, 0, 0};
    case 'b':
      return {94, 0, 0};
    case 'r':
      return {96, 0, 0};
    case '^':
      return {floor, 19, 0};
    case '>':
      return {floor, 20, 0};
    case 'v':
      return {floor, 21, 0};
    case '<':
      return {floor, 22, 0};
    case 'E':
      return {floor, EXITTILE, 0};
    case 'X':
      return {floor, SECRETEXITTILE, 0};
    case 'V':
      return {floor, 10, 0};
    case 'T':
      return {floor, 11, 0};
    case 'e':
      return {floor, 12, 0};
    case 'U':
      return {floor, 13, 0};
    case 'w':
      return {floor, 14, 0};
    case 's':
      return {5, 0, 4};
    case 'x':
      return {5, EXITTILE, 2};
    case 'z':
      return {5, SECRETEXITTILE, 6};
    case 'a':
      return {AMBUSHTILE, 0, 0};
    case 'o':
      return {floor, 53, 0};
    default:
      return {floor, 0, 0};
  }
}
}  // namespace

void WorldScenario::SetUp() {
  InputTest::SetUp();
  // A level entered through an exit would save itself into the working folder.
  previousOptions_ = optionstate;
  optionstate.autosave = 0;
  BuildTables();
  NewGame(1, 0);
  startgame = false;
  for (int p = 0; p < MAPPLANES; p++) mapsegs[p] = planes[p];
}

void WorldScenario::TearDown() {
  optionstate = previousOptions_;
  SetPlayLoopFrameHook(nullptr);
  startgame = false;
  InputTest::TearDown();
}

void WorldScenario::LoadMap(std::initializer_list<const char*> rows, std::initializer_list<Thing> things) {
  for (int p = 0; p < MAPPLANES; p++) std::fill(std::begin(planes[p]), std::end(planes[p]), 0);
  // Whatever the rows leave undrawn stays wall, and nothing remains of a map loaded earlier in the
  // test.
  std::fill(std::begin(planes[0]), std::end(planes[0]), 1);
  int y = 0;
  for (const char* row : rows) {
    int area = 0;
    for (int x = 0; row[x] && x < MAPSIZE; x++) {
      const char c = row[x];
      // The digit's own tile already gets the new area: in "#1>." the 1, the start and the dot are
      // all area 1.
      if (c >= '0' && c <= '9') area = c - '0';
      const Cell cell = Decode(c, area);
      MapSpot(x, y, 0) = static_cast<std::uint16_t>(cell.plane0);
      MapSpot(x, y, 1) = static_cast<std::uint16_t>(cell.plane1);
      MapSpot(x, y, 2) = static_cast<std::uint16_t>(cell.plane2);
    }
    y++;
  }
  // Only plane 1 is replaced, so the floor keeps its area, but a start or exit drawn on that tile
  // is lost.
  for (const Thing& thing : things) MapSpot(thing.x, thing.y, 1) = static_cast<std::uint16_t>(thing.code);

  // The level start, as the game loop makes it, from the planes drawn above.
  loadedgame = false;
  ClearPushWall();
  LevelStartReset(false);
  SetupLevelFromPlanes();
  playstate = ps_playing;
}

// The last four things are the corners of the walk, x 2 to 6 and y 2 to 5, listed clockwise from
// the first one met.
void WorldScenario::LoadPatrolRoom() {
  LoadMap(
      {
          "##########",
          "#........#",
          "#........#",
          "#........#",
          "#........#",
          "#........#",
          "##########",
          "#1>......#",
          "##########",
      },
      {{3, 2, 112}, {6, 2, 7}, {6, 5, 5}, {2, 5, 3}, {2, 2, 1}});
}

void WorldScenario::LoadTeleporterCorridors() {
  LoadMap({
      "###########",
      "#>T......e#",
      "#w.......U#",
      "###########",
  });
}

int WorldScenario::Play(int frames) {
  framesLeft = frames;
  framesRun = 0;
  SetPlayLoopFrameHook(CountFrame);
  PlayLoop();
  // Left set, the stop signal would carry over into the next run.
  startgame = false;
  return framesRun;
}

int WorldScenario::Play(int frames, const std::function<bool(int frame)>& afterFrame) {
  // Borrowed for this run only; cleared below so that a later plain Play does not call a function
  // that is gone.
  afterEachFrame = &afterFrame;
  const int run = Play(frames);
  afterEachFrame = nullptr;
  return run;
}

void WorldScenario::Tap(SDLKey key) {
  Hold(key);
  Play(1);
  Release(key);
  Play(1);
}

// Positions are 16.16 fixed point with one tile as the unit: 229376 reads as 3.5.
double WorldScenario::TileX() { return player->x / 65536.0; }
double WorldScenario::TileY() { return player->y / 65536.0; }
