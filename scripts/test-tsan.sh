#!/usr/bin/env bash
# Builds the engine and tests under ThreadSanitizer and runs the sound tests, whose stress case
# ends thousands of effects on the audio thread while the game thread plays and positions them,
# and the tests that draw and present frames on the drawing threads.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARNOK_SANITIZE=thread -DKARNOK_CONTENT=OFF \
  -DKARNOK_TEST_DATA_DIR="$PWD/build/dataset"
cmake --build build-tsan --target karnok_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# The MIDI synthesizer loads soundfonts on OpenMP worker threads whose synchronisation the
# sanitizer cannot see (the OpenMP runtime is not instrumented); one thread keeps it in view.
export OMP_NUM_THREADS=1
ctest --test-dir build-tsan -R '^(Audio|DrawThreads|Present|DefaultMapFrameTest.OnSeveralThreads|Shapes.ALargeDrawing)' --output-on-failure -j "$(nproc)"
