"""The program's own icon: one ivory tile cube seen from above a corner, the red dragon on its
left side, the green dragon on its right and the one-circle coin on top, over the jade backdrop
of the play scene. Three cuts of one drawing:

  icon(size)           a rounded square with clear corners (desktop icons, the web app's icons)
  maskable(size)       the backdrop to the edges, the cube inside the middle 80 % circle that a
                       phone's launcher may cut any shape from (the web app's maskable icon)
  touch(size)          opaque, for the home screens that ignore the manifest (apple-touch-icon)
"""
import math

from PIL import Image, ImageDraw, ImageFilter

import faces
import tiles
from common import PAL, darken, lighten, new, rgba, vertical_gradient

MASTER = 2048  # every cut is drawn here and downsampled
TOP = (30, 118, 96)
BOTTOM = (10, 52, 46)


def _large(maker, *args):
    """A mahjong face at its drawing size (512 px), before the atlas's downsampling to 128."""
    keep = faces._finish
    faces._finish = lambda img: img
    try:
        return maker(*args)
    finally:
        faces._finish = keep


def _side(face, shade):
    """One side of the cube: the tile body with a face on it, darkened by `shade` (0..1)."""
    S = 1024
    body = tiles.tile_body().resize((S, S), Image.LANCZOS)
    f = face.resize((int(S * 0.86), int(S * 0.86)), Image.LANCZOS)
    body.alpha_composite(f, ((S - f.width) // 2, (S - f.height) // 2))
    if shade:
        veil = Image.new("RGBA", (S, S), (40, 30, 20, int(255 * shade)))
        body = Image.alpha_composite(body, veil)
    return body


def _paste_on(canvas, tex, origin, u, v):
    """Maps the square texture onto the parallelogram origin + s*u + t*v (s, t in 0..1)."""
    S = tex.width
    det = u[0] * v[1] - u[1] * v[0]
    # Output pixel p -> texture (s, t) * S: the inverse of [u v].
    a, b = v[1] / det * S, -v[0] / det * S
    d, e = -u[1] / det * S, u[0] / det * S
    c = -(a * origin[0] + b * origin[1])
    f = -(d * origin[0] + e * origin[1])
    warped = tex.transform(canvas.size, Image.AFFINE, (a, b, c, d, e, f), Image.BICUBIC)
    mask = Image.new("L", canvas.size, 0)
    o = origin
    ImageDraw.Draw(mask).polygon([o, (o[0] + u[0], o[1] + u[1]), (o[0] + u[0] + v[0], o[1] + u[1] + v[1]),
                                  (o[0] + v[0], o[1] + v[1])], fill=255)
    warped.putalpha(mask)
    canvas.alpha_composite(warped)


def _cube(edge):
    """The cube on a clear square of MASTER px, its centre in the middle, each edge `edge` px."""
    img = new(MASTER, MASTER)
    cx, cy = MASTER / 2, MASTER / 2
    k = edge * math.cos(math.pi / 6)
    left, right = (cx - k, cy - edge / 2), (cx + k, cy - edge / 2)
    top, mid = (cx, cy - edge), (cx, cy)
    down = (0.0, float(edge))
    # A soft shadow on the backdrop below and to the right.
    shadow = new(MASTER, MASTER)
    hexagon = [top, right, (cx + k, cy + edge / 2), (cx, cy + edge), (cx - k, cy + edge / 2), left]
    ImageDraw.Draw(shadow).polygon([(x + edge * 0.06, y + edge * 0.12) for x, y in hexagon],
                                   fill=(0, 12, 10, 150))
    img.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(edge * 0.07)))
    red = _large(faces._honour, "中", faces.RED)
    green = _large(faces._honour, "發", faces.GREEN)
    coin = _large(faces._circles, 1)
    _paste_on(img, _side(red, 0.10), left, (mid[0] - left[0], mid[1] - left[1]), down)
    _paste_on(img, _side(green, 0.26), mid, (right[0] - mid[0], right[1] - mid[1]), down)
    _paste_on(img, _side(coin, 0.0), left, (top[0] - left[0], top[1] - left[1]),
              (mid[0] - left[0], mid[1] - left[1]))
    # The three edges that meet at the near corner, lightly drawn so the sides read apart.
    d = ImageDraw.Draw(img)
    w = max(2, int(edge * 0.012))
    for a, b in ((left, mid), (mid, right), (mid, (cx, cy + edge))):
        d.line([a, b], fill=rgba(PAL["ivory_edge"], 200), width=w)
    return img


def _backdrop(rounded):
    bg = vertical_gradient(MASTER, MASTER, TOP, BOTTOM, "RGBA")
    # A light from behind the cube's top.
    glow = Image.radial_gradient("L").resize((MASTER, MASTER), Image.BILINEAR).point(
        lambda v: int(max(0, 150 - v) * 0.55))
    bg = Image.composite(Image.new("RGBA", bg.size, rgba(lighten(TOP, 0.35))), bg, glow)
    if not rounded:
        return bg
    # The rounded square of a desktop icon: a small margin all round, a faint rim a shade darker
    # (a dark one reads as a heavy frame on a light panel).
    m = int(MASTER * 0.04)
    mask = Image.new("L", bg.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((m, m, MASTER - 1 - m, MASTER - 1 - m), int(MASTER * 0.2), fill=255)
    out = new(MASTER, MASTER)
    out.paste(bg, (0, 0), mask)
    ImageDraw.Draw(out).rounded_rectangle((m, m, MASTER - 1 - m, MASTER - 1 - m), int(MASTER * 0.2),
                                          outline=rgba(darken(BOTTOM, 0.2), 150), width=int(MASTER * 0.005))
    return out


def _cut(size, rounded, edge):
    img = _backdrop(rounded)
    img.alpha_composite(_cube(edge))
    return img.resize((size, size), Image.LANCZOS)


def icon(size):
    return _cut(size, True, int(MASTER * 0.335))


def maskable(size):
    # The cube's corners are `edge` from its middle: inside the safe circle of radius 0.4.
    return _cut(size, False, int(MASTER * 0.36))


def touch(size):
    return _cut(size, False, int(MASTER * 0.33)).convert("RGB")
