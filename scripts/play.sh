#!/usr/bin/env bash
# Builds the game and its default data set, then starts it (extra arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build/data
exec ../karnok "$@"
