#!/usr/bin/env bash
# The recorded runs kept as tests (tests/app/replay/runs/*.cdr).
#   scripts/replays.sh [build dir]           plays each through the build (headless, full speed)
#                                            and prints every duel's digest, the recorded one beside
#                                            the one played where they differ; exits 1 if one does
#   scripts/replays.sh --record [build dir]  records them all again by playing in a window on a
#                                            virtual display (Xvfb; the bot aims, xdotool cancels a
#                                            draw and pauses), and prints the digests before and
#                                            after; for a change of the rules or of the level rows
#                                            meant to change how they end. Review, then commit.
# The default build dir is build/release.
set -euo pipefail
cd "$(dirname "$0")/.."

record=0
build=build/release
for arg in "$@"; do
  case $arg in
    --record) record=1 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "replays.sh: unknown option $arg (see --help)" >&2; exit 2 ;;
    *) build=$arg ;;
  esac
done
game=$build/src/app/game/canopy-duel
if [ ! -x "$game" ]; then
  echo "replays.sh: no $game; build it first (cmake --build --preset release)" >&2
  exit 2
fi
runs=tests/app/replay/runs
scratch=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The duels of a replay as this build plays them.
digests() {
  env -u DISPLAY ALSOFT_DRIVERS=null "$game" --headless --replay "$1" 2>&1 | grep '^duel ' || true
}

if [ $record = 0 ]; then
  differ=0
  for run in "$runs"/*.cdr; do
    out=$(env -u DISPLAY ALSOFT_DRIVERS=null "$game" --headless --replay "$run" --verify 2>&1) || true
    if grep -q '^replay: .*verified' <<<"$out"; then
      echo "$(basename "$run"): ends as recorded"
    else
      differ=1
      echo "$(basename "$run"): ends differently now"
    fi
    grep '^duel ' <<<"$out" | sed 's/^/  /'
  done
  [ $differ = 0 ] || echo "replays.sh: some runs end differently; scripts/replays.sh --record records them again"
  exit $differ
fi

for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "replays.sh: --record needs $tool (scripts/setup.sh installs it)" >&2; exit 2; }
done
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1400x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1

# play NAME WANT ARGS...: records runs in a window until one ends as WANT says (a grep pattern on
# the program's output), trying seeds 1 to 20; with CANCEL_AND_PAUSE=1 a tap (a draw let go where it
# began) and a pause and resume are sent once play is under way.
play() {
  local name=$1 want=$2
  shift 2
  for seed in $(seq 1 20); do
    local file=$scratch/$name
    DISPLAY=$display ALSOFT_DRIVERS=null timeout 120 "$game" --seed "$seed" --record "$file" "$@" \
      >"$scratch/$name.log" 2>&1 &
    local pid=$!
    if [ "${CANCEL_AND_PAUSE:-0}" = 1 ]; then
      sleep 4
      local window
      window=$(DISPLAY=$display xdotool search --name "Canopy Duel" 2>/dev/null | head -1) || true
      if [ -n "$window" ]; then
        DISPLAY=$display xdotool mousemove --window "$window" 300 900 mousedown 1 sleep 0.4 mouseup 1 \
          sleep 0.5 key --window "$window" p sleep 1 key --window "$window" p 2>/dev/null || true
      fi
    fi
    wait $pid || true
    if [ -f "$file" ] && grep -q "$want" "$scratch/$name.log" && { [ "${CANCEL_AND_PAUSE:-0}" = 0 ] ||
        env -u DISPLAY "$game" --headless --replay "$file" | grep -q '2 pause keys'; }; then
      echo "$name: seed $seed"
      echo "  before:"; digests "$runs/$name" | sed 's/^/    /'
      echo "  after:"; digests "$file" | sed 's/^/    /'
      mv "$file" "$runs/$name"
      return 0
    fi
  done
  echo "replays.sh: $name: no seed from 1 to 20 gave a run that ends as wanted ($want)" >&2
  return 1
}

play win-head-shots.cdr 'level   3 .*won' --autoplay=0.95 --levels 3
CANCEL_AND_PAUSE=1 play loss-after-cancel-and-pause.cdr ' lost ' --autoplay=0 --start-level 5 --levels 1
play boss-level-10.cdr 'level  10 .*won' --autoplay=0.95 --start-level 10 --levels 1
