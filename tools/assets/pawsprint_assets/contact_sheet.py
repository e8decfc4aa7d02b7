"""The contact sheet: one HTML page beside data/ showing every generated picture with its size."""

import html
import os

from . import layout_check
from .raster import picture_size

SHEET = "assets-contact-sheet.html"
REVIEW = "assets-review"


def sheet_path(root):
    return os.path.join(root, SHEET)


def write(root, paths):
    pictures = [p for p in paths if p.endswith((".png", ".jpg"))]
    groups = {}
    for path in pictures:
        groups.setdefault(os.path.dirname(path), []).append(path)
    out = ["<!DOCTYPE html><html><head><meta charset='utf-8'><title>PawSprint pictures</title>",
           "<style>body{font-family:sans-serif;background:#eee;margin:16px}"
           "h2{font-size:16px;margin:24px 0 8px}.grid{display:flex;flex-wrap:wrap;gap:10px}"
           ".cell{background:repeating-conic-gradient(#ccc 0 25%,#fff 0 50%) 0 0/20px 20px;"
           "border:1px solid #999;padding:4px;text-align:center;font-size:11px}"
           ".cell img{max-width:300px;max-height:220px;display:block;margin:auto}</style></head><body>",
           f"<h1>PawSprint: {len(pictures)} pictures</h1>"]
    breaches = layout_check.check_all(root)
    out.append(f"<h2>Layout check: {len(breaches)} breaches</h2>")
    if breaches:
        out.append("<ul style='color:#c00'>" + "".join(
            f"<li>{html.escape(b.layout)}: {html.escape(b.kind)}: {html.escape(b.path)}"
            f"{' / ' + html.escape(b.other) if b.other else ''} at {[round(v) for v in b.rect]}</li>"
            for b in breaches) + "</ul><p>Marked in red on the screens' previews below.</p>")
    for folder in sorted(groups):
        out.append(f"<h2>{html.escape(folder)}/</h2><div class='grid'>")
        for path in groups[folder]:
            size = picture_size(os.path.join(root, path))
            label = f"{os.path.basename(path)}<br>{size[0]} x {size[1]}" if size else os.path.basename(path)
            out.append(f"<div class='cell'><a href='{html.escape(path)}'><img src='{html.escape(path)}' "
                       f"loading='lazy'></a>{label}</div>")
        out.append("</div>")
    out.append("<h2>Poses and screens</h2><div class='grid'>")
    for name in write_previews(root, breaches):
        out.append(f"<div class='cell'><a href='{REVIEW}/{name}'><img src='{REVIEW}/{name}'></a>{name}</div>")
    out.append("</div></body></html>\n")
    with open(sheet_path(root), "w", encoding="utf-8") as page:
        page.write("".join(out))
    return breaches


