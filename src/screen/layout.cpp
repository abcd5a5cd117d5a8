#include "screen/layout.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace souk {

using nlohmann::json;

void LayoutLoader::fail(const std::string& where, const std::string& what) const {
  throw LayoutError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

namespace {

const std::set<std::string> kElementKeys = {"name",   "rect",    "shown",     "modal",
                                            "label",  "picture", "tint",      "sound",
                                            "token",  "control", "component", "style",
                                            "children", "default"};

const std::set<std::string> kLabelKeys = {"text", "arabic", "size", "bold", "color", "align", "heading"};
const std::set<std::string> kTokenKeys = {"seat", "position", "facing"};
const std::set<std::string> kStyleKeys = {"fill", "border", "radius"};

std::string base_name(const std::string& file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

Rgba LayoutLoader::color(const json& j, const std::string& where) const {
  if (!j.is_array() || j.size() != 4) fail(where, "a colour is four integers 0-255");
  std::uint8_t c[4];
  for (int i = 0; i < 4; ++i) {
    if (!j[i].is_number_integer() || j[i].get<int>() < 0 || j[i].get<int>() > 255)
      fail(where, "a colour is four integers 0-255");
    c[i] = static_cast<std::uint8_t>(j[i].get<int>());
  }
  return Rgba{c[0], c[1], c[2], c[3]};
}

void LayoutLoader::element(const json& j, Element* parent, Vec2 origin) {
  const std::string name = element_name(j, parent);
  check_keys(j, name);
  Element& e = add(name, parent);
  try {
    read_rect(j, e, origin);
    e.shown_ = j.value("shown", true);
    e.modal_ = j.value("modal", false);
    if (j.contains("label")) read_label(j["label"], e);
    read_picture(j, e);
    if (j.contains("token")) read_token(j["token"], e);
    read_control(j, e);
    if (j.contains("component")) e.component_ = j["component"].get<std::string>();
    if (j.contains("style")) read_style(j["style"], e);
  } catch (const json::exception& ex) {
    fail(name, std::string("bad value: ") + ex.what());
  }
  read_children(j, e);
}

std::string LayoutLoader::element_name(const json& j, const Element* parent) const {
  const std::string where = parent ? parent->name() : "";
  if (!j.is_object()) fail(where, "an element must be an object");
  if (!j.contains("name") || !j["name"].is_string()) fail(where, "an element without a name");
  return j["name"].get<std::string>();
}

// Before anything of the element is read: a misspelt key is named rather than ignored.
void LayoutLoader::check_keys(const json& j, const std::string& name) const {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kElementKeys.count(it.key())) fail(name, "unknown key \"" + it.key() + "\"");
  if (tree_.by_name_.count(name)) fail(name, "duplicate element");
  const auto check_part = [&](const char* part, const std::set<std::string>& keys) {
    if (!j.contains(part)) return;
    if (!j[part].is_object()) fail(name, std::string(part) + " must be an object");
    for (auto it = j[part].begin(); it != j[part].end(); ++it)
      if (!keys.count(it.key()))
        fail(name, std::string("unknown key \"") + it.key() + "\" in " + part);
  };
  check_part("label", kLabelKeys);
  check_part("token", kTokenKeys);
  check_part("style", kStyleKeys);
}

Element& LayoutLoader::add(const std::string& name, Element* parent) {
  auto owned = std::make_unique<Element>(tree_, name, parent);
  Element& e = *owned;
  tree_.elements_.push_back(std::move(owned));
  tree_.by_name_.emplace(name, &e);
  if (parent) parent->children_.push_back(&e);
  e.draw_order = order_++;
  return e;
}

// Relative to the parent; without a rect an element covers its parent, and the root the canvas.
void LayoutLoader::read_rect(const json& j, Element& e, Vec2 origin) const {
  if (j.contains("rect")) {
    const auto& r = j["rect"];
    if (!r.is_array() || r.size() != 4) fail(e.name(), "rect is [x, y, w, h]");
    e.rect = Rect{origin.x + r[0].get<float>(), origin.y + r[1].get<float>(), r[2].get<float>(),
                  r[3].get<float>()};
    check_rect(e.rect, e.name());
  } else if (e.parent()) {
    e.rect = e.parent()->rect;
  } else {
    e.rect = Rect{0, 0, tree_.canvas_.x, tree_.canvas_.y};
  }
}

void LayoutLoader::read_label(const json& l, Element& e) const {
  const std::string& name = e.name();
  Label label;
  label.plain = l.value("text", std::string());
  if (label.plain.size() > kMaxLabelBytes)
    fail(name, "a label text is at most " + std::to_string(kMaxLabelBytes) + " bytes");
  if (l.value("arabic", false)) label.shaping = ArabicShaping{label.plain, true};
  e.label_ = std::move(label);
  if (l.contains("size")) e.style.font_size = l["size"].get<float>();
  if (!(e.style.font_size >= kMinFontSize && e.style.font_size <= kMaxFontSize))
    fail(name, "a font size is " + std::to_string(static_cast<int>(kMinFontSize)) + " to " +
                   std::to_string(static_cast<int>(kMaxFontSize)));
  if (l.contains("bold")) e.style.bold = l["bold"].get<bool>();
  if (l.contains("heading")) {
    e.style.heading = l["heading"].get<float>();
    if (!(e.style.heading >= 1 && e.style.heading <= 4))
      fail(name, "heading is a scale from 1 to 4");
  }
  if (l.contains("color")) e.style.text_color = color(l["color"], name);
  if (l.contains("align")) {
    const std::string a = l["align"].get<std::string>();
    if (a == "left") e.style.align = Align::Left;
    else if (a == "center") e.style.align = Align::Center;
    else if (a == "right") e.style.align = Align::Right;
    else fail(name, "align is left, center or right");
  }
}

// The picture, its tint and the element's sound.
void LayoutLoader::read_picture(const json& j, Element& e) const {
  if (j.contains("picture")) e.picture_ = j["picture"].get<std::string>();
  if (j.contains("tint")) e.tint_ = color(j["tint"], e.name());
  if (j.contains("sound")) e.sound_ = j["sound"].get<std::string>();
}

void LayoutLoader::read_token(const json& t, Element& e) {
  Token token;
  token.seat = t.at("seat").get<int>();
  if (token.seat < 0 || token.seat > 5) fail(e.name(), "token seat outside 0..5");
  token.position = Vec2{t.at("position").at(0).get<float>(), t.at("position").at(1).get<float>()};
  token.facing = t.value("facing", 0.0f);
  e.token_ = token;
  tree_.tokens_.push_back(&e);
}

void LayoutLoader::read_control(const json& j, Element& e) const {
  if (j.contains("control")) e.operation_ = j["control"].get<std::string>();
  e.default_control_ = j.value("default", false);
  if (e.default_control_ && !e.is_control())
    fail(e.name(), "\"default\" marks a control, and this is none");
}

void LayoutLoader::read_style(const json& s, Element& e) const {
  if (s.contains("fill")) e.style.fill = color(s["fill"], e.name());
  if (s.contains("border")) e.style.border = color(s["border"], e.name());
  if (s.contains("radius")) e.style.radius = s["radius"].get<float>();
  if (!(e.style.radius >= 0 && e.style.radius <= kMaxExtent))
    fail(e.name(), "a radius is 0 to " + std::to_string(static_cast<int>(kMaxExtent)));
}

// Each child placed relative to this element's corner.
void LayoutLoader::read_children(const json& j, Element& e) {
  if (!j.contains("children")) return;
  if (!j["children"].is_array()) fail(e.name(), "children must be a list");
  for (const auto& c : j["children"]) element(c, &e, Vec2{e.rect.x, e.rect.y});
}

// Every element is drawn at its size: a rectangle far off the canvas or far larger than it is a
// mistake that would cost the window a picture of that size.
void LayoutLoader::check_rect(const Rect& r, const std::string& name) const {
  const auto within = [](float v, float low, float high) { return v >= low && v <= high; };
  if (!within(r.x, -kMaxExtent, kMaxExtent) || !within(r.y, -kMaxExtent, kMaxExtent) ||
      !within(r.w, 0, kMaxExtent) || !within(r.h, 0, kMaxExtent))
    fail(name, "a rect lies within " + std::to_string(static_cast<int>(kMaxExtent)) +
                   " units of the canvas and is at most that wide and high");
}

void LayoutLoader::check_lists() const {
  // Entries named base[i] must run 0..n-1 without a gap.
  std::map<std::string, std::set<int>> lists;
  for (const auto& e : tree_.elements_) {
    const std::string& n = e->name();
    const auto open = n.find('[');
    if (open == std::string::npos || n.back() != ']') continue;
    const std::string index = n.substr(open + 1, n.size() - open - 2);
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos ||
        (index.size() > 1 && index[0] == '0'))
      fail(n, "a list entry is named base[index]");
    lists[n.substr(0, open)].insert(std::stoi(index));
  }
  for (const auto& [base, indices] : lists) {
    int expected = 0;
    for (int i : indices) {
      if (i != expected) fail(base + "[" + std::to_string(expected) + "]", "missing list entry");
      ++expected;
    }
  }
}

Layout LayoutLoader::load_text(std::string_view text, const std::string& source_name) {
  const std::string file = base_name(source_name);
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& ex) {  // out-of-range numbers as well as bad syntax
    throw LayoutError(file + ": malformed JSON: " + ex.what());
  }
  Layout layout;
  layout.tree = std::make_unique<ElementTree>(file);
  LayoutLoader loader(*layout.tree, file);
  if (!doc.is_object()) loader.fail("", "the layout must be an object");
  try {
    layout.screen = doc.at("screen").get<int>();
    layout.controller = doc.at("controller").get<std::string>();
    ElementTree& tree = *layout.tree;
    if (doc.contains("canvas")) {
      tree.canvas_ = Vec2{doc["canvas"].at(0).get<float>(), doc["canvas"].at(1).get<float>()};
      if (!(tree.canvas_.x >= 1 && tree.canvas_.x <= kMaxExtent && tree.canvas_.y >= 1 &&
            tree.canvas_.y <= kMaxExtent))
        loader.fail("", "the canvas is 1 to " + std::to_string(static_cast<int>(kMaxExtent)) +
                            " units each way");
    }
    if (doc.contains("board")) {
      const auto& b = doc["board"];
      tree.board_origin_ = Vec2{b.at("origin").at(0).get<float>(), b.at("origin").at(1).get<float>()};
      tree.board_scale_ = b.at("scale").get<float>();
    }
    if (doc.contains("pictures")) {
      for (auto it = doc["pictures"].begin(); it != doc["pictures"].end(); ++it)
        tree.picture_lists_[it.key()] = it.value().get<std::vector<std::string>>();
    }
  } catch (const json::exception& ex) {
    loader.fail("", std::string("bad header: ") + ex.what());
  }
  if (!doc.contains("root")) loader.fail("", "no root element");
  loader.element(doc["root"], nullptr, Vec2{0, 0});
  loader.check_lists();
  return layout;
}

