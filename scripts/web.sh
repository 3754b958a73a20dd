#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly, Debian's emscripten) into build/web/: index.html,
# canopy-duel.js, canopy-duel.wasm and canopy-duel.data, made an installable app by tools/web/pwa.py
# (the manifest, the icons, the service worker sw.js that keeps the build for offline play) and
# precompressed (NAME.gz and NAME.br beside each). With --serve it then serves build/web/ on
# 127.0.0.1 (port 8080, or CANOPY_WEB_PORT) with tools/web/serve.py, which sends the compressed files
# with their headers; with --test it plays the page end to end in headless Chromium on a phone's touch
# screen (tests/web/play.mjs, screenshots in build/web/screenshots).
#
# Installs the Debian packages it needs (only those missing), builds the host's generated art through
# the release preset, and unpacks Debian's source packages of Box2D and FreeType once into
# build/web/third_party (adding a deb-src entry for the configured Debian archive when there is none).
# A second run reuses all of it and rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
test=0
for arg in "$@"; do
  case $arg in
    --serve) serve=1 ;;
    --test) test=1 ;;
    *) echo "usage: $0 [--serve | --test]" >&2; exit 2 ;;
  esac
done

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten dpkg-dev python3 fonts-dejavu-core googletest optipng fonttools)
# The end-to-end test: Debian's chromium, driven by playwright-core (npm) under node.
if ((test)); then
  packages+=(chromium)
  command -v node >/dev/null || packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "web: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# What the host's tools make (atlases, rasterised SVGs, synthesised sounds, the browser's copies of
# the sounds) goes into the data file, with our assets and the font, gathered small into
# build/web/bundle.
CANOPY_TARGETS="canopy_assets canopy_sounds" ./scripts/setup.sh release

web=build/web
third=$web/third_party
mkdir -p "$third"
python3 tools/web/stage.py "$web/bundle" assets build/release/assets build/release/web-assets/sound \
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# Debian's source packages, unpacked with their patches into $third/<name>.
have_deb_src() {
  grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/
}
unpack_source() {
  local name=$1 package=$2
  [ -d "$third/$name" ] && return
  if ! have_deb_src; then
    echo "web: adding the source entries of the configured Debian archive"
    local from=/etc/apt/sources.list.d/debian.sources
    if [ -f "$from" ]; then
      sed -e 's/^Types: deb$/Types: deb-src/' "$from" | "${sudo[@]}" tee /etc/apt/sources.list.d/canopy-deb-src.sources >/dev/null
    else
      sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee /etc/apt/sources.list.d/canopy-deb-src.list >/dev/null
    fi
    "${sudo[@]}" apt-get update -qq
  fi
  local work
  work=$(mktemp -d "$third/.unpack-XXXXXX")
  echo "web: unpacking Debian's $package source"
  (cd "$work" && apt-get source -qq "$package" >/dev/null 2>&1) ||
    (cd "$work" && apt-get source "$package")
  local dir
  dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -1)
  mv "$dir" "$third/$name"
  rm -rf "$work"
}
unpack_source box2d box2d
unpack_source freetype freetype

# Debian's emscripten runs its JavaScript optimiser under the system's node, which needs the
# packaged modules.
export NODE_PATH=/usr/share/nodejs
start=$(date +%s)
emcmake cmake -S . -B "$web/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCANOPY_WERROR=ON \
  -DCANOPY_WEB_THIRD_PARTY="$PWD/$third" -DCANOPY_WEB_BUNDLE="$PWD/$web/bundle" >/dev/null
echo "web: building canopy-duel for WebAssembly"
targets=(--target canopy-duel)
((test)) && targets+=(--target canopy_web_tests)
cmake --build "$web/cmake" "${targets[@]}" -j "${CANOPY_JOBS:-$(nproc)}"
for f in canopy-duel.js canopy-duel.wasm canopy-duel.data; do
  cp -p "$web/cmake/src/app/game/$f" "$web/$f"
done
cp -p src/app/game/web/index.html "$web/index.html"
bytes=$(cat "$web"/index.html "$web"/canopy-duel.{js,wasm,data} | wc -c)
echo "web: build/web ready in $(($(date +%s) - start)) s, $((bytes / 1024)) KiB (index.html, canopy-duel.js/.wasm/.data)"
python3 tools/web/pwa.py "$web" assets/Image/splash/logo.svg src/app/game/web/sw.js

if ((test)); then
  # The test programs that run inside the page, beside it in build/web/tests.
  mkdir -p "$web/tests"
  cp -p tests/web/unit.html "$web/tests/unit.html"
  for f in "$web"/cmake/canopy_web_tests_*.js "$web"/cmake/canopy_web_tests_*.wasm; do
    cp -p "$f" "$web/tests/"
  done
  # playwright-core as the lockfile pins it, installed again only when the lockfile changed.
  if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.canopy-lock; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    cp tests/web/package-lock.json tests/web/node_modules/.canopy-lock
  fi
  rm -rf "$web/screenshots"
  node tests/web/play.mjs --out "$web/screenshots"
  node tests/web/replay.mjs
fi

if ((serve)); then
  port=${CANOPY_WEB_PORT:-8080}
  echo "web: serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 tools/web/serve.py --port "$port" "$web"
fi
