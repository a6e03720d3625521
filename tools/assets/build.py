#!/usr/bin/python3
"""Rebuild every picture in assets/ from the sources in assets-src/ and tools/assets/.

    python3 tools/assets/build.py            # everything, plus docs/contact-sheet.png
    python3 tools/assets/build.py st_02_*    # only matching names (no contact sheet)
    python3 tools/assets/build.py --check    # rebuild into a temp dir and compare with assets/
    python3 tools/assets/build.py 'hicolor/*' # only the application icon (packaging/icons/)

The manifest (assets-src/manifest.tsv) lists every name with its size; each name has a recipe that
returns an SVG document, rendered with rsvg-convert and then written with Pillow: PNGs palette-reduced
where that keeps them clean, .jpg names as JPEG. The application icon (tools/assets/icon.py) goes to
packaging/icons/ in the icon theme's sizes, full colour, with its SVG. Output is byte-for-byte repeatable (fixed seeds, no
time stamps or text chunks in the files).
"""
import concurrent.futures
import fnmatch
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MANIFEST = os.path.join(ROOT, "assets-src", "manifest.tsv")
OUT_DIR = os.path.join(ROOT, "assets")
SVG_DIR = os.path.join(ROOT, "build", "asset-svg")
SHEET = os.path.join(ROOT, "docs", "contact-sheet.png")
ICON_DIR = os.path.join(ROOT, "packaging", "icons")

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # a Python without Pillow (e.g. a pyenv shim): hand over to Debian's
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

sys.path.insert(0, HERE)
import svg  # noqa: E402
import words_en  # noqa: E402
import icon  # noqa: E402
import pictures  # noqa: E402
import scenery  # noqa: E402
import stamps  # noqa: E402
import stories  # noqa: E402

# Pictures whose smooth gradients would band when reduced to 256 colours stay full colour.
FULL_COLOUR = {"title_bg.png", "bg_marc.png", "bg_akanko_base.png", "bg_higanbana_sky.png", "bg_mizu_sky.png",
               "bg_highway_sky.png", "bg_mada_sky.png", "bg_gyoen.png"}
JPEG_QUALITY = 88


