#!/usr/bin/env bash
# The real window going away or shrinking without the player's say, under an X server of its own:
#
#   leaving_test.sh SOUK LAYOUT_DIR
#
# A window made smaller than the game's minimum (a window manager may ignore the size hints), down
# to 1 x 1, keeps the game alive and quiet: it still ends at once on SIGTERM, and at its size again
# it draws the board. SIGTERM, SIGHUP and the window manager's close request with a match open,
# and SIGTERM during the pause of Save and Exit, each leave the match in the store with its flag,
# so that the next start offers to continue it; a close on the main menu writes no match. With
# standard error a pipe whose reader has gone, the game plays on past every line it writes there.
#
# A leaving save the store refuses (its lock held by another program, the data folder deleted,
# the disk full on a small file system of its own where root can mount one): a close request
# keeps the window open with the exit dialog saying why, and Try again keeps the match once the
# store takes it, Leave without saving ends at once; SIGTERM ends with status 1 and a diagnostic,
# and the next start says on the menu that the last moments were lost.
#
# Every wait is bounded; everything started here is stopped on exit.
set -euo pipefail

SOUK=$1
LAYOUT=$2

say() { echo "leaving test: $*"; }
fail() {
  echo "leaving test: FAIL: $*" >&2
  if [ -n "${app_err:-}" ] && [ -s "$app_err" ]; then
    echo "--- the game's standard error:" >&2
    cat "$app_err" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool evilwm import convert python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

app_pid="" app_err=""
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb || fail "no X server"
start_probe_server || fail "no probe page"
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/window_session.sh
source "$(dirname "$0")/../../scripts/lib/window_session.sh"

# stored DATA_DIR KEY: the key's value in the game's store, or "missing".
stored() {
  python3 - "$1/settings.sqlite3" "$2" <<'PY'
import sqlite3, sys
row = sqlite3.connect(sys.argv[1]).execute("select value from kv where key = ?", (sys.argv[2],)).fetchone()
print("missing" if row is None else row[0])
PY
}

not_running() { ! kill -0 "$app_pid" 2>/dev/null; }

# ended_within SECONDS [STATUS]: the game ends by itself within SECONDS, with STATUS (0 unless
# told).
ended_within() {
  local status=0
  poll "$1" not_running || fail "the game did not end within $1 s"
  wait "$app_pid" || status=$?
  forget "$app_pid"
  app_pid=""
  [ "$status" -eq "${2:-0}" ] || fail "the game ended with status $status, not ${2:-0}"
}

# open_match TAG DATA_DIR: the game on DATA_DIR, from the menu onto a dealt, settled board.
open_match() {
  start_window "$2" "$1" || fail "$1: the game did not start"
  click menu btn_start
  poll 10 shown_at game btn_play || fail "$1: the board did not come within 10 s"
  poll 10 settled "$1-board" || fail "$1: the board did not settle"
}

# expect_match_kept TAG DATA_DIR: the store holds a match and the flag that continues it.
expect_match_kept() {
  [ "$(stored "$2" is_saved)" = 1 ] || fail "$1: the saved-match flag is $(stored "$2" is_saved), not 1"
  [ "$(stored "$2" number_of_players)" != missing ] || fail "$1: no match in the store"
  [ "$(stored "$2" money0)" != missing ] || fail "$1: no money of the human in the store"
  say "$1: the match and its flag are in the store (money0 $(stored "$2" money0))"
}

# ================= A window smaller than the game's minimum =================
open_match tiny "$work/data-tiny"
for size in "540 55" "30 50" "1 1"; do
  read -r w h <<<"$size"
  xdotool windowsize "$wid" "$w" "$h"
  sized() { read_geometry && [ "$WIDTH" -eq "$w" ] && [ "$HEIGHT" -eq "$h" ]; }
  poll 3 sized || fail "tiny: the window did not take $w x $h"
  # A game caught in a loop burns a whole core: about 100 ticks a second.
  t0=$(cpu_ticks "$app_pid")
  sleep 2
  t1=$(cpu_ticks "$app_pid")
  [ $((t1 - t0)) -lt 100 ] || fail "tiny: $((t1 - t0)) clock ticks of CPU in 2 s at $w x $h: the game is busy"
  say "tiny: $w x $h, $((t1 - t0)) clock ticks of CPU in 2 s"
done
xdotool windowsize "$wid" 540 960
full_size() { read_geometry && [ "$WIDTH" -eq 540 ] && [ "$HEIGHT" -eq 960 ]; }
poll 3 full_size || fail "tiny: the window did not take 540 x 960 again"
poll 5 shown_at game btn_play || fail "tiny: back at 540 x 960, the board is not drawn"
say "tiny: back at 540 x 960 the board is drawn again"
kill -TERM "$app_pid"
ended_within 5
say "tiny: SIGTERM ended the game"

# ================= Signals with a match open =================
# (SIGINT is left out: a job started in the background of a script has it ignored, so the game
# never sees it there; from a terminal it comes as SIGTERM does.)
for signal in TERM HUP; do
  data="$work/data-$signal"
  open_match "sig$signal" "$data"
  [ "$(stored "$data" is_saved)" != 1 ] || fail "sig$signal: the flag is set before the game ends"
  kill "-$signal" "$app_pid"
  ended_within 5
  expect_match_kept "SIG$signal in play" "$data"
done

# SIGTERM in the two seconds of Save and Exit: that save's flag is written all the same.
data="$work/data-pause"
open_match pause "$data"
xdotool key --window "$wid" Escape
poll 5 shown_at game btn_saveexit || fail "pause: the exit dialog did not open"
click game btn_saveexit
sleep 0.3
kill -TERM "$app_pid"
ended_within 5
expect_match_kept "SIGTERM in the save pause" "$data"

# ================= Standard error a pipe whose reader has gone =================
# (`souk 2>&1 | head` once head has had its lines, a log collector restarted.) The game writes
# there at its first frame and, with SOUK_LOG_PRESSES=1, at every press: each line is lost, and
# the match goes on. The pipe's reader is closed before the game starts, so that no write can
# reach it; python3 hands the game SIGPIPE's default, as a shell does.
data="$work/data-closed-stderr"
app_err=""
python3 -c '
import os, signal, sys
reader, writer = os.pipe()
os.close(reader)
os.dup2(writer, 2)
os.close(writer)
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
os.execvp(sys.argv[1], sys.argv[1:])' env SOUK_LOG_PRESSES=1 "$SOUK" --data-dir "$data" \
    --config "$work/config.json" &
app_pid=$!
started "$app_pid"
# still_playing WHAT: the game has not ended (by SIGPIPE, say) by the time WHAT was waited for.
still_playing() {
  kill -0 "$app_pid" 2>/dev/null && return 0
  local status=0
  wait "$app_pid" || status=$?
  forget "$app_pid"
  app_pid=""
  fail "closed stderr: the game ended with status $status before $1"
}
poll 10 window_up || still_playing "its window"
read_geometry
poll 10 shown_at menu btn_start || still_playing "the menu was drawn"
still_playing "the first frame's line"
click menu btn_start
poll 10 shown_at game btn_play || still_playing "the board came"
poll 10 settled closed-stderr-board || fail "closed stderr: the board did not settle"
click game btn_play
poll 10 rolled_dialog || still_playing "the roll's dialog"
still_playing "SIGTERM"
kill -TERM "$app_pid"
ended_within 5
expect_match_kept "closed stderr, after a roll" "$data"

# ================= The window manager's close request =================
evilwm -fn cursor >"$work/wm.log" 2>&1 &
started $!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll 5 wm_up || fail "close: the window manager did not start: $(cat "$work/wm.log")"

# close_request: the window manager asks the window to close (evilwm: Ctrl+Alt+Escape on the
# window under the pointer), as a click on its close button does.
close_request() {
  read_geometry
  xdotool mousemove --window "$wid" 20 20
  xdotool key ctrl+alt+Escape
}

data="$work/data-close"
open_match close "$data"
close_request
ended_within 5
expect_match_kept "close request in play" "$data"

data="$work/data-close-menu"
start_window "$data" close-menu || fail "close-menu: the game did not start"
close_request
ended_within 5
[ "$(stored "$data" is_saved)" != 1 ] || fail "close-menu: a close on the main menu set the flag"
[ "$(stored "$data" money0)" = missing ] || fail "close-menu: a close on the main menu wrote a match"
say "close request on the main menu: no match written"

# ================= A leaving save the store refuses =================
# Another program takes the store's write lock and keeps it until release_lock.
locker_code='
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)
db.execute("BEGIN IMMEDIATE")
open(sys.argv[2], "w").close()
sys.stdin.read()
db.execute("ROLLBACK")'
hold_lock() {
  rm -f "$work/locked" "$work/lock-in"
  mkfifo "$work/lock-in"
  python3 -c "$locker_code" "$1/settings.sqlite3" "$work/locked" <"$work/lock-in" &
  locker_pid=$!
  started "$locker_pid"
  exec 7>"$work/lock-in"
  poll 5 test -e "$work/locked" || fail "the other program could not take the store's lock"
}
release_lock() {
  exec 7>&-
  wait "$locker_pid" || true
  forget "$locker_pid"
}

