"""Loudness of the game's sounds: measured the way a listener hears them, and levelled to one
target per kind so that no pack or track stands out.

Loudness is K-weighted and gated as broadcast meters do (a high-pass near 38 Hz and a +4 dB shelf
above 1.7 kHz, 100 ms blocks, an absolute gate at -70 and a relative gate 10 dB below the mean),
in LUFS for a mono signal; sounds shorter than a block are one block. Peaks are sample peaks in
dBFS. The loop gap is the near-silence at the two ends of a loop, which a player hears as a break
where the track starts again; the seam dip is how far the quietest 100 ms around the loop point
(its end, then its start) lies under the track's median 100 ms: a loop that thins out to a quiet
tail before it starts again is heard as a hitch though it is not silent.
"""

import math
import os
import struct
import subprocess
import tempfile
import wave

from .audio import RATE

# One target per kind: the music carries the game, effects sit a few dB under it.
TARGETS = {"music": -18.0, "effect": -21.0}
CEILING_DB = -1.0             # highest sample peak after levelling: clear of clipping
TOLERANCE_DB = 0.5            # how far a levelled file may land from its target
SILENCE_DB = -45.0            # 10 ms windows quieter than this count as silence at a loop's ends
MAX_LOOP_GAP_MS = 30.0        # the loop gap a file may have: shorter than a player can hear
SEAM_SECONDS = 0.5            # each side of the loop point looked at for a dip
MAX_SEAM_DIP_DB = 12.0        # how far the seam may fall under the track's typical 100 ms level

