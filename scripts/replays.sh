#!/usr/bin/env bash
# Plays the recorded runs kept as tests (tests/app/replay/runs/*.cdr) through the current build and
# prints every duel's digest, the recorded one beside the one played where they differ. The runs
# keep their input (the presses, the keys, each frame's time), so when a change of the rules or of
# the level rows is meant to change how they end, `--write` records their new ends over the old
# files; review the printed differences before committing them.
#   scripts/replays.sh [--write] [build dir, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."

write=0
build=build/release
for arg in "$@"; do
  case $arg in
    --write) write=1 ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "replays.sh: unknown option $arg (see --help)" >&2; exit 2 ;;
    *) build=$arg ;;
  esac
done
game=$build/src/app/game/canopy-duel
if [ ! -x "$game" ]; then
  echo "replays.sh: no $game; build it first (cmake --build --preset release)" >&2
  exit 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
changed=0
for run in tests/app/replay/runs/*.cdr; do
  name=$(basename "$run")
  # The same input played again, recorded anew: its digests are the run's ends under this build.
  if ! env -u DISPLAY ALSOFT_DRIVERS=null "$game" --headless --replay "$run" --record "$scratch/$name" \
      >"$scratch/$name.log" 2>&1; then
    cat "$scratch/$name.log" >&2
    echo "replays.sh: $name could not be played" >&2
    exit 1
  fi
  if grep -q '^duel [0-9]*: played' "$scratch/$name.log"; then
    changed=1
    echo "$name: ends differently now"
    grep '^duel ' "$scratch/$name.log" | sed 's/^/  /'
    if [ $write = 1 ]; then
      mv "$scratch/$name" "$run"
      echo "  written"
    fi
  else
    echo "$name: ends as recorded ($(grep -c '^duel ' "$scratch/$name.log") duels)"
  fi
done
if [ $changed = 1 ] && [ $write = 0 ]; then
  echo "replays.sh: some runs end differently; rerun with --write to keep their new ends"
  exit 1
fi
