/*
 * Runs a modal edit loop that returns only when the text is accepted or cancelled. Each pass polls
 * the controls, applies at most one kind of input (direction, button or key) to the string, then
 * redraws the text and blinks the cursor. The flags redraw and cursormoved carry the effect of the
 * input to the drawing half of the pass. The menu font stays cached for the whole edit, and result
 * is written only on acceptance.
 */
#include "video/lineinput.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "input/in_input.h"
#include "menus/menu.h"
#include "menus/readcontrol.h"
#include "shell/ticclock.h"
#include "video/display.h"

namespace {
constexpr char kDial[] = " ABCDEFGHIJKLMNOPQRSTUVWXYZ.,-!?0123456789";
constexpr int kDialLetters = sizeof kDial - 1;
constexpr std::uint32_t kDirWait = 17;   // tics a direction is held before it repeats
constexpr std::uint32_t kDirRepeat = 8;  // tics between repeats
constexpr std::uint32_t kButtonWait = 17;
constexpr std::uint32_t kBlinkTics = 36;

std::uint32_t Now() { return GetTimeCount(); }
}  // namespace

char USL_DialLetter(char c, int step) {
  const char* at = c ? std::strchr(kDial, c) : nullptr;
  const int index = at ? static_cast<int>(at - kDial) : 0;
  // Adding the length keeps the sum from going negative: one step back from the space is (0 - 1 +
  // 42) % 42 = 41, the digit 9. A lower-case letter counts as the space, so one step forward gives
  // A.
  return kDial[(index + step + kDialLetters) % kDialLetters];
}

