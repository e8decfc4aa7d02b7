"""The tutorial run: the page popup with its twenty page pictures and the four gesture pictures
(picTutorial).

The page layout is a child of the run's play layer (2048 x 1152, placed at y 192 of the screen),
so its own y runs 0-1152; the status strip takes the top 200 of it and the panel stays below. The
gesture pictures cover the play layer at anchor (0, 0) while the engine waits for a gesture: their
hand, arrow and caption keep to the right of the cat (x 200-440, y 175-400 in play units) and below
the status strip.
"""

import math

from .. import layout
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import layout_widgets
from ..ui_kit import Picture, PlateSpec, TextSpec, language_folder, star_points, text_labels
from . import common

FOLDER = "data/pic/picTutorial/"
LAYOUT = "UIPopupTutorial"

PLAY_W, PLAY_H = 2048, 1152
BOX = PlateSpec(f"{FOLDER}TutorialBox.png", 1600, 800, band=(pal.ORANGE, 120), radius=56)
BOX_CENTRE = (1024, 544)  # between the course's floor and the status strip (y 952 up)
TITLE = TextSpec(FOLDER, "titleTutorial", 900, 100, text_labels("チュートリアル", "TUTORIAL"), size=64,
                 fill=pal.WHITE, outline=pal.OUTLINE)
TITLE_Y = 737  # the middle of the plate's header band

PAGE_W, PAGE_H = 1440, 420
PAGE_CENTRE = (800, 430)
PAGE_SIZE = 66
MIN_PAGE_SIZE = 54  # below this a page is hard to read on a phone
ART_W = 300         # the left column of a page with an illustration
BUTTON_Y = 125

# Page number: (art, Japanese lines, English lines). Lines are broken by hand so that each fits at
# PAGE_SIZE; pages 3 and 16 are never shown by the game but belong to the set.
PAGES = {
    1: ("paw", ["ようこそ パウスプリントへ！", "ここでは4つのアクションを", "おぼえよう。"],
        ["Welcome to PawSprint!", "This run teaches you", "the four moves."]),
    2: (None, ["ネコは じどうで はしるよ。", "コースは はしるほど のびていく。"],
        ["Your cat runs by itself.", "The course builds itself as you go."]),
    3: (None, ["まえを よく見てね！"], ["Watch the road ahead!"]),
    4: ("fish", ["トゲや てき、ブロックを かわして", "さかなを あつめよう。"],
        ["Stay clear of spikes,", "enemies and blocks,", "and pick up the fish."]),
    5: ("up", ["まずは ジャンプ。", "サインが出たら 上にフリック", "（タップでもOK）！"],
        ["First, the jump.", "When the sign shows,", "flick up — or tap —", "to jump!"]),
    6: ("upUp", ["いいね！", "空中で もういちど", "上にフリックすると", "2だんジャンプ！"],
        ["Well done!", "Flick up again", "in the air for", "a double jump."]),
    7: ("down", ["つぎは スライディング。", "下にフリックして", "高いトゲの下を くぐろう。"],
        ["Next, the slide.", "Flick down to slide", "under high spikes."]),
    8: (None, ["この先は 地面が 高くなるよ。", "ジャンプで のぼって", "すぐスライディング！"],
        ["The ground rises ahead.", "Jump up onto it,", "then slide under the spike!"]),
    9: (None, ["てきが 道を ふさいでいる！"], ["An enemy blocks the way!"]),
    10: ("right", ["右にフリックで アタック！", "てきを やっつけよう。"],
         ["Flick right to attack", "and knock enemies", "out of the way."]),
    11: (None, ["ブロックも じゃまをするよ。"], ["Blocks stand in the way, too."]),
    12: ("left", ["左にフリックで バリア！", "ブロックを こわして", "すすもう。"],
         ["Flick left to raise", "your shield and break", "through blocks."]),
    13: ("fish", ["さかなが いっぱい！", "ふれると ゲット。", "ショップで ネコや のりもの、",
                  "音楽と交換できるよ。"],
         ["Fish ahead! Run into them", "to collect them. Fish buy", "new cats, rides, music",
          "and sounds in the shop."]),
    14: ("star", ["4つのアクションを おぼえたね！"], ["You have learned", "all four moves!"]),
    15: (None, ["上フリック・タップで ジャンプ。", "2回で 2だんジャンプ。"],
         ["Flick up or tap: jump.", "Twice: double jump."]),
    16: (None, ["フリック1回で アクション1回。"], ["Each flick gives one move."]),
    17: (None, ["下：スライディング", "右：アタック　左：バリア"],
         ["Flick down: slide.", "Right: attack. Left: shield."]),
    18: (None, ["ネコと のりものには", "それぞれ 能力がある。", "ジャンプ回数・アクション時間・",
                "さかな・ライフ！"],
         ["Every cat and ride", "has its own powers:", "more jumps, longer moves,",
          "more fish, extra lives."]),
    19: ("paw", ["さあ、どこまでも", "はしろう！", "がんばってね！"],
         ["Now run on", "as far as you can.", "Good luck!"]),
    20: (None, ["いたた！ ぶつかると おしまい", "（ライフがあれば つづく）。", "チュートリアル クリア！",
                "タイトルにもどるよ。"],
         ["Ouch! A hit ends the run —", "unless you have extra lives.", "Tutorial complete!", "Back to the title."]),
}
PAGE_COUNT = 20


