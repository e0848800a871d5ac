#!/usr/bin/env bash
# Display cost of a run in the real window under Xvfb: plays a fixed number
# of default rounds (first argument, 10 if not given) with and without the
# window's displays and prints the time per round and the display cost per
# agent update. Builds into build/ if the benchmark is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BENCH="${BUILD_DIR:-$ROOT/build}/bench/vestrel-display-bench"
if [ ! -x "$BENCH" ]; then
  cmake -S "$ROOT" -B "$(dirname "$(dirname "$BENCH")")" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$(dirname "$(dirname "$BENCH")")" --target vestrel-display-bench -j "$(nproc)"
fi
unset QT_QPA_PLATFORM  # the real X server, not the offscreen platform
exec xvfb-run -a -s '-screen 0 1024x768x24' "$BENCH" "${1:-10}"
