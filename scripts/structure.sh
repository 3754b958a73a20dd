#!/usr/bin/env bash
# Figures of the code's structure: the five largest source files, the friend declarations, the
# mutable statics and the singleton idioms in use. Options go to tools/layers/structure.py
# (--list for every site; --ast build/release to cross-check the statics with clang-query).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/layers/structure.py . "$@"
