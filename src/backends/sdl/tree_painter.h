// Drawing one screen's element tree with an SDL renderer, in draw order: for each element shown
// in the hierarchy, its fill, its picture (tinted by its picture renderer; a token at its board
// position, turned to its facing, and fanned out beside the others on its square), its border,
// then its label. An owner mark tinted in a seat's colour is drawn as that seat's numbered mark
// (picture_for_tint in art/artwork.h). Fills with alpha dim what lies beneath, which is how
// modal panels darken the screen. A panel that has just appeared is drawn fading in, with
// everything in it (appearing.h).
//
// Redrawing only what changed: the painter remembers, for every element, the output rectangle
// it covered when last drawn (its fill and picture, the lines of its label, a token's turned
// picture). An element reported as changed marks the rectangle it covered before and the one it
// covers now as damaged; `paint_damage` then draws, inside each damaged rectangle only, every
// element that overlaps it, from the bottom up, on a background cleared as the whole repaint
// clears it. The picture that results is the one a whole repaint would give. What was drawn
// before is kept by the caller (the window surface, or a canvas texture).
//
// Textures are made once and kept: a picture per name and pixel size (from the artwork), the
// corner pieces of rounded panels (panel_pieces.h), a label per text (label_text.h). A new scale
// (the window was resized) drops them all.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "backends/sdl/appearing.h"
#include "backends/sdl/damage.h"
#include "backends/sdl/label_text.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/panel_pieces.h"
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

  // A new tree to draw: forgets what was drawn of the old one and every pending change.
  void start(const ElementTree& tree);

  // Something about how `e` is drawn has changed (its text, picture, tint, a token's pose, a
  // press); with `with_descendants`, the same for everything beneath it (a shown flag). An
  // element of another tree than the one started is ignored.
  void changed(const Element& e, bool with_descendants);
  // Whether anything changed since the last paint.
  bool has_changes() const { return !changed_.empty(); }
  // Marks, for every element changed since the last paint, the rectangle it covered when last
  // drawn and the one it covers now. Forgets the changes.
  void mark_damage(const ElementTree& tree, const Letterbox& box, Damage& damage);

  // Clears the whole render target to the backdrop and draws every element. Forgets pending
  // changes.
  void paint_all(const ElementTree& tree, const Letterbox& box, const std::string& pressed);
  // Draws only inside `clip` (output pixels): clears it as `paint_all` clears the canvas, then
  // draws every element overlapping it. Leaves the clip rectangle unset.
  void paint_clipped(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
                     PixelRect clip);

  // Makes the textures of every picture the tree has at its laid-out size, so that they are
  // ready before they are first shown.
  void preload(const ElementTree& tree, const Letterbox& box);
  // Drops every texture that depends on the scale.
  void forget_all();
  // The fades of appearing panels to draw with (appearing.h); null for none. It must outlive
  // its use here.
  void set_appearing(const Appearing* appearing) { appearing_ = appearing; }

 private:
  // name, width, height in output pixels
  using PictureKey = std::tuple<std::string, int, int>;

  SDL_Texture* picture(const std::string& name, int w, int h);
  void paint_picture(const Element& e, PixelRect r, float opacity);
  void draw_token(const Element& e, const ElementTree& tree, const Letterbox& box);
  // Where a token's centre is drawn: its board position, moved aside from the others on its
  // square (canvas pixels).
  Vec2 token_centre(const Element& e, const ElementTree& tree) const;
  // Works out every shown token's place beside the others on its square; a token whose place
  // moved is changed.
  void place_tokens(const ElementTree& tree);
  void draw_element(const Element& e, const ElementTree& tree, const Letterbox& box,
                    const std::string& pressed);
  // The output rectangle `e` covers when drawn now; empty when it is not shown.
  PixelRect covers(const Element& e, const ElementTree& tree, const Letterbox& box);
  void record_all(const ElementTree& tree, const Letterbox& box);

  SDL_Renderer* renderer_;
  LabelText& text_;
  PanelPieces panels_;
  std::map<PictureKey, SDL_Texture*> pictures_;
  // The tree being drawn, its elements' places in draw order, and what each covered when drawn.
  const ElementTree* tree_ = nullptr;
  std::unordered_map<const Element*, std::size_t> index_;
  std::vector<PixelRect> drawn_;
  // The shown modal panels that a later shown modal panel lies above: they are not drawn, so a
  // dialog over another never shows the one beneath through its dimmed backdrop.
  std::vector<const Element*> covered_modals_;
  void find_covered_modals(const ElementTree& tree);
  bool under_a_covered_modal(const Element& e) const;
  std::vector<std::size_t> changed_;  // indexes, possibly repeated
  std::unordered_map<const Element*, Vec2> token_offsets_;
  const Appearing* appearing_ = nullptr;
};

}  // namespace souk::sdl
