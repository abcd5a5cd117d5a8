// Laying out a label's text in its box, apart from glyphs: the text is split at line feeds, each
// line is wrapped at spaces to the box width, and every line gets its horizontal place.
//
// Arabic text is wrapped in logical order and only then shaped and ordered line by line (a text
// ordered as a whole and wrapped afterwards would stack its lines in reverse). Lines of a
// right-to-left label are right-aligned within the block of lines: a left-aligned label is
// mirrored to the right, a centred one keeps its block centred.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/element.h"

namespace souk::sdl {

// The lines of `text` between line feeds; a carriage return before a line feed is dropped.
// An empty text is one empty line; a trailing line feed ends with an empty line.
std::vector<std::string> split_lines(std::string_view text);

// Width of a line of text as drawn, in the unit of the box width.
using MeasureText = std::function<float(std::string_view)>;

// Breaks one line at spaces so that each piece fits `max_width`; a word wider than the box breaks
// after each '/' it holds (a path), else stands alone on its line (the label then shrinks). A word without letters (a number such as "0" or "-37", a ":") is never put
// at the start of a line: it goes down with the word before it. Spaces at a break are dropped,
// and within a wrapped line runs of spaces become one. An empty line stays one empty line.
std::vector<std::string> wrap_line(std::string_view line, float max_width,
                                   const MeasureText& measure);

// The next smaller body size to try for a label whose lines do not fit its box, from `size`,
// for a label of `full` pixels: a tenth smaller each step, until a step has reached half the
// full size or less, and never below 1 pixel. 0 when there is no smaller size left to try: the
// text is drawn at `size`. Every label's steps end, whatever its size.
int next_smaller_size(int size, int full);

// The left edge of each line, from the left edge of the box, for lines of the given widths.
// `padding` keeps left- and right-aligned lines off the box's edges. A left-aligned block of
// lines that read right to left is drawn from the right, unless `align_fixed` (Style).
std::vector<float> line_offsets(Align align, bool right_to_left, float box_width,
                                const std::vector<float>& line_widths, float padding,
                                bool align_fixed = false);

}  // namespace souk::sdl
