"""The one name of every item, in Japanese and English, for every picture that names it: the
shop's cards, the equipment panel and the result."""

CATS = {  # by the cat's folder, in id order 0-8
    "white": ("シロ", "WHITE"), "aqua": ("アクア", "AQUA"), "pink": ("ピンク", "PINK"),
    "green": ("ミドリ", "GREEN"), "yellow": ("キイロ", "YELLOW"), "chatora": ("チャトラ", "GINGER"),
    "sabatora": ("サバトラ", "TABBY"), "hachiware": ("ハチワレ", "TUXEDO"), "mike": ("ミケ", "CALICO"),
}
RIDES = {  # by the ride's short name, in id order 0-5
    "none": ("のりものなし", "NO RIDE"), "propeller": ("プロペラ", "COPTER"),
    "skate": ("スケボー", "SKATE"), "spider": ("クモ", "SPIDER"), "robo": ("ロボ", "ROBOT"),
    "broom": ("ほうき", "BROOM"),
}
# The song names are one picture for both languages on the equipment panel, so one name each.
TRACKS = ["Sunny Dash", "Green Groove", "Orange Rush", "Blue Breeze", "Gray Engine", "Purple Waltz"]
SOUND_PACKS = [("ノーマル", "NORMAL"), ("ピコピコ", "8-BIT"), ("やわらか", "SOFT")]
DIFFICULTIES = [("かんたん", "EASY"), ("ふつう", "NORMAL"), ("むずかしい", "HARD")]


def of(pair, lang):
    return pair[0] if lang == "ja" else pair[1]
