#!/usr/bin/env bash
# Per-run folders hold one sweep's files, and a commit is all or nothing:
# another sweep's folder is refused (or replaced with --replace), shards of
# one sweep share a folder, a commit that fails part way puts every old file
# back, and a commit cut short by a kill is finished by the next sweep there.
#   sweep_folders.sh PATH/TO/vestrel-batch
set -uo pipefail
source "$(dirname "$0")/checks.sh"
batch="$(realpath "$1")"
scratch="$(mktemp -d)"
trap 'chattr -i "$scratch"/* 2>/dev/null; rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

no_staging_files() { [ -z "$(find "$scratch" -name '.vestrel-*' -o -name 'vestrel-batch-*')" ]; }
fingerprint() { find "$@" -type f -exec md5sum {} + | sort; }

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
for _ in $(seq 200); do ls -a | grep -q '^\.vestrel-' && break; sleep 0.05; done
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

check "no staging file is left anywhere" 'no_staging_files'
finish_checks
