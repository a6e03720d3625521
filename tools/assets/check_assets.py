#!/usr/bin/python3
"""Checks the committed pictures against assets-src/manifest.tsv.

Fails (exit 1, one line per fault) when a listed picture is missing, has another size or file format
than its name says, carries time stamps or text chunks (which would make rebuilds differ), or when the
drawing of a scrolling scenery layer would show a seam where two copies meet.
"""
import os
import struct
import sys

try:
    import numpy as np
    from PIL import Image
except ImportError:  # a Python without Pillow (e.g. a pyenv shim): hand over to Debian's
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import svg  # noqa: E402
from build import all_recipes, read_manifest, render_svg  # noqa: E402

PNG_SIG = b"\x89PNG\r\n\x1a\n"
VOLATILE_CHUNKS = {b"tIME", b"tEXt", b"iTXt", b"zTXt"}
# Scrolling layers must be periodic drawings: the view half a width further on (across the join of
# two copies) has to equal the picture rolled by half a width. Small differences are anti-aliasing.
MEAN_TOLERANCE = 0.5
PEAK_TOLERANCE = 40.0


def png_chunks(data):
    pos = len(PNG_SIG)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind
        pos += 12 + length


def premultiplied(img):
    a = np.asarray(img, dtype=np.float32)
    return np.concatenate([a[:, :, :3] * (a[:, :, 3:4] / 255.0), a[:, :, 3:4]], axis=2)


def seam_fault(svg_text, w, h, vertical):
    """None when the drawing tiles without a seam, else what is wrong."""
    head = 'viewBox="0 0 %d %d"' % (w, h)
    if head not in svg_text:
        return "drawing has no plain viewBox to shift"
    shift = 'viewBox="0 %d %d %d"' % (-(h // 2), w, h) if vertical else 'viewBox="%d 0 %d %d"' % (-(w // 2), w, h)
    here = premultiplied(render_svg(svg_text, w, h))
    across = premultiplied(render_svg(svg_text.replace(head, shift, 1), w, h))
    expect = np.roll(here, h // 2, axis=0) if vertical else np.roll(here, w // 2, axis=1)
    diff = np.abs(across - expect).max(axis=2)
    mean, peak = float(diff.mean()), float(np.percentile(diff, 99.9))
    if mean > MEAN_TOLERANCE or peak > PEAK_TOLERANCE:
        return "copies do not join (mean step %.2f, peak %.0f)" % (mean, peak)
    return None


def check(rows, asset_dir):
    faults = []
    recipes = all_recipes()
    for (name, w, h, kind, _desc) in rows:
        path = os.path.join(asset_dir, name)
        if not os.path.isfile(path):
            faults.append("%s: missing" % name)
            continue
        data = open(path, "rb").read()
        if name.endswith(".png"):
            if not data.startswith(PNG_SIG):
                faults.append("%s: not a PNG file" % name)
                continue
            bad = sorted(k.decode() for k in set(png_chunks(data)) & VOLATILE_CHUNKS)
            if bad:
                faults.append("%s: carries %s chunks" % (name, ", ".join(bad)))
        elif name.endswith(".jpg"):
            if not data.startswith(b"\xff\xd8\xff"):
                faults.append("%s: not a JPEG file" % name)
                continue
        img = Image.open(path)
        if img.size != (w, h):
            faults.append("%s: %dx%d, manifest says %dx%d" % (name, img.size[0], img.size[1], w, h))
            continue
        if kind in ("layer", "vlayer"):
            svg.reset_ids()
            why = seam_fault(recipes[name](), w, h, kind == "vlayer")
            if why:
                faults.append("%s: %s" % (name, why))
    return faults


def main():
    asset_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    rows = read_manifest()
    faults = check(rows, asset_dir)
    for line in faults:
        print(line)
    print("%d pictures checked, %d faults" % (len(rows), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
