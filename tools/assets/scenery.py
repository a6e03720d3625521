"""Battle and menu scenery. Scrolling layers are 640 wide and tile horizontally: every shape is either
periodic over 640 or drawn at x and x +/- 640. Far layers are pale and low-contrast, near layers are
saturated with outlines, so depth reads at a glance."""
import math

from svg import (OUT, E, C, R, P, shaded, path, line, g, f, place, text, star, darken, lighten, mix,
                 svg_doc, lin_grad, rad_grad, Rand, seed_of, sparkle)
import ma

W, H = 640, 1136


def ridge(y0, amps, fill, stroke=None, sw=0, bottom=H, w=W, step=8, op=None):
    """A tileable skyline: y0 + sum of sines with whole numbers of periods across the width."""
    pts = []
    for x in range(-w, 2 * w + step, step):
        y = y0
        for (a, n, ph) in amps:
            y += a * math.sin(2 * math.pi * n * x / w + ph)
        pts.append((x, y))
    d = "M%s %s " % (f(-w), f(bottom)) + " ".join("L%s %s" % (f(x), f(y)) for x, y in pts) + \
        " L%s %s Z" % (f(2 * w), f(bottom))
    return P(d).el(fill=fill, stroke=stroke, stroke_width=sw if stroke else None, stroke_linejoin="round",
                   opacity=op)


def wrap(fn, xs):
    return "".join(fn(x + k * W) for x in xs for k in (-1, 0, 1))


def sky(top, bottom, clouds=0, seed=1, cloud_col="#ffffff", y_range=(80, 600), sun=None):
    gid, gd = lin_grad([(0, top), (1, bottom)])
    s = [gd, R(-W, 0, 3 * W, H).el(fill="url(#%s)" % gid)]
    if sun:
        x, y, r, col = sun
        s.append(C(x, y, r * 1.8).el(fill=col, opacity=0.25))
        s.append(C(x, y, r).el(fill=col))
    rnd = Rand(seed)
    for k in range(clouds):
        x, y = rnd.uni(0, W), rnd.uni(*y_range)
        s.append(wrap(lambda xx, y=y, sc=rnd.uni(0.6, 1.3): cloud(xx, y, sc, cloud_col), [x]))
    return s


def cloud(x, y, s=1.0, col="#ffffff"):
    out = []
    for (dx, dy, r) in ((-50, 10, 34), (-14, -12, 44), (32, -4, 38), (64, 12, 28), (0, 16, 36)):
        out.append(C(x + dx * s, y + dy * s, r * s).el(fill=col))
    return g(out, opacity=0.9)


def layer(body):
    return svg_doc(W, H, body)


# --------------------------------------------------------------------------------------- highway
def highway_sky():
    return layer(sky("#1c2a5a", "#ff9f6a", 5, seed=2, cloud_col="#ffd0b0", y_range=(200, 700)) +
                 ["".join(C(x, y, 2).el(fill="#fff", opacity=0.8) for (x, y) in
                          [(Rand(k).uni(0, 640), Rand(k + 99).uni(20, 300)) for k in range(40)])])


def city(y_base, seed, col, win_col, hmin, hmax, wmin=40, wmax=90, outline=None, lights=True):
    rnd = Rand(seed)
    s = []
    x = 0
    blocks = []
    while x < W:
        w = rnd.uni(wmin, wmax)
        h = rnd.uni(hmin, hmax)
        blocks.append((x, w, h))
        x += w + rnd.uni(0, 10)
    scale = W / x
    phase = blocks[0][1] * scale * 0.4  # the tile edge falls inside a building, never on its wall
    for (bx, bw, bh) in blocks:
        bx, bw = bx * scale + phase, bw * scale

        def one(xx, bw=bw, bh=bh, seed2=int(bx)):
            o = [R(xx, y_base - bh, bw, bh + 400).el(fill=col, stroke=outline, stroke_width=3 if outline else None)]
            if lights:
                r2 = Rand(seed2 + seed)
                for wy in range(math.floor(y_base - bh + 14), math.floor(y_base) - 10, 22):
                    for wx in range(math.floor(xx + 8), math.floor(xx + bw - 12), 16):
                        if r2.next() < 0.45:
                            o.append(R(wx, wy, 8, 10).el(fill=win_col, opacity=0.9))
            return "".join(o)
        s.append(wrap(one, [bx]))
    return "".join(s)


