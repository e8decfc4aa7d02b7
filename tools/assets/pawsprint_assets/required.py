"""Reads required.json, the names the game looks up, with its patterns expanded."""

import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "required.json")


def load():
    with open(PATH, encoding="utf-8") as source:
        return json.load(source)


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
