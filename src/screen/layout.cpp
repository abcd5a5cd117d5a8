/*
 * Builds a screen's element tree from layout JSON and refuses a bad document with a LayoutError
 * naming the file. A document is either a structure or a shape, whose places are laid over its
 * structure's JSON before the result is read as one. The header is read first, then the elements
 * from the root down, each added to the tree before its children, and list names are checked last.
 * Further down, two loaded layouts are compared apart from geometry and style, a window is matched
 * to its shape, and ElementBinder finds the elements a component asks for.
 */
#include "screen/layout.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "base/file_text.h"

namespace souk {

using nlohmann::json;

// A fault in an element the shape has placed is told under the shape's file, others under the
// structure's. An empty `where` stands for the header, which lay_over marks as placed once the
// shape gives a canvas, board or banner. It throws in every case, so the code after a failed test
// can take the value as checked.
void LayoutLoader::fail(const std::string& where, const std::string& what) const {
  const std::string& file = overlay_ && overlay_->placed.count(where) ? overlay_->file : file_;
  throw LayoutError(file + ": " + (where.empty() ? "" : where + ": ") + what);
}

namespace {

// check_keys refuses a key outside these sets, so a new key has to be added here as well as read
// below.
const std::set<std::string> kElementKeys = {"name",   "rect",    "shown",     "modal",
                                            "label",  "picture", "tint",      "sound",
                                            "token",  "control", "component", "style",
                                            "children", "default", "mirror"};

const std::set<std::string> kLabelKeys = {"text", "arabic", "size", "bold", "color", "align", "heading", "keep_newest"};
const std::set<std::string> kTokenKeys = {"seat", "position", "facing"};
const std::set<std::string> kStyleKeys = {"fill", "border", "radius"};

// The number `j` holds when it is a whole number written as one and within 64 bits. Read as an
// int or a float straight away, a number beyond those would wrap or convert with undefined
// behaviour (JSON numbers have no bound).
std::optional<std::int64_t> exact_integer(const json& j) {
  // The library says is_number_integer for unsigned numbers too, so this case has to come first,
  // while a value above INT64_MAX can still be told. A number written 3.0 is a float to the
  // library and gives nullopt.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (j.is_number_integer()) return j.get<std::int64_t>();
  return std::nullopt;
}

// A value as a message quotes it: a number as written, a text cut short, a list or an object by
// its kind alone (writing out one nested without end would take the stack).
std::string shown_value(const json& j) {
  constexpr std::size_t kMostShown = 40;
  if (j.is_structured()) return std::string("an ") + j.type_name();
  std::string text = j.dump();
  if (text.size() <= kMostShown) return text;
  // The limit counts bytes, so it can fall inside a letter. With a two-byte letter at bytes 39 and
  // 40, text[40] is a UTF-8 continuation byte, the cut moves back to 39, and the letter is dropped
  // whole.
  std::size_t cut = kMostShown;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole letters
  return text.substr(0, cut) + "...";
}

std::string quoted_name(const std::string& s) { return "\"" + s + "\""; }

std::string base_name(const std::string& file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

Rgba LayoutLoader::color(const json& j, const std::string& where) const {
  if (!j.is_array() || j.size() != 4) fail(where, "a colour is four integers 0-255");
  std::uint8_t c[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<std::int64_t> v = exact_integer(j[i]);
    // Checked in 64 bits before the narrowing: 256 would otherwise become 0. A 12.5 is no integer
    // and has already given nullopt.
    if (!v || *v < 0 || *v > 255) fail(where, "a colour is four integers 0-255");
    c[i] = static_cast<std::uint8_t>(*v);
  }
  return Rgba{c[0], c[1], c[2], c[3]};
}

float LayoutLoader::number(const json& j, const std::string& where, const std::string& what) const {
  const int most = static_cast<int>(kMaxNumber);
  // Compared as a double before the narrowing, since converting one beyond a float's range is
  // undefined. The test is written as a negated "at most", so that a NaN would fail it too.
  if (!j.is_number() || !(std::fabs(j.get<double>()) <= kMaxNumber))
    fail(where, what + ": " + shown_value(j) + " is not a number from -" + std::to_string(most) +
                    " to " + std::to_string(most));
  return static_cast<float>(j.get<double>());
}

int LayoutLoader::whole(const json& j, const std::string& where, const std::string& what, int low,
                        int high) const {
  // Both bounds are allowed values. They are tested in 64 bits, so the cast at the end cannot lose
  // anything.
  const std::optional<std::int64_t> v = exact_integer(j);
  if (!v || *v < low || *v > high)
    fail(where, what + ": " + shown_value(j) + " is not a whole number from " + std::to_string(low) +
                    " to " + std::to_string(high));
  return static_cast<int>(*v);
}

Vec2 LayoutLoader::point(const json& j, const std::string& where, const std::string& what) const {
  if (!j.is_array() || j.size() != 2) fail(where, what + " is [x, y]");
  return Vec2{number(j[0], where, what), number(j[1], where, what)};
}

// Reads one element and, through read_children, those below it. `origin` is the parent's corner on
// the canvas, and `depth` is 1 for the root. A fault leaves by exception, and the half-built tree
// in load_document goes with it.
void LayoutLoader::element(const json& j, Element* parent, Vec2 origin, int depth) {
  const std::string name = element_name(j, parent);
  // Before the children are read, one call deeper each: a nest without end would end the stack.
  if (depth > kMaxDepth) fail(name, "nested deeper than " + std::to_string(kMaxDepth) + " elements");
  check_keys(j, name);
  // Only after check_keys has ruled out a second element of this name, since the name index would
  // keep the first and leave the new one out.
  Element& e = add(name, parent);
  // Typed reads throw the library's own exceptions on a wrong type, such as the number 1 for
  // "shown". Here they become a LayoutError with the element's name.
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
    e.style.mirror = j.value("mirror", std::string());
  } catch (const json::exception& ex) {
    fail(name, std::string("bad value: ") + ex.what());
  }
  // After read_rect, because the children are placed from e.rect, and outside the try, because
  // each child turns its own json exceptions into a LayoutError.
  read_children(j, e, depth);
}

std::string LayoutLoader::element_name(const json& j, const Element* parent) const {
  // An element without a usable name cannot be named in the message, so its parent's name is told
  // instead, or none for the root.
  const std::string where = parent ? parent->name() : "";
  if (!j.is_object()) fail(where, "an element must be an object");
  // contains has to come before the brackets: `j` is const, and the library leaves reading a
  // missing key of a const object undefined.
  if (!j.contains("name") || !j["name"].is_string()) fail(where, "an element without a name");
  return j["name"].get<std::string>();
}

// Before anything of the element is read: a misspelt key is named rather than ignored.
void LayoutLoader::check_keys(const json& j, const std::string& name) const {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kElementKeys.count(it.key())) fail(name, "unknown key \"" + it.key() + "\"");
  // Names are unique over the whole tree, not just among siblings: ElementBinder and
  // check_same_elements look elements up by name alone.
  if (tree_.by_name_.count(name)) fail(name, "duplicate element");
  // A part may be left out, but one of the wrong type is refused here, so read_label, read_token
  // and read_style can count on an object.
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

// The tree owns the element; the name index, the parent's list and tokens_ hold plain pointers to
// it. These survive the growth of elements_ because only the unique_ptrs move, not the elements.
// The draw order counts up as elements are read, so a parent comes before its children and a
// sibling before the next.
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
    const std::string& n = e.name();
    // With the parent's corner at (100, 50), a rect of [10, 20, 30, 40] becomes x 110, y 70, width
    // 30 and height 40. From here on the element holds canvas coordinates.
    e.rect = Rect{origin.x + number(r[0], n, "rect"), origin.y + number(r[1], n, "rect"),
                  number(r[2], n, "rect"), number(r[3], n, "rect")};
    // Checked after the parent's corner is added, so offsets that are small one by one but add up
    // to a place far off the canvas are refused as well.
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
  if (l.contains("size")) e.style.font_size = number(l["size"], name, "a font size");
  // Tested whether or not the label gives a size, so the size a new element starts with has to lie
  // in the range too.
  if (!(e.style.font_size >= kMinFontSize && e.style.font_size <= kMaxFontSize))
    fail(name, "a font size is " + std::to_string(static_cast<int>(kMinFontSize)) + " to " +
                   std::to_string(static_cast<int>(kMaxFontSize)));
  if (l.contains("bold")) e.style.bold = l["bold"].get<bool>();
  if (l.contains("heading")) {
    e.style.heading = number(l["heading"], name, "heading");
    if (!(e.style.heading >= 1 && e.style.heading <= 4))
      fail(name, "heading is a scale from 1 to 4");
  }
  if (l.contains("keep_newest")) e.style.keep_newest = l["keep_newest"].get<bool>();
  if (l.contains("color")) e.style.text_color = color(l["color"], name);
  if (l.contains("align")) {
    // An unknown word is refused rather than read as some default. A value that is no text throws
    // in get, and element tells it as a bad value.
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
  // A token needs its seat and position: at throws for a missing one, which element reports as a
  // bad value. The seat runs from 0 to 5, both included, and a facing left out is 0.
  token.seat = whole(t.at("seat"), e.name(), "a token's seat", 0, 5);
  token.position = point(t.at("position"), e.name(), "a token's position");
  token.facing = t.contains("facing") ? number(t["facing"], e.name(), "a token's facing") : 0.0f;
  e.token_ = token;
  tree_.tokens_.push_back(&e);
}

void LayoutLoader::read_control(const json& j, Element& e) const {
  if (j.contains("control")) e.operation_ = j["control"].get<std::string>();
  // Read after the operation is stored, since the check below asks the element whether it is a
  // control.
  e.default_control_ = j.value("default", false);
  if (e.default_control_ && !e.is_control())
    fail(e.name(), "\"default\" marks a control, and this is none");
}

void LayoutLoader::read_style(const json& s, Element& e) const {
  if (s.contains("fill")) e.style.fill = color(s["fill"], e.name());
  if (s.contains("border")) e.style.border = color(s["border"], e.name());
  if (s.contains("radius")) e.style.radius = number(s["radius"], e.name(), "a radius");
  // As with the font size, the test covers the starting radius too. A radius of 0 is allowed.
  if (!(e.style.radius >= 0 && e.style.radius <= kMaxExtent))
    fail(e.name(), "a radius is 0 to " + std::to_string(static_cast<int>(kMaxExtent)));
}

// Each child placed relative to this element's corner.
void LayoutLoader::read_children(const json& j, Element& e, int depth) {
  if (!j.contains("children")) return;
  if (!j["children"].is_array()) fail(e.name(), "children must be a list");
  // The corner passed on is already in canvas coordinates, so offsets add up level by level: an
  // element at 100, a child at 10 in it and a grandchild at 5 in that puts the last at 115.
  for (const auto& c : j["children"]) element(c, &e, Vec2{e.rect.x, e.rect.y}, depth + 1);
}

// Every element is drawn at its size: a rectangle far off the canvas or far larger than it is a
// mistake that would cost the window a picture of that size.
void LayoutLoader::check_rect(const Rect& r, const std::string& name) const {
  // A corner may lie left of the canvas or above it, so x and y may be negative. A width or height
  // may not, though it may be 0. Both limits are allowed values.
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
    // For row[12] the bracket stands at 3 and the name has 7 characters, so the index is the 7 - 3
    // - 2 = 2 characters from 4 on: 12. A name without an opening bracket, or not ending in a
    // closing one, has been passed over as no list entry.
    const std::string index = n.substr(open + 1, n.size() - open - 2);
    // A leading zero is refused because row[1] and row[01] are two names for one index, which the
    // set below would merge without a word.
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos ||
        (index.size() > 1 && index[0] == '0'))
      fail(n, "a list entry is named base[index]");
    int i = 0;
    // Digits alone can still be too large for an int; from_chars reports that rather than
    // wrapping.
    if (std::from_chars(index.data(), index.data() + index.size(), i).ec != std::errc())
      fail(n, "a list index is at most " + std::to_string(INT_MAX));
    lists[n.substr(0, open)].insert(i);
  }
  for (const auto& [base, indices] : lists) {
    // The set gives the indices in rising order, so the first mismatch is the first gap. Indices
    // 0, 1 and 3 stop at 3 with 2 expected, and the message names entry 2. A list that starts at 1
    // is told as missing entry 0.
    int expected = 0;
    for (int i : indices) {
      if (i != expected) fail(base + "[" + std::to_string(expected) + "]", "missing list entry");
      ++expected;
    }
  }
}

