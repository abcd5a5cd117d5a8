# shellcheck shell=bash
# Driving the real game window as a person would, for the screenshots and the window tests
# (sourced after scripts/lib/xvfb.sh, with an X server started): the layout's geometry, clicks on
# named elements, screenshots, and waits for what the screen shows. Every wait is bounded.
#
# Needs: $work (xvfb.sh), $LAYOUT (the layout directory), $wid (the window, set by
# start_window), xdotool, ImageMagick, python3.
: "${work:?source scripts/lib/xvfb.sh first}"
# The layout reader the Python parts share (layout_doc.load: a shape's file over its structure).
layout_pylib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# layout_query FILE NAME centre|rect|fill: element NAME's centre in canvas pixels and its fill
# as "x y r g b", its rectangle as "w, h, x, y", or a point of its own fill and the fill.
layout_query() {
  PYTHONPATH="$layout_pylib" python3 - "$@" <<'PY'
import json, sys, layout_doc
doc = layout_doc.load(sys.argv[1])
def find(e):
    if e["name"] == sys.argv[2]:
        return e
    for c in e.get("children", []):
        got = find(c)
        if got: return got
    return None
def absolute(e, ox, oy, target):
    r = e.get("rect") or [0, 0, 0, 0]
    x, y = ox + r[0], oy + r[1]
    if e is target: return x, y, r[2], r[3]
    for c in e.get("children", []):
        got = absolute(c, x, y, target)
        if got: return got
    return None
e = find(doc["root"])
if not e: sys.exit("no element " + sys.argv[2])
x, y, w, h = absolute(doc["root"], 0, 0, e) if e is not doc["root"] else (0, 0, *doc["root"]["rect"][2:])
if sys.argv[3] == "rect":
    print("%g, %g, %g, %g" % (w, h, x, y))
elif sys.argv[3] == "fill":
    # A point of its own fill: near its left edge, clear of a centred caption and the border.
    fill = e.get("style", {}).get("fill", [0, 0, 0, 0])
    print("%g %g %d %d %d" % (x + max(4, w * 0.1), y + h / 2, fill[0], fill[1], fill[2]))
else:
    fill = e.get("style", {}).get("fill", [0, 0, 0, 0])
    print("%g %g %d %d %d" % (x + w / 2, y + h / 2, fill[0], fill[1], fill[2]))
PY
}
# SCREEN is "menu" or "game" (the layouts in $LAYOUT, in the shape the window has now: see
# read_geometry), or a layout file's path.
layout_file() {
  case $1 in
    *.json) echo "$1" ;;
    *)
      # read_geometry knows the shape's files; before it, the portrait ones.
      local file="${shape_files[$1]:-$1.json}"
      echo "$LAYOUT/$file"
      ;;
  esac
}

# shape_query W H [SCREEN]: the layouts' shape for a window of W x H (the rule of the game's own
# LayoutShapes::for_window, over $LAYOUT/shapes.json) as "NAME CANVAS_W CANVAS_H", or with
# SCREEN ("menu", "game") the file of that screen in it.
shape_query() {
  PYTHONPATH="$layout_pylib" python3 - "$LAYOUT" "$@" <<'PY'
import json, os, sys, layout_doc
layout, w, h = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
path = os.path.join(layout, "shapes.json")
shapes = json.load(open(path))["shapes"] if os.path.exists(path) else [
    {"name": "portrait", "from_aspect": 0, "files": {"menu": "menu.json", "game": "game.json"}}]
chosen = shapes[0]
if w > 0 and h > 0:
    fitting = [s for s in shapes if s.get("from_aspect", 0) <= w / h]
    chosen = max(fitting, key=lambda s: s.get("from_aspect", 0)) if fitting else min(
        shapes, key=lambda s: s.get("from_aspect", 0))
if len(sys.argv) > 4:
    print(chosen["files"][sys.argv[4]])
else:
    canvas = layout_doc.load(os.path.join(layout, chosen["files"]["game"])).get("canvas", [540, 960])
    print(chosen["name"], canvas[0], canvas[1], chosen["files"]["menu"], chosen["files"]["game"])
PY
}
declare -A shape_files=()
layout_centre() { layout_query "$(layout_file "$1")" "$2" centre; }
layout_rect() { layout_query "$(layout_file "$1")" "$2" rect; }
layout_fill() { layout_query "$(layout_file "$1")" "$2" fill; }
# banner_strip SCREEN: where the advert banner lies, "w, h, x, y" on the canvas (the layout's own
# strip, else across the top).
banner_strip() {
  PYTHONPATH="$layout_pylib" python3 - "$(layout_file "$1")" <<'PY'
import json, sys, layout_doc
doc = layout_doc.load(sys.argv[1])
x, y, w, h = doc.get("banner", [0, 0, doc.get("canvas", [540, 960])[0], 56])
print("%g, %g, %g, %g" % (w, h, x, y))
PY
}

