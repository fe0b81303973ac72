"""Scene pictures: backgrounds, titles, help, dialogs, buttons, level-page and map pieces.

One look throughout: deep calm backgrounds, ivory tiles, round buttons in a few strong colours
with white line icons, white bold text. Chinese text is set in Noto Sans CJK.
Each maker returns a list of (resource path, file name, image, extra manifest fields, language).
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import faces
import icons
import tiles
from common import (PAL, darken, fit_font, font, lighten, mix, new, radial_glow, rgba, text_font,
                    vertical_gradient, with_shadow)

SS = 3  # supersampling for UI shapes

TEAL = (24, 140, 136)
NAVY = (34, 66, 100)
GOLD = (238, 176, 40)
CORAL = (226, 92, 72)
PLUM = (128, 86, 184)
SKY = (48, 140, 210)
AMBER = (206, 124, 28)

BG_W, BG_H = 720, 1560   # backgrounds: phone aspect, scaled to cover the screen


# ---------------------------------------------------------------- shared pieces

def _ss_canvas(w, h):
    return new(w * SS, h * SS)


def _down(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def round_button(color, icon, size=160, ring=None):
    """A round button: coloured disc with a light top, thin rim and a white icon, on a soft shadow."""
    pad = 10
    S = (size - 2 * pad) * SS
    disc = new(S, S)
    d = ImageDraw.Draw(disc)
    d.ellipse((0, 0, S - 1, S - 1), fill=rgba(darken(color, 0.25)))
    d.ellipse((S * .03, S * .02, S * .97, S * .94), fill=rgba(color))
    # a soft light on the upper half
    hl = new(S, S)
    ImageDraw.Draw(hl).ellipse((S * .12, S * .06, S * .88, S * .56), fill=(255, 255, 255, 46))
    disc.alpha_composite(hl.filter(ImageFilter.GaussianBlur(S * .03)))
    if ring:
        d.ellipse((S * .02, S * .02, S * .98, S * .98), outline=rgba(ring), width=int(S * .045))
    icon(ImageDraw.Draw(disc), S)
    disc = _down(disc, size - 2 * pad, size - 2 * pad)
    return with_shadow(disc, radius=5, opacity=0.45, offset=(0, 4), pad=pad)


def pill_button(w, h, color, text, lang, icon=None, sub=None):
    """A wide rounded button with a label (and an optional second, smaller line)."""
    pad = 10
    iw, ih = w - 2 * pad, h - 2 * pad
    img = new(iw * SS, ih * SS)
    d = ImageDraw.Draw(img)
    r = ih * SS * 0.32
    d.rounded_rectangle((0, 0, iw * SS - 1, ih * SS - 1), r, fill=rgba(darken(color, 0.25)))
    d.rounded_rectangle((0, 0, iw * SS - 1, ih * SS * 0.93), r, fill=rgba(color))
    hl = new(iw * SS, ih * SS)
    ImageDraw.Draw(hl).rounded_rectangle((iw * SS * .03, ih * SS * .06, iw * SS * .97, ih * SS * .45), r * .8,
                                         fill=(255, 255, 255, 38))
    img.alpha_composite(hl.filter(ImageFilter.GaussianBlur(SS * 3)))
    x0 = 0
    if icon:
        isz = int(ih * SS * 0.9)
        ic = new(isz, isz)
        icon(ImageDraw.Draw(ic), isz)
        img.alpha_composite(ic, (int(ih * SS * 0.25), int(ih * SS * 0.02)))
        x0 = int(ih * SS * 0.9)
    avail = iw * SS - x0 - ih * SS * 0.5
    cx = x0 + (iw * SS - x0) / 2
    if sub:
        f = fit_font(None, text, avail, ih * SS * 0.42, int(ih * SS * 0.42), lang=lang)
        d.text((cx, ih * SS * 0.36), text, font=f, fill=(255, 255, 255, 255), anchor="mm")
        f2 = fit_font(None, sub, avail, ih * SS * 0.26, int(ih * SS * 0.26), lang=lang, regular=True)
        d.text((cx, ih * SS * 0.72), sub, font=f2, fill=(255, 255, 255, 220), anchor="mm")
    else:
        f = fit_font(None, text, avail, ih * SS * 0.5, int(ih * SS * 0.5), lang=lang)
        d.text((cx, ih * SS * 0.47), text, font=f, fill=(255, 255, 255, 255), anchor="mm")
    img = _down(img, iw, ih)
    return with_shadow(img, radius=5, opacity=0.45, offset=(0, 4), pad=pad)


def switch_button(w, h, on, text, sub, lang):
    """A setting's switch: a dark rounded plate with its name and what it does on the left, and a
    sliding switch on the right, teal with the knob to the right when on, grey to the left when off."""
    pad = 10
    iw, ih = w - 2 * pad, h - 2 * pad
    W, H = iw * SS, ih * SS
    img = new(W, H)
    d = ImageDraw.Draw(img)
    r = H * 0.32
    d.rounded_rectangle((0, 0, W - 1, H - 1), r, fill=rgba(darken(NAVY, 0.35)))
    d.rounded_rectangle((0, 0, W - 1, H * 0.93), r, fill=rgba(NAVY),
                        outline=(255, 255, 255, 60), width=2 * SS)
    # the switch: a track with a round knob
    th = H * 0.50
    tw = th * 1.9
    tx1 = W - H * 0.28
    tx0, ty0 = tx1 - tw, H * 0.465 - th / 2
    track = TEAL if on else (96, 106, 120)
    d.rounded_rectangle((tx0, ty0, tx1, ty0 + th), th / 2, fill=rgba(darken(track, 0.3)))
    d.rounded_rectangle((tx0 + SS * 2, ty0 + SS * 2, tx1 - SS * 2, ty0 + th - SS * 2), th / 2,
                        fill=rgba(track))
    kr = th * 0.40
    kx = tx1 - th / 2 if on else tx0 + th / 2
    ky = ty0 + th / 2
    d.ellipse((kx - kr, ky - kr + SS * 2, kx + kr, ky + kr + SS * 2), fill=(0, 0, 0, 70))
    d.ellipse((kx - kr, ky - kr, kx + kr, ky + kr), fill=(255, 255, 255, 255))
    if on:
        k = new(int(2 * kr), int(2 * kr))
        icons.check(ImageDraw.Draw(k), int(2 * kr), c=rgba(TEAL))
        img.alpha_composite(k, (int(kx - kr), int(ky - kr)))
    # the name and what it does
    x0 = H * 0.30
    avail = tx0 - x0 - H * 0.18
    f = fit_font(None, text, avail, H * 0.40, int(H * 0.40), lang=lang)
    d.text((x0, H * 0.34), text, font=f, fill=(255, 255, 255, 255), anchor="lm")
    f2 = fit_font(None, sub, avail, H * 0.25, int(H * 0.25), lang=lang, regular=True)
    d.text((x0, H * 0.70), sub, font=f2, fill=(200, 216, 232, 255), anchor="lm")
    img = _down(img, iw, ih)
    return with_shadow(img, radius=5, opacity=0.45, offset=(0, 4), pad=pad)


def panel(w, h, color=(16, 32, 50), alpha=228, radius=40, border=(255, 255, 255, 40)):
    img = new(w * SS, h * SS)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius * SS, fill=rgba(color, alpha),
                        outline=border, width=2 * SS)
    return _down(img, w, h)


# Chinese punctuation that closes: a line never starts with it, it hangs at the end of the line
# before instead.
CLOSING = set("。，、；：！？）」』》】〉…%—")


def _wrap(text, f, max_w):
    """Greedy line breaking: by words for English, by characters for Chinese."""
    probe = ImageDraw.Draw(new(4, 4))
    cjk = any(ord(ch) > 0x2E80 for ch in text)
    tokens = list(text) if cjk else text.split(" ")
    lines, cur = [], ""
    for t in tokens:
        cand = (cur + t) if cjk else (cur + " " + t if cur else t)
        if probe.textlength(cand, font=f) <= max_w or not cur or (cjk and t in CLOSING):
            cur = cand
        else:
            lines.append(cur)
            cur = t
    if cur:
        lines.append(cur)
    return lines


def _paragraph(d, x, y, text, f, max_w, fill, spacing=1.35):
    size = f.size
    for line in _wrap(text, f, max_w):
        d.text((x, y), line, font=f, fill=fill)
        y += size * spacing
    return y


def _mini_tile(size, face=None, selected=False):
    """A small flat tile (as seen from above) for diagrams and theme buttons."""
    body = tiles.tile_body().resize((size, size), Image.LANCZOS)
    if face is not None:
        body.alpha_composite(face.resize((size, size), Image.LANCZOS))
    if selected:
        body.alpha_composite(tiles.selection_marker().resize((size, size), Image.LANCZOS))
    return body


# ---------------------------------------------------------------- backgrounds

def _soft_shapes(img, rng, count, color, alpha_range, size_range, blur):
    layer = new(*img.size)
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        s = rng.uniform(*size_range)
        x, y = rng.uniform(-0.1, 1.1) * img.width, rng.uniform(-0.05, 1.05) * img.height
        a = int(rng.uniform(*alpha_range))
        d.ellipse((x - s, y - s, x + s, y + s), fill=rgba(color, a))
    img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(blur)))


def _tile_pattern(img, rng, color, alpha, count=22):
    """Faint tilted tile outlines drifting over a background: the game's motif."""
    layer = new(*img.size)
    for _ in range(count):
        s = int(rng.uniform(70, 150))
        t = new(s * 2, s * 2)
        ImageDraw.Draw(t).rounded_rectangle((s * .5, s * .5, s * 1.5, s * 1.5), s * .18,
                                            outline=rgba(color, alpha), width=max(2, s // 22))
        t = t.rotate(rng.uniform(-30, 30), resample=Image.BICUBIC)
        layer.alpha_composite(t, (int(rng.uniform(-0.1, 0.95) * img.width), int(rng.uniform(-0.05, 0.95) * img.height)))
    img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(1.2)))


