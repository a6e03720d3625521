#!/usr/bin/env bash
# The C++ style of the tree, held by clang-format 14 (Debian's) and .clang-format.
#   scripts/format.sh fix            formats every C++ file of engine/ game/ app/ tests/ bench/ fuzz/
#   scripts/format.sh check [FILE…]  fails, naming the lines, when any of them (or the FILEs given)
#                                    is not formatted; changes nothing
# Hand-aligned tables sit between "// clang-format off" and "// clang-format on".
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q "version 14\."; then
    formatter=$candidate
    break
  fi
done
if [ -z "$formatter" ]; then
  echo "format.sh: clang-format 14 not found (scripts/setup.sh installs it)" >&2
  exit 2
fi

sources() {
  git ls-files -- 'engine/*.h' 'engine/*.cpp' 'game/*.h' 'game/*.cpp' 'app/*.h' 'app/*.cpp' \
    'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp'
}

mode=${1:-}
[ $# -gt 0 ] && shift
case "$mode" in
  fix)
    sources | xargs -r "$formatter" -i
    ;;
  check)
    if [ $# -gt 0 ]; then
      printf '%s\n' "$@" | xargs -r "$formatter" --dry-run -Werror
    else
      sources | xargs -r "$formatter" --dry-run -Werror
    fi
    ;;
  *)
    echo "usage: scripts/format.sh fix | check [FILE…]" >&2
    exit 2
    ;;
esac
