#!/usr/bin/env bash
# Installs the Debian packages Curbside needs. Safe to run again.
# usage: scripts/install_deps.sh [play|dev]   (default dev: everything)
#        scripts/install_deps.sh --list play|dev   prints the packages of a set, one a line
# play: what building and playing the game needs (`make play`); dev: that and what the tests, the
# benchmarks, fuzzing, clang-tidy, the package checks and the native bridge's test need.
# SKIP_DEPS=1 skips the step (a machine set up by hand, or without apt).
set -euo pipefail

play=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libbox2d-dev
  librsvg2-dev librsvg2-bin libpango1.0-dev libcairo2-dev nlohmann-json3-dev libcurl4-openssl-dev
  fonts-noto-cjk fonts-noto-color-emoji
)
# The clang runtime (libFuzzer, sanitizers) is added to this set for the clang that is installed.
dev=(
  ccache git python3 sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format clang-tidy
  sox xvfb xauth xdotool x11-apps hyperfine
  file man-db appstream desktop-file-utils lintian debhelper
  openjdk-17-jdk-headless
  emscripten node-acorn nodejs chromium dpkg-dev brotli
)

by_hand() {
  cat >&2 <<'EOF'
install_deps: this system has no apt. Install by hand, then run with SKIP_DEPS=1:
  to play:    a C++20 compiler (GCC 12 or clang 14 or later), CMake 3.25 or later, Ninja, pkg-config,
              the development files of SQLite 3, SDL2, SDL2_mixer, SDL2_image, Box2D 2.4, librsvg 2
              (and its rsvg-convert tool), Pango and Cairo, nlohmann-json 3 and libcurl, and the Noto
              CJK and Noto Color Emoji fonts;
  to develop: also GoogleTest and GoogleMock, Google Benchmark, clang with its sanitizer and libFuzzer
              runtime, clang-format, clang-tidy, ccache, git, Python 3, the sqlite3 tool, sox, Xvfb
              with xauth, xdotool and xwd, hyperfine, file, man, appstreamcli, desktop-file-validate,
              lintian, debhelper, a JDK 17 (javac and jni.h), and for the browser build Emscripten,
              Node.js with acorn, Chromium, dpkg-dev and brotli.
EOF
}

if [ "${1:-}" = --list ]; then
  case "${2:-}" in
    play) printf '%s\n' "${play[@]}" ;;
    dev) printf '%s\n' "${play[@]}" "${dev[@]}" ;;
    *) echo "usage: install_deps.sh --list play|dev" >&2; exit 2 ;;
  esac
  exit 0
fi
if [ "${SKIP_DEPS:-0}" = 1 ]; then
  echo "install_deps: skipped (SKIP_DEPS=1)"
  exit 0
fi
case "${1:-dev}" in
  play) packages=("${play[@]}") ;;
  dev) packages=("${play[@]}" "${dev[@]}") ;;
  *) echo "usage: install_deps.sh [play|dev]" >&2; exit 2 ;;
esac
if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  by_hand
  exit 1
fi

run=()
if [ "$(id -u)" -ne 0 ]; then
  run=(sudo)
fi

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# apt-get waits for dpkg's lock (DPkg::Lock::Timeout) but not for the lists lock that a running
# `apt-get update` holds: a command refused for a lock is tried again every 5 s, for up to 300 s.
apt_waiting() {
  local tries=0 out status
  while :; do
    status=0
    out="$("${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@" 2>&1)" || status=$?
    [ -z "$out" ] || printf '%s\n' "$out"
    if [ $status -eq 0 ]; then
      return 0
    fi
    if ! grep -q 'Could not get lock' <<<"$out" || [ $tries -ge 60 ]; then
      echo "install_deps: apt-get $1 failed (exit $status)" >&2
      exit $status
    fi
    tries=$((tries + 1))
    echo "install_deps: apt is busy elsewhere; waiting for its lock"
    sleep 5
  done
}

updated=0
install() {
  [ $# -gt 0 ] || return 0
  if [ ${#run[@]} -gt 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "install_deps: need root or sudo to install: $*" >&2
    exit 1
  fi
  echo "install_deps: installing $*"
  # Another apt (an unattended upgrade on a fresh machine) may hold a lock: wait for it.
  if [ $updated -eq 0 ]; then
    apt_waiting update -qq
    updated=1
  fi
  apt_waiting install -y -qq --no-install-recommends "$@"
}

mapfile -t missing < <(missing_of "${packages[@]}")
install "${missing[@]}"
if [ "${1:-dev}" = dev ]; then
  major="$(clang -dumpversion | cut -d. -f1)"
  mapfile -t missing < <(missing_of "libclang-rt-$major-dev")
  install "${missing[@]}"
fi
