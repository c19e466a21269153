#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  freeglut3-dev libxxf86vm-dev libxi-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri libx11-dev
  libfreetype-dev libpoco-dev libopenal-dev libopenal1 libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxtst-dev libpng-dev
  xvfb xauth xdotool x11-utils sox procps
  clang-14 libclang-rt-14-dev llvm-14
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
