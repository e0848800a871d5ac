#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Vestrel window.
#   scripts/run.sh --web [PORT]   builds the web page into build-web/site/ and serves it
#                                 on this machine only, at http://127.0.0.1:PORT/ (8000)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ "${1:-}" = "--web" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/web.sh"
  build_web
  port="${2:-8000}"
  say "Serving build-web/site/: open http://127.0.0.1:$port/ in a browser (Ctrl-C stops)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$WEB/site"
fi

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
