#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on seeds made from the
# default data set. Usage: scripts/fuzz.sh [seconds per target] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKARNOK_FUZZ=ON -DKARNOK_TESTS=OFF -DKARNOK_CONTENT=OFF
cmake --build build-fuzz
data=${KARNOK_FUZZ_DATA:-$PWD/build/dataset}
export KARNOK_FUZZ_DATA=$data  # the help target lays its articles out over this data set
corpus=build-fuzz/corpus
rm -rf "$corpus"
build-fuzz/fuzz/karnok-fuzz-seeds "$data" "$corpus"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz/karnok-fuzz-*; do
    name=${exe##*/karnok-fuzz-}
    [ "$name" = seeds ] || targets+=("$name")
  done
fi
for name in "${targets[@]}"; do
  mkdir -p "$corpus/$name" "build-fuzz/findings/$name"
  echo "== fuzzing $name for ${seconds}s"
  build-fuzz/fuzz/karnok-fuzz-"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name/" "$corpus/$name"
done
echo "fuzz: ${#targets[@]} passed, 0 failed"
