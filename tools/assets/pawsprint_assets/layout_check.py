"""Checks the layouts as the engine places them: no text or stamp partly covers another drawn
element (an element wholly inside another sits on it, as a text on its board), and everything lies
inside the 16:9 band y 192-1344 of the design area. Elements are measured by their pictures'
visible pixels, so transparent margins do not count; digit labels at their widest value (the
layout's `widestText`). Texts are the pictures with words: those
made per language, text pictures, labelled buttons and digit labels.

A breach is (layout file, kind, widget path, other widget path or None, rectangle); the contact
sheet marks them and the asset test fails on any.
"""

import functools
import json
import os
from dataclasses import dataclass

from PIL import Image

from .required import load as load_required

BAND = (0, 192, 2048, 1344)   # x0, y0, x1, y1 of the 16:9 band, y up
SLACK = 4                     # design units two edges may cross without counting

# Roots placed elsewhere than the design area's origin: (x, y) of the root's bottom-left corner.
# Screens of the band's height sit on the band; the run's status display sits at its top.
PLACEMENTS = {"UIGameStatus": (0, 192 + 952), "UIGameStatusSecret": (0, 192 + 952)}

# Widgets the game shows one at a time, so they may share a place. Per layout, sets of choices;
# a choice is a group of widget names, and widgets (or what lies inside them) of two different
# choices of one set never show together.
OK_OR_YES_NO = [["btnPopupOk"], ["btnPopupYes", "btnPopupNo"]]
POWERS_OR_NONE = [[f"imgUpDown0{row}" for row in range(1, 5)], ["imgPowerNone"]]
ALTERNATIVES = {
    "UIPopupTutorial": [[[f"imgExp{page:02d}"] for page in range(1, 21)]],  # one page at a time
    "UIPopupReview": [OK_OR_YES_NO],
    "UIPopupShop": [OK_OR_YES_NO, [["imgExpShopFish"], ["imgExpShopFishNG"]]],
    "UIPopupTwitter": [OK_OR_YES_NO, [[name] for name in ("imgExpTwMain", "imgExpTwGame", "imgExpFbMain",
                                                          "imgExpFbGame", "imgExpThank", "imgExpWait")]],
    "UIPopupSave": [[[name] for name in ("imgExpSaveNotWritten", "imgExpSaveNotKept", "imgExpSaveNotRead",
                                         "imgExpSaveOtherTab", "imgExpSaveSetAside", "imgExpSaveRestored")]],
    # One line, one storage line and one row of buttons at a time.
    "UIPopupTransfer": [[[name] for name in ("imgExpTransferMenu", "imgExpTransferCode", "imgExpTransferEnter",
                                             "imgExpTransferAsk", "imgExpTransferWait", "imgExpTransferNoCode",
                                             "imgExpTransferOffline", "imgExpTransferBadFile",
                                             "imgExpTransferExported")],
                        [["imgStorageKept"], ["imgStorageMayGo"]],
                        [["btnPopupOk"], ["btnPopupYes", "btnPopupNo"]]],
    "UITrophy": [[["layerJp"], ["layerEn"]]],                                # one language
    # The power labels, or the word that there are none.
    "UIMainEquip": [POWERS_OR_NONE],
    "UIShopDetail": [POWERS_OR_NONE],
    # One page at a time; over the top ten, the player's place, the offline line or the wait.
    "UIRanking": [[["layerRankingLocal"], ["layerRankingGlobal"]],
                  [["layerRankingYou"], ["imgRankingOffline"], ["imgRankingNoService"], ["imgRankingWaiting"]]],
}

PICTURE_KEYS = {"image": "picture", "button": "normal", "slider": "bar", "checkbox": "background"}


@dataclass(frozen=True)
class Element:
    path: str                 # widget names from the root, "layerResult/layerResultBoard/imgNewRecord"
    rect: tuple               # x0, y0, x1, y1 in design units, y up
    clipped: bool             # inside a clipping panel or scroll view: the band does not apply
    text: bool = False        # carries words (or digits)


@dataclass(frozen=True)
class Breach:
    layout: str
    kind: str                 # "overlap" or "outside the band"
    path: str
    other: str
    rect: tuple


@functools.lru_cache(maxsize=None)
def visible_box(path):
    """(width, height, box) of a picture, box = (x0, y0, x1, y1) of its visible pixels, y down."""
    with Image.open(path) as picture:
        size = picture.size
        if "A" not in picture.getbands():
            return size[0], size[1], (0, 0, size[0], size[1])
        box = picture.getchannel("A").point(lambda a: 255 if a > 24 else 0).getbbox()
    return size[0], size[1], box or (0, 0, 0, 0)


def _widget_size(root, widget):
    key = PICTURE_KEYS.get(widget["type"])
    if key:
        w, h, _ = visible_box(os.path.join(root, widget[key]))
        return w, h
    if widget["type"] == "digitLabel":
        # Measured at the widest value the game shows in it, not at the layout's "0".
        text = widget.get("widestText") or widget.get("text", "")
        return widget["charWidth"] * len(text), widget["charHeight"]
    return tuple(widget.get("size", (0, 0)))


