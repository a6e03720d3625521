"""Interface pieces: buttons, panels, icons, header, badges, title pieces. One palette, one button shape."""
import math

from svg import (OUT, PAL, E, C, R, P, shaded, eye, mouth, path, line, g, f, place, text, star, heart,
                 sparkle, burst, darken, lighten, svg_doc, lin_grad, rad_grad, Rand, lines_text, blush)
import bear as B
import ma

BTN = {"orange": "#ff9a3c", "red": "#e8483b", "green": "#4cbf5a", "blue": "#3b8fe8", "grey": "#9aa0a8",
       "yellow": "#ffc531", "purple": "#8a5cd6", "brown": "#a8683a"}


def button(w, h, col, label=None, size=None, icon="", rx=None, label_col="#fff", lip=None):
    """The game's one button shape: rounded, dark outline, darker lip at the bottom, top gloss."""
    rx = rx if rx is not None else min(h / 2 - 4, 26)
    lip = lip if lip is not None else max(6, h * 0.1)
    sw = 5 if h >= 60 else 4
    s = [R(sw / 2 + 1, sw / 2 + 1, w - sw - 2, h - sw - 2, rx=rx).el(fill=darken(col, 0.7), stroke=OUT,
                                                                       stroke_width=sw)]
    s.append(R(sw / 2 + 1, sw / 2 + 1, w - sw - 2, h - sw - 2 - lip, rx=rx).el(fill=col, stroke=OUT,
                                                                                stroke_width=sw))
    s.append(R(sw + 8, sw + 5, w - 2 * sw - 16, (h - lip) * 0.32, rx=min(rx, (h - lip) * 0.16)).el(
        fill="#fff", opacity=0.35))
    s.append(icon)
    if label:
        size = size or (h - lip) * 0.5
        s.append(text(label, w / 2, (h - lip) / 2 + size * 0.36 + 2, size, label_col, max_w=w - 24,
                      ow=max(3, size * 0.12)))
    return svg_doc(w, h, s)


def round_button(d, col, glyph):
    s = [C(d / 2, d / 2 + 3, d / 2 - 5).el(fill=darken(col, 0.7), stroke=OUT, stroke_width=5)]
    s.append(C(d / 2, d / 2 - 1, d / 2 - 7).el(fill=col, stroke=OUT, stroke_width=5))
    s.append(E(d / 2 - d * 0.1, d * 0.3, d * 0.24, d * 0.12).el(fill="#fff", opacity=0.4))
    s.append(glyph)
    return svg_doc(d, d, s)


def panel(w, h, col="#fff6e0", frame="#a8683a", title=None, rx=36):
    s = [R(4, 10, w - 8, h - 14, rx=rx).el(fill=OUT, opacity=0.25)]
    s.append(R(4, 4, w - 8, h - 14, rx=rx).el(fill=frame, stroke=OUT, stroke_width=6))
    s.append(R(18, 18, w - 36, h - 42, rx=rx - 12).el(fill=col, stroke=OUT, stroke_width=4))
    for (x, y) in ((30, 30), (w - 30, 30), (30, h - 36), (w - 30, h - 36)):
        s.append(C(x, y, 6).el(fill="#ffd23f", stroke=OUT, stroke_width=3))
    if title:
        s.append(title)
    return s


def home_button(col, glyph, label):
    w = h = 140
    s = [C(70, 74, 62).el(fill=darken(col, 0.7), stroke=OUT, stroke_width=5)]
    s.append(C(70, 68, 62).el(fill=col, stroke=OUT, stroke_width=5))
    s.append(E(54, 32, 30, 14).el(fill="#fff", opacity=0.35))
    s.append(glyph)
    s.append(R(14, 98, 112, 36, rx=18).el(fill="#fff", stroke=OUT, stroke_width=4))
    s.append(text(label, 70, 124, 24, darken(col, 0.6), outline=None, max_w=100))
    return svg_doc(w, h, s)


def coin(size=120):
    c = size / 2
    s = [C(c, c + 3, c - 6).el(fill="#c98a10", stroke=OUT, stroke_width=5)]
    s.append(C(c, c, c - 6).el(fill="#ffc531", stroke=OUT, stroke_width=5))
    s.append(C(c, c, c - 18).el(fill="#ffd95c", stroke="#d89a18", stroke_width=4))
    # bear face on the coin
    for ex in (-1, 1):
        s.append(C(c + ex * 24, c - 22, 11).el(fill="#e8a820", stroke="#b87a10", stroke_width=3))
    s.append(C(c, c + 2, 30).el(fill="#e8a820", stroke="#b87a10", stroke_width=3))
    s.append(C(c - 10, c - 4, 4).el(fill="#8a5a08"))
    s.append(C(c + 10, c - 4, 4).el(fill="#8a5a08"))
    s.append(E(c, c + 10, 7, 5).el(fill="#8a5a08"))
    s.append(E(c - 20, c - 30, 12, 6, rot=-35).el(fill="#fff", opacity=0.6))
    return svg_doc(size, size, s)


