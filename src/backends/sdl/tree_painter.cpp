#include "backends/sdl/tree_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/artwork.h"
#include "backends/sdl/textures.h"
#include "backends/sdl/token_fan.h"

namespace souk::sdl {

namespace {

// Canvas pixels of a border line.
constexpr float kBorderWidth = 2;
// How much of its colour a pressed control keeps, as a colour modulation.
const auto kPressedShade = static_cast<std::uint8_t>(std::lround(255 * 0.7));
// Output pixels added round a token's turned picture: the renderer's filtering may touch the
// pixel beyond a fractional edge.
constexpr int kTokenMargin = 2;

PixelRect inset(PixelRect r, int by) {
  return PixelRect{r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by)};
}

// Where a token's picture of w x h output pixels lands, centred on `centre`, before turning.
SDL_FRect token_rect(Vec2 centre, int w, int h) {
  return SDL_FRect{centre.x - static_cast<float>(w) / 2, centre.y - static_cast<float>(h) / 2,
                   static_cast<float>(w), static_cast<float>(h)};
}

// A colour's or a texture's alpha under a panel's fade.
std::uint8_t faded(std::uint8_t alpha, float opacity) {
  return opacity >= 1 ? alpha : static_cast<std::uint8_t>(std::lround(static_cast<float>(alpha) * opacity));
}
Rgba faded(Rgba c, float opacity) { return Rgba{c.r, c.g, c.b, faded(c.a, opacity)}; }

}  // namespace

Rgba backdrop_of(const ElementTree& tree) {
  const Element* root = tree.root();
  if (!root || !root->style.fill) return Rgba{0, 0, 0, 255};
  Rgba c = *root->style.fill;
  c.a = 255;
  return c;
}

TreePainter::TreePainter(SDL_Renderer* renderer, LabelText& text)
    : renderer_(renderer), text_(text), panels_(renderer) {}

TreePainter::~TreePainter() { forget_all(); }

void TreePainter::forget_all() {
  panels_.forget_all();
  for (auto& [key, t] : pictures_)
    if (t) SDL_DestroyTexture(t);
  pictures_.clear();
}

void TreePainter::start(const ElementTree& tree) {
  tree_ = &tree;
  index_.clear();
  const auto& elements = tree.elements();
  for (std::size_t i = 0; i < elements.size(); ++i) index_.emplace(elements[i].get(), i);
  drawn_.assign(elements.size(), PixelRect{});
  changed_.clear();
  token_offsets_.clear();
}

void TreePainter::changed(const Element& e, bool with_descendants) {
  const auto it = index_.find(&e);
  if (it == index_.end()) return;
  changed_.push_back(it->second);
  if (!with_descendants) return;
  for (const Element* child : e.children()) changed(*child, true);
}

SDL_Texture* TreePainter::picture(const std::string& name, int w, int h) {
  PictureKey key{name, w, h};
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
  Image img = draw_picture(name, w, h);
  SDL_Texture* t = upload(renderer_, std::move(img.rgba), img.w, img.h);
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // tokens are drawn turned
  pictures_.emplace(std::move(key), t);
  return t;
}

void TreePainter::paint_picture(const Element& e, PixelRect r, float opacity) {
  if (r.w <= 0 || r.h <= 0) return;
  const Rgba tint = e.tint();
  const TintedPicture shown = picture_for_tint(e.picture(), tint.r, tint.g, tint.b);
  SDL_Texture* t = picture(shown.name, r.w, r.h);
  if (!t) return;
  if (shown.tinted) SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  else SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, faded(tint.a, opacity));
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

void TreePainter::draw_token(const Element& e, const ElementTree& tree, const Letterbox& box) {
  const Token& token = *e.token();
  const int w = box.length(e.rect.w), h = box.length(e.rect.h);
  if (w <= 0 || h <= 0 || e.picture().empty()) return;
  SDL_Texture* t = picture(e.picture(), w, h);
  if (!t) return;
  const SDL_FRect dst = token_rect(box.to_output(token_centre(e, tree)), w, h);
  const Rgba tint = e.tint();
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  // Facing is counter-clockwise on the board (y up); the renderer turns clockwise on the screen.
  SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -static_cast<double>(token.facing), nullptr,
                    SDL_FLIP_NONE);
}

Vec2 TreePainter::token_centre(const Element& e, const ElementTree& tree) const {
  const Vec2 at = tree.board_to_canvas(e.token()->position);
  const auto it = token_offsets_.find(&e);
  return it == token_offsets_.end() ? at : Vec2{at.x + it->second.x, at.y + it->second.y};
}

void TreePainter::place_tokens(const ElementTree& tree) {
  std::vector<const Element*> tokens;
  std::vector<Vec2> centres;
  std::vector<int> squares;
  for (const auto& owned : tree.elements())
    if (const Token* t = owned->token(); t && owned->shown_in_hierarchy()) {
      tokens.push_back(owned.get());
      centres.push_back(tree.board_to_canvas(t->position));
      squares.push_back(square_stood_on(t->seat, t->position));
    }
  const std::vector<Vec2> offsets = fan_offsets(centres, squares);
  std::unordered_map<const Element*, Vec2> next;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    next[tokens[i]] = offsets[i];
    const auto was = token_offsets_.find(tokens[i]);
    const Vec2 before = was == token_offsets_.end() ? Vec2{} : was->second;
    if (before.x != offsets[i].x || before.y != offsets[i].y) changed(*tokens[i], false);
  }
  token_offsets_ = std::move(next);
}

