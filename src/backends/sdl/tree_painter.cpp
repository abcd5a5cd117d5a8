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

bool same(PixelRect a, PixelRect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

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
  forget_layers();
}

void TreePainter::forget_layers() {
  if (beneath_) SDL_DestroyTexture(beneath_);
  if (with_) SDL_DestroyTexture(with_);
  beneath_ = with_ = nullptr;
  layers_w_ = layers_h_ = 0;
  // Whatever they held is drawn again before it is used.
  layers_due_ = blended_ != nullptr;
}

void TreePainter::set_blended(const Element* e) {
  if (e == blended_) return;
  blended_ = e;
  layers_due_ = e != nullptr;
  recompose_due_ = false;
}

void TreePainter::start(const ElementTree& tree) {
  tree_ = &tree;
  blended_ = nullptr;
  layers_due_ = recompose_due_ = false;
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
  // A chart is named by its data, a new name each match: only the newest is kept, so that a
  // long session does not collect every match's chart.
  if (name.starts_with("chart/")) forget_charts();
  Image img = draw_picture(name, w, h);
  SDL_Texture* t = upload(renderer_, std::move(img.rgba), img.w, img.h);
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // tokens are drawn turned
  pictures_.emplace(std::move(key), t);
  return t;
}

void TreePainter::forget_charts() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (!std::get<0>(it->first).starts_with("chart/")) {
      ++it;
      continue;
    }
    if (it->second) SDL_DestroyTexture(it->second);
    it = pictures_.erase(it);
  }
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
  // Facing is counter-clockwise on the board (y up); the renderer turns clockwise on the screen,
  // where a turned board adds its own turn.
  const double angle = 90.0 * tree.board_quarter_turns() - static_cast<double>(token.facing);
  SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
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
                               const std::string& pressed, const Element* apart) {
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
  const float opacity = appearing_ ? appearing_->opacity(e, apart) : 1.0f;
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

void TreePainter::mark_damage(const ElementTree& tree, const Letterbox& box, Damage& damage,
                              Damage& compose) {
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
  if (!blending(tree)) return;
  // Layers are kept for what the fade covered when they were drawn: where that changes, they are
  // drawn again whole.
  const PixelRect covered = intersection(blended_covers(tree), area);
  if (layers_due_ || !same(covered, blended_drawn_)) {
    damage.add(covered, area);
    layers_due_ = true;
  }
  if (recompose_due_) compose.add(covered, area);
  recompose_due_ = false;
}

// --- the blended fade ---

// The blended element when it dims the screen at once: its own fill is drawn whole everywhere.
const Element* TreePainter::dims_at_once(const ElementTree& tree) const {
  if (!blending(tree)) return nullptr;
  return blended_first(tree) > index_.at(blended_) ? blended_ : nullptr;
}

bool TreePainter::blending(const ElementTree& tree) const {
  return blended_ && &tree == tree_ && index_.count(blended_) && blended_->shown_in_hierarchy();
}

// Where the fade's own drawing begins: a panel over the whole canvas dims the screen at once,
// and only what it holds fades in; a smaller panel fades in whole.
std::size_t TreePainter::blended_first(const ElementTree& tree) const {
  const Rect& r = blended_->rect;
  const Vec2 canvas = tree.canvas_size();
  const bool dims_the_screen = r.x <= 0 && r.y <= 0 && r.x + r.w >= canvas.x && r.y + r.h >= canvas.y;
  return index_.at(blended_) + (dims_the_screen ? 1 : 0);
}

// Past the blended element's last descendant: a subtree is one run of the draw order.
std::size_t TreePainter::blended_end(const ElementTree& tree) const {
  const auto& elements = tree.elements();
  std::size_t end = index_.at(blended_) + 1;
  while (end < elements.size() && elements[end]->is_descendant_of(*blended_)) ++end;
  return end;
}

PixelRect TreePainter::blended_covers(const ElementTree& tree) const {
  PixelRect r{};
  const std::size_t end = std::min(blended_end(tree), drawn_.size());
  for (std::size_t i = blended_first(tree); i < end; ++i) r = bounding(r, drawn_[i]);
  return r;
}

// Two textures reaching as far as the canvas does in the output, so that they are drawn and
// read in the output's own coordinates, and of the pixel format of what the frame is drawn into
// (the window's surface, or the canvas texture): blending into a format with or without an alpha
// channel rounds differently, and the layers must come out as the frame's own drawing would.
bool TreePainter::make_layers(const Letterbox& box) {
  const PixelRect area = box.canvas_area();
  const int w = area.x + area.w, h = area.y + area.h;
  if (w <= 0 || h <= 0) return false;
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Texture* frame = SDL_GetRenderTarget(renderer_)) {
    SDL_QueryTexture(frame, &format, nullptr, nullptr, nullptr);
  } else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
    const Uint32 own = SDL_GetWindowPixelFormat(window);
    if (own != SDL_PIXELFORMAT_UNKNOWN) format = own;
  }
  if (beneath_ && with_ && w == layers_w_ && h == layers_h_ && format == layers_format_) return true;
  forget_layers();
  beneath_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  with_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  layers_format_ = format;
  if (!beneath_ || !with_) {
    forget_layers();
    return false;
  }
  layers_w_ = w;
  layers_h_ = h;
  return true;
}

void TreePainter::draw_range(const ElementTree& tree, const Letterbox& box,
                             const std::string& pressed, PixelRect r, std::size_t from,
                             std::size_t to, const Element* apart) {
  const auto& elements = tree.elements();
  for (std::size_t i = from; i < to && i < elements.size() && i < drawn_.size(); ++i)
    if (overlaps(drawn_[i], r)) draw_element(*elements[i], tree, box, pressed, apart);
}

