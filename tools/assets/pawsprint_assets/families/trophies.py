"""Trophies: the name plates and explanations in both languages, the locked plate, the
trophy list layout (rows in a tall scroll view) and the award popup."""

from .. import catalogue
from .. import layout
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import layout_widgets, load as load_required
from ..ui_kit import ATLASES, ButtonSpec, Picture, PlateSpec, TextSpec, star_points, text_labels
from . import common

FOLDER = "data/pic/picUITrophy/"
MINI_SIZE = (1000, 96)
EXPLAIN_SIZE = (1150, 80)
ROW = PlateSpec(f"{FOLDER}TrophyRow.png", 1700, 290, fill=pal.PAPER, radius=40)
HEADER = PlateSpec(f"{FOLDER}TrophyHeader.png", 1720, 240, fill=pal.CREAM, radius=40)
GET_PLATE = PlateSpec(f"{FOLDER}TrophyGetPlate.png", 1300, 140, fill=pal.CREAM, radius=50)
CUP_ON = Picture(f"{FOLDER}TrophyOn.png", 200, 200)
CUP_OFF = Picture(f"{FOLDER}TrophyOff.png", 200, 200)
BACK = ButtonSpec(FOLDER, "btnBack", 170, 150, "grey", icon="back")

MEDALS = {"bronze": "#d08a4a", "silver": "#b8c2d0", "gold": pal.YELLOW, "platinum": "#9fe6f0",
          "single": pal.PINK}
# Lifetime distances of the four total-distance trophies, which open the story's chapters.
TOTAL_DISTANCES = [row["threshold"] for row in catalogue.load()["trophy"]
                   if row["condition"] == "TotalScore"]


def plates():
    """[(ja name, en name, ja explanation, en explanation, medal colour)] in trophy id order, from
    the catalogue's rows (catalogue/catalogue.toml)."""
    data = catalogue.load()
    return [(catalogue.text(row["name"], "ja", data), catalogue.text(row["name"], "en", data),
             catalogue.text(row["text"], "ja", data), catalogue.text(row["text"], "en", data),
             MEDALS[row["medal"]]) for row in data["trophy"]]


def mini_path(number, lang):
    return f"{FOLDER}{'' if lang == 'ja' else 'en/'}expTrophyMini{number}.png"


def explain_path(number, lang):
    return f"{FOLDER}{'' if lang == 'ja' else 'en/'}expTrophy{number}.png"


def build_mini(dest, text, lang, medal):
    w, h = MINI_SIZE
    doc = svg.Svg(w, h)
    doc.add(svg.path(f"M 40 6 H {w - 40} L {w - 6} {h / 2} L {w - 40} {h - 6} H 40 L 6 {h / 2} Z",
                     pal.NAVY if medal else DARK, width=5))
    if medal:
        doc.add(svg.circle(62, h / 2, 28, medal, width=4))
        doc.add(svg.polygon(star_points(62, h / 2, 16, 7, 5), pal.WHITE, stroke=None))
    doc.add(svg.text(w / 2 + 30, h / 2 + 18, text, 52, lang, fill=pal.WHITE, outline=pal.OUTLINE,
                     outline_width=6, max_width=w - 190))
    render_png(doc, dest)


DARK = "#6b6f84"


def build_explain(dest, text, lang):
    w, h = EXPLAIN_SIZE
    doc = svg.Svg(w, h)
    doc.add(svg.text(10, h / 2 + 17, text, 48, lang, fill=pal.INK, outline=None, anchor="start", max_width=w - 20))
    render_png(doc, dest)


def build_cup(dest, earned):
    w, h = CUP_ON.size
    doc = svg.Svg(w, h)
    fill = pal.YELLOW if earned else "#c9ccd8"
    doc.add(svg.circle(w / 2, h / 2, 92, "#fff3c4" if earned else "#e8e9ef", width=5))
    doc.add(svg.path("M 60 50 H 140 V 90 A 40 40 0 0 1 60 90 Z", fill, width=6))
    doc.add(svg.path("M 60 60 H 40 V 78 A 22 22 0 0 0 64 100", "none", width=7))
    doc.add(svg.path("M 140 60 H 160 V 78 A 22 22 0 0 1 136 100", "none", width=7))
    doc.add(svg.rect(90, 128, 20, 20, fill, width=5))
    doc.add(svg.rect(66, 146, 68, 20, fill, rx=5, width=5))
    if earned:
        doc.add(svg.polygon(star_points(100, 82, 20, 9, 5), pal.WHITE, stroke=None))
    else:
        doc.add(svg.rect(80, 82, 40, 32, DARK, rx=6, width=4))
        doc.add(svg.path("M 88 82 V 72 A 12 12 0 0 1 112 72 V 82", "none", width=6))
    render_png(doc, dest)


STAT_LABELS = [("dlabPlay", "プレイ回数", "RUNS"), ("dlabFish", "さかな合計", "FISH"), ("dlabMeter", "合計きょり", "DISTANCE"),
               ("dlabMeterMax", "ベスト", "BEST"), ("dlabJump", "ジャンプ", "JUMPS"), ("dlabSliding", "スライディング", "SLIDES"),
               ("dlabAttack", "アタック", "ATTACKS"), ("dlabDeffense", "バリア", "SHIELDS")]
