# shellcheck shell=bash
# Shared by the window test and the window benchmarks (sourced): a work directory, an X server of
# our own (Xvfb) with the variables that give SDL's software renderer without framebuffer
# acceleration and no audio device, a probe page on this machine so that the game's connectivity
# panel stays away without a network, bounded waits, and a clean-up on exit that stops every
# process started here.

work=$(mktemp -d)
started_pids=()
cleanup() {
  local status=$?
  set +e
  local i
  for ((i = ${#started_pids[@]} - 1; i >= 0; i--)); do
    kill "${started_pids[i]}" 2>/dev/null
    wait "${started_pids[i]}" 2>/dev/null
  done
  [ -n "${SOUK_KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

# started PID: stopped by the clean-up, newest first.
started() { started_pids+=("$1"); }
# forget PID: it has ended already.
forget() {
  local kept=() pid
  for pid in "${started_pids[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  started_pids=("${kept[@]}")
}

# skip MESSAGE: the measurement cannot run here; CTest counts status 77 as skipped.
skip() {
  echo "$(basename "$0"): skipped: $*"
  exit 77
}

# need TOOL...: skips unless every tool is installed.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
  done
}

# poll SECONDS COMMAND...: runs COMMAND every 10 ms until it succeeds; fails after SECONDS.
poll() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}

# start_xvfb [WxH]: an X server larger than the window, so that nothing is shifted (720x1280
# unless told: a tall phone's screen); sets DISPLAY and the SDL variables. Sets xvfb_pid.
start_xvfb() {
  local size=${1:-720x1280}
  : >"$work/display"
  exec 5>"$work/display"
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  started "$xvfb_pid"
  exec 5>&-
  poll 5 test -s "$work/display" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
  export SDL_VIDEODRIVER=x11 SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
  # A game that cannot start would wait for a person to close its message box: here it exits.
  export SOUK_NO_ERROR_BOX=1
}

# start_probe_server: a page with the marker on 127.0.0.1 and a configuration that points the game
# at it: $work/config.json.
start_probe_server() {
  mkdir -p "$work/www"
  echo '<html>souk probe</html>' >"$work/www/index.html"
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/www" >"$work/http.log" 2>&1 &
  started $!
  poll 5 grep -q 'port [0-9]' "$work/http.log" || { echo "the probe page server did not start" >&2; return 1; }
  local port
  port=$(grep -o 'port [0-9]*' "$work/http.log" | head -1 | cut -d' ' -f2)
  printf '{"probe": {"url": "http://127.0.0.1:%s/", "marker": "<html"}}\n' "$port" >"$work/config.json"
}

# launch TAG COMMAND...: starts COMMAND with each line of its standard error stamped with the
# real time it arrived ($work/TAG.err, "SECONDS LINE"), and the real time just before the exec
# in $work/TAG.t0. Sets launched_pid (the command's own process).
launch() {
  local tag=$1
  shift
  : >"$work/$tag.err"
  (
    printf '%s\n' "$EPOCHREALTIME" >"$work/$tag.t0"
    exec "$@"
  ) 2> >(while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done >"$work/$tag.err") &
  launched_pid=$!
  started "$launched_pid"
}

# first_frame_ms TAG: milliseconds from the exec to the "first frame presented" line, once the
# line is there (waits up to 10 s).
first_frame_ms() {
  poll 10 grep -q "first frame presented" "$work/$1.err" || return 1
  local t1 t0
  t1=$(grep -m1 "first frame presented" "$work/$1.err" | cut -d' ' -f1)
  t0=$(cat "$work/$1.t0")
  python3 -c "print('%.1f' % ((float('$t1') - float('$t0')) * 1000))"
}

# stop PID: SIGTERM (SDL_QUIT in the programs), waits up to 5 s, then SIGKILL.
stop() {
  kill -TERM "$1" 2>/dev/null || true
  local deadline=$(($(date +%s%N) + 5000000000))
  while kill -0 "$1" 2>/dev/null && [ "$(date +%s%N)" -lt "$deadline" ]; do sleep 0.01; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  forget "$1"
}

# cpu_ticks PID: utime + stime of the whole process (every thread), in clock ticks.
cpu_ticks() {
  # The command name (field 2) may hold spaces: read what follows its closing parenthesis.
  local rest
  rest=$(sed 's/^.*) //' "/proc/$1/stat")
  # shellcheck disable=SC2086
  set -- $rest
  echo $((${12} + ${13}))
}

# run_ns PID: time on a CPU of every thread, in nanoseconds (the scheduler's own count).
run_ns() {
  local total=0 t f
  for f in /proc/"$1"/task/*/schedstat; do
    read -r t _ <"$f" 2>/dev/null || continue
    total=$((total + t))
  done
  echo "$total"
}

# peak_kb PID: the peak resident set size so far (VmHWM), in kB.
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# median NUMBER...
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
