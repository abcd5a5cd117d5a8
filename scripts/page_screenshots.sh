#!/usr/bin/env bash
# The README's pictures of the how-to-play and settings pages, made from the real window under an
# X server of its own (Xvfb): the menu with its round controls, the settings page, the three pages
# of how to play from the menu, and the same page opened by "?" on the game screen, in English
# and in Arabic; then the how-to-play and settings pages at 1920x1080 and 844x390 (their shapes'
# own layouts).
#
#   scripts/page_screenshots.sh [BUILD_DIR]     (default: build)
#
# Writes docs/screenshots/pages-LANG-menu.png, pages-LANG-settings.png, pages-LANG-howto-N.png,
# pages-LANG-game-howto.png, pages-LANG-game-roll.png (the city dialog's revenue line),
# pages-LANG-first-match.png (the tile hint) (LANG en or ar), pages-1920x1080-howto.png,
# -settings.png, -game.png (the game screen's "?"), -game-howto.png, and the same for 844x390.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SOUK=$BUILD/souk
export LAYOUT=$ROOT/assets/layout
OUT=$ROOT/docs/screenshots

for tool in Xvfb xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || { echo "page screenshots: $tool is missing" >&2; exit 1; }
done

# shellcheck source-path=SCRIPTDIR source=lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# shellcheck source-path=SCRIPTDIR source=lib/window_session.sh
source "$ROOT/scripts/lib/window_session.sh"
start_xvfb 2600x1400
start_probe_server
mkdir -p "$OUT"

# keep NAME: waits until the window has settled and copies it to docs as pages-NAME.png.
keep() {
  poll 10 settled "$1" || { echo "page screenshots: $1 did not settle" >&2; exit 1; }
  cp "$work/$1.png" "$OUT/pages-$1.png"
  echo "page screenshots: $OUT/pages-$1.png"
}

for lang in en ar; do
  language=eng arab=0 next=btn_howto_next
  # In Arabic the page's controls read from the right: Next stands where Back is written.
  [ "$lang" = ar ] && language=ara arab=1 next=btn_howto_back
  # The Arabic interface mirrors the rows: read the layouts as it draws them.
  export LAYOUT_RIGHT_TO_LEFT=$([ "$lang" = ar ] && echo 1 || echo 0)
  data="$work/data-$lang"
  saved_match "$data" "$language" "$arab"
  start_window "$data" "$lang" SOUK_SEED=7
  keep "$lang-menu"
  click menu btn_settings
  keep "$lang-settings"
  click menu btn_settings_close
  click menu btn_how_to_play
  keep "$lang-howto-1"
  click menu "$next"
  keep "$lang-howto-2"
  click menu "$next"
  keep "$lang-howto-3"
  click menu btn_howto_close
  click menu btn_start
  poll 10 shown_at game btn_play || { echo "page screenshots: the board did not come" >&2; exit 1; }
  poll 10 settled "$lang-board" || exit 1
  click game btn_how_to_play
  keep "$lang-game-howto"
  click game btn_howto_close
  click game btn_play
  poll 10 rolled_dialog || { echo "page screenshots: no dialog after the roll" >&2; exit 1; }
  keep "$lang-game-roll"
  stop_window
  # A first match on a new data directory: the hint that a tile opens its card.
  mkdir -p "$work/first-$lang"
  printf 'store_text Language_Code "%s"\n' "$language" >"$work/first-$lang.souk"
  "$SOUK" --headless --script "$work/first-$lang.souk" --data-dir "$work/first-$lang" >/dev/null
  start_window "$work/first-$lang" "first-$lang" SOUK_SEED=7
  click menu btn_start
  poll 10 shown_at game btn_play || { echo "page screenshots: the board did not come" >&2; exit 1; }
  keep "$lang-first-match"
  stop_window
done

export LAYOUT_RIGHT_TO_LEFT=0
for size in 1920x1080 844x390; do
  w=${size%x*} h=${size#*x}
  data="$work/data-$size"
  saved_match "$data" eng 0
  start_window "$data" "$size" SOUK_SEED=7 SOUK_LOG_LAYOUT=1
  xdotool windowmove "$wid" 0 0 windowsize "$wid" "$w" "$h"
  sized() { read_geometry && [ "$WIDTH" -eq "$w" ] && [ "$HEIGHT" -eq "$h" ] &&
    grep "^souk: layout " "$app_err" | tail -1 | grep -q "^souk: layout $shape "; }
  poll 5 sized || { echo "page screenshots: the window did not take $size" >&2; exit 1; }
  click menu btn_settings
  keep "$size-settings"
  click menu btn_settings_close
  click menu btn_how_to_play
  keep "$size-howto"
  click menu btn_howto_close
  click menu btn_start
  poll 10 shown_at game btn_play || { echo "page screenshots: the board did not come" >&2; exit 1; }
  keep "$size-game"
  click game btn_how_to_play
  keep "$size-game-howto"
  stop_window
done
