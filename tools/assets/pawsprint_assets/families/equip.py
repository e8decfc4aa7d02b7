"""The title's equipment and difficulty panels, and the icons and labels they show: music disks,
sound-pack icons, skill labels (picUIShop, used by the shop too) and pack names (picUIMain)."""

from .. import layout
from . import common
from .. import names
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import layout_widgets
from ..ui_kit import ATLASES, ButtonSpec, Picture, PlateSpec, TextSpec, labels, text_labels

MAIN = "data/pic/picUIMain/"
SHOP = "data/pic/picUIShop/"
BOARD = PlateSpec(f"{MAIN}PanelBoard.png", 1700, 1080, band=(pal.ORANGE, 130), radius=60)
CHARA_STAGE = Picture(f"{MAIN}CharaStage.png", 520, 560)

DISKS = {"BgmPink": pal.PINK, "BgmGreen": pal.GREEN, "BgmOrange": pal.ORANGE, "BgmBlue": pal.BLUE,
         "BgmGray": pal.GREY, "BgmPurple": pal.PURPLE}
SPEAKERS = {"SeGreen": pal.GREEN, "SeBlue": pal.BLUE, "SePink": pal.PINK}
DISK_SIZE, SPEAKER_SIZE = (360, 360), (300, 300)
EXP_BGM = [TextSpec(MAIN, f"expBgm0{i + 1}", 420, 90, text_labels(name), size=52, fill=pal.WHITE,
                    outline=pal.OUTLINE) for i, name in enumerate(names.TRACKS)]
EXP_SOUND = dict(zip(("expSoundNormal", "expSound8bit", "expSoundYawaraka"), names.SOUND_PACKS))
EXP_SOUND_SPECS = [TextSpec(MAIN, name, 420, 90, text_labels(ja, en), size=54, fill=pal.WHITE,
                            outline=pal.OUTLINE) for name, (ja, en) in EXP_SOUND.items()]
SKILL_LABELS = {
    # name: (Japanese, English, fill, second fill)
    "labelUp": ("アップ", "UP", pal.GREEN, None),
    "labelUpBig": ("大アップ", "BIG UP", pal.BLUE, None),
    "labelUpSuper": ("超アップ", "SUPER UP", pal.RED, None),
    "labelUpYellow": ("大アップ", "BIG UP", pal.YELLOW, None),
    "labelUpYellowPink": ("超アップ", "SUPER UP", pal.YELLOW, pal.PINK),
    "labelUpYellowBig": ("最大アップ", "MAX UP", pal.YELLOW, pal.ORANGE),
}
LABEL_SIZE = (320, 64)
NAME_SIZE = (380, 76)
CAT_NAMES = [TextSpec(MAIN, f"nameCat{i + 1:02d}", *NAME_SIZE, text_labels(*pair), size=44,
                      plate=(pal.WHITE, 38)) for i, pair in enumerate(names.CATS.values())]
RIDE_NAMES = [TextSpec(MAIN, f"nameRide{i + 1:02d}", *NAME_SIZE, text_labels(*pair), size=44,
                       plate=(pal.WHITE, 38)) for i, pair in enumerate(names.RIDES.values())]


def disk_svg(colour):
    w, h = DISK_SIZE
    doc = svg.Svg(w, h)
    doc.add(svg.circle(w / 2, h / 2, w / 2 - 8, "#2e2a36", width=8))
    for r in (150, 125, 100):
        doc.add(svg.circle(w / 2, h / 2, r, "none", stroke="#4a4556", width=4))
    doc.add(svg.circle(w / 2, h / 2, 72, colour, width=6))
    doc.add(svg.path(f"M {w / 2 - 10} {h / 2 + 26} V {h / 2 - 34} L {w / 2 + 28} {h / 2 - 42} V {h / 2 + 16}", "none",
                     stroke=pal.WHITE, width=9))
    doc.add(svg.circle(w / 2 - 20, h / 2 + 26, 12, pal.WHITE, stroke=None))
    doc.add(svg.circle(w / 2 + 18, h / 2 + 16, 12, pal.WHITE, stroke=None))
    doc.add(svg.path(f"M 70 110 A 130 130 0 0 1 140 50", "none", stroke=pal.WHITE, width=10, opacity=0.4))
    return doc


