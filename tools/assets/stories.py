"""Story pictures (600x600): each one stages a moment of a story with the cast drawings and a backdrop.
A thin dark frame and rounded corners make them read as panels of a picture book."""
import math

from svg import (OUT, E, C, R, P, shaded, eye, mouth, path, line, g, f, place, text, star, heart,
                 sparkle, burst, speed_lines, darken, lighten, mix, svg_doc, lin_grad, rad_grad, Rand)
import bear as B
import ma
import stamps as ST

S = 600


def frame(body, vignette=False):
    cid = "storyclip"
    s = ['<clipPath id="%s">%s</clipPath>' % (cid, R(0, 0, S, S).el())]
    s.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(body)))
    if vignette:
        gid, gd = rad_grad([(0.6, "#000", 0), (1, "#000", 0.55)])
        s.append(gd + R(0, 0, S, S).el(fill="url(#%s)" % gid))
    s.append(R(3, 3, S - 6, S - 6).el(fill="none", stroke=OUT, stroke_width=6))
    return svg_doc(S, S, s, bg="#000")


def grad_bg(top, bottom):
    gid, gd = lin_grad([(0, top), (1, bottom)])
    return gd + R(0, 0, S, S).el(fill="url(#%s)" % gid)


def hills(y, col, amps=((14, 1, 0), (8, 3, 1)), outline=True):
    pts = []
    for x in range(0, S + 10, 10):
        yy = y + sum(a * math.sin(2 * math.pi * n * x / S + ph) for a, n, ph in amps)
        pts.append((x, yy))
    d = "M0 %d " % S + " ".join("L%s %s" % (f(x), f(yy)) for x, yy in pts) + " L%d %d Z" % (S, S)
    return P(d).el(fill=col, stroke=OUT if outline else None, stroke_width=5 if outline else None)


def stars_sky(n, seed, ymax=300):
    rnd = Rand(seed)
    return "".join(C(rnd.uni(0, S), rnd.uni(0, ymax), rnd.uni(1, 3)).el(fill="#fff", opacity=rnd.uni(0.5, 1))
                   for _ in range(n))


def bear(x, y, s=1.0, flip=False, rot=0, **pose):
    return place(B.bear(**pose), x, y, s, rot, flip)


def cast(fn, x, y, s=1.0, flip=False, rot=0, op=None):
    return place(fn, x, y, s, rot, flip, opacity=op)


# ---------------------------------------------------------------------------------- backdrops
def night_road(lights=True):
    s = [grad_bg("#0e1638", "#3a3a7a"), stars_sky(40, 3)]
    s.append(C(470, 110, 46).el(fill="#fff6c8"))
    for k in range(7):
        x, h = k * 90 + 10, 80 + (k * 37) % 120
        s.append(R(x, 380 - h, 70, h + 10).el(fill="#23264a"))
        for wy in range(int(380 - h + 12), 370, 20):
            s.append(R(x + 12, wy, 10, 10).el(fill="#ffe9a0", opacity=0.7))
            s.append(R(x + 40, wy, 10, 10).el(fill="#ffe9a0", opacity=0.5))
    s.append(R(0, 380, S, 30).el(fill="#8a8fa8", stroke=OUT, stroke_width=4))
    s.append(P("M0 410 L600 410 L600 600 L0 600 Z").el(fill="#3a3e4a"))
    for k in range(4):
        s.append(P("M%s 500 l70 0 l-6 14 l-70 0 Z" % f(20 + k * 160)).el(fill="#f4f4f4"))
    if lights:
        s.append(P("M600 420 L300 470 L300 520 L600 600 Z").el(fill="#fff6a0", opacity=0.25))
    return "".join(s)


def riverside(sky_top="#6ac4f4", sky_bottom="#dff4ff"):
    s = [grad_bg(sky_top, sky_bottom)]
    for (x, y, r) in ((80, 80, 30), (120, 70, 40), (170, 84, 28), (430, 120, 30), (470, 110, 38)):
        s.append(C(x, y, r).el(fill="#fff", opacity=0.85))
    s.append(hills(300, "#7fbf8a", ((10, 2, 0),), outline=False))
    s.append(P("M0 330 L600 330 L600 420 L0 420 Z").el(fill="#59b8e8"))
    for k in range(4):
        s.append(path("M%s %s q20 -6 40 0" % (f(40 + k * 140), f(360 + (k % 2) * 20)), sw=3, col="#dff4ff"))
    s.append(hills(420, "#5cc46a", ((8, 1, 0.4), (5, 3, 0))))
    return "".join(s)


