/*
 * Looks up each caption's element in the tree, picks one of its two texts and hands it to the
 * label, for one caption or for a whole table in order.
 */
#include "screen/captions.h"

#include <algorithm>
#include <cctype>

#include "screen/element.h"

namespace souk {

namespace {

constexpr Caption kOfflinePanel[] = {
    {"txtchknet_head", "No connection", "لا يوجد اتصال"},
    {"txtchknet", "Connect to the internet\nand try again.", "اتصل بالإنترنت\nثم حاول مرة أخرى"},
    {"txtbtnrecheck", "Try Again", "حاول مجددا"},
    {"txtbtnout", "Leave", "خروج"},
    {"txtbtnplayoffline", "Play offline", "العب دون اتصال"},
};

}  // namespace

void write_caption(const ElementTree& tree, const Caption& caption, bool arabic) {
  Element* e = tree.find(caption.element);
  // Must precede the shaping test, which dereferences label().
  if (!e || !e->has_label()) return;
  const char* text = arabic ? caption.arabic : caption.english;
  if (e->has_shaping() && e->label()->shaping->enabled) e->set_shaping_source(text);
  else e->set_plain_text(text);
}

void write_captions(const ElementTree& tree, std::span<const Caption> captions, bool arabic) {
  for (const Caption& c : captions) write_caption(tree, c, arabic);
}

// The span views a constant static table, so it stays valid after the call.
std::span<const Caption> offline_panel_captions() { return kOfflinePanel; }

bool is_arabic_code(std::string_view code) {
  // The length test guards std::equal, which reads as many characters of "ara" as the code has:
  // "ARA" matches, "ar" and "arab" stop here.
  return code.size() == 3 && std::equal(code.begin(), code.end(), "ara", [](char a, char b) {
           // The cast matters because std::tolower is undefined for negative char values other
           // than EOF.
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace souk
