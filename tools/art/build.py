#!/usr/bin/python3
"""Regenerate every picture, sound and font of cubetiles into assets/, with assets/manifest.json.

  build.py              write the assets into <repo>/assets
  build.py --out DIR    write them into DIR instead
  build.py --check      build into a temporary folder and compare with the committed assets
                        byte for byte; exit 1 listing every file that differs, is missing or is
                        no longer produced, or any resource the game needs that has no asset
  build.py --sheets DIR also write contact sheets (faces per theme, faces at phone size, all UI)

Besides assets/, it writes the program's icon where the web app and the desktop take it
(OUTSIDE below: web/icons/ and desktop/icons/), and --check compares those too.

Run it with Debian's /usr/bin/python3 (Pillow and fontTools come from Debian packages; see
scripts/deps/test/art.txt).
"""
import argparse
import io
import json
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from PIL import Image, ImageDraw  # noqa: E402

import appicon  # noqa: E402
import faces  # noqa: E402
import house  # noqa: E402
import mock  # noqa: E402
import sounds  # noqa: E402
import tiles  # noqa: E402
import ui  # noqa: E402
from common import CJK_SC, FONT_DIR_NOTO, LATIN_BOLD, font, new  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(REPO, "assets")

# Files in assets/ that are written by hand, not by this script.
HAND_WRITTEN = {"LICENSES"}

# Folders of the repository, outside assets/, that hold only what this script writes: the web
# app's icons (web/manifest.webmanifest names them) and the desktop's hicolor icons, which
# `cmake --install` installs under the program's id.
OUTSIDE = ("web/icons", "desktop/icons")
DESKTOP_ICON_SIZES = (48, 64, 128, 256, 512)

# Characters kept in the shipped HUD font: printable ASCII, Latin-1 and a few typographic marks.
FONT_CHARS = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) +
              [0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193,
               0x2212, 0x25B6, 0x2605, 0x2713, 0x2715])

# Every character of the Chinese texts the game writes itself (the HUD, the pages' titles and
# labels, the final panel and its captions, the warning that records cannot be saved): the Chinese
# font keeps only these. The screens' test (tests/scenes/screens_test.cpp) checks that the font
# holds every character a screen shows.
ZH_TEXT = "经典创新现代挑战随机第关最佳通次新纪记录！，：·、。页无法保存没有写入权限文件夹只读磁盘已满设置重发牌再玩这一局离开"

# Resources the game loads by name; every one must have an asset. Kept apart from the generators
# so a renamed or dropped output is caught.
REQUIRED = (
    ["MjCube/MjCubeBoxBase", "MjCube/MjCubeBox__hint", "MjCube/MjCubeBox__mask", "Level/Cube_Box",
     "Particles/MyShockwave", "Particles/MyFinal_Eff_Heal_1", "Particles/MyFinalBubleEffect",
     "Particles/MyBubleEffect",
     "Menu/mainmenu0", "Menu/mainmenu1", "Menu/mainmenu2", "Menu/mainmenu3", "Menu/mainmenu_aq",
     "Menu/mainmenu_garden", "PlayMenu/play_bottom_aq", "Menu/title_zh", "Menu/help_zh",
     "Level/pblv_left", "Level/pblv_right", "Level/pblv_menu", "Level/pblv_random", "Level/pblv_randomtile_en",
     "Level/pblv_randomtile_zh", "Level/pblv_challenge_en", "Level/pblv_challenge_zh", "Level/fr__blue", "Level/fr__lock", "NumW/num_colon"]
    + [f"NumW/num_{d}" for d in range(10)]
    + ["Cells/Mahjong/" + n for n in faces.MAHJONG_NAMES]
    + ["Cells/Fruit/" + n for n in faces.FRUIT_NAMES]
    + ["Cells/Aquarium/" + n for n in faces.AQUARIUM_NAMES]
    + ["Cells/Plant/" + n for n in faces.PLANT_NAMES]
    + ["MjBox/Mjbox_" + n[len("mjpng_"):] for n in faces.MAHJONG_NAMES]
    + [c[0] for c in sounds.CLIPS]
)

