"""Music: a short jingle for the splash and seven composed loops (title and six run packs), each
with its own tempo, mode, instruments and groove. A loop is a whole number of bars, a pad holds
every bar to its end, a pickup on the last beat leads into the first chord, and the last notes ring
over into its start, so the track repeats without a gap or a quiet seam. Every track is levelled to the one loudness of music."""

import math
import random

from .. import audio as au
from .. import loudness

MODES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10],
         "dorian": [0, 2, 3, 5, 7, 9, 10], "mixolydian": [0, 2, 4, 5, 7, 9, 10],
         "pentatonic": [0, 2, 4, 7, 9, 12, 14]}

TRACKS = {
    # name: tempo, beats per bar, root note, mode, chord degrees per bar, lead, bass, drums, seed
    "BgmMain": dict(bpm=104, beats=4, root=60, mode="major", chords=[0, 5, 3, 4], lead="triangle",
                    bass="sine", drums="soft", seed=11, density=0.55),
    "Bgm01": dict(bpm=144, beats=4, root=62, mode="major", chords=[0, 4, 5, 3], lead="square",
                  bass="triangle", drums="pop", seed=21, density=0.8),
    "Bgm02": dict(bpm=118, beats=4, root=57, mode="dorian", chords=[0, 3, 0, 4], lead="saw",
                  bass="saw", drums="funk", seed=32, density=0.65),
    "Bgm03": dict(bpm=168, beats=4, root=64, mode="pentatonic", chords=[0, 3, 4, 0], lead="square",
                  bass="square", drums="chip", seed=43, density=0.9),
    "Bgm04": dict(bpm=86, beats=4, root=55, mode="major", chords=[0, 2, 5, 3], lead="sine",
                  bass="sine", drums="soft", seed=54, density=0.45),
    "Bgm05": dict(bpm=132, beats=4, root=52, mode="minor", chords=[0, 5, 6, 4], lead="saw",
                  bass="square", drums="rock", seed=65, density=0.75),
    "Bgm06": dict(bpm=112, beats=3, root=65, mode="mixolydian", chords=[0, 4, 6, 3], lead="triangle",
                  bass="triangle", drums="waltz", seed=76, density=0.6),
}
LOOP_SECONDS = 21.0


class Renderer:
    def __init__(self):
        self.cache = {}

    def note(self, kind, midi, seconds, volume, release=0.08):
        key = (kind, midi, round(seconds, 4), volume, release)
        if key not in self.cache:
            freq = au.note_frequency(midi)
            if kind == "pluck":
                samples = au.envelope(au.tone(freq, seconds, "triangle", volume=volume, release=release),
                                      [(0, 1), (seconds, 0.2)])
            else:
                samples = au.tone(freq, seconds, kind, volume=volume, release=release,
                                  attack=0.01 if kind != "sine" else 0.02, duty=0.5 if kind != "square" else 0.3)
            self.cache[key] = samples
        return self.cache[key]

    def drum(self, kind):
        if kind not in self.cache:
            if kind == "kick":
                s = au.tone(150, 0.14, "sine", 45, volume=0.9, release=0.06)
            elif kind == "snare":
                s = au.mix(0.16, [(0, au.noise(0.16, 0.5, seed=3, release=0.12)), (0, au.tone(220, 0.08, "triangle", 180, volume=0.3))])
            elif kind == "hat":
                s = au.noise(0.04, 0.22, seed=5, release=0.03)
            elif kind == "chip_hat":
                s = au.noise(0.03, 0.2, seed=6, hold=4, release=0.02)
            elif kind == "soft_kick":
                s = au.tone(110, 0.16, "sine", 55, volume=0.6, release=0.1, attack=0.01)
            elif kind == "shaker":
                s = au.noise(0.06, 0.12, seed=7, smooth=0.4, attack=0.02, release=0.03)
            else:
                raise KeyError(kind)
            self.cache[kind] = s
        return self.cache[kind]


DRUMS = {
    # per beat subdivisions (eighths): list of (eighth index in bar, drum)
    "pop": lambda beats: [(0, "kick"), (4, "kick"), (2, "snare"), (6, "snare")] + [(i, "hat") for i in range(8)],
    "funk": lambda beats: [(0, "kick"), (3, "kick"), (5, "kick"), (2, "snare"), (6, "snare")] + [(i, "hat") for i in range(0, 8)],
    "chip": lambda beats: [(0, "kick"), (2, "snare"), (4, "kick"), (5, "kick"), (6, "snare")] + [(i, "chip_hat") for i in range(8)],
    "soft": lambda beats: [(0, "soft_kick"), (4, "soft_kick")] + [(i, "shaker") for i in range(1, 8, 2)],
    "rock": lambda beats: [(0, "kick"), (1, "kick"), (4, "kick"), (2, "snare"), (6, "snare")] + [(i, "hat") for i in range(8)],
    "waltz": lambda beats: [(0, "kick"), (2, "snare"), (4, "snare")] + [(i, "shaker") for i in range(6)],
}


