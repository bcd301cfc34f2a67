#!/usr/bin/env bash
# Plays the real windowed game under Xvfb: starts it as a player would (no options), presses and
# releases the left button in its window with xdotool, and checks from screenshots (xwd) that the
# home screen leaves and that the taxi speeds up; then that F11 fills the screen with the game and gives
# the window back (Xvfb runs no window manager) and that the window's own size is what gets stored.
# Exits 77 (skipped) when Xvfb cannot start or the game opens no window.
# Usage: test_xvfb.sh GAME_BINARY
set -euo pipefail

app=${1:?usage: test_xvfb.sh GAME_BINARY}
width=540
height=960
screen_width=900
screen_height=1200

if [ "${2:-}" != "--inner" ]; then
  for tool in xvfb-run Xvfb xauth xdotool xwd python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "test_xvfb: skipped: $tool is not installed (scripts/install_deps.sh)"
      exit 77
    fi
  done
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  status=0
  CURBSIDE_XVFB_WORK=$work xvfb-run -a -s "-screen 0 ${screen_width}x${screen_height}x24 -nolisten tcp" \
    bash "$0" "$app" --inner || status=$?
  if [ ! -e "$work/started" ]; then
    echo "test_xvfb: skipped: Xvfb could not start"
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

# The game's window, once the same one has been seen twice in a row: SDL may close its first window
# and open another when it falls back from OpenGL to software drawing.
window=
seen=
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ]; do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
  if { [ -n "$window" ] && [ "$window" = "$seen" ]; } || ! kill -0 "$pid" 2>/dev/null; then
    break
  fi
  seen=$window
  sleep 0.3
done
if [ -z "$window" ]; then
  echo "test_xvfb: skipped: $app opened no window (it printed: $(head -c 300 "$work/game.log" | tr '\n' ' '))"
  exit 77
fi

cat >"$work/changed.py" <<'PY'
# Prints the share of pixels that differ between two xwd shots, in a box given in window fractions;
# with a third shot, the share of the pixels alike in the first two that differ in the third.
import struct, sys

def load(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header, width, height = fields[0], fields[4], fields[5]
    size, line, colours = fields[11] // 8, fields[12], fields[19]
    start = header + 12 * colours
    return width, height, size, line, data[start:start + line * height]

w, h, size, line, a = load(sys.argv[1])
b = load(sys.argv[2])[4]
x0, y0, x1, y1 = (float(v) for v in sys.argv[3].split(","))
px = lambda shot, x, y: shot[y * line + x * size:y * line + x * size + size]
points = [(x, y) for y in range(int(y0 * h), int(y1 * h), 2) for x in range(int(x0 * w), int(x1 * w), 2)]
if len(sys.argv) > 4:
    c = load(sys.argv[4])[4]
    kept = [(x, y) for x, y in points if px(a, x, y) == px(b, x, y)]
    print(f"{sum(px(b, x, y) != px(c, x, y) for x, y in kept) / max(len(kept), 1):.3f}")
else:
    print(f"{sum(px(a, x, y) != px(b, x, y) for x, y in points) / len(points):.3f}")
PY
shot() { xwd -silent -id "$window" -out "$work/$1.xwd"; }
changed() { python3 "$work/changed.py" "$work/$1.xwd" "$work/$2.xwd" "$3"; }
# Of what stood still between two shots in a box, the share that has changed in a third.
moved_since() { python3 "$work/changed.py" "$work/$1.xwd" "$work/$2.xwd" "$3" "$work/$4.xwd"; }
above() { python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) > float(sys.argv[2]) else 1)' "$1" "$2"; }

# The splash (a still picture) goes by; the home screen is up once the picture, having changed as a
# whole, keeps changing a little (its hint pulses, the waiting taxi rolls).
shot previous
turned=0
for _ in $(seq 1 80); do
  sleep 0.5
  shot now
  difference=$(changed previous now 0,0,1,1)
  mv "$work/now.xwd" "$work/previous.xwd"
  if above "$difference" 0.5; then
    turned=1
  elif [ "$turned" = 1 ] && above "$difference" 0.001; then
    break
  fi
done
# The taxi rolls on from the splash's end, so the press comes soon, before it meets the first crossing.
sleep 0.2
shot before1
sleep 0.5
shot before2
xdotool mousemove --window "$window" $((width / 2)) $((height * 3 / 5))
xdotool mousedown 1
sleep 0.5
shot held
sleep 1
xdotool mouseup 1
sleep 0.5
shot released
if ! kill -0 "$pid" 2>/dev/null; then
  echo "test_xvfb: the game ended during the run:"
  cat "$work/game.log"
  exit 1
fi

# The home buttons stand in a column at the left edge while the road may move behind them; they slide
# out at the first touch (they cover about half of the column; the plain grass behind them stays
# alike while the road scrolls, so a third of it changing means they are gone). Held, the taxi speeds up: the road view changes more over half a second than
# it did in the half second before the touch.
column=0,0.25,0.18,0.75
road=0.2,0.2,0.8,0.8
home_gone=$(moved_since before1 before2 "$column" held)
road_before=$(changed before1 before2 "$road")
road_held=$(changed before2 held "$road")
echo "test_xvfb: $home_gone of the home column's still picture changed half a second after the touch;" \
  "road view changed $road_before before the touch, $road_held while held"
failed=0
if ! above "$home_gone" 0.3; then
  echo "test_xvfb: the home screen did not leave after the press"
  failed=1
fi
if ! above "$road_held" "$(python3 -c "print($road_before * 1.5 + 0.05)")"; then
  echo "test_xvfb: the taxi did not speed up while the screen was held"
  failed=1
fi

# F11 and F11 again: the window covers the screen with the game's picture, then has its own size back;
# the stored window size is the window's, not the screen's.
cat >"$work/picture.py" <<'PY'
# Prints an xwd shot's width, height and number of colours.
import struct, sys
data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
width, height, size, line = fields[4], fields[5], fields[11] // 8, fields[12]
pixels = data[fields[0] + 12 * fields[19]:]
print(width, height, len({pixels[y * line + x * size:y * line + x * size + size]
                          for y in range(0, height, 4) for x in range(0, width, 4)}))
PY
key() { xdotool windowfocus "$window" 2>/dev/null || true; xdotool key --window "$window" "$1"; }
key F11
sleep 1.5
shot full
read -r full_w full_h full_colours < <(python3 "$work/picture.py" "$work/full.xwd")
key F11
sleep 1.5
shot windowed
read -r back_w back_h _ < <(python3 "$work/picture.py" "$work/windowed.xwd")
key Escape
for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
stored=$(grep -E '^window\.(width|height) = ' "$XDG_CONFIG_HOME/curbside/player.conf" | awk '{printf "%s ", $3}')
echo "test_xvfb: fullscreen ${full_w}x${full_h} with $full_colours colours, then ${back_w}x${back_h}; stored $stored"
if [ "$full_w $full_h" != "$screen_width $screen_height" ] || [ "$full_colours" -lt 20 ]; then
  echo "test_xvfb: F11 did not fill the screen with the game"
  failed=1
fi
if [ "$back_w $back_h" != "$width $height" ] || [ "$stored" != "$width $height " ]; then
  echo "test_xvfb: the second F11 did not give the window back its size, or another size was stored"
  failed=1
fi
exit "$failed"
