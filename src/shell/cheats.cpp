/*
 * Handles the special keys of play, driven by CheckKeys. A key press is first offered to the
 * weapon choice and to every cheat record, then the power-up timers run, and the view size, pause
 * and panel keys come last. Each cheat record matches on its own, so one key can advance several,
 * and its sequence doubles as the store for typed parameters. Order counts: CheckKeys copies the
 * key before KeyIsPressed clears LastScan. The pause and the panels behind F1 to F6 and Escape
 * reset lasttimecount, so the time spent there is not charged to play.
 */
#include "shell/cheats.h"

#include <SDL.h>

#include <cstring>

#include "audio/audionames.h"
#include "audio/sound.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "player/items.h"
#include "player/weapons.h"
#include "shell/demo.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/savethumb.h"
#include "video/textwin.h"
#include "view/automap.h"
#include "view/geometry.h"
#include "view/refresh.h"

int KeyDown;

cheatseq_t cheat_god, cheat_ammonokey, cheat_ammo, cheat_mus, cheat_choppers, cheat_clev;
cheatseq_t cheat_mapall, cheat_mapthings;
std::array<cheatseq_t, NUMPOWERUPCHEATS> cheat_powerup;

namespace {

constexpr int kFadeSteps = 30;
// What a parameter slot holds for a key that is no plain character: it matches nothing, so the
// cheat's checks reject it.
constexpr std::uint8_t kNoCharacter = '?';

// These values index cheat_powerup and, up to pc_lightamp, also kBoosts in CheatCodeCheck, so the
// orders must agree. pc_list comes last because it gives no power-up.
enum PowerupCheat { pc_invulnerability, pc_berserk, pc_invisibility, pc_biosuit, pc_lightamp, pc_list };

// Copies at most 19 bytes, so the last of the 20 stays CHEAT_END and matching cannot run off the
// array. The pattern is kept as a pointer and must outlive the record, as the string literals
// passed in do.
void Start(cheatseq_t& cheat, const char* pattern) {
  cheat.pattern = pattern;
  cheat.sequence.fill(CHEAT_END);
  for (int i = 0; pattern[i] && i < CHEAT_MAXLENGTH - 1; ++i)
    cheat.sequence[i] = static_cast<std::uint8_t>(pattern[i]);
  cheat.position = 0;
}

// Puts the parameter slots filled by an unfinished attempt back, so the next attempt starts clean.
void RestoreSlots(cheatseq_t& cheat) {
  for (int i = 0; i < CHEAT_MAXLENGTH && cheat.pattern[i]; ++i)
    if (static_cast<std::uint8_t>(cheat.pattern[i]) == CHEAT_PARAM) cheat.sequence[i] = CHEAT_PARAM;
}

// Key symbols below 128 are the characters the sequences are made of; the others match nothing.
bool Matches(int key, std::uint8_t byte) { return key >= 0 && key < 128 && key == byte; }

void FadeOut() { VL_FadeOut(0, 255, 0, 0, 0, kFadeSteps); }

// E and M of the music and warp cheats: the episode digit within 1 to last, the map digit 0 to 9
// (0 standing for the tenth).
bool EpisodeAndMap(const char param[2], int lastEpisode, int& episode, int& map) {
  // The keys 2 and 3 give episode 1 and map 2, and 2 and 0 give episode 1 and map 9, both counted
  // from 0. On failure the outputs keep their values.
  if (param[0] < '1' || param[0] > '0' + lastEpisode || param[1] < '0' || param[1] > '9') return false;
  episode = param[0] - '1';
  map = param[1] == '0' ? 9 : param[1] - '1';
  return true;
}

void FullArsenal() {
  gamestate.armor = 200;
  // 511 sets bits 0 to 8, the nine weapons that have keys; being an assignment, it also clears the
  // bit of the special level's weapon.
  gamestate.weaponsowned = 511;
  gamestate.maxbullets = gamestate.bullets = 200;
  gamestate.maxshells = gamestate.shells = 50;
  gamestate.maxrockets = gamestate.rockets = 50;
  gamestate.maxcells = gamestate.cells = 300;
}

// One power-up counter: it runs down by the frame's tics and ends the frame after it reached 0.
// The counters lie unaligned in the packed game state, so the counter goes in and out by value.
std::int32_t CountDown(std::uint8_t& active, std::int32_t counter) {
  if (!active) return counter;
  // The result may fall below 0: with 2 left and 3 tics it is -1 while the power-up stays active,
  // and the next call returns 0 and switches it off.
  if (counter > 0) return counter - tics;
  active = 0;
  return 0;
}

void Pause() {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  LSWrite(136, 96, "Paused");
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  VH_UpdateScreen();
  WaitAck();
  Paused = false;
  if (MousePresent && IN_IsInputGrabbed()) IN_CenterMouse();
  // Takes the time spent waiting out of the frame timing, or the next frame would count it as
  // play.
  lasttimecount = static_cast<std::int32_t>(GetTimeCount());
}

}  // namespace

