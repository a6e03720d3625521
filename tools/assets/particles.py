#!/usr/bin/python3
"""Build the game's particle effects: assets/particle_*.plist from assets-src/particles/*.txt.

    python3 tools/assets/particles.py                 # write every effect into assets/
    python3 tools/assets/particles.py --check         # rebuild in memory and compare with assets/
    python3 tools/assets/particles.py --sheet [BUILD] # render each effect with the engine into
                                                      #   docs/particles-sheet.png (BUILD: build/debug)

Each definition file holds the description keys of one effect (the plist keys particle editors use) and
names the picture its particles are drawn with. The pictures are drawn here, small and white so that the
particle colours tint them, and embedded in the plist (gzip + Base64 in textureImageData), so an effect is
one file. Output is byte-for-byte repeatable.
"""
import base64
import gzip
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import numpy as np
    from PIL import Image, ImageDraw, ImageFilter, ImageFont
except ImportError:  # a Python without Pillow (e.g. a pyenv shim): hand over to Debian's
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SRC_DIR = os.path.join(ROOT, "assets-src", "particles")
OUT_DIR = os.path.join(ROOT, "assets")
SHEET = os.path.join(ROOT, "docs", "particles-sheet.png")
FONT = "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf"
LABEL_FONT = "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf"

# --- pictures ------------------------------------------------------------------------------------------
# Drawn at 4x and reduced, on a grid where (0, 0) is the centre and the edges are at +-1 (y up).

SIZE = 64
SUPER = 4


def grid(n=SIZE * SUPER):
    c = (np.arange(n) + 0.5) / n * 2 - 1
    x, y = np.meshgrid(c, -c)
    return x, y


def smooth(edge0, edge1, v):
    t = np.clip((v - edge0) / (edge1 - edge0), 0, 1)
    return t * t * (3 - 2 * t)


def to_image(alpha, shade=None):
    """RGBA picture from an alpha field (and an optional grey shade field), reduced from the 4x grid."""
    alpha = np.clip(alpha, 0, 1)
    shade = np.ones_like(alpha) if shade is None else np.clip(shade, 0, 1)
    rgba = np.stack([shade, shade, shade, alpha], axis=2)
    img = Image.fromarray((rgba * 255 + 0.5).astype(np.uint8), "RGBA")
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def value_noise(seed, cells, n=SIZE * SUPER):
    """Smooth noise in 0..1 from a seeded lattice (bicubic upscaling of random cells)."""
    rng = np.random.RandomState(seed)
    lattice = Image.fromarray((rng.rand(cells, cells) * 255).astype(np.uint8), "L")
    return np.asarray(lattice.resize((n, n), Image.BICUBIC), dtype=np.float32) / 255


def flame():
    """A tongue of fire pointing up: round at the bottom, drawn out to a flickering tip."""
    x, y = grid()
    yy = (y + 1) / 2                                  # 0 at the bottom, 1 at the top
    half = 0.68 * np.sqrt(np.clip(1 - yy, 0, 1)) * np.clip(yy * 2.6, 0, 1) ** 0.5
    bend = 0.08 * np.sin(yy * 7.0)
    inside = half - np.abs(x - bend)
    alpha = smooth(-0.04, 0.18, inside) * smooth(0.0, 0.12, yy)
    core = smooth(0.05, 0.45, inside) * (1 - yy)
    return to_image(alpha, 0.75 + 0.25 * core)


def three_tongues():
    """Three flames rising from one root, the middle one tallest, streaked like brush strokes."""
    x, y = grid()
    streak = 0.9 + 0.1 * np.sin(x * 22 + np.sin(y * 5) * 2)
    alpha = np.zeros_like(x)
    for cx, height, lean in ((-0.36, 0.6, -0.2), (0.0, 0.95, 0.04), (0.36, 0.7, 0.22)):
        yy = (y + 0.95) / (1.9 * height)
        half = 0.34 * np.sqrt(np.clip(1 - yy, 0, 1)) * np.clip(yy * 2.5, 0, 1) ** 0.5
        inside = half - np.abs(x - cx * np.clip(yy * 1.6, 0, 1) - lean * yy)
        alpha = np.maximum(alpha, smooth(-0.03, 0.12, inside) * smooth(1.0, 0.9, yy))
    return to_image(alpha * streak * smooth(-1.0, -0.6, y))


def cross_sparkle():
    """A healing cross with a soft halo."""
    x, y = grid()
    bar = lambda a, b: smooth(0.16, 0.1, np.abs(a)) * smooth(0.85, 0.6, np.abs(b))
    cross = np.maximum(bar(x, y), bar(y, x))
    halo = 0.45 * np.exp(-(x * x + y * y) / 0.18)
    return to_image(np.maximum(cross, halo))


