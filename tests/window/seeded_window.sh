#!/usr/bin/env bash
# Drives the seeded window (seeded_window.cpp) on a real X server: waits for
# its first map, clicks Start, waits for the run to end, takes a screenshot,
# clicks End, and leaves in OUT the log, the map's picture (map.ppm), the
# screenshot (screen.png) and the map as the screen shows it (screen-map.ppm).
# The command may be Wine's: the X server is the same.
#   seeded_window.sh SEED OUT COMMAND...
set -euo pipefail
seed="$1" out="$2"
shift 2

if [ "${SEEDED_WINDOW_INSIDE_XVFB:-}" != 1 ]; then
  SEEDED_WINDOW_INSIDE_XVFB=1 exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$seed" "$out" "$@"
fi
unset QT_QPA_PLATFORM  # the X server, not the offscreen platform of the other tests
fail() { echo "seeded_window: $*" >&2; exit 1; }
mkdir -p "$out"
"$@" "$seed" "$out/log.txt" "$out/map.ppm" >"$out/places.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# Where the window has put the map, Start and End, once it shows them (Wine
# may take a minute to start on a busy machine).
for _ in $(seq 1 240); do
  [ "$(wc -l <"$out/places.txt")" -ge 3 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the window ended before it showed"
  sleep 0.5
done
place() { sed -n "s/^$1 //p" "$out/places.txt"; }
read -r map_x map_y <<<"$(place map)"
read -r start_x start_y <<<"$(place start)"
read -r end_x end_y <<<"$(place end)"
[ -n "$end_y" ] || fail "the window never told where its controls are"
map="400x400+$map_x+$map_y"
screen_map() { import -window root "$out/screen.png" && convert "$out/screen.png" -crop "$map" +repage "$1"; }

# Start counts once the first map is on the screen.
for _ in $(seq 1 240); do
  screen_map "$out/screen-map.ppm"
  convert "$out/screen-map.ppm" -unique-colors txt:- | grep -qE '#00FFFF|#0000FF' && break
  sleep 0.5
done
xdotool mousemove --sync "$start_x" "$start_y" click 1

# The run has ended when the map has stood still over three screenshots two
# seconds apart.
previous="" still=0
for _ in $(seq 1 300); do
  sleep 2
  screen_map "$out/screen-map.ppm"
  current="$(md5sum <"$out/screen-map.ppm")"
  if [ "$current" = "$previous" ]; then
    still=$((still + 1))
    [ "$still" -ge 2 ] && break
  else
    still=0
  fi
  previous="$current"
done
[ "$still" -ge 2 ] || fail "the map never stood still"
xdotool mousemove --sync "$end_x" "$end_y" click 1
wait "$pid" || fail "the window ended with status $?"
trap - EXIT
