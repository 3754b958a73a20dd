#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the program; without a display it runs
# its headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the game and its art: the tests and benchmarks are the test command's business.
CANOPY_TARGETS="canopy-duel canopy_assets" ./scripts/setup.sh release
# Without a display the game says so and plays its headless autoplay demo.
exec build/release/src/app/game/canopy-duel "$@"
