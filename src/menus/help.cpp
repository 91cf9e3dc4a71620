/*
 * Turns a marked-up article into framed pages and lets the reader move among them. One read
 * position, text, drives the work: CacheLayoutGraphics scans ahead to count pages and load
 * pictures and then puts it back, and PageLayout consumes one page, passing its pieces to
 * HandleCommand, HandleWord or HandleCtrls. These share the pen (px, py), the current row and the
 * row margins. A page normally ends on the caret of the next ^P or ^E, so paging forward is just
 * another PageLayout, while BackPage walks the same position backwards.
 */
#include "menus/help.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "data/grfile.h"
#include "menus/menu.h"
#include "menus/readcontrol.h"
#include "shell/quit.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/gamepal.h"
#include "video/palette.h"
#include "video/pictures.h"
#include "video/primitives.h"

const char* text;
int pagenum, numpages;
// One margin pair for each row, reset by PageLayout. PicCommand moves them beside a picture;
// NewLine starts at the left one and HandleWord wraps at the right one, which makes text flow
// around pictures.
std::array<int, HELP_ROWS> leftmargin, rightmargin;
int rowon;
int picx, picy, picnum, picdelay;
bool layoutdone;

namespace {

constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 200;
constexpr int kNumberLimit = 32767;  // larger numbers in the article read as this
constexpr int kEnd = -1;             // what Peek returns past the article's last byte
constexpr int kLastPicture = 269;

const char* articleStart;
const char* articleEnd;

// The byte `ahead` places after the read position, or kEnd past the article.
int Peek(std::ptrdiff_t ahead = 0) {
  if (ahead >= articleEnd - text) return kEnd;
  // Through unsigned char a byte of 0x80 or more stays positive, so it cannot be taken for kEnd
  // and is a valid argument for isdigit and toupper.
  return static_cast<unsigned char>(text[ahead]);
}

void Advance(std::ptrdiff_t count = 1) { text += std::min(count, articleEnd - text); }

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int Upper(int c) { return c == kEnd ? kEnd : std::toupper(c); }

bool OnCommand(int letter) { return Peek() == '^' && Upper(Peek(1)) == letter; }

// Row of a design y, kept to the page's rows.
int RowOf(int y) { return std::clamp((y - HELP_TOPMARGIN) / HELP_ROWHEIGHT, 0, HELP_ROWS - 1); }

// Whether the article's picture can be shown: inside the picture chunks, in the graphics file and
// fitting the screen (as large as it really is, in design units) at (x, y). One that cannot is
// written to the log, naming the step `who`, and skipped.
bool PictureShows(const char* who, int chunk, int x, int y) {
  // Inside this function the buffer hides the global read position of the same name.
  char text[160];
  if (chunk < STARTPICS || chunk > kLastPicture) {
    std::snprintf(text, sizeof text, "Picture %i is out of range (%i to %i)!", chunk, STARTPICS, kLastPicture);
    writeLog(who, text);
    return false;
  }
  CA_CacheGrChunk(chunk);
  if (!grsegs[chunk]) {
    std::snprintf(text, sizeof text, "Picture %i is not in the graphics file!", chunk);
    writeLog(who, text);
    return false;
  }
  const int width = pictable[chunk - STARTPICS].width;
  const int height = pictable[chunk - STARTPICS].height;
  const int scale = static_cast<int>(std::max(1u, scaleFactor));
  const int screenW = static_cast<int>(screenWidth) / scale;
  const int screenH = static_cast<int>(screenHeight) / scale;
  if (width <= 0 || height <= 0 || x + width > screenW || y + height > screenH) {
    std::snprintf(text, sizeof text, "Picture %i (%i x %i) does not fit the screen at (%i, %i)!", chunk, width,
                  height, x, y);
    writeLog(who, text);
    return false;
  }
  return true;
}

void DrawFrame() {
  VWB_DrawPic(0, 0, H_BACKGROUND);
  VWB_DrawPic(0, 0, H_TOP);
  VWB_DrawPic(0, 12, H_LEFT);
  VWB_DrawPic(308, 12, H_RIGHT);
  VWB_DrawPic(0, 188, H_BOTTOM);
}

// The bar command's rectangle, cut to the screen.
void DrawBar(int y, int x, int width, int height) {
  width = std::min(width, kDesignWidth - x);
  height = std::min(height, kDesignHeight - y);
  if (width > 0 && height > 0) VWB_Bar(x, y, width, height, HELP_BACKCOLOR);
}

// ^C: two hexadecimal digits directly after the letter.
void SetColour() {
  const int high = HexValue(Peek());
  const int low = HexValue(Peek(1));
  // "4F" gives 4 * 16 + 15 = 79. An unreadable first digit lets the low half of the current colour
  // move up instead, an unreadable second one counts as 0, and both characters are consumed either
  // way.
  int colour = ((high >= 0 ? high : fontcolor) * 16) & 0xFF;
  if (low >= 0) colour += low;
  fontcolor = static_cast<std::uint8_t>(colour);
  Advance(2);
}

void PicCommand() {
  ParsePicCommand();
  picx &= ~7;
  if (!PictureShows("PageLayout", picnum, picx, picy)) return;
  const int width = pictable[picnum - STARTPICS].width;
  const int height = pictable[picnum - STARTPICS].height;
  VWB_DrawPic(picx, picy, picnum);
  // The picture's centre decides which side loses room. At x = 16, y = 40 and size 64 x 50, the
  // centre 48 is left of 160, so rows 2 to 7 get the left margin 16 + 64 + 8 = 88.
  const bool lefthand = picx + width / 2 <= HELP_MIDDLE;
  const int first = RowOf(picy);
  const int last = RowOf(picy + height);
  for (int row = first; row <= last; ++row) {
    if (lefthand)
      leftmargin[row] = picx + width + 8;
    else
      rightmargin[row] = picx - 8;
  }
  if (px < leftmargin[rowon]) px = leftmargin[rowon];
}

}  // namespace