def pond():
    s = [grad_bg("#8fd3ff", "#e6f7ff")]
    s.append(hills(240, "#6fb58a", ((14, 2, 0), (8, 5, 1)), outline=False))
    s.append(E(300, 400, 360, 150).el(fill="#59b8e8", stroke=OUT, stroke_width=5))
    for k in range(5):
        s.append(E(300, 400, 60 + k * 50, 18 + k * 16).el(fill="none", stroke="#dff4ff", stroke_width=3, opacity=0.6))
    for x in (40, 70, 540, 570):
        s.append(line([(x, 560), (x - 6, 430)], sw=6, col="#3f8f4f"))
        s.append(E(x - 6, 430, 7, 20).el(fill="#8a5a2b", stroke=OUT, stroke_width=3))
    return "".join(s)


def museum_hall(dark=False):
    s = [R(0, 0, S, S).el(fill="#2a2238" if dark else "#efe2c8")]
    for x in range(0, S, 120):
        s.append(R(x + 10, 40, 40, 380).el(fill="#3a3048" if dark else "#e0cfae", stroke=OUT, stroke_width=3))
    s.append(R(0, 420, S, 180).el(fill="#4a3a2a" if dark else "#a87a4a"))
    for x in range(0, S, 60):
        s.append(line([(x, 420), (x - 30, 600)], sw=2, col="#3a2a1a" if dark else "#8a5a3a"))
    return "".join(s)


def sunset_bank():
    s = [grad_bg("#3a2a6a", "#ffb36a"), C(420, 300, 70).el(fill="#ffdf8a")]
    s.append(P("M0 330 L600 330 L600 400 L0 400 Z").el(fill="#d8704a", opacity=0.9))
    s.append(hills(380, "#3a2a3a", ((10, 2, 0),), outline=False))
    return "".join(s)


def lilies(n, seed, y0, y1, r0, r1):
    rnd = Rand(seed)
    out = []
    for _ in range(n):
        x, y, r = rnd.uni(0, S), rnd.uni(y0, y1), rnd.uni(r0, r1)
        out.append(line([(x, y), (x + 3, y + r * 3)], sw=4, col="#2f6a3a") + ma.lily(x, y, r, sw=max(1.5, r / 14)))
    return "".join(out)


def atelier(night=False):
    s = [R(0, 0, S, S).el(fill="#3a3050" if night else "#f0dcc0")]
    s.append(P("M0 0 L600 0 L600 80 L0 160 Z").el(fill="#5a4a6a" if night else "#c8a070"))
    s.append(R(380, 90, 160, 160, rx=8).el(fill="#1a2a5a" if night else "#8fd3ff", stroke=OUT, stroke_width=6))
    s.append(line([(460, 90), (460, 250)], sw=5))
    s.append(line([(380, 170), (540, 170)], sw=5))
    s.append(R(0, 470, S, 130).el(fill="#8a5a30"))
    for x in range(0, S, 80):
        s.append(line([(x, 470), (x, 600)], sw=3, col="#6b4420"))
    return "".join(s)


def easel(x, y, art, s=1.0):
    out = [line([(x - 90, y + 200), (x - 50, y - 120)], sw=12), line([(x + 90, y + 200), (x + 50, y - 120)], sw=12),
           line([(x - 90, y + 200), (x - 50, y - 120)], sw=6, col="#c08a4a"),
           line([(x + 90, y + 200), (x + 50, y - 120)], sw=6, col="#c08a4a")]
    out.append(R(x - 110, y - 130, 220, 180).el(fill="#fffdf7", stroke=OUT, stroke_width=6))
    out.append(R(x - 130, y + 50, 260, 16, rx=6).el(fill="#c08a4a", stroke=OUT, stroke_width=4))
    out.append(art)
    return g(out, "translate(%s %s) scale(%s) translate(%s %s)" % (f(x), f(y), f(s), f(-x), f(-y)))


def crude_portrait(x, y, s=1.0, swirl=False):
    """The bear's own portrait of itself: proud but clumsy brush strokes."""
    out = [R(x - 100, y - 120, 200, 160).el(fill="#ffe9a0")]
    out.append(C(x - 52, y - 86, 20).el(fill="#a8683a"))
    out.append(C(x + 50, y - 90, 18).el(fill="#a8683a"))
    out.append(E(x, y - 40, 64, 56).el(fill="#a8683a", stroke="#5a3a1a", stroke_width=5))
    out.append(C(x - 24, y - 52, 12).el(fill="#fff", stroke=OUT, stroke_width=3))
    out.append(C(x + 22, y - 58, 8).el(fill="#fff", stroke=OUT, stroke_width=3))
    out.append(C(x - 20, y - 50, 5).el(fill=OUT))
    out.append(C(x + 24, y - 56, 4).el(fill=OUT))
    out.append(E(x + 4, y - 18, 24, 16).el(fill="#f2d1a0"))
    out.append(path("M%s %s q20 20 34 -6" % (f(x - 14), f(y - 10)), sw=5, col="#e8483b"))
    out.append(path("M%s %s q40 -30 80 10" % (f(x - 90), f(y + 20)), sw=8, col="#5cc46a"))
    out.append(star(x + 70, y - 100, 14, 6, 5, "#e8483b", sw=2))
    if swirl:
        for k in range(4):
            out.append(path("M%s %s a%s %s 0 1 1 %s 0" % (f(x - 60 + k * 10), f(y - 40), f(60 - k * 12), f(50 - k * 10),
                                                         f(10)), sw=5, col=["#3b8fe8", "#8a5cd6", "#ffd23f", "#e8483b"][k],
                            opacity=0.8))
    return g(out, "translate(%s %s) scale(%s) translate(%s %s)" % (f(x), f(y), f(s), f(-x), f(-y)))


