"""Data transfer (データ引き継ぎ), opened from the options: whether this browser keeps the saves
for good, a transfer code to get or to enter (shown and typed in the ASCII atlas of the no-browser
popup), the save exported to a file or imported from one, and the few lines the game answers
with. One line and one row of buttons show at a time."""

from .. import layout
from .. import palette as pal
from ..required import layout_widgets
from ..ui_kit import ButtonSpec, PlateSpec, TextSpec, labels, text_labels
from . import common
from .no_browser import ATLAS, FIRST
from .popups import FOLDER

NAME = "UIPopupTransfer"
BOX = PlateSpec(f"{FOLDER}PopupBoxTransfer.png", 1400, 1000, band=(pal.AQUA, 120), radius=56)

TITLE = TextSpec(FOLDER, "titleTransfer", 900, 100, text_labels("データ引き継ぎ", "TRANSFER"), size=64,
                 fill=pal.WHITE, outline=pal.OUTLINE)


def _line(name, ja, en, height=200):
    return TextSpec(FOLDER, name, 1240, height, text_labels(ja, en), size=52)


# Whether the browser keeps the saves for good (shown on the web only).
STORAGE = {
    "imgStorageKept": _line("expStorageKept", ["このブラウザはセーブを消さずに保ちます。"],
                            ["This browser keeps your saves for good."], 80),
    "imgStorageMayGo": _line("expStorageMayGo", ["ブラウザがセーブを消すことがあります。"],
                             ["The browser may clear your saves."], 80),
}

LINES = {
    "imgExpTransferMenu": _line("expTransferMenu", ["コードかファイルで、ほかの端末や", "ブラウザにセーブを移せます。"],
                                ["Move your save to another device or", "browser with a code or a file."]),
    "imgExpTransferCode": _line("expTransferCode", ["引き継ぎコード（30日間・1回かぎり）：", "ほかの端末で入力してください。"],
                                ["Your transfer code (30 days, once):", "enter it on the other device."]),
    "imgExpTransferEnter": _line("expTransferEnter", ["引き継ぎコードを入力してください："],
                                 ["Type your transfer code:"]),
    "imgExpTransferAsk": _line("expTransferAsk", ["この端末のセーブを上書きします。", "よろしいですか？"],
                               ["This replaces the save on this device.", "Go on?"]),
    "imgExpTransferWait": _line("expTransferWait", ["通信中…"], ["Connecting…"]),
    "imgExpTransferNoCode": _line("expTransferNoCode", ["そのコードのセーブはありません。"],
                                  ["No save is kept under that code."]),
    "imgExpTransferOffline": _line("expTransferOffline", ["引き継ぎサービスにつながりません。", "ファイルで移せます。"],
                                   ["The transfer service cannot be reached.", "Move the save with a file instead."]),
    "imgExpTransferBadFile": _line("expTransferBadFile", ["このファイルは読めませんでした。"],
                                   ["That file could not be read."]),
    "imgExpTransferExported": _line("expTransferExported", ["セーブをファイルに書き出しました。"],
                                    ["The save was written to a file."]),
}

BUTTONS = {
    "btnTransferIssue": ButtonSpec(FOLDER, "btnTransferIssue", 300, 130, "green", labels("コード発行", "GET CODE"),
                                   label_size=40),
    "btnTransferEnter": ButtonSpec(FOLDER, "btnTransferEnter", 300, 130, "blue", labels("コード入力", "USE CODE"),
                                   label_size=40),
    "btnTransferExport": ButtonSpec(FOLDER, "btnTransferExport", 300, 130, "orange", labels("書き出し", "EXPORT"),
                                    label_size=40),
    "btnTransferImport": ButtonSpec(FOLDER, "btnTransferImport", 300, 130, "purple", labels("読み込み", "IMPORT"),
                                    label_size=40),
}
# The options' button that opens the popup.
OPEN_BUTTON = ButtonSpec("data/pic/picUIOption/", "btnTransfer", 440, 130, "aqua", labels("データ引き継ぎ", "TRANSFER"),
                         label_size=44)


def _code_label():
    label = layout.digit_label("dlabTransferCode", ATLAS, (700, 500), text="")
    label["firstChar"] = chr(FIRST)
    return label


def popup_root(lang):
    storage = [layout.image(key, label.picture(lang), (700, 840)) for key, label in STORAGE.items()]
    lines = [layout.image(key, label.picture(lang), (700, 690)) for key, label in LINES.items()]
    buttons = [layout.button(key, label.pictures(lang), (190 + 340 * i, 330))
               for i, (key, label) in enumerate(BUTTONS.items())]
    yes, no, ok = (common.BUTTON_YES.pictures(lang), common.BUTTON_NO.pictures(lang),
                   common.BUTTON_OK.pictures(lang))
    box = layout.panel("layerPopupBg", position=(1024, 768), anchor=(0.5, 0.5),
                       size=(BOX.width, BOX.height), children=[
                           layout.image("imgPopupBox", BOX.picture, (0, 0), anchor=(0, 0)),
                           layout.image("imgPopupTitle", TITLE.picture(lang), (700, 940)),
                           *storage, *lines, _code_label(), *buttons,
                           layout.button("btnPopupYes", yes, (420, 130)),
                           layout.button("btnPopupNo", no, (980, 130)),
                           layout.button("btnPopupOk", ok, (700, 130))])
    return layout.panel("layerPopup", size=(2048, 1536), touch=True, background=(30, 20, 40, 120),
                        children=[box])


def build_popup(dest, lang):
    layout.write(dest, popup_root(lang), layout_widgets(NAME))


def register(registry):
    BOX.register(registry)
    for piece in (TITLE, OPEN_BUTTON, *STORAGE.values(), *LINES.values(), *BUTTONS.values()):
        piece.register(registry)
    registry.add(f"data/pic/{NAME}.json", build_popup, "ja")
    registry.add(f"data/pic/{NAME}_en.json", build_popup, "en")
