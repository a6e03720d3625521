#!/usr/bin/env bash
# Builds the libraries the engine links, as static WebAssembly archives, from Debian's own source packages
# of the versions the desktop build uses. The result is cached outside the clone, keyed by those versions
# and the build flags, so later builds (and CI on the same machine) reuse it.
# Prints the prefix directory on stdout when done; everything else goes to stderr.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs

# Debian source package -> the installed binary package whose version the desktop build links against,
# or "=VERSION" for one the desktop does not use (Mbed TLS signs requests where libcrypto does on the desktop).
SOURCES=(
  "libsdl2 libsdl2-dev"
  "libsdl2-image libsdl2-image-dev"
  "libsdl2-ttf libsdl2-ttf-dev"
  "libsdl2-mixer libsdl2-mixer-dev"
  "freetype libfreetype-dev"
  "sqlite3 libsqlite3-dev"
  "pugixml libpugixml-dev"
  "zlib zlib1g-dev"
  "mbedtls =2.28.3-1"
)
CFLAGS_WEB="-O2"
JOBS=${BB_WEB_JOBS:-6}

log() { echo "web deps: $*" >&2; }

version_of() {
  case "$1" in
    =*) echo "${1#=}" ;;
    *) dpkg-query -W -f='${source:Version}' "$1" ;;
  esac
}

cache_key() {
  {
    for entry in "${SOURCES[@]}"; do
      read -r src bin <<<"$entry"
      echo "$src=$(version_of "$bin")"
    done
    echo "flags=$CFLAGS_WEB"
    emcc --version 2>/dev/null | sed -n 1p  # sed reads it all: head would break emcc's pipe
  } | sha256sum | cut -c1-16
}

CACHE_ROOT=${BB_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bearbrawl-web}
KEY=$(cache_key)
PREFIX="$CACHE_ROOT/$KEY"
RECIPE=$(sed -n '/^build_all()/,$p' "$0" | sha256sum | cut -c1-12)
if [ -f "$PREFIX/.complete-$RECIPE" ]; then
  echo "$PREFIX"
  exit 0
fi

WORK="$CACHE_ROOT/work-$KEY"
rm -rf "$WORK"
mkdir -p "$WORK/apt/lists/partial" "$WORK/apt/sources" "$WORK/apt/cache" "$WORK/src" "$PREFIX"

# A private apt state: the same suites as the system, as deb-src, signed by the Debian archive key.
# apt-get checks the Release signature and then every fetched file's hash against it.
cat >"$WORK/apt/sources/debian-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$WORK/apt/sources"
          -o "Dir::State::Lists=$WORK/apt/lists" -o "Dir::Cache=$WORK/apt/cache" -q)
log "fetching source packages"
apt-get "${APT_OPTS[@]}" update >&2
specs=()
for entry in "${SOURCES[@]}"; do
  read -r src bin <<<"$entry"
  specs+=("$src=$(version_of "$bin")")
