"""Runs the registry: works out what changed, builds it in parallel, keeps the manifest."""

import hashlib
import importlib
import json
import multiprocessing
import os

from . import catalogue
from . import contact_sheet
from . import fonts
from .families import FAMILIES
from .registry import Registry

PACKAGE_DIR = os.path.dirname(os.path.abspath(__file__))
MANIFEST = "data/.manifest.json"


def make_registry():
    registry = Registry()
    for name in FAMILIES:
        importlib.import_module(f"{__package__}.families.{name}").register(registry)
    return registry


def _file_digest(path):
    with open(path, "rb") as source:
        return hashlib.sha256(source.read()).hexdigest()


# Modules that read the generated tree but write nothing in it: changing them rebuilds nothing.
REVIEW_ONLY = {"build.py", "contact_sheet.py", "layout_preview.py", "armature_preview.py",
               "layout_check.py"}


# The families that draw from catalogue/catalogue.toml (the story: the trophies' distances); a
# change of the catalogue rebuilds their files, and theirs only.
CATALOGUE_FAMILIES = {"shop", "trophies", "story"}


def _source_digests():
    """Digest of the shared code (everything but the family modules) and of each family module."""
    family_files = {f"{name}.py" for name in FAMILIES}
    shared = hashlib.sha256()
    families = {}
    for folder, _, files in sorted(os.walk(PACKAGE_DIR)):
        if "__pycache__" in folder:
            continue
        for name in sorted(files):
            if not name.endswith((".py", ".json")) or name in REVIEW_ONLY:
                continue
            full = os.path.join(folder, name)
            in_families = os.path.basename(folder) == "families" and name in family_files
            if in_families:
                digest = _file_digest(full)
                if name[:-3] in CATALOGUE_FAMILIES:
                    digest += _file_digest(catalogue.PATH)
                families[f"{__package__}.families.{name[:-3]}"] = digest
            else:
                shared.update(os.path.relpath(full, PACKAGE_DIR).encode())
                shared.update(_file_digest(full).encode())
    return shared.hexdigest(), families


def _output_digest(output, shared, families):
    text = json.dumps([shared, families.get(output.module, ""), output.function,
                       list(output.args)], sort_keys=True, default=str)
    return hashlib.sha256(text.encode()).hexdigest()


def _build_one(job):
    root, output = job
    dest = os.path.join(root, output.path)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    temporary = f"{dest}.part{os.getpid()}{os.path.splitext(dest)[1]}"
    builder = getattr(importlib.import_module(output.module), output.function)
    try:
        builder(temporary, *output.args)
        os.replace(temporary, dest)
    finally:
        if os.path.exists(temporary):
            os.remove(temporary)
    return output.path


def _worker_count(jobs):
    if jobs > 0:
        return jobs
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except AttributeError:
        return max(1, os.cpu_count() or 1)


def run(root, jobs=0, force=False, log=print):
    registry = make_registry()
    shared, families = _source_digests()
    manifest_path = os.path.join(root, MANIFEST)
    try:
        with open(manifest_path, encoding="utf-8") as source:
            previous = json.load(source)
    except (OSError, ValueError):
        previous = {}

    wanted = {path: _output_digest(output, shared, families)
              for path, output in registry.outputs.items()}
    todo = [registry.outputs[path] for path, digest in sorted(wanted.items())
            if force or previous.get(path) != digest
            or not os.path.exists(os.path.join(root, path))]
    todo.sort(key=lambda output: -output.cost)

    # Files of an older generator that no longer exist in the registry.
    removed = 0
    for path in sorted(set(previous) - set(wanted)):
        full = os.path.join(root, path)
        if os.path.exists(full):
            os.remove(full)
            removed += 1

    manifest = {path: digest for path, digest in previous.items() if path in wanted}
    if todo:
        if log:
            log(f"assets: building {len(todo)} of {len(wanted)} files")
        workers = min(_worker_count(jobs), len(todo))
        fonts.warm()  # once here rather than in every worker
        done_since_save = 0
        with multiprocessing.get_context("fork").Pool(workers) as pool:
            for path in pool.imap_unordered(_build_one, [(root, output) for output in todo]):
                manifest[path] = wanted[path]
                done_since_save += 1
                if done_since_save >= 50:
                    _save_manifest(manifest_path, manifest)
                    done_since_save = 0
    _save_manifest(manifest_path, manifest)
    if todo or removed or not os.path.exists(contact_sheet.sheet_path(root)):
        breaches = contact_sheet.write(root, sorted(wanted))
        if breaches and log:
            log(f"assets: {len(breaches)} layout breaches, marked on {contact_sheet.sheet_path(root)}")
    return {"total": len(wanted), "built": len(todo), "kept": len(wanted) - len(todo),
            "removed": removed}


def _save_manifest(path, manifest):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = f"{path}.tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=0, sort_keys=True)
    os.replace(temporary, path)
