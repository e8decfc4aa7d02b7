"""The run's world: skies, back and front scenery of the three stages (in every quality), the
ground, the obstacles and the speed-up sign.

Each background pair is cut from one panorama 4094 units wide that repeats, so 01 followed by 02
followed by 01 again shows no seam. Pictures shown at scale 2.0 are rendered at half size.
"""

import random

from .. import palette as pal
from .. import svg
from ..raster import render_jpeg, render_png
from ..ui_kit import Picture

FOLDER = "data/pic/picUIGame/"
PERIOD = 4094          # two pictures of 2047 units
# Each full-size picture carries one more column of its panorama than the 2047 of the loop: the
# run overlaps its pair by that column, and the tutorial, which places them 2048 apart, shows it
# where the partner would otherwise leave a one-unit seam.
WIDTH = 2048
HEIGHT = 1152

SKIES = {
    "Morning": {"stops": [(0, "#4fa3ef"), (0.55, "#9dd6ff"), (1, "#e8f7ff")], "cloud": "#ffffff",
                "shade": "#d6ecff", "sun": ("#fff3a8", 90, 1500, 230), "stars": False},
    "Evening": {"stops": [(0, "#6a5fb8"), (0.45, "#f58f7c"), (0.8, "#ffc27a"), (1, "#ffe3a3")],
                "cloud": "#ffd0c0", "shade": "#e79d9b", "sun": ("#fff0b0", 120, 2900, 700),
                "stars": False},
    "Night": {"stops": [(0, "#141a3f"), (0.6, "#2c3a7a"), (1, "#4b5fa8")], "cloud": "#56629c",
              "shade": "#46528a", "sun": ("#fff6d0", 80, 800, 220), "stars": True},
}
STAGE_TIME = {"City": "Morning", "Mountain": "Night", "Metal": "Evening"}


def sky_shapes(name):
    """Discs of the sky (clouds, sun or moon, stars) in panorama coordinates, y from the top."""
    piece = SKIES[name]
    rng = random.Random(f"sky-{name}")
    discs = []
    colour, radius, x, y = piece["sun"]
    discs.append((x, y, radius + 22, piece["shade"]))
    discs.append((x, y, radius, colour))
    if piece["stars"]:
        for _ in range(140):
            discs.append((rng.uniform(0, PERIOD), rng.uniform(20, 700), rng.choice((3, 4, 5)), "#fff8d8"))
    for i in range(9):
        cx = i * PERIOD / 9 + rng.uniform(-80, 80)
        cy = rng.uniform(140, 560)
        size = rng.uniform(0.7, 1.25)
        puffs = [(-90, 10, 55), (-30, -25, 72), (45, -10, 64), (100, 15, 48), (0, 25, 60)]
        for dx, dy, r in puffs:
            discs.append((cx + dx * size, cy + dy * size + 8, r * size + 8, piece["shade"]))
        for dx, dy, r in puffs:
            discs.append((cx + dx * size, cy + dy * size, r * size, piece["cloud"]))
    return piece["stops"], discs


def build_sky_jpeg(dest, name, half):
    defs, body = sky_svg(name)
    doc = svg.Svg(WIDTH, HEIGHT, view_box=(half * 2047, 0, WIDTH, HEIGHT))
    doc.define(defs)
    doc.add(*body)
    render_jpeg(doc, dest, quality=88)


def sky_svg(name):
    stops, discs = sky_shapes(name)
    gradient = "".join(f'<stop offset="{f}" stop-color="{c}"/>' for f, c in stops)
    defs = f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">{gradient}</linearGradient>'
    body = [svg.rect(-PERIOD, 0, PERIOD * 3, HEIGHT, "url(#sky)", stroke=None)]
    # The discs repeat every period, so that a pair's two pictures tile round the loop.
    body += _panorama([svg.circle(x, y, r, c, stroke=None) for x, y, r, c in discs])
    return defs, body


# ---------------------------------------------------------------------------------------------
# Scenery, drawn in panorama coordinates (y from the top; the ground line of the run is y 977).

def _rng(stage, layer):
    return random.Random(f"{stage}-{layer}")


