#include "content/pictures.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "content/manifest.h"
#include "content/pixel_font.h"
#include "data/fontform.h"

namespace {

using namespace content;

const std::map<int, Indexed>& Pictures() {
  static const std::map<int, Indexed> pictures = BuildPictures();
  return pictures;
}

int Transparent(const Indexed& picture) {
  int n = 0;
  for (const uint8_t p : picture.pixels) n += p == kPalTransparent;
  return n;
}

TEST(Pictures, EveryPictureNumberHasAPictureTheScreensCanDraw) {
  for (int chunk = kFirstPicture; chunk <= kLastPicture; ++chunk) {
    ASSERT_TRUE(Pictures().count(chunk)) << chunk;
    const Indexed& p = Pictures().at(chunk);
    EXPECT_GT(p.width, 0) << chunk;
    EXPECT_EQ(p.width % 4, 0) << chunk << ": planar pictures need a width that is a multiple of 4";
    EXPECT_LE(p.width, 320) << chunk;
    EXPECT_LE(p.height, 200) << chunk;
    if (const auto size = FixedPictureSize(chunk)) {
      EXPECT_EQ(std::make_pair(p.width, p.height), *size) << chunk;
    }
    // Every picture with a role shows something; the blank digits are blank by design.
    if (!ChunkRole(chunk).empty() && chunk != kPicBigBlank && chunk != kPicSmallBlank) {
      EXPECT_LT(Transparent(p), p.width * p.height) << chunk << " " << ChunkRole(chunk);
    }
  }
  for (const int full : {kPicTitle, kPicCreditsBackground, kPicMenuBackground, kPicStatusBar}) {
    EXPECT_EQ(Transparent(Pictures().at(full)), 0) << full;
  }
}

TEST(Pictures, StatusBarPiecesFitTheirPlaces) {
  struct Case {
    int first, last, width, height;
  };
  // Digits advance 14 and 4 on the bar, the face fills its 32-wide well above the lives digit.
  const Case cases[] = {{kPicBigBlank, kPicBigPercent, 12, 16},
                        {kPicSmallBlank, kPicSmallBlank + 10, 4, 6},
                        {kPicPanelDigitUnlit2, kPicPanelDigitUnlit2 + 5, 4, 6},
                        {kPicFace, kPicFacePain + 4, 32, 24},
                        {kPicKeyYellow, kPicKeyYellow + 2, 8, 5},
                        {kPicStatsDigit0, kPicStatsDigit0 + 9, 12, 12}};
  for (const Case& c : cases) {
    for (int p = c.first; p <= c.last; ++p) {
      EXPECT_EQ(Pictures().at(p).width, c.width) << p;
      EXPECT_EQ(Pictures().at(p).height, c.height) << p;
    }
  }
  // Faces: each band, glance and mood looks different.
  std::set<std::vector<uint8_t>> faces;
  for (int p = kPicFace; p <= kPicFacePain + 4; ++p) faces.insert(Pictures().at(p).pixels);
  EXPECT_EQ(faces.size(), size_t(kPicFacePain + 5 - kPicFace));
  // The lit weapon-panel digits are the small digits; the unlit ones differ from them.
  for (int d = 2; d <= 7; ++d) {
    EXPECT_NE(Pictures().at(kPicPanelDigitUnlit2 + d - 2).pixels, Pictures().at(kPicSmallDigit0 + d).pixels);
  }
}

TEST(Pictures, MenuGlyphsSitOnOneBaselineWhereverTheWriterLowersThem) {
  const auto height = [](char c) { return Pictures().at(kPicMenuGlyph + c - 33).height; };
  EXPECT_EQ(height('A'), 9);
  EXPECT_EQ(height('+'), 7);
  EXPECT_EQ(height('-'), 7);
  EXPECT_EQ(height('.'), 5);
  EXPECT_EQ(height('_'), 5);
  EXPECT_EQ(height(','), 5);
  // The apostrophe and the comma share one picture (the end texts swap them).
  EXPECT_EQ(Pictures().at(kPicMenuGlyph + '\'' - 33).pixels, Pictures().at(kPicMenuGlyph + ',' - 33).pixels);
  for (int p = kPicMenuGlyph; p <= kPicMenuGlyphBar; ++p) EXPECT_EQ(Pictures().at(p).width, 8) << p;
}

TEST(Pictures, FontsCoverPrintableAsciiAndPackAsFontChunks) {
  for (const int font : {0, 1}) {
    const std::string text = FontText(font);
    const Bytes chunk = FontTextToChunk(text, "font");
    ASSERT_GE(chunk.size(), 770u);
    const int height = chunk[0] | (chunk[1] << 8);
    EXPECT_EQ(height, font == 0 ? 8 : 10);
    for (int code = 32; code < 127; ++code)
      EXPECT_GT(chunk[514 + code], 0) << "font " << font << " code " << code;
    EXPECT_EQ(chunk[514 + 10], 0);
    const auto back = FontChunkToText(chunk);
    ASSERT_TRUE(back);
    EXPECT_EQ(FontTextToChunk(*back, "font"), chunk) << "the text form round-trips";
  }
}

TEST(Pictures, TileSheetIsOpaque) {
  const Indexed sheet = BuildTileSheet();
  EXPECT_EQ(sheet.width, 64);
  EXPECT_EQ(sheet.height, 72);
  EXPECT_EQ(Transparent(sheet), 0);
}

// The article must lay out: pages headed by ^P and the whole ended by ^E, at most 15 text rows
// a page, short words, and pictures that exist.
TEST(Pictures, HelpArticleLaysOut) {
  const std::string article = HelpArticle();
  ASSERT_EQ(article.rfind("^P", 0), 0u);
  const size_t end = article.find("^E");
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(end, 30000u);
  std::istringstream in(article.substr(0, end));
  std::string line;
  int pages = 0, rows = 0;
  while (std::getline(in, line)) {
    if (line.rfind("^P", 0) == 0) {
      EXPECT_LE(rows, 15) << "page " << pages;
      ++pages;
      rows = 0;
      continue;
    }
    if (line.rfind("^G", 0) == 0) {
      std::smatch args;
      ASSERT_TRUE(std::regex_search(line, args, std::regex("(\\d+)\\D+(\\d+)\\D+(\\d+)"))) << line;
      const int y = std::stoi(args[1]), x = std::stoi(args[2]), pic = std::stoi(args[3]);
      ASSERT_TRUE(Pictures().count(pic)) << line;
      EXPECT_LE(x / 8 * 8 + Pictures().at(pic).width, 304) << line;
      EXPECT_LE(y + Pictures().at(pic).height, 170) << line;
      continue;
    }
    if (line.rfind("^L", 0) == 0) continue;
    ++rows;
    // Each source line is one row: it must fit beside the widest picture (the page is 288 wide).
    const std::string text =
        std::regex_replace(std::regex_replace(line, std::regex("\\^C.."), ""), std::regex("\\^>"), "    ");
    int width = 0;
    for (const char c : text) width += c == ' ' ? 7 : (FontGlyph(c) ? FontGlyph(c)->width + 1 : 0);
    EXPECT_LE(width, 240) << line;
    std::istringstream words(line);
    std::string word;
    while (words >> word) EXPECT_LT(word.size(), 80u);
  }
  EXPECT_LE(rows, 15);
  EXPECT_GE(pages, 5);
}

}  // namespace

namespace {

// Where a screen puts a label and, on the same row, a value picture, the label ends first.
TEST(Pictures, MenuLabelsLeaveRoomForTheirValues) {
  struct Row {
    int label, labelX, valueX;
  };
  const Row rows[] = {{40, 72, 198}, {41, 72, 190}, {28, 64, 170}, {38, 68, 151},
                      {45, 68, 183}, {31, 64, 140}, {11, 100, 196}};
  for (const Row& r : rows)
    EXPECT_LE(r.labelX + Pictures().at(r.label).width, r.valueX) << "picture " << r.label;
}

}  // namespace