def page_widget(page):
    return f"imgExp{page:02d}"


def page_picture(page, lang):
    return Picture(f"{language_folder(FOLDER, lang)}expTutorial{page:02d}.png", PAGE_W, PAGE_H)


def text_room(art):
    """Width a page's lines may take: the whole picture, or what the illustration leaves."""
    left = ART_W if art else 0
    return PAGE_W - left - 2 * PAGE_SIZE * 0.3


def check_page(page, art, lines, lang):
    """Refuses a page whose text would be shrunk below a readable size or would not fit in height."""
    for line in lines:
        try:
            svg.fitted_size(line, PAGE_SIZE, lang, text_room(art), min_size=MIN_PAGE_SIZE)
        except ValueError as error:
            raise ValueError(f"tutorial page {page} ({lang}): {error}; break the line in two") from None
    if len(lines) * PAGE_SIZE * 1.25 > PAGE_H - PAGE_SIZE:
        raise ValueError(f"tutorial page {page} ({lang}): {len(lines)} lines do not fit {PAGE_H} high")


# ---------------------------------------------------------------------------------------------
# Shapes shared by the pages and the gesture pictures, drawn around (0, 0).

def arrow(length, shaft=70, head=170, head_length=140, fill=pal.YELLOW, outline_width=10):
    """A fat arrow along +x from (0, 0) to (length, 0), with a white halo for dark grounds."""
    half, tip = shaft / 2, length - head_length
    points = [(0, -half), (tip, -half), (tip, -head / 2), (length, 0), (tip, head / 2), (tip, half), (0, half)]
    return (svg.polygon(points, pal.WHITE, stroke=pal.WHITE, width=outline_width * 3, opacity=0.85)
            + svg.polygon(points, fill, width=outline_width))


def _hand_parts(skin):
    """A pointing hand seen from the back, fingertip at (0, 0), finger up, cuff at the bottom."""
    finger = svg.rect(-30, 0, 60, 190, skin, rx=30, stroke=None)
    palm = svg.rect(-44, 130, 180, 190, skin, rx=64, stroke=None)
    knuckles = "".join(svg.ellipse(x, 150, 30, 34, skin, stroke=None) for x in (44, 90, 128))
    thumb = svg.ellipse(-52, 230, 34, 64, skin, stroke=None, transform="rotate(-24 -52 230)")
    cuff = svg.rect(-40, 300, 172, 90, pal.BLUE, rx=18, stroke=None)
    return finger + palm + knuckles + thumb + cuff


