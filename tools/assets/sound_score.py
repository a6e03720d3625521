"""Scores: the text files in assets-src/sound/*.score and the renderer that turns one into a stereo mix.

    tempo 116                 beats per minute
    meter 4                   beats per bar
    swing 0.15                off-beat eighths (and sixteenths) come this share of a step late
    reverb 1.4 0.2            room length in seconds, wet level
    loudness -18              RMS level (dBFS) of a finished loop; its peaks are held under -3 dBFS
    loop on                   on: the file is one seamless loop; off: it ends, keeping `tail` seconds
    tail 0.8

    track lead bell gain=0.5 pan=0.2 octave=5 reverb=0.3 echo=0.75,0.3 lowpass=6000 highpass=200
    track drums kit:pop gain=0.8

    section A 4               a named block of 4 bars
    chords C | Am | F G7      one or more chords per bar
    lead   e5 g5 c6 - | ...   one bar between bars lines; a bar's steps share it evenly
    drums  k h s h            lines shorter than the section repeat; a track left out is silent

    order intro A A B A*2     the sections in playing order

Steps: a note (`c5`, `f#4`, `bb3`), a chord tone by degree (`1 3 5 7`, `8` = root an octave up,
`2 4 6` scale steps) with `'` or `,` per octave up or down, `*` the whole chord, `.` a rest, `-` to hold
the step before (also over a bar line), `+` to sound several at once (`c5+e5`, `k+h`), and a trailing
`!` (accent) or `?` (ghost) for loudness. Drum steps are the letters of the track's kit. A bar that
is only `%` repeats the bar before it.

A loop is rendered once through; whatever rings past the end (release tails, echoes, the room) is
folded onto the start, and filters and reverb run circularly, so the last sample leads into the first
exactly as if the piece played on.
"""
import re

import numpy as np

import sound_synth as syn

COMMENT_RE = re.compile(r"(^|\s)#(\s.*)?$")  # "#" after a space starts a comment; in "f#4" it is a sharp
NOTE_RE = re.compile(r"^([a-g])(#|b)?(-?\d)$")
DEGREE_RE = re.compile(r"^([1-9]|\*)([',]*)$")
PITCH_CLASS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
QUALITIES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
    "dim": (0, 3, 6), "aug": (0, 4, 8), "sus4": (0, 5, 7), "sus2": (0, 2, 7), "5": (0, 7, 12),
    "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "add9": (0, 4, 7, 14), "dim7": (0, 3, 6, 9),
}
VELOCITY = {"": 0.8, "!": 1.0, "?": 0.5}
TRACK_OPTIONS = {"gain", "pan", "octave", "reverb", "lowpass", "highpass", "human", "echo"}


class ScoreError(ValueError):
    pass


class Chord:
    def __init__(self, symbol):
        m = re.match(r"^([A-G])(#|b)?(.*)$", symbol)
        if not m or m.group(3) not in QUALITIES:
            raise ScoreError("unknown chord %r" % symbol)
        self.root = (PITCH_CLASS[m.group(1).lower()] + {"#": 1, "b": -1, None: 0}[m.group(2)]) % 12
        self.tones = QUALITIES[m.group(3)]
        self.minor = m.group(3) in ("m", "m7", "m6", "dim", "dim7")

    def degree(self, d, base):
        root = base + self.root
        if d in (1, 3, 5, 7):
            i = (d - 1) // 2
            if i < len(self.tones):
                return root + self.tones[i]
            return root + (10 if d == 7 else 12)
        steps = {2: 2, 4: 5, 6: 8 if self.minor else 9, 8: 12, 9: 14}
        return root + steps[d]


class Track:
    def __init__(self, name, words, instruments, kits):
        self.name = name
        source = words[0]
        opts = dict(w.split("=", 1) for w in words[1:])
        unknown = set(opts) - TRACK_OPTIONS
        if unknown:
            raise ScoreError("track %s: unknown option %s" % (name, ", ".join(sorted(unknown))))
        self.kit = None
        if source.startswith("kit:"):
            if source[4:] not in kits:
                raise ScoreError("track %s: unknown kit %s" % (name, source[4:]))
            self.kit = kits[source[4:]]
            self.instrument = None
        else:
            if source not in instruments:
                raise ScoreError("track %s: unknown instrument %s" % (name, source))
            self.instrument = instruments[source]
        self.gain = float(opts.get("gain", 1.0))
        self.pan = float(opts.get("pan", 0.0))
        self.octave = int(opts.get("octave", 4))
        self.reverb = float(opts.get("reverb", 0.15))
        self.lowpass = float(opts.get("lowpass", 0)) or None
        self.highpass = float(opts.get("highpass", 0)) or None
        self.human = float(opts.get("human", 0.004 if self.kit is None else 0.002))
        echo = [float(v) for v in opts.get("echo", "0,0").split(",")]
        self.echo_beats, self.echo_feedback = echo[0], echo[1]


