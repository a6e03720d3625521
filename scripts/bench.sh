#!/usr/bin/env bash
# Builds the release preset, runs every benchmark and writes build/release/bench-report.md.
#   bash scripts/bench.sh            (about 10 minutes; needs Xvfb and valgrind, installed when missing)
#   BB_BENCH_BEFORE=OLD/bearbrawl bash scripts/bench.sh
#                                    also measures an earlier build's program in the same run, for the
#                                    report's "before" figures
# Raw results (Google Benchmark JSON, callgrind files, logs) stay in build/release/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! command -v valgrind >/dev/null; then
    if [ "$(id -u)" = 0 ]; then apt-get update -q && apt-get install -y --no-install-recommends valgrind
    else sudo apt-get update -q && sudo apt-get install -y --no-install-recommends valgrind; fi
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

build=build/release
bin=$build/bench
out=$build/bench-results
rm -rf "$out"
mkdir -p "$out"
xvfb=(xvfb-run -a -s "-screen 0 1280x1400x24")

bench() {  # name, command...: JSON to $out/name.json, everything printed to $out/name.txt
    local name=$1
    shift
    echo "== $name"
    "$@" --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt" 2>&1
}

bench battle_frame "$bin/bench_battle_frame" --benchmark_filter='^BM_BattleFrame'
# Instructions of exactly 1000 frames each, counted inside measuredFrame only.
for filter in BM_BusyFrameFixed BM_FrameFixed/10/ BM_FrameFixed/100/ BM_FrameFixed/1000/; do
    tag=${filter//\//_}
    echo "== callgrind $filter"
    valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.${tag%_}" --toggle-collect='*measuredFrame*' \
        "$bin/bench_battle_frame" --benchmark_filter="^$filter" >"$out/callgrind.${tag%_}.txt" 2>&1
done
echo "== every stage's battle, frame by frame"
"$bin/bench_stage_frames" >"$out/stage_frames.json"
# The costliest frames of each stage by CPU time, counted again one by one under callgrind.
python3 -c 'import json, sys
for stage, v in json.load(open(sys.argv[1])).items(): print(stage, *v["costliest"])' "$out/stage_frames.json" \
    >"$out/stage_frames.counted"
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind.stages" \
    "$bin/bench_stage_frames" --count "$out/stage_frames.counted" >"$out/callgrind.stages.txt" 2>&1
bench full_frame "${xvfb[@]}" "$bin/bench_full_frame"
bench screen_fill "${xvfb[@]}" "$bin/bench_screen_fill"
bench full_frame_2cores "${xvfb[@]}" taskset -c 0,1 "$bin/bench_full_frame" --benchmark_filter='^Window'
bench sprites "$bin/bench_sprites"
BB_BENCH_DIR=$build bench store "$bin/bench_store"
bench game_manager_load "$bin/bench_game_manager_load"
bench touch_dispatch "$bin/bench_TouchDispatchBench"
bench topic_parse "$bin/bench_topic_parse"

echo "== the real program: start to first frame, peak memory"
# -noreset: a desktop keeps other clients (its window manager, a panel), so the X server never resets
# between two starts of the game; a bare Xvfb resets whenever its last client leaves, and the next start
# would wait 20-70 ms for that before it can open its window.
desktop_xvfb=(xvfb-run -a -s "-screen 0 1280x1400x24 -noreset")
"${desktop_xvfb[@]}" python3 scripts/bench_program.py "$build/bearbrawl" "$out" ${BB_BENCH_BEFORE:+"$BB_BENCH_BEFORE"} \
    >"$out/program.txt" 2>&1 || {
    cat "$out/program.txt"
    exit 1
}

python3 scripts/bench_report.py "$out" "$build/bench-report.md"
echo "report: $build/bench-report.md"
