"""Checks the generated data/ tree: every file the game loads exists and holds what the game looks
up (widgets, animations, particle keys), pictures fit their hit boxes, English twins exist, and
the generator writes the same bytes twice.

Environment: PAWSPRINT_BUILD_DIR (the folder holding data/), PAWSPRINT_ASSET_TOOLS (tools/assets).
"""

import json
import os
import sys
import tempfile
import unittest
import wave
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.environ.get("PAWSPRINT_ASSET_TOOLS", os.path.join(HERE, "..", "..", "tools", "assets"))
BUILD = os.environ.get("PAWSPRINT_BUILD_DIR", os.path.join(HERE, "..", "..", "build", "h-assets"))
sys.path.insert(0, TOOLS)

from pawsprint_assets import loudness, raster, required  # noqa: E402
from pawsprint_assets.families import music  # noqa: E402

DATA = required.load()
WIDGET_TYPES = {"panel", "button", "image", "digitLabel", "slider", "checkbox", "scrollView"}
PREFIX_TYPES = {"btn": "button", "img": "image", "dlab": "digitLabel", "layer": "panel",
                "sli": "slider", "cbox": "checkbox"}
PICTURE_KEYS = {"image": ["picture"], "button": ["normal", "pressed", "disabled"],
                "digitLabel": ["atlas"], "slider": ["bar", "progress", "ball"],
                "checkbox": ["background", "mark"]}


def full(path):
    return os.path.join(BUILD, path)


def read_bytes(path):
    with open(full(path), "rb") as source:
        return source.read()


def picture_size(path):
    size = raster.picture_size(full(path))
    if size is None:
        raise AssertionError(f"{path}: neither PNG nor JPEG")
    return size


def load_layout(name):
    with open(full(f"data/pic/{name}.json"), encoding="utf-8") as source:
        return json.load(source)


def walk(widget, parents=()):
    """(widget, ancestors) in depth-first pre-order, as the game's name search meets them."""
    yield widget, parents
    for child in widget.get("children", []):
        yield from walk(child, parents + (widget,))


def layout_files():
    for name, entry in DATA["layouts"].items():
        yield name, name
        if entry["twin"]:
            yield name, f"{name}_en"


