"""The particle .plist of docs/formats.md: an XML property list with one dict of keys."""

from xml.sax.saxutils import escape

REQUIRED = ("texture", "maxParticles", "lifetime")


def _value(value):
    if isinstance(value, bool):
        return "<true/>" if value else "<false/>"
    if isinstance(value, int):
        return f"<integer>{value}</integer>"
    if isinstance(value, float):
        return f"<real>{value:g}</real>"
    if isinstance(value, str):
        return f"<string>{escape(value)}</string>"
    if isinstance(value, (list, tuple)):
        return "<array>" + "".join(f"<real>{float(v):g}</real>" for v in value) + "</array>"
    raise TypeError(f"no plist form for {value!r}")


def document(keys):
    missing = [k for k in REQUIRED if k not in keys]
    if missing:
        raise ValueError(f"particle system lacks {missing}")
    body = "".join(f"  <key>{escape(k)}</key>{_value(v)}\n" for k, v in keys.items())
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
            f"{body}</dict>\n</plist>\n")


def write(dest, keys):
    with open(dest, "w", encoding="utf-8") as out:
        out.write(document(keys))