def _vignette(img, strength=0.45):
    g = Image.radial_gradient("L").resize(img.size, Image.BILINEAR)
    a = g.point(lambda v: int(min(255, max(0, (v - 90) * 1.4)) * strength))
    dark = Image.new("RGBA", img.size, (0, 0, 0, 255))
    dark.putalpha(a)
    img.alpha_composite(dark)


def background(kind):
    rng = random.Random("bg-" + kind)
    W, H = BG_W, BG_H
    if kind == "menu":
        img = vertical_gradient(W, H, (16, 44, 70), (10, 22, 38), "RGBA")
        _soft_shapes(img, rng, 6, (40, 150, 160), (30, 60), (160, 300), 80)
        _tile_pattern(img, rng, (160, 220, 230), 34)
    elif kind == "jade":        # mahjong classic: deep jade felt
        img = vertical_gradient(W, H, (22, 92, 78), (8, 48, 44), "RGBA")
        _soft_shapes(img, rng, 5, (60, 170, 130), (25, 50), (200, 320), 90)
        _tile_pattern(img, rng, (190, 240, 210), 22, 16)
    elif kind == "slate":       # level pages of the later groups
        img = vertical_gradient(W, H, (34, 58, 96), (14, 24, 46), "RGBA")
        _soft_shapes(img, rng, 6, (90, 130, 220), (25, 50), (180, 300), 90)
        _tile_pattern(img, rng, (190, 210, 255), 22, 16)
    elif kind == "fruit":       # warm orchard dusk
        img = vertical_gradient(W, H, (196, 92, 76), (84, 30, 62), "RGBA")
        _soft_shapes(img, rng, 7, (255, 170, 110), (30, 60), (140, 260), 80)
        layer = new(W, H)
        d = ImageDraw.Draw(layer)
        for _ in range(20):
            r = rng.uniform(30, 80)
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            d.ellipse((x - r, y - r, x + r, y + r), outline=(255, 220, 190, 34), width=4)
        img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(1.2)))
    elif kind == "modern":
        img = vertical_gradient(W, H, (52, 40, 104), (18, 16, 44), "RGBA")
        layer = new(W, H)
        d = ImageDraw.Draw(layer)
        for i in range(-8, 24):
            x = i * 70
            d.line([(x, 0), (x + H * 0.5, H)], fill=(170, 150, 255, 18), width=18)
        img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(4)))
        _soft_shapes(img, rng, 5, (140, 100, 240), (30, 60), (180, 300), 90)
    elif kind == "aquarium":
        img = vertical_gradient(W, H, (30, 120, 170), (6, 30, 64), "RGBA")
        rays = new(W, H)
        d = ImageDraw.Draw(rays)
        for i in range(7):
            x = rng.uniform(0, W)
            wdt = rng.uniform(40, 110)
            d.polygon([(x, 0), (x + wdt, 0), (x + wdt * 2.6 - 260, H * 0.8), (x - 260, H * 0.8)],
                      fill=(200, 240, 255, int(rng.uniform(14, 28))))
        fade = Image.linear_gradient("L").resize((W, H)).point(lambda v: 255 - v)
        rays = rays.filter(ImageFilter.GaussianBlur(24))
        rays.putalpha(ImageChops.multiply(rays.getchannel("A"), fade))
        img.alpha_composite(rays)
        bub = tiles.bubble_texture(64)
        for _ in range(26):
            s = int(rng.uniform(10, 40))
            b = bub.resize((s, s), Image.LANCZOS)
            img.alpha_composite(b, (int(rng.uniform(0, W - s)), int(rng.uniform(0, H - s))))
    elif kind == "garden":
        img = vertical_gradient(W, H, (64, 120, 80), (18, 52, 34), "RGBA")
        _soft_shapes(img, rng, 6, (170, 220, 120), (25, 50), (160, 280), 90)
        layer = new(W, H)
        for _ in range(18):
            L = int(rng.uniform(90, 200))
            leaf = new(L * 2, L * 2)
            ld = ImageDraw.Draw(leaf)
            ld.ellipse((L * 0.2, L * 0.72, L * 1.8, L * 1.28), fill=(200, 240, 160, 22))
            ld.line([(L * 0.25, L), (L * 1.75, L)], fill=(200, 240, 160, 30), width=3)
            leaf = leaf.rotate(rng.uniform(0, 180), resample=Image.BICUBIC)
            layer.alpha_composite(leaf, (int(rng.uniform(-L, W - L)), int(rng.uniform(-L, H - L))))
        img.alpha_composite(layer.filter(ImageFilter.GaussianBlur(3)))
    else:
        raise KeyError(kind)
    _vignette(img)
    return img.convert("RGB")


