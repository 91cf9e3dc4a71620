#!/usr/bin/env bash
# Installs the Debian packages the game, the tools and the tests need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  libsdl1.2-dev libsdl-mixer1.2-dev libpng-dev timgm6mb-soundfont strace
  libgtest-dev libgmock-dev libbenchmark-dev
)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${packages[@]}"
