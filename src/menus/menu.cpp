/*
 * Draws text with the picture font and drives the control panel, from menu tables kept in global
 * records that ResetMenus fills. US_ControlPanel sends a key to the quick functions, to one screen
 * or to the main-menu loop. That loop calls HandleMenu, which moves the cursor, stores it in the
 * menu record, fades out and runs the chosen entry's routine before returning its index. Routines
 * report back through the shared StartGame flag, and the loop redraws and fades in while it stays
 * false. Drawing relies on graphics chunks being loaded first, and on PrintX, PrintY and fontcolor
 * being set just before each print.
 */
#include "menus/menu.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "audio/audionames.h"
#include "audio/sound.h"
#include "data/grfile.h"
#include "input/in_input.h"
#include "menus/cpscreens.h"
#include "menus/customize.h"
#include "menus/help.h"
#include "menus/loadsave.h"
#include "menus/readcontrol.h"
#include "shell/gamestate.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/pictures.h"
#include "video/primitives.h"
#include "video/textwin.h"

namespace {
// Codes 33 to 95 map to consecutive pictures, so 'A' (65) gives 206 + 65 - 33 = 238 and '_' gives
// 268. The last picture, 269, is the bar's. Space and the control codes stay 0, meaning no
// picture.
constexpr std::array<std::uint16_t, 128> BuildAlpha() {
  std::array<std::uint16_t, 128> table{};
  for (int c = 33; c <= 95; ++c) table[c] = static_cast<std::uint16_t>(MENUFONT_FIRST + c - 33);
  // Lower case borrows the capitals' pictures, so this must follow the loop that fills them.
  for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 32];
  table['`'] = table['\''];
  table['{'] = table['['];
  table['}'] = table[']'];
  table['|'] = MENUFONT_LAST;
  table['~'] = table['-'];
  return table;
}

// Advance widths are kept apart from the pictures, so a space has width 4 although it draws
// nothing. Codes below 32 keep width 0.
constexpr std::array<std::uint8_t, 128> BuildAlphaLength() {
  std::array<std::uint8_t, 128> table{};
  // Space to the underscore, in code order.
  constexpr std::uint8_t punctuationAndDigits[] = {
      4, 4, 7, 7, 7, 9, 8, 4, 7, 7, 7, 5, 4, 6, 4, 7,  // space ! " # $ % & ' ( ) * + , - . /
      8, 5, 8, 8, 7, 7, 8, 8, 8, 8,                    // 0 to 9
      4, 4, 5, 5, 5, 8, 9,                             // : ; < = > ? @
  };
  // The 33 widths land on codes 32 to 64, ending just before 'A'. Adding or dropping one would
  // shift every width after it.
  for (int i = 0; i < static_cast<int>(sizeof punctuationAndDigits); ++i)
    table[32 + i] = punctuationAndDigits[i];
  // Capitals are 8 wide by default; the lines below override the exceptions.
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = 8;
  table['I'] = 4;
  table['M'] = 9;
  table['S'] = 7;
  table['V'] = 7;
  table['W'] = 9;
  table['X'] = 9;
  table['Z'] = 7;
  // Copied after the exceptions, so that 'i' is 4 wide like 'I' and 'm' 9 like 'M'.
  for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 32];
  table['['] = 5;
  table['\\'] = 7;
  table[']'] = 5;
  table['^'] = 7;
  table['_'] = 8;
  table['`'] = 8;
  table['{'] = 5;
  table['|'] = 4;
  table['}'] = 5;
  table['~'] = 6;
  return table;
}

// How far below the line the glyph sits.
int Drop(char c) {
  if (c == '+' || c == '-') return 2;
  if (c == ',' || c == '.' || c == '_') return 4;
  return 0;
}
}  // namespace

// Both tables come from constexpr functions and are filled before any start-up constructor runs.
const std::array<std::uint16_t, 128> alpha = BuildAlpha();
const std::array<std::uint8_t, 128> alphaLength = BuildAlphaLength();

