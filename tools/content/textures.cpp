#include "content/textures.h"

#include <algorithm>
#include <functional>
#include <thread>

#include "content/manifest.h"
#include "content/wall_textures.h"
#include "data/files.h"

namespace content {

Canvas WallTexture(int wall) {
  const WallSpec& spec = kWallCatalog.at(wall - 1);
  switch (spec.family) {
    case WallFamily::Stone:
      return StoneTexture(spec.variant);
    case WallFamily::Brick:
      return BrickTexture(spec.variant);
    case WallFamily::Wood:
      return WoodTexture(spec.variant);
    case WallFamily::Metal:
      return MetalTexture(spec.variant);
    case WallFamily::Tech:
      return TechTexture(spec.variant);
    case WallFamily::Marble:
      return MarbleTexture(spec.variant);
    case WallFamily::Flesh:
      return FleshTexture(spec.variant);
    case WallFamily::Hell:
      return HellTexture(spec.variant);
    case WallFamily::Cave:
      return CaveTexture(spec.variant);
    case WallFamily::Concrete:
      return ConcreteTexture(spec.variant);
    case WallFamily::Sandstone:
      return SandstoneTexture(spec.variant);
    case WallFamily::Tiles:
      return TilesTexture(spec.variant);
    case WallFamily::Special:
      return SpecialTexture(spec.variant);
    case WallFamily::Flat:
      return FlatTexture(spec.variant);
    default:
      return Canvas(kTex, kTex);
  }
}

namespace {

// One 128-column half of a sky panorama. The sky drawer shows column 127 - (t & 127) of page
// P + 1 for panorama positions t of 0 to 127 and of page P for 128 to 255.
Indexed SkyHalf(const Indexed& panorama, bool secondHalf) {
  Indexed page(kTex, kTex, kPalTransparent);
  for (int y = 0; y < kTex; ++y) {
    for (int x = 0; x < kTex; ++x) page.at(x, y) = panorama.at((secondHalf ? 128 : 0) + 127 - x, y);
  }
  return page;
}

Indexed LiquidPage(int page) {
  if (page < 148) return Quantise(LiquidFrame(Liquid::Water, page - 144, 4), 1.f, 4);
  if (page < 151) return Quantise(LiquidFrame(Liquid::Lava, page - 148, 3), 1.f, 4);
  if (page < 155) return Quantise(LiquidFrame(Liquid::Slime, page - 151, 4), 1.f, 4);
  return Quantise(LiquidFrame(Liquid::Slime, 0, 4), 0.85f, 4);
}

// Builds the two pages of one wall number.
void BuildWall(int wall, std::vector<Indexed>& pages) {
  const int h = HorizWallPage(wall), v = VertWallPage(wall);
  const WallSpec& spec = kWallCatalog[wall - 1];
  if (spec.family == WallFamily::Sky) {
    const Indexed panorama = Quantise(SkyPanorama(spec.variant), 1.f, 12);
    // The wall's horizontal page is the first page P of the sky pair.
    pages[h] = SkyHalf(panorama, true);
    pages[v] = SkyHalf(panorama, false);
    return;
  }
  if (spec.family == WallFamily::AnimatedFloor) {
    pages[h] = LiquidPage(h);
    pages[v] = LiquidPage(v);
    return;
  }
  const Canvas c = WallTexture(wall);
  pages[v] = Quantise(c);
  // Floors and ceilings are seen from above and below, where corner shading means nothing;
  // their horizontal page is only a little darker, a second tone for the map makers.
  pages[h] = Quantise(c, spec.family == WallFamily::Flat ? kFlatSecondShade : kHorizontalFaceShade);
}

void BuildFixedPages(std::vector<Indexed>& pages) {
  const int s = kWallPageCount;
  for (int k = kFirstPatch; k <= kLastPatch; ++k) {
    const Canvas c = PatchTexture(k);
    pages[PatchPage(k, true)] = Quantise(c);
    pages[PatchPage(k, false)] = Quantise(c, kHorizontalFaceShade);
  }
  const auto both = [&](int horizPage, int vertPage, const Canvas& c) {
    pages[horizPage] = Quantise(c, kHorizontalFaceShade);
    pages[vertPage] = Quantise(c);
  };
  both(DoorPage(0, false), DoorPage(0, true), DoorTexture(0));
  // Doors of one page; the unused page after each holds its darker face for modders.
  for (const int lock : {1, 4, 5, 6})
    both(DoorPage(lock, false) + 1, DoorPage(lock, false), DoorTexture(lock));
  for (const int lock : {0, 1, 2, 3})
    both(DoorSidePage(lock, false), DoorSidePage(lock, true), DoorSideTexture(lock));
  both(s - 6, s - 5, DoorSideTexture(0));
  // The four pages before the patches are not drawn; they repeat the plain stone.
  for (int p = s - 60; p < s - 56; ++p) pages[p] = pages[p % 2];
}

}  // namespace

std::vector<Indexed> BuildTexturePages() {
  std::vector<Indexed> pages(kWallPageCount);
  // Walls are independent of each other, so they are built in parallel; each page depends on its
  // own inputs only, so the result is the same on every run.
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&pages, w, workers] {
      for (int wall = 1 + int(w); wall <= kWallNumberCount; wall += int(workers)) BuildWall(wall, pages);
    });
  }
  for (std::thread& t : threads) t.join();
  BuildFixedPages(pages);
  return pages;
}

void GenerateTextures(const std::filesystem::path& out) {
  const std::filesystem::path folder = out / "pages";
  std::filesystem::create_directories(folder);
  const std::vector<Indexed> pages = BuildTexturePages();
  for (size_t p = 0; p < pages.size(); ++p) WritePng(folder / (NumberedName(int(p), 4) + ".png"), pages[p]);
}

}  // namespace content
