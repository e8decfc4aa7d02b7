"""Sound effects. The run's nine effects come in three packs that sound different at once:
01 clean (sine and triangle), 02 8-bit (square waves in stairs, crunchy noise), 03 soft (slow
attacks, low-passed, lower). All are levelled to the one loudness of effects."""

from .. import audio as au
from .. import loudness
from ..required import load as load_required


def clean(name):
    if name == "SeJump":
        return au.tone(420, 0.2, "sine", 950, attack=0.003, release=0.08)
    if name == "SeSliding":
        return au.envelope(au.noise(0.32, 0.6, smooth=0.6), [(0, 1), (0.32, 0.1)])
    if name == "SeAttack":
        # Loops while the attack lasts: steady level, a whole number of wobbles.
        return au.tone(220, 0.5, "saw", vibrato=0.06, vibrato_rate=8, attack=0.001, release=0.001, volume=0.4)
    if name == "SeDeffense":
        return au.mix(0.5, [(0, au.tone(660, 0.5, "sine", release=0.4, volume=0.4)),
                            (0.04, au.tone(990, 0.45, "sine", release=0.35, volume=0.3))])
    if name == "SeEnemy":
        return au.mix(0.3, [(0, au.noise(0.06, 0.7)), (0, au.tone(700, 0.28, "triangle", 180, volume=0.6))])
    if name == "SeBlock":
        return au.mix(0.35, [(0, au.noise(0.2, 0.8, smooth=0.3, release=0.15)), (0, au.tone(140, 0.3, "sine", 70))])
    if name == "SeChakuchi":
        return au.mix(0.12, [(0, au.tone(160, 0.1, "sine", 60, volume=0.8)), (0, au.noise(0.03, 0.3))])
    if name == "SeDamage":
        return au.tone(520, 0.5, "saw", 140, vibrato=0.08, vibrato_rate=14, volume=0.45, release=0.1)
    if name == "SeFish":
        return au.mix(0.3, [(0, au.tone(988, 0.08, "sine", volume=0.5)), (0.07, au.tone(1319, 0.22, "sine", release=0.18, volume=0.5))])
    raise KeyError(name)


def chip(name):
    sq = lambda *a, **k: au.tone(*a, kind="square", **k)  # noqa: E731
    crunch = lambda s, v=0.6: au.noise(s, v, hold=6, release=0.02)  # noqa: E731
    if name == "SeJump":
        return sq(300, 0.18, freq_end=1200, steps=8, duty=0.25, volume=0.35, release=0.01)
    if name == "SeSliding":
        return au.envelope(crunch(0.3), [(0, 1), (0.3, 0.2)])
    if name == "SeAttack":
        return au.mix(0.48, [(i * 0.06, sq(330 if i % 2 else 440, 0.06, volume=0.3, attack=0.001, release=0.001))
                             for i in range(8)])
    if name == "SeDeffense":
        return au.mix(0.4, [(i * 0.05, sq(f, 0.06, duty=0.125, volume=0.3, release=0.01))
                            for i, f in enumerate((523, 659, 784, 1047, 784, 1047, 1319))])
    if name == "SeEnemy":
        return au.mix(0.3, [(0, crunch(0.08, 0.7)), (0.02, sq(880, 0.26, freq_end=110, steps=10, volume=0.35))])
    if name == "SeBlock":
        return au.mix(0.3, [(0, crunch(0.25, 0.8)), (0, sq(110, 0.2, volume=0.3))])
    if name == "SeChakuchi":
        return au.mix(0.1, [(0, crunch(0.05, 0.6)), (0, sq(90, 0.08, volume=0.3))])
    if name == "SeDamage":
        return au.mix(0.5, [(i * 0.07, sq(f, 0.07, volume=0.35, release=0.005))
                            for i, f in enumerate((660, 440, 330, 262, 196, 147, 110))])
    if name == "SeFish":
        return au.mix(0.32, [(0, sq(988, 0.07, duty=0.25, volume=0.3, release=0.005)),
                             (0.07, sq(1319, 0.24, duty=0.25, volume=0.3, release=0.15))])
    raise KeyError(name)


