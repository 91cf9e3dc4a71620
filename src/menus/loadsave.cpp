/*
 * Keeps the tables of save slots in step with the files on disk and runs the load and save screens
 * over them. SetupSaveGames fills the tables from the file headers; after that SaveIntoSlot
 * updates a slot once its file is written. In CP_LoadGame and CP_SaveGame the menu calls
 * TrackWhichGame to preview a slot, and the chosen one goes to LoadFromSlot or SaveIntoSlot. The
 * quick routines skip the list and act on LSItems.curpos, the slot the menu cursor was left on.
 */
#include "menus/loadsave.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "audio/audionames.h"
#include "audio/sound.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "menus/readcontrol.h"
#include "shell/gameloop.h"
#include "shell/gamestate.h"
#include "shell/savegame.h"
#include "shell/settings.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/lineinput.h"
#include "video/pictures.h"
#include "video/primitives.h"
#include "video/savethumb.h"
#include "video/textwin.h"
#include "view/refresh.h"

// The tables below are indexed by slot, and their entries mean something only where this one is
// true.
bool SaveGamesAvail[NUMSAVESLOTS];
char SaveGameNames[NUMSAVESLOTS][32];
char SaveGameTime[NUMSAVESLOTS][20];
int SaveGameLevel[NUMSAVESLOTS];
// Becomes true in AutoSave alone and decides through ListedSlots whether the last row exists.
bool autosaveAvailable;
// The row DrawLoadSaveBar paints; it must be set before the line editor gets that routine, whose
// own argument is ignored.
int loadsaveWhich;
// While this is false, both quick routines return false without touching a slot.
bool pickquick;

namespace {

constexpr int C_LOADGAMEPIC = 6;
constexpr int C_SAVEGAMEPIC = 7;
constexpr int C_LSBARPIC = 47;
constexpr int C_DISKPIC = 48;
constexpr int C_DISK2PIC = 49;
// The disk's place inside the busy box, also handed to the file routines; quick and automatic
// saves pass 0, 0 instead.
constexpr int DISKX = 104, DISKY = 85;
constexpr int PICX = 184, PICY = 70;
constexpr int NAMEX = 184, NAMEY = 154, DATEY = 164;
constexpr const char* OVERWRITE = "There's already a game\nsaved at this position.\n      Overwrite?";
constexpr const char* SAVEFAILED = "The game could not be saved.";

int lastgameon = -1;

// The titles, the slot bar and the busy box's disks, loaded once: F8 and F9 reach the screens
// without the main menu having loaded its pictures.
void CacheLoadSaveArt() {
  CacheLump(C_LOADGAMEPIC, C_SAVEGAMEPIC);
  CacheLump(C_LSBARPIC, C_DISK2PIC);
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}

// The slots the screens list: nine, and the automatic one once it holds this run's save.
int ListedSlots() { return autosaveAvailable ? NUMSAVESLOTS : NUMSAVESLOTS - 1; }

// An empty string means that no path could be formed, and callers test for it before opening
// anything.
std::string ConfigPath(const std::string& name) {
  char path[300];
  return ConfigDirPath(name.c_str(), path, sizeof path) ? std::string(path) : std::string();
}

// Counted from 1 across episodes: episode 1, mapnum 2 gives 1 * 10 + 2 + 1 = 13. TrackWhichGame
// subtracts the 1 again to index the level names.
int LevelOfGame() { return gamestate.episode * MAPSPEREPISODE + gamestate.mapnum + 1; }

// The captured view beside the slot, written whole before it replaces the picture before.
void WriteSlotPicture(int slot) {
  const std::string path = ConfigPath(SaveSlotPictureName(slot));
  if (path.empty()) return;
  // Without a captured view the old picture is deleted, so that the slot doesn't show a scene from
  // the game it held before.
  if (!lastGameSurface) {
    std::remove(path.c_str());
    return;
  }
  const std::string temporary = path + ".tmp";
  if (SDL_SaveBMP(lastGameSurface, temporary.c_str()) == 0 &&
      std::rename(temporary.c_str(), path.c_str()) == 0)
    return;
  // Reached when the writing or the renaming failed: the partial file goes and the previous
  // picture stays.
  std::remove(temporary.c_str());
}

// Draws the slot's picture into the picture box, 128 x 80 design pixels; nothing when it is missing
// or not a picture of the game's kind.
void DrawSlotPicture(int slot) {
  const std::string path = ConfigPath(SaveSlotPictureName(slot));
  SDL_Surface* picture = path.empty() ? nullptr : SDL_LoadBMP(path.c_str());
  if (!picture) return;
  // The loop below reads one byte per pixel as a palette index, so other depths are refused. A
  // larger picture shows its upper left corner; a smaller one would be read past its end.
  if (picture->format->BitsPerPixel == 8 && picture->w >= SAVEGAME_THUMB_WIDTH &&
      picture->h >= SAVEGAME_THUMB_HEIGHT && SDL_LockSurface(picture) == 0) {
    const auto* pixels = static_cast<const Uint8*>(picture->pixels);
    for (int y = 0; y < SAVEGAME_THUMB_HEIGHT; ++y)
      for (int x = 0; x < SAVEGAME_THUMB_WIDTH; ++x)
        VWB_Bar(PICX + x, PICY + y, 1, 1, pixels[y * picture->pitch + x]);
    SDL_UnlockSurface(picture);
  }
  SDL_FreeSurface(picture);
}

// Writes a whole slot: the file, its name, date and level, the last save's name and the picture.
bool SaveIntoSlot(int slot, const char* name, int diskx, int disky) {
  char date[20];
  SaveDateText(date);
  const std::string path = ConfigPath(SaveSlotFileName(slot));
  // The tables are changed only after the file has been written; a failed save leaves the slot's
  // entry as it was.
  if (path.empty() || !WriteSaveFile(path, name, date, diskx, disky)) return false;
  SaveGamesAvail[slot] = true;
  // A quick save passes the slot's own name buffer, and strncpy must not copy a buffer onto
  // itself.
  if (name != SaveGameNames[slot]) {
    std::strncpy(SaveGameNames[slot], name, sizeof SaveGameNames[slot] - 1);
    SaveGameNames[slot][sizeof SaveGameNames[slot] - 1] = '\0';
  }
  std::memcpy(SaveGameTime[slot], date, sizeof date);
  SaveGameLevel[slot] = LevelOfGame();
  const std::string file = SaveSlotFileName(slot);
  std::snprintf(lastsavedgame, sizeof lastsavedgame, "%s", file.c_str());
  WriteSlotPicture(slot);
  return true;
}

// Loads a slot; a refused file has told the player why and leaves the game as it was.
bool LoadFromSlot(int slot, int diskx, int disky) {
  const std::string path = ConfigPath(SaveSlotFileName(slot));
  if (path.empty() || !LoadSaveFile(path, diskx, disky)) return false;
  const std::string file = SaveSlotFileName(slot);
  std::snprintf(lastsavedgame, sizeof lastsavedgame, "%s", file.c_str());
  return true;
}

}  // namespace

