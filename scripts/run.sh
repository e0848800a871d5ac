#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Vestrel window.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${RUN_PACKAGES[@]}"
build build -DVESTREL_BUILD_TESTS=OFF -DVESTREL_BUILD_BENCHMARKS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  say "No display found. To run the window on a virtual screen:"
  say "  xvfb-run -s '-screen 0 1024x768x24' $ROOT/build/window/vestrel"
  say "Running the headless runner's default run instead:"
  exec "$ROOT/build/batch/vestrel-batch"
fi
say "Starting build/window/vestrel"
exec "$ROOT/build/window/vestrel" "$@"
