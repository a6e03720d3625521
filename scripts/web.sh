#!/usr/bin/env bash
# The browser version.
#   bash scripts/web.sh          builds it into build/web/ (a static folder for any web host)
#   bash scripts/web.sh serve    builds it, then serves build/web/ on 127.0.0.1 and prints the address
#   bash scripts/web.sh bench    the busy battle's frame time in headless Chromium and on the desktop
#                                (GL, off screen), one run, and their ratio
# The first run builds the libraries from Debian's sources (minutes, cached outside the clone, see
# scripts/web/deps.sh); later runs rebuild only the game (seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
export NODE_PATH=/usr/share/nodejs  # emscripten's optimiser needs Debian's node modules (acorn)

mode=${1:-build}
case "$mode" in
  build | serve | bench) ;;
  *) echo "usage: bash scripts/web.sh [serve | bench]" >&2; exit 2 ;;
esac

# emscripten compiles; tcl generates the SQLite amalgamation; chromium runs the browser tests;
# fonttools cuts a font down to the characters the game draws in it (scripts/web/assets.sh).
# Without a compiler there is nothing to build: 77 tells the test run this was skipped, not passed.
if ! bash scripts/setup.sh emscripten tcl chromium python3-fonttools || ! command -v emcc >/dev/null; then
  echo "SKIPPED: emscripten cannot be installed here, so there is no web build" >&2
  exit 77
fi

PREFIX=$(bash scripts/web/deps.sh)
SITE=$ROOT/build/web
WORK=$ROOT/build/web-build
# The assets are split afresh each time, but an unchanged split keeps its old files (and times), so
# the packager and the link only run again when a game file changed.
bash scripts/web/assets.sh "$WORK/assets.new"
if [ -d "$WORK/assets" ] && diff -rq "$WORK/assets.new" "$WORK/assets" >/dev/null; then
  rm -rf "$WORK/assets.new"
else
  rm -rf "$WORK/assets"
  mv "$WORK/assets.new" "$WORK/assets"
fi

emcmake cmake -S . -B "$WORK/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBB_WEB_PREFIX="$PREFIX" \
  -DBB_WEB_ASSETS="$WORK/assets/packed" >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log" >&2; exit 1; }
cmake --build "$WORK/cmake" -j "${BB_WEB_JOBS:-8}" --target bearbrawl

# The site: our page, the program, its packed files, the late files, and what makes it an
# installable app. The page and the service worker get the list of late files written in.
mkdir -p "$SITE"
for f in bearbrawl.js bearbrawl.wasm bearbrawl.data; do cp "$WORK/cmake/$f" "$SITE/$f"; done
rm -rf "$SITE/late"
cp -r "$WORK/assets/late" "$SITE/late"
late=$(cd "$SITE/late" && ls | sed 's/.*/"&"/' | paste -sd, -)
sed "s|@LATE_ASSETS@|[$late]|" web/index.html >"$SITE/index.html"
cp web/manifest.webmanifest "$SITE/"
# The host replaces this with its own settings (news backend, links, ads); empty, those stay off.
[ -f "$SITE/settings.json" ] || echo '{}' >"$SITE/settings.json"
cp packaging/icons/hicolor/512x512/apps/org.bearbrawl.BearBrawl.png "$SITE/icon-512.png"
/usr/bin/python3 - "$SITE/icon-512.png" "$SITE/icon-192.png" <<'PY'
import sys
from PIL import Image
Image.open(sys.argv[1]).resize((192, 192), Image.LANCZOS).save(sys.argv[2], optimize=True)
PY
stamp=$(cat "$SITE"/bearbrawl.* "$SITE"/late/* "$SITE"/index.html web/manifest.webmanifest | sha256sum | cut -c1-12)
late_urls=$(cd "$SITE/late" && ls | sed "s/.*/'late\/&'/" | paste -sd, -)
sed -e "s/@BUILD@/$stamp/" -e "s|@LATE_ASSETS@|[$late_urls]|" web/sw.js >"$SITE/sw.js"

first=$(cat "$SITE"/index.html "$SITE"/bearbrawl.js "$SITE"/bearbrawl.wasm "$SITE"/bearbrawl.data | wc -c)
later=$(cat "$SITE"/late/* | wc -c)
echo "web build in build/web/: $((first / 1024)) KiB before the first screen, $((later / 1024)) KiB of music after it"

if [ "$mode" = serve ]; then
  port=${BB_WEB_PORT:-8080}
  echo "open http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$SITE"
fi

if [ "$mode" = bench ]; then
  cmake --build "$WORK/cmake" -j "${BB_WEB_JOBS:-8}" --target busy_frames
  BENCH=$ROOT/build/web-bench
  mkdir -p "$BENCH"
  cp "$WORK/cmake"/busy_frames.{js,wasm,data} bench/web/index.html "$BENCH/"
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${BB_WEB_JOBS:-8}" --target bench_busy_frames
  web=$(node --experimental-websocket bench/web/run.mjs "$BENCH")
  desktop=$(SDL_VIDEODRIVER=offscreen build/release/bench/bench_busy_frames | grep '^busy battle:')
  echo "browser: $web"
  echo "desktop: $desktop"
  median() { sed -n 's/.*median \([0-9.]*\) ms.*/\1/p'; }
  python3 -c "import sys; print(f'frame time ratio browser / desktop: {float(sys.argv[1]) / float(sys.argv[2]):.2f}')" \
    "$(echo "$web" | median)" "$(echo "$desktop" | median)"
fi