def highway_back():
    return layer([city(760, 3, "#3a3f6a", "#ffe9a0", 140, 360, lights=True),
                  R(-W, 760, 3 * W, 400).el(fill="#3a3f6a")])


def highway_front():
    s = [city(830, 9, "#5a4a7a", "#ffd86a", 60, 220, 60, 120, outline=OUT)]
    for x in range(-W, 2 * W, 80):
        s.append(R(x + 36, 740, 8, 100).el(fill="#6a6f88", stroke=OUT, stroke_width=3))
        s.append(R(x + 28, 734, 40, 10, rx=4).el(fill="#ffe9a0", stroke=OUT, stroke_width=3))
    s.append(R(-W, 826, 3 * W, 40).el(fill="#8a8fa8", stroke=OUT, stroke_width=4))
    s.append(R(-W, 864, 3 * W, 300).el(fill="#4a4f68"))
    return layer(s)


def highway_way():
    s = [R(-W, 846, 3 * W, 18).el(fill="#cfd6de", stroke=OUT, stroke_width=4)]
    for x in range(-W, 2 * W, 64):
        s.append(R(x + 28, 862, 10, 26).el(fill="#9aa0a8", stroke=OUT, stroke_width=3))
    s.append(R(-W, 886, 3 * W, 300).el(fill="#5a5e6a"))
    s.append(R(-W, 884, 3 * W, 12).el(fill="#e8eaee", stroke=OUT, stroke_width=3))
    for x in range(-W, 2 * W, 160):
        s.append(R(x + 30, 1010, 100, 12, rx=4).el(fill="#f4f4f4"))
    rnd = Rand(5)
    for k in range(60):
        x, y = rnd.uni(0, W), rnd.uni(900, 1130)
        s.append(wrap(lambda xx, y=y, r=rnd.uni(1, 3): C(xx, y, r).el(fill="#4a4e58"), [x]))
    return layer(s)


# ----------------------------------------------------------------------------------- waterside
def mizu_sky():
    return layer(sky("#5ab8f0", "#d6f1ff", 6, seed=4, y_range=(120, 560)))


def yuyake():
    return layer(sky("#3a2a6a", "#ffb36a", 4, seed=6, cloud_col="#ff9a8a", y_range=(200, 640),
                     sun=(460, 640, 80, "#ffdf8a")))


def mizu_bill():
    return layer([city(720, 12, "#b8cde0", "#e8f2fa", 60, 220, 40, 80, lights=True),
                  R(-W, 720, 3 * W, 460).el(fill="#b8cde0")])


def tree_line(y, col, col2, seed, n=10, rmin=40, rmax=70, outline=None):
    rnd = Rand(seed)
    s = []
    for k in range(n):
        x = k * W / n + rnd.uni(-10, 10)
        r = rnd.uni(rmin, rmax)

        def one(xx, r=r):
            return (C(xx, y - r * 0.6, r).el(fill=col, stroke=outline, stroke_width=4 if outline else None) +
                    C(xx - r * 0.3, y - r * 0.9, r * 0.5).el(fill=col2, opacity=0.6))
        s.append(wrap(one, [x]))
    return "".join(s)


def mizu_back():
    s = [tree_line(770, "#6fb58a", "#8fd0a6", 21, 12, 50, 80)]
    s.append(R(-W, 750, 3 * W, 400).el(fill="#6fb58a"))
    return layer(s)


def mizu_ike():
    s = [ridge(772, [(6, 2, 0), (4, 5, 1)], "#9fd86a")]
    s.append(R(-W, 790, 3 * W, 400).el(fill="#59b8e8"))
    for k in range(6):
        y = 806 + k * 22
        s.append(ridge(y, [(4, 3 + k % 3, k)], "none", stroke="#dff4ff", sw=3, bottom=y + 0.01, step=16)
                 .replace('fill="none"', 'fill="none" opacity="0.7"'))
    rnd = Rand(31)
    for k in range(9):
        x = rnd.uni(0, W)

        def reed(xx):
            return "".join(line([(xx + i * 10, 800), (xx + i * 10 - 6, 720 - i * 12)], sw=5, col="#3f8f4f")
                           for i in range(3)) + E(xx + 4, 720, 6, 18).el(fill="#8a5a2b", stroke=OUT, stroke_width=3)
        s.append(wrap(reed, [x]))
    return layer(s)


