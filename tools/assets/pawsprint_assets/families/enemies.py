"""The enemies: round bandit cats in a dark coat and a red mask, standing on two stubby feet,
nothing like the player's cats. ANIMCharaEnemy stands on the course (facing left, also as a
tower of four); ANIMCharaEnemyFirst is the trio that races across the screen at a run's start
(facing right)."""

from .. import armature as arm
from .. import palette as pal
from .. import svg
from ..raster import render_png

FOLDER = "data/pic/Charactor/enemy/"
COAT = "#4b3f72"
BELLY = "#7b6fa6"
MASK = pal.RED
PARTS = {"body": (136, 184), "leg": (48, 40), "arm": (44, 58), "tail": (64, 96), "whole": (150, 210)}


def _body(doc, ox=0, oy=0):
    w, h = PARTS["body"]
    g = []
    g.append(svg.polygon([(22, 48), (18, 4), (58, 28)], COAT, width=6))
    g.append(svg.polygon([(78, 28), (118, 4), (114, 48)], COAT, width=6))
    g.append(svg.ellipse(w / 2, h - 78, 62, 74, COAT, width=6))
    g.append(svg.ellipse(w / 2 - 14, h - 56, 34, 40, BELLY, stroke=None))
    # The mask across the eyes, knotted at the back (right: the enemy looks left).
    g.append(svg.path(f"M 8 {h - 124} Q {w / 2} {h - 140} {w - 8} {h - 124} L {w - 8} {h - 96} "
                      f"Q {w / 2} {h - 110} 8 {h - 96} Z", MASK, width=5))
    g.append(svg.polygon([(w - 12, h - 118), (w + 0, h - 134), (w - 2, h - 104)], MASK, width=4))
    for ex in (34, 70):
        g.append(svg.path(f"M {ex - 14} {h - 120} L {ex + 12} {h - 112} L {ex + 10} {h - 102} L {ex - 12} {h - 104} Z",
                          pal.WHITE, width=3))
        g.append(svg.circle(ex - 4, h - 108, 4.5, pal.OUTLINE, stroke=None))
    g.append(svg.path(f"M 28 {h - 76} Q 40 {h - 68} 52 {h - 76}", "none", width=4))
    g.append(svg.polygon([(34, h - 74), (38, h - 64), (42, h - 73)], pal.WHITE, width=2))
    # A collar of studs.
    g.append(svg.path(f"M 18 {h - 88} Q {w / 2} {h - 70} {w - 18} {h - 88}", "none", stroke=pal.YELLOW, width=8))
    doc.add(svg.group(g, transform=f"translate({ox} {oy})"))


def _leg(doc, ox=0, oy=0):
    doc.add(svg.group([svg.rect(14, 2, 20, 22, COAT, rx=8, width=5),
                       svg.ellipse(20, 28, 19, 10, "#2e2748", width=5)], transform=f"translate({ox} {oy})"))


def _arm(doc, ox=0, oy=0):
    doc.add(svg.group([svg.rect(14, 2, 18, 30, COAT, rx=8, width=5),
                       svg.circle(22, 40, 14, pal.WHITE, width=5)], transform=f"translate({ox} {oy})"))


def _tail(doc, ox=0, oy=0):
    d = "M 10 86 L 40 62 L 20 44 L 50 20 L 36 8"
    doc.add(svg.group([svg.path(d, "none", stroke=pal.OUTLINE, width=22),
                       svg.path(d, "none", stroke=COAT, width=10)], transform=f"translate({ox} {oy})"))


def enemy_svg(part, facing_right):
    w, h = PARTS[part]
    doc = svg.Svg(w, h)
    if part == "body":
        _body(doc)
    elif part == "leg":
        _leg(doc)
    elif part == "arm":
        _arm(doc)
    elif part == "tail":
        _tail(doc)
    else:
        _tail(doc, 86, 70)
        _leg(doc, 34, 170)
        _leg(doc, 64, 170)
        _body(doc, 6, 0)
        _arm(doc, 10, 100)
    if facing_right:
        inner = "".join(doc.parts)
        doc.parts = [f'<g transform="translate({w} 0) scale(-1 1)">{inner}</g>']
    return doc


def build_part(dest, part, facing_right):
    render_png(enemy_svg(part, facing_right), dest)


def part_path(part, facing_right):
    return f"{FOLDER}{'right/' if facing_right else ''}{part}.png"


