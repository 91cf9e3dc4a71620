// The page manager on hand-made page files, sprite pages, and the page-file writer.
#include "data/pagefile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/data_test_support.h"
#include "data/datafile.h"
#include "data/pages.h"
#include "support/fixtures.h"

namespace {

// Feeds the page manager small page files built in memory and checks where it places the pages,
// what it reports about them and how it refuses damaged ones. A test registers its bytes as
// vswap.kzt and then calls PM_Startup, which fills the global page table and data block that the
// lookups read. Because that state is global, the fixture releases it after each test. The sprite
// page tests need none of it: they pass bytes and texel grids straight to the decoder and the
// builder.
class PageFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Completes the name vswap.kzt, under which the tests register their files.
    std::strcpy(extension, "kzt");
  }
  void TearDown() override {
    // Also runs after tests whose PM_Startup quit, so it has to cope with pages that were never
    // loaded.
    PM_Shutdown();
    CAL_ClearMemoryFiles();
    EngineTest::TearDown();
  }
};

// Five pages: walls 0 (3 bytes) and 1 (2 bytes, at an odd position), sprites 2 (6 bytes, at an
// odd position: one column whose run list is the page's first word, 0) and 3 (empty), and the
// last page 4 (1 byte).
Bytes FivePages() {
  Builder b;
  b.words({5, 2, 4});
  // Header, offset table and length table take 6 + 20 + 10 = 36 bytes. The pages then start at 36,
  // 39, 41 and 47, and the file is 48 bytes long, the size quoted in the error messages.
  const std::uint32_t first = 6 + 5 * 4 + 5 * 2;
  b.u32(first).u32(first + 3).u32(first + 5).u32(0).u32(first + 11);
  b.words({3, 2, 6, 0, 1});
  b.raw({10, 11, 12}).raw({20, 21}).raw({0, 0, 0, 0, 0, 0}).raw({40});
  return b.bytes;
}

TEST_F(PageFileTest, PlacesPagesWithFillersOnlyBeforeSprites) {
  CAL_SetMemoryFile("vswap.kzt", FivePages());
  PM_Startup();
  EXPECT_EQ(ChunksInFile, 5);
  EXPECT_EQ(PMSpriteStart, 2);
  EXPECT_EQ(PMSoundStart, 4);
  // Data of 12 bytes plus one filler in front of the sprite page.
  EXPECT_EQ(PMPageDataSize, 13u);
  // The table has one entry more than there are pages, and it marks the end of the data.
  EXPECT_EQ(PMPages[5], PMPageData + PMPageDataSize);
  EXPECT_EQ(PMPages[0] - PMPageData, 0);
  EXPECT_EQ(PMPages[1] - PMPageData, 3);  // a wall page at an odd position is not padded
  EXPECT_EQ(PMPageData[5], 0);            // the filler
  EXPECT_EQ(PMPages[2] - PMPageData, 6);
  EXPECT_EQ(PMPages[3], PMPages[4]);  // the empty page shares the next page's pointer
  // Page 4 starts at 6 + 6 = 12, already even, so it gets no filler.
  EXPECT_FALSE(PMSoundInfoPagePadded);
  EXPECT_EQ(PM_GetSprite(0), PMPages[2]);
  EXPECT_EQ(PM_GetTexture(1), PMPages[1]);
  // Page 1 is 2 bytes long although the next page starts 3 bytes after it: the filler does not
  // count.
  const std::size_t sizes[] = {3, 2, 6, 0, 1};
  const std::uint8_t firsts[] = {10, 20, 0, 0, 40};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(PM_GetPageSize(i), sizes[i]) << i;
    if (sizes[i]) {
      EXPECT_EQ(PM_GetPage(i)[0], firsts[i]) << i;
    }
  }
}

TEST_F(PageFileTest, TheLastPageIsAlignedToo) {
  Builder b;
  // Both starts equal the page count, so there are no sprites, and the filler at position 3 is due
  // to page 1 being the last.
  b.words({2, 2, 2});
  const std::uint32_t first = 6 + 2 * 4 + 2 * 2;
  b.u32(first).u32(first + 3).words({3, 1}).raw({1, 2, 3}).raw({9});
  CAL_SetMemoryFile("vswap.kzt", b.bytes);
  PM_Startup();
  EXPECT_TRUE(PMSoundInfoPagePadded);
  EXPECT_EQ(PMPages[1] - PMPageData, 4);
  EXPECT_EQ(PM_GetPage(1)[0], 9);
  EXPECT_EQ(PMPageDataSize, 5u);
}

