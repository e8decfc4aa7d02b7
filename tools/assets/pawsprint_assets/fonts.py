"""The faces the pictures' text is set in, found through fontconfig as rsvg-convert finds them, and
measured with their real advance widths. A text the face cannot draw fails the build: fontconfig
would quietly take the glyph from another face, and the picture would mix two designs."""

import functools
import subprocess

from PIL import ImageFont
from fontTools.ttLib import TTFont

from . import palette as pal


@functools.lru_cache(maxsize=None)
def face_file(family, weight):
    """(file, index in the collection) of the face fontconfig gives for family and weight."""
    pattern = f"{family}:{'bold' if weight == 'bold' else 'regular'}"
    result = subprocess.run(["fc-match", "-f", "%{file}\t%{index}\t%{family}", pattern],
                            capture_output=True, text=True, check=True)
    path, index, families = result.stdout.split("\t")
    if family not in families.split(","):
        raise RuntimeError(f"font {family!r} is not installed (fontconfig offers {families!r}); "
                           "run scripts/setup-deps")
    return path, int(index)


@functools.lru_cache(maxsize=None)
def _characters(family, weight):
    path, index = face_file(family, weight)
    face = TTFont(path, fontNumber=index, lazy=True)
    return frozenset(face.getBestCmap())


@functools.lru_cache(maxsize=256)
def _measurer(family, weight, size):
    path, index = face_file(family, weight)
    return ImageFont.truetype(path, size, index=index)


def family_of(lang):
    return pal.font_for(lang)


def check_glyphs(content, lang, weight="bold"):
    """Raises ValueError naming the characters of `content` that the language's face lacks."""
    family = family_of(lang)
    have = _characters(family, weight)
    missing = sorted({ch for ch in content if not ch.isspace() and ord(ch) not in have})
    if missing:
        listed = ", ".join(f"{ch!r} U+{ord(ch):04X}" for ch in missing)
        raise ValueError(f"{family} lacks {listed} in {content!r}")


def text_width(content, size, lang, weight="bold"):
    """Advance width of one line of `content` at `size` pixels."""
    return _measurer(family_of(lang), weight, max(1, int(round(size)))).getlength(content)


def warm():
    """Loads the faces' tables once, so that forked workers share them."""
    for lang in ("ja", "en"):
        for weight in ("bold", "normal"):
            _characters(family_of(lang), weight)
