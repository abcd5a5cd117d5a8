#!/usr/bin/env bash
# Runs the browser test (web_test.js) against build-web/ (scripts/web-build.sh): installs its
# one npm package into a cache outside the clone when it is not there yet, checks the font
# cutting (glyphs_test.py), serves a copy of the site (build-web/site/, so that the test can
# publish a new version of it) and the minimal page (build-web/minimal-site/) on 127.0.0.1, and
# runs the test in headless Chromium. Screenshots go to build-web/test-shots/.
#
#   tests/web/run_web_test.sh [SCRIPT]    (default web_test.js; web_figures.js measures)
set -euo pipefail
cd "$(dirname "$0")/../.."
script="tests/web/${1:-web_test.js}"

say() { echo "web test: $*"; }
for built in build-web/site/souk.html build-web/minimal-site/souk_minimal.html; do
  [ -f "$built" ] || { say "no $built: run scripts/web-build.sh" >&2; exit 1; }
done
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

if [ "$script" = tests/web/web_test.js ]; then
  # Debian's own interpreter, which has fontTools (as the build uses it).
  /usr/bin/python3 tests/web/glyphs_test.py
fi

work="$(mktemp -d)"
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -a build-web/site "$work/site"
# The store an earlier version of the page kept, with SQLite (web_test.js moves it).
/usr/bin/python3 - "$work/old-store.sqlite3" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")
db.executemany("INSERT INTO kv VALUES(?, ?)",
               [("HighScore", 4321), ("Language_Code", "eng"), ("souk_muted", 1)])
db.commit()
db.close()
PY

# Serves folder $1 with the project's server; its address goes in the variable named $2.
serve() {
  local log="$work/server-$2.log" address=""
  SOUK_WEB_LOG="$work/answers-$2.log" python3 -u scripts/lib/web_server.py "$1" 0 >"$log" 2>&1 &
  servers+=($!)
  for _ in $(seq 100); do
    address="$(grep -oE 'http://127\.0\.0\.1:[0-9]+/' "$log" || true)"
    [ -n "$address" ] && break
    kill -0 "${servers[-1]}" 2>/dev/null || { cat "$log" >&2; return 1; }
    sleep 0.1
  done
  [ -n "$address" ] || { say "the web server for $1 did not start" >&2; return 1; }
  printf -v "$2" '%s' "$address"
}
serve "$work/site" game
serve build-web/minimal-site minimal

rm -rf build-web/test-shots
SOUK_WEB_OLD_STORE="$work/old-store.sqlite3" SOUK_WEB_SITE="$work/site" SOUK_WEB_ACCESS_LOG="$work/answers-game.log" SOUK_WEB_MINIMAL="$minimal" \
  SOUK_WEB_SIZES=build-web/souk-sizes.json \
  NODE_PATH="$modules/node_modules" node "$script" "$game" assets/layout build-web/test-shots
