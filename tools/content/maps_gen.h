// Level generator: lays out one level's rooms, doors, locks, secrets and exits from a plan, then
// furnishes it with monsters on the three difficulty tiers, patrols, pick-ups and decorations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/mapcheck.h"

// How the level is left.
enum class LevelEnd {
  Exit,       // an exit switch in the last room
  BossKey,    // a boss drops the yellow key that opens the room with the victory tile
  FinalBoss,  // killing the boss wins the game
  Victory,    // a victory tile behind the boss room
};

struct MapTile {
  int x = 0, y = 0;
};

struct LevelPlan {
  int number = 0;   // map number 0 to 40
  int episode = 0;  // 0 to 3; the special level uses the theme of episode 4
  int theme = 0;
  int mapIndex = 0;  // 0 to 10
  LevelEnd end = LevelEnd::Exit;
  uint16_t boss = 0;                 // plane-1 code of the boss guarding the end, 0 for none
  uint16_t guardian = 0;             // a boss that holds the largest room on the way, 0 for none
  bool secretExit = false;           // a hidden switch leads to the episode's secret level
  int keys = 0;                      // key-locked doors on the way to the end (the boss key not counted)
  int secrets = 1;                   // push-wall rooms
  bool sky = false;                  // the level shows a sky, so some rooms are open to it
  bool vault = false;                // a wall switch opens a closet of supplies elsewhere in its room
  bool teleporters = false;          // a pair of teleporters joins two far rooms both ways
  bool specialWeaponOnly = false;    // the player fights with the special weapon alone
  std::optional<MapTile> gateway;    // tile of the item that leads to the special level
  std::optional<MapTile> startHall;  // a tile the start room must hold with open floor around it
};

struct GeneratedMap {
  MapPlanes planes;
  int attempts = 0;  // layouts tried before one held together
};

// Builds the level of the plan; the same plan and seed give the same planes.
GeneratedMap GenerateLevel(const LevelPlan& plan, uint64_t seed);
