"""Reads required.json, the names the game looks up, with its patterns expanded.

Screens may keep their names in a file of their own in required/ (required/shop.json): its tables
are merged into those of required.json, so screens written side by side never edit one file.
"""

import glob
import json
import os

from . import catalogue

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "required.json")
EXTRA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "required")


def _merge(into, extra):
    for key, value in extra.items():
        if isinstance(value, dict) and isinstance(into.get(key), dict):
            into[key].update(value)
        elif isinstance(value, list) and isinstance(into.get(key), list):
            into[key].extend(value)
        else:
            into[key] = value


def load():
    with open(PATH, encoding="utf-8") as source:
        data = json.load(source)
    # One trophy per row of the catalogue: its pictures and list rows follow the count.
    data["trophyCount"] = len(catalogue.load()["trophy"])
    for path in sorted(glob.glob(os.path.join(EXTRA, "*.json"))):
        with open(path, encoding="utf-8") as source:
            _merge(data, json.load(source))
    return data


def expand(text, data):
    """Every string a pattern stands for (see the comment in required.json)."""
    results = [text]
    substitutions = {
        "{nn}": [f"{n:02d}" for n in range(1, data["trophyCount"] + 1)],
        "{i}": [str(i) for i in range(data["trophyCount"])],
        "{cat}": data["cats"],
        "{ride}": data["rides"],
        "{pack}": ["01", "02", "03"],
    }
    for key, values in substitutions.items():
        if key in text:
            results = [r.replace(key, v) for r in results for v in values]
    return results


def expand_pairs(path_pattern, value_pattern, data):
    """(path, value) pairs for patterns that share their placeholders (armature file and name)."""
    pairs = []
    for cat in data["cats"]:
        for ride in data["rides"]:
            path = path_pattern.replace("{cat}", cat).replace("{ride}", ride)
            value = value_pattern.replace("{cat}", cat).replace("{ride}", ride)
            if (path, value) not in pairs:
                pairs.append((path, value))
    return pairs


def layout_widgets(name, data=None):
    data = data or load()
    names = []
    for widget in data["layouts"][name]["widgets"]:
        names.extend(expand(widget, data))
    return names


def sound_paths(data=None):
    data = data or load()
    paths = [f"data/sound/{name}.wav" for name in data["sounds"]]
    paths += [f"data/sound/Game/{name}{pack}.wav" for name in data["packSounds"]
              for pack in ("01", "02", "03")]
    return paths
