#!/bin/sh
# Pictures of the screens in English for docs/screens/en/, from scripted headless runs of the real program:
# a save with the opening cleared and 1234 money (home, menu, bear, gacha, news, settings, title), and a new
# game (the opening story and its first battle).
#   sh tools/lang/screens_en.sh [PROGRAM]     (default build/release/bearbrawl)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PROGRAM=${1:-$ROOT/build/release/bearbrawl}
OUT=$ROOT/docs/screens/en
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"
export BEARBRAWL_LANGUAGE=en SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cat > "$WORK/walk.txt" <<'SCRIPT'
wait 4
shot title.png
tap 500 280
wait 3
shot home.png
tap 530 976
wait 1
shot settings.png
key Escape
wait 1
tap 555 180
wait 1.5
shot news.png
key Escape
wait 1
tap 100 200
wait 2
shot menu.png
key Escape
wait 2
tap 265 180
wait 2
shot bear.png
key Escape
wait 2
tap 410 180
wait 3
shot gacha.png
SCRIPT

cat > "$WORK/opening.txt" <<'SCRIPT'
wait 4
shot story.png
wait 40
shot battle.png
SCRIPT

# The saved game: start once so the store exists, then mark the opening cleared.
"$PROGRAM" --headless --frames 1 --data-dir "$WORK/saved" > /dev/null 2>&1
sqlite3 "$WORK/saved/preferences.db" \
  "INSERT OR REPLACE INTO prefs VALUES ('mission_mission01_stage_stage01_clear', 'bool', 1);
   INSERT OR REPLACE INTO prefs VALUES ('mission_mission01_stage_stage02_clear', 'bool', 1);
   INSERT OR REPLACE INTO prefs VALUES ('game_status_money', 'int', 1234);"
(cd "$OUT" && "$PROGRAM" --headless --data-dir "$WORK/saved" --clock 1700000000 --seed 7 \
  --input-script "$WORK/walk.txt" > /dev/null 2>&1)
(cd "$OUT" && "$PROGRAM" --headless --data-dir "$WORK/new" --clock 1700000000 --seed 7 \
  --input-script "$WORK/opening.txt" > /dev/null 2>&1)
ls "$OUT"