def compose(piece):
    """(loop length in seconds, [(start, samples)]) of one track."""
    rng = random.Random(piece["seed"])
    render = Renderer()
    beat = 60.0 / piece["bpm"]
    bar = beat * piece["beats"]
    bars = max(8, int(math.ceil(LOOP_SECONDS / bar / 4)) * 4)
    eighths = piece["beats"] * 2
    scale = MODES[piece["mode"]]

    def degree_note(degree, octave=0):
        octave += degree // len(scale)
        return piece["root"] + scale[degree % len(scale)] + 12 * octave

    # Two four-bar phrases, arranged A A B A'.
    phrases = []
    for _ in range(2):
        notes, position = [], rng.randrange(0, 5)
        for b in range(4):
            for e in range(eighths):
                if rng.random() < piece["density"] or e == 0:
                    position = max(-2, min(9, position + rng.choice((-2, -1, -1, 0, 1, 1, 2))))
                    length = rng.choice((1, 1, 2, 2, 3)) if e < eighths - 1 else 1
                    notes.append((b * eighths + e, position, length))
        phrases.append(notes)
    arrangement = [0, 0, 1, 0] * (bars // 16 + 1)
    parts = []
    lead_volume = {"square": 0.16, "saw": 0.16, "triangle": 0.3, "sine": 0.32}[piece["lead"]]
    bass_volume = {"square": 0.14, "saw": 0.16, "triangle": 0.34, "sine": 0.4}[piece["bass"]]
    for section in range(bars // 4):
        notes = phrases[arrangement[section]]
        start = section * 4 * bar
        for index, position, length in notes:
            if section == 3 and arrangement[section] == 0:
                position += 2 if index % eighths == 0 else 0
            chord = piece["chords"][(index // eighths) % len(piece["chords"])]
            midi = degree_note(position + chord, 1)
            parts.append((start + index * beat / 2,
                          render.note(piece["lead"], midi, length * beat / 2 * 0.95, lead_volume)))
    for b in range(bars):
        chord = piece["chords"][b % len(piece["chords"])]
        t0 = b * bar
        for e in range(0, eighths, 2 if piece["drums"] != "chip" else 1):
            midi = degree_note(chord, -1) + (7 if (e // 2) % 2 and piece["drums"] in ("funk", "rock") else 0)
            parts.append((t0 + e * beat / 2, render.note(piece["bass"], midi, beat * 0.45, bass_volume)))
        # A soft pad of the chord's third and fifth, held to the next bar so that no bar ends in
        # silence (the last bar's ring-over comes back in at the loop's start).
        for offset in (2, 4):
            parts.append((t0, render.note("pluck", degree_note(chord + offset), bar + 0.3, 0.08, release=0.3)))
        for eighth, drum in DRUMS[piece["drums"]](piece["beats"]):
            if eighth < eighths:
                parts.append((t0 + eighth * beat / 2, render.drum(drum)))
    # The seam: a pickup on the loop's last beat (lead and bass leading into the first chord), so
    # that the end never thins out to the decaying pad before the loop starts again.
    end = bars * bar
    first = piece["chords"][0]
    # The last notes last past the end: their ring-over comes back in under the first chord.
    for step, offset in enumerate((4, 2)):
        parts.append((end - beat + step * beat / 2,
                      render.note(piece["lead"], degree_note(first + offset, 1), beat / 2 * (0.95 + step * 0.3),
                                  lead_volume)))
    parts.append((end - beat, render.note(piece["bass"], degree_note(first, -1), beat * 1.15, bass_volume)))
    return end, parts


def bar_seconds(piece):
    return 60.0 / piece["bpm"] * piece["beats"]


def render_loop(piece):
    length, parts = compose(piece)
    samples = au.mix(length, parts)
    n = round(length * au.RATE)  # whole bars to the sample
    # Notes that ring past the end come back in at the start: a seamless loop.
    tail = samples[n:]
    looped = samples[:n]
    looped[:len(tail)] = [a + b for a, b in zip(looped[:len(tail)], tail)]
    return loudness.level(looped, "music")


def jingle():
    t = au.tone
    notes = [(0.0, 72, 0.14), (0.14, 76, 0.14), (0.28, 79, 0.14), (0.42, 84, 0.5), (1.0, 79, 0.14),
             (1.14, 84, 0.14), (1.28, 88, 1.6)]
    parts = [(s, t(au.note_frequency(m), d, "triangle", volume=0.35, release=min(0.4, d / 2))) for s, m, d in notes]
    parts += [(1.28, t(au.note_frequency(m), 1.8, "sine", volume=0.18, release=1.2)) for m in (60, 64, 67)]
    parts += [(0.42, au.tone(150, 0.14, "sine", 45, volume=0.6)), (1.28, au.tone(150, 0.14, "sine", 45, volume=0.6))]
    return loudness.level(au.mix(3.4, parts), "music")


def build_track(dest, name):
    samples = jingle() if name == "BgmDefault" else render_loop(TRACKS[name])
    au.write_mp3(dest, samples)
    # The encoder's low-pass takes a little of the loudness: measure the file and lift it once.
    error = loudness.TARGETS["music"] - loudness.measure(dest)["loudness"]
    if abs(error) > 0.2:
        gain = 10 ** (error / 20)
        if max(abs(v) for v in samples) * gain <= 10 ** (loudness.CEILING_DB / 20):
            au.write_mp3(dest, [v * gain for v in samples])


def register(registry):
    registry.add("data/bgm/BgmDefault.mp3", build_track, "BgmDefault", cost=5)
    for name in TRACKS:
        registry.add(f"data/bgm/{name}.mp3", build_track, name, cost=40)
