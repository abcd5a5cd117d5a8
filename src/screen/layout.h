// Loading a screen's layout file (assets/layout/*.json) into an element tree.
//
// A screen has one structure file (menu.json, game.json). It names the screen number, its
// controller, the named picture lists, the canvas and the board mapping, and the element tree:
// every element with its parent (by nesting), initial shown flag, modal flag, geometry (relative
// to the parent), style and components. A control binds an operation by name; whether that
// operation exists is checked when the screen is created. Its geometry is the default shape's.
//
// Every other shape of the screen is a geometry file laid over the structure: the structure's
// file name, the canvas, board mapping and banner strip where they differ, and per element name
// what differs of its place and size (its rect, relative to its parent as in the structure), its
// corner radius and its font size. Nothing else: the elements, their order, parents, flags,
// texts, pictures, controls and colours are the structure's in every shape.
//
//   {"shape_of": "game.json", "canvas": [1600, 900], "board": {"origin": [...], "scale": ...},
//    "banner": [x, y, w, h],
//
// The board mapping may turn the board ("turn": 90, degrees clockwise, a quarter turn at a time)
// for a shape whose board lies with its long sides across the screen; the tiles' rects are then
// that shape's own, laid where the turned ring puts them.
//
//    "elements": {"board": {"rect": [16, 10, 458, 880], "radius": 19.7},
//                 "txt_log": {"rect": [...], "font_size": 15}}}
//
// Errors (unreadable file, malformed JSON, a duplicate element name, an unknown key, a value of
// the wrong type, a number out of its range, a list with a gap such as lbls[0], lbls[2]) throw LayoutError with a message
// that names the file and the element. In a geometry file besides: an element the structure does
// not have, a key given twice, anything but geometry, a font size for an element without a label,
// a structure named by a path; a value out of bounds is told naming the geometry file when the
// element's value comes from it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screen/element.h"

namespace souk {

struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Layout {
  int screen = 0;
  std::string controller;  // "Scene" or "MainMenu"
  std::unique_ptr<ElementTree> tree;
};

// What a layout holds apart from its geometry and styles: what every shape of a screen must hold
// alike (LayoutLoader::check_same_elements), kept apart from the tree so that a layout can be
// compared with after its tree has gone to its screen.
struct LayoutContents {
  struct Entry {
    std::string name, parent;
    bool shown = true, modal = false, default_control = false;
    std::string operation, component;
    std::optional<Label> label;
    std::optional<std::string> picture, sound;
    std::optional<Rgba> tint;
    std::optional<Token> token;
  };
  std::string file;
  int screen = 0;
  std::string controller;
  std::map<std::string, std::vector<std::string>, std::less<>> pictures;
  std::vector<Entry> elements;  // in draw order
};

// The shapes the screens are laid out in (`shapes.json` in the layout folder), so that a window
// of another shape than the portrait phone is filled: each shape names its layout file for every
// screen and the narrowest window (width / height) it is for. The first shape is the default
// one, which runs without a window (the headless driver) unless told otherwise. Without the
// file there is one shape, "portrait", laid out in menu.json and game.json.
//
//   {"shapes": [{"name": "portrait", "from_aspect": 0.51,
//                "files": {"menu": "menu.json", "game": "game.json"}}, ...]}
//
// Errors (malformed JSON, no shape, a name twice, two shapes from the same aspect, a file name
// that leaves the folder) throw LayoutError naming the file and the shape.
struct LayoutShape {
  std::string name;
  float from_aspect = 0;
  std::map<std::string, std::string, std::less<>> files;  // screen key ("menu", "game") to file
};

class LayoutShapes {
 public:
  static constexpr const char* kFile = "shapes.json";

  static LayoutShapes load(const std::string& layout_dir);
  static LayoutShapes parse(std::string_view text, const std::string& source_name);

  const std::vector<LayoutShape>& all() const { return shapes_; }
  const LayoutShape& default_shape() const { return shapes_.front(); }
  // Null for an unknown name.
  const LayoutShape* find(std::string_view name) const;
  // The shape for a window of `width` x `height`: the one with the largest from_aspect at or
  // below the window's width / height (the narrowest shape for a window narrower than every
  // from_aspect, the default one for a window without a size).
  const LayoutShape& for_window(float width, float height) const;

 private:
  std::vector<LayoutShape> shapes_;
};

// Loads a layout file and checks it. Besides its shape, its sizes are bounded: the file at most
// kMaxLayoutBytes, elements nested at most kMaxDepth deep (the root is at depth 1), the canvas
// and every rectangle within kMaxExtent units (positions within that distance of the canvas's
// corner, widths, heights and radii at most that), font sizes from kMinFontSize to
// kMaxFontSize, label texts at most kMaxLabelBytes, every other number (a token's position and
// facing, the board's origin and scale) within kMaxNumber of 0. A whole number (the screen, a
// token's seat, a colour's parts, a list index) is written as one, without a fraction or an
// exponent. Anything beyond is a LayoutError naming the file and the element.
class LayoutLoader {
 public:
  static constexpr std::size_t kMaxLayoutBytes = 1 << 20;
  static constexpr float kMaxExtent = 4096;
  static constexpr float kMinFontSize = 1;
  static constexpr float kMaxFontSize = 256;
  static constexpr std::size_t kMaxLabelBytes = 4096;
  static constexpr int kMaxDepth = 64;
  static constexpr double kMaxNumber = 1e6;
  static constexpr int kMaxScreen = 999;