namespace {
// Calls put(x, y, chunk) for every glyph of text written with the menu font at (x, y).
template <class Put>
void ForEachMenuGlyph(int x, int y, const char* text, Put put) {
  // The pen moves on by the advance width, not the picture's width. For "A-" at (10, 20), 'A' goes
  // to (10, 20) and '-' to (18, 22), 8 further right and dropped by 2.
  int cx = x;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
    if (*c == '\n') {
      y += 8;
      cx = x;
      continue;
    }
    // The tables end at 127, so this test must come before either is indexed. Reading the text as
    // unsigned char keeps high codes from becoming negative indexes.
    if (*c >= 128) continue;
    if (alpha[*c]) put(cx, y + Drop(static_cast<char>(*c)), alpha[*c]);
    cx += alphaLength[*c];
  }
}
}  // namespace

void LSWrite(int x, int y, const char* text) {
  ForEachMenuGlyph(x, y, text, [](int gx, int gy, int chunk) { VWB_DrawPic(gx, gy, chunk); });
}

// The glyphs are walked twice: first to find the right and bottom extent, then to copy pixels into
// a buffer of exactly that size. Empty text gives 0 x 0 and no pixels.
void LSWriteToImage(const char* text, std::vector<std::uint8_t>& pixels, int& width, int& height) {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  width = height = 0;
  ForEachMenuGlyph(0, 0, text, [&](int gx, int gy, int chunk) {
    int w, h;
    // A picture that is not available is left out of the measuring and of the copying alike, so
    // the second pass never writes beyond the size found here.
    if (!VWL_PictureData(chunk, &w, &h)) return;
    width = std::max(width, gx + w);
    height = std::max(height, gy + h);
  });
  pixels.assign(static_cast<std::size_t>(width) * height, TRANSPARENT_INDEX);
  ForEachMenuGlyph(0, 0, text, [&](int gx, int gy, int chunk) {
    int w, h;
    const unsigned char* data = VWL_PictureData(chunk, &w, &h);
    if (!data) return;
    // The picture data is not in row order, so PlanarOffset finds each pixel while the output is
    // written row by row. Transparent pixels are skipped, which keeps a glyph from wiping a
    // neighbour it overlaps.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (const std::uint8_t c = data[PlanarOffset(x, y, w, h)]; c != TRANSPARENT_INDEX)
          pixels[static_cast<std::size_t>(gy + y) * width + gx + x] = c;
  });
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}

// A line break has width 0, so the lines of a multi-line text are added together; this is not the
// width of the longest one.
int LSWrite_GetLength(const char* text) {
  int length = 0;
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
    if (*c < 128) length += alphaLength[*c];
  return length;
}

// The range includes last.
void CacheLump(int first, int last) {
  for (int chunk = first; chunk <= last; ++chunk) CA_CacheGrChunk(chunk);
}

void UnCacheLump(int first, int last) {
  for (int chunk = first; chunk <= last; ++chunk) CA_UnCacheGrChunk(chunk);
}

// ---------------------------------------------------------------------------------------------
// The menus.

const std::array<std::uint8_t, 4> color_norml = {DEACTIVE, 0, 231, 107};
// The index is the entry's active state. A disabled entry has the same colour in both tables, so
// highlighting does not change it.
const std::array<std::uint8_t, 4> color_hlite = {DEACTIVE, HIGHLIGHT, 227, 103};

CP_iteminfo MainItems, OptItems, SndItems, CtlItems, NewEitems, NewItems, LSItems, CusItems;
CP_itemtype MainMenu[MAINITEMS];
CP_itemtype OptMenu[OPTITEMS];
CP_itemtype SndMenu[SNDITEMS];
CP_itemtype CtlMenu[CTLITEMS];
CP_itemtype NewEmenu[NEWEITEMS];
CP_itemtype NewMenu[NEWITEMS];
CP_itemtype LSMenu[LSITEMS];
CP_itemtype CusMenu[CUSITEMS];

int lastmusic;
bool SoundStatus = true;
bool StartGame;

