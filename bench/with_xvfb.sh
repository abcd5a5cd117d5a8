#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND with an X server of its own (scripts/lib/xvfb.sh), and exits with
# its status. Without Xvfb, runs COMMAND as it is (a program that needs a display then says so).
# XVFB_SCREEN=WxH gives the server a screen of that size (720x1280 unless told), for windows
# larger than a phone's.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../scripts/lib/xvfb.sh
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
if command -v Xvfb >/dev/null; then start_xvfb "${XVFB_SCREEN:-720x1280}"; fi
status=0
"$@" || status=$?
exit "$status"
