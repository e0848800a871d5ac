# shellcheck shell=bash
# The Windows part of the test command, sourced by test.sh after common.sh:
# cross-builds the model, vestrel-batch and their tests for 64-bit Windows
# with MinGW-w64 into build-win/, runs the tests under Wine, and checks that
# seeded runs write the same bytes as the Linux build's vestrel-batch.

WIN="$ROOT/build-win"  # where the mingw-cross preset builds

# GoogleTest built from Debian's sources and CLI11's headers, in a prefix for
# the target; the host's include directory stays out of the cross build.
stage_windows_dependencies() {
  local deps="$WIN/deps"
  [ -f "$deps/lib/cmake/GTest/GTestConfig.cmake" ] && [ -d "$deps/include/CLI" ] && return
  say "Building GoogleTest for Windows into $deps"
  cmake -S /usr/src/googletest -B "$WIN/googletest" --toolchain "$ROOT/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$deps" >/dev/null
  cmake --build "$WIN/googletest" -j "$JOBS" >/dev/null
  cmake --install "$WIN/googletest" >/dev/null
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/CLI "$deps/include/"
  cp -r /usr/share/cmake/CLI11 "$deps/share/cmake/"
}

# Wine as the toolchain runs it, in a prefix made once and without a display.
use_wine() {
  export WINEPREFIX="$WIN/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/system.reg" ] && return
  say "Creating the Wine prefix $WINEPREFIX"
  DISPLAY='' wine wineboot --init </dev/null >/dev/null 2>&1
  wineserver -w  # the prefix is complete once its server has written it out
}

# compare_with_linux LINUX_BUILD: seeded runs on both systems, compared byte for byte.
compare_with_linux() {
  local linux="$ROOT/$1/batch/vestrel-batch" out="$WIN/compare"
  local cases=(
    "--seed 7 --runs 3 --rounds 30"
    "--seed 7 --runs 3 --rounds 30 --preset 4:4:1:1 --distance 2 --sync --edge"
    "--seed 12345 --runs 2 --rounds 30 --preset 4:3:3 --distance 0 --narrow --remove-self --fraction"
    "--seed 99 --rounds 40 --preset 6:2:2 --distance nb"
    "--seed 3 --runs 2 --rounds 25 --distance 2,4 --edge off,on --jobs 2"
    "--seed 4 --runs 2 --rounds 20 --size 37x61,120 --rings 9 --sync"
    "--seed 4 --runs 2 --rounds 20 --size 37x61,120 --rings 9 --sync --threads 3"
    "--seed 5 --runs 2 --rounds 20 --size 40 --rings 9 --distance 1.5,0.1,8.25 --shares 0.55:0.45,1:1:1 --observables"
    "--seed 6 --runs 2 --rounds 15 --size 30 --rings 5 --shares 1:1:1:1:1:1:1:1:1:1:1:1 --update async,sync"
    "--seed 8 --runs 2 --rounds 20 --size 30 --rings 6 --temperature 0.3,2.5 --law power,one-plus --distance 1.5 --update sync,random-sequential"
    "--seed 9 --runs 2 --rounds 12 --size 24 --rings 4 --strengths uniform --field 1:0.25 --temperature 0,0.6 --fraction --measure-from 3"
  )
  say "Comparing ${#cases[@]} seeded runs of the Linux and the Windows vestrel-batch"
  for args in "${cases[@]}"; do
    rm -rf "$out" && mkdir -p "$out/linux" "$out/windows"
    # shellcheck disable=SC2086  # each case is a list of arguments
    (cd "$out/linux" && "$linux" $args --summary s.csv --csv r.csv --final f.txt >stdout.txt)
    # shellcheck disable=SC2086
    (cd "$out/windows" && wine "$WIN/batch/vestrel-batch.exe" $args --summary s.csv --csv r.csv --final f.txt >stdout.txt)
    for file in stdout.txt s.csv r.csv f.txt; do
      cmp "$out/linux/$file" "$out/windows/$file" || { say "FAILED: $file differs for: $args"; return 1; }
    done
  done
  say "Same bytes from both systems in every case"
}

# test_windows LINUX_BUILD
test_windows() {
  stage_windows_dependencies
  say "Configuring build-win for 64-bit Windows (preset mingw-cross)"
  (cd "$ROOT" && cmake --preset mingw-cross >/dev/null)
  say "Building build-win with $JOBS jobs"
  cmake --build "$WIN" -j "$JOBS"
  use_wine
  say "Running the Windows tests under Wine"
  # A Wine process now and then fails to start on a loaded machine (no output
  # at all); a real failure fails every time.
  ctest --test-dir "$WIN" --output-on-failure -j "$JOBS" --repeat until-pass:3
  compare_with_linux "$1"
}
