#!/usr/bin/env bash
# Builds the Debian package from a build folder (or takes a built one: --deb, as the source package's
# test does), checks what it holds, unpacks it into a scratch root with dpkg -x and runs the unpacked
# game headless: it must find its data inside that root, not in the source tree.
# usage: scripts/test_package.sh BUILD_DIR | --deb PACKAGE.deb
set -euo pipefail
usage="usage: test_package.sh BUILD_DIR | --deb PACKAGE.deb"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "test_package: $*" >&2; exit 1; }

if [ "${1:?$usage}" = --deb ]; then
  deb="$(realpath "${2:?$usage}")"
else
  build="$(cd "$1" && pwd)"
  # A gzip package is quick to make; the release package uses CPack's default compression.
  cpack -G DEB -B "$scratch/pkg" --config "$build/CPackConfig.cmake" \
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack failed"; }
  deb="$(ls "$scratch"/pkg/*.deb)"
  echo "test_package: built $(basename "$deb")"
fi
src="$(cd "$(dirname "$0")/.." && pwd)"
# One version: the project's, the changelog's and the package's.
changelog_version="$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)"
project_version="$(sed -n 's/^project(Curbside VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")"
[ "$changelog_version" = "$project_version" ] ||
  fail "debian/changelog is at $changelog_version, the project at $project_version"
[ "$(dpkg-deb -f "$deb" Version)" = "$project_version" ] || fail "the package is $(dpkg-deb -f "$deb" Version)"

root="$scratch/root"
dpkg -x "$deb" "$root"
cmp "$root/usr/share/doc/curbside/copyright" "$src/debian/copyright" || fail "the copyright file is not debian/copyright"
grep -qx "License: Expat" "$root/usr/share/doc/curbside/copyright" || fail "the copyright file grants no licence"
for f in usr/games/curbside usr/share/curbside/assets/art/taxi.svg \
         usr/share/doc/curbside/copyright usr/share/doc/curbside/changelog.gz \
         usr/share/applications/org.curbside.curbside.desktop \
         usr/share/metainfo/org.curbside.curbside.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/org.curbside.curbside.svg \
         usr/share/man/man6/curbside.6.gz; do
  [ -e "$root/$f" ] || fail "package lacks /$f"
done
# Every data file of the source tree is in the package.
(cd "$src" && find assets $( [ -d content ] && echo content ) -type f | sort) >"$scratch/source-files"
(cd "$root/usr/share/curbside" && find . -type f | sed 's|^\./||' | sort) >"$scratch/package-files"
diff "$scratch/source-files" "$scratch/package-files" >/dev/null ||
  fail "packaged data differs from the source tree: $(diff "$scratch/source-files" "$scratch/package-files" | head -5)"

# Every shared library the game loads must come from a package that Depends names.
depends="$(dpkg-deb -f "$deb" Depends)"
depends_names="$(tr ',' '\n' <<<"$depends" | awk '{print $1}')"
resolved="$(ldd "$root/usr/games/curbside")"
for so in $(readelf -d "$root/usr/games/curbside" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  path="$(awk -v so="$so" '$1 == so && $2 == "=>" {print $3}' <<<"$resolved")"
  [ -n "$path" ] || fail "$so does not resolve"
  # With merged /usr a library is registered under /lib or /usr/lib.
  pkg="$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr${path#/usr}" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null)"
  pkg="$(head -1 <<<"$pkg" | cut -d: -f1)"
  [ -n "$pkg" ] || fail "no installed package holds $so"
  grep -qxF "$pkg" <<<"$depends_names" || fail "Depends lacks $pkg (for $so): $depends"
done
grep -qxF fonts-noto-cjk <<<"$depends_names" || fail "Depends lacks the text font: $depends"

for size in 48 64 128 256 512; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/org.curbside.curbside.png"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "bad icon $png: $(file "$png")"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.curbside.curbside.desktop"
fi
if command -v appstreamcli >/dev/null; then
  # Even pedantic notes count: the validator passes with them, a packager still sees them.
  appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.curbside.curbside.metainfo.xml" \
    >"$scratch/appstream.log" 2>&1 || true
  if grep -q '^[EWIP]:' "$scratch/appstream.log"; then cat "$scratch/appstream.log"; fail "appstreamcli finds fault with the metainfo"; fi
fi

# Debian's own package checks, as a packager runs them: no error and no warning. The overrides the
# package carries say why each is there.
lintian --tag-display-limit 0 --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian finds errors or warnings"; }

# The man page is the one the packaged game prints, and man can lay it out.
man_page="$root/usr/share/man/man6/curbside.6.gz"
zcat "$man_page" | grep -q '^\.TH CURBSIDE 6' || fail "the man page has no .TH CURBSIDE 6 header"
zcat "$man_page" | grep -qF -- '\-\-debug\-overlay' || fail "the man page lacks the option table"
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$man_page" >"$scratch/man.txt" 2>"$scratch/man.err" ||
    { cat "$scratch/man.err"; fail "man -l cannot render the man page"; }
  grep -q -- "--screenshot" "$scratch/man.txt" || fail "the rendered man page lacks --screenshot"
  if grep -q "warning" "$scratch/man.err"; then cat "$scratch/man.err"; fail "man -l warns about the page"; fi
fi

# Run the unpacked game with a clean environment of its own: no display, data and config in scratch.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u CURBSIDE_ASSETS XDG_DATA_HOME="$scratch/data" \
    XDG_CONFIG_HOME="$scratch/config" SDL_AUDIODRIVER=dummy "$root/usr/games/curbside" "$@"
}
run --headless --frames 60 >"$scratch/headless.log" 2>&1 || { cat "$scratch/headless.log"; fail "headless run failed"; }
grep -q "ran 1.0 s of game time headless" "$scratch/headless.log" || { cat "$scratch/headless.log"; fail "headless run did not run"; }

run --screenshot "$scratch/shot.png" --size 90x160 >"$scratch/shot.log" 2>&1 || { cat "$scratch/shot.log"; fail "screenshot failed"; }
grep -q "game data from $root/usr/share/curbside" "$scratch/shot.log" ||
  { cat "$scratch/shot.log"; fail "the unpacked game did not take its data from the package"; }
file "$scratch/shot.png" | grep -q "PNG image data, 90 x 160" || fail "bad screenshot: $(file "$scratch/shot.png")"
echo "test_package: the unpacked package runs"
