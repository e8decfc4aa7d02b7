"""The popups: share (Twitter and Facebook, from the title and the result screen), fish bonus,
review request and secret mode. Each is a panel `layerPopupBg` that unfolds over a dimmed,
touch-blocking root (the popup convention of the screens)."""

from .. import layout
from .. import palette as pal
from ..required import layout_widgets
from ..ui_kit import ButtonSpec, PlateSpec, TextSpec, labels, text_labels
from . import common

FOLDER = "data/pic/picUIPopup/"
BOX = PlateSpec(f"{FOLDER}PopupBox.png", 1200, 760, band=(pal.AQUA, 120), radius=56)

# The share popup serves the title (design units) and the run (its layer starts 192 higher):
# centred at 672 it fits the 16:9 band in both.
CENTRE_Y = {"UIPopupTwitter": 672}


def _text(name, ja, en, size=60):
    return TextSpec(FOLDER, name, 1040, 330, text_labels(ja, en), size=size)


def _title(name, ja, en):
    return TextSpec(FOLDER, name, 900, 100, text_labels(ja, en), size=64, fill=pal.WHITE, outline=pal.OUTLINE)


TITLES = {
    "UIPopupTwitter": _title("titleShare", "シェア", "SHARE"),
    "UIPopupFishBonus": _title("titleBonus", "ボーナス", "BONUS"),
    "UIPopupReview": _title("titleReview", "おねがい", "PLEASE"),
    "UIPopupSecret": _title("titleSecret", "シークレット", "SECRET"),
    "UIPopupQuit": _title("titleQuit", "おわる", "QUIT"),
}

TEXTS = {
    "imgExpTwMain": _text("expTwMain", ["このゲームをツイートしますか？", "1日1回 さかな1000匹プレゼント！"],
                          ["Tweet about this game?", "Once a day: 1000 fish for you!"]),
    "imgExpFbMain": _text("expFbMain", ["このゲームをFacebookでシェアしますか？", "1日1回 さかな1000匹プレゼント！"],
                          ["Share this game on Facebook?", "Once a day: 1000 fish for you!"]),
    "imgExpTwGame": _text("expTwGame", ["この記録をツイートしますか？"], ["Tweet this result?"]),
    "imgExpFbGame": _text("expFbGame", ["この記録をFacebookに投稿しますか？"], ["Post this result on Facebook?"]),
    "imgExpThank": _text("expThank", ["シェアありがとう！"], ["Thank you for sharing!"]),
    "imgExpWait": _text("expWait", ["シェアが終わったら", "OKを押してね"], ["When you have shared,", "press OK."]),
    "imgExpBonus": _text("expBonus", ["シェアボーナス！", "さかな1000匹ゲット！"], ["Share bonus!", "You got 1000 fish!"]),
    "imgExpReview": _text("expReview", ["ゲームを評価してくれたら", "さかな1000匹プレゼント！"],
                          ["Rate this game and", "get 1000 fish!"]),
    "imgExpReviewComplete": _text("expReviewComplete", ["ありがとう！", "さかな1000匹をどうぞ"],
                                  ["Thank you!", "Here are 1000 fish."]),
    "imgExpSecretOn": _text("expSecretOn", ["シークレットモードにしますか？", "最高速で障害物だらけ！"],
                            ["Switch secret mode on?", "Top speed, a packed course!"]),
    "imgExpSecretOff": _text("expSecretOff", ["シークレットモードを", "やめますか？"], ["Switch secret mode off?"]),
    "imgExpQuit": _text("expQuit", ["ゲームをおわりますか？"], ["Quit PawSprint?"]),
}
for day, fish in enumerate((100, 300, 500, 700, 1000), start=1):
    TEXTS[f"imgExpLogin0{day}"] = _text(f"expLogin0{day}", [f"ログインボーナス {day}日目", f"さかな{fish}匹ゲット！"],
                                        [f"Login bonus: day {day}", f"You got {fish} fish!"])

BUTTON_RATE = ButtonSpec(FOLDER, "btnRate", 380, 150, "green", labels("評価する", "RATE"))
BUTTON_LATER = ButtonSpec(FOLDER, "btnLater", 380, 150, "grey", labels("しない", "NO THANKS"))

CONTENT = {
    "UIPopupTwitter": ["imgExpTwMain", "imgExpTwGame", "imgExpFbMain", "imgExpFbGame", "imgExpThank", "imgExpWait"],
    "UIPopupFishBonus": ["imgExpBonus"] + [f"imgExpLogin0{d}" for d in range(1, 6)],
    "UIPopupReview": ["imgExpReview", "imgExpReviewComplete"],
    "UIPopupSecret": ["imgExpSecretOn", "imgExpSecretOff"],
    "UIPopupQuit": ["imgExpQuit"],
}


def _buttons(name, lang):
    yes, no, ok = (common.BUTTON_YES.pictures(lang), common.BUTTON_NO.pictures(lang),
                   common.BUTTON_OK.pictures(lang))
    if name == "UIPopupTwitter":
        return [layout.panel("layerPopupButton", size=(1200, 260), children=[
            layout.button("btnPopupYes", yes, (330, 130)), layout.button("btnPopupNo", no, (870, 130)),
            layout.button("btnPopupOk", ok, (600, 130))])]
    if name == "UIPopupFishBonus":
        return [layout.button("btnPopupOk", ok, (600, 130))]
    if name == "UIPopupReview":
        return [layout.button("btnPopupOk", ok, (600, 130), tag=22),
                layout.button("btnPopupYes", BUTTON_RATE.pictures(lang), (330, 130), tag=23),
                layout.button("btnPopupNo", BUTTON_LATER.pictures(lang), (870, 130), tag=24)]
    return [layout.button("btnPopupYes", yes, (330, 130)), layout.button("btnPopupNo", no, (870, 130))]


def popup_root(name, lang):
    texts = [layout.image(key, TEXTS[key].picture(lang), (600, 430)) for key in CONTENT[name]]
    box = layout.panel("layerPopupBg", position=(1024, CENTRE_Y.get(name, 768)), anchor=(0.5, 0.5),
                       size=(BOX.width, BOX.height), children=[
                           layout.image("imgPopupBox", BOX.picture, (0, 0), anchor=(0, 0)),
                           layout.image("imgPopupTitle", TITLES[name].picture(lang), (600, 700)),
                           *texts, *_buttons(name, lang)])
    return layout.panel("layerPopup", size=(2048, 1536), touch=True, background=(30, 20, 40, 120),
                        children=[box])


def build_popup(dest, name, lang):
    layout.write(dest, popup_root(name, lang), layout_widgets(name))


def register(registry):
    BOX.register(registry)
    for piece in (*TITLES.values(), *TEXTS.values(), BUTTON_RATE, BUTTON_LATER):
        piece.register(registry)
    for name in CONTENT:
        registry.add(f"data/pic/{name}.json", build_popup, name, "ja")
        registry.add(f"data/pic/{name}_en.json", build_popup, name, "en")
