#!/usr/bin/env bash
# Installs the Debian packages missing for what is asked:
#   scripts/bootstrap.sh play   building the game, installing it and playing it (scripts/run.sh)
#   scripts/bootstrap.sh test   that, and everything the test command runs: the test and benchmark
#                               libraries, the second compiler with its sanitizers, the format and
#                               tidy checks, Xvfb, the browser build and Chromium, the package checks
# (no argument: test). Runs apt-get as root or through sudo.
set -euo pipefail

PLAY=(
  build-essential cmake ninja-build ccache pkg-config git python3 lld
  libsdl2-dev libepoxy-dev libsdl2-mixer-dev libglm-dev nlohmann-json3-dev
  libsqlite3-dev libstb-dev libimgui-dev libfmt-dev libcli11-dev
  fonts-dejavu-core fonts-droid-fallback python3-fonttools
)
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy
  clang-14 libclang-rt-14-dev llvm-14
  python3-matplotlib
  xvfb xauth libgl1-mesa-dri libglx-mesa0
  emscripten node-acorn chromium
  dpkg-dev desktop-file-utils appstream strace
)

case "${1:-test}" in
play) PACKAGES=("${PLAY[@]}") ;;
test) PACKAGES=("${PLAY[@]}" "${TEST[@]}") ;;
*) echo "usage: scripts/bootstrap.sh [play | test]" >&2; exit 2 ;;
esac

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
