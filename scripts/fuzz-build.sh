#!/usr/bin/env bash
# Builds the clang fuzz preset (engine, game, program and libFuzzer targets, warnings as errors), so
# what clang warns about and GCC does not (hidden overloaded virtuals and friends) fails the suite.
# Exits 77 (skipped) without clang.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
    echo "SKIPPED: no clang++ (bash scripts/setup.sh installs it)"
    exit 77
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}"
