#!/usr/bin/python3
"""Rebuild every sound in assets/ from the sources in assets-src/sound/.

    python3 tools/assets/sound.py              # everything
    python3 tools/assets/sound.py 'se_*'       # only matching names
    python3 tools/assets/sound.py --check      # rebuild into a temp dir and compare with assets/
    python3 tools/assets/sound.py --wav DIR    # also keep the 16-bit WAVs in DIR for listening

assets-src/sound/sounds.tsv lists every sound: file name, kind (effect, jingle, music), source (an
effect recipe of sound_effects.py, or a .score file beside the list) and what it is for. Each is
synthesised with numpy and mastered (effects and the jingle peak at -1 dBFS; music is set to its
score's loudness, about -18 dBFS RMS, with peaks held under -3 dBFS so effects stay on top), written as 44.1 kHz 16-bit stereo and encoded by lame at a constant 128 kbit/s. lame keeps the encoder
delay and padding in its info tag and the game's decoder (mpg123 inside SDL_mixer) trims them, so a
loop decodes to exactly the samples rendered. The output is byte-for-byte repeatable: fixed seeds,
and lame writes no time stamps.
"""
import concurrent.futures
import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile
import wave

try:
    import numpy as np
except ImportError:  # a Python without numpy (e.g. a pyenv shim): hand over to Debian's
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SOURCES = os.path.join(ROOT, "assets-src", "sound")
LIST = os.path.join(SOURCES, "sounds.tsv")
INSTRUMENTS = os.path.join(SOURCES, "instruments.ini")
OUT_DIR = os.path.join(ROOT, "assets")

sys.path.insert(0, HERE)
import sound_effects  # noqa: E402
import sound_instruments  # noqa: E402
import sound_score  # noqa: E402
import sound_synth as syn  # noqa: E402

# Lengths each kind must keep (seconds); the sound test holds the same bounds.
LENGTHS = {"effect": (0.1, 1.5), "jingle": (1.0, 2.0), "music": (30.0, 90.0)}
EFFECT_PEAK_DB = -1.0
MUSIC_CEILING_DB = -3.0
# MP3 coding moves peaks, most of all in noisy effects (a gunshot normalised to -1 dBFS decodes above
# full scale). The decoded peak is measured, and a sound whose peak grew by more than PEAK_GROWTH_DB or
# passed DECODED_PEAK_LIMIT_DB is turned down so that it decodes at its intended peak.
DECODED_PEAK_LIMIT_DB = -0.5
PEAK_GROWTH_DB = 0.5
LAME = ["lame", "--quiet", "--cbr", "-b", "128", "-m", "j", "-q", "2", "--noreplaygain"]


