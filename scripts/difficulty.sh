#!/usr/bin/env bash
# How hard each level is for players of three skills: plays every level from 1 to N (default 30)
# many times (default 2000 tries) headless with the bot as a novice, a casual and a good player
# (--autoplay=novice|casual|good), each try a fresh run started at that level (--start-level with
# --repeat-level), several levels at once, and writes what share of the tries cleared the level:
#   build/difficulty/clear-rates.csv   level,skill,tries,cleared
#   build/difficulty/clear-rates.png   a curve per skill
# and prints the median time a novice takes to clear level 1. Builds the game and installs
# matplotlib the way scripts/setup.sh installs the build's packages. Not part of the test command.
#   ./scripts/difficulty.sh [--levels N] [--tries N] [--jobs N]
set -euo pipefail
cd "$(dirname "$0")/.."

levels=30
tries=2000
jobs=${CANOPY_JOBS:-$(($(nproc) > 1 ? $(nproc) / 2 : 1))}
usage() { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; }
while (($#)); do
  case "$1" in
    --levels) levels=${2:-}; shift 2 || { usage >&2; exit 2; } ;;
    --tries) tries=${2:-}; shift 2 || { usage >&2; exit 2; } ;;
    --jobs) jobs=${2:-}; shift 2 || { usage >&2; exit 2; } ;;
    -h | --help) usage; exit 0 ;;
    *) echo "difficulty: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
for v in "$levels" "$tries" "$jobs"; do
  if ! [[ "$v" =~ ^[0-9]+$ ]] || ((v < 1)); then
    echo "difficulty: --levels, --tries and --jobs take a whole number of at least 1, not \"$v\"" >&2
    exit 2
  fi
done
if ((levels > 999)); then
  echo "difficulty: --levels goes up to 999" >&2
  exit 2
fi

CANOPY_EXTRA_PACKAGES=python3-matplotlib CANOPY_TARGETS=canopy-duel ./scripts/setup.sh release >/dev/null
game=build/release/src/app/game/canopy-duel
out=build/difficulty
rm -rf "$out/runs"
mkdir -p "$out/runs"

skills=(novice casual good)
echo "difficulty: levels 1-$levels, $tries tries each for ${skills[*]}, $jobs at a time"
start=$(date +%s)
for ((level = 1; level <= levels; level++)); do
  for i in "${!skills[@]}"; do
    echo "$level ${skills[$i]} $((level * 10 + i))"
  done
done | GAME=$game TRIES=$tries RUNS=$out/runs xargs -P "$jobs" -L 1 sh -c '
  env -u DISPLAY "$GAME" --headless --autoplay="$1" --seed "$2" --start-level "$0" --repeat-level \
    --levels "$TRIES" >"$RUNS/$0-$1.out" 2>&1 ||
    { echo "difficulty: level $0 $1 failed:"; tail -3 "$RUNS/$0-$1.out"; exit 255; }
'
echo "difficulty: played in $(($(date +%s) - start)) s"

# Debian's own interpreter, which sees the matplotlib just installed (another python3 may come first
# on the PATH).
python=python3
if [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; fi
"$python" - "$out" "$levels" "${skills[@]}" <<'PY'
import pathlib, re, statistics, sys

out = pathlib.Path(sys.argv[1])
levels = int(sys.argv[2])
skills = sys.argv[3:]
line = re.compile(r"^level +(\d+) .* (won|lost|left) +\((\d+) frames\)$")
rows = []
level_one_frames = []
for level in range(1, levels + 1):
    for skill in skills:
        tries = cleared = 0
        for text in (out / "runs" / f"{level}-{skill}.out").read_text().splitlines():
            m = line.match(text)
            if not m:
                continue
            if int(m.group(1)) != level:
                sys.exit(f"difficulty: {skill} at level {level} played level {m.group(1)}")
            tries += 1
            cleared += m.group(2) == "won"
            if level == 1 and skill == "novice" and m.group(2) == "won":
                level_one_frames.append(int(m.group(3)))
        rows.append((level, skill, tries, cleared))

csv = out / "clear-rates.csv"
csv.write_text("level,skill,tries,cleared\n" + "".join(f"{l},{s},{t},{c}\n" for l, s, t, c in rows))

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt

fig, ax = plt.subplots(figsize=(9, 5), dpi=100)
for skill, colour in zip(skills, ("#d95f02", "#1b9e77", "#7570b3")):
    points = [(l, 100.0 * c / t if t else 0.0) for l, s, t, c in rows if s == skill]
    ax.plot([p[0] for p in points], [p[1] for p in points], marker="o", markersize=3, label=skill, color=colour)
ax.set_xlabel("level")
ax.set_ylabel("tries that cleared the level (%)")
ax.set_ylim(0, 102)
ax.set_xlim(0.5, levels + 0.5)
ax.grid(True, alpha=0.3)
ax.legend(title="player")
ax.set_title(f"Clear rate per level ({rows[0][2]} tries per level and player)")
fig.tight_layout()
png = out / "clear-rates.png"
fig.savefig(png)

width = max(len(s) for s in skills)
print("level " + " ".join(f"{s:>{max(width, 6)}}" for s in skills))
for level in range(1, levels + 1):
    cells = [f"{100.0 * c / t:5.1f}%" if t else "     -" for l, s, t, c in rows if l == level]
    print(f"{level:5d} " + " ".join(f"{c:>{max(width, 6)}}" for c in cells))
# The curve's goals. A measured share wanders by its standard error, sqrt(p (1 - p) / tries), so a
# comparison between levels allows two of those before it calls a level out of line.
rate = {(l, s): (c / t if t else 0.0, t) for l, s, t, c in rows}


def slack(*keys):
    return 2 * (sum(r * (1 - r) / max(t, 1) for r, t in (rate[k] for k in keys)) / len(keys)) ** 0.5


problems = []
if "novice" in skills:
    for level in range(1, min(levels, 3) + 1):
        if rate[(level, "novice")][0] < 0.9:
            problems.append(f"a novice clears level {level} {100 * rate[(level, 'novice')][0]:.1f}% of tries, under 90%")
for skill in skills:
    for level in range(2, levels + 1):
        now, before = rate[(level, skill)][0], rate[(level - 1, skill)][0]
        if skill in ("novice", "casual") and now < before - 0.15 - slack((level, skill), (level - 1, skill)):
            problems.append(f"{skill}: level {level} is {100 * (before - now):.1f} points below level {level - 1}")
        if level > 10:
            earlier = [(level - k, skill) for k in (1, 2, 3)]
            average = sum(rate[k][0] for k in earlier) / 3
            if now > average + slack((level, skill), *earlier):
                problems.append(f"{skill}: level {level} ({100 * now:.1f}%) is easier than the three before it ({100 * average:.1f}%)")
if levels >= 30 and "good" in skills and rate[(30, "good")][0] < 0.5:
    problems.append(f"a good player clears level 30 {100 * rate[(30, 'good')][0]:.1f}% of tries, under 50%")
if level_one_frames and statistics.median(level_one_frames) / 60 >= 30:
    problems.append("a novice takes 30 s or more to clear level 1")
print("goals: " + ("all met" if not problems else "NOT met:\n  " + "\n  ".join(problems)))
if level_one_frames:
    print(f"novice clears level 1 in {statistics.median(level_one_frames) / 60:.1f} s of game time (median),"
          f" {max(level_one_frames) / 60:.1f} s at the longest")
print(f"difficulty: {csv}")
print(f"difficulty: {png}")
PY