namespace {

// The shape's keys, and what a geometry file may give of an element.
const std::set<std::string> kShapeKeys = {"shape_of", "canvas", "board", "banner", "elements"};
// What else an element has comes from the structure; lay_over refuses any other key in a place.
const std::set<std::string> kPlacementKeys = {"rect", "radius", "font_size"};

// A geometry file is written by hand and small: a key given twice (an element placed twice) is
// refused rather than the last one silently kept.
json parse_refusing_twice(std::string_view text, const std::string& file) {
  // One set of keys for each object still open, the innermost at the back. The same key in two
  // different objects is therefore allowed, as every place may have its own rect.
  std::vector<std::set<std::string>> open;
  std::string twice;
  const json::parser_callback_t check = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    if (event == json::parse_event_t::object_end && !open.empty()) open.pop_back();
    // The library hands over the key as a string in `parsed`. Only the first repeat is kept, and
    // it is told once the parse is over, so bad syntax is reported ahead of it.
    if (event == json::parse_event_t::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second &&
        twice.empty())
      twice = parsed.get<std::string>();
    // Returning false would make the parser drop the value from the document.
    return true;
  };
  json doc;
  try {
    doc = json::parse(text, check);
  } catch (const json::exception& ex) {
    throw LayoutError(file + ": malformed JSON: " + ex.what());
  }
  if (!twice.empty()) throw LayoutError(file + ": " + quoted_name(twice) + " given twice");
  return doc;
}

