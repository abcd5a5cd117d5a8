#include "backends/sdl/ad_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "backends/sdl/label_text.h"
#include "backends/sdl/damage.h"
#include "backends/sdl/textures.h"

namespace souk::sdl {

enum class Icon { Dates, Bottle, Sun, Lantern };

struct AdPainter::Product {
  const char* name;
  const char* line;        // on the covering adverts
  const char* short_line;  // on the banner
  const char* action;      // the pill that a real advert would open
  // The ground, the text on it, the pill and main shapes of the icon, and a paler tone for discs
  // and edges. Text on the pill takes the ground's colour, so back must stand out against accent
  // as well as against ink.
  Rgba back, ink, accent, soft;
  Icon icon;
};

namespace {

// Picked by position in product_for(), so reordering or adding entries changes which product a
// given advert number shows.
const std::array<AdPainter::Product, 4> kProducts{{
    {"Qamar Dates", "Sun-ripened dates, packed the day they are picked",
     "Packed the day they are picked", "Shop", Rgba{251, 242, 226, 255}, Rgba{72, 42, 20, 255},
     Rgba{158, 86, 38, 255}, Rgba{232, 204, 160, 255}, Icon::Dates},
    {"Wadi Spring Water", "Cool and clear, bottled at the oasis spring",
     "Bottled at the oasis spring", "Try it", Rgba{226, 243, 247, 255}, Rgba{16, 60, 84, 255},
     Rgba{30, 136, 178, 255}, Rgba{170, 218, 232, 255}, Icon::Bottle},
    {"Sahra Sun Cream", "All-day shade for bright desert days", "All-day shade, SPF 50", "Shop",
     Rgba{255, 240, 206, 255}, Rgba{98, 54, 10, 255}, Rgba{222, 124, 18, 255},
     Rgba{250, 206, 120, 255}, Icon::Sun},
    {"Fanous Lamps", "Warm light for long evenings", "Warm light for long evenings", "See more",
     Rgba{40, 42, 70, 255}, Rgba{248, 232, 192, 255}, Rgba{240, 184, 70, 255},
     Rgba{92, 88, 128, 255}, Icon::Lantern},
}};

// The second remainder brings negative numbers into range, since % keeps the sign in C++: with 4
// products, -1 gives -1, then 3, and 5 gives 1.
const AdPainter::Product& product_for(int advert) {
  const int n = static_cast<int>(kProducts.size());
  return kProducts[static_cast<std::size_t>(((advert % n) + n) % n)];
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kVideoBack{14, 16, 22, 255};
constexpr Rgba kVideoMuted{156, 160, 176, 255};
constexpr Rgba kGold{240, 184, 70, 255};
// How much of its colour the close control keeps while held.
constexpr float kHeldShade = 0.7f;
// The least size of an advert's words on the screen, in window points (CSS px in a browser).
constexpr float kLeastTextPoints = 12;
// One bob of the rewarded video's product, up and down.
constexpr double kBobSeconds = 1.6;

Rgba with_alpha(Rgba c, std::uint8_t a) { return Rgba{c.r, c.g, c.b, a}; }

// A part of a rectangle, in shares of its width and height.
Rect part(Rect r, float x, float y, float w, float h) {
  return Rect{r.x + x * r.w, r.y + y * r.h, w * r.w, h * r.h};
}

}  // namespace

AdPainter::AdPainter(SDL_Renderer* renderer, FontBook& fonts)
    : renderer_(renderer), panels_(renderer), fonts_(fonts) {}

// The textures belong to the renderer, so it must still exist when the painter goes.
AdPainter::~AdPainter() { forget_all(); }

void AdPainter::forget_all() {
  panels_.forget_all();
  // An entry may hold a null texture, kept by line() for text that could not be drawn.
  for (auto& [key, entry] : lines_)
    if (entry.first) SDL_DestroyTexture(entry.first);
  lines_.clear();
}

// A covering advert wins over a banner that is up at the same time, so the banner is not painted
// beneath it.
PixelRect AdPainter::covers(const AdView& view, const Letterbox& box, Rect strip) {
  if (view.cover != AdView::Cover::None) return box.canvas_area();
  if (view.banner) return box.to_output(strip);
  return PixelRect{};
}

void AdPainter::paint(const AdView& view, const Letterbox& box, Vec2 canvas, Rect strip,
                      bool close_held, PixelRect clip) {
  // Trimming to what the advert covers keeps drawing out of the letter-box bars and lets a repaint
  // elsewhere on the screen cost nothing.
  const PixelRect r = intersection(intersection(clip, box.canvas_area()), covers(view, box, strip));
  if (is_empty(r)) return;
  box_ = &box;
  const SDL_Rect sdl_clip{r.x, r.y, r.w, r.h};
  SDL_RenderSetClipRect(renderer_, &sdl_clip);
  switch (view.cover) {
    case AdView::Cover::Interstitial:
      interstitial(product_for(view.cover_advert), canvas, close_held);
      break;
    case AdView::Cover::Rewarded:
      rewarded(product_for(view.cover_advert), view, canvas, close_held);
      break;
    case AdView::Cover::None:
      // The covered area was not empty, so without a covering advert the banner must be up.
      banner(product_for(view.banner_advert), strip);
      break;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  box_ = nullptr;
  // The next covering advert fills its ground before it calls fit_portrait(), so a frame left over
  // from this paint would misplace that ground.
  frame_ = Frame{};
}

// A covering advert is drawn in a frame of its own units, as large as the canvas holds, centred;
// its ground fills the whole canvas. An upright canvas takes the portrait frame (540 x 960); a
// canvas wider than tall the landscape one (960 x 540), its picture beside its words, so that
// its words keep their size on a phone held sideways.
void AdPainter::fit_frame(Vec2 canvas, Vec2 frame) {
  const float k = std::min(canvas.x / frame.x, canvas.y / frame.y);
  frame_ = Frame{(canvas.x - frame.x * k) / 2, (canvas.y - frame.y * k) / 2, k};
}

namespace {

// Where a covering advert's parts lie in its frame.
struct CoverPlaces {
  Vec2 frame;
  Rect label;                     // "Advertisement", "Rewarded video"
  Vec2 art_centre;                // the interstitial's picture
  Rect name, line, pill;          // the interstitial's words and pill
  bool short_line;                // the line is the banner's shorter one
  Rect video;                     // the rewarded video's picture
  Rect video_name, video_line;    // its words
  Rect track, count, count_note;  // its countdown
};

constexpr CoverPlaces kUpright{
    {540, 960},         {24, 28, 240, 28},  {270, 360},         {20, 537.6f, 500, 56},
    {30, 601.6f, 480, 32}, {160, 673.6f, 220, 64}, false,        {20, 100, 500, 560},
    {40, 492, 460, 50}, {40, 548, 460, 32}, {40, 712, 460, 12}, {40, 744, 460, 40},
    {40, 790, 460, 28}};
constexpr CoverPlaces kSideways{
    {960, 540},          {24, 20, 240, 28},   {270, 290},          {500, 150, 440, 56},
    {500, 214, 440, 32}, {610, 290, 220, 64}, true,                {20, 60, 500, 460},
    {540, 120, 400, 50}, {540, 176, 400, 32}, {560, 300, 360, 12}, {540, 330, 400, 40},
    {540, 376, 400, 28}};

const CoverPlaces& places_for(Vec2 canvas) { return canvas.x > canvas.y ? kSideways : kUpright; }

}  // namespace

// --- the adverts ---

// Drawn as for a strip kAdBannerHeight high, scaled to the strip's height: a taller strip shows
// a larger banner, a longer one puts more room between its text and its pill.
void AdPainter::banner(const Product& p, Rect strip) {
  frame_ = Frame{strip.x, strip.y, strip.h / kAdBannerHeight};
  const float w = strip.w / frame_.k, h = kAdBannerHeight;
  fill(Rect{0, 0, w, h}, 0, p.back);
  fill(Rect{0, h - 1, w, 1}, 0, p.soft);
  // Room for its words at the least text size on a phone (about 17 units there).
  fill(Rect{4, 4, 28, 20}, 3, p.ink);
  text("Ad", 10, true, p.back, Rect{4, 4, 28, 20}, Align::Center);
  icon(p, Rect{36, 6, 44, 44});
  const float text_w = w - 88 - 112;
  text(p.name, 17, true, p.ink, Rect{88, 4, text_w, 26}, Align::Left);
  text(p.short_line, 13, false, p.ink, Rect{88, 29, text_w, 24}, Align::Left);
  const Rect pill{w - 104, 12, 88, 32};
  fill(pill, 16, p.accent);
  text(p.action, 15, true, p.back, pill, Align::Center);
}

void AdPainter::interstitial(const Product& p, Vec2 canvas, bool close_held) {
  fill(Rect{0, 0, canvas.x, canvas.y}, 0, p.back);
  const CoverPlaces& at = places_for(canvas);
  fit_frame(canvas, at.frame);
  text("Advertisement", 14, false, p.ink, at.label, Align::Left);
  circle(at.art_centre, 150, p.soft);
  icon(p, Rect{at.art_centre.x - 110, at.art_centre.y - 110, 220, 220});
  text(p.name, 40, true, p.ink, at.name, Align::Center);
  text(at.short_line ? p.short_line : p.line, 20, false, p.ink, at.line, Align::Center);
  fill(at.pill, 32, p.accent);
  text(p.action, 24, true, p.back, at.pill, Align::Center);
  frame_ = Frame{};
  close_control(canvas, Rgba{0, 0, 0, 120}, kWhite, close_held);
}

void AdPainter::rewarded(const Product& p, const AdView& view, Vec2 canvas, bool close_held) {
  fill(Rect{0, 0, canvas.x, canvas.y}, 0, kVideoBack);
  const CoverPlaces& at = places_for(canvas);
  fit_frame(canvas, at.frame);
  text("Rewarded video", 14, false, kVideoMuted, at.label, Align::Left);

  // The "video": a sun that crosses the sky as it plays, and the product bobbing above its shadow.
  const Rect& frame = at.video;
  const float mid = frame.x + frame.w / 2;
  fill(frame, 18, p.back);
  const float sun_x = frame.x + 60 + view.watched * (frame.w - 120);
  circle(Vec2{sun_x, frame.y + 70}, 26, with_alpha(kGold, 200));
  const double turns = static_cast<double>(view.cover_age) / 1e6 / kBobSeconds;
  const auto bob = static_cast<float>(10 * std::sin(2 * std::numbers::pi * turns));
  const float ground = std::min(frame.y + 352, frame.y + frame.h - 40);
  fill(Rect{mid - 90, ground, 180, 18}, 9, with_alpha(p.ink, 40));
  icon(p, Rect{mid - 100, ground - 222 + bob, 200, 200});
  text(p.name, 32, true, p.ink, at.video_name, Align::Center);
  text(at.short_line ? p.short_line : p.line, 18, false, p.ink, at.video_line, Align::Center);

  // The countdown to the reward.
  fill(at.track, 6, Rgba{60, 64, 78, 255});
  fill(Rect{at.track.x, at.track.y, at.track.w * view.watched, at.track.h}, 0, kGold);
  if (view.earned) {
    text("Reward earned", 24, true, kGold, at.count, Align::Center);
    text("Close the video to go back to the game", 16, false, kVideoMuted, at.count_note, Align::Center);
    frame_ = Frame{};
    close_control(canvas, kGold, kVideoBack, close_held);
  } else {
    text("Reward in " + std::to_string(view.seconds_left) + " s", 24, true, kWhite, at.count,
         Align::Center);
    text("Closing now gives no reward", 16, false, kVideoMuted, at.count_note, Align::Center);
    frame_ = Frame{};
    close_control(canvas, Rgba{255, 255, 255, 40}, Rgba{220, 222, 230, 255}, close_held);
  }
}

void AdPainter::close_control(Vec2 canvas, Rgba fill_color, Rgba cross, bool held) {
  const Rect r = ad_close_control(canvas, box_->canvas_per_point());
  const Rgba f = held ? scaled(fill_color, kHeldShade) : fill_color;
  // Drawn at the control's size: a disc of 48 and a cross of 30 in a square of 56.
  const float unit = r.w / kAdCloseSide;
  circle(Vec2{r.x + r.w / 2, r.y + r.h / 2}, 24 * unit, held ? with_alpha(f, 220) : f);
  text("\xC3\x97", 30 * unit, true, cross, r, Align::Center);  // U+00D7 MULTIPLICATION SIGN
}

// Parts are given as shares of r, so one drawing serves the 44-unit banner icon and the 220-unit
// interstitial one. Later parts paint over earlier ones, so their order matters.
void AdPainter::icon(const Product& p, Rect r) {
  switch (p.icon) {
    case Icon::Dates: {
      fill(part(r, 0.05f, 0.78f, 0.90f, 0.14f), 0.07f * r.h, p.soft);
      const Rgba darker = scaled(p.accent, 0.8f);
      // Three dates side by side, starting at 0.12, 0.38 and 0.64 of the width. Each is 0.24 wide,
      // which leaves a gap of 0.02, and the middle one is darker to set it apart.
      for (int i = 0; i < 3; ++i)
        fill(part(r, 0.12f + 0.26f * static_cast<float>(i), 0.34f, 0.24f, 0.46f), 0.12f * r.w,
             i == 1 ? darker : p.accent);
      fill(part(r, 0.30f, 0.18f, 0.40f, 0.12f), 0.06f * r.h, Rgba{96, 140, 60, 255});
      break;
    }
    case Icon::Bottle:
      fill(part(r, 0.40f, 0.04f, 0.20f, 0.10f), 0.03f * r.w, p.ink);
      fill(part(r, 0.42f, 0.12f, 0.16f, 0.16f), 0.02f * r.w, p.soft);
      fill(part(r, 0.28f, 0.24f, 0.44f, 0.72f), 0.12f * r.w, p.accent);
      fill(part(r, 0.28f, 0.50f, 0.44f, 0.18f), 0, Rgba{255, 255, 255, 220});
      fill(part(r, 0.34f, 0.30f, 0.06f, 0.56f), 0.03f * r.w, Rgba{255, 255, 255, 90});
      break;
    case Icon::Sun:
      ring(part(r, 0.04f, 0.04f, 0.92f, 0.92f), 0.46f * r.w, 0.06f * r.w, p.soft);
      circle(Vec2{r.x + r.w / 2, r.y + r.h / 2}, 0.30f * r.w, p.accent);
      circle(Vec2{r.x + 0.42f * r.w, r.y + 0.42f * r.h}, 0.12f * r.w, Rgba{255, 255, 255, 70});
      break;
    case Icon::Lantern:
      ring(part(r, 0.42f, 0.02f, 0.16f, 0.12f), 0.06f * r.w, 0.03f * r.w, p.accent);
      fill(part(r, 0.30f, 0.12f, 0.40f, 0.10f), 0.04f * r.w, p.accent);
      fill(part(r, 0.32f, 0.26f, 0.36f, 0.48f), 0.06f * r.w, Rgba{255, 214, 120, 255});
      ring(part(r, 0.26f, 0.22f, 0.48f, 0.56f), 0.08f * r.w, 0.05f * r.w, p.accent);
      circle(Vec2{r.x + 0.5f * r.w, r.y + 0.52f * r.h}, 0.08f * r.w, Rgba{255, 246, 220, 255});
      fill(part(r, 0.30f, 0.78f, 0.40f, 0.10f), 0.04f * r.w, p.accent);
      break;
  }
}

// --- canvas-space drawing ---

Rect AdPainter::placed(Rect r) const {
  return Rect{frame_.x + r.x * frame_.k, frame_.y + r.y * frame_.k, r.w * frame_.k, r.h * frame_.k};
}

void AdPainter::fill(Rect r, float radius, Rgba color) {
  const PixelRect o = box_->to_output(placed(r));
  if (o.w <= 0 || o.h <= 0 || color.a == 0) return;
  // The radius takes the same two scalings as the rectangle, frame then letter-box, so corners
  // keep their proportion at any size.
  panels_.fill(o, radius > 0 ? box_->length(radius * frame_.k) : 0, color);
}

void AdPainter::ring(Rect r, float radius, float band, Rgba color) {
  const PixelRect o = box_->to_output(placed(r));
  if (o.w <= 0 || o.h <= 0 || color.a == 0) return;
  panels_.border(o, box_->length(radius * frame_.k), box_->length(band * frame_.k), color);
}

void AdPainter::circle(Vec2 centre, float radius, Rgba color) {
  // A square whose corner radius is half its side comes out as a disc.
  fill(Rect{centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, color);
}

void AdPainter::text(const std::string& s, float size, bool bold, Rgba color, Rect area,
                     Align align) {
  const PixelRect o = box_->to_output(placed(area));
  // Never smaller than kLeastTextPoints on the screen, however small the canvas is drawn.
  const float least = kLeastTextPoints * box_->pixels_per_point();
  const int pixels = static_cast<int>(std::lround(std::max(size * frame_.k * box_->scale(), least)));
  int w = 0, h = 0;
  SDL_Texture* t = line(s, pixels, bold, color, w, h);
  if (!t) return;
  int x = o.x + (o.w - w) / 2;
  if (align == Align::Left) x = o.x;
  if (align == Align::Right) x = o.x + o.w - w;
  const SDL_Rect dst{x, o.y + (o.h - h) / 2, w, h};
  SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

// Returns the cached texture for this text, or renders it on first use, with its size in w and h.
// The cache keeps ownership, so callers must not destroy the result. Colour is part of the key
// because it is baked into the texture.
SDL_Texture* AdPainter::line(const std::string& s, int pixels, bool bold, Rgba color, int& w,
                             int& h) {
  TextKey key{s, pixels, bold, packed(color)};
  if (auto it = lines_.find(key); it != lines_.end()) {
    w = it->second.second.first;
    h = it->second.second.second;
    return it->second.first;
  }
  SDL_Texture* t = nullptr;
  w = h = 0;
  if (TTF_Font* f = s.empty() ? nullptr : fonts_.at(pixels, bold)) {
    const SDL_Color c{color.r, color.g, color.b, color.a};
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), c)) {
      t = SDL_CreateTextureFromSurface(renderer_, surface);
      w = surface->w;
      h = surface->h;
      SDL_FreeSurface(surface);
    }
  }
  // Failures are stored too, as a null texture, so text that cannot be rendered is not tried again
  // every frame; forget_all() clears them for another try.
  lines_.emplace(std::move(key), std::make_pair(t, std::make_pair(w, h)));
  return t;
}


}  // namespace souk::sdl
