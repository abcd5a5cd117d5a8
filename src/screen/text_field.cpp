/*
 * Keeps one typed line as whole, well-formed UTF-8 within a byte bound, and tells a label how to
 * draw it. Input is walked one character at a time: the length check decides whether the next
 * bytes form a character, and malformed bytes and controls are skipped before anything is
 * appended. Erasing and the search for Arabic letters rely on the same character boundaries.
 */
#include "screen/text_field.h"

#include <cstdint>

#include "screen/element.h"

namespace souk {

std::size_t utf8_character_length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // Indexed by length: the lowest code point that needs that many bytes. C1 81 decodes to 0x41,
  // below 0x80, so it is rejected as overlong.
  constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

namespace {

bool is_control(std::string_view character) {
  const auto lead = static_cast<std::uint8_t>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080..U+009F: C1 controls, written C2 80..C2 9F.
  return character.size() == 2 && lead == 0xC2 && static_cast<std::uint8_t>(character[1]) < 0xA0;
}

// Needs one whole character as measured by utf8_character_length, since nothing is checked here.
// D8 B9 gives 0x600 | 0x39 = 0x639.
std::uint32_t code_point(std::string_view character) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(character[i])); };
  switch (character.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

}  // namespace

void TextField::set_text(std::string_view text) {
  text_.clear();
  type(text);
}

bool TextField::type(std::string_view utf8) {
  bool changed = false;
  while (!utf8.empty()) {
    const std::size_t length = utf8_character_length(utf8);
    // Skipping a single byte lets reading resume at the next good character.
    if (length == 0) {
      utf8.remove_prefix(1);
      continue;
    }
    const std::string_view character = utf8.substr(0, length);
    utf8.remove_prefix(length);
    if (is_control(character)) continue;
    // Stops instead of skipping: with 3 of 4 bytes used, a two-byte character ends the input, even
    // if a one-byte character after it would fit.
    if (text_.size() + length > most_bytes_) break;
    text_.append(character);
    changed = true;
  }
  return changed;
}

bool TextField::erase(int count) {
  bool changed = false;
  for (; count > 0 && !text_.empty(); --count) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, then cuts from there.
    std::size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<std::uint8_t>(text_[start]) & 0xC0) == 0x80) --start;
    text_.erase(start);
    changed = true;
  }
  return changed;
}

bool holds_arabic_script(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = utf8_character_length(text);
    if (length == 0) {
      text.remove_prefix(1);
      continue;
    }
    const std::uint32_t c = code_point(text.substr(0, length));
    text.remove_prefix(length);
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
      return true;
  }
  return false;
}

void show_typed_text(Element& label, std::string_view text) {
  if (!label.has_label()) return;
  // has_shaping() is asked first because the next test reads through the shaping pointer.
  if (label.has_shaping() && label.label()->shaping->enabled)
    label.set_shaping_source(text);
  else
    label.set_plain_text(text);
}

}  // namespace souk
