// The map files: both expansion layers, the map cache on hand-made files, and the writers.
#include "data/mapfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/data_test_support.h"
#include "data/datafile.h"
#include "data/mapwrite.h"
#include "support/fixtures.h"

namespace {

using Words = std::vector<std::uint16_t>;
// Fills each destination before an expander runs, so the expected words also show where nothing
// was written. No stream below produces this value.
constexpr std::uint16_t kUnwritten = 0xEEEE;
// The word that starts a run in the second layer. Its high byte is neither 0xA7 nor 0xA8, so the
// first layer passes it through as a plain literal.
constexpr std::uint16_t kMarker = 0xABCD;

// Streams hold words low byte first. A high byte of 0xA7 or 0xA8 makes the low byte a count: a
// near tag is followed by one byte, the distance back in words, and a far tag by a 16-bit word
// index from the start of the output. A count of 0 is an escape, whose next byte is the low byte
// of a literal.
TEST(QuellinExpand, HandMadeStreams) {
  struct Case {
    const char* what;
    Bytes source;
    // The size of the destination, which is also how the expander knows how many words to produce.
    std::size_t words;
    Words expected;  // the destination afterwards; kUnwritten where nothing was written
    ExpandStop stop;
  };
  // In the overlapping copy, 05 00 writes one 5 and 04 A7 01 then copies four words from one word
  // back, so each copied word is the source of the next. A copy that does not fit or refers
  // outside the written words is refused whole: the 5 stays and the rest remains unwritten.
  const Case cases[] = {
      {"escaped near tag", {0x00, 0xA7, 0x12}, 1, {0xA712}, ExpandStop::Complete},
      {"escaped far tag", {0x00, 0xA8, 0x34}, 1, {0xA834}, ExpandStop::Complete},
      {"literals", {0x34, 0x12, 0xFF, 0xA6}, 2, {0x1234, 0xA6FF}, ExpandStop::Complete},
      {"overlapping near copy", {0x05, 0x00, 0x04, 0xA7, 0x01}, 5, {5, 5, 5, 5, 5}, ExpandStop::Complete},
      {"near copy of two", {0x01, 0x00, 0x02, 0x00, 0x02, 0xA7, 0x02}, 4, {1, 2, 1, 2}, ExpandStop::Complete},
      {"far copy",
       {0x01, 0x00, 0x02, 0x00, 0x03, 0xA8, 0x00, 0x00},
       5,
       {1, 2, 1, 2, 1},
       ExpandStop::Complete},
      {"near count past the end",
       {0x05, 0x00, 0x09, 0xA7, 0x01},
       5,
       {5, kUnwritten, kUnwritten, kUnwritten, kUnwritten},
       ExpandStop::CountPastEnd},
      {"far count past the end",
       {0x01, 0x00, 0x03, 0xA8, 0x00, 0x00},
       3,
       {1, kUnwritten, kUnwritten},
       ExpandStop::CountPastEnd},
      {"near reference before the start",
       {0x01, 0x00, 0x02, 0xA7, 0x02},
       3,
       {1, kUnwritten, kUnwritten},
       ExpandStop::ReferenceOutside},
      {"near reference of distance 0",
       {0x01, 0x00, 0x01, 0xA7, 0x00},
       2,
       {1, kUnwritten},
       ExpandStop::ReferenceOutside},
      {"far reference to unwritten words",
       {0x01, 0x00, 0x01, 0xA8, 0x01, 0x00},
       2,
       {1, kUnwritten},
       ExpandStop::ReferenceOutside},
      {"source ends", {0x01, 0x00}, 2, {1, kUnwritten}, ExpandStop::SourceEnds},
      {"source ends in a word", {0x01, 0x00, 0x07}, 2, {1, kUnwritten}, ExpandStop::SourceEnds},
      {"source ends in an escape", {0x00, 0xA7}, 1, {kUnwritten}, ExpandStop::SourceEnds},
      {"source ends in a far offset",
       {0x01, 0x00, 0x01, 0xA8, 0x00},
       2,
       {1, kUnwritten},
       ExpandStop::SourceEnds},
  };
  for (const Case& c : cases) {
    Words out(c.words, kUnwritten);
    const ExpandResult result = CAL_QuellinExpand(c.source, out);
    // The whole destination is compared after failures too, so words written before the stop must
    // be right and those behind it untouched.
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(result.stop, c.stop) << c.what;
  }
}

TEST(RLEWexpand, HandMadeStreams) {
  struct Case {
    const char* what;
    Words source;
    std::size_t words;
    Words expected;
    ExpandStop stop;
  };
  // A run is marker, count, value. Unlike a first-layer copy, a run longer than the space left is
  // cut and still counts as complete: ten 2s into four words write four, and 99 is never reached.
  // An empty run uses up its three words and writes nothing. A marker with a single word behind it
  // writes nothing and ends the source.
  const Case cases[] = {
      {"run of three", {kMarker, 3, 1}, 3, {1, 1, 1}, ExpandStop::Complete},
      {"empty run", {kMarker, 0, 9, 7}, 1, {7}, ExpandStop::Complete},
      {"plain words", {4, 5}, 2, {4, 5}, ExpandStop::Complete},
      {"run cut at the end", {kMarker, 10, 2, 99}, 4, {2, 2, 2, 2}, ExpandStop::Complete},
      {"source ends", {1}, 2, {1, kUnwritten}, ExpandStop::SourceEnds},
      {"marker without its count", {6, kMarker, 3}, 3, {6, kUnwritten, kUnwritten}, ExpandStop::SourceEnds},
  };
  for (const Case& c : cases) {
    Words out(c.words, kUnwritten);
    const ExpandResult result = CA_RLEWexpand(c.source, out, kMarker);
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(result.stop, c.stop) << c.what;
  }
}

class MapFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The cache finds its files by this extension, so it must match the names given to
    // CAL_SetMemoryFile.
    std::strcpy(extension, "kzt");
  }
  void TearDown() override {
    // The cache and the memory files are global state that would otherwise carry over into the
    // next test.
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    EngineTest::TearDown();
  }
  // Map 0 with three planes encoded by hand; map 1 absent; map 2 with a plane whose runs stop
  // after 4095 words.
  void WriteHandMadeFiles() {
    Builder maps;
    // Four leading bytes put the first plane at offset 4.
    maps.bytes = {'T', 'E', 'S', 'T'};
    std::vector<std::pair<std::int32_t, unsigned>> planes;
    // Appends one stored plane: a word with the first layer's expanded size in bytes, then its
    // stream. Offset and stored length are noted before anything is written; the length includes
    // the size word, so plane 0 with its 8-byte stream takes 10 bytes.
    auto plane = [&](const Bytes& firstLayerStream, unsigned firstLayerBytes) {
      planes.emplace_back(static_cast<std::int32_t>(maps.bytes.size()), firstLayerStream.size() + 2);
      maps.u16(firstLayerBytes);
      maps.bytes.insert(maps.bytes.end(), firstLayerStream.begin(), firstLayerStream.end());
    };
    // Plane 0: all ones; the first word says 0x1234 instead of 8192, which must not matter.
    plane(Builder().words({0x1234, kMarker, 4096, 1}).bytes, 8);
    // Plane 1: 4095 sevens and a final 0xA712, the last written as an escaped literal.
    plane(Builder().words({0x2000, kMarker, 4095, 7}).u8(0x00).u8(0xA7).u8(0x12).bytes, 10);
    // Plane 2: 2048 threes and 2048 fours; the second run's marker and count come from a far
    // reference to words 1 and 2, and the values are whatever the far copy brought.
    plane(Builder().words({0x2000, kMarker, 2048, 3}).u8(2).u8(0xA8).u16(1).words({4}).bytes, 14);
    // A header follows its planes because it needs their offsets: three 32-bit offsets, three
    // 16-bit lengths, width, height and 16 name bytes, 38 in all.
    const std::int32_t header0 = static_cast<std::int32_t>(maps.bytes.size());
    for (int p = 0; p < 3; ++p) maps.i32(planes[p].first);
    for (int p = 0; p < 3; ++p) maps.u16(planes[p].second);
    maps.u16(64).u16(64);
    // The explicit length 16 keeps the zero bytes; without it the string would end after the four
    // letters.
    for (char c : std::string("Hall\0\0\0\0\0\0\0\0\0\0\0\0", 16)) maps.u8(static_cast<unsigned char>(c));
    // Map 2: its first plane's runs end one word short of the plane.
    planes.clear();
    // The first layer expands completely here, so the shortfall shows only in the second layer.
    // The other two planes are sound.
    plane(Builder().words({0x2000, kMarker, 4095, 1}).bytes, 8);
    plane(Builder().words({0x2000, kMarker, 4096, 1}).bytes, 8);
    plane(Builder().words({0x2000, kMarker, 4096, 1}).bytes, 8);
    const std::int32_t header2 = static_cast<std::int32_t>(maps.bytes.size());
    for (int p = 0; p < 3; ++p) maps.i32(planes[p].first);
    for (int p = 0; p < 3; ++p) maps.u16(planes[p].second);
    maps.u16(64).u16(64);
    for (int i = 0; i < 16; ++i) maps.u8(0);
    Builder head;
    // The marker word and 41 offsets of four bytes give 2 + 41 * 4 = 166 bytes. An offset of -1
    // stands for an absent map.
    head.u16(kMarker).i32(header0).i32(-1).i32(header2);
    for (int m = 3; m < NUMMAPS; ++m) head.i32(-1);
    head.u8(0xEE);  // bytes behind the 166 are ignored
    CAL_SetMemoryFile("maphead.kzt", head.bytes);
    CAL_SetMemoryFile("gamemaps.kzt", maps.bytes);
  }
};