namespace {

constexpr int kPollMs = 5;
constexpr int kMenuFadeSteps = 10;
constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 200;

// The entry last returned by HandleMenu, and whether the screen under its cursor was restored.
int lastitem = -1;
bool redrawitem = true;

// Each entry is cleared first, which blanks its text as well. An empty routines list leaves every
// routine null, and HandleMenu then just returns the index.
template <std::size_t N>
void SetEntries(CP_itemtype (&menu)[N], const std::array<std::int16_t, N>& active,
                const std::array<int (*)(int), N>& routines) {
  for (std::size_t i = 0; i < N; ++i) {
    menu[i] = CP_itemtype{};
    menu[i].active = active[i];
    menu[i].routine = routines[i];
  }
}

// The cursor's x is rounded down to a multiple of 8: the main menu's 76 becomes 72, while its text
// starts at 76 + 24 = 100.
int CursorX(const CP_iteminfo* info) { return info->x & ~7; }
// The cursor sits 2 above its entry: entry 2 of the main menu gives 60 - 2 + 2 * 16 = 90.
int CursorY(const CP_iteminfo* info, int which) { return info->y - 2 + which * info->y_spacing; }

void PrintEntry(const CP_iteminfo* info, const CP_itemtype* items, int which) {
  PrintX = static_cast<std::uint16_t>(info->x + info->indent);
  PrintY = static_cast<std::uint16_t>(info->y + which * info->y_spacing);
  US_Print(items[which].string);
}

// The next active entry from which in the direction step, wrapping around.
int NextActive(const CP_iteminfo* info, const CP_itemtype* items, int which, int step) {
  // Adding amount keeps the remainder from going negative: going up from entry 0 of 7 gives (0 - 1
  // + 7) % 7 = 6. After amount steps the search is back at its start, so a menu with no other
  // active entry leaves the cursor where it was.
  const int amount = info->amount;
  for (int i = 0; i < amount; ++i) {
    which = (which + step + amount) % amount;
    if (items[which].active) return which;
  }
  return which;
}

// The active entry after which (else the first before it) whose text starts with key.
int EntryStartingWith(const CP_iteminfo* info, const CP_itemtype* items, int which, char key) {
  // The current entry is never matched, so pressing a letter again moves on to the next entry that
  // starts with it. The key must already be upper case.
  for (int i = which + 1; i < info->amount; ++i)
    if (items[i].active && std::toupper(static_cast<unsigned char>(items[i].string[0])) == key) return i;
  for (int i = 0; i < which; ++i)
    if (items[i].active && std::toupper(static_cast<unsigned char>(items[i].string[0])) == key) return i;
  return -1;
}

// A key counts when it is held or was the last one pressed, so that a press and release that
// arrive together are not lost.
bool KeyHit(int key) { return Keyboard[key] || LastScan == key; }

void CacheMenuPictures() {
  CA_CacheGrChunk(MENU_BACKGROUND);
  CA_CacheGrChunk(C_CURSOR1PIC);
  CA_CacheGrChunk(C_CURSOR2PIC);
}

}  // namespace

// A cursor of -1 makes FixCursor pick the first active entry: in the control menu that is entry 3,
// since the first three start disabled.
void ResetMenus() {
  MainItems = {76, 60, MAINITEMS, 0, 24, 16};
  OptItems = {48, 52, OPTITEMS, 0, 24, 16};
  SndItems = {46, 52, SNDITEMS, 0, 24, 16};
  CtlItems = {40, 42, CTLITEMS, -1, 24, 16};
  NewEitems = {18, 70, NEWEITEMS, 0, 24, 16};
  NewItems = {28, 62, NEWITEMS, 2, 24, 16};
  LSItems = {10, 27, LSITEMS, 0, 24, 16};
  CusItems = {20, 72, CUSITEMS, -1, 0, 13};
  // Saving starts disabled, and SetupControlPanel enables it once a game is running. The last two
  // entries have no routine because US_ControlPanel acts on their index itself.
  SetEntries<MAINITEMS>(MainMenu, {1, 1, 1, 0, 1, 1, 1},
                        {CP_NewGame, CP_Options, CP_LoadGame, CP_SaveGame, CP_ViewScores, nullptr, nullptr});
  SetEntries<OPTITEMS>(OptMenu, {1, 1, 1, 1, 1}, {CP_Sound, CP_Control, CP_ChangeView, nullptr, nullptr});
  SetEntries<SNDITEMS>(SndMenu, {1, 0, 1, 0, 1}, {});
  SetEntries<CTLITEMS>(CtlMenu, {0, 0, 0, 1}, {nullptr, MouseSensitivity, nullptr, CustomControls});
  // Episode 1 can always be chosen; the data-file check opens the others.
  SetEntries<NEWEITEMS>(NewEmenu, {1, 0, 0, 0}, {});
  SetEntries<NEWITEMS>(NewMenu, {1, 1, 1, 1}, {});
  SetEntries<LSITEMS>(LSMenu, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {});
  SetEntries<CUSITEMS>(CusMenu, {1, 0, 0, 1, 0, 0, 1, 0, 1}, {});
  // Forgets the last choice, so the first menu run after a reset counts as a change of entry.
  lastitem = -1;
  redrawitem = true;
  StartGame = false;
}

