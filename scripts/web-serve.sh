#!/usr/bin/env bash
# Serves the browser build (scripts/web-build.sh: build-web/site/) on this machine only, as a
# server for it should (scripts/lib/web_server.py: the compressed copies, the cache lifetimes),
# and prints the address to open. Ctrl-C stops it.
#
#   scripts/web-serve.sh [PORT]     (default 8080; 0 takes any free port)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/site/souk.html ] || { echo "souk-web: no build-web/site/: run scripts/web-build.sh" >&2; exit 1; }
exec python3 -u scripts/lib/web_server.py build-web/site "${1:-8080}"
