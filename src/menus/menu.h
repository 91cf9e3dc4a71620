// The menu framework: the menu and entry records of every control-panel menu, the loop that moves
// the blinking cursor and picks an entry, the yes/no question and centred messages, the picture
// font of menu text, the menu background and music, and the control panel's entry point with its
// main-menu loop.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int MENUFONT_FIRST = 206;  // the menu font's pictures
inline constexpr int MENUFONT_LAST = 269;
inline constexpr int MENU_BACKGROUND = 184;  // 320 x 200, behind every menu screen

inline constexpr int C_CURSOR1PIC = 15;  // the cursor and its blink frame
inline constexpr int C_CURSOR2PIC = 16;
inline constexpr int CURSOR_WIDTH = 21;
inline constexpr int CURSOR_HEIGHT = 19;

inline constexpr int BKGDCOLOR = 100;  // the fill of menu windows and the text background
inline constexpr int DEACTIVE = 189;   // disabled rows
inline constexpr int HIGHLIGHT = 111;  // highlighted rows
inline constexpr int BORDCOLOR = 105;  // window outlines: dark and light edges
inline constexpr int BORD2COLOR = 102;

// One menu: where its first entry stands, how many entries it has, the cursor (kept between
// visits; -1 before the first), the text indent and the line height.
struct CP_iteminfo {
  std::int16_t x, y, amount, curpos, indent, y_spacing;
};

// One entry: 0 disabled (the cursor skips it), 1 normal, 2 and 3 other colours; its text; the
// routine run when it is chosen.
#pragma pack(push, 1)
struct CP_itemtype {
  std::int16_t active;
  char string[36];
  int (*routine)(int);
};
#pragma pack(pop)

// Entries of the main menu.
enum mainmenuitems { newgame, options, loadgame, savegame, viewscores, backtodemo, quit };
inline constexpr int MAINITEMS = 7;
inline constexpr int OPTITEMS = 5;
inline constexpr int SNDITEMS = 5;
inline constexpr int CTLITEMS = 4;
inline constexpr int NEWEITEMS = 4;
inline constexpr int NEWITEMS = 4;
inline constexpr int LSITEMS = 10;
inline constexpr int CUSITEMS = 9;

extern CP_iteminfo MainItems, OptItems, SndItems, CtlItems, NewEitems, NewItems, LSItems, CusItems;
extern CP_itemtype MainMenu[MAINITEMS];
extern CP_itemtype OptMenu[OPTITEMS];
extern CP_itemtype SndMenu[SNDITEMS];
extern CP_itemtype CtlMenu[CTLITEMS];
extern CP_itemtype NewEmenu[NEWEITEMS];
extern CP_itemtype NewMenu[NEWITEMS];
extern CP_itemtype LSMenu[LSITEMS];
extern CP_itemtype CusMenu[CUSITEMS];

// Text colours by active state, normal and under the cursor.
extern const std::array<std::uint8_t, 4> color_norml;
extern const std::array<std::uint8_t, 4> color_hlite;

extern int lastmusic;     // the music last started by StartCPMusic
extern bool SoundStatus;  // toggled by a pause in a menu
// Set by a screen that started or loaded a game: the main-menu loop then ends.
extern bool StartGame;

// Per character code: the picture drawn for it (0 for none) and its advance width.
extern const std::array<std::uint16_t, 128> alpha;
extern const std::array<std::uint8_t, 128> alphaLength;

// Writes text with the menu font at design position (x, y); a line break moves down 8 and back
// to x. The pictures must have been loaded (CacheLump); codes past 127 draw nothing.
void LSWrite(int x, int y, const char* text);
// Renders text as LSWrite writes it at (0, 0) into linear rows of width x height, one pixel per
// design pixel and TRANSPARENT_INDEX where nothing is written; loads and releases the pictures.
void LSWriteToImage(const char* text, std::vector<std::uint8_t>& pixels, int& width, int& height);
// The sum of the advance widths of the text.
int LSWrite_GetLength(const char* text);

// Loads and releases graphics chunks first to last.
void CacheLump(int first, int last);
void UnCacheLump(int first, int last);

// Opens the control panel. key is the key symbol that opened it (0 from the title loop): F1 to
// F6 go straight to a screen, F7 to F10 are the quick functions during play, anything else shows
// the main menu until a game is started or loaded or the player goes back.
void US_ControlPanel(int key);
void SetupControlPanel();
void CleanupControlPanel();
// The main menu's fifth entry becomes "end game" (it loses its routine).
void EnableEndGameMenuItem();
// The main menu's fifth entry shows the high scores again.
void EnableViewScoresMenuItem();
// Puts every menu back as a fresh start has it (the cursors, the entries' states and routines).
void ResetMenus();

// Runs a menu: moves the cursor until an entry is chosen (returned, after its routine has run) or
// the menu is cancelled (-1). track, when given, is told every cursor position.
int HandleMenu(CP_iteminfo* info, CP_itemtype* items, void (*track)(int));
void DrawMenu(const CP_iteminfo* info, const CP_itemtype* items);
void SetTextColor(const CP_itemtype* item, bool highlighted);
// The cursor of a menu at entry which: drawn (with the entry's text highlighted) or erased.
void DrawGun(const CP_iteminfo* info, const CP_itemtype* items, int which, void (*track)(int));
void EraseGun(const CP_iteminfo* info, const CP_itemtype* items, int which);
// Puts the cursor on the first active entry when it stands on none.
void FixCursor(CP_iteminfo* info, const CP_itemtype* items);

// Asks a yes/no question over the menu background: Y or button 0 answers yes, N, Escape or
// button 1 no.
bool Confirm(const char* question);
// Writes text with the menu font, centred on the screen's middle.
void Message(const char* text);
// Tells the player something that needs no answer: the text in its box on the menu background,
// shown at once and kept until a key or button is pressed.
void ShowNotice(const char* text);

// Draws the menus' background picture over the whole design screen, loading it first if needed.
void ClearMScreen();
void DrawWindow(int x, int y, int w, int h, int color);
void DrawOutline(int x, int y, int w, int h, int color1, int color2);
// Copies the w x h rectangle at design position (x, y) of the background picture back onto the
// same place of the screen, wiping a field before it is written anew. Loads the picture if
// needed; a rectangle outside the picture as loaded is left alone.
void RestoreBackground(int x, int y, int w, int h);

void StartCPMusic(int track);
void ShootSnd();
void CheckPause();
// Fades the menus out and in (10 steps); fading in does nothing when the screen is not faded.
void MenuFadeOut();
void MenuFadeIn();
// Waits for a key or button, polling every 5 ms.
void WaitAck();
