#include "present/sound_toggle.h"

#include "support/harness.h"

namespace souk {
namespace {

using testing::Harness;

// The mute control on either screen: a press flips the stored choice, the audio and the mark,
// and a second press undoes all three.
TEST(SoundToggle, APressMutesAndTheNextUnmutesOnEitherScreen) {
  for (const bool in_game : {false, true}) {
    Harness h;
    h.frames(1);
    if (in_game) h.start_match();
    EXPECT_FALSE(h.audio.muted);
    EXPECT_FALSE(h.shown("btn_mute_muted"));
    h.press("btn_mute");
    EXPECT_EQ(h.store.get_int("souk_muted", -1), 1) << in_game;
    EXPECT_TRUE(h.audio.muted) << in_game;
    EXPECT_TRUE(h.shown("btn_mute_muted")) << in_game;
    h.press("btn_mute");
    EXPECT_EQ(h.store.get_int("souk_muted", -1), 0) << in_game;
    EXPECT_FALSE(h.audio.muted) << in_game;
    EXPECT_FALSE(h.shown("btn_mute_muted")) << in_game;
  }
}

// The choice is remembered: a muted menu leads to a muted game screen, and a later run starts
// muted from the stored key alone.
TEST(SoundToggle, TheStoredChoiceHoldsAcrossScreensAndRuns) {
  Harness h;
  h.press("btn_mute");
  h.start_match();
  EXPECT_TRUE(h.audio.muted);
  EXPECT_TRUE(h.shown("btn_mute_muted"));

  Harness next;
  next.store.set_int("souk_muted", 1);
  next.frames(1);
  EXPECT_TRUE(next.audio.muted);
  EXPECT_TRUE(next.shown("btn_mute_muted"));
}

}  // namespace
}  // namespace souk