def hand(x, y, angle, scale):
    """The hand with its fingertip at (x, y), turned by `angle` degrees (0: pointing up)."""
    skin = "#ffe1c4"
    silhouette = _hand_parts(skin)
    halo = svg.group([silhouette], stroke=pal.WHITE, stroke_width=34, stroke_linejoin="round", opacity=0.85)
    line = svg.group([silhouette], stroke=pal.OUTLINE, stroke_width=16, stroke_linejoin="round")
    details = (svg.path("M 30 150 Q 44 124 62 140", "none", width=5)
               + svg.path("M 74 146 Q 90 120 106 140", "none", width=5)
               + svg.path("M -16 26 Q 0 14 16 26", "none", stroke="#e8b894", width=6)
               + svg.line(-40, 312, 132, 312, stroke=pal.NAVY, width=6))
    body = [halo, line, silhouette, details]
    transform = f"translate({svg._num(x)},{svg._num(y)}) rotate({angle}) scale({scale})"
    return svg.group(body, transform=transform)


def ripple(x, y, radius):
    """Two rings where the fingertip meets the screen."""
    return "".join(svg.circle(x, y, r, "none", stroke=pal.WHITE, width=10, opacity=o)
                   + svg.circle(x, y, r, "none", stroke=pal.ORANGE, width=5, opacity=o)
                   for r, o in ((radius, 0.95), (radius * 1.6, 0.6)))


def _page_art(kind, cx, cy):
    """The small illustration of a page, centred at (cx, cy) in a 260-unit box."""
    if kind in ("up", "down", "right", "left"):
        angle = {"up": -90, "down": 90, "right": 0, "left": 180}[kind]
        return svg.group([arrow(230, shaft=60, head=150, head_length=110, outline_width=7)],
                         transform=f"translate({cx},{cy}) rotate({angle}) translate(-115,0)")
    if kind == "upUp":
        one = arrow(150, shaft=50, head=130, head_length=90, outline_width=7)
        return (svg.group([one], transform=f"translate({cx - 55},{cy + 95}) rotate(-90)")
                + svg.group([one], transform=f"translate({cx + 55},{cy + 20}) rotate(-90)"))
    if kind == "fish":
        fish = common.fish_svg(184, 144)
        body = "".join(fish.parts)
        return (svg.group([body], transform=f"translate({cx - 120},{cy - 110})")
                + svg.group([body], transform=f"translate({cx - 50},{cy - 10}) scale(0.8)"))
    if kind == "paw":
        return common.paw(cx, cy + 10, 3.4, pal.ORANGE)
    if kind == "star":
        return svg.polygon(star_points(cx, cy, 120, 52, 5), pal.YELLOW, width=8)
    raise ValueError(f"unknown page art {kind}")


def build_page(dest, art, lines, lang):
    doc = svg.Svg(PAGE_W, PAGE_H)
    left = ART_W if art else 0
    if art:
        doc.add(_page_art(art, ART_W / 2, PAGE_H / 2))
    doc.add(svg.text_lines(left + (PAGE_W - left) / 2, PAGE_H / 2, list(lines), PAGE_SIZE, lang,
                           fill=pal.INK, outline=None, max_width=text_room(art), min_size=MIN_PAGE_SIZE))
    render_png(doc, dest)


# ---------------------------------------------------------------------------------------------
# Gesture pictures: shown over the frozen course until the gesture comes.

GESTURES = {
    # name: (direction, Japanese caption, English caption)
    "tutorialJump": ("up", "上にフリック（タップ）でジャンプ！", "Flick up or tap to jump!"),
    "tutorialSliding": ("down", "下にフリックでスライディング！", "Flick down to slide!"),
    "tutorialAttack": ("right", "右にフリックでアタック！", "Flick right to attack!"),
    "tutorialDeffense": ("left", "左にフリックでバリア！", "Flick left to shield!"),
}
TAP_LABEL = {"ja": "タップでもOK", "en": "or tap"}
CAPTION_SIZE = 100
CAPTION_CENTRE_X, CAPTION_BASELINE = 1230, 330  # SVG space: y down from the play layer's top
CAPTION_ROOM = 1560

