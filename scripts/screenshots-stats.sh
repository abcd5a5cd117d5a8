#!/usr/bin/env bash
# The README's pictures of the statistics page and the end-of-match chart, from the real window
# under an X server of its own (Xvfb):
#
#   scripts/screenshots-stats.sh [BUILD_DIR]     (default: build)
#
# Writes docs/screenshots/en-stats.png and ar-stats.png (the menu's statistics page, from stored
# figures), en-chart.png and ar-chart.png (a match four rotations in, scripts/screenshots/
# to_prison.souk, continued and given up in prison: the result with each seat's money over the
# match), and the same chart at 1920 x 1080 (landscape-1920x1080-chart.png) and on a phone held
# sideways in Arabic (phone-844x390-chart-ar.png).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
# shellcheck source-path=SCRIPTDIR source=lib/picture_session.sh
source "$ROOT/scripts/lib/picture_session.sh"

# store_with DATA_DIR LANGUAGE LINES...: a store on DATA_DIR in LANGUAGE, with the driver's lines.
store_with() {
  local data=$1 language=$2 script="$work/store-$RANDOM.souk"
  shift 2
  { printf 'store_text Language_Code "%s"\n' "$language"; printf '%s\n' "$@"; } >"$script"
  "$SOUK" --headless --script "$script" --data-dir "$data" >/dev/null
}

# resize W H: the window at W x H in the screen's corner, once the game draws that size's shape.
resize() {
  xdotool windowmove "$wid" 0 0 windowsize "$wid" "$1" "$2"
  sized() { read_geometry && [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] &&
    grep "^souk: layout " "$app_err" | tail -1 | grep -q "^souk: layout $shape "; }
  poll 5 sized "$1" "$2" || { echo "the window did not take $1 x $2 in its shape" >&2; exit 1; }
}

for language in eng ara; do
  tag=${language:0:2}
  data="$work/stats-$language"
  store_with "$data" "$language" 'store HighScore 4200' 'store_text souk_stats "stats 1 12 5 11 4200 29480 63"' 'frames 1'
  start_window "$data" "stats-$tag"
  click menu btn_stats
  poll 10 shown_at menu btn_stats_close || { echo "$tag: no statistics page" >&2; exit 1; }
  poll 10 settled "$tag-stats" || { echo "$tag: the page did not settle" >&2; exit 1; }
  cp "$work/$tag-stats.png" "$OUT/$tag-stats.png"
  echo "screenshots: $OUT/$tag-stats.png"
  stop_window
done

# chart LANGUAGE NAME [W H]: the match given up in prison, its result and chart as NAME.
chart() {
  local language=$1 name=$2 data="$work/chart-$2"
  mkdir -p "$data"
  { printf 'store_text Language_Code "%s"\n' "$language"; cat "$ROOT/scripts/screenshots/to_prison.souk"; } >"$work/$name.souk"
  "$SOUK" --headless --script "$work/$name.souk" --data-dir "$data" >/dev/null
  start_window "$data" "$name" SOUK_LOG_LAYOUT=1
  [ $# -gt 2 ] && resize "$3" "$4"
  click menu btn_start
  poll 10 shown_at game btn_prisonlose || { echo "$name: no prison dialog" >&2; exit 1; }
  click game btn_prisonlose
  # The result fades in: the picture is taken once two shots in a row agree.
  sleep 1
  poll 10 settled "$name" || { echo "$name: the result did not settle" >&2; exit 1; }
  cp "$work/$name.png" "$OUT/$name.png"
  echo "screenshots: $OUT/$name.png"
  stop_window
}
chart eng en-chart
chart ara ar-chart
chart eng landscape-1920x1080-chart 1920 1080
chart ara phone-844x390-chart-ar 844 390
