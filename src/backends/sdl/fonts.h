// The window's two fonts, DejaVu Sans and its bold face (Latin, digits and Arabic in one file),
// each opened once and set to whatever pixel size is asked for. A font opened per size costs
// about 300 KB (FreeType's face, HarfBuzz's tables, the glyph cache) and a third of a
// millisecond; the menu alone asks for a dozen sizes. Changing the size drops the glyphs
// rasterized at the old one, which only text being made again pays for (the painters keep every
// line they made as a texture).
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace souk::sdl {

inline constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontBook {
 public:
  // Starts SDL_ttf and opens both fonts; `error` says why not (then `ok` is false).
  FontBook();
  ~FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The regular or bold font at `pixels` (at least 1), valid until the next call asks for
  // another size of the same weight: call it again before each use. Null when it is not open.
  TTF_Font* at(int pixels, bool bold);

 private:
  struct Face {
    TTF_Font* font = nullptr;
    int pixels = 0;
  };
  bool ttf_ = false;
  std::string error_;
  Face regular_, bold_;
};

}  // namespace souk::sdl
