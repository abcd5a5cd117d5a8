#!/usr/bin/env bash
# with_display.sh COMMAND...: runs a window test with an X server of its own (scripts/lib/xvfb.sh:
# Xvfb, the software renderer without framebuffer acceleration, no audio device) and exits with
# its status. Without Xvfb the test cannot run, and that is a failure.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../../scripts/lib/xvfb.sh
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
start_xvfb || exit 1
status=0
"$@" || status=$?
exit "$status"
