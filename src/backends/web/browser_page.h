// The page around the game's canvas (shell.html, page.js): the persisted file system, the frame
// loop on the browser's animation frames, and what the page shows besides the canvas.
//
// The page mounts the persisted file system at kDataDir and reads the browser's copy into it
// before main runs, so the store opens on what was saved last time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/web/persisted_store.h"
#include "platform/clock.h"

namespace souk::web {

inline constexpr const char* kDataDir = "/data";

// The persisted copy in the browser's database (IndexedDB), written by the page. A copy the
// browser has not answered within 2.5 s counts as failed (page.js); one that succeeds later
// still keeps what it holds.
class BrowserPersistence : public Persistence {
 public:
  std::uint64_t persist() override;
  std::optional<bool> persisted(std::uint64_t n) const override;
  std::optional<std::string> failure() const override;
  // Why the saved copy could not be read at start; nothing when it was (or there was none yet).
  std::optional<std::string> load_failure() const;
};

// Where the page's mover of an earlier version's saves set that version's damaged store aside
// before the game started (page.js); nothing when it set nothing aside.
std::optional<std::string> earlier_store_set_aside();

// Runs `frame` on the browser's animation frames from now on; main returns after this and the
// page keeps running. `frame` is called with `data`.
void run_on_animation_frames(void (*frame)(void*), void* data);
// Lets the frame loop rest until `wake_after` has passed or an input event arrives; nothing means
// until an input event. The loop runs again on the next animation frame after either.
void rest_until_woken(std::optional<Micros> wake_after);
// Ends the frame loop for good.
void stop_frames();
// Runs `work` with `data` in a task of its own: soon (after what the page has waiting, input
// first), or once the frame drawn now is on the screen.
void run_soon(void (*work)(void*), void* data);
void run_after_paint(void (*work)(void*), void* data);

// The browser's back button or gesture (a phone's back key) is the game's back key while the
// game runs, instead of leaving the page (page.js); it reaches the window as a back key. The page
// keeps enough history in front for the backs the screen may take: told whether a match is open.
void match_open(bool open);
// The back key on the menu, where a desktop game would quit: the page goes back to what came
// before it in the history, as a web page does; with nothing before it, nothing happens and the
// menu stays (a page cannot close itself).
void leave_page();

// The page's mirror of the screen for a screen reader (page.js): buttons for the controls that
// can be pressed now and a live region that tells what happens.
struct MirrorButton {
  std::string element;  // what a press of it names
  std::string name;     // what it reads
  bool selected = false;
  bool preferred = false;  // the control the focus goes to when the focused one has gone
};
// The buttons, in reading order, replacing those before; `right_to_left` for Arabic.
void mirror_buttons(const std::vector<MirrorButton>& buttons, bool right_to_left);
// A line for the live region, in the interface language.
void announce(const std::string& line);
// The elements whose mirrored buttons were pressed since the last call, in order; a press
// wakes the frame loop.
std::vector<std::string> take_mirror_presses();

// A name typed on a phone: while the game has a field taking text the page keeps an input of its
// own focused, off the canvas, so that the phone's own keyboard comes up, holding `text` (what
// the field holds) when typing begins. What is typed and erased there reaches the window as a
// keyboard's text and Backspace do (SDL's text input and key events), so the window takes it as
// it takes a desktop's; keys typed into that input go nowhere else. Told after every frame;
// only a change reaches the page.
void typing_wanted(bool on, const std::string& text);

// The seed the page's address asks for (`?seed=N`), for a match that plays the same every time.
std::optional<std::uint32_t> requested_seed();
// `?shape=NAME` in the address keeps the layouts in that shape whatever the page's size (the
// browser test holds the portrait geometry it measures against); nothing without one.
std::optional<std::string> requested_shape();

// The page is told: the first frame is on screen (the loading note goes); the game has ended
// (the page offers to start it again); a line for the person (a storage problem).
void first_frame_presented();
// How long a frame took on the page's thread, and whether it drew: the page keeps the last
// few thousand for measurement (Module.soukPage.frames). The start-up's work after the first
// frame is done (Module.soukPage.startupDone, for measurement).
void frame_took(double ms, bool drew);
void startup_finished();
// The page's one sound context made now, before the sound system opens its device on it: the
// browser's first context in a session is a long call of its own (about 35 ms on a phone 4x
// slower), kept apart from the rest of the sound system's start. Nothing in a page without
// sound.
void make_sound_context();
void game_ended();
void tell(const std::string& line);
// The interface language the game stores ("eng", "ara"): the page keeps a copy, to speak it on
// its loading screen before the game runs next time.
void language_chosen(const std::string& code);

}  // namespace souk::web
