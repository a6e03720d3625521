"""The Ma creatures and the other cast, one parametrised drawing each, in a 370x320 frame facing right.

Every function takes `ex` (eye kind) and `mo` (mouth kind) so that stamps and story pictures can reuse
the same drawing with another expression; a few take extra pose arguments.
"""
import math

from svg import (OUT, E, C, R, P, shaded, flat, eye, mouth, blush, path, line, g, f, star, darken,
                 lighten, sparkle, heart, Rand, uid, text)


def eyes2(x1, y1, x2, y2, r, kind="normal", look=(0.3, 0.1), r2=None):
    return eye(x1, y1, r, look, kind) + eye(x2, y2, r2 or r * 0.94, look, kind)


def fuzzy_circle(cx, cy, r, n=28, amp=7, seed=1):
    rnd = Rand(seed)
    d = ""
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = 2 * math.pi * (i + 0.5) / n
        a2 = 2 * math.pi * (i + 1) / n
        rr = r + amp * (0.6 + 0.4 * rnd.next())
        p0 = (cx + math.cos(a0) * r, cy + math.sin(a0) * r)
        pc = (cx + math.cos(a1) * rr, cy + math.sin(a1) * rr)
        p2 = (cx + math.cos(a2) * r, cy + math.sin(a2) * r)
        if i == 0:
            d += "M%s %s" % (f(p0[0]), f(p0[1]))
        d += " Q%s %s %s %s" % (f(pc[0]), f(pc[1]), f(p2[0]), f(p2[1]))
    return P(d + " Z")


def blob_path(cx, cy, r, n, amps, seed=3, rot=0):
    """A smooth closed blob through n points with radius variations."""
    rnd = Rand(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n + math.radians(rot)
        rr = r * (1 + amps * (rnd.next() - 0.5))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d = ""
    for i in range(n):
        p0 = pts[i]
        p1 = pts[(i + 1) % n]
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        if i == 0:
            pl = pts[-1]
            d += "M%s %s" % (f((pl[0] + p0[0]) / 2), f((pl[1] + p0[1]) / 2))
        d += " Q%s %s %s %s" % (f(p0[0]), f(p0[1]), f(mx), f(my))
    return P(d + " Z")


# ------------------------------------------------------------------------------------------ ticks
def madani(ex="normal", mo="smile", body="#8c3b2a", plate="#c46a3e", engorged=False, evil=False,
           legs_up=False, scale=1.0):
    s = []
    cx, cy = 178, 190
    rx, ry = (104, 92) if engorged else (96, 78)
    if evil:
        for k in range(12):
            a = math.radians(k * 30 + 15)
            s.append(P("M%s %s L%s %s L%s %s Z" % (
                f(cx + math.cos(a - 0.18) * 100), f(cy + math.sin(a - 0.18) * 90),
                f(cx + math.cos(a) * 160), f(cy + math.sin(a) * 140),
                f(cx + math.cos(a + 0.18) * 100), f(cy + math.sin(a + 0.18) * 90))).el(
                fill="#b33cff", opacity=0.45))
    # eight legs, four per side, bent
    for k in range(4):
        lx = cx - 60 + k * 40
        up = -30 if legs_up else 0
        s.append(line([(lx, cy + 30), (lx - 30 + k * 6, cy + 78 + up), (lx - 44 + k * 10, cy + 112 + up)],
                      sw=13, col=OUT))
        s.append(line([(lx, cy + 30), (lx - 30 + k * 6, cy + 78 + up), (lx - 44 + k * 10, cy + 112 + up)],
                      sw=6, col=darken(body, 0.7)))
    # mouthparts to the right
    s.append(shaded(E(cx + rx + 6, cy + 6, 30, 22), darken(body, 0.8), dx=4, dy=3))
    s.append(line([(cx + rx + 26, cy + 2), (cx + rx + 52, cy - 6)], sw=8))
    s.append(line([(cx + rx + 26, cy + 14), (cx + rx + 52, cy + 22)], sw=8))
    s.append(shaded(E(cx, cy, rx, ry), body, dx=14, dy=12))
    s.append(shaded(E(cx + 22, cy - 22, rx * 0.62, ry * 0.55), plate, dx=6, dy=5, sw=4))
    if evil:
        s.append(P("M%s %s l-16 -54 l34 40 Z" % (f(cx - 20), f(cy - ry + 14))).el(fill="#1d0d24", stroke=OUT, stroke_width=4))
        s.append(P("M%s %s l10 -58 l18 52 Z" % (f(cx + 40), f(cy - ry + 10))).el(fill="#1d0d24", stroke=OUT, stroke_width=4))
    s.append(eyes2(cx + 8, cy + 4, cx + 62, cy, 24, ex))
    if mo:
        s.append(mouth(cx + 40, cy + 42, 34, mo))
    if not evil:
        s.append(blush(cx - 22, cy + 36, 14))
    s.append(E(cx - 40, cy - 40, 18, 10, rot=-30).el(fill="#fff", opacity=0.35))
    out = "".join(s)
    if scale != 1.0:
        out = g(out, "translate(185 200) scale(%s) translate(-185 -200)" % f(scale))
    return out


def blood_drop(x, y, s=1.0):
    return shaded(P("M%s %s q%s %s 0 %s q%s %s 0 %s Z" % (
        f(x), f(y), f(-22 * s), f(30 * s), f(46 * s), f(22 * s), f(-16 * s), f(-46 * s))), "#e02a3a", dx=4, dy=3,
        sw=4)


# --------------------------------------------------------------------------------------- humans
SKIN = "#ffd9b8"


def human_head(hx, hy, r=70, ex="normal", mo="smile", hair=None, look=(0.3, 0.1), brows=None,
               skin=SKIN, blush_on=True):
    s = [shaded(C(hx, hy, r), skin, dx=10, dy=8)]
    if hair:
        s.append(hair)
    s.append(eyes2(hx - 4, hy + 2, hx + 40, hy, r * 0.24, ex, look))
    if brows == "angry":
        s.append(line([(hx - 24, hy - 26), (hx + 10, hy - 14)], sw=6))
        s.append(line([(hx + 60, hy - 28), (hx + 28, hy - 16)], sw=6))
    if mo:
        s.append(mouth(hx + 22, hy + 34, r * 0.4, mo))
    if blush_on:
        s.append(blush(hx - 30, hy + 24, 11))
        s.append(blush(hx + 58, hy + 22, 9))
    return "".join(s)


def mappo(ex="normal", mo="smile", mad=False, baton=False):
    s = []
    navy, navy2 = ("#2a3f8f", "#1d2c66")
    skin = "#ff9f8f" if mad else SKIN
    # legs
    s.append(shaded(R(140, 250, 36, 56, rx=14), navy2, dx=4, dy=3))
    s.append(shaded(R(196, 250, 36, 56, rx=14), navy2, dx=4, dy=3))
    s.append(shaded(E(156, 304, 28, 12), OUT, "#000", dx=2, dy=2, sw=3))
    s.append(shaded(E(216, 304, 28, 12), OUT, "#000", dx=2, dy=2, sw=3))
    # body
    s.append(shaded(E(186, 226, 78, 62), navy, dx=10, dy=8))
    s.append(line([(186, 172), (186, 282)], sw=4, col="#101a40"))
    for yy in (200, 230, 260):
        s.append(C(198, yy, 6).el(fill="#ffd23f", stroke=OUT, stroke_width=2.5))
    s.append(star(150, 200, 14, 6, 5, "#ffd23f", sw=3))
    # arms
    if baton:
        s.append(g(shaded(R(230, 150, 30, 70, rx=14), navy, dx=4, dy=3) +
                   shaded(C(245, 150, 18), skin, dx=3, dy=2), "rotate(-30 245 210)"))
        s.append(g(shaded(R(236, 40, 20, 110, rx=8), "#333", "#111", dx=3, dy=2), "rotate(-30 245 210)"))
    else:
        s.append(shaded(R(246, 190, 30, 66, rx=14), navy, dx=4, dy=3))
        s.append(shaded(C(261, 258, 17), skin, dx=3, dy=2))
    s.append(shaded(R(100, 190, 30, 66, rx=14), navy2, dx=4, dy=3))
    s.append(shaded(C(115, 258, 17), skin, dx=3, dy=2))
    # head with cap
    hx, hy = 192, 118
    s.append(human_head(hx, hy, 66, ex, mo, skin=skin, brows="angry" if mad else None))
    cap = P("M%s %s Q%s %s %s %s L%s %s Z" % (f(hx - 70), f(hy - 30), f(hx), f(hy - 130), f(hx + 74),
                                              f(hy - 34), f(hx + 70), f(hy - 20)))
    s.append(shaded(cap, navy, dx=6, dy=5))
    s.append(shaded(P("M%s %s Q%s %s %s %s L%s %s Z" % (f(hx + 10), f(hy - 26), f(hx + 60), f(hy - 34),
                                                       f(hx + 104), f(hy - 14), f(hx + 40), f(hy - 8))),
                    "#111a3a", dx=3, dy=2, sw=4))
    s.append(R(hx - 68, hy - 36, 140, 14, rx=6).el(fill="#111a3a", stroke=OUT, stroke_width=4))
    s.append(star(hx + 4, hy - 66, 16, 7, 5, "#ffd23f", sw=3))
    # whistle
    s.append(line([(hx + 36, hy + 40), (hx + 10, hy + 70)], sw=3, col="#ffd23f"))
    s.append(shaded(R(hx + 36, hy + 30, 30, 16, rx=8), "#d8dde5", dx=2, dy=2, sw=3))
    if mad:
        for k, (px, py) in enumerate(((hx - 70, hy - 80), (hx + 86, hy - 76))):
            s.append(path("M%s %s q-10 -14 0 -28 q10 -14 0 -28" % (f(px), f(py)), sw=5, col="#fff"))
    return "".join(s)


def matagi(ex="normal", mo="flat", aim=False):
    s = []
    fur, fur2 = "#8a7a66", "#6c5c4a"
    # rifle (behind the front arm)
    rifle = (shaded(R(150, 186, 210, 14, rx=5), "#3a3a3a", "#222", dx=2, dy=2, sw=4) +
             shaded(P("M120 186 L180 182 L186 214 L112 226 Z"), "#8b5a2b", dx=3, dy=3, sw=4) +
             R(300, 181, 8, 10).el(fill="#222"))
    # legs, straw boots
    s.append(shaded(R(138, 248, 40, 60, rx=14), "#4d5b3a", dx=4, dy=3))
    s.append(shaded(R(196, 248, 40, 60, rx=14), "#4d5b3a", dx=4, dy=3))
    s.append(shaded(E(158, 304, 30, 12), "#c9a55a", dx=3, dy=2, sw=4))
    s.append(shaded(E(218, 304, 30, 12), "#c9a55a", dx=3, dy=2, sw=4))
    # fur cape body
    cape = P("M110 270 Q96 200 130 168 Q186 136 246 168 Q280 200 268 272 Q186 292 110 270 Z")
    s.append(shaded(cape, fur, fur2, dx=10, dy=8))
    for k in range(9):
        x = 118 + k * 18
        s.append(path("M%s 268 l6 14 l6 -14" % f(x), sw=4, fill=fur))
    s.append(line([(136, 220), (150, 240)], sw=3, col=fur2))
    s.append(line([(210, 210), (228, 236)], sw=3, col=fur2))
    s.append(g(rifle, "rotate(%s 186 200)" % (-8 if aim else 18)))
    s.append(shaded(C(254, 206, 18), SKIN, dx=3, dy=2))
    # head: bearded, with fur hood
    hx, hy = 196, 112
    s.append(shaded(C(hx - 4, hy - 6, 78), fur, fur2, dx=8, dy=6))
    s.append(human_head(hx + 6, hy + 4, 58, ex, None, blush_on=False))
    beard = P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(hx - 40), f(hy + 18), f(hx + 6), f(hy + 110),
                                                     f(hx + 60), f(hy + 16), f(hx + 12), f(hy + 40),
                                                     f(hx - 40), f(hy + 18)))
    s.append(shaded(beard, "#5a4636", dx=5, dy=4, sw=4))
    if mo:
        s.append(mouth(hx + 16, hy + 42, 22, mo, sw=4))
    s.append(line([(hx - 20, hy - 18), (hx + 8, hy - 12)], sw=6))
    s.append(line([(hx + 58, hy - 20), (hx + 32, hy - 14)], sw=6))
    # straw hat
    s.append(shaded(E(hx - 2, hy - 52, 96, 22), "#d9b45a", dx=5, dy=4))
    s.append(shaded(P("M%s %s Q%s %s %s %s Z" % (f(hx - 50), f(hy - 56), f(hx - 2), f(hy - 120),
                                                f(hx + 46), f(hy - 56))), "#e7c56b", dx=4, dy=3))
    return "".join(s)


