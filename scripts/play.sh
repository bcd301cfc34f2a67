#!/usr/bin/env bash
# Starts the game from the release build. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./build/release/app/curbside "$@"
