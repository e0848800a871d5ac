# shellcheck shell=bash
# The web page, sourced by run.sh and test.sh after common.sh: the model
# compiled to WebAssembly by Debian's Emscripten, with the page's files, in
# build-web/site/, and the browser tests' tools.

WEB="$ROOT/build-web"

build_web() {
  install_missing "${WEB_PACKAGES[@]}"
  say "Configuring build-web with Emscripten"
  emcmake cmake -S "$ROOT" -B "$WEB" -DCMAKE_BUILD_TYPE=Release -DVESTREL_WERROR=ON -DVESTREL_BUILD_WINDOW=OFF \
    -DVESTREL_BUILD_TESTS=OFF -DVESTREL_BUILD_BENCHMARKS=OFF >/dev/null
  say "Building build-web with $JOBS jobs"
  # Emscripten's tools need Debian's Node.js packages (acorn), which a
  # Node.js from elsewhere does not look for.
  NODE_PATH=/usr/share/nodejs cmake --build "$WEB" -j "$JOBS"
}

# Node.js and chromium, and puppeteer-core as tests/web/package-lock.json pins
# it, without the browser it would download.
install_web_test_tools() {
  install_missing "${WEB_TEST_PACKAGES[@]}"
  command -v npm >/dev/null || install_missing npm
  local lock="$ROOT/tests/web/package-lock.json" installed="$ROOT/tests/web/node_modules/.installed-lock.json"
  if cmp -s "$lock" "$installed"; then
    say "The browser tests' npm packages are installed"
    return
  fi
  say "Installing the browser tests' npm packages"
  (cd "$ROOT/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" "$installed"
}
