#!/usr/bin/env bash
# Retakes the screenshots that README.md and docs/ show, and only those, into docs/screenshots/.
# usage: scripts/docs_screenshots.sh [BUILD_DIR]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
mapfile -t shown < <(grep -rhoE 'screenshots/[a-z0-9-]+\.png' README.md docs/*.md | sed 's|.*/||; s|\.png$||' | sort -u)
views=()
english=()
for name in "${shown[@]}"; do
  case "$name" in
    debug-overlay) ;;
    *-en-*) english+=("$name") ;;
    *) views+=("$name") ;;
  esac
done
"$build/tools/curbside-screen-shots" docs/screenshots "${views[@]}"
[ ${#english[@]} -eq 0 ] || "$build/tools/curbside-screen-shots" --lang en docs/screenshots "${english[@]}"
# The debug overlay is the game's own: level 1 nine seconds in.
"$build/app/curbside" --headless --frames 600 --at 9 --debug-overlay --screenshot docs/screenshots/debug-overlay.png
# Shots the docs no longer show go.
for f in docs/screenshots/*.png; do
  name="$(basename "$f" .png)"
  printf '%s\n' "${shown[@]}" | grep -qxF "$name" || rm "$f"
done
