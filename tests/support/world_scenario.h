// A scenario harness: a small level drawn as text, set up the way a level starts, and the real
// play loop driven frame by frame on the virtual clock with scripted keys; tests then read the
// world back.
//
// Map legend (row 0 is the north edge; the map is padded with walls to 64 x 64):
//   #  wall 1          P  push wall (wall 3, plane-1 code 9)
//   0-9 floor of that area, and the area of the floor characters after it in the row
//   .  floor of the row's current area (0 at the start of a row)
//   |  vertical door (passage east-west)      -  horizontal door (passage north-south)
//   y b r  vertical doors with the yellow, blue and red lock
//   ^ > v <  player start facing north, east, south, west
//   E  exit floor   X  secret-exit floor   V  victory floor
//   T  teleporter to the east warp point  e  east warp point
//   U  teleporter to the west warp point  w  west warp point
//   s  wall switch (wall 5, plane 2 = 4)   x  exit switch (plane 2 = 2, plane 1 = 16)
//   z  secret-exit switch (plane 2 = 6, plane 1 = 17)
//   a  ambush floor (plane 0 = 106) of the row's current area
// Monsters, arrows and other plane-1 codes are placed on top by the Thing list of LoadMap.
//   o  blocking decoration (plane-1 code 53)
#pragma once

#include <SDL.h>

#include <functional>
#include <initializer_list>

#include "shell/gameloop.h"
#include "shell/level.h"
#include "support/input_script.h"

class WorldScenario : public InputTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A plane-1 code put on a tile of the drawn map before the level is set up.
  struct Thing {
    int x, y, code;
  };
  void LoadMap(std::initializer_list<const char*> rows, std::initializer_list<Thing> things = {});
  // A patrolling rifle zombie walking east from (3, 2) round arrows in the north room, and the
  // player in a corridor of his own to the south, facing east.
  void LoadPatrolRoom();
  // A corridor with the player at its west end facing east, a teleporter to the east warp point
  // in front of him, and below a corridor back with the west warp point and its teleporter.
  void LoadTeleporterCorridors();
  void Hold(SDLKey key) { script::PushKey(key, true); }
  void Release(SDLKey key) { script::PushKey(key, false); }
  // Runs the play loop for this many frames, or until it ends by itself; returns the frames run.
  int Play(int frames);
  // The same in one run of the play loop (so that held keys stay held), calling afterFrame with
  // the frame's number (from 1) at the end of each frame; it returns false to stop there.
  int Play(int frames, const std::function<bool(int frame)>& afterFrame);
  // Presses the key for one frame, then releases it for another.
  void Tap(SDLKey key);

  static double TileX();  // the player's position in tiles
  static double TileY();

  std::uint16_t planes[MAPPLANES][MAPAREA];

 private:
  optionstatetype previousOptions_{};
};
