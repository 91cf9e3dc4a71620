// The automatic player: plays the game through the real game loop by holding the bound keys, as a
// player at the keyboard would, and gets through the screens between levels by pressing Return.
// It reads the map planes and what the player can see and never moves anything itself.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct AutoPlayOptions {
  bool secret = false;          // take the secret exit where the level has one (and the gateway)
  bool godmode = true;          // the player cannot be hurt (but still plays every level)
  int maxTics = 70 * 60 * 30;   // give up on a level after this much game time
  std::filesystem::path shots;  // when not empty, a PNG of the screen every shotEveryMs goes here
  int shotEveryMs = 5000;       // of game time (the virtual clock)
  // Saves the game and loads it back at once at moments of each level (doors open, a fight, a push
  // wall moving, now and then): a game that does not come back exactly as it was ends the level.
  bool saveChecks = false;
  // Frames between the tics: off unless asked for, as they change nothing of the run but its time.
  bool smooth = false;
};

// How one level played went.
struct AutoPlayResult {
  int map = 0;  // in the map file: episode x 10 + map index, 40 for the special level
  bool completed = false;
  std::string exit;  // how it was left: "exit", "secret exit", "victory", "gateway"; empty if not
  int tics = 0;
  int kills = 0, killstotal = 0, items = 0, itemstotal = 0, secrets = 0, secretstotal = 0;
  std::string cause;  // why it did not complete, empty when it did
  std::vector<std::string> saveMoments;  // when it was saved and loaded back, in order
};

struct AutoPlayGameResult {
  std::vector<AutoPlayResult> levels;  // in the order played (a level played again is listed again)
  bool won = false;                    // the game ended in victory
  long long tics = 0;                  // game tics of all the levels played
  double seconds = 0;                  // wall time of the whole run
};

// Plays the game from the level that gamestate names (after NewGame, with episode and mapnum set)
// through GameLoop, level after level, until the game ends, the player gives up on a level, or
// maxLevels levels have been played (0: no limit). A run given up or cut short ends the game at
// the keyboard through the control panel's End Game entry. Needs the game started as the program
// starts it (InitGame) on the virtual clock; autosaves go to configdir.
AutoPlayGameResult AutoPlayGame(const AutoPlayOptions& options, int maxLevels = 0);

// One line for a level played: "map N: completed (how) in T tics, kills ..., items ..., secrets
// ..." or "map N: not completed in T tics, ...: cause", then, with save checks, "; saved and loaded
// back N times (moments)".
std::string DescribeLevel(const AutoPlayResult& level);
