#!/usr/bin/env python3
"""Writes the game's tuning tables from the formulas below.

    python3 tools/leveldata/make_tables.py           # rewrite both tables
    python3 tools/leveldata/make_tables.py --check   # fail when the committed tables are stale

Outputs (committed next to the art, read by the config tables at start-up):
    assets/GameConfigData/LevelData.json.txt    rows 10001 ... 10100, one per level
    assets/GameConfigData/TargetData.json.txt   row 10000 (slot names) and the dressing variants

Re-tuning: change the numbers in the TUNING block and run the script again. It refuses to write a
table in which some level cannot be won with a full draw (see reach_speed), so a bolder curve is
safe to try: the script tells you which level broke and by how much.
"""

import argparse
import json
import math
import pathlib
import sys

# ---------------------------------------------------------------------------------------------
# TUNING
# ---------------------------------------------------------------------------------------------
LEVELS = 100

# Monsters to kill before the boss comes, from level 1 to level 100.
MONSTERS = (2, 8)
# The boss's blood. A body hit on the boss deals 3, a head shot 6: 6 is two body hits.
BOSS_BLOOD = (6, 24)
# Every tenth level is a milestone with a tougher boss.
MILESTONE_EXTRA_BLOOD = 3

# Horizontal distance (world units) from the hero's stand point to a new target's stand point:
# [least, greatest] at level 1 and at level 100. The design screen is 7.2 units wide; the camera
# widens to keep both characters in view (distance + 1 unit of margin).
WIDTH_LEAST = (3.0, 5.5)
WIDTH_GREATEST = (4.5, 8.5)
# Vertical distance between the hero's branch and the target's branch, up or down.
HEIGHT_LEAST = (0.5, 1.5)
HEIGHT_GREATEST = (1.5, 4.0)

# Spare launch speed over the least speed that reaches the hardest target of the level with a full
# draw: generous early (a short or sloppy draw still gets there), tighter late.
SPEED_MARGIN = (1.45, 1.15)

# Share of each level's difficulty that rises within its block of ten levels, so a milestone is
# followed by a breather instead of the curve only ever climbing.
BLOCK_WAVE = 0.12

# ---------------------------------------------------------------------------------------------
# The shot, as the arrow flies it (these must match the game's arrow and branches)
# ---------------------------------------------------------------------------------------------
# The arrow leaves at drag length x "power", the drag capped at FULL_DRAW world units, and falls
# under ARROW_GRAVITY (world units per second squared, pulling down; the arrow template's Gravity is
# its negative). The fixed step integrates this to within a hair of the continuous parabola.
FULL_DRAW = 2.0
ARROW_GRAVITY = 10.0
# A target placed on a tree that already stands (rather than on one moved under it) can sit further
# out than the drawn width: the tree spacing comes from an earlier placement and each of the two
# branches can hold its character up to BRANCH_STAND_OFFSET from its trunk, on either side.
BRANCH_STAND_OFFSET = 0.8
SIDE_TREE_SLACK = 4 * BRANCH_STAND_OFFSET
# The head zone can stand higher above the target's stand point than the bow above the hero's.
AIM_RISE = 0.5

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT_DIR = ROOT / "assets" / "GameConfigData"

# Enemy dressing: the thirteen re-dressable slots of the enemy skeletons, keys "1" ... "13".
SLOTS = [
    "m_maozi",    # 1 hat
    "m_yanjing",  # 2 eyes
    "m_zuiba",    # 3 mouth
    "m_huzi",     # 4 beard
    "m_yifu",     # 5 tunic
    "m_yaodai",   # 6 belt
    "m_shou_l",   # 7 left hand
    "m_shou_r",   # 8 right hand
    "m_bi_l",     # 9 left arm
    "m_bi_r",     # 10 right arm
    "m_tui_l",    # 11 left leg
    "m_tui_r",    # 12 right leg
    "m_gong",     # 13 bow
]
# A look: which of the three displays ("<slot>_1" ... "_3") each part wears, written as ten digits
# for hat, eyes, mouth, beard, tunic, belt, hands, arms, legs, bow (left and right match).
LOOKS = {
    1: [  # "hnpc_m", the sturdy monster
        "1111111111",
        "2112221211",
        "3213332322",
        "1321113133",
        "2232121213",
        "3122232321",
    ],
    2: [  # "hnpc_s", the slim monster
        "1111111111",
        "2221212122",
        "3332323233",
        "1213131312",
        "3122211321",
        "2311322131",
    ],
    3: [  # "boss"
        "3333333333",
        "2323232323",
        "3232323232",
        "1333313331",
    ],
}
LOOK_PARTS = [[0], [1], [2], [3], [4], [5], [6, 7], [8, 9], [10, 11], [12]]


