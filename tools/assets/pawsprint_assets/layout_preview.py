"""Draws a layout file as a picture (for review and the contact sheet): pictures, digit labels,
panel fills, by the rules of docs/formats.md. Hidden widgets are left out."""

import json
import os
import subprocess

from .raster import picture_size


def _size(root, widget):
    kind = widget["type"]
    key = {"image": "picture", "button": "normal", "slider": "bar", "checkbox": "background"}.get(kind)
    if key:
        return picture_size(os.path.join(root, widget[key])) or (0, 0)
    if kind == "digitLabel":
        return (widget["charWidth"] * len(widget.get("text", "")), widget["charHeight"])
    return tuple(widget.get("size", (0, 0)))


def _draw(root, widget, height, out):
    if not widget.get("visible", True):
        return
    w, h = _size(root, widget)
    x, y = widget.get("position", (0, 0))
    ax, ay = widget.get("anchor", (0, 0))
    sx, sy = widget.get("scale", (1, 1))
    # Into SVG space: the widget's bottom-left corner goes to (x - ax w sx, y - ay h sy), y flipped.
    out.append(f'<g transform="translate({x} {height - y}) scale({sx} {sy}) translate({-ax * w} {-h + ay * h})" '
               f'opacity="{widget.get("opacity", 255) / 255:.3f}">')
    kind = widget["type"]
    fill = widget.get("background")
    if fill:
        r, g, b = fill["color"]
        out.append(f'<rect width="{w}" height="{h}" fill="rgb({r},{g},{b})" fill-opacity="{fill["opacity"] / 255:.3f}"/>')
    if kind in ("image", "button", "slider", "checkbox"):
        key = {"image": "picture", "button": "normal", "slider": "bar", "checkbox": "background"}[kind]
        out.append(f'<image xlink:href="{widget[key]}" width="{w}" height="{h}"/>')
    if kind == "digitLabel":
        cw, ch = widget["charWidth"], widget["charHeight"]
        atlas = widget["atlas"]
        for i, c in enumerate(widget.get("text", "")):
            cell = ord(c) - ord(widget.get("firstChar", "0"))
            out.append(f'<svg x="{i * cw}" y="0" width="{cw}" height="{ch}" viewBox="{cell * cw} 0 {cw} {ch}">'
                       f'<image xlink:href="{atlas}" width="{cw * 10}" height="{ch}"/></svg>')
    children = widget.get("children", [])
    inner_h = h
    if kind == "scrollView":
        iw, ih = widget.get("innerSize", (w, h))
        # Show the top of the inner container, as at load time.
        out.append(f'<svg width="{w}" height="{h}" viewBox="0 0 {iw} {h}"><g>')
        inner_h = ih
    for child in sorted(children, key=lambda c: c.get("zOrder", 0)):
        _draw(root, child, inner_h, out)
    if kind == "scrollView":
        out.append("</g></svg>")
    out.append("</g>")


def render(root, layout_path, dest, width=2048, height=1536, offset_y=0, backdrop="#8aa", marks=()):
    """Draws the layout; `marks` are rectangles (x0, y0, x1, y1, design units, y up) outlined in red:
    the layout check's breaches."""
    with open(os.path.join(root, layout_path), encoding="utf-8") as source:
        data = json.load(source)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{width // 2}" height="{height // 2}" viewBox="0 0 {width} {height}">'
           f'<rect width="{width}" height="{height}" fill="{backdrop}"/>'
           f'<rect y="192" width="2048" height="1152" fill="none" stroke="#f0f" stroke-width="4"/>'
           f'<g transform="translate(0 {-offset_y})">']
    _draw(root, data["root"], height, out)
    out.append("</g>")
    for x0, y0, x1, y1 in marks:
        out.append(f'<rect x="{x0}" y="{height - y1}" width="{max(8, x1 - x0)}" height="{max(8, y1 - y0)}" '
                   f'fill="#f00" fill-opacity="0.25" stroke="#f00" stroke-width="8"/>')
    out.append("</svg>")
    document = os.path.join(root, ".layout-preview.svg")
    with open(document, "w", encoding="utf-8") as svg_file:
        svg_file.write("".join(out))
    try:
        subprocess.run(["rsvg-convert", "--unlimited", "-o", dest, document], check=True)
    finally:
        os.remove(document)


if __name__ == "__main__":
    import sys
    render(sys.argv[1], sys.argv[2], sys.argv[3], offset_y=int(sys.argv[4]) if len(sys.argv) > 4 else 0)
