// Captions of the screens' own design (not the match's texts), written in the interface
// language, and the captions of the connectivity panel that both screens carry.
#pragma once

#include <span>
#include <string_view>

#include "screen/texts.h"

namespace souk {

class ElementTree;

struct Caption {
  const char* element;
  const char* english;
  const char* arabic;
};

// Writes the caption into its element's label: as the source of an Arabic-shaping component
// that is on, else as plain text (the window joins Arabic letters in either). An element that is
// missing or has no label is passed over.
void write_caption(const ElementTree& tree, const Caption& caption, bool arabic);
void write_captions(const ElementTree& tree, std::span<const Caption> captions, bool arabic);

// A caption whose words are one of the interface's own texts.
struct OwnCaption {
  const char* element;
  TextId text;
};
void write_captions(const ElementTree& tree, std::span<const OwnCaption> captions, bool arabic);

// Writes one of the interface's own texts into `element`, as write_caption does.
void write_own_words(const ElementTree& tree, const char* element, TextId text, bool arabic);

// The connectivity panel's head, message and controls.
std::span<const OwnCaption> offline_panel_captions();

// Whether a stored language code selects the Arabic interface ("ara" in any letter case).
bool is_arabic_code(std::string_view code);

}  // namespace souk
