"""The web page's icons, for its manifest (a phone's home screen and app list): the desktop icon's
cat on its rounded tile at the sizes browsers ask for, and a maskable one whose tile fills the
square, with the head inside the middle circle that every launcher's mask keeps."""

from .. import cat_art
from .. import palette as pal
from .. import svg
from ..raster import render_png
from .desktop_icon import GRID, add_head, icon_svg

FOLDER = "data/web/"
SIZES = (192, 512)
MASKABLE_SIZE = 512
# Launchers cut a maskable icon to any shape that holds the middle circle of 80% of its width.
SAFE_DIAMETER = 0.8 * GRID


def maskable_svg(size):
    doc = svg.Svg(size, size, view_box=(0, 0, GRID, GRID))
    doc.add(svg.rect(0, 0, GRID, GRID, pal.YELLOW, width=0))
    doc.add(svg.rect(0, 160, GRID, GRID - 160, pal.GREEN, width=0))
    # The head's corners stay inside the safe circle.
    w, h = cat_art.HEAD
    add_head(doc, round(SAFE_DIAMETER / (w * w + h * h) ** 0.5, 3), 4)
    return doc


def build_icon(dest, size):
    render_png(icon_svg(size), dest)


def build_maskable(dest, size):
    render_png(maskable_svg(size), dest)


def register(registry):
    for size in SIZES:
        registry.add(f"{FOLDER}pawsprint-{size}.png", build_icon, size, cost=1)
    registry.add(f"{FOLDER}pawsprint-maskable-{MASKABLE_SIZE}.png", build_maskable, MASKABLE_SIZE,
                 cost=1)
