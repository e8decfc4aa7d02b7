"""Larger pictures shared by several screens: the title logo, the cats as one picture, the
menu backdrop and a speech bubble."""

from . import cat_art
from . import palette as pal
from . import svg
from .raster import render_png


def logo_svg(w, h, lang):
    doc = svg.Svg(w, h)
    title = "パウスプリント" if lang == "ja" else "PAWSPRINT"
    size = int(h * 0.32) if lang == "ja" else int(h * 0.34)
    doc.add(svg.rect(20, h * 0.18, w - 40, h * 0.64, pal.YELLOW, rx=h * 0.3, width=10))
    doc.add(svg.rect(40, h * 0.22, w - 80, h * 0.1, pal.WHITE, rx=h * 0.05, stroke=None, opacity=0.5))
    doc.add(svg.text(w / 2, h * 0.5 + size * 0.36, title, size, lang, fill=pal.ORANGE, outline=pal.OUTLINE,
                     outline_width=max(10, size // 6), max_width=w - 160))
    sub = "ねこのエンドレスラン" if lang == "ja" else "an endless cat run"
    doc.add(svg.text(w / 2, h * 0.95, sub, int(h * 0.12), lang, fill=pal.WHITE, outline=pal.OUTLINE,
                     outline_width=8, max_width=w - 300))
    for x, y in ((60, 40), (w - 70, 60), (w - 140, h - 50)):
        from .ui_kit import star_points
        doc.add(svg.polygon(star_points(x, y, 34, 14, 5), pal.YELLOW, width=5))
    return doc


def build_logo(dest, w, h, lang):
    render_png(logo_svg(w, h, lang), dest)


def cat_picture_svg(cat, w, h, facing_left=False, foot=0):
    """The whole cat in a w x h picture; `foot` shrinks it about its top centre, leaving about that
    many transparent rows under its feet."""
    doc = cat_art.whole_cat_svg(cat_art.COATS[cat], w, h)
    if facing_left:
        doc.parts = [f'<g transform="translate({w} 0) scale(-1 1)">{"".join(doc.parts)}</g>']
    if foot:
        k = (h - foot) / h
        doc.parts = [f'<g transform="translate({svg._num(w * (1 - k) / 2)} 0) scale({k:.4f})">'
                     f'{"".join(doc.parts)}</g>']
    return doc


def build_cat_picture(dest, cat, w, h, facing_left, foot=0):
    render_png(cat_picture_svg(cat, w, h, facing_left, foot), dest)


def backdrop_svg(w, h, top="#8fd0ff", bottom="#e8f7ff"):
    doc = svg.Svg(w, h)
    doc.define(f'<linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
               f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    doc.add(svg.rect(0, 0, w, h, "url(#bg)", stroke=None))
    for cx, cy, r in ((260, 300, 70), (340, 280, 90), (430, 310, 60), (1500, 230, 80), (1600, 210, 100), (1700, 240, 70)):
        doc.add(svg.circle(cx, cy + 40, r, pal.WHITE, stroke=None, opacity=0.9))
    doc.add(svg.path(f"M 0 {h * 0.72} Q {w * 0.25} {h * 0.6} {w * 0.5} {h * 0.7} T {w} {h * 0.66} V {h} H 0 Z",
                     "#8be09a", width=8))
    doc.add(svg.path(f"M 0 {h * 0.82} Q {w * 0.3} {h * 0.74} {w * 0.6} {h * 0.82} T {w} {h * 0.8} V {h} H 0 Z",
                     pal.GREEN, width=8))
    doc.add(svg.path(f"M {w * 0.35} {h} Q {w * 0.48} {h * 0.84} {w * 0.5} {h * 0.78} Q {w * 0.52} {h * 0.84} {w * 0.65} {h} Z",
                     "#f4d9a8", width=6))
    return doc


def build_backdrop(dest, w, h):
    render_png(backdrop_svg(w, h), dest)


def bubble_svg(w, h, lines, lang, tail="left", size=48):
    doc = svg.Svg(w, h)
    body_h = h - 40
    doc.add(svg.rect(6, 6, w - 12, body_h - 12, pal.WHITE, rx=body_h / 3))
    tx = w * 0.2 if tail == "left" else w * 0.8
    doc.add(svg.polygon([(tx - 26, body_h - 10), (tx - 40 if tail == "left" else tx + 40, h - 4), (tx + 26, body_h - 10)], pal.WHITE))
    doc.add(svg.rect(tx - 22, body_h - 18, 44, 12, pal.WHITE, stroke=None))
    doc.add(svg.text_lines(w / 2, body_h / 2, lines, size, lang, fill=pal.INK, outline=None, max_width=w - 60))
    return doc


def build_bubble(dest, w, h, lines, lang, tail, size):
    render_png(bubble_svg(w, h, list(lines), lang, tail, size), dest)