json parse_layout(std::string_view text, const std::string& file) {
  try {
    return json::parse(text);
  } catch (const json::exception& ex) {  // out-of-range numbers as well as bad syntax
    throw LayoutError(file + ": malformed JSON: " + ex.what());
  }
}

// The shape_of key alone tells a shape's geometry from a structure, whatever else the document
// holds.
bool is_shape(const json& doc) { return doc.is_object() && doc.contains("shape_of"); }

// Every element object of a structure by name, as far as the document is well formed (the
// loader tells what is not).
// Goes no deeper than the loader reads: a nest past its bound is refused by the loader, not
// walked until the stack runs out.
void index_elements(json& e, std::map<std::string, json*, std::less<>>& out, int depth = 1) {
  if (!e.is_object() || depth > LayoutLoader::kMaxDepth) return;
  // Of two elements with one name the first is kept; the loader refuses the pair when it reads the
  // merged document.
  if (e.contains("name") && e["name"].is_string()) out.emplace(e["name"].get<std::string>(), &e);
  if (e.contains("children") && e["children"].is_array())
    for (json& child : e["children"]) index_elements(child, out, depth + 1);
}

}  // namespace

// Writes the shape's places into the structure's document in memory, so that the loader reads one
// document and its checks cover the shape's numbers too. It returns the names the shape has
// touched, by which the loader's fail picks the file to name.
LayoutLoader::Overlay LayoutLoader::lay_over(json& doc, const std::string& structure_file, const json& shape,
                                             const std::string& shape_file) {
  // Takes the place of the member of the same name: in this method every fault is told under the
  // shape's file.
  const auto fail = [&](const std::string& where, const std::string& what) {
    throw LayoutError(shape_file + ": " + (where.empty() ? "" : where + ": ") + what);
  };
  if (!shape.is_object()) fail("", "a shape's geometry must be an object");
  for (auto it = shape.begin(); it != shape.end(); ++it)
    if (!kShapeKeys.count(it.key()))
      fail("", "unknown key " + quoted_name(it.key()) + " (a shape gives only the canvas, board, banner and elements' places)");
  // The shape must name the very structure it is laid over, so that a geometry cannot end up on
  // another screen's elements.
  if (!shape.contains("shape_of") || !shape["shape_of"].is_string() ||
      shape["shape_of"].get<std::string>() != structure_file)
    fail("", "shape_of names the structure, here " + quoted_name(structure_file));
  if (!doc.is_object() || is_shape(doc)) fail("", structure_file + " is no structure");
  Overlay overlay{shape_file, {}};
  for (const char* part : {"canvas", "board", "banner"}) {
    if (!shape.contains(part)) continue;
    doc[part] = shape[part];
    // The two names under which the header's faults are told: the empty one, and "banner" from
    // check_rect.
    overlay.placed.insert({"", "banner"});
  }
  if (!shape.contains("elements")) return overlay;
  if (!shape["elements"].is_object()) fail("", "elements is {\"NAME\": {\"rect\": [x, y, w, h], ...}, ...}");
  // The pointers lead into `doc`. They hold through the loop below because it only sets keys
  // within single elements, and the library's objects are maps, whose other entries stay where
  // they are.
  std::map<std::string, json*, std::less<>> by_name;
  if (doc.contains("root")) index_elements(doc["root"], by_name);
  for (auto it = shape["elements"].begin(); it != shape["elements"].end(); ++it) {
    const std::string& name = it.key();
    const auto found = by_name.find(name);
    if (found == by_name.end()) fail(name, "not an element of " + structure_file);
    json& e = *found->second;
    const json& place = it.value();
    if (!place.is_object()) fail(name, "a place is {\"rect\": [x, y, w, h], \"radius\": R, \"font_size\": S}");
    for (auto p = place.begin(); p != place.end(); ++p)
      if (!kPlacementKeys.count(p.key()))
        fail(name, "unknown key " + quoted_name(p.key()) + " (a shape gives only rect, radius and font_size)");
    if (place.contains("rect")) e["rect"] = place["rect"];
    if (place.contains("radius")) {
      if (!e.contains("style")) e["style"] = json::object();
      // A style that is no object is left as it is; check_keys refuses it when the merged document
      // is read.
      if (e["style"].is_object()) e["style"]["radius"] = place["radius"];
    }
    if (place.contains("font_size")) {
      // Unlike a style, a label is not added on the way: that would give the element a text part
      // which the structure does not have.
      if (!e.contains("label") || !e["label"].is_object()) fail(name, "a font size for an element without a label");
      e["label"]["size"] = place["font_size"];
    }
    overlay.placed.insert(name);
  }
  return overlay;
}

