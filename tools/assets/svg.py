"""Small SVG building blocks shared by every drawing: shaded shapes, eyes, captions, tiling.

Drawings are plain SVG strings. Coordinates are SVG ones (origin top-left, y down). Every picture is
built from these helpers so that the whole set shares one outline colour, one shading rule (a single
darker tone on the side away from the top-left light) and one caption style.
"""
import math
import re

OUT = "#2d1b14"          # the one outline colour
OUT_W = 6                # outline width at the 370x320 character scale
FONT = "'M PLUS 1'"       # quoted: an unquoted name ending in a digit is not a valid CSS family


PAL = {
    "cream": "#fff6e0", "paper": "#fffdf7", "orange": "#ff9a3c", "red": "#e8483b", "pink": "#ff8fb1",
    "blue": "#3b8fe8", "sky": "#8fd3ff", "green": "#5cc46a", "leaf": "#3f9f4f", "yellow": "#ffd23f",
    "gold": "#ffc531", "navy": "#1b406c", "brown": "#6b3f22", "grey": "#9aa0a8", "white": "#ffffff",
    "purple": "#8a5cd6", "teal": "#2bb5a6",
}

_ids = [0]


def reset_ids():
    _ids[0] = 0


def uid(prefix="c"):
    _ids[0] += 1
    return f"{prefix}{_ids[0]}"


def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def darken(c, k=0.78):
    r, g, b = hexrgb(c)
    return rgbhex(r * k, g * k, b * k * 0.95 + 4)


def lighten(c, k=0.35):
    r, g, b = hexrgb(c)
    return rgbhex(r + (255 - r) * k, g + (255 - g) * k, b + (255 - b) * k)


def mix(a, b, t):
    ra, ga, ba = hexrgb(a)
    rb, gb, bb = hexrgb(b)
    return rgbhex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def f(v):
    """Compact number formatting for SVG attributes."""
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


class Geom:
    """A shape without paint: tag plus geometry attributes."""

    def __init__(self, tag, **attrs):
        self.tag = tag
        self.attrs = attrs

    def el(self, **paint):
        a = dict(self.attrs)
        a.update(paint)
        parts = []
        for k, v in a.items():
            if v is None:
                continue
            parts.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), f(v)))
        return "<%s %s/>" % (self.tag, " ".join(parts))


def E(cx, cy, rx, ry=None, rot=0):
    g = Geom("ellipse", cx=cx, cy=cy, rx=rx, ry=ry if ry is not None else rx)
    if rot:
        g.attrs["transform"] = "rotate(%s %s %s)" % (f(rot), f(cx), f(cy))
    return g


def C(cx, cy, r):
    return Geom("circle", cx=cx, cy=cy, r=r)


def R(x, y, w, h, rx=0, rot=0, about=None):
    g = Geom("rect", x=x, y=y, width=w, height=h, rx=rx)
    if rot:
        ax, ay = about if about else (x + w / 2, y + h / 2)
        g.attrs["transform"] = "rotate(%s %s %s)" % (f(rot), f(ax), f(ay))
    return g


def P(d, transform=None):
    g = Geom("path", d=d)
    if transform:
        g.attrs["transform"] = transform
    return g


def shaded(geom, fill, shade=None, dx=12, dy=10, sw=OUT_W, out=OUT, light=None):
    """Flat fill with one shade tone on the lower right and a dark outline."""
    shade = shade or darken(fill)
    cid = uid()
    s = ['<clipPath id="%s">%s</clipPath>' % (cid, geom.el())]
    s.append(geom.el(fill=shade))
    s.append('<g clip-path="url(#%s)"><g transform="translate(%s %s)">%s</g></g>'
             % (cid, f(-dx), f(-dy), geom.el(fill=fill)))
    if light:
        s.append(light)
    if sw:
        s.append(geom.el(fill="none", stroke=out, stroke_width=sw, stroke_linejoin="round"))
    return "".join(s)


def flat(geom, fill, sw=OUT_W, out=OUT, **extra):
    return geom.el(fill=fill, stroke=out if sw else None, stroke_width=sw if sw else None,
                   stroke_linejoin="round", **extra)


def line(points, sw=OUT_W, col=OUT, cap="round", fill="none", **extra):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return P(d).el(fill=fill, stroke=col, stroke_width=sw, stroke_linecap=cap, stroke_linejoin="round",
                   **extra)