# ---------------------------------------------------------------------------------------- birds
def magamo(ex="normal", mo=None, leek=True, wings_up=False, dive=False):
    s = []
    body, body2 = "#b8a48c", "#8f7c66"
    if leek:
        s.append(g(negi(), "translate(60 60) rotate(-28 120 40) scale(0.9)"))
    # tail curl
    s.append(shaded(P("M86 200 Q40 170 60 140 Q84 168 110 180 Z"), "#3a3a3a", dx=3, dy=3))
    s.append(path("M70 150 q-10 -16 6 -22", sw=5))
    # feet
    s.append(shaded(P("M150 270 l-20 32 l40 0 Z"), "#ff9a3c", dx=3, dy=2, sw=4))
    s.append(shaded(P("M200 272 l-18 32 l40 0 Z"), "#ff9a3c", dx=3, dy=2, sw=4))
    # body
    s.append(shaded(E(176, 228, 102, 62), body, body2, dx=12, dy=10))
    s.append(shaded(E(220, 232, 52, 40), "#8a5a3c", dx=6, dy=5, sw=0))  # chestnut breast
    if wings_up:
        wing = P("M0 -30 Q70 -40 120 -10 Q132 0 120 10 L100 6 L108 18 L84 14 L88 26 L60 20 Q20 30 0 30 Z")
        wg = shaded(wing, "#a8987f", "#847560", dx=7, dy=5, sw=5)
        wg += path("M10 -8 Q60 -14 104 -2", sw=3, col="#847560")
        wg += R(6, 6, 60, 14, rx=7).el(fill="#3b5bd6", stroke=OUT, stroke_width=3)
        s.append(g(wg, "translate(150 206) rotate(-122)"))
    else:
        wing = P("M110 210 Q170 170 236 214 Q180 260 110 244 Z")
        s.append(shaded(wing, "#9d8b74", dx=6, dy=5, sw=5))
        s.append(path("M130 226 q40 -20 80 -6", sw=4))
        s.append(R(130, 214, 40, 12, rx=6).el(fill="#3b5bd6", stroke=OUT, stroke_width=3))
    # neck ring and green head
    s.append(shaded(E(246, 158, 36, 46), "#2f9a5a", "#1f6e40", dx=5, dy=4))
    s.append(E(250, 196, 34, 8).el(fill="#fff", stroke=OUT, stroke_width=3.5))
    s.append(shaded(C(262, 118, 56), "#2f9a5a", "#1f6e40", dx=9, dy=7))
    s.append(E(246, 96, 24, 10, rot=-20).el(fill="#7fe0a0", opacity=0.55))
    # beak
    beak = P("M300 116 Q350 110 362 128 Q346 146 300 140 Z")
    s.append(shaded(beak, "#ffcf2e", dx=3, dy=3, sw=5))
    s.append(line([(302, 128), (350, 128)], sw=3))
    s.append(eyes2(248, 108, 286, 104, 17, ex, (0.4, 0)))
    if mo == "open":
        s.append(P("M300 128 Q352 140 360 150 Q330 160 300 140 Z").el(fill="#c8323c", stroke=OUT, stroke_width=4))
    s.append(blush(238, 138, 10))
    out = "".join(s)
    if dive:
        out = g(out, "rotate(28 185 180)")
    return out


def negi():
    """A leek: white end left, green leaves right, in a 240x80 frame."""
    s = [shaded(P("M70 30 L220 18 Q240 22 226 34 L120 46 Z"), "#3f9f4f", dx=3, dy=3, sw=5)]
    s.append(shaded(P("M90 40 L236 44 Q240 56 226 58 L110 54 Z"), "#5cc46a", dx=3, dy=3, sw=5))
    s.append(shaded(R(10, 26, 120, 30, rx=15), "#f7f5e8", "#d8d4bc", dx=3, dy=3, sw=5))
    s.append(R(100, 26, 30, 30, rx=8).el(fill="#c8e6a0", opacity=0.8))
    for k in range(5):
        s.append(line([(6, 34 + k * 4), (-6, 30 + k * 6)], sw=2.5))
    return "".join(s)