std::string SaveSlotFileName(int slot) {
  if (slot == AUTOSAVESLOT) return std::string("autosave.") + extension;
  return "savegam" + std::to_string(slot) + "." + extension;
}

// Despite its ending the file holds a BMP, written by SDL_SaveBMP and read back by SDL_LoadBMP.
std::string SaveSlotPictureName(int slot) {
  if (slot == AUTOSAVESLOT) return "autosave.svg";
  return "savegam" + std::to_string(slot) + ".svg";
}

void SaveDateText(char (&text)[20]) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // In the C locale the text takes 18 characters and its NUL, which fits. A longer local date
  // makes strftime return 0 with the buffer's contents unspecified, hence the empty string.
  if (std::strftime(text, sizeof text, "%x %I:%M %p ", &local) == 0) text[0] = '\0';
}

void SetupSaveGames() {
  for (int slot = 0; slot < NUMSAVESLOTS; ++slot) {
    SaveGamesAvail[slot] = false;
    SaveGameNames[slot][0] = SaveGameTime[slot][0] = '\0';
    SaveGameLevel[slot] = 0;
  }
  autosaveAvailable = false;
  LSMenu[AUTOSAVESLOT].active = 0;
  LSItems.amount = static_cast<std::int16_t>(ListedSlots());
  // The loop stops before the automatic slot, so an autosave file left by an earlier run is not
  // listed.
  for (int slot = 0; slot < AUTOSAVESLOT; ++slot) {
    const std::string path = ConfigPath(SaveSlotFileName(slot));
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) continue;
    std::uint8_t head[SAVEHEADERBYTES + sizeof(gametype)];
    // The header and the game state after it must both be there; a shorter file leaves the slot
    // empty.
    const bool whole = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    if (!whole) continue;
    SaveGamesAvail[slot] = true;
    std::memcpy(SaveGameNames[slot], head, SAVENAMEBYTES);
    // The bytes come from a file and may lack a terminator, so one is forced here and on the date
    // below.
    SaveGameNames[slot][SAVENAMEBYTES - 1] = '\0';
    std::memcpy(SaveGameTime[slot], head + SAVENAMEBYTES, SAVEDATEBYTES);
    SaveGameTime[slot][SAVEDATEBYTES - 1] = '\0';
    gametype game;
    // Copied out because the byte buffer need not be aligned for a gametype. The level worked out
    // from it is not range-checked here; TrackWhichGame does that before indexing.
    std::memcpy(&game, head + SAVEHEADERBYTES, sizeof game);
    SaveGameLevel[slot] = game.episode * MAPSPEREPISODE + game.mapnum + 1;
  }
}