def grass_tufts(y, seed, n, col, h=30):
    rnd = Rand(seed)
    s = []
    for k in range(n):
        x = rnd.uni(0, W)

        def tuft(xx):
            return path("M%s %s l6 -%s l6 %s l6 -%s l6 %s" % (f(xx), f(y), f(h), f(h), f(h * 0.7), f(h * 0.7)),
                        sw=4, col=col)
        s.append(wrap(tuft, [x]))
    return "".join(s)


def mizu_front():
    s = [ridge(872, [(10, 1, 0), (6, 3, 1.2)], "#5cc46a", stroke=OUT, sw=5)]
    s.append(ridge(930, [(8, 2, 0.4)], "#49a857"))
    s.append(grass_tufts(868, 41, 14, "#2f8a3e", 26))
    rnd = Rand(43)
    for k in range(10):
        x, y = rnd.uni(0, W), rnd.uni(900, 1000)
        s.append(wrap(lambda xx, y=y: C(xx, y, 7).el(fill="#fff", stroke=OUT, stroke_width=2.5) +
                      C(xx, y, 3).el(fill="#ffd23f"), [x]))
    return layer(s)


# ------------------------------------------------------------------------------------- bay / sea
def malion_bill():
    s = [city(760, 17, "#9ab0c8", "#e8f2fa", 80, 260, 40, 90)]
    # a three-tower hotel with a deck on top
    def hotel(xx):
        o = []
        for k in range(3):
            o.append(R(xx + k * 46, 420, 36, 360).el(fill="#c8d6e4", stroke="#7a8aa0", stroke_width=3))
        o.append(P("M%s 404 L%s 404 Q%s 390 %s 404 L%s 424 L%s 424 Z" % (
            f(xx - 16), f(xx + 150), f(xx + 166), f(xx + 170), f(xx + 160), f(xx - 10))).el(fill="#c8d6e4", stroke="#7a8aa0",
                                                                                           stroke_width=3))
        return "".join(o)
    s.append(wrap(hotel, [380]))
    s.append(R(-W, 760, 3 * W, 400).el(fill="#9ab0c8"))
    return layer(s)


def sea(top_img_y, col, seed, foam=False):
    s = [ridge(top_img_y, [(10, 4, seed), (6, 7, seed * 2)], col, stroke=OUT if foam else None, sw=4)]
    s.append(ridge(top_img_y + 12, [(8, 4, seed + 1)], lighten(col, 0.25), op=0.6, bottom=top_img_y + 30))
    if foam:
        rnd = Rand(seed)
        for k in range(8):
            x = rnd.uni(0, W)
            s.append(wrap(lambda xx: C(xx, top_img_y - 6, 10).el(fill="#fff", stroke=OUT, stroke_width=3) +
                          C(xx + 16, top_img_y - 14, 7).el(fill="#fff", stroke=OUT, stroke_width=3), [x]))
    return layer(s)


# ----------------------------------------------------------------------------------------- lake
def akanko_base():
    gid, gd = lin_grad([(0, "#2a9a9a"), (0.7, "#1f6e7a"), (1, "#164a5a")])
    s = [gd, R(0, 0, W, H).el(fill="url(#%s)" % gid)]
    s.append(ridge(900, [(20, 2, 0), (10, 5, 1)], "#c8b478", bottom=H))
    s.append(ridge(940, [(14, 3, 2)], "#a89458"))
    return layer(s)


def akanko_minamo():
    s = [R(-W, 0, 3 * W, 190).el(fill="#8fe0e0", opacity=0.6)]
    for k in range(6):
        y = 190 + k * 26
        s.append(ridge(y, [(6, 4 + k, k)], "none", stroke="#dfffff", sw=4, bottom=y + 0.01, step=10))
    return layer(s)


def akanko_marimo():
    rnd = Rand(61)
    s = []
    for k in range(14):
        x, y, r = rnd.uni(0, W), rnd.uni(0, H), rnd.uni(16, 46)
        for ky in (-1, 0, 1):
            s.append(wrap(lambda xx, y=y + ky * H, r=r: place(ma.marimo(ex="happy", mo=None), xx, y, r / 118.0),
                          [x]))
    for k in range(30):
        x, y, r = rnd.uni(0, W), rnd.uni(0, H), rnd.uni(4, 12)
        for ky in (-1, 0, 1):
            s.append(wrap(lambda xx, y=y + ky * H, r=r: C(xx, y, r).el(fill="none", stroke="#dfffff", stroke_width=3),
                          [x]))
    return layer(s)