def owl(ex="normal", mo=None, wings_up=False, dive=False):
    s = []
    gold, gold2 = "#d9a45c", "#b07d3c"
    if wings_up:
        s.append(shaded(P("M110 200 Q20 120 30 40 Q120 90 160 170 Z"), gold2, dx=6, dy=5))
        s.append(shaded(P("M260 200 Q350 120 344 40 Q250 90 210 170 Z"), gold, dx=6, dy=5))
    s.append(shaded(E(186, 214, 92, 96), gold, gold2, dx=12, dy=10))
    s.append(shaded(E(196, 250, 56, 50), "#fbeed8", dx=6, dy=5, sw=0))
    for k in range(8):
        s.append(C(170 + (k % 4) * 18 + (k // 4) * 9, 236 + (k // 4) * 26, 3).el(fill="#8a5a2c"))
    if not wings_up:
        s.append(shaded(P("M100 170 Q70 240 118 292 Q140 230 130 170 Z"), gold2, dx=5, dy=4))
        s.append(shaded(P("M270 170 Q300 240 256 292 Q238 230 246 170 Z"), gold, dx=5, dy=4))
    # heart-shaped face disc
    face = P("M190 178 C150 200 96 160 110 110 C118 72 160 62 190 96 C220 62 262 72 270 110 "
             "C284 160 230 200 190 178 Z")
    s.append(shaded(face, "#fffaf0", "#eadfc8", dx=6, dy=5))
    s.append(path("M190 100 L190 150", sw=3, col="#d9b07a"))
    s.append(eyes2(160, 124, 222, 122, 22, ex, (0.3, 0.1)))
    s.append(P("M184 146 L200 146 L192 166 Z").el(fill="#f0c080", stroke=OUT, stroke_width=3.5))
    s.append(shaded(E(160, 304, 22, 10), "#8a7a6a", dx=2, dy=2, sw=4))
    s.append(shaded(E(214, 304, 22, 10), "#8a7a6a", dx=2, dy=2, sw=4))
    out = "".join(s)
    return g(out, "rotate(24 185 180)") if dive else out


# -------------------------------------------------------------------------------------- mushrooms
def mushroom(ex="normal", mo="smile", magic=False, spores=False):
    s = []
    if magic:
        cap, cap2, stem = "#c2409a", "#93306f", "#f3e1c8"
    else:
        cap, cap2, stem = "#f5ecdc", "#d8c8ae", "#fbf5ea"
    s.append(shaded(P("M130 170 Q120 250 140 300 L236 300 Q252 250 242 170 Z"), stem, dx=8, dy=6))
    capd = P("M60 184 Q60 40 186 40 Q316 40 316 184 Q186 214 60 184 Z")
    s.append(shaded(capd, cap, cap2, dx=14, dy=10))
    if magic:
        for (x, y, r) in ((120, 110, 20), (186, 78, 24), (256, 116, 18), (226, 160, 14), (150, 164, 12)):
            s.append(shaded(C(x, y, r), "#ffe45c", dx=3, dy=3, sw=4))
    else:
        s.append(E(140, 84, 34, 14, rot=-20).el(fill="#fff", opacity=0.7))
    s.append(path("M80 186 Q186 208 296 186", sw=4, col=cap2))
    kind = "dizzy" if magic and ex == "normal" else ex
    s.append(eyes2(172, 228, 220, 226, 16, kind))
    if mo:
        s.append(mouth(198, 262, 26, mo))
    s.append(blush(156, 256, 10))
    s.append(blush(240, 252, 8))
    if spores:
        rnd = Rand(7)
        for k in range(16):
            x, y = rnd.uni(20, 350), rnd.uni(10, 150)
            s.append(C(x, y, rnd.uni(5, 12)).el(fill=rnd.pick(["#ffe45c", "#ff8fd0", "#9ef0ff"]),
                                                stroke=OUT, stroke_width=2.5))
    return "".join(s)


def mandrake(ex="shock", mo="shout"):
    s = []
    leaf, leaf2 = "#4fb35a", "#2f8a3e"
    for (rot, ln) in ((-40, 110), (-10, 130), (22, 116), (48, 90)):
        s.append(g(shaded(P("M186 90 Q160 40 186 %s Q212 40 186 90 Z" % f(90 - ln)), leaf, leaf2, dx=4, dy=3,
                          sw=5), "rotate(%s 186 96)" % f(rot)))
    root, root2 = "#e8c9a0", "#c9a070"
    body = P("M120 150 Q110 96 186 92 Q266 96 254 150 Q256 230 214 262 Q186 284 160 262 Q118 230 120 150 Z")
    s.append(shaded(body, root, root2, dx=12, dy=10))
    # root arms and legs
    for pts in (((124, 180), (84, 160), (70, 130)), ((250, 180), (292, 160), (310, 128)),
                ((168, 266), (150, 296), (130, 310)), ((204, 266), (220, 298), (246, 310))):
        s.append(line(pts, sw=14))
        s.append(line(pts, sw=7, col=root2))
    for yy in (130, 200, 236):
        s.append(path("M%s %s q10 4 20 0" % (f(146 + (yy % 3) * 10), f(yy)), sw=3, col=root2))
    s.append(eyes2(166, 150, 222, 148, 18, ex))
    s.append(mouth(194, 184, 50, mo))
    return "".join(s)


def marimo(ex="normal", mo="smile", r=118, cx=185, cy=176, seed=5, glow=False):
    s = []
    if glow:
        s.append(C(cx, cy, r + 40).el(fill="#fff7a0", opacity=0.5))
    fz = fuzzy_circle(cx, cy, r, n=44, amp=10, seed=seed)
    s.append(shaded(fz, "#4caf50", "#2e7d32", dx=r * 0.14, dy=r * 0.12))
    rnd = Rand(seed + 3)
    for k in range(26):
        a = rnd.uni(0, 6.28)
        rr = rnd.uni(0, r * 0.85)
        x, y = cx + math.cos(a) * rr, cy + math.sin(a) * rr
        s.append(path("M%s %s l%s %s" % (f(x), f(y), f(rnd.uni(-6, 6)), f(rnd.uni(-9, -3))), sw=3,
                      col=rnd.pick(["#7ed67f", "#2e7d32"])))
    k = r / 118.0
    s.append(eyes2(cx + 8 * k, cy - 6 * k, cx + 62 * k, cy - 10 * k, 20 * k, ex))
    if mo:
        s.append(mouth(cx + 36 * k, cy + 30 * k, 26 * k, mo, sw=4 * max(k, 0.6)))
    s.append(blush(cx - 18 * k, cy + 22 * k, 12 * k))
    s.append(blush(cx + 86 * k, cy + 16 * k, 10 * k))
    s.append(E(cx - r * 0.45, cy - r * 0.5, r * 0.2, r * 0.1, rot=-35).el(fill="#c8ffc8", opacity=0.5))
    return "".join(s)


# --------------------------------------------------------------------------------------- madagascar
def tortoise(ex="normal", mo="smile", hide=False, big_shell=False):
    s = []
    shell, shell2 = "#3b2a1e", "#2a1c12"
    for lx in (110, 160, 220, 250):
        s.append(shaded(R(lx - 18, 236, 36, 54, rx=16), "#c9a36a", dx=4, dy=3))
    if not hide:
        s.append(shaded(P("M250 220 Q300 200 312 160 Q320 120 290 110 Q250 110 244 160 Z"), "#d8b377",
                        dx=6, dy=5))
        s.append(shaded(C(300, 132, 40), "#d8b377", dx=6, dy=5))
        s.append(eyes2(296, 120, 326, 118, 13, ex))
        if mo:
            s.append(mouth(320, 146, 20, mo, sw=3.5))
    sx = 1.15 if big_shell else 1.0
    dome = P("M60 240 Q60 90 180 80 Q296 90 296 240 Z")
    s.append(g(shaded(dome, shell, shell2, dx=12, dy=10), "translate(178 240) scale(%s) translate(-178 -240)" % f(sx)))
    # star scutes
    for (x, y, r) in ((180, 150, 34), (118, 190, 26), (242, 190, 26), (130, 130, 20), (232, 128, 20)):
        s.append(C(x, y, r * 0.45).el(fill="#f2d04a", stroke=OUT, stroke_width=2.5))
        for k in range(6):
            a = math.radians(k * 60 - 90)
            s.append(line([(x, y), (x + math.cos(a) * r, y + math.sin(a) * r)], sw=5, col="#f2d04a"))
    s.append(R(54, 232, 250, 14, rx=7).el(fill="#6b4a2a", stroke=OUT, stroke_width=4))
    return "".join(s)


def lizard(ex="normal", mo="smile", jump=False):
    s = []
    c1, c2 = "#3fa86a", "#2b7a4a"
    # tail
    s.append(shaded(P("M110 230 Q40 240 30 190 Q26 150 60 150 Q48 190 80 206 Q100 214 120 206 Z"), c1, c2,
                    dx=5, dy=4))
    # sail fin
    sail = P("M110 200 Q120 60 170 110 Q190 40 220 120 Q240 80 262 190 Z")
    s.append(shaded(sail, "#ff9a3c", "#d86a1c", dx=6, dy=5))
    for x in (140, 172, 206, 236):
        s.append(line([(x, 190), (x - 4, 110 if x != 236 else 150)], sw=3, col="#b2501a"))
    # legs
    for (x, d) in ((130, -1), (170, 1), (220, -1), (254, 1)):
        s.append(line([(x, 230), (x + d * 10, 262 if not jump else 250), (x + d * 24, 276 if not jump else 256)],
                      sw=14))
        s.append(line([(x, 230), (x + d * 10, 262 if not jump else 250), (x + d * 24, 276 if not jump else 256)],
                      sw=8, col=c2))
    s.append(shaded(E(190, 222, 88, 38), c1, c2, dx=8, dy=6))
    s.append(shaded(E(290, 196, 58, 40, rot=-12), c1, c2, dx=8, dy=6))
    s.append(E(190, 236, 70, 16).el(fill="#b8e68a", opacity=0.8))
    s.append(eyes2(292, 180, 326, 174, 18, ex))
    if mo:
        s.append(mouth(322, 214, 30, mo))
    s.append(blush(276, 210, 10))
    for k in range(5):
        s.append(C(150 + k * 24, 214 + (k % 2) * 8, 4).el(fill="#9be6b0"))
    return "".join(s)


def lemur(ex="normal", mo="smile", arms_up=False, flower=False):
    s = []
    grey, grey2 = "#9b8f86", "#776b62"
    # ringed tail curling up behind
    tail = []
    for k in range(9):
        a = math.radians(200 - k * 22)
        x, y = 110 + math.cos(a) * 70 - k * 2, 170 - k * 12 + math.sin(a) * 30
        tail.append((x, y))
    for k, (x, y) in enumerate(tail):
        s.append(C(x - 20, y + 40, 22).el(fill="#f4f0ea" if k % 2 else "#2a2422", stroke=OUT, stroke_width=4))
    # legs
    s.append(shaded(E(150, 294, 32, 16), grey2, dx=3, dy=2, sw=4))
    s.append(shaded(E(220, 294, 32, 16), grey, dx=3, dy=2, sw=4))
    s.append(shaded(E(184, 236, 70, 64), grey, grey2, dx=10, dy=8))
    s.append(shaded(E(196, 250, 40, 40), "#e8ded2", dx=4, dy=4, sw=0))
    if arms_up:
        s.append(line([(236, 210), (272, 150), (282, 120)], sw=18))
        s.append(line([(236, 210), (272, 150), (282, 120)], sw=11, col=grey))
    else:
        s.append(line([(238, 216), (262, 250), (252, 280)], sw=18))
        s.append(line([(238, 216), (262, 250), (252, 280)], sw=11, col=grey))
    # head: pale face, red cheeks (mongoose lemur), big orange eyes
    hx, hy = 206, 128
    for exx, eyy in ((hx - 50, hy - 42), (hx + 40, hy - 48)):
        s.append(shaded(C(exx, eyy, 18), grey, grey2, dx=3, dy=3))
    s.append(shaded(C(hx, hy, 62), grey, grey2, dx=9, dy=7))
    s.append(shaded(P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(hx - 46), f(hy + 10), f(hx + 10), f(hy + 90), f(hx + 70), f(hy + 4), f(hx + 10), f(hy - 14), f(hx - 46),
        f(hy + 10))), "#c9744a", dx=4, dy=3, sw=4))
    s.append(shaded(E(hx + 22, hy + 20, 30, 22), "#f0e8dc", dx=3, dy=3, sw=4))
    s.append(E(hx + 36, hy + 10, 10, 7).el(fill=OUT))
    s.append(eye(hx - 10, hy - 10, 20, (0.3, 0.1), ex, iris="#ff9a1c"))
    s.append(eye(hx + 38, hy - 14, 19, (0.3, 0.1), ex, iris="#ff9a1c"))
    if mo:
        s.append(mouth(hx + 30, hy + 30, 20, mo, sw=3.5))
    if flower:
        for k in range(5):
            a = math.radians(k * 72)
            s.append(shaded(C(282 + math.cos(a) * 16, 104 + math.sin(a) * 16, 12), "#ff8fd0", dx=2, dy=2, sw=3))
        s.append(C(282, 104, 9).el(fill="#ffd23f", stroke=OUT, stroke_width=3))
    return "".join(s)


MADA_OUTLINE = [(0.62, 0.02), (0.70, 0.08), (0.72, 0.20), (0.78, 0.30), (0.74, 0.42), (0.70, 0.58),
                (0.64, 0.74), (0.56, 0.88), (0.46, 0.98), (0.36, 0.96), (0.30, 0.86), (0.28, 0.72),
                (0.24, 0.60), (0.28, 0.48), (0.36, 0.38), (0.42, 0.26), (0.50, 0.16), (0.56, 0.06)]


def island_path(x0, y0, w, h, tilt=0.0):
    """The island's outline (long, east coast straight, pointed south), as a smooth path."""
    pts = [(x0 + u * w + (v - 0.5) * tilt * w, y0 + v * h) for (u, v) in MADA_OUTLINE]
    d = ""
    n = len(pts)
    for i in range(n):
        p0, p1 = pts[i], pts[(i + 1) % n]
        mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
        if i == 0:
            pl = pts[-1]
            d += "M%s %s" % (f((pl[0] + p0[0]) / 2), f((pl[1] + p0[1]) / 2))
        d += " Q%s %s %s %s" % (f(p0[0]), f(p0[1]), f(mx), f(my))
    return P(d + " Z")


def madagascar(ex="normal", mo="smile", storm=False):
    """The exhibition model of the island: a relief map standing on a sea plate on a plinth."""
    s = []
    # plinth with a name plate
    s.append(shaded(P("M50 262 L320 262 L304 312 L66 312 Z"), "#8b5a2b", "#6b4420", dx=8, dy=6))
    s.append(shaded(R(36, 246, 298, 22, rx=6), "#a56c36", dx=5, dy=4))
    s.append(R(125, 278, 120, 26, rx=4).el(fill="#e9d28a", stroke=OUT, stroke_width=3.5))
    # The battle shows the Ma mirrored, so the plate carries a symmetric ornament, not lettering.
    s.append(line([(140, 291), (170, 291)], sw=3))
    s.append(line([(200, 291), (230, 291)], sw=3))
    s.append(C(185, 291, 6).el(fill="#6cc35a", stroke=OUT, stroke_width=2.5))
    # sea plate, seen at an angle
    s.append(shaded(E(185, 238, 150, 28), "#59b8e8", "#3a8fc0", dx=6, dy=4))
    s.append(E(185, 236, 120, 16).el(fill="none", stroke="#dff4ff", stroke_width=3, opacity=0.7))
    # the island standing up like a relief model, a little tilted
    isle = island_path(20, 8, 330, 236, tilt=0.22)
    s.append(shaded(isle, "#6cc35a", "#4a9a3c", dx=12, dy=10))
    # central highlands along the spine, rivers, little baobabs on the west coast
    s.append(P("M214 26 Q236 50 226 96 Q214 74 206 52 Z").el(fill="#a8c86a", stroke=OUT, stroke_width=3))
    for (x, y) in ((214, 48), (224, 72)):
        s.append(P("M%s %s l10 -16 l10 16 Z" % (f(x - 10), f(y))).el(fill="#b08a5a", stroke=OUT, stroke_width=3))
    s.append(path("M112 170 q14 8 30 2", sw=3, col="#3a8fc0"))
    s.append(path("M130 206 q12 6 24 0", sw=3, col="#3a8fc0"))
    for (x, y) in ((104, 150), (120, 196), (150, 222)):
        s.append(line([(x, y), (x, y - 18)], sw=5, col="#7a5030"))
        s.append(E(x, y - 20, 10, 5).el(fill="#3f9f4f", stroke=OUT, stroke_width=2.5))
    s.append(eyes2(170, 124, 216, 118, 18, ex))
    if mo:
        s.append(mouth(196, 158, 26, mo, sw=4))
    s.append(blush(150, 148, 10))
    s.append(blush(236, 140, 9))
    if storm:
        s.append(g(typhoon(), "translate(230 10) scale(0.45)", opacity=0.85))
    return "".join(s)


def typhoon():
    """A cyclone spiral seen from above in a 260x260 frame."""
    s = []
    cx, cy = 130, 130
    s.append(C(cx, cy, 124).el(fill="#dff4ff", opacity=0.55))
    for arm in range(3):
        d = ""
        for i in range(40):
            t = i / 39.0
            a = arm * 2.094 + t * 4.4
            r = 14 + t * 112
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
            d += ("M" if i == 0 else " L") + "%s %s" % (f(x), f(y))
        s.append(path(d, sw=26, col="#ffffff"))
        s.append(path(d, sw=12, col="#8fd3ff"))
    s.append(C(cx, cy, 18).el(fill="#3b8fe8", stroke=OUT, stroke_width=4))
    return "".join(s)


# ------------------------------------------------------------------------------------ flower chapter
def mamushigusa(ex="normal", mo="grin"):
    """A cobra lily: a mottled stalk, a big leaf and a striped hood that hooks over a pale opening."""
    s = []
    s.append(shaded(R(146, 180, 40, 130, rx=16), "#9fb07a", "#7a8a56", dx=6, dy=4))
    for (x, y) in ((156, 204), (174, 236), (154, 266), (176, 292)):
        s.append(E(x, y, 9, 6).el(fill="#6b4a6e", opacity=0.85))
    s.append(shaded(P("M172 262 Q280 214 352 246 Q300 300 172 276 Z"), "#4fb35a", "#2f8a3e", dx=5, dy=4))
    s.append(path("M182 268 Q276 246 342 248", sw=3, col="#2f8a3e"))
    # pale lining under the hood, where the face is
    s.append(shaded(P("M190 200 Q180 120 232 104 Q282 100 290 150 Q270 200 190 200 Z"), "#f2e4f6", "#dcc4e6",
                    dx=5, dy=4, sw=4))
    # the hood: up from the stalk, over the top, hooking down in front with a pointed tip
    hood = P("M136 200 Q118 110 150 66 Q190 16 252 24 Q318 36 318 104 Q318 150 300 176 L292 132 "
             "Q290 86 250 76 Q200 70 192 120 Q188 160 196 200 Z")
    s.append(shaded(hood, "#7a3f8a", "#56286a", dx=8, dy=7))
    for k in range(6):
        t = k / 5.0
        s.append(path("M%s %s Q%s %s %s %s" % (f(146 + t * 36), f(192 - t * 2), f(150 + t * 30), f(60 + t * 22),
                                             f(250 + t * 12), f(36 + t * 34)), sw=4, col="#f4e6ff", opacity=0.85))
    s.append(eyes2(224, 146, 256, 142, 13, ex, (0.4, 0.1)))
    if mo:
        s.append(mouth(242, 172, 22, mo, sw=3.5))
    return "".join(s)


def mamushi(ex="angry", mo=None, strike=False):
    s = []
    c1, c2 = "#a07a4a", "#7a5630"
    # coils
    for (cx, cy, rx, ry) in ((176, 270, 130, 34), (172, 236, 104, 30), (166, 204, 76, 26)):
        s.append(shaded(E(cx, cy, rx, ry), c1, c2, dx=6, dy=6))
        for k in range(7):
            a = math.radians(200 + k * 22)
            s.append(E(cx + math.cos(a) * rx * 0.8, cy + math.sin(a) * ry * 0.5 + 6, 11, 7).el(
                fill="#4a3020", opacity=0.9))
    # neck rising and head
    hx, hy = (290, 120) if strike else (240, 96)
    s.append(path("M170 190 Q150 130 %s %s" % (f(hx - 40), f(hy + 20)), sw=44))
    s.append(path("M170 190 Q150 130 %s %s" % (f(hx - 40), f(hy + 20)), sw=32, col=c1))
    headp = P("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(hx - 56), f(hy + 4), f(hx - 40), f(hy - 40), f(hx + 20), f(hy - 26), f(hx + 66), f(hy - 4), f(hx + 60),
        f(hy + 20), f(hx - 10), f(hy + 50), f(hx - 56), f(hy + 4)))
    s.append(shaded(headp, c1, c2, dx=7, dy=6))
    s.append(P("M%s %s l14 -10 l14 10 Z" % (f(hx - 10), f(hy - 30))).el(fill="#4a3020"))
    s.append(eyes2(hx + 6, hy - 8, hx + 36, hy - 10, 13, ex, (0.4, 0.1)))
    # tongue
    s.append(path("M%s %s l26 0 l10 -8 M%s %s l10 8" % (f(hx + 62), f(hy + 12), f(hx + 88), f(hy + 12)),
                  sw=4, col="#e02a3a"))
    if strike:
        s.append(P("M%s %s l6 16 l6 -16 Z" % (f(hx + 34), f(hy + 20))).el(fill="#fff", stroke=OUT,
                                                                         stroke_width=2.5))
    return "".join(s)


