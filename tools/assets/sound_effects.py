"""Effect recipes: one function per kind of effect, named in the source column of sounds.tsv.

Each recipe gets the instruments of instruments.ini (the bells and plucks are shared with the music) and
a generator seeded by the effect's file name, and returns mono or stereo samples; the caller sets the
peak. Effects start at once (a game cue must not lag) and end in silence.
"""
import numpy as np

import sound_synth as syn
from sound_synth import samples


def _buffer(seconds):
    return np.zeros((2, samples(seconds)))


def _room(x, seconds, wet, rng, damping=4000.0):
    """A little space behind a dry effect, cut to the original length and faded."""
    ir = syn.reverb_ir(seconds, rng, damping=damping, predelay=0.008)
    out = x + wet * syn.convolve(syn.stereo(x), ir, circular=False)[:, :x.shape[-1]]
    return syn.fade_out(out, 0.05)


def _thump(n, f0, f1, sweep, decay):
    t = syn.times(n)
    freq = f1 + (f0 - f1) * np.exp(-t / sweep)
    return syn.fade_out(np.sin(syn.phase_of(freq, n)) * syn.decay_env(n, decay, attack=0.0005), 0.005)


def _hiss(n, rng, lo, hi, decay, attack=0.0005):
    """A burst of band-limited noise with unit peak before its envelope, so levels compare with tones."""
    x = syn.band(syn.noise(n, rng), lo, hi)
    return syn.fade_out(x / max(np.max(np.abs(x)), 1e-9) * syn.decay_env(n, decay, attack), 0.005)


def _bell_notes(instruments, name, notes, step, gate, seconds, spread=0.0):
    """A run of notes on one instrument, one every `step` seconds, panned across `spread`."""
    inst = instruments[name]
    out = _buffer(seconds)
    for i, note in enumerate(notes):
        tone = inst.render((syn.midi_hz(note),), gate)
        p = spread * (1.0 if i % 2 else -1.0) * min(1.0, i / 3.0)
        syn.place(out, syn.pan(tone.mean(axis=0), p), samples(i * step))
    return out


def punch(instruments, rng):
    """A fist landing: a low thump under a short smack and a bright crack."""
    n = samples(0.3)
    body = 0.7 * _thump(n, 240.0, 80.0, 0.018, 0.05)
    smack = 1.0 * _hiss(n, rng, 300.0, 3000.0, 0.05)
    crack = 0.6 * _hiss(n, rng, 2500.0, 10000.0, 0.014)
    return syn.fade_out(syn.drive(body + smack + crack, 2.5), 0.04)


def splash(instruments, rng):
    """Water thrown up: a hissing wave that darkens as it falls, with bubbles popping through it."""
    n = samples(0.9)
    t = syn.times(n)
    wave_env = (1.0 - np.exp(-t / 0.012)) * np.exp(-t / 0.22) + 0.35 * np.exp(-((t - 0.16) / 0.07) ** 2)
    wave = syn.swept_lowpass(syn.band(syn.noise(n, rng), 400.0, 12000.0), 9000.0, 900.0, curve=0.6) * wave_env
    bubbles = np.zeros(n)
    for _ in range(14):
        at = samples(rng.uniform(0.02, 0.6))
        f0 = rng.uniform(350.0, 900.0)
        length = rng.uniform(0.02, 0.06)
        blip = syn.chirp(f0, f0 * rng.uniform(1.8, 2.8), length, curve=0.7)
        blip *= syn.decay_env(blip.size, length / 2.5, attack=0.002) * rng.uniform(0.25, 0.6)
        syn.place(bubbles, syn.fade_out(blip, 0.008), at)
    plop = syn.fade_out(0.6 * syn.chirp(260.0, 900.0, 0.06) * syn.decay_env(samples(0.06), 0.02, attack=0.001), 0.01)
    out = wave
    syn.place(out, plop, 0)
    out = syn.stereo(out) + syn.pan(bubbles, rng.uniform(-0.3, 0.3))
    return _room(out, 0.5, 0.25, rng)


def sparkle(instruments, rng):
    """A spell going off: a quick rising run of bells over a swelling shimmer of air."""
    seconds = 1.25
    notes = [76, 80, 83, 88, 92, 95, 100, 104]  # E major climbing two octaves
    out = _bell_notes(instruments, "glock", notes, 0.045, 0.12, seconds, spread=0.6) * 0.8
    n = out.shape[-1]
    t = syn.times(n)
    air = syn.band(syn.noise(n, rng), 5000.0, 14000.0) * np.sin(np.pi * np.clip(t / 0.9, 0, 1)) ** 2 * 0.12
    out += syn.stereo(air)
    for _ in range(18):
        f = rng.uniform(3000.0, 7000.0)
        ping = syn.fade_out(np.sin(syn.phase_of(f, samples(0.08))) * syn.decay_env(samples(0.08), 0.02), 0.01)
        syn.place(out, syn.pan(ping * rng.uniform(0.1, 0.3), rng.uniform(-0.8, 0.8)),
                  samples(rng.uniform(0.1, 0.8)))
    return _room(out, 0.9, 0.35, rng, damping=7000.0)