# What each scene shows, by resource path ("X/" takes every path below X/): the one list the game
# loads a scene's pictures from and frees the rest by, and the web build's first package. "all"
# holds for every tile theme, "themes" adds the theme's own (0 mahjong, 1 fruit, 2 aquarium,
# 3 plant). The play scene starts on mainmenu0 and changes it for the theme; Modern levels of the
# first two themes show mainmenu3.
PLAY_SCENE_HUD = ["PlayMenu/hud_panel", "PlayMenu/pb_hint", "PlayMenu/pb_reshuffle", "PlayMenu/pb_sound_on",
                  "PlayMenu/pb_sound_off", "PlayMenu/pb_play_again", "PlayMenu/pb_leave", "PlayMenu/final_en",
                  "PlayMenu/final_zh", "PlayMenu/play_bottom", "PlayMenu/icon_tiles", "PlayMenu/icon_pairs",
                  "PlayMenu/icon_best", "PlayMenu/icon_clears", "PlayMenu/pb_hint_off",
                  "PlayMenu/pb_reshuffle_off", "PlayMenu/pb_show_free_off", "PlayMenu/pb_show_free_on",
                  "PlayMenu/bonus_mark", "PlayMenu/pb_undo", "PlayMenu/pb_undo_off", "PlayMenu/pb_redo",
                  "PlayMenu/pb_redo_off", "PlayMenu/pb_pause", "PlayMenu/pb_leave_small",
                  "UI/button", "UI/panel", "PlayMenu/pb_same_deal", "PlayMenu/paused_en", "PlayMenu/paused_zh",
                  "PlayMenu/pb_same_deal_en", "PlayMenu/pb_same_deal_zh", "PlayMenu/pb_new_deal_en",
                  "PlayMenu/pb_new_deal_zh", "PlayMenu/pb_go_on_en", "PlayMenu/pb_go_on_zh"]
SCENES = {
    "MainGame": {
        "all": ["Audio/", "Fonts/", "MjCube/", "Particles/", "Menu/mainmenu0"] + PLAY_SCENE_HUD,
        "themes": [
            ["Cells/Mahjong/", "Menu/mainmenu3"],
            ["Cells/Fruit/", "Menu/mainmenu2", "Menu/mainmenu3"],
            ["Cells/Aquarium/", "Menu/mainmenu_aq", "PlayMenu/play_bottom_aq"],
            ["Cells/Plant/", "Menu/mainmenu_garden"],
        ],
    },
}
# The level pages: their buttons and the previews' tiles in the chosen theme, on the theme's
# backdrops (the Classic page's two by group, the Modern page's one).
PAGE_THEMES = [["Cells/Mahjong/"], ["Cells/Fruit/"], ["Cells/Aquarium/", "Menu/mainmenu_aq"],
               ["Cells/Plant/", "Menu/mainmenu_garden"]]
PAGE_BUTTONS = ["Level/pb_home", "Level/pb_left", "Level/pb_left_fast", "Level/pb_random",
                "Level/pb_right", "Level/pb_right_fast", "Level/Cube_Box", "Level/kept_mark"]