def matatabi(ex="happy", mo="smile"):
    s = []
    # vine
    s.append(path("M60 300 Q100 200 180 190 Q260 180 300 80", sw=18))
    s.append(path("M60 300 Q100 200 180 190 Q260 180 300 80", sw=10, col="#7a5a30"))
    leaves = ((90, 240, -30, False), (120, 196, -60, True), (250, 150, 20, False), (290, 110, -20, True),
              (210, 200, 40, True), (70, 280, 10, False))
    for (x, y, r, white) in leaves:
        lf = P("M0 0 Q30 -34 62 0 Q30 30 0 0 Z")
        inner = shaded(lf, "#5cc46a", "#3f9f4f", dx=4, dy=3, sw=4)
        if white:
            inner += P("M30 -18 Q48 -14 62 0 Q46 14 32 16 Z").el(fill="#f6f6ee", opacity=0.95)
            inner += P("M0 0 Q30 -34 62 0 Q30 30 0 0 Z").el(fill="none", stroke=OUT, stroke_width=4)
        s.append(g(inner, "translate(%s %s) rotate(%s)" % (f(x), f(y), f(r))))
    # the fruit body with a face
    body = P("M130 250 Q120 160 190 130 Q258 150 250 240 Q240 300 190 300 Q140 296 130 250 Z")
    s.append(shaded(body, "#e3b34a", "#c08a2a", dx=10, dy=8))
    s.append(path("M190 130 q-6 -20 6 -30", sw=5))
    for k in range(5):
        s.append(C(160 + k * 16, 280 - (k % 2) * 10, 3).el(fill="#a06a1a"))
    s.append(eyes2(170, 206, 220, 204, 17, ex))
    if mo:
        s.append(mouth(196, 240, 26, mo))
    s.append(blush(152, 232, 10))
    s.append(blush(238, 228, 9))
    return "".join(s)


