// Saving anywhere and loading always: the state of the world that a saved game holds, taken whole
// so that two moments can be compared, and the check that a game saved now and loaded back at once
// comes back exactly as it was. The automatic player runs it at chosen moments of its levels; the
// saved-game tests compare with it too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/gamestate.h"
#include "world/doors.h"
#include "world/statics.h"
#include "world/worldmap.h"

struct WorldState {
  gametype game;
  std::array<LRstruct, MAPSPEREPISODE> ratios;
  // Each actor's record up to its list links, its state as a number, in list order, the player first.
  std::vector<std::vector<std::uint8_t>> actors;
  std::vector<std::uint16_t> tiles;
  // Actor references as 0x8000 + the actor's place in the list; a reference to an actor that is
  // not in the list as 0xFFFF.
  std::vector<std::uint16_t> actormap;
  std::vector<statstruct> statics;  // the slots in use
  std::vector<std::uint16_t> doorpositions;
  std::vector<std::uint8_t> doors;
  std::array<std::uint16_t, 6> pwall;
  std::vector<std::uint8_t> areaconnect, areabyplayer, switches;

  static WorldState Take();
};

// Where two states first differ ("actor 3, byte 17"), or an empty text when they are the same.
std::string FirstDifference(const WorldState& before, const WorldState& after);

// Saves the running game into the slot file at path (as a quick save does) and loads it back at
// once (as a quick load does). Returns why the world, or the map's marks kept beside the file, did
// not come back as they were, or an empty text.
// The actors come back in other records (in list order), and a load leaves loadedgame set for the
// game loop: the caller decides what follows.
std::string SaveAndLoadBack(const std::string& path);
