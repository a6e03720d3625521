"""The synthesis vocabulary behind every sound of the game: tones, envelopes, noise, filters, reverb and
the instrument voices that scores and effect recipes play.

Everything is float64 numpy at 44.1 kHz. Nothing here draws on a global random state: callers pass
generators made by `seeded`, so a rebuild gives the same samples bit for bit. Filters work in the
frequency domain; on a whole loop they are circular, which is exactly what a seamless loop wants.
"""
import zlib

import numpy as np

SR = 44100
# Partials above this are dropped instead of folding back as aliases.
PARTIAL_LIMIT = 0.45 * SR


def samples(seconds):
    return max(0, int(round(seconds * SR)))


def times(n):
    return np.arange(n) / SR


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def seeded(*parts):
    """A generator that depends only on the given names (Python's hash() is salted per process)."""
    return np.random.default_rng(zlib.crc32("/".join(str(p) for p in parts).encode()))


def db(gain):
    return 20.0 * np.log10(max(gain, 1e-12))


def undb(decibels):
    return 10.0 ** (decibels / 20.0)


# --- tones ----------------------------------------------------------------------------------------------

def phase_of(freq, n):
    """Running phase in radians of a tone whose frequency is a constant or a per-sample glide."""
    if np.isscalar(freq):
        return 2.0 * np.pi * freq * times(n)
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,))
    return 2.0 * np.pi * np.concatenate(([0.0], np.cumsum(f[:-1]))) / SR


def glide(f0, f1, n, curve=1.0):
    """Exponential pitch glide from f0 to f1 over n samples; curve > 1 lingers near f0 longer."""
    x = np.linspace(0.0, 1.0, n) ** curve
    return f0 * (f1 / f0) ** x


def vibrato(n, base, rate, depth, delay=0.0):
    """Frequency curve with a vibrato that fades in after `delay` seconds (depth is a ratio)."""
    t = times(n)
    fade = np.clip((t - delay) / 0.25, 0.0, 1.0) if delay > 0 else 1.0
    return base * (1.0 + depth * fade * np.sin(2.0 * np.pi * rate * t))


def additive(freq, n, partials, top=None):
    """Sum of sine partials (ratio, amplitude, decay seconds or None) on a fundamental.

    `top` is the highest fundamental the caller will reach; partials above the alias limit there
    are left out so a glide never folds over.
    """
    ph = phase_of(freq, n)
    peak_f = top if top is not None else float(np.max(freq))
    t = times(n)
    out = np.zeros(n)
    for ratio, amp, decay in partials:
        if peak_f * ratio >= PARTIAL_LIMIT:
            continue
        tone = amp * np.sin(ratio * ph + ratio)  # a fixed phase offset per partial tames the attack peak
        if decay:
            tone *= np.exp(-t / decay)
        out += tone
    return out


def fm(freq, n, ratio, index, index_decay=None, index_floor=0.0):
    """Two-operator FM: a sine carrier whose phase a sine at `ratio` x freq pushes by `index`."""
    ph = phase_of(freq, n)
    idx = index
    if index_decay:
        idx = index_floor + (index - index_floor) * np.exp(-times(n) / index_decay)
    return np.sin(ph + idx * np.sin(ratio * ph))


def chirp(f0, f1, seconds, curve=1.0):
    n = samples(seconds)
    return np.sin(phase_of(glide(f0, f1, n, curve), n))


# --- envelopes ------------------------------------------------------------------------------------------

def adsr(n, gate, attack, decay, sustain, release_n):
    """Linear attack, exponential decay toward `sustain`, held for `gate` samples, then a raised-cosine
    release over `release_n` samples that lands exactly on zero (so no note ends in a click)."""
    t = times(n)
    a = max(attack, 1e-4)
    env = np.where(t < a, t / a, sustain + (1.0 - sustain) * np.exp(-(t - a) / max(decay, 1e-4)))
    gate = min(gate, n)
    if release_n > 0 and gate < n:
        k = np.arange(n - gate)
        env[gate:] *= np.where(k < release_n, 0.5 * (1.0 + np.cos(np.pi * k / release_n)), 0.0)
    return env


def decay_env(n, seconds, attack=0.001):
    """Percussive envelope: a short linear attack and an exponential fall with time constant `seconds`."""
    t = times(n)
    env = np.exp(-t / max(seconds, 1e-4))
    a = samples(attack)
    if a > 0:
        env[:a] *= np.linspace(0.0, 1.0, a, endpoint=False)
    return env


def fade_out(x, seconds):
    """Raised-cosine fade over the last `seconds`, ending at exactly zero."""
    n = min(samples(seconds), x.shape[-1])
    if n > 0:
        x[..., -n:] *= 0.5 * (1.0 + np.cos(np.pi * np.arange(1, n + 1) / n))
    return x


# --- noise and filters ----------------------------------------------------------------------------------

def noise(n, rng):
    return rng.uniform(-1.0, 1.0, n)


def _response(freqs, lowpass, highpass, order):
    h = np.ones_like(freqs)
    if lowpass:
        h /= np.sqrt(1.0 + (freqs / lowpass) ** (2 * order))
    if highpass:
        h /= np.sqrt(1.0 + (highpass / np.maximum(freqs, 1e-6)) ** (2 * order))
    return h


