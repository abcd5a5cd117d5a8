// Loading a screen's layout file (assets/layout/*.json) into an element tree.
//
// The file names the screen number, its controller, the named picture lists, the canvas and the
// board mapping, and the element tree: every element with its parent (by nesting), initial shown
// flag, modal flag, geometry (relative to the parent), style and components. A control binds an
// operation by name; whether that operation exists is checked when the screen is created.
//
// Errors (unreadable file, malformed JSON, a duplicate element name, an unknown key, a value of
// the wrong type, a list with a gap such as lbls[0], lbls[2]) throw LayoutError with a message
// that names the file and the element.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Loads a layout file and checks it. Besides its shape, its sizes are bounded: the file at most
// kMaxLayoutBytes, the canvas and every rectangle within kMaxExtent units (positions within
// that distance of the canvas's corner, widths, heights and radii at most that), font sizes
// from kMinFontSize to kMaxFontSize, label texts at most kMaxLabelBytes. Anything beyond is a
// LayoutError naming the file and the element.
class LayoutLoader {
 public:
  static constexpr std::size_t kMaxLayoutBytes = 1 << 20;
  static constexpr float kMaxExtent = 4096;
  static constexpr float kMinFontSize = 1;
  static constexpr float kMaxFontSize = 256;
  static constexpr std::size_t kMaxLabelBytes = 4096;

  static Layout load_file(const std::string& path);
  // `source_name` is the file name used in error messages.
  static Layout load_text(std::string_view text, const std::string& source_name);

 private:
  LayoutLoader(ElementTree& tree, std::string file) : tree_(tree), file_(std::move(file)) {}
  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
  // One element and, depth first, its children. The functions after it read one part each and
  // run in the order listed, which decides which of several faults an element is told.
  void element(const nlohmann::json& j, Element* parent, Vec2 parent_origin);
  std::string element_name(const nlohmann::json& j, const Element* parent) const;
  void check_keys(const nlohmann::json& j, const std::string& name) const;
  Element& add(const std::string& name, Element* parent);
  void read_rect(const nlohmann::json& j, Element& e, Vec2 parent_origin) const;
  void read_label(const nlohmann::json& label, Element& e) const;
  void read_picture(const nlohmann::json& j, Element& e) const;
  void read_token(const nlohmann::json& token, Element& e);
  void read_control(const nlohmann::json& j, Element& e) const;
  void read_style(const nlohmann::json& style, Element& e) const;
  void read_children(const nlohmann::json& j, Element& e);
  void check_lists() const;
  void check_rect(const Rect& r, const std::string& name) const;
  Rgba color(const nlohmann::json& j, const std::string& where) const;

  ElementTree& tree_;
  std::string file_;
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