def read_list(path=LIST):
    rows = []
    for ln, raw in enumerate(open(path, encoding="utf-8"), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        cols = raw.rstrip("\n").split("\t")
        if len(cols) != 4 or cols[1] not in LENGTHS:
            raise SystemExit("%s:%d: expected name, kind (%s), source, description" %
                             (path, ln, "/".join(LENGTHS)))
        rows.append(tuple(cols))
    return rows


_INSTRUMENTS = None


def instruments():
    global _INSTRUMENTS
    if _INSTRUMENTS is None:
        _INSTRUMENTS = sound_instruments.load(INSTRUMENTS)
    return _INSTRUMENTS


def synthesise(name, kind, source):
    """Mastered float stereo samples of one sound."""
    inst, kits = instruments()
    if kind == "effect":
        if source not in sound_effects.RECIPES:
            raise SystemExit("%s: no effect recipe %s" % (name, source))
        x = syn.stereo(sound_effects.RECIPES[source](inst, syn.seeded(name)))
        return peak_to(x, sound_effects.PEAKS.get(source, EFFECT_PEAK_DB))
    score, x = sound_score.render_file(os.path.join(SOURCES, source), source, inst, kits)
    if kind == "jingle":
        return peak_to(x, EFFECT_PEAK_DB)
    x = x * (syn.undb(score.loudness) / max(syn.rms(x), 1e-12))
    return syn.soft_limit(x, syn.undb(MUSIC_CEILING_DB))


def peak_to(x, peak_db):
    return x * (syn.undb(peak_db) / max(np.max(np.abs(x)), 1e-12))


def to_pcm(x):
    return np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")


def read_wav(path):
    with wave.open(path, "rb") as w:
        return np.frombuffer(w.readframes(w.getnframes()), "<i2")


def encode(pcm, wav, mp3):
    """Encodes and returns the decoded result as floats (what a player will hear)."""
    write_wav(wav, pcm)
    subprocess.run(LAME + [wav, mp3], check=True)
    decoded = wav + ".decoded.wav"
    subprocess.run(["lame", "--quiet", "--decode", mp3, decoded], check=True)
    heard = read_wav(decoded).astype(float) / 32768.0
    os.remove(decoded)
    return heard


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(syn.SR)
        w.writeframes(np.ascontiguousarray(pcm.T).tobytes())


def build_one(row, out_dir, wav_dir):
    name, kind, source, _desc = row
    pcm = to_pcm(synthesise(name, kind, source))
    seconds = pcm.shape[-1] / syn.SR
    lo, hi = LENGTHS[kind]
    if not lo <= seconds <= hi:
        raise SystemExit("%s: %.2f s, a %s must last %.1f-%.1f s" % (name, seconds, kind, lo, hi))
    keep = wav_dir or tempfile.mkdtemp(prefix="bb-sound-")
    wav = os.path.join(keep, os.path.splitext(name)[0] + ".wav")
    mp3 = os.path.join(out_dir, name)
    intended = min(np.max(np.abs(pcm)) / 32767.0, syn.undb(EFFECT_PEAK_DB))
    limit = min(syn.undb(DECODED_PEAK_LIMIT_DB), intended * syn.undb(PEAK_GROWTH_DB))
    for _attempt in range(4):
        heard = encode(pcm, wav, mp3)
        decoded_peak = np.max(np.abs(heard))
        if decoded_peak <= limit:
            break
        # a decoded peak clipped at full scale hides how far it went, so this may take another round
        pcm = to_pcm(pcm.astype(float) / 32768.0 * (intended / decoded_peak))
    else:
        raise SystemExit("%s: decoded peak stays at %.1f dBFS" % (name, syn.db(decoded_peak)))
    if not wav_dir:
        shutil.rmtree(keep, ignore_errors=True)
    return name, kind, seconds, syn.db(decoded_peak), syn.db(syn.rms(heard)), os.path.getsize(mp3)


def main(argv):
    check = "--check" in argv
    wav_dir = None
    if "--wav" in argv:
        wav_dir = os.path.abspath(argv[argv.index("--wav") + 1])
        os.makedirs(wav_dir, exist_ok=True)
        argv = [a for a in argv if a not in ("--wav", argv[argv.index("--wav") + 1])]
    pats = [a for a in argv if not a.startswith("--")]
    rows = read_list()
    todo = [r for r in rows if not pats or any(fnmatch.fnmatch(r[0], p) for p in pats)]
    out_dir = tempfile.mkdtemp(prefix="bb-sound-out-") if check else OUT_DIR
    with concurrent.futures.ProcessPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(build_one, todo, [out_dir] * len(todo), [wav_dir] * len(todo)))
    print("%-34s %-7s %8s %8s %8s %7s" % ("file (levels as decoded)", "kind", "seconds", "peak dB", "RMS dB",
                                          "KB"))
    for name, kind, seconds, peak, rms, size in results:
        print("%-34s %-7s %8.2f %8.1f %8.1f %7.1f" % (name, kind, seconds, peak, rms, size / 1024))
    print("built %d sounds, %.2f MB" % (len(results), sum(r[5] for r in results) / 1e6))
    if not check:
        return 0
    bad = []
    for (name, *_rest) in todo:
        fresh = open(os.path.join(out_dir, name), "rb").read()
        try:
            kept = open(os.path.join(OUT_DIR, name), "rb").read()
        except FileNotFoundError:
            kept = b""
        if fresh != kept:
            bad.append(name)
    shutil.rmtree(out_dir, ignore_errors=True)
    if bad:
        print("differs from assets/ (rebuild with tools/assets/sound.py): %s" % ", ".join(bad))
        return 1
    print("assets/ sounds are up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
