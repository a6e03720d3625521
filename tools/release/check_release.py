#!/usr/bin/python3
"""Checks what a desktop user gets: the installed tree, the Debian package, the menu entry.

    check_release.py install BUILD_DIR   cmake --install into a temp prefix; the files, and the installed
                                         program runs headless from there on the installed assets
    check_release.py deb BUILD_DIR       cpack -G DEB from that build; the package's name, file list and
                                         Depends (every library the program needs comes from one of them)
    check_release.py desktop             desktop-file-validate and appstreamcli validate

Exit status 0 when all is well, 1 with one line per fault, 77 when a tool it needs is missing (CTest
reports that as skipped).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APP_ID = "org.bearbrawl.BearBrawl"
SKIP = 77
# Debian 12 packages the program's libraries come from.
REQUIRED_DEPENDS = ["libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0",
                    "libsqlite3-0", "libcurl4", "libssl3", "libpugixml1v5", "zlib1g", "libstdc++6", "libc6"]


def expected_files():
    """Every file an install must hold, relative to the prefix."""
    files = {"bin/bearbrawl"}
    for base, sub in (("assets", "share/bearbrawl"), ("packaging/icons", "share/icons")):
        top = os.path.join(ROOT, base)
        for d, _dirs, names in os.walk(top):
            for n in names:
                files.add(os.path.join(sub, os.path.relpath(os.path.join(d, n), top)))
    for n in ("copyright", "LICENSE-mplus.txt", "README.md", "settings.example.json"):
        files.add("share/doc/bearbrawl/" + n)
    files.add("share/applications/%s.desktop" % APP_ID)
    files.add("share/metainfo/%s.metainfo.xml" % APP_ID)
    return files


def layout_faults(found):
    want = expected_files()
    faults = ["missing: " + f for f in sorted(want - found)]
    faults += ["not expected: " + f for f in sorted(found - want)]
    icons = [f for f in found if f.startswith("share/icons/hicolor/")]
    for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
        if "share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, APP_ID) not in icons:
            faults.append("no %d px icon" % size)
    return faults


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def check_install(build):
    faults = []
    with tempfile.TemporaryDirectory(prefix="bb-install-") as prefix:
        p = run(["cmake", "--install", build, "--prefix", prefix])
        if p.returncode != 0:
            return ["cmake --install failed: " + p.stderr.strip()]
        found = set()
        for d, _dirs, names in os.walk(prefix):
            for n in names:
                found.add(os.path.relpath(os.path.join(d, n), prefix))
        faults += layout_faults(found)
        exe = os.path.join(prefix, "bin", "bearbrawl")
        if not os.access(exe, os.X_OK):
            return faults + ["bin/bearbrawl is not executable"]
        # The installed program, away from the build tree, on its installed assets.
        shot = os.path.join(prefix, "shot.png")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        p = run([exe, "--headless", "--frames", "3", "--screenshot", shot, "--data-dir",
                 os.path.join(prefix, "data"), "--config", os.path.join(prefix, "none.json")],
                cwd=prefix, env=env, stdin=subprocess.DEVNULL)
        if p.returncode != 0 or not os.path.exists(shot):
            faults.append("the installed program failed (status %d): %s" % (p.returncode, p.stderr[-2000:]))
        assets = os.path.join(prefix, "share", "bearbrawl")
        if "game files: " + assets not in p.stderr:
            faults.append("the installed program did not use %s:\n%s" % (assets, p.stderr[-2000:]))
        v = run([exe, "--version"])
        if v.returncode != 0 or not v.stdout.startswith("bearbrawl "):
            faults.append("--version: " + v.stdout + v.stderr)
    return faults


def depends_names(depends):
    """Package names in a Depends field ("a (>= 1), b | c" -> {a, b, c})."""
    names = set()
    for alt in re.split(r"[,|]", depends):
        alt = alt.strip()
        if alt:
            names.add(re.split(r"[\s(:]", alt, 1)[0])
    return names


def needed_libraries(exe):
    p = run(["readelf", "-d", exe])
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", p.stdout) if p.returncode == 0 else []


def owner_packages(library):
    """The Debian packages that hold a library of that name on this machine; empty when unknown."""
    p = run(["dpkg", "-S", "*/" + library])
    if p.returncode != 0:
        return set()
    return {line.split(":")[0].split(",")[0].strip() for line in p.stdout.splitlines() if ":" in line}


def check_deb(build):
    for tool in ("cpack", "dpkg-deb"):
        if not shutil.which(tool):
            print("skipped: no %s" % tool)
            sys.exit(SKIP)
    faults = []
    with tempfile.TemporaryDirectory(prefix="bb-deb-") as out:
        p = run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
        debs = [f for f in os.listdir(out) if f.startswith("bearbrawl_") and f.endswith(".deb")]
        if p.returncode != 0 or len(debs) != 1:
            return ["cpack failed: " + p.stdout[-2000:] + p.stderr[-2000:]]
        deb = os.path.join(out, debs[0])
        fields = {}
        for name in ("Package", "Version", "Architecture", "Depends", "Section", "Installed-Size", "Description"):
            fields[name] = run(["dpkg-deb", "-f", deb, name]).stdout.strip()
        if fields["Package"] != "bearbrawl":
            faults.append("package name %r" % fields["Package"])
        if ";" in fields["Description"]:  # a CMake list joined into the text
            faults.append("Description: " + fields["Description"])
        depends = depends_names(fields["Depends"])
        faults += ["Depends lacks " + d for d in REQUIRED_DEPENDS if d not in depends]

        listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
        found = set()
        for line in listing:
            path = line.split(None, 5)[-1]
            if line.startswith("-"):
                if not path.startswith("./usr/"):
                    faults.append("outside /usr: " + path)
                found.add(path[len("./usr/"):])
        faults += layout_faults(found)

        # Each library the packaged program loads comes from a package it depends on.
        tree = os.path.join(out, "tree")
        run(["dpkg-deb", "-x", deb, tree])
        for lib in needed_libraries(os.path.join(tree, "usr", "bin", "bearbrawl")):
            owners = owner_packages(lib)
            if owners and not owners & depends:
                faults.append("%s comes from %s, which is not in Depends" % (lib, ", ".join(sorted(owners))))
        print("%s: %d KB packed, Installed-Size %s KB" % (debs[0], os.path.getsize(deb) // 1024,
                                                         fields["Installed-Size"]))
        print("Depends: " + fields["Depends"])
    return faults


def check_desktop():
    tools = ("desktop-file-validate", "appstreamcli")
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        print("skipped: no %s" % ", ".join(missing))
        sys.exit(SKIP)
    faults = []
    desktop = os.path.join(ROOT, "packaging", APP_ID + ".desktop")
    metainfo = os.path.join(ROOT, "packaging", APP_ID + ".metainfo.xml")
    for cmd in (["desktop-file-validate", desktop], ["appstreamcli", "validate", "--no-net", "--pedantic", metainfo]):
        p = run(cmd)
        print("$ %s\n%s%s" % (" ".join(os.path.basename(c) for c in cmd), p.stdout, p.stderr))
        if p.returncode != 0:
            faults.append("%s failed" % cmd[0])
    entry = open(desktop, encoding="utf-8").read()
    if not re.search(r"^Icon=%s$" % re.escape(APP_ID), entry, re.M):
        faults.append("the desktop entry's Icon is not " + APP_ID)
    if not re.search(r"^Exec=bearbrawl$", entry, re.M):
        faults.append("the desktop entry does not start bearbrawl")
    if "<launchable type=\"desktop-id\">%s.desktop</launchable>" % APP_ID not in open(metainfo, encoding="utf-8").read():
        faults.append("the metainfo does not launch %s.desktop" % APP_ID)
    return faults


def main(argv):
    if len(argv) < 1 or argv[0] not in ("install", "deb", "desktop") or (argv[0] != "desktop" and len(argv) < 2):
        print(__doc__)
        return 2
    faults = {"install": lambda: check_install(argv[1]), "deb": lambda: check_deb(argv[1]),
              "desktop": check_desktop}[argv[0]]()
    for f in faults:
        print("FAULT: " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
