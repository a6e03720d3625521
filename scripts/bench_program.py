#!/usr/bin/env python3
"""Measures the real program in a window (run under xvfb-run): time from start to the first frame
on screen, peak memory (max RSS) in the busiest battle and on the home scene with its split by kind
(from /proc/PID/smaps) and the game's own counts (textures, sounds, fonts), the share of a core
the program uses on screens that stand still or animate, and the longest frame of a few player
moments (a gacha draw, a full tree's harvest, a status raise).

usage: bench_program.py BEARBRAWL OUT_DIR [BEFORE]   (writes OUT_DIR/program.json)
With BEFORE (an earlier build's program) every figure is measured for both, one after the other in
the same run (the start-up times and the moments taking turns, run by run), and the earlier ones are
kept under "before".
"""
import json
import os
import re
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "screens"))
import shoot  # noqa: E402  (the screenshots' saves and home's buttons)

WINDOW = ["--window", "640x1136"]
BUSIEST_STAGE = "mission05/stage07"  # the last mission's boss
# The boss changes the scenery about 21 s into the battle: the memory run lasts 30 s at 60 fps (longer
# on a slower machine, whose frames step further).
BATTLE_FRAMES = 1800


def first_frame_ms(binary, data_dir):
    """Milliseconds from spawning the program to its "first frame drawn" log line."""
    command = [binary, *WINDOW, "--frames", "3", "--data-dir", data_dir,
               "--config", os.path.join(data_dir, "none.json")]
    start = time.perf_counter()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    elapsed = None
    for line in proc.stderr:
        if elapsed is None and "first frame drawn" in line:
            elapsed = (time.perf_counter() - start) * 1000
    proc.wait()
    if elapsed is None:
        raise RuntimeError("no first frame logged by " + " ".join(command))
    return elapsed


# Mappings of the software GL stack and the X client libraries it and SDL load (the XShm image
# the frame is presented through included).
GL_DRIVER = re.compile(r"/dri/|/lib(GL|EGL|glapi|gbm|LLVM|drm|X|xcb|xshmfence|z3|edit|elf|sensors|pciaccess|"
                       r"icu|xml2|wayland|vulkan)[^/]*$|^/SYSV")


def memory_split(pid, binary):
    """Resident memory of the process by kind, in KB, from /proc/PID/smaps."""
    split = dict.fromkeys(("gl_driver", "other_libraries", "heap", "stacks", "program", "other_files"), 0)
    with open(f"/proc/{pid}/smaps") as f:
        text = f.read()
    previous_guard_end = None  # a thread stack sits just above its PROT_NONE guard page
    kind, guard_end = None, None
    for line in text.splitlines():
        fields = line.split()
        if fields and "-" in fields[0] and not fields[0].endswith(":"):
            start, end = (int(x, 16) for x in fields[0].split("-"))
            path = fields[5] if len(fields) > 5 else ""
            perms = fields[1]
            if path == binary:
                kind = "program"
            elif GL_DRIVER.search(path):
                kind = "gl_driver"
            elif ".so" in path:
                kind = "other_libraries"
            elif path == "[stack]" or (not path and perms.startswith("rw") and start == previous_guard_end):
                kind = "stacks"
            elif not path or path in ("[heap]", "[anon]") or path.startswith("[anon:"):
                kind = "heap"
            elif path.startswith("["):
                kind = "program"  # vdso, vvar: a few KB
            else:
                kind = "other_files"
            previous_guard_end = end if not path and perms == "---p" else None
        elif fields and fields[0] == "Rss:" and kind:
            split[kind] += int(fields[1])
    return split


def thread_names(pid):
    """Threads of the process by name; llvmpipe's rasterisers are counted as one name."""
    names = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        name = re.sub(r"^llvmpipe-\d+$", "llvmpipe-N", name)
        names[name] = names.get(name, 0) + 1
    return names


MEMORY_LINE = re.compile(r"memory: (.*)$")
RENDERER_LINE = re.compile(r"renderer: (\w+)")