bool US_LineInput(int x, int y, char* result, const char* initial, bool escok, int maxchars, int maxwidth,
                  void (*update)(int)) {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  // Cut to 127 characters so that the text and its terminator fit the buffer when accepted.
  // maxchars and maxwidth are not applied to the initial text; they only stop it from growing.
  std::string s = initial ? std::string(initial).substr(0, MaxString - 1) : std::string();
  std::string olds;
  std::size_t cursor = s.size();
  bool redraw = true, cursormoved = true, done = false, cursorvis = false, accepted = false;
  Direction lastdir = dir_None;
  std::uint32_t lastdirtime = Now(), lastdirmovetime = Now(), lasttime = Now();
  // Starting 17 tics ahead, with a further 17 to exceed below, ignores the buttons for the first
  // 34 tics, so the press that opened the editor does not also accept the text.
  std::uint32_t lastbuttontime = Now() + kButtonWait;
  // Drops a key pressed before the editor opened.
  LastScan = 0;
  LastASCII = 0;

  auto width = [&] { return LSWrite_GetLength(s.c_str()); };
  auto drawCursor = [&] { LSWrite(x + width(), y, "_"); };
  // Whether the text may grow: the buffer and the limits that are given.
  auto roomForMore = [&] {
    return s.size() < MaxString - 1 && !(maxchars && static_cast<int>(s.size()) >= maxchars) &&
           !(maxwidth && width() >= maxwidth);
  };
  auto accept = [&] {
    std::memcpy(result, s.c_str(), s.size() + 1);
    done = accepted = true;
  };

  while (!done) {
    CursorInfo ci;
    ReadAnyControl(&ci);
    // The repeated draw must come before any input is handled, because the cursor's place depends
    // on the width of s and has to match the first draw.
    if (cursorvis) drawCursor();
    const int sc = LastScan;
    // Cleared once read, so a key press is handled in one pass only.
    LastScan = 0;
    const char c = LastASCII;
    LastASCII = 0;
    // Cleared when a direction or button has acted, since an arrow key can arrive both as a
    // direction and as a scan code and would otherwise count twice.
    bool checkkey = true;

    const std::uint32_t now = Now();
    // A new direction acts at once. If it is first seen at tic 100 and held, it can repeat from
    // tic 118 and then every 9 tics.
    if (ci.dir != lastdir || (now - lastdirtime > kDirWait && now - lastdirmovetime > kDirRepeat)) {
      if (ci.dir != lastdir) lastdirtime = now;
      lastdirmovetime = now;
      lastdir = ci.dir;
      switch (ci.dir) {
        case dir_North:
        case dir_South:
          checkkey = false;
          if (cursor == s.size() && !roomForMore()) break;
          // Dialling past the end first adds a space, so north on an empty line gives A.
          if (cursor == s.size()) s.push_back(' ');
          s[cursor] = USL_DialLetter(s[cursor], ci.dir == dir_North ? 1 : -1);
          redraw = true;
          break;
        case dir_East:
          checkkey = false;
          if (cursor >= MaxString - 1) break;
          // Moving right at the end extends the text with a space, which lets words be separated
          // without a keyboard.
          if (cursor == s.size()) {
            if (!roomForMore()) break;
            s.push_back(' ');
            redraw = true;
          }
          ++cursor;
          cursormoved = true;
          break;
        case dir_West:
          checkkey = false;
          if (cursor == 0) break;
          // Moving left off a trailing space removes it: "AB " with the cursor at 2 becomes "AB"
          // with the cursor at 1.
          if (cursor + 1 == s.size() && s[cursor] == ' ') {
            s.pop_back();
            redraw = true;
          }
          --cursor;
          cursormoved = true;
          break;
        default:
          break;
      }
    }

    // The button timer starts in the future, so the difference is taken as signed.
    if (static_cast<std::int32_t>(now - lastbuttontime) > static_cast<std::int32_t>(kButtonWait) && !done) {
      if (ci.buttons[0]) {
        checkkey = false;
        accept();
      } else if (ci.buttons[1] && escok) {
        checkkey = false;
        done = true;
      } else if (ci.buttons[2]) {
        checkkey = false;
        // Restarting the timer makes a held button delete one character about every 18 tics
        // instead of one per pass.
        lastbuttontime = now;
        if (cursor) {
          s.erase(--cursor, 1);
          redraw = cursormoved = true;
        }
      }
    }

    if (checkkey && !done) {
      switch (sc) {
        case SDLK_RETURN:
          accept();
          break;
        case SDLK_ESCAPE:
          if (escok) done = true;
          break;
        case SDLK_BACKSPACE:
          if (cursor) {
            s.erase(--cursor, 1);
            redraw = cursormoved = true;
          }
          break;
        case SDLK_DELETE:
          if (cursor < s.size()) {
            s.erase(cursor, 1);
            redraw = true;
          }
          break;
        case SDLK_LEFT:
          if (cursor) --cursor, cursormoved = true;
          break;
        case SDLK_RIGHT:
          if (cursor < s.size()) ++cursor, cursormoved = true;
          break;
        case SDLK_HOME:
          cursor = 0;
          cursormoved = true;
          break;
        case SDLK_END:
          cursor = s.size();
          cursormoved = true;
          break;
        // Listed so that a character arriving with one of these keys is not inserted.
        case SDLK_UP:
        case SDLK_DOWN:
        case SDLK_INSERT:
        case SDLK_PAGEUP:
        case SDLK_PAGEDOWN:
        case SDLK_KP5:
          break;
        default:
          if (c >= ' ' && c < 127 && roomForMore()) {
            s.insert(cursor++, 1, c);
            redraw = true;
          }
          break;
      }
    }

    if (redraw) {
      LSWrite(x, y, olds.c_str());
      olds = s;
      // Called between the old and the new text, so whatever the callback draws lies beneath the
      // new text.
      if (update) update(0);
      LSWrite(x, y, s.c_str());
      redraw = false;
    }

    if (cursormoved) {
      cursorvis = false;
      // Setting the time 70 tics back exceeds the blink interval, so the cursor turns visible in
      // this same pass.
      lasttime = Now() - 70;
      cursormoved = false;
    }
    if (Now() - lasttime < kBlinkTics) {
      // Sleeps briefly so that waiting for the next blink does not spin the processor.
      DelayMilliseconds(5);
    } else {
      lasttime = Now();
      cursorvis = !cursorvis;
    }
    if (cursorvis) drawCursor();
    VH_UpdateScreen();
  }

  if (cursorvis) drawCursor();
  if (!accepted) LSWrite(x, y, olds.c_str());
  VH_UpdateScreen();
  IN_ClearKeysDown();
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  return accepted;
}
