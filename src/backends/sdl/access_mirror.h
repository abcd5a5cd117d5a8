// What a screen reader is told of the screen the window draws: the controls that can be pressed
// now, in the keyboard's reading order (focus.h), each with the name a person reads on it, and
// what happens as it is told on screen (the log's new lines, the text of a dialog or of the
// menu's notice that comes up or changes). Plain code over the element tree, no SDL and no browser: the page mirrors it as
// buttons and a live region, as the window draws the tree. It only reads the tree.
//
// A control's name is the text of its shown labels (its own and its descendants', in the
// layout's order), in the interface language the screen writes them in. A label of symbols
// alone (no letter or digit) names nothing: a tick marks the control as selected, anything else
// is dropped. A control with no text of its own (the sound switch, the history control, the
// board's squares) takes a name of this file's, in the language the tree reads in (right to
// left: Arabic), a square its number and the name the caller gives it; the element's name when
// there is none.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "screen/element.h"

namespace souk::sdl {

struct MirroredControl {
  std::string element;     // the control's element name, which a press names
  std::string name;        // what a person reads on it
  bool selected = false;   // a chosen option (the language, the board)
  bool preferred = false;  // the layout's default control (the play control)
  bool operator==(const MirroredControl&) const = default;
};

struct MirrorView {
  std::vector<MirroredControl> controls;
  bool right_to_left = false;
  bool operator==(const MirrorView&) const = default;
};

// The element of the game screen whose text is the log's (the story's latest sentences).
inline constexpr const char* kLogElement = "txt_toast_log";
// The menu's notice (a store set aside, say): told as a dialog is, when it shows or changes.
inline constexpr const char* kNoticeElement = "txt_menu_notice";

// The controls of `tree` that can be pressed now, named. `square_names`: the board's squares'
// names in the board played (tile_hit[k] is square k; a square without one is told by its
// number alone).
MirrorView mirror_controls(const ElementTree& tree, const std::vector<std::string>& square_names);

// The name of the one control while an advert covers the screen: its close.
std::string advert_close_name(bool right_to_left);

// What is told as it happens: each call returns what came up since the last call on the same
// tree, in order. A tree not seen at the last call starts afresh: what it shows now is told
// (the story of a continued match, a dialog already open).
class AccessTeller {
 public:
  std::vector<std::string> take_news(const ElementTree& tree);

 private:
  // The lines of the log at the last call.
  std::vector<std::string> log_lines_;
  // Each shown modal panel's text, and the notice's, at the last call, by element name.
  std::map<std::string, std::string> panels_;
  const ElementTree* tree_ = nullptr;
};

// The lines of `after` that follow the longest run of lines with which `before` ends: what a
// log that scrolls had added. Every line when the two share no such run.
std::vector<std::string> lines_added(const std::vector<std::string>& before,
                                     const std::vector<std::string>& after);

}  // namespace souk::sdl
