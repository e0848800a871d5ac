#!/usr/bin/env bash
# vestrel-batch loads its drawing module, and Qt with it, for the outputs
# that draw (--png, --movie) and for no other. Each case reads which files
# the running process has mapped (/proc/PID/maps) while it writes its last
# output: a final lattice into a FIFO, more than a pipe holds, so that the
# process waits there for this reader.
#   drawing_on_demand.sh PATH/TO/vestrel-batch
set -uo pipefail
source "$(dirname "$0")/checks.sh"
batch="$(realpath "$1")"
module="$(dirname "$batch")/vestrel-batch-drawing.so"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

# Plays one 600 x 600 run with the arguments given, into status.txt and maps.txt.
mapped_at_the_end() {
  rm -f final.fifo maps.txt && mkfifo final.fifo
  # The inner shell notes its number before it becomes the runner; the outer
  # one, when the runner ends, opens the FIFO itself, so that a runner that
  # fails before its last output leaves no reader waiting.
  { (echo "$BASHPID" >pid.txt && exec "$batch" --seed 1 --size 600 --edge --distance nb --rounds 1 "$@" \
      --final final.fifo >/dev/null 2>err.txt)
    echo $? >status.txt
    exec 4<>final.fifo
  } &
  exec 3<final.fifo  # open once the runner writes its last output
  cat "/proc/$(cat pid.txt)/maps" >maps.txt 2>/dev/null
  cat <&3 >/dev/null
  exec 3<&-
  wait
}

# name | arguments | whether the drawing code loads
cases=(
  "outputs that do not draw|--summary s.csv --csv r.csv --lattices lattices|no"
  "--png|--png pictures|yes"
  "--movie|--movie movies|yes"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name args draws <<<"$case"
  # shellcheck disable=SC2086  # a list of arguments
  mapped_at_the_end $args
  check "$name: the run succeeds while it is watched" '[ "$(cat status.txt)" = 0 ] && grep -qF "$batch" maps.txt'
  if [ "$draws" = yes ]; then
    check "$name loads the drawing module and Qt" 'grep -qF "$module" maps.txt && grep -q "/libQt6Gui\." maps.txt'
  else
    check "$name load neither the drawing module nor Qt" '! grep -qF "$module" maps.txt && ! grep -q "/libQt6" maps.txt'
  fi
done

finish_checks