# Fingertip, hand angle and arrow (start, end) per direction, SVG space.
STROKES = {
    "up": ((1250, 760), 0, (1250, 725), (1250, 400)),
    "down": ((1250, 700), 180, (1250, 735), (1250, 1060)),
    "right": ((960, 640), 90, (995, 640), (1600, 640)),
    "left": ((1440, 640), -90, (1405, 640), (800, 640)),
}


def bold_text(x, y, content, size, lang, outline_width, max_width):
    """White type with a dark outline."""
    return svg.text(x, y, content, size, lang, fill=pal.WHITE, outline=pal.OUTLINE,
                    outline_width=outline_width, max_width=max_width)


def gesture_picture(name, lang):
    return Picture(f"{language_folder(FOLDER, lang)}{name}.png", PLAY_W, PLAY_H)


def build_gesture(dest, direction, caption, tap_label, lang):
    doc = svg.Svg(PLAY_W, PLAY_H)
    tip, angle, start, end = STROKES[direction]
    length = math.hypot(end[0] - start[0], end[1] - start[1])
    heading = math.degrees(math.atan2(end[1] - start[1], end[0] - start[0]))
    doc.add(svg.group([arrow(length)], transform=f"translate({start[0]},{start[1]}) rotate({heading:.0f})"))
    doc.add(hand(tip[0], tip[1], angle, 0.85))
    doc.add(ripple(tip[0], tip[1], 34))
    if tap_label:
        doc.add(hand(1690, 600, 0, 0.65), ripple(1690, 600, 30))
        doc.add(bold_text(1730, 950, tap_label, 76, lang, 14, 520))
    doc.add(bold_text(CAPTION_CENTRE_X, CAPTION_BASELINE, caption, CAPTION_SIZE, lang, 18, CAPTION_ROOM))
    render_png(doc, dest)


# ---------------------------------------------------------------------------------------------
# The page layout

def popup_root(lang):
    pages = [layout.image(page_widget(page), page_picture(page, lang), PAGE_CENTRE,
                          visible=None if page == 1 else False) for page in range(1, PAGE_COUNT + 1)]
    box = layout.panel("layerPopupBg", position=BOX_CENTRE, anchor=(0.5, 0.5), size=BOX.picture.size,
                       children=[
        layout.image("imgPopupBox", BOX.picture, (0, 0), anchor=(0, 0)),
        layout.image("imgPopupTitle", TITLE.picture(lang), (BOX.width // 2, TITLE_Y)),
        *pages,
        layout.button("btnPopupOk", common.BUTTON_OK.pictures(lang), (BOX.width // 2, BUTTON_Y)),
    ])
    # Takes every touch of the play layer (the pause button below it too); a light dim keeps the
    # standing course in view.
    return layout.panel("layerPopupTutorial", size=(PLAY_W, PLAY_H), touch=True,
                        background=(30, 20, 40, 70), children=[box])


def build_popup(dest, lang):
    layout.write(dest, popup_root(lang), layout_widgets(LAYOUT))


def register(registry):
    BOX.register(registry)
    TITLE.register(registry)
    for page, (art, ja, en) in PAGES.items():
        for lang, lines in (("ja", ja), ("en", en)):
            check_page(page, art, lines, lang)
            registry.add(page_picture(page, lang).path, build_page, art, tuple(lines), lang)
    for name, (direction, ja, en) in GESTURES.items():
        for lang, caption in (("ja", ja), ("en", en)):
            tap = TAP_LABEL[lang] if direction == "up" else None
            registry.add(gesture_picture(name, lang).path, build_gesture, direction, caption, tap, lang,
                         cost=3)
    registry.add(f"data/pic/{LAYOUT}.json", build_popup, "ja")
    registry.add(f"data/pic/{LAYOUT}_en.json", build_popup, "en")