Layout LayoutLoader::load_file(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw LayoutError(base_name(path) + ": " + path + " is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LayoutError(base_name(path) + ": cannot read " + path);
  // Read one byte past the limit, never the whole of a file that is far too large.
  std::string text(kMaxLayoutBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxLayoutBytes)
    throw LayoutError(base_name(path) + ": larger than " + std::to_string(kMaxLayoutBytes) + " bytes");
  return load_text(text, path);
}

// --- ElementBinder ---

void ElementBinder::fail(const std::string& what) const {
  throw LayoutError(tree_.source_file() + ": " + what);
}

Element& ElementBinder::one(std::string_view name) const {
  Element* e = tree_.find(name);
  if (!e) fail(std::string(name) + ": missing element");
  return *e;
}

std::vector<Element*> ElementBinder::list(std::string_view name, int count) const {
  std::vector<Element*> out;
  for (int i = 0; i < count; ++i) out.push_back(&one(std::string(name) + "[" + std::to_string(i) + "]"));
  if (tree_.find(std::string(name) + "[" + std::to_string(count) + "]"))
    fail(std::string(name) + ": list has more than " + std::to_string(count) + " entries");
  return out;
}

Element& ElementBinder::label(std::string_view name) const {
  Element& e = one(name);
  if (!e.has_label()) fail(std::string(name) + ": element has no label");
  return e;
}

std::vector<Element*> ElementBinder::labels(std::string_view name, int count) const {
  auto out = list(name, count);
  for (Element* e : out)
    if (!e->has_label()) fail(e->name() + ": element has no label");
  return out;
}

std::vector<std::string> ElementBinder::pictures(std::string_view name, int count) const {
  const auto& p = tree_.picture_list(name);
  if (static_cast<int>(p.size()) != count)
    fail(std::string(name) + ": picture list has " + std::to_string(p.size()) + " entries, expected " +
         std::to_string(count));
  return p;
}

}  // namespace souk