TEST_F(PageFileTest, IllegalPageNumbersEndTheProgram) {
  CAL_SetMemoryFile("vswap.kzt", FivePages());
  PM_Startup();
  EXPECT_QUITS_WITH(PM_GetPage(-1), 1, "PM_GetPage: Tried to access illegal page: -1");
  // Loads the pages again after the quit, so that the next lookup fails for its number and not for
  // want of pages.
  PM_Startup();
  EXPECT_QUITS_WITH(PM_GetPage(5), 1, "PM_GetPage: Tried to access illegal page: 5");
  PM_Startup();
  // Sprite 3 is page 2 + 3 = 5, one past the end; the message gives the page number.
  EXPECT_QUITS_WITH(PM_GetSprite(3), 1, "PM_GetPage: Tried to access illegal page: 5");
}

TEST_F(PageFileTest, RefusesDamagedFiles) {
  struct Case {
    const char* what;
    Bytes file;
    const char* message;
  };
  // Overwrites four bytes, low byte first. The offset of page n lies at 6 + 4 * n.
  auto patched = [](std::size_t at, std::uint32_t offset) {
    Bytes f = FivePages();
    for (int k = 0; k < 4; ++k) f[at + k] = static_cast<std::uint8_t>(offset >> (8 * k));
    return f;
  };
  // A page's length follows from the next page's offset: with page 1 moved to 44 and page 2 at 41,
  // it comes out as -3.
  const Case cases[] = {
      {"offset past the end", patched(6 + 4, 100), "Illegal page offset for page 1: 100 (filesize: 48)"},
      {"offset before the first page", patched(6 + 8, 20),
       "Illegal page offset for page 2: 20 (filesize: 48)"},
      {"offsets out of order", patched(6 + 4, 44),
       "Illegal page length for page 1: -3 (offset 44, filesize: 48)"},
      {"truncated tables",
       [] {
         Bytes f = FivePages();
         f.resize(20);
         return f;
       }(),
       "vswap.kzt is too short for the tables of its 5 pages"},
      {"stored length past the end",
       [] {
         Bytes f = FivePages();
         // The lengths start at 6 + 20, two bytes each. Page 3 has offset 0 and gives no end for
         // page 2, so the stored length counts, and 41 + 40 = 81 lies past 48.
         f[6 + 20 + 4] = 40;  // page 2, followed by an empty page, claims 40 bytes
         return f;
       }(),
       "Illegal page length for page 2: 40 (offset 41, filesize: 48)"},
  };
  for (const Case& c : cases) {
    CAL_SetMemoryFile("vswap.kzt", c.file);
    EXPECT_QUITS_WITH(PM_Startup(), 1, c.message);
    // A refused file must leave no page table behind.
    EXPECT_EQ(PMPages, nullptr) << c.what;
  }
}

TEST_F(PageFileTest, RefusesSpritePagesThatReachOutside) {
  // One sprite page whose run list for column 0 lies at offset 40 of a 6-byte page.
  Builder b;
  // The tables end at 6 + 4 + 2 = 12, where the page starts. The damage is reported at offset 4
  // because that word holds the 40.
  b.words({1, 0, 1}).u32(12).u16(6).words({0, 0, 40});
  CAL_SetMemoryFile("vswap.kzt", b.bytes);
  EXPECT_QUITS_WITH(
      PM_Startup(), 1,
      "vswap.kzt: sprite page 0 at offset 12 is damaged at offset 4: the run list of column 0 at 40 "
      "lies outside the page");
}

TEST_F(PageFileTest, MissingFileAndShutdownBeforeStartup) {
  PM_Shutdown();
  CAL_SetMemoryFile("other", {});
  EXPECT_QUITS_WITH(PM_Startup(), 1, "Can't open vswap.kzt!\n");
}

TexelGrid Transparent() {
  TexelGrid grid;
  grid.fill(kTransparent);
  return grid;
}

// A sprite page made by hand, laid out unlike the writer's: run lists first, texels behind them,
// one column without runs.
TEST(SpritePage, DecodesAHandMadePage) {
  Builder b;
  // First and last column, followed by one run list offset for each column in between, both ends
  // included.
  b.words({10, 12});
  b.words({10, 24, 26});  // run lists of columns 10, 11, 12
  // Column 10: rows 0 to 1 at texels 28.., and rows 126 to 127 at texels 30.. (base 30 - 126).
  b.words({4, 28, 0, 256, static_cast<unsigned>(30 - 126) & 0xFFFF, 252, 0});
  b.words({0});         // column 11: no runs
  b.words({0});         // column 12: no runs
  b.raw({1, 2, 3, 4});  // texels at 28
  const Bytes page = b.bytes;
  TexelGrid grid;
  std::string problem;
  ASSERT_TRUE(PM_DecodeSpritePage(page, grid, problem)) << problem;
  TexelGrid expected = Transparent();
  // The grid is stored column by column, 128 texels each. A run holds twice its end row, a texel
  // base and twice its start row; row r is read at base + r. For row 126 the base is 65440, and
  // 65440 + 126 wraps at 65536 to 30.
  expected[10 * 128 + 0] = 1;
  expected[10 * 128 + 1] = 2;
  expected[10 * 128 + 126] = 3;
  expected[10 * 128 + 127] = 4;
  EXPECT_EQ(grid, expected);
  // Starts as true so that the decoder has to clear it.
  bool runHolds255 = true;
  ASSERT_TRUE(PM_DecodeSpritePage(page, grid, problem, &runHolds255));
  EXPECT_FALSE(runHolds255);
  Bytes with255 = page;
  // The last byte is the texel of row 127 in column 10, inside a run.
  with255.back() = 255;
  ASSERT_TRUE(PM_DecodeSpritePage(with255, grid, problem, &runHolds255));
  EXPECT_TRUE(runHolds255);
}

