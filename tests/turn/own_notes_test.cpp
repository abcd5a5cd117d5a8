// The city dialog's line that says what its revenue is, beside the caption it explains.
#include "turn/own_notes.h"

#include "screen/texts.h"
#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

TEST(OwnNotes, TheRevenueNoteSpeaksTheInterfaceLanguageAndLeavesTheCaptionAsItIs) {
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "arabic" : "english");
    Harness h;
    h.store.set_text("Language_Code", arabic ? "ara" : "eng");
    h.start_match();
    h.wait(3);
    EXPECT_EQ(h.text("txt_note_revenue"), text(TextId::NoteRevenue, arabic));
    EXPECT_EQ(h.text("cou_txtheadrevenue"), arabic ? "عائد الشهرى" : "Revenue Per Month");
    EXPECT_TRUE(h.element("txt_note_revenue").is_descendant_of(h.element("CountryDialogPanel_card")));
  }
}

}  // namespace
}  // namespace souk
