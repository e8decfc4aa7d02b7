#!/usr/bin/env python3
"""Writes the site's service worker (sw.js) from its template with the build's list of files: the
SHA-256 of every file of the site (but the worker itself, the gzipped twins and hidden files), the
version named by a hash of them all, and the page's own files that the worker keeps when it
installs. Run by the build after everything else of the site is in place; a file that changes
changes the version, and with it the worker, which browsers then install anew.

    web/site_files.py --site DIR --template sw.js [--page FILE...]
"""
import argparse
import base64
import hashlib
import json
import os
import re
import sys

WORKER = "sw.js"
PLACEHOLDER = re.compile(r"^const BUILD = .*$", re.M)


def site_files(site):
    """Every file of the site as a path relative to it, with '/' between folders, sorted."""
    found = []
    for folder, folders, files in os.walk(site):
        folders[:] = sorted(name for name in folders if not name.startswith("."))
        for name in files:
            if name.startswith(".") or name.endswith(".gz"):
                continue
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path != WORKER:
                found.append(path)
    return sorted(found)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as handle:
        for block in iter(lambda: handle.read(1 << 20), b""):
            digest.update(block)
    return base64.b64encode(digest.digest()).decode("ascii")


def build_list(site, page):
    """The worker's BUILD: `page` names files, or folders by a trailing '/' (all files below)."""
    files = {path: sha256(os.path.join(site, path)) for path in site_files(site)}
    kept = set()
    for entry in page:
        below = [path for path in files if path == entry or
                 (entry.endswith("/") and path.startswith(entry))]
        if not below:
            sys.exit(f"site_files: the page's {entry} is not in {site}")
        kept.update(below)
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    return {"version": version, "page": sorted(kept), "files": files}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--template", required=True)
    parser.add_argument("--page", nargs="*", default=[],
                        help="files (or FOLDER/) the worker keeps when it installs")
    options = parser.parse_args()
    with open(options.template, encoding="utf-8") as handle:
        template = handle.read()
    if not PLACEHOLDER.search(template):
        sys.exit(f"site_files: {options.template} has no 'const BUILD = ...' line")
    build = build_list(options.site, options.page)
    line = "const BUILD = " + json.dumps(build, sort_keys=True) + ";"
    worker = PLACEHOLDER.sub(lambda _: line, template, count=1)
    with open(os.path.join(options.site, WORKER), "w", encoding="utf-8") as handle:
        handle.write(worker)
    print(f"site_files: build {build['version']}, {len(build['files'])} files")


if __name__ == "__main__":
    main()
