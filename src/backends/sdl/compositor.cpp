#include "backends/sdl/compositor.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "backends/sdl/ad_painter.h"
#include "backends/local_ads/local_ads.h"

namespace souk::sdl {

namespace {

// The focus ring: a light band round the control inside a dark one, in canvas pixels, so that it
// shows on light and dark ground alike.
constexpr float kRingGap = 3, kRingLight = 3, kRingDark = 2;

}  // namespace

Compositor::Compositor(SDL_Window* window, SDL_Renderer* renderer, Vec2 canvas)
    : window_(window), renderer_(renderer), canvas_(canvas) {
  SDL_RendererInfo info{};
  keeps_back_buffer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                       std::strcmp(info.name, "software") == 0;
  fonts_ = std::make_unique<FontBook>();
  text_ = std::make_unique<LabelText>(renderer_, *fonts_);
  painter_ = std::make_unique<TreePainter>(renderer_, *text_);
  painter_->set_appearing(&appearing_);
  ad_painter_ = std::make_unique<AdPainter>(renderer_, *fonts_);
  update_letterbox();
}

Compositor::~Compositor() {
  if (canvas_texture_) SDL_DestroyTexture(canvas_texture_);
  ad_painter_.reset();
  painter_.reset();
  text_.reset();
  fonts_.reset();
  SDL_DestroyRenderer(renderer_);
}

Micros Compositor::now() {
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 ticks = SDL_GetPerformanceCounter();
  return static_cast<Micros>(ticks / frequency * 1'000'000 +
                             ticks % frequency * 1'000'000 / frequency);
}

void Compositor::update_letterbox() {
  int out_w = 0, out_h = 0, win_w = 0, win_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  SDL_GetWindowSize(window_, &win_w, &win_h);
  const Letterbox next(canvas_, out_w, out_h, win_w, win_h);
  output_w_ = out_w;
  output_h_ = out_h;
  if (next.scale() != letterbox_.scale()) {
    painter_->forget_all();
    text_->forget_all();
    ad_painter_->forget_all();
  }
  letterbox_ = next;
  repaint_all_ = true;
}

void Compositor::window_resized() { update_letterbox(); }

void Compositor::exposed() { present_again_ = true; }

void Compositor::renderer_reset() {
  painter_->forget_all();
  text_->forget_all();
  ad_painter_->forget_all();
  if (canvas_texture_) SDL_DestroyTexture(canvas_texture_);
  canvas_texture_ = nullptr;
  repaint_all_ = true;
}

void Compositor::Observer::on_shown_changed(const Element& e, bool shown) {
  // Dialogs and panels fade in: the modal elements, and the filled panels laid straight on the
  // screen (the waiting panel, the toast, cards). They can be pressed from the first frame.
  const bool panel = e.parent() && !e.parent()->parent() && e.style.fill.has_value();
  if (e.modal() || panel) {
    if (shown) {
      compositor_.appearing_.start(e, now());
      compositor_.blend_fade_of(e);
    } else {
      compositor_.appearing_.stop(e);
      if (compositor_.painter_->blended() == &e) compositor_.painter_->set_blended(nullptr);
    }
  }
  compositor_.redraw(e, true);
}

// One fade at a time is blended from layers (tree_painter.h): the one that covers most, which
// would cost most drawn element by element (a dialog's dimming covers the whole canvas). Another
// that fades meanwhile is drawn element by element, as before.
void Compositor::blend_fade_of(const Element& e) {
  const Element* now = painter_->blended();
  if (now && now != &e && appearing_.fading(*now) && now->rect.w * now->rect.h >= e.rect.w * e.rect.h)
    return;
  if (now && now != &e) redraw(*now, true);  // drawn element by element from now on
  painter_->set_blended(&e);
  blend_ended_ = false;
}

void Compositor::Observer::on_reshaped(const ElementTree& tree) { compositor_.reshaped(tree); }

void Compositor::Observer::on_text(const Element& e, const std::string&, bool) {
  // Rewriting a label with what it shows already (some labels are refreshed every frame) is no
  // change on the screen.
  if (!compositor_.text_->is_current(e)) compositor_.redraw(e);
}

void Compositor::redraw(const Element& e, bool with_descendants) {
  painter_->changed(e, with_descendants);
}

void Compositor::advance_fades() {
  for (const Element* e : appearing_.advance(now())) {
    if (e != painter_->blended()) {
      redraw(*e, true);
      continue;
    }
    // Its layers put together at the new opacity; once it is whole, the blend is the picture
    // itself and the fade needs nothing more.
    painter_->recompose();
    blend_ended_ = !appearing_.fading(*e);
  }
}

void Compositor::screen_created(const ElementTree& tree) {
  appearing_.clear();
  blend_ended_ = false;
  text_->forget_labels();
  drawn_tokens_.clear();
  pressed_.clear();
  held_ = false;
  canvas_ = tree.canvas_size();
  update_letterbox();
  painter_->start(tree);
  tree_ = &tree;
  preload_due_ = true;
  pictures_waiting_ = false;
  repaint_all_ = true;
}

// The same screen at another place and size: as for a new window size, everything is drawn
// again at the next draw, on the shape's canvas; nothing of the screen's state is forgotten.
void Compositor::reshaped(const ElementTree& tree) {
  if (&tree != tree_) return;
  canvas_ = tree.canvas_size();
  update_letterbox();
  // The adverts' strip may have moved: what they cover is worked out again at the next draw.
  ad_close_changed_ = true;
}

Rect Compositor::banner_strip() const {
  if (tree_ && tree_->banner_strip()) return *tree_->banner_strip();
  return ad_banner_strip(canvas_);
}

void Compositor::set_whole_repaints(bool on) {
  whole_repaints_ = on;
  if (on) repaint_all_ = true;
}

void Compositor::note_press(const ElementTree* tree, const std::string& control) {
  if (control.empty() || !tree) return;
  if (const Element* e = tree->find(control)) redraw(*e);
}

void Compositor::hold_press(const ElementTree& tree, const Element& control) {
  note_press(&tree, pressed_);
  pressed_ = control.name();
  held_ = true;
  note_press(&tree, pressed_);
}

std::optional<std::string> Compositor::release_press() {
  if (!held_) return std::nullopt;
  held_ = false;
  pressed_until_ = now() + kPressShowing;
  return pressed_;
}

// A key press looks like a click: the control darkens for a moment.
void Compositor::flash_press(const ElementTree& tree, const Element& control) {
  note_press(&tree, pressed_);
  pressed_ = control.name();
  held_ = false;
  pressed_until_ = now() + kPressShowing;
  note_press(&tree, pressed_);
}

void Compositor::drop_press() {
  held_ = false;
  note_press(tree_, pressed_);
  pressed_.clear();
}

void Compositor::release_press_under_advert() { held_ = false; }

void Compositor::attach_ads(LocalAdNetwork* ads) {
  ads_ = ads;
  ad_close_held_ = false;
  if (ads_) ads_drawn_ = ads_->view().version;
  // Whatever the adverts covered is drawn again, with or without them.
  repaint_all_ = true;
}

void Compositor::hold_ad_close(bool held) {
  ad_close_held_ = held;
  ad_close_changed_ = true;
}

bool Compositor::animating() const { return (ads_ && ads_->needs_frames()) || appearing_.any(); }

bool Compositor::ads_need_drawing() const {
  return ads_ && (ads_->view().version != ads_drawn_ || ads_->needs_frames() || ad_close_changed_);
}

std::optional<Micros> Compositor::effect_deadline() const {
  if (pressed_.empty() || held_) return std::nullopt;
  return pressed_until_;
}

void Compositor::note_token_moves(const ElementTree& tree) {
  std::size_t i = 0;
  for (const auto& owned : tree.elements()) {
    const Token* t = owned->token();
    if (!t) continue;
    const TokenPose pose{owned.get(), t->position, t->facing};
    if (i >= drawn_tokens_.size()) {
      drawn_tokens_.push_back(pose);
      redraw(*owned);
    } else {
      TokenPose& was = drawn_tokens_[i];
      if (was.element != pose.element || was.position.x != pose.position.x ||
          was.position.y != pose.position.y || was.facing != pose.facing) {
        was = pose;
        redraw(*owned);
      }
    }
    ++i;
  }
}

// The adverts' share of the damage: what they covered when last drawn and what they cover now.
void Compositor::note_ads(Damage& damage) {
  const PixelRect area = letterbox_.canvas_area();
  if (!ads_) {
    damage.add(ads_covered_, area);
    ads_covered_ = PixelRect{};
    return;
  }
  if (!ads_need_drawing()) return;
  const AdView view = ads_->view();
  const PixelRect now = AdPainter::covers(view, letterbox_, banner_strip());
  damage.add(ads_covered_, area);
  damage.add(now, area);
  ads_covered_ = now;
  ads_drawn_ = view.version;
  ad_close_changed_ = false;
}

// A covering advert hides the ring: while it is up, Enter and Space are its close control's.
PixelRect Compositor::ring_rect(const Element* focused) const {
  if (!focused || (ads_ && ads_->covers_screen())) return PixelRect{};
  const float grow = kRingGap + kRingLight + kRingDark;
  const Rect& r = focused->rect;
  return letterbox_.to_output(Rect{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow});
}

// The ring's share of the damage: where it was and where it goes, when it moves.
void Compositor::note_focus(const Element* focused, Damage& damage) {
  const PixelRect now = ring_rect(focused);
  if (now.x == ring_drawn_.x && now.y == ring_drawn_.y && now.w == ring_drawn_.w &&
      now.h == ring_drawn_.h)
    return;
  const PixelRect area = letterbox_.canvas_area();
  damage.add(ring_drawn_, area);
  damage.add(now, area);
  ring_drawn_ = now;
}

// Opaque bands, so that drawing the ring again over itself changes nothing.
void Compositor::draw_ring() {
  if (is_empty(ring_drawn_)) return;
  const int dark = letterbox_.length(kRingDark), light = letterbox_.length(kRingLight);
  auto frame = [this](PixelRect r, int band) {
    const SDL_Rect sides[4] = {{r.x, r.y, r.w, band},
                               {r.x, r.y + r.h - band, r.w, band},
                               {r.x, r.y, band, r.h},
                               {r.x + r.w - band, r.y, band, r.h}};
    SDL_RenderFillRects(renderer_, sides, 4);
  };
  // Only the canvas is ever drawn again: the ring must not reach into the bars beside it.
  const PixelRect area = letterbox_.canvas_area();
  const SDL_Rect clip{area.x, area.y, area.w, area.h};
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 24, 16, 10, 255);
  frame(ring_drawn_, dark);
  SDL_SetRenderDrawColor(renderer_, 255, 214, 92, 255);
  frame(PixelRect{ring_drawn_.x + dark, ring_drawn_.y + dark, ring_drawn_.w - 2 * dark,
                  ring_drawn_.h - 2 * dark},
        light);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool Compositor::begin_drawing() {
  if (keeps_back_buffer_) return true;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (canvas_texture_ && (w != canvas_w_ || h != canvas_h_)) {
    SDL_DestroyTexture(canvas_texture_);
    canvas_texture_ = nullptr;
  }
  bool kept = canvas_texture_ != nullptr;
  if (!canvas_texture_) {
    canvas_texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    canvas_w_ = w;
    canvas_h_ = h;
    if (canvas_texture_) SDL_SetTextureBlendMode(canvas_texture_, SDL_BLENDMODE_NONE);
  }
  if (canvas_texture_ && SDL_SetRenderTarget(renderer_, canvas_texture_) == 0) return kept;
  // No texture to draw into: the back buffer is drawn whole every time.
  if (canvas_texture_) SDL_DestroyTexture(canvas_texture_);
  canvas_texture_ = nullptr;
  return false;
}

void Compositor::end_drawing() {
  if (!canvas_texture_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderCopy(renderer_, canvas_texture_, nullptr, nullptr);
}

void Compositor::repaint(const ElementTree& tree, const Damage& damage, const Damage& compose,
                         bool whole) {
  const std::optional<AdView> view = ads_ ? std::optional<AdView>(ads_->view()) : std::nullopt;
  // A covering advert hides the whole tree beneath it.
  const bool tree_covered = view && view->cover != AdView::Cover::None;
  const PixelRect area = letterbox_.canvas_area();
  if (whole) {
    painter_->paint_all(tree, letterbox_, tree_covered ? std::string() : pressed_);
    if (view) ad_painter_->paint(*view, letterbox_, canvas_, banner_strip(), ad_close_held_, area);
    return;
  }
  if (!tree_covered) painter_->refresh_layers(tree, letterbox_, pressed_, damage);
  Damage all = damage;
  for (const PixelRect& r : compose.rects()) all.add(r, area);
  for (const PixelRect& r : all.rects()) {
    if (!tree_covered) painter_->paint_clipped(tree, letterbox_, pressed_, r);
    if (view) ad_painter_->paint(*view, letterbox_, canvas_, banner_strip(), ad_close_held_, r);
  }
}

bool Compositor::draw_if_changed(const ElementTree& tree, const Element* focused) {
  if (tree_ != &tree) {
    // Drawn without screen_created (a test's own tree): start on it.
    painter_->start(tree);
    tree_ = &tree;
    repaint_all_ = true;
  }
  // A new size may reach the renderer before its event reaches the window.
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  if (out_w != output_w_ || out_h != output_h_) update_letterbox();
  if (!pressed_.empty() && !held_ && now() >= pressed_until_) {
    note_press(&tree, pressed_);
    pressed_.clear();
  }
  note_token_moves(tree);
  Damage damage, compose;
  note_ads(damage);
  note_focus(focused, damage);
  painter_->mark_damage(tree, letterbox_, damage, compose);
  if (!repaint_all_ && !present_again_ && damage.empty() && compose.empty()) return false;
  const bool kept = begin_drawing();
  // Putting a blended fade's layers together is two copies, whatever it covers: only what must
  // be drawn counts towards a whole repaint.
  const bool whole = repaint_all_ || whole_repaints_ || !kept ||
                     damage.worth_whole_repaint(letterbox_.canvas_area());
  if (whole || !damage.empty() || !compose.empty()) repaint(tree, damage, compose, whole);
  draw_ring();
  end_drawing();
  SDL_RenderPresent(renderer_);
  repaint_all_ = false;
  present_again_ = false;
  if (blend_ended_) {
    painter_->set_blended(nullptr);
    blend_ended_ = false;
  }
  if (preload_due_) {
    // The first present is out: the pictures of what this screen shows later are made now,
    // off the path to its first frame.
    preload_due_ = false;
    if (pictures_later_)
      pictures_waiting_ = true;
    else
      painter_->preload(tree, letterbox_);
  }
  return true;
}

bool Compositor::make_next_picture(const ElementTree& tree) {
  if (!pictures_waiting_ || &tree != tree_) return false;
  // Asked again each time: a picture shown meanwhile, or a new size, changes what is missing.
  const std::vector<TreePainter::Wanted> missing = painter_->pictures_to_make(tree, letterbox_);
  if (missing.empty()) {
    pictures_waiting_ = false;
    return false;
  }
  painter_->make_picture(missing.front());
  return true;
}

std::vector<std::uint32_t> Compositor::read_pixels(int& w, int& h) {
  w = h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return {};
  if (canvas_texture_) SDL_SetRenderTarget(renderer_, canvas_texture_);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const int status =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  if (canvas_texture_) SDL_SetRenderTarget(renderer_, nullptr);
  if (status != 0) px.clear();
  return px;
}

}  // namespace souk::sdl
