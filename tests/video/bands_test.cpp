// The drawing threads: every item of a job runs once, on a thread numbered within the count, for
// every number of threads, across many jobs in a row (as a frame's passes come) and after the
// workers were stopped or renumbered, and after they were readied for a job.
#include "video/bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Puts the count back when the scope ends, also when a failed ASSERT returns early, so that a
// test's setting does not leak into the next.
struct RestoreThreads {
  int threads = VL_DrawThreads();
  ~RestoreThreads() { VL_SetDrawThreads(threads); }
};

TEST(DrawThreads, EveryItemRunsOnceOnAThreadWithinTheCount) {
  RestoreThreads restore;
  for (int threads : {1, 2, 3, MAXDRAWTHREADS}) {
    VL_SetDrawThreads(threads);
    ASSERT_EQ(VL_DrawThreads(), threads);
    for (auto [count, grain] :
         {std::pair{1, 1}, std::pair{7, 3}, std::pair{1000, 1}, std::pair{1200, 16}, std::pair{200000, 1}}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " items by " << grain);
      // Several threads add to these counters, so they are atomic; a chunk handed to two threads
      // shows up as a surplus count.
      std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
      std::atomic<bool> threadInRange{true}, chunkInRange{true};
      auto work = [&](int from, int to, int thread) {
        if (thread < 0 || thread >= threads) threadInRange = false;
        if (from < 0 || to > count || from >= to) chunkInRange = false;
        for (int i = from; i < to; ++i) runs[static_cast<size_t>(i)].fetch_add(1);
      };
      // Several jobs back to back, each complete before the next starts.
      for (int job = 0; job < 3; ++job) {
        // The counters are not cleared between jobs: after job 2 each item must stand at 3.
        // Reading them straight after the call also checks that it returns only once all chunks
        // are done.
        VL_DrawInBands(count, grain, MINBANDEDPIXELS, work);
        for (int i = 0; i < count; ++i)
          ASSERT_EQ(runs[static_cast<size_t>(i)].load(), job + 1) << "item " << i;
      }
      EXPECT_TRUE(threadInRange);
      EXPECT_TRUE(chunkInRange);
    }
  }
}

TEST(DrawThreads, StoppedOrRenumberedWorkersComeBackForTheNextJob) {
  RestoreThreads restore;
  std::atomic<int> sum{0};
  auto work = [&](int from, int to, int) {
    for (int i = from; i < to; ++i) sum += i;
  };
  for (int round = 0; round < 50; ++round) {
    // Asks for 2, 3, 4, 5 threads in turn. The stop below follows rounds 0, 3, 6 and so on, so the
    // next job has to start its workers again.
    VL_SetDrawThreads(2 + round % 4);
    VL_DrawInBands(100, 1, MINBANDEDPIXELS, work);
    if (round % 3 == 0) VL_StopDrawThreads();
  }
  // One round adds 0 + 1 + ... + 99 = 4950, so a lost or repeated item changes the total.
  EXPECT_EQ(sum.load(), 50 * 4950);
  VL_SetDrawThreads(0);
  EXPECT_GE(VL_DrawThreads(), 1);
  EXPECT_LE(VL_DrawThreads(), MAXDRAWTHREADS);
}

TEST(DrawThreads, ReadiedWorkersRunTheNextJobWholeAndAReadyWithoutAJobLeavesNoneBehind) {
  RestoreThreads restore;
  std::atomic<long> sum{0};
  std::atomic<bool> threadInRange{true};
  int threads = 1;
  auto work = [&](int from, int to, int thread) {
    if (thread < 0 || thread >= threads) threadInRange = false;
    for (int i = from; i < to; ++i) sum += i;
    VL_ReadyDrawThreads(MINBANDEDPIXELS);  // inside a chunk: nothing to ready
  };
  long expected = 0;
  for (int round = 0; round < 60; ++round) {
    threads = 1 + round % MAXDRAWTHREADS;
    VL_SetDrawThreads(threads);
    // Readied alone, twice, for a job too small to share out, or stopped before the job.
    VL_ReadyDrawThreads(MINBANDEDPIXELS);
    if (round % 4 == 1) VL_ReadyDrawThreads(MINBANDEDPIXELS);
    if (round % 4 == 2) VL_ReadyDrawThreads(MINBANDEDPIXELS - 1);
    if (round % 5 == 3) VL_StopDrawThreads();
    if (round % 3 != 0) {
      VL_DrawInBands(1000, 7, MINBANDEDPIXELS, work);
      expected += 999 * 1000 / 2;
    }
    ASSERT_EQ(sum.load(), expected) << "round " << round;
  }
  EXPECT_TRUE(threadInRange);
}

TEST(DrawThreads, AJobStartedInsideAChunkRunsThereWhole) {
  RestoreThreads restore;
  VL_SetDrawThreads(4);
  std::atomic<int> inner{0};
  std::atomic<bool> sameThread{true};
  auto outer = [&](int, int, int thread) {
    auto nested = [&](int from, int to, int nestedThread) {
      // The nested job must arrive as one chunk, 0 to 10, under the outer chunk's thread number.
      if (nestedThread != thread || from != 0 || to != 10) sameThread = false;
      inner += to - from;
    };
    VL_DrawInBands(10, 1, MINBANDEDPIXELS, nested);
  };
  VL_DrawInBands(8, 1, MINBANDEDPIXELS, outer);
  // The outer work ignores its range, so 80 needs eight separate outer chunks of ten inner items
  // each.
  EXPECT_EQ(inner.load(), 80);
  EXPECT_TRUE(sameThread);
}

TEST(DrawThreads, ASmallJobRunsOnTheCaller) {
  RestoreThreads restore;
  VL_SetDrawThreads(4);
  // Plain integers are enough, since the work must run on the calling thread.
  int calls = 0, items = 0;
  auto work = [&](int from, int to, int thread) {
    ++calls;
    items += to - from;
    EXPECT_EQ(thread, 0);
  };
  VL_DrawInBands(100, 1, MINBANDEDPIXELS - 1, work);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(items, 100);
}

}  // namespace
