#!/usr/bin/env python3
"""Writes the game's tuning tables from the formulas below.

    python3 tools/leveldata/make_tables.py           # rewrite both tables
    python3 tools/leveldata/make_tables.py --check   # fail when the committed tables are stale

Outputs (committed next to the art, read by the config tables at start-up):
    assets/GameConfigData/LevelData.json.txt    rows 10001 ... 10100, one per level
    assets/GameConfigData/TargetData.json.txt   row 10000 (slot names) and the dressing variants

Re-tuning: change the numbers in the TUNING block and run the script again, then measure the result
with scripts/difficulty.sh. It refuses to write a table in which some level cannot be won with a
full draw (see reach_speed) or whose curve falls back (see design_faults), so a bolder curve is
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

# The curve every level's values follow: 0 at level 1, 1 at level 100, rising as (step / 99) ** RISE
# where a level's step counts up by one from level to level. Every BOSS_EVERY-th level is a
# milestone: its step jumps by MILESTONE_JUMP (a tougher duel than the climb alone would bring), and
# the level after it is a rest: it keeps the milestone's step, so the player meets the same duel
# once more before the climb goes on. No value ever falls back below an earlier level's.
RISE = 0.6
BOSS_EVERY = 5
MILESTONE_JUMP = 2

# Each named curve is (value at difficulty 0, value at difficulty 1), the difficulty of a level
# being the curve above.
# Horizontal distance (world units) from the hero's stand point to a new target's stand point:
# [least, greatest]. The design screen is 7.2 units wide; the camera widens to keep both
# characters in view.
DISTANCE_LEAST = (2.4, 6.0)
DISTANCE_GREATEST = (3.2, 8.5)
# Vertical distance between the hero's branch and the target's branch, up or down.
HEIGHT_LEAST = (0.2, 1.5)
HEIGHT_GREATEST = (0.8, 4.0)
# The bow's power, as spare launch speed over the least speed that reaches the level's farthest
# target with a full draw: generous early (a short draw still gets there on a flat arc), tight late
# (the arc bends and a short pull falls short).
POWER_MARGIN = (1.55, 1.08)
# Monsters to kill before the boss comes.
MONSTERS = (2, 10)
# The boss's blood. A body hit on the boss deals 3, a head shot 6: 6 is two body hits.
BOSS_BLOOD = (6, 30)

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


def step(level):
    """The level's place on the curve: one more per level, MILESTONE_JUMP more at a milestone, and
    none at the rest after it."""
    place = 1
    for earlier in range(2, level + 1):
        if earlier % BOSS_EVERY == 0:
            place += MILESTONE_JUMP
        elif earlier % BOSS_EVERY != 1:
            place += 1
    return place


def difficulty(level):
    """0 at level 1, 1 from the last level's step on, never falling from one level to the next."""
    return min(1.0, ((step(level) - 1) / (step(LEVELS) - 1)) ** RISE)


def reach_speed(dx, dy):
    """Least launch speed whose best arc passes (dx, dy) under ARROW_GRAVITY: v^2 = g (dy + |(dx, dy)|)."""
    return math.sqrt(ARROW_GRAVITY * (dy + math.hypot(dx, dy)))


def hardest_target(width, height):
    """The farthest and highest target a level can place, as the arrow sees it."""
    return width[1] + SIDE_TREE_SLACK, height[1] + AIM_RISE


def level_row(level):
    d = difficulty(level)
    width = [round(lerp(DISTANCE_LEAST, d), 2), round(lerp(DISTANCE_GREATEST, d), 2)]
    height = [round(lerp(HEIGHT_LEAST, d), 2), round(lerp(HEIGHT_GREATEST, d), 2)]
    dx, dy = hardest_target(width, height)
    speed = lerp(POWER_MARGIN, d) * reach_speed(dx, dy)
    power = math.ceil(speed / FULL_DRAW * 10) / 10  # rounded up to a tenth: never below the need
    blood = round(lerp(BOSS_BLOOD, d))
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


CURVE_KEYS = ("monsterNum", "bossBlood", "width", "height")


def spare_speed(row):
    """A full draw's speed over the least speed that reaches the row's farthest target."""
    return FULL_DRAW * row["power"] / reach_speed(*hardest_target(row["width"], row["height"]))


def design_faults(levels):
    """Where a run of level rows breaks the curve's rules, as texts (none when it keeps them): no
    value falls back below the level before's (distance, height, monsters, boss blood only grow,
    the spare speed of the bow only shrinks), and the level after each milestone is a rest that
    repeats the milestone's duel."""
    faults = []
    for before, row in zip(levels, levels[1:]):
        level = row["MAIN_KEY"] - 10000
        for key in CURVE_KEYS:
            if row[key] < before[key]:
                faults.append(f"level {level}: {key} falls back from {before[key]} to {row[key]}")
        # The power is rounded up to a tenth, so the spare speed may creep up by that much.
        if spare_speed(row) > spare_speed(before) + FULL_DRAW * 0.1 / reach_speed(*hardest_target(row["width"], row["height"])):
            faults.append(f"level {level}: the bow's spare speed grows back to {spare_speed(row):.3f}")
        if (level - 1) % BOSS_EVERY == 0 and any(row[k] != before[k] for k in CURVE_KEYS + ("power",)):
            faults.append(f"level {level}: the rest after the milestone at level {level - 1} is not the same duel")
    return faults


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
    failures += design_faults(levels)
    if failures:
        print("refusing to write these levels:\n  " + "\n  ".join(failures), file=sys.stderr)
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
