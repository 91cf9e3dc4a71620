#!/usr/bin/env bash
# Builds the game and its default data set, then starts it (extra arguments go to the game).
#
# With --seed N it plays a new set of 41 levels made from the seed instead (--size S and
# --monsters P shape them, see karnok-data --help): the set is generated, packed and checked in
# build/seeds/NAME/, apart from the default set, and the game keeps that set's configuration and
# saved games there too.
set -euo pipefail
cd "$(dirname "$0")/.."

knobs=() game=() name=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seed | --size | --monsters)
      if [[ $# -lt 2 ]]; then
        echo "play.sh: $1 needs a value" >&2
        exit 2
      fi
      knobs+=("$1" "$2")
      name+="${name:+-}${1#--}$2"
      shift 2
      ;;
    *)
      game+=("$1")
      shift
      ;;
  esac
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
if [[ ${#knobs[@]} -eq 0 ]]; then
  cd build/data
  exec ../karnok ${game[@]+"${game[@]}"}
fi

# karnok-data refuses a value that is not a number in its range (exit code 2), and a set that
# does not hold together (exit code 1), before anything of the set is written.
if [[ ! "$name" =~ ^[a-z0-9-]+$ ]]; then
  build/karnok-data generate "${knobs[@]}" build/seeds/unused >/dev/null
  exit 2
fi
set_dir="build/seeds/$name"
rm -rf "$set_dir/content"
build/karnok-data generate "${knobs[@]}" "$set_dir/content"
build/karnok-data pack "$set_dir/content" "$set_dir/data"
build/karnok-data check "$set_dir/data"
cd "$set_dir/data"
exec ../../../karnok ${game[@]+"${game[@]}"}
