"""The cats' looks: nine coats and the parts every cat is built from (head, body, tail, limbs),
drawn facing right. Shared by the run's armatures and the menus' cat pictures."""

from dataclasses import dataclass

from . import palette as pal
from . import svg


@dataclass(frozen=True)
class Coat:
    fill: str
    belly: str
    ear: str
    stripes: str = None        # tabby stripes
    patches: tuple = ()        # calico patches (colours)
    mask: str = None           # hachiware: dark top with a white muzzle
    eye: str = pal.OUTLINE


COATS = {
    "white": Coat("#ffffff", "#fff1f4", "#ffb3c8"),
    "aqua": Coat("#7fdcec", "#d4f6fb", "#ff9ec0"),
    "pink": Coat("#ffb3d0", "#ffe3ee", "#ff7aa8"),
    "green": Coat("#9be3a0", "#dcf7de", "#ff9ec0"),
    "yellow": Coat("#ffe066", "#fff6c8", "#ff9ec0"),
    "chatora": Coat("#ffb35c", "#ffe8c8", "#ff9ec0", stripes="#e0762a"),
    "sabatora": Coat("#bcc1d1", "#eef0f5", "#ff9ec0", stripes="#777d94"),
    "hachiware": Coat("#ffffff", "#ffffff", "#ff9ec0", mask="#47434f"),
    "mike": Coat("#ffffff", "#fff6ea", "#ff9ec0", patches=("#ff9a3d", "#47434f")),
}
CAT_NAMES = list(COATS)

# Part sizes in pixels (and design units).
HEAD = (132, 118)
BODY = (80, 84)
TAIL = (74, 96)
ARM = (34, 54)
LEG = (44, 50)


