#!/usr/bin/env python3
"""Checks the include arrows between the folders of engine/, game/ and app/.

The allowed arrows are the table in docs/architecture.md ("Include rules"); an arrow not in it fails,
and so does any break of the fixed rules below, whatever the table says. --table prints the arrows
found, with how many includes each carries.
"""
import fnmatch
import pathlib
import re
import sys
from collections import Counter

ROOT = pathlib.Path(sys.argv[sys.argv.index("--root") + 1]) if "--root" in sys.argv else pathlib.Path(__file__).resolve().parents[2]
DOC = ROOT / "docs" / "architecture.md"
SOURCES = ("engine", "game", "app")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
PLATFORM_LIBS = re.compile(r"^(SDL[^/]*\.h|curl/|sqlite3\.h|openssl/)")


def area_of_file(rel):
    """The folder a source file belongs to: engine/<area>, engine/services/<backend>, game/<folder>, app."""
    parts = rel.parts
    if parts[0] == "app":
        return "app"
    if parts[0] == "game":
        return "game/" + parts[1]
    if parts[:3] == ("engine", "include", "engine"):
        return "engine/" + parts[3]
    if parts[:2] == ("engine", "src"):
        if parts[2] == "services" and len(parts) > 4:
            return "engine/services/" + parts[3]
        return "engine/" + parts[2]
    return None


def area_of_include(name, includer):
    """The folder an include names, or None for system and third-party headers."""
    parts = pathlib.PurePosixPath(name).parts
    if parts[0] == "engine":
        return "engine/" + parts[1]
    if parts[0] == "game":
        return "game/" + parts[1]
    if includer.startswith("engine/"):  # engine-private: "services/curl/X.h", "platform/X.h"
        if parts[0] == "services" and len(parts) > 2:
            return "engine/services/" + parts[1]
        if len(parts) > 1:
            return "engine/" + parts[0]
    if len(parts) == 1:  # beside the includer
        return includer
    return None


def scan():
    arrows = Counter()
    libs = Counter()
    for top in SOURCES:
        for path in sorted((ROOT / top).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            rel = path.relative_to(ROOT)
            src = area_of_file(rel)
            if src is None:
                continue
            for kind, name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                if kind == "<":
                    if PLATFORM_LIBS.match(name):
                        libs[(src, name.split("/")[0])] += 1
                    continue
                dst = area_of_include(name, src)
                if dst and dst != src:
                    arrows[(src, dst)] += 1
    return arrows, libs


FOLDER = re.compile(r"`((?:engine|game)/[^`\s]+|app)`")


def allowed_arrows():
    """Rows "| `from` | `to` `to` ... |" of the table under the "Include rules" heading; a row's folder
    may be a pattern (engine/services/* stands for every backend) and a folder's rows add up."""
    text = DOC.read_text(encoding="utf-8")
    section = text.split("## Include rules", 1)
    if len(section) < 2:
        sys.exit(f"{DOC}: no '## Include rules' section")
    rows = []
    for line in section[1].split("\n## ", 1)[0].splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2:
            continue
        src = FOLDER.fullmatch(cells[0])
        if src:
            rows.append((src.group(1), FOLDER.findall(cells[1])))
    return rows


def is_allowed(rows, src, dst):
    return any(fnmatch.fnmatchcase(src, pattern) and any(fnmatch.fnmatchcase(dst, d) for d in dsts)
               for pattern, dsts in rows)


def is_backend(area):
    return area.startswith("engine/services/") or area == "engine/platform"


def fixed_rule_breaks(arrows, libs):
    breaks = []
    for (src, dst), n in arrows.items():
        if src.startswith("engine/") and dst.startswith("game/"):
            breaks.append(f"{src} -> {dst}: the engine never includes the game")
        if src == "engine/services" and dst in ("engine/scene", "engine/ui"):
            breaks.append(f"{src} -> {dst}: service interfaces include neither scenes nor UI")
        if src == "game/services" and dst in ("game/scenes", "game/battle"):
            breaks.append(f"{src} -> {dst}: the game's services include no scene")
        if dst.startswith("engine/services/") and not src.startswith("engine/"):
            breaks.append(f"{src} -> {dst}: backends are reached through engine/services/Backends.h")
    for (src, lib), n in libs.items():
        if not is_backend(src):
            breaks.append(f"{src} includes <{lib}>: platform libraries belong to the platform and service backends")
    return breaks


def main():
    arrows, libs = scan()
    if "--table" in sys.argv:
        for (src, dst), n in sorted(arrows.items()):
            print(f"{src:28} -> {dst:28} {n}")
        for (src, lib), n in sorted(libs.items()):
            print(f"{src:28} -> <{lib}> {n}")
        return 0
    rows = allowed_arrows()
    problems = fixed_rule_breaks(arrows, libs)
    problems += [f"{s} -> {d} ({n} includes): not an allowed arrow in docs/architecture.md"
                 for (s, d), n in sorted(arrows.items()) if not is_allowed(rows, s, d)]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
