#!/usr/bin/env bash
# Builds the game's page into build/web/: the web libraries first (cached), then the game with Emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten's JavaScript optimiser loads acorn, which Debian's node-acorn installs outside Node's path.
NODE_PATH=$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn$')")
export NODE_PATH
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
bash scripts/web_deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-6}"