def path(d, fill="none", sw=OUT_W, col=OUT, **extra):
    return P(d).el(fill=fill, stroke=col if sw else None, stroke_width=sw if sw else None,
                   stroke_linecap="round", stroke_linejoin="round", **extra)


def g(content, transform=None, opacity=None, **extra):
    attrs = ""
    if transform:
        attrs += ' transform="%s"' % transform
    if opacity is not None:
        attrs += ' opacity="%s"' % f(opacity)
    for k, v in extra.items():
        attrs += ' %s="%s"' % (k.replace("_", "-"), v)
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    return "<g%s>%s</g>" % (attrs, content)


def place(content, x=0, y=0, s=1.0, rot=0, flip=False, sy=None, opacity=None, cx=185, cy=160):
    """Put a drawing made in its own frame at (x, y): the frame point (cx, cy) lands on (x, y)."""
    sx = -s if flip else s
    sy = s if sy is None else sy
    t = "translate(%s %s)" % (f(x), f(y))
    if rot:
        t += " rotate(%s)" % f(rot)
    t += " scale(%s %s) translate(%s %s)" % (f(sx), f(sy), f(-cx), f(-cy))
    return g(content, t, opacity)


# ---------------------------------------------------------------------------------------------- faces
def eye(x, y, r, look=(0.25, 0.1), kind="normal", iris=OUT, sw=None):
    """One big cartoon eye. kind: normal, happy, closed, angry, shock, sad, dizzy, star, glow, wink."""
    sw = sw if sw is not None else max(2.5, r * 0.22)
    if kind in ("happy", "wink"):
        return path("M%s %s Q%s %s %s %s" % (f(x - r * 0.8), f(y + r * 0.25), f(x), f(y - r * 0.9),
                                             f(x + r * 0.8), f(y + r * 0.25)), sw=sw * 1.3)
    if kind == "closed":
        return path("M%s %s Q%s %s %s %s" % (f(x - r * 0.8), f(y - r * 0.1), f(x), f(y + r * 0.6),
                                             f(x + r * 0.8), f(y - r * 0.1)), sw=sw * 1.3)
    if kind == "tight":
        return path("M%s %s L%s %s L%s %s" % (f(x - r * 0.8), f(y - r * 0.6), f(x + r * 0.6), f(y),
                                              f(x - r * 0.8), f(y + r * 0.6)), sw=sw * 1.3)
    if kind == "dizzy":
        d = "M%s %s" % (f(x), f(y))
        for i in range(1, 22):
            a = i * 0.55
            rr = r * 0.85 * i / 21
            d += " L%s %s" % (f(x + math.cos(a) * rr), f(y + math.sin(a) * rr))
        return E(x, y, r * 0.85, r).el(fill="#fff", stroke=OUT, stroke_width=sw) + \
            path(d, sw=sw * 0.7)
    if kind == "star":
        return star(x, y, r * 0.95, r * 0.42, 5, "#ffd23f", sw=sw * 0.8)
    if kind == "x":
        return line([(x - r * 0.6, y - r * 0.6), (x + r * 0.6, y + r * 0.6)], sw=sw * 1.2) + \
            line([(x + r * 0.6, y - r * 0.6), (x - r * 0.6, y + r * 0.6)], sw=sw * 1.2)
    s = [E(x, y, r * 0.82, r).el(fill="#fff", stroke=OUT, stroke_width=sw)]
    px, py = x + look[0] * r * 0.5, y + look[1] * r * 0.5
    pr = r * 0.6
    if kind == "shock":
        pr = r * 0.28
    if kind == "glow":
        s = [E(x, y, r * 0.82, r).el(fill="#ffe45c", stroke=OUT, stroke_width=sw)]
        s.append(C(px, py, r * 0.3).el(fill="#e8183b"))
        return "".join(s)
    s.append(C(px, py, pr).el(fill=iris))
    if iris != OUT:
        s.append(C(px, py, pr * 0.5).el(fill=OUT))
    s.append(C(px - pr * 0.35, py - pr * 0.4, pr * 0.36).el(fill="#fff"))
    s.append(C(px + pr * 0.35, py + pr * 0.35, pr * 0.15).el(fill="#fff"))
    if kind == "angry":
        s.append(line([(x - r * 0.95, y - r * 1.2), (x + r * 0.8, y - r * 0.6)], sw=sw * 1.5))
    if kind == "sad":
        s.append(line([(x - r * 0.9, y - r * 0.75), (x + r * 0.7, y - r * 1.2)], sw=sw * 1.2))
    return "".join(s)


