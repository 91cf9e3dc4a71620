// Looks of the generated levels by episode: the wall numbers, floor and ceiling pages, wall
// patches and decorations a level of that episode is built from.
#pragma once

#include <cstdint>
#include <vector>

struct MapTheme {
  std::vector<int> walls;         // room wall numbers
  std::vector<int> accents;       // wall numbers set into long walls now and then
  std::vector<int> pillars;       // wall numbers of free-standing columns
  std::vector<int> courtyard;     // wall numbers of open-air rooms (levels with a sky)
  std::vector<int> exitWalls;     // wall numbers of the room that holds the exit
  std::vector<int> floors;        // floor pages
  std::vector<int> groundFloors;  // floor pages of open-air rooms
  std::vector<int> ceilings;      // ceiling pages
  int exitFloor = 0;              // floor page that marks an exit tile
  std::vector<int> pools;         // animated floor values used for pools (144 calm, 148 and 151 hurt)
  std::vector<uint16_t> patches;  // plane-2 wall decorations that are no switches
  uint16_t vaultSwitch = 4;       // the ordinary switch (plane-2 patch) that opens a vault
  std::vector<uint16_t> lights;   // plane-1 codes of lights standing in the middle of rooms
  std::vector<uint16_t> props;    // plane-1 codes of blocking furniture set along the walls
  std::vector<uint16_t> litter;   // plane-1 codes of things lying on the floor
};

// The theme of episode 0 to 3; the special level uses episode 4.
const MapTheme& EpisodeTheme(int episode);

// Plane-2 patches of the two exit switches (off looks; used they turn to the next number).
constexpr uint16_t kExitSwitchPatch = 2;
constexpr uint16_t kSecretExitSwitchPatch = 6;
