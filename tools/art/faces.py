"""Tile faces of the four themes and their atlases.

Mahjong faces are drawn here from shapes and Noto CJK characters; fruit, aquarium and plant faces
are Noto Color Emoji pictures with an outline so they stand out on the ivory tile. Every face is a
transparent 128 x 128 picture that the renderer lays over the tile body.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from common import PAL, darken, font, hue_shift, lighten, new, rgba

FACE = 128          # face picture size in the atlas, pixels
SS = 4              # supersampling factor while drawing
COLS = 6            # atlas columns

RED = PAL["mahjong_red"]
GREEN = PAL["mahjong_green"]
BLUE = PAL["mahjong_blue"]
INK = (22, 28, 40)

NUMERALS = "一二三四五六七八九"

# Theme tables: resource folder, then (name, description) in table order. The first 34 are dealt;
# the rest are the extra entries past index 33 that the tables also hold.
MAHJONG_NAMES = ([f"mjpng_w{i}" for i in range(1, 10)] + [f"mjpng_c{i}" for i in range(1, 10)] +
                 [f"mjpng_t{i}" for i in range(1, 10)] +
                 ["mjpng_ee", "mjpng_ss", "mjpng_ww", "mjpng_nn", "mjpng_cc", "mjpng_ff", "mjpng_bb"])

FRUIT_NAMES = ([f"frpng_{i:02d}" for i in range(1, 6)] + [f"frpng_{i:02d}" for i in range(7, 22)] +
               [f"frpng_{i:02d}" for i in range(23, 40)])
AQUARIUM_NAMES = [f"aqpng_{i:02d}" for i in range(1, 41)]
PLANT_NAMES = ([f"plmat_{i:02d}" for i in (1, 2, 3, 4, 6, 7)] + [f"plmat_{i:02d}" for i in range(9, 18)] +
               [f"plmat_{i:02d}" for i in range(19, 43)])

# Emoji picked so that shapes and colours differ: nothing green next to another green round
# thing, vegetables only once the fruit are used up. A variant is (emoji, hue shift degrees).
FRUIT_EMOJI = [
    ("🍇", "grapes"), ("🍉", "watermelon"), ("🍊", "tangerine"), ("🍋", "lemon"),
    ("🍌", "banana"), ("🍍", "pineapple"), ("🥭", "mango"), ("🍎", "red apple"),
    ("🍏", "green apple"), ("🍐", "pear"), ("🍑", "peach"), ("🍒", "cherries"),
    ("🍓", "strawberry"), ("🫐", "blueberries"), ("🥝", "kiwi"), ("🥥", "coconut"),
    ("🥑", "avocado"), ("🍆", "aubergine"), ("🥕", "carrot"), ("🌽", "corn"),
    ("🌶", "chili"), ("🫑", "bell pepper"), ("🥒", "cucumber"), ("🥦", "broccoli"),
    ("🧄", "garlic"), ("🍄", "mushroom"), ("🥜", "peanuts"), ("🌰", "chestnut"),
    ("🫛", "pea pod"), ("🍈", "melon"), ("🥔", "potato"), ("🫒", "olives"),
    ("🥬", "pak choi"), ("🫘", "beans"),
    # extras, never dealt: the ones closest to a dealt face
    ("🍅", "tomato"), ("🧅", "onion"), ("🫚", "ginger"),
]

AQUARIUM_EMOJI = [
    ("🐟", "fish"), ("🐠", "tropical fish"), ("🐡", "blowfish"), ("🦈", "shark"),
    ("🐙", "octopus"), ("🦑", "squid"), ("🦐", "shrimp"), (("🦞", 215), "blue lobster"),
    ("🦀", "crab"), ("🐚", "shell"), (("🐬", 110), "pink river dolphin"), ("🐬", "dolphin"),
    ("🦭", "seal"), ("🐢", "turtle"), ("🪼", "jellyfish"), ("🪸", "coral"),
    ("🦪", "oyster"), ("🐊", "crocodile"), ("🐸", "frog"), ("🦦", "otter"),
    ("🐧", "penguin"), ("🦆", "duck"), ("🦩", "flamingo"), ("🦢", "swan"),
    ("🐌", "snail"), ("🦛", "hippo"), ("🤿", "diving mask"), ("⚓", "anchor"),
    ("🛟", "ring buoy"), ("🪷", "lotus"), ("🫧", "bubbles"), ("🌊", "wave"),
    ("⛵", "sailboat"), ("🐍", "sea snake"),
    # extras, never dealt
    ("🐳", "whale"), ("🐋", "blue whale"), ("🦎", "newt"), ("🪿", "goose"),
    ("🦫", "beaver"), (("🐙", 200), "blue octopus"),
]

PLANT_EMOJI = [
    ("🌵", "cactus"), ("🌲", "fir"), ("🌳", "oak"), ("🌴", "palm"),
    ("🌱", "seedling"), ("🌿", "herb"), ("🍀", "clover"), ("🎍", "pine decoration"),
    ("🪴", "potted plant"), ("🎋", "bamboo"), ("🍁", "maple leaf"), ("🌾", "rice"),
    ("🌺", "hibiscus"), ("🌻", "sunflower"), ("🌹", "rose"), ("🥀", "wilted rose"),
    ("🌷", "tulip"), ("🌼", "daisy"), ("🌸", "cherry blossom"), ("💐", "bouquet"),
    ("🪻", "hyacinth"), ("🪷", "lotus"), ("🍄", "toadstool"), ("🪵", "log"),
    ("🎄", "spruce"), ("🪺", "nest"), ("🎃", "pumpkin"), ("🌰", "chestnut"),
    ("🌽", "maize"), ("🥕", "carrot"), (("🌷", 75), "yellow tulip"), (("🌹", 215), "blue rose"),
    ("💮", "white blossom"), (("🍂", 40), "golden leaves"),
    # extras, never dealt
    ("☘", "shamrock"), ("🏵", "rosette"), ("🪹", "empty nest"), ("🍃", "leaves"),
    (("🌺", 250), "violet hibiscus"),
]

THEMES = [
    # (atlas key, resource folder, names, picture source)
    ("mahjong", "Cells/Mahjong/", MAHJONG_NAMES, None),
    ("fruit", "Cells/Fruit/", FRUIT_NAMES, FRUIT_EMOJI),
    ("aquarium", "Cells/Aquarium/", AQUARIUM_NAMES, AQUARIUM_EMOJI),
    ("plant", "Cells/Plant/", PLANT_NAMES, PLANT_EMOJI),
]

MAHJONG_LABELS = ([f"{i} characters" for i in range(1, 10)] + [f"{i} circles" for i in range(1, 10)] +
                  [f"{i} bamboo" for i in range(1, 10)] +
                  ["east", "south", "west", "north", "red dragon", "green dragon", "white dragon"])


# ---------------------------------------------------------------- mahjong

def _canvas():
    return new(FACE * SS, FACE * SS)


def _finish(img):
    return img.resize((FACE, FACE), Image.LANCZOS)


def _glyph(img, text, kind, size, center, fill, stroke=0):
    d = ImageDraw.Draw(img)
    d.text(center, text, font=font(kind, size * SS), fill=fill, anchor="mm",
           stroke_width=stroke * SS, stroke_fill=fill)


def _characters(n):
    img = _canvas()
    S = FACE * SS
    _glyph(img, NUMERALS[n - 1], "serif_tc", 62, (S * 0.5, S * 0.29), INK, stroke=2)
    _glyph(img, "萬", "serif_tc", 56, (S * 0.5, S * 0.72), RED, stroke=1)
    return _finish(img)


def _circle(d, cx, cy, r, color):
    """One coin of the circles suit: coloured ring, light gap, coloured hub."""
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=color)
    r2 = r * 0.72
    d.ellipse((cx - r2, cy - r2, cx + r2, cy + r2), fill=(255, 252, 244))
    r3 = r * 0.52
    d.ellipse((cx - r3, cy - r3, cx + r3, cy + r3), fill=color)
    r4 = r * 0.2
    d.ellipse((cx - r4, cy - r4, cx + r4, cy + r4), fill=(255, 252, 244))


CIRCLE_LAYOUT = {
    2: ([(0.5, 0.28), (0.5, 0.72)], 0.2, [GREEN, BLUE]),
    3: ([(0.25, 0.25), (0.5, 0.5), (0.75, 0.75)], 0.155, [BLUE, RED, GREEN]),
    4: ([(0.29, 0.29), (0.71, 0.29), (0.29, 0.71), (0.71, 0.71)], 0.175, [BLUE, GREEN, GREEN, BLUE]),
    5: ([(0.26, 0.26), (0.74, 0.26), (0.5, 0.5), (0.26, 0.74), (0.74, 0.74)], 0.145,
        [BLUE, GREEN, RED, GREEN, BLUE]),
    6: ([(0.32, 0.2), (0.68, 0.2), (0.32, 0.5), (0.68, 0.5), (0.32, 0.8), (0.68, 0.8)], 0.135,
        [GREEN, GREEN, RED, RED, RED, RED]),
    7: ([(0.22, 0.17), (0.5, 0.27), (0.78, 0.37), (0.33, 0.61), (0.67, 0.61), (0.33, 0.84), (0.67, 0.84)],
        0.115, [GREEN, GREEN, GREEN, RED, RED, RED, RED]),
    8: ([(x, y) for y in (0.14, 0.38, 0.62, 0.86) for x in (0.33, 0.67)], 0.112, [BLUE] * 8),
    9: ([(x, y) for y in (0.2, 0.5, 0.8) for x in (0.2, 0.5, 0.8)], 0.128,
        [BLUE] * 3 + [RED] * 3 + [GREEN] * 3),
}


def _circles(n):
    img = _canvas()
    d = ImageDraw.Draw(img)
    S = FACE * SS
    m = 0.08  # margin kept clear for the tile's rounded edge
    span = 1 - 2 * m
    if n == 1:
        c, r = S / 2, S * 0.36
        d.ellipse((c - r, c - r, c + r, c + r), fill=GREEN)
        for k, (t, col) in enumerate([(0.86, (255, 252, 244)), (0.74, RED), (0.52, (255, 252, 244)),
                                      (0.4, BLUE), (0.16, (255, 252, 244))]):
            rr = r * t
            d.ellipse((c - rr, c - rr, c + rr, c + rr), fill=col)
        # eight petals around the hub, like the big coin of a real set
        for k in range(8):
            a = k * math.pi / 4
            px, py = c + math.cos(a) * r * 0.63, c + math.sin(a) * r * 0.63
            pr = r * 0.08
            d.ellipse((px - pr, py - pr, px + pr, py + pr), fill=RED)
        return _finish(img)
    pts, r, cols = CIRCLE_LAYOUT[n]
    for (x, y), col in zip(pts, cols):
        _circle(d, S * (m + x * span), S * (m + y * span), S * r * span, col)
    return _finish(img)


def _stick(d, cx, cy, w, h, color):
    """One bamboo stick: a rounded stalk with two nodes and a light highlight."""
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    d.rounded_rectangle((x0, y0, x1, y1), w * 0.45, fill=color)
    hl = lighten(color, 0.45)
    d.rounded_rectangle((cx - w * 0.12, y0 + h * 0.08, cx + w * 0.12, y1 - h * 0.08), w * 0.1, fill=hl)
    dark = darken(color, 0.35)
    for t in (0.33, 0.67):
        yy = y0 + h * t
        d.rounded_rectangle((x0 - w * 0.08, yy - w * 0.14, x1 + w * 0.08, yy + w * 0.14), w * 0.12, fill=dark)


def _bird(img):
    """The one of bamboo: a little sparrow on a stalk, in the suit's green and red."""
    d = ImageDraw.Draw(img)
    S = FACE * SS
    # stalk
    _stick(d, S * 0.3, S * 0.58, S * 0.1, S * 0.62, GREEN)
    # body
    d.ellipse((S * 0.34, S * 0.3, S * 0.8, S * 0.66), fill=GREEN)
    # wing
    d.pieslice((S * 0.38, S * 0.36, S * 0.76, S * 0.74), 200, 340, fill=darken(GREEN, 0.3))
    # tail
    d.polygon([(S * 0.38, S * 0.56), (S * 0.16, S * 0.8), (S * 0.3, S * 0.84), (S * 0.5, S * 0.62)],
              fill=BLUE)
    # head and crest
    d.ellipse((S * 0.58, S * 0.16, S * 0.84, S * 0.42), fill=RED)
    d.polygon([(S * 0.66, S * 0.18), (S * 0.6, S * 0.06), (S * 0.74, S * 0.16)], fill=RED)
    # beak
    d.polygon([(S * 0.82, S * 0.26), (S * 0.94, S * 0.31), (S * 0.82, S * 0.34)], fill=PAL["gold"])
    # eye
    d.ellipse((S * 0.7, S * 0.24, S * 0.76, S * 0.3), fill=(255, 252, 244))
    d.ellipse((S * 0.715, S * 0.255, S * 0.75, S * 0.29), fill=INK)
    # feet
    d.line((S * 0.56, S * 0.66, S * 0.52, S * 0.8), fill=RED, width=int(S * 0.025))
    d.line((S * 0.64, S * 0.66, S * 0.66, S * 0.8), fill=RED, width=int(S * 0.025))
    d.line((S * 0.44, S * 0.82, S * 0.76, S * 0.82), fill=darken(GREEN, 0.4), width=int(S * 0.03))


