#!/usr/bin/env bash
# A whole default run on one thread, process start included, with the fast
# kernel and with the literal ring scan (--ring-scan), in one run:
#   bench/whole_runs.sh [path/to/vestrel-batch] [runs per process]
# Times processes that each play the same seeded runs (one by default) with
# hyperfine (Debian's hyperfine; installed when missing, which needs root),
# checks that both methods wrote the same summary, and prints the medians and
# their ratio.
set -euo pipefail
batch="$(realpath "${1:-build/batch/vestrel-batch}")"
runs="${2:-1}"
command -v hyperfine >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y hyperfine >/dev/null
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
common="$batch --runs $runs --seed 1 --jobs 1 --quiet"
$common --summary "$dir/kernel.csv" >/dev/null
$common --ring-scan --summary "$dir/scan.csv" >/dev/null
cmp -s "$dir/kernel.csv" "$dir/scan.csv" || { echo "the two methods wrote different summaries" >&2; exit 1; }
hyperfine --style none --warmup 3 --min-runs 20 --export-csv "$dir/times.csv" -n kernel "$common" \
  -n ring-scan "$common --ring-scan" >/dev/null
awk -F, 'NR > 1 { median[$1] = $4 } END {
  printf "kernel:    %.2f ms a process\nring scan: %.2f ms a process\nthe kernel is %.1fx faster\n",
         median["kernel"] * 1e3, median["ring-scan"] * 1e3, median["ring-scan"] / median["kernel"] }' "$dir/times.csv"
