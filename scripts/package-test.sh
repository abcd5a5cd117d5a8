#!/usr/bin/env bash
# The Debian package as a player gets it: builds souk_VERSION_amd64.deb from BUILD_DIR, checks it
# with lintian (no errors), installs it on a clean Debian 12 system made for the test (a chroot),
# runs the installed `souk --version` and a headless scenario there from a directory that is not
# the install prefix, then purges it and checks that none of its files is left.
#
#   scripts/package-test.sh [BUILD_DIR]          (default build/, configured and built already)
#
# Needs root (the chroot), mmdebstrap and lintian (scripts/install-deps.sh installs them). The
# base system is cached outside the clone, one tarball a day, and the packages the game pulls in
# are kept in a download cache beside it, so a second run that day takes seconds:
#
#   SOUK_CHROOT_CACHE   where both caches live (default /var/cache/souk-ci)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${1:-build}
SUITE=bookworm
CACHE=${SOUK_CHROOT_CACHE:-/var/cache/souk-ci}
SCENARIO=tests/scenarios/human_roll.souk

say() { echo "package: $*"; }
fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "the clean system is a chroot: run this as root"
  exec sudo SOUK_CHROOT_CACHE="$CACHE" "$0" "$@"
fi
for tool in cpack lintian mmdebstrap dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done
[ -f "$BUILD/CPackConfig.cmake" ] || fail "$BUILD is not a configured build directory"

# --- the package ---
rm -rf "$BUILD/package"
(cd "$BUILD" && cpack -G DEB >cpack.log 2>&1) || { cat "$BUILD/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$BUILD"/package/souk_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one souk_VERSION_amd64.deb in $BUILD/package"; fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
say "built $(basename "$deb"): $(du -k "$deb" | cut -f1) kB, Depends: $(dpkg-deb -f "$deb" Depends)"

lintian --tag-display-limit 0 "$deb" >"$BUILD/lintian.log" 2>&1 || true
cat "$BUILD/lintian.log"
if grep -q '^E:' "$BUILD/lintian.log"; then fail "lintian reports errors"; fi
say "lintian: $(grep -c '^E:' "$BUILD/lintian.log") errors, $(grep -c '^W:' "$BUILD/lintian.log") warnings"

# --- a clean Debian 12 system ---
mkdir -p "$CACHE/archives/partial"
base="$CACHE/$SUITE-$(date -u +%Y%m%d).tar"
if [ ! -s "$base" ]; then
  say "making the base system $base"
  find "$CACHE" -maxdepth 1 -name "$SUITE-*.tar" -delete
  mmdebstrap --quiet --variant=apt --mode=root --format=tar "$SUITE" "$base.part" >"$BUILD/mmdebstrap.log" 2>&1 ||
    { tail -n 30 "$BUILD/mmdebstrap.log" >&2; rm -f "$base.part"; fail "mmdebstrap could not make the base system"; }
  mv "$base.part" "$base"
else
  say "reusing the base system $base"
fi

root=$(mktemp -d /var/tmp/souk-chroot.XXXXXX)
mounts=()
cleanup() {
  local status=$? i
  set +e
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}"; done
  # Never delete through a mount that is still there (the download cache).
  if ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; fi
  exit "$status"
}
trap cleanup EXIT
tar -xf "$base" -C "$root"
mount -t proc proc "$root/proc" && mounts+=("$root/proc")
mount --bind "$CACHE/archives" "$root/var/cache/apt/archives" && mounts+=("$root/var/cache/apt/archives")
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME=/root LANG=C.UTF-8 "$@"; }

# --- install, play, purge ---
cp "$deb" "$root/tmp/souk.deb"
in_root apt-get -qq update >"$BUILD/chroot-apt.log" 2>&1 || { cat "$BUILD/chroot-apt.log" >&2; fail "apt-get update in the clean system"; }
if ! in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/souk.deb' \
  >>"$BUILD/chroot-apt.log" 2>&1; then
  cat "$BUILD/chroot-apt.log" >&2
  fail "the package does not install on a clean $SUITE"
fi
# shellcheck disable=SC2016 # a dpkg-query format, not a shell expansion
say "installed on a clean $SUITE with its dependencies ($(in_root dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii') packages in the system)"

# What the desktop's menu starts: the entry's command on the PATH, its icon in the theme.
exec_line=$(grep '^Exec=' "$root/usr/share/applications/org.souk.Souk.desktop" | cut -d= -f2 | cut -d' ' -f1)
in_root sh -c "command -v $exec_line" >/dev/null || fail "the menu entry's command $exec_line is not on the PATH"
[ -f "$root/usr/share/icons/hicolor/48x48/apps/org.souk.Souk.png" ] || fail "no 48x48 icon in the icon theme"
say "menu entry: Exec=$exec_line is on the PATH, its icon is in the hicolor theme"

got=$(in_root sh -c 'cd /root && souk --version')
[ "$got" = "souk $version" ] || fail "souk --version said \"$got\", expected \"souk $version\""
say "souk --version: $got"

mkdir -p "$root/root/play"
cp "$SCENARIO" "$root/root/play/scenario.souk"
if ! in_root sh -c 'cd /root/play && souk --headless --script scenario.souk --trace trace.jsonl' \
  >"$BUILD/chroot-scenario.log" 2>&1; then
  cat "$BUILD/chroot-scenario.log" >&2
  fail "the headless scenario failed in the clean system"
fi
grep -q '"ev":"screen"' "$root/root/play/trace.jsonl" || fail "the scenario's trace shows no screen"
say "headless scenario $(basename "$SCENARIO") passed from /root/play ($(wc -l <"$root/root/play/trace.jsonl") trace lines)"

# The file names, links included (for a link `dpkg-deb -c` prints "NAME -> TARGET").
dpkg-deb -c "$deb" | sed -E 's/ -> .*$//' | awk '{print $NF}' | sed 's|^\./|/|' | grep -v '/$' >"$BUILD/package-files.txt"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq souk' >>"$BUILD/chroot-apt.log" 2>&1 ||
  { cat "$BUILD/chroot-apt.log" >&2; fail "apt-get purge souk"; }
! in_root dpkg-query -W souk >/dev/null 2>&1 || fail "dpkg still knows souk after the purge"
left=()
while IFS= read -r f; do
  if [ -e "$root$f" ] || [ -L "$root$f" ]; then left+=("$f"); fi
done <"$BUILD/package-files.txt"
[ ${#left[@]} -eq 0 ] || fail "files left after the purge: ${left[*]}"
for d in /usr/share/souk /usr/share/doc/souk; do
  [ ! -e "$root$d" ] || fail "$d is left after the purge"
done
say "purged: none of its $(wc -l <"$BUILD/package-files.txt") files is left"
say "passed"
