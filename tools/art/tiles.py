"""The tile body, the two markers laid over tiles, and the particle textures.

The tile is a cube; every side uses the body texture and the renderer draws the face picture over
it, so a tile reads from any angle. The selection marker is a slightly larger glowing cube, the
hint marker a distinct cyan overlay that the renderer pulses.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from common import PAL, lighten, mix, new, polygon_star, rgba

TEX = 256


def _rounded_mask(size, inset, radius, blur):
    m = Image.new("L", (size, size), 0)
    ImageDraw.Draw(m).rounded_rectangle((inset, inset, size - 1 - inset, size - 1 - inset), radius, fill=255)
    if blur:
        m = m.filter(ImageFilter.GaussianBlur(blur))
    return m


def tile_body(accent=None):
    """Ivory side of a tile: soft bevel towards the edges, light from the top left."""
    S = TEX
    ivory = PAL["ivory"]
    edge = PAL["ivory_edge"]
    rim = (176, 158, 126)
    base = Image.new("RGB", (S, S), rim)
    # bevel: edge colour in a wide band, ivory in the middle, blended softly
    band = Image.new("RGB", (S, S), edge)
    base.paste(band, (0, 0), _rounded_mask(S, 3, 34, 2))
    base.paste(Image.new("RGB", (S, S), ivory), (0, 0), _rounded_mask(S, 20, 30, 12))
    # light from the top left, shade to the bottom right
    v = Image.linear_gradient("L").resize((S, S), Image.BILINEAR)
    ramp = ImageChops.add(v, v.transpose(Image.TRANSPOSE), scale=2)
    hi = Image.new("RGB", (S, S), (255, 255, 255))
    lo = Image.new("RGB", (S, S), (120, 100, 70))
    shade = ramp.point(lambda v: int(max(0, v - 150) * 0.35))
    light = ramp.point(lambda v: int(max(0, 110 - v) * 0.5))
    base = Image.composite(lo, base, shade)
    base = Image.composite(hi, base, light)
    # a faint inner panel line where the face sits
    d = ImageDraw.Draw(base, "RGBA")
    d.rounded_rectangle((14, 14, S - 15, S - 15), 26, outline=(200, 184, 150, 90), width=2)
    if accent:
        cx = cy = S / 2
        r = S * 0.14
        d.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill=rgba(accent, 230))
        r2 = r * 0.45
        d.polygon([(cx, cy - r2), (cx + r2, cy), (cx, cy + r2), (cx - r2, cy)], fill=rgba(lighten(accent, 0.6), 255))
    return base.convert("RGBA")


def selection_marker():
    """Warm gold glow: strong at the cube's edges, a light translucent veil in the middle."""
    S = TEX
    gold = (255, 196, 60)
    edge = _rounded_mask(S, 4, 30, 0)
    inner = _rounded_mask(S, 30, 26, 14)
    alpha = ImageChops.subtract(edge, inner.point(lambda v: int(v * 0.66)))
    alpha = alpha.filter(ImageFilter.GaussianBlur(3))
    img = Image.new("RGBA", (S, S), rgba(gold))
    core = Image.new("RGBA", (S, S), rgba((255, 240, 190)))
    ring = _rounded_mask(S, 8, 28, 0)
    ring = ImageChops.subtract(ring, _rounded_mask(S, 16, 22, 0)).filter(ImageFilter.GaussianBlur(2))
    img = Image.composite(core, img, ring)
    img.putalpha(ImageChops.lighter(alpha, ring))
    return img


def hint_marker():
    """Cyan corner brackets over a faint cyan veil: unlike the gold selection glow."""
    S = TEX
    cyan = (40, 210, 235)
    img = new(S, S)
    veil = _rounded_mask(S, 6, 30, 6).point(lambda v: int(v * 0.28))
    img = Image.new("RGBA", (S, S), rgba(cyan))
    img.putalpha(veil)
    d = ImageDraw.Draw(img)
    w = 14
    L = 70
    m = 12
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = m if sx == 0 else S - 1 - m
        y = m if sy == 0 else S - 1 - m
        dx = 1 if sx == 0 else -1
        dy = 1 if sy == 0 else -1
        d.line((x, y + dy * w / 2, x + dx * L, y + dy * w / 2), fill=rgba((210, 250, 255)), width=w)
        d.line((x + dx * w / 2, y, x + dx * w / 2, y + dy * L), fill=rgba((210, 250, 255)), width=w)
    glow = img.getchannel("A").filter(ImageFilter.GaussianBlur(6))
    under = Image.new("RGBA", (S, S), rgba(cyan))
    under.putalpha(glow)
    under.alpha_composite(img)
    return under


# ---------------------------------------------------------------- particles

def ring_texture(size=128):
    """A thin bright ring with soft sides; scaled up over its life it reads as a shock wave."""
    S = size * 4
    m = Image.new("L", (S, S), 0)
    d = ImageDraw.Draw(m)
    d.ellipse((S * 0.08, S * 0.08, S * 0.92, S * 0.92), fill=255)
    d.ellipse((S * 0.2, S * 0.2, S * 0.8, S * 0.8), fill=0)
    m = m.filter(ImageFilter.GaussianBlur(S * 0.03)).resize((size, size), Image.LANCZOS)
    img = Image.new("RGBA", (size, size), (255, 255, 255, 255))
    img.putalpha(m)
    return img


def spark_texture(size=64):
    """Four-pointed white twinkle with a soft core, tinted by the particle colour."""
    S = size * 4
    m = Image.new("L", (S, S), 0)
    d = ImageDraw.Draw(m)
    d.polygon(polygon_star(S / 2, S / 2, S * 0.48, S * 0.07, points=4), fill=255)
    m = m.filter(ImageFilter.GaussianBlur(S * 0.012))
    core = Image.radial_gradient("L").resize((S, S)).point(lambda v: max(0, 255 - v * 3))
    m = ImageChops.lighter(m, core).resize((size, size), Image.LANCZOS)
    img = Image.new("RGBA", (size, size), (255, 255, 255, 255))
    img.putalpha(m)
    return img


def soft_dot(size=64):
    m = Image.radial_gradient("L").resize((size, size), Image.BILINEAR)
    m = m.point(lambda v: int(255 * max(0.0, 1 - v / 128.0) ** 1.6))
    img = Image.new("RGBA", (size, size), (255, 255, 255, 255))
    img.putalpha(m)
    return img


def bubble_texture(size=64):
    """A water bubble: clear middle, bright rim and a small highlight."""
    S = size * 4
    img = new(S, S)
    d = ImageDraw.Draw(img)
    d.ellipse((S * 0.06, S * 0.06, S * 0.94, S * 0.94), fill=(200, 235, 255, 70), outline=(235, 250, 255, 230),
              width=int(S * 0.05))
    d.ellipse((S * 0.26, S * 0.2, S * 0.44, S * 0.36), fill=(255, 255, 255, 235))
    d.arc((S * 0.16, S * 0.16, S * 0.84, S * 0.84), 200, 250, fill=(255, 255, 255, 200), width=int(S * 0.04))
    return img.filter(ImageFilter.GaussianBlur(S * 0.006)).resize((size, size), Image.LANCZOS)
