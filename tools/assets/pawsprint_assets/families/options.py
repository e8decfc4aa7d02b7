"""The options screen: volume sliders, the on/off and quality checkboxes, the default and outside
page buttons, and the flick-length popup with its test area (picUIOption).

The options layout is placed at (0, 192) by the screen, so its own y runs 0-1152 over the band;
the flick popup is its child at (0, 0) and uses the same space (the test cat stands at (1024, 470)).
"""

from .. import layout
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import layout_widgets
from ..ui_kit import ATLASES, ButtonSpec, Picture, PlateSpec, TextSpec, labels, text_labels
from . import common
from . import title
from .transfer import OPEN_BUTTON

FOLDER = "data/pic/picUIOption/"
BOARD = PlateSpec(f"{FOLDER}OptionBoard.png", 1180, 940, band=(pal.BLUE, 110), radius=56)
SIDE_BOARD = PlateSpec(f"{FOLDER}OptionSideBoard.png", 640, 940, band=(pal.AQUA, 110), radius=56)
POPUP_BOX = PlateSpec(f"{FOLDER}PopupFlickBox.png", 1800, 1100, band=(pal.AQUA, 110), radius=56)
SLIDER_BAR = Picture(f"{FOLDER}SliderBar.png", 640, 44)
SLIDER_PROGRESS = Picture(f"{FOLDER}SliderProgress.png", 640, 44)
SLIDER_BALL = Picture(f"{FOLDER}SliderBall.png", 84, 84)
CHECK_BOX = Picture(f"{FOLDER}CheckBox.png", 96, 96)
CHECK_MARK = Picture(f"{FOLDER}CheckMark.png", 96, 96)
TEST_AREA = Picture(f"{FOLDER}FlickArea.png", 900, 560)
TEST_AREA_Y = 470


def _caption(name, ja, en, width=420, size=50):
    return TextSpec(FOLDER, name, width, 80, text_labels(ja, en), size=size, align="start")


TEXTS = {
    "title": TextSpec(FOLDER, "titleOption", 800, 110, text_labels("オプション", "OPTIONS"), size=76, fill=pal.WHITE, outline=pal.OUTLINE),
    "sideTitle": TextSpec(FOLDER, "titleOther", 560, 90, text_labels("そのほか", "MORE"), size=60, fill=pal.WHITE, outline=pal.OUTLINE),
    "bgm": _caption("textBgm", "おんがく", "MUSIC"),
    "sound": _caption("textSound", "こうかおん", "SOUNDS"),
    "shake": _caption("textTapJump", "タップでジャンプ", "TAP TO JUMP", 560),
    "chara": _caption("textCharaEffect", "キャラのエフェクト", "CAT EFFECTS", 560),
    "tenkou": _caption("textTenkouEffect", "てんきのエフェクト", "WEATHER EFFECTS", 560),
    "quality": _caption("textBgQuality", "はいけいの画質", "BACKGROUND", 420),
    "bg01": _caption("textBg01", "ひくい", "LOW", 180, 42),
    "bg02": _caption("textBg02", "ふつう", "MID", 180, 42),
    "bg03": _caption("textBg03", "たかい", "HIGH", 180, 42),
    "popupTitle": TextSpec(FOLDER, "titleFlick", 900, 100, text_labels("フリックのながさ", "FLICK LENGTHS"), size=64, fill=pal.WHITE, outline=pal.OUTLINE),
    "up": _caption("textFlickUp", "うえ（ジャンプ）", "UP (JUMP)", 440, 42),
    "right": _caption("textFlickRight", "みぎ（アタック）", "RIGHT (ATTACK)", 440, 42),
    "down": _caption("textFlickDown", "した（スライディング）", "DOWN (SLIDE)", 440, 42),
    "left": _caption("textFlickLeft", "ひだり（バリア）", "LEFT (SHIELD)", 440, 42),
}