def bottom_strip(aquarium):
    """The image at the foot of the play HUD; the aquarium one is a sandy sea floor with weed."""
    W, H = 1080, 300
    img = new(W, H)
    if not aquarium:
        g = Image.linear_gradient("L").resize((W, H)).point(lambda v: int(v * 0.55))
        img = Image.new("RGBA", (W, H), (6, 14, 24, 255))
        img.putalpha(g)
        return img
    rng = random.Random("seafloor")
    d = ImageDraw.Draw(img)
    # weed first, so the sand covers its roots
    for _ in range(16):
        x = rng.uniform(0, W)
        h = rng.uniform(90, 220)
        col = rng.choice([(40, 150, 90), (30, 120, 80), (70, 170, 100)])
        pts = []
        for k in range(13):
            t = k / 12
            pts.append((x + math.sin(t * 5 + x) * 14, H - 40 - t * h))
        d.line(pts, fill=rgba(col, 230), width=int(rng.uniform(10, 18)), joint="curve")
    sand = [(0, H)]
    for k in range(0, W + 1, 20):
        sand.append((k, H - 70 - 18 * math.sin(k / 140.0) - 10 * math.sin(k / 53.0)))
    sand.append((W, H))
    d.polygon(sand, fill=(214, 186, 130, 255))
    for _ in range(40):
        x, y = rng.uniform(0, W), rng.uniform(H - 50, H - 5)
        r = rng.uniform(3, 8)
        d.ellipse((x - r, y - r * .7, x + r, y + r * .7), fill=(190, 160, 110, 255))
    for _ in range(4):
        x = rng.uniform(60, W - 60)
        d.pieslice((x - 26, H - 80, x + 26, H - 30), 180, 360, fill=(240, 170, 160, 255))
    return img.filter(ImageFilter.GaussianBlur(0.6))


# ---------------------------------------------------------------- titles and pages

TITLE = {"en": ("Cube Tiles", "match · clear · relax"), "zh": ("方块麻将", "配对 · 消除 · 放松")}


def _cube_icon(size):
    """Three stacked ivory cubes with faces, the little emblem beside the title."""
    S = size * SS
    img = new(S, S)
    mj = faces.mahjong_faces()
    picks = [mj[31], mj[9], mj[18]]

    def cube(cx, cy, s, face):
        d = ImageDraw.Draw(img)
        top = [(cx, cy - s * .5), (cx + s * .87, cy), (cx, cy + s * .5), (cx - s * .87, cy)]
        left = [(cx - s * .87, cy), (cx, cy + s * .5), (cx, cy + s * 1.5), (cx - s * .87, cy + s)]
        right = [(cx + s * .87, cy), (cx, cy + s * .5), (cx, cy + s * 1.5), (cx + s * .87, cy + s)]
        d.polygon(left, fill=(226, 212, 182, 255))
        d.polygon(right, fill=(196, 178, 142, 255))
        d.polygon(top, fill=(250, 245, 232, 255))
        # face on the left side, sheared into place
        fs = int(s * 1.0)
        f = face.resize((fs, fs), Image.LANCZOS)
        coeffs = (1 / 0.87 * (fs / s), 0, 0, -0.5 / 0.87 * (fs / s), fs / s, 0)
        w2, h2 = int(s * .87), int(s * 1.5)
        sheared = f.transform((w2, h2), Image.AFFINE, coeffs, resample=Image.BICUBIC)
        img.alpha_composite(sheared, (int(cx - s * .87), int(cy)))

    s = S * 0.2
    cube(S * 0.5, S * 0.2, s, picks[0])
    cube(S * 0.5 - s * .87, S * 0.2 + s * 1.5, s, picks[1])
    cube(S * 0.5 + s * .87, S * 0.2 + s * 1.5, s, picks[2])
    return _down(img, size, size)


def title(lang):
    W, H = 1000, 340
    img = new(W, H)
    emblem = _cube_icon(260)
    img.alpha_composite(with_shadow(emblem, 8, 0.5, (0, 6), pad=0), (20, 40))
    main, sub = TITLE[lang]
    d = ImageDraw.Draw(img)
    f = fit_font(None, main, 660, 170, 150, lang=lang)
    tx = 300
    d.text((tx, 150), main, font=f, fill=(255, 255, 255, 255), anchor="lm", stroke_width=0)
    f2 = text_font(lang, 46, regular=True)
    d.text((tx + 6, 262), sub, font=f2, fill=rgba(PAL["gold"]), anchor="lm")
    return with_shadow(img, 6, 0.5, (0, 4))


SUBTITLE = {"en": "Choose a group", "zh": "选择关卡组"}


def sub_title(lang):
    W, H = 900, 160
    img = new(W, H)
    d = ImageDraw.Draw(img)
    f = fit_font(None, SUBTITLE[lang], 860, 110, 96, lang=lang)
    d.text((W / 2, H / 2), SUBTITLE[lang], font=f, fill=(255, 255, 255, 255), anchor="mm")
    return with_shadow(img, 5, 0.5, (0, 3))


