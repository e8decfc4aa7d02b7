"""The player's cats on their rides: the part pictures of the nine cats, the rides and effects,
and the 54 armature files (data/pic/Charactor/<cat>/<ride>.ExportJson).

Armature space: 230 x 230, y up; the game anchors it at (0.5, 0) and places it so that armature
(115, 15) is the ground under the cat (rides 0-3). Robo stands 30 lower, the Broom floats 15 up.
"""

from .. import armature as arm
from .. import cat_art
from .. import palette as pal
from .. import svg
from ..raster import render_png
from ..required import load as load_required

ROOT = "data/pic/Charactor/"
RIDE_FOLDER = f"{ROOT}ride/"
EFFECT_FOLDER = f"{ROOT}effect/"
SIZE = (230, 230)
ANIMATIONS = ("Jump", "Run", "Sliding", "Attack", "Diffense", "Damage")

RIDE_PICTURES = {
    # name: (width, height)
    "propellerCap": (76, 52), "propellerBlade": (190, 30),
    "skateboard": (210, 60),
    "spiderBody": (176, 96), "spiderLeg": (64, 84),
    "roboBody": (156, 128), "roboLeg": (54, 80), "roboArm": (60, 96),
    "broom": (290, 66),
}
EFFECT_PICTURES = {"punch": (140, 140), "barrier": (110, 250), "dizzy": (116, 46)}


def part_path(cat, part):
    return f"{ROOT}{cat}/parts/{part}.png"


# ---------------------------------------------------------------------------------------------
# Pictures

def build_part(dest, cat, part):
    coat = cat_art.COATS[cat]
    drawings = {"head": lambda: cat_art.head_svg(coat), "body": lambda: cat_art.body_svg(coat),
                "tail": lambda: cat_art.tail_svg(coat), "arm": lambda: cat_art.arm_svg(coat),
                "armBack": lambda: cat_art.arm_svg(coat, back=True),
                "leg": lambda: cat_art.leg_svg(coat), "legBack": lambda: cat_art.leg_svg(coat, back=True)}
    render_png(drawings[part](), dest)


def ride_svg(name):
    w, h = RIDE_PICTURES[name]
    doc = svg.Svg(w, h)
    if name == "propellerCap":
        doc.add(svg.path(f"M 6 {h - 6} Q {w / 2} -6 {w - 6} {h - 6} Z", pal.RED, width=5))
        doc.add(svg.path(f"M {w / 2} 10 Q {w * 0.7} {h * 0.5} {w - 8} {h - 8}", "none", stroke=pal.YELLOW, width=8))
        doc.add(svg.rect(w / 2 - 6, 0, 12, 16, pal.DARK_GREY, width=3))
    elif name == "propellerBlade":
        doc.add(svg.ellipse(w * 0.27, h / 2, w * 0.24, h * 0.36, pal.YELLOW, width=4))
        doc.add(svg.ellipse(w * 0.73, h / 2, w * 0.24, h * 0.36, pal.BLUE, width=4))
        doc.add(svg.circle(w / 2, h / 2, 10, pal.RED, width=4))
    elif name == "skateboard":
        doc.add(svg.path(f"M 10 14 Q 4 30 24 32 H {w - 24} Q {w - 4} 30 {w - 10} 14 Z", pal.RED, width=5))
        doc.add(svg.rect(30, 14, w - 60, 8, pal.YELLOW, stroke=None))
        for x in (50, w - 50):
            doc.add(svg.rect(x - 6, 30, 12, 10, pal.DARK_GREY, width=3))
            doc.add(svg.circle(x, 46, 12, pal.LIME, width=5))
    elif name == "spiderBody":
        doc.add(svg.path(f"M 8 {h - 18} Q {w / 2} -20 {w - 8} {h - 18} Q {w / 2} {h} 8 {h - 18} Z", "#47434f", width=6))
        doc.add(svg.path(f"M 30 {h - 26} Q {w / 2} 10 {w - 30} {h - 26}", "none", stroke=pal.PURPLE, width=10))
        for x in (w - 40, w - 22):
            doc.add(svg.circle(x, h - 34, 9, pal.RED, width=4))
            doc.add(svg.circle(x + 2, h - 37, 3, pal.WHITE, stroke=None))
    elif name == "spiderLeg":
        d = f"M {w / 2} 6 L {w - 10} {h * 0.45} L {w / 2 - 4} {h - 6}"
        doc.add(svg.path(d, "none", stroke=pal.OUTLINE, width=20))
        doc.add(svg.path(d, "none", stroke="#5c5766", width=10))
        doc.add(svg.circle(w - 10, h * 0.45, 8, pal.PURPLE, width=4))
    elif name == "roboBody":
        doc.add(svg.rect(6, 6, w - 12, h - 12, pal.METAL, rx=22))
        doc.add(svg.rect(20, 18, w - 40, 22, "#9fd8ff", rx=8, width=4))
        doc.add(svg.rect(24, 54, w - 48, 50, "#d6deea", rx=10, width=4))
        for i, c in enumerate((pal.RED, pal.YELLOW, pal.GREEN)):
            doc.add(svg.circle(44 + i * 34, 79, 9, c, width=4))
    elif name == "roboLeg":
        doc.add(svg.rect(12, 4, w - 24, h - 24, pal.METAL_DARK, rx=8, width=5))
        doc.add(svg.rect(2, h - 28, w - 4, 24, pal.DARK_GREY, rx=8, width=5))
    elif name == "roboArm":
        doc.add(svg.rect(18, 4, 24, h - 40, pal.METAL_DARK, rx=8, width=5))
        doc.add(svg.circle(w / 2, h - 28, 24, pal.RED, width=5))
    elif name == "broom":
        doc.add(svg.rect(70, h / 2 - 7, w - 76, 14, pal.BROWN, rx=7, width=5))
        doc.add(svg.path(f"M 84 {h / 2 - 14} L 8 2 Q 0 {h / 2} 8 {h - 2} L 84 {h / 2 + 14} Z", pal.YELLOW, width=5))
        doc.add(svg.rect(76, h / 2 - 16, 16, 32, pal.RED, rx=4, width=4))
        for y in (18, 33, 48):
            doc.add(svg.line(20, y, 70, h / 2 + (y - 33) * 0.3, stroke="#d9a514", width=3))
    return doc