TEST_F(MapFileTest, LoadsHandMadePlanes) {
  WriteHandMadeFiles();
  CAL_SetupMapFile();
  EXPECT_EQ(RLEWtag, kMarker);
  ASSERT_NE(mapheaderseg[0], nullptr);
  EXPECT_EQ(mapheaderseg[1], nullptr);
  EXPECT_STREQ(mapheaderseg[0]->name, "Hall");
  CA_CacheMap(0);
  EXPECT_EQ(mapon, 0);
  for (int i = 0; i < 4096; ++i) {
    ASSERT_EQ(mapsegs[0][i], 1) << i;
    // The last word proves that an escaped literal survives the first layer and follows directly
    // on a run of 4095.
    ASSERT_EQ(mapsegs[1][i], i < 4095 ? 7 : 0xA712) << i;
    ASSERT_EQ(mapsegs[2][i], i < 2048 ? 3 : 4) << i;
  }
}

TEST_F(MapFileTest, RefusesWhatCannotBeLoaded) {
  WriteHandMadeFiles();
  // Set up anew before each refusal, so that every case starts with the headers loaded.
  CAL_SetupMapFile();
  EXPECT_QUITS_WITH(CA_CacheMap(1), 1, "gamemaps.kzt: map 1 does not exist");
  CAL_SetupMapFile();
  // Maps are numbered 0 to 40, so 41 is the first number out of range.
  EXPECT_QUITS_WITH(CA_CacheMap(41), 1, "gamemaps.kzt: map 41 does not exist");
  CAL_SetupMapFile();
  EXPECT_QUITS_WITH(CA_CacheMap(2), 1,
                    "gamemaps.kzt: plane 0 of map 2 is damaged: its runs end after 4095 of 4096 words");
}

