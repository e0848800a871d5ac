#!/usr/bin/env bash
# vestrel-batch against what a careless user or a hostile environment hands
# it: devices, FIFOs and links as outputs, standard output as an output, a
# failing write, stop signals mid-sweep, a closed pipe, closed standard
# streams, a foreign locale and a shard of a huge grid under a memory limit.
# Every case either writes through as asked or ends with one line and leaves
# every file as it was, with no staging file left behind.
#   hostile_outputs.sh PATH/TO/vestrel-batch
set -uo pipefail
source "$(dirname "$0")/checks.sh"
batch="$(realpath "$1")"
scratch="$(mktemp -d)"
# Only this shell removes the folder. A background job's shell, forked and
# not yet the runner it becomes, holds this trap too, and runs it when a
# signal meant for the runner ends it.
trap '[ "$BASHPID" = "$$" ] && rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
# Outputs that are written through are staged in the temporary folder: this one.
mkdir tmp && export TMPDIR="$scratch/tmp"

no_staging_files() { [ -z "$(find "$scratch" -name '.vestrel-*' -o -name 'vestrel-batch-*')" ]; }

sweep=(--seed 1 --runs 3 --rounds 5 --quiet)
"$batch" "${sweep[@]}" --summary expected.csv >/dev/null || fail "a plain sweep"

# Devices stay devices: written through, never replaced.
"$batch" "${sweep[@]}" --summary /dev/null >/dev/null
check "the null device as an output" '[ $? -eq 0 ] && [ -c /dev/null ]'
if mknod nulldev c 1 3 2>/dev/null; then
  "$batch" "${sweep[@]}" --summary nulldev >/dev/null
  check "a device node made here stays a device" '[ -c nulldev ]'
fi
echo old >kept.csv
"$batch" "${sweep[@]}" --summary /dev/full --csv kept.csv >/dev/null 2>err.txt; status=$?
check "a full device is a write error, before any file is replaced" \
  '[ $status -eq 2 ] && [ "$(cat kept.csv)" = old ] && [ "$(lines err.txt)" = 1 ] && grep -q "/dev/full: cannot write" err.txt'

# A FIFO is written through and stays a FIFO; its reader gets the summary.
mkfifo fifo
cat fifo >from-fifo.csv &
reader=$!
"$batch" "${sweep[@]}" --summary fifo >/dev/null
wait "$reader"
check "a FIFO is written through" '[ -p fifo ] && cmp -s from-fifo.csv expected.csv'

# A link is followed: its target gets the output, the link stays.
mkdir real && echo old >real/data.csv && ln -s real/data.csv link.csv
"$batch" "${sweep[@]}" --summary link.csv >/dev/null
check "a link's target is replaced and the link kept" '[ -L link.csv ] && cmp -s real/data.csv expected.csv'

# "-" streams an output; a process substitution is a pipe.
"$batch" "${sweep[@]}" --summary - >dash.csv
check "--summary - writes the summary to standard output" 'cmp -s dash.csv expected.csv'
"$batch" "${sweep[@]}" --summary >(cat >substituted.csv) >/dev/null
wait $!  # the process substitution's cat
check "a process substitution receives the summary" 'cmp -s substituted.csv expected.csv'

# A descriptor path leads where the descriptor does, even into a regular file.
"$batch" "${sweep[@]}" --summary /dev/stdout >fd-out.csv
check "--summary /dev/stdout into a redirected file" 'cmp -s fd-out.csv expected.csv'

# Stop signals mid-sweep: every file as it was, one line, 128 + the signal.
for signal in INT TERM HUP; do
  echo old >s.csv
  mkdir -p pics && echo "old picture" >pics/run-0001-map.png
  rm -f lines.txt  # the last runner's lines are not this one's report
  "$batch" --seed 1 --runs 400 --rounds 500 --distance nb --sync --jobs 1 --summary s.csv --png pics --replace \
    >lines.txt 2>err.txt &
  pid=$!
  for _ in $(seq 600); do [ -s lines.txt ] && break; sleep 0.1; done  # the first run has been reported
  kill -s "$signal" "$pid"
  wait "$pid"; status=$?
  expected=$((128 + $(kill -l "$signal")))
  check "SIG$signal mid-sweep leaves every file as it was" \
    '[ $status -eq $expected ] && [ "$(cat s.csv)" = old ] && [ "$(cat pics/run-0001-map.png)" = "old picture" ] && [ "$(ls pics)" = run-0001-map.png ] && [ "$(lines err.txt)" = 1 ] && grep -q "stopped by SIG$signal" err.txt && no_staging_files'
done

