#!/usr/bin/env bash
# Qt (qtbase) and giflib for 64-bit Windows, built once per machine from
# Debian's own source packages with MinGW-w64 into a cache outside the tree,
# one folder per source version. Sourced by windows.sh after common.sh; run
# alone it builds both (or finds them) and prints the two prefixes.
#   VESTREL_CACHE  the cache (default ${XDG_CACHE_HOME:-~/.cache}/vestrel)

WINDOWS_QT_PACKAGES=(dpkg-dev ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev libgif-dev)
VESTREL_CACHE="${VESTREL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vestrel}"
# The Qt for Linux whose tools (moc, rcc, uic) the Windows Qt builds with.
HOST_QT_INFO=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo

# Options of a cross compile to 64-bit Windows, found in MinGW's prefix only.
MINGW_CMAKE=(
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64
  -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix
  -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32
  -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY
)

# Core, Gui, Widgets and Test with the libraries Qt bundles. Windows' platform
# plugin needs OpenGL (then loaded at run time); the source package has no
# wintab.h, which tablet events need.
QT_WINDOWS_FEATURES=(
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
  -DFEATURE_testlib=ON -DFEATURE_opengl=ON -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
)

# source_version BINARY_PACKAGE: the Debian version of the source it came from.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# The installed Qt for Linux and giflib name the sources: the Windows Qt must
# match the host tools' version, and both match what Linux builds with.
QT_WINDOWS="$VESTREL_CACHE/qt6-base-$(source_version qt6-base-dev 2>/dev/null || echo none)-mingw64"
GIF_WINDOWS="$VESTREL_CACHE/giflib-$(source_version libgif-dev 2>/dev/null || echo none)-mingw64"

# fetch_debian_source PACKAGE VERSION DIR: unpacks Debian's source into DIR.
# apt keeps its own lists and cache under DIR, with deb-src lines for the
# Debian archives this machine already uses, so its configuration is untouched;
# apt checks the signed index and the files' hashes as for any package.
fetch_debian_source() {
  local package="$1" version="$2" dir="$3" apt="$3/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  apt-get indextargets 'Origin: Debian' 'Identifier: Packages' --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' </dev/null |
    sort -u | while read -r uri release component; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release $component"
  done >"$apt/sources.list"
  [ -s "$apt/sources.list" ] || { say "FAILED: no Debian archive among this machine's apt sources"; return 1; }
  local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  # As root apt downloads as root anyway, since its user cannot enter root's home.
  [ "$(id -u)" -ne 0 ] || options+=(-o APT::Sandbox::User=root)
  apt-get "${options[@]}" update -qq </dev/null
  (cd "$dir" && apt-get "${options[@]}" source -qq "$package=$version" </dev/null)
}

# build_windows_giflib: the static libgif and its header, as FindGIF looks for them.
build_windows_giflib() {
  local version work="$VESTREL_CACHE/work/giflib"
  version="$(source_version libgif-dev)"
  rm -rf "$work" "$GIF_WINDOWS" && mkdir -p "$work"
  say "Fetching giflib $version from Debian's archive"
  fetch_debian_source giflib "$version" "$work"
  local src
  src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'giflib-*')"
  make -C "$src" -j "$JOBS" CC=x86_64-w64-mingw32-gcc-posix AR=x86_64-w64-mingw32-ar libgif.a >/dev/null
  install -D -m 644 "$src/gif_lib.h" "$GIF_WINDOWS/include/gif_lib.h"
  install -D -m 644 "$src/libgif.a" "$GIF_WINDOWS/lib/libgif.a"
  rm -rf "$work"
}

# build_windows_qt: qtbase for Windows, with the offscreen platform the tests use.
build_windows_qt() {
  local version work="$VESTREL_CACHE/work/qt6-base"
  version="$(source_version qt6-base-dev)"
  rm -rf "$work" "$QT_WINDOWS" && mkdir -p "$work"
  say "Fetching qt6-base $version from Debian's archive"
  fetch_debian_source qt6-base "$version" "$work"
  local src
  src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
  say "Configuring Qt for Windows into $QT_WINDOWS"
  cmake -S "$src" -B "$work/build" -G Ninja "${MINGW_CMAKE[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$QT_WINDOWS" -DQT_HOST_PATH=/usr -DQt6HostInfo_DIR="$HOST_QT_INFO" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF "${QT_WINDOWS_FEATURES[@]}" >"$work/configure.log"
  say "Building Qt for Windows with $JOBS jobs (once per machine)"
  cmake --build "$work/build" -j "$JOBS" >"$work/build.log"
  cmake --install "$work/build" >/dev/null
  rm -rf "$work"
}

# stage_windows_qt: both built, or found built; a folder counts once complete.
stage_windows_qt() {
  install_missing "${WINDOWS_QT_PACKAGES[@]}"
  QT_WINDOWS="$VESTREL_CACHE/qt6-base-$(source_version qt6-base-dev)-mingw64"
  GIF_WINDOWS="$VESTREL_CACHE/giflib-$(source_version libgif-dev)-mingw64"
  mkdir -p "$VESTREL_CACHE"
  # One build at a time on the machine; a second waits and then finds it.
  exec {lock}>"$VESTREL_CACHE/.lock"
  flock "$lock"
  local started=$SECONDS
  if [ ! -f "$GIF_WINDOWS/.complete" ]; then
    build_windows_giflib
    touch "$GIF_WINDOWS/.complete"
  fi
  if [ ! -f "$QT_WINDOWS/.complete" ]; then
    build_windows_qt
    touch "$QT_WINDOWS/.complete"
    say "Built Qt for Windows in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
  fi
  flock -u "$lock"
  say "Qt for Windows in $QT_WINDOWS, giflib in $GIF_WINDOWS"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
  stage_windows_qt
fi
