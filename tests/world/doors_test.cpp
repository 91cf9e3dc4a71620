/*
 * Exercises doors, area connections and push walls by calling the engine's functions directly on a
 * small hand-built map, with no play loop and no actor thinking. The fixture writes walls, floor
 * areas, two doors and a player straight into the engine's globals. A test then triggers
 * OperateDoor, CloseDoor or PushWall and advances time by calling MoveDoors or MovePWalls once per
 * step. Since the results are read back from those same globals, every test depends on the fixture
 * rebuilding them first. The push wall tests reuse the door map and add one movable block.
 */
#include "world/doors.h"

#include <gtest/gtest.h>

#include <cstring>

#include "input/frametics.h"
#include "shell/gamestate.h"
#include "support/fixtures.h"
#include "world/actors.h"

namespace {

// Backing store for the mapsegs pointers. It is one contiguous array, so an index past the end of
// a plane lands in the next plane; the map's edge test relies on that.
std::uint16_t planes[MAPPLANES][MAPAREA];
extern const statestruct s_still;
// A state with no think function that leads back to itself, for actors that only need to occupy a
// place.
const statestruct s_still = {0, 0, 0, nullptr, nullptr, &s_still};

// Two rooms, area 0 west of x = 10 and area 1 east of it, joined by a vertical door at (10, 5) in a
// north-south wall; a second door at (10, 8) joins the same two areas.
class DoorTest : public EngineTest {
 protected:
  // The order matters: mapsegs must point at the planes before MapSpot is used, the walls must
  // stand before SpawnDoor marks them as door frames, and the player comes last because his area
  // is read from the finished map.
  void SetUp() override {
    EngineTest::SetUp();
    for (int p = 0; p < MAPPLANES; p++) {
      std::fill(std::begin(planes[p]), std::end(planes[p]), 0);
      mapsegs[p] = planes[p];
    }
    std::memset(tilemap, 0, sizeof tilemap);
    std::memset(actorat, 0, sizeof actorat);
    for (int y = 0; y < MAPSIZE; y++)
      for (int x = 0; x < MAPSIZE; x++) {
        const bool wall = x == 0 || y == 0 || x == MAPSIZE - 1 || y == MAPSIZE - 1 || x == 10;
        MapSpot(x, y, 0) = static_cast<std::uint16_t>(wall ? 1 : (x < 10 ? AREATILE : AREATILE + 1));
        tilemap[x][y] = wall ? 1 : 0;
        // The actor map repeats the wall's tile value, so a nonzero entry means the tile is
        // occupied.
        actorat[x][y] = wall ? 1 : 0;
      }
    InitActorList();
    InitDoorList();
    ClearPushWall();
    std::memset(&gamestate, 0, sizeof gamestate);
    MapSpot(10, 5, 0) = 90;
    SpawnDoor(10, 5, true, 0);
    MapSpot(10, 8, 0) = 90;
    SpawnDoor(10, 8, true, 0);
    PlacePlayer(3, 5);
    // One tic per call makes the frame counts below equal to tic counts.
    tics = 1;
  }
  // Puts the player at the centre of a tile. The tile must be floor: the area is its map code
  // minus AREATILE, which for a wall code would wrap round in eight bits. InitAreas has to follow,
  // since it works from the new area.
  static void PlacePlayer(int tx, int ty) {
    player->state = &s_still;
    player->flags = AF_NOMARK;
    player->x = (tx << 16) + 0x8000;
    player->y = (ty << 16) + 0x8000;
    player->tilex = static_cast<std::uint16_t>(tx);
    player->tiley = static_cast<std::uint16_t>(ty);
    player->area = static_cast<std::uint8_t>(MapSpot(tx, ty, 0) - AREATILE);
    InitAreas();
  }
  // Only doors advance here; push walls and actors stand still.
  static void Frames(int n) {
    for (int i = 0; i < n; i++) MoveDoors();
  }
};

TEST_F(DoorTest, SpawnMarksTheDoorAndItsFrame) {
  EXPECT_EQ(doornum, 2);
  EXPECT_EQ(tilemap[10][5], DOORTILEBIT + 0);
  EXPECT_EQ(actorat[10][5], DOORTILEBIT + 0u);
  EXPECT_EQ(tilemap[10][8], DOORTILEBIT + 1);
  EXPECT_EQ(tilemap[10][4], 1 + DOORSIDEBIT);
  EXPECT_EQ(tilemap[10][6], 1 + DOORSIDEBIT);
  EXPECT_EQ(MapSpot(10, 5, 0), AREATILE) << "the door tile takes its west neighbour's area";
  EXPECT_EQ(+doorobjlist[0].status, door_closed);

  MapSpot(20, 20, 0) = 91;  // horizontal: frame east and west, area from the north
  MapSpot(20, 19, 0) = AREATILE + 4;
  tilemap[19][20] = tilemap[21][20] = 2;
  // The fixture already made doors 0 and 1, so this one is number 2.
  SpawnDoor(20, 20, false, 2);
  EXPECT_EQ(tilemap[19][20], 2 | DOORSIDEBIT);
  EXPECT_EQ(tilemap[21][20], 2 | DOORSIDEBIT);
  EXPECT_EQ(MapSpot(20, 20, 0), AREATILE + 4);
  EXPECT_EQ(+doorobjlist[2].lock, 2);
}

TEST_F(DoorTest, DoorFramesMarkOnlyWallsAndOnlyOnce) {
  // Two vertical doors with one wall between them, and a third door right below the second.
  tilemap[30][10] = tilemap[30][12] = 0;
  // Down column 30 from y = 9 this gives wall 4, door, wall 9, door, door, wall 4. The new doors
  // get numbers 2, 3 and 4. Wall 9 is marked from both sides, so the mark has to be set as a bit;
  // adding it twice would change the wall's value.
  tilemap[30][11] = 9;
  tilemap[30][9] = tilemap[30][14] = 4;
  SpawnDoor(30, 10, true, 0);
  SpawnDoor(30, 12, true, 0);
  SpawnDoor(30, 13, true, 0);
  EXPECT_EQ(tilemap[30][11], 9 | DOORSIDEBIT) << "a wall shared by two doors is still a wall";
  EXPECT_EQ(tilemap[30][9], 4 | DOORSIDEBIT);
  EXPECT_EQ(tilemap[30][12], DOORTILEBIT + 3) << "a door at the end of another keeps its number";
  EXPECT_EQ(tilemap[30][13], DOORTILEBIT + 4);
  EXPECT_EQ(tilemap[30][14], 4 | DOORSIDEBIT);
  tilemap[40][10] = 0;
  tilemap[40][9] = 0;
  SpawnDoor(40, 10, true, 0);
  EXPECT_EQ(tilemap[40][9], 0) << "open floor at a door's end stays open floor";
}

TEST_F(DoorTest, TheTableHoldsTwoHundredFiftySixDoors) {
  // Lays the doors out in rows of twenty on distinct tiles, from (32, 20) for door 2 to (45, 32)
  // for door 255.
  for (int i = doornum; i < MAXDOORS; i++) SpawnDoor(30 + i % 20, 20 + i / 20, true, 0);
  EXPECT_EQ(doornum, MAXDOORS);
  EXPECT_QUITS_WITH(SpawnDoor(40, 40, true, 0), 1, "64+ doors on level!");
}

TEST_F(DoorTest, OpensInSixtyFourTicsStaysThreeHundredAndCloses) {
  OperateDoor(0);
  EXPECT_EQ(+doorobjlist[0].status, door_opening);
  Frames(1);
  EXPECT_TRUE(areabyplayer[1]) << "the areas connect as soon as the door starts to open";
  EXPECT_EQ(areaconnect[0][1], 1);
  EXPECT_EQ(doorposition[0], 1024);
  // Each tic moves the door by 1024. After 63 tics it is at 64512, still short of open; the 64th
  // would give 65536, which is held at 0xFFFF.
  Frames(62);
  EXPECT_EQ(+doorobjlist[0].status, door_opening);
  Frames(1);
  EXPECT_EQ(+doorobjlist[0].status, door_open);
  EXPECT_EQ(doorposition[0], 0xFFFF);
  EXPECT_EQ(actorat[10][5], 0u) << "an open doorway is passable";
  Frames(299);
  EXPECT_EQ(+doorobjlist[0].status, door_open);
  // The 300th tic only turns the door round. Closing then needs 64 more: after 63 the position is
  // 65535 - 64512 = 1023, and the areas stay joined until it reaches 0.
  Frames(1);
  EXPECT_EQ(+doorobjlist[0].status, door_closing);
  EXPECT_EQ(actorat[10][5], DOORTILEBIT + 0u);
  Frames(63);
  EXPECT_TRUE(areabyplayer[1]);
  Frames(1);
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
  EXPECT_EQ(doorposition[0], 0);
  EXPECT_FALSE(areabyplayer[1]) << "and disconnect once it has closed";
  EXPECT_EQ(areaconnect[0][1], 0);
}

TEST_F(DoorTest, UsingAnOpenDoorClosesItAndAClosingDoorReverses) {
  OperateDoor(0);
  Frames(64);
  OperateDoor(0);
  EXPECT_EQ(+doorobjlist[0].status, door_closing);
  // Ten tics bring the door down to 65535 - 10240 = 55295. It never closed, so its connection is
  // still counted when it reverses.
  Frames(10);
  OperateDoor(0);
  EXPECT_EQ(+doorobjlist[0].status, door_opening);
  Frames(1);
  EXPECT_EQ(areaconnect[0][1], 1) << "a reversing door does not count its connection twice";
}

TEST_F(DoorTest, TheDoorwayKeepsADoorOpen) {
  OperateDoor(0);
  Frames(64);
  struct Blocker {
    int x, y;  // player position, fixed point
    bool blocks;
  };
  // The cases pin the half width of the player's box to 0x5800. From the west, 0xA900 + 0x5800
  // passes 0x10000 and enters the doorway, while 0xA7FF + 0x5800 = 0xFFFF stops just short. From
  // the east, 0x57FF - 0x5800 falls below zero and so reaches back into tile 10.
  const Blocker cases[] = {
      {(10 << 16) + 0x8000, (5 << 16) + 0x8000, true},  // in the doorway
      {(9 << 16) + 0xA900, (5 << 16) + 0x8000, true},   // box reaches in from the west
      {(9 << 16) + 0xA7FF, (5 << 16) + 0x8000, false},  // just clear
      {(11 << 16) + 0x57FF, (5 << 16) + 0x8000, true},  // from the east
      {(9 << 16) + 0xA900, (4 << 16) + 0x8000, false},  // another row
  };
  for (const Blocker& c : cases) {
    player->x = c.x;
    player->y = c.y;
    player->tilex = static_cast<std::uint16_t>(c.x >> 16);
    player->tiley = static_cast<std::uint16_t>(c.y >> 16);
    // An earlier case may have set the door closing, so each one starts again from an open door
    // and an empty doorway.
    doorobjlist[0].status = door_open;
    actorat[10][5] = 0;
    CloseDoor(0);
    EXPECT_EQ(+doorobjlist[0].status, c.blocks ? door_open : door_closing) << std::hex << c.x;
  }

  PlacePlayer(3, 5);
  doorobjlist[0].status = door_open;
  actorat[10][5] = 0;
  SpawnNewObj(9, 5, &s_still);
  objstruct* guard = newobj;
  guard->x = (9 << 16) + 0xB000;  // reaches into the doorway
  // The next frame is the 300th, so the door tries to close at once and is held by the guard,
  // whose box ends at 0xB000 + 0x5800, inside tile 10.
  doorobjlist[0].opentics = 299;
  Frames(5);
  EXPECT_EQ(+doorobjlist[0].status, door_open) << "a blocked door keeps trying";
  guard->x = (9 << 16) + 0x8000;
  Frames(1);
  EXPECT_EQ(+doorobjlist[0].status, door_closing) << "and closes in the first clear frame";

  // Something stepping into a closing doorway opens it again.
  actorat[10][5] = ActorAtValue(guard);
  Frames(1);
  EXPECT_EQ(+doorobjlist[0].status, door_opening);
}

TEST_F(DoorTest, LockedDoorsNeedTheirKey) {
  for (int lock = 1; lock <= 4; lock++) {
    doorobjlist[0].lock = static_cast<std::uint8_t>(lock);
    doorobjlist[0].status = door_closed;
    // First every key except the right one, then the right one alone. For lock 3 that is 0b1011
    // and then 0b0100.
    gamestate.keys = static_cast<std::int16_t>(0xF & ~(1 << (lock - 1)));
    OperateDoor(0);
    EXPECT_EQ(+doorobjlist[0].status, door_closed) << lock;
    gamestate.keys = static_cast<std::int16_t>(1 << (lock - 1));
    OperateDoor(0);
    EXPECT_EQ(+doorobjlist[0].status, door_opening) << lock;
  }
  // Lock 0 and locks above 4 open with no keys at all.
  for (int lock : {0, 5, 6, 7}) {
    gamestate.keys = 0;
    doorobjlist[0].lock = static_cast<std::uint8_t>(lock);
    doorobjlist[0].status = door_closed;
    OperateDoor(0);
    EXPECT_EQ(+doorobjlist[0].status, door_opening) << lock;
  }
}

TEST_F(DoorTest, TwoOpenDoorsKeepTheAreasJoinedUntilBothClose) {
  OperateDoor(0);
  OperateDoor(1);
  Frames(64);
  EXPECT_EQ(areaconnect[0][1], 2);
  EXPECT_EQ(areaconnect[1][0], 2);
  OperateDoor(0);
  // Door 1 has used only 64 of its 300 open tics by the end of this, so it is still open and holds
  // the remaining connection.
  Frames(64);
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
  EXPECT_EQ(areaconnect[0][1], 1);
  EXPECT_TRUE(areabyplayer[1]);
  OperateDoor(1);
  Frames(64);
  EXPECT_FALSE(areabyplayer[1]);
}

TEST_F(DoorTest, ADoorWithoutAreasOnBothSidesNeverConnects) {
  MapSpot(11, 5, 0) = 200;  // east neighbour is no area tile
  OperateDoor(0);
  Frames(64);
  EXPECT_EQ(+doorobjlist[0].status, door_open);
  EXPECT_EQ(areaconnect[0][1], 0);
  EXPECT_FALSE(areabyplayer[1]);
  OperateDoor(0);
  Frames(64);
  EXPECT_EQ(+doorobjlist[0].status, door_closed);
}

// A door on the map's edge has no area beyond it: the spot past the edge is not the first tile of
// the next row, nor a word of the next plane, whatever area code that holds.
TEST_F(DoorTest, ADoorOnTheMapsEdgeConnectsNothingBeyondIt) {
  struct Case {
    int x, y;
    bool vertical;
    int insidex, insidey;         // the neighbour on the map
    int wrapx, wrapy, wrapplane;  // the word the spot past the edge would be read from
  };
  // Map words are stored row by row, so x = MAPSIZE in row 20 has the index of (0, 21), x = -1 in
  // row 30 that of (MAPSIZE - 1, 29), and y = MAPSIZE the first row of the next plane.
  const Case cases[] = {{MAPSIZE - 1, 20, true, MAPSIZE - 2, 20, 0, 21, 0},
                        {0, 30, true, 1, 30, MAPSIZE - 1, 29, 0},
                        {20, MAPSIZE - 1, false, 20, MAPSIZE - 2, 20, 0, 1}};
  int door = doornum;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Doors 2, 3 and 4 get inside areas 4, 5 and 6, clear of the fixture's areas 0 and 1 and of
    // area 20, which is planted at the wrapped spot.
    const int inside = 2 + door;
    MapSpot(c.insidex, c.insidey, 0) = static_cast<std::uint16_t>(AREATILE + inside);
    MapSpot(c.wrapx, c.wrapy, c.wrapplane) = AREATILE + 20;
    MapSpot(c.x, c.y, 0) = c.vertical ? 90 : 91;
    SpawnDoor(c.x, c.y, c.vertical, 0);
    OperateDoor(door);
    Frames(64);
    EXPECT_EQ(+doorobjlist[door].status, door_open);
    EXPECT_EQ(areaconnect[inside][20], 0);
    EXPECT_EQ(areaconnect[20][inside], 0);
    ++door;
  }
}

