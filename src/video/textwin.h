// The text window and its print cursor: printing proportional text line by line or centred in
// the window, clearing it, and framing it with the 8 x 8 border tiles.
#pragma once

#include <cstdint>

// The window rectangle and the print position, in design coordinates.
extern std::uint16_t WindowX, WindowY, WindowW, WindowH;
extern std::uint16_t PrintX, PrintY;
extern bool US_Started;

inline constexpr int WINDOWCOLOR = 15;  // the fill of a cleared window

// Seeds the random numbers from the clock once and marks the module started.
void US_Startup();
void US_Shutdown();

// Prints text that may hold line breaks at the print position: after a line break the print
// position goes back to the window's left edge one line lower, otherwise it moves past the text.
void US_Print(const char* text);
void US_PrintUnsigned(unsigned long n);
// One line centred in the window at PrintY, which then moves down by the line height. A line
// wider than the window ends the program through Quit.
void US_CPrintLine(const char* text);
// Each line of text centred with US_CPrintLine.
void US_CPrint(const char* text);
// Fills the window with WINDOWCOLOR and puts the print position at its top-left corner.
void US_ClearWindow();
// Opens a cleared window framed with tiles; the arguments are in units of 8 design pixels.
void US_DrawWindow(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h);
