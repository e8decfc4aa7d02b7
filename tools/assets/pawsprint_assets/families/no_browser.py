"""The popup that stands in for a web page or share dialog when no browser could be opened: it
says so in the game's language and shows the address in an atlas of the printable ASCII
characters (the address is also on the clipboard)."""

from .. import layout
from .. import palette as pal
from ..ui_kit import DigitAtlas, Picture, TextSpec, text_labels
from ..raster import render_png
from .. import svg
from . import common
from .popups import BOX, FOLDER

NAME = "UIPopupNoBrowser"
# One row of cells, ' ' to '~', in a monospaced face so that every address lines up.
FIRST, LAST = 32, 126
CELL_W, CELL_H = 28, 50
ATLAS = DigitAtlas(Picture("data/pic/picCommon/fontAscii.png", CELL_W * (LAST - FIRST + 1), CELL_H),
                   CELL_W, CELL_H)
# Lines of the address the popup shows (the game cuts it to fit).
ADDRESS_LINES = 3

TITLE = TextSpec(FOLDER, "titleNoBrowser", 900, 100, text_labels("ブラウザ", "NO BROWSER"), size=64,
                 fill=pal.WHITE, outline=pal.OUTLINE)
TEXT = TextSpec(FOLDER, "expNoBrowser", 1080, 200,
                text_labels(["ブラウザを開けませんでした。", "アドレスをコピーしました："],
                            ["No web browser could be opened.", "The address is on the clipboard:"]),
                size=54)


def _escape(character):
    return {"&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&apos;"}.get(character, character)


def build_atlas(dest):
    doc = svg.Svg(ATLAS.picture.width, CELL_H)
    for code in range(FIRST, LAST + 1):
        x = (code - FIRST) * CELL_W + CELL_W / 2
        doc.add(f'<text x="{x}" y="{CELL_H * 0.74:.1f}" font-family="DejaVu Sans Mono" '
                f'font-weight="bold" font-size="44" text-anchor="middle" fill="{pal.INK}">'
                f'{_escape(chr(code))}</text>')
    render_png(doc, dest)


def _address_line(index):
    label = layout.digit_label(f"dlabAddress{index + 1}", ATLAS, (600, 330 - index * 62), text="")
    label["firstChar"] = chr(FIRST)
    return label


def popup_root(lang):
    lines = [_address_line(i) for i in range(ADDRESS_LINES)]
    box = layout.panel("layerPopupBg", position=(1024, 768), anchor=(0.5, 0.5),
                       size=(BOX.width, BOX.height), children=[
                           layout.image("imgPopupBox", BOX.picture, (0, 0), anchor=(0, 0)),
                           layout.image("imgPopupTitle", TITLE.picture(lang), (600, 700)),
                           layout.image("imgExpNoBrowser", TEXT.picture(lang), (600, 520)),
                           *lines,
                           layout.button("btnPopupOk", common.BUTTON_OK.pictures(lang), (600, 110))])
    return layout.panel("layerPopup", size=(2048, 1536), touch=True, background=(30, 20, 40, 120),
                        children=[box])


def build_popup(dest, lang):
    required = ["layerPopupBg", "btnPopupOk"] + [f"dlabAddress{i + 1}" for i in range(ADDRESS_LINES)]
    layout.write(dest, popup_root(lang), required)


def register(registry):
    registry.add(ATLAS.picture.path, build_atlas)
    TITLE.register(registry)
    TEXT.register(registry)
    registry.add(f"data/pic/{NAME}.json", build_popup, "ja")
    registry.add(f"data/pic/{NAME}_en.json", build_popup, "en")
