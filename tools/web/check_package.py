#!/usr/bin/env python3
"""Checks that the browser's data file carries every asset the game reads.

    check_package.py GAME OUR_ASSETS HOST_ASSETS WEB_SOUNDS FONT

Plays the game's headless demo, taking its pictures of every key moment (main view, aim, hit, pause,
boss bar, won level, settlement), with CANOPY_RESOURCE_LOG set, so the game writes down each asset
it reads; to those it adds every sound the host build makes, as the demo does not play them all.
Each must be in what stage.py gathers for the data file, by its resource path (the file's path
without its last extension, as the game asks for it: the browser's Ogg copy of a sound stands for
the host's WAV). Fails naming the missing ones.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stage  # noqa: E402

# Kinds of asset a run reads, each of which the log must show: a log without one means the run or
# the log did not work, not that the package is whole.
EXPECTED_KINDS = ("GameConfigData/", "Image/", "Skeleton/", "sound/")


def resource_path(relative):
    """"Image/duel.png" -> "Image/duel", as the game's resources name files."""
    head, name = os.path.split(relative)
    base = os.path.splitext(name)[0]
    return f"{head}/{base}" if head else base


def packaged(ours, host, sounds, font_file):
    paths = set()
    for relative in stage.plan(ours, host, sounds, font_file):
        if relative.startswith("assets/"):
            paths.add(resource_path(relative[len("assets/"):]))
    return paths


def read_by_the_demo(game):
    with tempfile.TemporaryDirectory(prefix="canopy-package-") as tmp:
        log = os.path.join(tmp, "resources.log")
        env = dict(os.environ, CANOPY_RESOURCE_LOG=log)
        run = subprocess.run([game, "--headless", "--size", "144x256", "--seed", "3", "--screenshot-dir",
                              os.path.join(tmp, "shots"), "--prefs", os.path.join(tmp, "prefs.sqlite")],
                             env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             timeout=180)
        if run.returncode != 0:
            sys.exit(f"check_package: the demo failed with status {run.returncode}:\n{run.stderr}")
        if not os.path.exists(log):
            sys.exit("check_package: the demo wrote no resource log")
        with open(log, encoding="utf-8") as f:
            return {line.strip() for line in f if line.strip()}


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    game, ours, host, sounds, font_file = sys.argv[1:]
    read = read_by_the_demo(game)
    for kind in EXPECTED_KINDS:
        if not any(p.startswith(kind) for p in read):
            sys.exit(f"check_package: the demo's resource log names nothing under {kind}")
    needed = set(read)
    needed.update("sound/" + resource_path(r) for r, _ in stage.files_under(os.path.join(host, "sound")))
    missing = sorted(needed - packaged(ours, host, sounds, font_file))
    if missing:
        print(f"check_package: {len(missing)} assets the game reads are not in the data file:")
        for path in missing:
            print("  " + path)
        sys.exit(1)
    print(f"check_package: the data file carries all {len(needed)} assets the game reads "
          f"({len(read)} read by the demo)")


if __name__ == "__main__":
    main()
