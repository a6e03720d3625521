#!/usr/bin/env python3
"""Plays every stage of every mission and event with the greedy bot and prints a Markdown table
of the outcomes: result, battles won, battle seconds and bear HP left, one column per seed.

    python3 tools/stage_table.py [--binary build/release/bearbrawl] [--seeds 1 2 3] [--data-dir DIR]

--data-dir plays from that save (read, never written) instead of a new game's bear; --raised plays
with a bear whose statuses are all at the caps of the bear screen.
"""
import argparse
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# The caps of the bear screen's statuses.
RAISED = {"chara_kuma_max_hp": 200, "chara_kuma_max_atk": 41, "chara_kuma_max_def": 41, "chara_kuma_max_ma": 41}


def run(binary, *args):
    done = subprocess.run([binary, *args], capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f"{binary} {' '.join(args)} failed ({done.returncode}):\n{done.stderr}")
    return done.stdout


def raised_save(binary, directory):
    """A new game's save (two headless frames write it) with the bear's statuses at their caps."""
    run(binary, "--headless", "--frames", "2", "--data-dir", directory, "--config", os.path.join(directory, "none.json"))
    with sqlite3.connect(os.path.join(directory, "preferences.db")) as db:
        for key, value in RAISED.items():
            db.execute("UPDATE prefs SET value = ? WHERE key = ?", (value, key))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/debug/bearbrawl")
    parser.add_argument("--seeds", type=int, nargs="+", default=[1, 2, 3])
    parser.add_argument("--data-dir", default="")
    parser.add_argument("--raised", action="store_true")
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()

    catalogue = json.loads(run(args.binary, "--dump-catalogue"))
    stages = [f"{m['id']}/{s['id']}" for m in catalogue["missions"] + catalogue["events"] for s in m["stages"]]
    scratch = tempfile.TemporaryDirectory()
    if args.raised:
        args.data_dir = scratch.name
        raised_save(args.binary, args.data_dir)
    extra = ["--data-dir", args.data_dir] if args.data_dir else []

    def simulate(job):
        stage, seed = job
        return json.loads(run(args.binary, "--simulate", stage, "--seed", str(seed), "--bot", "greedy", *extra))

    jobs = [(stage, seed) for stage in stages for seed in args.seeds]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = dict(zip(jobs, pool.map(simulate, jobs)))

    print("| stage | " + " | ".join(f"seed {seed}" for seed in args.seeds) + " |")
    print("|---|" + "---|" * len(args.seeds))
    for stage in stages:
        cells = []
        for seed in args.seeds:
            r = results[(stage, seed)]
            cells.append(f"{r['outcome']} {r['battlesWon']} won, {r['timeUsed']:.1f} s, hp {r['bearHp']}")
        print(f"| {stage} | " + " | ".join(cells) + " |")
    clears = sum(r["outcome"] == "clear" for r in results.values())
    print(f"\n{len(stages)} stages x {len(args.seeds)} seeds: {clears} of {len(results)} cleared.")


if __name__ == "__main__":
    main()
