#!/usr/bin/env bash
# Synchronous nearest-neighbour rounds on the 50 x 50 torus against
# graph-tool's majority voter (one thread) on the same work, in one run:
#   bench/nearest_vs_graph_tool.sh [path/to/model_bench]
# Installs Debian's python3-graph-tool when it is missing (needs root) and
# runs it with Debian's /usr/bin/python3. Prints the median processor time of
# one round of each and how many times faster vestrel is.
set -euo pipefail
bench="${1:-build/bench/model_bench}"
here="$(cd "$(dirname "$0")" && pwd)"
if ! /usr/bin/python3 -c "import graph_tool" 2>/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y python3-graph-tool >/dev/null
fi
reference=$(/usr/bin/python3 "$here/graph_tool_nb.py")
ours=$("$bench" --benchmark_filter='SyncNearestRound/Kernel' --benchmark_repetitions=7 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median/ { print $4 }')  # processor time in us
awk -v r="$reference" -v o="$ours" 'BEGIN {
  printf "graph-tool iterate_sync: %.1f us a round\nvestrel sync nb:         %.1f us a round\nvestrel is %.2fx faster\n", r, o, r / o }'