  // A structure file, or a geometry file over the structure it names in the same folder. The
  // tree's source_file() is the file asked for.
  static Layout load_file(const std::string& path);
  // A structure. `source_name` is the file name used in error messages; a geometry file is
  // refused (it needs its structure: load_shape).
  static Layout load_text(std::string_view text, const std::string& source_name);
  // The structure `structure` with the geometry file `shape` laid over it; `shape_name` names
  // the tree and `shape`'s errors. Both files are bounded as a layout file is.
  static Layout load_shape(std::string_view structure, const std::string& structure_name,
                           std::string_view shape, const std::string& shape_name);

  // Every shape of a screen holds the same elements, so that switching shapes changes where
  // things are drawn and nothing else: the same screen and controller, picture lists, and
  // elements in the same order under the same parents, each with the same flags, control and
  // default, component, label (text and shaping), picture, tint, sound and token. Only
  // rectangles, styles, the canvas, the board's mapping and the banner's strip may differ.
  // Throws LayoutError naming `shape`'s file and the first element that differs.
  static void check_same_elements(const LayoutContents& shape, const LayoutContents& reference);
  static void check_same_elements(const Layout& shape, const Layout& reference) {
    check_same_elements(contents(shape), contents(reference));
  }
  static LayoutContents contents(const Layout& layout);

 private:
  // What a geometry file laid over a structure: its name and the elements (and header parts:
  // "" for the canvas and board, "banner") whose values came from it.
  struct Overlay {
    std::string file;
    std::set<std::string, std::less<>> placed;
  };
  LayoutLoader(ElementTree& tree, std::string file, const Overlay* overlay)
      : tree_(tree), file_(std::move(file)), overlay_(overlay) {}
  static Layout load_document(const nlohmann::json& doc, const std::string& file,
                              const std::string& tree_name, const Overlay* overlay);
  static Overlay lay_over(nlohmann::json& structure, const std::string& structure_file,
                          const nlohmann::json& shape, const std::string& shape_file);
  // Fails naming the file the faulty value came from: the geometry file for what it placed.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
  // One element and, depth first, its children. The functions after it read one part each and
  // run in the order listed, which decides which of several faults an element is told.
  void element(const nlohmann::json& j, Element* parent, Vec2 parent_origin, int depth);
  std::string element_name(const nlohmann::json& j, const Element* parent) const;
  void check_keys(const nlohmann::json& j, const std::string& name) const;
  Element& add(const std::string& name, Element* parent);
  void read_rect(const nlohmann::json& j, Element& e, Vec2 parent_origin) const;
  void read_label(const nlohmann::json& label, Element& e) const;
  void read_picture(const nlohmann::json& j, Element& e) const;
  void read_token(const nlohmann::json& token, Element& e);
  void read_control(const nlohmann::json& j, Element& e) const;
  void read_style(const nlohmann::json& style, Element& e) const;
  void read_children(const nlohmann::json& j, Element& e, int depth);
  void check_lists() const;
  void check_rect(const Rect& r, const std::string& name) const;
  Rgba color(const nlohmann::json& j, const std::string& where) const;
  // `j` as a number within kMaxNumber of 0, else a LayoutError naming `where` and `what`.
  float number(const nlohmann::json& j, const std::string& where, const std::string& what) const;
  // `j` as a whole number from `low` to `high`, else a LayoutError naming `where` and `what`.
  int whole(const nlohmann::json& j, const std::string& where, const std::string& what, int low,
            int high) const;
  // `j` as a point [x, y] of two such numbers.
  Vec2 point(const nlohmann::json& j, const std::string& where, const std::string& what) const;

  ElementTree& tree_;
  std::string file_;
  const Overlay* overlay_ = nullptr;
  int order_ = 0;
};

// Binding helpers for controllers: look up the elements a controller keeps, failing with a
// LayoutError that names the file and the missing element.
class ElementBinder {
 public:
  explicit ElementBinder(const ElementTree& tree) : tree_(tree) {}
  Element& one(std::string_view name) const;
  // name[0] .. name[count-1], and no name[count] or beyond.
  std::vector<Element*> list(std::string_view name, int count) const;
  // Like `one`, and the element must carry a label.
  Element& label(std::string_view name) const;
  std::vector<Element*> labels(std::string_view name, int count) const;
  // A named picture list with exactly `count` pictures.
  std::vector<std::string> pictures(std::string_view name, int count) const;

 private:
  [[noreturn]] void fail(const std::string& what) const;
  const ElementTree& tree_;
};

}  // namespace souk
