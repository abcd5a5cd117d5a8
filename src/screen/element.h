// The element tree of one screen: panels, labels, controls, pictures and tokens, built from the
// screen's layout file and never changed in shape afterwards.
//
// Sections: geometry and style; components of an element; Element; ScreenObserver; ElementTree.
//
// Every change the game makes to an element (shown flag, text, picture, tint, sound, token
// glide) is reported to the tree's observer, which the headless driver turns into its trace and
// the window into a redraw.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "match/board.h"
#include "match/turn.h"

namespace souk {

class Audio;

// --- geometry and style (canvas pixels of the layout's canvas: 540 x 960 for the portrait shape) ---

struct Vec2 {
  float x = 0, y = 0;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

enum class Align { Left, Center, Right };

// How the window draws an element; the game logic never reads it.
struct Style {
  std::optional<Rgba> fill;
  std::optional<Rgba> border;
  float radius = 0;
  Rgba text_color{20, 20, 20, 255};
  float font_size = 18;
  bool bold = false;
  Align align = Align::Center;
  // A label's first line drawn this many times larger, in bold, as a heading over the lines
  // below it; 0 for none.
  float heading = 0;
  // Layout key "mirror", the name of a row: in an interface read right to left the elements of
  // one row (the same name under the same parent) swap sides within the span they cover
  // together, their descendants with them, and their left or right alignment is swapped, so
  // that a caption and its figure, or two buttons side by side, read from the right. A row of
  // one element, and a row inside an element with a label (an icon beside the parent's own
  // text), turn about the parent's middle instead. Empty for an element that stays where it is.
  std::string mirror;
  // Set while the element stands mirrored: its alignment is the side its text keeps, whatever
  // the direction of a line (otherwise a left-aligned line that reads right to left is drawn
  // from the right).
  bool align_fixed = false;
  // Layout key "keep_newest" of a label: when its lines do not fit its box, its first
  // paragraphs (up to a line feed) are left out, oldest first, until the rest fit at its size;
  // only then is it drawn smaller. For a log, whose newest lines matter most.
  bool keep_newest = false;
};

// --- components ---

// Shows its source text with Arabic letters joined and ordered, while enabled. Once switched
// off it stays off and the element shows its plain text.
struct ArabicShaping {
  std::string source;
  bool enabled = true;
};

struct Label {
  std::string plain;
  std::optional<ArabicShaping> shaping;
  const std::string& displayed() const {
    return shaping && shaping->enabled ? shaping->source : plain;
  }
};

// A token stands on the board at a position in board units and faces an angle in degrees. Its
// physics body carries a pending move over to the token in the physics step of the frame.
struct Token {
  int seat = 0;
  Vec2 position;
  float facing = 0;
  std::optional<Vec2> pending_move;
  Vec2 body_position() const { return position; }
};

class ElementTree;

// --- Element ---

class Element {
 public:
  Element(ElementTree& tree, std::string name, Element* parent)
      : tree_(tree), name_(std::move(name)), parent_(parent) {}
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& name() const { return name_; }
  Element* parent() const { return parent_; }
  const std::vector<Element*>& children() const { return children_; }
  bool is_descendant_of(const Element& other) const;

  // The element's own shown flag, and whether it and every ancestor are shown.
  bool shown() const { return shown_; }
  bool shown_in_hierarchy() const;
  void show() { set_shown(true); }
  void hide() { set_shown(false); }
  void set_shown(bool shown);

  // Label. The setters do nothing on an element without a label.
  bool has_label() const { return label_.has_value(); }
  bool has_shaping() const { return label_ && label_->shaping.has_value(); }
  const std::string& displayed_text() const;
  void set_plain_text(std::string_view text);
  void set_shaping_source(std::string_view text);
  void switch_off_shaping();
  const Label* label() const { return label_ ? &*label_ : nullptr; }

  // Picture (a picture element or a picture renderer) and the renderer's tint.
  bool has_picture() const { return picture_.has_value(); }
  const std::string& picture() const;
  void set_picture(std::string_view picture);
  bool has_tint() const { return tint_.has_value(); }
  Rgba tint() const { return tint_.value_or(Rgba{255, 255, 255, 255}); }
  void set_tint(Rgba tint);