class Section:
    def __init__(self, name, bars):
        self.name = name
        self.bars = bars
        self.chords = []
        self.lines = {}


class Score:
    def __init__(self, text, name, instruments, kits):
        self.name = name
        self.tempo, self.meter, self.swing = 120.0, 4, 0.0
        self.reverb_s, self.reverb_wet = 1.2, 0.15
        self.loudness = -18.0
        self.loop, self.tail = True, 1.0
        self.tracks, self.sections, self.order = {}, {}, []
        self._parse(text, instruments, kits)

    def _parse(self, text, instruments, kits):
        current = None
        for ln, raw in enumerate(text.splitlines(), 1):
            line = COMMENT_RE.sub("", raw).strip()
            if not line:
                continue
            head, _, rest = line.partition(" ")
            words = rest.split()
            try:
                current = self._line(head, words, rest, current, instruments, kits)
            except (ScoreError, ValueError, IndexError, KeyError) as e:
                raise ScoreError("%s:%d: %s" % (self.name, ln, e)) from None
        if not self.order:
            raise ScoreError("%s: no order line" % self.name)

    def _line(self, head, words, rest, current, instruments, kits):
        simple = {"tempo": "tempo", "swing": "swing", "loudness": "loudness", "tail": "tail"}
        if head in simple:
            setattr(self, simple[head], float(words[0]))
        elif head == "meter":
            self.meter = int(words[0])
        elif head == "reverb":
            self.reverb_s, self.reverb_wet = float(words[0]), float(words[1])
        elif head == "loop":
            self.loop = words[0] == "on"
        elif head == "track":
            self.tracks[words[0]] = Track(words[0], words[1:], instruments, kits)
        elif head == "section":
            current = Section(words[0], int(words[1]))
            self.sections[current.name] = current
        elif head == "order":
            for w in words:
                name, _, times = w.partition("*")
                if name not in self.sections:
                    raise ScoreError("order names unknown section %s" % name)
                self.order += [name] * int(times or 1)
        elif head == "chords" and current:
            current.chords += [[Chord(c) for c in bar.split()] for bar in _bars(rest)]
        elif head in self.tracks and current:
            bars = current.lines.setdefault(head, [])
            for bar in _bars(rest):
                if bar == "%":
                    if not bars:
                        raise ScoreError("%% repeats a bar, but %s has none yet" % head)
                    bars.append(bars[-1])
                else:
                    bars.append(bar.split())
        else:
            raise ScoreError("cannot read %r here" % head)
        return current

    # --- timing ---------------------------------------------------------------------------------------

    @property
    def beat_s(self):
        return 60.0 / self.tempo

    def total_bars(self):
        return sum(self.sections[s].bars for s in self.order)

    def loop_seconds(self):
        return self.total_bars() * self.meter * self.beat_s

    def events(self, track):
        """(start beat, length in beats, pitches or drum letters, velocity) of every step a track plays."""
        out, open_event, bar0 = [], None, 0
        for sname in self.order:
            sec = self.sections[sname]
            lines = sec.lines.get(track.name)
            for b in range(sec.bars):
                if not lines:
                    open_event = None
                    continue
                if len(lines) > sec.bars:
                    raise ScoreError("%s: section %s has %d bars of %s, more than its %d" %
                                     (self.name, sname, len(lines), track.name, sec.bars))
                steps = lines[b % len(lines)]
                chords = sec.chords[b % len(sec.chords)] if sec.chords else None
                step_beats = self.meter / len(steps)
                for i, tok in enumerate(steps):
                    start = (bar0 + b) * self.meter + i * step_beats
                    if tok == "-":
                        if open_event is not None:
                            open_event[1] += step_beats
                        continue
                    open_event = None
                    if tok == ".":
                        continue
                    chord = chords[min(int(i * len(chords) / len(steps)), len(chords) - 1)] if chords else None
                    what, vel = self._resolve(tok, track, chord)
                    start += self._swing_offset(i, len(steps)) * step_beats
                    open_event = [start, step_beats, what, vel]
                    out.append(open_event)
            bar0 += sec.bars
        return out

    def _swing_offset(self, i, steps):
        per_beat = steps / self.meter
        return self.swing if per_beat in (2, 4) and i % 2 == 1 else 0.0

    def _resolve(self, tok, track, chord):
        pitches, vel = [], 0.0
        for part in tok.split("+"):
            accent = part[-1] if part[-1] in "!?" else ""
            part = part.rstrip("!?")
            vel = max(vel, VELOCITY[accent])
            if track.kit is not None:
                if part not in track.kit.hits:
                    raise ScoreError("%s: kit %s has no drum %r" % (self.name, track.kit.name, part))
                pitches.append(part)
                continue
            pitches += self._pitches(part, track, chord)
        return tuple(pitches), vel

    def _pitches(self, part, track, chord):
        m = NOTE_RE.match(part)
        if m:
            pc = PITCH_CLASS[m.group(1)] + {"#": 1, "b": -1, None: 0}[m.group(2)]
            return [12 * (int(m.group(3)) + 1) + pc]
        m = DEGREE_RE.match(part)
        if not m:
            raise ScoreError("%s: cannot read step %r in track %s" % (self.name, part, track.name))
        if chord is None:
            raise ScoreError("%s: %r needs a chord" % (self.name, part))
        shift = 12 * (m.group(2).count("'") - m.group(2).count(","))
        base = 12 * (track.octave + 1) + shift
        if m.group(1) == "*":
            return [base + chord.root + t for t in chord.tones]
        return [chord.degree(int(m.group(1)), base)]

    # --- rendering ------------------------------------------------------------------------------------

    def render(self, passes=0):
        """The mix before mastering. A loop is one circular pass; with `passes` the piece is instead played
        that many times in a row without wrapping (the loop check compares a middle pass with the loop)."""
        circular = self.loop and not passes
        period = syn.samples(self.loop_seconds())
        length = period * passes if passes else period + (0 if self.loop else syn.samples(self.tail))
        mix = np.zeros((2, length))
        room = np.zeros((2, length))
        for track in self.tracks.values():
            sound = self._render_track(track, period, length, passes or 1, circular)
            mix += sound
            room += sound * track.reverb
        if self.reverb_wet > 0:
            ir = syn.reverb_ir(self.reverb_s, syn.seeded(self.name, "room"))
            mix += self.reverb_wet * syn.convolve(room, ir, circular)[:, :length]
        if not self.loop:
            syn.fade_out(mix, min(self.tail, 0.3))
        return mix

    def _render_track(self, track, period, length, passes, circular):
        events = self.events(track)
        # The same small timing and loudness slips on every pass, so each repeat of a loop is identical.
        rng = syn.seeded(self.name, track.name)
        slips = rng.normal(0.0, track.human, len(events))
        swells = 1.0 + rng.normal(0.0, 0.04, len(events))
        pieces = []
        for p in range(passes):
            for (start, beats, what, vel), slip, swell in zip(events, slips, swells):
                at = p * period + syn.samples(start * self.beat_s + slip)
                if at < 0:  # an early first note: in a loop it belongs just before the loop point
                    at = at + period if circular else 0
                for sound, level in self._sounds(track, beats, what):
                    pieces.append((at, sound, vel * swell * level))
        end = max([length] + [at + s.shape[-1] for at, s, _g in pieces])
        buf = np.zeros((2, end))
        for at, sound, gain in pieces:
            buf[:, at:at + sound.shape[-1]] += sound * gain
        out = buf[:, :length].copy()
        if circular:  # tails past the loop point sound again at its start
            for k in range(length, end, length):
                part = buf[:, k:k + length]
                out[:, :part.shape[-1]] += part
        out = syn.filt(out, track.lowpass, track.highpass, circular=circular)
        if track.echo_feedback > 0:
            out = syn.echo(out, syn.samples(track.echo_beats * self.beat_s), track.echo_feedback, 5, circular)
        angle = (track.pan + 1.0) * np.pi / 4.0
        out[0] *= np.cos(angle) * np.sqrt(2.0)
        out[1] *= np.sin(angle) * np.sqrt(2.0)
        return out * track.gain

    def _sounds(self, track, beats, what):
        """The rendered sounds of one step with their levels: one per drum letter, or one note or chord."""
        if track.kit is not None:
            return [(inst.render((tuning,), 0.0), level)
                    for inst, level, tuning in (track.kit.hits[letter] for letter in what)]
        inst = track.instrument
        freqs = tuple(round(syn.midi_hz(p), 4) for p in what)
        gate = round(beats * self.beat_s * inst.legato, 3)
        return [(inst.render(freqs, gate), 1.0)]


def _bars(text):
    return [b.strip() for b in text.split("|") if b.strip()]


def render_file(path, name, instruments, kits):
    with open(path, encoding="utf-8") as fp:
        score = Score(fp.read(), name, instruments, kits)
    return score, score.render()