BUTTONS = {
    "btnBack": ButtonSpec(FOLDER, "btnOptionBack", 300, 130, "grey", labels("もどる", "BACK"), icon="back", label_size=46),
    "btnTestFlick": ButtonSpec(FOLDER, "btnTestFlick", 520, 150, "orange", labels("フリック設定", "FLICK SETUP"), label_size=46),
    "btnDefault": ButtonSpec(FOLDER, "btnDefault", 520, 150, "red", labels("もとにもどす", "DEFAULTS"), label_size=46),
    "btnOtherApp": ButtonSpec(FOLDER, "btnOtherApp", 520, 120, "purple", labels("ほかのゲーム", "MORE GAMES"), label_size=42),
    "btnHomepage": ButtonSpec(FOLDER, "btnHomepage", 520, 120, "blue", labels("ホームページ", "HOMEPAGE"), label_size=42),
    "btnTwitter": ButtonSpec(FOLDER, "btnCreatorTwitter", 520, 120, "aqua", labels("ツイッター", "TWITTER"), icon="twitter", label_size=42),
}
STEP_UP = ButtonSpec(FOLDER, "btnStepUp", 120, 110, "green", labels("＋", "+"), label_size=64)
STEP_DOWN = ButtonSpec(FOLDER, "btnStepDown", 120, 110, "pink", labels("－", "-"), label_size=64)
DETAIL = ButtonSpec(FOLDER, "btnDetail", 380, 130, "grey", labels("こまかく", "FINE STEPS"), label_size=44)
DETAIL_ON = ButtonSpec(FOLDER, "btnDetailOn", 380, 130, "yellow", labels("こまかく：オン", "FINE: ON"), label_size=44)
EXP_FLICK = TextSpec(FOLDER, "expOptionFlick", 860, 80, text_labels("ここをフリックしてためそう", "Flick here to try"),
                     size=44, fill=pal.DARK_GREY)


def build_slider_part(dest, w, h, kind):
    doc = svg.Svg(w, h)
    if kind == "ball":
        doc.add(svg.circle(w / 2, h / 2, w / 2 - 6, pal.YELLOW, width=6))
        doc.add(svg.circle(w / 2 - 10, h / 2 - 12, 10, pal.WHITE, stroke=None, opacity=0.6))
    else:
        fill = "#e3e6ef" if kind == "bar" else pal.ORANGE
        doc.add(svg.rect(4, 4, w - 8, h - 8, fill, rx=(h - 8) / 2, width=5))
    render_png(doc, dest)


def build_check_part(dest, kind):
    w, h = CHECK_BOX.size
    doc = svg.Svg(w, h)
    if kind == "box":
        doc.add(svg.rect(6, 6, w - 12, h - 12, pal.WHITE, rx=20, width=6))
    else:
        doc.add(svg.path("M 24 50 L 42 68 L 74 28", "none", stroke=pal.OUTLINE, width=22))
        doc.add(svg.path("M 24 50 L 42 68 L 74 28", "none", stroke=pal.GREEN, width=12))
    render_png(doc, dest)


def build_test_area(dest):
    w, h = TEST_AREA.size
    doc = svg.Svg(w, h)
    doc.add(svg.rect(6, 6, w - 12, h - 12, "#e8f7ff", rx=40, stroke=pal.SKY, width=6, stroke_dasharray="24 16"))
    # The downward guide stops above "Flick here to try", which lies over the area's lower edge.
    for (x1, y1, x2, y2) in ((w / 2, 150, w / 2, 40), (w / 2, h - 200, w / 2, h - 110),
                             (w / 2 + 190, h / 2, w - 40, h / 2), (w / 2 - 190, h / 2, 40, h / 2)):
        doc.add(svg.line(x1, y1, x2, y2, stroke=pal.SKY, width=14, opacity=0.7))
    render_png(doc, dest)


def checkbox(name, position, tag, selected=False):
    return {"type": "checkbox", "name": name, "tag": tag, "position": list(position), "anchor": [0.5, 0.5],
            "background": CHECK_BOX.path, "mark": CHECK_MARK.path, "selected": selected}


def slider(name, position, tag, percent=70):
    return {"type": "slider", "name": name, "tag": tag, "position": list(position), "anchor": [0, 0.5],
            "bar": SLIDER_BAR.path, "progress": SLIDER_PROGRESS.path, "ball": SLIDER_BALL.path,
            "percent": percent}


