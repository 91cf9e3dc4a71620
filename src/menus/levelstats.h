// The end of a level: the statistics screen that counts up the kill, item and secret
// percentages and the time bonus, the par times it compares with, the digit writer its numbers
// use, and the level's record in LevelRatios.
#pragma once

#include <array>

#include "shell/gamestate.h"

// The par time of a map: the text shown ("??:??" for none) and its seconds (0 for none, which
// never gives a time bonus).
struct ParTime {
  const char* text;
  int seconds;
};
inline constexpr int NUMPARTIMES = NUMEPISODES * MAPSPEREPISODE + 1;  // the special level last
extern const std::array<ParTime, NUMPARTIMES> parTimes;
// The par of level episode x 10 + mapnum (40 the special level): the data set's own when it
// carries one for the map, else the built-in entry.
ParTime ParTimeOfLevel(int level);

inline constexpr int MAXLEVELSECONDS = 99 * 60;  // the level time shows and stores 99:00 at most
inline constexpr int TIMEBONUS = 500;            // points per second under par
inline constexpr int PERCENTBONUS = 10000;       // points for each row at 100 percent or more

// What the screen ends with for a completed level.
struct LevelResult {
  int secs;                // level time in whole seconds, at most MAXLEVELSECONDS
  int timeleft;            // whole seconds under par, 0 at or past it
  int kill, secret, item;  // percentages, 0 when the level has none to count
  int bonus;               // the points the screen gives
};
// The result of the level in state against a par time of parSeconds.
LevelResult LevelResultOf(const gametype& state, int parSeconds);
// kills x 100 / total in whole percent; 0 when the total is 0.
int Percentage(int count, int total);

// Stores the level's record in LevelRatios[mapnum]; the special level (map index 10) has none.
void StoreLevelRatios(int mapnum, const LevelResult& result);

// Shows the statistics of the level just completed, gives the bonus (GivePoints) and stores its
// record. Called with the screen faded out and sounds stopped; returns with it faded out again.
void LevelCompleted();

// Draws text with the digit pictures at design position (x, y): digits 11 wide, ':' 5, '%' 24,
// a space 11, a line break 12 lower; any other character draws nothing but takes 11.
void Write(int x, int y, const char* text);
// The text window covers the whole upper screen: 320 x 160 from the corner.
void ClearSplitVWB();
// One idle step of a wait for a key: 5 ms.
void QV_Breathe();
// Waits for a fresh key or button, breathing between looks.
void WaitForAck();
