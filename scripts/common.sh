# Shared by run.sh and test.sh: install what is missing, configure and build.
# Idempotent; says what it does.

set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# Debian 12 packages that building and running the program need (xvfb and
# xauth run the window on a machine without a display; giflib writes the
# runner's movies; pybind11 and the Python headers build the module vestrel,
# which hands out numpy arrays and pandas tables).
RUN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libcli11-dev libgif-dev
  fonts-ipafont-gothic fonts-liberation2 fonts-noto-core
  xvfb xauth
  pybind11-dev python3-dev python3-numpy python3-pandas
)
# What the tests add: test and benchmark libraries, the tools that drive and
# look at the window (x11-utils for xprop, which reads the size limits the
# window gives the window manager), the locales and cluster tools the
# runner's tests use, the Windows cross build with Wine, the fuzzing
# compiler and its formatter, and pytest with Dask, matplotlib and Pillow for the module's
# tests and example.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xdotool imagemagick x11-utils parallel locales
  g++-mingw-w64-x86-64-posix googletest wine wine64
  clang-14 libclang-rt-14-dev clang-format-14
  python3-pytest python3-distributed python3-matplotlib python3-pil python3-scipy
)

# The web page: Debian's Emscripten builds it; its tests drive Debian's
# chromium with puppeteer-core from npm (tests/web/package-lock.json), run
# by Node.js. (npm comes with Node.js from some sources; Debian packs it apart.)
WEB_PACKAGES=(emscripten)
WEB_TEST_PACKAGES=(chromium nodejs)

say() { printf '==> %s\n' "$*"; }

# install_missing PACKAGE...
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "All $# Debian packages needed are installed"
    return
  fi
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  say "Installing missing Debian packages: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# build DIR [cmake options...]
build() {
  local dir="$1"
  shift
  say "Configuring $dir $*"
  cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  say "Building $dir with $JOBS jobs"
  cmake --build "$ROOT/$dir" -j "$JOBS"
}
