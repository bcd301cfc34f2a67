#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset) and runs each for SECONDS (default 60), FUZZ_JOBS at a
# time (default: all at once); targets named after SECONDS are the only ones run.
# Each target starts from its seeds (fuzz/seeds/<target>, and for a content file the game's own file)
# and the corpus of earlier runs, build/fuzz/corpus/<target>; new inputs go to build/fuzz/work/<target>,
# and afterwards that corpus is replaced by the smallest set of seeds, kept and new inputs that covers
# everything they cover. Tracked files are only read. A crash leaves its input in build/fuzz/findings/
# and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(host_reply remote_switch store_rows sys_string content_roads content_points content_cities
  content_destinations content_traffic_cars content_crossings content_cars svg player_conf)
if [ $# -gt 1 ]; then
  targets=("${@:2}")
fi
jobs="${FUZZ_JOBS:-${#targets[@]}}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-6}"

mkdir -p build/fuzz/findings build/fuzz/logs
status=0
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  batch=("${targets[@]:first:jobs}")
  pids=()
  for t in "${batch[@]}"; do
    mkdir -p "build/fuzz/work/$t" "build/fuzz/corpus/$t"
    if [[ $t == content_* ]]; then
      cp "content/${t#content_}.json" "build/fuzz/corpus/$t/game-file"
    fi
    ./build/fuzz/fuzz/fuzz_"$t" "build/fuzz/work/$t" "build/fuzz/corpus/$t" "fuzz/seeds/$t" \
      -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/$t-" >"build/fuzz/logs/$t.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    if ! wait "${pids[$i]}"; then
      echo "fuzz: ${batch[$i]} found a fault, see build/fuzz/logs/${batch[$i]}.log" >&2
      status=1
    fi
  done
done

for t in "${targets[@]}"; do
  merged="build/fuzz/merged/$t"
  rm -rf "$merged" && mkdir -p "$merged"
  # A content file's inputs are near-copies of the whole file: those keep only what reaches new code,
  # not new hit counts, so the kept corpus stays a few megabytes.
  merge_flags=()
  [[ $t == content_* ]] && merge_flags=(-use_counters=0)
  ./build/fuzz/fuzz/fuzz_"$t" -merge=1 "${merge_flags[@]}" "$merged" "fuzz/seeds/$t" "build/fuzz/corpus/$t" \
    "build/fuzz/work/$t" >>"build/fuzz/logs/$t.log" 2>&1
  rm -rf "build/fuzz/corpus/$t" && mv "$merged" "build/fuzz/corpus/$t"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/logs/$t.log" | grep -o '[0-9]*$' | head -1)
  printf 'fuzz: %-14s %10s executions in %s s, corpus %s inputs\n' "$t" "${runs:-?}" "$seconds" \
    "$(ls "build/fuzz/corpus/$t" | wc -l)"
done
exit $status
