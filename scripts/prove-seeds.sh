#!/usr/bin/env bash
# Proves the seeded level sets: for every seed from FIRST to LAST (1 to 20 when not given) the set
# is generated, packed and checked (its completability check included), then the automatic player
# plays each of the four episodes on normal twice, once by the plain exits and once by the secret
# ones (the last episode's secret run takes the gateway to the special level). Prints one line a
# seed: the check, then each run as "won", the map it was not won on, or "no-secret" and
# "no-special" for a secret run won without its secret level or the special level; the logs stay
# in build/seeds/proof/. Exits 1 unless every check is clean and every run won as asked. JOBS runs
# go at a time (4 by default), each under nice.
set -euo pipefail
cd "$(dirname "$0")/.."

first=${1:-1} last=${2:-${1:-20}}
if [[ $# -gt 2 || ! "$first" =~ ^[0-9]+$ || ! "$last" =~ ^[0-9]+$ ]]; then
  echo "usage: prove-seeds.sh [FIRST [LAST]]" >&2
  exit 2
fi
jobs=${JOBS:-4}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target karnok-data karnok-bench >/dev/null
proof=build/seeds/proof
tool=$PWD/build/karnok-data bench=$PWD/build/karnok-bench

declare -A checked
for seed in $(seq "$first" "$last"); do
  dir=$proof/seed$seed
  rm -rf "$dir"
  mkdir -p "$dir"
  if "$tool" generate --seed "$seed" "$dir/content" >"$dir/check.log" 2>&1 &&
    "$tool" pack "$dir/content" "$dir/data" >>"$dir/check.log" 2>&1 &&
    "$tool" check "$dir/data" >>"$dir/check.log" 2>&1; then
    checked[$seed]=clean
  else
    checked[$seed]=FAILED
  fi
done

# One line a run: seed, episode, the secret option.
for seed in $(seq "$first" "$last"); do
  [[ ${checked[$seed]} == clean ]] || continue
  for episode in 0 1 2 3; do
    echo "$seed $episode plain"
    echo "$seed $episode secret"
  done
done | xargs -P "$jobs" -L 1 bash -c '
  dir='"$PWD/$proof"'/seed$0
  option=(); [[ $2 == secret ]] && option=(--secret)
  cd "$dir/data" && nice -n 10 '"$bench"' play --episode "$1" "${option[@]}" --data . >"$dir/e$1-$2.log" 2>&1 || true'

status=0
printf "%-6s %-7s" seed check
for episode in 0 1 2 3; do printf " %-10s %-10s" "e$episode" "e$episode+s"; done
echo
for seed in $(seq "$first" "$last"); do
  printf "%-6s %-7s" "$seed" "${checked[$seed]}"
  [[ ${checked[$seed]} == clean ]] || status=1
  for episode in 0 1 2 3; do
    for mode in plain secret; do
      log=$proof/seed$seed/e$episode-$mode.log
      if [[ ! -f $log ]]; then
        result=-
      elif grep -q "^episode $episode: won" "$log"; then
        result=won
        if [[ $mode == secret ]] && ! grep -q "^map $((episode * 10 + 9)): completed" "$log"; then
          result=no-secret
        elif [[ $mode == secret && $episode == 3 ]] && ! grep -q "^map 40: completed" "$log"; then
          result=no-special
        fi
        [[ $result == won ]] || status=1
      else
        result=$(grep -o '^map [0-9]*: not completed' "$log" | tail -n 1 | cut -d: -f1 | tr -d ' ')
        result=${result:-failed}
        status=1
      fi
      printf " %-10s" "$result"
    done
  done
  echo
done
exit $status
