"""Line icons for the buttons, drawn on a square canvas in white (or a given colour).

Each function draws into an ImageDraw of a canvas of side S (drawn large, scaled down later), and
keeps inside the middle 60 % of it so the icon sits well in a round button.
"""
import math

W = (255, 255, 255, 255)


def _w(S, k=0.075):
    return max(1, int(S * k))


def home(d, S, c=W):
    w = _w(S)
    d.line([(S * .24, S * .5), (S * .5, S * .27), (S * .76, S * .5)], fill=c, width=w, joint="curve")
    d.line([(S * .33, S * .45), (S * .33, S * .74), (S * .67, S * .74), (S * .67, S * .45)], fill=c, width=w,
           joint="curve")
    d.rectangle((S * .45, S * .58, S * .55, S * .74), fill=c)


def chevron(d, S, direction=1, offset=0.0, c=W):
    w = _w(S, 0.085)
    x0 = S * (.56 + offset) if direction < 0 else S * (.44 + offset)
    x1 = x0 - direction * S * .0 + direction * S * .14
    tip = (x0 + direction * S * 0.14, S * .5)
    d.line([(x0 - direction * S * 0.02, S * .3), tip, (x0 - direction * S * 0.02, S * .7)], fill=c, width=w,
           joint="curve")


def left(d, S, c=W):
    chevron(d, S, -1, -0.02, c)


def right(d, S, c=W):
    chevron(d, S, 1, 0.02, c)


def fast_left(d, S, c=W):
    chevron(d, S, -1, -0.1, c)
    chevron(d, S, -1, 0.08, c)


def fast_right(d, S, c=W):
    chevron(d, S, 1, -0.08, c)
    chevron(d, S, 1, 0.1, c)


def dice(d, S, c=W, pip=(40, 60, 80, 255)):
    d.rounded_rectangle((S * .28, S * .28, S * .72, S * .72), S * .08, fill=c)
    r = S * .045
    for x, y in ((.38, .38), (.62, .38), (.5, .5), (.38, .62), (.62, .62)):
        d.ellipse((S * x - r, S * y - r, S * x + r, S * y + r), fill=pip)


def bulb(d, S, c=W):
    d.ellipse((S * .35, S * .24, S * .65, S * .54), fill=c)
    d.polygon([(S * .4, S * .48), (S * .6, S * .48), (S * .57, S * .64), (S * .43, S * .64)], fill=c)
    w = _w(S, 0.05)
    d.line([(S * .43, S * .7), (S * .57, S * .7)], fill=c, width=w)
    d.line([(S * .46, S * .77), (S * .54, S * .77)], fill=c, width=w)
    for a in (-160, -125, -90, -55, -20):
        r0, r1 = S * .21, S * .28
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        d.line([(S * .5 + ca * r0, S * .39 + sa * r0), (S * .5 + ca * r1, S * .39 + sa * r1)], fill=c,
               width=_w(S, 0.04))


def _arrow_arc(d, S, cx, cy, r, a0, a1, c, w):
    d.arc((cx - r, cy - r, cx + r, cy + r), a0, a1, fill=c, width=w)
    # arrow head at a1, pointing along the direction of travel
    a = math.radians(a1)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # tangent (clockwise)
    nx, ny = math.cos(a), math.sin(a)
    h = S * 0.09
    d.polygon([(px + tx * h, py + ty * h), (px + nx * h * 0.8 - tx * h * 0.2, py + ny * h * 0.8 - ty * h * 0.2),
               (px - nx * h * 0.8 - tx * h * 0.2, py - ny * h * 0.8 - ty * h * 0.2)], fill=c)


def reshuffle(d, S, c=W):
    w = _w(S, 0.065)
    _arrow_arc(d, S, S * .5, S * .5, S * .2, 200, 330, c, w)
    _arrow_arc(d, S, S * .5, S * .5, S * .2, 20, 150, c, w)


def replay(d, S, c=W):
    w = _w(S, 0.075)
    _arrow_arc(d, S, S * .5, S * .52, S * .21, -60, 230, c, w)


def _turn_arrow(d, S, c, mirror):
    # a hooked arrow: a half turn over the top, its head pointing back down on the left (undo) or
    # on the right (redo)
    w = _w(S, 0.07)
    cx, cy, r = S * .5, S * .54, S * .2
    d.arc((cx - r, cy - r, cx + r, cy + r), 180, 360, fill=c, width=w)
    d.line([(cx + r if not mirror else cx - r, cy), (cx + r if not mirror else cx - r, cy + S * .1)],
           fill=c, width=w)
    hx = cx - r if not mirror else cx + r
    h = S * .11
    d.polygon([(hx - h, cy - S * .02), (hx + h, cy - S * .02), (hx, cy + h)], fill=c)


def undo(d, S, c=W):
    _turn_arrow(d, S, c, mirror=False)


def redo(d, S, c=W):
    _turn_arrow(d, S, c, mirror=True)


def pause(d, S, c=W):
    for x in (.36, .54):
        d.rounded_rectangle((S * x, S * .3, S * (x + .11), S * .7), S * .025, fill=c)


