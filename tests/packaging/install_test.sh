#!/usr/bin/env bash
# The game as `cmake --install` lays it out, checked as a distribution would:
#
#   install_test.sh BUILD_DIR SCENARIO SOURCE_DIR
#
# Installs into a prefix of its own; the installed program, started from another directory,
# takes its data from the prefix (not from the sources) and plays SCENARIO headless; every icon
# is a PNG of its directory's size; the menu entry, the software centre's page and the manual
# page pass desktop-file-validate, appstreamcli validate --no-net and man --warnings; the
# screenshots the software centre's page names are the ones in docs/screenshots/ once that
# folder is there. Skipped (77) when a validator is missing.
set -euo pipefail

BUILD=$1
SCENARIO=$2
SOURCE=$3
APP_ID=org.souk.Souk
SIZES=(16 22 24 32 48 64 128 256 512)

fail() {
  echo "install test: FAIL: $*" >&2
  exit 1
}
say() { echo "install test: $*"; }

for tool in desktop-file-validate appstreamcli man python3; do
  command -v "$tool" >/dev/null || { echo "install test: skipped: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }

for f in bin/souk games/souk share/souk/layout/menu.json share/souk/layout/game.json \
  "share/applications/$APP_ID.desktop" "share/metainfo/$APP_ID.metainfo.xml" \
  share/man/man6/souk.6.gz share/doc/souk/copyright share/doc/souk/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ "$(readlink -f "$prefix/games/souk")" = "$(readlink -f "$prefix/bin/souk")" ] || fail "games/souk does not lead to bin/souk"

# From another directory, with nothing in the environment pointing at the data.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
help=$(env -u SOUK_ASSETS "$prefix/bin/souk" --help)
grep -qF "The game's data: $prefix/share/souk " <<<"$help" || fail "the installed program does not take its data from the prefix: $(tail -n 1 <<<"$help")"
env -u SOUK_ASSETS "$prefix/games/souk" --help | grep -qF "$prefix/share/souk " || fail "started as games/souk, the program does not find its data"
env -u SOUK_ASSETS "$prefix/bin/souk" --headless --script "$SCENARIO" --trace "$work/trace.jsonl" ||
  fail "the installed program did not play $(basename "$SCENARIO")"
say "the installed program takes its data from $prefix/share/souk and plays $(basename "$SCENARIO") from $PWD"

for size in "${SIZES[@]}"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  got=$(python3 -c "
import struct, sys
b = open(sys.argv[1], 'rb').read()
assert b[:8] == b'\x89PNG\r\n\x1a\n' and b[12:16] == b'IHDR', 'not a PNG'
w, h = struct.unpack('>II', b[16:24])
print('%dx%d' % (w, h))" "$icon") || fail "the ${size}x${size} icon is no PNG"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
say "icons: ${SIZES[*]}"

desktop-file-validate "$prefix/share/applications/$APP_ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$APP_ID.metainfo.xml" || fail "appstreamcli validate"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man6/souk.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
grep -qF 'data\-dir' <(zcat "$prefix/share/man/man6/souk.6.gz") || fail "the manual page lacks the command line"
say "desktop entry, metainfo and manual page validate"

named=$(grep -o '<image>[^<]*</image>' "$prefix/share/metainfo/$APP_ID.metainfo.xml" | sed -E 's|.*/docs/screenshots/([^<]*)</image>|\1|' | sort)
[ -n "$named" ] || fail "the metainfo names no screenshot under docs/screenshots/"
if [ -d "$SOURCE/docs/screenshots" ]; then
  for f in $named; do
    [ -f "$SOURCE/docs/screenshots/$f" ] || fail "the metainfo names docs/screenshots/$f, which is not there"
  done
  say "screenshots named in the metainfo are in docs/screenshots: $(tr "\n" " " <<<"$named")"
else
  say "docs/screenshots/ is not there yet: the metainfo names $(tr "\n" " " <<<"$named")"
fi
say "passed"
