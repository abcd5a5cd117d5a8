/*
 * Holds a screen's elements as one flat list in draw order, parents ahead of children, and answers
 * from it what is visible, what a press reaches and where things lie. Changes to shown flags,
 * texts, pictures, tints and sounds are stored first and then told to the tree's watchers, while
 * token moves wait for step_physics. Changing shape or reading direction rewrites rectangles and
 * styles together, then sends one on_reshaped.
 */
#include "screen/element.h"

#include <algorithm>
#include <map>

#include "platform/audio.h"

namespace souk {

namespace {
// The accessors return references, so an absent text or picture list needs an object that outlives
// the call.
const std::string kEmpty;
const std::vector<std::string> kNoPictures;
}  // namespace

bool Element::is_descendant_of(const Element& other) const {
  // The walk starts at the parent, so an element does not count as its own descendant.
  for (const Element* e = parent_; e; e = e->parent_)
    if (e == &other) return true;
  return false;
}

bool Element::shown_in_hierarchy() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->shown_) return false;
  return true;
}

void Element::set_shown(bool shown) {
  // Watchers hear of real changes only; the text, picture and tint setters below report even an
  // equal value.
  if (shown_ == shown) return;
  shown_ = shown;
  tree_.notify([&](ScreenObserver& o) { o.on_shown_changed(*this, shown); });
}

const std::string& Element::displayed_text() const { return label_ ? label_->displayed() : kEmpty; }

void Element::set_plain_text(std::string_view text) {
  if (!label_) return;
  label_->plain.assign(text);
  tree_.notify([&](ScreenObserver& o) { o.on_text(*this, label_->plain, false); });
}

void Element::set_shaping_source(std::string_view text) {
  // The source is stored and reported even after shaping was switched off, though displayed_text
  // then keeps returning the plain text.
  if (!label_ || !label_->shaping) return;
  label_->shaping->source.assign(text);
  tree_.notify([&](ScreenObserver& o) { o.on_text(*this, label_->shaping->source, true); });
}

void Element::switch_off_shaping() {
  if (label_ && label_->shaping) label_->shaping->enabled = false;
}

const std::string& Element::picture() const { return picture_ ? *picture_ : kEmpty; }

void Element::set_picture(std::string_view picture) {
  if (!picture_) return;
  picture_->assign(picture);
  tree_.notify([&](ScreenObserver& o) { o.on_picture(*this, *picture_); });
}

void Element::set_tint(Rgba tint) {
  if (!tint_) return;
  tint_ = tint;
  tree_.notify([&](ScreenObserver& o) { o.on_tint(*this, tint); });
}

void Element::play_sound() {
  if (!sound_) return;
  // Watchers are told of the sound even when the tree has no audio.
  if (auto* a = tree_.audio()) a->play(*sound_);
  tree_.notify([&](ScreenObserver& o) { o.on_sound(*this); });
}

void Element::set_facing(float degrees) {
  if (token_) token_->facing = degrees;
}

// Only the latest move asked for before the next physics step counts; the token's position stays
// unchanged until then. Facing, in contrast, changes at once.
void Element::move_body(Vec2 to) {
  if (token_) token_->pending_move = to;
}

void ElementTree::remove_listener(ScreenObserver& listener) {
  // Drops every entry of this listener, so one added twice needs a single call. It must not run
  // from within notify, which is iterating over the same vector.
  std::erase(listeners_, &listener);
}

Element* ElementTree::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

const std::vector<std::string>& ElementTree::picture_list(std::string_view name) const {
  auto it = picture_lists_.find(name);
  return it == picture_lists_.end() ? kNoPictures : it->second;
}

bool ElementTree::can_press(const Element& control) const {
  if (!control.is_control() || !control.shown_in_hierarchy()) return false;
  for (const auto& e : elements_) {
    // Skips everything drawn at or below the control's level, including the control itself, so a
    // modal control does not block itself.
    if (e->draw_order <= control.draw_order) continue;
    if (!e->modal() || !e->shown_in_hierarchy()) continue;
    if (!control.is_descendant_of(*e)) return false;
  }
  return true;
}