def lerp(pair, t):
    return pair[0] + (pair[1] - pair[0]) * t


def difficulty(level):
    """0 at level 1, 1 at level 100: a slow start, then a steady climb, with a wave in each block."""
    progress = (level - 1) / (LEVELS - 1)
    trend = progress ** 1.2
    in_block = ((level - 1) % 10) / 9
    return min(1.0, max(0.0, (1 - BLOCK_WAVE) * trend + BLOCK_WAVE * in_block))


def reach_speed(dx, dy):
    """Least launch speed whose best arc passes (dx, dy) under ARROW_GRAVITY: v^2 = g (dy + |(dx, dy)|)."""
    return math.sqrt(ARROW_GRAVITY * (dy + math.hypot(dx, dy)))


def hardest_target(width, height):
    """The farthest and highest target a level can place, as the arrow sees it."""
    return width[1] + SIDE_TREE_SLACK, height[1] + AIM_RISE


def level_row(level):
    d = difficulty(level)
    width = [round(lerp(WIDTH_LEAST, d), 2), round(lerp(WIDTH_GREATEST, d), 2)]
    height = [round(lerp(HEIGHT_LEAST, d), 2), round(lerp(HEIGHT_GREATEST, d), 2)]
    dx, dy = hardest_target(width, height)
    speed = lerp(SPEED_MARGIN, d) * reach_speed(dx, dy)
    power = math.ceil(speed / FULL_DRAW * 10) / 10  # rounded up to a tenth: never below the need
    blood = round(lerp(BOSS_BLOOD, d)) + (MILESTONE_EXTRA_BLOOD if level % 10 == 0 else 0)
    return {
        "MAIN_KEY": 10000 + level,
        "monsterNum": round(lerp(MONSTERS, d)),
        "bossBlood": blood,
        "power": power,
        "width": width,
        "height": height,
    }


def check_level(row):
    """Problems with one level row, as texts (none when it is sound)."""
    problems = []
    for key in ("width", "height"):
        least, greatest = row[key]
        if not 0 < least <= greatest:
            problems.append(f"{key} {row[key]} is not 0 < least <= greatest")
    if row["monsterNum"] < 1 or row["bossBlood"] < 1:
        problems.append("monsterNum and bossBlood must be positive")
    dx, dy = hardest_target(row["width"], row["height"])
    need = reach_speed(dx, dy)
    full = FULL_DRAW * row["power"]
    if full < need:
        problems.append(f"a full draw flies at {full:.2f} but the farthest target needs {need:.2f}")
    return problems


def target_rows():
    rows = [dict({"MAIN_KEY": 10000}, **{str(k + 1): slot for k, slot in enumerate(SLOTS)})]
    for enemy_type, looks in sorted(LOOKS.items()):
        for i, look in enumerate(looks, start=1):
            if len(look) != len(LOOK_PARTS) or any(c not in "123" for c in look):
                raise ValueError(f"look {look!r} of type {enemy_type} needs {len(LOOK_PARTS)} digits 1-3")
            row = {"MAIN_KEY": enemy_type * 10000 + i}
            for digit, slots in zip(look, LOOK_PARTS):
                for s in slots:
                    row[str(s + 1)] = f"{SLOTS[s]}_{digit}"
            rows.append(dict(sorted(row.items(), key=lambda kv: -1 if kv[0] == "MAIN_KEY" else int(kv[0]))))
    return rows


def render(rows):
    """One row per line, keyed by its id, so a diff shows which levels changed."""
    lines = [f'  "{row["MAIN_KEY"]}": {json.dumps(row, ensure_ascii=False)}' for row in rows]
    return "{\n" + ",\n".join(lines) + "\n}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed tables, write nothing")
    parser.add_argument("--out", type=pathlib.Path, default=OUT_DIR, help="folder of the tables")
    args = parser.parse_args()

    levels = [level_row(level) for level in range(1, LEVELS + 1)]
    failures = [f"level {row['MAIN_KEY'] - 10000}: {p}" for row in levels for p in check_level(row)]
    if failures:
        print("refusing to write unwinnable levels:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1

    tables = {"LevelData.json.txt": render(levels), "TargetData.json.txt": render(target_rows())}
    stale = []
    for name, text in tables.items():
        path = args.out / name
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    if stale:
        print("stale tables (run make_tables.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
