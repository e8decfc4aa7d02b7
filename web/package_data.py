#!/usr/bin/env python3
"""Packs the generated data for the page into the packages it chooses among, each an Emscripten
data package (NAME.data) with its loader (NAME.js), mounted under /data:

    pawsprint-splash-SET-LANGUAGE    the few files the splash screen reads, for one picture set
                                     (full or half) and one language (en or ja)
    pawsprint-PART                   the part's files but the pictures (layouts, sounds, music)
    pawsprint-PART-SET-common        its pictures of SET that do not depend on language
    pawsprint-PART-SET-en            their English twins (the pictures in an en/ folder)
    pawsprint-PART-SET-ja            the Japanese pictures those twins stand in for

The parts (PARTS, in the order the page downloads them: the one the title needs first, then what
a player likely opens next) are the game's own (app/screen_data.h): a screen opened before its
parts are in waits for them. The page loads its splash package before the program and the rest
behind the splash; no file is in two of the packages one page loads, and a package with no file
is left out. data-packages.json lists every package with its size and every file, and each part
with its packages, for the page's progress bar and whatever caches the site. Each package is also
written gzipped (NAME.data.gz), for serving compressed.

    package_data.py --data DATA --half HALF --staging DIR --site SITE --packager FILE_PACKAGER
"""
import argparse
import gzip
import json
import os
import re
import shutil
import subprocess
import sys

PICTURES = (".png", ".jpg")
SKIPPED = {".generated", ".manifest.json"}  # the generator's bookkeeping
SITE_FOLDERS = ("web/",)  # the page's icons: files of the site, not of the game


def files_under(root):
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if path not in SKIPPED and not path.startswith(SITE_FOLDERS):
                yield path


# What the splash screen reads (app/scene_first.cpp: the frame bands, its picture in either
# language, its music and the sound of the first touch). The half set's table of design sizes
# goes with them: the picture cache reads it before its first picture.
SPLASH_FILES = ("pic/picCommon/Frame.png", "pic/picUIFirst/Default.png",
                "pic/picUIFirst/en/Default.png", "bgm/BgmDefault.mp3", "sound/SeKettei.wav")
LANGUAGES = ("en", "ja")
PAGE_FILES = "page-files.txt"


# Which part each file is in: the first rule whose folder (or file) starts the path decides; a
# file no rule names goes with the title, so that nothing the title might read comes late.
PARTS = ("title", "run", "ranking", "trophies", "tutorial", "shop", "option", "story", "music")
PART_RULES = (
    # The title plays its own track; a first run the first of the runs' (the others come last).
    ("bgm/BgmMain.mp3", "title"),
    ("bgm/Bgm01.mp3", "run"),
    ("bgm/", "music"),
    # A run's sounds, in the first sound pack (the others come with the music); the story's own.
    ("sound/SeSpeedUp.wav", "run"),
    ("sound/SeResult.wav", "run"),
    ("sound/SeScore.wav", "run"),
    *((f"sound/Game/{name}01.wav", "run") for name in (
        "SeJump", "SeSliding", "SeAttack", "SeDeffense", "SeEnemy", "SeBlock", "SeChakuchi",
        "SeDamage", "SeFish")),
    ("sound/Game/", "music"),
    *((f"sound/{name}.wav", "story") for name in (
        "SeBook", "SeKansei", "SePoint", "SeTrumpet", "SePoka")),
    # The ranking panel, and the glyphs of the names on it.
    ("pic/picUIRanking/", "ranking"),
    ("pic/picCommon/fontWide", "ranking"),
    # The trophy a run awards shows at its result.
    ("pic/picUITrophy/TrophyGetPlate.png", "run"),
    ("pic/picUITrophy/TrophyOn.png", "run"),
    ("pic/picUITrophy/expTrophyMini", "run"),
    ("pic/picUITrophy/en/expTrophyMini", "run"),
    ("pic/picUIGame/", "run"),
    ("pic/Charactor/", "run"),
    ("pic/Particle/", "run"),
    ("pic/picUIResult/", "run"),
    ("pic/picUITrophy/", "trophies"),
    ("pic/picTutorial/", "tutorial"),
    ("pic/picUIShop/", "shop"),
    ("pic/picUIOption/", "option"),
    ("pic/picUIStory/", "story"),
)


def part_of(path):
    return next((part for start, part in PART_RULES if path.startswith(start)), "title")


PICTURE_NAME = re.compile(r"(?:data/)?(pic/[^\"'<>\s]+\.(?:png|jpg))")
DESCRIPTIONS = (".json", ".ExportJson", ".plist")
ENGLISH_TWIN = "_en.json"


def named_pictures(data, files):
    """Every picture the description files among `files` name (layouts, animations, particles)."""
    named = set()
    for path in files:
        if path.endswith(DESCRIPTIONS):
            with open(os.path.join(data, path), encoding="utf-8", errors="replace") as text:
                named.update(PICTURE_NAME.findall(text.read()))
    return named


def described_in_each_language(data, files):
    """The pictures the description files each language reads name: English reads a layout's
    _en twin where there is one, Japanese never does."""
    twins = {path[:-len(ENGLISH_TWIN)] + ".json" for path in files if path.endswith(ENGLISH_TWIN)}
    english = named_pictures(data, [path for path in files if path not in twins])
    japanese = named_pictures(data, [path for path in files if not path.endswith(ENGLISH_TWIN)])
    return {"en": english, "ja": japanese}


