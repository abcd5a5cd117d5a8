#!/usr/bin/env bash
# Builds Souk for the browser into build-web/site/, the folder a web server serves
# (scripts/web-serve.sh): the page (souk.html), its program, data (the layouts and the fonts),
# icons, manifest and service worker, each beside its Brotli and gzip copies, and probe.txt.
#
# The libraries are built once for WebAssembly from Debian's sources and kept outside the clone
# (scripts/lib/web-libs.sh; SOUK_WEB_CACHE moves the cache). Installs the Debian packages it
# needs when they are missing (scripts/install-deps.sh web).
#
#   SOUK_WEB_CONFIG   a configuration file for the page, as --config on the desktop (default:
#                     the page's own server answers the probe)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh web
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"  # Emscripten's tools find acorn there
prefix="$(scripts/lib/web-libs.sh)"

config=()
[ -n "${SOUK_WEB_CONFIG:-}" ] && config=(-DSOUK_WEB_CONFIG="$(realpath "$SOUK_WEB_CONFIG")")
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOUK_WERROR=ON \
  -DSOUK_WEB_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -Dnlohmann_json_DIR="$prefix/share/cmake/nlohmann_json" "${config[@]}" >/dev/null
cmake --build build-web -j"$(nproc)"
echo "souk-web: built build-web/site/ (scripts/web-serve.sh serves it)"