def peak_memory(command, log_path, env=None):
    """Peak resident memory of the command (MB, from the kernel's count at exit), with the split by kind
    and the threads at the highest reading of /proc/PID/smaps (every 0.1 s), and the game's own counters
    (textures, sounds, fonts) it logged when asked (SIGUSR1) at that reading."""
    binary = os.path.realpath(command[0])
    with open(binary, "rb") as f:
        answers_signal = b"memory: textures=" in f.read()  # an older build would die of SIGUSR1
    with open(log_path, "w") as log:
        proc = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env)
        best, best_total, asked_at, started = None, 0, 0.0, False
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)  # the kernel's peak comes with the exit
            if pid:
                proc.returncode = os.waitstatus_to_exitcode(status)
                break
            try:
                split = memory_split(proc.pid, binary)
                threads = thread_names(proc.pid)
                with open(f"/proc/{proc.pid}/status") as f:
                    rss = next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
            except (OSError, ValueError, StopIteration):  # ending between the calls
                split, threads, rss = {}, {}, 0
            total = sum(split.values())
            if abs(total - rss) > 0.05 * rss:  # mappings changed while smaps was read (the exit)
                total = 0
            if total > best_total:
                best, best_total = (split, threads), total
                # The game's counters for this reading, once it listens (it has drawn a frame); at most
                # twice a second, so the log stays short.
                if answers_signal and not started:
                    with open(log_path) as f:
                        started = "first frame drawn" in f.read()
                if started and time.monotonic() - asked_at > 0.5:
                    asked_at = time.monotonic()
                    proc.send_signal(signal.SIGUSR1)
            time.sleep(0.1)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {proc.returncode}; see {log_path}")
    result = {"peak_mb": usage.ru_maxrss / 1024}
    with open(log_path) as f:
        drawn_by = [m.group(1) for m in map(RENDERER_LINE.search, f) if m]
    if drawn_by:
        result["renderer"] = drawn_by[-1]
    if best:
        split, threads = best
        result["split_mb"] = {k: v / 1024 for k, v in split.items()}
        result["threads"] = threads
        with open(log_path) as f:
            counters = [MEMORY_LINE.search(line) for line in f]
        counters = [m.group(1) for m in counters if m]
        if counters:
            result["game"] = {k: int(v) for k, v in (pair.split("=") for pair in counters[-1].split())}
    return result


