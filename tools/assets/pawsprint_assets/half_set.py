"""The half-resolution picture set, for screens that show fewer pixels than the full set has (a
phone's canvas): every picture under pic/ of a generated data/ folder at half its width and height
(rounded up), drawn from the full picture, the PNGs reduced to a palette of at most 256 colours
with alpha by pngquant at its fastest (about two fifths of the bytes; one that would lose too
much stays full colour), and one table of the full sizes. The game keeps
measuring in design units: it reads a picture's size from the table (picture-sizes.tsv, lines of
"pic/PATH WIDTH HEIGHT") and the renderer stretches the smaller texture over it, so sheets and
atlases keep their coordinates. Layouts, animations and sounds are not part of the set."""

import os
import shutil
import subprocess
from concurrent.futures import ProcessPoolExecutor

from PIL import Image

SIZES = "picture-sizes.tsv"
JPEG_QUALITY = 88  # the skies' own
# pngquant's quality range: below the lower bound the picture keeps its full colours.
PALETTE_QUALITY = "60-90"


def half_size(size):
    width, height = size
    return (width + 1) // 2, (height + 1) // 2


def _halve(job):
    source, dest = job
    with Image.open(source) as picture:
        size = picture.size
        kind = picture.format
        if kind == "PNG":
            # Premultiplied while filtering, so that transparent pixels lend no colour to edges.
            rgba = picture.convert("RGBA").convert("RGBa")
            small = rgba.resize(half_size(size), Image.LANCZOS).convert("RGBA")
            small.save(dest + ".part", "PNG", optimize=True)
            reduced = subprocess.run(
                ["pngquant", "--quality", PALETTE_QUALITY, "--speed", "10", "--strip", "--force",
                 "--output", dest + ".palette", "--", dest + ".part"], capture_output=True)
            # 99: the quality range cannot be met; the full-colour picture stays.
            if reduced.returncode == 0:
                # pngquant's fastest setting compresses lightly; zlib's best takes a fifth off.
                with Image.open(dest + ".palette") as palette:
                    palette.load()
                    palette.save(dest + ".part", "PNG", optimize=True)
                os.remove(dest + ".palette")
            elif reduced.returncode != 99:
                raise RuntimeError(f"pngquant failed on {source}: {reduced.stderr.decode()}")
        else:
            small = picture.convert("RGB").resize(half_size(size), Image.LANCZOS)
            small.save(dest + ".part", "JPEG", quality=JPEG_QUALITY, subsampling=2,
                       progressive=False, optimize=True)
    os.replace(dest + ".part", dest)
    return size


def _pictures(data):
    for folder, _, files in os.walk(os.path.join(data, "pic")):
        for name in sorted(files):
            if name.endswith((".png", ".jpg")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, data).replace(os.sep, "/")


def write(data, out, jobs=0):
    """Writes the half set of the data/ folder `data` into `out`; a picture whose half is newer
    than it is kept. Returns (written, kept)."""
    if not shutil.which("pngquant"):
        raise SystemExit("half set: pngquant is missing; run scripts/setup-deps --web")
    pictures = sorted(_pictures(data))
    todo = []
    for path in pictures:
        source = os.path.join(data, path)
        dest = os.path.join(out, path)
        if os.path.exists(dest) and os.path.getmtime(dest) >= os.path.getmtime(source):
            continue
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        todo.append((source, dest))
    with ProcessPoolExecutor(max_workers=jobs or None) as pool:
        list(pool.map(_halve, todo, chunksize=8))
    # Pictures the generator no longer writes go from the set as well.
    wanted = set(pictures)
    for folder, _, files in os.walk(os.path.join(out, "pic")):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), out).replace(os.sep, "/")
            if path not in wanted:
                os.remove(os.path.join(out, path))
    lines = []
    for path in pictures:
        with Image.open(os.path.join(data, path)) as picture:
            width, height = picture.size
        lines.append(f"{path}\t{width}\t{height}\n")
    with open(os.path.join(out, SIZES), "w", encoding="utf-8") as table:
        table.writelines(lines)
    return len(todo), len(pictures) - len(todo)
