#!/usr/bin/env bash
# The game's start-up against the plainest window program (minimal_window: a window, the same
# label font, one label), each started the same way under one X server of its own.
#
#   window_startup.sh SOUK MINIMAL_WINDOW [RUNS]
#
# For each program, RUNS times (5), taking turns after one run of each that is not counted (it
# fills the file cache): the real time from the exec to its "first frame presented" line on
# standard error (souk: its main menu), and its peak memory (VmHWM of /proc/PID/status) one
# second later, then SIGTERM. souk gets a new temporary data directory every run and the probe
# page on this machine. Prints every run, the medians, and the ratios with their goal (within
# 1.5x). SOUK_BENCH_WINDOW=WxH (1920x1080) starts both in a window of that size: the game from
# a data directory that keeps that size from an earlier run (so it opens in the layouts' shape it
# gets, landscape), the minimal program told it.
set -euo pipefail

SOUK=$1
MINIMAL=$2
RUNS=${3:-5}
GOAL=1.5
SETTLE_SECONDS=1

# shellcheck source-path=SCRIPTDIR source=../scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
need Xvfb python3
fail() {
  echo "window startup: FAIL: $*" >&2
  local f
  for f in "$work"/*.err; do [ -s "$f" ] && { echo "--- $f:" >&2; cat "$f" >&2; }; done
  exit 1
}

BENCH_WINDOW=${SOUK_BENCH_WINDOW:-}
start_xvfb "$([ -n "$BENCH_WINDOW" ] && echo 2600x1400 || echo 720x1280)" || fail "no X server"
start_probe_server || fail "no probe page"

# one TAG RUN COMMAND...: prints "MS KB" for one start of COMMAND.
one() {
  local tag=$1 run=$2
  shift 2
  launch "$tag-$run" "$@"
  local pid=$launched_pid ms kb
  ms=$(first_frame_ms "$tag-$run") || fail "$tag: no first frame within 10 s"
  sleep "$SETTLE_SECONDS"
  kill -0 "$pid" 2>/dev/null || fail "$tag ended after its first frame"
  kb=$(peak_kb "$pid")
  stop "$pid"
  echo "$ms $kb"
}
# kept_size DATA_DIR: the window's size and place from an earlier run, as the game keeps them.
kept_size() {
  printf 'store souk_window_x 0\nstore souk_window_y 0\nstore souk_window_w %s\nstore souk_window_h %s\n' \
    "${BENCH_WINDOW%x*}" "${BENCH_WINDOW#*x}" | "$SOUK" --headless --script - --data-dir "$1" >/dev/null
}
souk_run() {
  [ -z "$BENCH_WINDOW" ] || kept_size "$work/data-$1"
  one souk "$1" "$SOUK" --data-dir "$work/data-$1" --config "$work/config.json"
}
minimal_run() { one minimal "$1" "$MINIMAL" ${BENCH_WINDOW:+"$BENCH_WINDOW"}; }

souk_run warm >/dev/null
minimal_run warm >/dev/null
souk_ms=() souk_kb=() min_ms=() min_kb=()
for ((i = 1; i <= RUNS; i++)); do
  read -r ms kb < <(souk_run "$i")
  souk_ms+=("$ms") souk_kb+=("$kb")
  read -r ms kb < <(minimal_run "$i")
  min_ms+=("$ms") min_kb+=("$kb")
  echo "window startup: run $i: souk ${souk_ms[-1]} ms, ${souk_kb[-1]} kB; minimal_window ${min_ms[-1]} ms, ${min_kb[-1]} kB"
done

python3 - "$(median "${souk_ms[@]}")" "$(median "${min_ms[@]}")" "$(median "${souk_kb[@]}")" \
  "$(median "${min_kb[@]}")" "$GOAL" "$RUNS" <<'PY'
import sys
sm, mm, sk, mk, goal, runs = map(float, sys.argv[1:7])
def verdict(r): return "met" if r <= goal else "NOT MET"
print("window startup: medians of %d runs:" % runs)
print("window startup: exec to first frame: souk %.1f ms, minimal_window %.1f ms: %.2fx; goal within %gx: %s"
      % (sm, mm, sm / mm, goal, verdict(sm / mm)))
print("window startup: peak memory (VmHWM): souk %.1f MB, minimal_window %.1f MB: %.2fx; goal within %gx: %s"
      % (sk / 1024, mk / 1024, sk / mk, goal, verdict(sk / mk)))
PY
