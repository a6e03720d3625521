"""ブルノ, the player's bear: one parametrised drawing reused by the battle sprite, every bear stamp,
the title and the story pictures. The frame is 370x320, the bear faces right."""
import math

from svg import (OUT, E, C, R, P, shaded, flat, eye, mouth, blush, path, line, g, f)

FUR = "#a8683a"
FUR_SH = "#80502b"
LIGHT = "#f2d1a0"
LIGHT_SH = "#d9b07a"
PAD = "#f7b8a8"


def _limb(px, py, angle, length, width, paw=True, fist=False, col=FUR, sh=FUR_SH):
    """An arm or leg hanging from (px, py); angle 0 points down, 90 points forward (right)."""
    r = width / 2
    body = R(px - r, py - r, width, length + r, rx=r)
    s = shaded(body, col, sh, dx=7, dy=4)
    if paw:
        pr = r * (1.25 if fist else 1.1)
        s += shaded(C(px, py + length, pr), col, sh, dx=5, dy=4)
        if fist:
            s += path("M%s %s q%s %s %s 0" % (f(px - pr * 0.5), f(py + length + pr * 0.2), f(pr * 0.25),
                                             f(pr * 0.4), f(pr * 0.5)), sw=3)
            s += path("M%s %s q%s %s %s 0" % (f(px), f(py + length + pr * 0.2), f(pr * 0.25),
                                             f(pr * 0.4), f(pr * 0.5)), sw=3)
        else:
            s += E(px, py + length + pr * 0.25, pr * 0.55, pr * 0.4).el(fill=PAD)
    return g(s, "rotate(%s %s %s)" % (f(-angle), f(px), f(py)))


def head(hx, hy, eyes="normal", mouth_kind="smile", look=(0.3, 0.1), brows=None, blush_on=True,
         sweat=False, tears=False, hr=82, tongue=False):
    s = []
    # ears behind the head
    for ex, ey in ((hx - 58, hy - 60), (hx + 46, hy - 68)):
        s.append(shaded(C(ex, ey, 27), FUR, FUR_SH, dx=5, dy=4))
        s.append(C(ex + 2, ey + 2, 14).el(fill=LIGHT))
    s.append(shaded(C(hx, hy, hr), FUR, FUR_SH, dx=14, dy=12))
    # muzzle, nose, mouth
    mx, my = hx + 26, hy + 32
    s.append(shaded(E(mx, my, 40, 29), LIGHT, LIGHT_SH, dx=6, dy=5, sw=4.5))
    if mouth_kind:
        mw = 30 if mouth_kind in ("smile", "frown", "flat", "wavy", "cat") else 30
        s.append(mouth(mx + 2, my + 10, mw, mouth_kind, sw=4))
    if tongue:
        s.append(E(mx + 8, my + 30, 10, 13).el(fill="#ff6f86", stroke=OUT, stroke_width=3.5))
    s.append(E(mx + 2, my - 12, 14, 10).el(fill=OUT))
    s.append(E(mx - 2, my - 15, 5, 3).el(fill="#fff", opacity=0.8))
    # eyes
    s.append(eye(hx - 20, hy - 14, 18, look, eyes))
    s.append(eye(hx + 44, hy - 18, 17, look, eyes))
    if brows == "angry":
        s.append(line([(hx - 42, hy - 46), (hx - 6, hy - 34)], sw=7))
        s.append(line([(hx + 62, hy - 50), (hx + 30, hy - 38)], sw=7))
    elif brows == "worried":
        s.append(line([(hx - 40, hy - 36), (hx - 8, hy - 46)], sw=6))
        s.append(line([(hx + 60, hy - 40), (hx + 30, hy - 50)], sw=6))
    elif brows == "calm":
        s.append(path("M%s %s q16 -10 30 0" % (f(hx - 36), f(hy - 42)), sw=5))
        s.append(path("M%s %s q16 -10 30 0" % (f(hx + 28), f(hy - 46)), sw=5))
    if blush_on:
        s.append(blush(hx - 46, hy + 22, 14))
        s.append(blush(hx + 70, hy + 16, 11))
    if sweat:
        s.append(P("M%s %s q-10 16 0 22 q10 -6 0 -22 Z" % (f(hx + 84), f(hy - 40))).el(
            fill="#8fd3ff", stroke=OUT, stroke_width=3))
    if tears:
        for tx in (hx - 20, hx + 44):
            s.append(P("M%s %s q-12 30 0 40 q12 -10 0 -40 Z" % (f(tx), f(hy + 2))).el(
                fill="#8fd3ff", stroke=OUT, stroke_width=3))
    return "".join(s)


