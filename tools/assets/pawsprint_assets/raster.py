"""SVG to PNG through rsvg-convert, and reading a PNG's size back for checks."""

import struct
import subprocess


def render_png(svg, dest):
    """Renders an Svg document to a PNG file of exactly its pixel size."""
    result = subprocess.run(
        ["rsvg-convert", "--format", "png", "--width", str(svg.width), "--height",
         str(svg.height), "--output", dest],
        input=svg.document().encode("utf-8"), capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"rsvg-convert failed for {dest}: {result.stderr.decode(errors='replace')}")


def png_size(data):
    """(width, height) from a PNG's IHDR chunk."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])
