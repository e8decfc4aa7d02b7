"""The game's content catalogue (catalogue/catalogue.toml): read, checked, and written out as the
C++ tables the game is built with. Only the standard library: the web build writes the tables
without the picture tools."""

import os
import re
import tomllib

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "catalogue",
                    "catalogue.toml")

CONDITIONS = ["TotalPlay", "TotalScore", "TotalCatfood", "TotalJump", "TotalSliding", "TotalAttack",
              "TotalDeffense", "BestEasy", "BestNormal", "BestHard", "OwnCats", "OwnRides", "OwnBgms",
              "OwnSounds", "TrophiesEarned", "EveryOtherTrophy", "SecretMode"]
MEDALS = ["bronze", "silver", "gold", "platinum", "single"]
SHOP_KINDS = ["Chara", "Ride", "Bgm", "Sound"]
TROPHY_KEY_PREFIX = "DF_Trophy_Flag_"
SHOP_FOLDER = "data/pic/picUIShop/"
# Fixed by the save format: one best distance per difficulty (DF_Max_Meter_Easy...).
DIFFICULTY_COUNT = 3


class CatalogueError(ValueError):
    """The catalogue cannot be used; the message says which row and why."""


def _require(condition, message):
    if not condition:
        raise CatalogueError(message)


def _integer(row, field, where, lowest=0):
    value = row.get(field)
    _require(isinstance(value, int) and not isinstance(value, bool) and value >= lowest,
             f"{where}: {field} must be a whole number from {lowest}, not {value!r}")
    return value


def _check_trophies(trophies):
    keys = set()
    for id_, row in enumerate(trophies):
        where = f"trophy {id_} ({row.get('key', '?')})"
        key = row.get("key")
        _require(isinstance(key, str) and re.fullmatch(r"[A-Za-z0-9]+", key),
                 f"{where}: key must be letters and digits")
        _require(key not in keys, f"{where}: key {key} is used twice")
        keys.add(key)
        _require(row.get("condition") in CONDITIONS,
                 f"{where}: condition must be one of {', '.join(CONDITIONS)}")
        _integer(row, "threshold", where)
        _integer(row, "fish", where)
        _require(row.get("medal") in MEDALS, f"{where}: medal must be one of {', '.join(MEDALS)}")
        if row["condition"] == "TrophiesEarned":
            first = _integer(row, "first", where)
            _require(first < row["threshold"] <= id_,
                     f"{where}: the trophies it needs ({first} to {row['threshold'] - 1}) must come "
                     "before it, since the award check goes in id order")
        if row["condition"] == "EveryOtherTrophy":
            _require(id_ == len(trophies) - 1,
                     f"{where}: EveryOtherTrophy must be the last row, since the award check goes "
                     "in id order (put new trophies above it)")


def _check_shop(shop):
    indices, buttons = set(), set()
    for row in shop:
        where = f"shop item {row.get('index', '?')} ({row.get('button', '?')})"
        index = _integer(row, "index", where)
        _require(index not in indices, f"{where}: index {index} is used twice")
        indices.add(index)
        _require(row.get("kind") in SHOP_KINDS, f"{where}: kind must be one of {', '.join(SHOP_KINDS)}")
        _integer(row, "number", where)
        _require(row.get("button") not in buttons, f"{where}: button is used twice")
        buttons.add(row.get("button"))
        _integer(row, "price", where)
        _require(isinstance(row.get("explanation"), str), f"{where}: explanation names a picture")


def _check_powers(rows, what):
    for id_, row in enumerate(rows):
        powers = row.get("powers")
        _require(isinstance(powers, list) and len(powers) == 4 and
                 all(isinstance(p, int) and p >= 0 for p in powers),
                 f"{what} {id_} ({row.get('key', '?')}): powers are four whole numbers")


def check(data):
    """Raises CatalogueError for the first row that cannot be used."""
    languages = data.get("languages")
    _require(isinstance(languages, list) and languages and
             all(isinstance(code, str) and re.fullmatch(r"[a-z]{2,3}", code) for code in languages)
             and len(set(languages)) == len(languages),
             "languages must be distinct language codes such as \"ja\"")
    _require(data.get("fallback_language") in languages,
             "fallback_language must be one of the languages")
    difficulties = data.get("difficulty", [])
    _require(len(difficulties) == DIFFICULTY_COUNT,
             f"there are {DIFFICULTY_COUNT} difficulties (the save keeps one best distance each)")
    for id_, row in enumerate(difficulties):
        _integer(row, "jump_speed", f"difficulty {id_} ({row.get('key', '?')})", lowest=1)
    _check_powers(data.get("cat", []), "cat")
    _check_powers(data.get("ride", []), "ride")
    _check_trophies(data.get("trophy", []))
    _check_shop(data.get("shop", []))
    return data


def load(path=PATH):
    with open(path, "rb") as source:
        try:
            data = tomllib.load(source)
        except tomllib.TOMLDecodeError as error:
            raise CatalogueError(f"{os.path.basename(path)}: {error}") from None
    return check(data)


