// The high-score table: the seven best games, best first, with the built-in table a fresh
// installation shows. The configuration file stores the records byte for byte.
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