// For a structure that stands on its own. A shape is refused because it has only places and no
// elements to build; load_file is the way in that finds its structure.
Layout LayoutLoader::load_text(std::string_view text, const std::string& source_name) {
  const std::string file = base_name(source_name);
  const json doc = parse_layout(text, file);
  if (is_shape(doc)) throw LayoutError(file + ": a shape's geometry, loaded over its structure");
  return load_document(doc, file, file, nullptr);
}

Layout LayoutLoader::load_shape(std::string_view structure, const std::string& structure_name,
                                std::string_view shape, const std::string& shape_name) {
  const std::string structure_file = base_name(structure_name), shape_file = base_name(shape_name);
  json doc = parse_layout(structure, structure_file);
  const Overlay overlay = lay_over(doc, structure_file, parse_refusing_twice(shape, shape_file), shape_file);
  // The tree takes the shape's file name, so ElementBinder and check_same_elements name the shape
  // in their errors. `overlay` outlives the loader, which holds only a pointer to it.
  return load_document(doc, structure_file, shape_file, &overlay);
}

// The header comes before the elements because a root without a rect takes the canvas's size, and
// check_lists comes last because it needs all the names. `file` is what the loader names in its
// faults, `tree_name` what the finished tree goes by; they differ only for a shape.
Layout LayoutLoader::load_document(const json& doc, const std::string& file, const std::string& tree_name,
                                   const Overlay* overlay) {
  Layout layout;
  layout.tree = std::make_unique<ElementTree>(tree_name);
  LayoutLoader loader(*layout.tree, file, overlay);
  if (!doc.is_object()) loader.fail("", "the layout must be an object");
  try {
    // screen and controller are required: at throws when one is missing, and the catch below tells
    // it as a bad header. The other header parts may be left out.
    layout.screen = loader.whole(doc.at("screen"), "", "screen", 0, kMaxScreen);
    layout.controller = doc.at("controller").get<std::string>();
    ElementTree& tree = *layout.tree;
    if (doc.contains("canvas")) {
      tree.canvas_ = loader.point(doc["canvas"], "", "canvas");
      // The canvas is held to these bounds before any element is read, since a root without a rect
      // takes it over with no check of its own.
      if (!(tree.canvas_.x >= 1 && tree.canvas_.x <= kMaxExtent && tree.canvas_.y >= 1 &&
            tree.canvas_.y <= kMaxExtent))
        loader.fail("", "the canvas is 1 to " + std::to_string(static_cast<int>(kMaxExtent)) +
                            " units each way");
    }
    if (doc.contains("board")) {
      const auto& b = doc["board"];
      tree.board_origin_ = loader.point(b.at("origin"), "", "the board's origin");
      // One scale for both ways, or one across and one up (a shape that stretches the board).
      const auto& scale = b.at("scale");
      // A scale of [2, 3] is stored as it stands, while a plain 2 becomes (2, 2).
      if (scale.is_array()) {
        tree.board_scale_ = loader.point(scale, "", "the board's scale");
      } else {
        const float both = loader.number(scale, "", "the board's scale");
        tree.board_scale_ = Vec2{both, both};
      }
      // A board turned a quarter lies with its long sides across a wide screen.
      if (b.contains("turn")) {
        const int turn = loader.whole(b["turn"], "", "the board's turn", 0, 270);
        // Kept as quarter turns: 270 becomes 3, while 100 leaves a remainder of 10 and is refused.
        if (turn % 90 != 0) loader.fail("", "the board's turn is 0, 90, 180 or 270 (degrees clockwise)");
        tree.board_turns_ = turn / 90;
      }
    }
    if (doc.contains("banner")) {
      const auto& r = doc["banner"];
      if (!r.is_array() || r.size() != 4) loader.fail("", "banner is [x, y, w, h]");
      const auto at = [&](std::size_t i) { return loader.number(r[i], "", "banner"); };
      // Taken as canvas coordinates, with no parent's corner added. number bounds each value
      // first, and check_rect then holds the whole to the same limits as an element.
      tree.banner_ = Rect{at(0), at(1), at(2), at(3)};
      loader.check_rect(*tree.banner_, "banner");
    }
    if (doc.contains("pictures")) {
      // A value that is not a list of strings throws in get and is told as a bad header.
      for (auto it = doc["pictures"].begin(); it != doc["pictures"].end(); ++it)
        tree.picture_lists_[it.key()] = it.value().get<std::vector<std::string>>();
    }
  } catch (const json::exception& ex) {
    loader.fail("", std::string("bad header: ") + ex.what());
  }
  if (!doc.contains("root")) loader.fail("", "no root element");
  loader.element(doc["root"], nullptr, Vec2{0, 0}, 1);
  loader.check_lists();
  return layout;
}

