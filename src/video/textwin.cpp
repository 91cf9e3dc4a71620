/*
 * Prints proportional text at a cursor held in globals that callers can also set. US_DrawWindow
 * fixes the rectangle from which the print routines take their left edge and centring width, so
 * the window must be set before they run. Each line is measured, drawn at px and py, and then the
 * cursor moves on by the measured size.
 */
#include "video/textwin.h"

#include <cstdio>
#include <string>

#include "shell/quit.h"
#include "video/fonts.h"
#include "video/latches.h"
#include "video/primitives.h"
#include "video/random.h"

std::uint16_t WindowX, WindowY, WindowW, WindowH;
std::uint16_t PrintX, PrintY;
bool US_Started;

void US_Startup() {
  if (US_Started) return;
  US_InitRndT(true);
  US_Started = true;
}

// Only the flag is cleared, so the next US_Startup seeds the random numbers again.
void US_Shutdown() { US_Started = false; }

void US_Print(const char* text) {
  const std::string copy = text;
  std::size_t start = 0;
  while (start < copy.size()) {
    const std::size_t end = copy.find('\n', start);
    const bool lineBreak = end != std::string::npos;
    const std::string line = copy.substr(start, lineBreak ? end - start : std::string::npos);
    std::uint16_t w, h;
    VW_MeasurePropString(line.c_str(), &w, &h);
    px = PrintX;
    py = PrintY;
    VWB_DrawPropString(line.c_str());
    if (lineBreak) {
      PrintX = WindowX;
      PrintY = static_cast<std::uint16_t>(PrintY + h);
      start = end + 1;
    } else {
      PrintX = static_cast<std::uint16_t>(PrintX + w);
      break;
    }
  }
}

void US_PrintUnsigned(unsigned long n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lu", n);
  US_Print(buffer);
}

void US_CPrintLine(const char* text) {
  std::uint16_t w, h;
  VW_MeasurePropString(text, &w, &h);
  if (w > WindowW) Quit("US_CPrintLine() - String exceeds width");
  px = WindowX + (WindowW - w) / 2;
  py = PrintY;
  VWB_DrawPropString(text);
  PrintY = static_cast<std::uint16_t>(PrintY + h);
}

void US_CPrint(const char* text) {
  const std::string copy = text;
  std::size_t start = 0;
  while (start < copy.size()) {
    const std::size_t end = copy.find('\n', start);
    US_CPrintLine(copy.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    // Text ending in a line break leaves through the loop condition instead, so no extra empty
    // line is printed.
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void US_ClearWindow() {
  VWB_Bar(WindowX, WindowY, WindowW, WindowH, WINDOWCOLOR);
  PrintX = WindowX;
  PrintY = WindowY;
}

void US_DrawWindow(std::uint16_t x, std::uint16_t y, std::uint16_t w, std::uint16_t h) {
  WindowX = static_cast<std::uint16_t>(x * 8);
  WindowY = static_cast<std::uint16_t>(y * 8);
  WindowW = static_cast<std::uint16_t>(w * 8);
  WindowH = static_cast<std::uint16_t>(h * 8);
  PrintX = WindowX;
  PrintY = WindowY;
  US_ClearWindow();

  // The frame lies one tile outside the window. For x 5 and w 10 the window covers 40 to 119, the
  // left border is drawn at 32 and the right one at 32 + 88 = 120.
  const int sx = (x - 1) * 8, sy = (y - 1) * 8, sw = (w + 1) * 8, sh = (h + 1) * 8;
  VWB_DrawTile8(sx, sy, 0);
  VWB_DrawTile8(sx, sy + sh, 5);
  int i = sx + 8;
  for (; i <= sx + sw - 8; i += 8) {
    VWB_DrawTile8(i, sy, 1);
    VWB_DrawTile8(i, sy + sh, 6);
  }
  // The loop leaves i at sx + sw, the right-hand corner column, even when w is 0.
  VWB_DrawTile8(i, sy, 2);
  VWB_DrawTile8(i, sy + sh, 7);
  for (int j = sy + 8; j <= sy + sh - 8; j += 8) {
    VWB_DrawTile8(sx, j, 3);
    VWB_DrawTile8(sx + sw, j, 4);
  }
}
