#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, HarfBuzz, SDL2_ttf, FriBidi,
# SQLite, and nlohmann-json's headers) for WebAssembly from Debian's own sources, into a cache
# outside the clone, and prints the prefix. A prefix already built for the same library versions,
# Emscripten and recipe is reused as it is: building one takes five to ten minutes, mostly
# SDL2's configure.
#
#   SOUK_WEB_CACHE   where the prefixes live (default ${XDG_CACHE_HOME:-~/.cache}/souk-web)
#
# Emscripten's ports download from the internet; Debian's sources come through apt, from a
# deb-src entry that exists only while this runs (as root, or through sudo).
set -euo pipefail

# Raise it whenever a change below changes what is built.
recipe=6

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # Emscripten's tools find acorn there
cache="${SOUK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/souk-web}"
jobs="$(nproc)"

# Source package -> the binary package whose version stands for it.
declare -A dev_pkg=(
  [libsdl2]=libsdl2-dev [freetype]=libfreetype-dev [harfbuzz]=libharfbuzz-dev
  [libsdl2-ttf]=libsdl2-ttf-dev [fribidi]=libfribidi-dev [sqlite3]=libsqlite3-dev
  [nlohmann-json3]=nlohmann-json3-dev
)
sources=(libsdl2 freetype harfbuzz libsdl2-ttf fribidi sqlite3)

candidate() { apt-cache policy "$1" | awk '/Candidate:/ {print $2}'; }

# (awk reads all of it: a reader that stops early can break the writer's pipe.)
emver="$(emcc --version | awk 'NR == 1' | grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | head -n 1)"
key_text="recipe $recipe"$'\n'"emscripten $emver"$'\n'
for s in "${sources[@]}" nlohmann-json3; do key_text+="$s $(candidate "${dev_pkg[$s]}")"$'\n'; done
key="em$emver-$(printf '%s' "$key_text" | sha256sum | cut -c1-12)"
prefix="$cache/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
work="$(mktemp -d "${TMPDIR:-/tmp}/souk-web-libs.XXXXXX")"
src_list=/etc/apt/sources.list.d/souk-web-src.sources
cleanup() {
  if [ -e "$src_list" ]; then
    "${sudo[@]}" rm -f "$src_list"
    "${sudo[@]}" apt-get update -qq >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "souk-web: building the libraries into $prefix (five to ten minutes, once)" >&2
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    | "${sudo[@]}" tee "$src_list" >/dev/null
else
  grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
    | "${sudo[@]}" tee "${src_list%.sources}.list" >/dev/null
  src_list="${src_list%.sources}.list"
fi
"${sudo[@]}" apt-get update -qq
mkdir -p "$work/src"
if ! (cd "$work/src" && apt-get source -qq "${sources[@]}" >"$work/source.log" 2>&1); then
  tail -n 20 "$work/source.log" >&2
  exit 1
fi
"${sudo[@]}" rm -f "$src_list"
"${sudo[@]}" apt-get update -qq

# Built in place: the libraries' CMake and pkg-config files name their prefix.
S="$work/src" B="$work/build" P="$prefix"
rm -rf "$P"
mkdir -p "$P/include" "$P/lib" "$B"
srcdir() { find "$S" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }
# Built for size: the page downloads every byte of them, and none of their loops is hot enough
# for -O3's copies to matter next to the download. Emscripten's -Oz alone also marks every
# function noinline (INLINING_LIMIT=1), which makes the start-up's shaping, statement parsing
# and drawing several times slower for no fewer bytes: the inliner is let back in.
size_flags="-Oz -sINLINING_LIMIT=0 -DNDEBUG"
CM=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$P" "-DCMAKE_PREFIX_PATH=$P"
    "-DCMAKE_FIND_ROOT_PATH=$P" -DBUILD_SHARED_LIBS=OFF
    "-DCMAKE_C_FLAGS_RELEASE=$size_flags" "-DCMAKE_CXX_FLAGS_RELEASE=$size_flags")

# Runs one step quietly; on failure shows the end of its log.
step() {
  local name=$1 log="$B/$1.log" start=$SECONDS
  shift
  if ! ("$@") >"$log" 2>&1; then
    echo "souk-web: $name failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
  echo "souk-web: $name built in $((SECONDS - start)) s" >&2
}

cmake_lib() {
  local dir=$1 src=$2
  shift 2
  mkdir -p "$B/$dir" && cd "$B/$dir"
  emcmake cmake "$src" "${CM[@]}" "$@"
  make -j"$jobs"
  make install
}

