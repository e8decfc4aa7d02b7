"""The run's status strip (meters, fish, pause button; one file for both languages) and the
pause panel."""

from .. import layout
from .. import palette as pal
from ..required import layout_widgets
from ..ui_kit import ATLASES, ButtonSpec, PlateSpec, TextSpec, labels, text_labels
from . import common

FOLDER = "data/pic/picUIGame/"
STATUS_PLATE = PlateSpec(f"{FOLDER}StatusPlate.png", 1000, 150, fill=pal.NAVY, radius=60)
STATUS_PLATE_SECRET = PlateSpec(f"{FOLDER}StatusPlateSecret.png", 1000, 150, fill=pal.PURPLE, radius=60)
PAUSE_BOX = PlateSpec(f"{FOLDER}PauseBox.png", 1000, 720, band=(pal.NAVY, 130), radius=56)
PAUSE = ButtonSpec(FOLDER, "btnPause", 150, 150, "grey", icon="pause")
RESUME = ButtonSpec(FOLDER, "btnPauseEnd", 560, 170, "green", labels("つづける", "RESUME"), icon="play")
TO_TITLE = ButtonSpec(FOLDER, "btnPauseBackMain", 560, 170, "orange", labels("タイトルへ", "TITLE"), icon="home")
METER = TextSpec(FOLDER, "textMeter", 80, 90, text_labels("m"), size=70, fill=pal.WHITE, outline=pal.OUTLINE)
SECRET = TextSpec(FOLDER, "textSecret", 360, 90, text_labels("SECRET"), size=60, fill=pal.YELLOW, outline=pal.OUTLINE)
PAUSE_TITLE = TextSpec(FOLDER, "titlePause", 700, 110, text_labels("ポーズ", "PAUSE"), size=76, fill=pal.WHITE, outline=pal.OUTLINE)


def build_status(dest, secret):
    big = ATLASES["NumberLarge"]
    plate = STATUS_PLATE_SECRET if secret else STATUS_PLATE
    children = [
        layout.image("imgStatusPlate", plate.picture, (40, 100), anchor=(0, 0.5)),
        layout.digit_label("dlabMeter", big, (480, 100), anchor=(1, 0.5), widest=common.WIDEST_RUN),
        layout.image("imgMeter", METER.picture(), (530, 96)),
        layout.image("imgFish", common.FISH_ICON, (640, 100)),
        layout.digit_label("dlabFish", big, (700, 100), anchor=(0, 0.5), widest=common.WIDEST_RUN),
        layout.button("btnPause", PAUSE.pictures(), (1930, 100)),
    ]
    if secret:
        children.append(layout.image("imgSecret", SECRET.picture(), (1600, 100)))
    root = layout.panel("layerStatus", size=(2048, 200), children=children)
    layout.write(dest, root, layout_widgets("UIGameStatusSecret" if secret else "UIGameStatus"))


def build_pause(dest, lang):
    box = layout.panel("layerPauseBox", position=(1024, 768), anchor=(0.5, 0.5), size=PAUSE_BOX.picture.size, children=[
        layout.image("imgPauseBox", PAUSE_BOX.picture, (0, 0), anchor=(0, 0)),
        layout.image("imgPauseTitle", PAUSE_TITLE.picture(lang), (500, 655)),
        layout.button("btnPauseEnd", RESUME.pictures(lang), (500, 400)),
        layout.button("btnPauseBackMain", TO_TITLE.pictures(lang), (500, 170)),
    ])
    root = layout.panel("layerPause", size=(2048, 1536), touch=True, background=(20, 20, 40, 150), children=[box])
    layout.write(dest, root, layout_widgets("UIGamePause"))


def register(registry):
    for piece in (STATUS_PLATE, STATUS_PLATE_SECRET, PAUSE_BOX, PAUSE, RESUME, TO_TITLE, METER, SECRET, PAUSE_TITLE):
        piece.register(registry)
    registry.add("data/pic/UIGameStatus.json", build_status, False)
    registry.add("data/pic/UIGameStatusSecret.json", build_status, True)
    registry.add("data/pic/UIGamePause.json", build_pause, "ja")
    registry.add("data/pic/UIGamePause_en.json", build_pause, "en")