class LayoutTest(unittest.TestCase):
    def test_every_layout_and_twin_exists_with_its_widgets(self):
        for name, file_name in layout_files():
            with self.subTest(layout=file_name):
                document = load_layout(file_name)
                self.assertEqual(document.get("format"), "pawsprint-layout")
                self.assertEqual(document.get("version"), 1)
                names = [w.get("name") for w, _ in walk(document["root"])]
                for widget in required.layout_widgets(name, DATA):
                    self.assertIn(widget, names, f"{file_name} lacks {widget}")

    def test_widgets_are_well_formed_and_their_pictures_exist(self):
        for _, file_name in layout_files():
            for widget, _ in walk(load_layout(file_name)["root"]):
                with self.subTest(layout=file_name, widget=widget.get("name")):
                    self.assertIn(widget["type"], WIDGET_TYPES)
                    for key in PICTURE_KEYS.get(widget["type"], []):
                        if key in widget or key in ("picture", "normal", "atlas", "bar", "background"):
                            self.assertTrue(os.path.isfile(full(widget[key])), widget.get(key))
                    if widget["type"] == "digitLabel" and widget.get("firstChar", "0") == "0":
                        width, height = picture_size(widget["atlas"])
                        self.assertEqual((width, height), (widget["charWidth"] * 10, widget["charHeight"]))
                        self.assertTrue(widget.get("text", "").isdigit())
                    elif widget["type"] == "digitLabel":
                        # A text atlas (printable ASCII from the space): whole cells, and a
                        # sample text of characters it holds.
                        width, height = picture_size(widget["atlas"])
                        self.assertEqual((width % widget["charWidth"], height), (0, widget["charHeight"]))
                        first = ord(widget["firstChar"])
                        cells = width // widget["charWidth"]
                        self.assertTrue(all(first <= ord(c) < first + cells for c in widget.get("text", "")))

    def test_named_widgets_have_the_type_their_prefix_promises(self):
        for name, file_name in layout_files():
            wanted = set(required.layout_widgets(name, DATA))
            for widget, _ in walk(load_layout(file_name)["root"]):
                if widget.get("name") not in wanted:
                    continue
                for prefix, kind in PREFIX_TYPES.items():
                    if widget["name"].startswith(prefix):
                        with self.subTest(layout=file_name, widget=widget["name"]):
                            self.assertEqual(widget["type"], kind)
                        break

    def test_popups_fold_a_direct_child_panel(self):
        for name, file_name in layout_files():
            if DATA["layouts"][name].get("popup"):
                with self.subTest(layout=file_name):
                    children = [c.get("name") for c in load_layout(file_name)["root"].get("children", [])]
                    self.assertIn("layerPopupBg", children)

    def test_blocking_layouts_take_touches_at_their_root(self):
        for name, file_name in layout_files():
            if DATA["layouts"][name].get("touchRoot"):
                with self.subTest(layout=file_name):
                    root = load_layout(file_name)["root"]
                    self.assertEqual(root["type"], "panel")
                    self.assertTrue(root.get("touchEnabled"))
                    x, y = root.get("position", (0, 0))
                    w, h = root["size"]
                    self.assertTrue(x <= 0 and y <= 0 and x + w >= 2048 and y + h >= 1536,
                                    "the blocker must cover the design area")

    def test_fixed_tags(self):
        for name, file_name in layout_files():
            for widget_name, tag in DATA["layouts"][name].get("tags", {}).items():
                with self.subTest(layout=file_name, widget=widget_name):
                    found = [w for w, _ in walk(load_layout(file_name)["root"]) if w.get("name") == widget_name]
                    self.assertEqual(found[0].get("tag"), tag)

    def test_direct_children(self):
        for name, file_name in layout_files():
            for parent, children in DATA["layouts"][name].get("directChildren", {}).items():
                with self.subTest(layout=file_name, parent=parent):
                    found = [w for w, _ in walk(load_layout(file_name)["root"]) if w.get("name") == parent]
                    self.assertTrue(found)
                    names = [c.get("name") for c in found[0].get("children", [])]
                    for child in children:
                        self.assertIn(child, names)

    def test_trophy_list_rows_and_statistics(self):
        entry = DATA["layouts"]["UITrophy"]["rows"]
        root = load_layout("UITrophy")["root"]
        order = list(walk(root))
        rows = {}
        first_fish = None
        for widget, parents in order:
            if widget.get("name", "").startswith("layerTrophy_"):
                rows[widget["name"]] = (widget, parents)
            if widget.get("name") == "dlabFish" and first_fish is None:
                first_fish = parents
        self.assertEqual(len(rows), DATA["trophyCount"])
        # The search for the statistics' dlabFish must not land in a row.
        self.assertFalse(any(p.get("name", "").startswith("layerTrophy_") for p in first_fish))
        for row_name in required.expand(entry["name"], DATA):
            widget, parents = rows[row_name]
            with self.subTest(row=row_name):
                names = [c.get("name") for c in widget.get("children", [])]
                for child in entry["directChildren"]:
                    self.assertIn(child, names)
                scroll = [i for i, p in enumerate(parents) if p["type"] == "scrollView"]
                self.assertTrue(scroll, "rows belong to a scroll view")
                inner_height = parents[scroll[-1]]["innerSize"][1]
                # Panels between the scroll view and the row may shift the rows within it.
                offset = sum(p.get("position", [0, 0])[1] for p in parents[scroll[-1] + 1:])
                scale = widget.get("scale", [1, 1])[1]
                self.assertGreaterEqual(inner_height, offset + entry["lastRowY"] + widget["size"][1] * scale)


