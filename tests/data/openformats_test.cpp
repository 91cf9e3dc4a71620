// The open formats on their own: plane CSV, manifest.txt, the font text and PNG images.
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <set>

#include "data/data_test_support.h"
#include "data/files.h"
#include "data/fontform.h"
#include "data/manifest.h"
#include "data/planecsv.h"
#include "data/png.h"
#include "data/toolerror.h"
#include "support/fixtures.h"
#include "video/gamepal.h"

namespace {

// Holds the text and image formats to two promises: what a writer produces reads back as an equal
// value, and bad input is refused with an exact message. Each test builds a small valid input,
// sends it through a writer and its reader, then damages it one detail at a time. ErrorOf runs
// such a refused call and turns the ToolError it throws into a string, so a wrong message shows up
// as a plain text difference. Other exception types pass through it.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ToolError& e) {
    return e.what();
  }
  // Differs from the messages expected here, so input that is wrongly accepted fails the
  // comparison instead of passing silently.
  return "(accepted)";
}

TEST(PlaneCsv, ReadsWhatItWritesAndToleratesLineEndings) {
  PlaneWords plane{};
  // The products reach 65535 at i = 3855 and then wrap (3856 * 17 = 65552 becomes 16), so both
  // ends of the 16-bit range are written.
  for (int i = 0; i < 4096; ++i) plane[i] = static_cast<std::uint16_t>(i * 17);
  const std::string text = FormatPlaneCsv(plane);
  EXPECT_EQ(text.substr(0, 12), "0,17,34,51,6");
  EXPECT_EQ(ParsePlaneCsv(text, "p.csv"), plane);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ParsePlaneCsv(crlf, "p.csv"), plane);
  std::string spaced = text;
  // A blank before the first comma and one more line end after the text must not change the
  // values.
  spaced.insert(spaced.find(','), " ");
  EXPECT_EQ(ParsePlaneCsv(spaced + "\n", "p.csv"), plane);
}

TEST(PlaneCsv, ErrorsNameLineAndValue) {
  std::string good;
  // A line is 64 digits, 63 commas and a line end, 128 characters in all; the edits and the cut
  // below count on that.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) good += (x ? ",1" : "1");
    good += '\n';
  }
  struct Case {
    std::string text;
    const char* error;
  };
  std::string big = good, letter = good, extra = good, longer = good;
  big.replace(0, 1, "70000");
  letter.replace(2, 1, "x");
  extra.insert(good.find('\n'), ",1");
  longer += "1\n";
  const Case cases[] = {
      {big, "p.csv: line 1, value 1: value above 65535"},
      {letter, "p.csv: line 1, value 2: a decimal number from 0 to 65535 expected"},
      {extra, "p.csv: line 1, value 64: more than 64 values on the line"},
      {good.substr(0, good.size() / 2),
       "p.csv: line 33, value 1: the file ends early (64 lines of 64 values expected)"},
      {longer, "p.csv: line 65: more than 64 lines"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { ParsePlaneCsv(c.text, "p.csv"); }), c.error);
}

TEST(ManifestText, RoundTripsAndRefusesUnknownEntries) {
  Manifest m;
  m.rlewMarker = 0xFEED;
  m.pages = 700;
  m.spriteStart = 314;
  m.soundStart = 690;
  // Map 8 is present but has no name, which is not the same as an absent map; it is written as
  // "map 08" with no blank behind it.
  m.mapNames = {{0, "Gate of Ash"}, {8, ""}};
  m.absentMaps = {9, 19};
  m.absentChunks = {272};
  m.emptyPages = {5};
  m.pictureSizes[267] = {64, 72};
  const std::string text = FormatManifest(m);
  EXPECT_NE(text.find("rlew-marker 0xFEED\n"), std::string::npos);
  EXPECT_NE(text.find("map 00 Gate of Ash\nmap 08\n"), std::string::npos);
  EXPECT_EQ(ParseManifest(text, "manifest.txt"), m);
  // Leading zeros are decimal, not octal.
  EXPECT_EQ(ParseManifest("absent-map 09\n", "m").absentMaps, std::set<int>{9});
  EXPECT_EQ(ErrorOf([] { ParseManifest("# fine\n\nsprite-strat 3\n", "m"); }),
            "m: line 3: unknown entry \"sprite-strat\"");
  EXPECT_EQ(ErrorOf([] { ParseManifest("absent-map 41\n", "m"); }),
            "m: line 1: \"absent-map\" needs a number from 0 to 40");
  EXPECT_EQ(ErrorOf([] { ParseManifest("pages 3 4\n", "m"); }),
            "m: line 1: unexpected \"4\" after \"pages\"");
  // This name takes 19 bytes.
  EXPECT_EQ(ErrorOf([] { ParseManifest("map 01 A name of seventeen\n", "m"); }),
            "m: line 1: map name longer than 16 bytes");
}