void ResetCheats() {
  Start(cheat_god, "zqwel");
  Start(cheat_ammonokey, "zqspare");
  Start(cheat_ammo, "zqload");
  Start(cheat_mus, "zqtun\x01\x01");
  Start(cheat_powerup[pc_invulnerability], "zqboostv");
  Start(cheat_powerup[pc_berserk], "zqboosts");
  Start(cheat_powerup[pc_invisibility], "zqboosti");
  Start(cheat_powerup[pc_biosuit], "zqboostr");
  Start(cheat_powerup[pc_lightamp], "zqboostl");
  Start(cheat_powerup[pc_list], "zqboost");
  Start(cheat_choppers, "zqhackbar");
  Start(cheat_clev, "zqjump\x01\x01");
  Start(cheat_mapall, "zqchart");
  Start(cheat_mapthings, "zqscry");
}

namespace {
// Its constructor fills the records during static initialisation, so matching works without a call
// from the game.
struct CheatsAtStart {
  CheatsAtStart() { ResetCheats(); }
} cheatsAtStart;
}  // namespace

bool KeyIsPressed(int key) {
  if (!key) return false;
  KeyDown = key;
  LastScan = 0;
  return true;
}

bool cht_CheckCheat(cheatseq_t* cheat, int key) {
  auto& sequence = cheat->sequence;
  int& position = cheat->position;
  // A parameter slot takes on the key itself, so the comparison below succeeds and the record
  // remembers what was typed.
  if (sequence[position] == CHEAT_PARAM)
    sequence[position] = key >= 0 && key < 128 ? static_cast<std::uint8_t>(key) : kNoCharacter;
  if (Matches(key, sequence[position])) {
    ++position;
  } else {
    position = 0;
    RestoreSlots(*cheat);
  }
  // The key that broke one attempt may begin the next: in z, q, z, q, w, e, l the third key fails
  // at position 2 but counts as a new first letter, so the god cheat still completes. A position
  // of 0 here means that the key did not match.
  if (position == 0 && Matches(key, sequence[0])) {
    position = 1;
    return false;
  }
  if (position >= CHEAT_MAXLENGTH - 1 || sequence[position] == CHEAT_END) {
    // Typed parameters stay in their slots, so cht_GetParam has to read them before the next
    // attempt at this cheat.
    position = 0;
    return true;
  }
  return false;
}

void cht_GetParam(cheatseq_t* cheat, char* out) {
  int end = 0;
  while (end < CHEAT_MAXLENGTH && cheat->sequence[end] != CHEAT_END) ++end;
  // The two bytes before the end mark are the parameters: for the warp cheat typed with 1 and 3,
  // end is 8 and slots 6 and 7 hold them. out receives exactly two characters and no terminator.
  if (end < 2) {
    out[0] = out[1] = 0;
    return;
  }
  out[0] = static_cast<char>(cheat->sequence[end - 2]);
  out[1] = static_cast<char>(cheat->sequence[end - 1]);
  RestoreSlots(*cheat);
}

// Uses separate ifs, not an else chain, because each record has to see each key; one left out
// would fall behind the typing.
void CheatCodeCheck() {
  const int key = KeyDown;
  if (cht_CheckCheat(&cheat_god, key)) {
    gamestate.godmode = gamestate.godmode ? 0 : 1;
    if (gamestate.godmode) {
      gamestate.health = 100;
      GetMessage("Unscathance Mode ON");
    } else {
      GetMessage("Unscathance Mode OFF");
    }
  }
  if (cht_CheckCheat(&cheat_ammonokey, key)) {
    FullArsenal();
    GetMessage("Ammo (no keys) added!");
  }
  if (cht_CheckCheat(&cheat_ammo, key)) {
    FullArsenal();
    gamestate.keys = 7;
    GetMessage("Very happy ammo added!");
  }
  if (cht_CheckCheat(&cheat_mus, key)) {
    GetMessage("Music Change");
    char param[2];
    cht_GetParam(&cheat_mus, param);
    int episode = 0, map = 0;
    if (EpisodeAndMap(param, 5, episode, map))
      StartCPMusic(songs[episode * MAPSPEREPISODE + map]);
    else
      GetMessage("Invalid entry");
  }
  // This code begins the five boost codes, so the list shows on the way to each: zqboostv brings
  // it up at the t and gives invulnerability at the v.
  if (cht_CheckCheat(&cheat_powerup[pc_list], key)) GetMessage("Shield, invis, god, map, visor, berserk");

  struct Boost {
    int kind, tics;
    const char* message;
  };
  static constexpr Boost kBoosts[] = {
      {tb_invulnerability, 2100, "Behold you godliness!"},  {tb_berserk, 0, "Behold the berserk pack!"},
      {tb_invisibility, 4200, "Behold your invisibility!"}, {tb_biosuit, 4200, "Behold the Radiation Suit!"},
      {tb_lightamp, 2100, "Behold you can see!"},
  };
  bool boosted = false;
  for (int i = pc_invulnerability; i <= pc_lightamp; ++i) {
    // Every record follows the typing; only the first that completes takes effect.
    if (cht_CheckCheat(&cheat_powerup[i], key) && !boosted) {
      boosted = true;
      TimedBonus(kBoosts[i].kind, kBoosts[i].tics);
      GetMessage(kBoosts[i].message);
    }
  }

  if (cht_CheckCheat(&cheat_choppers, key)) {
    GiveWeapon(wp_chainsaw, 0);
    GetMessage("I <3 Chainsaws!!!");
  }
  if (cht_CheckCheat(&cheat_clev, key)) {
    char param[2];
    cht_GetParam(&cheat_clev, param);
    int episode = 0, map = 0;
    if (!EpisodeAndMap(param, NUMEPISODES, episode, map)) {
      GetMessage("Invalid map");
    } else {
      GetMessage("Changing Levels");
      gamestate.episode = static_cast<std::int16_t>(episode);
      gamestate.mapnum = static_cast<std::int16_t>(map);
      // Nothing is loaded here; the target is recorded in gamestate and playstate signals the
      // change.
      playstate = ps_warped;
    }
  }
  if (cht_CheckCheat(&cheat_mapall, key)) GetMessage(AutomapRevealCheat());
  if (cht_CheckCheat(&cheat_mapthings, key)) GetMessage(AutomapThingsCheat());
}

