#!/usr/bin/env bash
# Splits the game files for the browser: what the first screen needs is packed into the program's
# download (OUT/packed); the music (kind "music" in assets-src/sound/sounds.tsv, most of the bytes)
# goes to OUT/late, which the page fetches in the background after the first frame. A font used for
# digits alone is cut down to them.
set -euo pipefail
cd "$(dirname "$0")/../.."
OUT=$1
rm -rf "$OUT"
mkdir -p "$OUT/packed" "$OUT/late"
cp -r assets/. "$OUT/packed/"
awk -F'\t' '$2 == "music" { print $1 }' assets-src/sound/sounds.tsv | while read -r name; do
  mv "$OUT/packed/$name" "$OUT/late/$name"
done

# The battle's damage numbers (battletexts::createDamage, and the desktop showcase's sample: digits
# only) are the one text drawn in HiraKakuProN-W6. The browser gets just its ten digits, the same
# outlines and hinting (FreeType draws them pixel for pixel alike), 5 KB instead of 1.6 MB of the first
# download. A new use of the font might draw other characters, which would be missing there, so the
# build stops and asks for the subset to be checked.
font=HiraKakuProN-W6
users=$(grep -rl --include="*.cpp" --include="*.h" "$font" engine game app | sort | paste -sd' ' -)
known="app/ShowcaseScene.cpp engine/include/engine/scene/Label.h engine/src/scene/Label.cpp game/battle/SC_MainDamage.cpp"
if [ "$users" != "$known" ]; then
  echo "web assets: $font is used by $users: check that the subset below holds what it draws" >&2
  exit 1
fi
/usr/bin/python3 -m fontTools.subset "assets/fonts/$font.ttf" --text=0123456789 --hinting --notdef-outline \
  --layout-features='*' --name-IDs='*' --name-languages='*' --output-file="$OUT/packed/fonts/$font.ttf"
printf '\nIn the browser build fonts/%s.ttf holds only the digits 0-9 of Mplus1-Bold (a subset cut with\nfontTools, under the same licence).\n' "$font" >>"$OUT/packed/fonts/LICENSE-mplus.txt"