def mantikan(ex="normal", mo="cat", kick=False):
    s = []
    c1, c2, st = "#f0a24a", "#c97a2a", "#b8641c"
    # tail up
    s.append(path("M90 220 Q40 180 60 110 Q70 90 84 100", sw=30))
    s.append(path("M90 220 Q40 180 60 110 Q70 90 84 100", sw=18, col=c1))
    # long body on short legs
    for x in (110, 140, 220, 250):
        kx = 40 if (kick and x == 250) else 0
        s.append(shaded(R(x - 14 + kx, 252 - (30 if kick and x == 250 else 0), 28, 34, rx=12), c1 if x % 20 else c2, dx=3, dy=2))
    s.append(shaded(E(180, 232, 110, 44), c1, c2, dx=10, dy=8))
    for k in range(5):
        s.append(path("M%s %s q6 14 0 28" % (f(110 + k * 30), f(196)), sw=6, col=st))
    s.append(E(196, 256, 70, 16).el(fill="#fff2dc", opacity=0.85))
    # head
    hx, hy = 276, 150
    s.append(shaded(P("M%s %s l10 -56 l40 40 Z" % (f(hx - 50), f(hy - 30))), c1, c2, dx=3, dy=3))
    s.append(shaded(P("M%s %s l34 -50 l18 56 Z" % (f(hx + 10), f(hy - 40))), c1, c2, dx=3, dy=3))
    s.append(shaded(E(hx, hy, 66, 56), c1, c2, dx=9, dy=7))
    for k in range(3):
        s.append(path("M%s %s l0 16" % (f(hx - 16 + k * 16), f(hy - 54)), sw=5, col=st))
    s.append(shaded(E(hx + 20, hy + 22, 30, 20), "#fff2dc", dx=3, dy=3, sw=0))
    s.append(P("M%s %s l12 0 l-6 8 Z" % (f(hx + 16), f(hy + 10))).el(fill="#ff8fa3", stroke=OUT, stroke_width=3))
    s.append(eyes2(hx - 10, hy - 6, hx + 40, hy - 10, 18, ex, (0.3, 0.1)))
    if mo:
        s.append(mouth(hx + 22, hy + 24, 22, mo, sw=3.5))
    for k in (-1, 1):
        s.append(line([(hx + 50, hy + 16 + k * 6), (hx + 84, hy + 12 + k * 12)], sw=2.5))
    return "".join(s)


def soul(ex="sad", mo="wavy", op=1.0, col="#bfefff"):
    s = []
    flame = P("M230 200 Q290 130 240 70 Q250 120 210 110 Q220 60 170 40 Q190 100 140 110 Q100 120 60 90 "
              "Q90 140 80 180 Q76 250 160 260 Q226 262 230 200 Z")
    s.append(C(160, 190, 110).el(fill=col, opacity=0.25))
    s.append(shaded(flame, col, "#7fc8e8", dx=10, dy=8))
    s.append(E(150, 200, 70, 58).el(fill="#ffffff", opacity=0.55))
    s.append(eyes2(140, 190, 186, 188, 16, ex))
    if mo:
        s.append(mouth(164, 224, 24, mo, sw=4))
    s.append(blush(122, 214, 9, "#a0b8ff"))
    return g(s, opacity=op) if op != 1.0 else "".join(s)


def lily(cx, cy, r=40, col="#e8283b", sw=3):
    """A red spider lily head: long curled petals and whiskery stamens radiating."""
    s = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        x1, y1 = cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8
        s.append(path("M%s %s Q%s %s %s %s" % (f(cx), f(cy), f(cx + math.cos(a + 0.5) * r * 0.6),
                                             f(cy + math.sin(a + 0.5) * r * 0.6), f(x1), f(y1)), sw=sw * 3.2,
                      col=OUT))
        s.append(path("M%s %s Q%s %s %s %s" % (f(cx), f(cy), f(cx + math.cos(a + 0.5) * r * 0.6),
                                             f(cy + math.sin(a + 0.5) * r * 0.6), f(x1), f(y1)), sw=sw * 1.8,
                      col=col))
    for k in range(7):
        a = math.radians(k * 51 - 80)
        s.append(path("M%s %s Q%s %s %s %s" % (f(cx), f(cy), f(cx + math.cos(a) * r * 0.9),
                                             f(cy + math.sin(a) * r * 0.5), f(cx + math.cos(a) * r * 1.3),
                                             f(cy + math.sin(a) * r * 1.2 - r * 0.3)), sw=sw * 0.7, col=col))
        s.append(C(cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 1.2 - r * 0.3, sw * 1.1).el(fill="#ffd23f"))
    return "".join(s)