def speaker_svg(colour):
    w, h = SPEAKER_SIZE
    doc = svg.Svg(w, h)
    doc.add(svg.rect(10, 10, w - 20, h - 20, colour, rx=60, width=8))
    doc.add(svg.polygon([(70, 120), (110, 120), (160, 75), (160, 225), (110, 180), (70, 180)], pal.WHITE, width=6))
    for r in (40, 75):
        doc.add(svg.path(f"M {170 + r * 0.5} {150 - r} A {r} {r} 0 0 1 {170 + r * 0.5} {150 + r}", "none",
                         stroke=pal.WHITE, width=12))
    return doc


def label_svg(text, lang, fill, second):
    w, h = LABEL_SIZE
    doc = svg.Svg(w, h)
    if second:
        doc.define(f'<linearGradient id="l"><stop offset="0" stop-color="{fill}"/><stop offset="1" stop-color="{second}"/></linearGradient>')
        fill = "url(#l)"
    doc.add(svg.rect(3, 3, w - 6, h - 6, fill, rx=(h - 6) / 2, width=5))
    doc.add(svg.polygon([(30, 46), (48, 16), (66, 46)], pal.WHITE, width=4))
    doc.add(svg.text(w / 2 + 28, h / 2 + 15, text, 40, lang, fill=pal.WHITE, outline=pal.OUTLINE,
                     outline_width=6, max_width=w - 110))
    return doc


def build_disk(dest, colour):
    render_png(disk_svg(colour), dest)


def build_speaker(dest, colour):
    render_png(speaker_svg(colour), dest)


def build_label(dest, text, lang, fill, second):
    render_png(label_svg(text, lang, fill, second), dest)


def build_chara_stage(dest):
    w, h = CHARA_STAGE.size
    doc = svg.Svg(w, h)
    doc.add(svg.circle(w / 2, h / 2 - 10, 240, "#d8f1ff", width=6))
    doc.add(svg.ellipse(w / 2, h - 150, 170, 30, pal.OUTLINE, stroke=None, opacity=0.15))
    render_png(doc, dest)


def skill_label(name, lang):
    return Picture(f"{SHOP}{'' if lang == 'ja' else 'en/'}{name}.png", *LABEL_SIZE)


ARROW_LEFT = ButtonSpec(MAIN, "btnArrowLeft", 110, 130, "aqua", icon="left")
ARROW_RIGHT = ButtonSpec(MAIN, "btnArrowRight", 110, 130, "aqua", icon="right")
BACK = ButtonSpec(MAIN, "btnBack", 150, 130, "grey", icon="back")
NEXT = ButtonSpec(MAIN, "btnNext", 420, 160, "orange", labels("つぎへ", "NEXT"), icon="right")
DIFFICULTY = {
    "btnEasy": ButtonSpec(MAIN, "btnEasy", 440, 200, "green", labels(*names.DIFFICULTIES[0])),
    "btnNormal": ButtonSpec(MAIN, "btnNormal", 440, 200, "orange", labels(*names.DIFFICULTIES[1])),
    "btnHard": ButtonSpec(MAIN, "btnHard", 440, 200, "red", labels(*names.DIFFICULTIES[2])),
}
TUTORIAL = ButtonSpec(MAIN, "btnTutorial", 460, 140, "blue", labels("チュートリアル", "TUTORIAL"), label_size=46)
SECRET = ButtonSpec(MAIN, "btnSecret", 100, 100, "yellow", icon="star")

