#!/usr/bin/python3
"""Checks the sound sources in assets-src/sound/ (the files themselves are checked by the game tests).

Fails (exit 1, one line per fault) when the list names a recipe or score that does not exist, a recipe
or score is not used by any listed sound, a music score does not loop or the jingle does, or a loop
does not join: its single circular rendering must equal, sample for sample, the middle pass of the
piece played three times in a row, so whatever rings over the loop point (release tails, echoes, the
room) is heard at the start exactly as it would be if the music went on.
"""
import concurrent.futures
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sound  # noqa: E402  (first: it hands over to Debian's Python when numpy is missing)
import numpy as np  # noqa: E402
import sound_effects  # noqa: E402
import sound_score  # noqa: E402

# Both renderings add the same notes in another order and run their filters over other lengths, so
# they differ only by rounding.
JOIN_TOLERANCE = 1e-6


def loop_fault(source):
    inst, kits = sound.instruments()
    with open(os.path.join(sound.SOURCES, source), encoding="utf-8") as fp:
        score = sound_score.Score(fp.read(), source, inst, kits)
    if not score.loop:
        return "%s: music must loop (loop on)" % source
    once = score.render()
    period = once.shape[-1]
    middle = score.render(passes=3)[:, period:2 * period]
    step = float(np.max(np.abs(once - middle))) / max(float(np.max(np.abs(once))), 1e-12)
    if step > JOIN_TOLERANCE:
        return "%s: the loop does not join (off by %.2g of its peak)" % (source, step)
    return None


def main():
    rows = sound.read_list()
    faults = []
    scores = sorted(f for f in os.listdir(sound.SOURCES) if f.endswith(".score"))
    used = {src for (_n, _k, src, _d) in rows}
    for (name, kind, source, _desc) in rows:
        if kind == "effect" and source not in sound_effects.RECIPES:
            faults.append("%s: no effect recipe %s" % (name, source))
        if kind != "effect" and source not in scores:
            faults.append("%s: no score %s" % (name, source))
    faults += ["recipe %s is not used by any sound" % r for r in sorted(set(sound_effects.RECIPES) - used)]
    faults += ["score %s is not used by any sound" % s for s in scores if s not in used]
    for (name, kind, source, _desc) in rows:
        if kind == "jingle" and source in scores:
            inst, kits = sound.instruments()
            with open(os.path.join(sound.SOURCES, source), encoding="utf-8") as fp:
                if sound_score.Score(fp.read(), source, inst, kits).loop:
                    faults.append("%s: a jingle plays once (loop off)" % source)
    music = [src for (_n, kind, src, _d) in rows if kind == "music" and src in scores]
    with concurrent.futures.ProcessPoolExecutor(max_workers=4) as pool:
        faults += [f for f in pool.map(loop_fault, music) if f]
    for line in faults:
        print(line)
    print("%d sounds, %d loops checked, %d faults" % (len(rows), len(music), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
