#!/usr/bin/env bash
# What a process of vestrel-batch costs before its runs, against another
# build of it (an older one, kept as a copy), in one hyperfine run without a
# shell (-N): --version, and one default run (seed 7, 8 rounds).
#   bench/process_start.sh path/to/reference/vestrel-batch [path/to/vestrel-batch]
# Prints the shared libraries each loads at start and the medians with their ratios.
set -euo pipefail
reference="$(realpath "$1")"
batch="$(realpath "${2:-build/batch/vestrel-batch}")"
command -v hyperfine >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y hyperfine >/dev/null
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
for program in "$reference" "$batch"; do
  echo "$(ldd "$program" | grep -c '=>') shared libraries at start: $program"
done
hyperfine -N --style none --warmup 20 --min-runs 200 --export-csv "$dir/times.csv" \
  -n reference-version "$reference --version" -n version "$batch --version" \
  -n reference-run "$reference --seed 7" -n run "$batch --seed 7" >/dev/null
awk -F, 'NR > 1 { median[$1] = $4 * 1e3 } END {
  printf "--version:   %.2f ms, reference %.2f ms: %.1fx faster\n", median["version"], median["reference-version"],
         median["reference-version"] / median["version"]
  printf "default run: %.2f ms, reference %.2f ms: %.1fx faster\n", median["run"], median["reference-run"],
         median["reference-run"] / median["run"] }' "$dir/times.csv"
