#!/usr/bin/env bash
# The game in a real window, used and checked as a person would: an X server of its own (Xvfb),
# clicks and keys through xdotool, screenshots through ImageMagick.
#
#   window_test.sh SOUK LAYOUT_DIR
#
# English run: the menu opens; Play opens a drawn board with an advert banner at the top; the
# roll changes the screen; Escape brings up the exit dialog over a dimmed game; SIGTERM ends the
# game cleanly.
# Arabic run (chosen on the main menu): the play control's caption is drawn, and differently
# from the English one.
# Wide windows show the screen's backdrop beside the canvas.
#
# Keyboard run: Tab, Shift+Tab and the arrows go round the menu with a drawn ring; Enter starts,
# Space rolls, Enter buys, Tab and Enter pass, and the focus only ever lands on controls a person
# could press then; the window's size and place come back at the next start; F11 fills the
# screen and gives the window back.
#
# Every wait is bounded; the X server, the probe page server and the game are stopped on exit.
set -euo pipefail

SOUK=$1
LAYOUT=$2

say() { echo "window test: $*"; }
fail() {
  echo "window test: FAIL: $*" >&2
  if [ -n "${app_err:-}" ] && [ -s "$app_err" ]; then
    echo "--- the game's standard error:" >&2
    cat "$app_err" >&2
  fi
  exit 1
}

for tool in Xvfb xdotool xprop evilwm import convert compare python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

app_pid="" app_err=""
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb || fail "no X server"
start_probe_server || fail "no probe page"

# --- the layout, as the window shows it: layout_centre, layout_rect, click, shot, crop,
# pixels_differ, pixel_at, near, colours (scripts/lib/window_session.sh) ---
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/window_session.sh
source "$(dirname "$0")/../../scripts/lib/window_session.sh"

luminance() { python3 -c "r, g, b = map(int, '$1'.split()); print(int(0.3 * r + 0.59 * g + 0.11 * b))"; }

# --- starting and stopping the game ---

start_game() { # start_game DATA_DIR TAG
  app_err="$work/err-$2.txt"
  local t0 t1
  t0=$(date +%s%N)
  "$SOUK" --data-dir "$1" --config "$work/config.json" 2>"$app_err" &
  app_pid=$!
  started "$app_pid"
  poll 10 window_up || fail "no window appeared within 10 s"
  poll 10 grep -q "souk: first frame presented" "$app_err" || fail "no first frame within 10 s"
  t1=$(date +%s%N)
  say "$2: window up, first frame presented $(((t1 - t0) / 1000000)) ms after start"
  read_geometry
}
window_up() {
  kill -0 "$app_pid" 2>/dev/null || fail "the game ended before its window appeared"
  wid=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Souk$' 2>/dev/null | head -1) && [ -n "$wid" ]
}

stop_game() {
  kill -TERM "$app_pid"
  local status=0
  poll 5 not_running || fail "the game did not end within 5 s of SIGTERM"
  wait "$app_pid" || status=$?
  forget "$app_pid"
  app_pid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status after SIGTERM"
}
not_running() { ! kill -0 "$app_pid" 2>/dev/null; }

# --- from the menu onto the board ---

felt=""
board_shown() { # the loading cover is gone and the felt of the board shows
  shot game
  near "$(pixel_at game 150 700)" "$felt"
}

open_board() { # open_board TAG
  shot "menu-$1"
  [ "$(colours "menu-$1")" -gt 50 ] || fail "$1: the main menu looks blank ($(colours "menu-$1") colours)"
  # A held control is drawn darker; letting go presses it.
  local sx sy sr sg sb x y
  read -r sx sy sr sg sb < <(layout_centre "$LAYOUT/menu.json" btn_start)
  read -r x y < <(to_window "$sx" "$(python3 -c "print($sy - 30)")")
  xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
  held() { shot held && [ "$(luminance "$(pixel_at held "$sx" "$(python3 -c "print($sy - 30)")")")" -lt "$(luminance "$sr $sg $sb")" ]; }
  poll 3 held || fail "$1: btn_start held down is not drawn darker"
  xdotool mouseup 1
  read -r _ _ fr fg fb < <(layout_centre "$LAYOUT/game.json" board_felt)
  felt="$fr $fg $fb"
  poll 5 board_shown || fail "$1: the board did not appear within 5 s of pressing btn_start"
  cp "$work/game.png" "$work/board-$1.png"
}