def bubble():
    """A bubble: a thin rim, a faint fill and a highlight at the upper left."""
    x, y = grid()
    r = np.hypot(x, y)
    rim = np.exp(-((r - 0.78) / 0.09) ** 2)
    fill = 0.22 * smooth(0.86, 0.8, r)
    spot = np.exp(-(((x + 0.32) / 0.16) ** 2 + ((y - 0.34) / 0.11) ** 2))
    alpha = np.maximum(np.maximum(rim, fill), spot) * smooth(0.98, 0.9, r)
    shade = 0.8 + 0.2 * spot
    return to_image(alpha, shade)


def letter(ch, outline):
    """A bold letter, white with a dark outline, so it reads on light and dark scenery."""
    n = SIZE * SUPER
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(FONT, int(n * 0.86))
    stroke = int(n * 0.07)
    box = d.textbbox((0, 0), ch, font=font, stroke_width=stroke)
    at = ((n - (box[2] - box[0])) / 2 - box[0], (n - (box[3] - box[1])) / 2 - box[1])
    d.text(at, ch, font=font, fill=(255, 255, 255, 255), stroke_width=stroke, stroke_fill=outline)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def glint():
    """A glint: four long rays, four short ones between them and a bright centre."""
    x, y = grid()
    r = np.hypot(x, y) + 1e-6
    a = np.arctan2(y, x)
    long_rays = np.abs(np.cos(2 * a)) ** 60 * smooth(1.0, 0.1, r)
    short_rays = np.abs(np.sin(2 * a)) ** 60 * smooth(0.55, 0.05, r)
    centre = np.exp(-(r / 0.16) ** 2)
    return to_image(np.maximum(np.maximum(long_rays, 0.8 * short_rays), centre))


def crescent():
    """A crescent moon with a faint glow round it."""
    x, y = grid()
    outer = smooth(0.72, 0.66, np.hypot(x, y))
    bite = smooth(0.6, 0.66, np.hypot(x - 0.3, y - 0.18))
    moon = outer * bite
    glow = 0.35 * np.exp(-(x * x + y * y) / 0.35) * (1 - moon)
    return to_image(np.maximum(moon, glow), 0.85 + 0.15 * moon)


def star(points, inner, soft):
    """A star with rounded-off tips, and a glow."""
    x, y = grid()
    r = np.hypot(x, y)
    a = np.arctan2(x, y)                              # 0 points up
    k = (np.cos(points * a) + 1) / 2                  # 1 at the tips
    edge = inner + (0.8 - inner) * k ** 1.5
    body = smooth(edge + soft, edge - soft, r)
    glow = 0.3 * np.exp(-(r / 0.45) ** 2)
    return to_image(np.maximum(body, glow))


def twinkle():
    """A four-pointed twinkle with concave sides and a glow."""
    x, y = grid()
    body = smooth(1.0, 0.8, (np.abs(x) ** (2 / 3) + np.abs(y) ** (2 / 3)) / 0.9 ** (2 / 3))
    glow = 0.35 * np.exp(-(x * x + y * y) / 0.12)
    return to_image(np.maximum(body, glow))


def ember():
    """A glowing ember: a hot core inside a soft falloff."""
    x, y = grid()
    r2 = x * x + y * y
    alpha = np.maximum(np.exp(-r2 / 0.12), 0.5 * np.clip(1 - r2, 0, 1) ** 2)
    shade = 0.7 + 0.3 * np.exp(-r2 / 0.05)
    return to_image(alpha, shade)


def puff(seed=3):
    """A fuzzy ball of moss: a lumpy edge, lighter at the upper left."""
    x, y = grid()
    a = np.arctan2(y, x)
    lumps = 0.07 * np.sin(5 * a + 0.7) + 0.05 * np.sin(9 * a + 2.1) + 0.03 * np.sin(14 * a)
    fuzz = value_noise(seed, 24)
    r = np.hypot(x, y)
    alpha = smooth(0.8 + lumps, 0.62 + lumps, r + 0.08 * fuzz)
    shade = 0.72 + 0.28 * np.clip(0.5 - 0.45 * x + 0.45 * y, 0, 1) + 0.1 * (fuzz - 0.5)
    return to_image(alpha, shade)