def texts(data):
    """Every translated text: (what, {language: text}) in catalogue order."""
    found = []
    for row in data["trophy"]:
        found.append((f"trophy {row['key']} name", row.get("name", {})))
        found.append((f"trophy {row['key']} text", row.get("text", {})))
    for row in data["shop"]:
        if "lines" in row:
            found.append((f"shop item {row['button']} lines", row["lines"]))
    return found


def missing_texts(data):
    """["en: trophy Play03 text", ...]: what each language lacks. The shop's explanations are
    drawn in the first language only (the English detail shows one text for all)."""
    first = data["languages"][0]
    missing = []
    for language in data["languages"]:
        for what, by_language in texts(data):
            if what.endswith(" lines") and language != first:
                continue
            if not by_language.get(language):
                missing.append(f"{language}: {what}")
    return missing


def text(by_language, language, data):
    """The text in `language`, or in the first language where it has none."""
    return by_language.get(language) or by_language[data["languages"][0]]


def _quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def cpp_header(data):
    """The C++ tables, as the header catalogue/catalogue_tables.h."""
    trophies, shop = data["trophy"], data["shop"]
    lines = [
        "// Written by tools/assets/catalogue_tables.py from catalogue/catalogue.toml: edit that",
        "// file, not this one. The game's content as constexpr tables.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstddef>",
        "#include <string_view>",
        "",
        "namespace pawsprint::catalogue {",
        "",
        "/// Language codes in index order; the first is the fallback.",
        f"inline constexpr std::array<std::string_view, {len(data['languages'])}> kLanguages{{",
        "    " + ", ".join(_quoted(code) for code in data["languages"]) + "};",
        "/// The index of the language a player whose own the list lacks gets.",
        f"inline constexpr std::size_t kFallbackLanguage = "
        f"{data['languages'].index(data['fallback_language'])};  // {data['fallback_language']}",
        "/// The index of language `code` in kLanguages, or kLanguages.size() when it has none.",
        "constexpr std::size_t languageIndex(std::string_view code) {",
        "  std::size_t index = 0;",
        "  while (index < kLanguages.size() && kLanguages[index] != code) ++index;",
        "  return index;",
        "}",
        "",
        "/// Upward speed at the start of a jump, units per second, by difficulty id.",
        f"inline constexpr std::array<float, {len(data['difficulty'])}> kJumpSpeed{{",
        "    " + ", ".join(str(row["jump_speed"]) for row in data["difficulty"]) + "};",
        "",
        "/// Skill powers (extra jumps, longer actions, fish step, extra lives) by cat and ride id.",
        "using Powers = std::array<int, 4>;",
    ]
    for name, rows in (("kCatPowers", data["cat"]), ("kRidePowers", data["ride"])):
        lines.append(f"inline constexpr std::array<Powers, {len(rows)}> {name}{{{{")
        for row in rows:
            lines.append(f"    {{{', '.join(str(p) for p in row['powers'])}}},  // {row['key']}")
        lines.append("}};")
    lines += [
        "",
        "/// One trophy row: its condition by name, threshold, fish paid and, for TrophiesEarned,",
        "/// the first trophy of the range.",
        "struct TrophyRow {",
        "  std::string_view key;",
        "  std::string_view condition;",
        "  int threshold;",
        "  int fish;",
        "  int first;",
        "};",
        f"inline constexpr std::size_t kTrophyCount = {len(trophies)};",
        "inline constexpr std::array<TrophyRow, kTrophyCount> kTrophies{{",
    ]
    for id_, row in enumerate(trophies):
        lines.append(f"    {{{_quoted(row['key'])}, {_quoted(row['condition'])}, {row['threshold']}, "
                     f"{row['fish']}, {row.get('first', 0)}}},  // {id_}")
    lines += [
        "}};",
        "/// The store key of each trophy's flag, by id.",
        "inline constexpr std::array<std::string_view, kTrophyCount> kTrophyKeys{",
    ]
    lines += [f"    {_quoted(TROPHY_KEY_PREFIX + row['key'])}," for row in trophies]
    lines += [
        "};",
        "",
        "/// One shop item: catalogue index, kind by name, number in the kind, list button, price in",
        "/// fish, explanation picture.",
        "struct ShopRow {",
        "  int index;",
        "  std::string_view kind;",
        "  int number;",
        "  std::string_view button;",
        "  int price;",
        "  std::string_view explanation;",
        "};",
        f"inline constexpr std::array<ShopRow, {len(shop)}> kShop{{{{",
    ]
    for row in shop:
        lines.append(f"    {{{row['index']}, {_quoted(row['kind'])}, {row['number']}, "
                     f"{_quoted(row['button'])}, {row['price']}, "
                     f"{_quoted(SHOP_FOLDER + row['explanation'] + '.png')}}},")
    lines += ["}};", "", "}  // namespace pawsprint::catalogue", ""]
    return "\n".join(lines)
