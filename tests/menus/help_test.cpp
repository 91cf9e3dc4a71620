#include "menus/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/pictures.h"
#include "data/grfile.h"
#include "input/controls.h"
#include "input/in_input.h"
#include "menus/menu.h"
#include "menus/readcontrol.h"
#include "support/default_data.h"
#include "support/input_script.h"
#include "video/display.h"
#include "video/fonts.h"
#include "video/palette.h"
#include "video/primitives.h"

namespace {

// The default data set on a 320 x 200 screen (one pixel per design pixel), with font 0 and the
// menu font loaded and scripted input.
class HelpTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Open();
  }
  void TearDown() override {
    Close();
    InputTest::TearDown();
  }
  // The same at another screen size.
  void OpenAt(unsigned width, unsigned height) {
    Close();
    Open(width, height);
  }
  // A refusal goes through Quit, which shuts every subsystem down: the next case opens them again.
  void Reopen() {
    Close();
    IN_Startup();
    IN_SetMouseStateReader(script::ReadMouse);
    Open();
  }

  // The article in a block of exactly its size, so that a read past it is a sanitizer report.
  void Load(std::string_view article) {
    article_.assign(article.begin(), article.end());
    StartArticle(article_);
  }
  std::ptrdiff_t Position() const { return text - article_.data(); }
  std::ptrdiff_t Find(std::string_view what, std::size_t from = 0) const {
    return static_cast<std::ptrdiff_t>(std::string_view(article_.data(), article_.size()).find(what, from));
  }
  int WidthOf(const char* word) const {
    std::uint16_t w = 0, h = 0;
    VW_MeasurePropString(word, &w, &h);
    return w;
  }
  std::vector<Uint8> Screen() const {
    std::vector<Uint8> pixels;
    for (int y = 0; y < screenBuffer->h; ++y) {
      const auto* row = static_cast<const Uint8*>(screenBuffer->pixels) + y * screenBuffer->pitch;
      pixels.insert(pixels.end(), row, row + screenBuffer->w);
    }
    return pixels;
  }
  int CountColour(Uint8 colour) const {
    const auto pixels = Screen();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }

  std::vector<char> article_;

 private:
  void Open(unsigned width = 320, unsigned height = 200) {
    data_.emplace();
    screenWidth = width;
    screenHeight = height;
    screenBits = -1;
    VL_SetVGAPlaneMode();
    fontnumber = 0;
    fontcolor = 0;
    CA_CacheGrChunk(STARTFONT);
    CacheLump(MENUFONT_FIRST, MENUFONT_LAST);
  }
  void Close() {
    VL_Shutdown();
    screenfaded = false;
    data_.reset();
  }

  std::optional<DefaultDataSet> data_;
};

// A picture chunk of the default data that is loaded, with its size replaced for one test.
class PictureSize {
 public:
  PictureSize(int chunk, int width, int height) : entry_(pictable[chunk - STARTPICS]), saved_(entry_) {
    CA_CacheGrChunk(chunk);
    entry_.width = static_cast<std::int16_t>(width);
    entry_.height = static_cast<std::int16_t>(height);
  }
  ~PictureSize() { entry_ = saved_; }

 private:
  pictabletype& entry_;
  pictabletype saved_;
};

constexpr int kSomePicture = 85;

TEST_F(HelpTest, PicturesMakeTheWordsFlowAroundThem) {
  struct Case {
    int x, y, width, height;
    int firstRow, lastRow;
    bool lefthand;
    int margin;
  };
  const Case cases[] = {
      {200, 40, 120, 30, 2, 5, false, 192},    // 200 + 60 > 160: right-hand
      {16, 16, 64, 24, 0, 2, true, 88},        // left-hand: x + width + 8
      {100, 20, 120, 180, 0, 14, true, 224},   // x rounded down to 96; 96 + 60 <= 160; rows cut to the page
      {203, 150, 40, 50, 13, 14, false, 192},  // x rounded down to 200
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    PictureSize size(kSomePicture, c.width, c.height);
    const std::string article = "^P\n^G " + std::to_string(c.y) + "," + std::to_string(c.x) + "," +
                                std::to_string(kSomePicture) + "\n^E";
    Load(article);
    CacheLayoutGraphics();
    PageLayout(false);
    for (int row = 0; row < HELP_ROWS; ++row) {
      const bool covered = row >= c.firstRow && row <= c.lastRow;
      EXPECT_EQ(leftmargin[row], covered && c.lefthand ? c.margin : HELP_LEFTMARGIN) << row;
      EXPECT_EQ(rightmargin[row], covered && !c.lefthand ? c.margin : HELP_RIGHTMARGIN) << row;
    }
  }
}

