#!/usr/bin/env bash
# The README's pictures, made from the real window under an X server of its own (Xvfb): the game
# in play in each configuration, a match some rounds in (scripts/screenshots/mid_match.souk)
# continued from its save, and the same match just after the human's roll, the city dialog open.
#
#   scripts/screenshots.sh [BUILD_DIR]     (default: build; builds it when souk is missing)
#
# Writes docs/screenshots/en-world.png, en-arab.png, ar-world.png and ar-arab.png (English and
# Arabic interface, world and Arab board: the board in play) and the same names ending in -roll
# (the roll's dialog). The dice are fixed (SOUK_SEED), so the same build gives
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
  echo "screenshots: $OUT/$config.png, $OUT/$config-roll.png"
  stop_window
done
