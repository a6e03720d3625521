#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan over the whole game) and runs each for a bounded time.
#   bash scripts/fuzz.sh                 every target, 60 s each
#   FUZZ_SECONDS=600 bash scripts/fuzz.sh topics save_store
# Corpora grow in build/fuzz/corpus/<target>/ (seeded from the game's files and fuzz/seeds/<target>/);
# a crash leaves its input as build/fuzz/crash-<target>-*. Turn each into a regression test in tests/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh  # clang among the rest
seconds=${FUZZ_SECONDS:-60}
FUZZ_BUILD_JOBS=$(nproc) bash scripts/fuzz-build.sh
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/fuzz/ubsan.supp
status=0
for t in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$t
    mkdir -p "$corpus"
    # The game's own files are the first inputs.
    case $t in
        particles) cp -n assets/particle_*.plist "$corpus"/ ;;
        settings) cp -n config/settings.example.json "$corpus"/ ;;
    esac
    seeds=()
    [ -d "fuzz/seeds/$t" ] && seeds=("fuzz/seeds/$t")
    echo "== fuzz_$t for ${seconds}s"
    if ! build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/crash-$t-" "$corpus" "${seeds[@]}" 2>"build/fuzz/$t.log"; then
        echo "fuzz_$t found a fault: see build/fuzz/$t.log and build/fuzz/crash-$t-*"
        status=1
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "build/fuzz/$t.log" || true
done
exit $status
