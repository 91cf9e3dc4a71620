#include "video/bands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// How long an idle worker keeps watching for the next job before it sleeps: long enough to bridge
// the gaps between the passes of one frame, so that a frame wakes no sleeping thread.
constexpr auto WATCH = std::chrono::microseconds(300);

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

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
  std::atomic<std::uint32_t> generation{0};  // what idle workers watch
  // Where workers sleep when no job has come for a while.
  std::mutex sleep;
  std::condition_variable wake;
  std::atomic<int> sleepers{0};
  std::atomic<int> done{0};  // chunks of the current job finished
  std::atomic<bool> stop{false};
  // The job. Written before its ticket is published and read only by a thread that has taken one
  // of its chunks, which the caller waits for before it writes the next job.
  BandWork work = nullptr;
  void* context = nullptr;
  int count = 0, grain = 1;

  ~Pool() { Stop(); }
  void WakeSleepers() {
    if (sleepers.load() == 0) return;
    std::lock_guard<std::mutex> lock(sleep);
    wake.notify_all();
  }
  void Stop() {
    if (workers.empty()) return;
    stop.store(true);
    generation.fetch_add(1);
    WakeSleepers();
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

void Work(int thread) {
  thisThread = thread;
  std::uint32_t seen = pool.generation.load(std::memory_order_acquire);
  for (;;) {
    TakeChunks();
    const auto idle = Clock::now();
    // Until the next job, or the stop (which may have come before this thread first looked).
    auto waiting = [seen] { return pool.generation.load() == seen && !pool.stop.load(); };
    for (int spins = 1; waiting(); ++spins) {
      if (spins % 64 == 0 && Clock::now() - idle > WATCH) {
        // Counted as asleep before looking again, so that a job published meanwhile either is
        // seen here or finds the count and wakes it.
        std::unique_lock<std::mutex> lock(pool.sleep);
        pool.sleepers.fetch_add(1);
        pool.wake.wait(lock, [&] { return !waiting(); });
        pool.sleepers.fetch_sub(1);
      }
      Relax();
    }
    seen = pool.generation.load(std::memory_order_acquire);
    if (pool.stop.load()) return;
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

void VL_DrawInBands(int count, int grain, long pixels, BandWork work, void* context) {
  if (count <= 0) return;
  grain = std::max(grain, 1);
  if (count / grain >= 0xFFFF) grain = count / 0xFFFF + 1;
  const int chunks = (count + grain - 1) / grain;
  if (pool.wanted <= 1 || chunks <= 1 || inChunk || pixels < MINBANDEDPIXELS) {
    work(context, 0, count, thisThread);
    return;
  }
  if (static_cast<int>(pool.workers.size()) != pool.wanted - 1) {
    pool.Stop();
    for (int thread = 1; thread < pool.wanted; ++thread) pool.workers.emplace_back(Work, thread);
  }
  pool.work = work;
  pool.context = context;
  pool.count = count;
  pool.grain = grain;
  pool.done.store(0, std::memory_order_relaxed);
  const std::uint32_t generation = pool.generation.load(std::memory_order_relaxed) + 1;
  pool.ticket.store(std::uint64_t{generation} << 32 | static_cast<std::uint64_t>(chunks) << 16,
                    std::memory_order_release);
  pool.generation.store(generation);
  pool.WakeSleepers();
  TakeChunks();
  // The chunks still running on workers; a worker that has lost its core holds the frame up.
  for (int spins = 1; pool.done.load(std::memory_order_acquire) < chunks; ++spins) {
    if (spins % 1024 == 0)
      std::this_thread::yield();
    else
      Relax();
  }
}
