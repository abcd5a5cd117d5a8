#include "backends/sdl/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace souk::sdl {

namespace {

// The size the fonts are opened at; any other is set when asked for.
constexpr int kOpeningPixels = 16;

}  // namespace

FontBook::FontBook() {
  if (TTF_Init() != 0) {
    error_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  for (auto [path, face] : {std::pair{kRegularFont, &regular_}, std::pair{kBoldFont, &bold_}}) {
    face->font = TTF_OpenFont(path, kOpeningPixels);
    if (!face->font) {
      error_ = std::string("cannot open the font ") + path +
               " (Debian package fonts-dejavu-core): " + TTF_GetError();
      return;
    }
    face->pixels = kOpeningPixels;
#ifdef __EMSCRIPTEN__
    // The page draws at the screen's own density, where the auto-hinter's snapping to whole
    // pixels does not show; unhinted, a word's advances come straight from the font's metrics
    // instead of from each of its glyphs loaded and hinted, most of the start's text work.
    TTF_SetFontHinting(face->font, TTF_HINTING_NONE);
#endif
  }
}

FontBook::~FontBook() {
  for (Face* face : {&regular_, &bold_})
    if (face->font) TTF_CloseFont(face->font);
  if (ttf_) TTF_Quit();
}

TTF_Font* FontBook::at(int pixels, bool bold) {
  Face& face = bold ? bold_ : regular_;
  if (!face.font) return nullptr;
  pixels = std::max(1, pixels);
  // The size is recorded only once it has been set, so after a failure the next call tries again.
  if (pixels != face.pixels && TTF_SetFontSize(face.font, pixels) == 0) face.pixels = pixels;
  return face.font;
}

}  // namespace souk::sdl