SCENES["Level"] = {
    "all": ["Audio/", "Fonts/", "MjCube/"] + PAGE_BUTTONS,
    "themes": [t + ["Menu/mainmenu0", "Menu/mainmenu1"] if i < 2 else t for i, t in enumerate(PAGE_THEMES)],
}
SCENES["LevelModern"] = {
    "all": ["Audio/", "Fonts/", "MjCube/"] + PAGE_BUTTONS,
    "themes": [t + ["Menu/mainmenu3"] if i < 2 else t for i, t in enumerate(PAGE_THEMES)],
}
# The random-tile page: its world pieces and the previews' tiles in the chosen theme on the
# theme's backdrop; the challenge map: its frames, padlock and digits on one backdrop whatever
# the theme (it shows no tiles).
WORLD_BAR = ["Level/pblv_left", "Level/pblv_right", "Level/pblv_menu"]
SCENES["LevelRand"] = {
    "all": ["Fonts/", "MjCube/", "Level/Cube_Box", "Level/pblv_randomtile_en", "Level/pblv_randomtile_zh",
            "Level/pblv_random"] + WORLD_BAR,
    "themes": [t + ["Menu/mainmenu0"] if i < 2 else t for i, t in enumerate(PAGE_THEMES)],
}
SCENES["LevelChallenge"] = {
    "all": ["Menu/mainmenu1", "Level/pblv_challenge_en", "Level/pblv_challenge_zh", "Level/fr__blue", "Level/fr__lock", "NumW/"] + WORLD_BAR,
    "themes": [[], [], [], []],
}
# The sub-menu: its backdrop, titles and group buttons in both languages, the same for every theme.
SCENES["MenuSub"] = {
    "all": ["Menu/menu_bg", "MenuSub/title_en", "MenuSub/title_zh", "Menu/pb_return"]
    + [f"Menu/pb_classic_{i}_{lang}" for i in range(1, 6) for lang in ("en", "zh")]
    + [f"Menu/pb_modern_{i}_{lang}" for i in range(1, 4) for lang in ("en", "zh")],
    "themes": [[], [], [], []],
}
# The main menu: its backdrop, title, pages and buttons in both languages, and the tiles of the
# stack that swings in its middle.
MENU_PICTURES = (["Menu/menu_bg", "Menu/title_en", "Menu/title_zh", "Menu/help_en", "Menu/help_zh",
                  "Menu/hint_ads_en", "Menu/hint_ads_zh", "Menu/reward_en", "Menu/reward_zh",
                  "Menu/bonus_day_en", "Menu/bonus_day_zh", "Menu/pb_help", "Menu/pb_privacy", "Menu/pb_return",
                  "Menu/pb_reward", "Menu/pb_reward_yes", "Menu/pb_reward_no", "Menu/pb_continue_en",
                  "Menu/pb_continue_zh", "PlayMenu/icon_tiles"]
                 + [f"Menu/pb_{mode}_{lang}" for mode in ("standard", "innovate", "challenge", "randomtile")
                    for lang in ("en", "zh")]
                 + [f"Menu/pb_solvable_{state}_{lang}" for state in ("on", "off") for lang in ("en", "zh")]
                 + [f"Menu/pb_{fam}_{g}_{lang}" for fam, n in (("classic", 5), ("modern", 3), ("innovate", 5))
                    for g in range(1, n + 1) for lang in ("en", "zh")]
                 + [f"Menu/pb_{look}_{t}" for look in ("style", "stylesel")
                    for t in ("mahjong", "fruit", "aquarium", "flower")])
SCENES["Menu"] = {
    "all": ["Fonts/", "MjBox/", "Cells/Mahjong/"] + MENU_PICTURES,
    "themes": [[], [], [], []],
}
# The first scene shows nothing; the start-up scene its background, title and progress bar.
SCENES["StartAtt"] = {"all": [], "themes": [[], [], [], []]}
# The fonts (Latin and Chinese) come with it: on the web its list is the first download, and the
# renderer reads its fonts once as it starts. The sounds do not: only the play scene plays them, a
# scene that shows pictures of the second download waits for it on the web, and a sound asked for
# before they are in is skipped.
SCENES["Start"] = {"all": ["Start/", "Fonts/"], "themes": [[], [], [], []]}

TABLE_SIZES = {"mahjong": 34, "fruit": 37, "aquarium": 40, "plant": 39}


def png_bytes(img, colors=None):
    """PNG without metadata chunks; colors=N stores a palette of N colours."""
    if colors:
        if img.mode == "RGBA":
            img = img.quantize(colors=colors, method=Image.Quantize.LIBIMAGEQUANT)
        else:
            img = img.convert("RGB").quantize(colors=colors, method=Image.Quantize.LIBIMAGEQUANT)
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=True)
    return buf.getvalue()


def jpeg_bytes(img):
    """Baseline JPEG for the opaque photo-like backgrounds: a gradient keeps all its 8-bit steps
    (a palette PNG bands it) at a fifth of the size. Quality 90: no blocks in the dark corners."""
    buf = io.BytesIO()
    img.convert("RGB").save(buf, format="JPEG", quality=90, optimize=True)
    return buf.getvalue()


def subset_font(path):
    from fontTools import subset
    from fontTools.ttLib import TTFont
    opts = subset.Options()
    opts.hinting = False
    opts.layout_features = ["kern", "liga"]
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.drop_tables += ["FFTM"]
    f = TTFont(path, recalcTimestamp=False)
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=FONT_CHARS)
    sub.subset(f)
    buf = io.BytesIO()
    f.save(buf)
    return buf.getvalue()


