#include "video/bands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// How long an idle worker watches for the next job before it sleeps: enough for the passes of a
// frame that follow each other at once, far less than the gaps between frames or the frame's own
// stretches of work on one thread (sprites, the status bar), where watching would only take a
// core from the caller and from the rest of the machine.
constexpr auto WATCH = std::chrono::microseconds(20);
// How long workers readied for a job watch for it: far longer than a caller takes to prepare one,
// and short enough that a ready with no job after it costs little.
constexpr auto READYWATCH = std::chrono::microseconds(1000);

int ThreadsOfCores() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, MAXDRAWTHREADS);
}

struct Pool {
  int wanted = ThreadsOfCores();
  std::vector<std::thread> workers;
  // The current job's generation (high 32 bits), number of chunks (next 16) and next chunk to take
  // (low 16). A thread takes a chunk by moving the low part on; taking needs the whole word to
  // match, so no thread takes a chunk of a job that has finished.
  std::atomic<std::uint64_t> ticket{0};
  // What idle workers sleep on: a new job, a ready or the stop moves it on and wakes them.
  std::atomic<std::uint32_t> generation{0};
  std::atomic<int> done{0};  // chunks of the current job finished
  // How long a worker watches once the generation it woke for has nothing left to take: WATCH
  // after a job, READYWATCH after a ready.
  std::atomic<std::chrono::steady_clock::duration::rep> watch{WATCH.count()};
  std::atomic<bool> stop{false};
  // The job. Written before its ticket is published and read only by a thread that has taken one
  // of its chunks, which the caller waits for before it writes the next job.
  BandWork work = nullptr;
  void* context = nullptr;
  int count = 0, grain = 1;

  ~Pool() { Stop(); }
  void Stop() {
    if (workers.empty()) return;
    stop.store(true);
    generation.fetch_add(1);
    generation.notify_all();
    for (std::thread& worker : workers) worker.join();
    workers.clear();
    stop.store(false);
  }
};
Pool pool;
thread_local int thisThread = 0;
thread_local bool inChunk = false;

// Takes chunks of the current job and runs them until none is left.
void TakeChunks() {
  std::uint64_t t = pool.ticket.load(std::memory_order_acquire);
  for (;;) {
    const int chunks = static_cast<int>((t >> 16) & 0xFFFF), next = static_cast<int>(t & 0xFFFF);
    if (next >= chunks) return;
    if (!pool.ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire))
      continue;
    const int from = next * pool.grain;
    inChunk = true;
    pool.work(pool.context, from, std::min(pool.count, from + pool.grain), thisThread);
    inChunk = false;
    pool.done.fetch_add(1, std::memory_order_release);
    t += 1;
  }
}

// A worker takes chunks while there are any, watches briefly for the next job and then sleeps
// until one comes: an idle worker costs nothing. A job wakes every sleeping worker at once; they
// join it while the caller is already at work on its first chunks.
void Work(int thread) {
  thisThread = thread;
  std::uint32_t seen = pool.generation.load(std::memory_order_acquire);
  // A stop that came before this thread first looked has moved the generation on already; one
  // that comes later moves it past what the thread has seen, which ends its wait.
  while (!pool.stop.load()) {
    TakeChunks();
    const auto idle = std::chrono::steady_clock::now();
    const std::chrono::steady_clock::duration watch(pool.watch.load(std::memory_order_relaxed));
    for (int spins = 1; pool.generation.load(std::memory_order_relaxed) == seen; ++spins) {
      if (spins % 32 == 0 && std::chrono::steady_clock::now() - idle > watch) break;
      Relax();
    }
    pool.generation.wait(seen, std::memory_order_acquire);
    seen = pool.generation.load(std::memory_order_acquire);
  }
}

}  // namespace

int VL_DrawThreads() { return pool.wanted; }

void VL_SetDrawThreads(int count) {
  const int wanted = count <= 0 ? ThreadsOfCores() : std::min(count, MAXDRAWTHREADS);
  if (wanted == pool.wanted) return;
  pool.Stop();
  pool.wanted = wanted;
}

void VL_StopDrawThreads() { pool.Stop(); }

namespace {
bool SharedOut(long pixels) { return pool.wanted > 1 && !inChunk && pixels >= MINBANDEDPIXELS; }

void StartWorkers() {
  if (static_cast<int>(pool.workers.size()) == pool.wanted - 1) return;
  pool.Stop();
  for (int thread = 1; thread < pool.wanted; ++thread) pool.workers.emplace_back(Work, thread);
}

// Moves the generation on, which ends every worker's watch or sleep.
void Wake(std::uint32_t generation, std::chrono::steady_clock::duration watch) {
  pool.watch.store(watch.count(), std::memory_order_relaxed);
  pool.generation.store(generation, std::memory_order_release);
  pool.generation.notify_all();
}
}  // namespace

void VL_ReadyDrawThreads(long pixels) {
  if (!SharedOut(pixels)) return;
  StartWorkers();
  // The ticket stays that of the last job, which has no chunk left: the workers only watch.
  Wake(pool.generation.load(std::memory_order_relaxed) + 1, READYWATCH);
}

void VL_DrawInBands(int count, int grain, long pixels, BandWork work, void* context) {
  if (count <= 0) return;
  grain = std::max(grain, 1);
  if (count / grain >= 0xFFFF) grain = count / 0xFFFF + 1;
  const int chunks = (count + grain - 1) / grain;
  if (chunks <= 1 || !SharedOut(pixels)) {
    work(context, 0, count, thisThread);
    return;
  }
  StartWorkers();
  pool.work = work;
  pool.context = context;
  pool.count = count;
  pool.grain = grain;
  pool.done.store(0, std::memory_order_relaxed);
  const std::uint32_t generation = pool.generation.load(std::memory_order_relaxed) + 1;
  pool.ticket.store(std::uint64_t{generation} << 32 | static_cast<std::uint64_t>(chunks) << 16,
                    std::memory_order_release);
  Wake(generation, WATCH);
  TakeChunks();
  // The chunks still running on workers; a worker that has lost its core holds the frame up.
  for (int spins = 1; pool.done.load(std::memory_order_acquire) < chunks; ++spins) {
    if (spins % 1024 == 0)
      std::this_thread::yield();
    else
      Relax();
  }
}