def arrow(x, y, up, col, s=1.0):
    d = "M0 -40 L34 0 L14 0 L14 40 L-14 40 L-14 0 L-34 0 Z" if up else "M0 40 L34 0 L14 0 L14 -40 L-14 -40 L-14 0 L-34 0 Z"
    return g(P(d).el(fill=col, stroke=OUT, stroke_width=5, stroke_linejoin="round"),
             "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def sword(col):
    s = [shaded(P("M70 20 L90 20 L92 96 L68 96 Z"), "#e8eef5", "#b8c4d0", dx=3, dy=3, sw=4)]
    s.append(R(46, 94, 68, 14, rx=6).el(fill=col, stroke=OUT, stroke_width=4))
    s.append(R(70, 106, 20, 34, rx=6).el(fill="#6b3f22", stroke=OUT, stroke_width=4))
    return "".join(s)


def shield_icon(col):
    d = "M80 24 L130 40 L130 80 Q130 124 80 144 Q30 124 30 80 L30 40 Z"
    return shaded(P(d), col, dx=6, dy=5) + star(80, 82, 20, 9, 5, "#fff", sw=3)


def buff_icon(kind, up):
    col = "#e8483b" if up else "#3b8fe8"
    s = [C(80, 80, 74).el(fill="#fff", stroke=OUT, stroke_width=5, opacity=0.95)]
    s.append(sword(col) if kind == "atk" else shield_icon(col))
    s.append(arrow(124, 108 if up else 112, up, col, 0.7))
    return svg_doc(160, 160, s)


def header():
    w, h = 640, 200
    gid, gd = lin_grad([(0, "#c88a4e"), (1, "#8a5630")])
    s = [gd, R(0, 0, w, h).el(fill="url(#%s)" % gid)]
    # wood grain
    for k in range(7):
        s.append(path("M0 %s Q160 %s 320 %s T640 %s" % (f(60 + k * 16), f(54 + k * 16), f(62 + k * 16),
                                                         f(58 + k * 16)), sw=2, col="#7a4a28", opacity=0.35))
    s.append(R(0, 130, w, 70).el(fill="#5a3420"))
    s.append(R(0, 128, w, 6).el(fill="#ffd23f"))
    s.append(R(70, 142, 220, 44, rx=22).el(fill="#2d1b14", opacity=0.55))
    s.append(R(0, 196, w, 4).el(fill=OUT))
    return svg_doc(w, h, s)


def bubble():
    """Speech bubble for nine-slice use: body within the caps, tail in the bottom-left corner."""
    s = [P("M14 4 L186 4 Q196 4 196 14 L196 90 Q196 100 186 100 L20 100 L6 121 L10 100 Q4 98 4 90 "
           "L4 14 Q4 4 14 4 Z").el(fill="#fff", stroke=OUT, stroke_width=4, stroke_linejoin="round")]
    return svg_doc(200, 125, s)


def checkbox(on):
    s = [R(6, 8, 68, 68, rx=16).el(fill=darken("#fff6e0", 0.8), stroke=OUT, stroke_width=5)]
    s.append(R(6, 4, 68, 66, rx=16).el(fill="#fff6e0", stroke=OUT, stroke_width=5))
    if on:
        s.append(path("M18 38 L34 54 L64 16", sw=16, col=OUT))
        s.append(path("M18 38 L34 54 L64 16", sw=9, col="#4cbf5a"))
    return svg_doc(80, 80, s)


def stage_tile(col, boss=False):
    s = []
    if boss:
        s.append(P("M24 36 L14 2 L50 22 Z").el(fill="#ffd23f", stroke=OUT, stroke_width=4))
        s.append(P("M126 36 L136 2 L100 22 Z").el(fill="#ffd23f", stroke=OUT, stroke_width=4))
    s.append(R(8, 14, 134, 130, rx=30).el(fill=darken(col, 0.7), stroke=OUT, stroke_width=5))
    s.append(R(8, 8, 134, 128, rx=30).el(fill=col, stroke=OUT, stroke_width=5))
    s.append(C(75, 72, 62).el(fill=lighten(col, 0.55), stroke=OUT, stroke_width=4))
    s.append(E(50, 28, 26, 9).el(fill="#fff", opacity=0.4))
    return svg_doc(150, 150, s)


def warning_banner():
    w, h = 640, 220
    s = [R(0, 30, w, 160).el(fill="#1d1d1d")]
    for k in range(-2, 22):
        s.append(P("M%s 30 l30 0 l-40 30 l-30 0 Z" % f(k * 40)).el(fill="#ffd23f"))
        s.append(P("M%s 160 l30 0 l-40 30 l-30 0 Z" % f(k * 40)).el(fill="#ffd23f"))
    s.append(R(0, 60, w, 100).el(fill="#e8183b", opacity=0.92))
    s.append(text("MARNING!!", 320, 134, 82, "#fff", spacing=6))
    for x in (40, 600):
        s.append(P("M%s 80 l26 46 l-52 0 Z" % f(x)).el(fill="#ffd23f", stroke=OUT, stroke_width=4))
        s.append(text("!", x, 122, 30, OUT, outline=None))
    return svg_doc(w, h, s)


def hp_frame():
    s = [R(2, 2, 216, 34, rx=12).el(fill="#2d1b14", stroke="#fff", stroke_width=3)]
    s.append(R(8, 8, 204, 22, rx=6).el(fill="#5a3a3a"))
    return svg_doc(220, 38, s)


def summon_trough():
    # No marks in thirds: each summon level fills the whole bar again, in its own colour.
    s = [R(1, 1, 638, 23, rx=11).el(fill="#0e2240", stroke="#8fd3ff", stroke_width=2)]
    return svg_doc(640, 25, s)


def stamp_button_back():
    # White, tinted in the game: the button's back and its charge meter, with the frame's rounded
    # corners (the frame is drawn at 20/7 of its size), so nothing square shows past the frame.
    return svg_doc(370, 320, [R(6, 6, 358, 308, rx=38).el(fill="#ffffff")])


def frame_stamp():
    s = [R(2, 2, 126, 108, rx=14).el(fill="none", stroke=OUT, stroke_width=4)]
    s.append(R(5, 5, 120, 102, rx=12).el(fill="none", stroke="#ffd23f", stroke_width=3))
    return svg_doc(130, 112, s)


def disable_mark():
    s = [R(8, 8, 354, 304, rx=44).el(fill="#1b2330", opacity=0.62)]
    s.append(C(185, 160, 92).el(fill="none", stroke="#fff", stroke_width=30))
    s.append(C(185, 160, 92).el(fill="none", stroke="#e8483b", stroke_width=20))
    s.append(line([(120, 225), (250, 95)], sw=30, col="#fff"))
    s.append(line([(120, 225), (250, 95)], sw=20, col="#e8483b"))
    return svg_doc(370, 320, s)


def hit_mark():
    s = [burst(150, 150, 140, 90, 16, "#ffd23f", sw=6), burst(150, 150, 100, 70, 14, "#ff7a1c", sw=0)]
    s.append(text("HIT!", 150, 178, 84, "#fff", rot=-8))
    return svg_doc(300, 300, s)


def cancel_mark():
    s = [R(10, 20, 280, 120, rx=18).el(fill="none", stroke="#3b8fe8", stroke_width=10,
                                        transform="rotate(-6 150 80)")]
    s.append(text("キャンセル", 150, 100, 52, "#3b8fe8", outline="#fff", ow=4, rot=-6))
    return svg_doc(300, 160, s)


def summon_button():
    icon = place(ma.madani(ex="happy", mo="open"), 54, 52, 0.2)
    return button(300, 110, "#ff5aa0", None, icon=icon) [:-6] + text("なかマ召喚！", 176, 62, 40, "#fff") + "</svg>"


def money_tree_doll():
    s = [line([(50, 0), (50, 30)], sw=5, col="#6b3f22")]
    s.append(R(8, 26, 84, 126, rx=14).el(fill="#e8c48a", stroke=OUT, stroke_width=5))
    s.append(C(50, 40, 6).el(fill="#6b3f22"))
    s.append(text("た", 50, 84, 34, "#e8483b", outline=None))
    s.append(text("た", 50, 114, 34, "#e8483b", outline=None))
    s.append(text("く", 50, 144, 34, "#e8483b", outline=None))
    return svg_doc(100, 160, s)


def mail_badge():
    s = [C(30, 30, 26).el(fill="#e8183b", stroke="#fff", stroke_width=5)]
    return svg_doc(60, 60, s)


def banner(title, sub, col, art="", w=600, h=100):
    gid, gd = lin_grad([(0, lighten(col, 0.3)), (1, col)], 0, 0, 1, 0)
    s = [gd, R(0, 0, w, h).el(fill="url(#%s)" % gid), R(3, 3, w - 6, h - 6, rx=14).el(
        fill="none", stroke="#fff", stroke_width=4)]
    s.append(art)
    s.append(text(title, 360, 58, 40, "#fff", max_w=400))
    s.append(text(sub, 360, 86, 20, "#fff", outline=darken(col, 0.6), max_w=400))
    return svg_doc(w, h, s)


def store_card(title, sub, col, art):
    w, h = 600, 220
    s = [R(6, 6, w - 12, h - 12, rx=30).el(fill=col, stroke=OUT, stroke_width=6)]
    s.append(R(20, 20, 200, 180, rx=22).el(fill="#fff", stroke=OUT, stroke_width=4))
    s.append(art)
    s.append(text(title, 410, 110, 52, "#fff", max_w=330))
    s.append(text(sub, 410, 160, 24, "#fff", outline=darken(col, 0.6), max_w=330))
    return svg_doc(w, h, s)
