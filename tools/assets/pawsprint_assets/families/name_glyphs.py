"""The wide characters of players' names (kana, full-width letters and digits, and the common
kanji of JIS X 0208 level 1) for the game's text labels beside the ASCII atlas of the no-browser
popup: pages of equal cells and an index that lists the characters in cell order. The ranges are
those ranking/player_name.cpp allows, less the rarer kanji (a name with one shows it as '?')."""

from PIL import Image

from .. import fonts
from .. import palette as pal
from .. import svg
from ..raster import render_png

FOLDER = "data/pic/picCommon/"
INDEX = f"{FOLDER}fontWide.txt"
CELL_W, CELL_H = 44, 50
COLUMNS, ROWS = 16, 16
PER_PAGE = COLUMNS * ROWS
SIZE = 40

# As ranking/player_name.cpp allows them (the kanji are chosen below).
KANA_AND_FULL_WIDTH = [(0x3041, 0x3096), (0x309D, 0x309F), (0x30A1, 0x30FA), (0x30FC, 0x30FF),
                       (0xFF10, 0xFF19), (0xFF21, 0xFF3A), (0xFF41, 0xFF5A)]


def _level_one_kanji():
    """The kanji of JIS X 0208 level 1 (EUC-JP lead bytes 0xB0 to 0xCF), in code point order."""
    found = []
    for code in range(0x4E00, 0xA000):
        try:
            encoded = chr(code).encode("euc_jp")
        except UnicodeEncodeError:
            continue
        if len(encoded) == 2 and 0xB0 <= encoded[0] <= 0xCF:
            found.append(code)
    return found


def characters():
    codes = [code for first, last in KANA_AND_FULL_WIDTH for code in range(first, last + 1)]
    return sorted(codes + _level_one_kanji())


def page_path(index):
    return f"{FOLDER}fontWide{index:02d}.png"


def page_count():
    return (len(characters()) + PER_PAGE - 1) // PER_PAGE


def _ranges(codes):
    """Runs of consecutive code points, as (first, last)."""
    runs = []
    for code in codes:
        if runs and runs[-1][1] + 1 == code:
            runs[-1][1] = code
        else:
            runs.append([code, code])
    return runs


def build_index(dest):
    lines = ["# PawSprint wide glyphs: the cell size, the grid of a page, the pages, then the characters",
             "# in cell order (ascending runs of hexadecimal code points).",
             f"cell {CELL_W} {CELL_H} {COLUMNS} {ROWS}"]
    lines += [f"page {page_path(index)}" for index in range(page_count())]
    lines += [f"range {first:X} {last:X}" for first, last in _ranges(characters())]
    with open(dest, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def build_page(dest, index):
    codes = characters()[index * PER_PAGE:(index + 1) * PER_PAGE]
    text = "".join(chr(code) for code in codes)
    fonts.check_glyphs(text, "ja")
    doc = svg.Svg(CELL_W * COLUMNS, CELL_H * ROWS)
    family = fonts.family_of("ja")
    for cell, code in enumerate(codes):
        x = (cell % COLUMNS) * CELL_W + CELL_W / 2
        y = (cell // COLUMNS) * CELL_H + CELL_H * 0.78
        doc.add(f'<text x="{x}" y="{y:.1f}" font-family="{family}" font-weight="bold" font-size="{SIZE}" '
                f'text-anchor="middle" fill="{pal.INK}">{svg.escape(chr(code))}</text>')
    render_png(doc, dest)
    _flatten(dest)


def _flatten(path):
    """One ink colour and sixteen levels of coverage: the same glyphs at under half the bytes
    (fourteen pages go into every download of the web build)."""
    with Image.open(path) as page:
        coverage = page.getchannel("A").point(lambda alpha: round(alpha / 17) * 17)
    ink = pal.INK.lstrip("#")
    flat = Image.new("RGBA", coverage.size, tuple(int(ink[i:i + 2], 16) for i in (0, 2, 4)) + (0,))
    flat.putalpha(coverage)
    flat.save(path, optimize=True)


def register(registry):
    registry.add(INDEX, build_index)
    for index in range(page_count()):
        registry.add(page_path(index), build_page, index, cost=4)