# A round can take minutes (a movie of every update, the literal ring scan of
# a wide neighbourhood); a stop comes between its frames or updates.
long_rounds=(
  "--size 100 --rings 4 --movie movie-every --movie-every 1"
  "--size 300 --edge --rings 400 --ring-scan"
)
for args in "${long_rounds[@]}"; do
  # shellcheck disable=SC2086  # each case is a list of arguments
  "$batch" --seed 1 --rounds 1 $args >/dev/null 2>err.txt &
  pid=$!
  sleep 1  # well into the round
  kill -s TERM "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  stopped=$(kill -0 "$pid" 2>/dev/null && echo no || echo yes)
  # Only a runner still there: once reaped, its number may be another process's.
  [ "$stopped" = no ] && kill -s KILL "$pid"
  wait "$pid"; status=$?
  check "SIGTERM stops a long round within five seconds: $args" \
    '[ "$stopped" = yes ] && [ $status -eq 143 ] && [ ! -e movie-every/run-0001.gif ] && no_staging_files'
done

# A FIFO where a folder's manifest goes is refused, not waited on.
mkdir fifo-manifest && mkfifo fifo-manifest/vestrel-sweep.txt
timeout 120 "$batch" "${sweep[@]}" --lattices fifo-manifest >/dev/null 2>err.txt
status=$?
check "a FIFO as a folder's manifest is refused before any run" \
  '[ $status -eq 2 ] && [ "$(cat err.txt)" = "vestrel-batch: fifo-manifest/vestrel-sweep.txt: is not a regular file" ] && [ -p fifo-manifest/vestrel-sweep.txt ]'

# --replace with a FIFO among the other sweep's files is refused before the
# runs: a file that is not regular is never removed.
"$batch" "${sweep[@]}" --lattices other-sweep >/dev/null
mkfifo other-sweep/run-0009-final.txt
"$batch" --seed 2 --runs 3 --rounds 5 --replace --lattices other-sweep >out.txt 2>err.txt
status=$?
check "--replace with a FIFO among another sweep's files is refused before the runs" \
  '[ $status -eq 2 ] && [ ! -s out.txt ] && [ "$(cat err.txt)" = "vestrel-batch: other-sweep/run-0009-final.txt: cannot replace it: it is not a regular file" ] && [ -p other-sweep/run-0009-final.txt ] && grep -q "^base seed 1$" other-sweep/vestrel-sweep.txt'

# A closed pipe is a write error with one line, not a silent death.
"$batch" --seed 1 --runs 2000 --rounds 3 --quiet 2>err.txt | head -1 >/dev/null
status=${PIPESTATUS[0]}
check "a closed pipe ends with one line and status 2" \
  '[ $status -eq 2 ] && [ "$(lines err.txt)" = 1 ] && grep -q "^vestrel-batch: standard output: cannot write: Broken pipe$" err.txt'
"$batch" --seed 1 --runs 2000 --rounds 3 --quiet --summary - 2>err.txt | head -1 >/dev/null
status=${PIPESTATUS[0]}
check "a closed pipe under --summary - says so" \
  '[ $status -eq 2 ] && grep -q "^vestrel-batch: -: cannot write: Broken pipe$" err.txt'

# A stop signal ends a call blocked on a FIFO or a pipe whose other side does
# not move (an open, a read, a write), at the commit or during the runs.
stop_blocked() {  # NAME, where standard output goes, the runner's arguments
  local name=$1 out=$2
  shift 2
  echo old >s.csv
  "$batch" "$@" --quiet >"$out" 2>err.txt &
  local pid=$!
  sleep 1
  kill -s TERM "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  stopped=$(kill -0 "$pid" 2>/dev/null && echo no || echo yes)
  # Only a runner still there: once reaped, its number may be another process's.
  [ "$stopped" = no ] && kill -s KILL "$pid"
  wait "$pid"
  check "SIGTERM ends a blocked call as a stop: $name" \
    '[ "$stopped" = yes ] && [ "$(cat err.txt)" = "vestrel-batch: stopped by SIGTERM; every file is as it was" ] && [ "$(cat s.csv)" = old ] && no_staging_files'
}
mkfifo unopened still
stop_blocked "opening a FIFO no one reads" /dev/null --seed 1 --runs 3 --rounds 3 --summary unopened --csv s.csv
stop_blocked "opening a FIFO no one writes" /dev/null --seed 1 --init unopened --summary s.csv
exec 3<>still  # this shell holds the FIFO open and never reads it
stop_blocked "writing to a FIFO no one reads" /dev/null --seed 1 --runs 5000 --rounds 3 --size 20 --rings 2 --csv still
stop_blocked "run lines into a pipe no one reads" still --seed 1 --runs 50000 --rounds 2 --size 10 --rings 2 \
  --summary s.csv
exec 3>&-

# A file past the size limit is a write error, not a death by SIGXFSZ.
echo old >big.csv
( ulimit -f 8; "$batch" --seed 1 --runs 20 --rounds 20 --quiet --csv big.csv >/dev/null 2>err.txt )
status=$?
check "a file past the size limit is a write error" \
  '[ $status -eq 2 ] && [ "$(cat big.csv)" = old ] && [ "$(lines err.txt)" = 1 ] && grep -q "big.csv: cannot write" err.txt && no_staging_files'