TEST_F(MapFileTest, RefusesDamagedFilesNamingThem) {
  WriteHandMadeFiles();
  const Bytes goodHead = [] {
    const int h = CAL_OpenDataFile("maphead.kzt");
    // The bytes are copied before the handle is closed, since the cases below alter them and put
    // them back.
    Bytes b(CAL_DataFileBytes(h).begin(), CAL_DataFileBytes(h).end());
    CAL_CloseDataFile(h);
    return b;
  }();
  Bytes shortHead(goodHead.begin(), goodHead.begin() + 100);
  CAL_SetMemoryFile("maphead.kzt", shortHead);
  EXPECT_QUITS_WITH(CAL_SetupMapFile(), 1, "maphead.kzt is too short: 100 bytes instead of 166");

  Bytes farHead = goodHead;
  // Map 0's offset sits behind the marker word, low byte first. The map file is only 149 bytes
  // long.
  farHead[2] = 0x00, farHead[3] = 0x10, farHead[4] = 0x00, farHead[5] = 0x00;  // map 0 at 4096
  CAL_SetMemoryFile("maphead.kzt", farHead);
  EXPECT_QUITS_WITH(CAL_SetupMapFile(), 1,
                    "gamemaps.kzt: the header of map 0 at offset 4096 lies outside the file");

  // A plane offset past the end of the map file.
  CAL_SetMemoryFile("maphead.kzt", goodHead);
  const int h = CAL_OpenDataFile("gamemaps.kzt");
  Bytes maps(CAL_DataFileBytes(h).begin(), CAL_DataFileBytes(h).end());
  CAL_CloseDataFile(h);
  // Two of the four offset bytes are enough, as the header lies at 43.
  const std::size_t header0 = goodHead[2] | (goodHead[3] << 8);
  // Changes the low byte of plane 0's offset, turning 4 into 240. The header itself stays
  // readable, so setup succeeds and the refusal comes only when the map is cached.
  maps[header0] = 0xF0;
  CAL_SetMemoryFile("gamemaps.kzt", maps);
  CAL_SetupMapFile();
  EXPECT_QUITS_WITH(CA_CacheMap(0), 1,
                    "gamemaps.kzt: plane 0 of map 0 (offset 240, 10 bytes) lies outside the file");
}