def _explosion(rng, seconds, boom_f, boom_decay, cutoff, rumble_decay, crackles, grit):
    n = samples(seconds)
    t = syn.times(n)
    boom = _thump(n, boom_f, boom_f * 0.45, 0.08, boom_decay)
    rumble_env = (1.0 - np.exp(-t / 0.006)) * np.exp(-t / rumble_decay)
    # a reddish noise (falling 6 dB an octave above 600 Hz) that a closing filter darkens further
    base = syn.filt(syn.noise(n, rng), lowpass=600.0, highpass=50.0, order=1)
    rumble = syn.swept_lowpass(base, cutoff, 250.0, curve=0.5)
    rumble = rumble / max(np.max(np.abs(rumble)), 1e-9) * rumble_env
    crackle = np.zeros(n)
    for _ in range(crackles):
        at = samples(rng.uniform(0.0, seconds * 0.6))
        pop = _hiss(samples(0.02), rng, 800.0, 5000.0, 0.004)
        syn.place(crackle, pop * rng.uniform(0.2, 0.6) * np.exp(-at / (0.5 * syn.SR)), at)
    crack = _hiss(n, rng, 1000.0, 10000.0, 0.03)
    mono = syn.drive(0.35 * boom + 1.0 * rumble + 0.5 * crackle + 0.5 * crack, grit)
    return syn.fade_out(mono, 0.2)



def explosion_big(instruments, rng):
    """A big blast: a deep boom and a long darkening rumble with debris crackling in it."""
    return _explosion(rng, 1.45, 75.0, 0.35, 5000.0, 0.42, 24, 2.5)


def explosion_short(instruments, rng):
    """A tight, punchy blast for missiles and gusts: less tail, more crunch."""
    return _explosion(rng, 0.9, 95.0, 0.16, 7000.0, 0.2, 12, 3.5)


def coins(instruments, rng):
    """Cash in: two quick bright bell strokes a fourth apart, the second ringing on."""
    out = _bell_notes(instruments, "coinbell", [95, 100], 0.075, 0.08, 0.5, spread=0.2)
    return syn.fade_out(out, 0.08)


def ready(instruments, rng):
    """A skill is charged: a glassy upward swoop that lands on a bright two-note chime."""
    seconds = 0.75
    n = samples(0.13)
    swoop = np.sin(syn.phase_of(syn.glide(520.0, 1760.0, n, 0.8), n)) * np.sin(np.linspace(0, np.pi, n)) * 0.45
    out = _buffer(seconds)
    syn.place(out, syn.stereo(swoop), 0)
    syn.place(out, _bell_notes(instruments, "glock", [93, 100], 0.05, 0.2, seconds - 0.11, spread=0.3), samples(0.11))
    return _room(out, 0.6, 0.25, rng, damping=7000.0)


def heal(instruments, rng):
    """Recovery: a soft harp-like run up a major pentatonic over a warm swell."""
    seconds = 1.05
    notes = [72, 74, 76, 79, 81, 84, 86, 88]
    out = _bell_notes(instruments, "harp", notes, 0.05, 0.3, seconds, spread=0.4)
    n = out.shape[-1]
    t = syn.times(n)
    swell_env = np.sin(np.pi * np.clip(t / (seconds * 0.95), 0, 1)) ** 2
    swell = (np.sin(syn.phase_of(523.25, n)) + 0.5 * np.sin(syn.phase_of(783.99, n))) * swell_env * 0.25
    out += syn.stereo(swell)
    return _room(out, 0.8, 0.3, rng, damping=6000.0)


def tink(instruments, rng):
    """One coin flying into the purse: a tiny high ping (these come in quick showers, so it stays short)."""
    inst = instruments["coinbell"]
    tone = inst.render((syn.midi_hz(98),), 0.03)[:, :samples(0.2)].copy()
    return syn.fade_out(tone, 0.05)


def gunshot(instruments, rng):
    """A single shot: a hard broadband crack, a short body and a slap back from the walls."""
    n = samples(0.5)
    crack = 1.0 * _hiss(n, rng, 700.0, 12000.0, 0.02, attack=0.0003)
    body = 0.35 * _thump(n, 320.0, 110.0, 0.008, 0.035)
    slap = np.zeros(n)
    syn.place(slap, 0.35 * _hiss(samples(0.3), rng, 400.0, 3500.0, 0.07), samples(0.035))
    mono = syn.drive(crack + body + slap, 3.0)
    return _room(syn.fade_out(mono, 0.1), 0.4, 0.2, rng)


def blast(instruments, rng):
    """A launch: a heavy cannon thump followed by a rushing whoosh that rises as the shot leaves."""
    seconds = 0.95
    n = samples(seconds)
    t = syn.times(n)
    bang = 0.5 * _thump(n, 200.0, 70.0, 0.02, 0.08) + 1.0 * _hiss(n, rng, 300.0, 9000.0, 0.04)
    rush = syn.noise(n, rng)
    lo = syn.band(rush, 300.0, 1200.0)
    hi = syn.band(rush, 1500.0, 6000.0)
    rise = np.clip(t / seconds, 0, 1)
    whoosh_env = np.sin(np.pi * np.clip((t - 0.03) / (seconds - 0.05), 0, 1)) ** 1.5
    whoosh = (lo * (1.0 - rise) + hi * rise) * whoosh_env
    whoosh *= 0.5 / max(np.max(np.abs(whoosh)), 1e-9)
    mono = syn.drive(bang, 2.5) + whoosh
    out = syn.stereo(mono)
    out[0] *= 1.0 - 0.4 * rise  # the shot flies off to one side
    return syn.fade_out(out, 0.12)


# Peaks (dBFS) of effects that are mastered below the usual -1 dBFS. A harvest plays one tink per coin
# 10 ms apart; overlapping tinks add up to 2.7 dB over a single one, so the shower stays unclipped.
PEAKS = {"tink": -4.0}

RECIPES = {f.__name__: f for f in (punch, splash, sparkle, explosion_big, explosion_short, coins, ready, heal,
                                   tink, gunshot, blast)}