def effect_svg(name):
    w, h = EFFECT_PICTURES[name]
    doc = svg.Svg(w, h)
    from ..ui_kit import star_points
    if name == "punch":
        doc.add(svg.polygon(star_points(w / 2, h / 2, 66, 34, 8), pal.YELLOW, width=6))
        doc.add(svg.polygon(star_points(w / 2, h / 2, 36, 18, 8), pal.WHITE, stroke=None))
    elif name == "barrier":
        d = f"M 20 8 Q {w + 20} {h / 2} 20 {h - 8} Q {w * 0.55} {h / 2} 20 8 Z"
        doc.add(svg.path(d, pal.AQUA, width=6, fill_opacity=0.55))
        doc.add(svg.path(f"M 40 30 Q {w * 0.75} {h / 2} 40 {h - 30}", "none", stroke=pal.WHITE, width=8, opacity=0.8))
    elif name == "dizzy":
        for x in (20, 58, 96):
            doc.add(svg.polygon(star_points(x, h / 2 + (6 if x == 58 else -4), 17, 7, 5), pal.YELLOW, width=4))
    return doc


def build_ride_picture(dest, name):
    render_png(ride_svg(name), dest)


def build_effect(dest, name):
    render_png(effect_svg(name), dest)


# ---------------------------------------------------------------------------------------------
# Bones. Anchors are fractions of each picture, y up (the pivot of the part).

def cat_bones(cat, parent="cat", hidden_limbs=()):
    p = lambda part: part_path(cat, part)  # noqa: E731
    bones = [
        arm.bone("tail", p("tail"), parent, -28, 56, anchor=(0.84, 0.08), z=1),
        arm.bone("legBack", p("legBack"), parent, -10, 40, anchor=(0.43, 0.84), z=2),
        arm.bone("armBack", p("armBack"), parent, -2, 96, anchor=(0.5, 0.85), z=3),
        arm.bone("body", p("body"), parent, 0, 34, anchor=(0.5, 0.05), z=4),
        arm.bone("legFront", p("leg"), parent, 10, 40, anchor=(0.43, 0.84), z=5),
        arm.bone("head", p("head"), parent, 6, 104, anchor=(0.45, 0.05), z=6),
        arm.bone("armFront", p("arm"), parent, 18, 94, anchor=(0.5, 0.85), z=7),
    ]
    return [b for b in bones if b["name"] not in hidden_limbs]


def effect_bones():
    return [
        arm.bone("punch", f"{EFFECT_FOLDER}punch.png", "chara", 160, 118, z=20),
        arm.bone("barrier", f"{EFFECT_FOLDER}barrier.png", "chara", 112, 104, z=20),
        arm.bone("dizzy", f"{EFFECT_FOLDER}dizzy.png", "head", 6, 120, z=21),
    ]


