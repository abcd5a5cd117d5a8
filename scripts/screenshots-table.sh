#!/usr/bin/env bash
# The README's pictures of a match of several people at one device, from the real window under
# an X server of its own (Xvfb):
#
#   scripts/screenshots-table.sh [BUILD_DIR]     (default: build)
#
# Writes docs/screenshots/table-en.png and table-ar.png (the table-setup page with three people
# named and two computer seats), handoff-game-en.png and handoff-game-ar.png (the match of
# scripts/screenshots/three_people.souk continued on Sara's card, with what happened to her
# since her last turn) and standings-en.png and standings-ar.png (the same table at its end,
# scripts/screenshots/three_people_end.souk: every seat ranked, the people by name).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
# shellcheck source-path=SCRIPTDIR source=lib/picture_session.sh
source "$ROOT/scripts/lib/picture_session.sh"

# played LANGUAGE DATA SCRIPTS...: the scripts played headless, one after the other, on DATA in
# the interface LANGUAGE.
played() {
  local language=$1 data=$2 script="$work/played-$RANDOM.souk"
  shift 2
  mkdir -p "$data"
  { printf 'store_text Language_Code "%s"\n' "$language"; cat "$@"; } >"$script"
  "$SOUK" --headless --script "$script" --data-dir "$data" >/dev/null
}

keep() {
  poll 10 settled "$1" || { echo "$1: the screen did not settle" >&2; exit 1; }
  cp "$work/$1.png" "$OUT/$1.png"
  echo "screenshots: $OUT/$1.png"
}

for language in eng ara; do
  tag=${language:0:2}
  # The clicks land where the layouts put each control, mirrored in the Arabic interface.
  if [ "$tag" = ar ]; then export LAYOUT_RIGHT_TO_LEFT=1; else export LAYOUT_RIGHT_TO_LEFT=0; fi
  played "$language" "$work/table-$tag" /dev/null
  start_window "$work/table-$tag" "table-$tag"
  click menu btn_new_match
  poll 10 shown_at menu btn_table_start || { echo "$tag: no table page" >&2; exit 1; }
  # The names as a person types them: the field takes the window's own text input.
  click menu btn_table_fewer
  click menu btn_table_name[0]
  xdotool type --delay 30 "Layla"
  click menu btn_table_kind[1]
  click menu btn_table_name[1]
  xdotool type --delay 30 "Omar"
  click menu btn_table_kind[2]
  click menu btn_table_name[2]
  if [ "$tag" = ar ]; then xdotool type --delay 30 "سارة"; else xdotool type --delay 30 "Sara"; fi
  click menu btn_table_name[2]
  keep "table-$tag"
  stop_window

  played "$language" "$work/handoff-$tag" "$ROOT/scripts/screenshots/three_people.souk"
  start_window "$work/handoff-$tag" "handoff-game-$tag"
  click menu btn_start
  poll 10 shown_at game btn_handoff || { echo "$tag: no hand-off card" >&2; exit 1; }
  sleep 1
  keep "handoff-game-$tag"

  stop_window
  played "$language" "$work/handoff-$tag" "$ROOT/scripts/screenshots/three_people_end.souk"
  start_window "$work/handoff-$tag" "standings-$tag"
  click menu btn_start
  poll 10 shown_at game btn_handoff || { echo "$tag: no hand-off card at the end" >&2; exit 1; }
  click game btn_handoff
  poll 10 shown_at game btn_prisonlose || { echo "$tag: no prison dialog" >&2; exit 1; }
  click game btn_prisonlose
  sleep 1
  keep "standings-$tag"
  stop_window
done
