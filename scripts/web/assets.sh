#!/usr/bin/env bash
# Splits the game files for the browser: what the first screen needs is packed into the program's
# download (OUT/packed); the music (kind "music" in assets-src/sound/sounds.tsv, most of the bytes)
# goes to OUT/late, which the page fetches in the background after the first frame.
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=$1
rm -rf "$OUT"
mkdir -p "$OUT/packed" "$OUT/late"
cp -r assets/. "$OUT/packed/"
awk -F'\t' '$2 == "music" { print $1 }' assets-src/sound/sounds.tsv | while read -r name; do
  mv "$OUT/packed/$name" "$OUT/late/$name"
done