namespace {
// Its constructor fills the menus during program start-up, without a call from elsewhere.
struct MenusAtStart {
  MenusAtStart() { ResetMenus(); }
} menusAtStart;
}  // namespace

// A null routine is also the signal US_ControlPanel tests to run CP_EndGame for this entry.
void EnableEndGameMenuItem() { MainMenu[viewscores].routine = nullptr; }

void EnableViewScoresMenuItem() { MainMenu[viewscores].routine = CP_ViewScores; }

// ---------------------------------------------------------------------------------------------
// Drawing.

void ClearMScreen() {
  CA_CacheGrChunk(MENU_BACKGROUND);
  VWB_DrawPic(0, 0, MENU_BACKGROUND);
}

void RestoreBackground(int x, int y, int w, int h) {
  // The rectangle is cut at the design screen's edge: x 310 with width 21 leaves width 10.
  x = std::clamp(x, 0, kDesignWidth);
  y = std::clamp(y, 0, kDesignHeight);
  w = std::min(w, kDesignWidth - x);
  h = std::min(h, kDesignHeight - y);
  CA_CacheGrChunk(MENU_BACKGROUND);
  int width = 0, height = 0;
  const unsigned char* data = VWL_PictureData(MENU_BACKGROUND, &width, &height);
  // Checked against the size of the picture actually loaded, so the copy never reads outside its
  // data.
  if (!data || w <= 0 || h <= 0 || x + w > width || y + h > height) return;
  // The source position stays in design pixels, while the target position is multiplied by the
  // scale factor.
  VL_MemToScreenScaledCoord(data, width, height, x, y, x * static_cast<int>(scaleFactor),
                            y * static_cast<int>(scaleFactor), w, h);
}

// color2 goes to the top and left edges, color1 to the bottom and right. The far edges lie at x +
// w and y + h, so the outline spans one pixel more than w and h.
void DrawOutline(int x, int y, int w, int h, int color1, int color2) {
  VWB_Hlin(x, x + w, y, color2);
  VWB_Vlin(y, y + h, x, color2);
  VWB_Hlin(x, x + w, y + h, color1);
  VWB_Vlin(y, y + h, x + w, color1);
}

void DrawWindow(int x, int y, int w, int h, int color) {
  // The fill comes first, so that it cannot cover the outline.
  VWB_Bar(x, y, w, h, color);
  DrawOutline(x, y, w, h, BORDCOLOR, BORD2COLOR);
}

void SetTextColor(const CP_itemtype* item, bool highlighted) {
  // Clamping keeps an unexpected active value from indexing past the four colours.
  const int state = std::clamp<int>(item->active, 0, 3);
  fontcolor = highlighted ? color_hlite[state] : color_norml[state];
  backcolor = BKGDCOLOR;
}

// Draws the entries without the cursor picture, which HandleMenu adds. With curpos at -1 no entry
// is highlighted.
void DrawMenu(const CP_iteminfo* info, const CP_itemtype* items) {
  WindowX = PrintX = static_cast<std::uint16_t>(info->x + info->indent);
  WindowY = PrintY = static_cast<std::uint16_t>(info->y);
  WindowW = kDesignWidth;
  WindowH = kDesignHeight;
  for (int i = 0; i < info->amount; ++i) {
    SetTextColor(items + i, i == info->curpos);
    PrintEntry(info, items, i);
  }
}

void DrawGun(const CP_iteminfo* info, const CP_itemtype* items, int which, void (*track)(int)) {
  SetTextColor(items + which, true);
  PrintEntry(info, items, which);
  VWB_DrawPic(CursorX(info), CursorY(info, which), C_CURSOR1PIC);
  if (track) track(which);
}

