#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh             the web page in build-web/ (scripts/web.sh), the normal
#                               build in build/ with the page's browser tests, then the
#                               Windows build in build-win/ under Wine (scripts/windows.sh)
#   scripts/test.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/,
#                               then a minute of fuzzing each parser (scripts/fuzz.sh)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"
source "$(dirname "${BASH_SOURCE[0]}")/web.sh"

install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  # A sanitized Python module could not load into Debian's python3.
  build "$dir" -DVESTREL_SANITIZE=ON -DVESTREL_BUILD_TESTS=ON -DVESTREL_BUILD_BENCHMARKS=OFF -DVESTREL_BUILD_PYTHON=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  # Built first, so that configuring build/ finds the page and adds its tests.
  build_web
  install_web_test_tools
  build "$dir" -DVESTREL_WERROR=ON -DVESTREL_BUILD_TESTS=ON -DVESTREL_BUILD_BENCHMARKS=ON
fi
say "Running the tests in $dir"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$ROOT/$dir" --output-on-failure -j "$JOBS"
# Once per CI pass is enough: the sanitizers do not cross-compile.
if [ "$dir" = build ]; then test_windows "$dir"; else "$ROOT/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"; fi
