#!/usr/bin/env bash
# Runs the browser test (web_test.js) against build-web/ (scripts/web-build.sh): installs its
# one npm package into a cache outside the clone when it is not there yet, serves the build on
# 127.0.0.1, and runs the test in headless Chromium. Screenshots go to build-web/test-shots/.
#
#   tests/web/run_web_test.sh [SCRIPT]    (default web_test.js; web_figures.js measures)
set -euo pipefail
cd "$(dirname "$0")/../.."
script="tests/web/${1:-web_test.js}"

say() { echo "web test: $*"; }
[ -f build-web/souk.html ] || { say "no build-web/souk.html: run scripts/web-build.sh" >&2; exit 1; }
for tool in node npm python3 chromium; do
  command -v "$tool" >/dev/null || { say "$tool is missing (scripts/install-deps.sh web)" >&2; exit 1; }
done

# playwright-core, at the version the lock file names, outside the clone.
cache="${SOUK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/souk-web}"
modules="$cache/node-$(sha256sum tests/web/package-lock.json | cut -c1-12)"
if [ ! -f "$modules/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$modules"
  cp tests/web/package.json tests/web/package-lock.json "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --prefer-offline >npm.log 2>&1) \
    || { tail -n 20 "$modules/npm.log" >&2; exit 1; }
fi

server_log="$(mktemp)"
python3 -u scripts/lib/web_server.py build-web 0 >"$server_log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$server_log"' EXIT
address=""
for _ in $(seq 100); do
  address="$(grep -oE 'http://127\.0\.0\.1:[0-9]+/' "$server_log" || true)"
  [ -n "$address" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$server_log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$address" ] || { say "the web server did not start" >&2; exit 1; }

rm -rf build-web/test-shots
NODE_PATH="$modules/node_modules" node "$script" "$address" assets/layout build-web/test-shots
