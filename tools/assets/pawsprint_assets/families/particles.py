"""Particle systems: weather, the character's lights and dust, the fish sparkle, block debris
and the revival's wave of light. Each lives in data/pic/Particle/<name>/ with its texture."""

from .. import palette as pal
from .. import plist
from .. import svg
from ..raster import render_png

FOLDER = "data/pic/Particle/"


def texture_path(name):
    return f"{FOLDER}{name}/particle_texture.png"


TEXTURES = {
    # name: (kind, size)
    "cloudy": ("cloud", (160, 100)), "rain": ("streak", (12, 64)), "wonder": ("sparkle", (64, 64)),
    "runLight01": ("glow", (64, 64)), "runLight02": ("glow", (64, 64)), "RunSmoke": ("puff", (64, 64)),
    "RunSmoke2": ("puff", (64, 64)), "fishGet2": ("sparkle", (64, 64)), "BlockBreak": ("chip", (40, 40)),
    "BlockBreakLong": ("chip", (40, 40)), "rebirth": ("glow", (64, 64)),
}


def texture_svg(kind, size):
    w, h = size
    doc = svg.Svg(w, h)
    if kind == "glow":
        doc.define('<radialGradient id="g"><stop offset="0" stop-color="#fff" stop-opacity="1"/>'
                   '<stop offset="0.45" stop-color="#fff" stop-opacity="0.6"/>'
                   '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
        doc.add(svg.circle(w / 2, h / 2, w / 2, "url(#g)", stroke=None))
    elif kind == "puff":
        doc.add(svg.circle(w / 2, h / 2, w / 2 - 3, "#ffffff", stroke="#d8d8e0", width=4, opacity=0.9))
    elif kind == "cloud":
        for cx, cy, r in ((46, 62, 32), (80, 44, 38), (116, 60, 32), (80, 70, 30)):
            doc.add(svg.circle(cx, cy, r, "#ffffff", stroke=None))
    elif kind == "streak":
        doc.add(svg.rect(2, 2, w - 4, h - 4, "#ffffff", rx=(w - 4) / 2, stroke=None))
    elif kind == "sparkle":
        from ..ui_kit import star_points
        doc.add(svg.polygon(star_points(w / 2, h / 2, w / 2 - 2, w / 8, 4), "#ffffff", stroke=None))
        doc.add(svg.circle(w / 2, h / 2, w / 8, "#ffffff", stroke=None))
    elif kind == "chip":
        doc.add(svg.rect(4, 4, w - 8, h - 8, pal.WHITE, rx=4, stroke=pal.OUTLINE, width=4))
    return doc


def build_texture(dest, kind, size):
    render_png(texture_svg(kind, size), dest)


def systems():
    """Keys of every particle system (docs/formats.md); colours are r, g, b, a in 0-1."""
    white = [1, 1, 1, 1]
    return {
        "cloudy": {"maxParticles": 40, "lifetime": 9.0, "lifetimeVariance": 2.0, "emissionRate": 3.0,
                   "speed": 170.0, "speedVariance": 50.0, "angle": 180.0, "angleVariance": 4.0,
                   "sourcePositionVariance": [1100, 70], "startSize": 360.0, "startSizeVariance": 90.0,
                   "endSize": 420.0, "startColor": [0.88, 0.9, 0.95, 0.7], "endColor": [0.88, 0.9, 0.95, 0.0]},
        "rain": {"maxParticles": 220, "lifetime": 1.1, "lifetimeVariance": 0.2, "emissionRate": 180.0,
                 "speed": 1400.0, "speedVariance": 160.0, "angle": 255.0, "angleVariance": 3.0,
                 "gravity": [0, -300], "sourcePositionVariance": [1300, 0], "startSize": 9.0,
                 "startSizeVariance": 2.0, "startColor": [0.75, 0.85, 1.0, 0.75],
                 "endColor": [0.75, 0.85, 1.0, 0.45]},
        "wonder": {"maxParticles": 90, "lifetime": 6.0, "lifetimeVariance": 2.0, "emissionRate": 14.0,
                   "speed": 150.0, "speedVariance": 60.0, "angle": 90.0, "angleVariance": 12.0,
                   "sourcePositionVariance": [1100, 0], "startSize": 46.0, "startSizeVariance": 18.0,
                   "endSize": 12.0, "startColor": [1.0, 0.8, 0.95, 0.95],
                   "startColorVariance": [0.0, 0.2, 0.05, 0.05], "endColor": [0.7, 0.9, 1.0, 0.0],
                   "blendAdditive": True},
        "runLight01": {"maxParticles": 30, "lifetime": 0.8, "lifetimeVariance": 0.2, "emissionRate": 30.0,
                       "speed": 50.0, "speedVariance": 20.0, "angle": 90.0, "angleVariance": 180.0,
                       "sourcePositionVariance": [70, 80], "startSize": 54.0, "startSizeVariance": 14.0,
                       "endSize": 10.0, "startColor": [1.0, 0.9, 0.35, 0.85], "endColor": [1.0, 0.7, 0.2, 0.0],
                       "blendAdditive": True},
        "runLight02": {"maxParticles": 30, "lifetime": 0.8, "lifetimeVariance": 0.2, "emissionRate": 30.0,
                       "speed": 60.0, "speedVariance": 20.0, "angle": 270.0, "angleVariance": 180.0,
                       "sourcePositionVariance": [90, 90], "startSize": 46.0, "startSizeVariance": 12.0,
                       "endSize": 8.0, "startColor": [1.0, 0.55, 0.8, 0.85], "endColor": [0.5, 0.85, 1.0, 0.0],
                       "blendAdditive": True},
        "RunSmoke": {"maxParticles": 24, "lifetime": 0.5, "lifetimeVariance": 0.1, "emissionRate": 40.0,
                     "speed": 160.0, "speedVariance": 40.0, "angle": 170.0, "angleVariance": 20.0,
                     "gravity": [0, 120], "sourcePositionVariance": [10, 8], "startSize": 50.0,
                     "endSize": 120.0, "startColor": [0.95, 0.95, 0.95, 0.8], "endColor": [0.9, 0.9, 0.9, 0.0]},
        "RunSmoke2": {"maxParticles": 24, "lifetime": 0.4, "lifetimeVariance": 0.1, "emissionRate": 50.0,
                      "speed": 260.0, "speedVariance": 60.0, "angle": 160.0, "angleVariance": 20.0,
                      "gravity": [0, 200], "sourcePositionVariance": [10, 4], "startSize": 40.0,
                      "endSize": 90.0, "startColor": [0.93, 0.8, 0.62, 0.85], "endColor": [0.93, 0.8, 0.62, 0.0]},
        "fishGet2": {"maxParticles": 40, "duration": 0.25, "lifetime": 0.5, "lifetimeVariance": 0.15,
                     "emissionRate": 140.0, "speed": 330.0, "speedVariance": 120.0, "angle": 90.0,
                     "angleVariance": 180.0, "gravity": [0, -500], "sourcePositionVariance": [20, 20],
                     "startSize": 42.0, "startSizeVariance": 10.0, "endSize": 8.0,
                     "startColor": [1.0, 0.95, 0.5, 1.0], "endColor": [0.6, 0.85, 1.0, 0.0],
                     "blendAdditive": True},
        "BlockBreak": {"maxParticles": 30, "duration": 0.15, "lifetime": 0.8, "lifetimeVariance": 0.2,
                       "emissionRate": 200.0, "speed": 520.0, "speedVariance": 200.0, "angle": 80.0,
                       "angleVariance": 60.0, "gravity": [0, -1900], "sourcePosition": [115, 115],
                       "sourcePositionVariance": [80, 80], "startSize": 34.0, "startSizeVariance": 10.0,
                       "endSize": 18.0, "startColor": [0.95, 0.64, 0.29, 1.0], "endColor": [0.95, 0.64, 0.29, 0.0]},
        "BlockBreakLong": {"maxParticles": 120, "duration": 0.2, "lifetime": 0.9, "lifetimeVariance": 0.2,
                           "emissionRate": 600.0, "speed": 520.0, "speedVariance": 220.0, "angle": 70.0,
                           "angleVariance": 60.0, "gravity": [0, -1900], "sourcePosition": [115, 512],
                           "sourcePositionVariance": [80, 480], "startSize": 34.0, "startSizeVariance": 10.0,
                           "endSize": 18.0, "startColor": [0.95, 0.64, 0.29, 1.0],
                           "endColor": [0.95, 0.64, 0.29, 0.0]},
        "rebirth": {"maxParticles": 320, "lifetime": 2.0, "lifetimeVariance": 0.3, "emissionRate": 150.0,
                    "speed": 1400.0, "speedVariance": 200.0, "angle": 0.0, "angleVariance": 8.0,
                    "sourcePositionVariance": [0, 576], "startSize": 120.0, "startSizeVariance": 40.0,
                    "endSize": 300.0, "startColor": [1.0, 0.97, 0.8, 0.9], "endColor": [1.0, 0.85, 0.5, 0.0],
                    "blendAdditive": True},
    }


def build_system(dest, name):
    keys = {"texture": texture_path(name), "duration": -1.0}
    keys.update(systems()[name])
    plist.write(dest, keys)


def register(registry):
    for name, (kind, size) in TEXTURES.items():
        registry.add(texture_path(name), build_texture, kind, size)
        registry.add(f"{FOLDER}{name}/particle_texture.plist", build_system, name)
