"""Rough phone-screen mock-ups for the contact sheets: the pieces placed as a player would see them.

Only for looking at the set as a whole (colours, contrast, sizes on a 1080 x 2340 screen); the real
layout belongs to the scenes.
"""
import random

from PIL import Image, ImageDraw, ImageFont

SW, SH = 1080, 2340


def _cover(img, w, h):
    s = max(w / img.width, h / img.height)
    r = img.resize((int(img.width * s + 0.5), int(img.height * s + 0.5)), Image.BILINEAR)
    x, y = (r.width - w) // 2, (r.height - h) // 2
    return r.crop((x, y, x + w, y + h)).convert("RGBA")


def _put(screen, img, cx, cy, scale=1.0):
    if scale != 1.0:
        img = img.resize((int(img.width * scale), int(img.height * scale)), Image.LANCZOS)
    screen.alpha_composite(img, (int(cx - img.width / 2), int(cy - img.height / 2)))


def menu(b):
    im = b.images
    s = _cover(im["ui/bg/menu_bg.jpg"], SW, SH)
    _put(s, im["ui/menu/title_en.png"], SW / 2, 330)
    keys = ["mahjong", "fruit", "aquarium", "flower"]
    for i, k in enumerate(keys):
        sel = "sel" if k == "fruit" else ""
        _put(s, im[f"ui/menu/pb_style{sel}_{k}.png"], 180 + i * 240, 760)
    _put(s, im["ui/menu/pb_standard_en.png"], SW / 2, 1100)
    _put(s, im["ui/menu/pb_innovate_en.png"], SW / 2, 1300)
    for i, k in enumerate(["pb_help", "pb_privacy", "pb_reward"]):
        _put(s, im[f"ui/menu/{k}.png"], 340 + i * 200, 1560)
    _put(s, im["ui/menu/hint_ads_en.png"], SW / 2, 1900)
    return s


def play(b, theme, bg, bottom):
    im = b.images
    s = _cover(im[bg], SW, SH)
    _put(s, im[bottom], SW / 2, SH - 150)
    hud = im["ui/play/hud_panel.png"].resize((1000, 230), Image.LANCZOS)
    s.alpha_composite(hud, (40, 60))
    d = ImageDraw.Draw(s)
    f = ImageFont.truetype(b.font_path, 46)
    d.text((90, 90), "SC 1-1", font=f, fill=(255, 255, 255))
    d.text((90, 170), "136(7)", font=f, fill=(255, 255, 255))
    d.text((620, 90), "01:23", font=f, fill=(255, 255, 255))
    d.text((620, 170), "00:58#3", font=f, fill=(246, 196, 78))
    # a flat 9 x 7 patch of tiles, each 110 px, with faces of the theme
    body = im["tiles/tile_body.png"].resize((110, 110), Image.LANCZOS)
    pics = b.face_sets[theme][2]
    rng = random.Random(7)
    for r in range(7):
        for c in range(9):
            if (r in (0, 6) and c in (0, 8)):
                continue
            t = body.copy()
            t.alpha_composite(pics[rng.randrange(34)].resize((110, 110), Image.LANCZOS))
            if (r, c) == (3, 4):
                t.alpha_composite(im["tiles/selection_glow.png"].resize((110, 110), Image.LANCZOS))
            if (r, c) in ((1, 2), (5, 6)):
                t.alpha_composite(im["tiles/hint_overlay.png"].resize((110, 110), Image.LANCZOS))
            s.alpha_composite(t, (45 + c * 111, 760 + r * 111))
    for i, k in enumerate(["pb_hint", "pb_reshuffle", "pb_sound_on"]):
        _put(s, im[f"ui/play/{k}.png"], 200 + i * 340, SH - 420)
    return s


def final(b):
    im = b.images
    s = _cover(im["ui/bg/mainmenu2.jpg"], SW, SH)
    _put(s, im["ui/play/final_en.png"], SW / 2, 1000)
    d = ImageDraw.Draw(s)
    f = ImageFont.truetype(b.font_path, 80)
    x0, y0 = SW / 2 - 450, 1000 - 280
    d.text((x0 + 450, y0 + 420), "02:07", font=f, fill=(255, 255, 255), anchor="mm")
    _put(s, im["ui/play/pb_play_again.png"], SW / 2 - 160, 1420)
    _put(s, im["ui/play/pb_leave.png"], SW / 2 + 160, 1420)
    return s


def all_mocks(b):
    shots = [menu(b), play(b, "mahjong", "ui/bg/mainmenu0.jpg", "ui/play/play_bottom.png"),
             play(b, "aquarium", "ui/bg/mainmenu_aq.jpg", "ui/play/play_bottom_aq.png"),
             play(b, "plant", "ui/bg/mainmenu_garden.jpg", "ui/play/play_bottom.png"), final(b)]
    w, h = SW // 3, SH // 3
    sheet = Image.new("RGB", (len(shots) * (w + 10) + 10, h + 20), (40, 40, 40))
    for i, sc in enumerate(shots):
        sheet.paste(sc.convert("RGB").resize((w, h), Image.LANCZOS), (10 + i * (w + 10), 10))
    return sheet
