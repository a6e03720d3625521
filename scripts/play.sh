#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target bearbrawl
exec ./build/release/bearbrawl "$@"