TEST_F(HelpTest, ALeftHandPictureMovesThePenAndWrapsTheWordsBesideIt) {
  PictureSize size(kSomePicture, 64, 24);
  Load("^P\n^G 16,16,85\nword\n^E");
  CacheLayoutGraphics();
  PageLayout(false);
  // The word starts at the new margin of row 0; the pen is past it on the next row's start.
  EXPECT_EQ(rowon, 1);
  EXPECT_EQ(px, leftmargin[1]);
  EXPECT_EQ(leftmargin[1], 88);
}

TEST_F(HelpTest, TabsAndPenCommandsPlaceThePen) {
  struct Case {
    const char* article;
    int x, y, row;
  };
  const Case cases[] = {
      {"^P\n^L 16,300\n\t^E", 304, 16, 0},  // a tab at 300 goes to 304
      {"^P\n^L 36,8\n\t^E", 16, 36, 2},     // and at 8 to 16
      {"^P\n^L 56,100\n^>^E", 160, 56, 4},  // ^> goes to the centre line
      {"^P\n^L 0,20\n^E", 20, 16, 0},       // rows are kept to the page
      {"^P\n^L 999,20\n^E", 20, 156, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article);
    Load(c.article);
    CacheLayoutGraphics();
    PageLayout(false);
    EXPECT_EQ(px, c.x);
    EXPECT_EQ(py, c.y);
    EXPECT_EQ(rowon, c.row);
  }
}

TEST_F(HelpTest, WordsAdvanceByTheirWidthAndSevenPerSpace) {
  Load("^P\nab   cd\n^E");
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_EQ(rowon, 1);
  Load("^P\nab   cd ^E");  // a ^ inside a word is part of it: the space ends "cd"
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_EQ(px, HELP_LEFTMARGIN + WidthOf("ab") + 3 * HELP_SPACEWIDTH + WidthOf("cd") + HELP_SPACEWIDTH);
}

TEST_F(HelpTest, AWordThatDoesNotFitTheLastRowEndsThePage) {
  // Row 14 with the pen near the right margin: the red word does not fit and is dropped with the
  // rest of the page; the next page starts at the following ^P.
  Load("^P\n^L 156,290\n^CF5Overflowing and more words\nstill page one\n^P\n^CF5Two\n^E");
  CacheLayoutGraphics();
  ASSERT_EQ(numpages, 2);
  VL_ClearScreen(0);
  PageLayout(false);
  EXPECT_TRUE(layoutdone);
  EXPECT_EQ(Position(), Find("^P", 3));
  EXPECT_EQ(CountColour(0xF5), 0);
  PageLayout(false);
  EXPECT_EQ(pagenum, 2);
  EXPECT_GT(CountColour(0xF5), 0);
}

TEST_F(HelpTest, WordsWrapAtTheRightMargin) {
  const int width = WidthOf("wordy");
  // Each line holds as many "wordy " as fit between 16 and 304.
  int perLine = 0;
  for (int x = HELP_LEFTMARGIN; x + width <= HELP_RIGHTMARGIN; x += width + HELP_SPACEWIDTH) ++perLine;
  std::string article = "^P\n";
  for (int i = 0; i < perLine + 1; ++i) article += "wordy ";
  article += "^E";
  Load(article);
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_EQ(rowon, 1);
  EXPECT_EQ(px, HELP_LEFTMARGIN + width + HELP_SPACEWIDTH);
}