STAT_TEXTS = {name: TextSpec(FOLDER, f"stat_{name}", 300, 50, text_labels(ja, en), size=38) for name, ja, en in STAT_LABELS}
TITLE = TextSpec(FOLDER, "titleTrophy", 500, 80, text_labels("トロフィー", "TROPHIES"), size=62, fill=pal.ORANGE, outline=pal.OUTLINE)
ROW_STEP, FIRST_ROW_Y, ROW_SCALE = 240, 12410, 0.8
ROW_MARGIN = 30
# The game places the rows from y 12410 (row 0) down to 1370 (row 46) in their parent; that
# parent sits lower in the scrolled container so that no empty stretch follows the last row.
ROWS_OFFSET_Y = ROW_MARGIN - (FIRST_ROW_Y - ROW_STEP * (load_required()["trophyCount"] - 1))
INNER_HEIGHT = ROWS_OFFSET_Y + FIRST_ROW_Y + int(ROW.height * ROW_SCALE) + ROW_MARGIN


def _stat_position(i):
    return 430 + (i % 4) * 390, 1010 - (i // 4) * 90


def build_list(dest):
    """The list: header with statistics, then a scroll view of 47 rows (the statistics' dlabFish
    comes first in a depth-first search)."""
    ink = ATLASES["NumberInk"]
    # Each number under its label, clear of it even at nine digits.
    stats = [layout.digit_label(name, ink, (x + 330, y - 16), anchor=(1, 0.5), text="0", widest=common.WIDEST_COUNT)
             for i, (name, _, _) in enumerate(STAT_LABELS) for x, y in [_stat_position(i)]]
    language_panels = []
    for panel_name, lang in (("layerJp", "ja"), ("layerEn", "en")):
        texts = [layout.image(f"imgStat_{name}", STAT_TEXTS[name].picture(lang), (x + 10, y + 30), anchor=(0, 0.5))
                 for i, (name, _, _) in enumerate(STAT_LABELS) for x, y in [_stat_position(i)]]
        texts.append(layout.image("imgTrophyTitle", TITLE.picture(lang), (1024, 1170)))
        language_panels.append(layout.panel(panel_name, size=(2048, 1536), children=texts))
    rows = []
    for i in range(load_required()["trophyCount"]):
        rows.append(layout.panel(f"layerTrophy_{i}", position=(344, FIRST_ROW_Y - ROW_STEP * i),
                                 size=ROW.picture.size, children=[
            layout.image("imgRow", ROW.picture, (0, 0), anchor=(0, 0)),
            layout.image("imgTrophyOn", CUP_ON, (150, 145)),
            layout.image("imgTrophyOff", CUP_OFF, (150, 145)),
            layout.image("imgTitle", Picture(mini_path("Unlock", "ja"), *MINI_SIZE), (280, 205), anchor=(0, 0.5)),
            layout.image("imgExplain", Picture(explain_path(f"{i + 1:02d}", "ja"), *EXPLAIN_SIZE), (300, 85), anchor=(0, 0.5)),
            layout.image("imgRowFish", common.FISH_ICON, (1590, 85)),
            layout.digit_label("dlabFish", ATLASES["NumberMedium"], (1530, 85), anchor=(1, 0.5), text="0",
                               widest=common.WIDEST_BONUS),
        ]))
        rows[-1]["scale"] = [ROW_SCALE, ROW_SCALE]
    root = layout.panel("layerTrophyList", size=(2048, 1536), touch=True, background=(30, 24, 56, 215), children=[
        layout.image("imgHeader", HEADER.picture, (1094, 980)),
        *language_panels, *stats,
        layout.button("btnBack", BACK.pictures(), (130, 980)),
        layout.scroll_view("scrollTrophy", (0, 196), (2048, 650), (2048, INNER_HEIGHT), children=[
            layout.panel("layerTrophyRows", position=(0, ROWS_OFFSET_Y), size=(2048, FIRST_ROW_Y + ROW.height),
                         children=rows)]),
    ])
    layout.write(dest, root, layout_widgets("UITrophy"))


def build_award(dest):
    plate = layout.panel("layerTrophyGet", position=(0, 5), size=GET_PLATE.picture.size, children=[
        layout.image("imgTrophyGetPlate", GET_PLATE.picture, (0, 0), anchor=(0, 0)),
        layout.image("imgTrophyCup", CUP_ON, (80, 70), scale=(0.6, 0.6)),
        layout.image("imgExpTrophy", Picture(mini_path("01", "ja"), *MINI_SIZE), (160, 70), anchor=(0, 0.5), scale=(0.78, 0.78)),
        layout.image("imgGetFish", common.FISH_ICON, (1010, 70)),
        layout.digit_label("dlabFish", ATLASES["NumberMedium"], (1260, 70), anchor=(1, 0.5), text="0",
                           widest=common.WIDEST_BONUS),
    ])
    # The root's width is how far the popup slides in, its height the step between stacked popups;
    # a screen's award band (as big as the root) shows the plate whole.
    root = layout.panel("layoutTrophyGet", size=(1300, 150), children=[plate])
    layout.write(dest, root, layout_widgets("UITrophyGet"))


def register(registry):
    for number, (ja, en, ja_text, en_text, medal) in enumerate(plates(), start=1):
        nn = f"{number:02d}"
        registry.add(mini_path(nn, "ja"), build_mini, ja, "ja", medal)
        registry.add(mini_path(nn, "en"), build_mini, en, "en", medal)
        registry.add(explain_path(nn, "ja"), build_explain, ja_text, "ja")
        registry.add(explain_path(nn, "en"), build_explain, en_text, "en")
    registry.add(mini_path("Unlock", "ja"), build_mini, "？？？", "ja", None)
    registry.add(mini_path("Unlock", "en"), build_mini, "???", "en", None)
    registry.add(CUP_ON.path, build_cup, True)
    registry.add(CUP_OFF.path, build_cup, False)
    for piece in (ROW, HEADER, GET_PLATE, BACK, TITLE, *STAT_TEXTS.values()):
        piece.register(registry)
    registry.add("data/pic/UITrophy.json", build_list)
    registry.add("data/pic/UITrophyGet.json", build_award)
