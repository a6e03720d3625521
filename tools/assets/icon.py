"""The application icon for the desktop menu: ブルノ's head over a punching fist on a stamp-card badge.

Two drawings in one 256x256 frame: the full one for 48 px and up (and the scalable SVG), and a bolder
one for the small sizes, where the rays, blush and fist would only blur: head and badge alone, thicker
outlines, bigger eyes.
"""
import math

import svg
from svg import OUT, C, P, R, shaded, lighten, path, svg_doc, f, g
import bear as B

APP_ID = "org.bearbrawl.BearBrawl"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SMALL = 32  # this size and below get the bold drawing
FRAME = 256
BADGE = "#ff9a3c"


def _badge(rays):
    """The stamp card the head sits on, slightly tilted like a stuck-on sticker."""
    card = R(18, 22, 220, 212, rx=46, rot=-6)
    s = [shaded(card, BADGE, dx=10, dy=9, sw=10 if not rays else 7)]
    if rays:
        light = lighten(BADGE, 0.45)
        cid = "iconcard"
        inner = []
        for k in range(16):
            a0, a1 = math.radians(k * 22.5), math.radians(k * 22.5 + 11)
            inner.append(P("M128 128 L%s %s L%s %s Z" % (f(128 + math.cos(a0) * 260), f(128 + math.sin(a0) * 260),
                                                         f(128 + math.cos(a1) * 260), f(128 + math.sin(a1) * 260)))
                         .el(fill=light, opacity=0.5))
        s.insert(1, '<clipPath id="%s">%s</clipPath><g clip-path="url(#%s)">%s</g>'
                 % (cid, R(22, 26, 212, 204, rx=42, rot=-6).el(), cid, "".join(inner)))
        s.append(card.el(fill="none", stroke=OUT, stroke_width=7, stroke_linejoin="round"))
    return "".join(s)


def _fist():
    """A front paw punching toward the viewer, bottom right of the face."""
    return (shaded(C(204, 198, 30), B.FUR, B.FUR_SH, dx=6, dy=5, sw=6) +
            path("M190 190 q7 9 14 0", sw=4) + path("M204 188 q7 9 14 0", sw=4))


def drawing(small):
    svg.reset_ids()  # the same text whatever was drawn before
    if small:
        # The face alone, made big: the muzzle and eyes carry the character at 16 px.
        face = B.head(128, 142, eyes="normal", mouth_kind="smile", look=(0.2, 0.1), blush_on=False, hr=84)
        face = g(face, "translate(128 142) scale(1.12) translate(-136 -150)")
        return svg_doc(FRAME, FRAME, [_badge(rays=False), face])
    face = B.head(120, 132, eyes="normal", mouth_kind="grin", look=(0.25, 0.05), brows="angry")
    face = g(face, "translate(118 128) scale(0.9) translate(-120 -124)")
    return svg_doc(FRAME, FRAME, [_badge(rays=True), face, _fist()])


def files():
    """(path under the icon theme root, svg text, pixel size or None for the SVG itself)."""
    out = []
    for size in SIZES:
        out.append(("hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID), drawing(size <= SMALL), size))
    out.append(("hicolor/scalable/apps/%s.svg" % APP_ID, drawing(False), None))
    return out