namespace {

std::string read_layout_file(const std::string& path) {
  // With an error code the status call does not throw. A path that does not exist passes the test
  // below and is told by the failed read, while a directory is refused before any attempt to read
  // it.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw LayoutError(base_name(path) + ": " + path + " is not a file");
  // One byte more than the limit is asked for, so that a file of exactly the limit can be told
  // from a larger one without reading the whole of it.
  std::optional<FileText> read = read_file_at_most(path, LayoutLoader::kMaxLayoutBytes + 1);
  if (!read) throw LayoutError(base_name(path) + ": cannot read " + path);
  std::string text = std::move(read->text);
  if (text.size() > LayoutLoader::kMaxLayoutBytes)
    throw LayoutError(base_name(path) + ": larger than " + std::to_string(LayoutLoader::kMaxLayoutBytes) + " bytes");
  return text;
}

}  // namespace

Layout LayoutLoader::load_file(const std::string& path) {
  const std::string text = read_layout_file(path);
  const std::string file = base_name(path);
  std::string structure;
  {
    // A shape's document goes before its structure's is read: load_shape reads it again, and
    // the two at once are a window's largest moment of memory.
    const json doc = parse_layout(text, file);
    // A structure is loaded from the document just parsed; only a shape goes on to the second
    // parse.
    if (!is_shape(doc)) return load_document(doc, file, file, nullptr);
    const json& of = doc["shape_of"];
    // A shape_of that is no text becomes an empty name, which the test below refuses along with
    // paths and a shape naming itself.
    structure = of.is_string() ? of.get<std::string>() : "";
  }
  // The structure lies beside its shapes: a name, never a path, so a shape cannot reach outside
  // the layout folder.
  if (structure.empty() || structure.find('/') != std::string::npos || structure.find('\\') != std::string::npos ||
      structure == "." || structure == ".." || structure == file)
    throw LayoutError(file + ": shape_of is the structure's file name, in the same folder");
  // The path less its last name, with the slash kept: layout/wide.json has 16 characters, and less
  // the 9 of wide.json leaves layout/. For a bare file name the folder is empty, and the structure
  // is then opened by its bare name too.
  const std::string dir = path.substr(0, path.size() - file.size());
  return load_shape(read_layout_file(dir + structure), structure, text, file);
}

