#!/usr/bin/env bash
# Mutation testing of framework modules: ./scripts/mutate.sh MODULE... [--sample N] [--seed S]
# (MODULE is a folder of src/, e.g. ui or scene/debug; --help lists the options). Works on a mirror of
# this checkout in build/mutate, never on the checkout itself. Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 tools/mutate/mutate.py "$@"