def smoke(seed=11):
    """A thin, ragged puff of smoke."""
    x, y = grid()
    r2 = x * x + y * y
    n = 0.6 * value_noise(seed, 6) + 0.4 * value_noise(seed + 1, 14)
    alpha = np.clip(1 - r2, 0, 1) ** 1.5 * smooth(0.25, 0.75, n) * 0.9
    return to_image(alpha, 0.85 + 0.15 * n)


def shard():
    """A crystal shard lying along x (the way it flies): a long rhombus with a lit and a shaded facet."""
    x, y = grid()
    d = np.abs(x) / 0.95 + np.abs(y) / 0.34
    alpha = smooth(1.0, 0.9, d)
    shade = np.where(y > 0, 1.0, 0.7) - 0.15 * (x < 0)
    glow = 0.25 * np.exp(-(x * x / 0.6 + y * y / 0.1))
    return to_image(np.maximum(alpha, glow), shade)


def petal():
    """A marigold petal: a rounded blade with a darker vein down the middle."""
    x, y = grid()
    yy = (y + 0.9) / 1.8
    half = 0.42 * np.sin(np.clip(yy, 0, 1) * math.pi) ** 0.6
    inside = half - np.abs(x)
    alpha = smooth(-0.02, 0.06, inside) * (yy >= 0) * (yy <= 1)
    notch = smooth(0.0, 0.1, np.abs(x) + np.clip(yy - 0.92, 0, 1) * 3 - 0.02)
    vein = 1 - 0.25 * np.exp(-(x / 0.05) ** 2)
    return to_image(alpha * np.where(yy > 0.9, notch, 1), vein * (0.85 + 0.15 * yy))


def anger_mark():
    """The popping-vein anger mark: four arcs bulging toward a gap in the middle, white with a dark rim."""
    n = SIZE * SUPER
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w, rim, radius = int(n * 0.08), int(n * 0.035), n * 0.24
    # Quarter of each corner circle that faces the middle (PIL angles run clockwise from 3 o'clock).
    corners = (((-1, -1), 0), ((1, -1), 90), ((1, 1), 180), ((-1, 1), 270))
    for colour, grow, width, spread in (((70, 12, 12, 255), rim, w + 2 * rim, 6), ((255, 255, 255, 255), 0, w, 0)):
        for (sx, sy), start in corners:
            cx, cy = n / 2 + sx * n * 0.31, n / 2 + sy * n * 0.31
            r = radius + grow
            d.arc([cx - r, cy - r, cx + r, cy + r], start - spread, start + 90 + spread, fill=colour, width=width)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def heart():
    x, y = grid()
    xx, yy = x * 1.25, y * 1.25 + 0.25
    f = (xx * xx + yy * yy - 1) ** 3 - xx * xx * yy ** 3
    body = smooth(0.02, -0.02, f)
    shade = 0.8 + 0.2 * np.exp(-(((x + 0.3) / 0.2) ** 2 + ((y - 0.25) / 0.15) ** 2))
    return to_image(body, shade)


def orb():
    """An energy ball: a bright core inside a wide soft halo."""
    x, y = grid()
    r = np.hypot(x, y)
    core = smooth(0.42, 0.3, r)
    halo = 0.55 * np.exp(-(r / 0.55) ** 2)
    return to_image(np.maximum(core, halo), 0.8 + 0.2 * core)


PICTURES = {
    "flame": flame,
    "three_tongues": three_tongues,
    "cross_sparkle": cross_sparkle,
    "bubble": bubble,
    "letter_z": lambda: letter("Z", (40, 50, 110, 255)),
    "glint": glint,
    "crescent": crescent,
    "star5": lambda: star(5, 0.32, 0.05),
    "twinkle": twinkle,
    "ember": ember,
    "puff": puff,
    "smoke": smoke,
    "shard": shard,
    "petal": petal,
    "anger_mark": anger_mark,
    "heart": heart,
    "orb": orb,
}

# --- definitions -----------------------------------------------------------------------------------

