#!/usr/bin/env bash
# Sets up, builds and runs every test: the format check, release (GCC, with a smoke run of each
# benchmark), the installed package built into examples/hello-canopy, asan (clang 14, which also
# proves the clang build) with a short fuzz run, the thread tests under tsan, then the web build
# played end to end in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CANOPY_JOBS:-$(nproc)}

./scripts/setup.sh release asan
# ThreadSanitizer builds only the tests labelled "thread" (network and worker-thread code).
[ -f build/tsan/build.ninja ] || cmake --preset tsan >/dev/null
cmake --build --preset tsan --target canopy_thread_tests -j "$jobs"

echo "test: format (clang-format-14 --dry-run -Werror)"
if ! report=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror 2>&1); then
  echo "test: not formatted (run clang-format -i on them):"
  grep -o '^[^:]*:[0-9]*:[0-9]*: error: code should be clang-formatted' <<<"$report" | cut -d: -f1 | sort -u |
    sed 's/^/  /' || echo "$report"
  exit 1
fi

# Each test's environment (offscreen video, the null sound device, sanitizer options) comes with the
# test from CTest, so running ctest by hand behaves the same.
echo "test: release (with a smoke run of each benchmark)"
ctest --preset release -j "$jobs"
# The engine and framework as others use them: installed into a scratch prefix, then a project of
# its own (examples/hello-canopy) found through find_package, checked for a complete, relocatable
# package, built against it and run headless.
echo "test: package (install, build examples/hello-canopy against it, run it)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install build/release --prefix "$scratch/canopy" >"$scratch/install.log" || { cat "$scratch/install.log"; exit 1; }
cmake -S examples/hello-canopy -B "$scratch/hello" -G Ninja -DCMAKE_PREFIX_PATH="$scratch/canopy" \
  -DHELLO_CANOPY_CHECK_PACKAGE=ON >"$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/hello" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; exit 1; }
(cd "$scratch" && env -u DISPLAY TMPDIR="$scratch" ALSOFT_DRIVERS=null "$scratch/hello/hello-canopy")
echo "test: asan"
ctest --preset asan -j "$jobs"
# The fuzz target is built with libFuzzer by clang, so the asan build has it unless configured otherwise.
if ninja -C build/asan -t query canopy_fuzz_response >/dev/null 2>&1; then
  echo "test: fuzz (response stream parser, 30 s, AddressSanitizer)"
  mkdir -p build/asan/fuzz-corpus
  build/asan/tests/net/fuzz/fuzz_response -max_total_time=30 -timeout=10 build/asan/fuzz-corpus \
    > build/asan/fuzz.log 2>&1 || { tail -50 build/asan/fuzz.log; exit 1; }
  tail -1 build/asan/fuzz.log
  # The asset readers, the table loader, the chat packet path, the payload decryption and the replay
  # reader: 5 s each
  # from their committed seeds (what they find new stays in build/asan for the next run).
  for target in platform/skeleton/fuzz/fuzz_skeleton:platform/skeleton/fuzz/corpus/skeleton \
                platform/skeleton/fuzz/fuzz_atlas:platform/skeleton/fuzz/corpus/atlas \
                config/fuzz/fuzz_table:config/fuzz/corpus \
                net/fuzz/fuzz_chat:net/fuzz/corpus/chat net/fuzz/fuzz_aes:net/fuzz/corpus/aes \
                app/replay/fuzz/fuzz_replay:app/replay/fuzz/corpus; do
    binary=${target%%:*}
    name=${binary##*/}
    echo "test: fuzz ($name, 5 s, AddressSanitizer)"
    mkdir -p "build/asan/fuzz-corpus-$name"
    "build/asan/tests/$binary" -max_total_time=5 -timeout=10 "build/asan/fuzz-corpus-$name" \
      "tests/${target#*:}" > "build/asan/$name.log" 2>&1 || { tail -50 "build/asan/$name.log"; exit 1; }
    tail -1 "build/asan/$name.log"
  done
else
  echo "test: fuzz skipped (build/asan is not a clang build, so it has no fuzz target; remove build/asan to set it up again)"
fi
echo "test: tsan (thread-labelled tests)"
ctest --preset tsan -j "$jobs" --no-tests=ignore
echo "test: web (the WebAssembly build played by touch in headless Chromium)"
./scripts/web.sh --test
echo "test: all passed"