def garden():
    s = [grad_bg("#6ac4f4", "#e0f6ff")]
    for k in range(6):
        x, h = k * 100 + 20, 60 + (k * 53) % 100
        s.append(R(x, 300 - h, 50, h).el(fill="#b8cde0"))
    s.append(hills(300, "#7fcf5a", ((8, 1, 0), (5, 3, 1))))
    for x in (60, 180, 520):
        s.append(C(x, 280, 44).el(fill="#4cbf5a", stroke=OUT, stroke_width=4))
        s.append(R(x - 8, 300, 16, 30).el(fill="#8a5a30", stroke=OUT, stroke_width=3))
    return "".join(s)


def shop_front():
    s = [garden()]
    s.append(shaded(R(170, 170, 280, 250), "#f0c890", dx=10, dy=8))
    s.append(P("M150 180 L310 80 L470 180 Z").el(fill="#8a5cd6", stroke=OUT, stroke_width=6))
    s.append(R(260, 290, 100, 130, rx=10).el(fill="#6b3f22", stroke=OUT, stroke_width=5))
    s.append(C(340, 360, 7).el(fill="#ffd23f", stroke=OUT, stroke_width=3))
    s.append(R(150, 200, 320, 60, rx=12).el(fill="#fff6e0", stroke=OUT, stroke_width=5))
    s.append(text("マ法の良心的", 310, 226, 24, "#8a5cd6", outline=None))
    s.append(text("スタンプショップ", 310, 252, 24, "#8a5cd6", outline=None))
    s.append(star(200, 130, 16, 7) + star(430, 120, 12, 5) + sparkle(310, 50, 16, "#fff36b"))
    return "".join(s)


def shop_inside():
    s = [R(0, 0, S, S).el(fill="#4a3a7a")]
    for k in range(8):
        s.append(star(Rand(k).uni(0, 600), Rand(k + 20).uni(0, 300), 10, 4, 5, "#ffd23f", sw=2))
    s.append(R(0, 430, S, 170).el(fill="#6b4a8a"))
    s.append(R(0, 420, S, 20).el(fill="#ffd23f", stroke=OUT, stroke_width=4))
    return "".join(s)


def teaser(top, bottom, silhouette, label="？"):
    s = [grad_bg(top, bottom), silhouette]
    s.append(text(label, 520, 120, 120, "#fff", outline=OUT, op=0.9))
    s.append(R(0, 520, S, 80).el(fill="#000", opacity=0.6))
    s.append(text("COMING SOON", 300, 575, 44, "#ffd23f", outline=None))
    return "".join(s)


