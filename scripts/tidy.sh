#!/usr/bin/env bash
# Runs clang-tidy (configuration in .clang-tidy) over the engine, game, front end and tool sources
# of a build folder's compile_commands.json. usage: scripts/tidy.sh [BUILD_DIR] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
jobs="${2:-$(nproc)}"
src="$(pwd)"
# GCC-only warning flags in the compile commands mean nothing to clang.
exec run-clang-tidy -quiet -p "$build" -j "$jobs" -extra-arg=-Wno-unknown-warning-option \
  "^$src/(engine|shared|core|level|taxi|audio|text|traffic|screens|garage|platform|app|tools|bot)/.*\.cpp$"