HELP = {
    "en": {
        "title": "How to play",
        "lines": [
            "Tap two free tiles with the same picture to remove them. Clear every tile to win.",
            "A tile is free when one side along its row and one side along its column are open. "
            "Tiles above or below never block it.",
            "There is no time limit. When no free pair is left, the tiles reshuffle themselves.",
            "Hint marks a free pair. Reshuffle deals the pictures again.",
            "Drag to turn the stack; pinch or scroll to zoom.",
        ],
        "free": "free", "blocked": "blocked", "close": "Tap anywhere to close",
    },
    "zh": {
        "title": "玩法说明",
        "lines": [
            "点击两张图案相同的空闲方块即可消除。消除全部方块即可过关。",
            "方块在其所在行的一侧和所在列的一侧都空着时即为空闲。上方或下方的方块不会挡住它。",
            "没有时间限制。没有可配对的空闲方块时，方块会自动重新洗牌。",
            "提示会标出一对空闲方块；洗牌会重新分配图案。",
            "拖动可旋转方块堆，双指捏合或滚轮可缩放。",
        ],
        "free": "空闲", "blocked": "被挡住", "close": "点击任意处关闭",
    },
}


def _free_diagram(cells, target, ok, label, lang):
    """Top view of a 3 x 3 patch: which neighbours hold tiles, and whether the middle one is free."""
    T = 92
    gap = 8
    W = 3 * T + 2 * gap
    img = new(W + 40, W + 130)
    d = ImageDraw.Draw(img)
    mj = faces.mahjong_faces()
    for r in range(3):
        for c in range(3):
            x, y = 20 + c * (T + gap), 20 + r * (T + gap)
            if (c, r) == target:
                img.alpha_composite(_mini_tile(T, mj[31], selected=ok), (x, y))
            elif (c, r) in cells:
                t = _mini_tile(T, mj[30])
                img.alpha_composite(t, (x, y))
            else:
                d.rounded_rectangle((x + 4, y + 4, x + T - 4, y + T - 4), 14, outline=(255, 255, 255, 70), width=3)
    # arrows showing the open sides
    cx = 20 + 1 * (T + gap) + T / 2
    col = (110, 220, 140, 255) if ok else (240, 110, 90, 255)
    mark = icons.check if ok else icons.cross
    m = new(90, 90)
    ImageDraw.Draw(m).ellipse((0, 0, 89, 89), fill=col)
    mark(ImageDraw.Draw(m), 90)
    f = text_font(lang, 40)
    d.text((cx + 30, W + 70), label, font=f, fill=(255, 255, 255, 255), anchor="mm")
    img.alpha_composite(m, (int(cx - 45 - 30 - d.textlength(label, font=f) / 2), W + 25))
    return img


def help_page(lang):
    W, H = 1000, 1560
    txt = HELP[lang]
    img = panel(W, H)
    d = ImageDraw.Draw(img)
    f_title = text_font(lang, 72)
    d.text((W / 2, 90), txt["title"], font=f_title, fill=(255, 255, 255, 255), anchor="mm")
    d.line([(W / 2 - 80, 150), (W / 2 + 80, 150)], fill=rgba(PAL["gold"]), width=6)
    # the two diagrams: free (left and top open) and blocked (both row neighbours taken)
    free = _free_diagram({(2, 1), (1, 2)}, (1, 1), True, txt["free"], lang)
    blocked = _free_diagram({(0, 1), (2, 1), (1, 0)}, (1, 1), False, txt["blocked"], lang)
    img.alpha_composite(free, (90, 190))
    img.alpha_composite(blocked, (W - 90 - blocked.width, 190))
    f = text_font(lang, 38, regular=True)
    y = 190 + free.height + 30
    for line in txt["lines"]:
        d.ellipse((78, y + 14, 94, y + 30), fill=rgba(PAL["gold"]))
        y = _paragraph(d, 120, y, line, f, W - 190, (236, 242, 248, 255)) + 22
    f2 = text_font(lang, 36, regular=True)
    d.text((W / 2, H - 70), txt["close"], font=f2, fill=(170, 190, 210, 255), anchor="mm")
    return img


REWARD = {
    "en": ("Daily bonus", "Watch a short video: today every level gives you one more hint and one more reshuffle."),
    # Broken by hand: a break by characters would split 提示.
    "zh": ("每日奖励", ("观看一段短视频：今天每一关", "都多给你一次提示和一次洗牌。")),
}