def chinese_font():
    """The Chinese characters of ZH_TEXT from Noto Sans CJK SC Bold, their outlines made TrueType
    (quadratic, within a unit of the cubic ones), which the game's font reader takes."""
    from fontTools import subset
    from fontTools.pens.cu2quPen import Cu2QuPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import TTFont, newTable
    f = TTFont(os.path.join(FONT_DIR_NOTO, "NotoSansCJK-Bold.ttc"), fontNumber=CJK_SC, recalcTimestamp=False)
    opts = subset.Options()
    opts.hinting = False
    opts.layout_features = []
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.drop_tables += ["VORG", "vhea", "vmtx", "GPOS", "GSUB", "GDEF", "BASE"]
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=sorted({ord(c) for c in ZH_TEXT}))
    sub.subset(f)
    order = f.getGlyphOrder()
    glyphs = f.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyphs)
        glyphs[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    del f["CFF "]
    f["glyf"] = glyf
    f["loca"] = newTable("loca")
    f["head"].glyphDataFormat = 0
    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    maxp.numGlyphs = len(order)
    maxp.maxZones = 1
    for k in ("maxPoints", "maxContours", "maxCompositePoints", "maxCompositeContours", "maxTwilightPoints",
              "maxStorage", "maxFunctionDefs", "maxInstructionDefs", "maxStackElements",
              "maxSizeOfInstructions", "maxComponentElements", "maxComponentDepth"):
        setattr(maxp, k, 0)  # the points and contours are counted again as the font is written
    f["maxp"] = maxp
    f["post"].formatType = 3.0
    f.sfntVersion = "\x00\x01\x00\x00"
    buf = io.BytesIO()
    f.save(buf)
    return buf.getvalue()


class Build:
    def __init__(self):
        self.files = {}      # relative path -> bytes
        self.manifest = {}   # resource path -> entry
        self.images = {}     # relative path -> PIL image (for the sheets)
        self.face_sets = {}  # theme -> (names, labels, faces)
        self.outside = {}    # path from the repository's root (under OUTSIDE) -> bytes
        self.font_path = LATIN_BOLD

    def put(self, rel, data):
        assert rel not in self.files, rel
        self.files[rel] = data

    def entry(self, path, e):
        assert path not in self.manifest, path
        self.manifest[path] = e

    def image(self, rel, img, colors=None):
        data = jpeg_bytes(img) if rel.endswith(".jpg") else png_bytes(img, colors)
        self.put(rel, data)
        # the sheets show what ships: the decoded file, palette reduction included
        self.images[rel] = Image.open(io.BytesIO(data)).convert("RGBA")

    # -- faces
    def build_faces(self):
        for key, folder, names, _ in faces.THEMES:
            names, labels, pics = faces.theme_faces(key)
            img, rects = faces.atlas(pics)
            rel = f"faces/{key}.png"
            # 256 colours: no visible loss on these flat emoji and drawn faces, a quarter the size
            self.image(rel, img, colors=256)
            shipped = self.images[rel]
            self.face_sets[key] = (names, labels, [shipped.crop((x, y, x + w, y + h)) for x, y, w, h in rects])
            for i, (n, label, r) in enumerate(zip(names, labels, rects)):
                self.entry(folder + n, {"kind": "face", "file": rel, "atlas": rel, "rect": r, "theme": key,
                                        "index": i, "label": label, "dealt": i < 34,
                                        "atlas_size": [shipped.width, shipped.height]})

    # -- tiles
    def build_tiles(self):
        self.image("tiles/tile_body.png", tiles.tile_body())
        self.image("tiles/preview_body.png", tiles.tile_body(accent=(28, 128, 96)))
        self.image("tiles/selection_glow.png", tiles.selection_marker())
        self.image("tiles/hint_overlay.png", tiles.hint_marker())
        self.entry("MjCube/MjCubeBoxBase", {
            "kind": "tile", "file": "tiles/tile_body.png", "role": "body", "face_slot": 1,
            "note": "body texture on all six sides; the face material (slot 1) is drawn over every side"})
        self.entry("Level/Cube_Box", {
            "kind": "tile", "file": "tiles/preview_body.png", "role": "body",
            "note": "level-select preview tile: no face, a small jade mark instead"})
        self.entry("MjCube/MjCubeBox__hint", {
            "kind": "tile", "file": "tiles/selection_glow.png", "role": "selection", "scale": 1.08,
            "blend": "additive", "note": "selection marker: slightly larger translucent glowing cube"})
        self.entry("MjCube/MjCubeBox__mask", {
            "kind": "tile", "file": "tiles/hint_overlay.png", "role": "hint", "scale": 1.03, "blend": "alpha",
            "pulse": {"alpha_min": 0.45, "alpha_max": 1.0, "hz": 1.5},
            "note": "hint marker: cyan corner brackets, pulsed by the renderer"})
        for n in faces.MAHJONG_NAMES:
            short = n[len("mjpng_"):]
            self.entry("MjBox/Mjbox_" + short, {
                "kind": "tile", "file": "tiles/tile_body.png", "role": "body", "face": "Cells/Mahjong/" + n,
                "note": "decorative menu tile with a fixed mahjong face"})

    # -- effects
    def build_effects(self):
        self.image("effects/ring.png", tiles.ring_texture())
        self.image("effects/spark.png", tiles.spark_texture())
        self.image("effects/glow.png", tiles.soft_dot(128))
        self.image("effects/bubble.png", tiles.bubble_texture())
        self.entry("Particles/MyShockwave", {
            "kind": "effect", "file": "effects/ring.png", "blend": "additive", "duration": 0.6,
            "emitters": [
                {"texture": "effects/ring.png", "count": 1, "lifetime": 0.45, "size": [0.3, 2.2],
                 "color": [1.0, 0.86, 0.45], "alpha": [0.9, 0.0]},
                {"texture": "effects/spark.png", "count": 14, "lifetime": 0.55, "size": [0.35, 0.05],
                 "speed": [1.5, 3.0], "direction": "radial", "color": [1.0, 0.95, 0.8], "alpha": [1.0, 0.0]}]})
        self.entry("Particles/MyFinal_Eff_Heal_1", {
            "kind": "effect", "file": "effects/glow.png", "blend": "additive", "duration": 3.0,
            "emitters": [
                {"texture": "effects/glow.png", "count": 1, "lifetime": 2.5, "size": [2.0, 7.0],
                 "color": [1.0, 0.85, 0.5], "alpha": [0.7, 0.0]},
                {"texture": "effects/spark.png", "count": 60, "rate": 30, "lifetime": 1.8, "size": [0.3, 0.1],
                 "speed": [0.8, 2.0], "direction": "up", "area": [6.0, 0.5, 3.0],
                 "color": [1.0, 0.92, 0.6], "alpha": [1.0, 0.0]}]})
        bubbles = {"texture": "effects/bubble.png", "rate": 8, "lifetime": 4.0, "size": [0.12, 0.4],
                   "speed": [0.8, 1.6], "direction": "up", "wobble": 0.25, "area": [8.0, 0.2, 3.0],
                   "color": [1.0, 1.0, 1.0], "alpha": [0.9, 0.0]}
        self.entry("Particles/MyFinalBubleEffect", {
            "kind": "effect", "file": "effects/bubble.png", "blend": "alpha", "duration": 6.0,
            "emitters": [dict(bubbles, count=60, rate=20)]})
        self.entry("Particles/MyBubleEffect", {
            "kind": "effect", "file": "effects/bubble.png", "blend": "alpha", "duration": -1,
            "note": "aquarium ambience: loops while shown", "emitters": [bubbles]})

    # -- scene pictures
    def build_ui(self):
        aliases = {"Menu/menu_bg": ["Start/start_bg"], "Menu/title_en": ["Start/title_en"],
                   "Menu/title_zh": ["Start/title_zh"]}
        for path, rel, img, extra, colors in ui.sprites() + house.sprites():
            self.image(rel, img, colors)
            e = {"kind": "sprite", "file": rel}
            e.update(extra)
            if path.endswith("_en"):
                e["lang"] = "en"
            elif path.endswith("_zh"):
                e["lang"] = "zh"
            self.entry(path, e)
            for alias in aliases.get(path, []):
                self.entry(alias, dict(e))
        # the English title and help are the scenes' defaults
        self.entry("Menu/title", dict(self.manifest["Menu/title_en"]))
        self.entry("Menu/help", dict(self.manifest["Menu/help_en"]))

    # -- sound and font
    def build_sounds(self):
        for path, name, sid, maker in sounds.CLIPS:
            samples = maker()
            rel = "sounds/" + name
            self.put(rel, sounds.to_wav(samples))
            self.entry(path, {"kind": "sound", "file": rel, "id": sid,
                              "seconds": round(len(samples) / sounds.RATE, 3)})

    def build_font(self):
        rel = "fonts/DejaVuSans-Bold.ttf"
        self.put(rel, subset_font(LATIN_BOLD))
        self.entry("Fonts/HUD", {"kind": "font", "file": rel, "note": "Latin subset of DejaVu Sans Bold"})
        rel = "fonts/game_zh.ttf"
        self.put(rel, chinese_font())
        self.entry("Fonts/HUD_zh", {"kind": "font", "file": rel,
                                    "note": "the game's Chinese characters from Noto Sans CJK SC Bold"})

    # -- the program's icon, for the web app and the desktop
    def build_app_icons(self):
        def put(rel, img):
            assert rel.startswith(OUTSIDE) and rel not in self.outside, rel
            self.outside[rel] = png_bytes(img)
            self.images[rel] = img
        put("web/icons/icon-192.png", appicon.icon(192))
        put("web/icons/icon-512.png", appicon.icon(512))
        put("web/icons/icon-maskable-512.png", appicon.maskable(512))
        put("web/icons/apple-touch-icon.png", appicon.touch(180))
        for n in DESKTOP_ICON_SIZES:
            put(f"desktop/icons/hicolor/{n}x{n}/apps/cubetiles.png", appicon.icon(n))

    def run(self):
        self.build_app_icons()
        self.build_faces()
        self.build_tiles()
        self.build_effects()
        self.build_ui()
        self.build_sounds()
        self.build_font()
        text = json.dumps(self.manifest, indent=1, sort_keys=True, ensure_ascii=False) + "\n"
        self.put("manifest.json", text.encode("utf-8"))
        self.put("scenes.json", (json.dumps(SCENES, indent=1, sort_keys=True) + "\n").encode("utf-8"))
        return self


def verify(b):
    """Self-checks of a fresh build: everything the game names exists and every reference holds."""
    problems = []
    for p in REQUIRED:
        if p not in b.manifest:
            problems.append(f"no asset for required resource {p}")
    for theme, n in TABLE_SIZES.items():
        got = len(b.face_sets[theme][0])
        if got != n:
            problems.append(f"{theme}: {got} faces, table has {n}")
    for path, e in b.manifest.items():
        for key in ("file", "atlas"):
            if key in e and e[key] not in b.files:
                problems.append(f"{path}: {key} {e[key]} not produced")
        if e["kind"] == "face":
            w, h = b.images[e["atlas"]].size
            x, y, rw, rh = e["rect"]
            if x < 0 or y < 0 or x + rw > w or y + rh > h:
                problems.append(f"{path}: rect {e['rect']} outside atlas {w}x{h}")
        if "face" in e and e["face"] not in b.manifest:
            problems.append(f"{path}: face {e['face']} missing")
        for em in e.get("emitters", []):
            if em["texture"] not in b.files:
                problems.append(f"{path}: texture {em['texture']} not produced")
    for scene, needs in SCENES.items():
        for p in needs["all"] + [p for t in needs["themes"] for p in t]:
            if not any(k == p or (p.endswith("/") and k.startswith(p)) for k in b.manifest):
                problems.append(f"scene {scene}: {p} names no resource")
    # no two faces of a theme may be the same picture
    for theme, (names, _, pics) in b.face_sets.items():
        seen = {}
        for n, p in zip(names, pics):
            key = p.tobytes()
            if key in seen:
                problems.append(f"{theme}: {n} is identical to {seen[key]}")
            seen[key] = n
    return problems


def write(b, out):
    for rel, data in b.files.items():
        dst = os.path.join(out, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "wb") as fh:
            fh.write(data)


def stale_files(b, out):
    """Files under out that this build no longer writes (hand-written files excepted)."""
    extra = []
    for root, _, names in os.walk(out):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), out)
            if rel not in b.files and rel not in HAND_WRITTEN:
                extra.append(rel)
    return sorted(extra)


