"""Builders for the armature .ExportJson of docs/formats.md.

Coordinates are the armature's own: y up, rotation in degrees clockwise, times in frames at
FRAME_RATE.
"""

import json

FRAME_RATE = 60


def bone(name, picture=None, parent="", x=0, y=0, rotation=0, scale=(1, 1), anchor=(0.5, 0.5), z=0):
    entry = {"name": name}
    if parent:
        entry["parent"] = parent
    entry["picture"] = picture
    entry["anchor"] = [round(anchor[0], 4), round(anchor[1], 4)]
    entry.update({"x": round(x, 2), "y": round(y, 2)})
    if rotation:
        entry["rotation"] = round(rotation, 2)
    if scale != (1, 1):
        entry["scaleX"], entry["scaleY"] = scale
    entry["z"] = z
    return entry


def key(frame, x=0, y=0, rotation=0, scale=(1, 1), opacity=255):
    entry = {"frame": int(frame)}
    if x:
        entry["x"] = round(x, 2)
    if y:
        entry["y"] = round(y, 2)
    if rotation:
        entry["rotation"] = round(rotation, 2)
    if scale != (1, 1):
        entry["scaleX"], entry["scaleY"] = round(scale[0], 3), round(scale[1], 3)
    if opacity != 255:
        entry["opacity"] = int(opacity)
    return entry


def animation(name, duration, loop, tracks):
    """tracks: {bone name: [key, ...]}; keys are sorted by frame and must lie within duration."""
    for bone_name, keys in tracks.items():
        frames = [k["frame"] for k in keys]
        if frames != sorted(frames) or frames[0] < 0 or frames[-1] > duration:
            raise ValueError(f"{name}/{bone_name}: key frames out of order or range {frames}")
    return {"name": name, "duration": int(duration), "loop": bool(loop),
            "tracks": {b: keys for b, keys in sorted(tracks.items())}}


def document(name, size, bones, animations):
    seen = set()
    for entry in bones:
        if entry.get("parent") and entry["parent"] not in seen:
            raise ValueError(f"{name}: bone {entry['name']} comes before its parent")
        seen.add(entry["name"])
    for anim in animations:
        unknown = set(anim["tracks"]) - seen
        if unknown:
            raise ValueError(f"{name}/{anim['name']}: tracks of unknown bones {sorted(unknown)}")
    return json.dumps({"format": "pawsprint-armature", "version": 1, "frameRate": FRAME_RATE,
                       "armature": {"name": name, "size": list(size), "bones": bones,
                                    "animations": animations}}, indent=1) + "\n"


def write(dest, name, size, bones, animations):
    with open(dest, "w", encoding="utf-8") as out:
        out.write(document(name, size, bones, animations))
