// The Arabic-shaping step of the window's text: one line of logical text (as the game writes it)
// into the visual order that a left-to-right glyph renderer draws as it stands, with Arabic
// letters in their joined presentation forms and lam-alef ligatures.
//
// A line that holds a right-to-left letter is laid out as a right-to-left paragraph (digits and
// Latin runs inside it keep their own order: "دور اللاعب رقم 2" ends, on the left, with "2"); a
// line without one, such as "-7", stays left to right. Split a text at line feeds (and wrap it)
// before shaping: each line is a paragraph of its own.
#pragma once

#include <string>
#include <string_view>

namespace souk::sdl {

struct ShapedLine {
  std::string visual;          // UTF-8, in drawing order, without bidi control marks
  bool right_to_left = false;  // the line was laid out right to left
};

ShapedLine shape_line(std::string_view logical_utf8);

}  // namespace souk::sdl