def filt(x, lowpass=None, highpass=None, order=2, circular=False):
    """Zero-phase Butterworth-shaped low/high/band-pass. Circular filtering wraps around the end (what a
    loop wants); otherwise the signal is padded so nothing rings back from the end onto the start."""
    if not lowpass and not highpass:
        return x
    n = x.shape[-1]
    m = n if circular else 1 << int(np.ceil(np.log2(n + SR // 10)))
    h = _response(np.fft.rfftfreq(m, 1.0 / SR), lowpass, highpass, order)
    return np.fft.irfft(np.fft.rfft(x, m) * h, m)[..., :n]


def band(x, lo, hi, order=2):
    return filt(x, lowpass=hi, highpass=lo, order=order)


def swept_lowpass(x, cutoffs_start, cutoffs_end, curve=1.0, steps=8):
    """Low-pass whose cutoff travels from one frequency to another over the sound, made by crossfading a
    few fixed filters spaced evenly in log frequency (no per-sample recursion needed)."""
    n = x.shape[-1]
    bank_f = np.geomspace(cutoffs_start, cutoffs_end, steps)
    bank = [filt(x, lowpass=f) for f in bank_f]
    pos = (np.linspace(0.0, 1.0, n) ** curve) * (steps - 1)
    lo = np.minimum(np.floor(pos).astype(int), steps - 2)
    frac = pos - lo
    stack = np.stack(bank)
    idx = np.arange(n)
    return stack[lo, idx] * (1.0 - frac) + stack[lo + 1, idx] * frac


def drive(x, amount):
    """Soft saturation normalised so a full-scale input stays at full scale."""
    if amount <= 0:
        return x
    return np.tanh(amount * x) / np.tanh(amount)


def rms(x):
    return float(np.sqrt(np.mean(np.square(x))))


def soft_limit(x, ceiling, knee=0.6):
    """Leaves everything below knee x ceiling alone and bends louder samples smoothly toward the ceiling,
    which they never reach (a memoryless limiter: only the odd drum transient is touched)."""
    k = ceiling * knee
    a = np.abs(x)
    bent = k + (ceiling - k) * np.tanh((a - k) / (ceiling - k))
    return np.sign(x) * np.where(a <= k, a, bent)


# --- space ----------------------------------------------------------------------------------------------

def pan(mono, position):
    """Equal-power pan, -1 left .. +1 right; the centre keeps unit gain on both sides."""
    angle = (position + 1.0) * np.pi / 4.0
    return np.stack([mono * np.cos(angle), mono * np.sin(angle)]) * np.sqrt(2.0)


def stereo(x):
    return x if x.ndim == 2 else np.stack([x, x])


def reverb_ir(seconds, rng, damping=5000.0, predelay=0.015):
    """Stereo impulse response of a room: decorrelated noise falling 60 dB over `seconds`, darkening as
    it dies away, with unit energy so the wet level reads as a plain mix amount."""
    n = samples(seconds)
    t = times(n)
    raw = rng.standard_normal((2, n)) * np.exp(-6.9 * t / seconds)
    dark = filt(raw, lowpass=damping)
    mix = np.clip(t / seconds * 2.0, 0.0, 1.0)
    ir = raw * (1.0 - mix) * 0.5 + dark * (0.5 + 0.5 * mix)
    ir[:, :samples(0.004)] *= np.linspace(0.0, 1.0, samples(0.004))
    ir = np.concatenate([np.zeros((2, samples(predelay))), ir], axis=1)
    return ir / np.sqrt(np.sum(ir ** 2) / 2.0)


def convolve(x, ir, circular):
    """Convolution of a stereo signal with a stereo response: circular keeps the length (loops),
    otherwise the tail is added to the end."""
    n = x.shape[-1]
    if circular:
        if ir.shape[-1] > n:  # a response longer than the loop folds onto itself
            folded = np.zeros((2, n))
            for k in range(0, ir.shape[-1], n):
                part = ir[:, k:k + n]
                folded[:, :part.shape[-1]] += part
            ir = folded
        return np.fft.irfft(np.fft.rfft(x, n) * np.fft.rfft(ir, n), n)
    m = n + ir.shape[-1] - 1
    size = 1 << int(np.ceil(np.log2(m)))
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:, :m]


def echo(x, delay_n, feedback, repeats, circular):
    """Feedback echo as a sum of shifted copies; circular copies wrap past the loop point."""
    out = x.copy()
    n = x.shape[-1]
    for k in range(1, repeats + 1):
        shift = delay_n * k
        gain = feedback ** k
        if circular:
            out += gain * np.roll(x, shift, axis=-1)
        elif shift < n:
            out[..., shift:] += gain * x[..., :n - shift]
    return out


def place(buf, sound, start):
    """Adds `sound` into `buf` at sample `start`, clipping at the buffer's end."""
    if start >= buf.shape[-1]:
        return
    if start < 0:
        sound = sound[..., -start:]
        start = 0
    end = min(buf.shape[-1], start + sound.shape[-1])
    buf[..., start:end] += sound[..., :end - start]
