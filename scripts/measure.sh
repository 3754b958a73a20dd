#!/usr/bin/env bash
# Start-up and memory of the game, measured from outside with public tools (GNU time, date):
#  - start-up to the first rendered frame, headless: `canopy-duel --headless --frames 1` with real
#    GL ES pixels (offscreen context, `--screenshot-dir`) and with the recording device, best of 5;
#  - peak resident memory while the bot plays levels headless (GNU time's maximum resident set).
# Builds the release preset first. Goals: start-up <= 300 ms, peak memory <= 100 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh release >/dev/null
exe=build/release/src/app/game/canopy-duel
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT

best_ms() {
  local best=999999
  for _ in 1 2 3 4 5; do
    local s e ms
    s=$(date +%s%N)
    "$@" >/dev/null 2>&1
    e=$(date +%s%N)
    ms=$(((e - s) / 1000000))
    ((ms < best)) && best=$ms
  done
  echo "$best"
}

gl_ms=$(best_ms "$exe" --headless --frames 1 --prefs "$prefs/a.sqlite" --screenshot-dir "$prefs/shots")
null_ms=$(best_ms "$exe" --headless --frames 1 --prefs "$prefs/b.sqlite")
peak_kb=$(/usr/bin/time -f %M "$exe" --headless --levels 10 --prefs "$prefs/c.sqlite" 2>&1 >/dev/null | tail -1)
echo "start-up to the first frame, real GL ES pixels: ${gl_ms} ms (goal <= 300 ms)"
echo "start-up to the first frame, recording device: ${null_ms} ms"
echo "peak resident memory over 10 headless duels: $((peak_kb / 1024)) MB (goal <= 100 MB)"
