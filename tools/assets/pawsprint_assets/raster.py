"""SVG to PNG through rsvg-convert, PNG to baseline JPEG through Pillow, and reading a picture's
size back for checks and previews."""

import io
import subprocess

from PIL import Image


def _rsvg(svg):
    result = subprocess.run(
        ["rsvg-convert", "--format", "png", "--width", str(svg.width), "--height",
         str(svg.height)],
        input=svg.document().encode("utf-8"), capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"rsvg-convert failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


def render_png(svg, dest):
    """Renders an Svg document to a PNG file of exactly its pixel size."""
    with open(dest, "wb") as out:
        out.write(_rsvg(svg))


def render_jpeg(svg, dest, quality):
    """Renders an Svg document to a baseline JPEG (4:2:0), for pictures without transparency."""
    with Image.open(io.BytesIO(_rsvg(svg))) as picture:
        picture.convert("RGB").save(dest, "JPEG", quality=quality, subsampling=2,
                                    progressive=False, optimize=False)


def picture_size(path):
    """(width, height) of a PNG or JPEG file, or None when it is neither."""
    try:
        with Image.open(path) as picture:
            return picture.size if picture.format in ("PNG", "JPEG") else None
    except (OSError, ValueError):
        return None
