#include "backends/sdl/label_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "backends/sdl/arabic_shaping.h"
#include "backends/sdl/text_layout.h"

namespace souk::sdl {

namespace {

// Canvas pixels between a left- or right-aligned line and the edge of its box.
constexpr float kPadding = 4;

bool shaping_on(const Element& e) {
  const Label* l = e.label();
  return l && l->shaping && l->shaping->enabled;
}

// Whether a line holds Arabic letters, in their base or presentation forms (U+0600..U+06FF,
// U+FB50..U+FDFF, U+FE70..U+FEFF), by the bytes that start them in UTF-8.
bool holds_arabic(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto b = static_cast<unsigned char>(line[i]);
    if (b >= 0xD8 && b <= 0xDB) return true;
    if (b == 0xEF && i + 1 < line.size()) {
      const auto next = static_cast<unsigned char>(line[i + 1]);
      if ((next >= 0xAD && next <= 0xB7) || (next >= 0xB9 && next <= 0xBB)) return true;
    }
  }
  return false;
}

// The shaping is told the script of the line while it is measured and drawn: without it,
// HarfBuzz leaves a mark such as the tanween of "جارٍ" on the letter's body instead of placing
// it below. The line is in visual order already, so the direction stays left to right.
class LineScript {
 public:
  LineScript(TTF_Font* font, std::string_view line) : font_(holds_arabic(line) ? font : nullptr) {
    if (font_) TTF_SetFontScriptName(font_, "Arab");
  }
  ~LineScript() {
    if (font_) TTF_SetFontScriptName(font_, "Zzzz");  // unknown: SDL_ttf's own default
  }
  LineScript(const LineScript&) = delete;
  LineScript& operator=(const LineScript&) = delete;

