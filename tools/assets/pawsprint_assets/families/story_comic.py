"""The story comic: four chapters of full-screen pages, drawn with a small comic kit (figures,
scenery, marks, wordless bubbles). The bandit cats steal the cats' fish during a picnic, the cats
chase them, find their hideout, sneak the fish back home and end up sharing their meal with the
bandits.

Every page is 2048 x 1152. A picture page is one PNG; a layout page ("UIStory01_06.json") lies on
a backdrop of the same numbers ("story01_06.png") with the panels ("koma") that its scene
animates on top, each moving part a picture of its own. The pages serve both languages, so their
bubbles hold pictures, not words."""

import math

from .. import cat_art
from .. import layout
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import layout_widgets
from ..ui_kit import Picture, star_points
from . import common
from . import enemies

PAGE_W, PAGE_H = 2048, 1152
FOLDER = "data/pic/picUIStory/"
PARTS = f"{FOLDER}parts/"
PAPER = "#fff8ea"

# ---------------------------------------------------------------------------------------------
# Drawing kit: figures embedded in a page, scenery, marks and bubbles.

_embedded = 0


def unique_id():
    """A fresh prefix for the ids of one drawing placed in a document."""
    global _embedded
    _embedded += 1
    return f"s{_embedded}_"


def embed(sub, x, y, scale=1.0, flip=False, rotate=0):
    """Draws the document `sub` with its top-left corner at (x, y); ids are renamed per use."""
    tag = unique_id()
    body = "".join(sub.parts).replace('id="', f'id="{tag}').replace("url(#", f"url(#{tag}")
    defs = "".join(sub.defs).replace('id="', f'id="{tag}').replace("url(#", f"url(#{tag}")
    transform = f"translate({svg._num(x)} {svg._num(y)})"
    if rotate:
        transform += f" rotate({rotate} {sub.width * scale / 2:.1f} {sub.height * scale / 2:.1f})"
    transform += f" scale({scale:.4f})"
    if flip:
        transform += f" translate({sub.width} 0) scale(-1 1)"
    return f'<defs>{defs}</defs><g transform="{transform}">{body}</g>'


def cat(coat, cx, base, height, left=False, rotate=0):
    """A whole cat standing on `base`, centred on cx; faces right unless `left`."""
    scale = height / 250
    return embed(cat_art.whole_cat_svg(cat_art.COATS[coat], 240, 250), cx - 120 * scale,
                 base - 250 * scale, scale, flip=left, rotate=rotate)


def head(coat, cx, cy, height, mood="normal", left=False):
    scale = height / cat_art.HEAD[1]
    return embed(cat_art.head_svg(cat_art.COATS[coat], mood), cx - cat_art.HEAD[0] * scale / 2,
                 cy - cat_art.HEAD[1] * scale / 2, scale, flip=left)


def bandit(cx, base, height, right=False, crown=False, rotate=0):
    """A masked bandit cat; faces left unless `right`. The boss wears a crown."""
    w, h = enemies.PARTS["whole"]
    scale = height / h
    out = embed(enemies.enemy_svg("whole", right), cx - w * scale / 2, base - h * scale, scale,
                rotate=rotate)
    if crown:
        top = base - height * 0.98
        cw = height * 0.34
        points = [(cx - cw / 2, top + cw * 0.5), (cx - cw / 2, top), (cx - cw / 4, top + cw * 0.25),
                  (cx, top - cw * 0.1), (cx + cw / 4, top + cw * 0.25), (cx + cw / 2, top),
                  (cx + cw / 2, top + cw * 0.5)]
        out += svg.polygon(points, pal.YELLOW, width=5)
    return out


def fish(cx, cy, width, angle=0):
    scale = width / 92
    return embed(common.fish_svg(92, 72), cx - 46 * scale, cy - 36 * scale, scale, rotate=angle)


def fish_pile(cx, base, width):
    out = []
    rows = ((0, 5), (1, 4), (2, 3), (3, 2))
    fw = width / 5
    for row, count in rows:
        for i in range(count):
            x = cx - (count - 1) * fw * 0.5 + i * fw
            out.append(fish(x, base - fw * 0.35 - row * fw * 0.45, fw * 1.1, (-1) ** (i + row) * 12))
    return "".join(out)


def basket(cx, base, width, full=True):
    h = width * 0.6
    out = []
    if full:
        for i, dx in enumerate((-0.28, -0.05, 0.2)):
            out.append(fish(cx + dx * width, base - h * 0.95, width * 0.42, -30 + i * 30))
    out.append(svg.path(f"M {cx - width / 2} {base - h} L {cx + width / 2} {base - h} "
                        f"L {cx + width * 0.4} {base} L {cx - width * 0.4} {base} Z", pal.TAN, width=6))
    for i in range(1, 4):
        y = base - h + i * h / 4
        out.append(svg.line(cx - width * 0.47 + i * 4, y, cx + width * 0.47 - i * 4, y, stroke=pal.BROWN, width=5))
    out.append(svg.path(f"M {cx - width * 0.35} {base - h} Q {cx} {base - h * 2} {cx + width * 0.35} {base - h}",
                        "none", stroke=pal.BROWN, width=10))
    return "".join(out)


def sack(cx, cy, size):
    """The bandits' loot: a sack with fish tails sticking out."""
    out = [fish(cx - size * 0.2, cy - size * 0.55, size * 0.5, -70), fish(cx + size * 0.15, cy - size * 0.6, size * 0.5, -110)]
    out.append(svg.path(f"M {cx - size * 0.5} {cy} Q {cx - size * 0.55} {cy - size * 0.7} {cx - size * 0.15} {cy - size * 0.45} "
                        f"L {cx + size * 0.15} {cy - size * 0.45} Q {cx + size * 0.55} {cy - size * 0.7} {cx + size * 0.5} {cy} "
                        f"Q {cx} {cy + size * 0.35} {cx - size * 0.5} {cy} Z", "#c89a62", width=6))
    out.append(svg.rect(cx - size * 0.2, cy - size * 0.5, size * 0.4, size * 0.1, pal.BROWN, rx=6, width=4))
    return "".join(out)