def soft(name):
    s = lambda *a, **k: au.tone(*a, **{"attack": 0.03, "release": 0.12, "volume": 0.45, **k})  # noqa: E731
    if name == "SeJump":
        return s(300, 0.26, "sine", 560)
    if name == "SeSliding":
        return au.envelope(au.noise(0.4, 0.35, smooth=0.93, attack=0.05), [(0, 0.3), (0.1, 1), (0.4, 0)])
    if name == "SeAttack":
        return s(175, 0.5, "sine", vibrato=0.03, vibrato_rate=4, attack=0.001, release=0.001, volume=0.35)
    if name == "SeDeffense":
        return au.mix(0.7, [(0, s(440, 0.7, "sine", release=0.5)), (0, s(554, 0.7, "sine", release=0.5, volume=0.3)),
                            (0, s(659, 0.7, "triangle", release=0.5, volume=0.2))])
    if name == "SeEnemy":
        return au.mix(0.35, [(0, au.noise(0.1, 0.3, smooth=0.9)), (0, s(400, 0.32, "sine", 160))])
    if name == "SeBlock":
        return au.mix(0.4, [(0, au.noise(0.3, 0.4, smooth=0.9, release=0.2)), (0, s(110, 0.35, "sine", 80))])
    if name == "SeChakuchi":
        return s(120, 0.14, "sine", 70, attack=0.01, release=0.08)
    if name == "SeDamage":
        return s(360, 0.6, "triangle", 120, vibrato=0.04, vibrato_rate=6)
    if name == "SeFish":
        return au.mix(0.5, [(0, s(659, 0.25, "sine", release=0.2)), (0.1, s(880, 0.38, "sine", release=0.3))])
    raise KeyError(name)


PACKS = {"01": clean, "02": chip, "03": soft}


def other(name):
    t = au.tone
    if name == "SePeya":
        return au.mix(0.3, [(0, t(500, 0.12, "triangle", 900)), (0.1, t(900, 0.18, "sine", 1400, release=0.12))])
    if name == "SePeyaFalse":
        return au.mix(0.4, [(0, t(700, 0.15, "triangle", 500)), (0.14, t(420, 0.25, "triangle", 260, release=0.15))])
    if name == "SeKettei":
        return au.mix(0.18, [(0, t(880, 0.06, "triangle", volume=0.5)), (0.05, t(1320, 0.12, "sine", release=0.08, volume=0.5))])
    if name == "SeRunStart":
        return au.mix(0.9, [(0, t(1200, 0.25, "sine", 2000, vibrato=0.05, vibrato_rate=20, volume=0.4))] +
                      [(0.3 + i * 0.1, t(f, 0.14, "square", duty=0.3, volume=0.25)) for i, f in enumerate((523, 659, 784, 1047))])
    if name == "SeEnemyRun":
        return au.mix(1.6, [(i * 0.09, au.noise(0.05, 0.5 - (i % 2) * 0.2, seed=i, smooth=0.5)) for i in range(17)])
    if name == "SeSpeedUp":
        return au.mix(0.8, [(i * 0.08, t(f, 0.1, "square", duty=0.25, volume=0.3)) for i, f in
                            enumerate((392, 494, 587, 784, 988, 1175, 1568))] + [(0.56, t(1568, 0.24, "sine", release=0.2, volume=0.4))])
    if name == "SeResult":
        return au.mix(1.3, [(0, t(523, 0.15, "triangle")), (0.15, t(659, 0.15, "triangle")), (0.3, t(784, 0.15, "triangle")),
                            (0.45, t(1047, 0.7, "triangle", release=0.5)), (0.45, t(659, 0.7, "sine", release=0.5, volume=0.3))])
    if name == "SeScore":
        return t(1568, 0.4, "sine", release=0.35, volume=0.5)
    if name == "SeBook":
        return au.envelope(au.noise(0.35, 0.5, smooth=0.5), [(0, 0.2), (0.12, 1), (0.35, 0)])
    if name == "SeKansei":
        return au.mix(1.2, [(0, au.envelope(au.noise(1.2, 0.4, smooth=0.7), [(0, 0), (0.2, 1), (1.2, 0)]))] +
                      [(0.1, t(f, 1.0, "triangle", release=0.6, volume=0.2)) for f in (523, 659, 784)])
    if name == "SePoint":
        return t(1200, 0.1, "square", 1600, duty=0.25, volume=0.3)
    if name == "SeTrumpet":
        return au.mix(1.4, [(s, au.lowpass(t(f, d, "saw", vibrato=0.01, attack=0.02, release=0.06, volume=0.45), 0.5))
                            for s, f, d in ((0, 523, 0.16), (0.18, 523, 0.16), (0.36, 523, 0.16), (0.54, 698, 0.8))])
    if name == "SePoka":
        return au.mix(0.25, [(0, t(600, 0.2, "sine", 180, volume=0.6)), (0, au.noise(0.02, 0.4))])
    raise KeyError(name)


def build_pack_sound(dest, name, pack):
    # Every pack at the one loudness of effects: a pack changes the colour of the sound, not its level.
    au.write_wav(dest, loudness.level(PACKS[pack](name), "effect"))


def build_sound(dest, name):
    au.write_wav(dest, loudness.level(other(name), "effect"))


def register(registry):
    data = load_required()
    for name in data["sounds"]:
        registry.add(f"data/sound/{name}.wav", build_sound, name, cost=2)
    for name in data["packSounds"]:
        for pack in PACKS:
            registry.add(f"data/sound/Game/{name}{pack}.wav", build_pack_sound, name, pack, cost=2)
