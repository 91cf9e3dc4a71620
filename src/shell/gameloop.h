// The three loops that drive the program after start-up: the title loop, the game loop (one
// game, level after level) and the play loop (one level, frame after frame), with the death
// sequence and the ways a level is restarted after it.
#pragma once

#include <cstdint>

// Two settings of the options menu, kept in the configuration file.
#pragma pack(push, 1)
struct optionstatetype {
  std::uint8_t autosave;    // non-zero: save automatically when a new level is reached
  std::int32_t afterdeath;  // AFTERDEATH_RESTART, AFTERDEATH_ASK or AFTERDEATH_LOADSAVE
};
#pragma pack(pop)
static_assert(sizeof(optionstatetype) == 5);

inline constexpr std::int32_t AFTERDEATH_RESTART = 0;
inline constexpr std::int32_t AFTERDEATH_ASK = 1;
inline constexpr std::int32_t AFTERDEATH_LOADSAVE = 2;

extern optionstatetype optionstate;

// The special-level hand-over, set when the player takes the item that leads there.
extern bool tolvarflag;
extern std::int32_t tolvarx, tolvary;  // fixed-point position
extern std::int32_t tolvarangle;       // degrees

extern std::int32_t lastgamemusicoffset;
extern int lastmusicchunk;  // the music number started last

[[noreturn]] void DemoLoop();
// The title loop's credits screen, drawn but not presented.
void DrawCredits();
void GameLoop();
void PlayLoop();
void Died();
void LoadOriginalSave();
void LoadFromLastSave();

// Stop the music and start the level's song, remembering it in lastmusicchunk.
void StartMusic();
void ContinueMusic(int ignored);
void StopMusic();

// The direction, in whole degrees 0 to 359, from the player at (px, py) to a killer at
// (kx, ky), in fixed point with y growing southwards.
int AngleTowards(std::int32_t px, std::int32_t py, std::int32_t kx, std::int32_t ky);
// One frame of the death turn: moves angle by 2 x tics towards target, never past it, in the
// shorter direction (the rising one only when it is strictly shorter), kept within 0 to 359.
int DeathTurnStep(int angle, int target, int tics);
// Whether the restart after a death loads the last save; answer is the reply to the question
// that the ask mode puts.
bool AfterDeathLoadsSave(std::int32_t mode, bool answer);

// Called at the end of every frame of the play loop: lets tests and tools drive whole levels.
using PlayLoopFrameHook = void (*)();
PlayLoopFrameHook SetPlayLoopFrameHook(PlayLoopFrameHook hook);