TEST(SpritePage, BuildThenDecodeKeepsEveryOpaqueTexel) {
  TexelGrid grid = Transparent();
  for (int c = 20; c < 30; ++c)
    for (int r = 0; r < 128; r += (c % 3) + 1) grid[c * 128 + r] = static_cast<std::uint8_t>(c + r);
  // Colour 0 is opaque and must not be lost. It also stretches the page to column 127, leaving
  // columns 30 to 126 without runs.
  grid[127 * 128 + 127] = 0;
  const Bytes page = PM_BuildSpritePage(grid);
  EXPECT_EQ(page[0] | (page[1] << 8), 20);
  EXPECT_EQ(page[2] | (page[3] << 8), 127);
  TexelGrid back;
  std::string problem;
  ASSERT_TRUE(PM_DecodeSpritePage(page, back, problem)) << problem;
  EXPECT_EQ(back, grid);
  // An empty sprite is one column without runs.
  const Bytes empty = PM_BuildSpritePage(Transparent());
  // Columns 0 to 0, a run list at offset 6, and the 0 that ends it.
  EXPECT_EQ(empty, (Bytes{0, 0, 0, 0, 6, 0, 0, 0}));
}

TEST(SpritePage, RefusesMalformedPages) {
  struct Case {
    const char* what;
    Bytes page;
    const char* problem;
  };
  // Each page breaks one rule. The table of 4 columns, for example, needs 4 + 4 * 2 = 12 bytes,
  // but its page has 6.
  const Case cases[] = {
      {"too short", {1, 0}, "offset 0: the page is too short"},
      {"columns reversed", Builder().words({5, 4, 0}).bytes, "offset 0: columns 5 to 4"},
      {"column past 127", Builder().words({0, 128}).bytes, "offset 0: columns 0 to 128"},
      {"table past the end", Builder().words({0, 3, 12}).bytes, "offset 4: the column table of 4 columns"},
      {"list outside the page", Builder().words({0, 0, 40}).bytes,
       "offset 4: the run list of column 0 at 40"},
      {"list past the end", Builder().words({0, 0, 6}).u8(2).bytes,
       "offset 6: the run list of column 0 runs past"},
      {"run rows reversed", Builder().words({0, 0, 6, 4, 0, 6, 0}).bytes,
       "offset 6: a run of column 0 has start 6 and end 4"},
      {"texels outside", Builder().words({0, 0, 6, 4, 100, 0, 0}).bytes,
       "offset 6: the texels of a run of column 0"},
      {"list without end", Builder().words({0, 0, 6, 4, 0}).bytes, "offset 6: a run of column 0 runs past"},
  };
  for (const Case& c : cases) {
    TexelGrid grid;
    std::string problem;
    EXPECT_FALSE(PM_DecodeSpritePage(c.page, grid, problem)) << c.what;
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.what << ": " << problem;
  }
}

TEST_F(PageFileTest, WrittenFilesLoadInThePageManager) {
  std::vector<Bytes> pages = {
      Bytes(16384, 7), Bytes{1, 2, 3}, {}, PM_BuildSpritePage(Transparent()), Bytes{5}};
  CAL_SetMemoryFile("vswap.kzt", PM_WritePageFile(pages, 3, 4));
  PM_Startup();
  ASSERT_EQ(ChunksInFile, 5);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(PM_GetPageSize(i), pages[i].size()) << i;
    EXPECT_TRUE(std::equal(pages[i].begin(), pages[i].end(), PM_GetPage(i))) << i;
  }
  // 16384 + 3 = 16387 bytes come before the sprite, so it is even only with a filler.
  EXPECT_EQ((PM_GetSprite(0) - PMPageData) % 2, 0);
  // Lengths are stored in 16 bits, which cannot hold 70000.
  EXPECT_THROW(PM_WritePageFile({Bytes(70000)}, 1, 1), std::invalid_argument);
}

}  // namespace
