// Drawing on several cores: a small pool of worker threads, started on first use, that take chunks
// of a frame's work (bands of rows, blocks of columns) alongside the calling thread. Every chunk
// writes its own pixels, so the frame is the same whatever the number of threads.
#pragma once

#include <type_traits>

// The most threads that draw, the caller included.
inline constexpr int MAXDRAWTHREADS = 8;
// A job writing fewer pixels runs on the caller alone: sharing it out would cost more than it saves
// (and views this small leave the cores to the rest of the machine).
inline constexpr long MINBANDEDPIXELS = 640 * 480;

// How many threads draw, the caller included (1 to MAXDRAWTHREADS); at start as many as the
// processor has cores, at most MAXDRAWTHREADS. With 1 every chunk runs on the caller.
int VL_DrawThreads();
// Chooses the number of drawing threads (clamped to 1..MAXDRAWTHREADS; 0 picks it from the cores);
// workers beyond it stop.
void VL_SetDrawThreads(int count);
// Stops and joins the workers; drawing later starts them again.
void VL_StopDrawThreads();

// A job of about pixels pixels follows shortly, as soon as the caller has prepared it: the workers
// watch for it from now on (a sleeping worker is woken, and its wake overlaps the preparing),
// rather than fall asleep before it comes, for at most a millisecond. Nothing for a job that would
// run on the caller alone.
void VL_ReadyDrawThreads(long pixels);

// A chunk of work: the items from to to (not included), run on the thread numbered thread (0 the
// caller, up to VL_DrawThreads() - 1), which may use scratch memory of its own by that number.
using BandWork = void (*)(void* context, int from, int to, int thread);

// Runs work over the items 0 to count - 1 in chunks of grain items, on the caller and the workers,
// and returns when every chunk is done; pixels is how many the whole job writes. Called from inside
// a chunk it runs everything there.
void VL_DrawInBands(int count, int grain, long pixels, BandWork work, void* context);

template <typename Work>
void VL_DrawInBands(int count, int grain, long pixels, Work& work) {
  static_assert(std::is_invocable_v<Work&, int, int, int>);
  VL_DrawInBands(
      count, grain, pixels,
      [](void* context, int from, int to, int thread) { (*static_cast<Work*>(context))(from, to, thread); },
      &work);
}
