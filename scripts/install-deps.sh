#!/usr/bin/env bash
# Installs the Debian packages that building and testing Souk need, when any is missing.
# Safe to run again: it installs nothing when everything is there.
#
#   scripts/install-deps.sh         the desktop game, its tests and benchmarks
#   scripts/install-deps.sh web     the browser build and its test (scripts/web-build.sh)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 libcurl4-openssl-dev
  # the window: SDL2, its text renderer, Arabic joining and ordering, the font; the window test
  # runs the game under Xvfb, drives it with xdotool and reads screenshots with ImageMagick
  libsdl2-dev libsdl2-ttf-dev libfribidi-dev fonts-dejavu-core
  xvfb xdotool x11-utils imagemagick libharfbuzz-bin
  # the window test's full-screen check: a small window manager that grants it
  evilwm
  # the damage test's OpenGL run: Mesa's OpenGL on the CPU
  libgl1-mesa-dri
  # SDL's message box for a game that cannot start draws with the X server's fonts
  xfonts-base
  # the fuzz targets: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # the installed game: PNG icons, the desktop files' validators, the Debian package's checker,
  # and a clean Debian system to install the package on
  zlib1g-dev desktop-file-utils appstream man-db lintian mmdebstrap
)

if [ "${1:-}" = web ]; then
  packages=(
    cmake ninja-build python3 nlohmann-json3-dev fonts-dejavu-core
    # the compiler and its node; the libraries are built from Debian's sources (apt-get source
    # unpacks them with dpkg-source; SQLite's own build needs tclsh)
    emscripten dpkg-dev xz-utils tcl
    # the fonts cut down to the game's characters (fontTools), and the page's files compressed
    fonttools brotli
    # the browser test: headless Chromium, driven from node by playwright-core (from npm)
    chromium
  )
  # Any npm will do: the machine's own node may bring one.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "souk: installing missing packages: ${missing[*]}" >&2
if [ "$(id -u)" -eq 0 ]; then
  apt=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt=(sudo apt-get)
else
  echo "souk: these Debian packages are missing and I cannot install them without root:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them (apt-get install ${missing[*]}) and run this again." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${apt[@]}" update -qq || ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "souk: could not install: ${missing[*]}" >&2
  exit 1
fi