def girl(ex="closed", mo="smile", after=False, flower=True):
    s = []
    red, red2 = "#d8283b", "#a81a2a"
    hair = "#1e1420"
    if after:
        for k in range(9):
            a = math.radians(200 + k * 18)
            x2, y2 = 185 + math.cos(a) * 180, 180 + math.sin(a) * 150
            cx1, cy1 = 185 + math.cos(a - 0.5) * 90, 180 + math.sin(a - 0.5) * 90
            s.append(path("M185 190 Q%s %s %s %s q%s %s %s %s" % (f(cx1), f(cy1), f(x2), f(y2), f(math.cos(a) * 20),
                                                                   f(-20), f(math.cos(a) * 30), f(10)), sw=18))
            s.append(path("M185 190 Q%s %s %s %s q%s %s %s %s" % (f(cx1), f(cy1), f(x2), f(y2), f(math.cos(a) * 20),
                                                                   f(-20), f(math.cos(a) * 30), f(10)), sw=9, col=red))
        for (x, y) in ((40, 120), (330, 110), (60, 250), (320, 250), (185, 20)):
            s.append(lily(x, y, 26))
    # long hair behind
    s.append(shaded(P("M120 110 Q100 230 130 290 L250 290 Q276 220 252 110 Z"), hair, "#000", dx=6, dy=4))
    # kimono body
    kim = P("M130 190 Q120 250 110 306 L262 306 Q252 250 242 190 Q186 170 130 190 Z")
    s.append(shaded(kim, red, red2, dx=10, dy=8))
    s.append(P("M186 186 L160 306 M186 186 L214 306").el(stroke="#fff", stroke_width=5, fill="none"))
    s.append(R(132, 236, 110, 20, rx=4).el(fill="#1e1420", stroke=OUT, stroke_width=4))
    for (x, y) in ((150, 280), (224, 286), (140, 212)):
        s.append(lily(x, y, 12, "#ffb0b8", sw=1.6))
    # sleeves and hands
    s.append(shaded(P("M134 196 Q96 230 110 266 L150 262 Z"), red, red2, dx=4, dy=3))
    s.append(shaded(P("M238 196 Q276 220 266 262 L226 258 Z"), red, red2, dx=4, dy=3))
    s.append(shaded(C(244, 244, 12), SKIN, dx=2, dy=2, sw=4))
    if flower:
        s.append(line([(246, 246), (262, 150)], sw=7))
        s.append(line([(246, 246), (262, 150)], sw=3.5, col="#3f9f4f"))
        s.append(lily(262, 146, 26))
    # head
    hx, hy = 186, 114
    fringe = P("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(hx - 64), f(hy + 4), f(hx - 64), f(hy - 78), f(hx), f(hy - 70), f(hx + 64), f(hy - 68), f(hx + 72),
        f(hy - 4), f(hx + 6), f(hy - 38)))
    s.append(human_head(hx, hy, 62, "glow" if after else ex, mo, blush_on=not after))
    s.append(shaded(fringe, hair, "#000", dx=4, dy=3))
    s.append(lily(hx - 46, hy - 52, 16, sw=2))
    return "".join(s)


# ------------------------------------------------------------------------------------- art chapter
def tape(ex="normal", mo="smile", strip=True):
    """A roll of masking tape standing on its edge, seen face-on, its strip trailing forward."""
    s = []
    cx, cy, ro, ri = 170, 168, 128, 58
    pink, pink2 = "#ffc9d9", "#f29ab8"
    if strip:
        st = P("M%s %s L352 250 L362 292 L%s %s Z" % (f(cx + 40), f(cy + ro - 4), f(cx - 10), f(cy + ro + 4)))
        s.append(shaded(st, pink, pink2, dx=3, dy=3, sw=4))
        for k in range(4):
            x = cx + 40 + k * 38
            s.append(line([(x, cy + ro - 2 - k * 10), (x + 10, cy + ro + 14 - k * 8)], sw=7, col="#8fd3ff", opacity=0.9))
        s.append(line([(350, 250), (362, 292)], sw=3, col=pink2))
    # side depth of the roll (a slightly offset darker ring)
    def ring_at(x, y):
        r = P("M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z M%s %s a%s %s 0 1 1 %s 0 a%s %s 0 1 1 %s 0 Z" % (
            f(x - ro), f(y), f(ro), f(ro), f(2 * ro), f(ro), f(ro), f(-2 * ro),
            f(x - ri), f(y), f(ri), f(ri), f(2 * ri), f(ri), f(ri), f(-2 * ri)))
        r.attrs["fill-rule"] = "evenodd"
        return r
    s.append(ring_at(cx + 12, cy + 6).el(fill=pink2, stroke=OUT, stroke_width=6))
    ring = P("M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0 Z M%s %s a%s %s 0 1 1 %s 0 a%s %s 0 1 1 %s 0 Z" % (
        f(cx - ro), f(cy), f(ro), f(ro), f(2 * ro), f(ro), f(ro), f(-2 * ro),
        f(cx - ri), f(cy), f(ri), f(ri), f(2 * ri), f(ri), f(ri), f(-2 * ri)))
    ring.attrs["fill-rule"] = "evenodd"
    s.append(shaded(ring, pink, pink2, dx=8, dy=6))
    # pattern stripes on the tape face, then the cardboard core
    for k in range(12):
        a = math.radians(k * 30)
        s.append(line([(cx + math.cos(a) * (ri + 12), cy + math.sin(a) * (ri + 12)),
                       (cx + math.cos(a + 0.25) * (ro - 12), cy + math.sin(a + 0.25) * (ro - 12))],
                      sw=9, col="#8fd3ff", opacity=0.85))
    s.append(C(cx, cy, ri).el(fill="none", stroke="#c9a77a", stroke_width=14))
    s.append(C(cx, cy, ri + 7).el(fill="none", stroke=OUT, stroke_width=4))
    s.append(C(cx, cy, ri - 7).el(fill="none", stroke=OUT, stroke_width=4))
    # the face sits on the upper part of the ring
    s.append(g(eyes2(cx - 34, cy - 78, cx + 34, cy - 80, 19, ex) +
               (mouth(cx, cy - 50, 24, mo, sw=4) if mo else "") +
               blush(cx - 66, cy - 56, 11) + blush(cx + 66, cy - 58, 10)))
    s.append(E(cx - 80, cy - 60, 16, 30, rot=30).el(fill="#fff", opacity=0.35))
    return "".join(s)


def pen(ex="angry", mo="grin"):
    s = []
    navy, navy2 = "#1d2f5c", "#132042"
    body = P("M40 250 L250 110 Q270 100 282 118 L300 140 Q306 156 292 166 L84 306 Q64 316 50 300 "
             "L32 276 Q26 262 40 250 Z")
    s.append(shaded(body, navy, navy2, dx=10, dy=8))
    for (t0, t1) in ((0.62, 0.66), (0.2, 0.23)):
        x0, y0 = 40 + (282 - 40) * t0, 262 - (262 - 134) * t0
        s.append(line([(x0 - 6, y0 - 26), (x0 + 22, y0 + 16)], sw=12, col="#e8c04a"))
    # clip
    s.append(line([(110, 212), (210, 142)], sw=8, col="#e8c04a"))
    # nib pointing up-right
    nib = P("M286 120 L356 60 L310 150 Z")
    s.append(shaded(nib, "#f2cf5a", "#c9a030", dx=4, dy=3, sw=5))
    s.append(line([(300, 128), (346, 74)], sw=3))
    s.append(C(312, 116, 5).el(fill=OUT))
    s.append(P("M350 70 q10 20 0 30 q-10 -10 0 -30 Z").el(fill="#3b5bd6", stroke=OUT, stroke_width=3))
    s.append(eyes2(148, 214, 194, 184, 19, ex, (0.4, -0.2)))
    if mo:
        s.append(g(mouth(190, 226, 28, mo), "rotate(-34 190 226)"))
    s.append(E(120, 210, 40, 8, rot=-34).el(fill="#fff", opacity=0.25))
    return "".join(s)


def mars(ex="angry", mo="grin", fire=False):
    s = []
    if fire:
        for k in range(10):
            a = math.radians(k * 36)
            s.append(P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                f(185 + math.cos(a - 0.3) * 100), f(180 + math.sin(a - 0.3) * 100),
                f(185 + math.cos(a) * 170), f(180 + math.sin(a) * 160),
                f(185 + math.cos(a + 0.1) * 140), f(180 + math.sin(a + 0.1) * 130),
                f(185 + math.cos(a + 0.2) * 150), f(180 + math.sin(a + 0.2) * 150),
                f(185 + math.cos(a + 0.3) * 100), f(180 + math.sin(a + 0.3) * 100))).el(fill="#ff9a3c", opacity=0.8))
    # spear behind
    s.append(line([(300, 310), (330, 40)], sw=12))
    s.append(line([(300, 310), (330, 40)], sw=6, col="#8b5a2b"))
    s.append(shaded(P("M330 10 L346 56 L318 56 Z"), "#cfd6de", dx=3, dy=3, sw=4))
    s.append(shaded(C(185, 186, 112), "#d8482b", "#a8321a", dx=16, dy=14))
    for (x, y, r) in ((120, 150, 16), (236, 240, 20), (150, 250, 10), (250, 140, 9)):
        s.append(C(x, y, r).el(fill="#a8321a", opacity=0.8))
    s.append(path("M90 200 Q185 230 280 196", sw=5, col="#f28a5a", opacity=0.8))
    # helmet crest
    s.append(shaded(P("M110 96 Q120 20 200 20 Q250 24 270 70 Q230 50 190 60 Q140 66 110 96 Z"), "#ffd23f",
                    "#d8a020", dx=5, dy=4))
    for k in range(8):
        s.append(line([(122 + k * 18, 84 - k * 4), (130 + k * 16, 36 + abs(k - 4) * 3)], sw=3, col="#d8a020"))
    s.append(eyes2(160, 170, 220, 166, 24, ex))
    if mo:
        s.append(mouth(194, 222, 44, mo))
    s.append(shaded(C(290, 240, 20), "#d8482b", dx=3, dy=3, sw=4))
    return "".join(s)


