# Shared by run.sh and test.sh: install what is missing, configure and build.
# Idempotent; says what it does.

set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# Debian 12 packages that building and running the program need (xvfb and
# xauth run the window on a machine without a display).
RUN_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev libcli11-dev
  fonts-ipafont-gothic fonts-liberation2 fonts-noto-core
  xvfb xauth
)
# What the tests add: test and benchmark libraries, the tools that drive and
# look at the window (x11-utils for xprop, which reads the size limits the
# window gives the window manager), the locales and cluster tools the
# runner's tests use, the Windows cross build with Wine, and the fuzzing
# compiler.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xdotool imagemagick x11-utils parallel locales
  g++-mingw-w64-x86-64-posix googletest wine wine64
  clang-14 libclang-rt-14-dev
)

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