TEST_F(MapFileTest, MissingFilesCannotBeOpened) {
  CAL_SetMemoryFile("gamemaps.kzt", {});
  EXPECT_QUITS_WITH(CAL_SetupMapFile(), 1, "Can't open maphead.kzt!\n");
  CAL_ClearMemoryFiles();
  // A header file of the right size with every offset -1, which leaves the absent map file as the
  // only fault.
  CAL_SetMemoryFile("maphead.kzt", Bytes(166, 0xFF));
  EXPECT_QUITS_WITH(CAL_SetupMapFile(), 1, "Can't open gamemaps.kzt!\n");
}

TEST(RLEWCompress, RunsAndTheMarkerItself) {
  const Words plane = {1, 1, 1, 1, 2, kMarker, 3, 3, 3};
  // A run costs three words, so four 1s are packed while three 3s stay plain. A marker in the data
  // must become a run even when it occurs once, or the expander would take it for the start of
  // one.
  EXPECT_EQ(CAL_RLEWCompress(plane, kMarker), (Words{kMarker, 4, 1, 2, kMarker, 1, kMarker, 3, 3, 3}));
}

TEST(QuellinCompress, EscapesTagsAndUsesReferences) {
  EXPECT_EQ(CAL_QuellinCompress(Words{0xA712, 0xA8FF}), (Bytes{0x00, 0xA7, 0x12, 0x00, 0xA8, 0xFF}));
  EXPECT_EQ(CAL_QuellinCompress(Words{5, 5, 5, 5, 5}), (Bytes{0x05, 0x00, 0x04, 0xA7, 0x01}));
  // A repeat 300 words back needs a far reference.
  Words words;
  // The values rise from 1 to 2094 without repeating, so nothing matches before the second loop. A
  // near distance is one byte and cannot reach back 300 words.
  for (int i = 0; i < 300; ++i) words.push_back(static_cast<std::uint16_t>(i * 7 + 1));
  for (int i = 0; i < 10; ++i) words.push_back(words[i]);
  const Bytes stream = CAL_QuellinCompress(words);
  // Ten words from word index 0.
  const Bytes farReference = {0x0A, 0xA8, 0x00, 0x00};
  EXPECT_TRUE(std::equal(farReference.begin(), farReference.end(), stream.end() - 4));
}