# ---------------------------------------------------------------------------------------- scenes
def scenes():
    sc = {}
    black = "#000"
    sc["st_black.jpg"] = lambda: svg_doc(S, S, [], bg=black)
    # opening: the highway
    sc["st_op2_01.jpg"] = lambda: frame([night_road(), bear(230, 360, 0.9, eyes="normal", mouth_kind="o",
                                                            look=(-0.4, 0), arm_front=-10, sweat=True)])
    sc["st_op2_02.jpg"] = lambda: frame([night_road(False), cast(ma.mappo(ex="angry", mo="o"), 200, 380, 0.9),
                                         cast(ma.mappo(ex="angry", mo="shout"), 420, 400, 0.9),
                                         text("ピーッ!!", 300, 120, 70, "#fff", halo="#e8483b")])
    sc["st_op2_03.jpg"] = lambda: frame([night_road(False), burst(300, 300, 320, 240, 24, "#ffd23f", sw=0),
                                         bear(300, 330, 1.2, arm_front=100, arm_back=-60, fist_front=True,
                                              fist_back=True, eyes="angry", brows="angry", mouth_kind="grin")])
    # chapter 1, stage 2 opening
    sc["st_01_02_op_01.jpg"] = lambda: frame([riverside(), bear(300, 420, 1.0, rot=-80, eyes="dizzy",
                                                                mouth_kind="wavy", arm_front=150)])
    sc["st_01_02_op_02.jpg"] = lambda: frame([riverside(), place(B.bear(arm_front=60), 260, 340, 1.7),
                                              cast(ma.madani(ex="happy", mo="tongue"), 440, 330, 0.6),
                                              text("チクッ", 460, 150, 60, "#e8483b", halo="#fff")])
    sc["st_01_02_op_03.jpg"] = lambda: frame([riverside()] + [cast(ma.madani(ex=e, mo=m), x, y, sc) for (x, y, sc, e, m) in
                                                              ((110, 470, 0.5, "angry", "grin"), (260, 500, 0.55, "happy", "open"),
                                                               (420, 480, 0.5, "angry", "shout"), (540, 520, 0.45, "normal", "grin"),
                                                               (180, 380, 0.4, "happy", "smile"), (360, 390, 0.42, "angry", "grin"))]
                                             + [text("マ？", 300, 120, 80, "#fff", halo="#3b8fe8")])
    sc["st_01_02_op_04.jpg"] = lambda: frame([riverside("#ffb36a", "#fff0c8"), cast(ma.malion(ex="angry"), 400, 270, 0.65),
                                              bear(140, 470, 0.7, flip=True, eyes="shock", mouth_kind="o", look=(0.5, 0),
                                                   sweat=True)])
    sc["st_01_02_op_05.jpg"] = lambda: frame([grad_bg("#ff9a3c", "#ffe6a0"), burst(300, 300, 400, 300, 30, "#fff1b8", sw=0),
                                              place(B.head(185, 160, eyes="angry", brows="angry", mouth_kind="grin"),
                                                    300, 300, 2.0),
                                              place(B._limb(0, 0, 180, 62, 36, fist=True), 470, 520, 2.0)])
    sc["st_01_02_op_06.jpg"] = lambda: frame([burst(300, 300, 420, 260, 28, "#ffd9a0", sw=0),
                                              speed_lines(0, 300, 140, 300, 6, 500, sw=6),
                                              cast(ma.madani(ex="angry", mo="shout", legs_up=True), 300, 300, 1.5),
                                              text("ピョィ！", 300, 560, 80, "#3fa33f", halo="#fff")])
    # chapter 1, stage 2 ending
    sc["st_01_ed_01.jpg"] = lambda: frame([riverside("#ffb36a", "#fff0c8"),
                                           cast(ma.malion(ex="dizzy", mo="wavy", spout=False), 300, 420, 0.9, rot=70),
                                           path("M420 380 q20 -40 40 0", sw=8, col="#8fd3ff")])
    sc["st_01_ed_01b.jpg"] = lambda: frame([riverside("#ffb36a", "#fff0c8"),
                                            cast(ma.malion(ex="closed", mo="smile", spout=False), 390, 390, 0.85, rot=20),
                                            bear(150, 420, 0.75, eyes="normal", mouth_kind="o", look=(0.5, 0)),
                                            sparkle(460, 180, 20), sparkle(520, 240, 12), sparkle(300, 200, 14)])
    sc["st_01_ed_02.jpg"] = lambda: frame([grad_bg("#fff1b8", "#ffd9a0"), burst(300, 300, 420, 300, 24, "#fff6d8", sw=0),
                                           cast(ma.malion(ex="happy", mo="open", spout=False), 450, 300, 0.7),
                                           cast(ma.madani(ex="happy", mo="open"), 130, 470, 0.45),
                                           cast(ma.madani(ex="happy", mo="smile"), 470, 500, 0.45),
                                           bear(290, 380, 0.95, arm_front=150, arm_back=-150, eyes="happy", mouth_kind="open"),
                                           text("なかマ！", 300, 90, 76, "#ff7a1c", halo="#fff")])
    sc["st_01_ed_03.jpg"] = lambda: frame([grad_bg("#6ac4f4", "#e0f6ff")] +
                                          [R(k * 60, 300 - (k * 47) % 160, 50, 300).el(fill="#9ab0c8", stroke="#7a8aa0", stroke_width=3)
                                           for k in range(10)] +
                                          [hills(470, "#5cc46a"),
                                           cast(ma.magamo(ex="happy"), 110, 180, 0.28), cast(ma.marimo(), 500, 250, 0.25),
                                           cast(ma.mushroom(magic=True), 300, 240, 0.25),
                                           bear(320, 470, 0.8, flip=True, arm_front=150, eyes="normal", look=(0.2, -0.4))])
    sc["st_01_ed_04.jpg"] = lambda: frame([garden(), place(tree_small(), 400, 330, 1.0),
                                           bear(150, 440, 0.75, eyes="star", mouth_kind="open")])
    sc["st_01_ed_05.jpg"] = lambda: frame([grad_bg("#d8f6ff", "#fff")] +
                                          [place(stamp_card_mini(i), 300 + (i - 2) * 100, 200 + abs(i - 2) * 18, 0.5,
                                                 (i - 2) * 12) for i in range(5)] +
                                          [bear(300, 470, 0.8, arm_front=150, arm_back=-150, eyes="happy", mouth_kind="open")])
    sc["st_01_ed_06.jpg"] = lambda: frame([sunset_bank(),
                                           bear(330, 430, 0.7, flip=True, eyes="happy"),
                                           cast(ma.malion(ex="happy", spout=False), 470, 440, 0.5, flip=True),
                                           cast(ma.madani(ex="happy"), 200, 480, 0.3, flip=True)])
    # chapter 2 opening
    sc["st_02_op_01.jpg"] = lambda: frame([pond()])
    sc["st_02_op_02.jpg"] = lambda: frame([pond(), cast(ma.magamo(ex="normal"), 300, 360, 1.1),
                                           text("MAGAMO", 300, 100, 70, "#fff", halo="#2f9a5a")])
    sc["st_02_op_03.jpg"] = lambda: frame([pond(), cast(ma.mushroom(ex="happy"), 150, 470, 0.6),
                                           cast(ma.mushroom(magic=True), 330, 460, 0.7), cast(ma.mushroom(), 490, 490, 0.45)])
    sc["st_02_op_04.jpg"] = lambda: frame([pond(), cast(ma.mandrake(), 400, 300, 0.9),
                                           bear(200, 420, 0.8, arm_front=120, arm_back=100, eyes="shock", mouth_kind="o",
                                                sweat=True),
                                           text("ギャーーー!!", 300, 90, 60, "#e8483b", halo="#fff")])
    sc["st_02_op_05.jpg"] = lambda: frame([pond(), E(300, 400, 240, 110).el(fill="#1f6e7a", opacity=0.6),
                                           cast(ma.marimo(ex="glow" if False else "angry", mo=None), 300, 380, 0.8, op=0.6)])
    sc["st_02_op_06.jpg"] = lambda: frame([burst(300, 300, 420, 260, 28, "#dff4ff", sw=0),
                                           cast(ma.magamo(ex="angry", mo="open", dive=True), 380, 220, 1.0),
                                           bear(180, 440, 0.9, eyes="shock", mouth_kind="shout", sweat=True, arm_front=140,
                                                arm_back=-140)])
    # chapter 3 opening
    sc["st_03_op_01.jpg"] = lambda: frame([garden(), shaded(R(120, 140, 360, 300), "#f4ecdc", dx=10, dy=8),
                                           P("M100 150 L300 60 L500 150 Z").el(fill="#d8c8ae", stroke=OUT, stroke_width=6)] +
                                          [R(150 + k * 80, 200, 30, 240).el(fill="#fff", stroke=OUT, stroke_width=4) for k in range(4)] +
                                          [R(200, 160, 200, 90, rx=10).el(fill="#ffd23f", stroke=OUT, stroke_width=5),
                                           text("マダガスカル展", 300, 218, 30, OUT, outline=None, max_w=180),
                                           bear(120, 470, 0.6, eyes="star", mouth_kind="open")])
    sc["st_03_op_02.jpg"] = lambda: frame([museum_hall(), cast(ma.madagascar(), 300, 330, 1.1),
                                           P("M100 140 L500 140 L520 420 L80 420 Z").el(fill="#dff4ff", opacity=0.3, stroke="#fff",
                                                                                     stroke_width=4)])
    sc["st_03_op_03.jpg"] = lambda: frame([museum_hall(dark=True), C(300, 330, 200).el(fill="#fff6a0", opacity=0.25),
                                           cast(ma.madagascar(ex="glow", mo="grin"), 300, 330, 1.1)], vignette=True)
    sc["st_03_op_04.jpg"] = lambda: frame([museum_hall(dark=True), cast(ma.tortoise(ex="angry"), 140, 450, 0.6),
                                           cast(ma.owl(ex="angry", wings_up=True), 320, 200, 0.6),
                                           cast(ma.lizard(ex="angry"), 460, 440, 0.6), cast(ma.lemur(ex="angry"), 320, 440, 0.55)],
                                          vignette=True)
    sc["st_03_op_05.jpg"] = lambda: frame([museum_hall(dark=True), g(ma.typhoon(), "translate(90 40) scale(1.6)"),
                                           cast(ma.madagascar(ex="angry", mo="shout"), 300, 470, 0.6)], vignette=True)
    sc["st_03_op_06.jpg"] = lambda: frame([R(0, 0, S, S).el(fill="#fff6d0"), burst(300, 300, 460, 200, 22, "#ffd23f", sw=0),
                                           burst(300, 300, 300, 150, 18, "#ff7a1c", sw=0),
                                           bear(300, 300, 1.0, rot=-40, eyes="x", mouth_kind="shout", arm_front=160,
                                                arm_back=-160),
                                           text("ドカーン!!", 300, 560, 80, "#e8483b", halo="#fff")])
    # chapter 4 opening
    sc["st_04_op_01.jpg"] = lambda: frame([sunset_bank(), lilies(40, 5, 400, 560, 12, 24)])
    sc["st_04_op_02.jpg"] = lambda: frame([sunset_bank(), lilies(20, 6, 420, 560, 12, 20),
                                           cast(ma.mamushi(ex="angry", strike=True), 300, 380, 1.1)])
    sc["st_04_op_03.jpg"] = lambda: frame([sunset_bank(), lilies(30, 7, 420, 580, 14, 26),
                                           cast(ma.girl(ex="closed"), 300, 340, 1.2)])
    sc["st_04_op_04.jpg"] = lambda: frame([grad_bg("#1a1030", "#6a2a5a"), lilies(30, 8, 420, 580, 14, 26),
                                           cast(ma.girl(ex="normal", mo="flat"), 300, 360, 1.1)] +
                                          [cast(ma.soul(), x, y, 0.35) for (x, y) in ((100, 150), (500, 130), (90, 350), (520, 330))])
    sc["st_04_op_05.jpg"] = lambda: frame([R(0, 0, S, S).el(fill="#1a1020"),
                                           place(ma.girl(ex="glow", mo="flat", flower=False), 300, 330, 3.6, cx=186, cy=110)],
                                          vignette=True)
    sc["st_04_op_06.jpg"] = lambda: frame([grad_bg("#1a1030", "#8a2a3a"), C(300, 230, 150).el(fill="#fff3c8"),
                                           g(cast(ma.girl(after=True, mo="grin"), 300, 330, 1.5), None)
                                           .replace("<g", "<g", 1), R(0, 0, S, S).el(fill="#1a0a10", opacity=0.0)])
    # chapter 5 opening
    sc["st_05_op_01.jpg"] = lambda: frame([atelier(), easel(420, 300, crude_portrait(420, 270, 0.9)),
                                           bear(170, 400, 0.85, arm_front=100, eyes="happy", mouth_kind="smile",
                                                front_props="") + beret(170, 400, 0.85)])
    sc["st_05_op_02.jpg"] = lambda: frame([R(0, 0, S, S).el(fill="#f0dcc0"), R(60, 60, 480, 480, rx=10).el(
        fill="#c8963a", stroke=OUT, stroke_width=8), R(90, 90, 420, 420).el(fill="#ffe9a0", stroke=OUT, stroke_width=5),
        crude_portrait(300, 350, 2.0)])
    sc["st_05_op_03.jpg"] = lambda: frame([atelier(), R(0, 380, S, 220).el(fill="#c08a4a", stroke=OUT, stroke_width=6),
                                           cast(ma.tape(ex="normal", mo="o"), 180, 380, 0.7),
                                           cast(ma.pen(ex="normal", mo="o"), 420, 360, 0.75)])
    sc["st_05_op_04.jpg"] = lambda: frame([atelier(), R(0, 430, S, 170).el(fill="#c08a4a", stroke=OUT, stroke_width=6),
                                           cast(ma.paint_blob("#1faa6a", ex="happy"), 130, 400, 0.55),
                                           cast(ma.marigold(ex="happy"), 300, 360, 0.6),
                                           cast(ma.magenta(ex="wink"), 470, 400, 0.55)])
    sc["st_05_op_05.jpg"] = lambda: frame([atelier(night=True), cast(ma.mars(ex="angry"), 460, 170, 0.38),
                                           easel(300, 300, crude_portrait(300, 270, 0.9), 0.8),
                                           cast(ma.tape(ex="angry"), 90, 500, 0.35), cast(ma.pen(ex="angry"), 190, 520, 0.35),
                                           cast(ma.paint_blob("#1faa6a", ex="angry"), 410, 520, 0.3),
                                           cast(ma.marigold(ex="angry"), 500, 510, 0.3), cast(ma.magenta(ex="angry"), 560, 540, 0.25)])
    sc["st_05_op_05b.jpg"] = lambda: frame([R(0, 0, S, S).el(fill="#3a5ac8"), crude_portrait(300, 350, 2.0, swirl=True)] +
                                           [path("M%s %s a%s %s 0 1 1 20 0" % (f(300), f(300), f(80 + k * 40), f(70 + k * 30)),
                                                 sw=10, col=["#ffd23f", "#e8483b", "#5cc46a", "#fff"][k % 4], opacity=0.6)
                                            for k in range(6)])
    sc["st_05_op_06.jpg"] = lambda: frame([grad_bg("#1a2a7a", "#8a6ad8"), stars_sky(30, 9, 600),
                                           P("M480 80 A60 60 0 1 0 520 180 A46 46 0 1 1 480 80 Z").el(fill="#ffe45c", stroke=OUT, stroke_width=5),
                                           cast(ma.painter(ex="normal", mo="smile"), 300, 330, 1.3, rot=-12)])
    sc["st_05_op_07.jpg"] = lambda: frame([grad_bg("#ffd9a0", "#ff9a3c"), burst(300, 300, 420, 300, 24, "#fff1b8", sw=0),
                                           bear(300, 350, 1.2, arm_front=150, fist_front=True, eyes="angry", brows="angry",
                                                mouth_kind="grin",
                                                hand_props=line([(300, 150), (360, -10)], sw=10) + line([(300, 150), (360, -10)], sw=5, col="#c08a4a")) + beret(300, 350, 1.2)])
    sc["st_05_op_08.jpg"] = lambda: frame([grad_bg("#1a2a7a", "#8a6ad8"), stars_sky(30, 10, 600),
                                           path("M0 500 Q300 380 600 520", sw=0)[0:0],
                                           __import__("scenery").ridge(480, [(20, 1, 0)], "#2a6a4a", w=600, bottom=600),
                                           bear(300, 300, 1.0, rot=-20, arm_front=150, arm_back=-150, eyes="angry",
                                                brows="angry", mouth_kind="shout") + beret(300, 300, 1.0, -20),
                                           speed_lines(300, 560, 300, 600, 5, 200, sw=6, col="#fff")])
    # gacha introduction
    sc["st_gacha_01.jpg"] = lambda: frame([shop_front(), bear(120, 480, 0.55, eyes="normal", mouth_kind="o", look=(0.5, -0.2))])
    sc["st_gacha_03.jpg"] = lambda: frame([shop_inside(), place(ma.shop_girl(), 150, 330, 0.62, cx=190, cy=360),
                                           place(ma.capsule_bear(), 420, 320, 0.7, cx=200, cy=200),
                                           place(ma.imp(), 540, 480, 0.4, cx=200, cy=250)])
    sc["st_gacha_04.jpg"] = lambda: frame([shop_inside(), place(ma.capsule_bear(), 380, 290, 0.8, cx=200, cy=200),
                                           bear(150, 420, 0.75, arm_front=90, eyes="star", mouth_kind="open"),
                                           C(480, 480, 30).el(fill="#ff8fb1", stroke=OUT, stroke_width=5),
                                           line([(450, 480), (510, 480)], sw=5), sparkle(520, 430, 16, "#fff36b")])
    # coming soon
    sc["st_cm_00.jpg"] = lambda: frame([grad_bg("#ff9a3c", "#ffd23f"), burst(300, 300, 420, 300, 24, "#fff1b8", sw=0),
                                        bear(250, 360, 1.0, arm_front=100, eyes="happy", mouth_kind="open",
                                             hand_props=megaphone(300, 210)),
                                        text("後半戦", 300, 110, 90, "#e8483b", halo="#fff")])
    shadow = "#0a0a14"
    sc["st_cm_01.jpg"] = lambda: frame([teaser("#0a1a3a", "#1a4a7a", fish_sil(shadow))])
    sc["st_cm_02.jpg"] = lambda: frame([teaser("#c8d6e4", "#6a7a9a", mammoth_sil(shadow) + snow(11))])
    sc["st_cm_03.jpg"] = lambda: frame([teaser("#5a1a2a", "#2a0a14", dolls_sil(shadow))])
    sc["st_cm_04.jpg"] = lambda: frame([teaser("#2a1a3a", "#1a0a24", macaron_sil(shadow))])
    sc["st_cm_05.jpg"] = lambda: frame([teaser("#0a3a6a", "#02101f", sunfish_sil(shadow))])
    sc["st_cm_06.jpg"] = lambda: frame([teaser("#1a1a1a", "#000000", C(300, 300, 220).el(fill="#fff6c8", opacity=0.2) +
                                                hat_sil(shadow))])
    sc["st_cm_07.jpg"] = lambda: frame([teaser("#1a2a5a", "#0a1020", C(420, 140, 60).el(fill="#fff6c8") + mermaid_sil(shadow))])
    sc["st_cm_08.jpg"] = lambda: frame([grad_bg("#8fd3ff", "#fff"), burst(300, 300, 420, 300, 24, "#e6f7ff", sw=0),
                                        bear(300, 330, 1.2, arm_front=160, arm_back=-20, eyes="happy", mouth_kind="open"),
                                        sparkle(100, 100, 20, "#ffd23f", sw=3), sparkle(500, 120, 16, "#ffd23f", sw=3)])
    return sc