TEST_F(DoorTest, AreasConnectTransitively) {
  // Area 2 is linked only to area 1, so the player in area 0 reaches it only through the door.
  // Areas 5 and 6 are linked to each other alone and must stay out of reach.
  areaconnect[1][2] = areaconnect[2][1] = 1;
  areaconnect[5][6] = areaconnect[6][5] = 1;
  OperateDoor(0);
  Frames(1);
  EXPECT_TRUE(areabyplayer[0]);
  EXPECT_TRUE(areabyplayer[1]);
  EXPECT_TRUE(areabyplayer[2]);
  EXPECT_FALSE(areabyplayer[5]);
}

class PushWallTest : public DoorTest {
 protected:
  // The base SetUp must run first, because it wipes the maps. The player stands north of the
  // block, and direction 2 pushes it towards higher y.
  void SetUp() override {
    DoorTest::SetUp();
    tilemap[4][12] = 7;  // a free-standing block in area 0 with room to its south
    actorat[4][12] = 7;
    MapSpot(4, 12, 0) = 7;
    MapSpot(4, 12, 1) = PUSHABLETILE;
    PlacePlayer(4, 11);
  }
};

TEST_F(PushWallTest, SlidesThreeTilesInNinetySixTics) {
  PushWall(4, 12, 2);
  EXPECT_EQ(pwallstate, 1);
  EXPECT_EQ(tilemap[4][12], PUSHWALLTILE);
  EXPECT_EQ(tilemap[4][13], PUSHWALLTILE);
  EXPECT_EQ(actorat[4][13], 7u);
  EXPECT_EQ(MapSpot(4, 12, 1), 0) << "the marker is used up";
  EXPECT_EQ(MapSpot(4, 12, 0), AREATILE) << "the vacated tile joins the player's area";
  // The state starts at 1 and grows by 4 a tic, with 128 to a tile. After 95 tics it is 381, still
  // in the third tile of the slide; the 96th makes it 385, past 3 * 128, and the wall settles at y
  // = 15.
  for (int t = 0; t < 95; t++) MovePWalls();
  EXPECT_NE(pwallstate, 0);
  EXPECT_EQ(pwallx, 4);
  EXPECT_EQ(pwally, 14);
  MovePWalls();
  EXPECT_EQ(pwallstate, 0);
  EXPECT_EQ(tilemap[4][15], 7);
  EXPECT_EQ(actorat[4][15], 7u);
  for (int y = 12; y <= 14; y++) {
    EXPECT_EQ(tilemap[4][y], 0) << y;
    EXPECT_EQ(actorat[4][y], 0u) << y;
  }
}