void TreePainter::draw_layers(const ElementTree& tree, const Letterbox& box,
                              const std::string& pressed, PixelRect r) {
  if (is_empty(r) || !make_layers(box)) return;
  SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
  const SDL_Rect clip{r.x, r.y, r.w, r.h};
  const std::size_t first = blended_first(tree), end = blended_end(tree);
  // Beneath: the backdrop and every element before what fades (a dimming cover among them, at
  // its full opacity).
  SDL_SetRenderTarget(renderer_, beneath_);
  SDL_RenderSetClipRect(renderer_, &clip);
  const Rgba back = backdrop_of(tree);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
  SDL_RenderFillRect(renderer_, &clip);
  draw_range(tree, box, pressed, r, 0, first, dims_at_once(tree));
  // With: the same, and what fades at full opacity over it.
  SDL_SetRenderTarget(renderer_, with_);
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetTextureBlendMode(beneath_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, beneath_, &clip, &clip);
  draw_range(tree, box, pressed, r, first, end, blended_);
  SDL_SetRenderTarget(renderer_, frame);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void TreePainter::compose(const ElementTree& tree, const Letterbox& box,
                          const std::string& pressed, PixelRect r) {
  if (is_empty(r) || !beneath_ || !with_) return;
  const SDL_Rect clip{r.x, r.y, r.w, r.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetTextureBlendMode(beneath_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, beneath_, &clip, &clip);
  const float opacity = appearing_ ? appearing_->opacity(*blended_) : 1.0f;
  SDL_SetTextureBlendMode(with_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(with_, faded(255, opacity));
  SDL_RenderCopy(renderer_, with_, &clip, &clip);
  draw_range(tree, box, pressed, r, blended_end(tree), tree.elements().size(), dims_at_once(tree));
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void TreePainter::refresh_layers(const ElementTree& tree, const Letterbox& box,
                                 const std::string& pressed, const Damage& damage) {
  if (!blending(tree)) return;
  find_covered_modals(tree);
  const PixelRect covered = intersection(blended_covers(tree), box.canvas_area());
  for (const PixelRect& r : damage.rects()) draw_layers(tree, box, pressed, intersection(r, covered));
  layers_due_ = false;
  blended_drawn_ = covered;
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
  find_covered_modals(tree);
  // Nothing of the canvas spills into the bars.
  const PixelRect area = box.canvas_area();
  if (blending(tree)) {
    // What the blended fade covers is its layers put together; the rest is drawn as ever.
    const PixelRect covered = intersection(blended_covers(tree), area);
    draw_layers(tree, box, pressed, covered);
    layers_due_ = false;
    recompose_due_ = false;
    blended_drawn_ = covered;
    if (beneath_ && with_) {
      for (const PixelRect& piece : subtract(area, covered)) {
        const SDL_Rect clip{piece.x, piece.y, piece.w, piece.h};
        SDL_RenderSetClipRect(renderer_, &clip);
        draw_range(tree, box, pressed, piece, 0, tree.elements().size(), dims_at_once(tree));
      }
      compose(tree, box, pressed, covered);
      return;
    }
  }
  const SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  for (const auto& e : tree.elements()) draw_element(*e, tree, box, pressed, dims_at_once(tree));
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void TreePainter::paint_clipped(const ElementTree& tree, const Letterbox& box,
                                const std::string& pressed, PixelRect clip) {
  const PixelRect r = intersection(clip, box.canvas_area());
  if (is_empty(r)) return;
  find_covered_modals(tree);
  if (blending(tree) && beneath_ && with_) {
    const PixelRect covered = intersection(blended_covers(tree), r);
    if (!is_empty(covered)) {
      compose(tree, box, pressed, covered);
      for (const PixelRect& piece : subtract(r, covered)) paint_clipped(tree, box, pressed, piece);
      return;
    }
  }
  const SDL_Rect sdl_clip{r.x, r.y, r.w, r.h};
  SDL_RenderSetClipRect(renderer_, &sdl_clip);
  const Rgba back = backdrop_of(tree);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
  SDL_RenderFillRect(renderer_, &sdl_clip);
  draw_range(tree, box, pressed, r, 0, tree.elements().size(), dims_at_once(tree));
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void TreePainter::preload(const ElementTree& tree, const Letterbox& box) {
  for (const Wanted& w : pictures_to_make(tree, box)) make_picture(w);
}

std::vector<TreePainter::Wanted> TreePainter::pictures_to_make(const ElementTree& tree,
                                                               const Letterbox& box) const {
  const int border = box.length(kBorderWidth);
  std::vector<Wanted> out;
  const auto want = [&](const std::string& name, int w, int h) {
    if (w <= 0 || h <= 0 || pictures_.count(PictureKey{name, w, h})) return;
    Wanted wanted{name, w, h};
    if (std::find(out.begin(), out.end(), wanted) == out.end()) out.push_back(std::move(wanted));
  };
  for (const auto& owned : tree.elements()) {
    const Element& e = *owned;
    if (!e.has_picture() || e.picture().empty()) continue;
    if (e.token()) {
      want(e.picture(), box.length(e.rect.w), box.length(e.rect.h));
      continue;
    }
    const PixelRect r =
        e.style.border ? inset(box.to_output(e.rect), border) : box.to_output(e.rect);
    want(e.picture(), r.w, r.h);
  }
  return out;
}

}  // namespace souk::sdl
