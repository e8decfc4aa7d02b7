"""The particle .plist of docs/formats.md: an XML property list with one dict of keys, written by
Python's plistlib. Pairs and colours are arrays of reals, as the format asks."""

import plistlib

REQUIRED = ("texture", "maxParticles", "lifetime")


def _value(value):
    if isinstance(value, (list, tuple)):
        return [float(v) for v in value]
    return value


def document(keys):
    missing = [k for k in REQUIRED if k not in keys]
    if missing:
        raise ValueError(f"particle system lacks {missing}")
    return plistlib.dumps({k: _value(v) for k, v in keys.items()}, fmt=plistlib.FMT_XML,
                          sort_keys=False)


def write(dest, keys):
    with open(dest, "wb") as out:
        out.write(document(keys))
