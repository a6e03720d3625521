"""Instrument voices read from assets-src/sound/instruments.ini.

A section `[name]` is one instrument; `kind` says how it makes sound:

    additive   a sum of sine partials (`partials = saw 12`, `square 9` or `ratio amp [decay], ...`)
    fm         a two-operator FM tone (`fm = ratio index [index_decay [index_floor]]`)
    drum       a one-shot hit built from a swept tone, filtered noise and metallic partials

and the shared keys shape every note: attack, decay, sustain, release (seconds), partial_decay (higher
partials die sooner, like a plucked string), vibrato = rate depth delay, unison = voices cents, width,
pitch_drop = semitones seconds, drive, lowpass, highpass, breath = level lo hi decay, level.

A section `[kit name]` maps the letters of a drum line to drum instruments and their levels:
`k = kick 1.0`.
"""
import configparser
import functools

import numpy as np

import sound_synth as syn


def _floats(text):
    return [float(v) for v in text.replace(",", " ").split()]


def _partials(text, tilt):
    words = text.split()
    if words and words[0] in ("saw", "square"):
        count = int(words[1])
        step = 1 if words[0] == "saw" else 2
        return [(k, 1.0 / k ** tilt, None) for k in range(1, step * count + 1, step)]
    out = []
    for item in text.split(","):
        v = _floats(item)
        if v:
            out.append((v[0], v[1], v[2] if len(v) > 2 else None))
    return out


KEYS = {"kind", "attack", "decay", "sustain", "release", "legato", "level", "drive", "lowpass", "highpass",
        "partials", "tilt", "partial_decay", "fm", "vibrato", "unison", "width", "pitch_drop", "breath",
        "tone", "tone_decay", "tone_level", "noise", "noise_decay", "noise_level", "metal", "metal_decay",
        "metal_level", "length"}