def _bamboo(n):
    img = _canvas()
    if n == 1:
        _bird(img)
        return _finish(img)
    d = ImageDraw.Draw(img)
    S = FACE * SS
    G, B, R = GREEN, BLUE, RED
    # rows of (y centre, [x centres], [colours]); stick size per layout
    layouts = {
        2: ([(0.3, [0.5], [G]), (0.7, [0.5], [B])], 0.13, 0.34),
        3: ([(0.3, [0.5], [G]), (0.7, [0.32, 0.68], [B, B])], 0.13, 0.34),
        4: ([(0.3, [0.32, 0.68], [G, B]), (0.7, [0.32, 0.68], [B, G])], 0.13, 0.34),
        5: ([(0.3, [0.24, 0.76], [G, B]), (0.5, [0.5], [R]), (0.7, [0.24, 0.76], [B, G])], 0.12, 0.34),
        6: ([(0.3, [0.24, 0.5, 0.76], [G, G, G]), (0.7, [0.24, 0.5, 0.76], [B, B, B])], 0.12, 0.34),
        7: ([(0.18, [0.5], [R]), (0.5, [0.24, 0.5, 0.76], [G, G, G]),
             (0.8, [0.24, 0.5, 0.76], [B, B, B])], 0.11, 0.25),
        8: ([(0.3, [0.17, 0.39, 0.61, 0.83], [G, B, B, G]), (0.7, [0.17, 0.39, 0.61, 0.83], [B, G, G, B])],
            0.1, 0.34),
        9: ([(y, [0.24, 0.5, 0.76], [G, R, B]) for y in (0.2, 0.5, 0.8)], 0.11, 0.25),
    }
    rows, w, h = layouts[n]
    for y, xs, cols in rows:
        for x, col in zip(xs, cols):
            _stick(d, S * x, S * y, S * w * 1.3, S * h, col)
    return _finish(img)


