#!/usr/bin/env bash
# End to end on a real X server: starts the program under Xvfb, chooses
# Rounds "50", clicks Start, waits for the run to end and checks on a
# screenshot that the map shows opinion colours and the chart shows bands.
#   end_to_end.sh path/to/vestrel
set -euo pipefail
program="$1"

if [ "${2:-}" != "--inside-xvfb" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" --inside-xvfb
fi

unset QT_QPA_PLATFORM  # the X server, not the offscreen platform of the other tests
work="$(mktemp -d)"
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

window="$(xdotool search --sync --onlyvisible --name '^Vestrel$' | head -n 1)"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - 655))                                    # the client area starts below the menu
colours() { convert "$1" -crop "$2" +repage -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u; }
map="400x400+$((X + 16))+$((Y + menu + 88))"  # the map box at (16, 88)

# Clicks count once the window has painted its first map, however busy the machine.
for _ in $(seq 1 240); do
  import -window root "$work/screen.png"
  colours "$work/screen.png" "$map" | grep -qE '#00FFFF|#0000FF' && break
  sleep 0.5
done

# Client-area positions of the "50" item of "Rounds" and of Start.
xdotool mousemove --window "$window" 311 $((533 + menu)) click 1
xdotool mousemove --window "$window" 645 $((532 + menu)) click 1

# The plot area of the chart box at (424, 136).
plot="200x250+$((X + 424 + 10))+$((Y + menu + 136 + 80))"

# The run has ended when the chart shows bands and the map has stood still
# over three screenshots two seconds apart.
previous="" still=0
for _ in $(seq 1 150); do
  sleep 2
  import -window root "$work/screen.png"
  current="$(convert "$work/screen.png" -crop "$map" +repage rgb:- | md5sum)"
  if [ "$current" = "$previous" ] && colours "$work/screen.png" "$plot" | grep -qE '#00FFFF|#0000FF'; then
    still=$((still + 1))
    [ "$still" -ge 2 ] && break
  else
    still=0
  fi
  previous="$current"
done

fail() { echo "end_to_end: $*" >&2; exit 1; }
map_colours="$(colours "$work/screen.png" "$map")"
plot_colours="$(colours "$work/screen.png" "$plot")"
grep -qx '#000000' <<<"$map_colours" || fail "map shows no cell frames: $map_colours"
grep -qE '#00FFFF|#0000FF' <<<"$map_colours" || fail "map shows no opinion colours: $map_colours"
grep -qE '#00FFFF|#0000FF' <<<"$plot_colours" || fail "chart shows no bands: $plot_colours"
[ -z "$(grep -vxE '#000000|#00FFFF|#0000FF' <<<"$map_colours")" ] || fail "map shows other colours: $map_colours"
echo "end_to_end: map and chart drawn"
