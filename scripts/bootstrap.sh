#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its tools need, when any is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git python3
  python3-matplotlib
  libsdl2-dev libepoxy-dev libsdl2-mixer-dev libglm-dev nlohmann-json3-dev
  libsqlite3-dev libstb-dev libimgui-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy lld
  clang-14 libclang-rt-14-dev llvm-14
  fonts-dejavu-core fonts-droid-fallback
  xvfb xauth libgl1-mesa-dri libglx-mesa0
  emscripten node-acorn chromium python3-fonttools
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