# Every key an effect file ends up with, in the order written, with its default.
DEFAULTS = [
    ("emitterType", 0), ("positionType", 0), ("maxParticles", 0), ("duration", -1),
    ("particleLifespan", 1), ("particleLifespanVariance", 0), ("angle", 90), ("angleVariance", 0),
    ("speed", 0), ("speedVariance", 0), ("gravityx", 0), ("gravityy", 0),
    ("radialAcceleration", 0), ("radialAccelVariance", 0), ("tangentialAcceleration", 0),
    ("tangentialAccelVariance", 0), ("sourcePositionx", 0), ("sourcePositiony", 0),
    ("sourcePositionVariancex", 0), ("sourcePositionVariancey", 0),
    ("startParticleSize", 32), ("startParticleSizeVariance", 0), ("finishParticleSize", -1),
    ("finishParticleSizeVariance", 0), ("rotationStart", 0), ("rotationStartVariance", 0), ("rotationEnd", 0),
    ("rotationEndVariance", 0), ("rotationIsDir", 0),
] + [(prefix + ch, default) for prefix, default in (("startColor", 1), ("startColorVariance", 0),
                                                    ("finishColor", 1), ("finishColorVariance", 0))
     for ch in ("Red", "Green", "Blue", "Alpha")] + [
    ("maxRadius", 0), ("maxRadiusVariance", 0), ("minRadius", 0), ("minRadiusVariance", 0),
    ("rotatePerSecond", 0), ("rotatePerSecondVariance", 0), ("blendFuncSource", 770),
    ("blendFuncDestination", 771),
]
INTEGER_KEYS = {"emitterType", "positionType", "maxParticles", "blendFuncSource", "blendFuncDestination"}

# Keys written with their spread on the same line: "speed 120 40" is speed 120, speedVariance 40.
SPREAD = {"particleLifespan": "particleLifespanVariance", "angle": "angleVariance", "speed": "speedVariance",
          "radialAcceleration": "radialAccelVariance", "tangentialAcceleration": "tangentialAccelVariance",
          "startParticleSize": "startParticleSizeVariance", "finishParticleSize": "finishParticleSizeVariance",
          "rotationStart": "rotationStartVariance", "rotationEnd": "rotationEndVariance",
          "maxRadius": "maxRadiusVariance", "minRadius": "minRadiusVariance",
          "rotatePerSecond": "rotatePerSecondVariance"}
PAIRS = {"gravity": ("gravityx", "gravityy"),
         "sourcePositionVariance": ("sourcePositionVariancex", "sourcePositionVariancey")}
COLOURS = ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
WORDS = {
    "emitter": ("emitterType", {"gravity": 0, "radius": 1}),
    "position": ("positionType", {"free": 0, "relative": 1, "grouped": 2}),
    "rotationIsDir": ("rotationIsDir", {"no": 0, "yes": 1}),
}
BLENDS = {"alpha": (770, 771), "additive": (770, 1), "premultiplied": (1, 771)}


def read_definition(path):
    """(picture name, {key: value}, sheet scale) from one definition file. Raises SystemExit naming the
    bad line."""
    keys, picture, sheet_scale = dict(DEFAULTS), None, 1.0
    for ln, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        word, args = line[0], line[1:]
        where = "%s:%d" % (os.path.relpath(path, ROOT), ln)
        try:
            if word == "picture":
                picture = args[0]
                if picture not in PICTURES:
                    raise SystemExit("%s: no picture named %s" % (where, picture))
            elif word == "sheetScale":  # the scale the game shows it at, for the contact sheet only
                sheet_scale = float(args[0])
            elif word == "blend":
                keys["blendFuncSource"], keys["blendFuncDestination"] = BLENDS[args[0]]
            elif word in WORDS:
                key, values = WORDS[word]
                keys[key] = values[args[0]]
            elif word in PAIRS:
                for key, v in zip(PAIRS[word], args, strict=True):
                    keys[key] = float(v)
            elif word in COLOURS:
                for ch, v in zip(("Red", "Green", "Blue", "Alpha"), args, strict=True):
                    keys[word + ch] = float(v)
            elif word in keys:
                if len(args) not in ((1, 2) if word in SPREAD else (1,)):
                    raise ValueError("wrong number of values")
                keys[word] = float(args[0])
                if len(args) == 2:
                    keys[SPREAD[word]] = float(args[1])
            else:
                raise SystemExit("%s: unknown key %s" % (where, word))
        except (ValueError, KeyError, IndexError) as e:
            raise SystemExit("%s: cannot read %r (%s)" % (where, raw.strip(), e))
    if picture is None:
        raise SystemExit("%s: names no picture" % os.path.relpath(path, ROOT))
    return picture, keys, sheet_scale


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def number(key, v):
    if key in INTEGER_KEYS:
        return "<integer>%d</integer>" % int(v)
    text = ("%.6f" % v).rstrip("0").rstrip(".")
    return "<real>%s</real>" % ("0" if text in ("", "-0") else text)


def plist_text(keys, picture_png):
    data = base64.b64encode(gzip.compress(picture_png, compresslevel=9, mtime=0)).decode("ascii")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for key, _default in DEFAULTS:
        lines += ["    <key>%s</key>" % key, "    " + number(key, keys[key])]
    lines += ["    <key>textureImageData</key>", "    <string>%s</string>" % data, "</dict>", "</plist>", ""]
    return "\n".join(lines)


