// Data files written by a small encoder of our own here, made only from the file layouts and
// independent of the writers in src/data, unpack to exactly what was encoded.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/data_test_support.h"
#include "data/dataset.h"
#include "data/files.h"
#include "data/manifest.h"
#include "data/planecsv.h"
#include "data/png.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::uint16_t>;
// Not the marker used in the other data tests, so unpacking gets it right only by reading it from
// the map header file.
constexpr std::uint16_t kMarker = 0x1234;

// Run-length layer: every run of two or more, and every marker word, as a triple.
Words RunLength(const PlaneWords& plane) {
  Words out;
  for (std::size_t i = 0; i < plane.size();) {
    std::size_t n = 1;
    while (i + n < plane.size() && plane[i + n] == plane[i]) ++n;
    // The words 5 5 5 7 become marker 3 5, then 7. A single marker word must also be a triple,
    // marker 1 marker, or a reader would take it for the start of a run. Pairs grow from two words
    // to three, which is valid though wasteful.
    if (n >= 2 || plane[i] == kMarker) {
      out.insert(out.end(), {kMarker, static_cast<std::uint16_t>(n), plane[i]});
    } else {
      out.push_back(plane[i]);
    }
    i += n;
  }
  return out;
}

// Back-reference layer: literals (tag words escaped), and a near reference of distance 3 for
// each repeat of the word three back.
Bytes BackReferences(const Words& words) {
  Builder b;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const unsigned w = words[i];
    // The comparison is with the unpacked words, since that is what a decoder has written when it
    // copies. A reference is the count 1, the tag 0xA7 and the distance 3. It is tried before the
    // escape, so a repeated tag word also becomes a reference.
    if (i >= 3 && words[i - 3] == w) {
      b.u8(1).u8(0xA7).u8(3);
    } else if ((w >> 8) == 0xA7 || (w >> 8) == 0xA8) {
      // A count of zero marks a literal: the word 0xA712 is stored as 00 A7 12, with its low byte
      // last.
      b.u8(0).u8(w >> 8).u8(w & 0xFF);
    } else {
      b.u16(w);
    }
  }
  return b.bytes;
}

Bytes StoredPlane(const PlaneWords& plane) {
  // 8192 is the plane's size in bytes when fully expanded, 64 * 64 words of two bytes. It belongs
  // to the run-length data, so it passes through the reference layer and is counted in the length
  // written in front.
  Words first = {8192};
  const Words runs = RunLength(plane);
  first.insert(first.end(), runs.begin(), runs.end());
  const Bytes stream = BackReferences(first);
  return Builder().u16(static_cast<unsigned>(first.size() * 2)).raw(stream).bytes;
}

std::array<PlaneWords, 3> Planes(int seed) {
  std::array<PlaneWords, 3> planes{};
  for (int i = 0; i < 4096; ++i) {
    // Each plane strains a different part of the encoding. This one has long runs, the next mixes
    // tag words with single marker words between short runs of zeros, and in the last no word
    // equals its neighbour or the one three back, so it stays literal.
    planes[0][i] = static_cast<std::uint16_t>((i / 64 == 0 || i % 64 == 0) ? 1001 : 107 + seed);
    planes[1][i] = static_cast<std::uint16_t>(i % 97 == 0 ? 0xA700 + i % 256 : (i % 5 == 0 ? kMarker : 0));
    planes[2][i] = static_cast<std::uint16_t>((i * 7 + seed) % 13);
  }
  return planes;
}

