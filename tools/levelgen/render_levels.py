#!/usr/bin/python3
"""Draws levels as stacks of cubes, for judging the designs before the game can show them.

Usage (Debian's python3, which has Pillow):
  levelgen --dump build/levels.tsv
  /usr/bin/python3 tools/levelgen/render_levels.py build/levels.tsv build/level-pictures [TABLE ...]

Without table names it draws a sheet of picked levels per family; with names, one sheet of every
level of each named table. Modern sections are moved and turned the way the board does it: about
a pivot at the sum of the section's tile positions divided by (tiles + 1), by x, then y, then z.
"""
import math
import os
import sys

from PIL import Image, ImageDraw

STEP = 0.8
CUBE = 0.74
SECTION_COLOURS = [
    (150, 160, 175), (230, 120, 80), (90, 170, 230), (120, 200, 110), (230, 190, 70),
    (190, 120, 220), (80, 200, 190), (240, 140, 170), (170, 140, 90), (220, 220, 220),
]


def parse(text, modern):
    """Tiles as (x, y, z, section) in board cells, headers, and the live-box size."""
    tiles, headers = [], {}
    pieces = text.split("-") if modern else [text]
    layers = text.count("/")
    y = 1 if modern else (3 if layers <= 7 else 2 if layers == 8 else 1)
    widest = deepest = 0
    row = 1
    for piece in pieces:
        if modern and piece and "A" <= piece[0] <= "N":
            sec = ord(piece[0]) - ord("@")
            digits = piece[:17]
            rot = (int(digits[2:5]), int(digits[5:8]), int(digits[8:11]))
            pos = tuple(STEP * (int(digits[11 + 2 * k:13 + 2 * k]) - 50) * 0.25 for k in range(3))
            headers[sec] = (rot, pos)
            continue
        col = 1
        for ch in piece:
            if ch == "z":
                break
            if ch == "-":
                widest = max(widest, col - 1)
                row += 1
                col = 1
            elif ch == "/":
                deepest = max(deepest, row)
                y += 1
                row = 1
                col = 1
            else:
                if ch == "#":
                    tiles.append((col, y, row, 0))
                elif ch == "@" and not modern:
                    tiles.append((col, y, row, -1))  # a random tile: drawn in its own colour
                elif modern and "a" <= ch <= "n":
                    tiles.append((col, y, row, ord(ch) - ord("`")))
                col += 1
        if modern:
            widest = max(widest, col - 1)
            row += 1
    return tiles, headers, widest + 1, deepest + 1