def ride_bones(ride):
    r = lambda name: f"{RIDE_FOLDER}{name}.png"  # noqa: E731
    if ride == "ANIMCharaPropeller":
        return [arm.bone("propCap", r("propellerCap"), "head", -4, 100, anchor=(0.5, 0.1), z=8),
                arm.bone("propBlade", r("propellerBlade"), "propCap", 0, 46, z=9)]
    if ride == "ANIMCharaSkate":
        return [arm.bone("board", r("skateboard"), "chara", 2, 6, anchor=(0.5, 0.2), z=0)]
    if ride == "ANIMCharaSpider":
        return [arm.bone("spiderLegB1", r("spiderLeg"), "chara", -52, 80, anchor=(0.5, 0.95), z=0),
                arm.bone("spiderLegB2", r("spiderLeg"), "chara", 26, 80, anchor=(0.5, 0.95), z=0),
                arm.bone("spiderBody", r("spiderBody"), "chara", 0, 50, anchor=(0.5, 0.05), z=10),
                arm.bone("spiderLegF1", r("spiderLeg"), "chara", -38, 78, anchor=(0.5, 0.95), z=11),
                arm.bone("spiderLegF2", r("spiderLeg"), "chara", 44, 78, anchor=(0.5, 0.95), z=11)]
    if ride == "ANIMCharaRobo":
        # The Robo is placed 30 units higher in the character box: its feet reach 30 lower.
        return [arm.bone("roboLegB", r("roboLeg"), "chara", -28, 46, anchor=(0.5, 0.95), z=0),
                arm.bone("roboBody", r("roboBody"), "chara", 0, 30, anchor=(0.5, 0.0), z=10),
                arm.bone("roboLegF", r("roboLeg"), "chara", 28, 46, anchor=(0.5, 0.95), z=11),
                arm.bone("roboArm", r("roboArm"), "chara", 44, 124, anchor=(0.5, 0.92), z=12)]
    if ride == "ANIMCharaBroom":
        return [arm.bone("broom", r("broom"), "chara", 0, 40, anchor=(0.55, 0.5), z=3)]
    return []


# Where the cat sits on each ride (offset of the "cat" bone) and which limbs the ride hides.
CAT_OFFSET = {"ANIMCharaNoRide": (0, 0), "ANIMCharaPropeller": (0, 26), "ANIMCharaSkate": (0, 20),
              "ANIMCharaSpider": (0, 56), "ANIMCharaRobo": (-4, 24), "ANIMCharaBroom": (-6, 30)}
HIDDEN = {"ANIMCharaRobo": ("armBack", "armFront", "legBack", "legFront")}


def bones_for(cat, ride):
    x, y = CAT_OFFSET[ride]
    # Armature (115, 15) is the ground under the cat.
    bones = [arm.bone("chara", None, "", 115, 15, z=0), arm.bone("cat", None, "chara", x, y, z=0)]
    bones += cat_bones(cat, hidden_limbs=HIDDEN.get(ride, ()))
    bones += ride_bones(ride)
    bones += effect_bones()
    return bones


# ---------------------------------------------------------------------------------------------
# Animations: poses at key frames; every bone a pose names is keyed at every key frame.

def _track_set(duration, loop, poses, bone_names):
    """poses: [(frame, {bone: dict(x=, y=, rotation=, scale=, opacity=)})]."""
    used = sorted({b for _, pose in poses for b in pose} & set(bone_names))
    tracks = {b: [arm.key(frame, **pose.get(b, {})) for frame, pose in poses] for b in used}
    return tracks


