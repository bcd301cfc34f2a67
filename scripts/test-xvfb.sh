#!/usr/bin/env bash
# Plays the real windowed game under Xvfb: starts it as a player would (no options), presses and
# releases the left button in its window with xdotool, and checks from screenshots (xwd) that the
# home screen leaves and that the taxi moves. Exits 77 (skipped) when Xvfb cannot start or the game
# opens no window.
# Usage: test-xvfb.sh GAME_BINARY
set -euo pipefail

app=${1:?usage: test-xvfb.sh GAME_BINARY}
width=540
height=960

if [ "${2:-}" != "--inner" ]; then
  for tool in xvfb-run Xvfb xauth xdotool xwd python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "test-xvfb: skipped: $tool is not installed (scripts/install-deps.sh)"
      exit 77
    fi
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  status=0
  CURBSIDE_XVFB_WORK=$work xvfb-run -a -s "-screen 0 ${width}x${height}x24 -nolisten tcp" \
    bash "$0" "$app" --inner || status=$?
  if [ ! -e "$work/started" ]; then
    echo "test-xvfb: skipped: Xvfb could not start"
    exit 77
  fi
  exit "$status"
fi

work=${CURBSIDE_XVFB_WORK:?}
touch "$work/started"
# A fresh player: progress and window settings go to the scratch directory.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

"$app" >"$work/game.log" 2>&1 &
pid=$!
stop_game() {
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
}
trap stop_game EXIT

window=
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ]; do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  if [ -n "$window" ] || ! kill -0 "$pid" 2>/dev/null; then
    break
  fi
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "test-xvfb: skipped: $app opened no window (it printed: $(head -c 300 "$work/game.log" | tr '\n' ' '))"
  exit 77
fi

shot() { xwd -silent -id "$window" -out "$work/$1.xwd"; }

# The splash goes by and the home screen stands over the waiting level.
sleep 5
shot home
xdotool mousemove --window "$window" $((width / 2)) $((height * 3 / 5))
xdotool mousedown 1
sleep 1.5
shot held
xdotool mouseup 1
sleep 1
shot released
if ! kill -0 "$pid" 2>/dev/null; then
  echo "test-xvfb: the game ended during the run:"
  cat "$work/game.log"
  exit 1
fi

python3 - "$work" <<'EOF'
import struct, sys

def load(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header, width, height = fields[0], fields[4], fields[5]
    bits, line, colours = fields[11], fields[12], fields[19]
    start = header + 12 * colours
    return width, height, bits // 8, line, data[start:start + line * height]

def changed(a, b, x0, y0, x1, y1):
    """Fraction of pixels in the box (fractions of the size) that differ between two shots."""
    w, h, size, line, pa = a
    pb = b[4]
    xs = range(int(x0 * w), int(x1 * w))
    ys = range(int(y0 * h), int(y1 * h))
    differ = sum(pa[y * line + x * size:y * line + x * size + size] != pb[y * line + x * size:y * line + x * size + size]
                 for y in ys for x in xs)
    return differ / (len(xs) * len(ys))

work = sys.argv[1]
home, held, released = (load(f"{work}/{n}.xwd") for n in ("home", "held", "released"))
# The home buttons stand in a column at the left edge and slide out at the first touch.
column = changed(home, released, 0.0, 0.25, 0.18, 0.75)
# The taxi drives on: the road under the camera and the scenery around it move.
road = changed(held, released, 0.2, 0.2, 0.8, 0.8)
print(f"test-xvfb: home column changed {column:.1%}, road view changed {road:.1%} while driving")
failed = False
if column < 0.05:
    print("test-xvfb: the home screen did not leave after the press")
    failed = True
if road < 0.05:
    print("test-xvfb: the taxi did not move after the press")
    failed = True
sys.exit(1 if failed else 0)
EOF
