"""The house ads' and the consent form's pictures: every word they show, in English and Chinese
(the game's own text draws Latin letters only), and their close button."""

from PIL import ImageDraw

import icons
from common import rgba, text_font
from ui import (CORAL, FAMILY_COLOR, FAMILY_NAMES, GOLD, NAVY, TEAL, _wrap, panel, pill_button,
                round_button)
from common import new

WHITE = (255, 255, 255, 255)
SOFT = (214, 228, 242, 255)

TAGLINE = {"en": "Four tile themes, three ways to play", "zh": "四种牌面，三种玩法"}
REWARD_NOTE = {"en": "Watch for 5 seconds to earn a bonus", "zh": "观看 5 秒即可获得奖励"}
REWARD_DONE = {"en": "Bonus earned! Close the ad to collect it", "zh": "已获得奖励！关闭广告即可领取"}
PLAY = {"en": "Play now", "zh": "马上开玩"}
AD_TAG = {"en": "Ad", "zh": "广告"}
CONSENT = {
    "en": ("Your privacy",
           "Cube Tiles shows ads to stay free. With your consent we may show ads and count how "
           "they are seen. Without it you still play everything; you can change your answer any "
           "time with the privacy button on the main menu."),
    "zh": ("您的隐私",
           "方块麻将通过展示广告保持免费。经您同意，我们可以展示广告并统计广告的观看情况。"
           "不同意也可以玩全部关卡；您可随时通过主菜单上的隐私按钮更改选择。"),
}
W_FORM = 900
CARD = (900, 1278)  # width : height as the game lays the cards out (1 : 1.42)
ACCEPT = {"en": "Accept", "zh": "同意"}
DECLINE = {"en": "Decline", "zh": "拒绝"}


def _line(text, lang, w, h, size, fill=WHITE, regular=False):
    img = new(w, h)
    d = ImageDraw.Draw(img)
    f = text_font(lang, size, regular=regular)
    while size > 12 and d.textlength(text, font=f) > w - 8:
        size -= 2
        f = text_font(lang, size, regular=regular)
    d.text((w / 2, h / 2), text, font=f, fill=fill, anchor="mm")
    return img


def tagline(lang):
    """The families under the theme tiles: a line and three coloured chips."""
    W, H = 900, 200
    img = new(W, H)
    img.alpha_composite(_line(TAGLINE[lang], lang, W, 80, 48, fill=SOFT, regular=True), (0, 0))
    chips = [pill_button(280, 110, FAMILY_COLOR[fam], FAMILY_NAMES[fam][1 if lang == "zh" else 0], lang)
             for fam in ("classic", "innovate", "modern")]
    for i, chip in enumerate(chips):
        img.alpha_composite(chip, (15 + i * 295, 88))
    return img


def ad_tag(lang):
    img = panel(120, 60, color=GOLD, alpha=255, radius=18, border=(255, 255, 255, 90))
    img.alpha_composite(_line(AD_TAG[lang], lang, 120, 60, 34, fill=(60, 40, 0, 255)), (0, 0))
    return img


def consent_form(lang):
    head, body = CONSENT[lang]
    f = text_font(lang, 38, regular=True)
    lines = _wrap(body, f, W_FORM - 120)
    W, H = W_FORM, 330 + 56 * len(lines) + 40  # as tall as its text
    img = panel(W, H)
    d = ImageDraw.Draw(img)
    shield = new(150, 150)
    sd = ImageDraw.Draw(shield)
    sd.ellipse((0, 0, 149, 149), fill=rgba(NAVY))
    icons.shield(sd, 150)
    img.alpha_composite(shield, (W // 2 - 75, 40))
    d.text((W / 2, 250), head, font=text_font(lang, 64), fill=WHITE, anchor="mm")
    y = 320
    for line in lines:
        d.text((W / 2, y), line, font=f, fill=SOFT, anchor="ma")
        y += 56
    return img


def sprites():
    """(path, file, image, extra, colors) as ui.sprites() gives them."""
    out = []

    def add(path, file, img, colors=256):
        out.append((path, file, img, {"size": [img.width, img.height]}, colors))

    for lang in ("en", "zh"):
        add(f"HouseAds/tagline_{lang}", f"ui/house/tagline_{lang}.png", tagline(lang))
        add(f"HouseAds/reward_note_{lang}", f"ui/house/reward_note_{lang}.png",
            _line(REWARD_NOTE[lang], lang, 900, 90, 46, fill=(255, 226, 150, 255)))
        add(f"HouseAds/reward_done_{lang}", f"ui/house/reward_done_{lang}.png",
            _line(REWARD_DONE[lang], lang, 900, 90, 46, fill=(170, 240, 190, 255)))
        add(f"HouseAds/pb_play_{lang}", f"ui/house/pb_play_{lang}.png", pill_button(520, 140, CORAL, PLAY[lang], lang),
            colors=128)
        add(f"HouseAds/ad_tag_{lang}", f"ui/house/ad_tag_{lang}.png", ad_tag(lang), colors=64)
        add(f"ConsentForm/form_{lang}", f"ui/house/consent_{lang}.png", consent_form(lang))
        add(f"ConsentForm/pb_accept_{lang}", f"ui/house/pb_accept_{lang}.png",
            pill_button(400, 150, TEAL, ACCEPT[lang], lang), colors=128)
        add(f"ConsentForm/pb_decline_{lang}", f"ui/house/pb_decline_{lang}.png",
            pill_button(400, 150, (96, 106, 120), DECLINE[lang], lang), colors=128)
    # the full-screen cards' back, at the cards' own shape (the game draws pictures unsliced)
    add("HouseAds/card", "ui/house/card.png", panel(CARD[0], CARD[1], alpha=250, radius=56))
    add("HouseAds/pb_close", "ui/house/pb_close.png", round_button(NAVY, icons.cross, size=120), colors=128)
    add("HouseAds/pb_countdown", "ui/house/pb_countdown.png", round_button((70, 84, 104), lambda d, S: None, size=120),
        colors=128)
    return out
