// The control panel's screens: the main menu, a new game (episode, then difficulty), the options,
// the sound volumes and stereo, the input devices and mouse sensitivity, the view size, the high
// scores, ending the game, quitting, and the function keys that act during play without a menu.
#pragma once

#include <array>

inline constexpr int NUMENDSTRINGS = 6;
extern const std::array<const char*, NUMENDSTRINGS> endStrings;
extern const char* const ENDGAMESTR;
extern const char* const CURGAME;

// Routines of menu entries; each returns 0 or its result.
int CP_NewGame(int);
int CP_Options(int);
int CP_Sound(int);
int CP_Control(int);
int MouseSensitivity(int);
int CP_ChangeView(int);
int CP_ViewScores(int);
// Returns 1 when the player agreed to end the game.
int CP_EndGame(int);
// Ends the game in play as the player's choice does: no lives left, the level ended by a death
// without a killer.
void EndTheGame();
int CP_Quit(int);
// The function keys F7 to F10 during play: end the game, quick save, quick load, quit. Returns
// whether the key was one of them.
bool CP_CheckQuick(int key);

void DrawMainMenu();
void DrawOptionsMenu();
void DrawSoundMenu();
void DrawCtlScreen();
void DrawMouseSens();
void DrawNewEpisode();
void DrawNewGame();
void DrawChangeView(int size);

// Where the knob of a volume slider stands for a value of 0 to 100, and that of the sensitivity.
constexpr int VolumeKnobX(int percent) { return 82 + percent * 85 / 100; }
constexpr int SensitivityKnobX(int adjustment) { return (adjustment + 15) * 8; }