// --- shapes ---

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }
// A number as a stream writes it by default: six significant digits, no trailing zeros.
std::string as_written(float v) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  // snprintf returns a negative count on failure, which would turn into a huge length once cast.
  return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}
// Makes an unset control or component read as none in a message, rather than as an empty pair of
// quotes.
std::optional<std::string> unless_empty(const std::string& s) {
  return s.empty() ? std::nullopt : std::optional<std::string>(s);
}
std::string shown_as(bool b) { return b ? "true" : "false"; }
std::string shown_as(const std::optional<std::string>& s) { return s ? quoted(*s) : "none"; }
std::string shown_as(const std::optional<Rgba>& c) {
  if (!c) return "none";
  return "[" + std::to_string(c->r) + ", " + std::to_string(c->g) + ", " + std::to_string(c->b) +
         ", " + std::to_string(c->a) + "]";
}
std::string shown_as(const std::optional<Token>& t) {
  if (!t) return "none";
  return "seat " + std::to_string(t->seat) + " at (" + as_written(t->position.x) + ", " +
         as_written(t->position.y) + ") facing " + as_written(t->facing);
}
std::string shown_as(const std::optional<Label>& l) {
  if (!l) return "none";
  std::string out = quoted(l->plain);
  if (l->shaping) out += " with Arabic shaping of " + quoted(l->shaping->source);
  return out;
}

// Tokens and labels are compared field by field by these two overloads, which win over the
// template below. When one side is missing, the two are the same only if the other is missing too.
bool same(const std::optional<Token>& a, const std::optional<Token>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->seat == b->seat && a->position.x == b->position.x && a->position.y == b->position.y &&
         a->facing == b->facing;
}
bool same(const std::optional<Label>& a, const std::optional<Label>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  if (a->plain != b->plain || a->shaping.has_value() != b->shaping.has_value()) return false;
  return !a->shaping || (a->shaping->source == b->shaping->source &&
                         a->shaping->enabled == b->shaping->enabled);
}
template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}

}  // namespace

// Gathers what check_same_elements compares. Neither rect nor style is taken, so two shapes of one
// screen may differ in both. The elements stay in the order they were read, and the root's parent
// is the empty name.
LayoutContents LayoutLoader::contents(const Layout& layout) {
  const ElementTree& tree = *layout.tree;
  LayoutContents out;
  out.file = tree.source_file();
  out.screen = layout.screen;
  out.controller = layout.controller;
  for (const auto& [name, pictures] : tree.picture_lists_) out.pictures.emplace(name, pictures);
  out.elements.reserve(tree.elements_.size());
  // The values fill Entry's fields by position, so their order here has to follow the struct's.
  for (const auto& e : tree.elements_)
    out.elements.push_back(LayoutContents::Entry{e->name(), e->parent() ? e->parent()->name() : "",
                                                  e->shown_, e->modal_, e->default_control_,
                                                  e->operation_, e->component_, e->label_,
                                                  e->picture_, e->sound_, e->tint_, e->token_});
  return out;
}

