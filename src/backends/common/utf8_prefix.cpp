#include "backends/common/utf8_prefix.h"

#include <cstddef>
#include <string>

namespace souk {

namespace {

// The length of the UTF-8 character that starts at `at`: its byte count, 0 when it is cut off
// by the end of `bytes`, -1 when the bytes there start no valid character.
int utf8_length_at(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k < length; ++k) {
    if (at + k >= bytes.size()) return 0;
    const unsigned char next = byte(at + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (next < lo || next > hi) return -1;
  }
  return length;
}

}  // namespace

std::string first_utf8_chars(std::string_view bytes, int max_chars) {
  std::string out;
  std::size_t at = 0;
  for (int count = 0; count < max_chars && at < bytes.size(); ++count) {
    const int length = utf8_length_at(bytes, at);
    if (length == 0) break;
    if (length < 0) {
      out += "\xEF\xBF\xBD";
      ++at;
    } else {
      out.append(bytes.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    }
  }
  return out;
}

std::string quoted_prefix(std::string_view text, int max_chars) {
  std::string prefix = first_utf8_chars(text, max_chars);
  // A prefix that came out shorter than the text (or with replaced bytes) is marked as cut.
  if (prefix.size() >= text.size() && prefix == text) return "\"" + prefix + "\"";
  return "\"" + prefix + "…\" (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace souk