def build_option_layout(dest, lang):
    t = {k: v.picture(lang) for k, v in TEXTS.items()}
    b = {k: v.pictures(lang) for k, v in BUTTONS.items()}
    left = [
        layout.image("imgBoard", BOARD.picture, (60, 40), anchor=(0, 0)),
        layout.image("imgTitle", t["title"], (650, 925)),
        layout.image("textBgm", t["bgm"], (110, 790), anchor=(0, 0.5)),
        slider("sliBgm", (540, 790), 5),
        layout.image("textSound", t["sound"], (110, 670), anchor=(0, 0.5)),
        slider("sliSound", (540, 670), 6),
    ]
    for i, (key, name, tag) in enumerate((("shake", "cboxShake", 7), ("chara", "cboxChara", 8),
                                          ("tenkou", "cboxTenkou", 9))):
        y = 545 - 115 * i
        left.append(layout.image(f"text{name[4:]}", t[key], (110, y), anchor=(0, 0.5)))
        left.append(checkbox(name, (1080, y), tag, True))
    left.append(layout.image("textBgQuality", t["quality"], (110, 170), anchor=(0, 0.5)))
    for i, (key, name, tag) in enumerate((("bg01", "cboxBg01", 10), ("bg02", "cboxBg02", 11),
                                          ("bg03", "cboxBg03", 12))):
        x = 640 + 180 * i
        left.append(checkbox(name, (x, 185), tag, tag == 12))
        left.append(layout.image(f"text{name[4:]}", t[key], (x, 100)))
    right = [
        layout.image("imgSideBoard", SIDE_BOARD.picture, (1320, 40), anchor=(0, 0)),
        layout.image("imgSideTitle", t["sideTitle"], (1640, 925)),
        layout.button("btnTestFlick", b["btnTestFlick"], (1640, 770)),
        layout.button("btnDefault", b["btnDefault"], (1640, 595)),
        layout.button("btnOtherApp", b["btnOtherApp"], (1640, 435)),
        layout.button("btnHomepage", b["btnHomepage"], (1640, 300)),
        layout.button("btnTwitter", b["btnTwitter"], (1640, 165)),
    ]
    # The backdrop of the title, centred on the design area (the layout starts 192 up).
    backdrop = layout.image("imgOptionBg", title.MAIN_BG, (1024, 768 - 192))
    root = layout.panel("layerOption", size=(2048, 1152), children=[
        backdrop, *left, *right, layout.button("btnBack", b["btnBack"], (200, 1075)),
        layout.button("btnTransfer", OPEN_BUTTON.pictures(lang), (1640, 1075))])
    layout.write(dest, root, layout_widgets("UIOption"))


FLICK_ROWS = (("Up", "up", 15), ("Right", "right", 17), ("Down", "down", 19), ("Left", "left", 21))


def build_flick_layout(dest, lang):
    t = {k: v.picture(lang) for k, v in TEXTS.items()}
    rows = []
    for i, (direction, key, tag) in enumerate(FLICK_ROWS):
        # Two columns of two rows, above the test area.
        x = 150 + 900 * (i % 2)
        y = 960 - 110 * (i // 2)
        rows += [layout.image(f"textFlick{direction}", t[key], (x, y), anchor=(0, 0.5)),
                 layout.button(f"btnFlick{direction}Down", STEP_DOWN.pictures(lang), (x + 490, y), tag=tag + 1),
                 layout.digit_label(f"dlabFlick{direction}", ATLASES["NumberMedium"], (x + 640, y), text="100"),
                 layout.button(f"btnFlick{direction}Up", STEP_UP.pictures(lang), (x + 790, y), tag=tag)]
    box = layout.panel("layerPopupBg", position=(1024, 576), anchor=(0.5, 0.5), size=(POPUP_BOX.width, POPUP_BOX.height),
                       children=[layout.image("imgPopupBox", POPUP_BOX.picture, (0, 0), anchor=(0, 0))])
    root = layout.panel("layerPopupFlick", size=(2048, 1152), background=(30, 20, 40, 120), children=[
        box,
        layout.image("imgFlickArea", TEST_AREA, (1024, TEST_AREA_Y)),
        layout.image("imgExpOptionFlick", EXP_FLICK.picture(lang), (1024, TEST_AREA_Y - 230)),
        layout.image("imgPopupTitle", t["popupTitle"], (1024, 1070)),
        *rows,
        layout.button("btnPopupDetail", DETAIL.pictures(lang), (330, 110), tag=14),
        layout.button("btnPopupDetailOn", DETAIL_ON.pictures(lang), (330, 110), tag=13, visible=False),
        layout.button("btnPopupOk", common.BUTTON_OK.pictures(lang), (1720, 110)),
    ])
    layout.write(dest, root, layout_widgets("UIPopupOptionFlick"))


def register(registry):
    for plate in (BOARD, SIDE_BOARD, POPUP_BOX):
        plate.register(registry)
    registry.add(SLIDER_BAR.path, build_slider_part, *SLIDER_BAR.size, "bar")
    registry.add(SLIDER_PROGRESS.path, build_slider_part, *SLIDER_PROGRESS.size, "progress")
    registry.add(SLIDER_BALL.path, build_slider_part, *SLIDER_BALL.size, "ball")
    registry.add(CHECK_BOX.path, build_check_part, "box")
    registry.add(CHECK_MARK.path, build_check_part, "mark")
    registry.add(TEST_AREA.path, build_test_area)
    for piece in (*TEXTS.values(), *BUTTONS.values(), STEP_UP, STEP_DOWN, DETAIL, DETAIL_ON, EXP_FLICK):
        piece.register(registry)
    for lang, suffix in (("ja", ""), ("en", "_en")):
        registry.add(f"data/pic/UIOption{suffix}.json", build_option_layout, lang)
        registry.add(f"data/pic/UIPopupOptionFlick{suffix}.json", build_flick_layout, lang)