def akanko_hikari():
    s = []
    for k in range(5):
        x = k * 128 + 30
        s.append(wrap(lambda xx: P("M%s 0 L%s 0 L%s 1136 L%s 1136 Z" % (f(xx), f(xx + 50), f(xx - 150), f(xx - 260)))
                      .el(fill="#ffffff", opacity=0.12), [x]))
    return layer(s)


# --------------------------------------------------------------------------------------- island
def mada_sky():
    return layer(sky("#ff9a5a", "#ffe6a0", 3, seed=8, cloud_col="#fff0d0", y_range=(120, 500),
                     sun=(150, 300, 70, "#fff3c0")))


def baobab(x, base, h, col, outline=None):
    sw = 4 if outline else None
    o = [P("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(x - h * 0.14), f(base), f(x - h * 0.1), f(base - h * 0.5), f(x - h * 0.08), f(base - h),
        f(x + h * 0.08), f(base - h), f(x + h * 0.1), f(base - h * 0.5), f(x + h * 0.14), f(base)))
        .el(fill=col, stroke=outline, stroke_width=sw)]
    for k in range(5):
        a = math.radians(-150 + k * 30)
        o.append(line([(x, base - h), (x + math.cos(a) * h * 0.3, base - h + math.sin(a) * h * 0.25)], sw=h * 0.04 + 3,
                      col=outline or col))
        o.append(C(x + math.cos(a) * h * 0.3, base - h + math.sin(a) * h * 0.25, h * 0.08).el(
            fill=darken(col, 0.8) if outline else col, stroke=outline, stroke_width=sw))
    return "".join(o)


def mada_tree_back():
    s = []
    rnd = Rand(71)
    for k in range(6):
        x, h = k * 107 + rnd.uni(0, 40), rnd.uni(140, 220)
        s.append(wrap(lambda xx, h=h: baobab(xx, 770, h, "#c99a7a"), [x]))
    s.append(R(-W, 760, 3 * W, 400).el(fill="#d9a880"))
    return layer(s)


def mada_tree_front():
    s = []
    for (x, h) in ((80, 360), (400, 300)):
        s.append(wrap(lambda xx, h=h: baobab(xx, 850, h, "#9a6a4a", outline=OUT), [x]))
    s.append(ridge(840, [(10, 2, 0)], "#b88058"))
    return layer(s)


def mada_ground():
    s = [ridge(878, [(10, 1, 0.5), (6, 4, 1)], "#c8603a", stroke=OUT, sw=5)]
    s.append(ridge(940, [(6, 3, 0.2)], "#b0502e"))
    s.append(grass_tufts(872, 77, 10, "#8a9a3a", 24))
    return layer(s)


# ----------------------------------------------------------------------------------- other shore
def higanbana_sky():
    return layer(sky("#1a1030", "#8a3a6a", 3, seed=9, cloud_col="#5a2a5a", y_range=(300, 700)))


def higanbana_kusa():
    s = [ridge(760, [(12, 2, 0), (8, 5, 1)], "#2a3a2a")]
    s.append(ridge(860, [(8, 3, 2)], "#1f2e22"))
    return layer(s)


def lily_field(y0, y1, n, seed, r, outline=True):
    rnd = Rand(seed)
    s = []
    for k in range(n):
        x, y = rnd.uni(0, W), rnd.uni(y0, y1)

        def one(xx, y=y):
            return (line([(xx, y), (xx + 4, y + 120)], sw=6 if outline else 4, col=OUT if outline else "#1f3a22") +
                    line([(xx, y), (xx + 4, y + 120)], sw=3, col="#3f8f4f") + ma.lily(xx, y, r, sw=2.5 if outline else 2))
        s.append(wrap(one, [x]))
    return "".join(s)


def higanbana_hana_back():
    return layer([lily_field(740, 820, 22, 81, 16, outline=False)])


def higanbana_hana_front():
    return layer([lily_field(880, 960, 9, 83, 34)])