class LayoutCheckTest(unittest.TestCase):
    def test_no_layout_collides_or_leaves_the_band(self):
        from pawsprint_assets import layout_check
        breaches = layout_check.check_all(BUILD)
        self.assertEqual([f"{b.layout}: {b.kind}: {b.path} / {b.other}" for b in breaches], [])

    def test_the_check_finds_overlaps_and_pictures_out_of_the_band(self):
        from pawsprint_assets import layout_check

        def label(name, x, y, text="12", widest=None):
            found = {"type": "digitLabel", "name": name, "position": [x, y], "atlas": "none.png",
                     "charWidth": 50, "charHeight": 60, "text": text}
            if widest:
                found["widestText"] = widest
            return found

        board = {"type": "panel", "name": "board", "position": [1000, 400], "size": [400, 300],
                 "background": {"color": [255, 255, 255], "opacity": 255},
                 "children": [label("onBoard", 20, 20)]}
        root = {"type": "panel", "name": "root", "size": [2048, 1536], "children": [
            label("first", 100, 300), label("second", 160, 330),    # partly over each other
            label("alone", 600, 300), board,                       # apart; inside its board
            label("low", 100, 150),                                 # under the band's lower edge
            label("edge", 1380, 600),                               # astride the board's edge
            label("offPage", 100, -900),                            # a page that slides in later
            # "0" in the layout, nine digits at most: the widest reaches its neighbour.
            label("count", 100, 800, text="0", widest="999999999"), label("next", 500, 800),
            label("short", 100, 1000, text="0", widest="99"), label("far", 500, 1000),
        ]}
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "data/pic"))
            with open(os.path.join(folder, "data/pic/Fixture.json"), "w", encoding="utf-8") as out:
                json.dump({"format": "pawsprint-layout", "version": 1, "root": root}, out)
            found = {(b.kind, b.path.split("/")[-1], (b.other or "").split("/")[-1])
                     for b in layout_check.check(folder, "Fixture")}
        self.assertEqual(found, {("overlap", "first", "second"), ("outside the band", "low", ""),
                                 ("overlap", "board", "edge"), ("overlap", "count", "next")})


class ArmatureTest(unittest.TestCase):
    def armature_files(self):
        for pattern, entry in DATA["armatures"].items():
            for path, name in required.expand_pairs(pattern, entry["armature"], DATA):
                yield path, name, entry["loop"]

    def test_armatures_hold_their_animations_with_the_loop_flags(self):
        files = list(self.armature_files())
        self.assertEqual(len(files), len(DATA["cats"]) * len(DATA["rides"]) + 2)
        for path, name, loops in files:
            with self.subTest(file=path):
                with open(full(path), encoding="utf-8") as source:
                    document = json.load(source)
                self.assertEqual(document["format"], "pawsprint-armature")
                self.assertEqual(document["armature"]["name"], name)
                animations = {a["name"]: a for a in document["armature"]["animations"]}
                for animation, loop in loops.items():
                    self.assertIn(animation, sorted(animations))
                    self.assertIs(animations[animation]["loop"], loop, animation)

    def test_bones_and_key_frames_are_consistent(self):
        for path, _, _ in self.armature_files():
            with self.subTest(file=path):
                with open(full(path), encoding="utf-8") as source:
                    armature = json.load(source)["armature"]
                seen = set()
                for bone in armature["bones"]:
                    if bone.get("parent"):
                        self.assertIn(bone["parent"], seen, "a parent comes before its bones")
                    if bone.get("picture"):
                        self.assertTrue(os.path.isfile(full(bone["picture"])), bone["picture"])
                    seen.add(bone["name"])
                for animation in armature["animations"]:
                    self.assertGreater(animation["duration"], 0)
                    for bone_name, keys in animation["tracks"].items():
                        self.assertIn(bone_name, seen)
                        frames = [k["frame"] for k in keys]
                        self.assertEqual(frames, sorted(frames))
                        self.assertLessEqual(frames[-1], animation["duration"])

    def test_the_nine_cats_differ(self):
        # Same ride, different cat: the pictures must differ, or the cats look alike.
        heads = {read_bytes(f"data/pic/Charactor/{cat}/parts/head.png") for cat in DATA["cats"]}
        self.assertEqual(len(heads), len(DATA["cats"]))


