# shellcheck shell=bash
# The start the scripts that drive the real window for the README share (sourced with ROOT and
# BUILD set, after `set -euo pipefail`): the tools they need and the build's program, the layouts
# and the pictures' folder, an X server of its own of SCREEN_SIZE (2600x1400) with the window
# helpers (xvfb.sh, window_session.sh) and the probe page. Sets SOUK, LAYOUT and OUT.
SOUK=$BUILD/souk
export LAYOUT=$ROOT/assets/layout
OUT=$ROOT/docs/screenshots
for tool in Xvfb xdotool import convert compare python3; do
  command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
[ -x "$SOUK" ] || { echo "$(basename "$0"): no $SOUK (scripts/build.sh builds it)" >&2; exit 1; }

# shellcheck source=xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# shellcheck source=window_session.sh
source "$ROOT/scripts/lib/window_session.sh"
start_xvfb "${SCREEN_SIZE:-2600x1400}"
start_probe_server
mkdir -p "$OUT"
