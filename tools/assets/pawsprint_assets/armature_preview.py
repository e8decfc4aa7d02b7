"""Draws armature poses as pictures (for the contact sheet and for review): the bones' pictures
placed by the same rules as docs/formats.md describes for the engine."""

import json
import math
import os

from .raster import picture_size


def _mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def _value(keys, frame, field, default):
    if not keys:
        return default
    if frame <= keys[0]["frame"]:
        return keys[0].get(field, default)
    for k0, k1 in zip(keys, keys[1:]):
        if k0["frame"] <= frame <= k1["frame"]:
            span = k1["frame"] - k0["frame"]
            t = 0 if span == 0 else (frame - k0["frame"]) / span
            v0, v1 = k0.get(field, default), k1.get(field, default)
            return v0 + (v1 - v0) * t
    return keys[-1].get(field, default)


def pose(data, animation, frame, root):
    """[(picture path, svg matrix, opacity, z, index)] of one frame, y flipped for SVG."""
    arm = data["armature"]
    anim = next((a for a in arm["animations"] if a["name"] == animation), None)
    tracks = anim["tracks"] if anim else {}
    world, alpha, placed = {}, {}, []
    for index, bone in enumerate(arm["bones"]):
        keys = tracks.get(bone["name"], [])
        x = bone.get("x", 0) + _value(keys, frame, "x", 0)
        y = bone.get("y", 0) + _value(keys, frame, "y", 0)
        rotation = bone.get("rotation", 0) + _value(keys, frame, "rotation", 0)
        sx = bone.get("scaleX", 1) * _value(keys, frame, "scaleX", 1)
        sy = bone.get("scaleY", 1) * _value(keys, frame, "scaleY", 1)
        opacity = _value(keys, frame, "opacity", 255) / 255
        angle = math.radians(-rotation)        # clockwise in a y-up space
        c, s = math.cos(angle), math.sin(angle)
        local = (c * sx, s * sx, -s * sy, c * sy, x, y)
        parent = bone.get("parent", "")
        world[bone["name"]] = _mul(world[parent], local) if parent else local
        alpha[bone["name"]] = opacity * (alpha[parent] if parent else 1)
        picture = bone.get("picture")
        if picture:
            size = picture_size(os.path.join(root, picture)) or (1, 1)
            ax, ay = bone.get("anchor", [0.5, 0.5])
            # Picture pixels (y down) to bone space (y up, anchor at the origin).
            to_bone = (1, 0, 0, -1, -ax * size[0], size[1] - ay * size[1])
            placed.append((picture, _mul(world[bone["name"]], to_bone), alpha[bone["name"]],
                           bone.get("z", 0), index, size))
    placed.sort(key=lambda p: (p[3], p[4]))
    return placed


def svg_group(root, path, animation, frame, height):
    """An SVG group drawing one frame, in a box `height` high with y flipped."""
    with open(os.path.join(root, path), encoding="utf-8") as source:
        data = json.load(source)
    flip = (1, 0, 0, -1, 0, height)
    parts = []
    for picture, matrix, opacity, _, _, size in pose(data, animation, frame, root):
        m = _mul(flip, matrix)
        parts.append(f'<image xlink:href="{picture}" width="{size[0]}" height="{size[1]}" '
                     f'opacity="{opacity:.3f}" transform="matrix({" ".join(f"{v:.4f}" for v in m)})"/>')
    return "".join(parts)
