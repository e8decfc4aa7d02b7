"""The save notices: one popup over any screen that tells the player, in a line or two of their
language, what happened to their save (not written, not kept by this browser, not read, kept by
another tab, set aside, restored), and the small "Saving..." plate shown while a change the
player was just told about is still on its way to storage."""

from .. import layout
from .. import palette as pal
from ..required import layout_widgets
from ..ui_kit import TextSpec, text_labels
from . import common
from .popups import BOX, FOLDER

NAME = "UIPopupSave"

TITLE = TextSpec(FOLDER, "titleSave", 900, 100, text_labels("セーブ", "SAVE"), size=64,
                 fill=pal.WHITE, outline=pal.OUTLINE)


def _text(name, ja, en):
    return TextSpec(FOLDER, name, 1080, 330, text_labels(ja, en), size=56)


# One picture per notice; the game shows the one that applies.
TEXTS = {
    "imgExpSaveNotWritten": _text("expSaveNotWritten",
                                  ["セーブできませんでした。", "あとでもう一度セーブします。"],
                                  ["The game could not be saved.", "It will try again shortly."]),
    "imgExpSaveNotKept": _text("expSaveNotKept",
                               ["このブラウザではセーブできません。", "セーブせずに遊べます。"],
                               ["This browser cannot keep saves.", "You can play without saving."]),
    "imgExpSaveNotRead": _text("expSaveNotRead",
                               ["セーブデータを読めませんでした。", "消さないようセーブせずに遊びます。"],
                               ["The saved game could not be read.", "Play goes on without saving."]),
    "imgExpSaveOtherTab": _text("expSaveOtherTab",
                                ["ほかのタブでゲームが開いています。", "このタブではセーブしません。"],
                                ["The game is open in another tab.", "This tab plays without saving."]),
    "imgExpSaveSetAside": _text("expSaveSetAside",
                                ["こわれたセーブデータを別に保管して", "はじめから遊びます。"],
                                ["A damaged save was set aside.", "The game starts afresh."]),
    "imgExpSaveRestored": _text("expSaveRestored",
                                ["セーブデータを復元しました。"],
                                ["Your saved game was restored."]),
}

# Shown over a screen while a change waits for its write to land.
SAVING = TextSpec(FOLDER, "plateSaving", 520, 120, text_labels("セーブ中…", "Saving…"), size=56,
                  fill=pal.WHITE, outline=pal.OUTLINE, plate=("#3a2a4a", 40))
SAVING_NAME = "UISaving"


def popup_root(lang):
    texts = [layout.image(key, label.picture(lang), (600, 430)) for key, label in TEXTS.items()]
    box = layout.panel("layerPopupBg", position=(1024, 768), anchor=(0.5, 0.5),
                       size=(BOX.width, BOX.height), children=[
                           layout.image("imgPopupBox", BOX.picture, (0, 0), anchor=(0, 0)),
                           layout.image("imgPopupTitle", TITLE.picture(lang), (600, 700)),
                           *texts,
                           layout.button("btnPopupOk", common.BUTTON_OK.pictures(lang), (600, 130))])
    return layout.panel("layerPopup", size=(2048, 1536), touch=True, background=(30, 20, 40, 120),
                        children=[box])


def saving_root(lang):
    plate = layout.image("imgSaving", SAVING.picture(lang), (1024, 768))
    # Clear: it takes the screen's touches at once, and shows the plate only if the write is slow.
    return layout.panel("layerSaving", size=(2048, 1536), touch=True, children=[plate])


def build_popup(dest, lang):
    layout.write(dest, popup_root(lang), layout_widgets(NAME))


def build_saving(dest, lang):
    layout.write(dest, saving_root(lang), layout_widgets(SAVING_NAME))


def register(registry):
    for piece in (TITLE, SAVING, *TEXTS.values()):
        piece.register(registry)
    registry.add(f"data/pic/{NAME}.json", build_popup, "ja")
    registry.add(f"data/pic/{NAME}_en.json", build_popup, "en")
    registry.add(f"data/pic/{SAVING_NAME}.json", build_saving, "ja")
    registry.add(f"data/pic/{SAVING_NAME}_en.json", build_saving, "en")
