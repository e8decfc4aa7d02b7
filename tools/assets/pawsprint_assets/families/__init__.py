"""One module per screen or asset family; each registers its outputs.

Families of other screens (shop, options, tutorial, story) slot in by adding their module here.
"""

FAMILIES = [
    "common",
    "popups",
    "splash",
    "title",
    "equip",
    "game_world",
    "game_ui",
    "result",
    "trophies",
    "characters",
    "enemies",
    "particles",
    "sounds",
    "music",
]
