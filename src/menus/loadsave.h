// The load and save screens of the control panel and the quick save and quick load of F8 and F9.
#pragma once

// Whether a quick save or load has picked its slot: F8 and F9 then act on the current slot at
// once instead of opening their screens.
extern bool pickquick;

// The save and load screens; each returns non-zero when it saved or loaded a game.
int CP_SaveGame(int quick);
int CP_LoadGame(int quick);

// F8: saves straight into the quick slot when one has been picked and holds a game; false when
// the save screen must be opened instead.
bool QuickSaveIntoSlot();
// F9: offers to load the quick slot when one has been picked and holds a game; false when the
// load screen must be opened instead.
bool QuickLoadFromSlot();
