#!/usr/bin/env bash
# Serves the browser build (scripts/web-build.sh) on this machine only, and prints the address
# to open. Ctrl-C stops it.
#
#   scripts/web-serve.sh [PORT]     (default 8080; 0 takes any free port)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/souk.html ] || { echo "souk-web: no build-web/souk.html: run scripts/web-build.sh" >&2; exit 1; }
exec python3 -u scripts/lib/web_server.py build-web "${1:-8080}"
