"""The ranking panel over the title or the result screen: the player's best on each of the nine
boards with the day it was set and the best it beat, and, with an online ranking, a page of each
board's top ten and the player's own place; and the popup where the player types the name shown
on the online boards. Values, dates and names are drawn by the game in the ASCII atlas of the
no-browser popup, so the panel writes nothing twice."""

from .. import layout
from .. import palette as pal
from ..ui_kit import ButtonSpec, PlateSpec, TextSpec, labels, text_labels
from . import common
from .name_glyphs import INDEX as WIDE_GLYPHS
from .no_browser import ATLAS, FIRST
from .popups import BOX

FOLDER = "data/pic/picUIRanking/"
NAME = "UIRanking"
NAME_POPUP = "UIRankingName"

BOARD_COUNT = 9
GLOBAL_ROWS = 10
# The nine boards in board order (0-2 best distances, 3-5 the same in the secret variant, then
# the lifetime distance, the trophies and the fish).
BOARDS = [("かんたん", "EASY"), ("ふつう", "NORMAL"), ("むずかしい", "HARD"),
          ("かんたん シークレット", "EASY SECRET"), ("ふつう シークレット", "NORMAL SECRET"),
          ("むずかしい シークレット", "HARD SECRET"), ("合計きょり", "TOTAL DISTANCE"),
          ("トロフィー", "TROPHIES"), ("さかな合計", "TOTAL FISH")]

PANEL = PlateSpec(f"{FOLDER}RankingBox.png", 1880, 1120, band=(pal.AQUA, 140), radius=56)
ROW = PlateSpec(f"{FOLDER}RankingRow.png", 1800, 84, fill=pal.PAPER, radius=24)
BOARD_MARK = PlateSpec(f"{FOLDER}RankingBoardMark.png", 470, 96, fill=pal.YELLOW, radius=44)
YOU_MARK = PlateSpec(f"{FOLDER}RankingYouMark.png", 1060, 56, fill=pal.YELLOW, radius=24)
TAB_MARK = PlateSpec(f"{FOLDER}RankingTabMark.png", 300, 34, fill=pal.YELLOW, radius=14)

TITLE = TextSpec(FOLDER, "titleRanking", 600, 100, text_labels("ランキング", "RANKING"), size=68,
                 fill=pal.WHITE, outline=pal.OUTLINE)
HEAD_BEST = TextSpec(FOLDER, "headBest", 320, 60, text_labels("ベスト", "BEST"), size=42)
HEAD_DATE = TextSpec(FOLDER, "headDate", 300, 60, text_labels("きろくした日", "DATE SET"), size=42)
HEAD_PREVIOUS = TextSpec(FOLDER, "headPrevious", 380, 60, text_labels("まえのベスト", "PREVIOUS BEST"),
                         size=42)
BOARD_TITLES = [TextSpec(FOLDER, f"board{i}", 470, 70, text_labels(ja, en), size=42, align="start")
                for i, (ja, en) in enumerate(BOARDS)]
YOU = TextSpec(FOLDER, "textYou", 200, 60, text_labels("あなた", "YOU"), size=44, fill=pal.PURPLE)
OFFLINE = TextSpec(FOLDER, "textOffline", 1240, 60,
                   text_labels("オフライン：ランキングに つながりません", "OFFLINE: the online ranking cannot be reached"),
                   size=42, fill=pal.RED)
# A page served without the ranking service (a plain file server): nothing is wrong with the
# network, this page simply has no online boards.
NO_SERVICE = TextSpec(FOLDER, "textNoService", 1240, 60,
                      text_labels("このページには オンラインランキングが ありません",
                                  "This page has no online ranking"), size=42)
WAITING = TextSpec(FOLDER, "textWaiting", 1240, 60,
                   text_labels("ランキングを よみこみ中…", "Fetching the online ranking..."), size=42)
NAME_LABEL = TextSpec(FOLDER, "textName", 220, 60, text_labels("なまえ", "NAME"), size=44)

BUTTON_CLOSE = ButtonSpec(FOLDER, "btnRankingClose", 300, 110, "orange", labels("とじる", "CLOSE"))
BUTTON_LOCAL = ButtonSpec(FOLDER, "btnRankingLocal", 330, 110, "green", labels("じぶんの記録", "MY BESTS"))
BUTTON_GLOBAL = ButtonSpec(FOLDER, "btnRankingGlobal", 330, 110, "blue", labels("せかい", "WORLD"))
BUTTON_NAME = ButtonSpec(FOLDER, "btnRankingName", 400, 100, "purple", labels("なまえをかえる", "CHANGE NAME"))
BOARD_BUTTONS = [ButtonSpec(FOLDER, f"btnRankingBoard{i}", 440, 80, "aqua", labels(ja, en), label_size=34)
                 for i, (ja, en) in enumerate(BOARDS)]

