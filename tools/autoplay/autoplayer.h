// The automatic player: plays levels through the real play loop by holding the bound keys, as a
// player at the keyboard would. It reads the map planes and what the player can see and never
// moves anything itself.
#pragma once

#include <string>

struct AutoPlayOptions {
  bool secret = false;         // take the secret exit where the level has one
  int maxTics = 70 * 60 * 30;  // give up on a level after this much game time
};

struct AutoPlayResult {
  bool completed = false;
  int tics = 0;
  std::string cause;  // why it did not complete, empty when it did
};

// Plays the level set up now (SetupGameLevel) until it ends or the options' time has passed.
AutoPlayResult AutoPlayLevel(const AutoPlayOptions& options);