def _spin(frames, step=4):
    """Propeller blades seen from the side: their width pulses as they turn."""
    return [(f, {"propBlade": {"scale": (1.0 if (f // step) % 2 == 0 else 0.2, 1)}})
            for f in range(0, frames + 1, step)]


def _merge(*pose_lists):
    merged = {}
    for poses in pose_lists:
        for frame, pose in poses:
            target = merged.setdefault(frame, {})
            for b, values in pose.items():
                target.setdefault(b, {}).update(values)
    return sorted(merged.items())


def _effects_off(frames):
    return [(f, {"punch": {"opacity": 0}, "barrier": {"opacity": 0}, "dizzy": {"opacity": 0}})
            for f in frames]


def run_poses(ride):
    if ride == "ANIMCharaSkate":
        return 24, [(f, {"cat": {"y": y}, "board": {"rotation": r}, "legFront": {"rotation": -18},
                         "legBack": {"rotation": 22}, "armFront": {"rotation": -70 + a},
                         "armBack": {"rotation": 60 - a}, "tail": {"rotation": a / 3},
                         "body": {"rotation": 6}})
                    for f, y, r, a in ((0, 0, -1, 0), (12, -5, 1, 12), (24, 0, -1, 0))]
    if ride == "ANIMCharaBroom":
        return 40, [(f, {"chara": {"y": y}, "broom": {"rotation": r}, "legFront": {"rotation": -70},
                         "legBack": {"rotation": -55}, "armFront": {"rotation": -40},
                         "armBack": {"rotation": -50}, "tail": {"rotation": -r * 3},
                         "head": {"rotation": r}})
                    for f, y, r in ((0, 0, -3), (20, 12, 3), (40, 0, -3))]
    if ride == "ANIMCharaSpider":
        legs = lambda a: {"spiderLegB1": {"rotation": a}, "spiderLegF2": {"rotation": a},  # noqa: E731
                          "spiderLegB2": {"rotation": -a}, "spiderLegF1": {"rotation": -a}}
        return 20, [(f, {**legs(a), "chara": {"y": y}, "legFront": {"rotation": -60},
                         "legBack": {"rotation": -50}, "armFront": {"rotation": -30 + a},
                         "armBack": {"rotation": 20}, "head": {"rotation": a / 8}})
                    for f, y, a in ((0, 0, -22), (5, 6, 0), (10, 0, 22), (15, 6, 0), (20, 0, -22))]
    if ride == "ANIMCharaRobo":
        return 30, [(f, {"chara": {"y": y}, "roboLegF": {"rotation": a}, "roboLegB": {"rotation": -a},
                         "roboArm": {"rotation": -a / 2}, "head": {"rotation": a / 10}})
                    for f, y, a in ((0, 0, -24), (8, 8, 0), (15, 0, 24), (23, 8, 0), (30, 0, -24))]
    # On foot or hovering under the propeller.
    swing = 40 if ride == "ANIMCharaNoRide" else 14
    bounce = 9 if ride == "ANIMCharaNoRide" else 5
    poses = []
    for f, phase, lift in ((0, -1, 0), (6, 0, 1), (12, 1, 0), (18, 0, 1), (24, -1, 0)):
        poses.append((f, {"cat": {"y": bounce * lift}, "legFront": {"rotation": swing * phase},
                          "legBack": {"rotation": -swing * phase}, "armFront": {"rotation": -35 * phase},
                          "armBack": {"rotation": 35 * phase}, "tail": {"rotation": -10 * phase},
                          "head": {"rotation": 3 * phase}, "body": {"rotation": 6}}))
    if ride == "ANIMCharaPropeller":
        poses = _merge(poses, _spin(24))
    return 24, poses


def jump_poses(ride):
    legs = ride in ("ANIMCharaNoRide", "ANIMCharaPropeller")
    poses = [(0, {"chara": {"y": -4, "scale": (1.06, 0.9)}}),
             (6, {"chara": {"y": 8, "scale": (0.95, 1.08)}, "armFront": {"rotation": -150},
                  "armBack": {"rotation": -130}, "tail": {"rotation": -20}}),
             (20, {"chara": {"y": 10}, "armFront": {"rotation": -110}, "armBack": {"rotation": -90},
                   "tail": {"rotation": 20}, "head": {"rotation": -6}})]
    if legs:
        poses[1][1].update({"legFront": {"rotation": 30}, "legBack": {"rotation": 40}})
        poses[2][1].update({"legFront": {"rotation": -55}, "legBack": {"rotation": -30}})
    if ride == "ANIMCharaSpider":
        for f, a in ((6, 30), (20, -35)):
            dict(poses)[f].update({"spiderLegB1": {"rotation": a}, "spiderLegB2": {"rotation": a},
                                   "spiderLegF1": {"rotation": -a}, "spiderLegF2": {"rotation": -a}})
    if ride == "ANIMCharaRobo":
        dict(poses)[20].update({"roboLegF": {"rotation": -30}, "roboLegB": {"rotation": 20},
                                "roboArm": {"rotation": -150}})
    if ride == "ANIMCharaSkate":
        dict(poses)[20].update({"board": {"rotation": -12}, "legFront": {"rotation": -30}, "legBack": {"rotation": 10}})
    if ride == "ANIMCharaPropeller":
        poses = _merge(poses, _spin(20))
    return 20, poses


def sliding_poses(ride):
    if ride == "ANIMCharaSkate":
        # Lying back on the board, feet first.
        return 10, [(0, {}), (6, {"cat": {"x": 78, "y": 18, "rotation": -74}, "head": {"rotation": 40},
                                  "armFront": {"rotation": 150}, "armBack": {"rotation": 160},
                                  "legFront": {"rotation": -30}, "legBack": {"rotation": -20}}),
                    (10, {"cat": {"x": 78, "y": 18, "rotation": -74}, "head": {"rotation": 40},
                          "armFront": {"rotation": 150}, "armBack": {"rotation": 160},
                          "legFront": {"rotation": -30}, "legBack": {"rotation": -20}})]
    # A head-first dive low over the ground; on the Broom the cat lies along the handle.
    mover = "cat" if ride == "ANIMCharaBroom" else "chara"
    dive = {mover: {"x": -84, "y": 6 if mover == "chara" else -20, "rotation": 76}, "head": {"rotation": -58},
            "armFront": {"rotation": -168}, "armBack": {"rotation": -156},
            "legFront": {"rotation": 24}, "legBack": {"rotation": 36}, "tail": {"rotation": 30}}
    poses = [(0, {mover: {"rotation": 20}}), (6, dive), (10, dive)]
    if ride == "ANIMCharaPropeller":
        poses = _merge(poses, _spin(10, step=2))
    return 10, poses


def attack_poses(ride):
    if ride == "ANIMCharaRobo":
        hit = {"roboArm": {"rotation": -95}, "chara": {"x": 8}, "punch": {"opacity": 255}}
    else:
        hit = {"armFront": {"rotation": -100}, "armBack": {"rotation": 30}, "body": {"rotation": 12},
               "cat": {"x": 10}, "punch": {"opacity": 255}}
    poses = [(0, {"punch": {"opacity": 0, "scale": (0.3, 0.3)}}),
             (4, {**hit, "punch": {"opacity": 255, "scale": (0.5, 0.5)}}),
             (8, {**hit, "punch": {"opacity": 255, "scale": (1.25, 1.25)}}),
             (16, {**hit, "punch": {"opacity": 255, "scale": (1.0, 1.0)}})]
    if ride == "ANIMCharaPropeller":
        poses = _merge(poses, _spin(16))
    return 16, poses


def defense_poses(ride):
    brace = {"armFront": {"rotation": -80}, "armBack": {"rotation": -62}, "cat": {"x": -6},
             "body": {"rotation": -4}}
    if ride == "ANIMCharaRobo":
        brace = {"roboArm": {"rotation": -70}, "chara": {"x": -6}}
    poses = [(0, {"barrier": {"opacity": 0, "scale": (0.3, 0.3)}}),
             (8, {**brace, "barrier": {"opacity": 235, "scale": (1.1, 1.1)}}),
             (14, {**brace, "barrier": {"opacity": 215}})]
    if ride == "ANIMCharaPropeller":
        poses = _merge(poses, _spin(14))
    return 14, poses


def damage_poses(ride):
    hit = {"chara": {"x": -22, "rotation": -24}, "head": {"rotation": -16}, "armFront": {"rotation": -140},
           "armBack": {"rotation": -120}, "dizzy": {"opacity": 255}}
    poses = []
    for f, opacity in ((0, 255), (4, 110), (8, 255), (12, 110), (16, 255), (30, 255)):
        pose = {k: dict(v) for k, v in hit.items()} if f else {"dizzy": {"opacity": 0}}
        pose.setdefault("cat", {})["opacity"] = opacity
        poses.append((f, pose))
    return 30, poses


POSES = {"Run": run_poses, "Jump": jump_poses, "Sliding": sliding_poses, "Attack": attack_poses,
         "Diffense": defense_poses, "Damage": damage_poses}


def animations_for(ride, bone_names):
    loops = load_required()["armatures"]["data/pic/Charactor/{cat}/{ride}.ExportJson"]["loop"]
    result = []
    for name in ANIMATIONS:
        duration, poses = POSES[name](ride)
        frames = [f for f, _ in poses]
        poses = _merge(_effects_off(frames), poses)
        result.append(arm.animation(name, duration, loops[name], _track_set(duration, loops[name], poses, bone_names)))
    return result


def build_armature(dest, cat, ride):
    bones = bones_for(cat, ride)
    names = [b["name"] for b in bones]
    arm.write(dest, ride, SIZE, bones, animations_for(ride, names))


PARTS = ("head", "body", "tail", "arm", "armBack", "leg", "legBack")


def register(registry):
    data = load_required()
    for cat in data["cats"]:
        for part in PARTS:
            registry.add(part_path(cat, part), build_part, cat, part)
        for ride in data["rides"]:
            registry.add(f"{ROOT}{cat}/{ride}.ExportJson", build_armature, cat, ride)
    for name in RIDE_PICTURES:
        registry.add(f"{RIDE_FOLDER}{name}.png", build_ride_picture, name)
    for name in EFFECT_PICTURES:
        registry.add(f"{EFFECT_FOLDER}{name}.png", build_effect, name)