def write_outside(b):
    for rel, data in b.outside.items():
        dst = os.path.join(REPO, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "wb") as fh:
            fh.write(data)


def stale_outside(b):
    """Files in the OUTSIDE folders that this build no longer writes, from the repository's root."""
    extra = []
    for folder in OUTSIDE:
        for root, _, names in os.walk(os.path.join(REPO, folder)):
            for n in names:
                rel = os.path.relpath(os.path.join(root, n), REPO)
                if rel not in b.outside:
                    extra.append(rel)
    return sorted(extra)


def check(b):
    bad = []
    with tempfile.TemporaryDirectory() as tmp:
        write(b, tmp)
        for rel in sorted(b.files):
            mine = os.path.join(tmp, rel)
            theirs = os.path.join(ASSETS, rel)
            if not os.path.exists(theirs):
                bad.append(f"missing in assets/: {rel}")
                continue
            with open(mine, "rb") as a, open(theirs, "rb") as c:
                if a.read() != c.read():
                    bad.append(f"differs: {rel}")
    for rel in stale_files(b, ASSETS):
        bad.append(f"not produced by the generators: {rel}")
    for rel, data in sorted(b.outside.items()):
        path = os.path.join(REPO, rel)
        if not os.path.exists(path):
            bad.append(f"missing: {rel}")
            continue
        with open(path, "rb") as fh:
            if fh.read() != data:
                bad.append(f"differs: {rel}")
    for rel in stale_outside(b):
        bad.append(f"not produced by the generators: {rel}")
    if not os.path.exists(os.path.join(ASSETS, "LICENSES")):
        bad.append("missing: LICENSES")
    return bad


