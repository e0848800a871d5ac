#!/usr/bin/env bash
# Per-run folders hold one sweep's files, and a commit is all or nothing:
# another sweep's folder is refused (or replaced with --replace), shards of
# one sweep share a folder, a commit that fails part way puts every old file
# back, and a commit cut short by a kill is finished by the next sweep there,
# in every folder it spans. Runners writing into one folder at once take
# turns, and a different sweep's per-run files are refused meanwhile.
#   sweep_folders.sh PATH/TO/vestrel-batch PATH/TO/file_steps_shim.so
set -uo pipefail
source "$(dirname "$0")/checks.sh"
batch="$(realpath "$1")"
shim="$(realpath "$2")"
scratch="$(mktemp -d)"
trap 'chattr -i "$scratch"/* 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

no_staging_files() { [ -z "$(find "$scratch" -name '.vestrel-*' -o -name 'vestrel-batch-*')" ]; }
fingerprint() { find "$@" -type f -exec md5sum {} + | sort; }
# The files a user sees, leaving out other.csv, which the sweeps that recover write.
visible() { find "$@" -type f ! -name '.*' ! -name other.csv -exec md5sum {} + | sort; }
wait_for() { for _ in $(seq 1200); do eval "$1" && return 0; sleep 0.05; done; return 1; }

# Each per-run folder: sweep A, then sweep B refused, a shard of A accepted,
# and B with --replace leaving B's files only.
small=(--size 20 --rings 4 --rounds 4 --quiet)
for flag in --lattices --png --movie; do
  dir="out$flag"
  a=("${small[@]}" --seed 1 --runs 4 "$flag" "$dir")
  [ "$flag" = --lattices ] && a+=(--every 2)  # round files, which the other sweep does not write
  "$batch" "${a[@]}" >/dev/null 2>&1
  before=$(fingerprint "$dir")
  "$batch" "${small[@]}" --seed 2 --runs 2 "$flag" "$dir" >/dev/null 2>err.txt
  check "$flag: another sweep's folder is refused before any run" \
    '[ $? -eq 2 ] && [ "$(lines err.txt)" = 1 ] && grep -q "holds the files of another sweep.*--replace" err.txt && [ "$(fingerprint "$dir")" = "$before" ]'
  "$batch" "${a[@]}" --shard 2/2 >/dev/null 2>err.txt
  check "$flag: a shard of the same sweep adds to its folder" '[ $? -eq 0 ] && [ ! -s err.txt ]'
  "$batch" "${small[@]}" --seed 2 --runs 2 "$flag" "$dir" --replace >/dev/null 2>err.txt
  check "$flag: --replace leaves only the new sweep's files" \
    '[ $? -eq 0 ] && [ -z "$(ls "$dir" | grep -v -e "^run-000[12][-.]" -e "^vestrel-sweep.txt$")" ] && grep -q "^base seed 2$" "$dir/vestrel-sweep.txt"'
  # The first sweep's round files go too, though this sweep writes none.
  [ "$flag" = --lattices ] && check "--replace removes round files the new sweep does not write" \
    'grep -q round <<<"$before" && ! ls "$dir" | grep -q round'
done

# Pictures and lattices in one folder share its manifest.
for _ in 1 2; do "$batch" "${small[@]}" --seed 1 --runs 2 --png both --lattices both >/dev/null 2>err.txt; done
check "outputs sharing a folder share its manifest" '[ $? -eq 0 ] && [ "$(ls both | wc -l)" = 9 ]'

# A summary that cannot be replaced at the commit: the lattices and the final
# lattice, replaced before it, are put back.
outputs=(--size 20 --rings 4 --rounds 5 --runs 3 --quiet --lattices L --final f --summary s --csv c)
"$batch" --seed 1 "${outputs[@]}" >/dev/null
before=$(fingerprint L f s c)
if chattr +i s 2>/dev/null; then
  "$batch" --seed 9 --replace "${outputs[@]}" >/dev/null 2>err.txt
  status=$?
  chattr -i s
  check "a commit that fails part way puts every old file back" \
    '[ $status -eq 2 ] && [ "$(lines err.txt)" = 1 ] && grep -q "every output was left as it was" err.txt && [ "$(fingerprint L f s c)" = "$before" ] && no_staging_files'
else
  echo "skipped: this file system cannot make a file immutable"
fi

# A target that becomes a folder while the sweep runs.
"$batch" --seed 3 --replace --jobs 1 --size 20 --rings 4 --rounds 5 --runs 600 --quiet --lattices L --final f \
  --summary s --csv c >/dev/null 2>err.txt &
pid=$!
# Its outputs are checked and staged: the staging files are there.
for _ in $(seq 200); do ls -a | grep -q '^\.vestrel-[A-Za-z0-9]\{6\}$' && break; sleep 0.05; done
rm s && mkdir s
wait "$pid"; status=$?
check "a target that became a folder fails the commit and keeps every old file" \
  '[ $status -eq 2 ] && grep -q "s: cannot replace it: it is a directory" err.txt && [ "$(fingerprint L f c)" = "$(grep -v " s$" <<<"$before")" ] && no_staging_files'
