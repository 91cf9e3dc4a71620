// A small world for the view's tests: an empty 64 x 64 map, a page file in memory whose pages are
// filled with their own number, and a 640 x 400 frame buffer with the view over all of it.
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "shell/level.h"
#include "support/fixtures.h"
#include "video/display.h"
#include "view/geometry.h"
#include "view/shade.h"
#include "view/walls.h"
#include "world/actors.h"
#include "world/statics.h"

class ViewTest : public EngineTest {
 protected:
  static constexpr int S = 80;  // first sprite page

  void SetUp() override {
    EngineTest::SetUp();
    BuildTables();
    SetupWalls();
    NoShading();
    UseScreen(640, 400);
    // One block in page order, as the page manager keeps them.
    pageData_.assign(static_cast<std::size_t>(S + 1) * TEXTUREAREA, 0);
    pageStarts_.resize(S + 2);
    for (int p = 0; p <= S + 1; ++p)
      pageStarts_[p] = pageData_.data() + static_cast<std::size_t>(p) * TEXTUREAREA;
    for (int p = 0; p <= S; ++p) FillPage(p, static_cast<std::uint8_t>(p));
    savedPages_ = PMPages;
    savedChunks_ = ChunksInFile;
    savedSpriteStart_ = PMSpriteStart;
    savedSoundStart_ = PMSoundStart;
    PMPages = pageStarts_.data();
    ChunksInFile = S + 1;
    PMSpriteStart = S;
    PMSoundStart = S + 1;
    for (int p = 0; p < MAPPLANES; ++p) {
      planes_[p].fill(0);
      savedPlanes_[p] = mapsegs[p];
      mapsegs[p] = planes_[p].data();
    }
    std::memset(tilemap, 0, sizeof tilemap);
    std::memset(doorposition, 0, sizeof doorposition);
    std::memset(doorobjlist, 0, sizeof doorobjlist);
    pwallstate = pwallpos = pwallx = pwally = pwalldir = pwalltile = 0;
    InitActorList();
    InitStaticList();
  }
  void TearDown() override {
    PMPages = savedPages_;
    ChunksInFile = savedChunks_;
    PMSpriteStart = savedSpriteStart_;
    PMSoundStart = savedSoundStart_;
    for (int p = 0; p < MAPPLANES; ++p) mapsegs[p] = savedPlanes_[p];
    EngineTest::TearDown();
  }

  void UseScreen(unsigned width, unsigned height) {
    screenWidth = width;
    screenHeight = height;
    scaleFactor = ScaleFactorFor(width, height);
    NewViewSize(22);
    frame_.assign(static_cast<size_t>(width) * height, 0xEE);
    vbuf = frame_.data();
    vbufPitch = width;
  }

  // Replaces the pages with spriteStart wall pages and one sprite page, in one block in page order
  // as the page manager keeps them, each page filled with its own number.
  void UsePages(int spriteStart) {
    pageData_.assign(static_cast<std::size_t>(spriteStart + 1) * TEXTUREAREA, 0);
    pageStarts_.resize(static_cast<std::size_t>(spriteStart) + 2);
    for (int p = 0; p <= spriteStart + 1; ++p)
      pageStarts_[p] = pageData_.data() + static_cast<std::size_t>(p) * TEXTUREAREA;
    for (int p = 0; p <= spriteStart; ++p) FillPage(p, static_cast<std::uint8_t>(p));
    PMPages = pageStarts_.data();
    ChunksInFile = spriteStart + 1;
    PMSpriteStart = spriteStart;
    PMSoundStart = spriteStart + 1;
  }