// Sprite page laid out with the texels first and run lists behind them, runs listed bottom up.
Bytes ForeignSprite(const std::array<std::uint8_t, 128 * 128>& texels, int first, int last) {
  struct Run {
    int start, end;
  };
  // One list per column from first to last. A column without texels keeps an empty list and later
  // gets only the closing zero word.
  std::vector<std::vector<Run>> runs(last - first + 1);
  Builder b;
  b.u16(first).u16(last);
  const std::size_t table = b.size();
  // Room for the column offsets, which are filled in below once the position of each run list is
  // known.
  b.fill(2 * runs.size(), 0);
  std::vector<std::vector<std::size_t>> texelAt(runs.size());
  for (int c = first; c <= last; ++c) {
    for (int r = 0; r < 128;) {
      if (texels[c * 128 + r] == 255) {
        ++r;
        continue;
      }
      // The end is exclusive: the loop below moves it past the last texel of the run while writing
      // the texels out.
      Run run{r, r};
      texelAt[c - first].push_back(b.size());
      while (run.end < 128 && texels[c * 128 + run.end] != 255) b.u8(texels[c * 128 + run.end++]);
      runs[c - first].push_back(run);
      r = run.end;
    }
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::size_t list = b.size();
    b.bytes[table + 2 * i] = static_cast<std::uint8_t>(list & 0xFF);
    b.bytes[table + 2 * i + 1] = static_cast<std::uint8_t>(list >> 8);
    for (std::size_t k = runs[i].size(); k-- > 0;) {
      const Run& run = runs[i][k];
      // The stored offset has the start row taken off, so adding a row number finds its texel. For
      // rows 10 to 14 with texels at byte 200 the record is 30, 190, 20, and row 12 is read at
      // 202. The difference may be negative and then wraps to 16 bits: a texel at byte 26 for row
      // 127 gives 65435.
      b.u16(run.end * 2).u16(static_cast<unsigned>(static_cast<int>(texelAt[i][k]) - run.start) & 0xFFFF);
      b.u16(run.start * 2);
    }
    // Zero can close the list because a record begins with twice its end row, which is at least 2.
    b.u16(0);
  }
  return b.bytes;
}

// A dictionary where every byte has an eight-bit code: node 255 - h for heap position h, the
// children of h at 2h (bit 0) and 2h + 1 (bit 1), byte b the leaf at 256 + b.
Bytes EightBitDictionary() {
  Builder b;
  for (int node = 0; node < 255; ++node) {
    const int h = 255 - node;
    // Values below 256 are finished bytes, and 256 + n leads to node n. The root is heap position
    // 1 and so comes last, as node 254, while position 128, node 127, holds the leaves for bytes 0
    // and 1.
    for (int child : {2 * h, 2 * h + 1}) b.u16(child >= 256 ? child - 256 : 256 + (255 - child));
  }
  return b.bytes;
}

// Reverses the bits of each byte, so 0x03 becomes 0xC0. Reading from the lowest bit then walks
// down from the root by the byte's own bits and ends at 256 + b. Codes are eight bits long, so the
// data keeps its length.
Bytes EightBitCode(const Bytes& data) {
  Bytes code(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::uint8_t out = 0;
    for (int k = 0; k < 8; ++k)  // the byte's top bit is read first, from the lowest bit
      if (data[i] & (0x80 >> k)) out |= static_cast<std::uint8_t>(1 << k);
    code[i] = out;
  }
  return code;
}

