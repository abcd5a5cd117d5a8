// The Arabic-shaping step of the window's text: one line of logical text (as the game writes it)
// into the visual order that a left-to-right glyph renderer draws as it stands, with Arabic
// letters in their joined presentation forms and lam-alef ligatures.
//
// Every label goes through it, whatever its language: English and digits come out as they went
// in, and an Arabic name written as plain text (a city of the Arab board in the English
// interface) is joined and ordered like any Arabic label.
//
// The paragraph's direction: with `Paragraph::ByAnyArabic` (labels of the Arabic interface) a
// line that holds a right-to-left letter anywhere is laid out right to left (digits and Latin runs
// inside it keep their own order: "دور اللاعب رقم 2" ends, on the left, with "2"); with
// `Paragraph::ByFirstLetter` (plain labels) the first letter with a direction decides, so an
// English sentence that ends in an Arabic name stays left to right. A line without any
// right-to-left letter, such as "-7", stays left to right either way. Split a text at line feeds
// (and wrap it) before shaping: each line is a paragraph of its own.
#pragma once

#include <string>
#include <string_view>

namespace souk::sdl {

struct ShapedLine {
  std::string visual;          // UTF-8, in drawing order, without bidi control marks
  bool right_to_left = false;  // the line was laid out right to left
};

enum class Paragraph { ByAnyArabic, ByFirstLetter };

ShapedLine shape_line(std::string_view logical_utf8, Paragraph direction = Paragraph::ByAnyArabic);

}  // namespace souk::sdl