# ---------------------------------------------------------------- contact sheets

def _label(d, xy, text, size=13, fill=(230, 235, 240, 255)):
    d.text(xy, text, font=font("latin_regular", size), fill=fill)


def face_sheet(names, labels, pics, cell=170, scale=1.0, with_text=True):
    body = tiles.tile_body().resize((128, 128), Image.LANCZOS)
    cols = 6
    rows = (len(pics) + cols - 1) // cols
    tile = int(128 * scale)
    ch = cell if with_text else tile + 8
    cw = 150 if with_text else tile + 8
    img = Image.new("RGBA", (cols * cw + 10, rows * ch + 10), (22, 40, 58, 255))
    d = ImageDraw.Draw(img)
    for i, (n, lab, p) in enumerate(zip(names, labels, pics)):
        t = body.copy()
        t.alpha_composite(p)
        if scale != 1.0:
            t = t.resize((tile, tile), Image.LANCZOS)
        x, y = 5 + (i % cols) * cw, 5 + (i // cols) * ch
        img.alpha_composite(t, (x + (cw - tile) // 2, y + 4))
        if i >= 34:
            d.rectangle((x + 2, y + 2, x + cw - 3, y + tile + 6), outline=(240, 120, 90, 255), width=2)
        if with_text:
            _label(d, (x + 6, y + tile + 8), n, 13)
            _label(d, (x + 6, y + tile + 24), lab[:20], 11, (170, 190, 210, 255))
    return img


def ui_sheet(b):
    items = [(p, e) for p, e in sorted(b.manifest.items()) if e["kind"] in ("sprite", "tile", "effect")]
    seen = set()
    thumbs = []
    for p, e in items:
        rel = e["file"]
        if rel in seen or rel not in b.images:
            continue
        seen.add(rel)
        img = b.images[rel].convert("RGBA")
        s = min(1.0, 260 / img.width, 300 / img.height)
        thumbs.append((p, img.resize((max(1, int(img.width * s)), max(1, int(img.height * s))), Image.LANCZOS)))
    cw, ch, cols = 280, 340, 8
    rows = (len(thumbs) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cw, rows * ch), (44, 48, 56, 255))
    d = ImageDraw.Draw(sheet)
    for i, (p, t) in enumerate(thumbs):
        x, y = (i % cols) * cw, (i // cols) * ch
        # checker behind transparent pieces
        for cy in range(y + 6, y + 306, 20):
            for cx in range(x + 6, x + 274, 20):
                if ((cx - x) // 20 + (cy - y) // 20) % 2 == 0:
                    d.rectangle((cx, cy, min(cx + 19, x + 273), min(cy + 19, y + 305)), fill=(58, 62, 72, 255))
        sheet.alpha_composite(t, (x + (cw - t.width) // 2, y + 6 + (300 - t.height) // 2))
        _label(d, (x + 6, y + 312), p, 12)
    return sheet


def icon_sheet(b):
    """The program's icons as a desktop and a phone show them: every desktop size on a light and
    a dark panel with the menu entry's name under the largest, then the web app's icons, the
    maskable one also cut to a circle and a rounded square as launchers may."""
    rows = [("light", (236, 238, 242, 255), (30, 34, 40, 255)), ("dark", (36, 40, 48, 255), (230, 235, 240, 255))]
    sizes = DESKTOP_ICON_SIZES
    w = sum(sizes) + 40 * (len(sizes) + 1)
    sheet = Image.new("RGBA", (w, 2 * 600 + 300), (60, 64, 72, 255))
    d = ImageDraw.Draw(sheet)
    for r, (_, bg, fg) in enumerate(rows):
        y0 = r * 600
        d.rectangle((0, y0, w, y0 + 599), fill=bg)
        x = 40
        for n in sizes:
            sheet.alpha_composite(b.images[f"desktop/icons/hicolor/{n}x{n}/apps/cubetiles.png"], (x, y0 + 40 + 512 - n))
            _label(d, (x, y0 + 560), f"{n} px", 16, fg)
            x += n + 40
        _label(d, (x - 552 + 200, y0 + 8), "Cube Tiles", 22, fg)
    y0 = 1200
    x = 40
    web = [b.images["web/icons/icon-192.png"], b.images["web/icons/icon-512.png"], b.images["web/icons/apple-touch-icon.png"]]
    masked = b.images["web/icons/icon-maskable-512.png"]
    for cut in ("circle", "squircle"):
        m = Image.new("L", masked.size, 0)
        if cut == "circle":
            ImageDraw.Draw(m).ellipse((0, 0, masked.width - 1, masked.height - 1), fill=255)
        else:
            ImageDraw.Draw(m).rounded_rectangle((0, 0, masked.width - 1, masked.height - 1), 130, fill=255)
        shaped = new(*masked.size)
        shaped.paste(masked, (0, 0), m)
        web.append(shaped.resize((192, 192), Image.LANCZOS))
    for img in web:
        img = img.convert("RGBA") if img.height <= 200 else img.resize((192, 192), Image.LANCZOS)
        sheet.alpha_composite(img, (x, y0 + 40))
        x += img.width + 40
    _label(d, (40, y0 + 260), "web app: 192, 512 (shown at 192), apple-touch 180, maskable cut as a circle and a rounded square",
           16, (230, 235, 240, 255))
    return sheet


def sheets(b, out):
    os.makedirs(out, exist_ok=True)
    for theme, (names, labels, pics) in b.face_sets.items():
        face_sheet(names, labels, pics).convert("RGB").save(os.path.join(out, f"faces_{theme}.png"))
        face_sheet(names, labels, pics, scale=48 / 128, with_text=False).convert("RGB").save(
            os.path.join(out, f"faces_{theme}_48px.png"))
    ui_sheet(b).convert("RGB").save(os.path.join(out, "ui.png"))
    icon_sheet(b).convert("RGB").save(os.path.join(out, "app_icons.png"))
    mock.all_mocks(b).save(os.path.join(out, "screens.png"))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--out", default=None)
    ap.add_argument("--sheets", default=None, metavar="DIR")
    args = ap.parse_args()

    b = Build().run()
    problems = verify(b)
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    if args.sheets:
        sheets(b, args.sheets)
    if args.check:
        bad = check(b)
        if bad:
            print("assets are out of date (run tools/art/build.py):", file=sys.stderr)
            print("\n".join("  " + x for x in bad), file=sys.stderr)
            return 1
        print(f"assets reproduce: {len(b.files)} files, {len(b.manifest)} resources, "
              f"{len(b.outside)} icons")
        return 0
    if not args.sheets or args.out:
        out = args.out or ASSETS
        write(b, out)
        if out == ASSETS:
            for rel in stale_files(b, ASSETS):
                os.remove(os.path.join(ASSETS, rel))
            write_outside(b)
            for rel in stale_outside(b):
                os.remove(os.path.join(REPO, rel))
        total = sum(len(v) for v in b.files.values())
        print(f"wrote {len(b.files)} files ({total / 1e6:.2f} MB), {len(b.manifest)} resources to {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
