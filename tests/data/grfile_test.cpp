// The graphics cache on hand-made files: the Huffman decoder, the offset header, chunk loading
// and full-screen pictures; and the graphics writers.
#include "data/grfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "data/data_test_support.h"
#include "data/datafile.h"
#include "data/graphics.h"
#include "support/fixtures.h"
#include "support/video_fixture.h"

namespace {

// A dictionary of three codes: 'A' = 0, 'B' = 1 0, 'C' = 1 1 (bits in the order they are read).
Bytes AbcDictionary() {
  Builder b;
  for (int n = 0; n < 253; ++n) b.words({0, 0});
  b.words({'B', 'C'});        // node 253
  b.words({'A', 256 + 253});  // node 254, the root
  return b.bytes;
}

std::array<huffnode, kHuffNodes> Nodes(const Bytes& dict) {
  std::array<huffnode, kHuffNodes> nodes{};
  std::memcpy(nodes.data(), dict.data(), sizeof nodes);
  return nodes;
}

// Sets the bits (numbered from the lowest bit of the first byte) of a code of n bits.
Bytes Bits(std::size_t n, std::initializer_list<std::size_t> ones) {
  Bytes code((n + 7) / 8);
  for (std::size_t bit : ones) code[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
  return code;
}

struct Chunk {
  std::optional<std::int32_t> length;  // none for the tile chunk
  Bytes code;
};

// The header and chunk file for the given chunks; entries not given are absent.
void SetGraphicsFiles(const std::map<int, Chunk>& chunks, std::size_t headEntries = 275) {
  Builder graph, head;
  for (int c = 0; c < 274; ++c) {
    auto it = chunks.find(c);
    if (it == chunks.end()) {
      head.u24(0xFFFFFF);
      continue;
    }
    head.u24(static_cast<unsigned>(graph.size()));
    if (it->second.length) graph.i32(*it->second.length);
    graph.raw(it->second.code);
  }
  head.u24(static_cast<unsigned>(graph.size()));
  head.bytes.resize(headEntries * 3, 0xFF);
  CAL_SetMemoryFile("vgadict.kzt", AbcDictionary());
  CAL_SetMemoryFile("vgahead.kzt", head.bytes);
  CAL_SetMemoryFile("vgagraph.kzt", graph.bytes);
}

std::map<int, Chunk> SampleChunks() {
  return {
      {0, {1072, Bytes(134, 0)}},            // the picture table: 1072 'A's
      {3, {4, {0x1A}}},                      // "ABCA"
      {5, {2, {0x0F}}},                      // "CC"
      {270, {std::nullopt, Bytes(576, 0)}},  // 4608 'A's, no length field
      {271, {3, {0x19}}},                    // "BAC"
  };
}

class GrFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::strcpy(graphext, "kzt");
  }
  void TearDown() override {
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    EngineTest::TearDown();
  }
  static std::string Loaded(int chunk) {
    return grsegs[chunk] ? std::string(reinterpret_cast<char*>(grsegs[chunk]), grsegsizes[chunk]) : "(null)";
  }
};

TEST(HuffExpand, TakesBitsLowestFirst) {
  const auto dict = Nodes(AbcDictionary());
  std::uint8_t out[16] = {};
  // The first byte 0x01 starts with bit 1 at the root, then bit 0: 'B'.
  EXPECT_EQ(CAL_HuffExpand(Bytes{0x01}, out, 1, dict.data()).stop, HuffStop::Complete);
  EXPECT_EQ(out[0], 'B');
  // 0 1 0 1 1 0 1 0 ... = A B C A B: lowest bits of 0x5A first.
  const HuffResult r = CAL_HuffExpand(Bytes{0x1A, 0x00}, out, 6, dict.data());
  EXPECT_EQ(r.stop, HuffStop::Complete);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "ABCAAA");
  // A code that crosses into a second byte.
  EXPECT_EQ(CAL_HuffExpand(Bits(10, {8, 9}), out, 9, dict.data()).stop, HuffStop::Complete);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 9), "AAAAAAAAC");
}