def rot_matrix(axis, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    if axis == 0:
        return ((1, 0, 0), (0, c, -s), (0, s, c))
    if axis == 1:
        return ((c, 0, s), (0, 1, 0), (-s, 0, c))
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def placed_cubes(text, modern):
    tiles, headers, max_x, max_z = parse(text, modern)
    world = []
    for x, y, z, sec in tiles:
        p = (STEP * (x - max_x // 2), STEP * (y - 1) - 2.0, STEP * (z - max_z * 0.5))
        if sec in headers:
            off = headers[sec][1]
            p = (p[0] + off[0], p[1] + off[1], p[2] + off[2])
        world.append((p, sec, y))
    ident = ((1, 0, 0), (0, 1, 0), (0, 0, 1))
    turns = {}
    for sec, (rot, _) in headers.items():
        members = [p for p, s, _ in world if s == sec]
        pivot = tuple(sum(p[k] for p in members) / (len(members) + 1) for k in range(3))
        m = ident
        for axis in range(3):
            m = mat_mul(rot_matrix(axis, rot[axis]), m)
        turns[sec] = (m, pivot)
    cubes = []
    for p, sec, y in world:
        m, pivot = turns.get(sec, (ident, (0, 0, 0)))
        rel = (p[0] - pivot[0], p[1] - pivot[1], p[2] - pivot[2])
        q = apply(m, rel)
        cubes.append(((q[0] + pivot[0], q[1] + pivot[1], q[2] + pivot[2]), m, sec, y))
    return cubes


FACES = [  # corner indices, outward normal
    ((0, 1, 3, 2), (-1, 0, 0)), ((4, 6, 7, 5), (1, 0, 0)),
    ((0, 4, 5, 1), (0, -1, 0)), ((2, 3, 7, 6), (0, 1, 0)),
    ((0, 2, 6, 4), (0, 0, -1)), ((1, 5, 7, 3), (0, 0, 1)),
]
SHADE = {(0, 1, 0): 1.0, (0, 0, -1): 0.78, (-1, 0, 0): 0.62, (1, 0, 0): 0.62, (0, 0, 1): 0.5,
         (0, -1, 0): 0.4}


def render(text, modern, size, title):
    yaw, elev = math.radians(28), math.radians(38)
    f = (math.sin(yaw) * math.cos(elev), -math.sin(elev), math.cos(yaw) * math.cos(elev))
    right = (math.cos(yaw), 0, -math.sin(yaw))
    up = (math.sin(elev) * math.sin(yaw), math.cos(elev), math.sin(elev) * math.cos(yaw))
    dot = lambda a, b: a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
    polys = []
    h = CUBE / 2
    corners = [(sx * h, sy * h, sz * h) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]
    for centre, m, sec, y in placed_cubes(text, modern):
        pts = [apply(m, c) for c in corners]
        pts = [(p[0] + centre[0], p[1] + centre[1], p[2] + centre[2]) for p in pts]
        if sec < 0:
            base = (235, 90, 150)
        elif modern:
            base = SECTION_COLOURS[sec % len(SECTION_COLOURS)]
        else:
            t = min(1.0, (y - 1) / 12.0)
            base = (int(200 - 90 * t), int(170 + 40 * t), int(120 + 110 * t))
        for idx, normal in FACES:
            n = apply(m, normal)
            if dot(n, f) >= 0:
                continue
            shade = SHADE[normal] if m[0][0] == 1 else 0.45 + 0.55 * max(0.0, n[1]) + 0.2 * max(0.0, -n[2])
            colour = tuple(min(255, int(c * shade)) for c in base)
            quad = [pts[i] for i in idx]
            depth = sum(dot(p, f) for p in quad) / 4
            polys.append((depth, [(dot(p, right), dot(p, up)) for p in quad], colour))
    img = Image.new("RGB", size, (32, 36, 44))
    d = ImageDraw.Draw(img)
    scale = size[0] / 13.0
    ox, oy = size[0] / 2, size[1] * 0.62
    for depth, quad, colour in sorted(polys, key=lambda p: -p[0]):
        d.polygon([(ox + x * scale, oy - y * scale) for x, y in quad], fill=colour, outline=(20, 20, 24))
    d.text((6, 4), title, fill=(235, 235, 235))
    return img


def sheet(entries, levels, path, cols=4, cell=(360, 320)):
    rows = (len(entries) + cols - 1) // cols
    out = Image.new("RGB", (cols * cell[0], rows * cell[1]), (20, 20, 24))
    for i, key in enumerate(entries):
        if key not in levels:
            continue
        modern, shape, scheme, text = levels[key]
        title = "%s/%d %s%s, %d tiles" % (key[0].replace("LevelTable", "T"), key[1], shape,
                                           (" / " + scheme) if scheme else "", len(parse(text, modern)[0]))
        img = render(text, modern, cell, title)
        out.paste(img, ((i % cols) * cell[0], (i // cols) * cell[1]))
    out.save(path)
    print("wrote", path)


def main():
    dump, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    levels = {}
    with open(dump) as f:
        for line in f:
            table, slot, modern, shape, scheme, text = line.rstrip("\n").split("\t")
            levels[(table, int(slot))] = (modern == "1", shape, scheme, text)
    if len(sys.argv) > 3:
        for table in sys.argv[3:]:
            keys = sorted(k for k in levels if k[0] == table)
            sheet(keys, levels, os.path.join(outdir, table + ".png"), cols=6, cell=(300, 270))
        return
    picks = {
        "classic": [("LevelTable0", 0), ("LevelTable0", 1), ("LevelTable0", 5), ("LevelTable1", 7),
                    ("LevelTable2", 31), ("LevelTable4", 22), ("LevelTable13", 56), ("LevelTable30", 40),
                    ("LevelTable31", 74), ("LevelTableS50", 20), ("LevelTableS50", 100), ("LevelTableS50", 179)],
        "innovate": [("LevelTableI50", k) for k in (0, 15, 30, 45, 60, 80, 100, 120, 140, 160, 170, 179)],
        "challenge": [("LevelCTable0", k) for k in (0, 1, 2, 6, 15, 30)] +
                     [("LevelCTable1", k) for k in (0, 10, 20, 30, 40, 49)],
        "random-tile": [("LevelRandTable", k) for k in (0, 1, 5, 10, 16, 20, 25, 30, 35, 40, 45, 49)],
        "modern": [("LevelTableM0", 0), ("LevelTableM0", 1), ("LevelTableM0", 43), ("LevelTableM1", 12),
                   ("LevelTableM2", 20), ("LevelTableM3", 13), ("LevelTableM3", 49), ("LevelTableM10", 30),
                   ("LevelTableM11", 74), ("LevelTableM50", 10), ("LevelTableM50", 100), ("LevelTableM50", 179)],
    }
    for family, keys in picks.items():
        sheet(keys, levels, os.path.join(outdir, family + ".png"))


if __name__ == "__main__":
    main()
