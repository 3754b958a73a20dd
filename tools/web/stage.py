#!/usr/bin/env python3
"""Gathers what the browser's data file carries, made small, into one folder the web build packs.

Only what the game reads goes in: our assets and the host build's generated art, without the SVG
sources, the packer's inputs (atlas.json), the art's Python generators and the widget showcase's
art; the sounds as the host build encodes them for the browser (web-assets/sound: every effect and
both music loops as Ogg Vorbis); the PNGs recompressed without loss (optipng); and DejaVu Sans cut
down to the characters the game can show (pyftsubset), at the path the game looks for it.

    stage.py OUT_FOLDER OUR_ASSETS HOST_ASSETS WEB_SOUNDS FONT
    stage.py --list OUR_ASSETS HOST_ASSETS WEB_SOUNDS FONT

A second run only redoes files whose source changed, and removes what is no longer wanted. With
--list it makes nothing and prints the files the data file would carry, one a line.
"""
import os
import shutil
import subprocess
import sys

# Never read by the game in a browser.
SKIPPED_NAMES = {"atlas.json"}
SKIPPED_SUFFIXES = (".svg", ".py")
SKIPPED_PATHS = ("Showcase", "Showcase.png", "Showcase.atlas.json", "Atlas/Widgets.png", "Atlas/Widgets.atlas.json",
                 "Image/widgets/")
# What the game's texts are written in: printable ASCII, Latin-1's letters and signs, and the
# general punctuation (dashes, quotes, the ellipsis, bullets), with the replacement character.
FONT_TEXT = "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+2212,U+FFFD"


def wanted(relative):
    name = os.path.basename(relative)
    if name in SKIPPED_NAMES or name.endswith(SKIPPED_SUFFIXES):
        return False
    return not any(relative == p or relative.startswith(p.rstrip("/") + "/") for p in SKIPPED_PATHS)


def files_under(folder):
    for base, _, names in os.walk(folder):
        for name in names:
            full = os.path.join(base, name)
            yield os.path.relpath(full, folder).replace(os.sep, "/"), full


def fresh(target, source):
    """Made after its source and after this script's own settings last changed."""
    made = os.path.getmtime(target) if os.path.exists(target) else -1
    return made >= os.path.getmtime(source) and made >= os.path.getmtime(__file__)


def place(target, source, make):
    """Makes target from source with make(target, source) unless it is already newer."""
    if fresh(target, source):
        return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    tmp = target + ".tmp"
    make(tmp, source)
    os.replace(tmp, target)


def copy(target, source):
    shutil.copyfile(source, target)


def png(target, source):
    shutil.copyfile(source, target)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", target], check=True)


def font(target, source):
    subprocess.run(["pyftsubset", source, "--unicodes=" + FONT_TEXT, "--layout-features=kern,liga",
                    "--no-hinting", "--desubroutinize", "--drop-tables+=FFTM", "--output-file=" + target], check=True)


def plan(ours, host, sounds, font_file):
    """The data file's paths, each with the file it is made from."""
    planned = {}
    for root in (ours, host):
        for relative, full in files_under(root):
            if wanted(relative) and not relative.startswith("sound/"):
                planned["assets/" + relative] = full
    for relative, full in files_under(sounds):
        planned["assets/sound/" + relative] = full
    planned[font_file.lstrip("/")] = font_file
    return planned


def main():
    if len(sys.argv) == 6 and sys.argv[1] == "--list":
        for relative in sorted(plan(*sys.argv[2:])):
            print(relative)
        return
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    out, ours, host, sounds, font_file = sys.argv[1:]
    for tool in ("optipng", "pyftsubset"):
        if shutil.which(tool) is None:
            sys.exit(f"stage.py: needs {tool} (Debian packages optipng, fonttools)")
    planned = plan(ours, host, sounds, font_file)
    for relative, source in sorted(planned.items()):
        target = os.path.join(out, relative)
        if relative == font_file.lstrip("/"):
            place(target, source, font)
        elif relative.endswith(".png"):
            place(target, source, png)
        else:
            place(target, source, copy)
    for relative, full in list(files_under(out)):
        if relative not in planned:
            os.remove(full)
    total = sum(os.path.getsize(os.path.join(out, r)) for r in planned)
    print(f"web: {len(planned)} files for the data file, {total // 1024} KiB")


if __name__ == "__main__":
    main()
