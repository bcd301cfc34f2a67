#!/usr/bin/env bash
# Builds the Debian source package (debian/) as a packager does, `dpkg-buildpackage -us -uc -b`, in a
# scratch copy of the tracked tree (its results go to the folder above the tree), checks that the game
# was built with Debian's hardening flags, then runs the package checks of test_package.sh on it.
# usage: scripts/test_debian_package.sh [JOBS]
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-$(nproc)}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "test_debian_package: $*" >&2; exit 1; }

tree="$scratch/curbside"
mkdir "$tree"
(cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$tree")
# debhelper gives the build a home of its own: the compiler cache stays the user's, keyed by paths
# relative to the copy, so that a second run compiles nothing.
if command -v ccache >/dev/null; then
  export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}" CCACHE_BASEDIR="$tree" CCACHE_NOHASHDIR=true
fi
started=$SECONDS
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) >"$scratch/build.log" 2>&1 ||
  { tail -50 "$scratch/build.log"; fail "dpkg-buildpackage failed"; }
deb="$(ls "$scratch"/curbside_*.deb)"
echo "test_debian_package: built $(basename "$deb") in $((SECONDS - started)) s"

# Debian's flags (hardening=+all) reached every compile and the link: the build log shows them, the
# binary has what they make.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
compiles="$(grep -c -- ' -c .*\.cpp' "$scratch/build.log" || true)"
[ "$compiles" -gt 0 ] || fail "no compile command in the build log"
for flag in $(cd "$tree" && dpkg-buildflags --get CPPFLAGS && dpkg-buildflags --get CXXFLAGS); do
  [ "$(grep -- ' -c .*\.cpp' "$scratch/build.log" | grep -cF -- " $flag")" -eq "$compiles" ] ||
    fail "not every compile has $flag"
done
links="$(grep -c -- ' -o [^ ]*curbside ' "$scratch/build.log" || true)"
for flag in $(cd "$tree" && dpkg-buildflags --get LDFLAGS); do
  grep -- ' -o [^ ]*curbside ' "$scratch/build.log" | grep -qF -- "$flag" || fail "the game's link lacks $flag"
done
[ "$links" -gt 0 ] || fail "no link of the game in the build log"
dpkg-deb -x "$deb" "$scratch/root"
game="$scratch/root/usr/games/curbside"
# Read in full first: grep -q would close the pipe under readelf (pipefail).
header="$(readelf -h "$game")" segments="$(readelf -l "$game")" dynamic="$(readelf -d "$game")"
symbols="$(readelf -W --dyn-syms "$game")"
grep -q 'Type:.*DYN' <<<"$header" || fail "the game is not a position-independent executable"
grep -q GNU_RELRO <<<"$segments" || fail "the game has no read-only relocations (relro)"
grep -q 'BIND_NOW\|FLAGS.*NOW' <<<"$dynamic" || fail "the game does not bind now"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the game has no stack protector"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "the game calls no fortified function"
echo "test_debian_package: hardened (PIE, relro, bind now, stack protector, fortify)"

bash "$src/scripts/test_package.sh" --deb "$deb"