// Only the cursor's own rectangle is wiped; the text is printed again at the same place in its
// normal colour.
void EraseGun(const CP_iteminfo* info, const CP_itemtype* items, int which) {
  RestoreBackground(CursorX(info), CursorY(info, which), CURSOR_WIDTH, CURSOR_HEIGHT);
  SetTextColor(items + which, false);
  PrintEntry(info, items, which);
}

// When no entry is active, curpos is left as it is, and HandleMenu clamps it into range.
void FixCursor(CP_iteminfo* info, const CP_itemtype* items) {
  if (info->curpos >= 0 && info->curpos < info->amount && items[info->curpos].active) return;
  for (int i = 0; i < info->amount; ++i) {
    if (items[i].active) {
      info->curpos = static_cast<std::int16_t>(i);
      return;
    }
  }
}

// Ten capital A's on one line count as 10 * 7 + 10 = 80 wide, so the text starts at x 160 - 40 =
// 120. The box then starts at 114 and is 96 wide. The font pictures stay loaded afterwards.
void Message(const char* text) {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  // The block: 7 pixels per line and per character, the last line counted 10 wider.
  int height = 7, width = 0, widest = 0;
  // The box drawn behind it is as wide as the longest line really is.
  int line = 0, longest = 0;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      widest = std::max(widest, width);
      longest = std::max(longest, line);
      width = line = 0;
      height += 7;
    } else {
      width += 7;
      line += static_cast<unsigned char>(*c) < 128 ? alphaLength[static_cast<unsigned char>(*c)] : 0;
    }
  }
  widest = std::max(widest, width + 10);
  longest = std::max(longest, line);
  // The height is centred within WindowH, so the caller's window setting moves the text up or
  // down.
  PrintY = static_cast<std::uint16_t>(std::max(0, WindowH / 2 - height / 2));
  PrintX = WindowX = static_cast<std::uint16_t>(std::max(0, kDesignWidth / 2 - widest / 2));
  // A framed box keeps the words readable on any screen.
  const int boxX = std::max(0, std::min<int>(PrintX, kDesignWidth / 2 - longest / 2) - 6);
  // The limit of 319 keeps the right outline, drawn at boxX + boxW, on the design screen; boxH is
  // limited likewise.
  const int boxW = std::min(kDesignWidth - 1 - boxX, std::max(widest, longest) + 16);
  const int boxY = std::max(0, PrintY - 5);
  const int boxH = std::min(kDesignHeight - 1 - boxY, height + 4 + 8);
  DrawWindow(boxX, boxY, boxW, boxH, BKGDCOLOR);
  LSWrite(PrintX, PrintY, text);
}

namespace {
// The text in its box on the menu background, shown, with no key left pending.
void PresentMessage(const char* text) {
  // The keys are cleared last, so the key press that led here cannot also dismiss the text.
  ClearMScreen();
  Message(text);
  VH_UpdateScreen();
  MenuFadeIn();
  IN_ClearKeysDown();
}
}  // namespace

void ShowNotice(const char* text) {
  PresentMessage(text);
  IN_Ack();
}

// ---------------------------------------------------------------------------------------------
// Sound, music and fades.

void StartCPMusic(int track) {
  lastmusic = track;
  SD_MusicOff();
  SD_StartMusic(track);
}

void ShootSnd() { SD_PlaySound(SND_PISTOL); }

// Resets Paused, so that one pause toggles SoundStatus once.
void CheckPause() {
  if (!Paused) return;
  SoundStatus = !SoundStatus;
  DelayMilliseconds(24);
  IN_ClearKeysDown();
  Paused = false;
}

void MenuFadeOut() { VL_FadeOut(0, 255, 0, 0, 0, kMenuFadeSteps); }

void MenuFadeIn() {
  if (screenfaded) VL_FadeIn(0, 255, gamepal.data(), kMenuFadeSteps);
}

void WaitAck() {
  while (!IN_UserInput(TICRATE)) {
  }
}

// ---------------------------------------------------------------------------------------------
// Choosing.

