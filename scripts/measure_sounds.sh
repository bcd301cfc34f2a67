#!/usr/bin/env bash
# Renders every game sound to WAV and measures it with sox: length, peak and RMS amplitude.
# usage: scripts/measure_sounds.sh [BUILD_DIR] [OUT_DIR]   (defaults: build/dev, build/sounds)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
out="${2:-build/sounds}"
"$build/tools/curbside-render-sounds" "$out"
printf '%-16s %8s %8s %8s %8s\n' clip length_s peak rms rms_dBFS
for f in "$out"/*.wav; do
  stats=$(sox "$f" -n stat 2>&1)
  len=$(awk '/^Length/ {print $3}' <<<"$stats")
  peak=$(awk '/^Maximum amplitude/ {print $3}' <<<"$stats")
  low=$(awk '/^Minimum amplitude/ {print $3}' <<<"$stats")
  rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stats")
  awk -v n="$(basename "$f" .wav)" -v l="$len" -v p="$peak" -v m="$low" -v r="$rms" 'BEGIN {
    if (-m > p) p = -m;
    printf "%-16s %8.3f %8.3f %8.3f %8.1f\n", n, l, p, r, (r > 0 ? 20 * log(r) / log(10) : -999) }'
done