TEST_F(HelpTest, ColourCommandReadsTwoHexDigits) {
  struct Case {
    const char* command;
    int before, after;
    std::ptrdiff_t consumed;
  };
  const Case cases[] = {
      {"^C1F", 0, 31, 4},      {"^CZZ", 16, 0, 4},   {"^CZZ", 0x12, 0x20, 4}, {"^cb7", 0, 0xB7, 4},
      {"^Cz5", 0x12, 0x25, 4}, {"^C5z", 0, 0x50, 4}, {"^C1", 0, 0x10, 3},     {"^C", 3, 0x30, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Load(c.command);
    fontcolor = static_cast<std::uint8_t>(c.before);
    HandleCommand();
    EXPECT_EQ(fontcolor, c.after);
    EXPECT_EQ(Position(), c.consumed);
  }
}

TEST_F(HelpTest, NumbersSkipWhatIsNoDigitAndStopAtTheEnd) {
  Load(" 12,x34\n56");
  EXPECT_EQ(ParseNumber(), 12);
  EXPECT_EQ(ParseNumber(), 34);
  EXPECT_EQ(ParseNumber(), 56);
  EXPECT_EQ(ParseNumber(), 0);
  EXPECT_EQ(Position(), static_cast<std::ptrdiff_t>(article_.size()));
  Load("123456789012345678901234567890");
  EXPECT_EQ(ParseNumber(), 32767);
  Load("no line end");
  RipToEOL();
  EXPECT_EQ(Position(), 11);
}

TEST_F(HelpTest, TheThreeRefusals) {
  const std::string fineWord(HELP_WORDLIMIT - 1, 'w');
  Load("^P\n" + fineWord + "\n^E");
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_TRUE(layoutdone);
  Load(std::string("^P\n") + std::string(HELP_SCANLIMIT - 10, ' ') + "^E");
  CacheLayoutGraphics();
  EXPECT_EQ(numpages, 1);

  struct Case {
    std::string article;
    bool laidOut;  // refused by the layout, not by the scan
    const char* message;
  };
  const char* noEnd = "CacheLayoutGraphics: No ^E to terminate file!";
  const Case cases[] = {
      {"^P\n" + std::string(HELP_WORDLIMIT, 'w') + "\n^E", true, "PageLayout: Word limit exceeded"},
      {"  \n\x90 text ^P\n^E", true, "PageLayout: Text not headed with ^P"},
      {"^P\nno end", false, noEnd},
      {"^P\nends in a caret ^", false, noEnd},
      {"^P\n" + std::string(HELP_SCANLIMIT, ' ') + "^E", false, noEnd},
      {"^P\n^G 20,20,", false, noEnd},  // arguments that run off the end
      {"", false, noEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article.substr(0, 24));
    Load(c.article);
    if (c.laidOut) {
      CacheLayoutGraphics();
      EXPECT_QUITS_WITH(PageLayout(false), 1, c.message);
    } else {
      EXPECT_QUITS_WITH(CacheLayoutGraphics(), 1, c.message);
    }
    Reopen();
  }
}

// The log the skipped pictures were written to, read and removed.
std::string TakeLog() {
  std::ifstream in("log.txt");
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::filesystem::remove("log.txt");
  return text.str();
}

TEST_F(HelpTest, PicturesTheArticleCannotShowAreLoggedAndSkipped) {
  ScratchDir logs;  // log.txt goes to the current folder
  struct Case {
    const char* article;
    const char* message;
  };
  const Case cases[] = {
      {"^P\n^G 20,20,2\nafter ^E", "PageLayout: Picture 2 is out of range (3 to 269)!"},
      {"^P\n^G 20,20,270\nafter ^E", "PageLayout: Picture 270 is out of range (3 to 269)!"},
      {"^P\n^T 20,20,999,5\nafter ^E", "PageLayout: Picture 999 is out of range (3 to 269)!"},
      {"^P\n^G 20,20,x0\nafter ^E", "PageLayout: Picture 0 is out of range (3 to 269)!"},
      {"^P\n^G 150,20,71\nafter ^E", "PageLayout: Picture 71 (320 x 200) does not fit the screen at (16, 150)!"},
      {"^P\n^T 0,8,71,1\nafter ^E", "PageLayout: Picture 71 (320 x 200) does not fit the screen at (8, 0)!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.article);
    Load(c.article);
    CacheLayoutGraphics();
    PageLayout(false);
    // The page goes on past the picture: the word after it is laid out from the left margin.
    EXPECT_EQ(leftmargin[0], HELP_LEFTMARGIN);
    EXPECT_GT(px, HELP_LEFTMARGIN);
    EXPECT_NE(TakeLog().find(c.message), std::string::npos);
  }
  // A picture the graphics file does not have.
  CA_UnCacheGrChunk(kSomePicture);
  grstarts[kSomePicture] = -1;
  Load("^P\n^G 20,20,85\n^E");
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_NE(TakeLog().find("PageLayout: Picture 85 is not in the graphics file!"), std::string::npos);
}

TEST_F(HelpTest, APictureFitsBelowTheLayoutOnATallerScreen) {
  ScratchDir logs;
  // 640 x 480 is 320 x 240 design pixels: the whole screen picture fits 30 rows down.
  OpenAt(640, 480);
  Load("^P\n^G 30,0,71\n^E");
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_EQ(TakeLog(), "");
  OpenAt(640, 400);
  Load("^P\n^G 30,0,71\n^E");
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_NE(TakeLog().find("does not fit the screen at (0, 30)"), std::string::npos);
}

TEST_F(HelpTest, MalformedArticlesStayInsideTheirBytes) {
  // Each lays out its one page without reading past the article (the sanitizer build checks it).
  const char* cases[] = {
      "^P\nwords ^",                                  // a caret as the last byte ends the page
      "^P\n^B 20,20,5000,5000",                       // a bar past the screen is cut to it
      "^P\n^B 20",                                    // bar numbers that run off the end
      "^P\n^C",                                       // colour digits past the end
      "^P\n^L 20",                                    // position past the end
      "^P\n^; comment",                               // comment to the end
      "^P\nword",                                     // a word at the very end
      "^P\n^Xtext ^^^",                               // letters that are no commands
      "^P\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nwords",  // a full page with no ^P after it
  };
  for (const char* article : cases) {
    SCOPED_TRACE(article);
    Load(article);
    pagenum = 0;
    numpages = 1;
    PageLayout(false);
    EXPECT_TRUE(layoutdone);
    EXPECT_LE(Position(), static_cast<std::ptrdiff_t>(article_.size()));
  }
}

TEST_F(HelpTest, CrossingMarginsEndThePageInsteadOfLooping) {
  // A left-hand picture wider than the room the right-hand one leaves: no word fits rows 0 to 14.
  PictureSize left(kSomePicture, 150, 200);
  PictureSize right(86, 60, 200);
  Load("^P\n^G 0,0,85\n^G 0,248,86\nword word\n^P\nnext\n^E");
  CacheLayoutGraphics();
  PageLayout(false);
  EXPECT_TRUE(layoutdone);
  EXPECT_EQ(Position(), Find("^P\nnext"));
}

TEST_F(HelpTest, BackPageFindsTheStartOfThePage) {
  Load("  ^P\none\n^p\ntwo\n^P\nthree\n^E");
  CacheLayoutGraphics();
  EXPECT_EQ(numpages, 3);
  PageLayout(false);
  PageLayout(false);
  EXPECT_EQ(Position(), Find("^P\nthree"));
  BackPage();
  EXPECT_EQ(Position(), Find("^p\ntwo"));
  EXPECT_EQ(pagenum, 1);
  BackPage();
  EXPECT_EQ(Position(), Find("^P\none"));
  BackPage();  // nothing before the first page: the read position stays at the start
  EXPECT_EQ(Position(), 0);
  PageLayout(false);  // the leading spaces are skipped again
  EXPECT_EQ(Position(), Find("^p\ntwo"));
}

TEST_F(HelpTest, CachingCountsPagesAndLoadsThePictures) {
  CA_UnCacheGrChunk(86);
  CA_UnCacheGrChunk(H_BACKGROUND);
  Load("^P\n^G 20,20,86\n^p\n^T 20,40,1000,5\n^P\n^E^P\n");
  CacheLayoutGraphics();
  EXPECT_EQ(numpages, 3);
  EXPECT_EQ(pagenum, 0);
  EXPECT_EQ(Position(), 0);
  EXPECT_NE(grsegs[86], nullptr);
  EXPECT_NE(grsegs[H_BACKGROUND], nullptr);
}

TEST_F(HelpTest, PageNumbersAreWrittenWithTheMenuFont) {
  Load("^P\none\n^P\ntwo\n^P\nthree\n^E");
  CacheLayoutGraphics();
  PageLayout(true);
  const auto numbered = Screen();
  BackPage();
  PageLayout(false);
  LSWrite(154, 2, "1");
  LSWrite(190, 2, "3");
  EXPECT_EQ(Screen(), numbered);
}

TEST_F(HelpTest, TimedPictureShowsThePageThenWaits) {
  PictureSize size(kSomePicture, 16, 16);
  Load("^P\n^T 40,40,85,35\n^E");
  CacheLayoutGraphics();
  const std::uint32_t start = GetTimeCount();
  PageLayout(false);
  EXPECT_GE(GetTimeCount() - start, 35u);
  EXPECT_EQ(picdelay, 35);
  EXPECT_EQ(picx, 40);
}

// --- the reader ---

class HelpReaderTest : public HelpTest {
 protected:
  // Reads the article with these key taps and Escape, all in milliseconds from now; returns the
  // virtual time the reader took, in tics.
  std::uint32_t Read(std::string_view article, std::uint32_t escapeMs, const std::vector<SDLKey>& taps = {},
                     std::uint32_t tapEveryMs = 100) {
    const std::uint32_t now = GetMilliseconds();
    std::uint32_t at = now;
    for (SDLKey key : taps) script::TapAt(at += tapEveryMs, key);
    script::TapAt(now + escapeMs, SDLK_ESCAPE);
    article_.assign(article.begin(), article.end());
    const std::uint32_t start = GetTimeCount();
    ShowArticle(article_);
    return GetTimeCount() - start;
  }
  // How long the reader takes to show the first page and fade in, in tics.
  std::uint32_t FirstPageTics() { return Read(kThreePages, 0); }

  static constexpr char kThreePages[] = "^P\nOne\n^P\nTwo\n^P\nThree\n^E";
};

TEST_F(HelpReaderTest, KeysPageForwardAndBack) {
  struct Case {
    std::vector<SDLKey> taps;
    int page;
  };
  const Case cases[] = {
      {{}, 1},
      {{SDLK_PAGEDOWN}, 2},
      {{SDLK_PAGEDOWN, SDLK_RETURN, SDLK_DOWN}, 3},  // forward on the last page stays there
      {{SDLK_RIGHT, SDLK_RIGHT, SDLK_PAGEUP}, 2},
      {{SDLK_PAGEDOWN, SDLK_UP, SDLK_LEFT}, 1},  // back on the first page stays there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // The first tap comes after the fade-in, each in a loop round of its own.
    Read(kThreePages, 100 * static_cast<std::uint32_t>(c.taps.size() + 2), c.taps, 100);
    EXPECT_EQ(pagenum, c.page);
  }
}

TEST_F(HelpReaderTest, HeldDirectionsWaitTwentyTicsEvenWhereTheyCannotPage) {
  const std::uint32_t firstPage = FirstPageTics();
  // Holding Up on the first page pages nowhere but waits 20 tics before Escape is seen.
  script::KeyAt(GetMilliseconds(), SDLK_UP, true);
  EXPECT_GE(Read(kThreePages, 0), firstPage + 20);
  EXPECT_EQ(pagenum, 1);
  // Holding Down on the last page likewise.
  script::KeyAt(GetMilliseconds(), SDLK_DOWN, true);
  EXPECT_GE(Read("^P\nOnly\n^E", 0), firstPage + 20);
  EXPECT_EQ(pagenum, 1);
  // Without a direction Escape ends the reader at its first look at the controls.
  EXPECT_LE(Read(kThreePages, 0), firstPage);
}

TEST_F(HelpReaderTest, HeldDirectionRepeatsEveryTwentyTics) {
  std::string article;
  for (int page = 0; page < 10; ++page) article += "^P\npage\n";
  article += "^E";
  const std::uint32_t firstPage = FirstPageTics();
  script::KeyAt(GetMilliseconds(), SDLK_DOWN, true);
  // Pages 2, 3 and 4 come 20, 40 and 60 tics after the first; Escape 5 tics later.
  Read(article, (firstPage + 65) * 1000 / 70);
  EXPECT_EQ(pagenum, 4);
}

TEST_F(HelpReaderTest, TheLeavingButtonAndTheFirstButtonPage) {
  script::KeyAt(100, SDLK_LCTRL, true);  // button 0: next page
  script::KeyAt(110, SDLK_LCTRL, false);
  script::KeyAt(300, SDLK_LALT, true);  // button 1 leaves
  article_.assign(kThreePages, kThreePages + sizeof kThreePages - 1);
  fontnumber = 1;
  ShowArticle(article_);
  EXPECT_EQ(pagenum, 2);
  EXPECT_EQ(fontnumber, 1);  // restored
}

TEST_F(HelpReaderTest, MouseButtonsWhenTheInputIsGrabbed) {
  GrabInput();
  script::mouseButtons = 4;  // SDL's right button: button 1
  article_.assign(kThreePages, kThreePages + sizeof kThreePages - 1);
  ShowArticle(article_);
  EXPECT_EQ(pagenum, 1);
}

TEST_F(HelpReaderTest, HelpScreensShowsTheDefaultArticleAndFadesOut) {
  script::TapAt(200, SDLK_PAGEDOWN);
  script::TapAt(400, SDLK_ESCAPE);
  HelpScreens();
  EXPECT_EQ(pagenum, 2);
  EXPECT_TRUE(screenfaded);
  EXPECT_EQ(grsegs[README_LUMP_START], nullptr);
  EXPECT_EQ(grsegs[MENUFONT_FIRST], nullptr);
}

// --- the game's own article ---

// The article with the last word of every page in colour F5, which no frame picture uses: a page
// shows its last word only when the layout dropped nothing of it.
std::string MarkLastWords(const std::string& article) {
  std::string marked = article;
  std::size_t end = marked.find("^E");
  for (;;) {
    const std::size_t start = marked.rfind("^P", end == 0 ? 0 : end - 1);
    if (start == std::string::npos) break;
    const std::size_t last = marked.find_last_not_of(" \n", end - 1);
    const std::size_t word = marked.find_last_of(" \n", last) + 1;
    // After any colour command that starts the word, which would undo the mark.
    std::size_t at = word;
    while (marked.compare(at, 2, "^C") == 0) at += 4;
    marked.insert(at, "^CF5");
    if (start == 0) break;
    end = start;
  }
  return marked;
}

TEST_F(HelpTest, TheDefaultArticleLaysOutEveryPageWhole) {
  CA_CacheGrChunk(README_LUMP_START);
  ASSERT_NE(grsegs[README_LUMP_START], nullptr);
  const std::string generated = content::HelpArticle();
  const std::string_view packed(reinterpret_cast<const char*>(grsegs[README_LUMP_START]),
                                static_cast<std::size_t>(grsegsizes[README_LUMP_START]));
  EXPECT_EQ(packed, generated);
  int pages = 0;
  for (std::size_t at = generated.find("^P"); at != std::string::npos; at = generated.find("^P", at + 1))
    ++pages;
  EXPECT_GE(pages, 3);

  // A caret inside a word would be printed as part of it: every command follows a space, a line
  // break or another command.
  for (std::size_t at = generated.find('^', 1); at != std::string::npos; at = generated.find('^', at + 1)) {
    const bool afterSpace = generated[at - 1] == ' ' || generated[at - 1] == '\n';
    const bool afterCommand = (at >= 2 && generated.compare(at - 2, 2, "^>") == 0) ||
                              (at >= 4 && generated.compare(at - 4, 2, "^C") == 0);
    EXPECT_TRUE(afterSpace || afterCommand) << generated.substr(at - std::min<std::size_t>(at, 12), 16);
  }

  Load(MarkLastWords(generated));
  CacheLayoutGraphics();
  EXPECT_EQ(numpages, pages);
  for (int page = 1; page <= numpages; ++page) {
    SCOPED_TRACE(page);
    PageLayout(true);
    EXPECT_EQ(pagenum, page);
    EXPECT_GT(CountColour(0xF5), 0);
    for (int row = 0; row < HELP_ROWS; ++row) EXPECT_LT(leftmargin[row], rightmargin[row]);
  }
  EXPECT_EQ(Position(), Find("^E"));
}

}  // namespace
