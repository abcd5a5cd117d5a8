#include "screen/element.h"

#include "platform/audio.h"

namespace souk {

namespace {
const std::string kEmpty;
const std::vector<std::string> kNoPictures;
}  // namespace

bool Element::is_descendant_of(const Element& other) const {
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
  if (auto* a = tree_.audio()) a->play(*sound_);
  tree_.notify([&](ScreenObserver& o) { o.on_sound(*this); });
}

void Element::set_facing(float degrees) {
  if (token_) token_->facing = degrees;
}

void Element::move_body(Vec2 to) {
  if (token_) token_->pending_move = to;
}

void ElementTree::remove_listener(ScreenObserver& listener) {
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
    if (e->draw_order <= control.draw_order) continue;
    if (!e->modal() || !e->shown_in_hierarchy()) continue;
    if (!control.is_descendant_of(*e)) return false;
  }
  return true;
}

Element* ElementTree::control_at(Vec2 point) const {
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    Element& e = **it;
    if (!e.shown_in_hierarchy() || !e.rect.contains(point)) continue;
    if (e.is_control()) return can_press(e) ? &e : nullptr;
    if (e.modal()) return nullptr;
  }
  return nullptr;
}

Vec2 ElementTree::board_to_canvas(Vec2 board) const {
  return Vec2{board_origin_.x + board.x * board_scale_.x, board_origin_.y - board.y * board_scale_.y};
}

ElementTree::Geometry ElementTree::geometry() const {
  Geometry g{canvas_, board_origin_, board_scale_, banner_, {}};
  g.elements.reserve(elements_.size());
  for (const auto& e : elements_) g.elements.emplace_back(e->rect, e->style);
  return g;
}

bool ElementTree::take_shape(const Geometry& shape) {
  if (shape.elements.size() != elements_.size()) return false;
  canvas_ = shape.canvas;
  board_origin_ = shape.board_origin;
  board_scale_ = shape.board_scale;
  banner_ = shape.banner;
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    elements_[i]->rect = shape.elements[i].first;
    elements_[i]->style = shape.elements[i].second;
  }
  notify([&](ScreenObserver& o) { o.on_reshaped(*this); });
  return true;
}

void ElementTree::step_physics() {
  for (Element* e : tokens_) {
    Token* t = e->token();
    if (!t || !t->pending_move) continue;
    t->position = *t->pending_move;
    t->pending_move.reset();
  }
}

}  // namespace souk
