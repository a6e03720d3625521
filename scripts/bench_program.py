#!/usr/bin/env python3
"""Measures the real program in a window (run under xvfb-run): time from start to the first frame
on screen, peak memory (max RSS) in the busiest battle and on the home scene with its split by kind
(from /proc/PID/smaps) and the game's own counts (textures, sounds, fonts), and the share of a core
the program uses on screens that stand still or animate.

usage: bench_program.py BEARBRAWL OUT_DIR [BEFORE]   (writes OUT_DIR/program.json)
With BEFORE (an earlier build's program) every figure is measured for both, one after the other in
the same run (the start-up times taking turns, start by start), and the earlier ones are kept under
"before".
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
        starts = start_times([binary] + ([before] if before else []), tmp)
        result.update(starts[0])
        if before:
            result["before"].update(starts[1])
    with open(os.path.join(out, "program.json"), "w") as f:
        json.dump(result, f, indent=2)
    print(json.dumps(result, indent=2))


if __name__ == "__main__":
    main()