int HandleMenu(CP_iteminfo* info, CP_itemtype* items, void (*track)(int)) {
  // The whole menu must be drawn before this call; only the current entry and the cursor are drawn
  // here.
  CacheMenuPictures();
  FixCursor(info, items);
  // Still needed after FixCursor, which leaves a cursor of -1 alone when nothing is active.
  int which = std::clamp<int>(info->curpos, 0, info->amount - 1);
  const int x = CursorX(info);
  VWB_DrawPic(x, CursorY(info, which), C_CURSOR1PIC);
  SetTextColor(items + which, true);
  PrintEntry(info, items, which);
  if (track) track(which);
  VH_UpdateScreen();
  MenuFadeIn();
  // Without this, the key that chose an entry in the menu before would choose one here at once.
  IN_ClearKeysDown();

  enum { Running, Chosen, Cancelled } result = Running;
  int shape = C_CURSOR1PIC;
  // Times are in tics: the lit cursor first stays 8, then dark spells of 8 alternate with lit ones
  // of 70.
  std::uint32_t timer = 8;
  std::uint32_t lastBlinkTime = GetTimeCount();
  CursorInfo ci{};
  do {
    // The cursor blinks: a short dark blink, then a long lit stare.
    if (GetTimeCount() - lastBlinkTime > timer) {
      lastBlinkTime = GetTimeCount();
      if (shape == C_CURSOR1PIC) {
        shape = C_CURSOR2PIC;
        timer = 8;
      } else {
        shape = C_CURSOR1PIC;
        timer = 70;
      }
      VWB_DrawPic(x, CursorY(info, which), shape);
      if (track) track(which);
      VH_UpdateScreen();
    } else {
      DelayMilliseconds(kPollMs);
    }

    CheckPause();

    if (LastASCII) {
      const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(LastASCII)));
      // Taken once, so that one letter moves the cursor one time.
      LastASCII = 0;
      const int found = EntryStartingWith(info, items, which, key);
      if (found >= 0) {
        // The old entry must be erased before which changes, because both calls find their place
        // from it.
        EraseGun(info, items, which);
        which = found;
        DrawGun(info, items, which, track);
        shape = C_CURSOR1PIC;
        VH_UpdateScreen();
      }
    }

    ReadAnyControl(&ci);
    if (ci.dir == dir_North || ci.dir == dir_South) {
      EraseGun(info, items, which);
      which = NextActive(info, items, which, ci.dir == dir_North ? -1 : 1);
      DrawGun(info, items, which, track);
      shape = C_CURSOR1PIC;
      VH_UpdateScreen();
      SD_PlaySound(SND_PLATFORM_STOP);
      // The delay spaces out the steps while a direction is held.
      TicDelay(20);
    }

    // Choosing is tested before cancelling, so it wins when both are pressed. Button 1 is ignored
    // while left Alt is down.
    if (ci.buttons[0] || KeyHit(SDLK_SPACE) || KeyHit(SDLK_RETURN))
      result = Chosen;
    else if (KeyHit(SDLK_ESCAPE) || (ci.buttons[1] && !Keyboard[SDLK_LALT]))
      result = Cancelled;
  } while (result == Running);

  IN_ClearKeysDown();
  // lastitem is shared by all menus. The cursor is wiped only when the index differs from the one
  // returned last.
  if (lastitem != which) {
    RestoreBackground(x, CursorY(info, which), CURSOR_WIDTH, CURSOR_HEIGHT);
    PrintEntry(info, items, which);
    redrawitem = true;
  } else {
    redrawitem = false;
  }
  if (track) track(which);
  VH_UpdateScreen();
  // Both are stored before the routine runs, since it may run a menu of its own and set lastitem
  // again. A cancelled menu keeps its cursor too.
  info->curpos = static_cast<std::int16_t>(which);
  lastitem = which;

  if (result == Cancelled) {
    SD_PlaySound(SND_SWITCH_EXIT);
    return -1;
  }
  // A routine starts on a faded screen, and its result is ignored. The caller must redraw and fade
  // in afterwards; an entry without a routine returns with the menu still showing.
  if (items[which].routine) {
    ShootSnd();
    MenuFadeOut();
    items[which].routine(0);
  }
  return which;
}

