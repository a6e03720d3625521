#!/usr/bin/env python3
"""Turns the results scripts/bench.sh collected into a short Markdown report, each figure beside its goal.

usage: bench_report.py RESULTS_DIR REPORT.md
"""
import json
import os
import platform
import re
import sys


def load(results, name):
    with open(os.path.join(results, name + ".json")) as f:
        return json.load(f)


def runs(results, name):
    """Benchmark entries by name (aggregates included)."""
    return {b["name"]: b for b in load(results, name)["benchmarks"]}


def find(entries, pattern):
    for name, b in entries.items():
        if re.search(pattern, name):
            return b
    raise KeyError(pattern)


def ms(b):
    """Per-iteration time of an entry in milliseconds."""
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def instructions_per_frame(results, tag):
    """Instructions callgrind counted inside measuredFrame over the 1000 frames, per frame."""
    with open(os.path.join(results, "callgrind." + tag)) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1]) / 1000
    raise ValueError("no totals in callgrind." + tag)


def stage_frames(results):
    """Per stage: (frames, median µs, worst µs, worst counted instructions or None)."""
    path = os.path.join(results, "stage_frames.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        native = json.load(f)
    counted = {}
    for name in os.listdir(results):
        if not name.startswith("callgrind.stages."):
            continue
        desc, total = None, None
        with open(os.path.join(results, name)) as f:
            for line in f:
                if line.startswith("desc: Trigger: Client Request: "):
                    desc = line.split("Client Request: ", 1)[1].strip()
                elif line.startswith("summary:") or line.startswith("totals:"):
                    total = int(line.split()[1])
        if desc and total is not None:
            stage = desc.rsplit(" ", 1)[0]
            counted[stage] = max(counted.get(stage, 0), total)
    return {s: (v["frames"], v["median_us"], v["worst_us"], counted.get(s)) for s, v in native.items()}


SPLIT = (("gl_driver", "GL driver and X libraries"), ("heap", "heap and anonymous memory"),
         ("other_libraries", "other libraries"), ("stacks", "thread stacks"), ("program", "the program"),
         ("other_files", "other mapped files"))


def mb(n):
    return f"{n / 2**20:.1f} MB"


def memory_split_text(memory):
    split = memory.get("split_mb", {})
    return ", ".join(f"{what} {split[k]:.1f}" for k, what in SPLIT if k in split) + " MB"


def game_counts_text(game):
    """The game's own counters at the peak reading (see platform/MemoryReport)."""
    margin = (f", {mb(game['uploaded_margin_bytes'])} of it fully transparent margins"
              if "uploaded_margin_bytes" in game else "")
    return (f"textures {game['textures']}: decoded pixels held {mb(game['pixel_bytes'])} "
            f"(peak {mb(game['peak_pixel_bytes'])}), {game['uploaded']} uploaded {mb(game['uploaded_bytes'])} "
            f"(peak {mb(game['peak_uploaded_bytes'])}{margin}); prepared texts {game['prepared_texts']} "
            f"{mb(game['prepared_bytes'])}; fonts open {game['fonts']} ({game['font_files']} files, "
            f"{mb(game['font_bytes'])} of heap at opening); decoded sounds {game['effects']} "
            f"{mb(game['effect_bytes'])}; music streams {game['music']}")


def memory_rows(row, what, memory, before):
    """The split of the peak reading by kind, the threads then, and the game's own counters."""
    was = f" (before: {memory_split_text(before)})" if before else ""
    if "renderer" in memory:
        drew = f" (before: {before['renderer']})" if before and "renderer" in before else ""
        row(f"renderer of the window, {what}", memory["renderer"] + drew)
    row(f"memory at the peak reading, {what}: by kind (smaps)", memory_split_text(memory) + was)
    threads = memory.get("threads", {})
    if threads:
        total = sum(threads.values())
        named = ", ".join(f"{n} × {name}" for name, n in sorted(threads.items(), key=lambda t: -t[1]))
        row(f"threads at the peak reading, {what}", f"{total} ({named}); llvmpipe rasterisers "
            f"{threads.get('llvmpipe-N', 0)}")
    if "game" in memory:
        was = f" (before: {game_counts_text(before['game'])})" if before and "game" in before else ""
        row(f"the game's own counts at the peak reading, {what}", game_counts_text(memory["game"]) + was)


SCREENS = (("home", "home"), ("menu", "menu"), ("bear", "bear screen"), ("gacha", "gacha"),
           ("battle", "busy battle"))
CUTS = ("whole", "bounds", "tiles")
SOFTWARE_CUTS = 3  # the same screens on the software renderer, as the game's window draws them here


def screen_fill(results):
    """Markdown lines of the per-screen fill table (bench_screen_fill), or none when it did not run."""
    if not os.path.exists(os.path.join(results, "screen_fill.json")):
        return []
    entries = runs(results, "screen_fill")
    lines = ["## Fill per screen, GL window under Xvfb (llvmpipe), 640 × 1136", "",
             "Per frame of an animated moment, three ways of cutting in one run: every quad whole and blended "
             "(*whole*), cut to the pictures' visible bounds with opaque ones unblended (*bounds*), and also "
             "cut to the visible tiles of mostly transparent pictures (*tiles*). Pixels: output pixels filled "
             "(screens of 640 × 1136 in brackets). CPU: all the program's threads, the GL driver's included. "
             "Same pixels: the largest colour difference between the *tiles* and *whole* frames of one moment. "
             "*Software*: the same frames on the software renderer in a window (what the game draws with where GL "
             "has no GPU), every frame drawn whole.",
             "",
             "| screen | pixels whole | pixels bounds | pixels tiles | CPU whole | CPU bounds | CPU tiles "
             "| draw calls (tiles) | same pixels | software: pixels | software: CPU |",
             "|---|---|---|---|---|---|---|---|---|---|---|"]
    for key, label in SCREENS:
        got = {}
        for cuts, n in zip(CUTS, range(3)):
            try:
                b = find(entries, rf"^Screen/{key}/cuts:{n}")
            except KeyError:
                continue
            if not b.get("error_occurred"):
                got[cuts] = b
        try:
            soft = find(entries, rf"^Screen/{key}/cuts:{SOFTWARE_CUTS}")
        except KeyError:
            soft = {"error_occurred": True}
        if not got:
            lines.append(f"| {label} | skipped | | | | | | | | | |")
            continue
        cell = lambda c, f: f(got[c]) if c in got else "–"
        pixels = [cell(c, lambda b: f"{b['pixels'] / 1e6:.2f} M ({b['screens']:.2f})") for c in CUTS]
        cpu = [cell(c, lambda b: f"{b['cpu_ms']:.2f} ms") for c in CUTS]
        calls = cell("tiles", lambda b: f"{b['draw_calls']:.0f}")
        same = cell("tiles", lambda b: f"{b['same_pixels_diff']:.0f}")
        software = ["–", "–"] if soft.get("error_occurred") else [
            f"{soft['pixels'] / 1e6:.2f} M ({soft['screens']:.2f})", f"{soft['cpu_ms']:.2f} ms"]
        lines.append(f"| {label} | " + " | ".join(pixels + cpu) + f" | {calls} | {same} | " + " | ".join(software) + " |")
    return lines + [""]


def verdict(ok):
    return "met" if ok else "**missed**"


# The game's window draws with the software renderer where GL has no GPU (as under Xvfb).
WINDOW_RENDERERS = (("software", "software renderer, the game's choice here"),
                    ("opengl", "Mesa's GL, with --renderer opengl"))


def as_game_rows(row, entries, held):
    """The busy battle and home in a window as the game draws them (changed parts only)."""
    for scene, goal in (("battle", True), ("home", False)):
        for renderer, how in WINDOW_RENDERERS:
            try:
                b = find(entries, rf"^WindowAsGame/{scene}/{renderer}/")
            except KeyError:
                continue
            what = (f"{'busy battle' if scene == 'battle' else 'home'} in a window under Xvfb ({how}) "
                    f"as the game draws it{held}")
            if b.get("error_occurred"):
                row(what, "skipped: " + b.get("error_message", ""), "≥ 60 fps" if goal else "", False if goal else None)
                continue
            row(what + ", unthrottled",
                f"{b['fps']:.0f} fps ({ms(b):.2f} ms), {b['screens']:.2f} screens filled per frame",
                "≥ 60 fps" if goal else "", b["fps"] >= 60 if goal else None)


MOMENTS = (("gacha_draw", "a gacha draw, from OK to the reveal's end"), ("harvest", "a 90-coin harvest"),
           ("status_raise", "six status raises"))


def moment_rows(row, program, before):
    """The longest frame of each player moment (the median run's), the earlier build's beside it."""
    moments = program.get("moments", {})
    earlier = before.get("moments", {})
    turns = ", taking turns with the build before" if earlier else ""
    for key, what in MOMENTS:
        if key not in moments:
            continue
        m = moments[key]
        runs = ", ".join(f"{v:.1f}" for v in m["longest_ms_runs"])
        figure = (f"{m['longest_ms']:.1f} ms (runs {runs}; 99 % {m['p99_ms']:.1f} ms, median {m['median_ms']:.1f} ms "
                  f"of {m['frames']} frames; {m['renderer'] or 'unknown'} renderer, load {m['load']:.1f})")
        if key in earlier:
            figure += f" (before: {earlier[key]['longest_ms']:.1f} ms, runs " + ", ".join(
                f"{v:.1f}" for v in earlier[key]["longest_ms_runs"]) + ")"
        elif "moments_unavailable" in before:
            figure += f" (before: not available, {before['moments_unavailable']})"
        row(f"longest frame during {what} (real program, window, median of {len(m['longest_ms_runs'])} runs{turns})",
            figure, "< 20 ms", m["longest_ms"] < 20)


def main():
    results, report = sys.argv[1], sys.argv[2]
    rows = []  # (what, figure, goal, verdict)

    def row(what, figure, goal="", ok=None):
        rows.append((what, figure, goal, "" if ok is None else verdict(ok)))

    # Battle logic: instructions (machine-independent) and wall time, by projectile count.
    busy = instructions_per_frame(results, "BM_BusyFrameFixed")
    row("battle logic, busy frame (12 shots), instructions", f"{busy:,.0f}", "≤ 250,000", busy <= 250_000)
    per_n = {n: instructions_per_frame(results, f"BM_FrameFixed_{n}") for n in (10, 100, 1000)}
    for n, v in per_n.items():
        row(f"battle logic, {n} shots, instructions", f"{v:,.0f}")
    slope = (per_n[1000] - per_n[100]) / 900
    linear = per_n[1000] <= 10 * per_n[100] * 1.2
    row("growth per extra shot (100 → 1000), instructions", f"{slope:,.0f}", "linear in shots", linear)
    frame = runs(results, "battle_frame")
    for n in (10, 100, 1000):
        b = find(frame, rf"^BM_BattleFrame/{n}/.*_median$")
        row(f"battle logic, {n} shots, wall time (median of 5)", f"{ms(b) * 1000:.1f} µs")

    # Every frame of every stage's battle (game and engine work, nothing drawn).
    stages = stage_frames(results)
    if stages:
        worst_all = max((v[3] or 0) for v in stages.values())
        row("battle frames of every stage, worst frame (instructions, callgrind)", f"{worst_all:,.0f}",
            "≤ 500,000", worst_all <= 500_000)
        for stage, (frames, median, worst, counted) in stages.items():
            figure = f"median {median:.0f} µs, worst {worst:.0f} µs of {frames} frames"
            if counted is not None:
                figure += f"; worst counted {counted:,.0f} instructions"
            row(f"battle {stage}", figure, "≤ 500,000 instructions",
                None if counted is None else counted <= 500_000)

    # Whole frames.
    full = runs(results, "full_frame")
    for scene in ("battle", "home"):
        b = find(full, rf"^Software/{scene}/")
        if b.get("error_occurred"):
            row(f"full frame, software renderer, {scene}", "skipped: " + b.get("error_message", ""))
        else:
            fill = f", {b['pixels'] / (640 * 1136):.1f} screens filled" if "pixels" in b else ""
            row(f"full frame, software renderer, busy {scene}" if scene == "battle" else
                "full frame, software renderer, home", f"{ms(b):.2f} ms ({1000 / ms(b):.0f} fps){fill}")
    gl = find(full, r"^GlVsRaw/battle/")
    if gl.get("error_occurred"):
        row("busy battle full frame, GL vs raw SDL, same draw list", "skipped: " + gl.get("error_message", ""),
            "≥ 0.9", False)
    else:
        row("busy battle full frame, GL vs raw SDL, same draw list",
            f"{gl['ratio']:.2f} (engine {gl['engine_ms']:.2f} ms, raw {gl['raw_ms']:.2f} ms, "
            f"{gl['draws']:.0f} draws → {gl['engine_calls']:.0f} engine calls, {gl['raw_batches']:.0f} raw calls)",
            "≥ 0.9", gl["ratio"] >= 0.9)
    window = runs(results, "full_frame_window")
    win = find(window, r"^Window/battle/")
    if win.get("error_occurred"):
        row("busy battle in a window under Xvfb (GL), every frame drawn whole", "skipped: " + win.get("error_message", ""))
    else:
        row("busy battle in a window under Xvfb (GL), every frame drawn whole, unthrottled",
            f"{win['engine_fps']:.0f} fps ({win['engine_ms']:.2f} ms); raw SDL, same draw list, same window: "
            f"{win['raw_fps']:.0f} fps (ratio {win['ratio']:.2f})")
    as_game_rows(row, window, "")

    # Earlier issues' goals.
    sprites = runs(results, "sprites")
    for driver in ("opengl", "software"):
        for n in (100, 1000, 5000):
            try:
                b = find(sprites, rf"^EngineVsRaw/{driver}/{n}/")
            except KeyError:
                continue
            # The goal holds from 1000 sprites on; 100 is shown for the overhead of a small frame.
            goal = n >= 1000
            if b.get("error_occurred"):
                row(f"sprites {n}, {driver}: engine / raw SDL throughput", "skipped", "≥ 0.9" if goal else "",
                    False if goal else None)
            else:
                row(f"sprites {n}, {driver}: engine / raw SDL throughput", f"{b['ratio']:.2f}",
                    "≥ 0.9" if goal else "", b["ratio"] >= 0.9 if goal else None)
        try:
            b = find(sprites, rf"^OffScreenCulling/{driver}/")
            if not b.get("error_occurred"):
                row(f"sprites, {driver}: 4000 of 5000 off screen, speed-up", f"{b['speedup']:.1f}×")
        except KeyError:
            pass

    store = runs(results, "store")
    sqlite = find(store, r"^BM_SqliteSetCommit")["median_us"]
    xml = find(store, r"^BM_XmlWholeFileRewrite")["median_us"]
    row("store write: whole-file rewrite / one committed set (median latency)",
        f"{xml / sqlite:.2f} (set {sqlite:.0f} µs, rewrite {xml:.0f} µs)", "reported (above 1: the set is faster)")
    for name, what in (("BM_SqliteSetOnTheFrame", "free file"), ("BM_SqliteSetWhileLocked", "file locked by another program")):
        frame = find(store, "^" + name)["median_us"]
        row(f"store set on the frame, {what} (median)", f"{frame:.1f} µs", "< 3 ms", frame < 3000)

    load_runs = runs(results, "game_manager_load")
    for name, label in (("BM_LoadNewGame_Sqlite", "new game, SQLite"), ("BM_LoadSavedGame_Sqlite", "saved game, SQLite"),
                        ("BM_LoadNewGame_Memory", "new game, memory"), ("BM_LoadSavedGame_Memory", "saved game, memory")):
        b = find(load_runs, "^" + name)
        row(f"GameManager::load, {label}", f"{ms(b):.2f} ms", "< 5 ms", ms(b) < 5)

    touch = runs(results, "touch_dispatch")
    for name, b in touch.items():
        row(f"touch dispatch: {name}", f"{ms(b) * 1000:.2f} µs")

    with open(os.path.join(results, "program.json")) as f:
        program = json.load(f)
    before = program.get("before", {})

    def was(key, fmt):
        """The earlier build's figure, when the run measured one."""
        return f" (before: {fmt.format(before[key])})" if key in before else ""

    for key, what, goal, limit in (
            ("story_cores", "a story page waiting for a tap (nothing moves)", "< 0.05 core", 0.05),
            ("home_cores", "the animated home screen", "< 0.30 core", 0.30),
            ("battle_cores", f"battle {program['battle_stage']}", "", None)):
        if key in program:
            row(f"CPU in a window, {what}", f"{program[key]:.2f} cores" + was(key, "{:.2f} cores"), goal,
                None if limit is None else program[key] < limit)
    if program.get("home_threads"):
        row("threads of the program on home (the GL driver's rasteriser threads included)",
            f"{program['home_threads']}" + was("home_threads", "{}"))
    spread = ""
    if "first_frame_p10_ms" in program:
        spread = (f", 10–90 % {program['first_frame_p10_ms']:.0f}–{program['first_frame_p90_ms']:.0f} ms"
                  f" at load {program['first_frame_load']:.1f}")
    turns = ", taking turns with the build before" if before else ""
    row(f"start to first drawn frame (real program, window, median of {len(program['first_frame_ms_runs'])}{turns})",
        f"{program['first_frame_ms']:.0f} ms (first launch {program['first_frame_first_launch_ms']:.0f} ms{spread})"
        + was("first_frame_ms", "{:.0f} ms"),
        "< 150 ms", program["first_frame_ms"] < 150 and program["first_frame_first_launch_ms"] < 150)
    moment_rows(row, program, before)
    frames = program.get("battle_frames", 600)
    spread = program.get("battle_peak_mb_runs")
    spread = f" (runs {min(spread):.1f}–{max(spread):.1f})" if spread else ""
    row(f"peak memory, battle {program['battle_stage']} (real program, {frames} frames, past the boss's scenery "
        "change; median of 3)", f"{program['battle_peak_mb']:.1f} MB{spread}" + was("battle_peak_mb", "{:.1f} MB"),
        "< 100 MB", program["battle_peak_mb"] < 100)
    row("peak memory, home scene (real program)",
        f"{program['home_peak_mb']:.1f} MB" + was("home_peak_mb", "{:.1f} MB"), "< 100 MB", program["home_peak_mb"] < 100)
    for key, what in (("battle_memory", f"battle {program['battle_stage']}"), ("home_memory", "home")):
        if key in program:
            memory_rows(row, what, program[key], before.get(key))
    two = os.path.join(results, "full_frame_2cores.json")
    if os.path.exists(two):
        two_runs = runs(results, "full_frame_2cores")
        win2 = find(two_runs, r"^Window/battle/")
        if not win2.get("error_occurred"):
            row("busy battle in a window under Xvfb (GL), every frame drawn whole, held to 2 cores, unthrottled",
                f"{win2['engine_fps']:.0f} fps")
        as_game_rows(row, two_runs, ", held to 2 cores (taskset -c 0,1)")

    missed = [r for r in rows if r[3] == "**missed**"]
    with open(report, "w") as f:
        f.write("# Benchmark report\n\n")
        f.write(f"Machine: {os.cpu_count()} cores, {platform.platform()}. Release build. "
                "Instructions are callgrind counts (independent of the machine's load); times are wall clock.\n\n")
        f.write(f"Goals missed: {len(missed)}.\n\n" if missed else "Every goal met.\n\n")
        f.write("| what | figure | goal | |\n|---|---|---|---|\n")
        for what, figure, goal, v in rows:
            f.write(f"| {what} | {figure} | {goal} | {v} |\n")
        f.write("\n")
        f.write("\n".join(screen_fill(results)))
        f.write("\nRaw results: `build/release/bench-results/` (Google Benchmark JSON, callgrind files, logs).\n")
    print(open(report).read())


if __name__ == "__main__":
    main()
