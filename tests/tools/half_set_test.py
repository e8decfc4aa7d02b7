"""The half-resolution picture set (tools/assets/pawsprint_assets/half_set.py) and how the web
build splits pictures by language (web/package_data.py), on a few small pictures.

Environment: PAWSPRINT_ASSET_TOOLS (tools/assets), PAWSPRINT_WEB_TOOLS (web/).
"""

import os
import shutil
import sys
import tempfile
import unittest

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.environ.get("PAWSPRINT_ASSET_TOOLS", os.path.join(HERE, "..", "..", "tools", "assets"))
WEB = os.environ.get("PAWSPRINT_WEB_TOOLS", os.path.join(HERE, "..", "..", "web"))
sys.path.insert(0, TOOLS)
sys.path.insert(0, WEB)

from pawsprint_assets import half_set  # noqa: E402
import package_data  # noqa: E402

RED = (230, 20, 20, 255)


def save(path, size, mode="RGBA", colour=RED, clear_columns=0):
    """A picture of one colour, its first `clear_columns` columns transparent black."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    picture = Image.new(mode, size, colour[:len(mode)])
    for x in range(clear_columns):
        for y in range(size[1]):
            picture.putpixel((x, y), (0, 0, 0, 0))
    picture.save(path, "JPEG" if path.endswith(".jpg") else "PNG")


@unittest.skipUnless(shutil.which("pngquant"), "pngquant is missing (scripts/setup-deps --web)")
class HalfSetTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="pawsprint-half-")
        self.data = os.path.join(self.folder, "data")
        self.out = os.path.join(self.folder, "half")
        save(os.path.join(self.data, "pic", "edge.png"), (9, 5), clear_columns=4)
        save(os.path.join(self.data, "pic", "en", "title.png"), (4, 4))
        save(os.path.join(self.data, "pic", "sky.jpg"), (7, 3), mode="RGB")
        os.makedirs(os.path.join(self.data, "pic"), exist_ok=True)
        with open(os.path.join(self.data, "pic", "UIMain.json"), "w", encoding="utf-8") as layout:
            layout.write("{}")

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_halves_every_picture_rounding_up_and_tables_the_full_sizes(self):
        self.assertEqual(half_set.write(self.data, self.out, jobs=1), (3, 0))
        cases = [("pic/edge.png", (5, 3), "PNG"), ("pic/en/title.png", (2, 2), "PNG"),
                 ("pic/sky.jpg", (4, 2), "JPEG")]
        for path, size, kind in cases:
            with self.subTest(path), Image.open(os.path.join(self.out, path)) as picture:
                self.assertEqual((picture.size, picture.format), (size, kind))
        self.assertFalse(os.path.exists(os.path.join(self.out, "pic", "UIMain.json")))
        with open(os.path.join(self.out, half_set.SIZES), encoding="utf-8") as table:
            self.assertEqual(table.read(), "pic/edge.png\t9\t5\npic/en/title.png\t4\t4\n"
                                           "pic/sky.jpg\t7\t3\n")

    def test_transparent_pixels_lend_no_colour_to_the_edge(self):
        half_set.write(self.data, self.out, jobs=1)
        with Image.open(os.path.join(self.out, "pic", "edge.png")) as picture:
            rgba = picture.convert("RGBA")
            # Column 2 of the half holds the full picture's edge (columns 4 and 5): half clear.
            red, green, blue, alpha = rgba.getpixel((2, 1))
        self.assertGreater(alpha, 0)
        self.assertLess(alpha, 255)
        self.assertGreater(red, 200, "the edge darkened towards the transparent black")

    def test_a_second_run_keeps_what_is_current_and_drops_what_went(self):
        half_set.write(self.data, self.out, jobs=1)
        os.remove(os.path.join(self.data, "pic", "sky.jpg"))
        self.assertEqual(half_set.write(self.data, self.out, jobs=1), (0, 2))
        self.assertFalse(os.path.exists(os.path.join(self.out, "pic", "sky.jpg")))


class LanguageSplitTest(unittest.TestCase):
    def test_english_twins_their_japanese_originals_and_the_rest(self):
        pictures = {"pic/picUIFirst/Default.png", "pic/picUIFirst/en/Default.png",
                    "pic/picUIFirst/en/OnlyEnglish.png", "pic/picCommon/Frame.png",
                    "pic/picUIShop/en.png"}
        cases = [("pic/picUIFirst/Default.png", "ja"), ("pic/picUIFirst/en/Default.png", "en"),
                 ("pic/picUIFirst/en/OnlyEnglish.png", "en"), ("pic/picCommon/Frame.png", "common"),
                 ("pic/picUIShop/en.png", "common")]
        for path, language in cases:
            with self.subTest(path):
                self.assertEqual(package_data.language_of(path, pictures), language)

    def test_a_twin_that_a_layout_of_the_other_language_names_is_common(self):
        folder = tempfile.mkdtemp(prefix="pawsprint-layouts-")
        self.addCleanup(shutil.rmtree, folder)
        layouts = {
            # Both languages read this one: its Japanese placeholder goes to English players too.
            "pic/UITrophyGet.json": '{"picture": "data/pic/picUITrophy/expTrophyMini01.png"}',
            # Twins: each language reads its own.
            "pic/UIResult.json": '{"picture": "data/pic/picUIResult/title.png"}',
            "pic/UIResult_en.json": '{"picture": "data/pic/picUIResult/en/title.png"}',
        }
        for path, text in layouts.items():
            os.makedirs(os.path.dirname(os.path.join(folder, path)), exist_ok=True)
            with open(os.path.join(folder, path), "w", encoding="utf-8") as layout:
                layout.write(text)
        pictures = {"pic/picUITrophy/expTrophyMini01.png", "pic/picUITrophy/en/expTrophyMini01.png",
                    "pic/picUIResult/title.png", "pic/picUIResult/en/title.png"}
        described = package_data.described_in_each_language(folder, set(layouts))
        cases = [("pic/picUITrophy/expTrophyMini01.png", "common"),
                 ("pic/picUITrophy/en/expTrophyMini01.png", "en"),
                 ("pic/picUIResult/title.png", "ja"), ("pic/picUIResult/en/title.png", "en")]
        for path, language in cases:
            with self.subTest(path):
                self.assertEqual(package_data.language_of(path, pictures, described), language)


if __name__ == "__main__":
    unittest.main()
