#!/usr/bin/env bash
# Installs every Debian package Curbside needs to build, test and play. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev
  librsvg2-dev librsvg2-bin libpango1.0-dev libcairo2-dev
  fonts-noto-cjk fonts-noto-color-emoji
  nlohmann-json3-dev libcurl4-openssl-dev
  sox xvfb xauth xdotool x11-apps
  hyperfine python3
  clang libclang-rt-14-dev
  librsvg2-bin file appstream desktop-file-utils clang-tidy
  emscripten node-acorn nodejs chromium dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
