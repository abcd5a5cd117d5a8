#include "backends/sdl/text_layout.h"

#include <algorithm>
#include <cctype>

namespace souk::sdl {

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    std::string_view line =
        text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

namespace {

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A word of digits (with a sign or a closing mark such as "150," or "-37") or of punctuation
// alone (":") means little on a line of its own.
bool clings_to_previous(std::string_view word) {
  for (unsigned char c : word)
    if (c >= 0x80 || std::isalpha(c)) return false;  // a letter, Latin or (any byte of) Arabic
  return true;
}

// The words, with each number and each lone punctuation mark kept with the word before it, so
// that a break never leaves "0" or ":" by itself at the start of a line.
std::vector<std::string> unbreakable_pieces(std::string_view line) {
  std::vector<std::string> pieces;
  for (std::string_view word : words_of(line)) {
    if (!pieces.empty() && clings_to_previous(word)) pieces.back() += " " + std::string(word);
    else pieces.emplace_back(word);
  }
  return pieces;
}


// A piece of a line between breaks; `glued` continues the word before it without a space.
struct Piece {
  std::string text;
  bool glued = false;
};

// A word wider than the box that holds a '/' (a path) may break after each '/'.
void add_word(std::vector<Piece>& pieces, const std::string& word, float max_width,
              const MeasureText& measure) {
  if (word.find('/') == std::string::npos || measure(word) <= max_width) {
    pieces.push_back({word, false});
    return;
  }
  std::size_t start = 0;
  bool glued = false;
  while (start < word.size()) {
    // Never after a leading '/': a path keeps its first folder's name with its slash.
    std::size_t slash = word.find('/', start + 1);
    const std::size_t end = slash == std::string::npos ? word.size() : slash + 1;
    pieces.push_back({word.substr(start, end - start), glued});
    glued = true;
    start = end;
  }
}

}  // namespace

std::vector<std::string> wrap_line(std::string_view line, float max_width,
                                   const MeasureText& measure) {
  if (measure(line) <= max_width) return {std::string(line)};
  std::vector<Piece> words;
  for (const std::string& word : unbreakable_pieces(line)) add_word(words, word, max_width, measure);
  if (words.empty()) return {std::string(line)};
  std::vector<std::string> out;
  std::string current;
  for (const Piece& piece : words) {
    const std::string& word = piece.text;
    if (current.empty()) {
      current.assign(word);
      continue;
    }
    std::string candidate = current + (piece.glued ? "" : " ") + std::string(word);
    if (measure(candidate) <= max_width) {
      current = std::move(candidate);
    } else {
      out.push_back(std::move(current));
      current.assign(word);
    }
  }
  out.push_back(std::move(current));
  return out;
}

int next_smaller_size(int size, int full) {
  if (size * 10 <= full * 5) return 0;
  const int next = size * 9 / 10;
  return next >= 1 ? next : 0;
}

std::vector<float> line_offsets(Align align, bool right_to_left, float box_width,
                                const std::vector<float>& widths, float padding, bool align_fixed) {
  std::vector<float> out;
  out.reserve(widths.size());
  if (right_to_left && align == Align::Left && !align_fixed) align = Align::Right;
  const float block = widths.empty() ? 0.0f : *std::max_element(widths.begin(), widths.end());
  float block_left = 0;
  switch (align) {
    case Align::Left:
      block_left = padding;
      break;
    case Align::Right:
      block_left = box_width - padding - block;
      break;
    case Align::Center:
      block_left = (box_width - block) / 2;
      break;
  }
  for (float w : widths) {
    if (right_to_left) {
      out.push_back(block_left + block - w);
    } else if (align == Align::Center) {
      out.push_back((box_width - w) / 2);
    } else if (align == Align::Right) {
      out.push_back(box_width - padding - w);
    } else {
      out.push_back(padding);
    }
  }
  return out;
}

}  // namespace souk::sdl