void StartArticle(std::span<const char> article) {
  articleStart = article.data();
  articleEnd = article.data() + article.size();
  text = articleStart;
}

void RipToEOL() {
  while (Peek() != kEnd && Peek() != '\n') Advance();
  Advance();
}

// Anything that is not a digit is skipped as a separator, a minus sign included, so the result is
// never negative; at the article's end it is 0.
int ParseNumber() {
  while (Peek() != kEnd && !std::isdigit(Peek())) Advance();
  int value = 0;
  while (Peek() != kEnd && std::isdigit(Peek())) {
    // Capping at each digit keeps value * 10 + 9 at 327679 at most, so a long run of digits cannot
    // overflow int.
    value = std::min(value * 10 + (Peek() - '0'), kNumberLimit);
    Advance();
  }
  return value;
}

void ParsePicCommand() {
  picy = ParseNumber();
  picx = ParseNumber();
  picnum = ParseNumber();
  RipToEOL();
}

void ParseTimedCommand() {
  picy = ParseNumber();
  picx = ParseNumber();
  picnum = ParseNumber();
  picdelay = ParseNumber();
  RipToEOL();
}

void TimedPicCommand() {
  ParseTimedCommand();
  picx &= ~7;
  if (!PictureShows("PageLayout", picnum, picx, picy)) return;
  // Shows what is laid out so far before the wait; the picture itself appears at the next update.
  // Unlike PicCommand, this leaves the margins alone.
  VH_UpdateScreen();
  Delay(picdelay);
  VWB_DrawPic(picx, picy, picnum);
}

void NewLine() {
  if (rowon == HELP_ROWS - 1) {
    // The page is full: what is left of it is not shown, and the next page starts at its ^P.
    layoutdone = true;
    while (Peek() != kEnd && !OnCommand('E') && !OnCommand('P')) Advance();
    return;
  }
  ++rowon;
  px = leftmargin[rowon];
  py += HELP_ROWHEIGHT;
}