def same_deal(d, S, c=W):
    # the replay arrow around one tile: this board again
    replay(d, S, c)
    d.rounded_rectangle((S * .42, S * .43, S * .58, S * .63), S * .03, fill=c)


def resume(d, S, c=W):
    # a play triangle: the level waiting to go on
    d.polygon([(S * .38, S * .3), (S * .38, S * .7), (S * .72, S * .5)], fill=c)


def speaker(d, S, c=W):
    d.polygon([(S * .26, S * .42), (S * .36, S * .42), (S * .5, S * .3), (S * .5, S * .7), (S * .36, S * .58),
               (S * .26, S * .58)], fill=c)


def sound_on(d, S, c=W):
    speaker(d, S, c)
    w = _w(S, 0.05)
    for r in (.1, .19):
        d.arc((S * (.5 - r), S * (.5 - r), S * (.5 + r), S * (.5 + r)), -50, 50, fill=c, width=w)
    d.arc((S * .33, S * .33, S * .67, S * .67), -50, 50, fill=c, width=w)


def sound_off(d, S, c=W):
    speaker(d, S, c)
    w = _w(S, 0.055)
    d.line([(S * .58, S * .4), (S * .76, S * .6)], fill=c, width=w)
    d.line([(S * .58, S * .6), (S * .76, S * .4)], fill=c, width=w)


def leave(d, S, c=W):
    w = _w(S, 0.065)
    # a small grid of levels with an arrow back to it
    for x in (.3, .5):
        for y in (.3, .5):
            d.rounded_rectangle((S * x, S * y, S * (x + .14), S * (y + .14)), S * .03, fill=c)
    d.line([(S * .76, S * .72), (S * .44, S * .72)], fill=c, width=w)
    d.polygon([(S * .36, S * .72), (S * .48, S * .63), (S * .48, S * .81)], fill=c)


def question(d, S, c=W):
    d.text((S * .5, S * .52), "?", fill=c, anchor="mm", font=_latin(int(S * .5)))


def shield(d, S, c=W):
    w = _w(S, 0.06)
    pts = [(S * .5, S * .24), (S * .72, S * .32), (S * .7, S * .54), (S * .5, S * .76), (S * .3, S * .54),
           (S * .28, S * .32)]
    d.polygon(pts, outline=c, width=w)
    d.line([(S * .4, S * .5), (S * .48, S * .58), (S * .61, S * .42)], fill=c, width=w, joint="curve")


def gift(d, S, c=W, ribbon=(246, 196, 78, 255)):
    d.rounded_rectangle((S * .28, S * .44, S * .72, S * .74), S * .03, fill=c)
    d.rounded_rectangle((S * .25, S * .34, S * .75, S * .45), S * .03, fill=c)
    d.rectangle((S * .46, S * .34, S * .54, S * .74), fill=ribbon)
    d.ellipse((S * .36, S * .22, S * .5, S * .36), outline=c, width=_w(S, 0.045))
    d.ellipse((S * .5, S * .22, S * .64, S * .36), outline=c, width=_w(S, 0.045))


def back(d, S, c=W):
    w = _w(S, 0.075)
    d.line([(S * .72, S * .5), (S * .32, S * .5)], fill=c, width=w)
    d.line([(S * .46, S * .34), (S * .3, S * .5), (S * .46, S * .66)], fill=c, width=w, joint="curve")


def check(d, S, c=W):
    w = _w(S, 0.09)
    d.line([(S * .3, S * .52), (S * .45, S * .67), (S * .72, S * .36)], fill=c, width=w, joint="curve")


def cross(d, S, c=W):
    w = _w(S, 0.09)
    d.line([(S * .33, S * .33), (S * .67, S * .67)], fill=c, width=w)
    d.line([(S * .33, S * .67), (S * .67, S * .33)], fill=c, width=w)


def padlock(d, S, c=W):
    w = _w(S, 0.08)
    d.arc((S * .32, S * .18, S * .68, S * .56), 180, 360, fill=c, width=w)
    d.line([(S * .32 + w / 2, S * .37), (S * .32 + w / 2, S * .48)], fill=c, width=w)
    d.line([(S * .68 - w / 2, S * .37), (S * .68 - w / 2, S * .48)], fill=c, width=w)
    d.rounded_rectangle((S * .24, S * .45, S * .76, S * .82), S * .06, fill=c)


_fonts = {}


def _latin(size):
    from common import font
    return font("latin", size)


def free_tiles(d, S, c=W, dim=(255, 255, 255, 90)):
    """Two tiles side by side: the free one bright, the blocked one faded (the free-tiles switch)."""
    r = S * .04
    d.rounded_rectangle((S * .20, S * .30, S * .46, S * .66), r, outline=dim, width=_w(S, 0.05))
    d.rounded_rectangle((S * .52, S * .26, S * .80, S * .70), r, fill=c)
    d.ellipse((S * .60, S * .42, S * .72, S * .54), fill=(40, 60, 80, 255))