def _honour(ch, color):
    img = _canvas()
    S = FACE * SS
    _glyph(img, ch, "serif_tc", 92, (S * 0.5, S * 0.5), color, stroke=1)
    return _finish(img)


def _white_dragon():
    img = _canvas()
    d = ImageDraw.Draw(img)
    S = FACE * SS
    x0, y0, x1, y1 = S * 0.2, S * 0.14, S * 0.8, S * 0.86
    d.rounded_rectangle((x0, y0, x1, y1), S * 0.04, outline=BLUE, width=int(S * 0.055))
    k = S * 0.085
    d.rounded_rectangle((x0 + k, y0 + k, x1 - k, y1 - k), S * 0.02, outline=BLUE, width=int(S * 0.025))
    return _finish(img)


def mahjong_faces():
    faces = [_characters(n) for n in range(1, 10)]
    faces += [_circles(n) for n in range(1, 10)]
    faces += [_bamboo(n) for n in range(1, 10)]
    faces += [_honour(c, INK) for c in "東南西北"]
    faces += [_honour("中", RED), _honour("發", GREEN), _white_dragon()]
    return faces


# ---------------------------------------------------------------- emoji themes

def _emoji_raw(ch):
    img = new(200, 160)
    ImageDraw.Draw(img).text((100, 80), ch, font=font("emoji", 109), embedded_color=True, anchor="mm")
    box = img.getbbox()
    if box is None:
        raise RuntimeError(f"emoji {ch!r} renders empty")
    return img.crop(box)