def mark(cx, cy, size, glyph="!", fill=pal.RED):
    """A comic mark ("!" or "?"): the glyph alone, with bursts around it for "!"."""
    out = []
    if glyph == "!":
        for angle in (-60, -30, 30, 60):
            a = math.radians(angle - 90)
            out.append(svg.line(cx + math.cos(a) * size * 0.55, cy + math.sin(a) * size * 0.55,
                                cx + math.cos(a) * size * 0.85, cy + math.sin(a) * size * 0.85, width=10))
    out.append(svg.text(cx, cy + size * 0.36, glyph, int(size), "en", fill=fill, outline=pal.OUTLINE,
                        outline_width=max(6, int(size) // 9)))
    return "".join(out)


def zzz(x, y, size):
    out = []
    for i, s in enumerate((1.0, 0.75, 0.55)):
        out.append(svg.text(x + i * size * 0.7, y - i * size * 0.7, "Z", int(size * s), "en", fill=pal.WHITE,
                            outline=pal.NAVY, outline_width=6))
    return "".join(out)


def sweat(x, y, size):
    return svg.path(f"M {x} {y - size} Q {x + size * 0.7} {y} {x} {y + size * 0.5} Q {x - size * 0.7} {y} {x} {y - size} Z",
                    "#9fdcff", width=4)


def heart(cx, cy, size, fill=pal.PINK):
    s = size / 2
    return svg.path(f"M {cx} {cy + s} C {cx - s * 2} {cy - s * 0.4} {cx - s} {cy - s * 1.6} {cx} {cy - s * 0.6} "
                    f"C {cx + s} {cy - s * 1.6} {cx + s * 2} {cy - s * 0.4} {cx} {cy + s} Z", fill, width=5)


def anger(cx, cy, size):
    out = []
    for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        out.append(svg.path(f"M {cx + dx * size * 0.15} {cy + dy * size * 0.5} Q {cx + dx * size * 0.15} {cy + dy * size * 0.15} "
                            f"{cx + dx * size * 0.5} {cy + dy * size * 0.15}", "none", stroke=pal.RED, width=12))
    return "".join(out)


def sparkle(cx, cy, size, fill=pal.YELLOW):
    return svg.polygon(star_points(cx, cy, size, size * 0.35, 4), fill, width=4)


def dust(cx, cy, size):
    return "".join(svg.circle(cx + dx * size, cy + dy * size, r * size, pal.WHITE, width=4)
                   for dx, dy, r in ((0, 0, 0.5), (-0.6, 0.15, 0.35), (0.55, 0.2, 0.4)))


def speed_lines(x, y, w, h, count=9, colour=pal.WHITE):
    out = []
    for i in range(count):
        yy = y + h * (i + 0.5) / count
        length = w * (0.35 + 0.5 * ((i * 7) % 5) / 5)
        xx = x + w * ((i * 3) % 4) / 8
        out.append(svg.line(xx, yy, xx + length, yy, stroke=colour, width=8, opacity=0.8))
    return "".join(out)


def burst(x, y, w, h, inner=pal.YELLOW, outer=pal.ORANGE):
    """Radial rays behind a dramatic moment."""
    cx, cy = x + w / 2, y + h / 2
    out = [svg.rect(x, y, w, h, outer, stroke=None)]
    radius = math.hypot(w, h)
    for i in range(24):
        a0 = math.radians(i * 15)
        a1 = math.radians(i * 15 + 7)
        out.append(svg.polygon([(cx, cy), (cx + math.cos(a0) * radius, cy + math.sin(a0) * radius),
                                (cx + math.cos(a1) * radius, cy + math.sin(a1) * radius)], inner, stroke=None))
    return "".join(out)


def bubble(x, y, w, h, tail, content="", thought=False):
    """A speech bubble (or a thought bubble of little circles) pointing its tail at `tail`."""
    cx, cy = x + w / 2, y + h / 2
    tx, ty = tail
    out = []
    if thought:
        for i, r in enumerate((0.05, 0.08)):
            t = 0.25 + i * 0.3
            out.append(svg.circle(tx + (cx - tx) * t, ty + (cy - ty) * t, h * r, pal.WHITE, width=5))
    else:
        angle = math.atan2(ty - cy, tx - cx)
        nx, ny = -math.sin(angle), math.cos(angle)
        base = min(w, h) * 0.14
        out.append(svg.polygon([(cx + nx * base, cy + ny * base), (tx, ty), (cx - nx * base, cy - ny * base)],
                               pal.WHITE, width=6))
    out.append(svg.ellipse(cx, cy, w / 2, h / 2, pal.WHITE, width=6))
    if not thought:
        # Cover the tail's root so the bubble reads as one shape.
        angle = math.atan2(ty - cy, tx - cx)
        out.append(svg.ellipse(cx, cy, w / 2 - 6, h / 2 - 6, pal.WHITE, stroke=None))
    return "".join(out) + content


def sky(x, y, w, h, top, bottom):
    gid = unique_id() + "sky"
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            + svg.rect(x, y, w, h, f"url(#{gid})", stroke=None))


def cloud(cx, cy, size):
    return "".join(svg.circle(cx + dx * size, cy + dy * size, r * size, pal.WHITE, stroke=None, opacity=0.95)
                   for dx, dy, r in ((0, 0, 0.5), (-0.55, 0.15, 0.38), (0.55, 0.12, 0.42), (0.2, -0.25, 0.4)))


def meadow(x, y, w, h, ground=0.72, evening=False):
    top, bottom = ("#ff9f6b", "#ffe2a8") if evening else ("#8fd0ff", "#e8f7ff")
    out = [sky(x, y, w, h, top, bottom)]
    out.append(cloud(x + w * 0.2, y + h * 0.2, min(w, h) * 0.16))
    out.append(cloud(x + w * 0.75, y + h * 0.14, min(w, h) * 0.12))
    gy = y + h * ground
    out.append(svg.path(f"M {x - 10} {gy - h * 0.06} Q {x + w * 0.3} {gy - h * 0.16} {x + w * 0.6} {gy - h * 0.05} "
                        f"T {x + w + 10} {gy - h * 0.08} V {y + h + 10} H {x - 10} Z", "#8be09a", width=6))
    out.append(svg.rect(x - 10, gy, w + 20, y + h - gy + 10, pal.GREEN, stroke=pal.OUTLINE, width=6))
    for i in range(int(w // 140)):
        gx = x + 60 + i * 140 + (i % 3) * 20
        out.append(svg.path(f"M {gx} {gy + 40 + (i % 2) * 30} l 10 -24 l 10 24", "none", stroke="#3d9e55", width=5))
    return "".join(out)


def road(x, y, w, h, evening=False):
    out = [meadow(x, y, w, h, ground=0.62, evening=evening)]
    gy = y + h * 0.62
    out.append(svg.rect(x - 10, gy + h * 0.12, w + 20, h * 0.2, "#f4d9a8", width=6))
    for i in range(int(w // 220) + 1):
        out.append(svg.rect(x + 40 + i * 220, gy + h * 0.21, 110, 12, pal.WHITE, stroke=None, opacity=0.8))
    return "".join(out)


def tree(cx, base, height):
    return (svg.rect(cx - height * 0.07, base - height * 0.55, height * 0.14, height * 0.55, pal.BROWN, width=6)
            + svg.circle(cx, base - height * 0.7, height * 0.32, pal.GREEN, width=6)
            + svg.circle(cx - height * 0.22, base - height * 0.55, height * 0.2, "#4fb866", width=6)
            + svg.circle(cx + height * 0.24, base - height * 0.58, height * 0.22, "#4fb866", width=6))


def bush(cx, base, width, eyes=False):
    out = [svg.path(f"M {cx - width / 2} {base} Q {cx - width / 2} {base - width * 0.5} {cx - width * 0.2} {base - width * 0.45} "
                    f"Q {cx} {base - width * 0.75} {cx + width * 0.22} {base - width * 0.48} "
                    f"Q {cx + width / 2} {base - width * 0.5} {cx + width / 2} {base} Z", "#3d9e55", width=6)]
    if eyes:
        for ex in (-0.18, 0.12):
            ey = base - width * 0.3
            out.append(svg.ellipse(cx + ex * width, ey, width * 0.06, width * 0.04, pal.WHITE, width=3))
            out.append(svg.circle(cx + ex * width - 3, ey, width * 0.022, pal.OUTLINE, stroke=None))
    return "".join(out)


def fort(cx, base, width):
    """The bandits' hideout: a wooden fort on a rock with their masked flag."""
    h = width * 0.55
    out = [svg.path(f"M {cx - width * 0.8} {base} L {cx - width * 0.45} {base - h * 0.4} L {cx + width * 0.5} {base - h * 0.45} "
                    f"L {cx + width * 0.85} {base} Z", pal.DARK_GREY, width=6)]
    top = base - h * 0.45
    out.append(svg.rect(cx - width * 0.4, top - h * 0.55, width * 0.8, h * 0.55, pal.BROWN, width=6))
    for i in range(9):
        px = cx - width * 0.4 + i * width * 0.1
        out.append(svg.polygon([(px, top - h * 0.55), (px + width * 0.05, top - h * 0.7), (px + width * 0.1, top - h * 0.55)],
                               pal.BROWN, width=5))
    out.append(svg.rect(cx - width * 0.08, top - h * 0.3, width * 0.16, h * 0.3, pal.OUTLINE, rx=10, stroke=None))
    pole_top = top - h * 1.05
    out.append(svg.line(cx + width * 0.3, top - h * 0.55, cx + width * 0.3, pole_top, width=8))
    out.append(svg.rect(cx + width * 0.3, pole_top, width * 0.22, width * 0.13, enemies.COAT, width=5))
    out.append(svg.rect(cx + width * 0.3, pole_top + width * 0.04, width * 0.22, width * 0.04, enemies.MASK, stroke=None))
    return "".join(out)


def room(x, y, w, h, wall="#ffe8c8", floor_colour="#d9a46a", window=True, night=False):
    """A room: wall, planks, and a window onto the day or the night."""
    fy = y + h * 0.72
    out = [svg.rect(x, y, w, h, wall, stroke=None)]
    for i in range(int(w // 120) + 1):
        out.append(svg.rect(x + i * 120, y, 60, fy - y, pal.WHITE, stroke=None, opacity=0.18))
    if window:
        wx, wy, ww, wh = x + w * 0.62, y + h * 0.12, w * 0.26, h * 0.34
        out.append(svg.rect(wx, wy, ww, wh, pal.NAVY if night else pal.SKY, width=8))
        if night:
            out.append(svg.circle(wx + ww * 0.7, wy + wh * 0.35, wh * 0.15, pal.YELLOW, stroke=None))
        out.append(svg.line(wx + ww / 2, wy, wx + ww / 2, wy + wh, width=6))
        out.append(svg.line(wx, wy + wh / 2, wx + ww, wy + wh / 2, width=6))
    out.append(svg.rect(x - 10, fy, w + 20, y + h - fy + 10, floor_colour, width=6))
    for i in range(5):
        out.append(svg.line(x, fy + (i + 1) * (y + h - fy) / 6, x + w, fy + (i + 1) * (y + h - fy) / 6,
                            stroke=pal.BROWN, width=3))
    return "".join(out)


def storeroom(x, y, w, h, dark=False):
    out = [room(x, y, w, h, wall="#8a6a58" if dark else "#b58a6a", floor_colour="#6b4a3a", window=False)]
    for i in range(3):
        bx = x + 60 + i * 190
        out.append(svg.rect(bx, y + h * 0.72 - 150, 170, 150, pal.TAN, width=6))
        out.append(svg.line(bx, y + h * 0.72 - 150, bx + 170, y + h * 0.72, stroke=pal.BROWN, width=5))
    if dark:
        out.append(svg.rect(x, y, w, h, pal.NAVY, stroke=None, opacity=0.35))
    return "".join(out)


def night_sky(x, y, w, h):
    out = [sky(x, y, w, h, "#1d2452", "#4a4f8f")]
    for i in range(24):
        out.append(sparkle(x + (i * 173) % w, y + (i * 97) % (h * 0.6), 10 + (i % 3) * 4, pal.WHITE))
    out.append(svg.circle(x + w * 0.82, y + h * 0.2, min(w, h) * 0.09, pal.YELLOW, width=5))
    return "".join(out)


def halftone(x, y, w, h, ground, dots):
    out = [svg.rect(x, y, w, h, ground, stroke=None)]
    for row in range(int(h // 60) + 1):
        for col in range(int(w // 60) + 1):
            out.append(svg.circle(x + col * 60 + (row % 2) * 30, y + row * 60, 9, dots, stroke=None, opacity=0.5))
    return "".join(out)


def chapter_badge(cx, cy, number):
    """The chapter number on a ribbon with a paw: the same in every language."""
    out = [svg.path(f"M {cx - 230} {cy - 60} H {cx + 230} L {cx + 190} {cy} L {cx + 230} {cy + 60} H {cx - 230} "
                    f"L {cx - 190} {cy} Z", pal.RED, width=8)]
    out.append(svg.circle(cx, cy, 110, pal.YELLOW, width=8))
    out.append(svg.text(cx, cy + 60, str(number), 170, "en", fill=pal.WHITE, outline=pal.OUTLINE, outline_width=14))
    out.append(common.paw(cx - 170, cy, 1.0, pal.WHITE, opacity=0.9))
    out.append(common.paw(cx + 170, cy, 1.0, pal.WHITE, opacity=0.9))
    return "".join(out)


def kami_map(x, y, w, h):
    """The bandits' dropped note: a map from the road to their fort, where the fish are."""
    out = []
    pts = [(x + w * 0.12, y + h * 0.8), (x + w * 0.3, y + h * 0.55), (x + w * 0.5, y + h * 0.7),
           (x + w * 0.66, y + h * 0.4), (x + w * 0.8, y + h * 0.28)]
    d = "M " + " L ".join(f"{px:.0f} {py:.0f}" for px, py in pts)
    out.append(svg.path(d, "none", stroke=pal.RED, width=8, stroke_dasharray="20 16"))
    out.append(common.paw(pts[0][0], pts[0][1], 0.7, pal.OUTLINE))
    out.append(fort(x + w * 0.8, y + h * 0.38, w * 0.22))
    out.append(fish(x + w * 0.86, y + h * 0.1, w * 0.14))
    out.append(svg.path(f"M {x + w * 0.74} {y + h * 0.45} l 40 40 m 0 -40 l -40 40", "none", stroke=pal.RED, width=10))
    return "".join(out)


def paper(x, y, w, h):
    return (svg.rect(x, y, w, h, "#fff1c7", width=6, transform=f"rotate(-3 {x + w / 2} {y + h / 2})")
            + svg.rect(x + 20, y + 20, w - 40, h - 40, "none", stroke="#e0c890", width=4,
                       transform=f"rotate(-3 {x + w / 2} {y + h / 2})"))


def icon_jump(cx, cy, s):
    return (svg.path(f"M {cx - s} {cy + s * 0.6} Q {cx} {cy - s * 1.3} {cx + s} {cy + s * 0.6}", "none",
                     stroke=pal.ORANGE, width=12, stroke_dasharray="18 12")
            + svg.polygon([(cx + s - 24, cy + s * 0.3), (cx + s + 22, cy + s * 0.35), (cx + s, cy + s * 0.8)], pal.ORANGE, width=5)
            + common.paw(cx - s, cy + s * 0.75, 0.8, pal.OUTLINE))


def icon_slide(cx, cy, s):
    return (svg.line(cx - s, cy + s * 0.5, cx + s * 0.8, cy + s * 0.5, stroke=pal.BLUE, width=14)
            + svg.polygon([(cx + s * 0.7, cy + s * 0.2), (cx + s * 1.15, cy + s * 0.5), (cx + s * 0.7, cy + s * 0.8)], pal.BLUE, width=5)
            + svg.rect(cx - s * 0.5, cy - s * 0.6, s, s * 0.6, pal.DARK_GREY, width=5))


def icon_attack(cx, cy, s):
    return (sparkle(cx, cy, s * 0.9, pal.YELLOW) + svg.circle(cx, cy, s * 0.32, pal.WHITE, width=6)
            + common.paw(cx, cy + 4, 0.55, pal.OUTLINE))


# ---------------------------------------------------------------------------------------------
# Pages: panels with their frames on paper.

def page_doc():
    doc = svg.Svg(PAGE_W, PAGE_H)
    doc.add(svg.rect(0, 0, PAGE_W, PAGE_H, PAPER, stroke=None))
    for i in range(6):
        doc.add(common.paw(120 + i * 360, PAGE_H - 20, 0.6, pal.TAN, opacity=0.25))
    return doc


def panel(doc, rect, content):
    """One panel: `content` (SVG text or a function of the rect) clipped to it, then its frame."""
    x, y, w, h = rect
    cid = unique_id() + "koma"
    body = content(x, y, w, h) if callable(content) else content
    doc.add(f'<defs><clipPath id="{cid}"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath></defs>'
            f'<g clip-path="url(#{cid})">{body}</g>')
    doc.add(svg.rect(x, y, w, h, "none", width=10))


# Panel grids (x, y, w, h) in page pixels, y down.
M = 40
G = 30
FULL = (M, M, PAGE_W - 2 * M, PAGE_H - 2 * M)
HALF_W = (PAGE_W - 2 * M - G) // 2
LEFT = (M, M, HALF_W, PAGE_H - 2 * M)
RIGHT = (M + HALF_W + G, M, HALF_W, PAGE_H - 2 * M)
TOP_H = 520
TOP = (M, M, PAGE_W - 2 * M, TOP_H)
BOTTOM_H = PAGE_H - 2 * M - TOP_H - G
BOTTOM = (M, M + TOP_H + G, PAGE_W - 2 * M, BOTTOM_H)
BOTTOM_LEFT = (M, M + TOP_H + G, HALF_W, BOTTOM_H)
BOTTOM_RIGHT = (M + HALF_W + G, M + TOP_H + G, HALF_W, BOTTOM_H)
NARROW_W = 620
NARROW_LEFT = (M, M, NARROW_W, PAGE_H - 2 * M)
WIDE_RIGHT = (M + NARROW_W + G, M, PAGE_W - 2 * M - NARROW_W - G, PAGE_H - 2 * M)
WIDE_LEFT = (M, M, PAGE_W - 2 * M - NARROW_W - G, PAGE_H - 2 * M)
NARROW_RIGHT = (PAGE_W - M - NARROW_W, M, NARROW_W, PAGE_H - 2 * M)


def draw_page(panels):
    doc = page_doc()
    for rect, content in panels:
        panel(doc, rect, content)
    return doc


# Chapter 1: the picnic and the theft ----------------------------------------------------------

def p01_01():
    def title(x, y, w, h):
        return (road(x, y, w, h) + tree(x + 260, y + h * 0.66, 420) + chapter_badge(x + w / 2, y + 200, 1)
                + basket(x + w * 0.78, y + h * 0.8, 160, full=False))
    return [(FULL, title)]


def p01_02():
    def walk(x, y, w, h):
        return (meadow(x, y, w, h) + cat("white", x + w * 0.35, y + h * 0.9, 330)
                + cat("chatora", x + w * 0.68, y + h * 0.92, 300) + basket(x + w * 0.52, y + h * 0.88, 200)
                + bubble(x + w * 0.12, y + h * 0.22, 300, 200, (x + w * 0.3, y + h * 0.55), heart(x + w * 0.12 + 150, y + h * 0.22 + 100, 90)))

    def picnic(x, y, w, h):
        return (meadow(x, y, w, h) + svg.ellipse(x + w / 2, y + h * 0.86, w * 0.42, 70, "#ff8f8f", width=6)
                + fish_pile(x + w / 2, y + h * 0.84, 300) + cat("white", x + w * 0.2, y + h * 0.95, 300)
                + cat("chatora", x + w * 0.82, y + h * 0.95, 300, left=True)
                + heart(x + w * 0.5, y + h * 0.3, 90) + heart(x + w * 0.38, y + h * 0.2, 60) + heart(x + w * 0.62, y + h * 0.22, 60))
    return [(LEFT, walk), (RIGHT, picnic)]


def p01_03():
    def nap(x, y, w, h):
        return (meadow(x, y, w, h, ground=0.7, evening=True) + tree(x + w * 0.3, y + h * 0.82, 400)
                + cat("white", x + w * 0.42, y + h * 1.12, 230, rotate=-80) + cat("chatora", x + w * 0.58, y + h * 1.12, 220, rotate=80)
                + zzz(x + w * 0.48, y + h * 0.45, 70) + basket(x + w * 0.78, y + h * 0.9, 190))

    def basket_close(x, y, w, h):
        return halftone(x, y, w, h, "#ffe2a8", pal.ORANGE) + basket(x + w / 2, y + h * 0.85, 420) + sparkle(x + w * 0.2, y + h * 0.3, 40)

    def peeking(x, y, w, h):
        return (meadow(x, y, w, h, ground=0.55, evening=True) + bush(x + w * 0.5, y + h * 0.95, 620, eyes=True)
                + bubble(x + w * 0.62, y + 40, 260, 170, (x + w * 0.55, y + h * 0.5),
                         "".join(svg.circle(x + w * 0.62 + 80 + i * 50, y + 125, 12, pal.OUTLINE, stroke=None) for i in range(3))))
    return [(TOP, nap), (BOTTOM_LEFT, basket_close), (BOTTOM_RIGHT, peeking)]


def p01_04():
    def sneak(x, y, w, h):
        out = meadow(x, y, w, h, ground=0.7, evening=True) + tree(x + 180, y + h * 0.8, 560)
        out += cat("white", x + 330, y + h * 1.04, 240, rotate=-80) + cat("chatora", x + 520, y + h * 1.04, 230, rotate=80)
        out += zzz(x + 400, y + h * 0.62, 60)
        out += basket(x + w * 0.45, y + h * 0.9, 200)
        for i, bx in enumerate((0.62, 0.76, 0.9)):
            out += bandit(x + w * bx, y + h * (0.92 - i * 0.02), 330 - i * 20)
        out += bubble(x + w * 0.62, y + h * 0.2, 300, 190, (x + w * 0.63, y + h * 0.5),
                      fish(x + w * 0.62 + 150, y + h * 0.2 + 95, 150))
        return out
    return [(FULL, sneak)]


def p01_05():
    def grab(x, y, w, h):
        return (burst(x, y, w, h, "#ffd9a0", "#ffb36b") + bandit(x + w * 0.45, y + h * 0.92, 500, right=True)
                + sack(x + w * 0.72, y + h * 0.55, 260) + sparkle(x + w * 0.85, y + h * 0.25, 50) + sparkle(x + w * 0.15, y + h * 0.3, 40))

    def run_off(x, y, w, h):
        out = meadow(x, y, w, h, ground=0.65, evening=True) + speed_lines(x, y + h * 0.3, w, h * 0.45)
        for i, bx in enumerate((0.3, 0.52, 0.74)):
            out += bandit(x + w * bx, y + h * 0.85, 280, right=True, rotate=8) + dust(x + w * bx - 140, y + h * 0.82, 60)
        out += sack(x + w * 0.8, y + h * 0.5, 170) + fish(x + w * 0.2, y + h * 0.9, 80, 40)
        return out
    return [(LEFT, grab), (RIGHT, run_off)]


# Chapter 2: the chase ----------------------------------------------------------------------

def p02_01():
    def title(x, y, w, h):
        return road(x, y, w, h) + chapter_badge(x + w / 2, y + 200, 2) + fort(x + w * 0.86, y + h * 0.58, 260)
    return [(FULL, title)]


def p02_02():
    def chase(x, y, w, h):
        out = road(x, y, w, h) + speed_lines(x, y + 40, w * 0.5, h * 0.5)
        out += cat("white", x + w * 0.25, y + h * 0.9, 330, rotate=10) + cat("chatora", x + w * 0.1, y + h * 0.92, 300, rotate=10)
        for bx in (0.7, 0.86):
            out += bandit(x + w * bx, y + h * 0.88, 300, right=True)
        return out + sack(x + w * 0.93, y + h * 0.45, 150)

    def taunt(x, y, w, h):
        return (halftone(x, y, w, h, "#d9d2f0", pal.PURPLE) + bandit(x + w * 0.5, y + h * 1.05, 560)
                + svg.ellipse(x + w * 0.36, y + h * 0.55, 26, 34, "#ff6f9a", width=5)
                + bubble(x + w * 0.6, y + 40, 300, 200, (x + w * 0.55, y + h * 0.45),
                         sack(x + w * 0.6 + 150, y + 160, 110)))

    def leap(x, y, w, h):
        return (road(x, y, w, h) + svg.rect(x + w * 0.45, y + h * 0.62, 150, 150, pal.BROWN, width=6)
                + cat("white", x + w * 0.55, y + h * 0.52, 300, rotate=-20)
                + svg.path(f"M {x + 60} {y + h * 0.85} Q {x + w * 0.3} {y + h * 0.2} {x + w * 0.5} {y + h * 0.3}", "none",
                           stroke=pal.WHITE, width=10, stroke_dasharray="24 18"))
    return [(TOP, chase), (BOTTOM_LEFT, taunt), (BOTTOM_RIGHT, leap)]


def p02_07():
    def knock(x, y, w, h):
        out = burst(x, y, w, h)
        out += bandit(x + w * 0.62, y + h * 0.5, 300, rotate=40) + sparkle(x + w * 0.66, y + h * 0.18, 60)
        out += sparkle(x + w * 0.54, y + h * 0.12, 40) + sparkle(x + w * 0.74, y + h * 0.3, 45)
        out += cat("white", x + w * 0.34, y + h * 0.95, 420, rotate=-10)
        out += cat("chatora", x + w * 0.14, y + h * 0.98, 360)
        out += cat("aqua", x + w * 0.5, y + h * 0.99, 300)
        out += svg.rect(x + w * 0.72, y + h * 0.55, w * 0.28 - 20, h * 0.45 - 20, "#ffe2a8", width=8)
        out += fort(x + w * 0.86, y + h * 0.92, 260) + bandit(x + w * 0.8, y + h * 0.95, 110, right=True)
        return out
    return [(FULL, knock)]


# Chapter 3: the hideout -------------------------------------------------------------------

def p03_01():
    def hideout(x, y, w, h):
        return (meadow(x, y, w, h, ground=0.8, evening=True) + fort(x + w * 0.62, y + h * 0.9, 480)
                + chapter_badge(x + 330, y + 150, 3))

    def hiding(x, y, w, h):
        out = meadow(x, y, w, h, ground=0.6, evening=True)
        out += svg.path(f"M {x + w * 0.3} {y + h} Q {x + w * 0.32} {y + h * 0.3} {x + w * 0.55} {y + h * 0.32} "
                        f"Q {x + w * 0.72} {y + h * 0.35} {x + w * 0.72} {y + h} Z", pal.GREY, width=6)
        out += head("white", x + w * 0.26, y + h * 0.55, 170) + head("chatora", x + w * 0.76, y + h * 0.5, 170, left=True)
        out += head("aqua", x + w * 0.81, y + h * 0.78, 150, left=True)
        return out
    return [(TOP, hideout), (BOTTOM, hiding)]


# Chapter 4: the fish come home ----------------------------------------------------------------

def p04_01():
    def boss(x, y, w, h):
        out = storeroom(x, y, w, h, dark=True) + fish_pile(x + w * 0.6, y + h * 0.78, 700)
        out += bandit(x + w * 0.6, y + h * 0.58, 420, crown=True) + zzz(x + w * 0.7, y + h * 0.15, 70)
        out += chapter_badge(x + 330, y + 150, 4)
        out += cat("white", x + w * 0.15, y + h * 0.98, 260) + cat("chatora", x + w * 0.28, y + h * 0.99, 240)
        return out
    return [(FULL, boss)]


def p04_02():
    def yawn(x, y, w, h):
        return (storeroom(x, y, w, h, dark=True) + bandit(x + w * 0.5, y + h * 0.95, 520, crown=True)
                + svg.ellipse(x + w * 0.38, y + h * 0.6, 40, 54, "#7a2a3a", width=5) + zzz(x + w * 0.7, y + h * 0.2, 60))

    def slide(x, y, w, h):
        out = storeroom(x, y, w, h, dark=True) + speed_lines(x, y + h * 0.6, w * 0.5, h * 0.3, 5)
        out += cat("white", x + w * 0.45, y + h * 0.97, 200, rotate=70) + cat("chatora", x + w * 0.75, y + h * 0.97, 190, rotate=70)
        return out + bubble(x + w * 0.3, y + h * 0.45, 300, 180, (x + w * 0.42, y + h * 0.78),
                            common.paw(x + w * 0.3 + 150, y + h * 0.45 + 95, 1.0, pal.OUTLINE))
    return [(LEFT, yawn), (RIGHT, slide)]


def p04_04():
    def roar(x, y, w, h):
        return (burst(x, y, w, h, "#ffb3b3", pal.RED) + bandit(x + w * 0.5, y + h * 1.1, 640, crown=True)
                + anger(x + w * 0.75, y + h * 0.2, 110) + anger(x + w * 0.25, y + h * 0.25, 80))

    def flee(x, y, w, h):
        out = storeroom(x, y, w, h) + speed_lines(x, y + h * 0.4, w, h * 0.4)
        out += cat("white", x + w * 0.72, y + h * 0.95, 260, rotate=10) + sack(x + w * 0.86, y + h * 0.62, 150)
        out += cat("chatora", x + w * 0.5, y + h * 0.96, 240, rotate=10) + cat("aqua", x + w * 0.3, y + h * 0.97, 220, rotate=10)
        out += bandit(x + w * 0.1, y + h * 0.95, 260, right=True, crown=True) + sweat(x + w * 0.5, y + h * 0.45, 36)
        return out
    return [(NARROW_LEFT, roar), (WIDE_RIGHT, flee)]


def p04_05():
    def escape(x, y, w, h):
        out = road(x, y, w, h, evening=True)
        out += svg.polygon([(x + w * 0.52, y + h * 0.8), (x + w * 0.56, y + h * 0.68), (x + w * 0.6, y + h * 0.8)], pal.METAL, width=6)
        out += svg.polygon([(x + w * 0.58, y + h * 0.8), (x + w * 0.62, y + h * 0.68), (x + w * 0.66, y + h * 0.8)], pal.METAL, width=6)
        out += cat("white", x + w * 0.62, y + h * 0.5, 280, rotate=-15) + sack(x + w * 0.74, y + h * 0.32, 130)
        out += cat("chatora", x + w * 0.8, y + h * 0.9, 260) + cat("aqua", x + w * 0.93, y + h * 0.92, 230)
        for i, bx in enumerate((0.12, 0.26, 0.38)):
            out += bandit(x + w * bx, y + h * 0.9, 230 + i * 10, right=True) + sweat(x + w * bx + 60, y + h * 0.55, 28)
        return out
    return [(FULL, escape)]


def p04_08():
    def feast(x, y, w, h):
        out = room(x, y, w, h, night=True)
        out += svg.ellipse(x + w / 2, y + h * 0.82, w * 0.38, 90, pal.TAN, width=8)
        out += fish_pile(x + w / 2, y + h * 0.8, 420)
        out += cat("white", x + w * 0.2, y + h * 0.99, 300) + cat("chatora", x + w * 0.32, y + h * 0.99, 280)
        out += cat("aqua", x + w * 0.1, y + h * 0.99, 250)
        out += bandit(x + w * 0.7, y + h * 0.99, 300, crown=True) + bandit(x + w * 0.82, y + h * 0.99, 260)
        out += bandit(x + w * 0.92, y + h * 0.99, 240)
        for hx, hy, s in ((0.42, 0.25, 110), (0.55, 0.16, 80), (0.3, 0.14, 70), (0.66, 0.3, 60)):
            out += heart(x + w * hx, y + h * hy, s)
        return out
    return [(FULL, feast)]


PICTURE_PAGES = {
    "01_02": p01_02, "01_03": p01_03, "01_04": p01_04, "01_05": p01_05,
    "02_02": p02_02, "02_07": p02_07, "03_01": p03_01,
    "04_01": p04_01, "04_02": p04_02, "04_04": p04_04, "04_05": p04_05, "04_08": p04_08,
}


# ---------------------------------------------------------------------------------------------
# Layout pages: a backdrop with static panels, and the koma panel whose parts move.
#
# A part is (suffix, box, draw, children): box (x, y, w, h) in the koma's own pixels (y down)
# says where its picture lies when the part is at rest at (0, 0); draw(w, h) gives the picture's
# SVG in its own box. Children are parts nested in their parent's panel.

class Part:
    def __init__(self, suffix, box, draw, children=(), start=(0, 0)):
        self.suffix = suffix
        self.box = box
        self.draw = draw
        self.children = tuple(children)
        self.start = start  # the layout position of its panel (koma pixels, y up)


class LayoutPage:
    def __init__(self, key, statics, koma, koma_rect, koma_backdrop, parts):
        self.key = key
        self.statics = statics          # [(rect, content)] drawn on the backdrop
        self.koma = koma                # "koma06"
        self.koma_rect = koma_rect
        self.koma_backdrop = koma_backdrop  # content of the koma drawn on the backdrop
        self.parts = parts

    def all_parts(self):
        stack = list(self.parts)
        while stack:
            part = stack.pop(0)
            yield part
            stack = list(part.children) + stack


def _inset_face(coat, mood, glyph):
    def draw(w, h):
        return (svg.circle(w / 2, h / 2, min(w, h) / 2 - 8, "#fff1c7", width=8)
                + head(coat, w / 2, h * 0.55, h * 0.62, mood) + mark(w * 0.8, h * 0.22, 110, glyph, pal.BLUE))
    return draw


def _thought_fish(w, h):
    return bubble(10, 10, w - 20, h - 60, (w * 0.2, h - 5), fish(w / 2, (h - 60) / 2 + 10, w * 0.45), thought=True)


def l01_01():
    w, h = FULL[2], FULL[3]

    def backdrop(x, y, kw, kh):
        return road(x, y, kw, kh) + chapter_badge(x + kw / 2, y + 200, 1) + tree(x + 170, y + kh * 0.64, 380)

    # Shown only when the page returns: the cats, their empty basket and the bandits far ahead.
    cats = Part("_chara", (0, 0, w, h), lambda pw, ph: (
        cat("white", pw * 0.38, ph * 0.96, 560) + cat("chatora", pw * 0.62, ph * 0.97, 520)
        + mark(pw * 0.38, ph * 0.38, 150, "!") + mark(pw * 0.62, ph * 0.42, 130, "!")
        + basket(pw * 0.16, ph * 0.92, 170, full=False)
        + bandit(pw * 0.86, ph * 0.66, 90, right=True) + bandit(pw * 0.92, ph * 0.65, 84, right=True)
        + sack(pw * 0.95, ph * 0.56, 60) + dust(pw * 0.82, ph * 0.64, 20)))
    return LayoutPage("01_01", [], "koma01", FULL, backdrop, [cats])


def l01_06():
    w, h = FULL[2], FULL[3]

    def backdrop(x, y, kw, kh):
        return (meadow(x, y, kw, kh, ground=0.7, evening=True) + tree(x + 300, y + kh * 0.82, 600)
                + cat("white", x + kw * 0.33, y + kh * 0.97, 380) + basket(x + kw * 0.5, y + kh * 0.93, 220, full=False)
                + svg.ellipse(x + kw * 0.27, y + kh * 0.42, 30, 20, pal.WHITE, width=4))

    parts = [
        Part("_fish", (w * 0.28, 40, 380, 330), _thought_fish),
        Part("_face", (w * 0.03, h - 470, 420, 420), _inset_face("white", "normal", "?")),
        Part("_enemy", (w * 0.62, h * 0.28, 720, 420), lambda pw, ph: (
            bandit(pw * 0.25, ph - 20, 260, right=True) + bandit(pw * 0.55, ph - 40, 240, right=True)
            + sack(pw * 0.82, ph * 0.45, 170) + dust(pw * 0.08, ph - 40, 50) + dust(pw * 0.4, ph - 50, 45))),
        Part("_kiduki", (w * 0.36, h * 0.36, 300, 300), lambda pw, ph: mark(pw / 2, ph / 2, 240, "!")),
    ]
    return LayoutPage("01_06", [], "koma06", FULL, backdrop, parts)


def l02_01():
    w, h = FULL[2], FULL[3]

    def backdrop(x, y, kw, kh):
        return road(x, y, kw, kh) + chapter_badge(x + kw / 2, y + 200, 2) + fort(x + kw * 0.88, y + kh * 0.58, 240)

    runners = Part("_chara", (w * 0.08, h * 0.45, 1200, 520), lambda pw, ph: (
        speed_lines(0, ph * 0.2, pw * 0.4, ph * 0.6, 6) + cat("white", pw * 0.45, ph - 10, 420, rotate=10)
        + cat("chatora", pw * 0.75, ph - 10, 400, rotate=10)))
    return LayoutPage("02_01", [], "koma01", FULL, backdrop, [runners])


def l02_03():
    kx, ky, kw, kh = WIDE_RIGHT

    def wall(x, y, w, h):
        return (road(x, y, w, h) + svg.rect(x + w * 0.3, y + h * 0.25, w * 0.45, h * 0.45, pal.BROWN, width=8)
                + bandit(x + w * 0.5, y + h * 0.28, 160, right=True) + mark(x + w * 0.2, y + h * 0.2, 110, "?", pal.BLUE))

    def backdrop(x, y, w, h):
        return (sky(x, y, w, h, "#8fd0ff", "#e8f7ff") + cloud(x + w * 0.7, y + 160, 120)
                + svg.rect(x - 10, y + h * 0.72, w + 20, h * 0.3, pal.BROWN, width=8))

    chara = Part("_chara", (kw * 0.3, kh * 0.18, 560, 560), lambda pw, ph: (
        cat("white", pw / 2, ph - 10, 480, rotate=-10) + sparkle(60, 80, 40) + sparkle(pw - 70, 120, 50)))
    return LayoutPage("02_03", [(NARROW_LEFT, wall)], "koma03", WIDE_RIGHT, backdrop, [chara])


def l02_04():
    kx, ky, kw, kh = BOTTOM

    def top(x, y, w, h):
        return (halftone(x, y, w, h, "#d9f0ff", pal.SKY) + head("white", x + w * 0.3, y + h * 0.55, 300)
                + mark(x + w * 0.42, y + h * 0.3, 130, "!") + sweat(x + w * 0.2, y + h * 0.3, 40)
                + bandit(x + w * 0.75, y + h * 1.2, 600, right=True))

    def backdrop(x, y, w, h):
        return road(x, y, w, h)

    enemy = Part("_enemy", (kw * 0.1, kh * 0.2, 560, 420), lambda pw, ph: (
        bandit(pw * 0.5, ph - 10, 380, right=True) + sack(pw * 0.78, ph * 0.45, 170)), start=(200, 0))
    cat_part = Part("_cat", (kw * 0.2, kh * 0.25, 520, 400), lambda pw, ph: (
        speed_lines(0, ph * 0.2, pw * 0.4, ph * 0.6, 5) + cat("white", pw * 0.6, ph - 10, 370, rotate=10)))
    return LayoutPage("02_04", [(TOP, top)], "koma04", BOTTOM, backdrop, [enemy, cat_part])


def l02_05():
    kx, ky, kw, kh = FULL

    def backdrop(x, y, w, h):
        return (road(x, y, w, h) + bandit(x + w * 0.9, y + h * 0.8, 280, right=True)
                + sack(x + w * 0.97, y + h * 0.5, 120))

    hukidashi = Part("_hukidashi", (kw * 0.52, 40, 520, 330), lambda pw, ph: bubble(
        10, 10, pw - 20, ph - 80, (pw * 0.85, ph - 5),
        svg.ellipse(pw * 0.38, (ph - 80) / 2 + 10, 40, 52, "#ff6f9a", width=5)
        + sack(pw * 0.62, (ph - 80) / 2 + 50, 120)))
    ase = Part("_ase", (kw * 0.08, kh * 0.3, 200, 200), lambda pw, ph: sweat(60, 80, 40) + sweat(140, 130, 32))
    cat_part = Part("_cat", (kw * 0.06, kh * 0.35, 520, 620), lambda pw, ph: cat("white", pw / 2, ph - 10, 480),
                    children=[ase])
    serifu = Part("_serifu", (kw * 0.08, kh * 0.12, 760, 760), lambda pw, ph: kami_map(30, 30, pw - 60, ph - 60))
    kami = Part("_kami", (kw * 0.06, kh * 0.1, 820, 820), lambda pw, ph: paper(20, 20, pw - 40, ph - 40),
                children=[serifu])
    bikkuri = Part("_bikkuri", (kw * 0.72, kh * 0.12, 300, 300), lambda pw, ph: mark(pw / 2, ph / 2, 240, "!"))
    # Drawing order: the paper beneath the cat, the bubbles on top.
    return LayoutPage("02_05", [], "koma05", FULL, backdrop, [kami, cat_part, hukidashi, bikkuri])


def l02_06():
    kx, ky, kw, kh = BOTTOM

    def top(x, y, w, h):
        out = meadow(x, y, w, h) + bandit(x + w * 0.82, y + h * 0.95, 360)
        out += svg.circle(x + w * 0.55, y + h * 0.45, 40, pal.GREY, width=6) + speed_lines(x + w * 0.58, y + h * 0.35, w * 0.2, 80, 3)
        out += cat("white", x + w * 0.25, y + h * 0.97, 360)
        out += svg.path(f"M {x + w * 0.36} {y + h * 0.2} Q {x + w * 0.46} {y + h * 0.55} {x + w * 0.36} {y + h * 0.9}",
                        "#9fdcff", width=8, opacity=0.9)
        return out + sparkle(x + w * 0.47, y + h * 0.45, 50, pal.WHITE)

    def backdrop(x, y, w, h):
        return (burst(x, y, w, h, "#fff1c7", "#ffd9a0") + cat("white", x + w * 0.62, y + h * 0.98, 380, left=True)
                + heart(x + w * 0.5, y + 120, 80))

    friend = Part("_friend", (kw * 0.08, kh * 0.05, 700, 480), lambda pw, ph: (
        cat("aqua", pw * 0.55, ph - 10, 400, rotate=8) + speed_lines(0, ph * 0.3, pw * 0.3, ph * 0.5, 4)
        + sparkle(pw * 0.88, 60, 45)), start=(-800, 0))
    return LayoutPage("02_06", [(TOP, top)], "koma06", BOTTOM, backdrop, [friend])


def l03_03():
    kx, ky, kw, kh = WIDE_RIGHT

    def door(x, y, w, h):
        return (storeroom(x, y, w, h, dark=True) + svg.rect(x + w * 0.25, y + h * 0.2, w * 0.5, h * 0.55, pal.BROWN, rx=20, width=8)
                + svg.circle(x + w * 0.65, y + h * 0.5, 16, pal.YELLOW, width=5) + cat("white", x + w * 0.45, y + h * 0.98, 260))

    def backdrop(x, y, w, h):
        return (storeroom(x, y, w, h) + head("white", x + w * 0.2, y + h * 0.6, 260) + head("chatora", x + w * 0.38, y + h * 0.7, 240)
                + head("aqua", x + w * 0.18, y + h * 0.85, 220))

    hakken = Part("_hakken", (kw * 0.05, kh * 0.1, 560, 300), lambda pw, ph: (
        mark(pw * 0.25, ph / 2, 180, "!") + mark(pw * 0.62, ph / 2 + 20, 150, "!")))
    fukidashi = Part("_fukidashi", (kw * 0.45, kh * 0.15, 720, 620), lambda pw, ph: bubble(
        10, 10, pw - 20, ph - 90, (pw * 0.1, ph - 5), fish_pile(pw / 2, ph - 160, 360)
        + sparkle(pw * 0.25, 120, 40) + sparkle(pw * 0.75, 110, 40)))
    return LayoutPage("03_03", [(NARROW_LEFT, door)], "koma03", WIDE_RIGHT, backdrop, [hakken, fukidashi])


def l03_04():
    kx, ky, kw, kh = FULL

    def backdrop(x, y, w, h):
        return (storeroom(x, y, w, h, dark=True) + head("white", x + w * 0.12, y + h * 0.78, 260)
                + head("chatora", x + w * 0.28, y + h * 0.86, 240, left=True) + head("aqua", x + w * 0.06, y + h * 0.95, 200))

    board = (kw * 0.36, 40, 1200, 900)
    bx, by, bw, bh = board

    def icon_part(suffix, slot, draw_icon):
        cx = bx + bw * (0.2 + 0.3 * slot)
        return Part(suffix, (cx - 150, by + bh * 0.3, 300, 300), lambda pw, ph: (
            svg.circle(pw / 2, ph / 2, 130, "#fff1c7", width=6) + draw_icon(pw / 2, ph / 2, 80)
            + svg.text(40, 60, str(slot + 1), 56, "en", fill=pal.ORANGE, outline=pal.OUTLINE, outline_width=6)))

    parts = [
        Part("_fukidashi", board, lambda pw, ph: bubble(10, 10, pw - 20, ph - 100, (40, ph - 5))),
        icon_part("_fukidashi01", 0, icon_jump),
        icon_part("_fukidashi02", 1, icon_slide),
        icon_part("_fukidashi03", 2, icon_attack),
        Part("_fukidashi04", (bx + bw * 0.3, by + bh * 0.15, bw * 0.4, bh * 0.6), lambda pw, ph: (
            fish(pw / 2, ph / 2, pw * 0.8) + sparkle(40, 60, 40) + sparkle(pw - 50, ph - 60, 45))),
    ]
    return LayoutPage("03_04", [], "koma04", FULL, backdrop, parts)


def l03_05():
    kx, ky, kw, kh = WIDE_LEFT

    def peek(x, y, w, h):
        return (halftone(x, y, w, h, "#d9d2f0", pal.PURPLE) + head("white", x + w * 0.5, y + h * 0.6, 300)
                + sweat(x + w * 0.75, y + h * 0.4, 40) + sweat(x + w * 0.25, y + h * 0.45, 30))

    def backdrop(x, y, w, h):
        return (storeroom(x, y, w, h, dark=True) + fish_pile(x + w * 0.5, y + h * 0.8, 500)
                + bandit(x + w * 0.2, y + h * 0.98, 320) + bandit(x + w * 0.82, y + h * 0.98, 320, right=True))

    parts = [
        Part("_fukidashi01", (kw * 0.02, 30, 420, 300), lambda pw, ph: bubble(
            10, 10, pw - 20, ph - 70, (pw * 0.4, ph - 5), anger(pw / 2, (ph - 70) / 2 + 10, 110))),
        Part("_fukidashi02", (kw * 0.68, 30, 420, 300), lambda pw, ph: bubble(
            10, 10, pw - 20, ph - 70, (pw * 0.6, ph - 5), fish(pw * 0.4, (ph - 70) / 2 + 10, 120) + heart(pw * 0.7, (ph - 70) / 2, 60))),
        Part("_face", (kw * 0.3, kh * 0.12, 560, 560), lambda pw, ph: (
            svg.circle(pw / 2, ph / 2, pw / 2 - 10, "#ffb3b3", width=8) + bandit(pw / 2, ph * 0.98, 420, crown=True))),
    ]
    return LayoutPage("03_05", [(NARROW_RIGHT, peek)], "koma05", WIDE_LEFT, backdrop, parts)


def _boss_face(w, h, cx, cy, size):
    """The boss's big face without its eyes: the eye parts lie over it."""
    out = [svg.polygon([(cx - size * 0.9, cy - size * 0.2), (cx - size * 0.8, cy - size * 1.1), (cx - size * 0.3, cy - size * 0.7)], enemies.COAT, width=8),
           svg.polygon([(cx + size * 0.9, cy - size * 0.2), (cx + size * 0.8, cy - size * 1.1), (cx + size * 0.3, cy - size * 0.7)], enemies.COAT, width=8),
           svg.ellipse(cx, cy, size, size * 0.8, enemies.COAT, width=8),
           svg.path(f"M {cx - size * 0.98} {cy - size * 0.35} Q {cx} {cy - size * 0.6} {cx + size * 0.98} {cy - size * 0.35} "
                    f"L {cx + size * 0.98} {cy + size * 0.05} Q {cx} {cy - size * 0.2} {cx - size * 0.98} {cy + size * 0.05} Z", enemies.MASK, width=6),
           svg.path(f"M {cx - size * 0.2} {cy + size * 0.4} Q {cx} {cy + size * 0.52} {cx + size * 0.2} {cy + size * 0.4}", "none", width=8)]
    return "".join(out)


BOSS_FACE = (700, 560, 400)  # centre x, y in the koma and the face's size


def l04_03():
    kx, ky, kw, kh = FULL
    fx, fy, fs = BOSS_FACE

    def backdrop(x, y, w, h):
        return (storeroom(x, y, w, h, dark=True) + _boss_face(w, h, x + fx, y + fy, fs)
                + zzz(x + fx + fs * 1.1, y + fy - fs * 0.9, 90)
                + cat("white", x + w * 0.78, y + h * 0.98, 240, rotate=70) + cat("chatora", x + w * 0.92, y + h * 0.98, 220, rotate=70)
                + sack(x + w * 0.86, y + h * 0.68, 150))

    eye_box = (fx - fs * 0.8, fy - fs * 0.5, fs * 1.6, fs * 0.5)

    def eyes(closed):
        def draw(pw, ph):
            out = []
            for ex in (pw * 0.3, pw * 0.7):
                if closed:
                    out.append(svg.path(f"M {ex - 60} {ph * 0.5} Q {ex} {ph * 0.8} {ex + 60} {ph * 0.5}", "none", stroke=pal.WHITE, width=16))
                    out.append(svg.path(f"M {ex - 60} {ph * 0.5} Q {ex} {ph * 0.8} {ex + 60} {ph * 0.5}", "none", width=6))
                else:
                    out.append(svg.ellipse(ex, ph * 0.55, 70, 56, pal.WHITE, width=6))
                    out.append(svg.circle(ex - 10, ph * 0.58, 24, pal.OUTLINE, stroke=None))
            if not closed:
                out.append(mark(pw / 2, ph * 0.25, 90, "!"))
            return "".join(out)
        return draw

    parts = [Part("_eyeClose", eye_box, eyes(True)), Part("_eye", eye_box, eyes(False))]
    return LayoutPage("04_03", [], "koma03", FULL, backdrop, parts)


def l04_06():
    kx, ky, kw, kh = FULL

    def backdrop(x, y, w, h):
        out = road(x, y, w, h, evening=True)
        for i, bx in enumerate((0.2, 0.36)):
            out += bandit(x + w * bx, y + h * 0.95, 300 - i * 20, rotate=-5) + sweat(x + w * bx + 70, y + h * 0.5, 30)
        out += bandit(x + w * 0.62, y + h * 0.95, 340, crown=True)
        # Far away on the hill, the cats' home: something good is cooking.
        hx, hy = x + w * 0.9, y + h * 0.6
        out += svg.rect(hx - 70, hy - 90, 140, 90, pal.CREAM, width=6)
        out += svg.polygon([(hx - 90, hy - 88), (hx, hy - 160), (hx + 90, hy - 88)], pal.RED, width=6)
        out += svg.rect(hx + 30, hy - 170, 26, 50, pal.BROWN, width=5)
        out += svg.rect(hx - 20, hy - 55, 40, 55, pal.BROWN, width=5)
        for i in range(3):
            out += svg.path(f"M {hx + 43 - i * 40} {hy - 190} q -30 -30 0 -60 q 30 -30 0 -60", "none",
                            stroke="#ffb35c", width=10, opacity=0.8)
        return out

    parts = [
        Part("_akubi", (kw * 0.62, kh * 0.3, 320, 260), lambda pw, ph: bubble(
            10, 10, pw - 20, ph - 60, (pw * 0.15, ph - 5), zzz(pw * 0.3, ph * 0.55, 60))),
        Part("_kiduki", (kw * 0.52, kh * 0.22, 520, 360), lambda pw, ph: (
            mark(pw * 0.3, ph / 2, 220, "!")
            + "".join(svg.path(f"M {pw * 0.55 + i * 60} {ph * 0.7} q 30 -40 0 -80 q -30 -40 0 -80", "none", stroke="#ffb35c", width=12)
                      for i in range(3)))),
    ]
    return LayoutPage("04_06", [], "koma06", FULL, backdrop, parts)


def l04_07():
    kx, ky, kw, kh = FULL

    def backdrop(x, y, w, h):
        return (room(x, y, w, h, night=True) + svg.ellipse(x + w * 0.32, y + h * 0.86, w * 0.24, 70, pal.TAN, width=8)
                + fish_pile(x + w * 0.32, y + h * 0.84, 300)
                + cat("white", x + w * 0.12, y + h * 0.99, 320) + cat("chatora", x + w * 0.5, y + h * 0.99, 300, left=True)
                + cat("aqua", x + w * 0.34, y + h * 1.02, 220))

    wx, wy, ww, wh = kw * 0.62, kh * 0.12, kw * 0.26, kh * 0.34
    parts = [
        Part("_fish", (kw * 0.2, 30, 380, 330), _thought_fish),
        Part("_face", (kw * 0.02, 30, 400, 400), _inset_face("chatora", "normal", "?")),
        Part("_enemy", (wx + 10, wy + 10, ww - 20, wh - 20), lambda pw, ph: (
            bandit(pw * 0.3, ph + 60, 300) + bandit(pw * 0.72, ph + 80, 280) + sweat(pw * 0.9, ph * 0.3, 26))),
        Part("_kiduki", (kw * 0.16, kh * 0.28, 320, 320), lambda pw, ph: mark(pw / 2, ph / 2, 240, "!")),
    ]
    return LayoutPage("04_07", [], "koma07", FULL, backdrop, parts)


LAYOUT_PAGES = {page.key: page for page in (
    l01_01(), l01_06(), l02_01(), l02_03(), l02_04(), l02_05(), l02_06(),
    l03_03(), l03_04(), l03_05(), l04_03(), l04_06(), l04_07())}


def part_picture(key, part):
    w, h = int(round(part.box[2])), int(round(part.box[3]))
    return Picture(f"{PARTS}story{key}{part.suffix}.png", w, h)


def build_picture_page(dest, key):
    render_png(draw_page(PICTURE_PAGES[key]()), dest)


def build_layout_backdrop(dest, key):
    page = LAYOUT_PAGES[key]
    panels = list(page.statics) + [(page.koma_rect, page.koma_backdrop)]
    render_png(draw_page(panels), dest)


def build_part(dest, key, suffix):
    page = LAYOUT_PAGES[key]
    part = next(p for p in page.all_parts() if p.suffix == suffix)
    picture = part_picture(key, part)
    doc = svg.Svg(picture.width, picture.height)
    doc.add(part.draw(picture.width, picture.height))
    render_png(doc, dest)


def _part_widget(page, part, koma_h):
    picture = part_picture(page.key, part)
    x, y, _, h = part.box
    children = [layout.image("", picture, (x, koma_h - y - h), anchor=(0, 0))]
    children += [_part_widget(page, child, koma_h) for child in part.children]
    return layout.panel(f"{page.koma}{part.suffix}", position=part.start, size=page.koma_rect[2:],
                        children=children)


def build_layout_page(dest, key):
    page = LAYOUT_PAGES[key]
    x, y, w, h = page.koma_rect
    koma = layout.panel(page.koma, position=(x, PAGE_H - y - h), size=(w, h), clip=True,
                        children=[_part_widget(page, part, h) for part in page.parts])
    backdrop = Picture(f"{FOLDER}story{key}.png", PAGE_W, PAGE_H)
    root = layout.panel(f"UIStory{key}", size=(PAGE_W, PAGE_H), children=[
        layout.image("", backdrop, (0, 0), anchor=(0, 0)), koma])
    layout.write(dest, root, layout_widgets(f"UIStory{key}"))


def register(registry):
    for key in PICTURE_PAGES:
        registry.add(f"{FOLDER}story{key}.png", build_picture_page, key, cost=6)
    for key, page in LAYOUT_PAGES.items():
        registry.add(f"{FOLDER}story{key}.png", build_layout_backdrop, key, cost=6)
        registry.add(f"data/pic/UIStory{key}.json", build_layout_page, key)
        for part in page.all_parts():
            registry.add(part_picture(key, part).path, build_part, key, part.suffix, cost=2)
