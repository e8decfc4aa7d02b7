"""The UI pieces every screen shares: pictures with known sizes, buttons in three states, plates,
text pictures, icons and digit atlases."""

from dataclasses import dataclass

from . import palette as pal
from . import svg
from .raster import render_png


@dataclass(frozen=True)
class Picture:
    path: str
    width: int
    height: int

    @property
    def size(self):
        return (self.width, self.height)


@dataclass(frozen=True)
class ButtonPictures:
    normal: Picture
    pressed: Picture
    disabled: Picture


@dataclass(frozen=True)
class DigitAtlas:
    picture: Picture
    cell_width: int
    cell_height: int


def language_folder(folder, lang):
    """The folder of a language's twin: the Japanese picture in `folder`, the English in `en/`."""
    return folder if lang == "ja" else f"{folder}en/"


# ---------------------------------------------------------------------------------------------
# Icons, drawn in a 100 x 100 box centred on (0, 0).

def icon(kind, colour=pal.WHITE):
    o = pal.OUTLINE
    w = 7
    if kind == "pause":
        return svg.rect(-30, -35, 22, 70, colour, rx=5, width=w) + svg.rect(8, -35, 22, 70, colour, rx=5, width=w)
    if kind == "play":
        return svg.polygon([(-25, -38), (38, 0), (-25, 38)], colour, width=w)
    if kind in ("left", "back"):
        return svg.polygon([(25, -38), (-32, 0), (25, 38)], colour, width=w)
    if kind == "right":
        return svg.polygon([(-25, -38), (32, 0), (-25, 38)], colour, width=w)
    if kind == "retry":
        return (svg.path("M 28 -18 A 34 34 0 1 0 32 14", "none", stroke=o, width=22)
                + svg.path("M 28 -18 A 34 34 0 1 0 32 14", "none", stroke=colour, width=10)
                + svg.polygon([(14, -30), (42, -34), (36, -6)], colour, width=5))
    if kind == "home":
        return svg.polygon([(0, -40), (40, -4), (28, -4), (28, 36), (-28, 36), (-28, -4), (-40, -4)], colour, width=w)
    if kind == "trophy":
        return (svg.path("M -30 -34 H 30 V -10 A 30 30 0 0 1 -30 -10 Z", colour, width=w)
                + svg.rect(-8, 18, 16, 14, colour, width=5) + svg.rect(-24, 30, 48, 12, colour, rx=3, width=5)
                + svg.path("M -30 -28 H -42 V -14 A 14 14 0 0 0 -28 0", "none", stroke=o, width=7)
                + svg.path("M 30 -28 H 42 V -14 A 14 14 0 0 1 28 0", "none", stroke=o, width=7))
    if kind == "ranking":
        return (svg.rect(-40, 0, 26, 36, colour, width=5) + svg.rect(-13, -30, 26, 66, pal.YELLOW, width=5)
                + svg.rect(14, -12, 26, 48, colour, width=5))
    if kind == "twitter":
        return (svg.path("M -34 22 C -10 30 22 18 28 -14 L 40 -24 L 28 -22 C 22 -34 2 -32 0 -16 "
                         "C -14 -16 -26 -24 -34 -30 C -38 -16 -30 -6 -24 -4 C -30 -4 -32 -6 -34 -8 "
                         "C -32 4 -24 10 -18 12 C -24 16 -30 18 -34 22 Z", colour, width=5))
    if kind == "facebook":
        return svg.path("M 8 40 V 6 H 22 L 24 -10 H 8 V -18 C 8 -24 10 -26 16 -26 H 24 V -40 H 10 "
                        "C -6 -40 -10 -30 -10 -18 V -10 H -22 V 6 H -10 V 40 Z", colour, width=5)
    if kind == "story":
        return (svg.path("M 0 -28 C -14 -36 -30 -36 -42 -30 V 32 C -30 26 -14 26 0 34 Z", colour, width=5)
                + svg.path("M 0 -28 C 14 -36 30 -36 42 -30 V 32 C 30 26 14 26 0 34 Z", colour, width=5))
    if kind == "shop":
        return (svg.path("M -34 -10 H 34 L 28 36 H -28 Z", colour, width=5)
                + svg.path("M -18 -10 V -20 A 18 18 0 0 1 18 -20 V -10", "none", stroke=o, width=7))
    if kind == "option":
        teeth = "".join(svg.rect(-8, -44, 16, 20, colour, rx=3, width=5, transform=f"rotate({a})")
                        for a in range(0, 360, 45))
        return teeth + svg.circle(0, 0, 30, colour, width=6) + svg.circle(0, 0, 11, pal.GREY, width=5)
    if kind == "start":
        return svg.polygon([(-22, -34), (34, 0), (-22, 34)], colour, width=w)
    if kind == "skip":
        return (svg.polygon([(-38, -30), (0, 0), (-38, 30)], colour, width=5)
                + svg.polygon([(-2, -30), (36, 0), (-2, 30)], colour, width=5))
    if kind == "close":
        return (svg.line(-26, -26, 26, 26, stroke=o, width=24) + svg.line(26, -26, -26, 26, stroke=o, width=24)
                + svg.line(-26, -26, 26, 26, stroke=colour, width=12) + svg.line(26, -26, -26, 26, stroke=colour, width=12))
    if kind == "check":
        return (svg.path("M -30 0 L -8 22 L 32 -22", "none", stroke=o, width=24)
                + svg.path("M -30 0 L -8 22 L 32 -22", "none", stroke=colour, width=12))
    if kind == "star":
        return svg.polygon(star_points(0, 0, 40, 17, 5), pal.YELLOW, width=5)
    raise ValueError(f"unknown icon {kind}")


