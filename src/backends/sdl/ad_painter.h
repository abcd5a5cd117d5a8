// Drawing the local ad network's adverts over the game (backends/local_ads/local_ads.h): the
// banner in the strip the layout gives it (across the top of the portrait canvas), and the
// covering interstitial or rewarded video over all of it, upright or, on a canvas wider than
// tall, sideways. Each advert shows one of a few made-up products, drawn in shapes, with its
// name and a short line in DejaVu Sans, never smaller than 12 window points (CSS px), and its
// close control keeps its size on the screen (ad_close_control). The rewarded video moves: its product bobs, a sun
// crosses its sky, and a bar and the seconds left count down to the reward.
//
// Rounded shapes are drawn from corner pieces (panel_pieces.h); text lines are made into
// textures once and kept until the scale changes. The painter lives with the window rather than
// with the network: it draws on SDL, with the window's fonts, letter-box and panel pieces, and
// the network itself stays plain C++.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "backends/local_ads/local_ads.h"
#include "backends/sdl/fonts.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/panel_pieces.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace souk::sdl {

class AdPainter {
 public:
  // Writes with `fonts`, which must outlive it.
  AdPainter(SDL_Renderer* renderer, FontBook& fonts);
  ~AdPainter();
  AdPainter(const AdPainter&) = delete;
  AdPainter& operator=(const AdPainter&) = delete;

  // Draws what `view` has on screen into the letter-boxed canvas of size `canvas`, the banner in
  // `strip` (canvas pixels), inside `clip` (output pixels) only; the close control is drawn
  // darker while `close_held`. Leaves the clip rectangle unset.
  void paint(const AdView& view, const Letterbox& box, Vec2 canvas, Rect strip, bool close_held,
             PixelRect clip);
  // The output rectangle that `view` covers: the banner's strip, the whole canvas under a
  // covering advert, nothing when no advert shows.
  static PixelRect covers(const AdView& view, const Letterbox& box, Rect strip);
  // Drops every texture and font (for a new scale, or a renderer that lost its textures).
  void forget_all();

  struct Product;

 private:
  // text, pixel size, bold, colour
  using TextKey = std::tuple<std::string, int, bool, std::uint32_t>;

  // Where the advert being drawn lies: its own units to canvas pixels.
  struct Frame {
    float x = 0, y = 0, k = 1;
  };
  void fit_frame(Vec2 canvas, Vec2 frame);
  Rect placed(Rect r) const;

  void banner(const Product& p, Rect strip);
  void interstitial(const Product& p, Vec2 canvas, bool close_held);
  void rewarded(const Product& p, const AdView& view, Vec2 canvas, bool close_held);
  void close_control(Vec2 canvas, Rgba fill, Rgba cross, bool held);
  void icon(const Product& p, Rect r);

  // Canvas-space drawing.
  void fill(Rect r, float radius, Rgba color);
  void ring(Rect r, float radius, float band, Rgba color);
  void circle(Vec2 centre, float radius, Rgba color);
  void text(const std::string& s, float size, bool bold, Rgba color, Rect area, Align align);

  SDL_Texture* line(const std::string& s, int pixels, bool bold, Rgba color, int& w, int& h);

  SDL_Renderer* renderer_;
  const Letterbox* box_ = nullptr;  // during paint
  Frame frame_;
  PanelPieces panels_;
  std::map<TextKey, std::pair<SDL_Texture*, std::pair<int, int>>> lines_;
  FontBook& fonts_;
};

}  // namespace souk::sdl
