#!/usr/bin/env python3
"""Splits assets/ into the web build's two packages: "first" holds what the first scene shows
(its list in assets/scenes.json, with the manifests), "more" everything else, fetched once the
first scene runs. Usage: split_assets.py ASSETS_DIR OUT_DIR [SCENE THEME]
Writes OUT_DIR/first/ and OUT_DIR/more/ as copies, rewriting only files that changed, and touches
OUT_DIR/first.stamp when the first part changed (the program's link depends on it)."""
import json
import os
import shutil
import sys


def covers(entries, path):
    return any(p == path or (p.endswith("/") and path.startswith(p)) for p in entries)


def files_of(e):
    out = [e["file"]] if isinstance(e.get("file"), str) else []
    out += [em["texture"] for em in e.get("emitters", []) if isinstance(em.get("texture"), str)]
    return out


def first_files(assets, scene, theme):
    with open(os.path.join(assets, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    with open(os.path.join(assets, "scenes.json"), encoding="utf-8") as f:
        needs = json.load(f)[scene]
    shown = needs["all"] + needs["themes"][theme]
    files = {"manifest.json", "scenes.json"}
    for path, e in manifest.items():
        if covers(shown, path):
            files.update(files_of(e))
    return files


def sync(src, dst):
    """Copies src to dst unless it is there already; True when dst changed."""
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src):
        with open(src, "rb") as a, open(dst, "rb") as b:
            if a.read() == b.read():
                return False
    shutil.copyfile(src, dst)
    return True


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    assets, out = sys.argv[1], sys.argv[2]
    scene, theme = (sys.argv[3], int(sys.argv[4])) if len(sys.argv) == 5 else ("MainGame", 0)
    first = first_files(assets, scene, theme)
    every = set()
    for root, _, names in os.walk(assets):
        for n in names:
            every.add(os.path.relpath(os.path.join(root, n), assets))
    missing = sorted(first - every)
    if missing:
        sys.exit("split_assets: the first scene needs files that are not there: " + ", ".join(missing))
    stamp = os.path.join(out, "first.stamp")
    for part, files in (("first", first), ("more", every - first)):
        base = os.path.join(out, part)
        changed = False
        for rel in sorted(files):
            changed |= sync(os.path.join(assets, rel), os.path.join(base, rel))
        for root, _, names in os.walk(base):  # drop what moved to the other part
            for n in names:
                rel = os.path.relpath(os.path.join(root, n), base)
                if rel not in files:
                    os.remove(os.path.join(root, n))
                    changed = True
        if part == "first" and (changed or not os.path.exists(stamp)):
            with open(stamp, "w") as fh:
                fh.write("\n".join(sorted(files)) + "\n")
    print(f"split_assets: {len(first)} files first, {len(every - first)} later")


if __name__ == "__main__":
    main()
