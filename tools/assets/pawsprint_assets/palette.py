"""The one palette and drawing style of the whole game: flat fills, one outline colour."""

OUTLINE = "#3a2b3c"      # dark plum: every shape's outline
OUTLINE_WIDTH = 6        # big shapes (buttons, panels, objects)
OUTLINE_THIN = 4         # small shapes and details

WHITE = "#ffffff"
CREAM = "#fff4dc"
PAPER = "#fffaf0"
INK = "#3a2b3c"          # text on light ground
SHADOW = "#3a2b3c"       # used with low opacity only

RED = "#ff5d5d"
ORANGE = "#ff9a3d"
YELLOW = "#ffd23f"
LIME = "#b8e05a"
GREEN = "#5cc977"
TEAL = "#2fb8a8"
AQUA = "#6fd6e8"
SKY = "#8fd0ff"
BLUE = "#4a8ff0"
NAVY = "#2e3d78"
PURPLE = "#9a6fd6"
PINK = "#ff8fbd"
BROWN = "#a8663d"
TAN = "#e8b878"
GREY = "#a3a8bd"
DARK_GREY = "#5d6278"
METAL = "#b9c4d6"
METAL_DARK = "#7c8aa3"

# Button colours: fill, the darker lip under it, and the pressed fill.
BUTTON_STYLES = {
    "orange": ("#ffa23d", "#d9741d", "#ffc47a"),
    "aqua": ("#5fd0e0", "#2c9fb3", "#9ce6f0"),
    "green": ("#6ccf7f", "#3d9e55", "#a3e6b0"),
    "pink": ("#ff8fbd", "#d95f91", "#ffbcd8"),
    "blue": ("#5a9af2", "#3467c2", "#97c0f8"),
    "purple": ("#a77fe0", "#7651b5", "#c9b0f0"),
    "yellow": ("#ffd23f", "#d9a514", "#ffe68a"),
    "red": ("#ff6b6b", "#cc4242", "#ffa3a3"),
    "grey": ("#b7bbcc", "#868a9e", "#d4d7e2"),
}
DISABLED_FILL = "#c9c9cf"
DISABLED_LIP = "#9a9aa3"
DISABLED_TEXT = "#eeeeee"

# Fonts: Japanese text in Noto Sans CJK JP, a proportional face whose Latin letters and digits
# belong to it; English text in DejaVu Sans.
FONT_JP = "Noto Sans CJK JP"
FONT_EN = "DejaVu Sans"


def font_for(lang):
    """The font family of a language code ("ja" or "en")."""
    return FONT_JP if lang == "ja" else FONT_EN