def higanbana_moon():
    s = [C(460, 380, 150).el(fill="#fff6d0", opacity=0.18), C(460, 380, 100).el(fill="#fff3c8")]
    s.append(C(430, 350, 18).el(fill="#e8dcae"))
    s.append(C(490, 420, 12).el(fill="#e8dcae"))
    return layer(s)


# ---------------------------------------------------------------------------------------- art
def marc_black():
    gid, gd = rad_grad([(0, "#2a2438"), (1, "#0c0a12")], 0.5, 0.45, 0.7)
    s = [gd, R(0, 0, W, H).el(fill="url(#%s)" % gid)]
    s.append(R(-W, 880, 3 * W, 256).el(fill="#1a1410"))
    for x in range(-W, 2 * W, 80):
        s.append(line([(x, 880), (x - 40, 1136)], sw=2, col="#2a2018"))
    return layer(s)


def marc_dream():
    gid, gd = lin_grad([(0, "#1a2a7a"), (0.6, "#3a5ac8"), (1, "#8a6ad8")])
    s = [gd, R(0, 0, W, H).el(fill="url(#%s)" % gid)]
    s.append(P("M500 120 A80 80 0 1 0 560 250 A60 60 0 1 1 500 120 Z").el(fill="#ffe45c", stroke=OUT, stroke_width=5))
    for (x, y) in ((80, 120), (200, 60), (320, 180), (600, 400), (40, 420)):
        s.append(star(x, y, 14, 6, 5, "#fff6a0", sw=3))
    # floating village
    for k, (x, y) in enumerate(((120, 700), (260, 660), (400, 720), (540, 680))):
        s.append(R(x - 40, y - 60, 80, 70).el(fill=["#e8483b", "#ffd23f", "#5cc46a", "#ff8fb1"][k], stroke=OUT, stroke_width=4))
        s.append(P("M%s %s l50 -44 l50 44 Z" % (f(x - 50), f(y - 60))).el(fill="#6a3fa0", stroke=OUT, stroke_width=4))
        s.append(R(x - 12, y - 30, 24, 40).el(fill="#2a1a3a"))
    s.append(place(ma.painter(ex="closed", goat=True), 300, 380, 0.9, -20, opacity=0.9))
    s.append(ridge(800, [(20, 2, 0), (10, 3, 1)], "#2a6a4a"))
    return layer(s)


def painting(kind):
    w, h = 360, 300
    s = [R(0, 0, w, h, rx=10).el(fill="#c8963a", stroke=OUT, stroke_width=6)]
    s.append(R(18, 18, w - 36, h - 36).el(fill="#5a3a1a", stroke=OUT, stroke_width=4))
    inner = {
        1: ("#f4ead8", place(ma.pen(ex="normal", mo="smile"), 180, 150, 0.6) +
            place(ma.tape(ex="happy", mo="smile"), 110, 190, 0.3)),
        2: ("#bfe8a0", ridge(170, [(20, 1, 0)], "#5cc46a", w=w, bottom=300) +
            place(ma.paint_blob("#1faa6a", ex="happy"), 180, 140, 0.45)),
        3: ("#1a1a3a", place(ma.mars(ex="angry"), 180, 150, 0.6) + star(60, 60, 10, 4) + star(300, 80, 8, 3)),
        4: ("#fff1c8", place(ma.marigold(ex="happy"), 180, 140, 0.6)),
        5: ("#ffd8ec", place(ma.magenta(ex="wink", mo="smile"), 180, 150, 0.5) +
            C(80, 90, 30).el(fill="#3b8fe8", opacity=0.6) + R(240, 170, 60, 60).el(fill="#ffd23f", opacity=0.7)),
        6: ("#2a3a8a", place(ma.painter(ex="closed"), 180, 150, 0.55) +
            P("M280 50 A36 36 0 1 0 310 110 A26 26 0 1 1 280 50 Z").el(fill="#ffe45c")),
    }[kind]
    cid = "pclip"
    s.append('<clipPath id="%s">%s</clipPath>' % (cid, R(30, 30, w - 60, h - 60).el()))
    s.append(R(30, 30, w - 60, h - 60).el(fill=inner[0]))
    s.append('<g clip-path="url(#%s)">%s</g>' % (cid, inner[1]))
    s.append(R(30, 30, w - 60, h - 60).el(fill="none", stroke=OUT, stroke_width=4))
    return svg_doc(w, h, s)


