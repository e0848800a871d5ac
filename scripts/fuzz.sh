#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs each for a bounded
# time from the seed corpus in tests/fuzz/corpus/. Any crash, leak, hang or
# undefined behaviour fails; the input that caused it is left in build-fuzz/.
#   scripts/fuzz.sh [SECONDS per target, default 60]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${1:-60}"
dir="$ROOT/build-fuzz"
say "Configuring build-fuzz with clang-14 for fuzzing"
CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTREL_FUZZ=ON \
  -DVESTREL_BUILD_WINDOW=OFF -DVESTREL_BUILD_TESTS=OFF -DVESTREL_BUILD_BENCHMARKS=OFF >/dev/null
say "Building the fuzz targets with $JOBS jobs"
cmake --build "$dir" -j "$JOBS" --target lattice_file_fuzz options_fuzz shard_fuzz >/dev/null
for target in lattice_file_fuzz options_fuzz shard_fuzz; do
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  cp "$ROOT/tests/fuzz/corpus/$target/"* "$corpus/"
  say "Fuzzing $target for $seconds s"
  (cd "$dir" && "$dir/tests/fuzz/$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 2>"$dir/$target.log") || { tail -n 40 "$dir/$target.log"; say "FAILED: $target"; exit 1; }
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/$target.log" | grep -o '[0-9]*$')
  say "$target: $runs executions, no crash, leak, hang or undefined behaviour"
done
