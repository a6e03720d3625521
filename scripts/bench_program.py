#!/usr/bin/env python3
"""Measures the real program in a window (run under xvfb-run): time from start to the first frame
on screen, and peak memory (max RSS) in the busiest battle and on the home scene.

usage: bench_program.py BEARBRAWL OUT_DIR   (writes OUT_DIR/program.json)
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


def main():
    binary, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    result = {}
    with tempfile.TemporaryDirectory(dir=out) as tmp:
        fresh = os.path.join(tmp, "fresh")
        result["first_frame_first_launch_ms"] = first_frame_ms(binary, fresh)
        runs = [first_frame_ms(binary, fresh) for _ in range(7)]
        result["first_frame_ms_runs"] = runs
        result["first_frame_ms"] = statistics.median(runs)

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
    with open(os.path.join(out, "program.json"), "w") as f:
        json.dump(result, f, indent=2)
    print(json.dumps(result, indent=2))


if __name__ == "__main__":
    main()