  // Puts these sprite pages after the wall pages: sprite n is pages[n].
  void UseSpritePages(const std::vector<std::vector<std::uint8_t>>& sprites) {
    std::size_t total = static_cast<std::size_t>(S) * TEXTUREAREA;
    for (const auto& page : sprites) total += (page.size() + 1) & ~std::size_t{1};
    std::vector<std::uint8_t> data(total + 2, 0);
    std::memcpy(data.data(), pageData_.data(), static_cast<std::size_t>(S) * TEXTUREAREA);
    pageData_.swap(data);
    pageStarts_.resize(S + sprites.size() + 1);
    for (int p = 0; p <= S; ++p)
      pageStarts_[p] = pageData_.data() + static_cast<std::size_t>(p) * TEXTUREAREA;
    std::size_t at = static_cast<std::size_t>(S) * TEXTUREAREA;
    for (std::size_t n = 0; n < sprites.size(); ++n) {
      pageStarts_[S + n] = pageData_.data() + at;
      std::copy(sprites[n].begin(), sprites[n].end(), pageData_.begin() + static_cast<std::ptrdiff_t>(at));
      at += (sprites[n].size() + 1) & ~std::size_t{1};
    }
    pageStarts_[S + sprites.size()] = pageData_.data() + at;
    PMPages = pageStarts_.data();
    ChunksInFile = S + static_cast<int>(sprites.size());
    PMSoundStart = ChunksInFile;
  }

  void FillPage(int page, std::uint8_t value) { std::fill(Page(page), Page(page) + TEXTUREAREA, value); }
  // Every texel of the page holds its column number.
  void FillPageWithColumns(int page) {
    for (int i = 0; i < TEXTUREAREA; ++i) Page(page)[i] = static_cast<std::uint8_t>(i / TEXTURESIZE);
  }
  std::uint8_t* Page(int page) { return pageStarts_[page]; }
  // Makes the page file give this page only a few bytes, as an empty or cut-short page.
  void ShortenPage(int page) { pageStarts_[page + 1] = pageStarts_[page] + 100; }

  // Places the eye (not the player) at (ex, ey) in tiles, facing angle degrees.
  static void PlaceEye(double ex, double ey, int angle) {
    fixed x = static_cast<fixed>(std::lround(ex * TILEGLOBAL)),
          y = static_cast<fixed>(std::lround(ey * TILEGLOBAL));
    SetViewPose(x + FixedMul(focallength, costable[angle]), y - FixedMul(focallength, sintable[angle]),
                angle);
  }
  static int HeightAt(double distance) {
    fixed z = std::max<fixed>(static_cast<fixed>(std::lround(distance * TILEGLOBAL)), MINDIST);
    return heightnumerator / (z >> 8);
  }
  void Render() {
    std::memset(spotvis, 0, sizeof spotvis);
    VGAClearScreen();
    WallRefresh();
  }
  std::uint8_t Pixel(int x, int y) const { return frame_[static_cast<size_t>(y) * vbufPitch + x]; }
  static void Wall(int x, int y, int value) { tilemap[x][y] = static_cast<std::uint16_t>(value); }
  static void Door(int x, int y, int door, bool vertical, int lock, std::uint16_t position = 0) {
    tilemap[x][y] = static_cast<std::uint16_t>(DOORTILEBIT + door);
    doorobjlist[door] = {static_cast<std::uint8_t>(x),
                         static_cast<std::uint8_t>(y),
                         vertical,
                         static_cast<std::uint8_t>(lock),
                         1,
                         0};
    doorposition[door] = position;
  }
  static void Plane2(int x, int y, int value) { MapSpot(x, y, 2) = static_cast<std::uint16_t>(value); }

  std::vector<std::uint8_t> frame_;

 private:
  std::vector<std::uint8_t> pageData_;
  std::vector<std::uint8_t*> pageStarts_;
  std::array<std::array<std::uint16_t, MAPAREA>, MAPPLANES> planes_{};
  std::array<std::uint16_t*, MAPPLANES> savedPlanes_{};
  std::uint8_t** savedPages_ = nullptr;
  int savedChunks_ = 0, savedSpriteStart_ = 0, savedSoundStart_ = 0;
};