void HandleCommand() {
  Advance();  // the ^
  const int letter = Upper(Peek());
  switch (letter) {
    case kEnd:
      layoutdone = true;
      break;
    case 'P':
    case 'E':
      // Stays on the command, where the next page or the end of the article begins.
      layoutdone = true;
      text -= 1;
      break;
    case 'B': {
      Advance();
      const int y = ParseNumber();
      const int x = ParseNumber();
      const int width = ParseNumber();
      const int height = ParseNumber();
      DrawBar(y, x, width, height);
      RipToEOL();
      break;
    }
    // ^C and ^> do not skip the rest of their line, so text may follow them directly; ^B, ^L, ^T
    // and ^G take the whole line.
    case 'C':
      Advance();
      SetColour();
      break;
    case '>':
      Advance();
      px = HELP_MIDDLE;
      break;
    case 'L': {
      Advance();
      const int y = ParseNumber();
      const int x = ParseNumber();
      rowon = RowOf(y);
      px = x;
      py = HELP_TOPMARGIN + HELP_ROWHEIGHT * rowon;
      RipToEOL();
      break;
    }
    case 'T':
      Advance();
      TimedPicCommand();
      break;
    case 'G':
      Advance();
      PicCommand();
      break;
    case ';':
      RipToEOL();
      break;
    default:
      // Not a command: the character is laid out as text.
      break;
  }
}

void HandleWord() {
  char word[HELP_WORDLIMIT];
  int length = 0;
  // A caret inside a word does not end it, so a command is recognised only where a word could
  // start.
  while (Peek() > ' ' && Peek() < 0x80) {
    if (length == HELP_WORDLIMIT - 1) Quit("PageLayout: Word limit exceeded");
    word[length++] = static_cast<char>(Peek());
    Advance();
  }
  word[length] = '\0';
  std::uint16_t width = 0, height = 0;
  VW_MeasurePropString(word, &width, &height);
  // Each row has its own right margin, so a word may move down several rows until it fits beside
  // or below a picture. The search ends at the last row, where NewLine sets layoutdone and has
  // already moved the read position on, so the word is dropped.
  while (px + width > rightmargin[rowon]) {
    NewLine();
    if (layoutdone) return;
  }
  VWB_DrawPropString(word);
  while (Peek() == ' ') {
    px += HELP_SPACEWIDTH;
    Advance();
  }
}

void HandleCtrls() {
  const int c = Peek();
  Advance();
  if (c == '\n') NewLine();
}

void PageLayout(bool shownumber) {
  const std::uint8_t oldcolour = fontcolor;
  fontcolor = 0;
  DrawFrame();
  leftmargin.fill(HELP_LEFTMARGIN);
  rightmargin.fill(HELP_RIGHTMARGIN);
  px = HELP_LEFTMARGIN;
  py = HELP_TOPMARGIN;
  rowon = 0;
  layoutdone = false;

  while (Peek() != kEnd && (Peek() < '!' || Peek() >= 0x80)) Advance();
  if (!OnCommand('P')) Quit("PageLayout: Text not headed with ^P");
  RipToEOL();

  while (!layoutdone) {
    const int c = Peek();
    if (c == kEnd)
      layoutdone = true;
    else if (c == '^')
      HandleCommand();
    else if (c == '\t') {
      // Goes to the next multiple of 8 and moves at least one pixel: 20 becomes 24, and 24 becomes
      // 32.
      px = (px + 8) & ~7;
      Advance();
    } else if (c >= '!' && c <= 0x7F)
      HandleWord();
    else
      HandleCtrls();
  }

  // Counted after the layout, so pagenum names the page on screen while the read position already
  // stands behind it.
  ++pagenum;
  if (shownumber) {
    char number[12];
    std::snprintf(number, sizeof number, "%d", pagenum);
    LSWrite(154, 2, number);
    std::snprintf(number, sizeof number, "%d", numpages);
    LSWrite(190, 2, number);
  }
  fontcolor = oldcolour;
}

void BackPage() {
  --pagenum;
  while (text > articleStart) {
    --text;
    if (OnCommand('P')) return;
  }
}

