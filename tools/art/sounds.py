"""The play scene's eleven sound effects, synthesised from sines, soft harmonics and filtered noise.

Mono, 16-bit, 22050 Hz. Every clip is normalised to the same peak; the game applies its own
per-sound volume (the completion fanfare and the sparkle are played quietly, so they are not made
quiet here). Noise comes from a seeded generator, so the files are the same on every build.
"""
import io
import math
import random
import struct
import wave

RATE = 22050
PEAK = 0.89


def _env(t, attack, decay):
    """Quick attack, exponential decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def _bell(freq, t, decay):
    """A soft bell: fundamental with a few quiet inharmonic partials."""
    if t < 0:
        return 0.0
    e = _env(t, 0.004, decay)
    return e * (math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(2 * math.pi * freq * 2.0 * t) * math.exp(-t * 6)
                + 0.12 * math.sin(2 * math.pi * freq * 3.01 * t) * math.exp(-t * 10))


def _pluck(freq, t, decay):
    """A rounder tone for the fanfare: sine plus a touch of odd harmonics, slight vibrato."""
    if t < 0:
        return 0.0
    e = _env(t, 0.012, decay)
    vib = 1 + 0.004 * math.sin(2 * math.pi * 5.5 * t) * min(1.0, t * 3)
    ph = 2 * math.pi * freq * vib * t
    return e * (math.sin(ph) + 0.22 * math.sin(3 * ph) + 0.08 * math.sin(5 * ph))


def note(name):
    """Frequency of a note like 'C5', 'F#4'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    n, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[n] + 12 * (octave - 4)) / 12.0)


def _render(length, fn):
    n = int(length * RATE)
    return [fn(i / RATE) for i in range(n)]


class _Noise:
    """Seeded white noise through a one-pole low-pass filter whose cutoff can move."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.y = 0.0

    def sample(self, cutoff):
        a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
        self.y += a * (self.rng.uniform(-1, 1) - self.y)
        return self.y


def paired():
    f1, f2 = note("E6"), note("B6")
    return _render(0.45, lambda t: 0.6 * _bell(f1, t, 0.12) + 0.6 * _bell(f2, t - 0.07, 0.16))


def dick():
    nz = _Noise("dick")

    def fn(t):
        return _env(t, 0.001, 0.018) * (0.7 * nz.sample(2500) * 3 + 0.5 * math.sin(2 * math.pi * 1250 * t))
    return _render(0.1, fn)


def reshuffle():
    nz = _Noise("reshuffle")
    clicks = [0.02 + k * 0.055 for k in range(9)]

    def fn(t):
        v = 0.0
        for c in clicks:
            dt = t - c
            if 0 <= dt < 0.05:
                v += _env(dt, 0.001, 0.012) * math.sin(2 * math.pi * (900 + 90 * clicks.index(c)) * dt) * 0.5
        sweep = 500 + 1800 * min(1.0, t / 0.55)
        whoosh = nz.sample(sweep) * 2.2 * math.sin(math.pi * min(1.0, t / 0.65)) ** 2
        return v + whoosh * 0.6
    return _render(0.7, fn)


def completed():
    """A small fanfare: a rising arpeggio, then the major chord held and faded."""
    arp = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36)]
    chord = [("C5", 0.55), ("E5", 0.55), ("G5", 0.55), ("C6", 0.55), ("E6", 0.62)]

    def fn(t):
        v = 0.0
        for n, s in arp:
            v += 0.45 * _pluck(note(n), t - s, 0.18)
        for n, s in chord:
            v += 0.3 * _pluck(note(n), t - s, 0.55)
        return v
    return _render(1.7, fn)


def game_over():
    return _render(0.9, lambda t: 0.6 * _pluck(note("G4"), t, 0.2) + 0.6 * _pluck(note("C4"), t - 0.22, 0.35))


def good():
    notes = [("G5", 0.0), ("B5", 0.07), ("D6", 0.14), ("G6", 0.21)]
    return _render(0.6, lambda t: sum(0.4 * _bell(note(n), t - s, 0.12) for n, s in notes))


def fail():
    def fn(t):
        f = 300 - 120 * min(1.0, t / 0.25)
        return _env(t, 0.005, 0.1) * (math.sin(2 * math.pi * f * t) + 0.2 * math.sin(4 * math.pi * f * t))
    return _render(0.35, fn)


def start():
    nz = _Noise("start")

    def fn(t):
        whoosh = nz.sample(400 + 2500 * min(1.0, t / 0.5)) * 2.0 * math.sin(math.pi * min(1.0, t / 0.6)) ** 2
        return 0.5 * whoosh + 0.5 * _bell(note("G5"), t - 0.42, 0.25) + 0.4 * _bell(note("D6"), t - 0.5, 0.3)
    return _render(1.1, fn)


def hint():
    return _render(0.6, lambda t: 0.5 * _bell(note("A6"), t, 0.1) + 0.5 * _bell(note("E7"), t - 0.09, 0.14)
                   + 0.3 * _bell(note("A6"), t - 0.18, 0.16))


def no_pair():
    return _render(0.16, lambda t: _env(t, 0.002, 0.035) * math.sin(2 * math.pi * 220 * t)
                   * (1 + 0.3 * math.sin(2 * math.pi * 440 * t)))


def siii():
    """A rising shimmer: bright filtered noise and a glissando of quiet high sines."""
    nz = _Noise("siii")

    def fn(t):
        shape = math.sin(math.pi * min(1.0, t / 1.0)) ** 1.5
        air = nz.sample(5000) * 1.4
        gl = sum(math.sin(2 * math.pi * (1800 + k * 450) * (t + 0.35 * t * t)) for k in range(3)) / 3
        sparkle = 0.0
        for k in range(6):
            sparkle += 0.35 * _bell(note(["C7", "E7", "G7", "C7", "E7", "G7"][k]), t - 0.08 - k * 0.12, 0.08)
        return shape * (0.35 * air + 0.35 * gl) + sparkle
    return _render(1.05, fn)


# (resource path, file name, sound id, maker)
CLIPS = [
    ("Audio/AudioPaired", "paired.wav", 1, paired),
    ("Audio/AudioDick", "dick.wav", 2, dick),
    ("Audio/AudioReshuffle", "reshuffle.wav", 3, reshuffle),
    ("Audio/AudioCompleted", "completed.wav", 4, completed),
    ("Audio/AudioGameOver", "game_over.wav", 5, game_over),
    ("Audio/AudioGood", "good.wav", 6, good),
    ("Audio/AudioFail", "fail.wav", 7, fail),
    ("Audio/AudioStart", "start.wav", 8, start),
    ("Audio/AudioHint", "hint.wav", 9, hint),
    ("Audio/AudioNoPair", "no_pair.wav", 10, no_pair),
    ("Audio/AudioSiii", "siii.wav", 11, siii),
]


def to_wav(samples):
    """Normalise, soften both ends, and encode as 16-bit mono WAV bytes."""
    peak = max(1e-9, max(abs(s) for s in samples))
    g = PEAK / peak
    n = len(samples)
    fade_in, fade_out = int(0.002 * RATE), int(0.02 * RATE)
    frames = bytearray()
    for i, s in enumerate(samples):
        v = s * g
        if i < fade_in:
            v *= i / fade_in
        if i >= n - fade_out:
            v *= (n - 1 - i) / fade_out
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return buf.getvalue()