  // Sound source: plays the clip set in the layout.
  bool has_sound() const { return sound_.has_value(); }
  void play_sound();

  // Token and its physics body; null when the element is no token.
  Token* token() { return token_ ? &*token_ : nullptr; }
  const Token* token() const { return token_ ? &*token_ : nullptr; }
  void set_facing(float degrees);
  void move_body(Vec2 to);  // the physics step carries it to the token

  // Control: the operation it runs when pressed; empty when the element is no control.
  const std::string& operation() const { return operation_; }
  bool is_control() const { return !operation_.empty(); }
  bool modal() const { return modal_; }
  // The control a keyboard player is most likely to want when it comes up (the play control):
  // the window's focus goes to it then, and Enter or Space presses it. Layout key "default".
  bool default_control() const { return default_control_; }
  // The service component the layout places on this element ("" for none).
  const std::string& component() const { return component_; }

  Rect rect;       // absolute, canvas pixels
  Style style;
  int draw_order = 0;  // larger is drawn later, above

 private:
  friend class LayoutLoader;
  friend class ElementTree;  // its copy
  ElementTree& tree_;
  std::string name_;
  Element* parent_;
  std::vector<Element*> children_;
  bool shown_ = true;
  bool modal_ = false;
  bool default_control_ = false;
  std::optional<Label> label_;
  std::optional<std::string> picture_;
  std::optional<Rgba> tint_;
  std::optional<std::string> sound_;
  std::optional<Token> token_;
  std::string operation_;
  std::string component_;
};

// --- ScreenObserver ---

class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void on_shown_changed(const Element&, bool /*shown*/) {}
  virtual void on_text(const Element&, const std::string& /*text*/, bool /*shaped*/) {}
  virtual void on_picture(const Element&, const std::string& /*picture*/) {}
  virtual void on_tint(const Element&, Rgba) {}
  virtual void on_sound(const Element&) {}
  virtual void on_glide(int /*seat*/, Vec2 /*to*/, float /*facing*/) {}
  virtual void on_arrive(int /*seat*/, Vec2 /*at*/) {}
  // A person pressed `control`, just before its operation runs.
  virtual void on_press(const Element& /*control*/) {}
  // The seat on turn decided (turn.h), just before the decision is carried out.
  virtual void on_decision(const Decision& /*decision*/) {}
  // The tree took another shape's geometry and styles (ElementTree::take_shape): every element
  // may stand elsewhere, at another size, on another canvas. Nothing the game sees changed.
  virtual void on_reshaped(const ElementTree& /*tree*/) {}
};

// --- ElementTree ---

class ElementTree {
 public:
  // Whether the interface reads right to left (Arabic): the controllers set it with the
  // interface language, and the keyboard's reading order then runs each row from the right.
  // A change mirrors every element the layout marks "mirror" (Style::mirror), or puts it back,
  // and tells the observer and every listener (on_reshaped); setting the value the tree already
  // has changes nothing.
  bool right_to_left() const { return right_to_left_; }
  void set_right_to_left(bool value);

  // The field that typed text goes into now (a name being typed), or null. While there is one,
  // the window takes text input (a phone's own keyboard comes up) and Backspace erases the last
  // character instead of going back. Set by the component that owns the field; an element of
  // another tree must not be passed.
  Element* text_entry() const { return text_entry_; }
  void set_text_entry(Element* field) { text_entry_ = field; }

  explicit ElementTree(std::string source_file) : source_file_(std::move(source_file)) {}
  ElementTree(const ElementTree&) = delete;
  ElementTree& operator=(const ElementTree&) = delete;

  const std::string& source_file() const { return source_file_; }
  // A tree of the same elements as this one holds them now, with its picture lists, canvas,
  // board mapping, banner and reading direction; no observer, listeners or audio.
  std::unique_ptr<ElementTree> copy() const;
  Element* root() const { return elements_.empty() ? nullptr : elements_.front().get(); }
  // Null for an unknown name.
  Element* find(std::string_view name) const;
  // Every element, in draw order (the layout's document order).
  const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

