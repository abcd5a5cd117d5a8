#!/usr/bin/env bash
# The how-to-play and settings pages in the real window, under an X server of its own, in every
# shape of the layouts (540 x 960 portrait, 540 x 1170 tall, 1280 x 720 landscape, 844 x 390
# wide) and in both languages, reached by the keyboard alone: Tab goes to the menu's "?" and
# Return opens the page, its pages are turned and it is closed the same way, then the settings
# page, then the "?" of the game screen. No label of the pages is drawn smaller than its size to
# fit its box (SOUK_LOG_TEXT=1 tells each label drawn so), which is what text too long for its
# place would do.
#
#   pages_test.sh SOUK ROOT
set -euo pipefail

SOUK=$1
ROOT=$2
LAYOUT=$ROOT/assets/layout
export LAYOUT

say() { echo "pages test: $*"; }
fail() {
  echo "pages test: FAIL: $*" >&2
  if [ -n "${app_err:-}" ] && [ -s "$app_err" ]; then
    echo "--- the game's standard error:" >&2
    tail -30 "$app_err" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

app_pid="" app_err=""
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
start_xvfb 2600x1400 || fail "no X server"
start_probe_server || fail "no probe page"
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/window_session.sh
source "$ROOT/scripts/lib/window_session.sh"

# The last control the focus went to, and how many focus or press lines the game has written.
focused() { grep "^souk: focus " "$app_err" | tail -1 | cut -d' ' -f3; }
count_lines() { grep -c "^souk: $1" "$app_err" || true; }
# key_to CONTROL: Tab until the focus is on CONTROL (at most 40 steps, each waited for).
key_to() {
  local step
  for ((step = 0; step < 40; step++)); do
    [ "$(focused)" = "$1" ] && return 0
    lines_before=$(count_lines "focus ")
    xdotool key --window "$wid" Tab
    moved() { [ "$(count_lines "focus ")" -gt "$lines_before" ]; }
    poll 3 moved || fail "$tag: Tab moved the focus nowhere (last on $(focused))"
  done
  fail "$tag: the keyboard does not reach $1"
}
# press_key CONTROL: the focus to CONTROL, Return, and the press told.
press_key() {
  key_to "$1"
  pressing="press $1\$"
  lines_before=$(count_lines "$pressing")
  xdotool key --window "$wid" Return
  pressed() { [ "$(count_lines "$pressing")" -gt "$lines_before" ]; }
  poll 3 pressed || fail "$tag: Return on $1 pressed nothing"
}
# No label of the pages drawn smaller to fit.
fits() {
  local shrunk
  shrunk=$(grep -E "^souk: text (howto_|settings_|txt_btn_(howto|volume|settings|pace|tap)|txt_volume|txt_settings_note|txt_hint_tile|txt_note_revenue)" "$app_err" || true)
  [ -z "$shrunk" ] || fail "$tag: labels drawn smaller than their size: $shrunk"
}

for size in 540x960 540x1170 1280x720 844x390; do
  for language in eng ara; do
    tag="$size-$language"
    # The Arabic interface mirrors the rows: read the layouts as it draws them.
    export LAYOUT_RIGHT_TO_LEFT=$([ "$language" = ara ] && echo 1 || echo 0)
    w=${size%x*} h=${size#*x}
    data="$work/data-$tag"
    mkdir -p "$data"
    printf 'store_text Language_Code "%s"\n' "$language" >"$work/set-$tag.souk"
    "$SOUK" --headless --script "$work/set-$tag.souk" --data-dir "$data" >/dev/null
    start_window "$data" "$tag" SOUK_LOG_TEXT=1 SOUK_LOG_FOCUS=1 SOUK_LOG_PRESSES=1 SOUK_LOG_LAYOUT=1
    xdotool windowmove "$wid" 0 0 windowsize "$wid" "$w" "$h"
    sized() { read_geometry && [ "$WIDTH" -eq "$w" ] && [ "$HEIGHT" -eq "$h" ] &&
      grep "^souk: layout " "$app_err" | tail -1 | grep -q "^souk: layout $shape "; }
    poll 5 sized || fail "$tag: the window did not take its size in its shape"

    press_key btn_how_to_play
    press_key btn_howto_next
    press_key btn_howto_next
    press_key btn_howto_back
    press_key btn_howto_close
    press_key btn_settings
    press_key btn_volume_down
    press_key btn_pace_fast
    press_key btn_pace_normal
    press_key btn_settings_close
    press_key btn_start
    poll 10 shown_at game btn_play || fail "$tag: the board did not come"
    press_key btn_how_to_play
    press_key btn_howto_next
    press_key btn_howto_close
    key_to btn_play
    poll 10 settled "$tag-end" || fail "$tag: the screen did not settle"
    fits
    stop_window
    say "$tag: every page reached by the keyboard, no label drawn smaller"
  done
done
say "passed"