NAME_TITLE = TextSpec(FOLDER, "titleName", 900, 100, text_labels("なまえ", "YOUR NAME"), size=64,
                      fill=pal.WHITE, outline=pal.OUTLINE)
NAME_HELP = TextSpec(FOLDER, "expName", 1080, 160,
                     text_labels(["16文字まで：英数字・かな・漢字・- _ .", "キーボードで入力してね"],
                                 ["Up to 16 letters, digits, - _ . or Japanese;", "type it on the keyboard."]),
                     size=46)
NAME_REFUSED = TextSpec(FOLDER, "expNameRefused", 1080, 60,
                        text_labels("その なまえは つかえません", "That name cannot be used."), size=44,
                        fill=pal.RED)
BUTTON_CANCEL = ButtonSpec(FOLDER, "btnCancel", 380, 150, "grey", labels("やめる", "CANCEL"))

# Where the game's texts go, as the game places them (design units in the panel's box). Sample
# texts in the labels give the layout check the widest each can be.
ROW_Y = [850 - i * 92 for i in range(BOARD_COUNT)]
BOARD_Y = [880 - i * 94 for i in range(BOARD_COUNT)]
GLOBAL_ROW_Y = [800 - i * 58 for i in range(GLOBAL_ROWS)]
WIDEST_VALUE = "999,999,999"
WIDEST_DATE = "2026-12-25"
WIDEST_PLACE = "99,999. MMMMMMMMMMMMMMMM"
WIDEST_YOU = "#999,999 / 999,999  999,999,999"
WIDEST_NAME = "MMMMMMMMMMMMMMMM"


def _label(name, position, anchor, text, names_width=None):
    """A label of the ASCII atlas; with names_width, also of players' names (wide characters from
    the name glyphs), squeezed to that width when longer."""
    label = layout.digit_label(name, ATLAS, position, anchor=anchor, text=text)
    label["firstChar"] = chr(FIRST)
    if names_width:
        label["wideGlyphs"] = WIDE_GLYPHS
        label["maxWidth"] = names_width
    return label


def _local_page(lang):
    rows = []
    for i, y in enumerate(ROW_Y):
        rows.append(layout.panel(f"layerRankingRow{i}", children=[
            layout.image(f"imgRankingRow{i}", ROW.picture, (940, y)),
            layout.image(f"imgRankingBoard{i}", BOARD_TITLES[i].picture(lang), (305, y)),
            _label(f"dlabRankingBest{i}", (900, y), (1, 0.5), WIDEST_VALUE),
            _label(f"dlabRankingDate{i}", (1150, y), (0.5, 0.5), WIDEST_DATE),
            _label(f"dlabRankingPrevious{i}", (1700, y), (1, 0.5), WIDEST_VALUE)]))
    return layout.panel("layerRankingLocal", size=(1880, 980), children=[
        layout.image("imgRankingHeadBest", HEAD_BEST.picture(lang), (746, 925)),
        layout.image("imgRankingHeadDate", HEAD_DATE.picture(lang), (1150, 925)),
        layout.image("imgRankingHeadPrevious", HEAD_PREVIOUS.picture(lang), (1546, 925)),
        *rows])


def _global_page(lang):
    boards = [layout.button(f"btnRankingBoard{i}", BOARD_BUTTONS[i].pictures(lang), (280, y))
              for i, y in enumerate(BOARD_Y)]
    rows = [label for i, y in enumerate(GLOBAL_ROW_Y) for label in (
        _label(f"dlabRankingGlobal{i}", (600, y), (0, 0.5), WIDEST_PLACE, names_width=690),
        _label(f"dlabRankingGlobalValue{i}", (1608, y), (1, 0.5), WIDEST_VALUE))]
    return layout.panel("layerRankingGlobal", size=(1880, 980), children=[
        layout.image("imgRankingBoardMark", BOARD_MARK.picture, (280, BOARD_Y[0])),
        *boards,
        layout.panel("layerRankingYou", children=[
            layout.image("imgRankingYou", YOU.picture(lang), (660, 880)),
            _label("dlabRankingYou", (770, 880), (0, 0.5), WIDEST_YOU)]),
        layout.image("imgRankingOffline", OFFLINE.picture(lang), (1200, 880)),
        layout.image("imgRankingNoService", NO_SERVICE.picture(lang), (1200, 880)),
        layout.image("imgRankingWaiting", WAITING.picture(lang), (1200, 880)),
        layout.image("imgRankingYouMark", YOU_MARK.picture, (1120, GLOBAL_ROW_Y[0])),
        *rows,
        layout.image("imgRankingName", NAME_LABEL.picture(lang), (700, 110)),
        _label("dlabRankingName", (820, 110), (0, 0.5), WIDEST_NAME, names_width=560),
        layout.button("btnRankingName", BUTTON_NAME.pictures(lang), (1620, 110))])