def bear(arm_back=-20, arm_front=12, leg_back=8, leg_front=-8, eyes="normal", mouth_kind="smile",
         look=(0.3, 0.1), brows=None, head_dx=0, head_dy=0, head_rot=0, body_rot=0, fist_front=False,
         fist_back=False, blush_on=True, sweat=False, tears=False, tongue=False, front_props="",
         back_props="", hand_props="", legs=True, belly=True, dx=0, dy=0, scale=1.0):
    """The whole bear. Angles: 0 hangs down, 90 points forward. Props are extra SVG drawn behind the
    bear (back_props), in front of the body (front_props) or over the front paw (hand_props)."""
    bx, by = 172, 236
    s = [back_props]
    s.append(_limb(bx - 60, by - 34, arm_back, 62, 34, fist=fist_back, col=FUR_SH, sh=darken_fur()))
    if legs:
        s.append(_limb(bx - 42, by + 40, leg_back, 28, 40, col=FUR_SH, sh=darken_fur()))
    s.append(shaded(E(bx, by, 84, 74), FUR, FUR_SH, dx=12, dy=10))
    if belly:
        s.append(shaded(E(bx + 16, by + 12, 52, 46), LIGHT, LIGHT_SH, dx=6, dy=5, sw=0))
    if legs:
        s.append(_limb(bx + 40, by + 44, leg_front, 26, 42))
    s.append(front_props)
    # a raised front arm goes behind the head so it never hides the face
    front_arm = _limb(bx + 58, by - 30, arm_front, 62, 36, fist=fist_front)
    raised = arm_front >= 110
    if raised:
        s.append(front_arm)
    hx, hy = 198 + head_dx, 118 + head_dy
    hd = head(hx, hy, eyes, mouth_kind, look, brows, blush_on, sweat, tears, tongue=tongue)
    if head_rot:
        hd = g(hd, "rotate(%s %s %s)" % (f(head_rot), f(hx), f(hy + 60)))
    s.append(hd)
    if not raised:
        s.append(front_arm)
    s.append(hand_props)
    t = []
    if dx or dy:
        t.append("translate(%s %s)" % (f(dx), f(dy)))
    if body_rot:
        t.append("rotate(%s 185 200)" % f(body_rot))
    if scale != 1.0:
        t.append("translate(185 180) scale(%s) translate(-185 -180)" % f(scale))
    return g(s, " ".join(t) if t else None)


def darken_fur():
    return "#65401f"


def paw_pos(angle, length=62, px=230, py=206):
    """Where the front paw ends up for a given front-arm angle (for placing held props)."""
    a = math.radians(angle)
    return px + math.sin(a) * length, py + math.cos(a) * length


def ball(cx=185, cy=170, r=110, eyes="tight", spin=True):
    """The bear curled into a rolling ball."""
    s = [shaded(C(cx, cy, r), FUR, FUR_SH, dx=16, dy=14)]
    s.append(shaded(E(cx + 20, cy + 20, r * 0.55, r * 0.5), LIGHT, LIGHT_SH, dx=6, dy=6, sw=0))
    for ex, ey in ((cx - 50, cy - r * 0.82), (cx + 30, cy - r * 0.92)):
        s.append(shaded(C(ex, ey, 22), FUR, FUR_SH, dx=4, dy=3))
        s.append(C(ex, ey + 2, 11).el(fill=LIGHT))
    s.append(shaded(C(cx, cy, r), FUR, FUR_SH, dx=16, dy=14)[0:0])
    s.append(eye(cx + 10, cy - 30, 16, kind=eyes))
    s.append(eye(cx + 60, cy - 36, 15, kind=eyes))
    s.append(E(cx + 52, cy - 4, 12, 9).el(fill=OUT))
    s.append(mouth(cx + 50, cy + 12, 24, "grin", sw=4))
    if spin:
        for k in range(3):
            a0 = -40 + k * 120
            s.append(path("M%s %s A%s %s 0 0 1 %s %s" % (
                f(cx + math.cos(math.radians(a0)) * (r + 18)), f(cy + math.sin(math.radians(a0)) * (r + 18)),
                f(r + 18), f(r + 18),
                f(cx + math.cos(math.radians(a0 + 60)) * (r + 18)),
                f(cy + math.sin(math.radians(a0 + 60)) * (r + 18))), sw=6, col="#fff"))
    return "".join(s)