# The window's letter-box: its shape (the layouts' shape for its size, with that shape's canvas
# and files), scale and offsets, from its size. Sets WIDTH, HEIGHT, X, Y, shape, canvas_w,
# canvas_h, shape_files, scale, off_x and off_y. The shape is worked out again only when the
# size changed.
geometry_for=""
read_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$geometry_for" = "${WIDTH}x$HEIGHT" ] && return 0
  local menu game
  read -r shape canvas_w canvas_h menu game < <(shape_query "$WIDTH" "$HEIGHT")
  shape_files=([menu]="$menu" [game]="$game")
  read -r scale off_x off_y < <(python3 -c "
w, h, cw, ch = $WIDTH, $HEIGHT, $canvas_w, $canvas_h
s = min(w / cw, h / ch)
print(s, (w - cw * s) / 2, (h - ch * s) / 2)")
  geometry_for="${WIDTH}x$HEIGHT"
}

# window_points SCREEN NAME...: "NAME X Y" for each element, its middle in window coordinates as
# the window draws it now (after read_geometry), in one go.
window_points() {
  local file
  file=$(layout_file "$1")
  shift
  PYTHONPATH="$layout_pylib" python3 - "$file" "$scale" "$off_x" "$off_y" "$@" <<'PY'
import json, sys, layout_doc
doc = layout_doc.load(sys.argv[1])
scale, ox, oy = map(float, sys.argv[2:5])
where = {}
def walk(e, x0, y0):
    r = e.get("rect") or [0, 0, 0, 0]
    x, y = x0 + r[0], y0 + r[1]
    where[e["name"]] = (x + r[2] / 2, y + r[3] / 2)
    for c in e.get("children", []): walk(c, x, y)
walk(doc["root"], 0, 0)
for name in sys.argv[5:]:
    cx, cy = where[name]
    print(name, round(ox + cx * scale), round(oy + cy * scale))
PY
}

# to_window CX CY: a canvas point in window coordinates.
to_window() { python3 -c "print(round($off_x + $1 * $scale), round($off_y + $2 * $scale))"; }

# click SCREEN NAME: a click at the centre of the element NAME of the layout SCREEN.
click() {
  local cx cy x y
  read -r cx cy _ < <(layout_centre "$1" "$2")
  read -r x y < <(to_window "$cx" "$cy")
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}

shot() { import -window "$wid" "$work/$1.png"; }

