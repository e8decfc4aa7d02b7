#!/usr/bin/env python3
"""Checks catalogue/catalogue.toml and writes the C++ tables the game is built with.

    catalogue_tables.py --header FILE   writes the constexpr header (only when it changes)
    catalogue_tables.py --check         names every text a language is missing; fails if any
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pawsprint_assets import catalogue  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--catalogue", default=catalogue.PATH, help="the catalogue file")
    parser.add_argument("--header", help="where to write the C++ header")
    parser.add_argument("--check", action="store_true", help="list the texts each language lacks")
    options = parser.parse_args()
    try:
        data = catalogue.load(options.catalogue)
    except (OSError, catalogue.CatalogueError) as error:
        sys.exit(f"catalogue: {error}")
    if options.header:
        text = catalogue.cpp_header(data)
        try:
            with open(options.header, encoding="utf-8") as current:
                unchanged = current.read() == text
        except OSError:
            unchanged = False
        if not unchanged:  # an unchanged header rebuilds nothing
            os.makedirs(os.path.dirname(os.path.abspath(options.header)), exist_ok=True)
            with open(options.header, "w", encoding="utf-8") as out:
                out.write(text)
    if options.check:
        missing = catalogue.missing_texts(data)
        for line in missing:
            print(f"missing text, {line}")
        if missing:
            sys.exit(f"catalogue: {len(missing)} texts missing")
        print(f"catalogue: every text in {', '.join(data['languages'])}")


if __name__ == "__main__":
    main()