def png_grid(root, paths, dest, cell=260, columns=6):
    """A PNG grid of the given pictures (for review without a browser), rendered by rsvg-convert."""
    import subprocess
    from xml.sax.saxutils import escape
    rows = (len(paths) + columns - 1) // columns
    width, height = columns * cell, rows * (cell + 24)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'width="{width}" height="{height}"><rect width="100%" height="100%" fill="#9aa"/>']
    for i, path in enumerate(paths):
        x, y = (i % columns) * cell, (i // columns) * (cell + 24)
        size = picture_size(os.path.join(root, path)) or (1, 1)
        scale = min((cell - 8) / size[0], (cell - 8) / size[1], 1.0)
        w, h = size[0] * scale, size[1] * scale
        href = path  # relative: librsvg loads only files below the document's folder
        parts.append(f'<rect x="{x + 2}" y="{y + 2}" width="{cell - 4}" height="{cell - 4}" fill="#cdd"/>'
                     f'<image x="{x + (cell - w) / 2}" y="{y + (cell - h) / 2}" width="{w}" height="{h}" '
                     f'xlink:href="{escape(href)}" preserveAspectRatio="none"/>'
                     f'<text x="{x + cell / 2}" y="{y + cell + 16}" font-size="13" text-anchor="middle" '
                     f'font-family="DejaVu Sans">{escape(os.path.basename(path))} {size[0]}x{size[1]}</text>')
    parts.append("</svg>")
    document = os.path.join(root, ".contact-grid.svg")
    with open(document, "w", encoding="utf-8") as out:
        out.write("".join(parts))
    try:
        subprocess.run(["rsvg-convert", "--unlimited", "-o", dest, document], check=True)
    finally:
        os.remove(document)


if __name__ == "__main__":
    import sys
    build_root, prefix, out = sys.argv[1], sys.argv[2], sys.argv[3]
    found = []
    for folder, _, files in os.walk(os.path.join(build_root, prefix)):
        for name in sorted(files):
            if name.endswith((".png", ".jpg")):
                found.append(os.path.relpath(os.path.join(folder, name), build_root))
    png_grid(build_root, sorted(found), out)


PREVIEW_LAYOUTS = [("UIMainObject", 0), ("UIMainModeSelect", 0), ("UIMainEquip", 0), ("UIMainEquip_en", 0),
                   ("UIMainGameDifficult", 0), ("UITrophy", 0), ("UIPopupTwitter", 0), ("UIPopupFishBonus_en", 0),
                   ("UIGameStatus", 1144), ("UIGamePause", 0), ("UIGameOver", 192), ("UIGameOverSecret_en", 192),
                   ("UIPopupTutorial", 192), ("UIPopupTutorial_en", 192)]


def write_previews(root, breaches=()):
    """PNG previews beside data/: every cat on every ride, one cat through all animations, and the
    screens' layouts drawn as the engine would place them, with the layout check's breaches
    marked (every layout with a breach gets a preview). Gives the file names written."""
    import json
    from . import armature_preview, layout_preview
    from .required import load
    data = load()
    folder = os.path.join(root, REVIEW)
    os.makedirs(folder, exist_ok=True)
    names = []

    def grid(name, cells, columns, cell_w=260, cell_h=340):
        rows = (len(cells) + columns - 1) // columns
        parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                 f'width="{columns * cell_w}" height="{rows * cell_h}"><rect width="100%" height="100%" fill="#d4e4ee"/>']
        for i, (path, animation, frame, label) in enumerate(cells):
            x, y = (i % columns) * cell_w + 15, (i // columns) * cell_h + 70
            body = armature_preview.svg_group(root, path, animation, frame, 230)
            parts.append(f'<g transform="translate({x} {y})"><line x1="0" y1="215" x2="230" y2="215" stroke="#b77"/>'
                         f'{body}<text x="115" y="258" font-size="14" text-anchor="middle" font-family="DejaVu Sans">'
                         f'{label}</text></g>')
        parts.append("</svg>")
        _render_svg(root, "".join(parts), os.path.join(folder, name))
        names.append(name)

    grid("cats-on-rides.png", [(f"data/pic/Charactor/{cat}/{ride}.ExportJson", "Run", 6, f"{cat} {ride[9:]}")
                               for ride in data["rides"] for cat in data["cats"]], len(data["cats"]))
    poses = [("Run", 0), ("Run", 12), ("Jump", 20), ("Sliding", 10), ("Attack", 16), ("Diffense", 14), ("Damage", 30)]
    grid("animations.png", [(f"data/pic/Charactor/mike/{ride}.ExportJson", a, f, f"{ride[9:]} {a}")
                            for ride in data["rides"] for a, f in poses], len(poses))
    grid("enemies.png", [("data/pic/ANIMCharaEnemy.ExportJson", a, f, a) for a, f in
                         (("EnemyNormal", 0), ("EnemyNormal", 20), ("EnemyDamage", 12))] +
         [("data/pic/ANIMCharaEnemyFirst.ExportJson", a, 4, a) for a in ("Run", "Run2", "Run3")], 6)
    previews = dict(PREVIEW_LAYOUTS)
    for breach in breaches:
        previews.setdefault(breach.layout, 0)
    for layout_name, offset in previews.items():
        name = f"{layout_name}.png"
        marks = [b.rect for b in breaches if b.layout == layout_name]
        origin = layout_check.origin_of(root, layout_name)[1]
        layout_preview.render(root, f"data/pic/{layout_name}.json", os.path.join(folder, name),
                              offset_y=offset, marks=[(x0, y0 + offset - origin, x1, y1 + offset - origin)
                                                      for x0, y0, x1, y1 in marks])
        names.append(name)
    return names


def _render_svg(root, text, dest):
    import subprocess
    document = os.path.join(root, ".preview.svg")
    with open(document, "w", encoding="utf-8") as out:
        out.write(text)
    try:
        subprocess.run(["rsvg-convert", "--unlimited", "-o", dest, document], check=True)
    finally:
        os.remove(document)