def blush(x, y, r, col="#ff8fa3", op=0.7):
    return E(x, y, r, r * 0.6).el(fill=col, opacity=op)


def mouth(x, y, w, kind="smile", sw=4.5, inner="#c8323c"):
    """Mouth shapes: smile, grin, open, o, frown, shout, flat, wavy, cat, tongue, teeth."""
    h = w * 0.5
    if kind == "smile":
        return path("M%s %s Q%s %s %s %s" % (f(x - w / 2), f(y), f(x), f(y + h), f(x + w / 2), f(y)), sw=sw)
    if kind == "frown":
        return path("M%s %s Q%s %s %s %s" % (f(x - w / 2), f(y + h * 0.5), f(x), f(y - h * 0.4),
                                             f(x + w / 2), f(y + h * 0.5)), sw=sw)
    if kind == "flat":
        return line([(x - w / 2, y), (x + w / 2, y)], sw=sw)
    if kind == "wavy":
        return path("M%s %s q%s %s %s 0 t%s 0 t%s 0" % (f(x - w / 2), f(y), f(w / 6), f(-h * 0.5), f(w / 3),
                                                       f(w / 3), f(w / 3)), sw=sw)
    if kind == "cat":
        return path("M%s %s q%s %s %s 0 q%s %s %s 0" % (f(x - w / 2), f(y), f(w / 4), f(h * 0.7), f(w / 2),
                                                       f(w / 4), f(h * 0.7), f(w / 2)), sw=sw)
    if kind == "o":
        return E(x, y + h * 0.3, w * 0.28, h * 0.42).el(fill=inner, stroke=OUT, stroke_width=sw)
    if kind in ("open", "grin", "shout", "tongue", "teeth"):
        depth = {"open": h * 1.1, "grin": h * 0.9, "shout": h * 1.7, "tongue": h * 1.2, "teeth": h}[kind]
        d = "M%s %s Q%s %s %s %s Z" % (f(x - w / 2), f(y), f(x), f(y + depth * 1.6), f(x + w / 2), f(y))
        s = [P(d).el(fill=inner, stroke=OUT, stroke_width=sw, stroke_linejoin="round")]
        cid = uid()
        s.append('<clipPath id="%s">%s</clipPath>' % (cid, P(d).el()))
        if kind in ("open", "shout", "tongue"):
            s.append('<g clip-path="url(#%s)">%s</g>' % (cid, E(x, y + depth * 0.95, w * 0.3, depth * 0.45)
                                                         .el(fill="#ff7b8a")))
        if kind in ("grin", "teeth"):
            s.append('<g clip-path="url(#%s)">%s</g>' % (cid, R(x - w / 2, y - 2, w, depth * 0.35).el(fill="#fff")))
        s.append(P(d).el(fill="none", stroke=OUT, stroke_width=sw, stroke_linejoin="round"))
        return "".join(s)
    return ""


def star(cx, cy, ro, ri, n=5, fill="#ffd23f", sw=OUT_W, rot=-90, out=OUT):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    return P(d).el(fill=fill, stroke=out if sw else None, stroke_width=sw if sw else None,
                   stroke_linejoin="round")


def heart(cx, cy, s, fill="#ff5a7a", sw=OUT_W):
    d = ("M{0} {1} C{2} {3} {4} {5} {0} {6} C{7} {5} {8} {3} {0} {1} Z").format(
        f(cx), f(cy - s * 0.35), f(cx - s * 0.1), f(cy - s * 0.95), f(cx - s * 1.05), f(cy - s * 0.45),
        f(cy + s * 0.75), f(cx + s * 1.05), f(cx + s * 0.1))
    return shaded(P(d), fill, dx=s * 0.12, dy=s * 0.1, sw=sw)


def sparkle(cx, cy, r, col="#fff", sw=0, op=1.0):
    d = "M{0} {1} Q{0} {2} {3} {2} Q{0} {2} {0} {4} Q{0} {2} {5} {2} Q{0} {2} {0} {1} Z".format(
        f(cx), f(cy - r), f(cy), f(cx + r), f(cy + r), f(cx - r))
    return P(d).el(fill=col, stroke=OUT if sw else None, stroke_width=sw if sw else None, opacity=op)