done
(cd "$WORK/src" && apt-get "${APT_OPTS[@]}" source --download-only "${specs[@]}" >&2)
for dsc in "$WORK"/src/*.dsc; do
  # dpkg-source checks the .dsc's file hashes again while unpacking and applies Debian's patches.
  (cd "$WORK/src" && dpkg-source -x "$dsc" >/dev/null 2>&1) || { log "cannot unpack $dsc"; exit 1; }
done
srcdir() { find "$WORK/src" -maxdepth 1 -type d -name "$1-[0-9]*" -print -quit; }

# Each library carries a stamp of how it was built: a changed recipe rebuilds that library alone.
built() {
  local stamp; stamp="$PREFIX/.built-$1-$(echo "$*" | sha256sum | cut -c1-12)"
  [ -f "$stamp" ] && return 0
  rm -f "$PREFIX/.built-$1-"*
  return 1
}
stamp() { touch "$PREFIX/.built-$1-$(echo "$*" | sha256sum | cut -c1-12)"; }

cmake_lib() {
  local name=$1 dir=$2; shift 2
  built "$name" "$@" && return 0
  log "building $name"
  emcmake cmake -S "$dir" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$CFLAGS_WEB" -DCMAKE_CXX_FLAGS="$CFLAGS_WEB" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$WORK/$name.log" 2>&1 \
    && cmake --build "$WORK/build-$name" -j "$JOBS" >>"$WORK/$name.log" 2>&1 \
    && cmake --install "$WORK/build-$name" >>"$WORK/$name.log" 2>&1 \
    || { log "$name failed, see $WORK/$name.log"; tail -20 "$WORK/$name.log" >&2; exit 1; }
  stamp "$name" "$@"
}

# Single-file libraries are compiled directly: their own build systems add nothing here.
archive_lib() {
  local name=$1; shift
  built "$name" "$EXTRA_DEFS" "$@" && return 0
  log "building $name"
  mkdir -p "$WORK/obj-$name" "$PREFIX/lib"
  local objs=()
  for f in "$@"; do
    local o="$WORK/obj-$name/$(basename "${f%.*}").o"
    case "$f" in
      *.cpp) em++ $CFLAGS_WEB -c "$f" -o "$o" ;;
      *) emcc $CFLAGS_WEB $EXTRA_DEFS -c "$f" -o "$o" ;;
    esac
    objs+=("$o")
  done
  rm -f "$PREFIX/lib/lib$name.a"
  emar rcs "$PREFIX/lib/lib$name.a" "${objs[@]}"
  stamp "$name" "$EXTRA_DEFS" "$@"
}

build_all() {
  local z; z=$(srcdir zlib)
  EXTRA_DEFS="-DHAVE_UNISTD_H -DHAVE_STDARG_H" archive_lib z $(ls "$z"/*.c | grep -v -e example -e minigzip)
  mkdir -p "$PREFIX/include" && cp "$z/zlib.h" "$z/zconf.h" "$PREFIX/include/"

  local p; p=$(srcdir pugixml)
  EXTRA_DEFS="" archive_lib pugixml "$p/src/pugixml.cpp"
  cp "$p/src/pugixml.hpp" "$p/src/pugiconfig.hpp" "$PREFIX/include/"

  # The amalgamation is generated with the host's tclsh, then compiled for the browser: one thread,
  # no extension loading (no dlopen there).
  local s; s=$(srcdir sqlite3)
  log "generating the SQLite amalgamation"
  mkdir -p "$WORK/sqlite-host"
  (cd "$WORK/sqlite-host" && "$s/configure" --disable-tcl >/dev/null 2>&1 && make sqlite3.c >/dev/null 2>&1) \
    || { log "sqlite amalgamation failed"; exit 1; }
  # WAL needs shared memory, which the browser's file system lacks: without it SQLite keeps its rollback
  # journal, and asking for WAL leaves the journal mode as it is.
  EXTRA_DEFS="-DSQLITE_OMIT_WAL -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0" \
    archive_lib sqlite3 "$WORK/sqlite-host/sqlite3.c"
  cp "$WORK/sqlite-host/sqlite3.h" "$PREFIX/include/"

  cmake_lib SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  # FreeType's gzip support uses the zlib above (its own copy would clash with it at link time).
  cmake_lib freetype "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  cmake_lib SDL2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" \
    -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"
  cmake_lib SDL2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BMP=ON \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  cmake_lib SDL2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  cmake_lib mbedtls "$(srcdir mbedtls)" -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF \
    -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF
}

build_all
for entry in "${SOURCES[@]}"; do
  read -r src bin <<<"$entry"
  echo "$src $(version_of "$bin")"
done >"$PREFIX/VERSIONS"
rm -f "$PREFIX"/.complete-*
touch "$PREFIX/.complete-$RECIPE"
rm -rf "$WORK"
log "done: $PREFIX"
echo "$PREFIX"
