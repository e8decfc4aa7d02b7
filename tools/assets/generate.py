#!/usr/bin/env python3
"""Writes the game's data/ tree into a build folder.

    generate.py --out BUILD_DIR [--jobs N] [--stamp FILE] [--force]
    generate.py --half-set DATA_DIR --out DIR [--jobs N] [--stamp FILE]

The second form writes the half-resolution picture set of a generated data/ folder into DIR
(pawsprint_assets/half_set.py), for the web build's small screens.

Incremental: data/.manifest.json keeps a digest per file (the generator's shared code, the file's
own module and its arguments); a file whose digest is unchanged is not rebuilt. Parallel: jobs run
in a process pool, one worker per available core.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    from pawsprint_assets import build  # noqa: E402
except ModuleNotFoundError as missing:  # Pillow and fontTools are Debian's, for /usr/bin/python3
    sys.exit(f"generate.py: {missing}; run scripts/setup-deps and use /usr/bin/python3")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="build folder; data/ is written inside it")
    parser.add_argument("--half-set", metavar="DATA_DIR",
                        help="write the half-resolution pictures of DATA_DIR into --out instead")
    parser.add_argument("--jobs", type=int, default=0, help="worker processes (0: one per core)")
    parser.add_argument("--stamp", help="file touched after a successful run")
    parser.add_argument("--force", action="store_true", help="rebuild every file")
    parser.add_argument("--quiet", action="store_true")
    options = parser.parse_args()

    started = time.monotonic()
    if options.half_set:
        from pawsprint_assets import half_set  # noqa: E402

        written, kept = half_set.write(options.half_set, options.out, jobs=options.jobs)
        stamp, line = f"{written + kept} pictures", (
            f"half-resolution pictures: {written} written, {kept} unchanged")
    else:
        summary = build.run(options.out, jobs=options.jobs, force=options.force,
                            log=None if options.quiet else print)
        stamp, line = f"{summary['total']} files", (
            f"assets: {summary['built']} built, {summary['kept']} unchanged, "
            f"{summary['removed']} removed")
    if options.stamp:
        with open(options.stamp, "w", encoding="utf-8") as out:
            out.write(stamp + "\n")
    if not options.quiet:
        print(f"{line}, {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
