#!/usr/bin/env python3
"""Measures the real program in a window (run under xvfb-run): time from start to the first frame
on screen, peak memory (max RSS) in the busiest battle and on the home scene, and the share of a core
the program uses on screens that stand still or animate.

usage: bench_program.py BEARBRAWL OUT_DIR [BEFORE]   (writes OUT_DIR/program.json)
With BEFORE (an earlier build's program) every figure is measured for both, one after the other in
the same run (the start-up times taking turns, start by start), and the earlier ones are kept under
"before".
"""
import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

WINDOW = ["--window", "640x1136"]
BUSIEST_STAGE = "mission05/stage07"  # the last mission's boss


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


def peak_rss_mb(command, log_path):
    """Peak resident memory of the command, from /usr/bin/time."""
    rss_file = log_path + ".rss"
    with open(log_path, "w") as log:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss_file, *command],
                       stdout=log, stderr=subprocess.STDOUT, check=True)
    with open(rss_file) as f:
        return int(f.read().split()[-1]) / 1024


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
    home_dir = os.path.join(tmp, "home-cpu")
    prepare_home_save(binary, home_dir)
    threads = []
    figures["home_cores"] = cpu_cores(
        [binary, *WINDOW, "--input-script", script("home-idle.txt", "wait 4\ntap 320 568\nwait 60\n"),
         "--data-dir", home_dir, "--config", os.path.join(home_dir, "none.json")], 10, 6, threads)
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

    battle_dir = os.path.join(tmp, "battle")
    result["battle_stage"] = BUSIEST_STAGE
    result["battle_peak_mb"] = peak_rss_mb(
        [binary, "--battle", BUSIEST_STAGE, *WINDOW, "--frames", "600", "--data-dir", battle_dir],
        os.path.join(out, "program-battle.log"))

    home_dir = os.path.join(tmp, "home")
    prepare_home_save(binary, home_dir)
    script = os.path.join(tmp, "home.txt")
    with open(script, "w") as f:
        f.write("wait 4\ntap 320 568\nwait 8\nshot %s\n" % os.path.join(out, "home.png"))
    result["home_peak_mb"] = peak_rss_mb(
        [binary, *WINDOW, "--input-script", script, "--data-dir", home_dir,
         "--config", os.path.join(home_dir, "none.json")],
        os.path.join(out, "program-home.log"))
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