def city_back():
    rng = _rng("City", "back")
    parts = []
    x = 0
    while x < PERIOD:
        w = rng.randrange(150, 260)
        h = rng.randrange(330, 720)
        colour = rng.choice(("#8a9fd1", "#7d8fc4", "#98acd9"))
        top = HEIGHT - h
        parts.append(svg.rect(x, top, w - 14, h + 10, colour, width=5))
        for wy in range(top + 36, HEIGHT - 80, 70):
            for wx in range(x + 22, x + w - 50, 52):
                lit = rng.random() < 0.35
                parts.append(svg.rect(wx, wy, 26, 34, "#fff1a8" if lit else "#6b7fb3", stroke=None))
        if rng.random() < 0.4:
            parts.append(svg.rect(x + w / 2 - 30, top - 50, 14, 50, colour, width=4))
        x += w
    return parts


def city_front():
    rng = _rng("City", "front")
    parts = []
    x = 0
    while x < PERIOD:
        kind = rng.random()
        if kind < 0.45:
            w, h = rng.randrange(260, 380), rng.randrange(260, 400)
            top = HEIGHT - h
            wall = rng.choice(("#ffd9a8", "#ffc8c8", "#d8f0c8", "#fff0c0"))
            roof = rng.choice((pal.RED, "#e0703c", pal.BLUE, pal.TEAL))
            parts.append(svg.rect(x, top, w, h + 10, wall))
            parts.append(svg.polygon([(x - 24, top + 4), (x + w / 2, top - 120), (x + w + 24, top + 4)], roof))
            for wx in (x + w * 0.2, x + w * 0.6):
                parts.append(svg.rect(wx, top + 60, w * 0.2, 80, "#9fd8ff", width=4))
            x += w + rng.randrange(40, 120)
        else:
            trunk_h = rng.randrange(120, 200)
            parts.append(svg.rect(x + 40, HEIGHT - trunk_h - 20, 30, trunk_h + 30, pal.BROWN))
            r = rng.randrange(70, 100)
            parts.append(svg.circle(x + 55, HEIGHT - trunk_h - 40, r, pal.GREEN))
            parts.append(svg.circle(x + 30, HEIGHT - trunk_h - 70, r * 0.35, "#8be09a", stroke=None))
            x += 180 + rng.randrange(20, 120)
    return parts


def mountain_back():
    rng = _rng("Mountain", "back")
    parts = []
    for i in range(7):
        cx = i * PERIOD / 7 + rng.uniform(-60, 60)
        h = rng.uniform(520, 820)
        half = rng.uniform(380, 520)
        top = HEIGHT - h
        colour = rng.choice(("#7b8fcf", "#8b9cd8", "#6f83c2"))
        parts.append(svg.polygon([(cx - half, HEIGHT + 10), (cx, top), (cx + half, HEIGHT + 10)], colour, width=5))
        cap = h * 0.25
        parts.append(svg.polygon([(cx - half * cap / h, top + cap), (cx, top), (cx + half * cap / h, top + cap),
                                  (cx + half * cap / h * 0.4, top + cap * 0.8), (cx, top + cap * 1.05),
                                  (cx - half * cap / h * 0.45, top + cap * 0.8)], "#f4f7ff", width=4))
    return parts


def mountain_front():
    rng = _rng("Mountain", "front")
    parts = [svg.path(f"M -100 {HEIGHT + 10} " + " ".join(
        f"Q {x + 150} {HEIGHT - 330 - rng.uniform(0, 90)} {x + 300} {HEIGHT - 250}"
        for x in range(-100, PERIOD + 300, 300)) + f" L {PERIOD + 300} {HEIGHT + 10} Z", "#5c9e6e", width=5)]
    x = 0
    while x < PERIOD:
        h = rng.randrange(240, 380)
        base = HEIGHT - 230
        colour = rng.choice(("#2f7d55", "#3a8c5f", "#2a6e4c"))
        parts.append(svg.rect(x - 10, base - 30, 20, 60, pal.BROWN, width=4))
        for k in range(3):
            w = 95 - k * 22
            y0 = base - k * h / 4
            parts.append(svg.polygon([(x - w, y0), (x, y0 - h / 2.2), (x + w, y0)], colour, width=5))
        x += rng.randrange(150, 300)
    return parts


