// Labels in the window, in the window's fonts (fonts.h), with one cached texture per label line. A label's texture is made again only when what it
// shows changes: its text, whether the text goes through Arabic shaping, its size in pixels, its
// box or its style.
//
// A label whose lines do not fit its box's height is drawn smaller until they do (down to half
// its size), so no line is ever cut off; one styled keep_newest first leaves out its oldest
// paragraphs until the rest fit at its own size (at least its last paragraph stays). With SOUK_LOG_TEXT=1 in the environment each label
// drawn so is told on standard error ("souk: text NAME drawn at 11 px, not 13"), for tests that
// check the size text really comes out at. A label styled with a heading draws its first line
// larger and bold.
//
// Every label's text is shaped line by line (arabic_shaping.h), whether or not its shaping
// component is on: Arabic letters are always joined and ordered. The component decides only the
// paragraph direction: on, a line that holds Arabic letters is laid out right to left; off (plain
// text), the first letter with a direction decides, so English stays left to right around an
// Arabic name.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/sdl/fonts.h"
#include "backends/sdl/letterbox.h"
#include "screen/element.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace souk::sdl {

class LabelText {
 public:
  // Draws with `fonts`, which must outlive it.
  LabelText(SDL_Renderer* renderer, FontBook& fonts);
  ~LabelText();
  LabelText(const LabelText&) = delete;
  LabelText& operator=(const LabelText&) = delete;

  // Draws the label of `e` into `box` (output pixels); `scale` is output pixels per canvas pixel.
  // `alpha` lowers the opacity of the text (a panel fading in).
  void draw(const Element& e, PixelRect box, float scale, std::uint8_t alpha = 255);
  // The output rectangle the label's lines cover when drawn into `box` (empty for no text);
  // makes the lines' textures when they are not made yet, as `draw` would.
  PixelRect extent(const Element& e, PixelRect box, float scale);
  // Whether the label's cached texture still shows what the element displays now.
  bool is_current(const Element& e) const;

  // Drops every label texture (their elements are gone with their screen).
  void forget_labels();
  // Drops label textures, for a new scale.
  void forget_all();

 private:
  struct Line {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // from the box's top left, output pixels
  };
  struct Cached {
    std::string text;
    bool shaped = false;
    int pixels = 0;
    bool bold = false;
    float heading = 0;
    Rgba color{};
    Align align = Align::Center;
    bool align_fixed = false;
    bool keep_newest = false;
    std::size_t left_out = 0;  // first paragraphs not drawn (keep_newest)
    int box_w = 0, box_h = 0;
    std::vector<Line> lines;
  };
  bool matches(const Cached& c, const Element& e, int pixels, PixelRect box) const;
  void build(Cached& c, const Element& e, int pixels, PixelRect box, float scale);
  // One label's lines, wrapped, shaped and measured, at a body size in pixels.
  struct Laid {
    std::vector<std::string> visual;
    std::vector<std::pair<int, bool>> fonts;  // pixels, bold: the font of each line
    std::vector<int> widths, tops;
    int height = 0;
    bool right_to_left = false;
  };
  Laid lay_out(const Cached& c, int pixels, float max_width);
  void release(Cached& c);
  // The element's cached lines, made for `box` if they are not.
  Cached& lines_for(const Element& e, PixelRect box, float scale);
  TTF_Font* font(std::pair<int, bool> size) { return fonts_.at(size.first, size.second); }

  SDL_Renderer* renderer_;
  FontBook& fonts_;
  std::unordered_map<const Element*, Cached> labels_;
  bool log_shrunk_ = false;
};

}  // namespace souk::sdl