// Puts every fourth pixel of a row in the same plane and stores the four planes one after another.
// In an 8 x 3 picture a plane has 6 bytes, so pixel (5, 1) goes to 6 + 2 + 1 = 9. The width must
// be a multiple of 4.
Bytes Planar(const std::vector<std::uint8_t>& linear, int w, int h) {
  Bytes out(linear.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[(x % 4) * (w / 4) * h + y * (w / 4) + x / 4] = linear[y * w + x];
  return out;
}

class ForeignSetTest : public EngineTest {
 protected:
  ScratchDir scratch;
};

TEST_F(ForeignSetTest, UnpacksExactlyWhatWasEncoded) {
  fs::create_directories("data");
  // Maps 0 and 40.
  Builder maps, head;
  head.u16(kMarker);
  std::array<std::array<PlaneWords, 3>, 2> encodedMaps = {Planes(0), Planes(5)};
  std::array<std::int32_t, 2> headers{};
  for (int k = 0; k < 2; ++k) {
    std::array<std::pair<std::size_t, std::size_t>, 3> at{};
    for (int p = 0; p < 3; ++p) {
      const Bytes stored = StoredPlane(encodedMaps[k][p]);
      at[p] = {maps.size(), stored.size()};
      maps.raw(stored);
    }
    // The map's header follows its planes, so their positions and lengths are known by then. It
    // holds three starts, three lengths, the two sides and a name padded with zeros to 16 bytes.
    headers[k] = static_cast<std::int32_t>(maps.size());
    for (auto& a : at) maps.i32(static_cast<std::int32_t>(a.first));
    for (auto& a : at) maps.u16(static_cast<unsigned>(a.second));
    maps.u16(64).u16(64);
    const std::string name = k ? "Last Stand" : "Gate";
    for (int i = 0; i < 16; ++i) maps.u8(i < static_cast<int>(name.size()) ? name[i] : 0);
  }
  // Maps without data get -1, which leaves 39 absent maps out of 41.
  for (int m = 0; m < 41; ++m) head.i32(m == 0 ? headers[0] : m == 40 ? headers[1] : -1);
  WriteBinaryFile("data/maphead.kzt", head.bytes);
  WriteBinaryFile("data/gamemaps.kzt", maps.bytes);

  // Pages: wall 0, sprites 1 and 2, a raw page 3 past the sprites, the last page 4.
  std::array<std::uint8_t, 128 * 128> wall{}, sprite{}, sprite2{};
  // The remainder stays below 251, and the sprite values below are under 128, so 255 occurs only
  // where a sprite is transparent.
  for (int i = 0; i < 128 * 128; ++i) wall[i] = static_cast<std::uint8_t>(i * 31 % 251);
  sprite.fill(255);
  sprite2.fill(255);
  for (int c = 30; c < 90; ++c)
    for (int r = (c % 7) * 3; r < 128; r += 9) sprite[c * 128 + r] = static_cast<std::uint8_t>(c ^ r);
  // The only texel of a sprite eleven columns wide, in the last row. Its data comes so early in
  // the page that the stored offset goes below zero and wraps.
  sprite2[64 * 128 + 127] = 4;
  const std::vector<Bytes> pages = {Bytes(wall.begin(), wall.end()), ForeignSprite(sprite, 30, 89),
                                    ForeignSprite(sprite2, 60, 70), Bytes{1, 2, 3}, Bytes{9, 8}};
  Builder vswap;
  vswap.u16(5).u16(1).u16(3);
  // The first page begins after three header words and, for each of the five pages, a four-byte
  // offset and a two-byte length: 6 + 30 = 36.
  std::size_t offset = 6 + 5 * 6;
  for (const Bytes& page : pages) vswap.u32(static_cast<std::uint32_t>(offset)), offset += page.size();
  for (const Bytes& page : pages) vswap.u16(static_cast<unsigned>(page.size()));
  for (const Bytes& page : pages) vswap.raw(page);
  WriteBinaryFile("data/vswap.kzt", vswap.bytes);

  // Graphics: picture table, font 0, pictures 3 (8 x 3) and 4 (4 x 1), tiles, help, chunk 273.
  std::vector<std::uint8_t> pic3(24), pic4 = {7, 6, 5, 255}, tiles(64 * 72);
  for (int i = 0; i < 24; ++i) pic3[i] = static_cast<std::uint8_t>(100 + i);
  for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<std::uint8_t>(i * 13);
  Builder table;
  table.u16(8).u16(3).u16(4).u16(1);
  table.fill(1072 - 8, 0);
  Builder font;
  font.u16(2);
  // 770 is the size of the height, offset and width tables together, so the glyph's six bytes
  // directly follow them.
  for (int c = 0; c < 256; ++c) font.u16(c == 'A' ? 770 : 0);
  for (int c = 0; c < 256; ++c) font.u8(c == 'A' ? 3 : 0);
  font.raw({0, 9, 0, 9, 9, 9});
  Bytes tileChunk;
  for (int t = 0; t < 72; ++t) {
    std::vector<std::uint8_t> tile(64);
    // The sheet has eight tiles to a row, so tile 10 starts at pixel (16, 8). Each tile is split
    // into planes by itself, not the sheet as a whole.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) tile[y * 8 + x] = tiles[((t / 8) * 8 + y) * 64 + (t % 8) * 8 + x];
    const Bytes p = Planar(tile, 8, 8);
    tileChunk.insert(tileChunk.end(), p.begin(), p.end());
  }
  const std::string help = "^P\nForeign help.\n^E\n";
  std::array<std::optional<Bytes>, 274> chunks;
  chunks[0] = table.bytes;
  chunks[1] = font.bytes;
  chunks[3] = Planar(pic3, 8, 3);
  chunks[4] = Planar(pic4, 4, 1);
  chunks[270] = tileChunk;
  chunks[271] = Bytes(help.begin(), help.end());
  chunks[273] = Bytes{0, 1, 2};
  Builder vgahead, vgagraph;
  for (int c = 0; c < 274; ++c) {
    if (!chunks[c]) {
      // This offset marks a chunk that is not there, and nothing is written for it.
      vgahead.u24(0xFFFFFF);
      continue;
    }
    vgahead.u24(static_cast<unsigned>(vgagraph.size()));
    // The tile chunk goes without the length that precedes the others, so a reader has to know its
    // size already.
    if (c != 270) vgagraph.i32(static_cast<std::int32_t>(chunks[c]->size()));
    vgagraph.raw(EightBitCode(*chunks[c]));
  }
  // One offset more than there are chunks, giving the end of the last one.
  vgahead.u24(static_cast<unsigned>(vgagraph.size()));
  WriteBinaryFile("data/vgadict.kzt", EightBitDictionary());
  WriteBinaryFile("data/vgahead.kzt", vgahead.bytes);
  WriteBinaryFile("data/vgagraph.kzt", vgagraph.bytes);

  UnpackDataSet("data", "open");

  for (int k = 0; k < 2; ++k)
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(
          ReadPlaneCsv(fs::path("open/maps") / (k ? "40" : "00") / ("plane" + std::to_string(p) + ".csv")),
          encodedMaps[k][p])
          << k << " " << p;
  EXPECT_FALSE(fs::exists("open/maps/01"));
  const Manifest manifest = ReadManifestIfPresent("open/manifest.txt");
  EXPECT_EQ(manifest.rlewMarker, kMarker);
  EXPECT_EQ(manifest.mapNames.at(40), "Last Stand");
  EXPECT_EQ(manifest.absentMaps.size(), 39u);
  EXPECT_EQ(manifest.pages, 5);
  EXPECT_EQ(manifest.spriteStart, 1);
  EXPECT_EQ(manifest.soundStart, 3);

  const IndexedImage wallImage = ReadPng("open/pages/0000.png");
  const IndexedImage spriteImage = ReadPng("open/pages/0001.png");
  const IndexedImage sprite2Image = ReadPng("open/pages/0002.png");
  for (int x = 0; x < 128; ++x)
    for (int y = 0; y < 128; ++y) {
      // Pages are stored column by column, so x selects the group of 128 bytes and y the place
      // within it.
      ASSERT_EQ(wallImage.at(x, y), wall[x * 128 + y]) << x << "," << y;
      ASSERT_EQ(spriteImage.at(x, y), sprite[x * 128 + y]) << x << "," << y;
      ASSERT_EQ(sprite2Image.at(x, y), sprite2[x * 128 + y]) << x << "," << y;
    }
  EXPECT_EQ(ReadBinaryFile("open/pages/0003.bin"), (Bytes{1, 2, 3}));
  EXPECT_EQ(ReadBinaryFile("open/pages/0004.bin"), (Bytes{9, 8}));

  EXPECT_EQ(ReadPng("open/graphics/0003.png").pixels, Bytes(pic3.begin(), pic3.end()));
  EXPECT_EQ(ReadPng("open/graphics/0004.png").pixels, Bytes(pic4.begin(), pic4.end()));
  EXPECT_EQ(ReadPng("open/graphics/0270.png").pixels, Bytes(tiles.begin(), tiles.end()));
  EXPECT_EQ(ReadTextFile("open/graphics/0271.txt"), help);
  EXPECT_EQ(ReadBinaryFile("open/graphics/0273.bin"), (Bytes{0, 1, 2}));
  EXPECT_NE(ReadTextFile("open/graphics/0001.font").find("height 2\nink 9\nglyph 65 3\n.#.\n###\n"),
            std::string::npos);

  // Packing the unpacked folder gives files the game's readers load to the same content.
  PackDataSet("open", "repacked");
  UnpackDataSet("repacked", "open2");
  for (const char* file : {"pages/0001.png", "graphics/0270.png", "maps/40/plane1.csv", "manifest.txt"})
    EXPECT_EQ(ReadBinaryFile(fs::path("open2") / file), ReadBinaryFile(fs::path("open") / file)) << file;
  // The encoder here refers back only three words at a time and turns pairs into triples, so the
  // tool's own packing of the same maps has to come out smaller.
  EXPECT_LT(fs::file_size("repacked/gamemaps.kzt"), fs::file_size("data/gamemaps.kzt"));
}

}  // namespace