# A written-through output past the size limit fails in its staging folder, and says so.
( ulimit -f 8; "$batch" --seed 1 --runs 20 --rounds 20 --quiet --csv /dev/null >/dev/null 2>err.txt )
status=$?
check "staging past the size limit names the staging folder" \
  '[ $status -eq 2 ] && [ "$(lines err.txt)" = 1 ] && grep -q "/dev/null: cannot stage it in $TMPDIR: " err.txt && no_staging_files'

# A TMPDIR that names no folder leaves staging to the system's own.
touch not-a-folder
for tmpdir in "" relative/tmp "$scratch/missing" "$scratch/not-a-folder"; do
  TMPDIR="$tmpdir" "$batch" "${sweep[@]}" --summary >(cat >via-tmp.csv) >/dev/null 2>err.txt
  status=$?
  wait $!
  check "TMPDIR='$tmpdir' stages in the system's temporary folder" \
    '[ $status -eq 0 ] && [ ! -s err.txt ] && cmp -s via-tmp.csv expected.csv'
done

# Help that cannot be written is an error too.
"$batch" --help >/dev/full 2>err.txt
check "--help into a full device fails" '[ $? -eq 2 ] && [ "$(lines err.txt)" = 1 ]'

# Qt asked to treat warnings as fatal still cannot end the runner.
QT_FATAL_WARNINGS=1 QT_FATAL_CRITICALS=1 "$batch" --seed 1 --runs 2 --rounds 3 --png qt-pics >/dev/null 2>err.txt
check "Qt's fatal warnings do not end the runner" '[ $? -eq 0 ] && [ "$(ls qt-pics | wc -l)" = 5 ]'

# With standard error closed, nothing the runner says lands in a file.
"$batch" --runs 1 --rounds 3 --final closed.txt >/dev/null 2>&-
check "a closed standard error does not corrupt an output" '! grep -q vestrel closed.txt && [ "$(lines closed.txt)" = 50 ]'
"$batch" --seed 1 --rounds 3 --final closed-out.txt >&- 2>/dev/null
check "a closed standard output does not corrupt an output" '[ "$(lines closed-out.txt)" = 50 ]'
# An output sent to a standard output that was closed would be lost: refused before any run.
echo old >kept-out.csv
"$batch" "${sweep[@]}" --summary - --csv kept-out.csv >&- 2>err.txt; status=$?
check "an output to a closed standard output is a write error" \
  '[ $status -eq 2 ] && [ "$(cat kept-out.csv)" = old ] && [ "$(lines err.txt)" = 1 ] && grep -q "^vestrel-batch: --summary -: cannot write: standard output is closed$" err.txt'

# The same bytes under a locale with decimal commas, pictures (Qt) included.
# (localedef reads its character map through standard input, which may be closed.)
if localedef -i de_DE -f UTF-8 "$scratch/locales/de_DE.UTF-8" </dev/null 2>/dev/null ||
  { mkdir -p locales && localedef -i de_DE -f UTF-8 "$scratch/locales/de_DE.UTF-8" </dev/null 2>/dev/null; }; then
  "$batch" --seed 2 --runs 3 --rounds 5 --distance 2,4 --png c-pics >c-locale.txt 2>/dev/null
  LOCPATH="$scratch/locales" LC_ALL=de_DE.UTF-8 "$batch" --seed 2 --runs 3 --rounds 5 --distance 2,4 --png de-pics \
    >de-locale.txt 2>/dev/null
  check "output bytes do not depend on the locale" 'cmp -s c-locale.txt de-locale.txt && grep -q "0\.[0-9]" de-locale.txt'
else
  fail "could not make the de_DE locale to test with (the test command installs the locales package)"
fi

# A shard of a grid of 115,200,000 points costs what its own run costs.
# (Not under AddressSanitizer, whose shadow memory no limit admits.)
if [ "${VESTREL_SANITIZED:-0}" != 1 ]; then
rounds=$(seq -s, 1 10000)
rings=$(seq -s, 1 20)
( ulimit -v 1000000
  "$batch" --rounds "$rounds" --rings "$rings" --preset 6:4,6:2:2,4:3:3,5:2.5:2.5,4.5:4.5:1,4:4:1:1 \
    --distance nb,0,1,2,3,4 --edge --self on,off --model accumulative,fraction --update async,sync \
    --size 9,10 --seed 1 --shard 76543210/115200000 --summary shard.csv >shard.txt 2>err.txt )
status=$?
check "one shard of a huge grid under a 1 GB memory limit" '[ $status -eq 0 ] && [ "$(lines shard.csv)" = 2 ]'
echo old >s.csv
( ulimit -v 400000; "$batch" --size 4096 --seed 1 --rounds 1 --summary s.csv >/dev/null 2>err.txt )
status=$?
check "running out of memory ends with one line" \
  '[ $status -eq 2 ] && [ "$(lines err.txt)" = 1 ] && grep -q "out of memory" err.txt && [ "$(cat s.csv)" = old ]'
fi

check "no staging file is left anywhere" 'no_staging_files'
finish_checks
