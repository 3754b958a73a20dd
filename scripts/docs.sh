#!/usr/bin/env bash
# Builds the API reference of the engine and the framework into build/docs/html (index.html), with
# Doxygen over their headers; its main page is the README's module table and the way to use the
# installed package. Fails, listing them, on any Doxygen warning and on any type in those headers
# that nothing describes. Installs Debian's doxygen when it is missing (through sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! dpkg-query -W -f='${Status}' doxygen 2>/dev/null | grep -q 'install ok installed'; then
  echo "docs: installing doxygen"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends doxygen
fi

out=build/docs
rm -rf "$out/html"
mkdir -p "$out"
version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "docs: no project(... VERSION x.y.z) in CMakeLists.txt"; exit 1; }

# The main page: what the package is, the README's module table, and how to use the package.
{
  echo "# Canopy $version {#mainpage}"
  echo
  echo "The engine (\`src/platform/\`) and the general utility framework beside the game, as the"
  echo "installed CMake package \`find_package(Canopy CONFIG)\` gives them. The game's own modules are"
  echo "in the table for the layering; their headers are not part of this reference."
  echo
  awk '/^## /{show = ($0 == "## Modules and layers" || $0 == "## Using the framework in your own project")} show' README.md
} >"$out/mainpage.md"

header_list=$(find src -name '*.h' -not -path 'src/game/*' -not -path 'src/content/*' -not -path 'src/app/*' \
  -not -path '*/web/*' | sort)
undescribed=$(python3 tools/docs/doc_filter.py --check $header_list || true)

{
  cat tools/docs/Doxyfile
  echo "PROJECT_NUMBER = $version"
  echo "INPUT += $out/mainpage.md"
  echo "USE_MDFILE_AS_MAINPAGE = $out/mainpage.md"
  echo "OUTPUT_DIRECTORY = $out"
  echo "WARN_LOGFILE = $out/warnings.log"
} | doxygen - >"$out/doxygen.log" 2>&1 || { cat "$out/doxygen.log"; exit 1; }

status=0
if [ -s "$out/warnings.log" ]; then
  echo "docs: Doxygen warnings on the public headers:"
  sed "s|^$PWD/||" "$out/warnings.log"
  status=1
fi
if [ -n "$undescribed" ]; then
  echo "docs: types nothing describes (give each a comment saying what it is, who owns what, units):"
  echo "$undescribed"
  status=1
fi
if ((status)); then
  exit 1
fi
echo "docs: $(wc -w <<<"$header_list") headers, $(ls "$out/html"/class*.html 2>/dev/null | grep -vc -- '-members') class pages: $out/html/index.html"
