#!/usr/bin/env bash
# A whole match of Layla, Omar and Sara with two computer seats, played to its end in the real
# window under an X server of its own (Xvfb), by the keyboard alone, as the focus goes: each
# hand-off card taken with Enter, Space rolls, no city bought (Tab past Buy), Done, the prison's
# fine paid, and at a debt the player gives up (Tab to End Game). The window is closed twice on
# the way (SIGTERM, which keeps the match) and the match continued from the menu; a person's turn
# continues on their card.
#
#   scripts/window-table-match.sh [BUILD_DIR]     (default: build)
#
# Says how the match went (rolls, cards, reopenings) and keeps the result's picture in
# docs/screenshots/window-table-match-result.png.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SCREEN_SIZE=720x1280
# shellcheck source-path=SCRIPTDIR source=lib/picture_session.sh
source "$ROOT/scripts/lib/picture_session.sh"

data="$work/data"
mkdir -p "$data"
# The table set up on its page and its first turns played, the match kept as Sara's turn came.
"$SOUK" --headless --script "$ROOT/scripts/screenshots/three_people.souk" --data-dir "$data" >/dev/null

fail() {
  echo "window match: FAIL: $*" >&2
  shot failed && cp "$work/failed.png" "$ROOT/build/window-table-match-failed.png" 2>/dev/null || true
  exit 1
}

# open_match TAG: the window on the match's data, the match continued from the menu.
open_match() {
  start_window "$data" "$1" SOUK_LOG_FOCUS=1
  focus_seen=0
  click menu btn_start
}

open_match first
rolls=0 cards=0 answers=0 adverts=0 gave_up=0 reopened=0 reopened_on=""
closes_at=(12 30)
idle=0
while :; do
  # The focus ring shows once a key is used: a Tab, when nothing moves it, says where it is.
  if ! next_focus 1; then
    idle=$((idle + 1))
    [ "$idle" -lt 120 ] || fail "nothing took the focus for two minutes (last on ${focus:-nothing}, $rolls rolls)"
    key Tab
    continue
  fi
  idle=0
  case $focus in
    btn_result_exit | btn_result_restart) break ;;
    btn_handoff)
      if [ "$reopened" -lt ${#closes_at[@]} ] && [ "$rolls" -ge "${closes_at[$reopened]}" ]; then
        # The window closed as the device passes, and the match continued from the menu: it
        # reopens on the same card.
        stop_window
        reopened=$((reopened + 1))
        open_match "again-$reopened"
        sleep 1
        key Tab
        next_focus 20 || fail "the continued match gave the focus to nothing"
        [ "$focus" = btn_handoff ] || fail "the continued match opened on $focus, not on the hand-off card"
        reopened_on+="card "
      fi
      cards=$((cards + 1))
      key Return
      ;;
    btn_play) rolls=$((rolls + 1)); key space ;;
    cou_btnbuy | cou_btnsell) key Tab ;;
    cou_btnpassturn | btn_closeluck | btn_prisonleave | advert)
      [ "$focus" = advert ] && adverts=$((adverts + 1)) || answers=$((answers + 1))
      key Return
      ;;
    btn_pay_force | btn_watchad_force | btn_opensellpan_force) key Tab ;;
    btn_lose_force) gave_up=$((gave_up + 1)); key Return ;;
    *) key Tab ;;  # a tile, the history, "?", the sound: on to the control that decides
  esac
done
[ "$reopened" -eq 2 ] || fail "the match ended after $reopened reopenings, not 2"
sleep 1
poll 10 settled result || fail "the result did not settle"
cp "$work/result.png" "$OUT/window-table-match-result.png"
echo "window match: a whole match of three people and two computer seats in the window: $rolls rolls, $cards hand-off cards, $answers dialogs answered, $adverts adverts, $gave_up given up; closed and continued twice, on the card each time ($reopened_on)"
stop_window