TEST_F(PushWallTest, PositionWithinTheTileFollowsTheState) {
  PushWall(4, 12, 2);
  tics = 10;
  MovePWalls();
  // Ten tics take the state from 1 to 41, which gives position 20. The state keeps counting across
  // tiles, so at 161 the mask brings 80 back to 16.
  EXPECT_EQ(pwallpos, (41 >> 1) & 63);
  MovePWalls();
  MovePWalls();
  MovePWalls();  // 161: one tile across
  EXPECT_EQ(pwally, 13);
  EXPECT_EQ(pwallpos, (161 >> 1) & 63);
}

TEST_F(PushWallTest, RefusesWhenBlockedOrBusyAndStopsAtObstacles) {
  actorat[4][13] = 5;
  PushWall(4, 12, 2);
  EXPECT_EQ(pwallstate, 0) << "tile ahead occupied";
  EXPECT_EQ(tilemap[4][12], 7);
  actorat[4][13] = 0;

  PushWall(4, 12, 2);
  tilemap[20][20] = 3;
  PushWall(20, 20, 2);
  EXPECT_EQ(tilemap[20][21], 0) << "only one push wall moves at a time";

  actorat[4][14] = 9;  // an obstacle two tiles on
  // The wall completes its first tile at tic 32, when the state is 129, and finds the next one
  // occupied, so forty tics are enough to see it stop.
  for (int t = 0; t < 40; t++) MovePWalls();
  EXPECT_EQ(pwallstate, 0) << "stops in the tile it reached";
  EXPECT_EQ(tilemap[4][13], 7);
  EXPECT_EQ(actorat[4][13], 7u);
  EXPECT_EQ(tilemap[4][12], 0);
}

// Found by the level fuzz target: a door marked pushable slid as a "wall" whose tile value was the
// door's number, and the caster looked its texture up past the wall tables.
TEST_F(PushWallTest, ADoorNeverSlides) {
  MapSpot(10, 5, 1) = PUSHABLETILE;
  PlacePlayer(9, 5);
  // Direction 1 is east, where the floor at (11, 5) is free, so it is the door itself that makes
  // the push fail.
  PushWall(10, 5, 1);
  EXPECT_EQ(pwallstate, 0);
  EXPECT_EQ(tilemap[10][5], DOORTILEBIT + 0);
  EXPECT_EQ(tilemap[11][5], 0);
}

TEST_F(PushWallTest, StopsBeforeThePlayer) {
  PushWall(4, 12, 2);
  // PlacePlayer leaves the actor map alone, so the wall has to notice the player by his position.
  // At the centre of tile 15 his box lies wholly inside that tile, which leaves y = 14 as the last
  // one the wall can take.
  PlacePlayer(4, 15);
  for (int t = 0; t < 96; t++) MovePWalls();
  EXPECT_EQ(pwallstate, 0);
  EXPECT_EQ(tilemap[4][14], 7) << "the tile the player's box overlaps is never entered";
}

}  // namespace
