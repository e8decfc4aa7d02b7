"""Small SVG builder: shapes in the game's style, text with an outline, a document to render.

SVG coordinates have y pointing down; pictures are drawn in those coordinates and only the layouts
convert to the game's y-up design units.
"""

from xml.sax.saxutils import escape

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


def estimate_text_width(text, size, lang):
    """Approximate advance width of `text`, enough to keep labels inside their pictures."""
    width = 0.0
    for ch in text:
        if ord(ch) > 0x2e80:
            width += 1.0
        elif lang == "ja":
            width += 0.55
        elif ch in "il.,:;!|' ":
            width += 0.36
        elif ch in "MWmw":
            width += 0.95
        elif ch.isupper() or ch.isdigit():
            width += 0.74
        else:
            width += 0.64
    return width * size


def text(x, y, content, size, lang, fill=pal.WHITE, outline=pal.OUTLINE, outline_width=None,
         anchor="middle", max_width=None, weight="bold"):
    """One line of text whose baseline centre (or start/end) is at (x, y), outlined for
    readability on any ground; squeezed to max_width when it would run wider."""
    if outline_width is None:
        outline_width = max(3, size // 7)
    extra = {}
    estimate = estimate_text_width(content, size, lang)
    if max_width is not None and estimate > max_width:
        # Smaller type rather than squeezed glyphs: librsvg ignores textLength on plain text.
        size = max(8, int(size * max_width / estimate))
        outline_width = max(2, int(outline_width * max_width / estimate))
    stroke = {}
    if outline is not None:
        stroke = {"stroke": outline, "stroke_width": outline_width, "stroke_linejoin": "round",
                  "paint_order": "stroke"}
    weight_attr = weight if lang != "ja" else None
    return (f"<text {attrs(x=x, y=y, font_family=pal.font_for(lang), font_size=size, font_weight=weight_attr, text_anchor=anchor, fill=fill, **stroke, **extra)}>"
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
