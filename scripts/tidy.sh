#!/usr/bin/env bash
# Runs clang-tidy-14 with the repository's .clang-tidy (bugprone and performance checks) over our
# sources in src/, tools/, bench/ and tests/, using the release build's compile_commands.json, in
# parallel (CANOPY_JOBS jobs, default 4). With file arguments it checks only those: a header through
# the source beside it or one that includes it; a file no source of the build compiles (a web/ seam,
# a deleted file) is left out with a note. Fails with the findings listed (each once, in our headers
# too) and a count per check.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
root=$PWD
db=build/release/compile_commands.json
jobs=${CANOPY_JOBS:-4}
tidy=${CLANG_TIDY:-clang-tidy-14}

if ! command -v "$tidy" >/dev/null; then
  echo "tidy: $tidy not found (scripts/setup.sh installs clang-tidy-14)"
  exit 2
fi
[ -f "$db" ] || cmake --preset release >/dev/null

# The sources the release build compiles; the browser's web/ seams and anything not in this build
# have no compile command and are left out.
mapfile -t known < <(python3 -c '
import json, os, sys
root = sys.argv[1]
for entry in json.load(open(sys.argv[2])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("src", "tools", "bench", "tests"):
        print(rel)
' "$root" "$db" | sort -u)

# Prints the first compiled source (read from stdin) that includes the header argv[1], directly or
# through other headers; an include names a file beside the including one, under its top folder or
# under src/ (or, by its bare name, a header of a folder on an include path).
includer='
import os, re, sys
sources = sys.stdin.read().split()
want = sys.argv[1]
cache = {}
def includes(path):
    if path not in cache:
        try:
            text = open(path, errors="replace").read()
        except OSError:
            text = ""
        places = [os.path.dirname(path), path.split("/")[0], "src"]
        found = []
        for name in re.findall(r"^#include \"([^\"]+)\"", text, re.M):
            hits = [d + "/" + name for d in places if os.path.exists(d + "/" + name)]
            if hits:
                found.append(hits[0])
            elif os.path.basename(want) == name:
                found.append(want)  # found through an include path of its own
        cache[path] = found
    return cache[path]
for source in sources:
    seen, todo = set(), [source]
    while todo:
        path = todo.pop()
        if path == want:
            print(source)
            sys.exit(0)
        if path not in seen:
            seen.add(path)
            todo.extend(includes(path))
'

declare -A compiled=()
for f in "${known[@]}"; do compiled[$f]=1; done
declare -A chosen=()
files=()
if (($#)); then
  for arg in "$@"; do
    rel=$(cd "$caller" && realpath -m --relative-to="$root" "$arg")
    src=$rel
    if [[ $rel == *.h ]]; then
      # A header is checked through the source beside it, or else through one that includes it.
      src=${rel%.h}.cpp
      if [ -z "${compiled[$src]:-}" ]; then
        src=$(printf '%s\n' "${known[@]}" | python3 -c "$includer" "$rel")
      fi
    fi
    if [ -n "$src" ] && [ -n "${compiled[$src]:-}" ]; then
      [ -n "${chosen[$src]:-}" ] || files+=("$src")
      chosen[$src]=1
    else
      echo "tidy: $arg left out: no source of the release build compiles it"
    fi
  done
  ((${#files[@]})) || exit 0
else
  files=("${known[@]}")
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "tidy: ${#files[@]} files, $jobs jobs"
# GCC-only warning options in the compile commands mean nothing to clang; -Werror must not turn the
# compiler's own warnings into findings here (the builds hold those).
printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -I{} sh -c \
  '"$1" -p "$2" --quiet --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-error "$3" \
     >"$4/$(echo "$3" | tr / _).log" 2>&1 || true' _ "$tidy" "$db" {} "$out"

# One finding per line and place; a header's findings come once however many sources include it.
findings=$(cat "$out"/*.log | grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error): ' |
  sed "s|^$root/||" | sort -u || true)
if [ -z "$findings" ]; then
  echo "tidy: no findings"
  exit 0
fi
echo "$findings"
echo "tidy: $(wc -l <<<"$findings") findings:"
grep -oE '\[[a-z0-9.,-]+\]$' <<<"$findings" | sort | uniq -c | sort -rn
exit 1