def definitions():
    names = sorted(f[:-4] for f in os.listdir(SRC_DIR) if f.endswith(".txt"))
    return [(name, os.path.join(SRC_DIR, name + ".txt")) for name in names]


def build_all():
    """{file name: bytes} of every effect."""
    out = {}
    pictures = {}
    for name, path in definitions():
        picture, keys, _scale = read_definition(path)
        if picture not in pictures:
            pictures[picture] = png_bytes(PICTURES[picture]())
        out[name + ".plist"] = plist_text(keys, pictures[picture]).encode("utf-8")
    return out


# --- contact sheet ---------------------------------------------------------------------------------

def render_frames(build_dir, frames_dir):
    """Has the engine draw every effect (tests/engine/ParticleAssetTest.cpp) into frames_dir."""
    program = os.path.join(build_dir, "tests", "engine_tests")
    if not os.path.exists(program):
        raise SystemExit("%s not found: build the tests first (cmake --build --preset debug)" % program)
    with open(os.path.join(frames_dir, "scales.tsv"), "w") as fp:
        for name, path in definitions():
            fp.write("%s\t%g\n" % (name, read_definition(path)[2]))
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", BB_PARTICLE_FRAMES_DIR=frames_dir)
    subprocess.run([program, "--gtest_filter=BundledParticles.*"], env=env, check=True, stdout=subprocess.DEVNULL)


def frames_of(frames_dir, name):
    """[(scenery, seconds, path)] of one effect: the dark frames in time order, then the light ones."""
    out = []
    for f in os.listdir(frames_dir):
        if f.startswith(name + "-") and f.endswith(".png"):
            scenery, seconds = f[len(name) + 1:-4].split("-")
            out.append((scenery != "dark", float(seconds), scenery, os.path.join(frames_dir, f)))
    return [(scenery, seconds, path) for _light, seconds, scenery, path in sorted(out)]


def contact_sheet(frames_dir, names, path=SHEET, thumb=180, per_row=2, columns=4):
    font = ImageFont.truetype(LABEL_FONT, 15)
    small = ImageFont.truetype(LABEL_FONT, 11)
    block_w, row_h = columns * (thumb + 4) + 16, thumb + 40
    rows = (len(names) + per_row - 1) // per_row
    sheet = Image.new("RGB", (per_row * block_w, rows * row_h + 8), (250, 246, 236))
    d = ImageDraw.Draw(sheet)
    for i, name in enumerate(names):
        bx, by = (i % per_row) * block_w + 8, (i // per_row) * row_h + 6
        d.text((bx, by), name, fill=(45, 27, 20), font=font)
        for j, (scenery, seconds, frame) in enumerate(frames_of(frames_dir, name)[:columns]):
            x = bx + j * (thumb + 4)
            sheet.paste(Image.open(frame).convert("RGB").resize((thumb, thumb), Image.LANCZOS), (x, by + 22))
            d.text((x + 4, by + 24), "%g s" % seconds, fill=(235, 235, 235) if scenery == "dark" else (40, 40, 40),
                   font=small)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path, "PNG", optimize=True)


def main(argv):
    built = build_all()
    if "--check" in argv:
        stale = sorted(n for n, data in built.items()
                       if not os.path.exists(os.path.join(OUT_DIR, n))
                       or open(os.path.join(OUT_DIR, n), "rb").read() != data)
        stale += sorted(f for f in os.listdir(OUT_DIR)
                        if f.startswith("particle_") and f.endswith(".plist") and f not in built)
        if stale:
            print("differs from assets/ (rebuild with tools/assets/particles.py): %s" % ", ".join(stale))
            return 1
        print("%d particle effects up to date" % len(built))
        return 0
    for name, data in built.items():
        with open(os.path.join(OUT_DIR, name), "wb") as fp:
            fp.write(data)
    print("built %d particle effects, %.0f kB" % (len(built), sum(map(len, built.values())) / 1e3))
    if "--sheet" in argv:
        rest = [a for a in argv if not a.startswith("--")]
        build_dir = os.path.abspath(rest[0]) if rest else os.path.join(ROOT, "build", "debug")
        frames = tempfile.mkdtemp(prefix="bb-particles-")
        try:
            render_frames(build_dir, frames)
            contact_sheet(frames, [n[:-len(".plist")] for n in sorted(built)])
        finally:
            shutil.rmtree(frames, ignore_errors=True)
        print("contact sheet: %s" % os.path.relpath(SHEET, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