TEST(HuffExpand, StopsWhereTheCodeIsDamaged) {
  const auto dict = Nodes(AbcDictionary());
  std::uint8_t out[16] = {};
  const HuffResult runsOut = CAL_HuffExpand(Bytes{0x00}, out, 9, dict.data());
  EXPECT_EQ(runsOut.stop, HuffStop::SourceEnds);
  EXPECT_EQ(runsOut.produced, 8u);
  const HuffResult empty = CAL_HuffExpand(ByteSpan(), out, 1, dict.data());
  EXPECT_EQ(empty.stop, HuffStop::SourceEnds);
  auto broken = dict;
  broken[253].bit1 = 256 + 255;  // a node the dictionary does not have
  EXPECT_EQ(CAL_HuffExpand(Bytes{0x03}, out, 1, broken.data()).stop, HuffStop::MissingNode);
}

TEST_F(GrFileTest, ALengthOfZeroEndsTheProgram) {
  const auto dict = Nodes(AbcDictionary());
  std::uint8_t out[1];
  EXPECT_QUITS_WITH(CAL_HuffExpand(Bytes{0}, out, 0, dict.data()), 1, "length or dest is null!");
  EXPECT_QUITS_WITH(CAL_HuffExpand(Bytes{0}, nullptr, 1, dict.data()), 1, "length or dest is null!");
}

TEST_F(GrFileTest, LoadsHandMadeChunks) {
  SetGraphicsFiles(SampleChunks());
  CAL_SetupGrFile();
  ASSERT_NE(pictable, nullptr);
  EXPECT_EQ(pictable[0].width, 0x4141);
  EXPECT_EQ(pictable[267].height, 0x4141);
  EXPECT_EQ(chunkexplen, 1072);
  EXPECT_EQ(chunkcomplen, 134);
  EXPECT_EQ(grstarts[4], -1);
  CA_CacheGrChunk(3);
  CA_CacheGrChunk(4);
  CA_CacheGrChunk(5);
  CA_CacheGrChunk(270);
  CA_CacheGrChunk(271);
  EXPECT_EQ(Loaded(3), "ABCA");
  EXPECT_EQ(Loaded(4), "(null)");  // not in the file
  EXPECT_EQ(Loaded(5), "CC");
  EXPECT_EQ(Loaded(270), std::string(4608, 'A'));
  EXPECT_EQ(Loaded(271), "BAC");
  std::uint8_t* kept = grsegs[3];
  CA_CacheGrChunk(3);  // already loaded: nothing changes
  EXPECT_EQ(grsegs[3], kept);
}

TEST_F(GrFileTest, AHeaderOfTheWrongSizeIsRefusedUnlessAsked) {
  SetGraphicsFiles(SampleChunks(), 276);
  EXPECT_QUITS_WITH(
      CAL_SetupGrFile(), 1,
      "Ravelin was not compiled for these data files:\nvgahead.kzt contains a wrong number of offsets "
      "(276 instead of 275)!\n\nPlease check whether you are using the right executable!\n(For mod "
      "developers: perhaps you forgot to update NUMCHUNKS?)");
  param_ignorenumchunks = true;
  CAL_SetupGrFile();
  CA_CacheGrChunk(271);
  EXPECT_EQ(Loaded(271), "BAC");
  EXPECT_EQ(grstarts[274], grstarts[271] + 5);  // the 275th entry is the end; the 276th is not used
}

TEST_F(GrFileTest, AShortHeaderLeavesTheMissingChunksAbsent) {
  param_ignorenumchunks = true;
  SetGraphicsFiles(SampleChunks(), 6);
  CAL_SetupGrFile();
  EXPECT_EQ(grstarts[270], -1);
  EXPECT_EQ(grstarts[274], -1);
  CA_CacheGrChunk(270);
  EXPECT_EQ(grsegs[270], nullptr);
  EXPECT_QUITS_WITH(CA_CacheGrChunk(5), 1, "vgagraph.kzt: chunk 5 has no end offset");
}

