#!/usr/bin/env bash
# The autoplay soak: the bot plays levels 1 to LEVELS (default 1000) in one headless process built with
# the soak preset (-O2 -g, AddressSanitizer with LeakSanitizer, UBSan), moving on when a level's tries
# run out. scripts/soak_check.py then checks the exit status, the log for sanitizer reports, that every
# level was played, and that resident memory stayed flat. Report and log: build/soak/run/.
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-1000}"
seed="${SOAK_SEED:-1}"

cmake --preset soak >/dev/null
cmake --build --preset soak --target curbside -j "${JOBS:-4}"

run=build/soak/run
rm -rf "$run" && mkdir -p "$run/data"
start=$(date +%s)
status=0
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1" \
  ./build/soak/app/curbside --headless --autoplay --move-on --levels "1-$levels" --seed "$seed" \
  --data-dir "$run/data" --report "$run/report.json" >"$run/stdout.log" 2>"$run/stderr.log" || status=$?
echo "soak: $levels levels, seed $seed, exit status $status, $(( $(date +%s) - start )) s of wall time"
python3 scripts/soak_check.py "$run/report.json" "$run/stderr.log" "$status" 1 "$levels"
