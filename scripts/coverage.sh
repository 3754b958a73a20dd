#!/usr/bin/env bash
# Line and branch coverage of the code by the tests: builds the coverage preset (GCC, -O0 --coverage,
# in build/coverage), runs its tests, and writes gcovr's report: HTML per file in
# build/coverage/html/index.html and a table per module of src/ on standard output (also in
# build/coverage/summary.txt). Installs gcovr the way scripts/setup.sh installs the build's packages.
# Not part of the test command. ./scripts/coverage.sh [CTEST-ARGS...], e.g. -R '^(ui|effects)$'.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CANOPY_JOBS:-4}
# A compiler cache shared between checkouts would hand back objects whose coverage notes name the
# sources of the checkout that built them first, so this build compiles everything itself.
export CCACHE_DISABLE=1

CANOPY_EXTRA_PACKAGES=gcovr CANOPY_JOBS=$jobs ./scripts/setup.sh coverage
out=build/coverage
# Counts from an earlier run would add up with this one's.
find "$out" -name '*.gcda' -delete
echo "coverage: running the tests"
ctest --preset coverage -j "$jobs" "$@" || echo "coverage: some tests failed; their coverage counts anyway"

rm -rf "$out/html"
mkdir -p "$out/html"
echo "coverage: gcovr"
# Branches the compiler adds for exceptions it may throw, and those on lines it cannot reach, say
# nothing about the tests: left out.
gcovr -r . "$out" -j "$jobs" --filter 'src/' \
  --exclude-unreachable-branches --exclude-throw-branches \
  --html-details "$out/html/index.html" --json-summary "$out/summary.json" >/dev/null
python3 - "$out/summary.json" <<'PY' | tee "$out/summary.txt"
import collections, json, sys

files = json.load(open(sys.argv[1]))["files"]
split = {"scene", "platform", "game", "content"}  # folders whose subfolders are modules of their own
totals = collections.defaultdict(lambda: [0, 0, 0, 0])
for f in files:
    parts = f["filename"].split("/")[1:-1]
    names = [parts[0]] if parts else ["."]
    if parts and parts[0] in split and len(parts) > 1:
        names.append(parts[0] + "/" + parts[1])
    for name in names:
        t = totals[name]
        t[0] += f["line_covered"]; t[1] += f["line_total"]
        t[2] += f["branch_covered"]; t[3] += f["branch_total"]

def pct(a, b):
    return f"{100.0 * a / b:5.1f} %" if b else "    -  "

print(f"{'module':<22} {'lines':>18} {'branches':>18}")
for name in sorted(totals):
    lc, lt, bc, bt = totals[name]
    print(f"{name:<22} {pct(lc, lt)} {lc:>5}/{lt:<5} {pct(bc, bt)} {bc:>5}/{bt:<5}")
PY
echo "coverage: per file in $out/html/index.html"