TEST_F(GrFileTest, RefusesDamagedChunksNamingTheFile) {
  struct Case {
    const char* what;
    std::map<int, Chunk> chunks;
    int chunk;
    const char* message;
  };
  auto with = [](int c, Chunk chunk) {
    auto chunks = SampleChunks();
    chunks[c] = std::move(chunk);
    return chunks;
  };
  // The sample's offsets: chunk 0 at 0 (138 bytes), 3 at 138, 5 at 143, 270 at 148.
  const Case cases[] = {
      {"code runs out", with(5, {5, {0xFF}}), 5,
       "vgagraph.kzt: chunk 5 is damaged at offset 148: the Huffman code ends early"},
      {"more bytes than the code can hold", with(3, {9, {0x1A}}), 3,
       "vgagraph.kzt: chunk 3 at offset 138 states 9 expanded bytes, which its 1 bytes of code cannot hold"},
      {"negative length", with(3, {-1, {0x1A}}), 3,
       "vgagraph.kzt: chunk 3 at offset 138 states -1 expanded bytes"},
      {"too short for its length", with(3, {std::nullopt, {0x1A, 0}}), 3,
       "vgagraph.kzt: chunk 3 at offset 138 is too short for its length"},
      {"length of zero", with(3, {0, {}}), 3, "length or dest is null!"},
  };
  for (const Case& c : cases) {
    SetGraphicsFiles(c.chunks);
    CAL_SetupGrFile();
    EXPECT_QUITS_WITH(CA_CacheGrChunk(c.chunk), 1, c.message);
  }
  auto noTable = SampleChunks();
  noTable.erase(0);
  SetGraphicsFiles(noTable);
  EXPECT_QUITS_WITH(CAL_SetupGrFile(), 1, "vgagraph.kzt: the picture table (chunk 0) is missing");
  auto shortTable = SampleChunks();
  shortTable[0] = {1072, Bytes(100, 0)};
  SetGraphicsFiles(shortTable);
  EXPECT_QUITS_WITH(
      CAL_SetupGrFile(), 1,
      "vgagraph.kzt: chunk 0 at offset 0 states 1072 expanded bytes, which its 100 bytes of code "
      "cannot hold");
}

TEST_F(GrFileTest, ChunksOutsideTheFileAreRefused) {
  SetGraphicsFiles(SampleChunks());
  int head = CAL_OpenDataFile("vgahead.kzt");
  Bytes bytes(CAL_DataFileBytes(head).begin(), CAL_DataFileBytes(head).end());
  CAL_CloseDataFile(head);
  bytes[5 * 3] = 0xF0, bytes[5 * 3 + 1] = 0xFF, bytes[5 * 3 + 2] = 0x0F;  // chunk 5 at 0x0FFFF0
  CAL_SetMemoryFile("vgahead.kzt", bytes);
  CAL_SetupGrFile();
  EXPECT_QUITS_WITH(CA_CacheGrChunk(3), 1,
                    "vgagraph.kzt: chunk 3 (offset 138 to 1048560) lies outside the file");
}

TEST_F(GrFileTest, MissingFilesCannotBeOpened) {
  SetGraphicsFiles(SampleChunks());
  CAL_SetMemoryFile("vgadict.kzt", Bytes(1000));
  EXPECT_QUITS_WITH(CAL_SetupGrFile(), 1, "vgadict.kzt is too short: 1000 bytes instead of 1020");
  for (const char* name : {"vgadict.kzt", "vgahead.kzt", "vgagraph.kzt"}) {
    CAL_ClearMemoryFiles();
    SetGraphicsFiles(SampleChunks());
    std::map<std::string, Bytes> keep;
    for (const char* other : {"vgadict.kzt", "vgahead.kzt", "vgagraph.kzt"}) {
      const int h = CAL_OpenDataFile(other);
      keep[other] = Bytes(CAL_DataFileBytes(h).begin(), CAL_DataFileBytes(h).end());
      CAL_CloseDataFile(h);
    }
    CAL_ClearMemoryFiles();
    for (auto& [file, data] : keep)
      if (file != name) CAL_SetMemoryFile(file, data);
    EXPECT_QUITS_WITH(CAL_SetupGrFile(), 1, std::string("Can't open ") + name + "!\n");
  }
}

