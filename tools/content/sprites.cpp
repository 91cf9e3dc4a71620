#include "content/sprites.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "content/sprites_art.h"
#include "content/sprites_manifest.h"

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
  std::atomic<size_t> next{0};
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t j; (j = next.fetch_add(1)) < jobs.size();) jobs[j](sheet);
    });
  for (std::thread& t : pool) t.join();
  return sheet;
}
