#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the program; without a display it runs
# its headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh release
exe=build/release/src/app/canopy-duel
[ -x "$exe" ] || exe=build/release/src/app/demo/canopy-demo
exec "$exe" "$@"
