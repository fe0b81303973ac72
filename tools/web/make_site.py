#!/usr/bin/env python3
"""Finishes the web build's site after emscripten's link: copies the page (with the sizes of the
files its loading bar follows written in), the web app's manifest and icons from web/, writes the service worker (web/sw.js with the build's version and the list
of every file the site has), and compresses each file once, as brotli (.br) and gzip (.gz)
beside it, for scripts/serve_web.py to send whichever the browser takes (pictures that are
compressed already, the PNG icons, are sent as they are).

The version is a hash of every listed file's name and bytes, so the same build keeps its
version and any change makes a new one. A compressed copy is made again only when its file is
newer than it.

Usage: make_site.py WEB_DIR SITE_DIR      (prints the version and the sizes)
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

PAGE = "index.html"
COPIED = ["manifest.webmanifest", "icons"]
# The downloads the page's bar follows; a compressed answer's Content-Length is not their size.
MEASURED = ["cubetiles.wasm", "cubetiles.data", "cubetiles-more.data"]
# What the first screen downloads before it shows: the page, the runtime, the game, the first package.
FIRST_SCREEN = [PAGE, "cubetiles.js", "cubetiles.wasm", "cubetiles.data"]
SIZES = "{/*SIZES*/}"
WORKER = "sw.js"
COMPRESSED = (".br", ".gz")
PACKED_ALREADY = (".png", ".jpg", ".ico")


def copy_page(web, site):
    for name in COPIED:
        src, dst = os.path.join(web, name), os.path.join(site, name)
        if os.path.isdir(src):
            os.makedirs(dst, exist_ok=True)
            wanted = set(os.listdir(src))
            for n in wanted:
                copy_if_changed(os.path.join(src, n), os.path.join(dst, n))
            for n in os.listdir(dst):
                if n not in wanted and not n.endswith(COMPRESSED):
                    os.remove(os.path.join(dst, n))
        else:
            copy_if_changed(src, dst)


def write_page(web, site):
    with open(os.path.join(web, PAGE), encoding="utf-8") as f:
        text = f.read()
    if SIZES not in text:
        sys.exit(f"make_site: {web}/{PAGE} has no {SIZES}")
    missing = [n for n in MEASURED if not os.path.isfile(os.path.join(site, n))]
    if missing:
        sys.exit(f"make_site: {site} has no {', '.join(missing)} (the link makes them)")
    sizes = {n: os.path.getsize(os.path.join(site, n)) for n in MEASURED}
    write_if_changed(os.path.join(site, PAGE), text.replace(SIZES, json.dumps(sizes)).encode("utf-8"))


def copy_if_changed(src, dst):
    """Copies unless dst holds the same bytes, so an unchanged file keeps its time (and its
    compressed copies)."""
    with open(src, "rb") as f:
        write_if_changed(dst, f.read())


def write_if_changed(dst, data):
    if os.path.exists(dst):
        with open(dst, "rb") as f:
            if f.read() == data:
                return
    with open(dst, "wb") as f:
        f.write(data)


def site_files(site):
    """Every file of the site from its root, '/'-separated, sorted: what the worker keeps."""
    out = []
    for root, dirs, names in os.walk(site):
        dirs.sort()
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(root, n), site).replace(os.sep, "/")
            if rel != WORKER and not rel.endswith(COMPRESSED):
                out.append(rel)
    return sorted(out)


def version_of(site, files):
    h = hashlib.sha256()
    for rel in files:
        with open(os.path.join(site, rel), "rb") as f:
            h.update(rel.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    return h.hexdigest()[:16]


def write_worker(web, site, version, files):
    with open(os.path.join(web, WORKER), encoding="utf-8") as f:
        text = f.read()
    for mark in ("@VERSION@", "@FILES@"):
        if mark not in text:
            sys.exit(f"make_site: {web}/{WORKER} has no {mark}")
    text = text.replace("@VERSION@", version).replace("@FILES@", json.dumps(files))
    path = os.path.join(site, WORKER)
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def compress(site, rel):
    """Brings rel's .br and .gz up to date; returns (raw size, {suffix: size})."""
    src = os.path.join(site, rel)
    raw = os.path.getsize(src)
    kept = {}
    if rel.endswith(PACKED_ALREADY):
        return raw, kept
    for suffix in COMPRESSED:
        dst = src + suffix
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
            tmp = dst + ".tmp"
            if suffix == ".br":
                r = subprocess.run(["brotli", "--best", "--force", "--output=" + tmp, src], capture_output=True, text=True)
                if r.returncode != 0:
                    sys.exit(f"make_site: brotli failed on {rel}: {r.stderr.strip()}")
            else:
                with open(src, "rb") as f, open(tmp, "wb") as out:
                    # mtime 0 and no name: the same file gives the same bytes.
                    with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=out, mtime=0) as z:
                        shutil.copyfileobj(f, z)
            os.replace(tmp, dst)
        kept[suffix] = os.path.getsize(dst)
    return raw, kept


def remove_stale(site, files):
    listed = set(files) | {WORKER}
    for root, _, names in os.walk(site):
        for n in names:
            if n.endswith(COMPRESSED):
                rel = os.path.relpath(os.path.join(root, n), site).replace(os.sep, "/")
                if rel[:-3] not in listed or rel.endswith(tuple(p + x for p in PACKED_ALREADY for x in COMPRESSED)):
                    os.remove(os.path.join(site, rel))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    web, site = sys.argv[1], sys.argv[2]
    if not shutil.which("brotli"):
        sys.exit("make_site: the brotli command is missing (scripts/deps.sh web installs it)")
    copy_page(web, site)
    write_page(web, site)
    files = site_files(site)
    version = version_of(site, files)
    write_worker(web, site, version, files)
    remove_stale(site, files)
    total = {"raw": 0, ".br": 0, ".gz": 0}
    first_screen = 0
    for rel in files + [WORKER]:
        raw, kept = compress(site, rel)
        total["raw"] += raw
        for suffix in COMPRESSED:
            total[suffix] += kept.get(suffix, raw)
        if rel in FIRST_SCREEN:
            first_screen += kept.get(".br", raw)
    mb = {k: round(v / 1e6, 2) for k, v in total.items()}
    print(f"site {version}: {len(files) + 1} files, {mb['raw']} MB, {mb['.br']} MB as brotli, "
          f"{mb['.gz']} MB as gzip; the first screen's download ({', '.join(FIRST_SCREEN)}) "
          f"{round(first_screen / 1e3)} KB as brotli", file=sys.stderr)


if __name__ == "__main__":
    main()
