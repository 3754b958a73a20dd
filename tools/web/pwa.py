#!/usr/bin/env python3
"""Makes the web build's folder an installable app, and writes what a phone downloads, compressed.

Beside index.html and the program's files it writes:
- manifest.webmanifest (name, icons, full screen, portrait, colours) and the icons, rasterised from
  our mark (assets/Image/splash/logo.svg) with rsvg-convert: 192 and 512 px as they are, and
  maskable ones with the mark inside the safe circle on a full square of the page's colour;
- sw.js, the service worker, from its template, naming the files it caches and a version made from
  their content, so that any change to the build makes a new cache that replaces the old one;
- NAME.gz (gzip -9) and NAME.br (brotli -q 11) beside every file worth compressing.

    pwa.py SITE_FOLDER LOGO_SVG WORKER_TEMPLATE

Prints the version and the bytes a first visit transfers (the smallest encoding of each file).
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

BACKGROUND = "#0b1a12"
PROGRAM = ["index.html", "canopy-duel.js", "canopy-duel.wasm", "canopy-duel.data"]
ICONS = [
    ("icon-192.png", 192, "any"),
    ("icon-512.png", 512, "any"),
    ("icon-maskable-192.png", 192, "maskable"),
    ("icon-maskable-512.png", 512, "maskable"),
]
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest")


def mark_body(logo_svg):
    """The drawing inside the logo's <svg> element, and its view box size."""
    text = open(logo_svg, encoding="utf-8").read()
    box = re.search(r'viewBox="0 0 ([\d.]+) ([\d.]+)"', text)
    if not box:
        sys.exit(f"pwa.py: {logo_svg} has no viewBox")
    inner = re.sub(r"^.*?<svg[^>]*>", "", text, count=1, flags=re.S)
    inner = inner[: inner.rfind("</svg>")]
    return inner, float(box.group(1))


def icon_svg(logo_svg, maskable):
    inner, size = mark_body(logo_svg)
    if not maskable:
        return open(logo_svg, encoding="utf-8").read()
    # A maskable icon may be cut to any shape inside its square; only the centred circle of 80% of
    # its width is sure to show, so the round mark is drawn at 76% on the page's colour.
    scale = 0.76
    offset = size * (1 - scale) / 2
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size:g}" height="{size:g}" viewBox="0 0 {size:g} {size:g}">'
        f'<rect width="{size:g}" height="{size:g}" fill="{BACKGROUND}"/>'
        f'<g transform="translate({offset:g} {offset:g}) scale({scale:g})">{inner}</g></svg>'
    )


def write_icons(site, logo_svg):
    for name, px, purpose in ICONS:
        out = os.path.join(site, name)
        if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(logo_svg):
            continue
        svg = icon_svg(logo_svg, purpose == "maskable")
        subprocess.run(["rsvg-convert", "-w", str(px), "-h", str(px), "-o", out], input=svg.encode(), check=True)


def write_manifest(site):
    manifest = {
        "id": "./",
        "name": "Canopy Duel",
        "short_name": "Canopy Duel",
        "description": "A portrait archery duel in the forest canopy: press, drag to aim, release to shoot.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": BACKGROUND,
        "theme_color": BACKGROUND,
        "categories": ["games"],
        "icons": [
            {"src": name, "sizes": f"{px}x{px}", "type": "image/png", "purpose": purpose}
            for name, px, purpose in ICONS
        ],
    }
    with open(os.path.join(site, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


def version_of(site, files):
    digest = hashlib.sha256()
    for name in sorted(files):
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    return digest.hexdigest()[:16]


def write_worker(site, template, files, version):
    text = open(template, encoding="utf-8").read()
    if "@VERSION@" not in text or "@FILES@" not in text:
        sys.exit(f"pwa.py: {template} lacks @VERSION@ or @FILES@")
    text = text.replace('"@VERSION@"', json.dumps(version)).replace('["@FILES@"]', json.dumps(["./" if f == "index.html" else f for f in files]))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


def compress(path):
    """Writes path.gz and path.br when they are older than path; returns the smallest size sent."""
    data = open(path, "rb").read()
    gz, br = path + ".gz", path + ".br"
    stamp = os.path.getmtime(path)
    if not (os.path.exists(gz) and os.path.getmtime(gz) >= stamp):
        with open(gz, "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
    if not (os.path.exists(br) and os.path.getmtime(br) >= stamp):
        subprocess.run(["brotli", "-q", "11", "-f", "-o", br, path], check=True)
    return min(len(data), os.path.getsize(gz), os.path.getsize(br))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    site, logo, template = sys.argv[1:]
    for name in PROGRAM:
        if not os.path.isfile(os.path.join(site, name)):
            sys.exit(f"pwa.py: {name} is missing from {site}")
    if shutil.which("rsvg-convert") is None or shutil.which("brotli") is None:
        sys.exit("pwa.py: needs rsvg-convert (librsvg2-bin) and brotli")
    write_icons(site, logo)
    write_manifest(site)
    files = PROGRAM + ["manifest.webmanifest"] + [name for name, _, _ in ICONS]
    version = version_of(site, files)
    write_worker(site, template, files, version)
    sent = 0
    for name in files + ["sw.js"]:
        path = os.path.join(site, name)
        sent += compress(path) if name.endswith(COMPRESSED) or name == "sw.js" else os.path.getsize(path)
    print(f"web: app version {version}; a first visit transfers {sent // 1024} KiB "
          f"({', '.join(files[:4])} and the manifest, icons and service worker, compressed)")


if __name__ == "__main__":
    main()
