#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds the
# given presets (default: release); CANOPY_TARGETS="a b" builds only those targets, and
# CANOPY_EXTRA_PACKAGES="p q" installs those packages too. Safe to run
# again: a set-up machine installs nothing and ninja rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libx11-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libssl-dev libasio-dev libcurl4-openssl-dev
  libspdlog-dev libcli11-dev libstb-dev libfreetype-dev librsvg2-bin libopenal-dev libvorbis-dev
  fonts-dejavu-core fonts-droid-fallback time xvfb xdotool brotli
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
)
# A script with needs of its own (the coverage report's gcovr) names them here.
read -r -a extra <<<"${CANOPY_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all ${#packages[@]} packages present"
fi

presets=("$@")
((${#presets[@]})) || presets=(release)
jobs=${CANOPY_JOBS:-$(nproc)}
for preset in "${presets[@]}"; do
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null
  fi
  echo "setup: building $preset${CANOPY_TARGETS:+ ($CANOPY_TARGETS)}"
  targets=()
  for t in ${CANOPY_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
done
