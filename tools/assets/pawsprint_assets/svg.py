"""Small SVG builder: shapes in the game's style, text with an outline, a document to render.

SVG coordinates have y pointing down; pictures are drawn in those coordinates and only the layouts
convert to the game's y-up design units.
"""

from xml.sax.saxutils import escape

from . import fonts
from . import palette as pal


def _num(value):
    """A compact number for SVG attributes (deterministic across runs)."""
    if isinstance(value, float):
        text = f"{value:.2f}".rstrip("0").rstrip(".")
        return text if text not in ("", "-0") else "0"
    return str(value)


def attrs(**values):
    """SVG attributes from keyword arguments (stroke_width -> stroke-width); None is left out."""
    parts = []
    for key, value in values.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        parts.append(f'{name}="{escape(_num(value), {chr(34): "&quot;"})}"')
    return " ".join(parts)


def style(fill, stroke=pal.OUTLINE, width=pal.OUTLINE_WIDTH):
    """Fill and outline attributes in the game's style; stroke None draws no outline."""
    if stroke is None:
        return {"fill": fill}
    return {"fill": fill, "stroke": stroke, "stroke_width": width, "stroke_linejoin": "round",
            "stroke_linecap": "round"}


def rect(x, y, w, h, fill, rx=0, stroke=pal.OUTLINE, width=pal.OUTLINE_WIDTH, **extra):
    return f"<rect {attrs(x=x, y=y, width=w, height=h, rx=rx or None, **style(fill, stroke, width), **extra)}/>"


def circle(cx, cy, r, fill, stroke=pal.OUTLINE, width=pal.OUTLINE_WIDTH, **extra):
    return f"<circle {attrs(cx=cx, cy=cy, r=r, **style(fill, stroke, width), **extra)}/>"


def ellipse(cx, cy, rx, ry, fill, stroke=pal.OUTLINE, width=pal.OUTLINE_WIDTH, **extra):
    return f"<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **style(fill, stroke, width), **extra)}/>"


def path(d, fill, stroke=pal.OUTLINE, width=pal.OUTLINE_WIDTH, **extra):
    return f"<path {attrs(d=d, **style(fill, stroke, width), **extra)}/>"


def polygon(points, fill, stroke=pal.OUTLINE, width=pal.OUTLINE_WIDTH, **extra):
    text = " ".join(f"{_num(x)},{_num(y)}" for x, y in points)
    return f"<polygon {attrs(points=text, **style(fill, stroke, width), **extra)}/>"


def line(x1, y1, x2, y2, stroke=pal.OUTLINE, width=pal.OUTLINE_WIDTH, **extra):
    return f"<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width, stroke_linecap='round', **extra)}/>"


def group(children, transform=None, **extra):
    body = "".join(children)
    return f"<g {attrs(transform=transform, **extra)}>{body}</g>"


def lang_of(content):
    """The language whose face sets `content`: Japanese as soon as it holds a Japanese character."""
    return "ja" if any(ord(ch) >= 0x2e80 or 0x3000 <= ord(ch) <= 0x30ff for ch in content) else "en"


# Type may shrink this far to fit its room; a text that needs more fails the build, so that no
# picture ends up with small print (widen the picture, or shorten or break the text).
MIN_FIT = 0.8


def fitted_size(content, size, lang, max_width, weight="bold", min_size=None):
    """The type size at which `content` fits `max_width`: `size`, or smaller down to `min_size`
    (by default MIN_FIT of `size`). Raises ValueError for a text that cannot fit."""
    width = fonts.text_width(content, size, lang, weight)
    if max_width is None or width <= max_width:
        return size
    fitted = int(size * max_width / width)
    floor = min_size if min_size is not None else int(size * MIN_FIT + 0.999)
    if fitted < floor:
        raise ValueError(f"text {content!r} ({lang}) is {width:.0f} px wide at size {size}, room "
                         f"{max_width:.0f}: it would shrink to {fitted} < {floor}")
    return fitted


def text(x, y, content, size, lang, fill=pal.WHITE, outline=pal.OUTLINE, outline_width=None,
         anchor="middle", max_width=None, weight="bold", min_size=None):
    """One line of text whose baseline centre (or start/end) is at (x, y), outlined for
    readability on any ground; set smaller when it would run wider than max_width (never below
    min_size). Every character must be in the language's face."""
    fonts.check_glyphs(content, lang, weight)
    if outline_width is None:
        outline_width = max(3, size // 7)
    fitted = fitted_size(content, size, lang, max_width, weight, min_size)
    if fitted != size:
        outline_width = max(2, int(outline_width * fitted / size))
        size = fitted
    stroke = {}
    if outline is not None:
        stroke = {"stroke": outline, "stroke_width": outline_width, "stroke_linejoin": "round",
                  "paint_order": "stroke"}
    return (f"<text {attrs(x=x, y=y, font_family=fonts.family_of(lang), font_size=size, font_weight=weight, text_anchor=anchor, fill=fill, **stroke)}>"
            f"{escape(content)}</text>")


def text_lines(x, y, lines, size, lang, line_height=1.25, **kw):
    """Several lines centred around y (the middle of the block)."""
    count = len(lines)
    first = y - (count - 1) * size * line_height / 2 + size * 0.36
    return "".join(text(x, first + i * size * line_height, s, size, lang, **kw)
                   for i, s in enumerate(lines))


class Svg:
    """An SVG document of a fixed pixel size; view_box lets one drawing be cut into tiles."""

    def __init__(self, width, height, view_box=None):
        self.width = width
        self.height = height
        self.view_box = view_box or (0, 0, width, height)
        self.defs = []
        self.parts = []

    def add(self, *items):
        self.parts.extend(items)
        return self

    def define(self, *items):
        self.defs.extend(items)
        return self

    def document(self):
        vb = " ".join(_num(v) for v in self.view_box)
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" '
                f'height="{self.height}" viewBox="{vb}">{defs}{"".join(self.parts)}</svg>')