def paint_blob(col, ex="normal", mo="smile", seed=3, drip=True):
    s = []
    if drip:
        s.append(shaded(blob_path(190, 284, 130, 10, 0.18, seed=seed + 9).__class__("path", d=blob_path(
            190, 284, 130, 10, 0.18, seed=seed + 9).attrs["d"], transform="translate(190 284) scale(1 0.22) "
            "translate(-190 -284)"), col, darken(col, 0.72), dx=4, dy=2, sw=5))
    b = blob_path(185, 180, 104, 9, 0.28, seed=seed)
    s.append(shaded(b, col, darken(col, 0.72), dx=14, dy=12))
    if drip:
        for (x, y, ln) in ((112, 226, 40), (250, 236, 30)):
            s.append(P("M%s %s q-10 %s 0 %s q10 %s 0 %s Z" % (f(x), f(y), f(ln * 0.7), f(ln), f(-ln * 0.3), f(-ln)))
                     .el(fill=lighten(col, 0.35), opacity=0.8))
    s.append(E(138, 122, 30, 16, rot=-30).el(fill="#fff", opacity=0.55))
    s.append(C(118, 146, 7).el(fill="#fff", opacity=0.6))
    s.append(eyes2(170, 170, 226, 166, 22, ex))
    if mo:
        s.append(mouth(200, 208, 32, mo))
    return "".join(s)


def marigold(ex="normal", mo="smile"):
    s = []
    s.append(line([(185, 300), (185, 230)], sw=18))
    s.append(line([(185, 300), (185, 230)], sw=10, col="#3f9f4f"))
    s.append(shaded(P("M185 282 Q240 250 290 270 Q240 300 185 290 Z"), "#5cc46a", dx=3, dy=3, sw=4))
    s.append(shaded(P("M185 270 Q130 238 80 258 Q130 290 185 280 Z"), "#4fb35a", dx=3, dy=3, sw=4))
    for ring, (n, r, pr, col) in enumerate(((14, 104, 34, "#ff8a1c"), (12, 76, 30, "#ffa82e"),
                                             (10, 50, 26, "#ffc531"))):
        for k in range(n):
            a = math.radians(k * 360 / n + ring * 12)
            s.append(shaded(C(185 + math.cos(a) * r, 150 + math.sin(a) * r * 0.92, pr), col,
                            darken(col, 0.82), dx=4, dy=4, sw=4))
    s.append(shaded(C(185, 150, 58), "#ffd23f", "#e8b020", dx=7, dy=6))
    s.append(eyes2(172, 146, 214, 142, 17, ex))
    if mo:
        s.append(mouth(194, 176, 24, mo))
    s.append(blush(150, 168, 9))
    return "".join(s)


def magenta(ex="normal", mo="smile"):
    s = []
    drop = P("M185 30 Q200 90 260 150 Q310 210 270 266 Q230 310 185 308 Q140 310 100 266 "
             "Q60 210 110 150 Q170 90 185 30 Z")
    s.append(shaded(drop, "#e8308c", "#b01e68", dx=14, dy=12))
    s.append(E(140, 170, 22, 40, rot=20).el(fill="#fff", opacity=0.45))
    s.append(eyes2(170, 200, 222, 196, 22, ex))
    if mo:
        s.append(mouth(198, 240, 30, mo))
    s.append(blush(146, 228, 10, "#ffb0d8"))
    return "".join(s)


def painter(ex="happy", mo="smile", sleeping=False, goat=True):
    """The floating dream painter with palette and a goat companion."""
    s = []
    if goat:
        gx, gy = 70, 86
        for k in (-1, 1):  # curled horns, floppy ears
            s.append(path("M%s %s q%s -40 %s -30 q%s 8 %s 20" % (f(gx + k * 12), f(gy - 26), f(k * 10), f(k * 34),
                                                                f(k * 6), f(k * -4)), sw=9, col=OUT))
            s.append(path("M%s %s q%s -40 %s -30 q%s 8 %s 20" % (f(gx + k * 12), f(gy - 26), f(k * 10), f(k * 34),
                                                                f(k * 6), f(k * -4)), sw=5, col="#e8d8b0"))
            s.append(g(shaded(E(0, 0, 22, 9), "#c8e6f0", "#9cc4d4", dx=2, dy=2, sw=4),
                       "translate(%s %s) rotate(%s)" % (f(gx + k * 34), f(gy - 8), f(k * 20))))
        s.append(shaded(P("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(gx - 26), f(gy - 20), f(gx), f(gy - 40), f(gx + 26), f(gy - 20), f(gx + 24), f(gy + 30), f(gx), f(gy + 36),
            f(gx - 24), f(gy + 30), f(gx - 26), f(gy - 20))), "#c8e6f0", "#9cc4d4", dx=5, dy=4))
        s.append(eyes2(gx - 10, gy - 6, gx + 12, gy - 8, 9, "closed" if sleeping else "happy"))
        s.append(E(gx + 1, gy + 20, 8, 5).el(fill="#9c7a8a"))
        s.append(P("M%s %s l8 0 l-4 20 Z" % (f(gx - 3), f(gy + 34))).el(fill="#fff", stroke=OUT, stroke_width=3))
    # floating body, tilted
    body = P("M150 300 Q120 230 160 180 Q210 150 250 190 Q280 240 300 280 Q240 270 200 290 Z")
    s.append(shaded(body, "#3b5bd6", "#2a44a8", dx=10, dy=8))
    s.append(line([(160, 260), (120, 300)], sw=18))
    s.append(line([(160, 260), (120, 300)], sw=10, col="#2a44a8"))
    # palette and brush arm
    s.append(shaded(P("M250 200 Q320 170 350 200 Q360 240 320 246 Q300 230 290 246 Q250 250 250 200 Z"),
                    "#e8c48a", dx=4, dy=3, sw=4))
    for (x, y, c) in ((280, 206, "#e8283b"), (306, 196, "#ffd23f"), (330, 210, "#3b8fe8"), (320, 232, "#5cc46a")):
        s.append(C(x, y, 9).el(fill=c, stroke=OUT, stroke_width=2.5))
    s.append(line([(230, 190), (280, 110)], sw=8))
    s.append(line([(230, 190), (280, 110)], sw=4, col="#c08a4a"))
    s.append(P("M276 118 q10 -20 14 -28 q4 12 -6 32 Z").el(fill="#e8283b", stroke=OUT, stroke_width=3))
    # head with beret and curly hair
    hx, hy = 196, 124
    for k in range(6):  # curly hair behind the head
        s.append(C(hx - 46 + k * 4, hy - 30 + k * 12, 16).el(fill="#5a3a2a", stroke=OUT, stroke_width=4))
    s.append(human_head(hx, hy, 56, "closed" if sleeping else ex, mo, skin="#bfe3c8"))
    s.append(shaded(E(hx + 6, hy - 50, 62, 20, rot=-10), "#8a2a4a", dx=4, dy=3))
    s.append(C(hx + 10, hy - 70, 7).el(fill="#8a2a4a", stroke=OUT, stroke_width=3))
    return "".join(s)


def malion(ex="normal", mo="open", spout=True, cure=False, tipsy=False):
    s = []
    stone, stone2 = "#eef0f2", "#c4cad2"
    if spout:
        s.append(path("M290 150 Q350 120 366 190", sw=26, col="#8fd3ff"))
        s.append(path("M290 150 Q350 120 366 190", sw=12, col="#dff4ff"))
        for k in range(4):
            s.append(C(342 + k * 7, 200 + k * 22, 7 - k).el(fill="#8fd3ff", stroke=OUT, stroke_width=2))
    if cure:
        s.append(C(185, 170, 150).el(fill="#fff7a0", opacity=0.45))
    # fish tail curling up behind
    tail = P("M130 260 Q60 250 60 190 Q64 150 40 120 Q90 120 100 170 Q110 210 150 220 Z")
    s.append(shaded(tail, stone, stone2, dx=6, dy=5))
    s.append(shaded(P("M40 120 Q20 90 30 70 Q56 96 62 128 Z"), stone, stone2, dx=3, dy=3, sw=4))
    s.append(shaded(P("M40 124 Q10 120 4 140 Q36 146 52 134 Z"), stone, stone2, dx=3, dy=3, sw=4))
    # scaled body
    body = P("M110 290 Q100 220 150 190 Q220 170 260 210 Q280 250 270 300 Z")
    s.append(shaded(body, stone, stone2, dx=10, dy=8))
    for r in range(3):
        for k in range(4):
            x, y = 140 + k * 30 + r * 8, 230 + r * 22
            s.append(path("M%s %s q12 12 24 0" % (f(x), f(y)), sw=3, col=stone2))
    # pedestal
    s.append(shaded(R(90, 290, 200, 24, rx=6), "#b8bec8", dx=4, dy=3))
    # lion head with scalloped mane
    hx, hy = 230, 130
    for k in range(14):
        a = math.radians(k * 360 / 14)
        s.append(shaded(C(hx + math.cos(a) * 66, hy + math.sin(a) * 62, 26), stone, stone2, dx=4, dy=4, sw=4))
    s.append(shaded(C(hx, hy, 64), stone, stone2, dx=9, dy=7))
    s.append(shaded(E(hx + 30, hy + 20, 36, 28), "#f8f9fa", dx=4, dy=3, sw=4))
    s.append(E(hx + 38, hy + 4, 12, 8).el(fill="#8a8f98", stroke=OUT, stroke_width=3))
    s.append(eyes2(hx - 10, hy - 20, hx + 32, hy - 24, 17, "happy" if tipsy else ex))
    if tipsy:
        s.append(blush(hx - 20, hy + 10, 16, "#ff6f86", 0.85))
        s.append(blush(hx + 54, hy + 4, 12, "#ff6f86", 0.85))
    if mo:
        s.append(mouth(hx + 40, hy + 28, 30, mo))
    return "".join(s)


