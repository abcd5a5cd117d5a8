// What an HTTP client keeps of a body: its first whole UTF-8 characters. Shared by the clients
// of every platform, so that the probe reads the same text wherever it runs.
#pragma once

#include <string>
#include <string_view>

namespace souk {

// The first whole characters of `bytes`, at most `max_chars` of them. A character cut off at the
// end of `bytes` is left out; a byte that starts no valid UTF-8 character counts as one
// character and reads as U+FFFD, so the text is always valid UTF-8.
std::string first_utf8_chars(std::string_view bytes, int max_chars);

// `text` as a log line quotes a stored value: in double quotes, at most its first `max_chars`
// characters (first_utf8_chars), and when it was cut, an ellipsis and its size in bytes. A damaged
// value may be any length; the line it costs stays short.
std::string quoted_prefix(std::string_view text, int max_chars = 40);

}  // namespace souk