class Instrument:
    def __init__(self, name, p):
        self.name = name
        unknown = set(p) - KEYS
        if unknown:
            raise ValueError("instrument %s: unknown key %s" % (name, ", ".join(sorted(unknown))))
        self.kind = p.get("kind", "additive")
        if self.kind not in ("additive", "fm", "drum"):
            raise ValueError("instrument %s: unknown kind %r" % (name, self.kind))
        self.attack = float(p.get("attack", 0.005))
        self.decay = float(p.get("decay", 0.3))
        self.sustain = float(p.get("sustain", 0.6))
        self.release = float(p.get("release", 0.08))
        self.legato = float(p.get("legato", 0.92))
        self.level = float(p.get("level", 1.0))
        self.drive = float(p.get("drive", 0.0))
        self.lowpass = float(p.get("lowpass", 0)) or None
        self.highpass = float(p.get("highpass", 0)) or None
        self.partials = _partials(p.get("partials", "1 1.0"), float(p.get("tilt", 1.0)))
        self.partial_decay = float(p.get("partial_decay", 0)) or None
        self.fm = _floats(p.get("fm", "1 0"))
        self.vibrato = _floats(p.get("vibrato", "0 0 0"))
        unison = _floats(p.get("unison", "1 0"))
        self.voices, self.cents = int(unison[0]), unison[1]
        self.width = float(p.get("width", 0.0))
        self.pitch_drop = _floats(p.get("pitch_drop", "0 0"))
        self.breath = _floats(p.get("breath", "0 1000 4000 0.05"))
        # drum parts
        self.tone = _floats(p.get("tone", "0 0 0.05"))
        self.tone_decay = float(p.get("tone_decay", 0.2))
        self.tone_level = float(p.get("tone_level", 1.0 if "tone" in p else 0.0))
        self.noise_band = _floats(p.get("noise", "200 12000"))
        self.noise_decay = float(p.get("noise_decay", 0.05))
        self.noise_level = float(p.get("noise_level", 0.0))
        self.metal = _floats(p.get("metal", ""))
        self.metal_decay = float(p.get("metal_decay", 0.3))
        self.metal_level = float(p.get("metal_level", 0.0))
        self.length = float(p.get("length", 0.0))

    # One rendering per distinct (pitches, gate): melodies repeat, so the cache does most of the work.
    @functools.lru_cache(maxsize=4096)
    def render(self, freqs, gate):
        """Stereo samples of one note or chord (`freqs`, a tuple) held for `gate` seconds, tail included."""
        if self.kind == "drum":
            out = syn.stereo(self._drum(freqs[0] if freqs else 0.0))
        else:
            out = self._tonal(freqs, gate)
        if self.drive:
            out = syn.drive(out, self.drive)
        if self.lowpass or self.highpass:
            out = syn.filt(out, self.lowpass, self.highpass)
        if self.kind != "drum":
            out = syn.fade_out(out, min(0.004, self.release))
        out *= self.level
        out.setflags(write=False)
        return out

    def _tonal(self, freqs, gate):
        gate_n = syn.samples(gate)
        release_n = max(syn.samples(self.release), 16)
        n = gate_n + release_n
        env = syn.adsr(n, gate_n, self.attack, self.decay, self.sustain, release_n)
        rng = syn.seeded(self.name, freqs, gate)
        out = np.zeros((2, n))
        for f in freqs:
            for v in range(self.voices):
                spread = 0.0 if self.voices == 1 else (2.0 * v / (self.voices - 1) - 1.0)
                base = f * 2.0 ** (spread * self.cents / 1200.0)
                tone = self._voice(base, n, rng)
                out += syn.pan(tone, spread * self.width)
        out *= env / (len(freqs) * self.voices) ** 0.5
        if self.breath[0] > 0:
            level, lo, hi, dec = self.breath
            puff = syn.band(syn.noise(n, rng), lo, hi) * syn.decay_env(n, dec, attack=0.003) * level
            out += syn.stereo(puff)  # a short chiff at the start of the note
        return out

    def _voice(self, base, n, rng):
        freq = base
        rate, depth, delay = self.vibrato
        if depth > 0:
            freq = syn.vibrato(n, base, rate, depth, delay)
        drop, drop_s = self.pitch_drop
        if drop and drop_s > 0:
            bend = 2.0 ** (drop / 12.0 * np.exp(-syn.times(n) / drop_s))
            freq = freq * bend
        if self.kind == "fm":
            ratio, index = self.fm[0], self.fm[1]
            idx_decay = self.fm[2] if len(self.fm) > 2 else None
            floor = self.fm[3] if len(self.fm) > 3 else 0.0
            return syn.fm(freq, n, ratio, index, idx_decay, floor)
        parts = self.partials
        if self.partial_decay:
            parts = [(r, a, d or self.partial_decay / r) for (r, a, d) in parts]
        top = base * 2.0 ** (max(drop, 0) / 12.0) * (1.0 + max(depth, 0))
        norm = sum(a for (_r, a, _d) in self.partials) ** 0.5
        tone = syn.additive(freq, n, parts, top=top) / max(norm, 1e-6)
        if self.voices > 1:  # unison voices start at different points of their cycle: a chorus
            tone = np.roll(tone, int(rng.integers(0, 400)))
        return tone

    def _drum(self, tuning):
        longest = max(self.tone_decay if self.tone_level else 0, self.noise_decay if self.noise_level else 0,
                      self.metal_decay if self.metal_level else 0)
        length = self.length or min(2.5, 5.0 * longest + 0.01)
        n = syn.samples(length)
        rng = syn.seeded(self.name, tuning)
        out = np.zeros(n)
        if self.tone_level:
            f0, f1, sweep = self.tone
            if tuning:
                f0, f1 = f0 * tuning, f1 * tuning
            t = syn.times(n)
            freq = f1 + (f0 - f1) * np.exp(-t / max(sweep, 1e-4))
            out += self.tone_level * np.sin(syn.phase_of(freq, n)) * syn.decay_env(n, self.tone_decay)
        if self.noise_level:
            lo, hi = self.noise_band
            hiss = syn.band(syn.noise(n, rng), lo, hi)
            hiss /= max(np.max(np.abs(hiss)), 1e-9)
            out += self.noise_level * hiss * syn.decay_env(n, self.noise_decay)
        if self.metal_level and self.metal:
            ring = sum(np.sign(np.sin(syn.phase_of(f, n) + rng.uniform(0, 6.28))) for f in self.metal)
            ring = syn.filt(ring / len(self.metal), highpass=min(self.metal) * 0.8)
            out += self.metal_level * ring * syn.decay_env(n, self.metal_decay)
        return syn.fade_out(out, 0.005)


class Kit:
    def __init__(self, name, mapping, instruments):
        self.name = name
        self.hits = {}
        for letter, spec in mapping.items():
            words = spec.split()
            if len(letter) != 1:
                raise ValueError("kit %s: drum names are single letters, not %r" % (name, letter))
            if words[0] not in instruments:
                raise ValueError("kit %s: %s plays unknown instrument %s" % (name, letter, words[0]))
            level = float(words[1]) if len(words) > 1 else 1.0
            tuning = float(words[2]) if len(words) > 2 else 0.0
            self.hits[letter] = (instruments[words[0]], level, tuning)


def load(path):
    """Instruments and kits of an .ini file, by name."""
    cp = configparser.ConfigParser(inline_comment_prefixes=("#", ";"), interpolation=None)
    cp.optionxform = str  # drum letters are case-sensitive
    with open(path, encoding="utf-8") as fp:
        cp.read_file(fp)
    instruments, kits = {}, {}
    for section in cp.sections():
        if not section.startswith("kit "):
            instruments[section] = Instrument(section, dict(cp[section]))
    for section in cp.sections():
        if section.startswith("kit "):
            name = section[4:].strip()
            kits[name] = Kit(name, dict(cp[section]), instruments)
    return instruments, kits
