"""The title screen: backdrop, the two cats and the logo that slide in, and the menu buttons."""

from .. import art
from .. import layout
from .. import palette as pal
from ..required import layout_widgets
from ..ui_kit import ButtonSpec, Picture, labels, language_folder

FOLDER = "data/pic/picUIMain/"
MAIN_BG = Picture(f"{FOLDER}MainBg.png", 2048, 1536)
NEKO01 = Picture(f"{FOLDER}Neko01.png", 540, 660)     # enters from the right, faces left
NEKO02 = Picture(f"{FOLDER}Neko02.png", 540, 660)     # enters from the left
LOGO_SIZE = (1200, 460)
CAT_FOOT = 100  # transparent rows under the cat's picture box, so that its feet are in the band
BUBBLE_SIZE = (460, 170)


def logo(lang):
    return Picture(f"{language_folder(FOLDER, lang)}Title.png", *LOGO_SIZE)


def bubble(lang):
    return Picture(f"{language_folder(FOLDER, lang)}Fukidashi.png", *BUBBLE_SIZE)


BUTTONS = {
    "btnGameStart": ButtonSpec(FOLDER, "btnGameStart", 620, 210, "orange", labels("スタート", "START"), icon="start"),
    "btnStory": ButtonSpec(FOLDER, "btnStory", 320, 130, "purple", labels("ストーリー", "STORY"), icon="story", label_size=40),
    "btnShop": ButtonSpec(FOLDER, "btnShop", 320, 130, "pink", labels("ショップ", "SHOP"), icon="shop", label_size=42),
    "btnOption": ButtonSpec(FOLDER, "btnOption", 320, 130, "blue", labels("オプション", "OPTION"), icon="option", label_size=38),
    "btnTwitter": ButtonSpec(FOLDER, "btnTwitter", 140, 140, "aqua", icon="twitter"),
    "btnFacebook": ButtonSpec(FOLDER, "btnFacebook", 140, 140, "blue", icon="facebook"),
    "btnRanking": ButtonSpec(FOLDER, "btnRanking", 140, 140, "yellow", icon="ranking"),
    "btnTrophy": ButtonSpec(FOLDER, "btnTrophy", 140, 140, "green", icon="trophy"),
}
MODE_SELECT_POSITIONS = {
    "btnGameStart": ((1024, 400), None), "btnStory": ((684, 1250), 9), "btnShop": ((1024, 1250), 4),
    "btnOption": ((1364, 1250), 5), "btnTwitter": ((110, 1250), None), "btnFacebook": ((270, 1250), None),
    "btnRanking": ((1778, 1250), None), "btnTrophy": ((1938, 1250), None),
}


def build_object_layout(dest, lang):
    root = layout.panel("layerObject", size=(2048, 1536), children=[
        layout.image("Neko02", NEKO02, (0, 0), anchor=(0, 0)),
        layout.image("Neko01", NEKO01, (2048, 0), anchor=(1, 0)),
        layout.image("Title", logo(lang), (1024, 750)),
    ])
    layout.write(dest, root, layout_widgets("UIMainObject"))


def build_mode_select_layout(dest, lang):
    children = [layout.button(name, BUTTONS[name].pictures(lang), position, tag=tag)
                for name, (position, tag) in MODE_SELECT_POSITIONS.items()]
    children.append(layout.image("imgFukidashi", bubble(lang), (420, 1095)))
    root = layout.panel("layerModeSelect", size=(2048, 1536), children=children)
    layout.write(dest, root, layout_widgets("UIMainModeSelect"))


def register(registry):
    registry.add(MAIN_BG.path, art.build_backdrop, *MAIN_BG.size, cost=4)
    # The cats stand at the design area's foot: their feet are drawn up on the band's lower edge.
    registry.add(NEKO01.path, art.build_cat_picture, "chatora", *NEKO01.size, True, CAT_FOOT)
    registry.add(NEKO02.path, art.build_cat_picture, "white", *NEKO02.size, False, CAT_FOOT)
    for lang in ("ja", "en"):
        registry.add(logo(lang).path, art.build_logo, *LOGO_SIZE, lang)
        text = ["シェアでさかな", "1000匹プレゼント！"] if lang == "ja" else ["Share the game:", "1000 fish a day!"]
        registry.add(bubble(lang).path, art.build_bubble, *BUBBLE_SIZE, tuple(text), lang, "left", 40)
        suffix = "" if lang == "ja" else "_en"
        registry.add(f"data/pic/UIMainObject{suffix}.json", build_object_layout, lang)
        registry.add(f"data/pic/UIMainModeSelect{suffix}.json", build_mode_select_layout, lang)
    for piece in BUTTONS.values():
        piece.register(registry)
