#!/usr/bin/env bash
# The README's pictures, made from the real window under an X server of its own (Xvfb): the game
# in play in each configuration, a match some rounds in (scripts/screenshots/mid_match.souk)
# continued from its save, and the same match just after the human's roll, the city dialog open.
#
#   scripts/screenshots.sh [BUILD_DIR]     (default: build; builds it when souk is missing)
#
# Writes docs/screenshots/en-world.png, en-arab.png, ar-world.png and ar-arab.png (English and
# Arabic interface, world and Arab board: the board in play), the same names ending in -roll
# (the roll's dialog), -log (the log after the rotation) and -history (the history open). The dice are fixed (SOUK_SEED), so the same build gives
# the same match; only the advert in the banner changes from run to run.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
SOUK=$BUILD/souk
export LAYOUT=$ROOT/assets/layout
OUT=$ROOT/docs/screenshots
SEED=${SOUK_SEED:-7}

for tool in Xvfb xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
if [ ! -x "$SOUK" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
  cmake --build "$BUILD" --target souk -j "$(($(nproc) < 6 ? $(nproc) : 6))"
fi

# shellcheck source-path=SCRIPTDIR source=lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# shellcheck source-path=SCRIPTDIR source=lib/window_session.sh
source "$ROOT/scripts/lib/window_session.sh"
start_xvfb
start_probe_server
mkdir -p "$OUT"

for config in en-world en-arab ar-world ar-arab; do
  language=eng
  [ "${config%%-*}" = ar ] && language=ara
  arab=0
  [ "${config#*-}" = arab ] && arab=1
  data="$work/data-$config"
  saved_match "$data" "$language" "$arab"
  start_window "$data" "$config" SOUK_SEED="$SEED"
  continue_and_roll "$config"
  cp "$work/$config-board.png" "$OUT/$config.png"
  cp "$work/$config.png" "$OUT/$config-roll.png"
  # The rotation played out: the log tells it, and the history holds it whole.
  if shown_at game cou_btnpassturn; then click game cou_btnpassturn; else click game btn_closeluck; fi
  turn_back() {
    shown_at game btn_play && return 0
    # The rotation may end on an interstitial advert: its close control is at the top right.
    local x y
    read -r x y < <(to_window 496 44)
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    return 1
  }
  poll 20 turn_back || { echo "$config: the turn did not come back" >&2; exit 1; }
  sleep 0.5
  poll 10 settled "$config-log" || { echo "$config: the log did not settle" >&2; exit 1; }
  cp "$work/$config-log.png" "$OUT/$config-log.png"
  click game btn_history
  poll 10 shown_at game btn_history_close || { echo "$config: no history" >&2; exit 1; }
  poll 10 settled "$config-history" || { echo "$config: the history did not settle" >&2; exit 1; }
  cp "$work/$config-history.png" "$OUT/$config-history.png"
  echo "screenshots: $OUT/$config.png, $OUT/$config-roll.png, $OUT/$config-log.png, $OUT/$config-history.png"
  stop_window
done