void PowerupCheck() {
  gamestate.invulnerabletics = CountDown(gamestate.invulnerable, gamestate.invulnerabletics);
  // Berserk counts up and ends past 1400 tics, while the other four timers run down from the time
  // they were given.
  if (gamestate.berserk) {
    gamestate.berserktics += tics;
    if (gamestate.berserktics > 1400) {
      gamestate.berserktics = 0;
      gamestate.berserk = 0;
    }
  }
  gamestate.visortics = CountDown(gamestate.visor, gamestate.visortics);
  gamestate.invisibletics = CountDown(gamestate.invisible, gamestate.invisibletics);
  gamestate.biosuittics = CountDown(gamestate.biosuit, gamestate.biosuittics);
}

void ChangeScreenSizePoll() {
  // The limits let the keys grow the view to at most 22 and shrink it to no less than 20. Clearing
  // the keys makes a press held over several frames count as one step.
  if (Keyboard[SDLK_EQUALS] && viewsize <= 21) {
    SD_StopSound();
    NewViewSize(viewsize + 1);
    IN_ClearKeysDown();
  }
  if (Keyboard[SDLK_MINUS] && viewsize > 20) {
    SD_StopSound();
    NewViewSize(viewsize - 1);
    IN_ClearKeysDown();
  }
}

void CheckKeys() {
  // While the screen is faded nothing below runs, the power-up timers included.
  if (screenfaded) return;
  // Only this frame's key press counts for the function keys below.
  const int key = LastScan;
  if (KeyIsPressed(key)) {
    CheckWeaponChange();
    CheatCodeCheck();
  }
  // Stands before the pause and demo returns, so the timers also advance in those frames.
  PowerupCheck();
  ChangeScreenSizePoll();

  if (buttonstate[BUTTON_PAUSE] || Paused) {
    Pause();
    // The frame's key is dropped after a pause, so it cannot open a panel as well.
    return;
  }
  // A demo played back replays the keys' effects on the world; its panels are not part of it.
  if (DemoPlaying()) return;

  // The range tests rely on SDL numbering the function keys consecutively. F7 to F10 get a window
  // 320 by 160 without a fade or a music stop, unlike the group below.
  if (key >= SDLK_F7 && key <= SDLK_F10) {
    SD_StopSound();
    WindowX = WindowY = 0;
    WindowW = 320;
    WindowH = 160;
    US_ControlPanel(key);
    fontcolor = 0;
    backcolor = WINDOWCOLOR;
    IN_ClearKeysDown();
    return;
  }

  const bool panelKey = (key >= SDLK_F1 && key <= SDLK_F6) || key == SDLK_ESCAPE;
  if (panelKey || buttonstate[BUTTON_ESCAPE]) {
    StopMusic();
    VL_SetSaveGameSlot();
    SD_StopSound();
    FadeOut();
    // An escape button that did not come from one of the panel keys is passed on as SDLK_ESCAPE.
    US_ControlPanel(panelKey ? key : SDLK_ESCAPE);
    fontcolor = 0;
    backcolor = WINDOWCOLOR;
    IN_ClearKeysDown();
    FadeOut();
    // The music resumes just when the same game goes on, not when the panel has started or loaded
    // another.
    if (!startgame && !loadedgame) ContinueMusic(lastgamemusicoffset);
    if (loadedgame) playstate = ps_abort;
    lasttimecount = static_cast<std::int32_t>(GetTimeCount());
    if (MousePresent && IN_IsInputGrabbed()) IN_CenterMouse();
  }
}
