// The help pages: the article of the graphics file laid out page by page into a framed screen of
// 15 text rows (words flowing around pictures, colours, positions), and the reader that pages
// through it with keys, mouse or joystick. The article is outside input, so every read stays
// inside its bytes, every malformed article ends through Quit with a message, and a picture it
// names that cannot be shown is written to the log and skipped.
#pragma once

#include <array>
#include <cstddef>
#include <span>

inline constexpr int HELP_ROWS = 15;
inline constexpr int HELP_BACKCOLOR = 108;  // the help screen's background and the bar command's fill
inline constexpr int HELP_SPACEWIDTH = 7;
inline constexpr int HELP_WORDLIMIT = 80;     // a word of this many characters is refused
inline constexpr int HELP_SCANLIMIT = 30000;  // the ^E must stand within this many characters
inline constexpr int HELP_LEFTMARGIN = 16;
inline constexpr int HELP_RIGHTMARGIN = 304;
inline constexpr int HELP_TOPMARGIN = 16;
inline constexpr int HELP_ROWHEIGHT = 10;  // row spacing
inline constexpr int HELP_MIDDLE = 160;
inline constexpr int H_BACKGROUND = 71;  // page frame: background, top, left, right, bottom
inline constexpr int H_TOP = 50;
inline constexpr int H_LEFT = 51;
inline constexpr int H_RIGHT = 52;
inline constexpr int H_BOTTOM = 53;

// Layout state. `text` is the read position inside the article set by ShowArticle (or
// StartArticle); it never leaves the article's bytes.
extern const char* text;
extern int pagenum, numpages;
extern std::array<int, HELP_ROWS> leftmargin, rightmargin;
extern int rowon;
extern int picx, picy, picnum, picdelay;
extern bool layoutdone;

// The help screens of the control panel: the menu font, the article chunk, the reader, a fade to
// black and the release of what was loaded.
void HelpScreens();
// Reads the article page by page until Escape or button 1.
void ShowArticle(std::span<const char> article);

// Points the read position at the start of `article` (the reader does this itself).
void StartArticle(std::span<const char> article);
// Counts the pages and loads every picture the article names, then returns to its start.
void CacheLayoutGraphics();
// Lays out and draws one page from the read position; `shownumber` writes "page of pages".
void PageLayout(bool shownumber);
// Moves the read position back to the start of the current page.
void BackPage();

// Steps of the layout, each on the read position.
void HandleCommand();
void HandleWord();
void HandleCtrls();
void NewLine();
int ParseNumber();
void ParsePicCommand();
void ParseTimedCommand();
void TimedPicCommand();
void RipToEOL();