def star_points(cx, cy, outer, inner, count, rotation=-90):
    import math
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(rotation + i * 180 / count)
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


# ---------------------------------------------------------------------------------------------
# Buttons

def button_svg(w, h, style_name, label, lang, state, icon_kind=None, label_size=None):
    """A pill button with a darker lip below; pressed sinks onto the lip, disabled is grey."""
    fill, lip, pressed_fill = pal.BUTTON_STYLES[style_name]
    text_fill = pal.WHITE
    if state == "pressed":
        fill = pressed_fill
    elif state == "disabled":
        fill, lip, text_fill = pal.DISABLED_FILL, pal.DISABLED_LIP, pal.DISABLED_TEXT
    m = pal.OUTLINE_WIDTH
    lip_depth = max(8, h // 12)
    sink = lip_depth if state == "pressed" else 0
    radius = min(h // 2 - m, 48)
    doc = svg.Svg(w, h)
    doc.add(svg.rect(m / 2, m / 2 + lip_depth, w - m, h - m - lip_depth, lip, rx=radius))
    top = m / 2 + sink
    face_h = h - m - lip_depth
    doc.add(svg.rect(m / 2, top, w - m, face_h, fill, rx=radius))
    if state != "disabled":
        doc.add(svg.rect(m + radius / 2, top + m, w - 2 * m - radius, max(6, face_h * 0.16),
                         pal.WHITE, rx=max(3, face_h * 0.08), stroke=None, opacity=0.35))
    cy = top + face_h / 2
    content_left = m
    if icon_kind:
        scale = min(face_h * 0.62, w * 0.7) / 100
        if label:
            ix = m + face_h * 0.55
            content_left = ix + 50 * scale
        else:
            ix = w / 2
        doc.add(svg.group([icon(icon_kind, text_fill if state == "disabled" else pal.WHITE)],
                          transform=f"translate({svg._num(ix)},{svg._num(cy)}) scale({scale:.3f})"))
    if label:
        size = label_size or int(face_h * 0.42)
        available = w - content_left - m - radius * 0.5
        cx = content_left + available / 2 + (radius * 0.25 if icon_kind else 0)
        if not icon_kind:
            cx, available = w / 2, w - 2 * m - radius
        doc.add(svg.text(cx, cy + size * 0.36, label, size, lang, fill=text_fill,
                         max_width=available * 0.92))
    return doc


def button_files(folder, name, w, h, lang):
    """The three pictures of a button; English buttons in the en/ folder of `folder`."""
    base = language_folder(folder, lang) if lang else folder
    return ButtonPictures(Picture(f"{base}{name}.png", w, h), Picture(f"{base}{name}_on.png", w, h),
                          Picture(f"{base}{name}_off.png", w, h))


def build_button(dest, w, h, style_name, label, lang, state, icon_kind, label_size):
    render_png(button_svg(w, h, style_name, label, lang, state, icon_kind, label_size), dest)


@dataclass(frozen=True)
class ButtonSpec:
    """A button of the game: its files follow from the piece, so layouts and the registry agree."""
    folder: str
    name: str
    width: int
    height: int
    style: str
    labels: tuple = ()          # (("ja", text), ("en", text)); empty for an icon-only button
    icon: str = None
    label_size: int = None

    def pictures(self, lang="ja"):
        return button_files(self.folder, self.name, self.width, self.height,
                            lang if self.labels else None)

    def register(self, registry):
        labels = dict(self.labels)
        for lang in (("ja", "en") if labels else (None,)):
            files = button_files(self.folder, self.name, self.width, self.height, lang)
            for state, picture in (("normal", files.normal), ("pressed", files.pressed),
                                   ("disabled", files.disabled)):
                registry.add(picture.path, build_button, self.width, self.height, self.style,
                             labels.get(lang, ""), lang or "en", state, self.icon,
                             self.label_size)


def labels(ja, en):
    return (("ja", ja), ("en", en))


# ---------------------------------------------------------------------------------------------
# Plates and text pictures

def plate_svg(w, h, fill=pal.CREAM, border=pal.OUTLINE, radius=40, band=None):
    """A rounded board with a soft inner line; band=(colour, height) adds a header strip."""
    doc = svg.Svg(w, h)
    m = pal.OUTLINE_WIDTH
    doc.add(svg.rect(m / 2, m / 2 + 8, w - m, h - m - 8, pal.OUTLINE, rx=radius, stroke=None, opacity=0.25))
    doc.add(svg.rect(m / 2, m / 2, w - m, h - m - 8, fill, rx=radius, stroke=border))
    if band:
        colour, band_h = band
        doc.define(f'<clipPath id="c"><rect x="{m}" y="{m}" width="{w - 2 * m}" height="{h - 2 * m - 8}" rx="{radius}"/></clipPath>')
        doc.add(f'<g clip-path="url(#c)">' + svg.rect(0, 0, w, band_h, colour, stroke=None) + "</g>")
        doc.add(svg.line(m, band_h, w - m, band_h, width=pal.OUTLINE_THIN))
    doc.add(svg.rect(m * 2.5, m * 2.5, w - m * 5, h - m * 5 - 8, "none", rx=max(4, radius - 10),
                     stroke=pal.WHITE, width=3, opacity=0.7))
    return doc


def build_plate(dest, w, h, fill, radius, band):
    render_png(plate_svg(w, h, fill=fill, radius=radius, band=band), dest)


def text_svg(w, h, lines, size, lang, fill=pal.INK, outline=None, align="middle", plate=None):
    """Lines of text filling a transparent picture; plate=(fill colour, radius) puts them on a pill."""
    doc = svg.Svg(w, h)
    if plate:
        colour, radius = plate
        m = pal.OUTLINE_THIN
        doc.add(svg.rect(m / 2, m / 2, w - m, h - m, colour, rx=radius, width=m))
    pad = size * 0.1 if plate is None else size * 0.6
    x = {"middle": w / 2, "start": pad, "end": w - pad}[align]
    doc.add(svg.text_lines(x, h / 2, lines, size, lang, fill=fill, outline=outline,
                           anchor=align, max_width=w - 2 * pad))
    return doc


def build_text(dest, w, h, lines, size, lang, fill, outline, align, plate):
    render_png(text_svg(w, h, list(lines), size, lang, fill, outline, align, plate), dest)


def register_text(registry, path, w, h, lines, size, lang, fill=pal.INK, outline=None,
                  align="middle", plate=None):
    registry.add(path, build_text, w, h, tuple(lines), size, lang, fill, outline, align, plate)
    return Picture(path, w, h)


# ---------------------------------------------------------------------------------------------
# Digit atlases: ten cells 0-9 in one row (docs/formats.md, digit label).

def atlas_svg(cell_w, cell_h, fill, outline):
    doc = svg.Svg(cell_w * 10, cell_h)
    size = int(cell_h * 0.9)
    for digit in range(10):
        cx = cell_w * digit + cell_w / 2
        doc.add(svg.text(cx, cell_h * 0.84, str(digit), size, "en", fill=fill, outline=outline,
                         outline_width=max(4, size // 8), max_width=cell_w * 0.94))
    return doc


def build_atlas(dest, cell_w, cell_h, fill, outline):
    render_png(atlas_svg(cell_w, cell_h, fill, outline), dest)


ATLAS_SPECS = {
    # name: (cell width, cell height, fill, outline)
    "NumberLarge": (64, 96, pal.WHITE, pal.OUTLINE),
    "NumberMedium": (46, 68, pal.WHITE, pal.OUTLINE),
    "NumberYellow": (56, 84, pal.YELLOW, pal.OUTLINE),
    "NumberInk": (36, 54, pal.INK, None),
}
ATLASES = {name: DigitAtlas(Picture(f"data/pic/picCommon/{name}.png", w * 10, h), w, h)
           for name, (w, h, _, _) in ATLAS_SPECS.items()}


def register_atlases(registry):
    for name, (w, h, fill, outline) in ATLAS_SPECS.items():
        registry.add(ATLASES[name].picture.path, build_atlas, w, h, fill, outline)


@dataclass(frozen=True)
class TextSpec:
    """A picture of text; with labels in two languages the English one lies in the en/ folder."""
    folder: str
    name: str
    width: int
    height: int
    labels: tuple                # (("ja", lines), ("en", lines)) or (("", lines),) for both
    size: int = 56
    fill: str = pal.INK
    outline: str = None
    plate: tuple = None          # (fill, corner radius)
    align: str = "middle"

    def picture(self, lang="ja"):
        langs = dict(self.labels)
        if "" in langs:
            return Picture(f"{self.folder}{self.name}.png", self.width, self.height)
        return Picture(f"{language_folder(self.folder, lang)}{self.name}.png", self.width, self.height)

    def register(self, registry):
        for lang, lines in self.labels:
            picture = self.picture(lang or "ja")
            face = lang or svg.lang_of("".join(lines))  # one picture for both: set it in its own face
            registry.add(picture.path, build_text, self.width, self.height, tuple(lines), self.size,
                         face, self.fill, self.outline, self.align, self.plate)


def text_labels(ja, en=None):
    """Labels for a TextSpec: one text (a str or list of lines) per language, or one for both."""
    as_lines = lambda t: tuple(t) if isinstance(t, (list, tuple)) else (t,)  # noqa: E731
    if en is None:
        return (("", as_lines(ja)),)
    return (("ja", as_lines(ja)), ("en", as_lines(en)))


@dataclass(frozen=True)
class PlateSpec:
    """A board picture (panels, rows, popups)."""
    path: str
    width: int
    height: int
    fill: str = pal.CREAM
    radius: int = 40
    band: tuple = None

    @property
    def picture(self):
        return Picture(self.path, self.width, self.height)

    def register(self, registry):
        registry.add(self.path, build_plate, self.width, self.height, self.fill, self.radius, self.band)
