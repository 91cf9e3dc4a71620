#!/usr/bin/env bash
# Records the shipped demos anew: the automatic player plays one level of each episode (and the
# special level) on normal difficulty at the default screen size, and the files go to
# tools/content/demos, from where the build packs them into the data set. Run it when a change to
# the game's behaviour makes them go out of step (karnok-data check build/dataset says so).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target karnok-bench karnok-data karnok_content
out=tools/content/demos
mkdir -p "$out"
# demo number, map (episode x 10 + map index)
for demo in "0 1" "1 12" "2 20" "3 30" "4 40"; do
  set -- $demo
  echo "demo$1: map $2"
  build/karnok-bench play --map "$2" --difficulty 2 --res 640x400 --record "$out/demo$1.kzt" --data build/dataset
done
cmake --build build --target karnok_content
build/karnok-data check build/dataset
