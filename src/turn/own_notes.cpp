/*
 * Replaces a note's laid-out English with Arabic once, at creation, if the stored language code,
 * falling back to "eng", is an Arabic one.
 */
#include "turn/own_notes.h"

#include <string>
#include <string_view>

#include "screen/captions.h"
#include "screen/element.h"
#include "screen/layout.h"

namespace souk {

namespace {

constexpr OwnCaption kNotes[] = {
    {"txt_note_revenue", TextId::NoteRevenue},
};

const OwnCaption* note_of(std::string_view element) {
  for (const OwnCaption& n : kNotes)
    if (element == n.element) return &n;
  return nullptr;
}

}  // namespace

OwnNotes::OwnNotes(Services& services, ElementTree& tree, Element& note) : Component(services, tree, note) {
  // on_create dereferences the result of note_of without a test, so an element missing from kNotes
  // has to be stopped here.
  if (!note.has_label() || !note_of(note.name()))
    throw LayoutError(tree.source_file() + ": " + note.name() + ": " + kKind + " on an element that is no note of ours");
}

void OwnNotes::on_create() {
  if (is_arabic_code(services_.store.get_text("Language_Code", "eng")))
    write_own_words(tree_, note_of(element_.name())->element, note_of(element_.name())->text, true);
}

}  // namespace souk