def language_of(path, pictures, described=None):
    """'en' for an English twin, 'ja' for a picture that has one, 'common' for the rest and for a
    twin that a description the other language reads names (a layout both languages share may
    hold the Japanese picture until the game puts the player's in its place)."""
    described = described or {"en": set(), "ja": set()}
    folder, name = os.path.split(path)
    if os.path.basename(folder) == "en":
        return "common" if path in described["ja"] else "en"
    if f"{folder}/en/{name}" in pictures:
        return "common" if path in described["en"] else "ja"
    return "common"


def stage(files, staging):
    """A folder holding `files`, pairs of a source folder and a path under it (hard links where
    the file system allows)."""
    if os.path.isdir(staging):
        shutil.rmtree(staging)
    for source, path in files:
        dest = os.path.join(staging, path)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        try:
            os.link(os.path.join(source, path), dest)
        except OSError:
            shutil.copy2(os.path.join(source, path), dest)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("--data", "--half", "--staging", "--site", "--packager"):
        parser.add_argument(name, required=True)
    options = parser.parse_args()

    everything = set(files_under(options.data))
    pictures = {path for path in everything if path.startswith("pic/") and path.endswith(PICTURES)}
    half_files = set(files_under(options.half))
    missing = pictures - half_files
    if missing:
        sys.exit(f"package_data: {len(missing)} pictures have no half-resolution copy "
                 f"(e.g. {sorted(missing)[0]}); the half set is out of date")
    missing = set(SPLASH_FILES) - everything
    if missing:
        sys.exit(f"package_data: the splash's {sorted(missing)[0]} is not in {options.data}; "
                 "SPLASH_FILES is out of date")
    splash = set(SPLASH_FILES) | (half_files - pictures)
    described = described_in_each_language(options.data, everything - pictures)
    sources = {"full": options.data, "half": options.half}

    def picture_files(picture_set, language):
        chosen = sorted(p for p in pictures if language_of(p, pictures, described) == language)
        if picture_set == "half" and language == "common":
            chosen += sorted(half_files - pictures)  # the table of design sizes
        return [(sources[picture_set], path) for path in chosen]

    shared = [(options.data, path) for path in sorted(everything - pictures)]
    groups = {}  # package name: (source folder, path) of each of its files
    for picture_set in sources:
        for language in LANGUAGES:
            files = shared + picture_files(picture_set, "common") + picture_files(picture_set, language)
            groups[f"pawsprint-splash-{picture_set}-{language}"] = [f for f in files if f[1] in splash]
    # Each splash package lists every file a page of its set and language puts in place (a replay
    # checks that all of them came before it reports how it ended).
    listed = os.path.join(options.staging, "page-files")
    for name, files in list(groups.items()):
        picture_set, language = name.split("-")[2:]
        every = [path for _, path in shared + picture_files(picture_set, "common")
                 + picture_files(picture_set, language)]
        folder = os.path.join(listed, name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, PAGE_FILES), "w", encoding="utf-8") as out:
            out.write("".join(path + "\n" for path in sorted(every)))
        groups[name] = files + [(folder, PAGE_FILES)]
    parts = []  # each part's name and packages, by kind ("any", "half-common", "full-ja"...)
    for part in PARTS:
        kinds = {"any": [f for f in shared if f[1] not in splash and part_of(f[1]) == part]}
        for picture_set in sources:
            for language in ("common",) + LANGUAGES:
                kinds[f"{picture_set}-{language}"] = [
                    f for f in picture_files(picture_set, language)
                    if f[1] not in splash and part_of(f[1]) == part]
        packages = {}
        for kind, files in kinds.items():
            if files:
                name = f"pawsprint-{part}" + ("" if kind == "any" else f"-{kind}")
                groups[name] = files
                packages[kind] = name
        parts.append({"name": part, "packages": packages})
    unknown = {part_of(path) for path in everything} - set(PARTS)
    if unknown:
        sys.exit(f"package_data: PART_RULES name parts that PARTS lacks: {sorted(unknown)}")

    listing = {"packages": {}, "files": [], "parts": parts}
    for name in os.listdir(options.site):  # an earlier build's packages, which this one may lack
        if name.startswith("pawsprint-") and name.endswith((".data", ".js", ".data.gz", ".js.gz")):
            os.remove(os.path.join(options.site, name))
    for name, files in groups.items():
        staging = os.path.join(options.staging, name)
        stage(files, staging)
        data = os.path.join(options.site, name + ".data")
        loader = os.path.join(options.site, name + ".js")
        # The packager reminds on every run that the program needs its file system; it has it.
        packed = subprocess.run([options.packager, data, "--preload", f"{staging}@/data",
                                 f"--js-output={loader}"], capture_output=True, text=True)
        if packed.returncode != 0:
            sys.exit(f"package_data: the packager failed on {name}:\n{packed.stdout}{packed.stderr}")
        for path in (data, loader):
            compress(path)
        listing["packages"][name] = {"files": len(files), "bytes": os.path.getsize(data)}
        listing["files"] += [name + ".data", name + ".js"]
    with open(os.path.join(options.site, "data-packages.json"), "w", encoding="utf-8") as out:
        json.dump(listing, out, indent=1)
        out.write("\n")


def compress(path):
    """PATH.gz beside PATH, as `gzip -9` writes it (no name, no time: the same bytes each build)."""
    with open(path, "rb") as source, open(path + ".gz", "wb") as target:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=target, mtime=0) as out:
            shutil.copyfileobj(source, out)


if __name__ == "__main__":
    main()
