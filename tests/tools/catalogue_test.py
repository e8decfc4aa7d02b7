"""The content catalogue (catalogue/catalogue.toml): the shipped one is whole and its C++ tables
agree with it; a damaged one is refused with the row and the reason; a missing text is named."""

import copy
import os
import sys
import tempfile
import tomllib
import unittest

sys.path.insert(0, os.environ.get("PAWSPRINT_ASSET_TOOLS",
                                  os.path.join(os.path.dirname(__file__), "..", "..", "tools", "assets")))

from pawsprint_assets import catalogue  # noqa: E402

with open(catalogue.PATH, "rb") as source:
    SHIPPED = tomllib.load(source)


def changed(change):
    data = copy.deepcopy(SHIPPED)
    change(data)
    return data


class ShippedCatalogue(unittest.TestCase):
    def test_is_whole_in_every_language(self):
        data = catalogue.load()
        self.assertEqual(catalogue.missing_texts(data), [])

    def test_header_holds_every_row(self):
        header = catalogue.cpp_header(catalogue.load())
        self.assertIn(f"kTrophyCount = {len(SHIPPED['trophy'])};", header)
        for row in SHIPPED["trophy"]:
            self.assertIn(f'"DF_Trophy_Flag_{row["key"]}"', header)
        for row in SHIPPED["shop"]:
            self.assertIn(f'{{{row["index"]}, "{row["kind"]}", {row["number"]}, "{row["button"]}", '
                          f'{row["price"]}, ', header)
        speeds = ", ".join(str(row["jump_speed"]) for row in SHIPPED["difficulty"])
        self.assertIn(speeds + "};", header)

    def test_a_price_is_one_edit(self):
        data = changed(lambda d: d["shop"][1].update(price=333))
        self.assertIn('"btnAqua", 333, ', catalogue.cpp_header(catalogue.check(data)))


class DamagedCatalogue(unittest.TestCase):
    CASES = [
        ("a second key", lambda d: d["trophy"][1].update(key=d["trophy"][0]["key"]), "used twice"),
        ("an unknown condition", lambda d: d["trophy"][0].update(condition="TotalNaps"),
         "condition must be one of"),
        ("a negative price", lambda d: d["shop"][0].update(price=-1), "price must be"),
        ("a price in words", lambda d: d["shop"][0].update(price="free"), "price must be"),
        ("a trophy after the every-other one", lambda d: d["trophy"].append(dict(d["trophy"][0], key="Late")),
         "must be the last row"),
        ("a range ending after its trophy", lambda d: d["trophy"][44].update(threshold=46),
         "must come before it"),
        ("a fourth difficulty", lambda d: d["difficulty"].append({"key": "mad", "jump_speed": 2500}),
         "3 difficulties"),
        ("no jump", lambda d: d["difficulty"][1].update(jump_speed=0), "jump_speed"),
        ("three powers", lambda d: d["cat"][0].update(powers=[0, 0, 0]), "four whole numbers"),
        ("a language twice", lambda d: d.update(languages=["ja", "ja"]), "distinct"),
        ("a fallback outside the list", lambda d: d.update(fallback_language="fr"), "fallback_language"),
        ("an unknown shop kind", lambda d: d["shop"][0].update(kind="Hat"), "kind must be"),
    ]

    def test_is_refused_with_the_row_and_the_reason(self):
        for name, change, reason in self.CASES:
            with self.subTest(name):
                with self.assertRaisesRegex(catalogue.CatalogueError, reason):
                    catalogue.check(changed(change))

    def test_bad_syntax_names_the_file(self):
        with tempfile.NamedTemporaryFile("w", suffix=".toml", delete=False) as file:
            file.write("languages = [\"ja\"\n")
        try:
            with self.assertRaisesRegex(catalogue.CatalogueError, os.path.basename(file.name)):
                catalogue.load(file.name)
        finally:
            os.unlink(file.name)


class MissingTexts(unittest.TestCase):
    def test_a_new_language_names_every_text_it_lacks(self):
        data = changed(lambda d: d["languages"].append("fr"))
        data["trophy"][0]["name"]["fr"] = "Premiers pas"
        missing = catalogue.missing_texts(catalogue.check(data))
        self.assertIn("fr: trophy Play01 text", missing)
        self.assertIn("fr: trophy TrophyAll name", missing)
        self.assertNotIn("fr: trophy Play01 name", missing)
        self.assertEqual(len(missing), 2 * len(SHIPPED["trophy"]) - 1)

    def test_a_lost_text_is_named_and_falls_back_to_the_first_language(self):
        data = changed(lambda d: d["trophy"][3]["text"].pop("en"))
        self.assertEqual(catalogue.missing_texts(catalogue.check(data)), ["en: trophy Play04 text"])
        self.assertEqual(catalogue.text(data["trophy"][3]["text"], "en", data),
                         SHIPPED["trophy"][3]["text"]["ja"])


if __name__ == "__main__":
    unittest.main()
