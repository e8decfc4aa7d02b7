"""The program's icon for the desktop: a cat's head on a rounded tile, in the sizes of the icon
theme (the window shows one, the installed program's menu entry the others)."""

from .. import cat_art
from .. import palette as pal
from .. import svg
from ..raster import render_png

FOLDER = "data/icons/"
SIZES = (16, 32, 48, 64, 128, 256, 512)
# The drawing is made on this grid and scaled to each size.
GRID = 256


def icon_svg(size):
    doc = svg.Svg(size, size, view_box=(0, 0, GRID, GRID))
    doc.add(svg.rect(12, 12, GRID - 24, GRID - 24, pal.YELLOW, rx=56, width=10))
    doc.add(svg.rect(12, 150, GRID - 24, GRID - 162, pal.GREEN, rx=56, width=10))
    add_head(doc, 1.55, 6)
    return doc


def add_head(doc, scale, lower):
    """The chatora cat's head at `scale` times its size, centred on the grid and `lower` down."""
    head = cat_art.head_svg(cat_art.COATS["chatora"])
    w, h = cat_art.HEAD
    x = (GRID - w * scale) / 2
    y = (GRID - h * scale) / 2 + lower
    doc.define(*head.defs)
    doc.add(f'<g transform="translate({x:.1f} {y:.1f}) scale({scale:g})">{"".join(head.parts)}</g>')


def build_icon(dest, size):
    render_png(icon_svg(size), dest)


def register(registry):
    for size in SIZES:
        registry.add(f"{FOLDER}pawsprint-{size}.png", build_icon, size, cost=1)