BLOCK_SECONDS = 0.1
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def _biquad(samples, b, a):
    b0, b1, b2 = (v / a[0] for v in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def _shelf_coefficients(rate, gain_db=4.0, frequency=1681.97, q=0.7072):
    big_a = 10 ** (gain_db / 40)
    w0 = 2 * math.pi * frequency / rate
    alpha = math.sin(w0) / (2 * q)
    cos_w0, root = math.cos(w0), 2 * math.sqrt(big_a) * alpha
    b = (big_a * ((big_a + 1) + (big_a - 1) * cos_w0 + root),
         -2 * big_a * ((big_a - 1) + (big_a + 1) * cos_w0),
         big_a * ((big_a + 1) + (big_a - 1) * cos_w0 - root))
    a = ((big_a + 1) - (big_a - 1) * cos_w0 + root,
         2 * ((big_a - 1) - (big_a + 1) * cos_w0),
         (big_a + 1) - (big_a - 1) * cos_w0 - root)
    return b, a


def _highpass_coefficients(rate, frequency=38.13, q=0.5):
    w0 = 2 * math.pi * frequency / rate
    alpha = math.sin(w0) / (2 * q)
    cos_w0 = math.cos(w0)
    return ((1 + cos_w0) / 2, -(1 + cos_w0), (1 + cos_w0) / 2), (1 + alpha, -2 * cos_w0, 1 - alpha)


def k_weighted(samples, rate=RATE):
    return _biquad(_biquad(samples, *_shelf_coefficients(rate)), *_highpass_coefficients(rate))


def _power_db(power):
    return 10 * math.log10(power) if power > 0 else -math.inf


def integrated_loudness(samples, rate=RATE):
    """Gated K-weighted loudness in LUFS; -inf for silence."""
    weighted = k_weighted(samples, rate)
    block = max(1, int(BLOCK_SECONDS * rate))
    powers = []
    for start in range(0, max(1, len(weighted) - block + 1), block // 2 or 1):
        chunk = weighted[start:start + block]
        powers.append(sum(v * v for v in chunk) / len(chunk))
    powers = [p for p in powers if -0.691 + _power_db(p) > ABSOLUTE_GATE]
    if not powers:
        return -math.inf
    relative = -0.691 + _power_db(sum(powers) / len(powers)) + RELATIVE_GATE
    kept = [p for p in powers if -0.691 + _power_db(p) > relative]
    return -0.691 + _power_db(sum(kept) / len(kept))


def peak_db(samples):
    return 20 * math.log10(max(abs(v) for v in samples)) if any(samples) else -math.inf


def silent_ends_ms(samples, rate=RATE):
    """(silence at the start, silence at the end) in milliseconds, in 10 ms windows."""
    window = max(1, rate // 100)
    loud = [_power_db(sum(v * v for v in samples[i:i + window]) / window) > SILENCE_DB
            for i in range(0, len(samples) - window + 1, window)]
    if not any(loud):
        return (len(samples) * 1000 / rate,) * 2
    first = loud.index(True)
    last = len(loud) - 1 - loud[::-1].index(True)
    tail = len(samples) - (last + 1) * window
    return first * window * 1000 / rate, tail * 1000 / rate


def _limit(samples, ceiling, rate=RATE):
    """Pulls peaks above `ceiling` down with a gain that falls at once and recovers over 50 ms,
    looking 2 ms ahead, so that loud transients keep their shape instead of clipping."""
    wanted_gain = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in samples]
    ahead = max(1, int(0.002 * rate))
    # The look-ahead: a coming peak lowers the gain early.
    need = [min(wanted_gain[i:i + ahead]) for i in range(len(samples))]
    release = math.exp(-1.0 / (0.05 * rate))
    gains, gain = [1.0] * len(samples), 1.0
    for i, wanted in enumerate(need):
        gain = wanted if wanted < gain else wanted + (gain - wanted) * release
        gains[i] = gain
    return [v * g for v, g in zip(samples, gains)]


def level(samples, kind):
    """The samples scaled to the loudness target of `kind` ("music" or "effect") with peaks at or
    under the ceiling."""
    target, ceiling = TARGETS[kind], 10 ** (CEILING_DB / 20) * 0.995
    loudness = integrated_loudness(samples)
    if not math.isfinite(loudness):
        return list(samples)
    gain = 10 ** ((target - loudness) / 20)
    for _ in range(8):  # limiting lowers the loudness: lift the gain until the level is met
        out = [v * gain for v in samples]
        if max(abs(v) for v in out) <= ceiling:
            return out
        out = _limit(out, ceiling)
        error = target - integrated_loudness(out)
        if abs(error) <= TOLERANCE_DB / 4:
            break
        gain *= 10 ** (error / 20)
    return out


# ---------------------------------------------------------------------------------------------
# Reading the files back

def read_wav(path):
    """(samples, rate) of a 16-bit mono or stereo WAV file (stereo is mixed to mono)."""
    with wave.open(path, "rb") as source:
        channels, width, rate = source.getnchannels(), source.getsampwidth(), source.getframerate()
        frames = source.readframes(source.getnframes())
    if width != 2:
        raise ValueError(f"{path}: {8 * width}-bit samples, 16-bit expected")
    values = struct.unpack(f"<{len(frames) // 2}h", frames)
    if channels == 2:
        values = [(a + b) / 2 for a, b in zip(values[::2], values[1::2])]
    return [v / 32768 for v in values], rate


def _window_levels_db(samples, rate):
    window, hop = max(1, rate // 10), max(1, rate // 20)
    return [_power_db(sum(v * v for v in samples[i:i + window]) / window)
            for i in range(0, len(samples) - window + 1, hop)]


def seam_dip_db(samples, rate=RATE):
    """dB by which the quietest 100 ms across the loop point lies under the track's median."""
    levels = sorted(_window_levels_db(samples, rate))
    if not levels:
        return 0.0
    median = levels[len(levels) // 2]
    side = min(len(samples) // 2, int(SEAM_SECONDS * rate))
    seam = _window_levels_db(samples[len(samples) - side:] + samples[:side], rate)
    return median - min(seam) if seam else 0.0  # a sound shorter than a window has no seam


def read_mp3(path):
    """(samples, rate) of an MP3 file, decoded by lame (which drops the encoder's delay and
    padding, as a gapless player does)."""
    with tempfile.TemporaryDirectory() as folder:
        decoded = os.path.join(folder, "decoded.wav")
        subprocess.run(["lame", "--quiet", "--decode", path, decoded], check=True)
        return read_wav(decoded)


def measure(path):
    """{"loudness", "peak", "start_gap_ms", "end_gap_ms", "seam_dip_db", "seconds"} of a WAV or
    MP3 file."""
    samples, rate = read_mp3(path) if path.endswith(".mp3") else read_wav(path)
    start_gap, end_gap = silent_ends_ms(samples, rate)
    return {"loudness": integrated_loudness(samples, rate), "peak": peak_db(samples),
            "start_gap_ms": start_gap, "end_gap_ms": end_gap, "seam_dip_db": seam_dip_db(samples, rate),
            "seconds": len(samples) / rate}


def table(rows):
    """The loudness table as text: rows of (file, kind, measure(file), loops)."""
    lines = [f"{'file':<34} {'kind':<7} {'LUFS':>7} {'peak dBFS':>10} {'loop gap ms':>12} {'seam dip dB':>12}"]
    for name, kind, figures, loops in rows:
        gap = f"{figures['start_gap_ms'] + figures['end_gap_ms']:.0f}" if loops else "-"
        dip = f"{figures['seam_dip_db']:.1f}" if loops else "-"
        lines.append(f"{name:<34} {kind:<7} {figures['loudness']:7.1f} {figures['peak']:10.1f} {gap:>12} {dip:>12}")
    return "\n".join(lines)
