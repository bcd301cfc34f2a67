#!/usr/bin/env bash
# Fetches the browser build's libraries from Debian's source packages (the versions Debian 12 ships) and
# builds them with Emscripten into build/web-deps/prefix. Cached: a finished library is not built again.
# The machine's apt sources are left as they are: a private apt state under build/web-deps/apt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD/build/web-deps
prefix=$root/prefix
stamp=$prefix/.built-v2
if [ -f "$stamp" ]; then
  exit 0
fi
jobs=${JOBS:-6}
export NODE_PATH=${NODE_PATH:-$(dirname "$(dpkg -L node-acorn | grep -m1 '/acorn$')")}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
mkdir -p "$root/apt/lists/partial" "$root/src" "$prefix/include" "$prefix/lib"

# Source entries for the suites and components of the machine's own Debian entries.
sources=$root/apt/sources
mkdir -p "$sources"
suites=$(. /etc/os-release && echo "$VERSION_CODENAME")
cat >"$sources/debian-src.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$sources"
  -o Dir::State::Lists="$root/apt/lists" -o Dir::Cache="$root/apt/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
mkdir -p "$root/apt/cache/archives/partial"

fetch() { # package version-glob folder
  local pkg=$1 folder=$2
  if [ -d "$root/src/$folder" ]; then
    return
  fi
  if [ ! -f "$root/apt/lists/.updated" ]; then
    apt-get "${apt_opts[@]}" -qq update
    touch "$root/apt/lists/.updated"
  fi
  (cd "$root/src" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg" >/dev/null &&
    dpkg-source --no-check -x "$(ls -t "${pkg}"_*.dsc | head -1)" "$folder" >/dev/null)
}

fetch libsdl2 SDL2
fetch box2d box2d
fetch libsdl2-mixer SDL2_mixer

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# SDL2: WebGL renderer, Web Audio, browser events; no threads.
emcmake cmake -S "$root/src/SDL2" -B "$root/build/SDL2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${launcher[@]}" >/dev/null
cmake --build "$root/build/SDL2" -j "$jobs" >/dev/null
cmake --install "$root/build/SDL2" >/dev/null

# Box2D: the library only.
emcmake cmake -S "$root/src/box2d" -B "$root/build/box2d" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}" >/dev/null
cmake --build "$root/build/box2d" -j "$jobs" >/dev/null
cmake --install "$root/build/box2d" >/dev/null

# SDL2_mixer: the mixer and WAV only (the game synthesises its sounds; no codec is needed).
mixer=$root/src/SDL2_mixer/src
mkdir -p "$root/build/SDL2_mixer"
objs=()
for c in mixer.c effect_position.c effect_stereoreverse.c effects_internal.c music.c utils.c \
  codecs/load_aiff.c codecs/load_voc.c codecs/music_wav.c codecs/mp3utils.c; do
  o=$root/build/SDL2_mixer/$(basename "$c" .c).o
  ${launcher:+ccache} emcc -O2 -DMUSIC_WAV -I"$prefix/include/SDL2" -I"$root/src/SDL2_mixer/include" \
    -I"$mixer" -I"$mixer/codecs" -c "$mixer/$c" -o "$o"
  objs+=("$o")
done
emar rcs "$prefix/lib/libSDL2_mixer.a" "${objs[@]}"
cp "$root/src/SDL2_mixer/include/SDL_mixer.h" "$prefix/include/SDL2/"

# nlohmann/json is header-only: Debian's headers serve as they are.
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
touch "$stamp"
echo "web_deps: built SDL2, Box2D and SDL2_mixer into $prefix"