bool Confirm(const char* question) {
  PresentMessage(question);
  // Waits for keys still held from before, so that they are not taken as the answer.
  WaitKeyUp();

  CursorInfo ci{};
  do {
    DelayMilliseconds(kPollMs);
    ReadAnyControl(&ci);
  } while (!KeyHit(SDLK_y) && !KeyHit(SDLK_n) && !KeyHit(SDLK_ESCAPE) && !ci.buttons[0] && !ci.buttons[1]);

  // Yes wins when both answers are given together. It also holds the program for 1.25 seconds
  // after the shot, while no goes on at once.
  const bool yes = KeyHit(SDLK_y) || ci.buttons[0];
  if (yes) {
    ShootSnd();
    DelayMilliseconds(1250);
  } else {
    SD_PlaySound(SND_SWITCH_EXIT);
  }
  // The answer is used up here, so the caller's next menu does not react to it.
  IN_ClearKeysDown();
  WaitKeyUp();
  return yes;
}

// ---------------------------------------------------------------------------------------------
// The control panel.

void SetupControlPanel() {
  // This loads the font that fontnumber 1 selects below.
  CA_CacheGrChunk(STARTFONT + 1);
  fontcolor = 0;
  backcolor = BKGDCOLOR;
  fontnumber = 1;
  WindowH = kDesignHeight;
  // At a height such as 480 the 200 design rows do not divide evenly (80 remain), so the whole
  // screen is cleared first; 400 needs no clearing.
  if (screenHeight % kDesignHeight != 0) VL_ClearScreen(0);
  if (ingame)
    MainMenu[savegame].active = 1;
  else
    CA_LoadAllSounds();
  if (IN_IsInputGrabbed()) IN_CenterMouse();
}

// Undoes the font choice of SetupControlPanel; US_ControlPanel calls it on both ways out after the
// setup.
void CleanupControlPanel() { fontnumber = 0; }

void US_ControlPanel(int key) {
  // Tested before the music and setup, so a handled quick key leaves both untouched.
  if (ingame && CP_CheckQuick(key)) return;
  StartCPMusic(MUS_MENU);
  SetupControlPanel();

  bool direct = true;
  switch (key) {
    case SDLK_F1:
      HelpScreens();
      break;
    case SDLK_F2:
      CP_SaveGame(0);
      break;
    case SDLK_F3:
      CP_LoadGame(0);
      break;
    case SDLK_F4:
      CP_Sound(0);
      break;
    case SDLK_F5:
      CP_ChangeView(0);
      break;
    case SDLK_F6:
      CP_Control(0);
      break;
    default:
      direct = false;
      break;
  }
  if (direct) {
    // A screen opened directly returns to the caller without passing through the main menu.
    CleanupControlPanel();
    return;
  }

  DrawMainMenu();
  MenuFadeIn();
  StartGame = false;
  do {
    // The chosen routine has already run by the time this returns; the switch only deals with what
    // follows.
    const int which = HandleMenu(&MainItems, MainMenu, nullptr);
    switch (which) {
      case viewscores:
        // With a routine this was the score screen, so the menu is drawn again. Without one it
        // means end game, and a non-zero answer ends the loop.
        if (MainMenu[viewscores].routine) {
          DrawMainMenu();
          MenuFadeIn();
        } else if (CP_EndGame(0)) {
          StartGame = true;
        }
        break;
      case backtodemo:
        StartGame = true;
        // The title music returns only when no game is running.
        if (!ingame) StartCPMusic(MUS_TITLE);
        VL_FadeOut(0, 255, 0, 0, 0, kMenuFadeSteps);
        break;
      case -1:
      // Cancelling the main menu is treated as choosing to quit; if CP_Quit returns, the loop goes
      // on.
      case quit:
        CP_Quit(0);
        break;
      default:
        // When a routine has started or loaded a game, the menu is not drawn again and the screen
        // stays faded.
        if (!StartGame) {
          DrawMainMenu();
          MenuFadeIn();
        }
        break;
    }
  } while (!StartGame);

  CleanupControlPanel();
  // With a game now under way, the fifth entry offers to end it the next time the panel opens.
  if (startgame || loadedgame) EnableEndGameMenuItem();
}