# The exit dialog is up after a refused close: the window stayed, and says so.
close_refused() {
  poll "$1" shown_at game btn_saveexit || fail "$2: no dialog within $1 s of the close request"
  kill -0 "$app_pid" 2>/dev/null || fail "$2: the game ended instead"
  say "$2: the close was refused, the window stays with the exit dialog"
}

# notice_told: the main menu's notice line is on screen (its red text in its place).
notice_told() {
  shot menu-notice
  crop menu-notice "$(layout_rect menu txt_menu_notice)" notice
  convert "$work/notice.png" -depth 8 rgb:- | python3 -c "
import sys
data = sys.stdin.buffer.read()
red = sum(1 for i in range(0, len(data) - 2, 3)
          if abs(data[i] - 156) < 20 and abs(data[i + 1] - 38) < 20 and abs(data[i + 2] - 34) < 20)
raise SystemExit(0 if red >= 40 else 1)"
}

# signal_refused TAG DATA_DIR REASON: SIGTERM with the store refusing: the game ends within 5 s
# with status 1 and says why on standard error, leaving a note for the next start.
signal_refused() {
  kill -TERM "$app_pid"
  local err=$app_err
  ended_within 5 1
  grep -q "souk: SIGTERM: the open match could not be kept: $3" "$err" ||
    fail "$1: no diagnostic on standard error: $(cat "$err")"
  ls "$2"/souk-last-exit-not-kept.* >/dev/null 2>&1 || fail "$1: no note left for the next start"
  say "$1: SIGTERM ended the game with status 1 and: $(grep 'could not be kept' "$err")"
}