// Lays out a height of 2, 256 offset words and 256 width bytes: 2 + 512 + 256 = 770, so the
// default offset points right behind the tables. Only 'A' has a width, 3, and so needs 3 * 2 = 6
// glyph bytes.
Bytes FontChunk(std::initializer_list<std::uint8_t> glyph, std::int16_t offset = 770) {
  Builder b;
  b.u16(2);
  for (int c = 0; c < 256; ++c) b.u16(c == 'A' ? static_cast<std::uint16_t>(offset) : 0);
  for (int c = 0; c < 256; ++c) b.u8(c == 'A' ? 3 : 0);
  b.raw(glyph);
  return b.bytes;
}

TEST(FontText, KeepsOneInkAndRefusesWhatItCannotHold) {
  const auto text = FontChunkToText(FontChunk({0, 5, 0, 5, 5, 5}));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("height 2\nink 5\nglyph 65 3\n.#.\n###\n"), std::string::npos);
  EXPECT_EQ(FontTextToChunk(*text, "f"), FontChunk({0, 5, 0, 5, 5, 5}));
  EXPECT_FALSE(FontChunkToText(FontChunk({0, 5, 0, 6, 5, 5})));  // two inks
  EXPECT_FALSE(FontChunkToText(FontChunk({0, 5, 0})));           // glyph past the chunk
  EXPECT_FALSE(FontChunkToText(FontChunk({0, 5, 0, 5, 5, 5}, -2)));
  // Too short even for the 770 bytes of height and tables.
  EXPECT_FALSE(FontChunkToText(Bytes(100)));
  EXPECT_EQ(ErrorOf([] { FontTextToChunk("glyph 65 1\n#\n", "f"); }),
            "f: line 1: \"height\" must come before the first glyph");
  EXPECT_EQ(ErrorOf([] { FontTextToChunk("height 1\nglyph 65 2\n#x\n", "f"); }),
            "f: line 3: a row of 2 characters '#' or '.' expected");
  EXPECT_EQ(ErrorOf([] { FontTextToChunk("height 1\nglyph 65 1\n#\nglyph 65 1\n.\n", "f"); }),
            "f: line 4: character 65 has two glyphs");
}

TEST(PngImages, IndexedRoundTripAndTrueColourInThePalette) {
  ScratchDir dir;
  IndexedImage image(5, 3);
  // The values run from 250 to 255, so index 255 has to survive as an ordinary pixel here.
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = static_cast<std::uint8_t>(250 + i % 6);
  WritePng("a.png", image);
  EXPECT_EQ(ReadPng("a.png"), image);

  // A true-colour picture whose colours are palette entries (and one transparent pixel).
  std::vector<std::uint8_t> rgba;
  for (int index : {0, 4, 200})
    rgba.insert(rgba.end(), {gamepal[index].r, gamepal[index].g, gamepal[index].b, 255});
  // Alpha 0 decides this pixel: it is read as index 255, and its colour is not refused.
  rgba.insert(rgba.end(), {1, 2, 3, 0});
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = 4;
  out.height = 1;
  out.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&out, "rgba.png", 0, rgba.data(), 0, nullptr));
  const IndexedImage read = ReadPng("rgba.png");
  ASSERT_EQ(read.width, 4);
  EXPECT_EQ(read.pixels[1], 4);
  // Compares the red value, not the index, which leaves room for another entry of the same colour.
  EXPECT_EQ(gamepal[read.pixels[2]].r, gamepal[200].r);
  EXPECT_EQ(read.pixels[3], 255);
  rgba[0] = static_cast<std::uint8_t>(gamepal[0].r + 1);
  bool inPalette = false;
  // One step of red may land on another palette entry, so the refusal is tested only if the new
  // colour is found nowhere in the palette.
  for (const SDL_Color& c : gamepal) inPalette |= c.r == rgba[0] && c.g == rgba[1] && c.b == rgba[2];
  if (!inPalette) {
    ASSERT_TRUE(png_image_write_to_file(&out, "off.png", 0, rgba.data(), 0, nullptr));
    EXPECT_EQ(ErrorOf([] { ReadPng("off.png"); }),
              "off.png: pixel (0, 0) has a colour that is not in the game palette");
  }
  WriteTextFile("bad.png", "not a png");
  // Position 0 makes rfind a test for the beginning of the message; the rest is left open.
  EXPECT_EQ(ErrorOf([] { ReadPng("bad.png"); }).rfind("bad.png: not a readable PNG", 0), 0u);
}

}  // namespace