// Throws at the first difference found. The checks go from the whole to the parts: header, picture
// lists, names, parents, then order and content. The later ones lean on the earlier ones, so they
// cannot be moved about freely.
void LayoutLoader::check_same_elements(const LayoutContents& here, const LayoutContents& there) {
  const std::string& file = here.file;
  const std::string& other = there.file;
  const auto fail = [&](const std::string& element, const std::string& what) {
    throw LayoutError(file + ": " + (element.empty() ? "" : element + ": ") + what);
  };
  if (here.screen != there.screen)
    fail("", "screen " + std::to_string(here.screen) + ", in " + other + " " + std::to_string(there.screen));
  if (here.controller != there.controller)
    fail("", "controller " + quoted(here.controller) + ", in " + other + " " + quoted(there.controller));
  // Finds the lists that are missing or changed in `here`; the loop after it finds those that only
  // `here` has.
  for (const auto& [name, pictures] : there.pictures) {
    const auto it = here.pictures.find(name);
    if (it == here.pictures.end() || it->second != pictures)
      fail("", "picture list " + quoted(name) + " differs from " + other + "'s");
  }
  for (const auto& [name, pictures] : here.pictures)
    if (!there.pictures.count(name)) fail("", "picture list " + quoted(name) + " is not in " + other);
  // The keys are views of the entries' own names, so they copy nothing and hold as long as the two
  // arguments do.
  std::map<std::string_view, const LayoutContents::Entry*> by_name_here, by_name_there;
  for (const auto& e : here.elements) by_name_here.emplace(e.name, &e);
  for (const auto& e : there.elements) by_name_there.emplace(e.name, &e);
  for (const auto& e : there.elements)
    if (!by_name_here.count(e.name)) fail(e.name, "missing (" + other + " has it)");
  for (const auto& e : here.elements)
    if (!by_name_there.count(e.name)) fail(e.name, "not in " + other);
  // Parents before places: an element moved under another parent is named, rather than the
  // one its move pushed out of place.
  for (const auto& e : here.elements) {
    // at cannot miss: the two loops above have shown that each name stands on both sides.
    const LayoutContents::Entry& b = *by_name_there.at(e.name);
    if (e.parent != b.parent)
      fail(e.name, "under " + quoted(e.parent) + ", in " + other + " under " + quoted(b.parent));
  }
  // One index serves both lists. Names are unique within a layout and the same on both sides by
  // now, so the lists are equally long, and a differing name at an index can only mean another
  // order.
  for (std::size_t i = 0; i < here.elements.size(); ++i) {
    const LayoutContents::Entry& a = here.elements[i];
    const LayoutContents::Entry& b = there.elements[i];
    const std::string& name = a.name;
    if (name != b.name)
      fail(name, "drawn in another order than in " + other + " (" + b.name + " stands here there)");
    // Generic, so that each kind of part finds its own same and shown_as. The message gives both
    // values, first the one in `file`, then the other's.
    const auto part = [&](const char* what, const auto& x, const auto& y) {
      if (!same(x, y)) fail(name, std::string(what) + " " + shown_as(x) + ", in " + other + " " + shown_as(y));
    };
    part("shown", a.shown, b.shown);
    part("modal", a.modal, b.modal);
    // An empty control counts as none, so it equals one that was left out.
    part("control", unless_empty(a.operation), unless_empty(b.operation));
    part("default", a.default_control, b.default_control);
    part("component", unless_empty(a.component), unless_empty(b.component));
    part("label", a.label, b.label);
    part("picture", a.picture, b.picture);
    part("tint", a.tint, b.tint);
    part("sound", a.sound, b.sound);
    part("token", a.token, b.token);
  }
}

LayoutShapes LayoutShapes::parse(std::string_view text, const std::string& source_name) {
  const std::string file = base_name(source_name);
  const auto fail = [&](const std::string& shape, const std::string& what) {
    throw LayoutError(file + ": " + (shape.empty() ? "" : shape + ": ") + what);
  };
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& ex) {
    fail("", std::string("malformed JSON: ") + ex.what());
  }
  // At least one shape is required because for_window starts from the first one and must have
  // something to return.
  if (!doc.is_object() || !doc.contains("shapes") || !doc["shapes"].is_array() || doc["shapes"].empty())
    fail("", "a list of shapes is {\"shapes\": [...]}, with at least one");
  LayoutShapes out;
  for (const json& j : doc["shapes"]) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      fail("", "a shape without a name");
    LayoutShape shape;
    shape.name = j["name"].get<std::string>();
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "name" && it.key() != "from_aspect" && it.key() != "files")
        fail(shape.name, "unknown key " + quoted(it.key()));
    // The shape joins the list only at the end of this round, so find sees just those before it.
    if (out.find(shape.name)) fail(shape.name, "a second shape of that name");
    // Left out, it is 0, so only one shape can do without it: a second would be refused below for
    // the same aspect. value returns a new json, which the reference keeps alive.
    const json& from = j.value("from_aspect", json(0));
    if (!from.is_number() || !(from.get<double>() >= 0 && from.get<double>() <= 100))
      fail(shape.name, "from_aspect is a width / height from 0 to 100");
    shape.from_aspect = from.get<float>();
    // Compared after the narrowing to float, the form for_window compares too. Two equal starts
    // would leave its choice to the order of the list.
    for (const LayoutShape& s : out.shapes_)
      if (s.from_aspect == shape.from_aspect) fail(shape.name, "from the same aspect as " + s.name);
    if (!j.contains("files") || !j["files"].is_object() || j["files"].empty())
      fail(shape.name, "files is {\"SCREEN\": \"FILE\", ...}");
    // Only the file names are checked; the screens they stand for are taken as written.
    for (auto it = j["files"].begin(); it != j["files"].end(); ++it) {
      if (!it.value().is_string()) fail(shape.name, "the file of " + it.key() + " is not a name");
      const std::string name = it.value().get<std::string>();
      if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
          name == "." || name == "..")
        fail(shape.name, quoted(name) + " is not a file name in the layout folder");
      shape.files.emplace(it.key(), name);
    }
    out.shapes_.push_back(std::move(shape));
  }
  return out;
}

