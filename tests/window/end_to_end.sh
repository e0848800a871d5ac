#!/usr/bin/env bash
# End to end on a real X server: starts the program under Xvfb and checks on
# screenshots the button pictures, the controls' backgrounds and that the
# window may be made smaller than its layout; chooses Rounds "50", clicks
# Start, waits for the run to end and checks that the map shows opinion
# colours and the chart shows bands; then covers and uncovers the window,
# unmaps and maps it and resizes it, and checks each time that the map and
# the chart show the run exactly as before.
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

fail() { echo "end_to_end: $*" >&2; exit 1; }
face="$(colours "$work/screen.png" "1x1+$((X + 4))+$((Y + menu + 300))")"  # the window's background
client() { echo "$3x$4+$((X + $1))+$((Y + menu + $2))"; }  # left top width height in the client area
# The colour of most pixels of a region.
background() { convert "$1" -crop "$2" +repage -format %c histogram:info:- | sort -rn | head -n 1 | grep -o '#[0-9A-F]\{6\}'; }

# Start a green check, End a door, neither on the olive (127, 127, 0) that
# marks their pictures' transparent background.
start_colours="$(colours "$work/screen.png" "$(client 608 520 75 25)")"
end_colours="$(colours "$work/screen.png" "$(client 608 552 75 24)")"
grep -qx '#008000' <<<"$start_colours" || fail "no green check mark on Start"
grep -qx '#804000' <<<"$end_colours" || fail "no door on End"
! grep -qx '#7F7F00' <<<"$start_colours$end_colours" || fail "a button shows its picture's olive background"

# Check boxes (a column at 504) and radio groups on button face, not on the
# option panel's grey.
for box in "504 512 97 17" "504 528 97 17" "504 544 97 17" "504 560 97 17" "504 576 97 17" \
  "296 512 97 50" "296 567 202 65" "400 512 97 49"; do
  # shellcheck disable=SC2086 # four numbers
  [ "$(background "$work/screen.png" "$(client $box)")" = "$face" ] || fail "control at $box not on button face $face"
done

# "Round" whole in its navy 47 x 16 box: no white at its left or right edge.
for edge in 480 526; do
  [ "$(colours "$work/screen.png" "$(client $edge 80 1 16)")" = '#000080' ] || fail "\"Round\" cut at x $edge"
done

# The window lets the window manager make it smaller than its layout.
minimum="$(xprop -id "$window" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')"
if [ -n "$minimum" ]; then
  read -r min_width min_height <<<"$minimum"
  if [ "$min_width" -ge 712 ] || [ "$min_height" -ge 655 ]; then fail "minimum size $minimum"; fi
fi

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

map_colours="$(colours "$work/screen.png" "$map")"
plot_colours="$(colours "$work/screen.png" "$plot")"
grep -qx '#000000' <<<"$map_colours" || fail "map shows no cell frames: $map_colours"
grep -qE '#00FFFF|#0000FF' <<<"$map_colours" || fail "map shows no opinion colours: $map_colours"
grep -qE '#00FFFF|#0000FF' <<<"$plot_colours" || fail "chart shows no bands: $plot_colours"
[ -z "$(grep -vxE '#000000|#00FFFF|#0000FF' <<<"$map_colours")" ] || fail "map shows other colours: $map_colours"
echo "end_to_end: map and chart drawn"

# What the map and the chart show, once two screenshots a second apart agree.
chart="220x350+$((X + 424))+$((Y + menu + 136))"
boxes() { { convert "$work/screen.png" -crop "$map" +repage rgb:-; convert "$work/screen.png" -crop "$chart" +repage rgb:-; } | md5sum; }
settled() {
  local previous="" current
  for _ in $(seq 1 60); do
    import -window root "$work/screen.png"
    current="$(boxes)"
    [ "$current" = "$previous" ] && { echo "$current"; return; }
    previous="$current"
    sleep 1
  done
  fail "the map and the chart never stood still"
}
run="$(settled)"
same() { [ "$(settled)" = "$run" ] || fail "$1 changed the map or the chart"; }

# Another window over this one, then away.
display -geometry +0+0 -size 1024x768 xc:red &
cover=$!
for _ in $(seq 1 240); do
  import -window root "$work/screen.png"
  colours "$work/screen.png" "$map" | grep -qx '#FF0000' && break
  sleep 0.5
done
colours "$work/screen.png" "$map" | grep -qx '#FF0000' || fail "the covering window never showed"
kill "$cover"
wait "$cover" 2>/dev/null || true
same "covering and uncovering"

xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
same "unmapping and mapping"

xdotool windowsize --sync "$window" 500 400
xdotool windowsize --sync "$window" 900 740
same "resizing"
echo "end_to_end: covering, mapping and resizing kept the run on screen"
