// The load and save screens of the control panel: nine named slots and the automatic one, each a
// save file with a picture of the view beside it in the configuration folder; the scan of the slots
// at start-up, the quick save and quick load of F8 and F9, and the automatic save of a new level.
#pragma once

#include <string>

inline constexpr int NUMSAVESLOTS = 10;
inline constexpr int AUTOSAVESLOT = 9;  // listed only after an automatic save in this run

extern bool SaveGamesAvail[NUMSAVESLOTS];
extern char SaveGameNames[NUMSAVESLOTS][32];
extern char SaveGameTime[NUMSAVESLOTS][20];
extern int SaveGameLevel[NUMSAVESLOTS];  // episode x 10 + map + 1; 0 none
extern bool autosaveAvailable;
extern int loadsaveWhich;  // the slot being named
// Whether a quick save or load has picked its slot: F8 and F9 then act on the current slot at
// once instead of opening their screens.
extern bool pickquick;

// The slot's file name ("savegam" + digit + "." + extension, "autosave." + extension for slot 9) and
// its picture's ("savegam" + digit + ".svg", "autosave.svg").
std::string SaveSlotFileName(int slot);
std::string SaveSlotPictureName(int slot);
// The date text of a save: strftime's "%x %I:%M %p " of now, at most 19 characters.
void SaveDateText(char (&text)[20]);

// Reads the names, dates and levels of slots 0 to 8 from the configuration folder. A slot file that
// cannot be opened or is too short to hold its header and game state is an empty slot.
void SetupSaveGames();

// The save and load screens; each returns non-zero when it saved or loaded a game.
int CP_SaveGame(int quick);
int CP_LoadGame(int quick);

// F8: saves straight into the quick slot when one has been picked and holds a game; false when
// the save screen must be opened instead.
bool QuickSaveIntoSlot();
// F9: offers to load the quick slot when one has been picked and holds a game; false when the
// load screen must be opened instead.
bool QuickLoadFromSlot();

// The automatic save at the start of a level reached through an exit. False when it could not be
// written.
bool AutoSave();

void DrawLoadSaveScreen(int saving);
void PrintLSEntry(int slot);
void DrawLSAction(int saving);
void DrawLoadSaveBar(int);
void TrackWhichGame(int slot);