class ParticleTest(unittest.TestCase):
    def test_particles_have_their_required_keys_and_texture(self):
        for name in DATA["particles"]:
            path = f"data/pic/Particle/{name}/particle_texture.plist"
            with self.subTest(particle=name):
                root = ElementTree.parse(full(path)).getroot()
                self.assertEqual(root.tag, "plist")
                items = list(root.find("dict"))
                keys = {items[i].text: items[i + 1] for i in range(0, len(items), 2)}
                for key in ("texture", "maxParticles", "lifetime"):
                    self.assertIn(key, keys)
                self.assertTrue(os.path.isfile(full(keys["texture"].text)))
                self.assertGreater(int(keys["maxParticles"].text), 0)
                self.assertGreater(float(keys["lifetime"].text), 0)
                for element in keys.values():
                    if element.tag in ("real", "integer"):
                        float(element.text)


class SoundTest(unittest.TestCase):
    def test_every_sound_is_a_playable_wav(self):
        for path in required.sound_paths(DATA):
            with self.subTest(sound=path):
                with wave.open(full(path), "rb") as sound:
                    self.assertEqual(sound.getsampwidth(), 2)
                    seconds = sound.getnframes() / sound.getframerate()
                    self.assertGreater(seconds, 0.02)
                    self.assertLess(seconds, 5)

    def test_the_three_packs_differ(self):
        for name in DATA["packSounds"]:
            with self.subTest(sound=name):
                packs = {read_bytes(f"data/sound/Game/{name}{p}.wav") for p in ("01", "02", "03")}
                self.assertEqual(len(packs), 3)

    def test_music_is_mp3_of_the_right_length(self):
        bitrates = {i: b for i, b in enumerate([0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320])}
        for name, entry in DATA["music"].items():
            with self.subTest(track=name):
                data = read_bytes(f"data/bgm/{name}.mp3")
                i = 0
                if data[:3] == b"ID3":
                    i = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
                self.assertEqual(data[i], 0xFF)
                self.assertEqual(data[i + 1] & 0xE0, 0xE0, "an MPEG frame starts the audio")
                bitrate = bitrates[data[i + 2] >> 4] * 1000
                # MPEG-2 layer III tables differ; at 22.05 kHz lame writes MPEG-2 frames.
                if (data[i + 1] >> 3) & 0x3 == 2:
                    bitrate = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160][data[i + 2] >> 4] * 1000
                seconds = (len(data) - i) * 8 / bitrate
                self.assertGreaterEqual(seconds, entry["minSeconds"])
                if "maxSeconds" in entry:
                    self.assertLessEqual(seconds, entry["maxSeconds"])


class SoundLevelTest(unittest.TestCase):
    """Every effect and every track at its kind's loudness, none clipping, loops without a break;
    prints the loudness table."""

    @classmethod
    def setUpClass(cls):
        cls.rows = [(path[5:], "effect", loudness.measure(full(path)), False)
                    for path in required.sound_paths(DATA)]
        cls.rows += [(f"bgm/{name}.mp3", "music", loudness.measure(full(f"data/bgm/{name}.mp3")),
                      name in music.TRACKS) for name in DATA["music"]]
        print("\n" + loudness.table(cls.rows), file=sys.stderr)

    def test_each_kind_sits_at_its_loudness_target(self):
        self.assertLess(loudness.TARGETS["effect"], loudness.TARGETS["music"] - 2,
                        "effects sit a few dB under the music")
        for name, kind, figures, _ in self.rows:
            with self.subTest(file=name):
                self.assertAlmostEqual(figures["loudness"], loudness.TARGETS[kind],
                                       delta=loudness.TOLERANCE_DB)

    def test_no_file_clips(self):
        for name, _, figures, _ in self.rows:
            with self.subTest(file=name):
                self.assertLessEqual(figures["peak"], -0.5)

    def test_music_loops_are_whole_bars_without_a_gap(self):
        loops = [(name, figures) for name, _, figures, loops in self.rows if loops]
        self.assertEqual(len(loops), len(music.TRACKS))
        for name, figures in loops:
            with self.subTest(file=name):
                gap = figures["start_gap_ms"] + figures["end_gap_ms"]
                self.assertLessEqual(gap, loudness.MAX_LOOP_GAP_MS)
                self.assertLessEqual(figures["seam_dip_db"], loudness.MAX_SEAM_DIP_DB,
                                     "the loop thins out to a quiet seam before it starts again")
                bars = figures["seconds"] / music.bar_seconds(music.TRACKS[name[4:-4]])
                self.assertAlmostEqual(bars, round(bars), delta=0.005, msg="a loop ends on a bar line")