def emoji_face(src):
    """A face from one emoji: scaled into the face box, outlined and lifted by a soft shadow."""
    if isinstance(src, tuple):
        ch, shift = src
        pic = hue_shift(_emoji_raw(ch), shift)
    else:
        pic = _emoji_raw(src)
    box = 100  # content box; leaves the tile edge clear
    scale = box / max(pic.width, pic.height)
    pic = pic.resize((max(1, round(pic.width * scale)), max(1, round(pic.height * scale))), Image.LANCZOS)
    out = new(FACE, FACE)
    ox, oy = (FACE - pic.width) // 2, (FACE - pic.height) // 2
    layer = new(FACE, FACE)
    layer.alpha_composite(pic, (ox, oy))
    alpha = layer.getchannel("A")
    # A thin dark outline keeps pale pictures (white blossom, garlic) readable on ivory.
    ring = alpha.point(lambda v: 255 if v > 40 else 0).filter(ImageFilter.MaxFilter(5))
    ring = ring.filter(ImageFilter.GaussianBlur(0.8)).point(lambda v: int(v * 0.55))
    shadow = ImageChops.offset(alpha, 0, 3).filter(ImageFilter.GaussianBlur(3)).point(lambda v: int(v * 0.35))
    out.alpha_composite(_solid((40, 30, 20), shadow))
    out.alpha_composite(_solid((50, 40, 30), ring))
    out.alpha_composite(layer)
    return out


def _solid(color, alpha):
    img = Image.new("RGBA", alpha.size, rgba(color))
    img.putalpha(alpha)
    return img


def theme_faces(key):
    for k, folder, names, src in THEMES:
        if k != key:
            continue
        if src is None:
            return names, MAHJONG_LABELS, mahjong_faces()
        assert len(src) == len(names), (key, len(src), len(names))
        return names, [label for _, label in src], [emoji_face(s) for s, _ in src]
    raise KeyError(key)


def atlas(faces):
    rows = (len(faces) + COLS - 1) // COLS
    img = new(COLS * FACE, rows * FACE)
    rects = []
    for i, f in enumerate(faces):
        x, y = (i % COLS) * FACE, (i // COLS) * FACE
        img.alpha_composite(f, (x, y))
        rects.append([x, y, FACE, FACE])
    return img, rects
