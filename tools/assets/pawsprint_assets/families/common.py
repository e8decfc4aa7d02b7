"""Pictures and layouts every screen shares: frame bands, curtains, the fish, digit atlases,
popup parts and the touch blocker."""

from .. import layout
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..ui_kit import ButtonSpec, Picture, build_plate, labels, register_atlases

FOLDER = "data/pic/picCommon/"
FRAME = Picture(f"{FOLDER}Frame.png", 2048, 192)
CURTAIN_END = Picture(f"{FOLDER}pushViewAnimeEnd.png", 2500, 1536)
CURTAIN_START = Picture(f"{FOLDER}pushViewAnimeStart.png", 2500, 1536)
FISH = Picture(f"{FOLDER}Fish.png", 92, 72)
# The widest values digit labels show, for the layout check: the counters stop at 999,999,999
# (fish held, lifetime sums); a run's distance or catch stays under 100,000; the dearest item and
# the largest trophy bonus.
WIDEST_COUNT = "999999999"
WIDEST_RUN = "99999"
WIDEST_PRICE = "220000"
WIDEST_BONUS = "9000"

FISH_ICON = Picture(f"{FOLDER}FishIcon.png", 92, 72)  # the same fish, for counters in the UI
POPUP_BG = Picture(f"{FOLDER}PopupBg.png", 1200, 760)
POPUP_SMALL_BG = Picture(f"{FOLDER}PopupSmallBg.png", 1200, 620)
NO_TOUCH = "data/pic/noTouch.json"


def paw(cx, cy, scale, fill, opacity=1.0):
    """A paw print: one pad and four toes."""
    parts = [svg.ellipse(cx, cy + 10 * scale, 22 * scale, 18 * scale, fill, stroke=None)]
    for dx, dy in ((-24, -14), (-9, -28), (9, -28), (24, -14)):
        parts.append(svg.ellipse(cx + dx * scale, cy + dy * scale, 8 * scale, 10 * scale, fill, stroke=None))
    return svg.group(parts, opacity=opacity)


def build_frame(dest):
    w, h = FRAME.size
    doc = svg.Svg(w, h)
    doc.add(svg.rect(0, 0, w, h, pal.NAVY, stroke=None))
    for i in range(16):
        doc.add(paw(64 + i * 128, 70 + (i % 2) * 28, 1.1, pal.WHITE, opacity=0.12))
    # The lower edge borders the content: a yellow rope with a dark line.
    doc.add(svg.rect(-10, h - 34, w + 20, 22, pal.YELLOW, stroke=pal.OUTLINE, width=5))
    doc.add(svg.rect(-10, h - 12, w + 20, 14, pal.OUTLINE, stroke=None))
    render_png(doc, dest)


def _curtain(dest, lead_left):
    w, h = CURTAIN_END.size
    doc = svg.Svg(w, h)
    edge = 150
    # Body with a scalloped leading edge.
    bumps = 8
    step = h / bumps
    if lead_left:
        d = f"M {w} 0 L {edge} 0 "
        for i in range(bumps):
            d += f"Q {edge - 120} {step * i + step / 2} {edge} {step * (i + 1)} "
        d += f"L {w} {h} Z"
    else:
        d = f"M 0 0 L {w - edge} 0 "
        for i in range(bumps):
            d += f"Q {w - edge + 120} {step * i + step / 2} {w - edge} {step * (i + 1)} "
        d += f"L 0 {h} Z"
    doc.add(svg.path(d, pal.ORANGE, width=10))
    # Diagonal stripes and paws, kept inside the body.
    doc.define(f'<clipPath id="body"><path d="{d}"/></clipPath>')
    stripes = [svg.rect(x, -200, 90, h + 400, "#ffb765", stroke=None, transform=f"rotate(20 {x} 0)")
               for x in range(-600, w + 600, 260)]
    paws = [paw(120 + col * 240 + (row % 2) * 120, 110 + row * 190, 1.7, pal.WHITE, opacity=0.3)
            for row in range(9) for col in range(11)]
    doc.add(f'<g clip-path="url(#body)">{"".join(stripes)}{"".join(paws)}</g>')
    render_png(doc, dest)


def build_curtain_end(dest):
    _curtain(dest, lead_left=False)


def build_curtain_start(dest):
    _curtain(dest, lead_left=True)


def fish_svg(w, h):
    doc = svg.Svg(w, h)
    doc.add(svg.path(f"M 6 {h * 0.22} L 24 {h / 2} L 6 {h * 0.78} Q 2 {h / 2} 6 {h * 0.22} Z", pal.BLUE, width=4))
    doc.add(svg.ellipse(w * 0.58, h / 2, w * 0.37, h * 0.36, "#7fb8ff", width=4))
    doc.add(svg.path(f"M {w * 0.3} {h * 0.56} Q {w * 0.6} {h * 0.86} {w * 0.9} {h * 0.56}", pal.WHITE,
                     stroke=None, opacity=0.85))
    doc.add(svg.path(f"M {w * 0.46} {h * 0.2} Q {w * 0.5} {h * 0.5} {w * 0.46} {h * 0.8}", "none",
                     width=3))
    doc.add(svg.circle(w * 0.76, h * 0.42, 6, pal.WHITE, width=3))
    doc.add(svg.circle(w * 0.775, h * 0.42, 2.6, pal.OUTLINE, stroke=None))
    return doc


def build_fish(dest):
    render_png(fish_svg(*FISH.size), dest)


def build_no_touch(dest):
    # Covers the whole design area and more, so that no button under it takes a touch.
    root = layout.panel("noTouch", position=(-512, -512), size=(3072, 2560), touch=True)
    layout.write(dest, root, required=["noTouch"])


# Buttons of the popups, in both languages.
BUTTON_YES = ButtonSpec(FOLDER, "btnYes", 380, 150, "green", labels("はい", "YES"))
BUTTON_NO = ButtonSpec(FOLDER, "btnNo", 380, 150, "grey", labels("いいえ", "NO"))
BUTTON_OK = ButtonSpec(FOLDER, "btnOk", 380, 150, "orange", labels("OK", "OK"))


def register(registry):
    registry.add(FRAME.path, build_frame)
    registry.add(CURTAIN_END.path, build_curtain_end, cost=5)
    registry.add(CURTAIN_START.path, build_curtain_start, cost=5)
    registry.add(FISH.path, build_fish)
    registry.add(FISH_ICON.path, build_fish)
    registry.add(POPUP_BG.path, build_plate, *POPUP_BG.size, pal.CREAM, 56, (pal.AQUA, 120))
    registry.add(POPUP_SMALL_BG.path, build_plate, *POPUP_SMALL_BG.size, pal.CREAM, 56, (pal.AQUA, 120))
    registry.add(NO_TOUCH, build_no_touch)
    register_atlases(registry)
    for piece in (BUTTON_YES, BUTTON_NO, BUTTON_OK):
        piece.register(registry)
