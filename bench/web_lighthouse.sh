#!/usr/bin/env bash
# Lighthouse's mobile performance score of the browser build (build-web/site/, made by
# scripts/web-build.sh), with both of its throttling methods, on a phone with the CPU 4x slower
# at 9 Mbit/s and 60 ms: its own simulation of those conditions, then the conditions applied to
# the browser (devtools). Each run is a first visit with nothing kept; prints every run and the
# medians. A measurement: nothing passes or fails.
#
#   bench/web_lighthouse.sh [RUNS] [SITE_DIR]     (default 3, build-web/site)
#
# Lighthouse comes from the npm registry at the version below, into the cache the web build
# uses (SOUK_WEB_CACHE), outside the clone; the browser is Debian's Chromium (SOUK_CHROMIUM).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
site="${2:-build-web/site}"
version=12.2.3
[ -f "$site/souk.html" ] || { echo "no $site/souk.html: run scripts/web-build.sh" >&2; exit 1; }
chromium="${SOUK_CHROMIUM:-$(command -v chromium || true)}"
[ -n "$chromium" ] || { echo "no chromium (scripts/install-deps.sh web)" >&2; exit 1; }

cache="${SOUK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/souk-web}"
modules="$cache/lighthouse-$version"
if [ ! -x "$modules/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$modules"
  (cd "$modules" && npm install --no-audit --no-fund --no-save "lighthouse@$version" >npm.log 2>&1) \
    || { tail -n 20 "$modules/npm.log" >&2; exit 1; }
fi

work="$(mktemp -d)"
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
python3 -u scripts/lib/web_server.py "$site" 0 >"$work/server.log" 2>&1 &
server=$!
address=""
for _ in $(seq 100); do
  address="$(grep -oE 'http://127\.0\.0\.1:[0-9]+/' "$work/server.log" || true)"
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || { echo "the web server did not start" >&2; cat "$work/server.log" >&2; exit 1; }

flags="--headless=new --disable-gpu --disable-quic --no-first-run --disable-background-networking"
flags+=" --disable-component-update --disable-sync"
[ "$(id -u)" -eq 0 ] && flags+=" --no-sandbox"  # Chromium will not start as root without it
declare -A throttling=(
  [simulate]="--throttling-method=simulate --throttling.rttMs=60 --throttling.throughputKbps=9000 --throttling.cpuSlowdownMultiplier=4"
  [devtools]="--throttling-method=devtools --throttling.requestLatencyMs=60 --throttling.downloadThroughputKbps=9000 --throttling.uploadThroughputKbps=1500 --throttling.cpuSlowdownMultiplier=4"
)
for method in simulate devtools; do
  for i in $(seq "$runs"); do
    # A run that ends without a score (Lighthouse found no largest paint, now and then, for this
    # page and the minimal one alike) is said and run again, twice at most.
    for try in 1 2 3; do
      # shellcheck disable=SC2086  # the options are words
      CHROME_PATH="$chromium" "$modules/node_modules/.bin/lighthouse" "${address}souk.html" \
        --only-categories=performance --form-factor=mobile ${throttling[$method]} \
        --output=json --output-path="$work/$method-$i.json" --quiet --chrome-flags="$flags" \
        >"$work/lighthouse.log" 2>&1 || { tail -n 20 "$work/lighthouse.log" >&2; exit 1; }
      why="$(node -e 'const r = require(process.argv[1]);
        if (r.categories.performance.score === null)
          console.log((r.runtimeError && r.runtimeError.code) ||
                      Object.values(r.audits).map(a => a.errorMessage).filter(Boolean)[0] || "no score");' \
        "$work/$method-$i.json")"
      [ -z "$why" ] && break
      echo "$method: run $i, try $try: no score ($why)" >&2
    done
  done
  node - "$method" "$work" "$runs" <<'JS'
const [method, dir, runs] = process.argv.slice(2);
const rows = [];
for (let i = 1; i <= +runs; i++) {
  const r = require(`${dir}/${method}-${i}.json`), a = r.audits;
  const ms = k => Math.round(a[k].numericValue);
  rows.push({ score: Math.round(r.categories.performance.score * 100), fcp: ms('first-contentful-paint'),
              lcp: ms('largest-contentful-paint'), tbt: ms('total-blocking-time'), si: ms('speed-index'),
              cls: a['cumulative-layout-shift'].numericValue });
}
const median = k => { const v = rows.map(r => r[k]).sort((x, y) => x - y); return v[Math.floor(v.length / 2)]; };
for (const r of rows) console.log(`${method}: ${JSON.stringify(r)}`);
console.log(`${method}: median score ${median('score')}, FCP ${median('fcp')} ms, LCP ${median('lcp')} ms, ` +
            `TBT ${median('tbt')} ms, speed index ${median('si')} ms`);
JS
done
