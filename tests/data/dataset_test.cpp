// The data tool's folder conversions: pack, unpack and check on small open folders.
#include "data/dataset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "data/data_test_support.h"
#include "data/files.h"
#include "data/graphics.h"
#include "data/grfile.h"
#include "data/manifest.h"
#include "data/planecsv.h"
#include "data/png.h"
#include "data/toolerror.h"
#include "support/fixtures.h"
#include "support/graphics_set.h"

namespace fs = std::filesystem;

namespace {

// A small open folder with one of every kind of file.
void WriteSampleFolder(const fs::path& dir) {
  fs::create_directories(dir / "maps" / "00");
  fs::create_directories(dir / "pages");
  fs::create_directories(dir / "graphics");
  fs::create_directories(dir / "sounds");
  Manifest manifest;
  manifest.rlewMarker = 0xABCD;
  // Four pages are declared but files are written for 0, 1 and 3 only, so page 2 must come back
  // listed as empty. Page 0 is a wall, page 1 a sprite, and page 3 lies past the sound start and
  // stays raw bytes.
  manifest.pages = 4;
  manifest.spriteStart = 1;
  manifest.soundStart = 2;
  manifest.mapNames[0] = "First hall";
  for (int m = 1; m < kManifestMapCount; ++m) manifest.absentMaps.insert(m);
  // Chunk 100 has a size here but no picture file, which tests that a size survives packing
  // without its pixels.
  manifest.pictureSizes[100] = {16, 2};
  WriteManifest(dir / "manifest.txt", manifest);
  for (int p = 0; p < 3; ++p) {
    PlaneWords plane{};
    // Plane 0 gives long runs of 107 broken by a 1 at each row start, while the other two planes
    // change at every cell and give the run-length layer nothing to shorten.
    for (int i = 0; i < 64 * 64; ++i)
      plane[i] = static_cast<std::uint16_t>(p == 0 ? (i % 64 == 0 ? 1 : 107) : i % 7);
    plane[5] = 0xABCD;  // the marker itself as a value
    plane[6] = 0xA712;  // words that look like references
    plane[7] = 0xA800;
    WritePlaneCsv(dir / "maps" / "00" / ("plane" + std::to_string(p) + ".csv"), plane);
  }
  IndexedImage wall(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) wall.at(x, y) = static_cast<std::uint8_t>((x * 3 + y) & 0xFF);
  WritePng(dir / "pages" / "0000.png", wall);
  IndexedImage sprite(128, 128, 255);
  // The sums run from 90 to 158, so no drawn pixel takes the value 255 that marks transparency.
  for (int y = 40; y < 90; ++y)
    for (int x = 50; x < 70; ++x) sprite.at(x, y) = static_cast<std::uint8_t>(x + y);
  // A lone pixel far left of the block leaves columns 11 to 49 empty inside the sprite's range,
  // and it sits in the last row, where a run ends at the page's edge.
  sprite.at(10, 127) = 4;
  WritePng(dir / "pages" / "0001.png", sprite);
  WriteBinaryFile(dir / "pages" / "0003.bin", Bytes{1, 2, 3});
  IndexedImage picture(8, 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = static_cast<std::uint8_t>(i * 5);
  WritePng(dir / "graphics" / "0003.png", picture);
  IndexedImage tiles(64, 72);
  for (std::size_t i = 0; i < tiles.pixels.size(); ++i) tiles.pixels[i] = static_cast<std::uint8_t>(i % 251);
  WritePng(dir / "graphics" / "0270.png", tiles);
  WriteTextFile(dir / "graphics" / "0271.txt", "^P\nHello.\n^E\n");
  // The glyphs are listed out of character order on purpose: unpacking writes them sorted, 32
  // before 65, so this file is checked by its text and not byte for byte against the source.
  WriteTextFile(dir / "graphics" / "0001.font", "height 2\nink 15\nglyph 65 3\n.#.\n###\nglyph 32 1\n.\n.\n");
  // Chunk 273 follows a gap at 272, so the unpacked manifest has to name 272 as absent.
  WriteBinaryFile(dir / "graphics" / "0273.bin", Bytes{9, 9, 9, 0});
  WriteBinaryFile(dir / "sounds" / "a.wav", Bytes{'R', 'I', 'F', 'F'});
}

class DataSetTest : public EngineTest {
 protected:
  ScratchDir scratch;
};

// The whole-folder comparison is between the two unpacked sets, because the first unpacking may
// rewrite a hand-made file in its own form, such as the font and the manifest. From then on
// another round must change nothing.
TEST_F(DataSetTest, UnpackPackUnpackGivesTheSameFolder) {
  WriteSampleFolder("src");
  PackDataSet("src", "data1");
  UnpackDataSet("data1", "open1");
  PackDataSet("open1", "data2");
  UnpackDataSet("data2", "open2");
  const auto first = FolderFiles("open1");
  EXPECT_EQ(first, FolderFiles("open2"));
  // What went in comes out: planes, pixels, texts.
  for (const char* file : {"maps/00/plane0.csv", "maps/00/plane1.csv", "maps/00/plane2.csv", "pages/0000.png",
                           "pages/0001.png", "pages/0003.bin", "graphics/0003.png", "graphics/0270.png",
                           "graphics/0271.txt", "graphics/0273.bin", "sounds/a.wav"})
    EXPECT_EQ(first.at(file), ReadBinaryFile(fs::path("src") / file)) << file;
  EXPECT_EQ(ReadPng("open1/pages/0001.png"), ReadPng("src/pages/0001.png"));
  const Manifest manifest = ReadManifestIfPresent("open1/manifest.txt");
  EXPECT_EQ(manifest.mapNames.at(0), "First hall");
  EXPECT_EQ(manifest.pictureSizes.at(100), std::make_pair(16, 2));
  EXPECT_TRUE(manifest.emptyPages.count(2));
  EXPECT_TRUE(manifest.absentChunks.count(272));
  EXPECT_EQ(manifest.spriteStart, 1);
  EXPECT_EQ(manifest.soundStart, 2);
  EXPECT_NE(ReadTextFile("open1/graphics/0001.font").find("ink 15\nglyph 32 1\n.\n.\nglyph 65 3\n.#.\n###\n"),
            std::string::npos);
}

TEST_F(DataSetTest, AnEmptyFolderPacksAndCheckListsWhatIsMissing) {
  fs::create_directories("empty/sounds");
  fs::create_directories("empty/music");
  // This starts like a WAV file but holds no usable sound, so it must be reported as unloadable
  // and not as missing.
  WriteTextFile("empty/sounds/nova_fire.wav", "RIFF....");
  // A track tag without the MThd header in front of it, to reach the MIDI header check.
  WriteTextFile("empty/music/title.mid", "MTrk");
  const PackResult result = PackDataSet("empty", "data");
  EXPECT_EQ(result.maps, 0);
  EXPECT_EQ(result.chunks, 1);  // the picture table is always built
  EXPECT_FALSE(result.missing.empty());
  const auto problems = CheckDataSet("data");
  // Looks for a part of a message in the whole list, so neither the order of the problems nor
  // other problems beside them matter.
  auto mentions = [&](const std::string& text) {
    for (const auto& p : problems)
      if (p.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("maphead.kzt: map 0 is missing"));
  EXPECT_TRUE(mentions("vgagraph.kzt: graphics chunk 270"));
  EXPECT_TRUE(mentions("vswap.kzt: texture page 0"));
  EXPECT_TRUE(mentions("sounds/barrel_explode.wav: sound 0 is missing"));
  EXPECT_TRUE(mentions("sounds/nova_fire.wav: sound 1 is not a WAV file SDL can load"));
  EXPECT_TRUE(mentions("music/title.mid: music 0 does not start with a MIDI header (MThd)"));
}

// The chunk is damaged in memory and written with CAL_WriteGraphicsFiles, so the bad offset
// reaches the files without going through a .font file and PackDataSet.
TEST_F(DataSetTest, CheckReportsAFontWhoseGlyphsLeaveTheChunk) {
  std::array<std::optional<Bytes>, NUMCHUNKS> chunks;
  chunks[0] = Bytes(NUMPICS * sizeof(pictabletype), 0);
  Bytes font = FontChunkBytes(2, {{'A', {"##", "##"}}});
  // A font chunk is a 2-byte height, 256 two-byte offsets and 256 widths, so the first glyph
  // starts at 770, or 0x0302. Replacing the low byte gives 0x03FF, which is 1023, while the chunk
  // has 770 + 4 = 774 bytes.
  font[2 + 2 * 'A'] = 0xFF;  // the glyph of A now starts at 1023, past the chunk's end
  chunks[STARTFONT] = font;
  const GraphicsFiles files = CAL_WriteGraphicsFiles(chunks);
  fs::create_directories("bad");
  WriteBinaryFile("bad/vgadict.kzt", files.vgadict);
  WriteBinaryFile("bad/vgahead.kzt", files.vgahead);
  WriteBinaryFile("bad/vgagraph.kzt", files.vgagraph);
  const auto problems = CheckDataSet("bad");
  const std::string expected =
      "vgagraph.kzt: font chunk 1: the glyph of character 65 (offset 1023, 2 x 2) lies outside the chunk's "
      "774 "
      "bytes";
  bool found = false;
  for (const auto& p : problems) found = found || p.find(expected) != std::string::npos;
  // Joined only to show what was reported instead when the expected message is not there.
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(found) << all;
}

TEST_F(DataSetTest, PackRefusesBadFilesNamingThem) {
  struct Case {
    const char* file;
    std::string content;
    // Part of the error message that packing must give, or empty where the file has to be
    // accepted.
    const char* expected;
  };
  const Case cases[] = {
      {"maps/03/plane0.csv", "1,2,3\n", "maps/03/plane0.csv: line 1 has 3 values instead of 64"},
      {"graphics/0300.png", "", "no chunk 300"},
      {"graphics/0003.txt", "x", "is not taken as .txt"},
      {"pages/0000.bin", "", ""},
      {"graphics/0001.font", "height 1\nglyph 65 2\n#\n", "0001.font: line 3"},
      {"manifest.txt", "pages many\n", "manifest.txt: line 1"},
      {"pages/readme.txt", "x", "pages/readme.txt: not a file name"},
  };
  for (const Case& c : cases) {
    // The case's position in the array names its folder, so files of one case cannot disturb the
    // next.
    const fs::path dir = fs::path("case") / std::to_string(&c - cases);
    fs::create_directories((dir / c.file).parent_path());
    // Writes three valid planes first, and the case's own file then replaces plane 0. Without them
    // the map would be incomplete, and packing could complain about that instead of the short
    // line.
    for (int p = 0; p < 3 && std::string(c.file).starts_with("maps"); ++p)
      WriteTextFile(dir / "maps" / "03" / ("plane" + std::to_string(p) + ".csv"),
                    FormatPlaneCsv(PlaneWords{}));
    WriteTextFile(dir / c.file, c.content);
    if (!*c.expected) {
      EXPECT_NO_THROW(PackDataSet(dir, dir / "data")) << c.file;
      continue;
    }
    try {
      PackDataSet(dir, dir / "data");
      // Without this a pack that raises no error would pass unnoticed. An exception other than
      // ToolError is not caught and fails the test as well.
      ADD_FAILURE() << c.file << " was accepted";
    } catch (const ToolError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

}  // namespace
