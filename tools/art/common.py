"""Shared drawing helpers for the cubetiles art generators.

Everything here is deterministic: no clocks, no unseeded randomness, and PNGs are written
without metadata chunks, so a rebuild reproduces the committed files byte for byte.
"""
import colorsys
import io
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

FONT_DIR_NOTO = "/usr/share/fonts/opentype/noto"
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
LATIN_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# Index of the Chinese faces inside the Noto CJK collections.
CJK_SC = 2
CJK_TC = 3

# The one palette every picture draws from.
PAL = {
    "ink": (24, 32, 44),
    "navy": (18, 38, 58),
    "navy2": (30, 62, 88),
    "teal": (22, 110, 112),
    "jade": (28, 128, 96),
    "ivory": (248, 242, 226),
    "ivory_edge": (222, 208, 178),
    "white": (255, 255, 255),
    "coral": (240, 112, 84),
    "gold": (246, 196, 78),
    "sky": (84, 170, 230),
    "leaf": (92, 178, 92),
    "plum": (150, 96, 196),
    "mahjong_red": (200, 40, 40),
    "mahjong_green": (20, 130, 70),
    "mahjong_blue": (28, 70, 160),
    "grey": (120, 130, 140),
}

_font_cache = {}


def font(kind, size):
    """A cached font: 'latin', 'latin_regular', 'sans_sc', 'sans_tc', 'serif_tc', 'emoji'."""
    key = (kind, size)
    if key in _font_cache:
        return _font_cache[key]
    if kind == "latin":
        f = ImageFont.truetype(LATIN_BOLD, size)
    elif kind == "latin_regular":
        f = ImageFont.truetype(LATIN_REGULAR, size)
    elif kind == "sans_sc":
        f = ImageFont.truetype(os.path.join(FONT_DIR_NOTO, "NotoSansCJK-Bold.ttc"), size, index=CJK_SC)
    elif kind == "sans_sc_regular":
        f = ImageFont.truetype(os.path.join(FONT_DIR_NOTO, "NotoSansCJK-Regular.ttc"), size, index=CJK_SC)
    elif kind == "sans_tc":
        f = ImageFont.truetype(os.path.join(FONT_DIR_NOTO, "NotoSansCJK-Bold.ttc"), size, index=CJK_TC)
    elif kind == "serif_tc":
        f = ImageFont.truetype(os.path.join(FONT_DIR_NOTO, "NotoSerifCJK-Bold.ttc"), size, index=CJK_TC)
    elif kind == "emoji":
        # The colour emoji font is a bitmap font with a single strike at 109 px.
        f = ImageFont.truetype(EMOJI_FONT, 109)
    else:
        raise ValueError(kind)
    _font_cache[key] = f
    return f


def text_font(lang, size, regular=False):
    """The font for running text in a language: DejaVu for English, Noto Sans CJK for Chinese."""
    if lang == "zh":
        return font("sans_sc_regular" if regular else "sans_sc", size)
    return font("latin_regular" if regular else "latin", size)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


def new(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def downsample(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def vertical_gradient(w, h, top, bottom, mode="RGB"):
    """A smooth top-to-bottom blend of two colours."""
    ramp = Image.linear_gradient("L").resize((w, h), Image.BILINEAR)
    a = Image.new(mode, (w, h), top if mode == "RGB" else rgba(top))
    b = Image.new(mode, (w, h), bottom if mode == "RGB" else rgba(bottom))
    return Image.composite(b, a, ramp)


def radial_glow(size, color, inner_alpha=255, falloff=1.0):
    """A round soft spot: full colour in the middle fading to transparent at the rim."""
    g = Image.radial_gradient("L").resize((size, size), Image.BILINEAR)
    # radial_gradient is 0 in the middle and grows outwards; invert and shape it.
    lut = []
    for v in range(256):
        t = min(1.0, v / 181.0)
        a = max(0.0, 1.0 - t) ** falloff
        lut.append(int(round(a * inner_alpha)))
    alpha = g.point(lut)
    img = Image.new("RGBA", (size, size), rgba(color, 0))
    img.putalpha(alpha)
    solid = Image.new("RGBA", (size, size), rgba(color))
    solid.putalpha(alpha)
    return solid


def shadow_of(img, radius, color=(0, 0, 0), opacity=0.45, offset=(0, 0)):
    """A blurred silhouette of img's alpha, same size as img, shifted by offset."""
    a = img.getchannel("A").point(lambda v: int(v * opacity))
    a = ImageChops.offset(a, offset[0], offset[1])
    a = a.filter(ImageFilter.GaussianBlur(radius))
    sh = Image.new("RGBA", img.size, rgba(color))
    sh.putalpha(a)
    return sh


def with_shadow(img, radius=6, opacity=0.4, offset=(0, 4), pad=0):
    """img over its own soft drop shadow, optionally on a canvas grown by pad on each side."""
    if pad:
        big = new(img.width + 2 * pad, img.height + 2 * pad)
        big.alpha_composite(img, (pad, pad))
        img = big
    out = shadow_of(img, radius, opacity=opacity, offset=offset)
    out.alpha_composite(img)
    return out


def tint(img, color, amount=1.0):
    """Recolour an RGBA picture towards a colour, keeping its shading (multiply-like)."""
    gray = img.convert("L")
    col = Image.new("RGB", img.size, color)
    shaded = ImageChops.multiply(Image.merge("RGB", (gray, gray, gray)), col)
    shaded = ImageChops.screen(shaded, Image.merge("RGB", [gray.point(lambda v: int(v * 0.35))] * 3))
    base = img.convert("RGB")
    out = Image.blend(base, shaded, amount).convert("RGBA")
    out.putalpha(img.getchannel("A"))
    return out


def hue_shift(img, degrees):
    """Rotate the hue of every pixel; used for colour variants of one picture."""
    r, g, b, a = img.split()
    hsv = Image.merge("RGB", (r, g, b)).convert("HSV")
    h, s, v = hsv.split()
    shift = int(round(degrees / 360.0 * 256)) % 256
    h = h.point(lambda x: (x + shift) % 256)
    rgb = Image.merge("HSV", (h, s, v)).convert("RGB")
    out = rgb.convert("RGBA")
    out.putalpha(a)
    return out


def text_size(draw, text, f):
    l, t, r, b = draw.textbbox((0, 0), text, font=f)
    return r - l, b - t, l, t


def draw_text_centered(img, center, text, f, fill, stroke=0, stroke_fill=None, anchor="mm"):
    d = ImageDraw.Draw(img)
    d.text(center, text, font=f, fill=fill, anchor=anchor, stroke_width=stroke,
           stroke_fill=stroke_fill)


def fit_font(kind_or_lang, text, max_w, max_h, start, lang=None, regular=False):
    """The largest font size (from start downwards) at which text fits max_w x max_h."""
    probe = ImageDraw.Draw(new(4, 4))
    size = start
    while size > 6:
        f = text_font(lang, size, regular) if lang else font(kind_or_lang, size)
        w, h, _, _ = text_size(probe, text, f)
        if w <= max_w and h <= max_h:
            return f
        size -= 2
    return text_font(lang, 6, regular) if lang else font(kind_or_lang, 6)


def rounded_box(w, h, r, fill, outline=None, width=0):
    img = new(w, h)
    ImageDraw.Draw(img).rounded_rectangle((0, 0, w - 1, h - 1), r, fill=fill, outline=outline,
                                          width=width)
    return img


def hsv(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h, s, v)
    return (int(r * 255), int(g * 255), int(b * 255))


def polygon_star(cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
