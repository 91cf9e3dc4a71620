/*
 * Pins down which wall pages, flats and picture chunks have a role, and how a data set lacking
 * some of them is reported. The expected pages are mostly offsets back from the wall page count,
 * compared with what the lookup functions and the built manifest return. The check for missing
 * content runs on a fake data set whose callbacks answer from its own fields, so a case breaks one
 * field and reads the problems that come back.
 */
#include "content/manifest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace content;

// Wall pages run from 0 to S - 1, so S is also the first sprite page of a complete set.
constexpr int S = kWallPageCount;

TEST(Manifest, DoorAndPatchPagesCountBackFromTheFirstSpritePage) {
  struct Case {
    // Expected pages for one lock: the door's face in each direction, then the two side pages.
    // Only lock 0 has a different face for each direction, and only locks 1 to 3 have sides of
    // their own.
    int lock;
    int northSouth, eastWest, horizSide, vertSide;
  };
  const Case cases[] = {
      {0, S - 20, S - 19, S - 18, S - 17}, {1, S - 14, S - 14, S - 12, S - 11},
      {2, S - 14, S - 14, S - 10, S - 9},  {3, S - 14, S - 14, S - 8, S - 7},
      {4, S - 4, S - 4, S - 18, S - 17},   {5, S - 16, S - 16, S - 18, S - 17},
      {6, S - 2, S - 2, S - 18, S - 17},   {7, S - 14, S - 14, S - 18, S - 17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoorPage(c.lock, false), c.northSouth) << "lock " << c.lock;
    EXPECT_EQ(DoorPage(c.lock, true), c.eastWest) << "lock " << c.lock;
    EXPECT_EQ(DoorSidePage(c.lock, false), c.horizSide) << "lock " << c.lock;
    EXPECT_EQ(DoorSidePage(c.lock, true), c.vertSide) << "lock " << c.lock;
  }
  // Each patch takes two pages: from patch 2 at S - 56, patch 19 starts 34 pages later at S - 22,
  // and its second page is S - 21.
  EXPECT_EQ(PatchPage(2, false), S - 56);
  EXPECT_EQ(PatchPage(19, true), S - 21);
  EXPECT_EQ(DoorPage(0, false, 400), 380);
  // The last wall page sits below the first fixed-role page.
  EXPECT_LT(VertWallPage(kWallNumberCount), S - 60);
}

TEST(Manifest, EveryPageTheRendererUsesHasARole) {
  const ContentManifest m = BuildContentManifest();
  std::set<int> pages;
  for (const ManifestItem& item : m.pages) {
    EXPECT_FALSE(item.role.empty());
    pages.insert(item.number);
  }
  // The loop below fails both ways, for a listed page with a role and for an unlisted one without.
  // S - 60 to S - 57 lie just below patch 2.
  const std::set<int> unused = {S - 60, S - 59, S - 58, S - 57, S - 15, S - 13, S - 6, S - 5, S - 3, S - 1};
  for (int page = 0; page < S; ++page) EXPECT_EQ(pages.count(page), unused.count(page) ? 0u : 1u) << page;
  EXPECT_NE(m.pages[PatchPage(6, true)].role.find("switch"), std::string::npos);
}

TEST(Manifest, SkyAndAnimatedFloorPagesBelongToWallsKeptOffTheMap) {
  for (const int first : kSkyFirstPages) {
    // Two pages make a wall and walls count from 1, so pages 144 and 145 both give wall 73.
    for (const int page : {first, first + 1}) EXPECT_EQ(UseOfWall(page / 2 + 1), WallUse::Sky) << page;
  }
  for (const AnimatedFloor& floor : kAnimatedFloors) {
    for (int page = floor.firstPage; page < floor.firstPage + floor.frames; ++page) {
      EXPECT_EQ(UseOfWall(page / 2 + 1), WallUse::AnimatedFloor) << page;
    }
  }
  int walls = 0;
  for (int wall = 1; wall <= kWallNumberCount; ++wall) {
    EXPECT_FALSE(WallName(wall).empty());
    walls += UseOfWall(wall) == WallUse::Wall;
  }
  EXPECT_GE(walls, 90);
  const auto flats = FlatPages();
  EXPECT_GE(flats.size(), 20u);
  for (const FlatPage& f : flats) {
    EXPECT_GT(f.page, 0);
    EXPECT_LE(f.page, 255) << "floor pages are plane-2 bytes";
  }
}

TEST(Manifest, ChunkRoles) {
  // A chunk that gains or loses its role fails until this list agrees.
  const std::set<int> unused = {8, 22, 34, 35, 54, 55, 142, 198, 199, 200, 201, 202, 203, 204, 205, 272, 273};
  for (int chunk = 0; chunk < kChunkCount; ++chunk) {
    EXPECT_EQ(ChunkRole(chunk).empty(), unused.count(chunk) == 1) << chunk;
  }
  EXPECT_EQ(ChunkRole(kPicLevelTitle + 7), "level titles of levels 0 to 39: level 7");
  EXPECT_EQ(FixedPictureSize(kPicStatusBar), std::make_pair(320, 32));
  EXPECT_FALSE(FixedPictureSize(kPicFace));
}

// A data set with everything in it, that each case then breaks in one place.
struct FakeDataSet {
  int spriteStart = S;
  std::set<int> missingPages, missingChunks;
  std::pair<int, int> statusBarSize{320, 32};

  // The callbacks capture this, so the fake must outlive the contents it returns; a temporary
  // serves only within a single expression.
  DataSetContents Contents() const {
    DataSetContents d;
    d.spriteStart = spriteStart;
    d.soundStart = spriteStart + 1500;  // past the highest sprite number
    d.pagePresent = [this](int page) { return page >= 0 && !missingPages.count(page); };
    d.chunkPresent = [this](int chunk) { return !missingChunks.count(chunk); };
    d.pictureSize = [this](int chunk) -> std::optional<std::pair<int, int>> {
      if (chunk == kPicStatusBar) return statusBarSize;
      return FixedPictureSize(chunk).value_or(std::pair{8, 8});
    };
    return d;
  }
};

TEST(Manifest, MissingContentNamesWhatTheDataSetLacks) {
  EXPECT_TRUE(MissingContent(FakeDataSet{}.Contents()).empty());

  FakeDataSet noDoor;
  noDoor.missingPages = {S - 20};
  auto problems = MissingContent(noDoor.Contents());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("door of lock 0"), std::string::npos) << problems[0];

  FakeDataSet smallBar;
  smallBar.statusBarSize = {320, 30};
  problems = MissingContent(smallBar.Contents());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("must be 320 x 32"), std::string::npos) << problems[0];

  FakeDataSet noGlyph;
  noGlyph.missingChunks = {kPicMenuGlyph + 10, kChunkHelpArticle};
  EXPECT_EQ(MissingContent(noGlyph.Contents()).size(), 2u);

  // Pages from 300 up still count as present, so only spriteStart tells of the shortage. Further
  // problems may follow the first.
  FakeDataSet fewWallPages;
  fewWallPages.spriteStart = 300;
  problems = MissingContent(fewWallPages.Contents());
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("need 314"), std::string::npos) << problems[0];

  // Only the parts with a callback are checked.
  EXPECT_TRUE(MissingContent(DataSetContents{}).empty());
}

}  // namespace
