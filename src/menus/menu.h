// The menu framework: the picture font of menu text (one picture and one advance width per
// character), the loading of ranges of pictures that screens draw, the menus' background and
// the menu music.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int MENUFONT_FIRST = 206;  // the menu font's pictures
inline constexpr int MENUFONT_LAST = 269;
inline constexpr int MENU_BACKGROUND = 184;  // 320 x 200, behind every menu screen

// Per character code: the picture drawn for it (0 for none) and its advance width.
extern const std::array<std::uint16_t, 128> alpha;
extern const std::array<std::uint8_t, 128> alphaLength;

// Writes text with the menu font at design position (x, y); a line break moves down 8 and back
// to x. The pictures must have been loaded (CacheLump); codes past 127 draw nothing.
void LSWrite(int x, int y, const char* text);
// The sum of the advance widths of the text.
int LSWrite_GetLength(const char* text);

// Loads and releases graphics chunks first to last.
void CacheLump(int first, int last);
void UnCacheLump(int first, int last);

// Draws the menus' background picture over the whole design screen, loading it first if needed.
void ClearMScreen();
// Copies the w x h rectangle at design position (x, y) of the background picture back onto the
// same place of the screen, wiping a field before it is written anew. Loads the picture if
// needed; a rectangle outside the picture as loaded is left alone.
void RestoreBackground(int x, int y, int w, int h);

extern int lastmusic;  // the music number StartCPMusic started last
// Switches the music off and starts track, remembering it in lastmusic.
void StartCPMusic(int track);