rmdir s

# A commit killed part way: an old file moved aside and its new one in, a new
# file in, an old file not yet aside. The next sweep there puts them back.
mkdir killed && cd killed || exit 1
echo "old a" >.vestrel-s1-old && echo "new a" >a.csv && echo "new c" >c.csv && echo "old gone" >gone.txt
printf 'vestrel commit 1\n.vestrel-s1\0.vestrel-s1-old\0a.csv\0.vestrel-s2\0\0c.csv\0\0.vestrel-commit-j1-gone-2\0gone.txt\0\x02' \
  >.vestrel-commit-j1
"$batch" --seed 1 --rounds 2 --summary other.csv >/dev/null 2>err.txt
check "a commit cut short is undone by the next sweep in its folder, which says so" \
  '[ $? -eq 0 ] && [ "$(cat a.csv)" = "old a" ] && [ ! -e c.csv ] && [ "$(cat gone.txt)" = "old gone" ] && [ -s other.csv ] && grep -q "commit cut short.*put every old file back" err.txt && no_staging_files'
cd .. || exit 1

# A journal reached through a link among the run files is finished too.
mkdir linked linked-target && cd linked || exit 1
run=(--size 20 --rings 4 --rounds 2 --runs 1 --quiet --lattices L)
"$batch" --seed 1 "${run[@]}" >/dev/null
mv L/run-0001-final.txt ../linked-target/final.txt && ln -s ../../linked-target/final.txt L/run-0001-final.txt
cd ../linked-target || exit 1
mv final.txt .vestrel-s1-old && echo "new final" >final.txt
printf 'vestrel commit 1\n.vestrel-s1\0.vestrel-s1-old\0final.txt\0\x02' >.vestrel-commit-j1
old=$(md5sum <.vestrel-s1-old)
cd ../linked || exit 1
"$batch" --seed 1 "${run[@]}" >/dev/null 2>err.txt
check "a commit cut short beyond a link among the run files is undone" \
  '[ $? -eq 0 ] && [ ! -e ../linked-target/.vestrel-commit-j1 ] && [ ! -e ../linked-target/.vestrel-s1-old ] && grep -q "linked-target/.vestrel-commit-j1: a commit cut short" err.txt'
check "... and the sweep then replaces the file behind the link" \
  '[ -L L/run-0001-final.txt ] && [ "$(md5sum <../linked-target/final.txt)" = "$old" ]'
cd .. || exit 1

# A read-only journal is finished all the same.
# (As root, run as another user, whom the permission bits bind.)
if [ "$(id -u)" = 0 ]; then as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups); else as_user=(); fi
chmod 755 "$scratch"
mkdir readonly && cd readonly || exit 1
echo "old a" >.vestrel-s1-old && echo "new a" >a.csv
printf 'vestrel commit 1\n.vestrel-s1\0.vestrel-s1-old\0a.csv\0\x02' >.vestrel-commit-j1
chmod 444 .vestrel-commit-j1
[ "$(id -u)" = 0 ] && chown -R 65534:65534 .
"${as_user[@]}" "$batch" --seed 1 --rounds 2 --summary other.csv >/dev/null 2>err.txt
check "a read-only journal is recovered" \
  '[ $? -eq 0 ] && [ "$(cat a.csv)" = "old a" ] && [ ! -e .vestrel-commit-j1 ] && grep -q "put every old file back" err.txt'
cd .. || exit 1

# Two sweeps of different files into one folder at once: the second is refused.
mkdir busy && cd busy || exit 1
"$batch" --seed 1 --runs 3 --size 300 --rounds 200 --jobs 1 --lattices L --quiet >/dev/null 2>first.txt &
first=$!
wait_for '[ -n "$(find L -name ".vestrel-run-*" 2>/dev/null)" ]'
"$batch" --seed 2 --runs 2 --size 300 --rounds 20 --lattices L --quiet >/dev/null 2>err.txt
status=$?
wait "$first"; first_status=$?
check "a second sweep into a folder that another is writing is refused, naming the folder" \
  '[ $status -eq 2 ] && [ "$(cat err.txt)" = "vestrel-batch: L: another sweep is writing its files there now; wait until it has ended, or name another folder" ]'
check "... while the first sweep writes its own files only" \
  '[ $first_status -eq 0 ] && [ ! -s first.txt ] && grep -q "^base seed 1$" L/vestrel-sweep.txt && [ "$(ls L | grep -c "^run-")" = 6 ] && no_staging_files'
