#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing.
#   setup.sh play   what building and playing the game needs (scripts/play.sh)
#   setup.sh        that, and what the tests, benchmarks and asset generators need
#   setup.sh [play] PKG...   also the named packages (scripts/web.sh: the browser build and its tests)
set -euo pipefail

# Building the game and running it (GL in software where there is no GPU driver).
PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev rapidjson-dev libpugixml-dev zlib1g-dev
  libgl1-mesa-dri libegl1 libgles2
)
# Tests, benchmarks, the asset generators and the release checks.
DEVELOPMENT_PACKAGES=(
  git ccache
  libgtest-dev libbenchmark-dev clang-format
  clang
  xvfb xauth openbox fonts-mplus
  python3 python3-numpy python3-pil librsvg2-bin sox libsox-fmt-mp3 lame
  desktop-file-utils appstream
)
mode=all
case "${1:-}" in play | all) mode=$1; shift ;; esac
PACKAGES=("${PLAY_PACKAGES[@]}")
[ "$mode" = all ] && PACKAGES+=("${DEVELOPMENT_PACKAGES[@]}")
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -q
  sudo DEBIAN_FRONTEND=noninteractive "${cmd[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && ${cmd[*]}" >&2
  exit 1
fi
