"""The result screen (normal and secret runs, both languages): counters, stamps, difficulty tags,
the cat and its speech bubble that slide in, and the buttons. Coordinates are those of the run's
game layer (2048 x 1152); the top strip 952-1152 stays free for the status display."""

from .. import art
from .. import layout
from .. import names
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import layout_widgets
from ..ui_kit import ATLASES, ButtonSpec, Picture, PlateSpec, TextSpec, labels, language_folder, text_labels
from . import common

FOLDER = "data/pic/picUIResult/"
BOARD = PlateSpec(f"{FOLDER}ResultBoard.png", 1340, 900, band=(pal.ORANGE, 130), radius=60)
BOARD_SECRET = PlateSpec(f"{FOLDER}ResultBoardSecret.png", 1340, 900, band=(pal.PURPLE, 130), radius=60)
NEKO = Picture(f"{FOLDER}ResultNeko.png", 470, 580)
BUBBLE_SIZE = (440, 230)
STAMP_SIZE = (400, 150)
STAMP_X = 1110  # the stamps' column, right of the units and fish icons
DIGITS_RIGHT = 780  # where the result's numbers end

BUTTONS = {
    "btnRetry": ButtonSpec(FOLDER, "btnRetry", 480, 170, "orange", labels("もういちど", "RETRY"), icon="retry"),
    "btnGameOverBackMain": ButtonSpec(FOLDER, "btnGameOverBackMain", 480, 170, "blue", labels("タイトル", "TITLE"), icon="home"),
    "btnTwitter": ButtonSpec(FOLDER, "btnTwitter", 130, 130, "aqua", icon="twitter"),
    "btnFacebook": ButtonSpec(FOLDER, "btnFacebook", 130, 130, "blue", icon="facebook"),
    "btnRanking": ButtonSpec(FOLDER, "btnRanking", 130, 130, "yellow", icon="ranking"),
    "btnTrophy": ButtonSpec(FOLDER, "btnTrophy", 130, 130, "green", icon="trophy"),
    # An icon alone: the button sits in the narrow column right of the board.
    "btnSkip": ButtonSpec(FOLDER, "btnSkip", 150, 120, "grey", icon="skip"),
}
TEXTS = {
    "title": TextSpec(FOLDER, "titleResult", 700, 110, text_labels("リザルト", "RESULT"), size=76, fill=pal.WHITE, outline=pal.OUTLINE),
    "distance": TextSpec(FOLDER, "textDistance", 360, 70, text_labels("きょり", "DISTANCE"), size=50, align="start"),
    "best": TextSpec(FOLDER, "textBest", 360, 70, text_labels("ベスト", "BEST"), size=50, align="start"),
    "fish": TextSpec(FOLDER, "textFish", 360, 70, text_labels("とったさかな", "FISH CAUGHT"), size=50, align="start"),
    "total": TextSpec(FOLDER, "textTotal", 360, 70, text_labels("もっているさかな", "FISH HELD"), size=46, align="start"),
    "meter": TextSpec(FOLDER, "textMeter", 70, 80, text_labels("m"), size=60, fill=pal.WHITE, outline=pal.OUTLINE),
    "secret": TextSpec(FOLDER, "textSecret", 340, 80, text_labels("シークレット", "SECRET"), size=54, fill=pal.YELLOW, outline=pal.OUTLINE),
}
DIFFICULTY_TAGS = {"imgLabelEasy": (names.DIFFICULTIES[0], pal.GREEN),
                   "imgLabelNormal": (names.DIFFICULTIES[1], pal.ORANGE),
                   "imgLabelHard": (names.DIFFICULTIES[2], pal.RED)}
TAG_SIZE = (300, 90)


def tag(name, lang):
    return Picture(f"{language_folder(FOLDER, lang)}{name[3:]}.png", *TAG_SIZE)


def stamp(kind, lang):
    return Picture(f"{language_folder(FOLDER, lang)}{kind}.png", *STAMP_SIZE)


def bubble(lang):
    return Picture(f"{language_folder(FOLDER, lang)}Fukidashi.png", *BUBBLE_SIZE)


def build_stamp(dest, text, lang, colour):
    w, h = STAMP_SIZE
    doc = svg.Svg(w, h)
    inner = [svg.rect(14, 24, w - 28, h - 48, pal.WHITE, rx=26, stroke=colour, width=10),
             svg.rect(28, 38, w - 56, h - 76, "none", rx=18, stroke=colour, width=4),
             svg.text(w / 2, h / 2 + 17, text, 48, lang, fill=colour, outline=pal.WHITE, outline_width=4, max_width=w - 80)]
    doc.add(svg.group(inner, transform=f"rotate(-8 {w / 2} {h / 2})"))
    render_png(doc, dest)