Element* ElementTree::control_at(Vec2 point) const {
  // Walks from the topmost element down. A plain picture or label lets the press through to what
  // lies beneath, but the first control or modal panel hit ends the search. That control can still
  // yield null, because a modal panel above it blocks it even where the panel does not cover the
  // point.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    Element& e = **it;
    if (!e.shown_in_hierarchy() || !e.rect.contains(point)) continue;
    if (e.is_control()) return can_press(e) ? &e : nullptr;
    if (e.modal()) return nullptr;
  }
  return nullptr;
}

Vec2 ElementTree::board_to_canvas(Vec2 board) const {
  // The board point as seen on the screen (y down), then turned clockwise a quarter at a time.
  Vec2 v{board.x, -board.y};
  // With the default origin (270, 480) and scale 50, board point (1, 2) becomes (1, -2) and lands
  // on (320, 380). One quarter turn makes it (2, 1), landing on (370, 530).
  for (int i = 0; i < board_turns_; ++i) v = Vec2{-v.y, v.x};
  return Vec2{board_origin_.x + v.x * board_scale_.x, board_origin_.y + v.y * board_scale_.y};
}

std::unique_ptr<ElementTree> ElementTree::copy() const {
  auto out = std::make_unique<ElementTree>(source_file_);
  std::map<const Element*, Element*> copied;
  out->elements_.reserve(elements_.size());
  for (const auto& owned : elements_) {
    const Element& e = *owned;
    // The parent must already be copied, since at() throws otherwise; this holds because parents
    // precede their children in the list.
    Element* parent = e.parent_ ? copied.at(e.parent_) : nullptr;
    auto c = std::make_unique<Element>(*out, e.name_, parent);
    c->shown_ = e.shown_;
    c->modal_ = e.modal_;
    c->default_control_ = e.default_control_;
    c->label_ = e.label_;
    c->picture_ = e.picture_;
    c->tint_ = e.tint_;
    c->sound_ = e.sound_;
    c->token_ = e.token_;
    c->operation_ = e.operation_;
    c->component_ = e.component_;
    c->rect = e.rect;
    c->style = e.style;
    c->draw_order = e.draw_order;
    if (parent) parent->children_.push_back(c.get());
    if (c->token_) out->tokens_.push_back(c.get());
    out->by_name_.emplace(c->name_, c.get());
    copied.emplace(&e, c.get());
    out->elements_.push_back(std::move(c));
  }
  out->picture_lists_ = picture_lists_;
  out->canvas_ = canvas_;
  out->board_origin_ = board_origin_;
  out->board_scale_ = board_scale_;
  out->board_turns_ = board_turns_;
  out->banner_ = banner_;
  // Set directly: the copied rectangles and styles already stand in this direction, and
  // set_right_to_left would mirror them again.
  out->right_to_left_ = right_to_left_;
  return out;
}

ElementTree::Geometry ElementTree::geometry() const {
  Geometry g{canvas_, board_origin_, board_scale_, board_turns_, banner_, {}};
  g.elements.reserve(elements_.size());
  for (const auto& e : elements_) g.elements.emplace_back(e->rect, e->style);
  // Mirroring is its own inverse, so a second pass over this copy gives back the left-to-right
  // layout while the tree itself stays as it is.
  if (right_to_left_) mirror_marked(g.elements);
  return g;
}

bool ElementTree::take_shape(const Geometry& shape) {
  // Tested before anything is assigned, so a refusal leaves the tree whole; place and
  // mirror_marked index both lists in step.
  if (shape.elements.size() != elements_.size()) return false;
  canvas_ = shape.canvas;
  board_origin_ = shape.board_origin;
  board_scale_ = shape.board_scale;
  board_turns_ = shape.board_turns;
  banner_ = shape.banner;
  Placed placed = shape.elements;
  if (right_to_left_) mirror_marked(placed);
  place(placed);
  notify([&](ScreenObserver& o) { o.on_reshaped(*this); });
  return true;
}

