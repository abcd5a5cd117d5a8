#!/usr/bin/env bash
# A game that cannot start tells a person who sees no terminal: in an X server of its own, the
# game is started on data directories it cannot use; each time a message box titled "Souk cannot
# start" comes up, naming the path, and once it is closed (Return) the game exits with status 1
# and the same line on standard error.
#
#   startup_error_test.sh SOUK
#
# Every wait is bounded; the X server and the game are stopped on exit.
set -euo pipefail

SOUK=$1

fail() {
  echo "start-up error test: FAIL: $*" >&2
  exit 1
}

for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb || fail "no X server"
unset SOUK_NO_ERROR_BOX  # the box is what this test is about

# The box's window among the root's children (xdotool's search misses windows that no window
# manager has taken in).
box_up() {
  xwininfo -root -tree 2>/dev/null | awk '/"Souk cannot start"/ {print $1; found = 1} END {exit !found}' >"$work/box"
}

# check_box NAME DATA_DIR WANTED: starts the game on DATA_DIR and checks its box and exit.
check_box() {
  local name=$1 data_dir=$2 wanted=$3 status=0
  "$SOUK" --data-dir "$data_dir" 2>"$work/$name.err" &
  local pid=$!
  started "$pid"
  poll 20 box_up || fail "$name: no message box came up ($(cat "$work/$name.err"))"
  xdotool windowfocus "$(head -1 "$work/box")"
  xdotool key Return
  local deadline=$(($(date +%s) + 10))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "$name: the game did not end once the box was closed"
    sleep 0.01
  done
  wait "$pid" || status=$?
  forget "$pid"
  [ "$status" -eq 1 ] || fail "$name: exit $status, expected 1"
  grep -q "$wanted" "$work/$name.err" || fail "$name: standard error does not say '$wanted': $(cat "$work/$name.err")"
  echo "start-up error test: $name: told in a box and on standard error"
}

# A plain file where the data directory should be.
echo "x" >"$work/plain-file"
check_box not-a-directory "$work/plain-file/souk" "$work/plain-file"
# A directory where the store file should be.
mkdir -p "$work/dir-in-place/settings.sqlite3"
check_box directory-in-place "$work/dir-in-place" "$work/dir-in-place/settings.sqlite3"
# Another copy of the game holds the data directory.
# (This shell holds it, as the game does: an flock on the directory itself.)
mkdir -p "$work/held"
exec 7<"$work/held"
flock -n 7 || fail "the data directory could not be held"
check_box already-running "$work/held" "already running"
exec 7<&-
