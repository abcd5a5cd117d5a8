#include "backends/sdl/tree_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "art/artwork.h"
#include "backends/sdl/shapes.h"
#include "backends/sdl/textures.h"

namespace souk::sdl {

namespace {

// Canvas pixels of a border line.
constexpr float kBorderWidth = 2;
// How much of its colour a pressed control keeps.
constexpr float kPressedShade = 0.7f;

Rgba shaded(Rgba c, bool pressed) { return pressed ? scaled(c, kPressedShade) : c; }

PixelRect inset(PixelRect r, int by) {
  return PixelRect{r.x + by, r.y + by, std::max(0, r.w - 2 * by), std::max(0, r.h - 2 * by)};
}

}  // namespace

Rgba backdrop_of(const ElementTree& tree) {
  const Element* root = tree.root();
  if (!root || !root->style.fill) return Rgba{0, 0, 0, 255};
  Rgba c = *root->style.fill;
  c.a = 255;
  return c;
}

TreePainter::TreePainter(SDL_Renderer* renderer, LabelText& text)
    : renderer_(renderer), text_(text) {}

TreePainter::~TreePainter() { forget_all(); }

void TreePainter::forget_all() {
  if (layer_) SDL_DestroyTexture(layer_);
  layer_ = nullptr;
  layer_valid_ = false;
  for (auto& [key, t] : pictures_)
    if (t) SDL_DestroyTexture(t);
  pictures_.clear();
  for (auto& [key, t] : shapes_)
    if (t) SDL_DestroyTexture(t);
  shapes_.clear();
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

SDL_Texture* TreePainter::shape(int w, int h, int radius, int band, Rgba color) {
  ShapeKey key{w, h, radius, band, packed(color)};
  if (auto it = shapes_.find(key); it != shapes_.end()) return it->second;
  SDL_Texture* t = upload(
      renderer_,
      rounded_rect_pixels(w, h, static_cast<float>(radius), static_cast<float>(band), color), w, h);
  shapes_.emplace(key, t);
  return t;
}

void TreePainter::draw_rect(PixelRect r, int radius, int band, Rgba color, bool pressed) {
  if (r.w <= 0 || r.h <= 0 || color.a == 0) return;
  const Rgba c = shaded(color, pressed);
  if (radius <= 0) {
    // Square corners need no texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (band <= 0) {
      const SDL_Rect all{r.x, r.y, r.w, r.h};
      SDL_RenderFillRect(renderer_, &all);
      return;
    }
    const int b = std::min({band, r.w / 2, r.h / 2});
    const SDL_Rect sides[4] = {{r.x, r.y, r.w, b},
                               {r.x, r.y + r.h - b, r.w, b},
                               {r.x, r.y + b, b, r.h - 2 * b},
                               {r.x + r.w - b, r.y + b, b, r.h - 2 * b}};
    SDL_RenderFillRects(renderer_, sides, 4);
    return;
  }
  // The texture is made in the style's colour; a press only darkens it at drawing time.
  SDL_Texture* t = shape(r.w, r.h, radius, band, color);
  if (!t) return;
  const auto mod = static_cast<Uint8>(pressed ? std::lround(255 * kPressedShade) : 255);
  SDL_SetTextureColorMod(t, mod, mod, mod);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

void TreePainter::paint_picture(const Element& e, PixelRect r) {
  if (r.w <= 0 || r.h <= 0) return;
  SDL_Texture* t = picture(e.picture(), r.w, r.h);
  if (!t) return;
  const Rgba tint = e.tint();
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

void TreePainter::draw_token(const Element& e, const ElementTree& tree, const Letterbox& box) {
  const Token& token = *e.token();
  const int w = box.length(e.rect.w), h = box.length(e.rect.h);
  if (w <= 0 || h <= 0 || e.picture().empty()) return;
  SDL_Texture* t = picture(e.picture(), w, h);
  if (!t) return;
  const Vec2 centre = box.to_output(tree.board_to_canvas(token.position));
  const SDL_FRect dst{centre.x - static_cast<float>(w) / 2, centre.y - static_cast<float>(h) / 2,
                      static_cast<float>(w), static_cast<float>(h)};
  const Rgba tint = e.tint();
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  // Facing is counter-clockwise on the board (y up); the renderer turns clockwise on the screen.
  SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -static_cast<double>(token.facing), nullptr,
                    SDL_FLIP_NONE);
}

void TreePainter::draw_element(const Element& e, const ElementTree& tree, const Letterbox& box,
                               const std::string& pressed) {
  if (!e.shown_in_hierarchy()) return;
  if (e.token()) {
    draw_token(e, tree, box);
    return;
  }
  const PixelRect r = box.to_output(e.rect);
  if (r.w <= 0 || r.h <= 0) return;
  const bool is_pressed = !pressed.empty() && e.is_control() && e.name() == pressed;
  const int radius = box.length(e.style.radius);
  const int border = box.length(kBorderWidth);
  if (e.style.fill) draw_rect(r, radius, 0, *e.style.fill, is_pressed);
  if (e.has_picture() && !e.picture().empty())
    paint_picture(e, e.style.border ? inset(r, border) : r);
  if (e.style.border) draw_rect(r, radius, border, *e.style.border, is_pressed);
  if (e.has_label()) text_.draw(e, r, box.scale());
}

void TreePainter::draw_range(const ElementTree& tree, std::size_t from, std::size_t to,
                             const Letterbox& box, const std::string& pressed) {
  // Nothing of the canvas spills into the bars.
  const PixelRect area = box.canvas_area();
  const SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  const auto& elements = tree.elements();
  for (std::size_t i = from; i < to && i < elements.size(); ++i)
    draw_element(*elements[i], tree, box, pressed);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Texture* TreePainter::layer() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
  if (layer_ && (w != layer_w_ || h != layer_h_)) {
    SDL_DestroyTexture(layer_);
    layer_ = nullptr;
  }
  if (!layer_) {
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    layer_w_ = w;
    layer_h_ = h;
    layer_valid_ = false;
    if (layer_) SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
  }
  return layer_;
}

void TreePainter::paint(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
                        bool only_tokens_moved) {
  const auto& elements = tree.elements();
  std::size_t first_token = 0;
  while (first_token < elements.size() && !elements[first_token]->token()) ++first_token;
  // A screen without tokens (or with nothing beneath them) has no layer to keep.
  SDL_Texture* under = first_token > 0 && first_token < elements.size() ? layer() : nullptr;
  if (!under) {
    draw_range(tree, 0, elements.size(), box, pressed);
    return;
  }
  if (!only_tokens_moved || !layer_valid_) {
    layer_valid_ = SDL_SetRenderTarget(renderer_, under) == 0;
    if (!layer_valid_) {
      draw_range(tree, 0, elements.size(), box, pressed);
      return;
    }
    const Rgba back = backdrop_of(tree);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
    SDL_RenderClear(renderer_);
    draw_range(tree, 0, first_token, box, pressed);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_RenderCopy(renderer_, under, nullptr, nullptr);
  draw_range(tree, first_token, elements.size(), box, pressed);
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