def read_manifest(path=MANIFEST):
    rows = []
    for ln, raw in enumerate(open(path, encoding="utf-8"), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        cols = raw.rstrip("\n").split("\t")
        if len(cols) != 4:
            raise SystemExit("%s:%d: expected 4 tab-separated columns" % (path, ln))
        name, size, kind, desc = cols
        w, h = (int(v) for v in size.split("x"))
        rows.append((name, w, h, kind, desc))
    by_name = {r[0]: r for r in rows}
    for name in worded_names(base_recipes()):
        if name in by_name:
            _, w, h, kind, desc = by_name[name]
            rows += [(variant_name(name, sfx), w, h, kind, "%s; words in %s" % (desc, sfx[1:]))
                     for sfx, _ in VARIANTS]
    return rows


def base_recipes():
    r = {}
    for mod in (pictures, stamps, scenery, stories):
        part = mod.recipes()
        dup = set(part) & set(r)
        if dup:
            raise SystemExit("recipe defined twice: %s" % ", ".join(sorted(dup)))
        r.update(part)
    return r


# Every picture that draws Japanese words gets an English variant, <name>_en.<ext>, drawn by the same
# recipe with the captions of words_en.py; the game finds it under the plain name when it speaks English.
VARIANTS = (("_en", words_en.WORDS),)
_worded = []


def variant_name(name, suffix):
    stem, ext = os.path.splitext(name)
    return stem + suffix + ext


def worded_names(recipes):
    """The pictures whose drawing has a Japanese caption, in name order (worked out once)."""
    if not _worded:
        for name in sorted(recipes):
            svg.reset_ids()
            del svg.CAPTIONS[:]
            recipes[name]()
            if any(svg.JAPANESE.search(c) for c in svg.CAPTIONS):
                _worded.append(name)
    return list(_worded)


def drawn_with(words, recipe):
    saved, svg.WORDS = svg.WORDS, words
    try:
        return recipe()
    finally:
        svg.WORDS = saved


def all_recipes():
    r = base_recipes()
    for name in worded_names(r):
        for suffix, words in VARIANTS:
            r[variant_name(name, suffix)] = (lambda rec=r[name], w=words: drawn_with(w, rec))
    return r


def render_svg(svg_text, w, h):
    p = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png"], input=svg_text.encode(),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if p.returncode != 0:
        raise RuntimeError(p.stderr.decode(errors="replace"))
    return Image.open(io.BytesIO(p.stdout)).convert("RGBA")


def encode(name, img):
    buf = io.BytesIO()
    if name.endswith(".jpg"):
        bg = Image.new("RGB", img.size, (0, 0, 0))
        bg.paste(img, mask=img.split()[3])
        bg.save(buf, "JPEG", quality=JPEG_QUALITY, optimize=True, progressive=False)
    elif name in FULL_COLOUR or any(variant_name(n, sfx) == name for n in FULL_COLOUR for sfx, _ in VARIANTS):
        img.save(buf, "PNG", optimize=True)
    else:
        q = img.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        q.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def build_one(name, w, h, svg_text, out_dir, keep_svg):
    if keep_svg:
        os.makedirs(SVG_DIR, exist_ok=True)
        with open(os.path.join(SVG_DIR, name + ".svg"), "w", encoding="utf-8") as fp:
            fp.write(svg_text)
    img = render_svg(svg_text, w, h)
    data = encode(name, img)
    with open(os.path.join(out_dir, name), "wb") as fp:
        fp.write(data)
    return name, len(data)


def build_icons(out_dir, pats):
    """The icon files matching pats (all without), written under out_dir; their relative paths."""
    done = []
    for rel, svg_text, size in icon.files():
        if pats and not any(fnmatch.fnmatch(rel, p) for p in pats):
            continue
        path = os.path.join(out_dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if size is None:
            data = svg_text.encode()
        else:
            buf = io.BytesIO()
            render_svg(svg_text, size, size).save(buf, "PNG", optimize=True)
            data = buf.getvalue()
        with open(path, "wb") as fp:
            fp.write(data)
        done.append(rel)
    return done


def same_files(names, built_dir, committed_dir):
    """The names whose bytes differ between the two directories (or are missing from the second)."""
    bad = []
    for name in names:
        a = open(os.path.join(built_dir, name), "rb").read()
        try:
            b = open(os.path.join(committed_dir, name), "rb").read()
        except FileNotFoundError:
            b = b""
        if hashlib.sha256(a).digest() != hashlib.sha256(b).digest():
            bad.append(name)
    return bad


def contact_sheet(rows, src_dir, path=SHEET, cell=170, thumb=150, cols=12):
    font = ImageFont.truetype("/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf", 11)
    n = len(rows)
    rows_n = (n + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell, rows_n * (cell + 16)), (250, 246, 236))
    d = ImageDraw.Draw(sheet)
    checker = Image.new("RGB", (thumb, thumb), (255, 255, 255))
    cd = ImageDraw.Draw(checker)
    for y in range(0, thumb, 10):
        for x in range(0, thumb, 10):
            if (x // 10 + y // 10) % 2:
                cd.rectangle([x, y, x + 9, y + 9], fill=(222, 222, 230))
    for i, (name, w, h, kind, desc) in enumerate(rows):
        cx, cy = (i % cols) * cell, (i // cols) * (cell + 16)
        img = Image.open(os.path.join(src_dir, name)).convert("RGBA")
        img.thumbnail((thumb, thumb), Image.LANCZOS)
        sheet.paste(checker, (cx + 10, cy + 6))
        ox, oy = cx + 10 + (thumb - img.width) // 2, cy + 6 + (thumb - img.height) // 2
        sheet.paste(img, (ox, oy), img)
        label = name if len(name) <= 26 else name[:25] + "…"
        d.text((cx + 8, cy + thumb + 10), label, fill=(45, 27, 20), font=font)
        d.text((cx + 8, cy + thumb + 23), "%dx%d %s" % (w, h, kind), fill=(120, 110, 100), font=font)
    sheet = sheet.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path, "PNG", optimize=True)


def main(argv):
    check = "--check" in argv
    pats = [a for a in argv if not a.startswith("--")]
    rows = read_manifest()
    recipes = all_recipes()
    names = [r[0] for r in rows]
    missing = [n for n in names if n not in recipes]
    extra = sorted(set(recipes) - set(names))
    if missing or extra:
        raise SystemExit("manifest and recipes differ; no recipe: %s; not in manifest: %s" % (missing, extra))
    todo = [r for r in rows if not pats or any(fnmatch.fnmatch(r[0], p) for p in pats)]
    out_dir = tempfile.mkdtemp(prefix="bb-assets-") if check else OUT_DIR
    os.makedirs(out_dir, exist_ok=True)
    jobs = []
    for (name, w, h, kind, desc) in todo:
        svg.reset_ids()
        jobs.append((name, w, h, recipes[name]()))
    total = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        futs = [pool.submit(build_one, n, w, h, s, out_dir, not check) for (n, w, h, s) in jobs]
        for fu in futs:
            total += fu.result()[1]
    print("built %d pictures, %.1f MB" % (len(jobs), total / 1e6))
    icon_dir = os.path.join(out_dir, "icons") if check else ICON_DIR
    icons = build_icons(icon_dir, pats)
    print("built %d icon files" % len(icons))
    if check:
        bad = same_files([r[0] for r in todo], out_dir, OUT_DIR)
        bad += ["packaging/icons/" + n for n in same_files(icons, icon_dir, ICON_DIR)]
        shutil.rmtree(out_dir, ignore_errors=True)
        if bad:
            print("differs from assets/ (rebuild with tools/assets/build.py): %s" % ", ".join(bad))
            return 1
        print("assets/ and packaging/icons/ are up to date")
        return 0
    if not pats:
        contact_sheet(rows, OUT_DIR)
        print("contact sheet: %s" % os.path.relpath(SHEET, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
