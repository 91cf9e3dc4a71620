#include "menus/loadsave.h"

bool pickquick;

// The slot screens come with the save files; until then neither saves nor loads anything.
int CP_SaveGame(int) { return 0; }
int CP_LoadGame(int) { return 0; }

bool QuickSaveIntoSlot() { return false; }
bool QuickLoadFromSlot() { return false; }