def speed_lines(x0, y0, x1, y1, n=5, spread=60, col=OUT, sw=4, op=0.55):
    s = []
    for i in range(n):
        o = (i - (n - 1) / 2) * spread / max(1, n - 1)
        s.append(line([(x0, y0 + o), (x1, y1 + o)], sw=sw, col=col, opacity=op))
    return "".join(s)


def burst(cx, cy, ro, ri, n=14, fill="#fff36b", sw=OUT_W, rot=0):
    return star(cx, cy, ro, ri, n, fill, sw, rot)


# ------------------------------------------------------------------------------------------- captions
# Pictures are drawn in Japanese. A language variant maps every caption with Japanese in it through
# WORDS (words_en.WORDS for English); CAPTIONS collects the captions drawn, so the build can tell
# which pictures have words at all.
JAPANESE = re.compile("[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")
WORDS = None
CAPTIONS = []


def caption_in_language(s):
    CAPTIONS.append(s)
    if WORDS is None or not JAPANESE.search(s):
        return s
    if s not in WORDS:
        raise SystemExit("no translation for the caption %r (tools/assets/words_en.py)" % s)
    return WORDS[s]


def text_width(s, size):
    w = 0.0
    for ch in s:
        o = ord(ch)
        if o < 128:
            w += 0.58 if ch not in " ." else 0.3
        elif 0xFF61 <= o <= 0xFF9F:
            w += 0.55
        else:
            w += 1.0
    return w * size


def fit_size(s, size, max_w):
    w = text_width(s, size)
    return size if w <= max_w else size * max_w / w


def text(s, x, y, size, fill="#fff", weight=900, anchor="middle", outline=OUT, ow=None, halo=None,
         hw=None, family=FONT, max_w=None, rot=0, spacing=None, op=None):
    """Bold caption: fill over a dark outline, optionally over a white halo (chat-sticker style)."""
    s = caption_in_language(s)
    if max_w:
        size = fit_size(s, size, max_w)
    esc = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    ow = ow if ow is not None else max(3, size * 0.16)
    hw = hw if hw is not None else ow + max(6, size * 0.22)
    base = 'x="%s" y="%s" font-family="%s" font-weight="%d" font-size="%s" text-anchor="%s"' % (
        f(x), f(y), family, weight, f(size), anchor)
    if spacing is not None:
        base += ' letter-spacing="%s"' % f(spacing)
    out = []
    if halo:
        out.append('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>'
                   % (base, halo, halo, f(hw * 2), esc))
    if outline:
        out.append('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>'
                   % (base, outline, outline, f(ow * 2), esc))
    out.append('<text %s fill="%s">%s</text>' % (base, fill, esc))
    t = None
    if rot:
        t = "rotate(%s %s %s)" % (f(rot), f(x), f(y))
    return g(out, t, op)


def lines_text(lines, x, y, size, lh=1.25, **kw):
    return "".join(text(s, x, y + i * size * lh, size, **kw) for i, s in enumerate(lines))


# --------------------------------------------------------------------------------------------- tiling
def wrap_x(content_fn, x, width):
    """Draw content at x and at x +/- width so a horizontally tiled picture has no seam."""
    return "".join(content_fn(x + k * width) for k in (-1, 0, 1))


def svg_doc(w, h, body, bg=None):
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h)
    pre = '<rect width="%d" height="%d" fill="%s"/>' % (w, h, bg) if bg else ""
    if isinstance(body, (list, tuple)):
        body = "".join(body)
    return head + pre + body + "</svg>"


def lin_grad(stops, x1=0, y1=0, x2=0, y2=1):
    gid = uid("lg")
    st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "") for o, c, a in
        [(s[0], s[1], s[2] if len(s) > 2 else None) for s in stops])
    d = '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (
        gid, f(x1), f(y1), f(x2), f(y2), st)
    return gid, d


def rad_grad(stops, cx=0.5, cy=0.5, r=0.5):
    gid = uid("rg")
    st = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "") for o, c, a in
        [(s[0], s[1], s[2] if len(s) > 2 else None) for s in stops])
    d = '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (gid, f(cx), f(cy), f(r), st)
    return gid, d


class Rand:
    """Tiny deterministic generator (so pictures never depend on Python's random module state)."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        x = self.s
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.s = x & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uni(self, a, b):
        return a + (b - a) * self.next()

    def pick(self, seq):
        return seq[int(self.next() * len(seq)) % len(seq)]


def seed_of(name):
    h = 2166136261
    for ch in name.encode():
        h = ((h ^ ch) * 16777619) & 0xFFFFFFFF
    return h
