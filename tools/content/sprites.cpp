#include "content/sprites.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "content/palette_tools.h"
#include "content/sprites_art.h"
#include "content/sprites_manifest.h"
#include "data/files.h"
#include "data/manifest.h"

namespace {

// Runs work(0) .. work(count - 1) on a few threads; each index is independent.
void ParallelFor(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
    });
  for (std::thread& t : pool) t.join();
}

}  // namespace

std::vector<Image> RenderSprites() {
  std::vector<SpriteJob> jobs;
  AddMonsterJobs(jobs);
  AddFloaterJobs(jobs);
  AddBeastJobs(jobs);
  AddEffectJobs(jobs);
  AddItemJobs(jobs);
  AddDecorationJobs(jobs);
  AddWeaponJobs(jobs);
  std::vector<Image> sheet(kLastSpriteNumber + 1);
  // Each job writes its own sprite numbers, so the order the threads take them in does not matter.
  ParallelFor(jobs.size(), [&](size_t j) { jobs[j](sheet); });
  return sheet;
}

IndexedImage QuantiseSprite(const Image& art) {
  IndexedImage page(128, 128, 255);
  for (int y = 0; y < std::min(art.h, 128); ++y)
    for (int x = 0; x < std::min(art.w, 128); ++x) {
      const uint32_t p = art.at(x, y);
      if (Opaque(p)) page.at(x, y) = content::NearestIndex(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
    }
  return page;
}

void GenerateSprites(const std::filesystem::path& out) {
  const std::vector<Image> sheet = RenderSprites();
  const std::filesystem::path pages = out / "pages";
  std::filesystem::create_directories(pages);
  // Numbers the game never names (and sprite 0, the invisible secret marker) get a page with
  // nothing to draw, so every page of the sprite range holds a valid sprite.
  ParallelFor(sheet.size(), [&](size_t n) {
    WritePng(pages / (NumberedName(content::kWallPageCount + static_cast<int>(n), 4) + ".png"),
             QuantiseSprite(sheet[n]));
  });
  const std::filesystem::path file = out / "manifest.txt";
  Manifest manifest = ReadManifestIfPresent(file);
  manifest.spriteStart = content::kWallPageCount;
  manifest.soundStart = content::kWallPageCount + kLastSpriteNumber + 1;
  manifest.pages = std::max(manifest.pages.value_or(0), *manifest.soundStart);
  WriteManifest(file, manifest);
}

void AddSpriteManifest(std::vector<content::SpriteItem>& sprites) {
  for (const SpriteGroup& g : SpriteGroups()) {
    const bool rotates = g.flags & kSpriteRotates;
    const int width = rotates ? 8 : 1;
    const int step = g.step ? g.step : width;
    for (int f = 0; f < g.frames; ++f)
      for (int r = 0; r < width; ++r) {
        const int n = g.first + f * step + r;
        std::string role = g.name;
        if (g.frames > 1) role += ", frame " + std::to_string(f + 1);
        if (rotates) role += ", angle " + std::to_string(r);
        sprites.push_back({n, role, rotates, !SpriteIsFineTexel(n), SpriteHangsAtEyeLevel(n)});
      }
  }
  std::stable_sort(
      sprites.begin(), sprites.end(),
      [](const content::SpriteItem& a, const content::SpriteItem& b) { return a.number < b.number; });
  // A number named by two groups is listed once, by the first.
  sprites.erase(std::unique(sprites.begin(), sprites.end(),
                            [](const content::SpriteItem& a, const content::SpriteItem& b) {
                              return a.number == b.number;
                            }),
                sprites.end());
}
