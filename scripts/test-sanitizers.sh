#!/usr/bin/env bash
# The whole suite under the address and undefined-behaviour sanitizers. It reuses the data set of
# the normal build (scripts/test.sh runs first) instead of generating its own. The automatic
# player's tests play a subset of the levels here, and the first episode whole with its sound on
# SDL's disk driver: the soak.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKARNOK_SANITIZE="address;undefined" -DKARNOK_CONTENT=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" -DKARNOK_TEST_TIMEOUT=600 \
  -DKARNOK_TEST_DATA_DIR="$PWD/build/dataset"
cmake --build build-asan
KARNOK_AUTOPLAY_SUBSET=1 ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