def _shade(colour, factor):
    colour = colour.lstrip("#")
    rgb = [int(colour[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join(f"{max(0, min(255, int(c * factor))):02x}" for c in rgb)


def head_svg(coat, mood="normal"):
    w, h = HEAD
    doc = svg.Svg(w, h)
    cx, cy = 64, 70
    fill = coat.mask or coat.fill
    # Ears behind the head: the far one first.
    doc.add(svg.polygon([(20, 46), (26, 6), (58, 30)], fill, width=5))
    doc.add(svg.polygon([(28, 36), (30, 16), (48, 30)], coat.ear, stroke=None))
    doc.add(svg.polygon([(66, 26), (98, 4), (106, 44)], fill, width=5))
    doc.add(svg.polygon([(76, 26), (95, 14), (99, 36)], coat.ear, stroke=None))
    clip = f'<clipPath id="h"><ellipse cx="{cx}" cy="{cy}" rx="58" ry="46"/></clipPath>'
    doc.define(clip)
    doc.add(svg.ellipse(cx, cy, 58, 46, coat.fill, width=6))
    marks = []
    if coat.mask:
        marks.append(svg.rect(0, 0, w, 64, coat.mask, stroke=None))
        marks.append(svg.path("M 74 40 Q 92 70 124 70 L 124 120 L 40 120 Q 70 80 74 40 Z", coat.fill, stroke=None))
    if coat.stripes:
        for x in (44, 58, 72):
            marks.append(svg.path(f"M {x} 22 Q {x + 4} 36 {x} 44", "none", stroke=coat.stripes, width=7))
        marks.append(svg.path("M 8 66 Q 20 68 26 62", "none", stroke=coat.stripes, width=6))
        marks.append(svg.path("M 8 82 Q 20 82 26 76", "none", stroke=coat.stripes, width=6))
    if coat.patches:
        marks.append(svg.ellipse(34, 40, 34, 28, coat.patches[0], stroke=None))
        marks.append(svg.ellipse(96, 26, 22, 18, coat.patches[1], stroke=None))
    if marks:
        doc.add(f'<g clip-path="url(#h)">{"".join(marks)}</g>')
        doc.add(svg.ellipse(cx, cy, 58, 46, "none", width=6))
    # Face, looking right.
    doc.add(svg.ellipse(112, 80, 12, 8, pal.PINK, stroke=None, opacity=0.6))
    doc.add(svg.ellipse(70, 84, 11, 7, pal.PINK, stroke=None, opacity=0.6))
    if mood == "hurt":
        for ex, ey in ((86, 64), (110, 64)):
            doc.add(svg.path(f"M {ex - 8} {ey - 8} L {ex + 8} {ey + 8} M {ex + 8} {ey - 8} L {ex - 8} {ey + 8}",
                             "none", width=5))
    else:
        for ex, ey, r in ((86, 64, 8), (110, 64, 7)):
            doc.add(svg.ellipse(ex, ey, r, r * 1.3, coat.eye, stroke=None))
            doc.add(svg.circle(ex + 2, ey - 4, r * 0.38, pal.WHITE, stroke=None))
    doc.add(svg.polygon([(118, 74), (126, 72), (122, 79)], "#ff6f9a", width=3))
    doc.add(svg.path("M 114 84 Q 118 89 122 84 Q 126 89 129 84", "none", width=3))
    return doc


def body_svg(coat):
    w, h = BODY
    doc = svg.Svg(w, h)
    doc.define('<clipPath id="b"><ellipse cx="40" cy="44" rx="34" ry="37"/></clipPath>')
    base = coat.mask or coat.fill
    doc.add(svg.ellipse(40, 44, 34, 37, base, width=6))
    marks = [svg.ellipse(54, 52, 20, 28, coat.belly, stroke=None)]
    if coat.stripes:
        for y in (22, 40, 58):
            marks.append(svg.path(f"M 4 {y} Q 18 {y + 6} 30 {y}", "none", stroke=coat.stripes, width=7))
    if coat.patches:
        marks.append(svg.ellipse(16, 24, 24, 20, coat.patches[1], stroke=None))
        marks.append(svg.ellipse(22, 70, 20, 14, coat.patches[0], stroke=None))
    doc.add(f'<g clip-path="url(#b)">{"".join(marks)}</g>')
    doc.add(svg.ellipse(40, 44, 34, 37, "none", width=6))
    return doc


def tail_svg(coat):
    w, h = TAIL
    doc = svg.Svg(w, h)
    d = "M 62 88 C 70 60 20 62 22 34 C 23 20 34 12 44 14"
    base = coat.mask or coat.fill
    doc.add(svg.path(d, "none", stroke=pal.OUTLINE, width=26))
    doc.add(svg.path(d, "none", stroke=base, width=14))
    if coat.stripes:
        for t in ("M 30 60 L 40 52", "M 20 40 L 32 36"):
            doc.add(svg.path(t, "none", stroke=coat.stripes, width=7))
    if coat.patches:
        doc.add(svg.path("M 26 30 C 28 20 36 16 44 14", "none", stroke=coat.patches[0], width=14))
    return doc


def arm_svg(coat, back=False):
    w, h = ARM
    doc = svg.Svg(w, h)
    base = coat.mask or coat.fill
    if back:
        base = _shade(base, 0.85)
    doc.add(svg.rect(6, 3, 22, 38, base, rx=11, width=5))
    doc.add(svg.circle(17, 42, 12, _shade(coat.fill, 0.85) if back else coat.fill, width=5))
    return doc


def leg_svg(coat, back=False):
    w, h = LEG
    doc = svg.Svg(w, h)
    base = coat.mask or coat.fill
    paw = coat.fill
    if back:
        base, paw = _shade(base, 0.85), _shade(paw, 0.85)
    doc.add(svg.rect(8, 3, 22, 34, base, rx=10, width=5))
    doc.add(svg.ellipse(24, 40, 17, 9, paw, width=5))
    return doc


_whole_cats_drawn = 0


def whole_cat_svg(coat, width, height):
    """The cat as one picture (menus, result screen): the parts composed in their rest pose."""
    global _whole_cats_drawn
    _whole_cats_drawn += 1
    # Several cats may share one document (the splash): their clip ids must not meet.
    cat_tag = f"c{_whole_cats_drawn}"
    doc = svg.Svg(width, height)
    scale = min(width / 240, height / 250)
    parts = []

    def place(part_doc, x, y, rotate=0):
        inner = "".join(part_doc.parts)
        defs = "".join(part_doc.defs)
        # Clip ids of parts are local; make them unique per placement.
        tag = f"{cat_tag}p{len(parts)}"
        inner = inner.replace("url(#", f"url(#{tag}")
        defs = defs.replace('id="', f'id="{tag}')
        parts.append(f'<defs>{defs}</defs><g transform="translate({x} {y}) rotate({rotate})">{inner}</g>')

    place(tail_svg(coat), 10, 100, -10)
    place(leg_svg(coat, back=True), 78, 190)
    place(arm_svg(coat, back=True), 100, 130, 20)
    place(body_svg(coat), 72, 118)
    place(leg_svg(coat), 104, 190)
    place(head_svg(coat), 70, 22)
    place(arm_svg(coat), 128, 128, -30)
    doc.add(f'<g transform="scale({scale:.4f})">{"".join(parts)}</g>')
    return doc
