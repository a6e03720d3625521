#!/usr/bin/env python3
"""Compares a browser screenshot with the desktop's design-size screenshot of the same moment.

The desktop picture is scaled to the browser's size (the page letterboxes the same design), then the
share of pixels whose largest channel difference passes THRESHOLD is reported as JSON, with the mean
difference. Edges differ a little after any resampling and between GL rasterisers; a wrong scene,
a missing layer or a shifted letterbox changes far more pixels.
"""
import json
import sys

import numpy as np
from PIL import Image

THRESHOLD = 48


def main():
    web = Image.open(sys.argv[1]).convert("RGB")
    desktop = Image.open(sys.argv[2]).convert("RGB")
    w, h = web.size
    # The design's place in the page: show-all letterbox, centred.
    scale = min(w / desktop.width, h / desktop.height)
    sw, sh = round(desktop.width * scale), round(desktop.height * scale)
    left, top = (w - sw) // 2, (h - sh) // 2
    expected = np.zeros((h, w, 3), dtype=np.int16)
    expected[top : top + sh, left : left + sw] = np.asarray(desktop.resize((sw, sh), Image.BILINEAR), dtype=np.int16)
    delta = np.abs(np.asarray(web, dtype=np.int16) - expected).max(axis=2)
    print(json.dumps({"differing": float((delta > THRESHOLD).mean()), "mean": float(delta.mean()),
                      "threshold": THRESHOLD}))


if __name__ == "__main__":
    main()
