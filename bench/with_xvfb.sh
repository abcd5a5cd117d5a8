#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND with an X server of its own (xvfb_lib.sh), and exits with
# its status. Without Xvfb, runs COMMAND as it is (a program that needs a display then says so).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=xvfb_lib.sh
source "$(dirname "$0")/xvfb_lib.sh"
if command -v Xvfb >/dev/null; then start_xvfb; fi
status=0
"$@" || status=$?
exit "$status"
