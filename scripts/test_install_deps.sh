#!/usr/bin/env bash
# Runs scripts/install_deps.sh against stand-in apt-get, dpkg-query and clang that log their calls:
# which packages each set asks for, the wait for apt's lock, the clang runtime of the installed clang,
# SKIP_DEPS=1 and a system without apt.
set -euo pipefail
script="$(cd "$(dirname "$0")" && pwd)/install_deps.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "test_install_deps: $*" >&2; exit 1; }
# CI runs the tests under SKIP_DEPS=1; the cases below set it themselves.
unset SKIP_DEPS

# A PATH of links to the few real tools the script uses, plus the stand-ins.
bin="$scratch/bin"
mkdir -p "$bin"
for tool in bash env grep cut cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
# It fails as a held lock does while locks.txt counts above 0 (one fewer each call), and with another
# fault while broken.txt exists.
cat >"$bin/apt-get" <<EOF
#!$(command -v bash)
echo "\$*" >>"$scratch/apt.log"
locks=\$(cat "$scratch/locks.txt" 2>/dev/null || echo 0)
if [ "\$locks" -gt 0 ]; then
  echo \$((locks - 1)) >"$scratch/locks.txt"
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
if [ -e "$scratch/broken.txt" ]; then
  echo "E: Unable to locate package libsdl2-dev" >&2
  exit 100
fi
EOF
cat >"$bin/sleep" <<EOF
#!$(command -v bash)
echo "\$*" >>"$scratch/sleeps.log"
EOF
chmod +x "$bin/sleep"
# Nothing is installed but what installed.txt lists.
cat >"$bin/dpkg-query" <<EOF
#!$(command -v bash)
grep -qxF "\${@: -1}" "$scratch/installed.txt" && echo "install ok installed"
exit 0
EOF
cat >"$bin/clang" <<EOF
#!$(command -v bash)
echo 17.0.6
EOF
chmod +x "$bin"/apt-get "$bin"/dpkg-query "$bin"/clang
# As root, so no sudo is wanted.
cat >"$bin/id" <<EOF
#!$(command -v bash)
echo 0
EOF
chmod +x "$bin/id"
deps() { PATH="$bin" "$bin/bash" "$script" "$@"; }

for set in play dev; do
  dupes="$(deps --list "$set" | sort | uniq -d)"
  [ -z "$dupes" ] || fail "the $set set lists twice: $dupes"
done
play="$(deps --list play | sort)"
dev="$(deps --list dev | sort)"
[ -z "$(comm -23 <(echo "$play") <(echo "$dev"))" ] || fail "the dev set lacks part of the play set"
for tool in libgtest-dev clang clang-tidy lintian xvfb; do
  grep -qxF "$tool" <<<"$play" && fail "the play set holds the developer tool $tool"
done

# play on a bare system: one update, one install of exactly the play set, both waiting for the lock.
: >"$scratch/installed.txt"
deps play >/dev/null
[ "$(grep -c ' update' "$scratch/apt.log")" -eq 1 ] || fail "play: not one update: $(cat "$scratch/apt.log")"
grep -v ' update' "$scratch/apt.log" >"$scratch/installs"
[ "$(wc -l <"$scratch/installs")" -eq 1 ] || fail "play: not one install: $(cat "$scratch/apt.log")"
grep -q -- '-o DPkg::Lock::Timeout=300' "$scratch/installs" || fail "play: the install does not wait for the lock"
grep -q -- '-o DPkg::Lock::Timeout=300 update' "$scratch/apt.log" || fail "play: the update does not wait for the lock"
asked="$(tr ' ' '\n' <"$scratch/installs" | grep -v '^-' | grep -vxE 'install|DPkg::Lock::Timeout=300' | sort)"
[ "$asked" = "$play" ] || fail "play asked for: $asked"

# dev with part installed: only the missing ones, then the runtime of the clang that is there.
rm -f "$scratch/apt.log"
deps --list dev | grep -v '^lintian$' >"$scratch/installed.txt"
deps dev >/dev/null
grep -v ' update' "$scratch/apt.log" >"$scratch/installs"
[ "$(sed -n 1p "$scratch/installs" | grep -o 'no-install-recommends.*')" = "no-install-recommends lintian" ] ||
  fail "dev: first install was: $(sed -n 1p "$scratch/installs")"
[ "$(sed -n 2p "$scratch/installs" | grep -o 'no-install-recommends.*')" = "no-install-recommends libclang-rt-17-dev" ] ||
  fail "dev: no runtime for clang 17: $(cat "$scratch/installs")"

# Everything there: apt is not run at all.
rm -f "$scratch/apt.log"
{ deps --list dev; echo libclang-rt-17-dev; } >"$scratch/installed.txt"
deps dev >/dev/null
[ ! -e "$scratch/apt.log" ] || fail "apt ran with nothing missing: $(cat "$scratch/apt.log")"

: >"$scratch/installed.txt"
SKIP_DEPS=1 deps dev >/dev/null
[ ! -e "$scratch/apt.log" ] || fail "SKIP_DEPS=1 still ran apt"

# A lock held by another apt (the lists lock of a running update, dpkg's lock): each refused call is
# tried again after 5 s, up to 60 times; another fault fails at once.
lock_case() { # held-for expected-status expected-waits label
  rm -f "$scratch/apt.log" "$scratch/sleeps.log" "$scratch/broken.txt"
  : >"$scratch/installed.txt"
  echo "$1" >"$scratch/locks.txt"
  [ "$4" != "another fault" ] || touch "$scratch/broken.txt"
  local status=0 sleeps=0
  deps play >"$scratch/lock.out" 2>&1 || status=$?
  [ ! -e "$scratch/sleeps.log" ] || sleeps=$(wc -l <"$scratch/sleeps.log")
  [ "$status" -eq "$2" ] || fail "$4: exit $status, not $2: $(cat "$scratch/lock.out")"
  [ "$sleeps" -eq "$3" ] || fail "$4: $sleeps waits, not $3"
  [ "$3" -eq 0 ] || [ "$(sort -u "$scratch/sleeps.log")" = 5 ] || fail "$4: waits of $(sort -u "$scratch/sleeps.log") s"
}
lock_case 3 0 3 "the lists lock held for three tries"
grep -q "waiting for its lock" "$scratch/lock.out" || fail "a held lock is not reported: $(cat "$scratch/lock.out")"
[ "$(grep -c ' install ' "$scratch/apt.log")" -eq 1 ] || fail "no install after the lock went: $(cat "$scratch/apt.log")"
lock_case 1000 100 60 "a lock that is never released"
lock_case 0 100 0 "another fault"
rm -f "$scratch/locks.txt" "$scratch/broken.txt"

# No apt: the list of what to install by hand, and a failure.
rm "$bin/apt-get"
if deps play 2>"$scratch/by-hand.txt"; then fail "no apt, yet success"; fi
grep -q "SKIP_DEPS=1" "$scratch/by-hand.txt" && grep -q "SDL2_mixer" "$scratch/by-hand.txt" ||
  fail "no apt: unclear message: $(cat "$scratch/by-hand.txt")"
echo "test_install_deps: passed"