// Planes of every kind survive compression and the game's expansion unchanged.
TEST(CompressPlane, RoundTripsThroughTheExpanders) {
  std::vector<PlaneData> planes(4);
  std::uint32_t seed = 12345;
  for (int i = 0; i < 4096; ++i) {
    // Unsigned arithmetic wraps, and the fixed seed gives the same noise on every run.
    seed = seed * 1103515245 + 12345;
    planes[0][i] = static_cast<std::uint16_t>(seed >> 8);                              // noise
    planes[1][i] = static_cast<std::uint16_t>((i % 64) < 32 ? 1 : 2);                  // long runs
    // High bytes cycle through 0xA7, 0xA8 and 0xA9; words with the first two must be escaped or
    // they would read as tags.
    planes[2][i] = static_cast<std::uint16_t>(0xA700 + (i % 3) * 0x100 + (i & 0xFF));  // tag words
    planes[3][i] = kMarker;
  }
  for (const PlaneData& plane : planes) {
    const Bytes stored = CAL_CompressPlane(plane, kMarker);
    const std::size_t firstLayerBytes = stored[0] | (stored[1] << 8);
    // The stored size counts bytes, the expander's destination words.
    Words firstLayer(firstLayerBytes / 2);
    ASSERT_EQ(CAL_QuellinExpand(ByteSpan(stored).subspan(2), firstLayer).stop, ExpandStop::Complete);
    EXPECT_EQ(firstLayer[0], 8192);
    PlaneData out{};
    // Skips the leading word, the plane's expanded size of 4096 * 2 bytes, which is not part of
    // the runs.
    ASSERT_EQ(CA_RLEWexpand(std::span<const std::uint16_t>(firstLayer).subspan(1), out, kMarker).stop,
              ExpandStop::Complete);
    EXPECT_EQ(out, plane);
  }
}

// A level of rooms and corridors with a few dozen objects, as a map maker would draw it.
std::array<PlaneData, 3> TypicalLevel() {
  std::array<PlaneData, 3> planes{};
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool border = x == 0 || y == 0 || x == 63 || y == 63;
      // Walls run along every 16th row and column with a gap in the middle of each side: (16, 5)
      // is wall, (16, 8) is open.
      const bool roomWall = (x % 16 == 0 || y % 16 == 0) && !((x % 16 == 8) || (y % 16 == 8));
      // Numbers the 4 x 4 rooms from 0 to 15; tile (20, 40) is in room 2 * 4 + 1 = 9.
      const int room = (y / 16) * 4 + x / 16;
      planes[0][y * 64 + x] =
          static_cast<std::uint16_t>(border || roomWall ? 1000 + 1 + room % 5 : 107 + room);
      planes[2][y * 64 + x] =
          static_cast<std::uint16_t>(border || roomWall ? 0 : ((room % 3 + 1) << 8) | (room % 4 + 1));
    }
  }
  // Rows and columns stay within 5 to 58. As 37 and 54 share no factor, the 40 objects fall on
  // different rows and none overwrites another.
  for (int k = 0; k < 40; ++k)
    planes[1][(5 + (k * 37) % 54) * 64 + 5 + (k * 23) % 54] = static_cast<std::uint16_t>(23 + k % 30);
  planes[1][3 * 64 + 3] = 19;
  return planes;
}

TEST(WriteMapFiles, ATypicalLevelTakesASmallFractionOfItsSize) {
  // Entries left empty are maps the files do not contain.
  std::array<std::optional<MapSource>, NUMMAPS> maps;
  maps[0] = MapSource{TypicalLevel(), "Typical"};
  const MapFiles files = CAL_WriteMapFiles(maps, kMarker);
  EXPECT_EQ(files.maphead.size(), 166u);
  // 3 planes of 8192 bytes; a real level's map data should be well under a tenth of that.
  EXPECT_LT(files.gamemaps.size(), 24576u / 10) << files.gamemaps.size();
}

}  // namespace
