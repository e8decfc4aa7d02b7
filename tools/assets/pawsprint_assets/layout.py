"""Builders for the layout JSON of docs/formats.md: widgets as plain dicts, written as one file.

Positions are design units, y up, relative to the parent's bottom-left corner.
"""

import json

TYPES = ("panel", "button", "image", "digitLabel", "slider", "checkbox", "scrollView")


def _widget(kind, name, position, anchor, children, **keys):
    widget = {"type": kind, "name": name}
    if position != (0, 0):
        widget["position"] = [round(position[0], 2), round(position[1], 2)]
    if anchor != (0, 0):
        widget["anchor"] = list(anchor)
    for key, value in keys.items():
        if value is None:
            continue
        widget[key] = list(value) if isinstance(value, tuple) else value
    if children:
        widget["children"] = list(children)
    return widget


def panel(name, position=(0, 0), size=(0, 0), children=(), anchor=(0, 0), background=None,
          touch=None, visible=None, clip=None, tag=None, opacity=None, z=None):
    """A container; background is (r, g, b, opacity) of a flat fill of its own rectangle."""
    fill = None
    if background is not None:
        fill = {"color": list(background[:3]), "opacity": background[3]}
    return _widget("panel", name, position, anchor, children, size=size, background=fill,
                   touchEnabled=touch, visible=visible, clip=clip, tag=tag, opacity=opacity,
                   zOrder=z)


def image(name, picture, position=(0, 0), anchor=(0.5, 0.5), visible=None, opacity=None,
          scale=None, tag=None, z=None):
    return _widget("image", name, position, anchor, (), picture=picture.path, visible=visible,
                   opacity=opacity, scale=scale, tag=tag, zOrder=z)


def button(name, pictures, position=(0, 0), anchor=(0.5, 0.5), tag=None, visible=None, z=None):
    """pictures: a ButtonPictures (normal, pressed, disabled)."""
    return _widget("button", name, position, anchor, (), normal=pictures.normal.path,
                   pressed=pictures.pressed.path, disabled=pictures.disabled.path, tag=tag,
                   visible=visible, zOrder=z)


def digit_label(name, atlas, position=(0, 0), anchor=(0.5, 0.5), text="0", visible=None, widest=None):
    """atlas: a DigitAtlas (picture and cell size of ten digits). widest: the widest text the game
    puts in it (its largest value), for the layout check; the game ignores it."""
    return _widget("digitLabel", name, position, anchor, (), atlas=atlas.picture.path,
                   charWidth=atlas.cell_width, charHeight=atlas.cell_height, firstChar="0",
                   text=text, visible=visible, widestText=widest)


def scroll_view(name, position, size, inner_size, children=(), direction="vertical",
                background=None):
    fill = None
    if background is not None:
        fill = {"color": list(background[:3]), "opacity": background[3]}
    return _widget("scrollView", name, position, (0, 0), children, size=size,
                   innerSize=inner_size, direction=direction, clip=True, background=fill)


def document(root):
    """The file's text: a format tag, the version and the root widget."""
    return json.dumps({"format": "pawsprint-layout", "version": 1, "root": root},
                      ensure_ascii=False, indent=1) + "\n"


def names_depth_first(widget):
    """Every widget name in the order a depth-first, pre-order search meets them."""
    found = [widget.get("name", "")]
    for child in widget.get("children", []):
        found.extend(names_depth_first(child))
    return found


def write(dest, root, required=()):
    """Writes the layout; refuses one that lacks a name the game looks up."""
    present = set(names_depth_first(root))
    missing = [name for name in required if name not in present]
    if missing:
        raise ValueError(f"{dest}: layout lacks widgets {missing}")
    with open(dest, "w", encoding="utf-8") as out:
        out.write(document(root))