def metal_back():
    rng = _rng("Metal", "back")
    parts = []
    x = 0
    while x < PERIOD:
        w = rng.randrange(240, 420)
        h = rng.randrange(300, 560)
        top = HEIGHT - h
        colour = rng.choice(("#8e7f9f", "#9d8fae", "#7f7292"))
        parts.append(svg.rect(x, top, w - 20, h + 10, colour, width=5))
        # Saw-tooth factory roof and a chimney.
        teeth = int((w - 20) // 80)
        for t in range(teeth):
            tx = x + t * 80
            parts.append(svg.polygon([(tx, top), (tx + 80, top), (tx + 80, top - 50)], colour, width=4))
        if rng.random() < 0.6:
            cx = x + w - 90
            parts.append(svg.rect(cx, top - 230, 46, 240, "#6f6480", width=5))
            parts.append(svg.rect(cx - 6, top - 240, 58, 22, pal.RED, width=4))
        for wy in range(top + 40, HEIGHT - 60, 80):
            parts.append(svg.rect(x + 24, wy, w - 68, 22, "#ffcf7a", stroke=None, opacity=0.6))
        x += w + rng.randrange(0, 60)
    return parts


def metal_front():
    rng = _rng("Metal", "front")
    parts = []
    # A girder bridge along the whole panorama, then gears and pipes in front of it.
    y = HEIGHT - 420
    parts.append(svg.rect(-50, y, PERIOD + 100, 34, "#c0603c", width=5))
    parts.append(svg.rect(-50, y + 150, PERIOD + 100, 34, "#c0603c", width=5))
    for gx in range(0, PERIOD, 150):
        parts.append(svg.line(gx, y + 34, gx + 150, y + 150, stroke="#a24e30", width=14))
        parts.append(svg.line(gx, y + 34, gx + 150, y + 150, stroke=pal.OUTLINE, width=4))
    x = 80
    while x < PERIOD:
        if rng.random() < 0.5:
            r = rng.randrange(80, 130)
            cy = HEIGHT - 200
            teeth = [svg.rect(x - 18, cy - r - 26, 36, 40, pal.METAL_DARK, width=4,
                              transform=f"rotate({a} {x} {cy})") for a in range(0, 360, 40)]
            parts += teeth + [svg.circle(x, cy, r, pal.METAL, width=5), svg.circle(x, cy, r * 0.35, pal.METAL_DARK, width=5)]
        else:
            h = rng.randrange(250, 420)
            parts.append(svg.rect(x - 30, HEIGHT - h, 60, h + 10, "#6fb3a8", width=5))
            parts.append(svg.rect(x - 44, HEIGHT - h - 10, 88, 30, "#5a9a90", width=5))
        x += rng.randrange(260, 420)
    return parts


SCENERY = {("City", "Back"): city_back, ("City", "Front"): city_front,
           ("Mountain", "Back"): mountain_back, ("Mountain", "Front"): mountain_front,
           ("Metal", "Back"): metal_back, ("Metal", "Front"): metal_front}


def _panorama(parts):
    """Elements drawn three times, one period apart, so that any cut wraps around."""
    body = "".join(parts)
    return [f'<g transform="translate({k * PERIOD} 0)">{body}</g>' for k in (-1, 0, 1)]


def _layer_parts(stage, layers):
    defs, body = "", []
    for layer in layers:
        if layer == "Sky":
            defs, sky = sky_svg(STAGE_TIME[stage])
            body += sky
        else:
            body += _panorama(SCENERY[(stage, layer)]())
    return defs, body


def build_background(dest, stage, layers, half, scale):
    """One picture of a pair: `layers` drawn from the back, cut at half 0 or 1, at 1/scale size."""
    defs, body = _layer_parts(stage, layers)
    if scale == 1:
        doc = svg.Svg(WIDTH, HEIGHT, view_box=(half * 2047, 0, WIDTH, HEIGHT))
    else:
        # 1024 pixels show 2048 units: shown at 2.0 they overlap their partner by one unit.
        doc = svg.Svg(1024, HEIGHT // 2, view_box=(half * 2047, 0, 2048, HEIGHT))
    doc.define(defs)
    doc.add(*body)
    render_png(doc, dest)


# ---------------------------------------------------------------------------------------------
# Ground and obstacles. Picture coordinates are SVG (y down); boxes are given y-up in the game.

# Six units wider than the ground box: a segment's right edge overlaps the next segment's face
# outline, so the edge's smoothed pixels blend with ground instead of showing that outline.
FIELD = Picture(f"{FOLDER}field.png", 771, 945)
TOGE = Picture(f"{FOLDER}Toge.png", 230, 230)
TOGE_LONG = Picture(f"{FOLDER}TogeLong.png", 260, 1030)
BLOCK = Picture(f"{FOLDER}Block.png", 230, 230)
BLOCK_LONG = Picture(f"{FOLDER}BlockLong.png", 230, 1025)
METAL_BLOCK = Picture(f"{FOLDER}MetalBlock.png", 230, 230)
SPEED_UP = Picture(f"{FOLDER}SpeedUp.png", 960, 220)


def build_field(dest):
    w, h = FIELD.size
    top = h - 925            # the walking surface
    doc = svg.Svg(w, h)
    # The face and top outline sit in the margin, so that two segments of one height join
    # without a line while a raised segment shows its edge.
    doc.add(svg.rect(19, top - 6, w, h, pal.OUTLINE, stroke=None))
    doc.add(svg.rect(25, top, w, h, "#b97a4a", stroke=None))
    rng = random.Random("field")
    for _ in range(26):
        x, y = rng.uniform(60, w - 40), rng.uniform(top + 140, h - 30)
        doc.add(svg.ellipse(x, y, rng.uniform(16, 34), rng.uniform(10, 18), "#9c6238", width=4))
    for y in range(top + 260, h, 230):
        doc.add(svg.rect(25, y, w, 10, "#a86a3e", stroke=None))
    grass = f"M 25 {top} H {w} V {top + 70} "
    for i in range(12):
        x0 = w - i * (w - 25) / 12
        grass += f"Q {x0 - (w - 25) / 24} {top + 100} {x0 - (w - 25) / 12} {top + 70} "
    grass += "Z"
    doc.add(svg.path(grass, pal.GREEN, stroke=None))
    doc.add(svg.path(grass.replace(f"M 25 {top} H {w} V {top + 70} ", f"M {w} {top + 70} ")
                     .replace(" Z", ""), "none", width=5))
    doc.add(svg.rect(25, top + 10, w, 12, "#8be09a", stroke=None))
    for x in range(40, w, 64):
        doc.add(svg.path(f"M {x} {top + 2} l 10 -18 l 8 18", "#5cc977", width=3))
    render_png(doc, dest)


def build_block(dest, long):
    picture = BLOCK_LONG if long else BLOCK
    w, h = picture.size
    doc = svg.Svg(w, h)
    x0, y0, bw, bh = 25, 25, 180, h - 50
    doc.add(svg.rect(x0 + 6, y0 + 8, bw, bh, pal.OUTLINE, rx=14, stroke=None, opacity=0.25))
    rows = int(bh // 180)
    for r in range(rows):
        y = y0 + r * (bh / rows)
        ch = bh / rows
        doc.add(svg.rect(x0, y, bw, ch, "#f0a44a", rx=14))
        doc.add(svg.rect(x0 + 14, y + 14, bw - 28, ch - 28, "#ffbf66", rx=8, width=4))
        doc.add(svg.line(x0 + 24, y + 24, x0 + bw - 24, y + ch - 24, stroke="#c97a2a", width=12))
        doc.add(svg.line(x0 + bw - 24, y + 24, x0 + 24, y + ch - 24, stroke="#c97a2a", width=12))
        doc.add(svg.rect(x0 + 16, y + 14, bw - 32, 12, pal.WHITE, rx=6, stroke=None, opacity=0.4))
    render_png(doc, dest)


def build_metal_block(dest):
    w, h = METAL_BLOCK.size
    doc = svg.Svg(w, h)
    doc.add(svg.rect(31, 33, 180, 180, pal.OUTLINE, rx=10, stroke=None, opacity=0.25))
    doc.add(svg.rect(25, 25, 180, 180, pal.METAL, rx=10))
    doc.add(svg.rect(45, 45, 140, 140, "#d6deea", rx=6, width=4))
    doc.add(svg.path("M 45 160 L 160 45", "none", stroke=pal.WHITE, width=10, opacity=0.7))
    for cx in (40, 190):
        for cy in (40, 190):
            doc.add(svg.circle(cx, cy, 8, pal.METAL_DARK, width=3))
    render_png(doc, dest)


def build_toge(dest):
    w, h = TOGE.size
    doc = svg.Svg(w, h)
    base = h - 25                        # the ground under the object
    doc.add(svg.rect(52, base - 26, 130, 28, pal.DARK_GREY, rx=6))
    for x, tip in ((60, 60), (100, 30), (140, 44)):
        doc.add(svg.polygon([(x, base - 24), (x + 20, tip), (x + 40, base - 24)], pal.METAL, width=5))
        doc.add(svg.polygon([(x + 20, tip + 16), (x + 26, base - 30), (x + 20, base - 30)], pal.WHITE,
                            stroke=None, opacity=0.6))
    doc.add(svg.rect(56, base - 20, 122, 8, pal.RED, stroke=None))
    render_png(doc, dest)


def build_toge_long(dest):
    w, h = TOGE_LONG.size
    doc = svg.Svg(w, h)
    bottom = h - 54                      # the tips: the lowest harmful point
    # A spiked pillar as wide as its harmful box (x 60-200), hanging down to the tips.
    doc.add(svg.rect(80, 0, 100, bottom - 170, pal.DARK_GREY))
    for y in range(30, bottom - 200, 90):
        doc.add(svg.rect(72, y, 116, 26, pal.METAL_DARK, rx=6, width=4))
        doc.add(svg.polygon([(72, y + 4), (56, y + 13), (72, y + 22)], pal.METAL, width=3))
        doc.add(svg.polygon([(188, y + 4), (204, y + 13), (188, y + 22)], pal.METAL, width=3))
    doc.add(svg.rect(64, bottom - 190, 132, 60, pal.DARK_GREY, rx=10))
    for x, tip in ((64, bottom - 20), (97, bottom), (130, bottom - 8), (163, bottom - 26)):
        doc.add(svg.polygon([(x, bottom - 132), (x + 16, tip), (x + 33, bottom - 132)], pal.METAL, width=5))
    doc.add(svg.rect(70, bottom - 176, 120, 10, pal.RED, stroke=None))
    render_png(doc, dest)


def build_speed_up(dest):
    w, h = SPEED_UP.size
    doc = svg.Svg(w, h)
    doc.add(svg.polygon([(40, 20), (w - 10, 20), (w - 60, h - 20), (10, h - 20)], pal.RED, width=8))
    for x in range(80, w - 80, 70):
        doc.add(svg.polygon([(x, 40), (x + 26, 40), (x + 6, h - 40), (x - 20, h - 40)], "#ff7b7b", stroke=None))
    doc.add(svg.text(w / 2, h / 2 + 36, "SPEED UP!", 104, "en", fill=pal.YELLOW, outline_width=12,
                     max_width=w - 160))
    render_png(doc, dest)


def background_outputs():
    """(file name, stage, layers, scale, is JPEG) of every background picture (without 01/02)."""
    outputs = []
    for sky in SKIES:
        outputs.append((f"GameBg{sky}", None, (sky,), 1, True))
    for stage in ("City", "Mountain", "Metal"):
        outputs.append((f"GameBg{stage}Back", stage, ("Back",), 1, False))
        outputs.append((f"GameBg{stage}Front", stage, ("Front",), 1, False))
        time = STAGE_TIME[stage]
        outputs.append((f"GameBg{stage}Back{time}", stage, ("Sky", "Back"), 2, False))
        outputs.append((f"GameBg{stage}{time}", stage, ("Sky", "Back", "Front"), 2, False))
    return outputs


def register(registry):
    for name, stage, layers, scale, is_jpeg in background_outputs():
        for half in (0, 1):
            suffix = f"0{half + 1}"
            if is_jpeg:
                registry.add(f"{FOLDER}{name}{suffix}.jpg", build_sky_jpeg, layers[0], half, cost=20)
            else:
                registry.add(f"{FOLDER}{name}{suffix}.png", build_background, stage, layers, half,
                             scale, cost=10)
    registry.add(FIELD.path, build_field, cost=2)
    registry.add(BLOCK.path, build_block, False)
    registry.add(BLOCK_LONG.path, build_block, True)
    registry.add(METAL_BLOCK.path, build_metal_block)
    registry.add(TOGE.path, build_toge)
    registry.add(TOGE_LONG.path, build_toge_long)
    registry.add(SPEED_UP.path, build_speed_up)
