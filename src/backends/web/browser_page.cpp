#include "backends/web/browser_page.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace souk::web {

namespace {

// The page's side, in page.js.
EM_JS(double, page_persist, (), { return Module.soukPage.persist(); });
EM_JS(int, page_persisted, (double n), { return Module.soukPage.persisted(n); });
EM_JS(char*, page_persist_failure, (), { return Module.soukPage.cString(Module.soukPage.persistFailure); });
EM_JS(char*, page_load_failure, (), { return Module.soukPage.cString(Module.soukPage.loadFailure); });
EM_JS(char*, page_earlier_set_aside, (), { return Module.soukPage.cString(Module.soukPage.earlierSetAside); });
EM_JS(void, page_first_frame, (), { Module.soukPage.firstFrame(); });
EM_JS(void, page_frame_took, (double ms, int drew), { Module.soukPage.frameTook(ms, drew); });
EM_JS(void, page_ended, (), { Module.soukPage.end(); });
EM_JS(void, page_startup_finished, (), { Module.soukPage.startupDone = true; });
// SDL's audio asks the page for Module.SDL2.audioContext; asking it first makes it.
EM_JS(void, page_make_sound_context, (), { if (Module.SDL2) void Module.SDL2.audioContext; });
EM_JS(void, page_playing, (int open), { Module.soukPage.playing(!!open); });
EM_JS(void, page_leave, (), { Module.soukPage.leave(); });
EM_JS(char*, page_shape, (), {
  return Module.soukPage.cString(new URLSearchParams(location.search).get('shape'));
});
EM_JS(double, page_seed, (), {
  var seed = new URLSearchParams(location.search).get('seed');
  var n = parseInt(seed, 10);
  return seed !== null && String(n) === seed && n >= 0 && n < 1e9 ? n : -1;
});
EM_JS(void, page_tell, (const char* line), { Module.soukPage.tell(UTF8ToString(line)); });
EM_JS(void, page_language, (const char* code), { Module.soukPage.languageChosen(UTF8ToString(code)); });
EM_JS(void, page_mirror_begin, (int rtl), { Module.soukPage.mirror.begin(!!rtl); });
EM_JS(void, page_mirror_add, (const char* element, const char* name, int selected, int preferred), {
  Module.soukPage.mirror.add(UTF8ToString(element), UTF8ToString(name), !!selected, !!preferred);
});
EM_JS(void, page_mirror_end, (), { Module.soukPage.mirror.end(); });
EM_JS(void, page_announce, (const char* line), { Module.soukPage.mirror.announce(UTF8ToString(line)); });
EM_JS(void, page_typing, (int on, const char* text), { Module.soukPage.typing(!!on, UTF8ToString(text)); });

std::optional<std::string> take_c_string(char* text) {
  if (!text) return std::nullopt;
  std::string out(text);
  std::free(text);
  return out;
}

struct Rest {
  bool resting = false;
  long timer = 0;
};
Rest rest;

void wake_up() {
  if (!rest.resting) return;
  rest.resting = false;
  if (rest.timer) emscripten_clear_timeout(rest.timer);
  rest.timer = 0;
  emscripten_resume_main_loop();
}

void timer_ended(void*) {
  rest.timer = 0;
  wake_up();
}

// Every event the page delivers to SDL (a press, a key, a resize) wakes the loop.
int on_event(void*, SDL_Event*) {
  wake_up();
  return 0;
}

std::vector<std::string> mirror_presses;

}  // namespace

// For the page: a mirrored button was pressed (a screen reader's, or Enter on it).
// The name is the page's copy (Module.soukPage.cString), freed here.
extern "C" EMSCRIPTEN_KEEPALIVE void souk_page_press(char* element) {
  if (const auto name = take_c_string(element)) mirror_presses.push_back(*name);
  wake_up();
}

// For the page: the person typed into the page's input (typing_wanted): `erased` characters
// off the end, then `text` (the page's copy, freed here). They arrive as a keyboard's Backspace
// presses and text input, in pieces of whole characters that fit SDL's text event.
extern "C" EMSCRIPTEN_KEEPALIVE void souk_page_type(int erased, char* text) {
  for (int i = 0; i < erased && i < 1000; ++i) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event ev{};
      ev.type = type;
      ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      ev.key.keysym.sym = SDLK_BACKSPACE;
      ev.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
      SDL_PushEvent(&ev);
    }
  }
  std::string typed = take_c_string(text).value_or("");
  std::string_view rest = typed;
  while (!rest.empty()) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::size_t n = std::min(rest.size(), sizeof(ev.text.text) - 1);
    // Cut before a character's continuation bytes, never inside a character.
    while (n < rest.size() && n > 0 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
    if (n == 0) break;
    std::memcpy(ev.text.text, rest.data(), n);
    ev.text.text[n] = '\0';
    SDL_PushEvent(&ev);
    rest.remove_prefix(n);
  }
  wake_up();
}

