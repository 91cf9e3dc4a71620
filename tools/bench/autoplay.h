// The automatic player: plays the loaded level through the play loop by holding the bound keys,
// as a player at the keyboard would, and reads only the map planes and what the player can see.
#pragma once

#include <string>

struct AutoPlayResult {
  bool completed = false;
  int tics = 0;
  std::string cause;  // why it did not complete, empty when it did
};

// Plays the level set up now (SetupGameLevel) until it ends or maxTics have passed.
AutoPlayResult AutoPlayLevel(int maxTics);
