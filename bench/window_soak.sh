#!/usr/bin/env bash
# A soak of the real window: starts the program under Xvfb and plays RUNS
# runs (default 200) as a user would, changing the controls before each
# with clicks (Rounds, Opinions, the five check boxes) and keys (Tab to the
# "Distance Par" group, whose items its small box hides, and arrow keys),
# clearing the log (Ctrl+A, Delete: it keeps every line by design), then
# clicking Start. After each run it prints the resident memory; it
# fails if the program dies or if, after a warm-up of a tenth of the runs,
# its memory grows by more than 5 %.
#   bench/window_soak.sh [RUNS] [path/to/vestrel]
set -euo pipefail
runs="${1:-200}"
program="$(realpath "${2:-build/window/vestrel}")"

if [ "${3:-}" != "--inside-xvfb" ]; then
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$runs" "$program" --inside-xvfb
fi
unset QT_QPA_PLATFORM  # the X server, not the offscreen platform of the tests

"$program" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window="$(xdotool search --sync --onlyvisible --name '^Vestrel$' | head -n 1)"
xdotool windowmove --sync "$window" 0 0
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 655))  # the client area starts below the menu

click() { xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1; }
alive() { kill -0 "$pid" 2>/dev/null || { echo "window_soak: the program died during run $1"; exit 1; }; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$pid/status"; }

# A run has ended when the program has used no processor time for two seconds.
wait_for_idle() {
  local before after still=0
  before="$(cpu_ticks)"
  while [ "$still" -lt 4 ]; do
    sleep 0.5
    alive "$1"
    after="$(cpu_ticks)"
    if [ "$after" = "$before" ]; then still=$((still + 1)); else still=0; fi
    before="$after"
  done
}

# Client-area centres of the items and boxes, and the Tab stops from Start.
rounds_x=(311 311 355 355) rounds_y=(533 549 533 549)            # 50, 100, 150, 500
opinions_x=(311 311 311 407 407 407) opinions_y=(589 604 619 589 604 619)
checks_y=(520 536 552 568 584)  # Edge, Wide Scope, Remove Self, Summation M., Random Seq.
checked=(0 1 0 1 1)
distance=5  # " 4"

wait_for_idle 0
printf '%5s %-28s %10s\n' run controls "RSS KiB"
warmup=$((runs / 10 > 0 ? runs / 10 : 1)) baseline=0 peak=0
for run in $(seq 1 "$runs"); do
  # Every item of every control in turn, the check boxes in all 32 patterns;
  # the longest limit, 500 rounds, every eighth run, so that the soak ends
  # within minutes.
  r=$((run % 8 == 7 ? 3 : run % 3)) o=$((run / 3 % 6)) d=$((run / 18 % 6)) pattern=$((run * 7 % 32))
  click "${rounds_x[$r]}" "${rounds_y[$r]}"
  click "${opinions_x[$o]}" "${opinions_y[$o]}"  # the focus is now on "Opinions"
  if [ "$d" != "$distance" ]; then  # Tab past "Edge" and "Initial Dist" to "Distance Par", then arrows
    xdotool key --window "$window" --repeat 3 Tab
    if [ "$d" -gt "$distance" ]; then key=Down steps=$((d - distance)); else key=Up steps=$((distance - d)); fi
    xdotool key --window "$window" --repeat "$steps" "$key"
    distance=$d
  fi
  for i in 0 1 2 3 4; do
    want=$((pattern >> i & 1))
    if [ "$want" != "${checked[$i]}" ]; then click 511 "${checks_y[$i]}"; checked[$i]=$want; fi
  done
  # The log keeps every line of every run, by design; a user clears it now
  # and then, and so does the soak, so that what it measures is the rest.
  click 140 560
  xdotool key --window "$window" ctrl+a Delete
  click 645 532  # Start
  wait_for_idle "$run"
  rss="$(rss_kib)"
  [ "$run" -eq "$warmup" ] && baseline=$rss
  [ "$run" -gt "$warmup" ] && [ "$rss" -gt "$peak" ] && peak=$rss
  printf '%5d %-28s %10d\n' "$run" "rounds $r opinions $o distance $d boxes $pattern" "$rss"
done
alive "$runs"
if [ "$runs" -gt "$warmup" ]; then
  growth=$(awk -v b="$baseline" -v p="$peak" 'BEGIN { printf "%.1f", 100 * (p - b) / b }')
  echo "window_soak: $runs runs, no crash; resident memory after run $warmup: $baseline KiB, highest after: $peak KiB ($growth %)"
  awk -v g="$growth" 'BEGIN { exit !(g <= 5) }' || { echo "window_soak: memory grew by more than 5 %"; exit 1; }
fi