TEXTS = {
    "titleEquip": TextSpec(MAIN, "titleEquip", 800, 100, text_labels("そうび", "EQUIPMENT"), size=70, fill=pal.WHITE, outline=pal.OUTLINE),
    "titleDifficult": TextSpec(MAIN, "titleDifficult", 800, 100, text_labels("むずかしさ", "DIFFICULTY"), size=70, fill=pal.WHITE, outline=pal.OUTLINE),
    "textCat": TextSpec(MAIN, "textCat", 300, 70, text_labels("ねこ", "CAT"), size=50),
    "textRide": TextSpec(MAIN, "textRide", 300, 70, text_labels("のりもの", "RIDE"), size=50),
    "textPower": TextSpec(MAIN, "textPower", 360, 60, text_labels("のうりょく", "POWERS"), size=44),
    "textPower1": TextSpec(MAIN, "textPower1", 300, 56, text_labels("ジャンプ", "JUMPS"), size=40, align="start"),
    "textPower2": TextSpec(MAIN, "textPower2", 300, 56, text_labels("アクション", "ACTION"), size=40, align="start"),
    "textPower3": TextSpec(MAIN, "textPower3", 300, 56, text_labels("さかな", "FISH"), size=40, align="start"),
    "textPower4": TextSpec(MAIN, "textPower4", 300, 56, text_labels("ライフ", "LIVES"), size=40, align="start"),
    # In the labels' column when a cat (and ride) adds no power at all: the white cat on foot.
    "textPowerNone": TextSpec(MAIN, "textPowerNone", 300, 56, text_labels("とくになし", "NONE"), size=40,
                              fill=pal.PURPLE, align="start"),
    "textBest": TextSpec(MAIN, "textBest", 300, 60, text_labels("ベスト", "BEST"), size=44),
    "textSecretBest": TextSpec(MAIN, "textSecretBest", 420, 60, text_labels("シークレット ベスト", "SECRET BEST"), size=44, fill=pal.PURPLE),
    "textMeter": TextSpec(MAIN, "textMeter", 60, 60, text_labels("m"), size=48),
}


def _board(title):
    return [layout.image("imgBoard", BOARD.picture, (0, 90), anchor=(0, 0)),
            layout.image("imgTitle", title, (850, 1105))]