# crop SHOT "W, H, X, Y" OUT: a canvas region of a screenshot.
crop() {
  local geometry
  geometry=$(python3 -c "
w, h, x, y = ($2)
print('%dx%d+%d+%d' % (round(w * $scale), round(h * $scale), round($off_x + x * $scale), round($off_y + y * $scale)))")
  convert "$work/$1.png" -crop "$geometry" +repage "$work/$3.png"
}

# pixels_differ A B ["W, H, X, Y"]: how many pixels differ between two pictures of the same
# size, or within a canvas region of them.
pixels_differ() {
  local a=$1 b=$2
  if [ $# -ge 3 ]; then
    crop "$a" "$3" crop-a
    crop "$b" "$3" crop-b
    a=crop-a
    b=crop-b
  fi
  compare -metric AE "$work/$a.png" "$work/$b.png" null: 2>&1 | cut -d' ' -f1 || true
}

colours() { convert "$work/$1.png" -format %k info:; }

# pixel_at SHOT CX CY: "r g b" at a canvas point.
pixel_at() {
  local x y
  read -r x y < <(to_window "$2" "$3")
  convert "$work/$1.png" -format "%[fx:int(255*p{$x,$y}.r)] %[fx:int(255*p{$x,$y}.g)] %[fx:int(255*p{$x,$y}.b)]" info:
}

# near "r g b" "r g b": within 12 a channel.
near() {
  python3 -c "
a, b = '$1'.split(), '$2'.split()
raise SystemExit(0 if all(abs(int(p) - int(q)) <= 12 for p, q in zip(a, b)) else 1)"
}

# shown_at SCREEN NAME: the element's own fill colour shows on it (it is on screen, not dimmed).
shown_at() {
  local cx cy r g b
  read -r cx cy r g b < <(layout_fill "$1" "$2")
  shot probe && near "$(pixel_at probe "$cx" "$cy")" "$r $g $b"
}

# settled NAME: two screenshots in a row, 150 ms apart, are the same (nothing moves, no fade);
# the last one is kept as NAME.
settled() {
  shot settle-a
  sleep 0.15
  shot settle-b
  [ "$(pixels_differ settle-a settle-b)" = "0" ] && cp "$work/settle-b.png" "$work/$1.png"
}

# The focus as the window tells it with SOUK_LOG_FOCUS=1 ("souk: focus NAME" on its standard
# error, $app_err): next_focus SECONDS waits for a focus line after the ones seen so far and sets
# `focus` to its name; focus_seen=0 starts over, for a new window.
focus_seen=0
focus=""
next_focus() {
  local want=$((focus_seen + 1))
  have_focus_line() { [ "$(grep -c '^souk: focus ' "$app_err")" -ge "$want" ]; }
  poll "$1" have_focus_line || return 1
  focus=$(grep '^souk: focus ' "$app_err" | sed -n "${want}p" | cut -d' ' -f3)
  focus_seen=$want
}
# key KEY...: keys pressed in the window.
key() { xdotool key --window "$wid" "$@"; }

# start_window DATA_DIR TAG [ENV...]: the game on DATA_DIR, with the probe page's configuration;
# waits for its window and its first frame. Sets app_pid, app_err, wid and the geometry.
start_window() {
  local data=$1 tag=$2
  shift 2
  app_err="$work/err-$tag.txt"
  env "$@" "$SOUK" --data-dir "$data" --config "$work/config.json" 2>"$app_err" &
  app_pid=$!
  started "$app_pid"
  poll 10 window_up || { echo "$tag: no window within 10 s" >&2; cat "$app_err" >&2; return 1; }
  poll 10 grep -q "souk: first frame presented" "$app_err" || { echo "$tag: no first frame" >&2; return 1; }
  read_geometry
}
window_up() {
  kill -0 "$app_pid" 2>/dev/null || return 1
  wid=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Souk$' 2>/dev/null | head -1) && [ -n "$wid" ]
}

# stop_window: SIGTERM, then waits for the end (stop in xvfb.sh).
stop_window() {
  stop "$app_pid"
  app_pid=""
}

# saved_match DATA_DIR LANGUAGE ARAB: plays scripts/screenshots/mid_match.souk headless on
# DATA_DIR in the interface LANGUAGE ("eng" or "ara") on the Arab board (ARAB 1) or the world
# board (0), leaving a saved match there for the window to continue.
saved_match() {
  local script="$work/mid-match-$2-$3.souk"
  { printf 'store_text Language_Code "%s"\nstore is_arab_mode %s\n' "$2" "$3"
    cat "$ROOT/scripts/screenshots/mid_match.souk"; } >"$script"
  "$SOUK" --headless --script "$script" --data-dir "$1" >/dev/null
}

# continue_and_roll TAG: from the main menu, continues the saved match, waits until the board has
# settled, rolls, and waits until the roll's dialog has opened and settled (screenshot TAG).
continue_and_roll() {
  click menu btn_start
  poll 10 shown_at game btn_play || { echo "$1: the board did not come" >&2; return 1; }
  poll 10 settled "$1-board" || { echo "$1: the board did not settle" >&2; return 1; }
  click game btn_play
  poll 10 rolled_dialog || { echo "$1: no dialog after the roll" >&2; return 1; }
  poll 10 settled "$1" || { echo "$1: the dialog did not settle" >&2; return 1; }
}
rolled_dialog() { shown_at game cou_btnpassturn || shown_at game btn_closeluck; }
