#!/usr/bin/env bash
# The game in windows of other shapes than the portrait phone's, under an X server of its own:
#
#   shapes_test.sh SOUK ROOT [sizes|turn]      (both unless told)
#
# At 1280 x 720, 1920 x 1080, 2560 x 1080, 844 x 390 (a phone held sideways) and 390 x 844 (a
# tall phone), each window gets the layouts made for its shape (SOUK_LOG_LAYOUT=1 names the
# shape and the scale it is drawn at): at that scale no text is below 12 px (14 px at
# 1280 x 720), not even where a label is drawn smaller to fit its box (SOUK_LOG_TEXT=1), nothing
# lies outside the canvas and the canvas lies inside the window; every
# control of the menu, and of the game screen as a match goes (the squares, the history and its
# pages, the sound, the exit dialog, the roll, the city dialog, the turn passed, leaving), is
# pressed by a click where it is drawn (SOUK_LOG_PRESSES=1 names each control pressed).
#
# Then a match is played twice from the same save with the same dice: once as it is, once with
# the window turned from portrait to landscape and back while the city dialog is open and again
# in the middle of the computer seats' rotation. The dialog is drawn in its landscape place while
# the window is wide; the match the two leave in the store, and the screen they end on, are the
# same.
#
# Every wait is bounded; everything started here is stopped on exit.
set -euo pipefail

SOUK=$1
ROOT=$2
PART=${3:-all}
LAYOUT=$ROOT/assets/layout
export LAYOUT