# next_start_tells TAG DATA_DIR: the next start says on the menu that the last moments were lost.
next_start_tells() {
  start_window "$2" "$1-next" || fail "$1: the next start did not start"
  poll 5 notice_told || fail "$1: the menu does not tell that the last moments were lost"
  ! ls "$2"/souk-last-exit-not-kept.* >/dev/null 2>&1 || fail "$1: the note is still there"
  kill -TERM "$app_pid"
  ended_within 5
  say "$1: the next start told it on the menu"
}

# A plain start shows no notice, so that notice_told proves something.
start_window "$work/data-plain" plain || fail "plain: the game did not start"
poll 5 settled plain-menu || fail "plain: the menu did not settle"
! notice_told || fail "plain: a notice on a plain start"
kill -TERM "$app_pid"
ended_within 5

# The store's lock held by another program: the close waits three seconds, not nine, then
# the dialog says so; once the lock is let go, Try again keeps the match and ends the game.
data="$work/data-busy"
open_match busy "$data"
hold_lock "$data"
close_request
close_refused 6 "close with the lock held"
release_lock
click game btn_saveexit
ended_within 5
expect_match_kept "close with the lock held, then Try again" "$data"

# Leave without saving with the lock still held ends the game at once, writing nothing.
data="$work/data-busy-leave"
open_match busy-leave "$data"
hold_lock "$data"
close_request
close_refused 6 "close with the lock held"
click game btn_exit
ended_within 3
release_lock
[ "$(stored "$data" is_saved)" != 1 ] || fail "busy-leave: leaving without saving kept a match"
say "busy-leave: Leave without saving ended the game within 3 s"

data="$work/data-busy-signal"
open_match busy-signal "$data"
hold_lock "$data"
signal_refused busy-signal "$data" "another program is using the game's file."
release_lock
next_start_tells busy-signal "$data"

# The data folder deleted under the game: the close is refused; with the folder back, Try again
# writes the whole store there again.
data="$work/data-gone"
open_match gone "$data"
rm -rf "$data"
close_request
close_refused 6 "close with the data folder gone"
mkdir -p "$data"
click game btn_saveexit
ended_within 5
expect_match_kept "close with the data folder gone, then Try again" "$data"

data="$work/data-gone-signal"
open_match gone-signal "$data"
rm -rf "$data"
signal_refused gone-signal "$data" "writing the game's file failed."
next_start_tells gone-signal "$data"

# A full disk (a small file system of its own, where root may mount one).
small="$work/small"
mkdir -p "$small"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=4m tmpfs "$small" 2>/dev/null; then
  fill_disk() { dd if=/dev/zero of="$small/filler" bs=64k 2>/dev/null || true; }
  open_match full "$small/data"
  fill_disk
  close_request
  close_refused 6 "close with the disk full"
  rm -f "$small/filler"
  click game btn_saveexit
  ended_within 5
  expect_match_kept "close with the disk full, then Try again" "$small/data"

  rm -rf "$small/data"
  open_match full-signal "$small/data"
  fill_disk
  signal_refused full-signal "$small/data" "the disk is full."
  rm -f "$small/filler"
  next_start_tells full-signal "$small/data"
  umount -l "$small"
else
  say "full disk: skipped (mounting a small file system needs root)"
fi

say "passed"