def reward_offer(lang):
    W, H = 900, 620
    img = panel(W, H)
    d = ImageDraw.Draw(img)
    g = new(220 * SS, 220 * SS)
    ImageDraw.Draw(g).ellipse((0, 0, 220 * SS - 1, 220 * SS - 1), fill=rgba(GOLD))
    icons.gift(ImageDraw.Draw(g), 220 * SS, ribbon=rgba(CORAL))
    img.alpha_composite(_down(g, 220, 220), (W // 2 - 110, 50))
    head, body = REWARD[lang]
    d.text((W / 2, 330), head, font=text_font(lang, 64), fill=(255, 255, 255, 255), anchor="mm")
    f = text_font(lang, 42, regular=True)
    lines = body if isinstance(body, tuple) else _wrap(body, f, W - 140)
    y = 404
    for line in lines:
        d.text((W / 2, y), line, font=f, fill=(226, 236, 246, 255), anchor="mm")
        y += 58
    return img


HINT_ADS = {
    "en": "Tip: watch the daily video on the main menu for one more hint and reshuffle in every level today.",
    "zh": ("提示：在主菜单观看每日视频，", "今天每一关都多一次提示和一次洗牌。"),
}


def hint_ads(lang):
    W, H = 900, 220
    img = panel(W, H, color=(60, 44, 10), alpha=235, radius=36, border=rgba(GOLD, 200))
    d = ImageDraw.Draw(img)
    b = new(120 * SS, 120 * SS)
    ImageDraw.Draw(b).ellipse((0, 0, 120 * SS - 1, 120 * SS - 1), fill=rgba(GOLD))
    icons.bulb(ImageDraw.Draw(b), 120 * SS)
    img.alpha_composite(_down(b, 120, 120), (40, 50))
    f = text_font(lang, 38, regular=True)
    text = HINT_ADS[lang]
    lines = list(text) if isinstance(text, tuple) else _wrap(text, f, W - 230)
    y = 60 if len(lines) <= 2 else 40
    for line in lines:
        d.text((190, y), line, font=f, fill=(255, 246, 224, 255))
        y += f.size * 1.3
    return img


# The rewarded Innovate layer's caption: what today's video gave, in the hint's place and size.
BONUS_DAY = {
    "en": ("Bonus day", ("Today: +1 hint and +1 reshuffle", "in every level")),
    "zh": ("今日奖励", ("今天每一关：提示 +1，洗牌 +1",)),
}


def _gift_disc(size):
    """The reward's gold disc with its gift, as on the reward button."""
    g = new(size * SS, size * SS)
    ImageDraw.Draw(g).ellipse((0, 0, size * SS - 1, size * SS - 1), fill=rgba(GOLD))
    icons.gift(ImageDraw.Draw(g), size * SS, ribbon=rgba(CORAL))
    return _down(g, size, size)


def bonus_day(lang):
    W, H = 900, 220
    img = panel(W, H, color=(60, 44, 10), alpha=235, radius=36, border=rgba(GOLD, 200))
    d = ImageDraw.Draw(img)
    img.alpha_composite(_gift_disc(140), (36, 40))
    head, lines = BONUS_DAY[lang]
    x, room = 200, W - 200 - 30
    d.text((x, 52), head, font=text_font(lang, 50), fill=rgba(GOLD), anchor="lm")
    # Large text, broken where it reads well: the caption is shown at about half this size on a
    # phone.
    probe = ImageDraw.Draw(new(4, 4))
    size = 42
    while size > 24 and max(probe.textlength(t, font=text_font(lang, size)) for t in lines) > room:
        size -= 2
    f = text_font(lang, size)
    y = 140 - (len(lines) - 1) * 18
    for line in lines:
        d.text((x, y), line, font=f, fill=(255, 246, 224, 255), anchor="lm")
        y += 52
    return img


def bonus_mark():
    """The gift on an aid button of a bonus level: a gold disc with a white rim and a soft shadow."""
    size, pad = 76, 6
    S = (size - 2 * pad) * SS
    disc = new(S, S)
    d = ImageDraw.Draw(disc)
    d.ellipse((0, 0, S - 1, S - 1), fill=(255, 255, 255, 255))
    d.ellipse((S * .08, S * .08, S * .92, S * .92), fill=rgba(GOLD))
    icons.gift(ImageDraw.Draw(disc), S, ribbon=rgba(CORAL))
    disc = _down(disc, size - 2 * pad, size - 2 * pad)
    return with_shadow(disc, radius=3, opacity=0.45, offset=(0, 2), pad=pad)


FINAL = {"en": ("Cleared!", "Your time"), "zh": ("过关！", "用时")}


def final_panel(lang):
    W, H = 900, 560
    img = panel(W, H)
    d = ImageDraw.Draw(img)
    head, sub = FINAL[lang]
    star = new(140 * SS, 140 * SS)
    from common import polygon_star
    ImageDraw.Draw(star).polygon(polygon_star(70 * SS, 72 * SS, 66 * SS, 28 * SS), fill=rgba(GOLD))
    img.alpha_composite(_down(star, 140, 140), (W // 2 - 70, 30))
    d.text((W / 2, 230), head, font=text_font(lang, 84), fill=(255, 255, 255, 255), anchor="mm")
    d.text((W / 2, 320), sub, font=text_font(lang, 40, regular=True), fill=(180, 200, 220, 255), anchor="mm")
    # the time text is drawn by the game into this well
    d.rounded_rectangle((W / 2 - 200, 360, W / 2 + 200, 480), 30, fill=(0, 0, 0, 90))
    return img


# ---------------------------------------------------------------- buttons

THEME_SAMPLE = {"mahjong": ("mahjong", 31), "fruit": ("fruit", 12), "aquarium": ("aquarium", 1),
                "flower": ("plant", 21)}


def theme_button(key, selected):
    """Theme choice: a tile showing a face of the theme; the chosen one glows gold with a tick."""
    size = 220
    theme, idx = THEME_SAMPLE[key]
    _, _, fs = faces.theme_faces(theme)
    S = size * SS
    img = new(S, S)
    d = ImageDraw.Draw(img)
    base = rgba(GOLD) if selected else (255, 255, 255, 60)
    d.rounded_rectangle((0, 0, S - 1, S - 1), S * .2, fill=base)
    inner = 10 * SS
    d.rounded_rectangle((inner, inner, S - 1 - inner, S - 1 - inner), S * .16,
                        fill=(24, 44, 66, 255) if not selected else (40, 60, 84, 255))
    t = _mini_tile(int(S * .66), fs[idx])
    img.alpha_composite(t, (int(S * .17), int(S * .15)))
    if selected:
        b = new(int(S * .3), int(S * .3))
        bd = ImageDraw.Draw(b)
        bd.ellipse((0, 0, b.width - 1, b.height - 1), fill=rgba(TEAL), outline=(255, 255, 255, 255), width=SS * 4)
        icons.check(bd, b.width)
        img.alpha_composite(b, (int(S * .66), int(S * .64)))
    out = _down(img, size, size)
    return with_shadow(out, 5, 0.45, (0, 4), pad=10)


def badge_button(color, icon):
    """Round button with a small badge at the upper right where the game writes a count."""
    img = round_button(color, icon, size=170)
    d = ImageDraw.Draw(img)
    cx, cy, r = 132, 38, 30
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=rgba(CORAL), outline=(255, 255, 255, 255), width=4)
    return img, [cx, cy]


GROUP_COUNTS = {"classic": [148, 250, 150, 150, 180], "innovate": [148, 250, 150, 150, 180],
                "modern": [200, 150, 180]}
FAMILY_NAMES = {"classic": ("Classic", "经典"), "innovate": ("Innovate", "创新"), "modern": ("Modern", "现代")}
FAMILY_COLOR = {"classic": TEAL, "innovate": PLUM, "modern": SKY}


# ---------------------------------------------------------------- level page and map pieces

def world_plate(w, h, icon, color=NAVY):
    """A plate for the world-space bars of the random-tile page and the challenge map."""
    S = (w * SS, h * SS)
    img = new(*S)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, S[0] - 1, S[1] - 1), S[1] * .3, fill=rgba(color, 235),
                        outline=(255, 255, 255, 120), width=SS * 3)
    isz = S[1]
    ic = new(isz, isz)
    icon(ImageDraw.Draw(ic), isz)
    img.alpha_composite(ic, ((S[0] - isz) // 2, 0))
    return _down(img, w, h)


def world_title(title, sub, lang):
    """A world page's title in one language: the name, and under it in gold what the page is."""
    W, H = 1000, 200
    img = new(W, H)
    d = ImageDraw.Draw(img)
    d.text((W / 2, 80), title, font=fit_font(None, title, 960, 110, 100, lang=lang),
           fill=(255, 255, 255, 255), anchor="mm")
    d.text((W / 2, 165), sub, font=fit_font(None, sub, 900, 52, 48, lang=lang), fill=rgba(PAL["gold"]),
           anchor="mm")
    return with_shadow(img, 5, 0.5, (0, 3))


def level_frame():
    """A challenge-map frame: a deep blue glassy tile with a bright rim, drawn at half alpha, so the
    white numbers and times on it keep their contrast."""
    S = 200 * SS
    img = new(S, S)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, S - 1, S - 1), S * .18, fill=(120, 190, 255, 255))
    d.rounded_rectangle((S * .05, S * .05, S * .95, S * .95), S * .14, fill=(24, 72, 160, 255))
    hl = new(S, S)
    ImageDraw.Draw(hl).rounded_rectangle((S * .1, S * .08, S * .9, S * .4), S * .12, fill=(255, 255, 255, 40))
    img.alpha_composite(hl.filter(ImageFilter.GaussianBlur(SS * 4)))
    return _down(img, 200, 200)


def lock_icon():
    """The padlock on a locked frame. The level's number stands on its middle, so the body is a
    wide dark plate the number reads on, with the shackle above it."""
    S = 128 * SS
    img = new(S, S)
    d = ImageDraw.Draw(img)
    silver = (205, 215, 232, 255)
    w = int(S * .09)
    d.arc((S * .24, S * .0, S * .76, S * .5), 180, 360, fill=silver, width=w)
    d.line([(S * .24 + w / 2, S * .25), (S * .24 + w / 2, S * .34)], fill=silver, width=w)
    d.line([(S * .76 - w / 2, S * .25), (S * .76 - w / 2, S * .34)], fill=silver, width=w)
    d.rounded_rectangle((S * .04, S * .26, S * .96, S * .94), S * .12, fill=silver)
    d.rounded_rectangle((S * .09, S * .31, S * .91, S * .89), S * .09, fill=(14, 24, 52, 255))
    return _down(img, 128, 128)


def num_glyph(ch):
    """A digit (or colon) for the map, white with a dark rim so it reads on the blue frames."""
    W, H = 72, 96
    img = new(W * SS, H * SS)
    d = ImageDraw.Draw(img)
    d.text((W * SS / 2, H * SS / 2), ch, font=font("latin", 88 * SS), fill=(255, 255, 255, 255), anchor="mm",
           stroke_width=4 * SS, stroke_fill=(10, 22, 48, 255))
    return _down(img, W, H)


def progress(w, h, back):
    S = (w * SS, h * SS)
    img = new(*S)
    d = ImageDraw.Draw(img)
    r = S[1] / 2
    if back:
        d.rounded_rectangle((0, 0, S[0] - 1, S[1] - 1), r, fill=(0, 0, 0, 120), outline=(255, 255, 255, 70),
                            width=SS * 2)
    else:
        grad = Image.linear_gradient("L").transpose(Image.TRANSPOSE).resize(S)
        a = Image.new("RGBA", S, rgba((250, 214, 100)))
        b = Image.new("RGBA", S, rgba((236, 150, 40)))
        bar = Image.composite(b, a, grad)
        m = Image.new("L", S, 0)
        ImageDraw.Draw(m).rounded_rectangle((0, 0, S[0] - 1, S[1] - 1), r, fill=255)
        bar.putalpha(m)
        img = bar
        ImageDraw.Draw(img).rounded_rectangle((r, S[1] * .18, S[0] - r, S[1] * .42), S[1] * .12,
                                              fill=(255, 255, 255, 90))
    return _down(img, w, h)


# ---------------------------------------------------------------- HUD icons

HUD_ICON = 64  # drawn at about 38 art pixels beside the 38-pixel HUD figures


def hud_icon(kind):
    """The small pictures beside the HUD's figures: tiles left, free pairs, best time, clears."""
    S = HUD_ICON * SS
    img = new(S, S)
    d = ImageDraw.Draw(img)
    ivory, edge = rgba(PAL["ivory"]), rgba(PAL["ivory_edge"])
    if kind == "tiles":
        # a stack of two tiles
        d.rounded_rectangle((S * .30, S * .10, S * .86, S * .70), S * .08, fill=edge)
        d.rounded_rectangle((S * .14, S * .28, S * .70, S * .90), S * .08, fill=ivory)
        d.ellipse((S * .34, S * .51, S * .50, S * .67), fill=rgba(PAL["jade"]))
    elif kind == "pairs":
        # two tiles joined by a link: a pair that can be taken
        for x0 in (.04, .52):
            d.rounded_rectangle((S * x0, S * .22, S * (x0 + .44), S * .80), S * .08, fill=ivory)
            d.ellipse((S * (x0 + .14), S * .43, S * (x0 + .30), S * .59), fill=rgba(PAL["coral"]))
        d.rectangle((S * .40, S * .46, S * .60, S * .56), fill=rgba(PAL["gold"]))
    elif kind == "best":
        # a cup
        gold, deep = rgba(GOLD), rgba(darken(GOLD, 0.25))
        d.pieslice((S * .20, S * .02, S * .80, S * .62), 0, 180, fill=gold)
        d.rectangle((S * .20, S * .10, S * .80, S * .32), fill=gold)
        w = max(1, int(S * .06))
        d.arc((S * .04, S * .10, S * .32, S * .40), 90, 270, fill=gold, width=w)
        d.arc((S * .68, S * .10, S * .96, S * .40), 270, 90, fill=gold, width=w)
        d.rectangle((S * .45, S * .58, S * .55, S * .76), fill=deep)
        d.rounded_rectangle((S * .28, S * .76, S * .72, S * .90), S * .03, fill=gold)
    elif kind == "clears":
        # a check in a ring: the level was cleared this many times
        green = rgba(PAL["leaf"])
        d.ellipse((S * .08, S * .08, S * .92, S * .92), fill=green)
        icons.check(d, S)
    return _down(img, HUD_ICON, HUD_ICON)


def disabled(img):
    """A button with nothing left: grey and faded, so it no longer reads as pressable."""
    grey = img.convert("LA").convert("RGBA")
    r, g, b, a = grey.split()
    return Image.merge("RGBA", (r, g, b, a.point(lambda v: v * 55 // 100)))


# ---------------------------------------------------------------- the whole set

def sprites():
    """Every scene picture as (path, file, image, extra, colors): colors is a palette size or None."""
    out = []

    def add(path, file, img, extra=None, colors=None):
        e = {"size": [img.width, img.height]}
        if extra:
            e.update(extra)
        out.append((path, file, img, e, colors))

    # backgrounds (opaque, phone aspect; the game scales them to cover the screen)
    bgs = [("Menu/menu_bg", "menu"), ("Menu/mainmenu0", "jade"), ("Menu/mainmenu1", "slate"),
           ("Menu/mainmenu2", "fruit"), ("Menu/mainmenu3", "modern"), ("Menu/mainmenu_aq", "aquarium"),
           ("Menu/mainmenu_garden", "garden")]
    for path, kind in bgs:
        add(path, f"ui/bg/{path.split('/')[1]}.jpg", background(kind), {"fit": "cover"})
    add("PlayMenu/play_bottom", "ui/play/play_bottom.png", bottom_strip(False), {"anchor": "bottom"}, colors=64)
    add("PlayMenu/play_bottom_aq", "ui/play/play_bottom_aq.png", bottom_strip(True), {"anchor": "bottom"},
        colors=128)

    # start screen
    add("Start/progress_back", "ui/start/progress_back.png", progress(900, 22, True), {"border": [11, 0, 11, 0]})
    add("Start/progress_bar", "ui/start/progress_bar.png", progress(900, 20, False), {"border": [10, 0, 10, 0]})

    # titles, help, dialogs in both languages
    for lang in ("en", "zh"):
        add(f"Menu/title_{lang}", f"ui/menu/title_{lang}.png", title(lang), colors=256)
        add(f"Menu/help_{lang}", f"ui/menu/help_{lang}.png", help_page(lang), colors=256)
        add(f"Menu/reward_{lang}", f"ui/menu/reward_{lang}.png", reward_offer(lang), colors=256)
        add(f"Menu/hint_ads_{lang}", f"ui/menu/hint_ads_{lang}.png", hint_ads(lang), colors=256)
        add(f"Menu/bonus_day_{lang}", f"ui/menu/bonus_day_{lang}.png", bonus_day(lang), colors=256)
        add(f"MenuSub/title_{lang}", f"ui/menu/subtitle_{lang}.png", sub_title(lang), colors=128)
        add(f"PlayMenu/final_{lang}", f"ui/play/final_{lang}.png", final_panel(lang),
            {"text_rect": [250, 360, 400, 120]}, colors=256)

    # main menu
    for key in ("mahjong", "fruit", "aquarium", "flower"):
        add(f"Menu/pb_style_{key}", f"ui/menu/pb_style_{key}.png", theme_button(key, False), colors=256)
        add(f"Menu/pb_stylesel_{key}", f"ui/menu/pb_stylesel_{key}.png", theme_button(key, True), colors=256)
    for lang in ("en", "zh"):
        zh = lang == "zh"
        add(f"Menu/pb_standard_{lang}", f"ui/menu/pb_standard_{lang}.png",
            pill_button(640, 170, TEAL, "标准" if zh else "Standard", lang,
                        sub="经典与现代关卡" if zh else "Classic and Modern levels"), colors=128)
        add(f"Menu/pb_innovate_{lang}", f"ui/menu/pb_innovate_{lang}.png",
            pill_button(640, 170, PLUM, "创新" if zh else "Innovate", lang,
                        sub="方块会落下填补空位" if zh else "Tiles drop into the gaps"), colors=128)
        add(f"Menu/pb_challenge_{lang}", f"ui/menu/pb_challenge_{lang}.png",
            pill_button(640, 170, CORAL, "挑战" if zh else "Challenge", lang,
                        sub="过关解锁下一关" if zh else "Clear one to open the next"), colors=128)
        add(f"Menu/pb_randomtile_{lang}", f"ui/menu/pb_randomtile_{lang}.png",
            pill_button(640, 170, AMBER, "随机方块" if zh else "Random Tiles", lang,
                        sub="每局方块都不同" if zh else "New tiles every deal"), colors=128)
        for state in ("on", "off"):
            add(f"Menu/pb_solvable_{state}_{lang}", f"ui/menu/pb_solvable_{state}_{lang}.png",
                switch_button(640, 130, state == "on", "保证有解" if zh else "Solvable deals",
                              "每一局都能全部消除" if zh else "Every deal can be cleared", lang), colors=128)
        for fam, counts in GROUP_COUNTS.items():
            name = FAMILY_NAMES[fam][1 if zh else 0]
            for g, n in enumerate(counts):
                add(f"Menu/pb_{fam}_{g + 1}_{lang}", f"ui/menu/pb_{fam}_{g + 1}_{lang}.png",
                    pill_button(560, 150, FAMILY_COLOR[fam], f"{name} {g + 1}", lang,
                                sub=f"{n} 关" if zh else f"{n} levels"), {"group": g}, colors=128)
    add("Menu/pb_help", "ui/menu/pb_help.png", round_button(NAVY, icons.question), colors=128)
    add("Menu/pb_privacy", "ui/menu/pb_privacy.png", round_button(NAVY, icons.shield), colors=128)
    add("Menu/pb_reward", "ui/menu/pb_reward.png", round_button(GOLD, icons.gift, ring=(255, 240, 190)),
        colors=128)
    add("Menu/pb_return", "ui/menu/pb_return.png", round_button(NAVY, icons.back), colors=128)
    add("Menu/pb_reward_yes", "ui/menu/pb_reward_yes.png", round_button(TEAL, icons.check), colors=128)
    add("Menu/pb_reward_no", "ui/menu/pb_reward_no.png", round_button(CORAL, icons.cross), colors=128)

    # level pages (screen buttons)
    add("Level/pb_home", "ui/level/pb_home.png", round_button(NAVY, icons.home), colors=128)
    add("Level/pb_random", "ui/level/pb_random.png", round_button(GOLD, icons.dice), colors=128)
    add("Level/pb_left", "ui/level/pb_left.png", round_button(TEAL, icons.left), colors=128)
    add("Level/pb_right", "ui/level/pb_right.png", round_button(TEAL, icons.right), colors=128)
    add("Level/pb_left_fast", "ui/level/pb_left_fast.png", round_button(NAVY, icons.fast_left), colors=128)
    add("Level/pb_right_fast", "ui/level/pb_right_fast.png", round_button(NAVY, icons.fast_right), colors=128)

    # random-tile page and challenge map (world-space pieces; world_size in scene units at scale 1)
    add("Level/pblv_left", "ui/level/pblv_left.png", world_plate(300, 150, icons.left, TEAL),
        {"world_size": [1.5, 0.75]}, colors=128)
    add("Level/pblv_right", "ui/level/pblv_right.png", world_plate(300, 150, icons.right, TEAL),
        {"world_size": [1.5, 0.75]}, colors=128)
    add("Level/pblv_menu", "ui/level/pblv_menu.png", world_plate(150, 150, icons.home),
        {"world_size": [0.75, 0.75]}, colors=128)
    add("Level/pblv_random", "ui/level/pblv_random.png", world_plate(150, 150, icons.dice, GOLD),
        {"world_size": [0.75, 0.75]}, colors=128)
    for lang in ("en", "zh"):
        zh = lang == "zh"
        add(f"Level/pblv_randomtile_{lang}", f"ui/level/pblv_randomtile_{lang}.png",
            world_title("随机方块" if zh else "Random Tiles", "每局方块都不同" if zh else "New tiles every deal",
                        lang), {"world_size": [5.0, 1.0]}, colors=128)
        add(f"Level/pblv_challenge_{lang}", f"ui/level/pblv_challenge_{lang}.png",
            world_title("挑战" if zh else "Challenge", "过关解锁下一关" if zh else "Clear one to open the next",
                        lang), {"world_size": [5.0, 1.0]}, colors=128)
    add("Level/kept_mark", "ui/level/kept_mark.png", round_button(AMBER, icons.resume, size=110,
                                                                   ring=(255, 240, 190)), colors=128)
    add("Level/fr__blue", "ui/level/fr_blue.png", level_frame(), {"world_size": [1.0, 1.0]}, colors=128)
    add("Level/fr__lock", "ui/level/fr_lock.png", lock_icon(), {"world_size": [0.62, 0.62]}, colors=128)
    for k in range(10):
        add(f"NumW/num_{k}", f"ui/numw/num_{k}.png", num_glyph(str(k)), {"world_size": [0.9, 1.2]}, colors=64)
    add("NumW/num_colon", "ui/numw/num_colon.png", num_glyph(":"), {"world_size": [0.9, 1.2]}, colors=64)

    # play scene
    img, anchor = badge_button(GOLD, icons.bulb)
    add("PlayMenu/pb_hint", "ui/play/pb_hint.png", img, {"label_center": anchor}, colors=128)
    img, anchor = badge_button(SKY, icons.reshuffle)
    add("PlayMenu/pb_reshuffle", "ui/play/pb_reshuffle.png", img, {"label_center": anchor}, colors=128)
    for name, color, icon in (("hint", GOLD, icons.bulb), ("reshuffle", SKY, icons.reshuffle)):
        img, anchor = badge_button(color, icon)
        add(f"PlayMenu/pb_{name}_off", f"ui/play/pb_{name}_off.png", disabled(img), {"label_center": anchor},
            colors=128)
    add("PlayMenu/bonus_mark", "ui/play/bonus_mark.png", bonus_mark(), colors=128)
    for kind in ("tiles", "pairs", "best", "clears"):
        add(f"PlayMenu/icon_{kind}", f"ui/play/icon_{kind}.png", hud_icon(kind), colors=64)
    add("PlayMenu/pb_show_free_on", "ui/play/pb_show_free_on.png", round_button(TEAL, icons.free_tiles, size=120),
        colors=128)
    add("PlayMenu/pb_show_free_off", "ui/play/pb_show_free_off.png",
        round_button((96, 106, 120), icons.free_tiles, size=120), colors=128)
    add("PlayMenu/pb_sound_on", "ui/play/pb_sound_on.png", round_button(TEAL, icons.sound_on), colors=128)
    add("PlayMenu/pb_sound_off", "ui/play/pb_sound_off.png", round_button((96, 106, 120), icons.sound_off),
        colors=128)
    add("PlayMenu/pb_play_again", "ui/play/pb_play_again.png", round_button(TEAL, icons.replay, size=190),
        colors=128)
    add("PlayMenu/pb_leave", "ui/play/pb_leave.png", round_button(CORAL, icons.leave, size=190), colors=128)
    # the HUD's small controls: undo and redo (greyed with nothing to walk), pause (its veil holds
    # the in-level menu) and the way out
    for name, icon in (("undo", icons.undo), ("redo", icons.redo)):
        img = round_button(SKY, icon, size=120)
        add(f"PlayMenu/pb_{name}", f"ui/play/pb_{name}.png", img, colors=128)
        add(f"PlayMenu/pb_{name}_off", f"ui/play/pb_{name}_off.png", disabled(img), colors=128)
    add("PlayMenu/pb_pause", "ui/play/pb_pause.png", round_button(TEAL, icons.pause, size=120), colors=128)
    add("PlayMenu/pb_leave_small", "ui/play/pb_leave_small.png", round_button(CORAL, icons.leave, size=120),
        colors=128)
    add("PlayMenu/pb_same_deal", "ui/play/pb_same_deal.png", round_button(SKY, icons.same_deal, size=190),
        colors=128)
    for lang in ("en", "zh"):
        zh = lang == "zh"
        add(f"PlayMenu/paused_{lang}", f"ui/play/paused_{lang}.png",
            pill_button(640, 200, NAVY, "已暂停" if zh else "Paused", lang,
                        sub="轻触或按任意键继续" if zh else "Tap or press a key to go on"), colors=128)
        add(f"PlayMenu/pb_same_deal_{lang}", f"ui/play/pb_same_deal_{lang}.png",
            pill_button(560, 150, SKY, "再玩这一局" if zh else "Same deal again", lang,
                        sub="同样的牌，从头开始" if zh else "The same tiles from the start"), colors=128)
        add(f"PlayMenu/pb_new_deal_{lang}", f"ui/play/pb_new_deal_{lang}.png",
            pill_button(560, 150, PLUM, "重新发牌" if zh else "New deal", lang,
                        sub="本关，新的牌" if zh else "This level, new tiles"), colors=128)
        add(f"PlayMenu/pb_go_on_{lang}", f"ui/play/pb_go_on_{lang}.png",
            pill_button(560, 150, TEAL, "继续" if zh else "Go on", lang), colors=128)
        add(f"Menu/pb_continue_{lang}", f"ui/menu/pb_continue_{lang}.png",
            pill_button(640, 170, AMBER, "继续游戏" if zh else "Continue", lang,
                        sub="开始别的关卡会替换它" if zh else "Starting another level replaces it"),
            colors=128)
    add("PlayMenu/hud_panel", "ui/play/hud_panel.png", panel(120, 120, alpha=170, radius=36),
        {"border": [44, 44, 44, 44]})

    # generic pieces for anything else the scenes need
    add("UI/panel", "ui/common/panel.png", panel(120, 120, radius=40), {"border": [46, 46, 46, 46]})
    add("UI/button", "ui/common/button.png", pill_button(200, 120, TEAL, "", "en"), {"border": [60, 50, 60, 50]})
    return out