# ================= English =================
start_game "$work/data-en" en
open_board en
n=$(colours board-en)
[ "$n" -gt 500 ] || fail "the board looks blank: $n distinct colours"
say "en: board drawn, $n distinct colours"

# The advert banner: the local ad network fills the strip at the top (a flat fill until then).
banner_shown() { shot banner && crop banner "540, 56, 0, 0" banner-strip && [ "$(colours banner-strip)" -gt 20 ]; }
poll 5 banner_shown || fail "no advert banner in the strip at the top within 5 s of the board"
say "en: advert banner drawn at the top ($(colours banner-strip) colours in its strip)"

# Idle: nothing moves on the board now, so the game sleeps.
read -r _ _ _ _ _ _ _ _ _ _ _ _ _ u0 s0 _ <"/proc/$app_pid/stat"
sleep 2
read -r _ _ _ _ _ _ _ _ _ _ _ _ _ u1 s1 _ <"/proc/$app_pid/stat"
say "en: idle for 2 s: $(((u1 + s1) - (u0 + s0))) clock ticks of CPU"

# The roll: the dice and the token change the screen.
shot before-roll
click "$LAYOUT/game.json" btn_play
rolled() { shot after-roll && [ "$(pixels_differ before-roll after-roll)" -gt 500 ]; }
poll 5 rolled || fail "pressing btn_play did not change the screen within 5 s"
say "en: the roll changed $(pixels_differ before-roll after-roll) pixels"

# The back key: the exit dialog over the dimmed game.
sleep 0.5
shot before-back
xdotool key --window "$wid" Escape
read -r ex ey er eg eb < <(layout_centre "$LAYOUT/game.json" btn_exit)
exit_shown() { # the exit control's own colour, left of its caption
  shot after-back
  near "$(pixel_at after-back "$(python3 -c "print($ex - 160)")" "$ey")" "$er $eg $eb"
}
poll 5 exit_shown || fail "the exit dialog did not appear within 5 s of Escape"
changed=$(pixels_differ before-back after-back "$(layout_rect "$LAYOUT/game.json" panelexit_card)")
[ "$changed" -gt 5000 ] || fail "the exit dialog's region barely changed ($changed pixels)"
# Outside the dialog the game is dimmed: the board's left edge is darker than before.
l0=$(luminance "$(pixel_at before-back 20 480)")
l1=$(luminance "$(pixel_at after-back 20 480)")
[ "$l1" -lt "$l0" ] || fail "the game beneath the exit dialog is not dimmed ($l0 -> $l1)"
say "en: Escape opened the exit dialog ($changed pixels of its region changed; luminance $l0 -> $l1 beside it)"

# A wider window: the canvas is letter-boxed, and clicks still land where the controls are drawn.
xdotool windowsize "$wid" 800 700
resized() { read_geometry && [ "$WIDTH" -eq 800 ] && [ "$HEIGHT" -eq 700 ]; }
poll 3 resized || fail "the window did not take the size 800 x 700"
click "$LAYOUT/game.json" btn_stay
exit_gone() { shot stayed && ! near "$(pixel_at stayed "$(python3 -c "print($ex - 160)")" "$ey")" "$er $eg $eb"; }
poll 3 exit_gone || fail "btn_stay, clicked in the letter-boxed window, did not close the exit dialog"
# Beside the canvas the screen's backdrop shows (the root's fill), not black bars.
bar=$(convert "$work/stayed.png" -format "%[fx:int(255*p{5,350}.r)] %[fx:int(255*p{5,350}.g)] %[fx:int(255*p{5,350}.b)]" info:)
read -r _ _ rr rg rb < <(layout_centre "$LAYOUT/game.json" GameScreen)
near "$bar" "$rr $rg $rb" || fail "beside the letter-boxed canvas: $bar, not the backdrop $rr $rg $rb"
[ "$off_x" != "0" ] || fail "the 800 x 700 window is not letter-boxed"
say "en: letter-boxed at 800 x 700 with the backdrop beside the canvas, btn_stay closed the exit dialog"
stop_game
say "en: SIGTERM ended the game with status 0"