# ------------------------------------------------------------------------------- little helpers
def beret(x, y, s=1.0, rot=0):
    hx, hy = 185 + 13, 160 - 110
    b = (E(hx, hy, 74, 22, rot=-8).el(fill="#8a2a4a", stroke=OUT, stroke_width=5) +
         C(hx + 4, hy - 24, 8).el(fill="#8a2a4a", stroke=OUT, stroke_width=4))
    return place(b, x, y, s, rot)


def megaphone(x, y):
    return (P("M%s %s l60 -30 l0 80 l-60 -30 Z" % (f(x), f(y))).el(fill="#e8483b", stroke=OUT, stroke_width=5) +
            R(x - 16, y - 14, 20, 28, rx=4).el(fill="#cfd6de", stroke=OUT, stroke_width=4))


def stamp_card_mini(i):
    cols = ["#ffd9a0", "#c9f0ff", "#ffe1ec", "#d6e8ff", "#fff1b8"]
    art = [B.head(185, 160, eyes=e, mouth_kind=m) for e, m in
           (("angry", "shout"), ("tight", "open"), ("happy", "smile"), ("normal", "flat"), ("star", "open"))][i]
    return ST.card(cols[i], "rays") + place(art, 185, 150, 0.9)


def tree_small():
    s = [R(-20, 0, 40, 200).el(fill="#8a5a30", stroke=OUT, stroke_width=5)]
    for (x, y, r) in ((-80, -20, 80), (60, -40, 90), (0, -110, 90)):
        s.append(shaded(C(x, y, r), "#4cbf5a", dx=10, dy=8))
    for (x, y) in ((-80, -30), (-20, -80), (60, -20), (30, -130), (-60, -90), (90, -70)):
        s.append(C(x, y, 18).el(fill="#ffc531", stroke=OUT, stroke_width=4))
    return g(s, "translate(185 160)")