// For the page: the browser's back button went down. It arrives as a phone's back key does, so
// that the window treats it as every other back key (an advert on screen takes it first); the
// event wakes the loop.
extern "C" EMSCRIPTEN_KEEPALIVE void souk_page_back() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = SDLK_AC_BACK;
    ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&ev);
  }
}

std::uint64_t BrowserPersistence::persist() {
  return static_cast<std::uint64_t>(page_persist());
}

std::optional<bool> BrowserPersistence::persisted(std::uint64_t n) const {
  switch (page_persisted(static_cast<double>(n))) {
    case 1: return true;
    case 2: return false;
    default: return std::nullopt;
  }
}

std::optional<std::string> BrowserPersistence::failure() const {
  return take_c_string(page_persist_failure());
}

std::optional<std::string> BrowserPersistence::load_failure() const {
  return take_c_string(page_load_failure());
}

std::optional<std::string> earlier_store_set_aside() {
  return take_c_string(page_earlier_set_aside());
}

void run_on_animation_frames(void (*frame)(void*), void* data) {
  SDL_AddEventWatch(&on_event, nullptr);
  // 0 frames a second: the browser's animation frames. No infinite loop is simulated: main
  // returns, and everything the loop uses must outlive it.
  emscripten_set_main_loop_arg(frame, data, 0, 0);
}

void rest_until_woken(std::optional<Micros> wake_after) {
  if (rest.resting) return;
  rest.resting = true;
  emscripten_pause_main_loop();
  if (wake_after) {
    // Never wake before the deadline: the frame then finds the routine due.
    const double ms = static_cast<double>(*wake_after + 999) / 1000.0;
    rest.timer = emscripten_set_timeout(&timer_ended, ms, nullptr);
  }
}

void run_soon(void (*work)(void*), void* data) { emscripten_set_timeout(work, 0, data); }

namespace {

struct Later {
  void (*work)(void*);
  void* data;
};

// The animation frame after the one that drew: what was drawn then is on the screen.
EM_BOOL painted(double, void* later) {
  const Later l = *static_cast<Later*>(later);
  delete static_cast<Later*>(later);
  run_soon(l.work, l.data);
  return EM_FALSE;
}

}  // namespace

void run_after_paint(void (*work)(void*), void* data) {
  emscripten_request_animation_frame(&painted, new Later{work, data});
}

void stop_frames() {
  if (rest.timer) emscripten_clear_timeout(rest.timer);
  rest = Rest{};
  emscripten_cancel_main_loop();
}

std::optional<std::uint32_t> requested_seed() {
  const double seed = page_seed();
  if (seed < 0) return std::nullopt;
  return static_cast<std::uint32_t>(seed);
}

std::optional<std::string> requested_shape() { return take_c_string(page_shape()); }

void mirror_buttons(const std::vector<MirrorButton>& buttons, bool right_to_left) {
  page_mirror_begin(right_to_left ? 1 : 0);
  for (const MirrorButton& b : buttons)
    page_mirror_add(b.element.c_str(), b.name.c_str(), b.selected ? 1 : 0, b.preferred ? 1 : 0);
  page_mirror_end();
}

void announce(const std::string& line) { page_announce(line.c_str()); }

void typing_wanted(bool on, const std::string& text) {
  static bool told = false;
  if (on == told) return;
  told = on;
  page_typing(on ? 1 : 0, text.c_str());
}

std::vector<std::string> take_mirror_presses() {
  std::vector<std::string> out;
  out.swap(mirror_presses);
  return out;
}

void first_frame_presented() { page_first_frame(); }
void frame_took(double ms, bool drew) { page_frame_took(ms, drew ? 1 : 0); }
void game_ended() { page_ended(); }
void make_sound_context() { page_make_sound_context(); }
void startup_finished() { page_startup_finished(); }
void match_open(bool open) { page_playing(open ? 1 : 0); }
void leave_page() { page_leave(); }
void tell(const std::string& line) { page_tell(line.c_str()); }
void language_chosen(const std::string& code) { page_language(code.c_str()); }

}  // namespace souk::web