def build_equip_layout(dest, lang):
    t = {k: v.picture(lang) for k, v in TEXTS.items()}
    power_rows = []
    for i in range(4):
        y = 240 - 62 * i
        power_rows.append(layout.image(f"textPower{i + 1}", t[f"textPower{i + 1}"], (20, y), anchor=(0, 0)))
        power_rows.append(layout.image(f"imgUpDown0{i + 1}", skill_label("labelUp", lang), (360, y - 4), anchor=(0, 0)))
    power_rows.append(layout.image("imgPowerNone", t["textPowerNone"], (360, 240 - 62 * 3 // 2), anchor=(0, 0),
                                   visible=False))
    panel = layout.panel("layerEquipBg", position=(174, 100), size=(1700, 1180), children=[
        *_board(t["titleEquip"]),
        layout.button("btnBack", BACK.pictures(), (110, 1105)),
        layout.button("btnGameModeOn", NEXT.pictures(lang), (1420, 185)),
        layout.image("textCat", t["textCat"], (390, 1010)),
        layout.button("btnCharaLeft", ARROW_LEFT.pictures(), (80, 700), tag=7),
        layout.button("btnCharaRight", ARROW_RIGHT.pictures(), (700, 700), tag=6),
        layout.panel("layerChara", position=(130, 420), size=CHARA_STAGE.size, children=[
            layout.image("imgCharaStage", CHARA_STAGE, (0, 0), anchor=(0, 0))]),
        # The names of the pair on show: the cat's on the foot of the stage, the ride's between
        # its arrows (the game puts the chosen ones in their place).
        layout.image("imgCharaName", CAT_NAMES[0].picture(lang), (390, 510)),
        layout.image("textRide", t["textRide"], (390, 375)),
        layout.image("imgRideName", RIDE_NAMES[0].picture(lang), (390, 290)),
        layout.button("btnRideLeft", ARROW_LEFT.pictures(), (80, 300), tag=9),
        layout.button("btnRideRight", ARROW_RIGHT.pictures(), (700, 300), tag=8),
        layout.image("textPower", t["textPower"], (1260, 1010)),
        layout.panel("layerPower", position=(880, 640), size=(760, 320), children=power_rows),
        layout.button("btnBgmLeft", ARROW_LEFT.pictures(), (880, 580), tag=11),
        layout.panel("layerBgm", position=(950, 480), size=(620, 200), children=[
            layout.image("imgBgmDisk", Picture(f"{SHOP}BgmPink.png", *DISK_SIZE), (110, 100), scale=(0.565, 0.565)),
            layout.image("imgExpBgm", EXP_BGM[0].picture(), (410, 100))]),
        layout.button("btnBgmRight", ARROW_RIGHT.pictures(), (1640, 580), tag=10),
        layout.button("btnSoundLeft", ARROW_LEFT.pictures(), (880, 390), tag=13),
        layout.panel("layerSound", position=(950, 290), size=(620, 200), children=[
            layout.image("imgSound", Picture(f"{SHOP}SeGreen.png", *SPEAKER_SIZE), (110, 100), scale=(0.65, 0.65)),
            layout.image("imgExpSound", EXP_SOUND_SPECS[0].picture(lang), (410, 100))]),
        layout.button("btnSoundRight", ARROW_RIGHT.pictures(), (1640, 390), tag=12),
    ])
    # The panel covers the menu: its root takes the touches that miss the panel's buttons.
    root = layout.panel("layerEquip", size=(2048, 1536), touch=True, children=[panel])
    layout.write(dest, root, layout_widgets("UIMainEquip"))


def _scores(name, suffix, visible, label):
    children = [layout.image(f"imgBestLabel{suffix}", label, (850, 560))]
    for key, x in (("Easy", 330), ("Normal", 850), ("Hard", 1370)):
        children.append(layout.digit_label(f"dlabMeter{key}{suffix}", ATLASES["NumberMedium"], (x + 20, 480),
                                           anchor=(1, 0.5), text="0", widest=common.WIDEST_RUN))
        children.append(layout.image(f"imgMeter{key}{suffix}", TEXTS["textMeter"].picture(), (x + 60, 478)))
    return layout.panel(name, size=(1700, 1180), visible=visible, children=children)


def build_difficulty_layout(dest, lang):
    t = {k: v.picture(lang) for k, v in TEXTS.items()}
    panel = layout.panel("layerDifficultBg", position=(174, 100), size=(1700, 1180), children=[
        *_board(t["titleDifficult"]),
        layout.button("btnBack", BACK.pictures(), (110, 1105)),
        *[layout.button(name, piece.pictures(lang), (x, 760), tag=tag)
          for (name, piece), x, tag in zip(DIFFICULTY.items(), (330, 850, 1370), (1, 2, 3))],
        _scores("layerHighScore", "", None, t["textBest"]),
        _scores("layerHighScoreSecret", "Secret", False, t["textSecretBest"]),
        layout.button("btnTutorial", TUTORIAL.pictures(lang), (850, 290), tag=8),
        layout.button("btnSecret", SECRET.pictures(), (1590, 190)),
    ])
    root = layout.panel("layerDifficult", size=(2048, 1536), touch=True, children=[panel])
    layout.write(dest, root, layout_widgets("UIMainGameDifficult"))


def register(registry):
    BOARD.register(registry)
    registry.add(CHARA_STAGE.path, build_chara_stage)
    for name, colour in DISKS.items():
        registry.add(f"{SHOP}{name}.png", build_disk, colour)
    for name, colour in SPEAKERS.items():
        registry.add(f"{SHOP}{name}.png", build_speaker, colour)
    for name, (ja, en, fill, second) in SKILL_LABELS.items():
        registry.add(skill_label(name, "ja").path, build_label, ja, "ja", fill, second)
        registry.add(skill_label(name, "en").path, build_label, en, "en", fill, second)
    for piece in (*EXP_BGM, *EXP_SOUND_SPECS, *CAT_NAMES, *RIDE_NAMES, *TEXTS.values(), ARROW_LEFT, ARROW_RIGHT, BACK, NEXT,
                 *DIFFICULTY.values(), TUTORIAL, SECRET):
        piece.register(registry)
    for lang, suffix in (("ja", ""), ("en", "_en")):
        registry.add(f"data/pic/UIMainEquip{suffix}.json", build_equip_layout, lang)
        registry.add(f"data/pic/UIMainGameDifficult{suffix}.json", build_difficulty_layout, lang)
