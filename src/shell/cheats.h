// The special keys of play, looked at once per frame: the typed cheat codes, the power-up timers,
// the view-size keys, the pause, and the function keys and Escape that open the control panel.
#pragma once

#include <array>
#include <cstdint>

// A cheat: its key sequence as typed (a byte 1 stands for a parameter key, 0xFF ends it), the
// working copy in which completed parameters are held until cht_GetParam takes them, and how far
// the typing has matched.
inline constexpr int CHEAT_MAXLENGTH = 20;
inline constexpr std::uint8_t CHEAT_PARAM = 1;
inline constexpr std::uint8_t CHEAT_END = 0xFF;
struct cheatseq_t {
  const char* pattern;
  std::array<std::uint8_t, CHEAT_MAXLENGTH> sequence;
  int position;
};

extern int KeyDown;  // the key examined this frame

extern cheatseq_t cheat_god, cheat_ammonokey, cheat_ammo, cheat_mus, cheat_choppers, cheat_clev;
// The map's: the whole level ("zqchart"), and its monsters and pick-ups ("zqscry").
extern cheatseq_t cheat_mapall, cheat_mapthings;
inline constexpr int NUMPOWERUPCHEATS = 6;  // v, s, i, r, l, and the list
extern std::array<cheatseq_t, NUMPOWERUPCHEATS> cheat_powerup;

void CheckKeys();
// False for 0; otherwise the key becomes KeyDown and LastScan is cleared, so that each press is
// examined once.
bool KeyIsPressed(int key);
// Advances the cheat by one key; true when the sequence has just been completed.
bool cht_CheckCheat(cheatseq_t* cheat, int key);
// The two parameter keys of a completed cheat; their slots become parameter slots again.
void cht_GetParam(cheatseq_t* cheat, char* out);
void CheatCodeCheck();
void PowerupCheck();
void ChangeScreenSizePoll();
// Starts every cheat afresh (a run starts so; tests use it).
void ResetCheats();
