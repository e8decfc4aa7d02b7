"""The splash picture, in both languages: the logo over the cats, and a hint to tap."""

from .. import art
from .. import cat_art
from .. import palette as pal
from .. import svg
from ..raster import render_png

FOLDER = "data/pic/picUIFirst/"


def build_splash(dest, lang):
    w, h = 2048, 1152
    doc = art.backdrop_svg(w, h, top="#ffcf8a", bottom="#fff3d6")
    logo = art.logo_svg(1300, 460, lang)
    doc.add(f'<g transform="translate(374 110)">{"".join(logo.parts)}</g>')
    for i, cat in enumerate(cat_art.CAT_NAMES):
        picture = art.cat_picture_svg(cat, 220, 260, facing_left=False)
        x = 110 + i * 205
        y = 640 + (i % 2) * 40
        defs = "".join(picture.defs).replace('id="', f'id="s{i}').replace("url(#", f"url(#s{i}")
        # The parts carry their own clip definitions inline: rename ids and references alike.
        body = "".join(picture.parts).replace('id="', f'id="s{i}').replace("url(#", f"url(#s{i}")
        doc.add(f'<defs>{defs}</defs><g transform="translate({x} {y})">{body}</g>')
    hint = "タップしてスタート" if lang == "ja" else "TAP TO START"
    doc.add(svg.rect(624, 1000, 800, 110, pal.WHITE, rx=55, width=6, opacity=0.95))
    doc.add(svg.text(1024, 1074, hint, 60, lang, fill=pal.ORANGE, outline=pal.OUTLINE, outline_width=7, max_width=720))
    render_png(doc, dest)


def register(registry):
    registry.add(f"{FOLDER}Default.png", build_splash, "ja", cost=6)
    registry.add(f"{FOLDER}en/Default.png", build_splash, "en", cost=6)