void CacheLayoutGraphics() {
  const char* const start = text;
  pagenum = 0;
  numpages = 0;
  for (;;) {
    if (Peek() == kEnd || text - start >= HELP_SCANLIMIT)
      Quit("CacheLayoutGraphics: No ^E to terminate file!");
    if (Peek() != '^') {
      Advance();
      continue;
    }
    const int letter = Upper(Peek(1));
    if (letter == 'E') break;
    // For other letters only the caret is passed, so in ^^P the second caret still starts a
    // command and the page is counted.
    Advance(letter == 'P' || letter == 'G' || letter == 'T' ? 2 : 1);
    if (letter == 'P') ++numpages;
    if (letter == 'G' || letter == 'T') {
      if (letter == 'G')
        ParsePicCommand();
      else
        ParseTimedCommand();
      // Only pictures that can be shown are loaded; the layout refuses the others where they are drawn.
      if (picnum >= STARTPICS && picnum <= kLastPicture) CA_CacheGrChunk(picnum);
    }
  }
  for (const int chunk : {H_BACKGROUND, H_TOP, H_LEFT, H_RIGHT, H_BOTTOM}) CA_CacheGrChunk(chunk);
  text = start;
}

void ShowArticle(std::span<const char> article) {
  StartArticle(article);
  const int oldfont = fontnumber;
  fontnumber = 0;
  CA_CacheGrChunk(STARTFONT);
  VWB_Bar(0, 0, kDesignWidth, kDesignHeight, HELP_BACKCOLOR);
  CacheLayoutGraphics();

  bool newpage = true;
  bool firstpage = true;
  CursorInfo ci{};
  do {
    if (newpage) {
      newpage = false;
      PageLayout(true);
      VH_UpdateScreen();
      if (firstpage) {
        VL_FadeIn(0, 255, gamepal.data(), 10);
        firstpage = false;
      }
    }
    DelayMilliseconds(5);
    // Cleared on each pass, so the switch below acts only on a key that arrives during this one.
    LastScan = 0;
    ReadAnyControl(&ci);

    Direction dir = ci.dir;
    if (dir != dir_North && dir != dir_South && ci.buttons[0]) dir = dir_South;
    switch (LastScan) {
      case SDLK_RETURN:
      case SDLK_DOWN:
      case SDLK_RIGHT:
      case SDLK_PAGEDOWN:
        dir = dir_South;
        break;
      case SDLK_UP:
      case SDLK_LEFT:
      case SDLK_PAGEUP:
        dir = dir_North;
        break;
      default:
        break;
    }

    if (dir == dir_North || dir == dir_West) {
      if (pagenum > 1) {
        // The read position is at the end of this page, so the first call returns to its ^P and
        // the second to the one before. From page 3, pagenum goes down to 1 and PageLayout raises
        // it to 2.
        BackPage();
        BackPage();
        newpage = true;
      }
      TicDelay(20);
    } else if (dir == dir_South || dir == dir_East) {
      if (pagenum < numpages) newpage = true;
      TicDelay(20);
    }
  } while (LastScan != SDLK_ESCAPE && !Keyboard[SDLK_ESCAPE] && !ci.buttons[1]);

  IN_ClearKeysDown();
  fontnumber = oldfont;
}

void HelpScreens() {
  CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  CA_CacheGrChunk(README_LUMP_START);
  const auto* article = reinterpret_cast<const char*>(grsegs[README_LUMP_START]);
  const std::size_t size = article ? static_cast<std::size_t>(grsegsizes[README_LUMP_START]) : 0;
  // The span only points into the chunk, so the chunk must stay loaded until the reader returns. A
  // null chunk gives an empty article, which CacheLayoutGraphics refuses through Quit.
  ShowArticle({article, size});
  CA_UnCacheGrChunk(README_LUMP_START);
  VL_FadeOut(0, 255, 0, 0, 0, 30);
  UnCacheLump(MENUFONT_FIRST, MENUFONT_LAST);
}
