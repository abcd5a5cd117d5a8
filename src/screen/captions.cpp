/*
 * Writes captions into named elements, in Arabic or English by a flag. The public writers differ
 * only in where the words come from: a Caption's own pair or the interface's texts looked up by
 * id. All of them end in write_words.
 */
#include "screen/captions.h"

#include <algorithm>
#include <cctype>

#include "screen/element.h"

namespace souk {

namespace {

constexpr OwnCaption kOfflinePanel[] = {
    {"txtchknet_head", TextId::OfflineHead},
    {"txtchknet", TextId::OfflineMessage},
    {"txtbtnrecheck", TextId::OfflineRecheck},
    {"txtbtnout", TextId::OfflineLeave},
    {"txtbtnplayoffline", TextId::OfflinePlayOffline},
};

void write_words(const ElementTree& tree, const char* element, std::string_view words) {
  Element* e = tree.find(element);
  if (!e || !e->has_label()) return;
  // While shaping is enabled the label displays its source and not its plain text, so words
  // written to the plain text would stay unseen.
  if (e->has_shaping() && e->label()->shaping->enabled) e->set_shaping_source(words);
  else e->set_plain_text(words);
}

}  // namespace

void write_caption(const ElementTree& tree, const Caption& caption, bool arabic) {
  write_words(tree, caption.element, arabic ? caption.arabic : caption.english);
}

void write_captions(const ElementTree& tree, std::span<const Caption> captions, bool arabic) {
  for (const Caption& c : captions) write_caption(tree, c, arabic);
}

void write_captions(const ElementTree& tree, std::span<const OwnCaption> captions, bool arabic) {
  for (const OwnCaption& c : captions) write_words(tree, c.element, text(c.text, arabic));
}

void write_own_words(const ElementTree& tree, const char* element, TextId id, bool arabic) {
  write_words(tree, element, text(id, arabic));
}

std::span<const OwnCaption> offline_panel_captions() { return kOfflinePanel; }

// The length test must come first: std::equal reads as many characters of "ara" as the code has.
// "ARA" matches; "ar" fails on length. The cast keeps std::tolower defined for bytes above 127.
bool is_arabic_code(std::string_view code) {
  return code.size() == 3 && std::equal(code.begin(), code.end(), "ara", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace souk