def build_tag(dest, text, lang, colour):
    doc = svg.Svg(*TAG_SIZE)
    doc.add(svg.rect(4, 4, 292, 82, colour, rx=41, width=5))
    doc.add(svg.text(150, 63, text, 52 if lang == "en" else 48, lang, fill=pal.WHITE, outline=pal.OUTLINE,
                     outline_width=7, max_width=250))
    render_png(doc, dest)


def build_result(dest, lang, secret):
    t = {k: v.picture(lang) for k, v in TEXTS.items()}
    board = BOARD_SECRET if secret else BOARD
    medium, large = ATLASES["NumberMedium"], ATLASES["NumberLarge"]
    rows = []
    for key, y, name, atlas, meters, widest in (("distance", 650, "dlabResultMeter", large, True, common.WIDEST_RUN),
                                                ("best", 540, "dlabResultMaxMeter", medium, True, common.WIDEST_RUN),
                                                ("fish", 430, "dlabResultFish", large, False, common.WIDEST_RUN),
                                                ("total", 320, "dlabCurrentFish", medium, False, common.WIDEST_COUNT)):
        rows.append(layout.image(f"img_{key}", t[key], (80, y), anchor=(0, 0.5)))
        # The numbers end left of the stamps' column, so that a stamp never hides them.
        rows.append(layout.digit_label(name, atlas, (DIGITS_RIGHT, y), anchor=(1, 0.5), text="0", widest=widest))
        if widest == common.WIDEST_COUNT:
            rows[-1]["scale"] = [0.8, 0.8]  # nine digits of fish held stay clear of their label
        if meters:
            rows.append(layout.image(f"imgMeter_{key}", t["meter"], (DIGITS_RIGHT + 50, y - 4)))
        else:
            rows.append(layout.image(f"imgFish_{key}", common.FISH_ICON, (DIGITS_RIGHT + 50, y)))
    tags = [layout.image(name, tag(name, lang), (190, 830)) for name in DIFFICULTY_TAGS]
    board_panel = layout.panel("layerResultBoard", position=(520, 40), size=board.picture.size, children=[
        layout.image("imgResultBoard", board.picture, (0, 0), anchor=(0, 0)),
        layout.image("imgResultTitle", t["title"], (670, 832)),
        *tags, *rows,
        # Each stamp beside its row, clear of the numbers, their units and the rows around.
        layout.image("imgNewRecord", stamp("NewRecord", lang), (STAMP_X, 650), opacity=0),
        layout.image("imgFishBonus", stamp("FishBonus", lang), (STAMP_X, 430), opacity=0),
        layout.button("btnRetry", BUTTONS["btnRetry"].pictures(lang), (330, 160)),
        layout.button("btnGameOverBackMain", BUTTONS["btnGameOverBackMain"].pictures(lang), (840, 160)),
    ])
    if secret:
        board_panel["children"].append(layout.image("imgSecret", t["secret"], (1130, 832)))
    icons = [layout.button(name, BUTTONS[name].pictures(), (1960, 860 - 150 * i))
             for i, name in enumerate(("btnTwitter", "btnFacebook", "btnRanking", "btnTrophy"))]
    children = [
        layout.panel("layerResultNeko", size=NEKO.size, children=[
            layout.image("imgResultNeko", NEKO, (0, 0), anchor=(0, 0))]),
        layout.panel("layerResultFukidashi", position=(40, 560), size=BUBBLE_SIZE, children=[
            layout.image("imgResultFukidashi", bubble(lang), (0, 0), anchor=(0, 0))]),
        board_panel, *icons,
        layout.button("btnSkip", BUTTONS["btnSkip"].pictures(lang), (1960, 110)),
    ]
    root = layout.panel("layerResult", size=(2048, 1152), touch=True, children=children)
    layout.write(dest, root, layout_widgets("UIGameOverSecret" if secret else "UIGameOver"))


def register(registry):
    for piece in (BOARD, BOARD_SECRET, *BUTTONS.values(), *TEXTS.values()):
        piece.register(registry)
    registry.add(NEKO.path, art.build_cat_picture, "white", *NEKO.size, False)
    for name, (pair, colour) in DIFFICULTY_TAGS.items():
        for lang in ("ja", "en"):
            registry.add(tag(name, lang).path, build_tag, names.of(pair, lang), lang, colour)
    for lang in ("ja", "en"):
        registry.add(stamp("NewRecord", lang).path, build_stamp, "しんきろく！" if lang == "ja" else "NEW RECORD!", lang, pal.RED)
        registry.add(stamp("FishBonus", lang).path, build_stamp, "ボーナス！" if lang == "ja" else "FISH BONUS!", lang, pal.BLUE)
        text = ("またはしるニャ！",) if lang == "ja" else ("Let's run", "again!")
        registry.add(bubble(lang).path, art.build_bubble, *BUBBLE_SIZE, text, lang, "left", 52)
        suffix = "" if lang == "ja" else "_en"
        registry.add(f"data/pic/UIGameOver{suffix}.json", build_result, lang, False)
        registry.add(f"data/pic/UIGameOverSecret{suffix}.json", build_result, lang, True)
