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
  // How many pictures' textures are kept for drawing again (every name at every size drawn, but
  // only the newest money chart).
  std::size_t pictures_kept() const { return pictures_.size(); }

  // Something about how `e` is drawn has changed (its text, picture, tint, a token's pose, a
  // press); with `with_descendants`, the same for everything beneath it (a shown flag). An
  // element of another tree than the one started is ignored.
  void changed(const Element& e, bool with_descendants);
  // Whether anything changed since the last paint.
  bool has_changes() const { return !changed_.empty(); }
  // Marks, for every element changed since the last paint, the rectangle it covered when last
  // drawn and the one it covers now. Forgets the changes. A blended fade whose opacity changed
  // (`recompose`) marks what it covers in `compose`: there only the layers are put together
  // again, which draws nothing of what they hold.
  void mark_damage(const ElementTree& tree, const Letterbox& box, Damage& damage, Damage& compose);

  // Clears the whole render target to the backdrop and draws every element. Forgets pending
  // changes.
  void paint_all(const ElementTree& tree, const Letterbox& box, const std::string& pressed);
  // Before the damage is painted: the blended fade's layers drawn again where `damage` (the
  // changes marked, not the composing) touches what the fade covers.
  void refresh_layers(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
                      const Damage& damage);
  // Draws only inside `clip` (output pixels): clears it as `paint_all` clears the canvas, then
  // draws every element overlapping it. Leaves the clip rectangle unset.
  void paint_clipped(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
                     PixelRect clip);

  // --- a fade drawn by blending ---
  // `e`, a panel fading in (appearing.h), or null: the one fade drawn as a blend of two layers
  // rather than element by element. What fades is `e` and everything in it, but for a panel over
  // the whole canvas (a dialog's dimming cover), which dims the screen at once: only what it
  // holds fades in (the dialog's card). The painter keeps two textures: what lies beneath what
  // fades, and the same with it drawn over at full opacity. A frame of the fade copies the first
  // and blends the second over it at the fade's opacity, inside what fades covers only, then
  // draws what lies above `e` there: a step of the fade costs two copies of the card's
  // rectangle, where drawing every element the dialog covers (the whole canvas) cost a whole
  // repaint. The layers are drawn again only where something changed. At full opacity the blend
  // is the second layer itself, which is what drawing every element gives, so the fade ends
  // (null) without anything drawn again. A new `e` is drawn again where it covers at the next
  // paint.
  void set_blended(const Element* e);
  const Element* blended() const { return blended_; }
  // The blended fade's opacity changed: its layers are to be put together again.
  void recompose() { recompose_due_ = true; }

  // Makes the textures of every picture the tree has at its laid-out size, so that they are
  // ready before they are first shown.
  void preload(const ElementTree& tree, const Letterbox& box);
  // A picture by name at a size in output pixels.
  struct Wanted {
    std::string name;
    int w = 0, h = 0;
    bool operator==(const Wanted&) const = default;
  };
  // What `preload` would make, each once, in the tree's order: the pictures at their laid-out
  // size that are not kept yet.
  std::vector<Wanted> pictures_to_make(const ElementTree& tree, const Letterbox& box) const;
  // Makes and keeps the texture of one picture (nothing when it is kept already).
  void make_picture(const Wanted& wanted) { picture(wanted.name, wanted.w, wanted.h); }
  // Drops every texture that depends on the scale.
  void forget_all();
  // The fades of appearing panels to draw with (appearing.h); null for none. It must outlive
  // its use here.
  void set_appearing(const Appearing* appearing) { appearing_ = appearing; }

 private:
  // name, width, height in output pixels
  using PictureKey = std::tuple<std::string, int, int>;

  SDL_Texture* picture(const std::string& name, int w, int h);
  void forget_charts();
  void paint_picture(const Element& e, PixelRect r, float opacity);
  void draw_token(const Element& e, const ElementTree& tree, const Letterbox& box);
  // Where a token's centre is drawn: its board position, moved aside from the others on its
  // square (canvas pixels).
  Vec2 token_centre(const Element& e, const ElementTree& tree) const;
  // Works out every shown token's place beside the others on its square; a token whose place
  // moved is changed.
  void place_tokens(const ElementTree& tree);
  // With `apart`, the fade of that element is left out of the opacity (it is blended whole).
  void draw_element(const Element& e, const ElementTree& tree, const Letterbox& box,
                    const std::string& pressed, const Element* apart = nullptr);
  // The output rectangle `e` covers when drawn now; empty when it is not shown.
  PixelRect covers(const Element& e, const ElementTree& tree, const Letterbox& box);
  void record_all(const ElementTree& tree, const Letterbox& box);
  // Draws, clipped to `r`, the elements [from, to) of the tree that overlap it.
  void draw_range(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
                  PixelRect r, std::size_t from, std::size_t to, const Element* apart);
  // The blended fade: the elements it draws ([first, last) in draw order), what they cover, the
  // layers drawn within `r`, and the two put together within `r` with what lies above.
  bool blending(const ElementTree& tree) const;
  const Element* dims_at_once(const ElementTree& tree) const;
  std::size_t blended_first(const ElementTree& tree) const;
  std::size_t blended_end(const ElementTree& tree) const;
  PixelRect blended_covers(const ElementTree& tree) const;
  bool make_layers(const Letterbox& box);
  void draw_layers(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
                   PixelRect r);
  void compose(const ElementTree& tree, const Letterbox& box, const std::string& pressed,
               PixelRect r);
  void forget_layers();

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
  // The blended fade.
  const Element* blended_ = nullptr;
  bool recompose_due_ = false;
  bool layers_due_ = false;  // the layers are drawn whole at the next paint
  PixelRect blended_drawn_{};  // what the fade covered when its layers were drawn
  SDL_Texture* beneath_ = nullptr;
  SDL_Texture* with_ = nullptr;
  int layers_w_ = 0, layers_h_ = 0;
  std::uint32_t layers_format_ = 0;
};

}  // namespace souk::sdl