void ElementTree::set_right_to_left(bool value) {
  if (value == right_to_left_) return;
  right_to_left_ = value;
  Placed placed;
  placed.reserve(elements_.size());
  for (const auto& e : elements_) placed.emplace_back(e->rect, e->style);
  // The same pass serves both directions, since the elements currently stand in the opposite one.
  mirror_marked(placed);
  place(placed);
  notify([&](ScreenObserver& o) { o.on_reshaped(*this); });
}

void ElementTree::place(const Placed& placed) {
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    elements_[i]->rect = placed[i].first;
    elements_[i]->style = placed[i].second;
  }
}

void ElementTree::mirror_marked(Placed& placed) const {
  // Finds an element's slot in `placed`, where the working rectangles are; the elements' own
  // rectangles are not updated until place runs.
  std::map<const Element*, std::size_t> index;
  for (std::size_t i = 0; i < elements_.size(); ++i) index.emplace(elements_[i].get(), i);
  // Each row's span, taken when its first element is reached: its elements are all still where
  // they stood then, since a row's elements are siblings and a parent goes before its children.
  std::map<std::pair<const Element*, std::string_view>, std::pair<float, float>> spans;
  const auto span_of = [&](const Element* parent, std::string_view row) {
    // The key views the row name inside `placed`, so that vector must not be resized, nor its
    // mirror strings changed, during the pass.
    const auto [it, first] = spans.try_emplace({parent, row}, 0.0f, 0.0f);
    if (first) {
      float left = 0, right = 0;
      int members = 0;
      for (const Element* sibling : parent->children()) {
        const auto& [rect, style] = placed[index.at(sibling)];
        if (style.mirror != row) continue;
        left = members ? std::min(left, rect.x) : rect.x;
        right = members ? std::max(right, rect.x + rect.w) : rect.x + rect.w;
        ++members;
      }
      // A parent's own text reads in the row (icons inside a label), and a lone element has no
      // neighbour to change places with: both turn about the parent's middle instead.
      if (members == 1 || parent->has_label()) {
        const Rect& box = placed[index.at(parent)].first;
        left = box.x;
        right = box.x + box.w;
      }
      it->second = {left, right};
    }
    return it->second;
  };
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    Style& style = placed[i].second;
    const Element* parent = elements_[i]->parent();
    // The root has no parent to give it a row, so a mirror name on it has no effect.
    if (style.mirror.empty() || !parent) continue;
    const auto [left, right] = span_of(parent, style.mirror);
    const Rect rect = placed[i].first;
    // The gap to the span's left edge becomes the gap to its right edge. In a span of 100 to 300,
    // an element at 100 with width 60 shifts by 140 to 240, ending at 300; a second pass shifts it
    // by -140, back to 100.
    const float shift = (left + right - rect.w - rect.x) - rect.x;
    // Draw order is depth first: the element's descendants follow it, one after another.
    for (std::size_t j = i; j < elements_.size() && (j == i || elements_[j]->is_descendant_of(*elements_[i])); ++j)
      placed[j].first.x += shift;
    if (style.align != Align::Center) style.align = style.align == Align::Left ? Align::Right : Align::Left;
    // Toggled rather than set, so that the pass that puts the row back also clears it.
    style.align_fixed = !style.align_fixed;
  }
}

void ElementTree::step_physics() {
  for (Element* e : tokens_) {
    Token* t = e->token();
    if (!t || !t->pending_move) continue;
    // The token takes the whole move in one step; clearing it afterwards keeps a later step from
    // applying it again.
    t->position = *t->pending_move;
    t->pending_move.reset();
  }
}

}  // namespace souk
