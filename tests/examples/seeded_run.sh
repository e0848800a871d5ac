#!/usr/bin/env bash
# examples/seeded_run prints, round by round, the populations that
# vestrel-batch writes for the same run.
#   tests/examples/seeded_run.sh path/to/seeded_run path/to/vestrel-batch
set -euo pipefail
example="$1" batch="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for seed in 7 12; do
  "$example" "$seed" > "$dir/example.txt"
  "$batch" --seed "$seed" --size 60x40 --rings 9 --rounds 100 --preset 4:3:3 --csv "$dir/rounds.csv" > /dev/null
  # round, pop1, pop2, pop3 from the runner's per-round table
  awk -F, 'NR > 1 { print $3, $5, $6, $7 }' "$dir/rounds.csv" > "$dir/runner.txt"
  [ "$(wc -l < "$dir/example.txt")" -gt 2 ] || { echo "seed $seed: the example printed too little" >&2; exit 1; }
  diff "$dir/runner.txt" "$dir/example.txt" || { echo "seed $seed: the example and the runner differ" >&2; exit 1; }
done
echo "1 passed, 0 failed"
