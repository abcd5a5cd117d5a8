// Drawing one screen's element tree with an SDL renderer, in draw order: for each element shown
// in the hierarchy, its fill, its picture (tinted by its picture renderer; a token at its board
// position, turned to its facing), its border, then its label. Fills with alpha dim what lies
// beneath, which is how modal panels darken the screen.
//
// Every texture is made once and kept: a picture per name and pixel size (from the artwork),
// a rounded fill or border per size and colour, a label per text (label_text.h). A new scale (the
// window was resized) drops them all.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "backends/sdl/label_text.h"
#include "backends/sdl/letterbox.h"
#include "screen/element.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace souk::sdl {

// The colour beyond the canvas (the bars of a window wider or taller than the canvas): the
// screen's own backdrop, its root element's fill; black when the root has none.
Rgba backdrop_of(const ElementTree& tree);

class TreePainter {
 public:
  TreePainter(SDL_Renderer* renderer, LabelText& text);
  ~TreePainter();
  TreePainter(const TreePainter&) = delete;
  TreePainter& operator=(const TreePainter&) = delete;

  // Draws the tree into the letter-boxed canvas. The control named `pressed` is drawn darker.
  // Everything beneath the first token is kept in a layer of its own: with `only_tokens_moved`
  // that layer is copied as it is, so a frame of a token's glide costs one copy and the few
  // elements above the board.
  void paint(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
             bool only_tokens_moved);
  // Makes the textures of every picture the tree shows at its laid-out size, so that the first
  // frames do not pay for them.
  void preload(const ElementTree& tree, const Letterbox& box);
  // Drops every texture that depends on the scale.
  void forget_all();

 private:
  // name, width, height in output pixels
  using PictureKey = std::tuple<std::string, int, int>;
  // width, height, radius, band (0: filled), colour as 0xRRGGBBAA
  using ShapeKey = std::tuple<int, int, int, int, std::uint32_t>;

  SDL_Texture* picture(const std::string& name, int w, int h);
  SDL_Texture* shape(int w, int h, int radius, int band, Rgba color);
  void draw_rect(PixelRect r, int radius, int band, Rgba color, bool pressed);
  void paint_picture(const Element& e, PixelRect r);
  void draw_token(const Element& e, const ElementTree& tree, const Letterbox& box);
  void draw_element(const Element& e, const ElementTree& tree, const Letterbox& box,
                    const std::string& pressed);
  void draw_range(const ElementTree& tree, std::size_t from, std::size_t to, const Letterbox& box,
                  const std::string& pressed);
  // The layer under the tokens, at the renderer's output size; null where the renderer cannot
  // draw into textures.
  SDL_Texture* layer();

  SDL_Renderer* renderer_;
  LabelText& text_;
  std::map<PictureKey, SDL_Texture*> pictures_;
  std::map<ShapeKey, SDL_Texture*> shapes_;
  SDL_Texture* layer_ = nullptr;
  int layer_w_ = 0, layer_h_ = 0;
  bool layer_valid_ = false;
};

}  // namespace souk::sdl
