#!/usr/bin/env bash
# Sets up, builds and runs every test: release (with a smoke run of each benchmark) and asan, then the
# thread tests under tsan.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh release asan
# ThreadSanitizer builds only the tests labelled "thread" (network and worker-thread code).
[ -f build/tsan/build.ninja ] || cmake --preset tsan >/dev/null
cmake --build --preset tsan --target canopy_thread_tests -j "${CANOPY_JOBS:-$(nproc)}"

unset DISPLAY
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null LP_NUM_THREADS=2
jobs=${CANOPY_JOBS:-$(nproc)}

echo "test: release"
ctest --preset release -j "$jobs"
echo "test: benchmark smoke run"
for b in build/release/bench/*/canopy_bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.01 >/dev/null
done
echo "test: fuzz (response stream parser, 30 s, AddressSanitizer)"
cmake --build build/release --target canopy_fuzz_response
mkdir -p build/release/fuzz-corpus
build/release/tests/net/fuzz/fuzz_response -max_total_time=30 -timeout=10 build/release/fuzz-corpus \
  > build/release/fuzz.log 2>&1 || { tail -50 build/release/fuzz.log; exit 1; }
tail -1 build/release/fuzz.log
echo "test: asan"
ctest --preset asan -j "$jobs"
echo "test: tsan (thread-labelled tests)"
ctest --preset tsan -j "$jobs" --no-tests=ignore
echo "test: all passed"
