"""Sound synthesis: oscillators, envelopes, a one-pole filter, mixing, WAV and MP3 writing.

Samples are floats in -1..1 at RATE; every random source is seeded, so output is deterministic.
"""

import math
import os
import random
import struct
import subprocess
import wave

RATE = 22050


def _phase_wave(kind, phase, duty=0.5):
    p = phase - math.floor(phase)
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "square":
        return 1.0 if p < duty else -1.0
    if kind == "saw":
        return 2 * p - 1
    raise ValueError(kind)


def tone(freq, seconds, kind="sine", freq_end=None, volume=0.6, attack=0.005, release=0.05,
         vibrato=0.0, vibrato_rate=6.0, duty=0.5, steps=0):
    """One note: frequency glides (linearly, or in `steps` stairs for 8-bit sweeps) to freq_end."""
    n = max(1, int(seconds * RATE))
    freq_end = freq if freq_end is None else freq_end
    out = [0.0] * n
    phase = 0.0
    attack_n = max(1, int(attack * RATE))
    release_n = max(1, int(release * RATE))
    for i in range(n):
        t = i / n
        if steps:
            t = math.floor(t * steps) / steps
        f = freq + (freq_end - freq) * t
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * vibrato_rate * i / RATE)
        phase += f / RATE
        env = min(1.0, i / attack_n, (n - i) / release_n)
        out[i] = _phase_wave(kind, phase, duty) * env * volume
    return out


def noise(seconds, volume=0.5, attack=0.002, release=0.05, seed=1, smooth=0.0, hold=1):
    """White noise (held for `hold` samples for a crunchy 8-bit feel), optionally low-passed."""
    rng = random.Random(seed)
    n = max(1, int(seconds * RATE))
    attack_n, release_n = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out, value, state = [0.0] * n, 0.0, 0.0
    for i in range(n):
        if i % hold == 0:
            value = rng.uniform(-1, 1)
        state = state * smooth + value * (1 - smooth)
        out[i] = state * min(1.0, i / attack_n, (n - i) / release_n) * volume
    return out


def lowpass(samples, smooth):
    out, state = [0.0] * len(samples), 0.0
    for i, v in enumerate(samples):
        state = state * smooth + v * (1 - smooth)
        out[i] = state
    return out


def envelope(samples, points):
    """Multiplies by a piecewise linear envelope: points [(seconds, gain), ...]."""
    out = list(samples)
    for (t0, g0), (t1, g1) in zip(points, points[1:]):
        i0, i1 = int(t0 * RATE), min(len(out), int(t1 * RATE))
        for i in range(i0, i1):
            out[i] *= g0 + (g1 - g0) * (i - i0) / max(1, i1 - i0)
    end = int(points[-1][0] * RATE)
    for i in range(end, len(out)):
        out[i] *= points[-1][1]
    return out


def mix(length_seconds, parts):
    """parts: [(start seconds, samples)]; sums into one buffer of the given length (or longer)."""
    ends = [int(start * RATE) + len(s) for start, s in parts]
    n = max([int(length_seconds * RATE)] + ends)
    out = [0.0] * n
    for start, samples in parts:
        i = int(start * RATE)
        j = i + len(samples)
        out[i:j] = [a + b for a, b in zip(out[i:j], samples)]
    return out


def write_wav(dest, samples):
    frames = struct.pack(f"<{len(samples)}h", *(int(max(-1.0, min(1.0, v)) * 32767) for v in samples))
    with wave.open(dest, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def write_mp3(dest, samples, bitrate=96):
    temporary = f"{dest}.wav"
    write_wav(temporary, samples)
    try:
        subprocess.run(["lame", "--quiet", "-b", str(bitrate), "--noreplaygain", temporary, dest],
                       check=True)
    finally:
        os.remove(temporary)


def note_frequency(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)
