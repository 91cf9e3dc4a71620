// The high-score table: the seven best games, best first, with the built-in table a fresh
// installation shows; the screen that shows it, and the entry of a finished game with the name
// typed into its row. The configuration file stores the records byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int MaxScores = 7;
inline constexpr int MaxHighName = 57;  // characters of a name, before its NUL

#pragma pack(push, 1)
struct HighScore {
  char name[MaxHighName + 1];  // NUL-terminated
  std::int32_t score;
  std::uint16_t completed;  // the level number reached: mapnum + 1 when the game ended
  std::uint16_t episode;    // 0 to 3
};
#pragma pack(pop)
static_assert(sizeof(HighScore) == 66);
static_assert(offsetof(HighScore, score) == 58);
static_assert(offsetof(HighScore, completed) == 62);
static_assert(offsetof(HighScore, episode) == 64);

extern std::array<HighScore, MaxScores> Scores;
static_assert(sizeof(Scores) == 462);

// The table of a fresh installation.
extern const std::array<HighScore, MaxScores> BuiltInScores;

// Puts the built-in table back (start-up has it already; tests and tools use this).
void ResetHighScores();

// The row whose name is being typed, for DrawViewScoreChunk.
extern std::int32_t lastScorePosition;

// Draws the whole table screen and presents it; the caller fades in.
void DrawHighScores();

// The row a finished game takes: the first whose score it beats, or equals with a higher level;
// -1 when it makes no row.
int HighScoreRank(std::int32_t score, std::uint16_t completed);

// Enters a finished game (its episode taken from the game state): a game that makes the table
// moves the rows below it down and has its name typed into its row (Escape leaves it empty);
// otherwise the table is shown for up to 500 tics. The caller fades out afterwards.
void CheckHighScore(std::int32_t score, std::uint16_t completed);

// The line editor's redraw routine while a name is typed: wipes the name field of
// lastScorePosition with the background. Its argument is not used.
void DrawViewScoreChunk(int ignored);
