# Shared by run.sh and test.sh: install what is missing, configure and build.
# Idempotent; says what it does.

set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"

# Debian 12 packages the build, the tests and the window need.
PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  fonts-ipafont-gothic fonts-liberation2 fonts-noto-core
  xvfb xauth xdotool imagemagick parallel locales
  g++-mingw-w64-x86-64-posix googletest wine wine64
)

say() { printf '==> %s\n' "$*"; }

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    say "All ${#PACKAGES[@]} Debian packages are installed"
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