def _figure(root, x, right):
    """Bones of one standing enemy under `root`; x mirrors for the right-facing trio."""
    s = -1 if right else 1
    p = lambda part: part_path(part, right)  # noqa: E731
    return [
        arm.bone("tail", p("tail"), root, 44 * s, 64, anchor=(0.2 if not right else 0.8, 0.1), z=1),
        arm.bone("legBack", p("leg"), root, 14 * s, 30, anchor=(0.45, 0.9), z=2),
        arm.bone("body", p("body"), root, 0, 14, anchor=(0.5, 0.0), z=3),
        arm.bone("legFront", p("leg"), root, -14 * s, 30, anchor=(0.45, 0.9), z=4),
        arm.bone("arm", p("arm"), root, -40 * s, 84, anchor=(0.5, 0.9), z=5),
    ]


def _keys(poses):
    names = sorted({b for _, pose in poses for b in pose})
    return {b: [arm.key(f, **pose.get(b, {})) for f, pose in poses] for b in names}


TOWER = ("tower1", "tower2", "tower3")


def build_enemy(dest):
    bones = [arm.bone("enemy", None, "", 60, 10)] + _figure("enemy", 0, False)
    bones.append(arm.bone("tower", None, "", 60, 10))
    for i, name in enumerate(TOWER):
        bones.append(arm.bone(name, part_path("whole", False), "tower", 0, 180 + 175 * i,
                              anchor=(0.5, 0.0), z=10 + i))
    hidden = {name: {"opacity": 0} for name in TOWER}

    def idle(with_tower):
        poses = []
        for f, t in ((0, 0), (20, 1), (40, 0)):
            pose = {"body": {"scale": (1 + 0.05 * t, 1 - 0.04 * t)}, "arm": {"rotation": -30 + 60 * t},
                    "tail": {"rotation": -12 + 24 * t}, "legFront": {"rotation": 4 * t}}
            if with_tower:
                for i, name in enumerate(TOWER):
                    pose[name] = {"x": (4 + 2 * i) * (1 if (i + t) % 2 else -1)}
            else:
                pose.update(hidden)
            poses.append((f, pose))
        return poses

    def knocked(with_tower):
        poses = []
        for f, t in ((0, 0.0), (12, 0.45), (36, 1.0)):
            pose = {"enemy": {"x": 170 * t, "y": 240 * t - 120 * t * t, "rotation": 200 * t,
                              "opacity": int(255 * (1 - t))}, "arm": {"rotation": -120 * min(1, t * 3)}}
            if with_tower:
                for i, name in enumerate(TOWER):
                    pose[name] = {"x": (120 + 90 * i) * t, "y": (60 + 40 * i) * t, "rotation": (70 + 40 * i) * t,
                                  "opacity": int(255 * (1 - t))}
            else:
                pose.update(hidden)
            poses.append((f, pose))
        return poses

    animations = [arm.animation("EnemyNormal", 40, True, _keys(idle(False))),
                  arm.animation("EnemyNormalLong", 40, True, _keys(idle(True))),
                  arm.animation("EnemyDamage", 36, False, _keys(knocked(False))),
                  arm.animation("EnemyDamageLong", 36, False, _keys(knocked(True)))]
    arm.write(dest, "ANIMCharaEnemy", (230, 230), bones, animations)


def build_enemy_first(dest):
    bones = [arm.bone("enemy", None, "", 100, 10)] + _figure("enemy", 0, True)

    def run(period, bounce, swing, arm_swing):
        poses = []
        half = period // 2
        for f, phase, lift in ((0, -1, 0), (half // 2, 0, 1), (half, 1, 0), (half + half // 2, 0, 1), (period, -1, 0)):
            poses.append((f, {"enemy": {"y": bounce * lift}, "legFront": {"rotation": -swing * phase},
                              "legBack": {"rotation": swing * phase}, "arm": {"rotation": arm_swing * phase},
                              "tail": {"rotation": 10 * phase}, "body": {"rotation": 5}}))
        return poses

    animations = [arm.animation("Run", 16, True, _keys(run(16, 10, 40, 50))),
                  arm.animation("Run2", 24, True, _keys(run(24, 26, 30, 80))),
                  arm.animation("Run3", 12, True, _keys(run(12, 6, 50, 140)))]
    arm.write(dest, "ANIMCharaEnemyFirst", (230, 230), bones, animations)


def register(registry):
    for right in (False, True):
        for part in PARTS:
            if right and part == "whole":
                continue
            registry.add(part_path(part, right), build_part, part, right)
    registry.add("data/pic/ANIMCharaEnemy.ExportJson", build_enemy)
    registry.add("data/pic/ANIMCharaEnemyFirst.ExportJson", build_enemy_first)