# No threads anywhere: a static server does not give the cross-origin isolation they need. None
# of the subsystems the game never starts (game controllers and their database, haptics, sensors,
# power, locale, the file system's paths, URLs) nor the dummy and off-screen drivers. Lean and
# mean: no software renderer (the page draws through WebGL, and without it there is no game to
# fall back to), none of the specialised blitters nor RLE (SDL's one generic blit remains, for
# the rare conversion: the textures take the fonts' and the pictures' pixels as they are), no
# YUV textures or conversions.
sdl2() {
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF \
    -DCMAKE_C_FLAGS=-DSDL_LEAN_AND_MEAN=1
}
# Only the font drivers the game's fonts need: TrueType (and its tables) and the smooth
# rasteriser. No hinter: the page's fonts are cut down without instructions (so the bytecode
# interpreter would never run) and the page draws them unhinted (backends/sdl/fonts.cpp), so the
# auto-hinter would never run either. None of the options for fonts the page never opens:
# compressed, Mac, PostScript-named, incremental, variable, bitmap, colour or SVG fonts, nor
# character maps other than the one the cut fonts have (format 4).
freetype() {
  # (The unpacked sources are this run's own: their module list and options are changed in place.)
  local option
  for option in FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES FT_CONFIG_OPTION_USE_LZW \
      FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST \
      FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK \
      FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS \
      TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES \
      TT_CONFIG_OPTION_BYTECODE_INTERPRETER TT_CONFIG_OPTION_SUBPIXEL_HINTING \
      TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF TT_CONFIG_CMAP_FORMAT_0 \
      TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8 TT_CONFIG_CMAP_FORMAT_10 \
      TT_CONFIG_CMAP_FORMAT_12 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14; do
    sed -i "s|^#define $option\b.*|#undef $option|" "$(srcdir freetype)/include/freetype/config/ftoption.h"
  done
  cat >"$(srcdir freetype)/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
  cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
# HarfBuzz without what SDL_ttf never asks of it (its lean and mini configurations: no AAT, no
# legacy tables, no drawing, colour, variations or serialising), and with only the shapers of
# the scripts the page's fonts hold (Latin and Arabic, shaped by the default and the Arabic
# shaper): any other script is shaped as the default shaper does, and the others' code and
# tables are left out by the link.
harfbuzz() {
  sed -i -E 's/return &_hb_ot_shaper_(thai|hangul|hebrew|use|indic|khmer|myanmar|myanmar_zawgyi);/return \&_hb_ot_shaper_default;/' \
    "$(srcdir harfbuzz)/src/hb-ot-shaper.hh"
  grep -q '_hb_ot_shaper_indic;' "$(srcdir harfbuzz)/src/hb-ot-shaper.hh" && return 1
  cmake_lib harfbuzz "$(srcdir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
    "-DCMAKE_CXX_FLAGS=-DHB_LEAN -DHB_MINI" "-DCMAKE_C_FLAGS=-DHB_LEAN -DHB_MINI"
}
sdl2_ttf() {
  cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2TTF_SAMPLES=OFF "-DSDL2_DIR=$P/lib/cmake/SDL2"
}
fribidi() {
  # Its config.sub predates wasm32; without --host, configure would try to run test programs.
  cp -a "$(srcdir fribidi)" "$B/fribidi" && cd "$B/fribidi"
  emconfigure ./configure --host=wasm32 "--prefix=$P" --disable-shared --enable-static \
    CFLAGS="$size_flags"
  emmake make -j"$jobs" -C lib
  emmake make -C lib install
  make install-pkgconfigDATA
}
sqlite() {
  # Debian ships SQLite's tree, not the amalgamation: generate it natively (needs tclsh).
  mkdir -p "$B/sqlite" && cd "$B/sqlite"
  "$(srcdir sqlite3)/configure" --disable-tcl
  make sqlite3.c
  # Without what the store never uses (JSON, shared cache, progress callbacks, deprecated calls,
  # double-quoted string literals); its SQL is all in sqlite_store.cpp.
  emcc $size_flags -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_JSON -DSQLITE_OMIT_SHARED_CACHE \
    -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_DECLTYPE -DSQLITE_DQS=0 \
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0
  emar rcs "$P/lib/libsqlite3.a" sqlite3.o
  cp sqlite3.h sqlite3ext.h "$P/include/"
}

# SDL2's configure is most of the time and HarfBuzz's build the rest; the chains that do not
# depend on each other run side by side.
step sdl2 sdl2 &
sdl_pid=$!
{ step freetype freetype && step harfbuzz harfbuzz; } &
hb_pid=$!
step fribidi fribidi &
fb_pid=$!
step sqlite sqlite &
sq_pid=$!
status=0
for p in $sdl_pid $hb_pid $fb_pid $sq_pid; do wait "$p" || status=1; done
[ "$status" -eq 0 ] || exit 1
step sdl2_ttf sdl2_ttf
# Header-only; its CMake package finds its headers relative to itself.
cp -a /usr/include/nlohmann "$P/include/"
mkdir -p "$P/share/cmake"
cp -a /usr/share/cmake/nlohmann_json "$P/share/cmake/"
printf '%s\n' "$key_text" >"$P/versions.txt"

touch "$prefix/.complete"
echo "$prefix"