class CacheScreenTest : public VideoTest {
 protected:
  void TearDown() override {
    CA_Shutdown();
    CAL_ClearMemoryFiles();
    VideoTest::TearDown();
  }
};

TEST_F(CacheScreenTest, DrawsFourPlanesMagnified) {
  std::strcpy(graphext, "kzt");
  OpenVideo(640, 400);
  // Byte 0 (pixel 0, 0) is 'B', bytes 80 (pixel 0, 1) and 16000 (pixel 1, 0) are 'C', all others 'A'.
  std::vector<bool> bits;
  for (int i = 0; i < 64000; ++i) {
    if (i == 0) {
      bits.insert(bits.end(), {true, false});
    } else if (i == 80 || i == 16000) {
      bits.insert(bits.end(), {true, true});
    } else {
      bits.push_back(false);
    }
  }
  Bytes screenCode((bits.size() + 7) / 8);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) screenCode[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  auto chunks = SampleChunks();
  chunks[70] = {70000, screenCode};  // states more than a screen: decoded only up to 64000 bytes
  SetGraphicsFiles(chunks);
  CAL_SetupGrFile();
  SDL_FillRect(screenBuffer, nullptr, 9);
  CA_CacheScreen(70);
  EXPECT_EQ(grsegs[70], nullptr);  // not cached
  EXPECT_EQ(PixelAt(0, 0), 'B');
  EXPECT_EQ(PixelAt(1, 1), 'B');
  EXPECT_EQ(PixelAt(2, 0), 'C');
  EXPECT_EQ(PixelAt(3, 1), 'C');
  EXPECT_EQ(PixelAt(0, 2), 'C');
  EXPECT_EQ(PixelAt(4, 0), 'A');
  EXPECT_EQ(PixelAt(639, 399), 'A');
}

TEST_F(GrFileTest, WrittenFilesLoadAndUseOneDictionary) {
  std::array<std::optional<Bytes>, NUMCHUNKS> chunks;
  chunks[0] = Bytes(1072, 0);
  chunks[0]->at(0) = 8;
  chunks[0]->at(2) = 2;
  chunks[0]->at(4) = 4;
  chunks[0]->at(6) = 2;
  chunks[3] = Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  chunks[4] = Bytes{1, 2};  // shorter than its 4 x 2 picture
  chunks[270] = Bytes(4608, 0x77);
  chunks[271] = Bytes{'^', 'P', '\n', '^', 'E'};
  chunks[273] = Bytes{0, 255};
  const GraphicsFiles files = CAL_WriteGraphicsFiles(chunks);
  EXPECT_EQ(files.vgadict.size(), 1020u);
  EXPECT_EQ(files.vgahead.size(), 825u);
  // Absent chunks are 0xFFFFFF; chunk 3 starts after chunk 0's length field and code.
  EXPECT_EQ(Bytes(files.vgahead.begin() + 3, files.vgahead.begin() + 6), (Bytes{0xFF, 0xFF, 0xFF}));
  CAL_SetMemoryFile("vgadict.kzt", files.vgadict);
  CAL_SetMemoryFile("vgahead.kzt", files.vgahead);
  CAL_SetMemoryFile("vgagraph.kzt", files.vgagraph);
  CAL_SetupGrFile();
  EXPECT_EQ(pictable[0].width, 8);
  EXPECT_EQ(pictable[0].height, 2);
  for (int c : {3, 270, 271, 273}) {
    CA_CacheGrChunk(c);
    ASSERT_NE(grsegs[c], nullptr) << c;
    EXPECT_EQ(Bytes(grsegs[c], grsegs[c] + grsegsizes[c]), *chunks[c]) << c;
  }
  // A picture's block always holds its table size; what the chunk lacks is zeros.
  CA_CacheGrChunk(4);
  EXPECT_EQ(grsegsizes[4], 2);
  EXPECT_EQ(Bytes(grsegs[4], grsegs[4] + 8), (Bytes{1, 2, 0, 0, 0, 0, 0, 0}));
  // The tile chunk has no length field: its code starts right at its offset.
  const std::uint32_t tiles =
      files.vgahead[270 * 3] | (files.vgahead[270 * 3 + 1] << 8) | (files.vgahead[270 * 3 + 2] << 16);
  const std::uint32_t help =
      files.vgahead[271 * 3] | (files.vgahead[271 * 3 + 1] << 8) | (files.vgahead[271 * 3 + 2] << 16);
  const auto dict = Nodes(files.vgadict);
  Bytes out(4608);
  EXPECT_EQ(CAL_HuffExpand(ByteSpan(files.vgagraph).subspan(tiles, help - tiles), out.data(), out.size(),
                           dict.data())
                .stop,
            HuffStop::Complete);
  EXPECT_EQ(out, *chunks[270]);
  chunks[5] = Bytes{};
  EXPECT_THROW(CAL_WriteGraphicsFiles(chunks), std::invalid_argument);
}