class LoudnessMeterTest(unittest.TestCase):
    """The meter itself, on signals whose figures are known."""

    def test_figures_of_known_signals(self):
        import math
        rate = 22050
        second = [math.sin(2 * math.pi * 1000 * i / rate) for i in range(rate)]
        half = [0.5 * v for v in second]
        silence = [0.0] * (rate // 2)
        # A full-scale 1 kHz sine reads about -3 LUFS; half the amplitude 6 dB less.
        self.assertAlmostEqual(loudness.integrated_loudness(second), -3.0, delta=0.4)
        self.assertAlmostEqual(loudness.integrated_loudness(second) - loudness.integrated_loudness(half),
                               6.02, delta=0.05)
        # The gate keeps silence from lowering the reading of a sound that stops.
        self.assertAlmostEqual(loudness.integrated_loudness(half + silence),
                               loudness.integrated_loudness(half), delta=0.2)
        self.assertAlmostEqual(loudness.peak_db(half), -6.02, delta=0.05)
        start, end = loudness.silent_ends_ms(silence[:2205] + half + silence[:4410])
        self.assertAlmostEqual(start, 100, delta=10)
        self.assertAlmostEqual(end, 200, delta=10)

    def test_levelling_meets_the_target_without_clipping(self):
        import math
        # A loud click on a quiet tone: lifting the tone to the target would clip the click.
        clicked = [0.9] * 20 + [0.02 * math.sin(2 * math.pi * 440 * i / 22050) for i in range(22050)]
        for kind in loudness.TARGETS:
            with self.subTest(kind=kind):
                levelled = loudness.level(clicked, kind)
                self.assertAlmostEqual(loudness.integrated_loudness(levelled), loudness.TARGETS[kind],
                                       delta=loudness.TOLERANCE_DB)
                self.assertLessEqual(loudness.peak_db(levelled), loudness.CEILING_DB)


class PictureTest(unittest.TestCase):
    def test_named_pictures_exist_with_fitting_sizes(self):
        for path, entry in DATA["pictures"].items():
            with self.subTest(picture=path):
                width, height = picture_size(path)
                if "size" in entry:
                    self.assertEqual([width, height], entry["size"])
                if "minSize" in entry:
                    self.assertGreaterEqual(width, entry["minSize"][0])
                    self.assertGreaterEqual(height, entry["minSize"][1])
                if "maxSize" in entry:
                    self.assertLessEqual(width, entry["maxSize"][0])
                    self.assertLessEqual(height, entry["maxSize"][1])
                for x, y, w, h in entry.get("boxes", []):
                    self.assertTrue(0 <= x and x + w <= width and 0 <= y and y + h <= height,
                                    f"hit box {(x, y, w, h)} leaves the {width} x {height} picture")
                if "covers" in entry:
                    cover = entry["covers"]
                    self.assertLessEqual(cover["centreX"] - width / 2, cover["fromX"])
                    self.assertGreaterEqual(cover["centreX"] + width / 2, cover["toX"])
                    self.assertGreaterEqual(height, cover["height"])

    def test_background_pairs_are_2047_units_wide_after_scaling(self):
        backgrounds = DATA["backgrounds"]
        for scale_key, scale in (("scale1", 1), ("scale2", 2)):
            for name in backgrounds[scale_key]:
                extension = "jpg" if name in backgrounds["jpeg"] else "png"
                sizes = set()
                for half in ("01", "02"):
                    path = f"data/pic/picUIGame/{name}{half}.{extension}"
                    with self.subTest(picture=path):
                        width, height = picture_size(path)
                        self.assertIn(width * scale, (2047, 2048), "a pair tiles every 2047 units")
                        self.assertEqual(height * scale, 1152)
                        sizes.add((width, height))
                self.assertEqual(len(sizes), 1)

    def test_jpeg_files_are_baseline_and_complete(self):
        for name in DATA["backgrounds"]["jpeg"]:
            for half in ("01", "02"):
                data = read_bytes(f"data/pic/picUIGame/{name}{half}.jpg")
                with self.subTest(picture=name + half):
                    self.assertEqual(data[:2], b"\xff\xd8")
                    self.assertEqual(data[-2:], b"\xff\xd9")
                    self.assertIn(b"\xff\xc0", data[:2000])

    def test_english_twins_exist(self):
        for pattern in DATA["twinImages"]:
            for path in required.expand(pattern, DATA):
                folder, name = os.path.split(path)
                with self.subTest(picture=path):
                    self.assertTrue(os.path.isfile(full(path)))
                    self.assertTrue(os.path.isfile(full(f"{folder}/en/{name}")))
                    self.assertNotEqual(read_bytes(path), read_bytes(f"{folder}/en/{name}"),
                                        "the English twin shows English text")

    def test_trophy_pictures(self):
        for number in required.expand("{nn}", DATA):
            for folder in ("data/pic/picUITrophy/", "data/pic/picUITrophy/en/"):
                for name in (f"expTrophyMini{number}.png", f"expTrophy{number}.png"):
                    with self.subTest(picture=folder + name):
                        self.assertTrue(os.path.isfile(full(folder + name)))


class TypeTest(unittest.TestCase):
    """The rules the generator sets type by."""

    def test_the_japanese_face_is_proportional_in_latin_and_digits(self):
        from pawsprint_assets import fonts
        for narrow, wide in (("i", "W"), ("1", "W"), ("l", "m")):
            with self.subTest(pair=narrow + wide):
                self.assertLess(fonts.text_width(narrow * 10, 50, "ja"), 0.8 * fonts.text_width(wide * 10, 50, "ja"))

    def test_a_character_the_face_lacks_fails(self):
        from pawsprint_assets import svg
        for content, lang in (("さかな", "en"), ("fish \U0001F41F", "ja"), ("fish \U0001F41F", "en")):
            with self.subTest(content=content, lang=lang):
                with self.assertRaisesRegex(ValueError, "lacks"):
                    svg.text(0, 0, content, 40, lang)
        svg.text(0, 0, "OK 100匹 1日目", 40, "ja")  # Latin and digits inside Japanese are the face's own

    def test_type_shrinks_a_little_to_fit_and_no_further(self):
        from pawsprint_assets import fonts, svg
        width = fonts.text_width("NEW RECORD!", 50, "en")
        self.assertEqual(svg.fitted_size("NEW RECORD!", 50, "en", width + 1), 50)
        self.assertEqual(svg.fitted_size("NEW RECORD!", 50, "en", width * 0.9), 45)
        with self.assertRaisesRegex(ValueError, "shrink"):
            svg.fitted_size("NEW RECORD!", 50, "en", width * 0.7)
        with self.assertRaisesRegex(ValueError, "shrink"):
            svg.fitted_size("NEW RECORD!", 50, "en", width * 0.9, min_size=48)


class GeneratorTest(unittest.TestCase):
    def test_the_generator_writes_the_same_bytes_again(self):
        from pawsprint_assets import build
        registry = build.make_registry()
        sample = ["data/pic/picUIGame/GameBgNight02.jpg", "data/pic/Charactor/mike/ANIMCharaBroom.ExportJson",
                  "data/pic/UITrophy.json", "data/sound/Game/SeJump02.wav", "data/pic/picUIGame/field.png",
                  "data/pic/Particle/rain/particle_texture.plist"]
        with tempfile.TemporaryDirectory() as folder:
            for path in sample:
                output = registry.outputs[path]
                with self.subTest(file=path):
                    build._build_one((folder, output))
                    with open(os.path.join(folder, path), "rb") as again:
                        self.assertEqual(again.read(), read_bytes(path))

    def test_every_registered_file_was_generated(self):
        from pawsprint_assets import build
        missing = [p for p in build.make_registry().paths() if not os.path.isfile(full(p))]
        self.assertEqual(missing, [])


if __name__ == "__main__":
    unittest.main()