def cpu_cores(command, settle, seconds, threads=None):
    """Cores the command keeps busy (all its threads, the GL driver's included) over `seconds`,
    measured after `settle` seconds; the program is ended afterwards. With threads (a list), the
    number of threads the program runs then is appended to it."""
    ticks = os.sysconf("SC_CLK_TCK")
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def cpu():
        with open(f"/proc/{proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime

    try:
        time.sleep(settle)
        c0, t0 = cpu(), time.perf_counter()
        time.sleep(seconds)
        c1, t1 = cpu(), time.perf_counter()
        if threads is not None:
            with open(f"/proc/{proc.pid}/status") as f:
                threads.extend(int(line.split()[1]) for line in f if line.startswith("Threads:"))
    finally:
        proc.kill()
        proc.wait()
    return (c1 - c0) / (t1 - t0)


def prepare_home_save(binary, data_dir):
    """A save whose opening is over and whose help was seen, so a tap on the title leads home."""
    subprocess.run([binary, "--headless", "--frames", "1", "--data-dir", data_dir,
                    "--config", os.path.join(data_dir, "none.json")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    db = sqlite3.connect(os.path.join(data_dir, "preferences.db"))
    for key in ("mission_mission01_stage_stage02_clear", "show_help_bear"):
        db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 'bool', 1)", (key,))
    db.commit()
    db.close()


def screen_cores(binary, tmp):
    """Cores used on a story page waiting for a tap, the animated home screen and a battle."""
    def script(name, text):
        path = os.path.join(tmp, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    figures = {}
    story_dir = os.path.join(tmp, "story")  # a first launch: the title's tap opens the opening story
    figures["story_cores"] = cpu_cores(
        [binary, *WINDOW, "--input-script", script("story.txt", "wait 4\ntap 320 568\nwait 60\n"),
         "--data-dir", story_dir, "--config", os.path.join(story_dir, "none.json")], 9, 6)
    # Home animates in bursts (the bear holds up a stamp every few seconds): 20 s take in several.
    home_dir = os.path.join(tmp, "home-cpu")
    prepare_home_save(binary, home_dir)
    threads = []
    figures["home_cores"] = cpu_cores(
        [binary, *WINDOW, "--input-script", script("home-idle.txt", "wait 4\ntap 320 568\nwait 60\n"),
         "--data-dir", home_dir, "--config", os.path.join(home_dir, "none.json")], 10, 20, threads)
    figures["home_threads"] = threads[0] if threads else None
    battle_dir = os.path.join(tmp, "battle-cpu")
    figures["battle_cores"] = cpu_cores([binary, "--battle", BUSIEST_STAGE, *WINDOW, "--data-dir", battle_dir],
                                        4, 6)
    return figures


START_RUNS = 21


def start_times(binaries, tmp):
    """Start to first frame of each program: one first launch on a fresh save, then START_RUNS warm
    starts, the programs taking turns so that a change in the machine's load meets all of them alike.
    Median and spread (10th to 90th percentile) of the warm starts, and the load average meanwhile."""
    saves = [os.path.join(tmp, "start-%d" % i) for i in range(len(binaries))]
    figures = [{"first_frame_first_launch_ms": first_frame_ms(b, d)} for b, d in zip(binaries, saves)]
    runs = [[] for _ in binaries]
    for _ in range(START_RUNS):
        for i, (b, d) in enumerate(zip(binaries, saves)):
            runs[i].append(first_frame_ms(b, d))
    load = os.getloadavg()[0]
    for f, r in zip(figures, runs):
        deciles = statistics.quantiles(r, n=10)
        f.update(first_frame_ms_runs=r, first_frame_ms=statistics.median(r), first_frame_p10_ms=deciles[0],
                 first_frame_p90_ms=deciles[-1], first_frame_load=load)
    return figures


# From the launch to home, with room to spare: a window's first seconds vary, and a tap that comes
# before home is ready lands on something else.
MOMENT_HOME = "wait 6\ntap 320 568\nwait 3\n"
HARVEST_COINS = 90  # what the full tree pays


def money(save):
    return save.get("game_status_money", 0)


def drew_a_stamp(before, after):
    more = [k for k, v in after.items() if re.fullmatch(r"stamp_.*_num", k) and v > before.get(k, 0)]
    if not more or money(after) >= money(before):
        return (f"no stamp drawn (stamps up: {more or 'none'}, money {money(before)} -> {money(after)})")
    return None


def harvested(before, after):
    if money(after) - money(before) != HARVEST_COINS:
        return f"money {money(before)} -> {money(after)}, not the {HARVEST_COINS} coins of a full tree"
    return None


def raised_status(before, after):
    key = "chara_kuma_max_hp"
    if after.get(key, 0) <= before.get(key, 0):
        return f"{key} {before.get(key)} -> {after.get(key)}, not raised"
    return None


# name: (save in shoot.SAVES, input script, the script's second the moment starts at, check of the
# saves before and after the run: what went wrong, or None).
MOMENTS = {
    # The shop, its first draw, OK on the question, then the reveal to its end.
    "gacha_draw": ("gacha", MOMENT_HOME + shoot.GACHA + "wait 2\ntap 150 200\nwait 1\ntap 440 300\nwait 12\n",
                   12, drew_a_stamp),
    # A tap on the full tree; its coins fly to the counter one by one.
    "harvest": ("full_tree", MOMENT_HOME + "wait 1\ntap 400 700\nwait 8\n", 10, harvested),
    # The bear screen, then its raise button six times.
    "status_raise": ("bear", MOMENT_HOME + shoot.BEAR + "wait 2\n" + "tap 570 900\nwait 0.4\n" * 6 + "wait 1\n",
                     11, raised_status),
}
MOMENT_RUNS = 3


def has_flag(binary, flag):
    done = subprocess.run([binary, "--help"], capture_output=True, text=True, errors="replace")
    return flag in done.stdout + done.stderr


def dump_save(binary, data_dir):
    done = subprocess.run([binary, "--dump-save", "--data-dir", data_dir], capture_output=True, text=True,
                          check=True)
    return json.loads(done.stdout)


def moment_run(binary, name, directory, log_path):
    """Lengths (ms) of the frames of one run of the moment, and the renderer the window drew with.
    Raises when the run did not do what the moment is about."""
    save, script, start, check = MOMENTS[name]
    shoot.make_save(binary, directory, shoot.SAVES[save])
    script_path = os.path.join(directory, "script.txt")
    times_path = os.path.join(directory, "frames.txt")
    with open(script_path, "w") as f:
        f.write(script)
    saved = dump_save(binary, directory)
    command = [binary, *WINDOW, "--clock", str(shoot.CLOCK), "--seed", "7", "--input-script", script_path,
               "--data-dir", directory, "--config", os.path.join(directory, "none.json"), "--frame-times", times_path]
    with open(log_path, "w") as log:
        code = subprocess.run(command, stdout=log, stderr=subprocess.STDOUT).returncode
    if code != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {code}; see {log_path}")
    wrong = check(saved, dump_save(binary, directory))
    if wrong:
        raise RuntimeError(f"{name}: the moment did not happen ({wrong}); see {log_path}")
    with open(times_path) as f:
        frames = [tuple(map(float, line.split())) for line in f if not line.startswith("#")]
    lengths = [ms for at, ms in frames if at >= start]
    if len(lengths) < 2:
        raise RuntimeError(f"{name}: {len(lengths)} frames from second {start} in {times_path}")
    with open(log_path) as f:
        drawn_by = [m.group(1) for m in map(RENDERER_LINE.search, f) if m]
    return lengths, drawn_by[-1] if drawn_by else None


def moment_frames(binaries, out, tmp):
    """Per program, per moment: the longest frame of MOMENT_RUNS runs (the median run's, and all of
    them), with that run's 99th percentile, median and frame count. The programs take turns run by
    run, so that a change in the machine's load meets them alike. A program without --frame-times
    gets a note instead."""
    able = [has_flag(b, "--frame-times") for b in binaries]
    figures = [{} if ok else {"moments_unavailable": "no --frame-times in this build"} for ok in able]
    for name in MOMENTS:
        runs = [[] for _ in binaries]
        for i in range(MOMENT_RUNS):
            for n, binary in enumerate(binaries):
                if able[n]:
                    tag = f"{name}-{n}-{i}"
                    runs[n].append(moment_run(binary, name, os.path.join(tmp, "moment-" + tag),
                                              os.path.join(out, f"program-moment-{tag}.log")))
        load = os.getloadavg()[0]
        for f, r in zip(figures, runs):
            if not r:
                continue
            r.sort(key=lambda run: max(run[0]))
            lengths, renderer = r[len(r) // 2]
            f.setdefault("moments", {})[name] = {
                "longest_ms": max(lengths), "longest_ms_runs": [max(run[0]) for run in r],
                "p99_ms": statistics.quantiles(lengths, n=100)[98], "median_ms": statistics.median(lengths),
                "frames": len(lengths), "renderer": renderer, "load": load}
    return figures


def measure(binary, out, tmp):
    os.makedirs(tmp, exist_ok=True)
    result = screen_cores(binary, tmp)

    # With a sound device (the mixer's dummy one), as a player has: effects are decoded and kept.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    tag = os.path.basename(tmp)
    battle_dir = os.path.join(tmp, "battle")
    result["battle_stage"] = BUSIEST_STAGE
    result["battle_frames"] = BATTLE_FRAMES
    # The battle's peak moves by a few MB from run to run (the GL driver's frames in flight): the
    # median of three runs, and the split and counts of that run.
    battles = sorted((peak_memory([binary, "--battle", BUSIEST_STAGE, *WINDOW, "--frames", str(BATTLE_FRAMES),
                                   "--data-dir", f"{battle_dir}{i}"],
                                  os.path.join(out, f"program-battle-{tag}-{i}.log"), env) for i in range(3)),
                     key=lambda r: r["peak_mb"])
    result["battle_peak_mb_runs"] = [r["peak_mb"] for r in battles]
    battle = battles[1]
    result["battle_peak_mb"] = battle.pop("peak_mb")
    result["battle_memory"] = battle

    home_dir = os.path.join(tmp, "home")
    prepare_home_save(binary, home_dir)
    script = os.path.join(tmp, "home.txt")
    with open(script, "w") as f:
        f.write("wait 4\ntap 320 568\nwait 8\nshot %s\n" % os.path.join(out, f"home-{tag}.png"))
    home = peak_memory(
        [binary, *WINDOW, "--input-script", script, "--data-dir", home_dir,
         "--config", os.path.join(home_dir, "none.json")],
        os.path.join(out, f"program-home-{tag}.log"), env)
    result["home_peak_mb"] = home.pop("peak_mb")
    result["home_memory"] = home
    return result


def main():
    binary, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    before = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    with tempfile.TemporaryDirectory(dir=out) as tmp:
        result = measure(binary, out, os.path.join(tmp, "after"))
        if before:
            result["before"] = measure(before, out, os.path.join(tmp, "before"))
        binaries = [binary] + ([before] if before else [])
        for figures in (start_times(binaries, tmp), moment_frames(binaries, out, tmp)):
            result.update(figures[0])
            if before:
                result["before"].update(figures[1])
    with open(os.path.join(out, "program.json"), "w") as f:
        json.dump(result, f, indent=2)
    print(json.dumps(result, indent=2))


if __name__ == "__main__":
    main()