# Shards of one sweep share the folder at once, as cluster jobs do.
shards=(--seed 1 --runs 3 --size 300 --rounds 200 --jobs 1 --lattices L --quiet)
"$batch" "${shards[@]}" --shard 1/3 >/dev/null 2>first.txt &
first=$!
wait_for '[ -n "$(find L -name ".vestrel-run-*")" ]'
"$batch" "${shards[@]}" --shard 2/3 >/dev/null 2>err.txt
status=$?
wait "$first"; first_status=$?
check "shards of one sweep write into one folder at once" \
  '[ $status -eq 0 ] && [ $first_status -eq 0 ] && [ ! -s err.txt ] && [ ! -s first.txt ]'
cd .. || exit 1

# A runner killed while its runs play leaves staging files; the next sweep
# into its folders removes them, but never those of a runner still at work.
mkdir dead && cd dead || exit 1
staging_files() { find . -name '.vestrel-*' ! -name '.vestrel-run-*' | sort; }
long=(--seed 1 --size 100 --rounds 100000 --runs 50 --jobs 1 --quiet --lattices L --summary s.csv)
"$batch" "${long[@]}" >/dev/null 2>&1 &
pid=$!
wait_for '[ -n "$(find L -name ".vestrel-[A-Za-z0-9]*" ! -name ".vestrel-run-*" 2>/dev/null)" ]'
kill -s KILL "$pid"
wait "$pid" 2>/dev/null
dead_files=$(staging_files)
"$batch" "${long[@]}" >/dev/null 2>&1 &
live=$!
wait_for '[ -n "$(comm -13 <(echo "$dead_files") <(staging_files) | grep /L/)" ]'
live_files=$(comm -13 <(echo "$dead_files") <(staging_files))
check "a sweep killed during its runs leaves staging files that the next sweep there removes" \
  '[ -n "$dead_files" ] && [ -z "$(comm -12 <(echo "$dead_files") <(staging_files))" ]'
"$batch" --seed 1 --rounds 2 --summary other.csv --quiet >/dev/null 2>err.txt
check "... but a live sweep's staging files stay" \
  '[ $? -eq 0 ] && [ -n "$live_files" ] && [ -z "$(comm -23 <(echo "$live_files") <(staging_files))" ]'
kill -s TERM "$live"
wait "$live"
rm -f other.csv
cd .. || exit 1

# The shim below cannot load beside AddressSanitizer, which must come first.
if [ "${VESTREL_SANITIZED:-0}" != 1 ]; then
  # Two runners writing the same files at once on a slow file system: the
  # commits take turns, and no file is lost.
  mkdir race && cd race || exit 1
  slow=(env LD_PRELOAD="$shim" VESTREL_TEST_RENAME_DELAY_MS=300 "$batch")
  same=(--seed 1 --runs 2 --rounds 2 --size 20 --rings 4 --quiet --summary s.csv --csv f.txt)
  "${slow[@]}" "${same[@]}" >/dev/null 2>first.txt &
  first=$!
  "${slow[@]}" "${same[@]}" >/dev/null 2>err.txt
  status=$?
  wait "$first"; first_status=$?
  check "two runners committing the same files at once both succeed and keep every file" \
    '[ $status -eq 0 ] && [ $first_status -eq 0 ] && [ ! -s err.txt ] && [ ! -s first.txt ] && [ -s s.csv ] && [ -s f.txt ] && no_staging_files'
  cd .. || exit 1

  # A commit across two folders killed after each of its steps (every
  # rename and every write put on the disk): once the first folder is
  # written into again, both folders hold all their old files or all the new.
  mkdir cut && cd cut || exit 1
  two=(--size 20 --rings 4 --rounds 3 --runs 2 --quiet --summary d/s.csv --csv d/c.csv --final d/f.txt --lattices d/lat)
  mkdir d && "$batch" --seed 1 "${two[@]}" >/dev/null && cp -a d before
  old=$(visible d)
  "$batch" --seed 2 --replace "${two[@]}" >/dev/null
  new=$(visible d)
  torn="" killed=0 status=1
  for step in $(seq 300); do
    rm -rf d && cp -a before d
    LD_PRELOAD="$shim" VESTREL_TEST_KILL_AFTER_STEP=$step "$batch" --seed 2 --replace "${two[@]}" >/dev/null 2>&1
    status=$?
    [ $status -eq 0 ] && break
    killed=$((killed + 1))
    "$batch" --seed 3 --rounds 1 --size 20 --rings 4 --quiet --summary d/other.csv >/dev/null 2>&1
    now=$(visible d)
    [ "$now" = "$old" ] || [ "$now" = "$new" ] || torn="$torn $step"
    [ -z "$(find d -name '.vestrel-commit-*')" ] || torn="$torn $step(a journal is left)"
  done 2>/dev/null  # the shell's reports of the kills
  [ -z "$torn" ] || echo "torn after steps:$torn"
  check "a commit across two folders killed at any of its $killed steps is finished or undone in both" \
    '[ $status -eq 0 ] && [ "$killed" -gt 10 ] && [ "$old" != "$new" ] && [ -z "$torn" ]'
  rm -rf d before
  cd .. || exit 1
fi

check "no staging file is left anywhere" 'no_staging_files'
finish_checks
