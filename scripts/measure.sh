#!/usr/bin/env bash
# Start-up and memory of the game, measured from outside with public tools (GNU time, date):
#  - start-up to the first rendered frame, headless: `canopy-duel --headless --frames 1` with real
#    GL ES pixels (offscreen context, `--screenshot-dir`) and with the recording device, best of 5;
#  - start-up of the window on a virtual display (Xvfb, started once beforehand): to the splash's
#    first frame (`canopy-duel --frames 1`), and with the splash skipped to the game scene's first
#    frame (`--no-splash --frames 1`), best of 5; each includes the window's own creation;
#  - peak resident memory while the bot plays levels headless (GNU time's maximum resident set).
# Builds the release preset first. Goals: start-up <= 300 ms, the splash's first frame <= 150 ms,
# peak memory <= 100 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh release >/dev/null
exe=build/release/src/app/game/canopy-duel
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2
prefs=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb"; rm -rf "$prefs"' EXIT

# Runs a measured program with its output kept aside; when it fails, says so on stderr with the last
# 40 lines of that output and hands back its exit status.
checked() {
  local rc=0
  "$@" >"$prefs/output.log" 2>&1 || rc=$?
  if ((rc != 0)); then
    {
      echo "measure: failed with exit status $rc: $*"
      echo "measure: the last 40 lines of its output:"
      tail -n 40 "$prefs/output.log"
    } >&2
    return "$rc"
  fi
}

# Command substitutions do not stop at a failure, so each step hands a failure on by hand.
best_ms() {
  local best=999999
  for _ in 1 2 3 4 5; do
    local s e ms
    s=$(date +%s%N)
    checked "$@" || return
    e=$(date +%s%N)
    ms=$(((e - s) / 1000000))
    ((ms < best)) && best=$ms
  done
  echo "$best"
}

gl_ms=$(best_ms "$exe" --headless --frames 1 --prefs "$prefs/a.sqlite" --screenshot-dir "$prefs/shots")
null_ms=$(best_ms "$exe" --headless --frames 1 --prefs "$prefs/b.sqlite")
splash_ms=
nosplash_ms=
if command -v Xvfb >/dev/null; then
  # -displayfd picks a free display and writes its number when the server is ready.
  Xvfb -displayfd 3 -screen 0 1280x1280x24 -nolisten tcp 3>"$prefs/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$prefs/display" ] && break; sleep 0.05; done
  display=":$(cat "$prefs/display")"
  splash_ms=$(best_ms env -u SDL_VIDEODRIVER DISPLAY="$display" "$exe" --frames 1 --prefs "$prefs/d.sqlite")
  nosplash_ms=$(best_ms env -u SDL_VIDEODRIVER DISPLAY="$display" "$exe" --no-splash --frames 1 \
    --prefs "$prefs/e.sqlite")
fi
checked /usr/bin/time -o "$prefs/peak" -f %M "$exe" --headless --levels 10 --prefs "$prefs/c.sqlite"
peak_kb=$(tail -n 1 "$prefs/peak")
echo "start-up to the first frame, real GL ES pixels: ${gl_ms} ms (goal <= 300 ms)"
echo "start-up to the first frame, recording device: ${null_ms} ms"
if [ -n "$splash_ms" ]; then
  echo "window start-up to the splash's first frame: ${splash_ms} ms (goal <= 150 ms)"
  echo "window start-up to the game scene's first frame, splash skipped: ${nosplash_ms} ms (goal <= 300 ms)"
else
  echo "window start-up not measured: no Xvfb (Debian package xvfb)"
fi
echo "peak resident memory over 10 headless duels: $((peak_kb / 1024)) MB (goal <= 100 MB)"
