#!/usr/bin/env bash
# What the window shows of a match, checked on screenshots of the real game under Xvfb:
#
# - The Arab board's city name in the English interface is drawn as joined Arabic: the city
#   dialog's title comes out pixel for pixel as in the Arabic interface (the same saved match,
#   the same fixed roll).
# - The rolled die stays in view while the city dialog is open: the dialog shows the face.
# - Tokens on one square are all visible: at the start of a new match all six tokens stand on the
#   start square, and each seat's colour shows there (among the pixels that differ from the same
#   square with no token on it, in the saved match's board).
#
#   look_test.sh SOUK ROOT
set -euo pipefail

SOUK=$1
ROOT=$2
LAYOUT=$ROOT/assets/layout
export LAYOUT

say() { echo "look test: $*"; }
fail() {
  echo "look test: FAIL: $*" >&2
  if [ -n "${app_err:-}" ] && [ -s "$app_err" ]; then
    echo "--- the game's standard error:" >&2
    cat "$app_err" >&2
  fi
  exit 1
}

app_pid="" app_err=""
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
need Xvfb xdotool import convert compare python3
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/window_session.sh
source "$ROOT/scripts/lib/window_session.sh"
start_xvfb || fail "no X server"
start_probe_server || fail "no probe page"

# pixels_near SHOT "r g b" DISTANCE [BEFORE]: how many pixels lie within DISTANCE of the colour;
# with BEFORE (a picture of the same size), only among the pixels that differ from it.
pixels_near() {
  python3 - "$work/$1.png" "$2" "$3" "${4:+$work/$4.png}" <<'PY'
import subprocess, sys
def pixels(path):
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]
now = pixels(sys.argv[1])
before = pixels(sys.argv[4]) if sys.argv[4] else None
r, g, b = map(int, sys.argv[2].split())
d2 = int(sys.argv[3]) ** 2
n = 0
for i, (pr, pg, pb) in enumerate(now):
    if before and max(abs(pr - before[i][0]), abs(pg - before[i][1]), abs(pb - before[i][2])) <= 24:
        continue
    n += (pr - r) ** 2 + (pg - g) ** 2 + (pb - b) ** 2 <= d2
print(n)
PY
}

# ---- the city dialog on the Arab board, in both interfaces ----
for language in eng ara; do
  saved_match "$work/data-$language" "$language" 1 || fail "$language: the saved match could not be made"
  start_window "$work/data-$language" "$language" SOUK_SEED=7 || fail "$language: no window"
  export LAYOUT_RIGHT_TO_LEFT=$([ "$language" = ara ] && echo 1 || echo 0)
  continue_and_roll "$language" || fail "$language: no city dialog after the roll"
  shown_at game cou_btnpassturn || fail "$language: the roll opened another panel than the city dialog"
  crop "$language" "$(layout_rect game cou_txttitle)" "title-$language"
  crop "$language" "$(layout_rect game city_die)" "die-$language"
  crop "$language-board" "$(layout_rect game 'imgs[0]')" "empty-start-$language"
  stop_window
done
export LAYOUT_RIGHT_TO_LEFT=0
[ "$(colours title-eng)" -gt 20 ] || fail "no city name drawn in the English interface"
differ=$(pixels_differ title-eng title-ara)
[ "$differ" = "0" ] || fail "the Arab city's name in the English interface differs from the Arabic interface's in $differ pixels"
say "the Arab board's city name is drawn the same, joined, in both interfaces ($(colours title-eng) colours)"

# The die's face in the open dialog: its dark pips on its light face.
pips=$(pixels_near die-eng "40 30 24" 60)
[ "$pips" -gt 40 ] || fail "no die face in the city dialog ($pips dark pixels where it should be)"
say "the rolled die shows in the city dialog ($pips pixels of its pips)"

# ---- six tokens on the start square of a new match (the Arab board, as above) ----
printf 'store is_arab_mode 1\n' >"$work/arab-board.souk"
"$SOUK" --headless --script "$work/arab-board.souk" --data-dir "$work/data-new" >/dev/null ||
  fail "new match: the board choice could not be stored"
start_window "$work/data-new" new || fail "new match: no window"
click menu btn_start
poll 10 shown_at game btn_play || fail "new match: the board did not come"
poll 10 settled start || fail "new match: the board did not settle"
crop start "$(layout_rect game 'imgs[0]')" start-square
seat=0
for rgb in "0 15 255" "125 255 95" "255 169 96" "109 0 251" "198 5 7" "255 210 14"; do
  n=$(pixels_near start-square "$rgb" 50 empty-start-eng)
  [ "$n" -gt 25 ] || fail "seat $seat's token does not show on the start square ($n pixels of its colour where the tokens stand)"
  say "seat $seat's token shows on the start square ($n pixels of its colour where the tokens stand)"
  seat=$((seat + 1))
done
stop_window
say "passed"