# ------------------------------------------------------------------------------------------ shop cast
def imp(ex="happy", mo="grin", tray=True):
    """The shop assistant: a biscuit-bodied imp, drawn in a 400x500 frame."""
    s = []
    s.append(shaded(P("M140 120 L110 40 L170 100 Z"), "#d88a3a", dx=3, dy=3))
    s.append(shaded(P("M260 120 L290 40 L230 100 Z"), "#d88a3a", dx=3, dy=3))
    # tail
    s.append(path("M110 360 Q40 380 50 300 Q56 270 80 280", sw=12))
    s.append(path("M110 360 Q40 380 50 300 Q56 270 80 280", sw=6, col="#8a4a2a"))
    s.append(P("M80 280 l-6 -26 l24 14 Z").el(fill="#8a4a2a", stroke=OUT, stroke_width=4))
    # legs
    s.append(shaded(R(150, 420, 40, 60, rx=16), "#8a4a2a", dx=3, dy=3))
    s.append(shaded(R(214, 420, 40, 60, rx=16), "#8a4a2a", dx=3, dy=3))
    # biscuit body (scalloped square)
    body = P("M110 220 Q120 200 140 208 Q160 196 180 208 Q200 196 220 208 Q240 196 260 208 Q280 200 290 220 "
             "Q302 240 290 260 Q302 290 290 320 Q302 350 290 380 Q282 404 260 396 Q240 408 220 396 "
             "Q200 408 180 396 Q160 408 140 396 Q118 404 110 380 Q98 350 110 320 Q98 290 110 260 Q98 240 110 220 Z")
    s.append(shaded(body, "#e8b46a", "#c98e44", dx=10, dy=8))
    for (x, y) in ((150, 250), (200, 240), (250, 256), (170, 330), (230, 340), (200, 370)):
        s.append(C(x, y, 5).el(fill="#a8702a"))
    # head
    s.append(shaded(C(200, 150, 84), "#f0c890", "#d8a868", dx=10, dy=8))
    s.append(eyes2(176, 140, 228, 138, 20, ex))
    s.append(mouth(204, 182, 40, mo))
    s.append(blush(150, 172, 12))
    s.append(blush(254, 168, 11))
    if tray:
        s.append(line([(290, 300), (340, 250)], sw=14))
        s.append(line([(290, 300), (340, 250)], sw=8, col="#e8b46a"))
        s.append(shaded(E(350, 244, 48, 12), "#cfd6de", dx=3, dy=2, sw=4))
        s.append(shaded(P("M326 236 Q350 190 374 236 Z"), "#ffd23f", dx=3, dy=3, sw=4))
    return "".join(s)


def shop_girl(ex="normal", mo="smile", wand=True):
    """The stamp-shop girl, drawn in a 380x720 frame."""
    s = []
    hair, hair2 = "#ff8fb1", "#e0688e"
    dress, dress2 = "#6a4ad6", "#4a2fa8"
    # hair behind
    s.append(shaded(P("M90 170 Q60 330 100 420 L280 420 Q320 330 290 170 Z"), hair, hair2, dx=6, dy=5))
    # legs and boots
    s.append(shaded(R(150, 540, 34, 130, rx=14), SKIN, dx=4, dy=3))
    s.append(shaded(R(200, 540, 34, 130, rx=14), SKIN, dx=4, dy=3))
    s.append(shaded(P("M140 650 L190 650 L194 700 L130 704 Z"), "#3a2a5a", dx=3, dy=3))
    s.append(shaded(P("M196 650 L246 650 L254 704 L190 700 Z"), "#3a2a5a", dx=3, dy=3))
    # dress
    skirt = P("M120 330 Q80 470 70 560 Q190 600 310 560 Q300 470 260 330 Z")
    s.append(shaded(skirt, dress, dress2, dx=12, dy=10))
    s.append(path("M76 548 Q190 590 304 548", sw=8, col="#ffd23f"))
    for (x, y) in ((130, 500), (200, 520), (260, 490), (170, 440), (236, 420)):
        s.append(star(x, y, 11, 5, 5, "#ffd23f", sw=2.5))
    s.append(shaded(P("M130 260 Q190 240 250 260 L264 340 Q190 356 116 340 Z"), dress, dress2, dx=6, dy=5))
    s.append(C(190, 296, 14).el(fill="#ffd23f", stroke=OUT, stroke_width=4))
    # arms
    s.append(shaded(R(86, 262, 36, 150, rx=16, rot=14, about=(104, 262)), SKIN, dx=4, dy=3))
    s.append(shaded(R(258, 262, 36, 130, rx=16, rot=-40, about=(276, 262)), SKIN, dx=4, dy=3))
    if wand:
        s.append(line([(356, 330), (356, 200)], sw=10))
        s.append(line([(356, 330), (356, 200)], sw=5, col="#ffd23f"))
        s.append(star(356, 186, 30, 13, 5, "#ffd23f"))
        s.append(sparkle(320, 160, 14))
    # head
    hx, hy = 190, 176
    s.append(shaded(C(hx, hy, 90), SKIN, dx=10, dy=8))
    s.append(shaded(P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(hx - 96), f(hy + 10), f(hx - 80), f(hy - 100),
                                                             f(hx + 10), f(hy - 90), f(hx + 90), f(hy - 96),
                                                             f(hx + 96), f(hy + 10))), hair, hair2, dx=5, dy=4))
    s.append(eye(hx - 34, hy + 14, 26, (0.2, 0.1), ex, iris="#6a4ad6"))
    s.append(eye(hx + 34, hy + 14, 26, (0.2, 0.1), ex, iris="#6a4ad6"))
    s.append(mouth(hx, hy + 56, 30, mo))
    s.append(blush(hx - 62, hy + 44, 14))
    s.append(blush(hx + 62, hy + 44, 14))
    # witch hat
    s.append(shaded(E(hx, hy - 74, 130, 26), dress, dress2, dx=6, dy=4))
    s.append(shaded(P("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(hx - 70), f(hy - 80), f(hx - 30), f(hy - 170),
                                                             f(hx + 60), f(hy - 210), f(hx + 20), f(hy - 150),
                                                             f(hx + 70), f(hy - 80))), dress, dress2, dx=6, dy=5))
    s.append(R(hx - 70, hy - 104, 140, 20, rx=6).el(fill="#ffd23f", stroke=OUT, stroke_width=4))
    s.append(star(hx + 56, hy - 196, 16, 7, 5, "#ffd23f", sw=3))
    return "".join(s)


def capsule_bear(face=True):
    """The capsule bear machine in a 400x400 frame: a bear-shaped gacha with a dome of capsules."""
    from bear import FUR, FUR_SH, LIGHT
    s = []
    for (x, y) in ((96, 96), (304, 96)):
        s.append(shaded(C(x, y, 46), FUR, FUR_SH, dx=6, dy=5))
        s.append(C(x, y + 4, 24).el(fill=LIGHT))
    s.append(shaded(R(60, 190, 280, 190, rx=40), "#e8483b", "#b8302a", dx=12, dy=10))
    s.append(R(140, 300, 120, 56, rx=14).el(fill="#2d1b14", stroke=OUT, stroke_width=5))
    s.append(shaded(C(290, 280, 30), "#ffd23f", dx=4, dy=4))
    s.append(line([(270, 280), (310, 280)], sw=8))
    # the dome (head) with capsules inside
    s.append(shaded(C(200, 170, 140), FUR, FUR_SH, dx=14, dy=12))
    s.append(C(200, 170, 104).el(fill="#dff4ff", stroke=OUT, stroke_width=5))
    rnd = Rand(11)
    for k in range(11):
        a, r = rnd.uni(0, 6.28), rnd.uni(10, 80)
        x, y = 200 + math.cos(a) * r, 184 + abs(math.sin(a)) * r * 0.6
        c = rnd.pick(["#ff8fb1", "#8fd3ff", "#ffd23f", "#5cc46a"])
        s.append(C(x, y, 20).el(fill=c, stroke=OUT, stroke_width=3.5))
        s.append(path("M%s %s l40 0" % (f(x - 20), f(y)), sw=3))
    s.append(E(150, 110, 36, 18, rot=-30).el(fill="#fff", opacity=0.7))
    if face:
        s.append(g(capsule_face(), "translate(100 90)"))
    return "".join(s)


def capsule_face(ex="normal"):
    """The capsule bear's face, in a 200x160 frame."""
    from bear import LIGHT, LIGHT_SH
    s = [eye(56, 60, 26, (0.1, 0.1), ex), eye(144, 60, 26, (0.1, 0.1), ex)]
    s.append(shaded(E(100, 112, 44, 32), LIGHT, LIGHT_SH, dx=5, dy=4, sw=5))
    s.append(E(100, 98, 16, 11).el(fill=OUT))
    s.append(mouth(100, 118, 30, "grin"))
    s.append(blush(30, 104, 15))
    s.append(blush(170, 104, 15))
    return "".join(s)