LayoutShapes LayoutShapes::load(const std::string& layout_dir) {
  const std::string path = layout_dir + "/" + kFile;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Without a list there is a single shape. It starts from 0, so it fits a window of any aspect.
    LayoutShapes only;
    only.shapes_.push_back(LayoutShape{"portrait", 0, {{"menu", "menu.json"}, {"game", "game.json"}}});
    return only;
  }
  // The same limit and the same extra byte as in read_layout_file.
  std::optional<FileText> read = read_file_at_most(path, LayoutLoader::kMaxLayoutBytes + 1);
  if (!read) throw LayoutError(std::string(kFile) + ": cannot read " + path);
  const std::string text = std::move(read->text);
  if (text.size() > LayoutLoader::kMaxLayoutBytes)
    throw LayoutError(std::string(kFile) + ": larger than " + std::to_string(LayoutLoader::kMaxLayoutBytes) + " bytes");
  return parse(text, path);
}

// The pointer leads into shapes_, so it must not be kept past a change to the list. An unknown
// name gives null.
const LayoutShape* LayoutShapes::find(std::string_view name) const {
  for (const LayoutShape& s : shapes_)
    if (s.name == name) return &s;
  return nullptr;
}

const LayoutShape& LayoutShapes::for_window(float width, float height) const {
  // A window without a size has no aspect to compare, and a height of 0 must not reach the
  // division. The negated test sends a NaN here too.
  if (!(width > 0 && height > 0)) return default_shape();
  const float aspect = width / height;
  const LayoutShape* best = nullptr;
  const LayoutShape* narrowest = &shapes_.front();
  // Picks the widest start the window still reaches. With shapes from 0, 1 and 1.7, a window of
  // 1600 by 1000 has an aspect of 1.6: 1.7 is out of reach, and 1 beats 0. If every start lies
  // above the aspect, as with 0.5 as the lowest and a window of 400 by 1000, best stays null and
  // the narrowest shape is taken.
  for (const LayoutShape& s : shapes_) {
    if (s.from_aspect < narrowest->from_aspect) narrowest = &s;
    if (s.from_aspect <= aspect && (!best || s.from_aspect > best->from_aspect)) best = &s;
  }
  return best ? *best : *narrowest;
}

// --- ElementBinder ---

void ElementBinder::fail(const std::string& what) const {
  throw LayoutError(tree_.source_file() + ": " + what);
}

// A missing element throws, so callers need no test for null.
Element& ElementBinder::one(std::string_view name) const {
  Element* e = tree_.find(name);
  if (!e) fail(std::string(name) + ": missing element");
  return *e;
}

// Asks for a list of exactly `count` entries. With a count of 3, name[0] to name[2] must be there
// and name[3] must not. Looking one past the end is enough, since check_lists has refused lists
// with gaps: a longer list would have that entry.
std::vector<Element*> ElementBinder::list(std::string_view name, int count) const {
  std::vector<Element*> out;
  for (int i = 0; i < count; ++i) out.push_back(&one(std::string(name) + "[" + std::to_string(i) + "]"));
  if (tree_.find(std::string(name) + "[" + std::to_string(count) + "]"))
    fail(std::string(name) + ": list has more than " + std::to_string(count) + " entries");
  return out;
}

// Refused while binding, before a component writes any text to the element.
Element& ElementBinder::label(std::string_view name) const {
  Element& e = one(name);
  if (!e.has_label()) fail(std::string(name) + ": element has no label");
  return e;
}

// list has settled the length by now, so only the labels are left to check; the error names the
// single entry.
std::vector<Element*> ElementBinder::labels(std::string_view name, int count) const {
  auto out = list(name, count);
  for (Element* e : out)
    if (!e->has_label()) fail(e->name() + ": element has no label");
  return out;
}

// The count has to match exactly, neither fewer nor more. The caller gets a copy of its own.
std::vector<std::string> ElementBinder::pictures(std::string_view name, int count) const {
  const auto& p = tree_.picture_list(name);
  if (static_cast<int>(p.size()) != count)
    fail(std::string(name) + ": picture list has " + std::to_string(p.size()) + " entries, expected " +
         std::to_string(count));
  return p;
}

}  // namespace souk