void PrintLSEntry(int slot) {
  const char* text = slot == AUTOSAVESLOT   ? "Autosave"
                     : SaveGamesAvail[slot] ? SaveGameNames[slot]
                                            : "empty slot";
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  // Rows are 16 apart and the text sits 4 below its bar's top: slot 3 has its bar at 77 and its
  // text at 81.
  LSWrite(34, 16 * slot + 33, text);
}

void DrawLoadSaveBar(int) { VWB_DrawPic(29, 29 + 16 * loadsaveWhich, C_LSBARPIC); }

void DrawLoadSaveScreen(int saving) {
  CacheLoadSaveArt();
  ClearMScreen();
  fontnumber = 1;
  DrawWindow(183, 69, 129, 81, 0);
  VWB_DrawPic(98, 8, saving ? C_SAVEGAMEPIC : C_LOADGAMEPIC);
  // Refreshed on every drawing, because an autosave may have added a row since the last one.
  LSItems.amount = static_cast<std::int16_t>(ListedSlots());
  // The automatic slot is listed, and can be loaded and saved into, once this run has made it.
  LSMenu[AUTOSAVESLOT].active = autosaveAvailable ? 1 : 0;
  for (int slot = 0; slot < ListedSlots(); ++slot) {
    VWB_DrawPic(29, 29 + 16 * slot, C_LSBARPIC);
    PrintLSEntry(slot);
  }
  DrawMenu(&LSItems, LSMenu);
  VH_UpdateScreen();
  MenuFadeIn();
  WaitKeyUp();
}

// HandleMenu's track routine: repaints the rows, then the preview of the slot under the cursor.
void TrackWhichGame(int slot) {
  for (int i = 0; i < ListedSlots(); ++i) {
    VWB_DrawPic(29, 29 + 16 * i, C_LSBARPIC);
    PrintLSEntry(i);
  }
  if (lastgameon >= 0 && lastgameon < ListedSlots()) PrintLSEntry(lastgameon);
  PrintLSEntry(slot);

  // Cleared first, so an empty slot or a missing picture doesn't leave the previous slot's view in
  // the box.
  VWB_Bar(PICX, PICY, SAVEGAME_THUMB_WIDTH, SAVEGAME_THUMB_HEIGHT, 0);
  if (SaveGamesAvail[slot]) DrawSlotPicture(slot);

  // One strip 20 high covers both the level name at 154 and the date at 164.
  RestoreBackground(NAMEX, NAMEY, 136, 20);
  const int level = SaveGameLevel[slot];
  const int oldfont = fontnumber;
  const std::uint8_t oldcolor = fontcolor;
  fontnumber = 0;
  fontcolor = HIGHLIGHT;
  PrintX = NAMEX;
  PrintY = NAMEY;
  US_Print(SaveGamesAvail[slot] && level >= 1 && level <= NUMLEVELNAMES ? levelNameList[level - 1] : "N/A");
  PrintX = NAMEX;
  PrintY = DATEY;
  if (SaveGamesAvail[slot]) US_Print(SaveGameTime[slot]);
  fontnumber = oldfont;
  fontcolor = oldcolor;
  lastgameon = slot;
}

void DrawLSAction(int saving) {
  CacheLoadSaveArt();
  DrawWindow(96, 80, 130, 42, BKGDCOLOR);
  DrawOutline(96, 80, 130, 42, 0, HIGHLIGHT);
  VWB_DrawPic(DISKX, DISKY, C_DISKPIC);
  const int oldfont = fontnumber;
  const std::uint8_t oldcolor = fontcolor;
  fontnumber = 1;
  fontcolor = 0;
  PrintX = 142;
  PrintY = 93;
  US_Print(saving ? "Saving..." : "Loading...");
  fontnumber = oldfont;
  fontcolor = oldcolor;
  // Presented at once, so the box is visible while the file work that follows holds up the game.
  VH_UpdateScreen();
}