def elements(root, widget, origin=(0, 0), scale=(1, 1), clipped=False, parent=""):
    """The drawn elements of a widget tree in design units: pictures by their visible pixels,
    digit labels by their cells, panels by their fill."""
    w, h = _widget_size(root, widget)
    x, y = widget.get("position", (0, 0))
    ax, ay = widget.get("anchor", (0, 0))
    sx, sy = widget.get("scale", (1, 1))
    sx, sy = sx * scale[0], sy * scale[1]
    left = origin[0] + x * scale[0] - ax * w * sx
    bottom = origin[1] + y * scale[1] - ay * h * sy
    path = f"{parent}/{widget.get('name', '')}" if parent else widget.get("name", "")
    found = []
    key = PICTURE_KEYS.get(widget["type"])
    if key:
        pw, ph, (x0, y0, x1, y1) = visible_box(os.path.join(root, widget[key]))
        if x1 > x0:
            found.append(Element(path, (left + x0 * sx, bottom + (ph - y1) * sy, left + x1 * sx,
                                        bottom + (ph - y0) * sy), clipped,
                                 widget[key] in text_pictures()))
    elif widget["type"] == "digitLabel" or widget.get("background"):
        found.append(Element(path, (left, bottom, left + w * sx, bottom + h * sy), clipped,
                             widget["type"] == "digitLabel"))
    inner_bottom = bottom
    if widget["type"] == "scrollView":
        inner_h = widget.get("innerSize", (w, h))[1]
        inner_bottom = bottom + (h - inner_h) * sy  # the inner container shows its top
    clips = widget["type"] == "scrollView" or widget.get("clip", False)
    for child in widget.get("children", []):
        found.extend(elements(root, child, (left, inner_bottom), (sx, sy), clipped or clips, path))
    return found


def _overlap(a, b):
    return (min(a[2], b[2]) - max(a[0], b[0]) > SLACK and min(a[3], b[3]) - max(a[1], b[1]) > SLACK)


def _inside(a, b):
    """True when rectangle a lies within b."""
    return (a[0] >= b[0] - SLACK and a[1] >= b[1] - SLACK and a[2] <= b[2] + SLACK
            and a[3] <= b[3] + SLACK)


def _choice(path, choices):
    """The index of the choice that holds the widget at `path` (or one of its parents), or None."""
    names = path.split("/")
    for index, group in enumerate(choices):
        if any(name in group for name in names):
            return index
    return None


def _alternatives(base, a, b):
    for choices in ALTERNATIVES.get(base, []):
        first, second = _choice(a, choices), _choice(b, choices)
        if first is not None and second is not None and first != second:
            return True
    return False


@functools.lru_cache(maxsize=None)
def text_pictures():
    """The pictures that carry words, from the registry."""
    from .build import make_registry
    outputs = make_registry().outputs
    found = set()
    for path, output in outputs.items():
        folder, name = os.path.split(path)
        twin = f"{folder}/en/{name}" in outputs or os.path.basename(folder) == "en"
        labelled_button = output.function == "build_button" and output.args[4]
        if twin or labelled_button or output.function == "build_text":
            found.add(path)
    return frozenset(found)


def _load(root, layout_name):
    with open(os.path.join(root, f"data/pic/{layout_name}.json"), encoding="utf-8") as source:
        return json.load(source)["root"]


def origin_of(root, layout_name, tree=None):
    """Where the game puts the layout's root in the design area."""
    tree = tree or _load(root, layout_name)
    base = layout_name[:-3] if layout_name.endswith("_en") else layout_name
    height = tree.get("size", (0, 0))[1]
    return PLACEMENTS.get(base, (0, BAND[1] if 0 < height <= BAND[3] - BAND[1] else 0))


def check(root, layout_name):
    """The breaches of one layout file (name without .json)."""
    tree = _load(root, layout_name)
    base = layout_name[:-3] if layout_name.endswith("_en") else layout_name
    found = elements(root, tree, origin_of(root, layout_name, tree))
    breaches = []
    for e in found:
        r = e.rect
        backdrop = r[2] - r[0] >= 2048 - SLACK  # a full-width backdrop also fills the frame strips
        # Wholly off the design area: a page that slides in later, not a picture cut by the edge.
        off_screen = r[2] <= 0 or r[0] >= 2048 or r[3] <= 0 or r[1] >= 1536
        if not e.clipped and not backdrop and not off_screen and not _inside(r, BAND):
            breaches.append(Breach(layout_name, "outside the band", e.path, None, r))
    for i, a in enumerate(found):
        for b in found[i + 1:]:
            if not (a.text or b.text) or _alternatives(base, a.path, b.path):
                continue
            if b.path.startswith(a.path + "/") or a.path.startswith(b.path + "/"):
                continue  # a panel's fill under its own children
            if (_overlap(a.rect, b.rect) and not _inside(a.rect, b.rect)
                    and not _inside(b.rect, a.rect)):
                both = (max(a.rect[0], b.rect[0]), max(a.rect[1], b.rect[1]),
                        min(a.rect[2], b.rect[2]), min(a.rect[3], b.rect[3]))
                breaches.append(Breach(layout_name, "overlap", a.path, b.path, both))
    return breaches


def layout_files(data=None):
    data = data or load_required()
    for name, entry in sorted(data["layouts"].items()):
        yield name
        if entry.get("twin"):
            yield f"{name}_en"


def check_all(root):
    breaches = []
    for name in layout_files():
        if os.path.exists(os.path.join(root, f"data/pic/{name}.json")):
            breaches.extend(check(root, name))
    return breaches