void TreePainter::find_covered_modals(const ElementTree& tree) {
  covered_modals_.clear();
  const Element* top = nullptr;
  for (const auto& owned : tree.elements()) {
    const Element& e = *owned;
    if (!e.modal() || !e.shown_in_hierarchy()) continue;
    // A modal inside the one above it (none in the game's layouts) is part of it, not beneath.
    if (top && e.is_descendant_of(*top)) continue;
    if (top) covered_modals_.push_back(top);
    top = &e;
  }
}

bool TreePainter::under_a_covered_modal(const Element& e) const {
  if (covered_modals_.empty()) return false;
  for (const Element* at = &e; at; at = at->parent())
    if (std::find(covered_modals_.begin(), covered_modals_.end(), at) != covered_modals_.end()) return true;
  return false;
}

void TreePainter::draw_element(const Element& e, const ElementTree& tree, const Letterbox& box,
                               const std::string& pressed) {
  if (!e.shown_in_hierarchy() || under_a_covered_modal(e)) return;
  if (e.token()) {
    draw_token(e, tree, box);
    return;
  }
  const PixelRect r = box.to_output(e.rect);
  if (r.w <= 0 || r.h <= 0) return;
  const bool is_pressed = !pressed.empty() && e.is_control() && e.name() == pressed;
  const std::uint8_t shade = is_pressed ? kPressedShade : 255;
  const int radius = box.length(e.style.radius);
  const int border = box.length(kBorderWidth);
  const float opacity = appearing_ ? appearing_->opacity(e) : 1.0f;
  if (e.style.fill) panels_.fill(r, radius, faded(*e.style.fill, opacity), shade);
  if (e.has_picture() && !e.picture().empty())
    paint_picture(e, e.style.border ? inset(r, border) : r, opacity);
  if (e.style.border) panels_.border(r, radius, border, faded(*e.style.border, opacity), shade);
  if (e.has_label()) text_.draw(e, r, box.scale(), faded(255, opacity));
}

PixelRect TreePainter::covers(const Element& e, const ElementTree& tree, const Letterbox& box) {
  if (!e.shown_in_hierarchy()) return PixelRect{};
  if (const Token* token = e.token()) {
    const int w = box.length(e.rect.w), h = box.length(e.rect.h);
    if (w <= 0 || h <= 0 || e.picture().empty()) return PixelRect{};
    const double turn = static_cast<double>(token->facing) * std::numbers::pi / 180;
    const double c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    const double half_w = (w * c + h * s) / 2, half_h = (w * s + h * c) / 2;
    const Vec2 centre = box.to_output(token_centre(e, tree));
    const int x0 = static_cast<int>(std::floor(centre.x - half_w)) - kTokenMargin;
    const int y0 = static_cast<int>(std::floor(centre.y - half_h)) - kTokenMargin;
    const int x1 = static_cast<int>(std::ceil(centre.x + half_w)) + kTokenMargin;
    const int y1 = static_cast<int>(std::ceil(centre.y + half_h)) + kTokenMargin;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
  }
  const PixelRect r = box.to_output(e.rect);
  if (r.w <= 0 || r.h <= 0) return PixelRect{};
  // A label's lines may reach beyond its box (a long word, a centred line wider than the box).
  return e.has_label() ? bounding(r, text_.extent(e, r, box.scale())) : r;
}

void TreePainter::record_all(const ElementTree& tree, const Letterbox& box) {
  const auto& elements = tree.elements();
  drawn_.resize(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) drawn_[i] = covers(*elements[i], tree, box);
  changed_.clear();
}

void TreePainter::mark_damage(const ElementTree& tree, const Letterbox& box, Damage& damage) {
  place_tokens(tree);
  const PixelRect area = box.canvas_area();
  const auto& elements = tree.elements();
  for (std::size_t i : changed_) {
    if (i >= elements.size() || i >= drawn_.size()) continue;
    damage.add(drawn_[i], area);
    drawn_[i] = covers(*elements[i], tree, box);
    damage.add(drawn_[i], area);
  }
  changed_.clear();
}

void TreePainter::paint_all(const ElementTree& tree, const Letterbox& box,
                            const std::string& pressed) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  // A window of another shape than the canvas shows the screen's backdrop beside it.
  const Rgba back = backdrop_of(tree);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
  SDL_RenderClear(renderer_);
  place_tokens(tree);
  record_all(tree, box);
  // Nothing of the canvas spills into the bars.
  const PixelRect area = box.canvas_area();
  const SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  find_covered_modals(tree);
  for (const auto& e : tree.elements()) draw_element(*e, tree, box, pressed);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void TreePainter::paint_clipped(const ElementTree& tree, const Letterbox& box,
                                const std::string& pressed, PixelRect clip) {
  const PixelRect r = intersection(clip, box.canvas_area());
  if (is_empty(r)) return;
  const SDL_Rect sdl_clip{r.x, r.y, r.w, r.h};
  SDL_RenderSetClipRect(renderer_, &sdl_clip);
  const Rgba back = backdrop_of(tree);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
  SDL_RenderFillRect(renderer_, &sdl_clip);
  const auto& elements = tree.elements();
  find_covered_modals(tree);
  for (std::size_t i = 0; i < elements.size() && i < drawn_.size(); ++i)
    if (overlaps(drawn_[i], r)) draw_element(*elements[i], tree, box, pressed);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void TreePainter::preload(const ElementTree& tree, const Letterbox& box) {
  const int border = box.length(kBorderWidth);
  for (const auto& owned : tree.elements()) {
    const Element& e = *owned;
    if (!e.has_picture() || e.picture().empty()) continue;
    if (e.token()) {
      picture(e.picture(), box.length(e.rect.w), box.length(e.rect.h));
      continue;
    }
    const PixelRect r =
        e.style.border ? inset(box.to_output(e.rect), border) : box.to_output(e.rect);
    if (r.w > 0 && r.h > 0) picture(e.picture(), r.w, r.h);
  }
}

}  // namespace souk::sdl