int CP_LoadGame(int quick) {
  if (quick) {
    const int slot = LSItems.curpos;
    // An empty or unlisted slot falls through to the full screen instead of failing.
    if (slot >= 0 && slot < ListedSlots() && SaveGamesAvail[slot]) {
      if (!LoadFromSlot(slot, 0, 0)) return 0;
      // The quick path resumes the music at lastgamemusicoffset and leaves StartGame alone, which
      // the menu path sets.
      ContinueMusic(lastgamemusicoffset);
      return 1;
    }
  }

  int loaded = 0;
  DrawLoadSaveScreen(0);
  for (;;) {
    const int slot = HandleMenu(&LSItems, LSMenu, TrackWhichGame);
    if (slot < 0) break;
    if (!SaveGamesAvail[slot]) continue;
    ShootSnd();
    DrawLSAction(0);
    if (LoadFromSlot(slot, DISKX, DISKY)) {
      loaded = 1;
      StartGame = true;
      break;
    }
    DrawLoadSaveScreen(0);  // refused: the player has been told, the list goes on
  }
  MenuFadeOut();
  return loaded;
}

int CP_SaveGame(int quick) {
  if (quick) {
    const int slot = LSItems.curpos;
    if (slot >= 0 && slot < ListedSlots() && SaveGamesAvail[slot]) {
      if (SaveIntoSlot(slot, SaveGameNames[slot], 0, 0)) return 1;
      ShowNotice(SAVEFAILED);
      return 0;
    }
  }

  int saved = 0;
  DrawLoadSaveScreen(1);
  for (;;) {
    const int slot = HandleMenu(&LSItems, LSMenu, TrackWhichGame);
    if (slot < 0) break;
    if (SaveGamesAvail[slot]) {
      const bool overwrite = Confirm(OVERWRITE);
      // The question was drawn over the list, so the screen is rebuilt whatever the answer.
      DrawLoadSaveScreen(1);
      if (!overwrite) continue;
      PrintLSEntry(slot);
    }
    ShootSnd();
    char name[MaxString];
    const char* initial = SaveGamesAvail[slot] ? SaveGameNames[slot] : "";
    // Typing uses font 0; each way out of the editor sets font 1 again before the list is redrawn
    // or left.
    fontnumber = 0;
    loadsaveWhich = slot;
    // Wipes the words "empty slot" from the row before the player types there.
    if (!SaveGamesAvail[slot]) DrawLoadSaveBar(0);
    VH_UpdateScreen();
    // False means the entry was cancelled: nothing is written and the list goes on. An accepted
    // name is cut to 31 characters in the slot table.
    if (!US_LineInput(34, 16 * slot + 33, name, initial, true, 31, 121, DrawLoadSaveBar)) {
      fontnumber = 1;
      DrawLoadSaveScreen(1);
      SD_PlaySound(SND_SWITCH_EXIT);
      continue;
    }
    DrawLSAction(1);
    const bool ok = SaveIntoSlot(slot, name, DISKX, DISKY);
    fontnumber = 1;
    if (!ok) {
      ShowNotice(SAVEFAILED);
      DrawLoadSaveScreen(1);
      continue;
    }
    ShootSnd();
    saved = 1;
    break;
  }
  fontnumber = 1;
  MenuFadeOut();
  return saved;
}

// True means a save was attempted, even if it failed, since CP_SaveGame has then shown the notice.
// False means no usable slot was picked.
bool QuickSaveIntoSlot() {
  const int slot = LSItems.curpos;
  if (!pickquick || slot < 0 || slot >= ListedSlots() || !SaveGamesAvail[slot]) return false;
  DrawLSAction(1);
  CP_SaveGame(1);
  IN_ClearKeysDown();
  return true;
}

// Also returns true when the player declines or the load is refused; false is kept for having no
// usable slot.
bool QuickLoadFromSlot() {
  const int slot = LSItems.curpos;
  if (!pickquick || slot < 0 || slot >= ListedSlots() || !SaveGamesAvail[slot]) return false;
  const std::string question = std::string("Load Game called\n\"") + SaveGameNames[slot] + "\"?";
  if (Confirm(question.c_str())) CP_LoadGame(1);
  return true;
}

bool AutoSave() {
  if (!SaveIntoSlot(AUTOSAVESLOT, "Autosave", 0, 0)) return false;
  LSMenu[AUTOSAVESLOT].active = 1;
  // Must be set before ListedSlots is asked for the new row count. A failed autosave returns
  // earlier and leaves the list unchanged.
  autosaveAvailable = true;
  LSItems.amount = static_cast<std::int16_t>(ListedSlots());
  return true;
}