def panel_root(lang):
    box = layout.panel("layerPopupBg", position=(1024, 768), anchor=(0.5, 0.5), size=(PANEL.width, PANEL.height),
                       children=[
                           layout.image("imgRankingBox", PANEL.picture, (0, 0), anchor=(0, 0)),
                           layout.button("btnRankingLocal", BUTTON_LOCAL.pictures(lang), (250, 1050)),
                           layout.button("btnRankingGlobal", BUTTON_GLOBAL.pictures(lang), (600, 1050)),
                           layout.image("imgRankingTabMark", TAB_MARK.picture, (250, 974)),
                           layout.image("imgRankingTitle", TITLE.picture(lang), (1200, 1050)),
                           layout.button("btnRankingClose", BUTTON_CLOSE.pictures(lang), (1700, 1050)),
                           _local_page(lang),
                           _global_page(lang)])
    return layout.panel("layerRanking", size=(2048, 1536), touch=True, background=(30, 20, 40, 140),
                        children=[box])


def name_root(lang):
    box = layout.panel("layerPopupBg", position=(1024, 768), anchor=(0.5, 0.5), size=(BOX.width, BOX.height),
                       children=[
                           layout.image("imgPopupBox", BOX.picture, (0, 0), anchor=(0, 0)),
                           layout.image("imgPopupTitle", NAME_TITLE.picture(lang), (600, 700)),
                           layout.image("imgExpName", NAME_HELP.picture(lang), (600, 540)),
                           _label("dlabNameEntry", (600, 390), (0.5, 0.5), WIDEST_NAME + "_",
                                  names_width=1000),
                           layout.image("imgExpNameRefused", NAME_REFUSED.picture(lang), (600, 300)),
                           layout.button("btnPopupYes", common.BUTTON_OK.pictures(lang), (330, 130)),
                           layout.button("btnPopupNo", BUTTON_CANCEL.pictures(lang), (870, 130))])
    return layout.panel("layerPopup", size=(2048, 1536), touch=True, background=(30, 20, 40, 120),
                        children=[box])


PANEL_WIDGETS = (["layerPopupBg", "btnRankingClose", "btnRankingLocal", "btnRankingGlobal", "imgRankingTabMark",
                  "layerRankingLocal", "layerRankingGlobal", "imgRankingBoardMark", "layerRankingYou",
                  "dlabRankingYou", "imgRankingOffline", "imgRankingNoService", "imgRankingWaiting", "imgRankingYouMark",
                  "dlabRankingName", "btnRankingName"]
                 + [f"{kind}{i}" for kind in ("dlabRankingBest", "dlabRankingDate", "dlabRankingPrevious",
                                              "btnRankingBoard") for i in range(BOARD_COUNT)]
                 + [f"{kind}{i}" for kind in ("dlabRankingGlobal", "dlabRankingGlobalValue")
                    for i in range(GLOBAL_ROWS)])
NAME_WIDGETS = ["layerPopupBg", "btnPopupYes", "btnPopupNo", "dlabNameEntry", "imgExpNameRefused"]


def build_panel(dest, lang):
    layout.write(dest, panel_root(lang), PANEL_WIDGETS)


def build_name(dest, lang):
    layout.write(dest, name_root(lang), NAME_WIDGETS)


def register(registry):
    for plate in (PANEL, ROW, BOARD_MARK, YOU_MARK, TAB_MARK):
        plate.register(registry)
    for text in (TITLE, HEAD_BEST, HEAD_DATE, HEAD_PREVIOUS, YOU, OFFLINE, NO_SERVICE, WAITING, NAME_LABEL, NAME_TITLE,
                 NAME_HELP, NAME_REFUSED, *BOARD_TITLES):
        text.register(registry)
    for button in (BUTTON_CLOSE, BUTTON_LOCAL, BUTTON_GLOBAL, BUTTON_NAME, BUTTON_CANCEL, *BOARD_BUTTONS):
        button.register(registry)
    registry.add(f"data/pic/{NAME}.json", build_panel, "ja")
    registry.add(f"data/pic/{NAME}_en.json", build_panel, "en")
    registry.add(f"data/pic/{NAME_POPUP}.json", build_name, "ja")
    registry.add(f"data/pic/{NAME_POPUP}_en.json", build_name, "en")
