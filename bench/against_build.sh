#!/usr/bin/env bash
# The model's rounds against another build's, the two benchmark binaries
# taking turns on one core:
#   bench/against_build.sh OTHER_MODEL_BENCH [THIS_MODEL_BENCH] [FILTER] [TURNS] [CORE]
# Each turn runs both binaries (in alternating order) pinned with taskset,
# one repetition of the benchmarks FILTER selects (by default FreshRound,
# SettledRound and SyncNearestRound on the kernel); TURNS turns (5). Prints
# the machine's cores, the load and this build's draw path, then per
# benchmark the median time of each build and their ratio.
set -euo pipefail
other="$1"
this="${2:-build/bench/model_bench}"
filter="${3:-^(FreshRound|SettledRound|SyncNearestRound)/Kernel}"
turns="${4:-5}"
core="${5:-$(($(nproc) - 1))}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for ((turn = 0; turn < turns; ++turn)); do
  if ((turn % 2 == 0)); then order=("$other" "$this"); else order=("$this" "$other"); fi
  for bench in "${order[@]}"; do
    name=$([[ "$bench" == "$this" ]] && echo this || echo other)
    taskset -c "$core" "$bench" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
      grep , >>"$out/$name.csv"
  done
done
"$this" --benchmark_filter=NONE --benchmark_format=console 2>&1 | grep -E '^(draw path|hardware threads)' || true
/usr/bin/python3 - "$out" "$core" <<'PY'
import csv, os, statistics, sys

out, core = sys.argv[1], sys.argv[2]
print(f"cores {os.cpu_count()}, pinned to core {core}, load {' '.join('%.2f' % x for x in os.getloadavg())}")
times = {}
for build in ("other", "this"):
    with open(os.path.join(out, build + ".csv")) as f:
        for row in csv.DictReader(line for line in f if not line.startswith("name,") or True):
            if row["name"] == "name":
                continue
            times.setdefault(row["name"], {}).setdefault(build, []).append((float(row["real_time"]), row["time_unit"]))
print("%-28s %14s %14s %8s" % ("benchmark", "other median", "this median", "ratio"))
for name, by in times.items():
    if "other" not in by or "this" not in by:
        continue
    unit = by["this"][0][1]
    other = statistics.median(t for t, _ in by["other"])
    this = statistics.median(t for t, _ in by["this"])
    print("%-28s %11.4f %s %11.4f %s %7.2fx" % (name, other, unit, this, unit, other / this))
PY