say() { echo "shapes test: $*"; }
fail() {
  echo "shapes test: FAIL: $*" >&2
  if [ -n "${app_err:-}" ] && [ -s "$app_err" ]; then
    echo "--- the game's standard error:" >&2
    tail -40 "$app_err" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

app_pid="" app_err=""
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# A screen larger than the widest window, so that no window is shifted.
start_xvfb 2600x1400 || fail "no X server"
start_probe_server || fail "no probe page"
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/window_session.sh
source "$ROOT/scripts/lib/window_session.sh"

# --- the window's own reports ---

# layout_logged SHAPE: the game says it draws SHAPE's layouts at the scale this window's size
# gives them (read_geometry's), as its last layout line.
layout_logged() {
  read_geometry || return 1
  [ "$shape" = "$1" ] || return 1
  local last
  last=$(grep '^souk: layout ' "$app_err" | tail -1) || return 1
  python3 - "$last" "$1" "$canvas_w" "$canvas_h" "$scale" <<'PY'
import sys
_, _, name, canvas, _, scale = sys.argv[1].split()
ok = name == sys.argv[2] and canvas == "%sx%s" % (sys.argv[3], sys.argv[4]) and \
    abs(float(scale) - float(sys.argv[5])) < 5e-4
raise SystemExit(0 if ok else 1)
PY
}

# resize_to W H: the window at W x H in the screen's corner, drawn in the shape that size gets.
resize_to() {
  xdotool windowmove "$wid" 0 0 windowsize "$wid" "$1" "$2"
  sized() { read_geometry && [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] && [ "$X" -eq 0 ] && [ "$Y" -eq 0 ]; }
  poll 5 sized "$1" "$2" || fail "the window did not take $1 x $2 at 0, 0"
  poll 5 layout_logged "$shape" || fail "$1 x $2: the game did not draw the $shape layouts at scale $scale: $(grep '^souk: layout ' "$app_err" | tail -1)"
}

presses_of() { grep -cxF "souk: press $1" "$app_err" || true; }

# where SCREEN NAME...: the window points of the controls to be pressed, for `press`.
declare -A point=()
where() {
  local screen=$1 name x y
  shift
  while read -r name x y; do point[$screen/${LAYOUT_RIGHT_TO_LEFT:-0}/$name]="$x $y"; done < <(window_points "$screen" "$@")
}

# press SCREEN NAME: a click at the middle of NAME as the window draws it presses NAME.
press() {
  local before x y
  before=$(presses_of "$2")
  local key="$1/${LAYOUT_RIGHT_TO_LEFT:-0}/$2"
  [ -n "${point[$key]:-}" ] || where "$1" "$2"
  read -r x y <<<"${point[$key]}"
  xdotool mousemove --window "$wid" "$x" "$y" click 1
  pressed() { [ "$(presses_of "$2")" -gt "$before" ]; }
  poll 3 pressed "$1" "$2" || fail "$size: a click on $2 where it is drawn ($x, $y in the window, the $shape layouts) did not press it"
}

# --- the text and the canvas, from the layouts of the shape the window has ---

check_layouts() { # check_layouts SMALLEST_PX
  PYTHONPATH="$layout_pylib" python3 - "$LAYOUT" "$(layout_file menu)" "$(layout_file game)" "$scale" "$1" "$off_x" "$off_y" <<'PY'
import json, sys, layout_doc
layout, menu, game, scale, smallest, off_x, off_y = sys.argv[1:]
scale, smallest = float(scale), float(smallest)
if float(off_x) < 0 or float(off_y) < 0:
    sys.exit("the canvas does not fit the window")
least = None
for path in (menu, game):
    doc = layout_doc.load(path)
    cw, ch = doc.get("canvas", [540, 960])
    def walk(e, ox, oy, pw, ph):
        global least
        r = e.get("rect") or [0, 0, pw, ph]
        x, y, w, h = ox + r[0], oy + r[1], r[2], r[3]
        if (w or h) and (x < 0 or y < 0 or x + w > cw + 0.01 or y + h > ch + 0.01):
            sys.exit("%s: %s lies outside the canvas" % (path, e["name"]))
        if "label" in e:
            px = e["label"].get("size", 18) * scale
            if least is None or px < least[0]: least = (px, e["name"])
            if px < smallest - 0.01:
                sys.exit("%s: %s is drawn at %.1f px" % (path, e["name"], px))
        for c in e.get("children", []): walk(c, x, y, w, h)
    walk(doc["root"], 0, 0, cw, ch)
print("%.1f px (%s)" % least)
PY
}

# ================= Every window size =================
export SOUK_LOG_LAYOUT=1 SOUK_LOG_PRESSES=1 SOUK_LOG_TEXT=1
sizes="1280x720 1920x1080 2560x1080 844x390 390x844"
[ "$PART" = turn ] && sizes=""
for size in $sizes; do
  w=${size%x*} h=${size#*x}
  data="$work/data-$size"
  saved_match "$data" eng 0 || fail "$size: the saved match could not be made"
  start_window "$data" "$size" SOUK_SEED=7 || fail "$size: no window"
  resize_to "$w" "$h"
  smallest=12
  [ "$size" = 1280x720 ] && smallest=14
  least=$(check_layouts "$smallest") || fail "$size ($shape): $least"
  say "$size: the $shape layouts ($canvas_w x $canvas_h) at scale $scale; the smallest text $least; nothing outside the canvas"

  # The menu: every control it shows.
  point=()
  where menu btn_lang_ara btn_board_arab btn_board_inter btn_lang_eng btn_mute btn_start
  tiles=()
  for square in $(seq 0 25); do tiles+=("tile_hit[$square]"); done
  where game "${tiles[@]}" btn_history btn_history_earlier btn_history_later btn_history_close \
    btn_mute btn_stay btn_play cou_btnbuy cou_btnpassturn btn_exit
  poll 5 shown_at menu btn_start || fail "$size: the menu is not drawn"
  # The Arabic interface reads its rows from the right, until English is chosen again.
  press menu btn_lang_ara
  export LAYOUT_RIGHT_TO_LEFT=1
  for control in btn_board_arab btn_board_inter btn_lang_eng; do press menu "$control"; done
  export LAYOUT_RIGHT_TO_LEFT=0
  for control in btn_mute btn_mute; do press menu "$control"; done
  press menu btn_start
  poll 10 shown_at game btn_play || fail "$size: the board did not come"
  poll 10 settled "$size-board" || fail "$size: the board did not settle"

  # The game screen: every square, the history and its pages, the sound, the exit dialog.
  for tile in "${tiles[@]}"; do press game "$tile"; done
  press game btn_history
  poll 5 shown_at game btn_history_close || fail "$size: the history did not open"
  for control in btn_history_earlier btn_history_later btn_history_close; do press game "$control"; done
  press game btn_mute
  press game btn_mute
  xdotool key --window "$wid" Escape
  poll 5 shown_at game btn_stay || fail "$size: the exit dialog did not open"
  press game btn_stay
  # The roll opens the city dialog (this save and these dice); buy, then pass the turn.
  poll 5 shown_at game btn_play || fail "$size: the exit dialog did not close"
  press game btn_play
  poll 10 shown_at game cou_btnpassturn || fail "$size: no city dialog after the roll"
  press game cou_btnbuy
  press game cou_btnpassturn
  turn_back() {
    shown_at game btn_play && return 0
    # The rotation may end on an interstitial advert: its close control is at the top right.
    local x y
    read -r x y < <(to_window "$((canvas_w - 44))" 44)
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    return 1
  }
  poll 20 turn_back || fail "$size: the turn did not come back"
  xdotool key --window "$wid" Escape
  poll 5 shown_at game btn_exit || fail "$size: the exit dialog did not open again"
  press game btn_exit
  poll 10 shown_at menu btn_start || fail "$size: btn_exit did not lead to the menu"
  say "$size: every control of the menu and of the game screen's match pressed where it is drawn"
  # A label whose text does not fit its box is drawn smaller (SOUK_LOG_TEXT): never below the
  # smallest size either.
  while read -r _ _ name _ _ px _; do
    [ "$px" -ge "$smallest" ] || fail "$size: $name was drawn at $px px to fit its box"
  done < <(grep '^souk: text .* drawn at ' "$app_err" || true)
  say "$size: $(grep -c '^souk: text .* drawn at ' "$app_err" || true) labels drawn smaller to fit, none below $smallest px"
  stop_window
done

# ================= Turning the window during a match =================
# stored_match DATA_DIR: the store's keys and values, the window's own place left out.
stored_match() {
  python3 - "$1/settings.sqlite3" <<'PY'
import sqlite3, sys
for key, value in sqlite3.connect(sys.argv[1]).execute(
        "select key, value from kv where key not like 'souk_window_%' order by key"):
    print(key, value)
PY
}
# below_banner SHOT OUT: the screenshot without the advert banner's strip (the adverts differ
# from run to run).
below_banner() {
  convert "$work/$1.png" -crop "${WIDTH}x$((HEIGHT - 60))+0+60" +repage "$work/$2.png"
}

play_match() { # play_match TAG TURN(0|1)
  local tag=$1 turn=$2 data="$work/data-turn-$1"
  saved_match "$data" eng 0 || fail "$tag: the saved match could not be made"
  start_window "$data" "$tag" SOUK_SEED=7 || fail "$tag: no window"
  resize_to 540 960
  click menu btn_start
  poll 10 shown_at game btn_play || fail "$tag: the board did not come"
  poll 10 settled "$tag-board" || fail "$tag: the board did not settle"
  click game btn_play
  poll 10 shown_at game cou_btnpassturn || fail "$tag: no city dialog after the roll"
  if [ "$turn" = 1 ]; then
    resize_to 1280 720
    poll 5 shown_at game cou_btnpassturn || fail "$tag: the city dialog is not drawn in its landscape place"
    poll 5 shown_at game cou_btnbuy || fail "$tag: the city dialog's buy control is not drawn in its landscape place"
    resize_to 540 960
    poll 5 shown_at game cou_btnpassturn || fail "$tag: the city dialog is not drawn in its portrait place again"
  fi
  click game cou_btnpassturn
  if [ "$turn" = 1 ]; then
    # The computer seats are playing: turned while their tokens glide.
    waiting() { grep -q '^souk: press cou_btnpassturn$' "$app_err"; }
    poll 5 waiting || fail "$tag: the turn was not passed"
    resize_to 1280 720
    resize_to 540 960
    shown_at game btn_play && fail "$tag: the rotation ended before the window was turned back"
  fi
  turn_back() {
    shown_at game btn_play && return 0
    local x y
    read -r x y < <(to_window "$((canvas_w - 44))" 44)
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    return 1
  }
  poll 20 turn_back || fail "$tag: the turn did not come back"
  # The press that closed the advert lets the log go in its own time: the end is compared once it
  # has gone, whichever run took longer to get there.
  log_gone() { ! shown_at game toast_log; }
  poll 15 log_gone || true
  poll 10 settled "$tag-end" || fail "$tag: the board did not settle after the rotation"
  below_banner "$tag-end" "$tag-end-board"
  stop_window
  stored_match "$data" >"$work/$tag.store"
}

[ "$PART" = sizes ] && { say "passed"; exit 0; }
play_match still 0
play_match turned 1
[ -s "$work/still.store" ] || fail "no match in the store after the rotation"
if ! diff "$work/still.store" "$work/turned.store" >"$work/store.diff"; then
  fail "the match turned during play is not the match left alone: $(head -20 "$work/store.diff")"
fi
differ=$(pixels_differ still-end-board turned-end-board)
[ "$differ" = 0 ] || fail "the screen the turned match ends on differs from the other's in $differ pixels"
say "the window turned to landscape and back with the city dialog open and during the rotation: the same match in the store ($(wc -l <"$work/still.store") keys) and the same screen"
say "passed"