# ================= Arabic =================
# A person picks Arabic on the main menu, then plays.
start_game "$work/data-ar" ar
click "$LAYOUT/menu.json" btn_lang_ara
open_board ar
read -r bx by _ < <(layout_centre "$LAYOUT/game.json" btn_play)
region="200, 60, $(python3 -c "print($bx - 100, ',', $by - 30)")"
changed=$(pixels_differ board-en board-ar "$region")
[ "$changed" -gt 200 ] || fail "the Arabic caption of btn_play looks like the English one ($changed pixels differ)"
crop board-ar "$region" caption-ar
[ "$(colours caption-ar)" -gt 10 ] || fail "no Arabic caption drawn on btn_play"
say "ar: the play caption differs from the English one in $changed pixels"
stop_game


# ================= Keyboard =================
# A person who never touches the mouse: Tab reaches the start control, Enter presses it, Space
# rolls, the keys buy a city and pass the turn. The game names each move of its focus on
# standard error (SOUK_LOG_FOCUS=1), which is how the test follows the ring; the ring itself is
# checked on a screenshot. Focus lines are checked against the controls a person could press at
# that moment: never one under an open dialog.
export SOUK_LOG_FOCUS=1
focus_seen=0
expect_focus() { # expect_focus WHAT NAME...: the next focus line names one of NAME...
  local what=$1
  shift
  next_focus 5 || fail "keys: $what: the focus did not move within 5 s"
  local n
  for n in "$@"; do [ "$focus" = "$n" ] && return 0; done
  fail "keys: $what: the focus landed on $focus, not on one of: $*"
}

start_game "$work/data-keys" keys
shot keys-menu
key Tab
expect_focus "Tab on the menu" btn_start
read -r kx _ _ _ _ < <(layout_centre "$LAYOUT/menu.json" btn_start)
read -r _ _ _ ky < <(layout_rect "$LAYOUT/menu.json" btn_start | tr -d ,)
ring_shown() { shot keys-ring && near "$(pixel_at keys-ring "$kx" "$(python3 -c "print($ky - 4.5)")")" "255 214 92"; }
poll 3 ring_shown || fail "keys: no focus ring drawn round btn_start (found $(pixel_at keys-ring "$kx" "$(python3 -c "print($ky - 4.5)")"))"
# Tab goes round every control the menu shows, once each, back to the start control.
pressable=$(python3 - "$LAYOUT/menu.json" <<'EOF2'
import json, sys
def walk(e, shown):
    shown = shown and e.get("shown", True)
    if shown and "control" in e: yield e["name"]
    for c in e.get("children", []): yield from walk(c, shown)
print(" ".join(sorted(walk(json.load(open(sys.argv[1]))["root"], True))))
EOF2
)
cycle=()
for _ in $(seq 1 20); do
  key Tab
  next_focus 5 || fail "keys: Tab round the menu: the focus did not move"
  [ "$focus" = btn_start ] && break
  cycle+=("$focus")
done
[ "$focus" = btn_start ] || fail "keys: Tab did not come back to btn_start: ${cycle[*]}"
got=$(printf '%s\n' btn_start "${cycle[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$pressable" ] || fail "keys: Tab went round $got, not the menu's controls $pressable"
key shift+Tab
expect_focus "Shift+Tab" "${cycle[-1]}"
key Tab
expect_focus "Tab back" btn_start
key Down
expect_focus "Down" btn_new_match
key Down
expect_focus "Down" btn_lang_eng btn_lang_ara
if [ "$focus" = btn_lang_eng ]; then
  key Right
  expect_focus "Right" btn_lang_ara