def snow(seed):
    rnd = Rand(seed)
    return "".join(C(rnd.uni(0, S), rnd.uni(0, S), rnd.uni(2, 6)).el(fill="#fff", opacity=0.8) for _ in range(60))


def fish_sil(c):
    return (P("M80 300 Q200 160 420 250 Q480 270 520 300 Q480 330 420 350 Q200 440 80 300 Z").el(fill=c) +
            P("M90 300 L20 230 L40 300 L20 370 Z").el(fill=c) + P("M260 200 L300 130 L340 215 Z").el(fill=c))


def mammoth_sil(c):
    return (E(300, 300, 180, 120).el(fill=c) + C(450, 230, 80).el(fill=c) +
            path("M500 260 Q560 360 500 420", sw=40, col=c) + path("M470 290 Q520 380 600 360", sw=14, col="#eee") +
            "".join(R(x, 360, 50, 120, rx=16).el(fill=c) for x in (150, 230, 330, 400)))


def dolls_sil(c):
    return "".join(E(x, 420 - h / 2, h * 0.36, h / 2).el(fill=c) + C(x, 420 - h * 1.02, h * 0.26).el(fill=c)
                   for (x, h) in ((130, 180), (290, 260), (450, 140)))


def macaron_sil(c):
    out = ""
    for k in range(5):
        y = 450 - k * 70
        out += E(300, y, 110 - k * 12, 34).el(fill=c) + R(200 + k * 12, y - 8, 200 - k * 24, 16).el(fill="#3a2a4a")
    out += C(270, 160, 10).el(fill="#ffd23f") + C(330, 160, 10).el(fill="#ffd23f")
    return out


def sunfish_sil(c):
    return (C(300, 300, 160).el(fill=c) + P("M280 150 L320 20 L360 160 Z").el(fill=c) +
            P("M280 450 L320 580 L360 440 Z").el(fill=c) + P("M140 260 Q100 300 140 340 Z").el(fill=c))


def hat_sil(c):
    return (R(200, 150, 200, 220, rx=10).el(fill=c) + E(300, 370, 170, 30).el(fill=c) +
            line([(430, 420), (520, 300)], sw=16, col=c) + line([(505, 320), (520, 300)], sw=16, col="#fff") +
            sparkle(540, 270, 20, "#ffd23f"))


def mermaid_sil(c):
    return (E(230, 470, 200, 70).el(fill="#1a1a24") + C(240, 250, 44).el(fill=c) +
            P("M200 290 Q180 380 220 430 Q300 470 380 440 L420 400 L400 470 Q300 520 200 470 Q150 380 200 290 Z").el(fill=c) +
            path("M210 230 Q150 300 170 380", sw=24, col=c))


def recipes():
    return scenes()
