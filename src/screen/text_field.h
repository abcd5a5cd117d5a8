// A line of text a person types, such as a seat's name: UTF-8 in any script, edited at its end
// (a name is typed and corrected from its end, on a phone's keyboard as on a desktop's).
//
// Typed text is taken a whole character at a time: control characters (line breaks, tabs) and
// bytes that are no UTF-8 character are dropped, and a character that would take the text past
// its bound is refused whole, so the text is always whole characters. Erasing removes whole
// characters (every byte of one, never half of an Arabic letter).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "match/table.h"

namespace souk {

class Element;

class TextField {
 public:
  // A field of at most `most_bytes` bytes of UTF-8 (a seat's name by default).
  explicit TextField(std::size_t most_bytes = kLongestName) : most_bytes_(most_bytes) {}

  const std::string& text() const { return text_; }
  // Replaces the text with `text`, taken as typed into an empty field.
  void set_text(std::string_view text);
  // Appends what was typed, as described above. Returns whether the text changed.
  bool type(std::string_view utf8);
  // Removes the last `count` characters (fewer when the text has fewer). Returns whether the
  // text changed.
  bool erase(int count);

 private:
  std::size_t most_bytes_;
  std::string text_;
};

// The length in bytes of the UTF-8 character that starts `text`, or 0 when `text` does not start
// with a whole, well-formed one (a stray continuation byte, a cut or overlong sequence, a
// surrogate, a code point past U+10FFFF). Needs nothing of `text` beyond that character.
std::size_t utf8_character_length(std::string_view text);

// Whether `text` holds a letter of the Arabic script (its blocks and presentation forms).
bool holds_arabic_script(std::string_view text);

// Shows `text` in a label as typed text: joined and in reading order through the label's
// Arabic-shaping component when it has one that is on (a Latin name is drawn as it is by it),
// else as plain text. Does nothing on an element without a label.
void show_typed_text(Element& label, std::string_view text);

}  // namespace souk
