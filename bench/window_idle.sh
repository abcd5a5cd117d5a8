#!/usr/bin/env bash
# CPU of the game idling on its game screen, in a real window under an X server of its own.
#
#   window_idle.sh SOUK LAYOUT_DIR [SECONDS]
#
# Starts souk (a temporary data directory, a probe page on this machine), clicks btn_start as a
# person would, waits until the board shows and the advert banner has come, lets it settle for
# a second and until the sound device has closed, then samples the process's CPU time (utime +
# stime of /proc/PID/stat, every thread) over SECONDS (10) of nothing happening. Prints it as a
# share of one core, with the goal (under 2 %), the scheduler's own count of the same (finer than
# clock ticks), the X server's share, the game's peak memory at the end, and the wake-ups of
# every thread (goal: none). SOUK_BENCH_WINDOW=WxH (1920x1080) idles the game in a window of
# that size, in the layouts' shape it gets (landscape), on an X server large enough for it.
set -euo pipefail

SOUK=$1
LAYOUT=$2
SECONDS_IDLE=${3:-10}
GOAL_PERCENT=2

# shellcheck source-path=SCRIPTDIR source=../scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
need Xvfb xdotool import convert python3
say() { echo "window idle: $*"; }
fail() {
  echo "window idle: FAIL: $*" >&2
  [ -s "$work/souk.err" ] && { echo "--- the game's standard error:" >&2; cat "$work/souk.err" >&2; }
  exit 1
}

BENCH_WINDOW=${SOUK_BENCH_WINDOW:-}
start_xvfb "$([ -n "$BENCH_WINDOW" ] && echo 2600x1400 || echo 720x1280)" || fail "no X server"
start_probe_server || fail "no probe page"

# shellcheck source-path=SCRIPTDIR source=../scripts/lib/window_session.sh
source "$(dirname "$0")/../scripts/lib/window_session.sh"

# --- the game, up to its idle board ---
launch souk "$SOUK" --data-dir "$work/data" --config "$work/config.json"
app=$launched_pid app_pid=$launched_pid
poll 10 window_up || fail "no window within 10 s"
first_frame_ms souk >/dev/null || fail "no first frame within 10 s"
if [ -n "$BENCH_WINDOW" ]; then
  xdotool windowmove "$wid" 0 0 windowsize "$wid" "${BENCH_WINDOW%x*}" "${BENCH_WINDOW#*x}"
  sized() { read_geometry && [ "${WIDTH}x$HEIGHT" = "$BENCH_WINDOW" ]; }
  poll 5 sized || fail "the window did not take $BENCH_WINDOW"
  poll 5 shown_at menu btn_start || fail "the menu is not drawn at $BENCH_WINDOW"
  say "a $BENCH_WINDOW window: the $shape layouts at scale $scale"
fi
read_geometry

click menu btn_start
# The play control: the board's felt beneath it is mostly covered by the seat strip.
poll 10 shown_at game btn_play || fail "the board did not show within 10 s of clicking btn_start"
banner_shown() {
  shot banner
  crop banner "$(banner_strip game)" strip
  [ "$(convert "$work/strip.png" -format %k info:)" -gt 20 ]
}
poll 10 banner_shown || fail "no advert banner within 10 s of the board"
sleep 1
# The sound device closes a little while after its last sound (sdl_audio.h): idle begins then.
no_audio_thread() { ! grep -qs '^SDLAudio' /proc/"$app"/task/*/comm; }
poll 10 no_audio_thread || say "the audio thread is still running 10 s after the board"

# --- idle ---
# threads PID: "TID NAME RUN_NS WAKEUPS" for every thread (schedstat: run time, time slices).
threads() {
  local d t n
  for d in /proc/"$1"/task/*; do
    read -r t _ n <"$d/schedstat" 2>/dev/null || continue
    echo "${d##*/} $(tr ' ' '_' <"$d/comm") $t $n"
  done
}
threads "$app" >"$work/threads0"
c0=$(cpu_ticks "$app") n0=$(run_ns "$app") x0=$(cpu_ticks "$xvfb_pid") w0=$EPOCHREALTIME
sleep "$SECONDS_IDLE"
c1=$(cpu_ticks "$app") n1=$(run_ns "$app") x1=$(cpu_ticks "$xvfb_pid") w1=$EPOCHREALTIME
threads "$app" >"$work/threads1"
kill -0 "$app" 2>/dev/null || fail "the game ended while idle"
peak=$(peak_kb "$app")
hz=$(getconf CLK_TCK)

python3 - "$c0" "$c1" "$n0" "$n1" "$x0" "$x1" "$w0" "$w1" "$hz" "$GOAL_PERCENT" "$peak" <<'PY'
import sys
c0, c1, n0, n1, x0, x1 = map(int, sys.argv[1:7])
w0, w1, hz, goal = float(sys.argv[7]), float(sys.argv[8]), int(sys.argv[9]), float(sys.argv[10])
peak = int(sys.argv[11])
wall = w1 - w0
pct = (c1 - c0) / hz / wall * 100
sched = (n1 - n0) / 1e9 / wall * 100
xpct = (x1 - x0) / hz / wall * 100
print("window idle: game screen, %.1f s idle: %d clock ticks (1/%d s) of CPU = %.2f %% of one core; "
      "goal under %g %%: %s" % (wall, c1 - c0, hz, pct, goal, "met" if pct < goal else "NOT MET"))
print("window idle: the scheduler's count: %.3f ms on a CPU = %.3f %% of one core" % ((n1 - n0) / 1e6, sched))
print("window idle: the X server meanwhile: %d ticks = %.2f %%" % (x1 - x0, xpct))
print("window idle: the game's peak memory (VmHWM) on the game screen: %.1f MB" % (peak / 1024))
PY
# Which threads ran, and how often they were scheduled (wake-ups), over the idle time.
join "$work/threads0" "$work/threads1" | awk -v wall="$(python3 -c "print($w1 - $w0)")" '
  { ms = ($6 - $3) / 1e6; n = $7 - $4; total += n
    if (ms > 0 || n > 0) printf "window idle:   thread %s %s: %.3f ms, %d time slices\n", $1, $2, ms, n }
  END { printf "window idle: wake-ups of every thread: %d in %.1f s = %.1f a second; goal 0: %s\n",
               total, wall, total / wall, total == 0 ? "met" : "NOT MET" }'

stop "$app"