 private:
  TTF_Font* font_;
};

int text_width(TTF_Font* font, std::string_view text) {
  if (text.empty()) return 0;
  int w = 0, h = 0;
  const std::string s(text);
  const LineScript script(font, s);
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace

LabelText::LabelText(SDL_Renderer* renderer, FontBook& fonts) : renderer_(renderer), fonts_(fonts) {
  const char* log = std::getenv("SOUK_LOG_TEXT");
  log_shrunk_ = log && std::strcmp(log, "1") == 0;
}

LabelText::~LabelText() { forget_all(); }

void LabelText::release(Cached& c) {
  for (Line& l : c.lines)
    if (l.texture) SDL_DestroyTexture(l.texture);
  c.lines.clear();
}

void LabelText::forget_labels() {
  for (auto& [element, cached] : labels_) release(cached);
  labels_.clear();
}

void LabelText::forget_all() { forget_labels(); }

bool LabelText::matches(const Cached& c, const Element& e, int pixels, PixelRect box) const {
  return c.text == e.displayed_text() && c.shaped == shaping_on(e) && c.pixels == pixels &&
         c.bold == e.style.bold && c.heading == e.style.heading && c.color == e.style.text_color &&
         c.align == e.style.align && c.align_fixed == e.style.align_fixed &&
         c.keep_newest == e.style.keep_newest && c.box_w == box.w && c.box_h == box.h;
}

bool LabelText::is_current(const Element& e) const {
  auto it = labels_.find(&e);
  return it != labels_.end() && it->second.text == e.displayed_text() &&
         it->second.shaped == shaping_on(e);
}

void LabelText::build(Cached& c, const Element& e, int pixels, PixelRect box, float scale) {
  release(c);
  c.text = e.displayed_text();
  c.shaped = shaping_on(e);
  c.pixels = pixels;
  c.bold = e.style.bold;
  c.color = e.style.text_color;
  c.align = e.style.align;
  c.align_fixed = e.style.align_fixed;
  c.keep_newest = e.style.keep_newest;
  c.left_out = 0;
  c.box_w = box.w;
  c.box_h = box.h;
  c.heading = e.style.heading;
  if (c.text.empty()) return;

  // Smaller steps by a tenth until the lines fit the box, down to about half the size.
  const float padding = c.align == Align::Center ? 0.0f : kPadding * scale;
  const float max_width = static_cast<float>(box.w) - 2 * padding;
  Laid laid = lay_out(c, pixels, max_width);
  // A line that cannot break to the box's width (one long word) counts as not fitting too.
  const auto fits = [&](const Laid& l) {
    const int widest = l.widths.empty() ? 0 : *std::max_element(l.widths.begin(), l.widths.end());
    return l.height <= box.h && static_cast<float>(widest) <= std::max(max_width, 0.0f);
  };
  if (c.keep_newest) {
    const std::size_t paragraphs = split_lines(c.text).size();
    while (!fits(laid) && c.left_out + 1 < paragraphs) {
      ++c.left_out;
      laid = lay_out(c, pixels, max_width);
    }
  }
  int size = pixels;
  while (!fits(laid)) {
    const int smaller = next_smaller_size(size, pixels);
    if (smaller == 0) break;  // about half the size: lines too many for the box are clipped
    size = smaller;
    laid = lay_out(c, size, max_width);
  }
  // A line still wider than the box (a word that cannot break) shrinks further, to the width:
  // text never runs past its box's sides. Each step is smaller, so this ends.
  const auto widest = [](const Laid& l) {
    return l.widths.empty() ? 0 : *std::max_element(l.widths.begin(), l.widths.end());
  };
  while (max_width > 0 && static_cast<float>(widest(laid)) > max_width && size > 1) {
    const int to_width = static_cast<int>(static_cast<float>(size) * max_width / static_cast<float>(widest(laid)));
    size = std::max(1, std::min(size - 1, to_width));
    laid = lay_out(c, size, max_width);
  }
  if (log_shrunk_ && size < pixels)
    std::fprintf(stderr, "souk: text %s drawn at %d px, not %d\n", e.name().c_str(), size, pixels);
  if (laid.visual.empty()) return;

  std::vector<float> widths(laid.widths.begin(), laid.widths.end());
  const std::vector<float> xs =
      line_offsets(c.align, laid.right_to_left, static_cast<float>(box.w), widths, padding, c.align_fixed);
  const int top = (box.h - laid.height) / 2;
  const SDL_Color color{c.color.r, c.color.g, c.color.b, c.color.a};
  for (std::size_t i = 0; i < laid.visual.size(); ++i) {
    TTF_Font* f = font(laid.fonts[i]);
    if (laid.visual[i].empty() || !f) continue;
    SDL_Surface* surface = nullptr;
    {
      const LineScript script(f, laid.visual[i]);
      surface = TTF_RenderUTF8_Blended(f, laid.visual[i].c_str(), color);
    }
    if (!surface) continue;
    Line line;
    line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    line.x = static_cast<int>(std::lround(xs[i]));
    line.y = top + laid.tops[i];
    line.w = surface->w;
    line.h = surface->h;
    SDL_FreeSurface(surface);
    if (line.texture) c.lines.push_back(line);
  }
}

// Wrap in logical order, then shape each line on its own. Every label is shaped, also with its
// shaping component off: the game writes Arabic city names as plain text in the English
// interface, and unshaped they would show as loose letters in the wrong order.
LabelText::Laid LabelText::lay_out(const Cached& c, int pixels, float max_width) {
  Laid out;
  const std::pair<int, bool> body{pixels, c.bold};
  const std::pair<int, bool> head =
      c.heading > 0
          ? std::pair{std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * c.heading))), true}
          : body;
  if (!font(body) || !font(head)) return out;
  const Paragraph direction = c.shaped ? Paragraph::ByAnyArabic : Paragraph::ByFirstLetter;
  bool first = true;
  int y = 0;
  std::size_t paragraph = 0;
  for (const std::string& logical : split_lines(c.text)) {
    if (paragraph++ < c.left_out) continue;
    const std::pair<int, bool> f = first ? head : body;
    first = false;
    // The font is asked for at each use: the other size of the same weight may have been set
    // between two uses.
    const MeasureText measure = [this, f, direction](std::string_view line) {
      return static_cast<float>(text_width(font(f), shape_line(line, direction).visual));
    };
    for (std::string& piece : wrap_line(logical, max_width, measure)) {
      ShapedLine s = shape_line(piece, direction);
      out.right_to_left = out.right_to_left || s.right_to_left;
      out.widths.push_back(text_width(font(f), s.visual));
      out.visual.push_back(std::move(s.visual));
      out.fonts.push_back(f);
      if (!out.tops.empty()) y += TTF_FontLineSkip(font(out.fonts[out.fonts.size() - 2]));
      out.tops.push_back(y);
    }
  }
  if (!out.fonts.empty()) out.height = y + TTF_FontHeight(font(out.fonts.back()));
  return out;
}

LabelText::Cached& LabelText::lines_for(const Element& e, PixelRect box, float scale) {
  const int pixels = std::max(1, static_cast<int>(std::lround(e.style.font_size * scale)));
  Cached& c = labels_[&e];
  if (!matches(c, e, pixels, box)) build(c, e, pixels, box, scale);
  return c;
}

PixelRect LabelText::extent(const Element& e, PixelRect box, float scale) {
  if (!e.has_label()) return PixelRect{};
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const Line& l : lines_for(e, box, scale).lines) {
    const int lx = box.x + l.x, ly = box.y + l.y;
    x0 = any ? std::min(x0, lx) : lx;
    y0 = any ? std::min(y0, ly) : ly;
    x1 = any ? std::max(x1, lx + l.w) : lx + l.w;
    y1 = any ? std::max(y1, ly + l.h) : ly + l.h;
    any = true;
  }
  return any ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

void LabelText::draw(const Element& e, PixelRect box, float scale, std::uint8_t alpha) {
  if (!e.has_label()) return;
  const Cached& c = lines_for(e, box, scale);
  for (const Line& l : c.lines) {
    const SDL_Rect dst{box.x + l.x, box.y + l.y, l.w, l.h};
    SDL_SetTextureAlphaMod(l.texture, alpha);
    SDL_RenderCopy(renderer_, l.texture, nullptr, &dst);
  }
}

}  // namespace souk::sdl