fi
key Left
expect_focus "Left" btn_lang_eng
key Right
expect_focus "Right" btn_lang_ara
key Down
expect_focus "Down" btn_board_arab
key Up
expect_focus "Up" btn_lang_ara
key Up
expect_focus "Up" btn_new_match
key Up
expect_focus "Up to the start control" btn_start
say "keys: Tab, Shift+Tab and the arrows go round the menu's controls; the ring is drawn"
read -r _ _ fr fg fb < <(layout_centre "$LAYOUT/game.json" board_felt)
felt="$fr $fg $fb"
key Return
poll 10 board_shown || fail "keys: Enter on btn_start did not open the board within 10 s"
expect_focus "the board" btn_play
say "keys: Enter pressed btn_start; on the board the focus is on btn_play"

# Space rolls. Where the token stops is chance: a luck or tax square, or a city someone owns, is
# played through with the keys too, until a city that can be bought comes up (a few rolls at
# most). Between decisions the board's tiles can be pressed (each shows its card), and the focus
# may rest on one; inside the city dialog it never may.
bought=0 in_dialog=0 pending=0
key space
for _ in $(seq 1 60); do
  if [ "$pending" -eq 1 ]; then
    pending=0
  else
    next_focus 8 || fail "keys: the focus did not move within 8 s (last on $focus)"
  fi
  case $focus in
    tile_hit*)
      [ "$in_dialog" -eq 0 ] || fail "keys: the focus landed on $focus, under the city dialog"
      ;;
    btn_play)
      [ "$bought" -eq 1 ] && break
      key space
      ;;
    cou_btnbuy)
      # Bought, the buy control goes and the focus moves on (to the sell control). With too
      # little money ("Not Enough Money") it stays: on to the pass control, and another turn.
      in_dialog=1
      key Return
      if next_focus 3; then
        [ "$focus" = cou_btnsell ] || fail "keys: after buying, the focus went to $focus, not cou_btnsell"
        bought=1 pending=1
      else
        key Tab
      fi
      ;;
    cou_btnsell)
      in_dialog=1
      key Tab
      ;;
    cou_btnpassturn)
      in_dialog=0
      key Return
      ;;
    btn_closeluck | btn_prisonleave | btn_pay_force | advert)
      [ "$in_dialog" -eq 0 ] || fail "keys: the focus left the city dialog for $focus"
      key Return
      ;;
    *) fail "keys: the focus landed on $focus" ;;
  esac
done
if [ "$bought" -ne 1 ] || [ "$focus" != btn_play ]; then fail "keys: no city bought and the turn passed in 60 moves of the focus"; fi
say "keys: Space rolled, Enter bought a city, Tab and Enter passed the turn; the play control has the focus again"

# The window's size and place are kept for the next start.
xdotool windowsize "$wid" 600 800 windowmove "$wid" 37 41
moved() { read_geometry && [ "$WIDTH" -eq 600 ] && [ "$HEIGHT" -eq 800 ] && [ "$X" -eq 37 ] && [ "$Y" -eq 41 ]; }
poll 3 moved || fail "keys: the window did not take 600 x 800 at 37, 41"
stop_game
start_game "$work/data-keys" keys-again
moved || fail "keys: the window came back at ${WIDTH} x ${HEIGHT} at $X, $Y, not 600 x 800 at 37, 41"
say "keys: the window came back at 600 x 800 at 37, 41"

# F11: the whole screen, and back. Full screen is the window manager's to grant: a small one
# (evilwm) takes over the display for this.
evilwm -fn cursor >"$work/wm.log" 2>&1 &
started $!
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
poll 5 wm_up || fail "keys: the window manager did not start: $(cat "$work/wm.log")"
key F11
full() { read_geometry && [ "$WIDTH" -eq 720 ] && [ "$HEIGHT" -eq 1280 ]; }
poll 3 full || fail "keys: F11 did not fill the screen (the window is ${WIDTH} x ${HEIGHT})"
key F11
windowed() { read_geometry && [ "$WIDTH" -eq 600 ] && [ "$HEIGHT" -eq 800 ]; }
poll 3 windowed || fail "keys: F11 again did not give the window back its 600 x 800 (it is ${WIDTH} x ${HEIGHT})"
stop_game
say "keys: F11 filled the screen and gave the window back"

say "passed"
