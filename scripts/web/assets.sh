#!/usr/bin/env bash
# The game files as the browser build packs them, in the folder given; prints that folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=$1
rm -rf "$OUT"
mkdir -p "$OUT"
cp -r assets/. "$OUT/"
echo "$OUT"
