"""The game's own keyboard for whichever of its fields takes text (the name picker, a code),
played with a gamepad or a keyboard's arrows where no keyboard types: a board of fifty keys in ten
columns whose characters the game writes on them (a page of capitals and digits, one of small
letters, the kana in the order of the syllabary, and the same in katakana), the text typed so far
above them, and a row of keys to change the page, add or take away a kana's voicing marks, type a
space, erase, finish and close. The characters are drawn by the game in the ASCII atlas and the
name glyphs, as the name picker draws the name."""

from .. import layout
from .. import palette as pal
from ..ui_kit import ButtonSpec, PlateSpec, labels
from .name_glyphs import INDEX as WIDE_GLYPHS
from .no_browser import ATLAS, FIRST

FOLDER = "data/pic/picUIKeyboard/"
NAME = "UIKeyboard"

COLUMNS = 10
ROWS = 5
KEY_COUNT = COLUMNS * ROWS

BOARD = PlateSpec(f"{FOLDER}KeyboardBox.png", 1900, 1100, band=(pal.AQUA, 130), radius=56)
TEXT_PLATE = PlateSpec(f"{FOLDER}KeyboardText.png", 1400, 96, fill=pal.PAPER, radius=30)
KEY = ButtonSpec(FOLDER, "btnKey", 150, 130, "yellow")
BUTTON_PAGE = ButtonSpec(FOLDER, "btnKeyPage", 300, 120, "blue", labels("ABC/かな", "ABC/KANA"), label_size=44)
BUTTON_MARK = ButtonSpec(FOLDER, "btnKeyMark", 220, 120, "aqua", labels("゛ ゜ 小", "MARKS"), label_size=44)
BUTTON_SPACE = ButtonSpec(FOLDER, "btnKeySpace", 300, 120, "green", labels("スペース", "SPACE"), label_size=44)
BUTTON_ERASE = ButtonSpec(FOLDER, "btnKeyErase", 220, 120, "pink", labels("けす", "DEL"), label_size=44)
BUTTON_DONE = ButtonSpec(FOLDER, "btnKeyDone", 300, 120, "orange", labels("けってい", "DONE"), label_size=44)
BUTTON_CLOSE = ButtonSpec(FOLDER, "btnKeyClose", 220, 120, "grey", labels("とじる", "CLOSE"), label_size=44)

# Where the keys go in the board (design units from its bottom left corner).
KEY_X = [155 + column * 177 for column in range(COLUMNS)]
KEY_Y = [830 - row * 148 for row in range(ROWS)]
BOTTOM_Y = 110
WIDEST_TEXT = "MMMMMMMMMMMMMMMM_"


def _label(name, position, text, width=None):
    label = layout.digit_label(name, ATLAS, position, anchor=(0.5, 0.5), text=text)
    label["firstChar"] = chr(FIRST)
    label["wideGlyphs"] = WIDE_GLYPHS
    if width:
        label["maxWidth"] = width
    return label


def root(lang):
    keys = []
    for index in range(KEY_COUNT):
        position = (KEY_X[index % COLUMNS], KEY_Y[index // COLUMNS])
        keys.append(layout.button(f"btnKey{index}", KEY.pictures(lang), position))
        keys.append(_label(f"dlabKey{index}", position, "W"))
    bottom = [("btnKeyPage", BUTTON_PAGE, 210), ("btnKeyMark", BUTTON_MARK, 500),
              ("btnKeySpace", BUTTON_SPACE, 790), ("btnKeyErase", BUTTON_ERASE, 1080),
              ("btnPopupYes", BUTTON_DONE, 1370), ("btnPopupNo", BUTTON_CLOSE, 1680)]
    box = layout.panel("layerPopupBg", position=(1024, 768), anchor=(0.5, 0.5), size=(BOARD.width, BOARD.height),
                       children=[
                           layout.image("imgKeyboardBox", BOARD.picture, (0, 0), anchor=(0, 0)),
                           layout.image("imgKeyboardText", TEXT_PLATE.picture, (950, 1035)),
                           _label("dlabKeyboardText", (950, 1035), WIDEST_TEXT, width=1340),
                           *keys,
                           *[layout.button(name, label.pictures(lang), (x, BOTTOM_Y)) for name, label, x in bottom]])
    return layout.panel("layerPopup", size=(2048, 1536), touch=True, background=(30, 20, 40, 140),
                        children=[box])


WIDGETS = (["layerPopupBg", "dlabKeyboardText", "btnKeyPage", "btnKeyMark", "btnKeySpace", "btnKeyErase",
            "btnPopupYes", "btnPopupNo"]
           + [f"{kind}{index}" for kind in ("btnKey", "dlabKey") for index in range(KEY_COUNT)])


def build(dest, lang):
    layout.write(dest, root(lang), WIDGETS)


def register(registry):
    for plate in (BOARD, TEXT_PLATE):
        plate.register(registry)
    for button in (KEY, BUTTON_PAGE, BUTTON_MARK, BUTTON_SPACE, BUTTON_ERASE, BUTTON_DONE, BUTTON_CLOSE):
        button.register(registry)
    registry.add(f"data/pic/{NAME}.json", build, "ja")
    registry.add(f"data/pic/{NAME}_en.json", build, "en")