# ---------------------------------------------------------------------------------- still backdrops
def battle_sky():
    return svg_doc(W, H, sky("#4aa8ec", "#e6f7ff", 8, seed=12, y_range=(100, 900)))


def gyoen():
    s = sky("#6ac4f4", "#e0f6ff", 5, seed=13, y_range=(160, 420))
    s.append(city(600, 14, "#b8cde0", "#e8f2fa", 60, 220, 36, 70))
    s.append(tree_line(650, "#5aa870", "#7fcf92", 15, 9, 46, 70))
    # the lawn: the bear stands on it (screen y 290 is image y 846)
    s.append(ridge(640, [(10, 1, 0.3), (6, 3, 0.7)], "#8fdc6a", stroke=OUT, sw=4, bottom=H))
    s.append(ridge(760, [(8, 2, 0.1)], "#7fcf5a", bottom=H))
    s.append(wrap(lambda xx: E(xx, 700, 110, 26).el(fill="#59b8e8", stroke=OUT, stroke_width=4) +
                  E(xx, 696, 90, 16).el(fill="#8fd3ff"), [80]))
    s.append(grass_tufts(900, 91, 12, "#4fa84a", 22))
    s.append(grass_tufts(1040, 93, 12, "#4fa84a", 22))
    return svg_doc(W, H, s)


def menu_bg():
    s = [R(0, 0, W, H).el(fill="#fff1d6")]
    for y in range(0, H + 100, 120):
        for x in range(0, W + 100, 120):
            ox = 60 if (y // 120) % 2 else 0
            s.append(paw(x + ox, y, 22, "#f6dcae"))
    return svg_doc(W, H, s)


def paw(x, y, r, col):
    o = [E(x, y + r * 0.4, r, r * 0.8).el(fill=col)]
    for k, (dx, dy) in enumerate(((-r * 1.0, -r * 0.7), (-r * 0.35, -r * 1.25), (r * 0.35, -r * 1.25), (r * 1.0, -r * 0.7))):
        o.append(C(x + dx, y + dy, r * 0.38).el(fill=col))
    return "".join(o)


def recipes():
    L = {
        "bg_sky.jpg": battle_sky,
        "bg_highway_sky.png": highway_sky, "bg_highway_back.png": highway_back,
        "bg_highway_front.png": highway_front, "bg_highway_way.png": highway_way,
        "bg_mizu_sky.png": mizu_sky, "bg_yuyake.jpg": yuyake, "bg_mizu_bill.png": mizu_bill,
        "bg_mizu_back.png": mizu_back, "bg_mizu_ike.png": mizu_ike, "bg_mizu_front.png": mizu_front,
        "bg_malion_bill.png": malion_bill,
        "bg_sea_s_03.png": lambda: sea(H - (640 + 450), "#3a7ac8", 1),
        "bg_sea_s_02.png": lambda: sea(H - (520 + 350), "#3b8fe8", 2),
        "bg_sea_s_01.png": lambda: sea(H - (400 + 250), "#4aa8ec", 3),
        "bg_sea_s_00.png": lambda: sea(H - (250 + 150), "#59b8e8", 4, foam=True),
        "bg_akanko_base.png": akanko_base, "bg_akanko_minamo.png": akanko_minamo,
        "bg_akanko_marimo.png": akanko_marimo, "bg_akanko_hikari.png": akanko_hikari,
        "bg_mada_sky.png": mada_sky, "bg_mada_tree_back.png": mada_tree_back,
        "bg_mada_tree_front.png": mada_tree_front, "bg_mada_ground.png": mada_ground,
        "bg_higanbana_sky.png": higanbana_sky, "bg_higanbana_kusa.png": higanbana_kusa,
        "bg_higanbana_hana_back.png": higanbana_hana_back, "bg_higanbana_hana_front.png": higanbana_hana_front,
        "bg_higanbana_moon.png": higanbana_moon,
        "bg_marc_black.jpg": marc_black, "bg_marc.png": marc_dream,
        "bg_gyoen.png": gyoen, "bg_menu.png": menu_bg,
    }
    for k in range(1, 7):
        L["bg_marc_%02d.png" % k] = (lambda k=k: painting(k))
    return L