  // Named picture lists of the layout (square pictures, die faces); empty when absent.
  const std::vector<std::string>& picture_list(std::string_view name) const;

  // Whether a person could press `control` now: it is a control, shown with all its ancestors,
  // and no shown modal panel drawn above it covers it (a modal panel does not cover its own
  // descendants).
  bool can_press(const Element& control) const;
  // The control a press at `point` reaches, or null (nothing there, or a modal panel above).
  Element* control_at(Vec2 point) const;

  // Board units to canvas pixels, for drawing tokens: scaled about the origin and, in a shape
  // whose board lies turned (its long sides across a wide screen), turned with it.
  Vec2 board_to_canvas(Vec2 board) const;
  // How far the board lies turned on the canvas, in quarter turns clockwise (0 to 3).
  int board_quarter_turns() const { return board_turns_; }
  Vec2 canvas_size() const { return canvas_; }
  // Where the advert banner lies on the canvas, when the layout says so (else the window's own
  // strip across the top).
  const std::optional<Rect>& banner_strip() const { return banner_; }

  // What a shape of a screen sets apart from the others: the canvas, the board's mapping, the
  // banner's strip, and every element's rectangle and style, in draw order, as the layout file
  // gives them (read left to right, whatever the tree's reading direction now).
  struct Geometry {
    Vec2 canvas;
    Vec2 board_origin;
    Vec2 board_scale;
    int board_turns = 0;
    std::optional<Rect> banner;
    std::vector<std::pair<Rect, Style>> elements;
  };
  Geometry geometry() const;
  // Takes the geometry of another shape of the same screen (the same elements in the same
  // order: LayoutLoader::check_same_elements), mirrored when the tree reads right to left, then
  // tells the observer and every listener (on_reshaped). What the game set (shown flags, texts,
  // pictures, tints, tokens) stays.
  // A geometry with another number of elements is refused (returns false, nothing changes).
  bool take_shape(const Geometry& shape);

  // Carries every pending token move to its token.
  void step_physics();

  void set_observer(ScreenObserver* observer) { observer_ = observer; }
  ScreenObserver* observer() const { return observer_; }
  // Further watchers of the same changes, told after the observer in the order added, so that
  // whatever they change in reaction comes after the change itself (the trace keeps the order).
  // A listener removes itself before it goes; adding one twice tells it twice.
  void add_listener(ScreenObserver& listener) { listeners_.push_back(&listener); }
  void remove_listener(ScreenObserver& listener);
  // Tells the observer, then every listener.
  template <class Tell>
  void notify(Tell&& tell) const {
    if (observer_) tell(*observer_);
    for (ScreenObserver* l : listeners_) tell(*l);
  }
  void set_audio(Audio* audio) { audio_ = audio; }
  Audio* audio() const { return audio_; }

 private:
  friend class LayoutLoader;
  using Placed = std::vector<std::pair<Rect, Style>>;
  // Mirrors the rows of `placed` (one entry per element, in draw order) or, applied to what it
  // gave, puts them back: parents before children, each row within its own span.
  void mirror_marked(Placed& placed) const;
  void place(const Placed& placed);
  bool right_to_left_ = false;
  Element* text_entry_ = nullptr;
  std::string source_file_;
  std::vector<std::unique_ptr<Element>> elements_;
  std::map<std::string, Element*, std::less<>> by_name_;
  std::vector<Element*> tokens_;  // the token elements, so the physics step need not search
  std::map<std::string, std::vector<std::string>, std::less<>> picture_lists_;
  Vec2 canvas_{540, 960};
  Vec2 board_origin_{270, 480};
  Vec2 board_scale_{50, 50};  // pixels per board unit across and up; board y grows upward
  int board_turns_ = 0;       // quarter turns clockwise, applied before the scale
  std::optional<Rect> banner_;
  ScreenObserver* observer_ = nullptr;
  std::vector<ScreenObserver*> listeners_;
  Audio* audio_ = nullptr;
};

}  // namespace souk