TEST(BuildHuffman, FrequentBytesGetShortCodes) {
  std::array<std::uint64_t, 256> frequencies{};
  frequencies['e'] = 1000;
  frequencies['x'] = 1;
  frequencies['q'] = 1;
  frequencies['z'] = 2;
  const auto dict = CAL_BuildHuffman(frequencies);
  const Bytes text = {'e', 'e', 'e', 'e', 'e', 'e', 'e', 'e', 'x', 'q', 'z'};
  const Bytes code = CAL_HuffCompress(text, dict);
  EXPECT_LE(code.size(), 3u);  // 8 one-bit codes and three short ones
  Bytes out(text.size());
  EXPECT_EQ(CAL_HuffExpand(code, out.data(), out.size(), dict.data()).stop, HuffStop::Complete);
  EXPECT_EQ(out, text);
  // A single byte value still gets a code, and every one of 256 values does too.
  std::array<std::uint64_t, 256> one{};
  one[7] = 5;
  EXPECT_NO_THROW(CAL_HuffCompress(Bytes{7, 7}, CAL_BuildHuffman(one)));
  std::array<std::uint64_t, 256> all{};
  Bytes every(256);
  for (int b = 0; b < 256; ++b) all[b] = 1 + b, every[b] = static_cast<std::uint8_t>(b);
  const auto full = CAL_BuildHuffman(all);
  const Bytes fullCode = CAL_HuffCompress(every, full);
  Bytes back(256);
  EXPECT_EQ(CAL_HuffExpand(fullCode, back.data(), back.size(), full.data()).stop, HuffStop::Complete);
  EXPECT_EQ(back, every);
}

TEST(Planar, PixelsGoToTheirPlanes) {
  // An 8 x 2 picture: pixel (x, y) = 10 * y + x.
  Bytes linear(16);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) linear[y * 8 + x] = static_cast<std::uint8_t>(10 * y + x);
  // Plane p holds columns p and p + 4 of each row: offset p * 4 + y * 2 + x / 4.
  const Bytes planar = {0, 4, 10, 14, 1, 5, 11, 15, 2, 6, 12, 16, 3, 7, 13, 17};
  EXPECT_EQ(CAL_LinearToPlanar(linear, 8, 2), planar);
  EXPECT_EQ(CAL_PlanarToLinear(planar, 8, 2), linear);
  EXPECT_THROW(CAL_LinearToPlanar(Bytes(6), 6, 1), std::invalid_argument);
}

}  // namespace
