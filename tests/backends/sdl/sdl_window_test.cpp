// Damage tracking against whole repaints, pixel for pixel, in the real window under Xvfb
// (tests/window/with_display.sh gives it an X server): on the software renderer, which keeps the
// window surface, and with SDL_RENDER_DRIVER=opengl (Mesa on the CPU) on the canvas texture that
// other renderers draw into. A scripted sequence of changes
// plays on the game screen: a new screen, a token's glide under the city dialog, a toast, labels
// that grow and shrink, a picture, a tint, shown flags, a press held and let go, the advert banner
// and a covering advert, and a letter-boxed window. After every frame the window draws only what
// it marked as damaged; then it draws the whole tree again, and the two pictures must be equal.
// A change that marks too little (or nothing) leaves stale pixels that the whole repaint does
// not have.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/local_ads/local_ads.h"
#include "backends/sdl/window.h"
#include "screen/hand_off_card.h"
#include "screen/texts.h"
#include "support/harness.h"

namespace souk::sdl {
namespace {

constexpr Micros kFrame = 16'667;

SDL_Window* only_window() {
  for (Uint32 id = 0; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// Where two pictures of the same size differ: how many pixels, and the box round them.
std::string difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                       int w) {
  long count = 0;
  int x0 = w, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++count;
    const int x = static_cast<int>(i % static_cast<std::size_t>(w));
    const int y = static_cast<int>(i / static_cast<std::size_t>(w));
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  if (count == 0 && a.size() == b.size()) return {};
  std::ostringstream out;
  out << count << " pixels differ, within x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
  if (a.size() != b.size()) out << " (sizes " << a.size() << " and " << b.size() << ")";
  return out.str();
}

class DamageTrackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = Window::open("Souk damage test", Vec2{540, 960});
    ASSERT_TRUE(opened.window) << "no window (run under tests/window/with_display.sh): "
                               << opened.error;
    window_ = std::move(opened.window);
    if (const char* wanted = std::getenv("SDL_RENDER_DRIVER")) {
      SDL_RendererInfo info{};
      ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(only_window()), &info), 0);
      ASSERT_EQ(std::string(info.name).rfind(wanted, 0), 0u)
          << "asked for the " << wanted << " renderer, got " << info.name;
    }
    ads_ = std::make_unique<LocalAdNetwork>(ad_log_, [w = window_.get()] { w->wake(); },
                                            AdTiming{0, 0, 5'000'000});
    h_.app->on_tree_created = [w = window_.get()](ElementTree& tree) {
      tree.set_observer(&w->observer());
      w->screen_created(tree);
    };
  }
  void TearDown() override {
    if (window_) window_->attach_ads(nullptr);
  }

  const ElementTree& tree() { return h_.app->screen()->tree(); }

  // Draws what changed, then the whole tree, and compares the two pictures.
  void check(const std::string& what) {
    ++checks_;
    window_->draw_if_changed(tree());
    int w = 0, h = 0;
    const std::vector<std::uint32_t> damaged = window_->read_pixels(w, h);
    ASSERT_FALSE(damaged.empty()) << "the window's pixels cannot be read";
    window_->set_whole_repaints(true);
    ASSERT_TRUE(window_->draw_if_changed(tree()));
    window_->set_whole_repaints(false);
    int w2 = 0, h2 = 0;
    const std::vector<std::uint32_t> whole = window_->read_pixels(w2, h2);
    const std::string diff = difference(damaged, whole, w);
    ASSERT_TRUE(diff.empty()) << "frame " << checks_ << " (" << what << ", " << w << "x" << h
                              << "): drawn by damage, " << diff << " from the whole repaint";
  }

  // Runs frames for `seconds`, checking each.
  void play(double seconds, const std::string& what, FrameInput first = {}) {
    const Micros end = h_.app->clock().now + seconds_to_micros(seconds);
    bool had_input = false;
    while (h_.app->clock().now < end) {
      h_.app->run_frame(kFrame, had_input ? FrameInput{} : first);
      had_input = true;
      check(what);
      if (HasFatalFailure()) return;
    }
  }

  void press(const std::string& control, double then_seconds) {
    FrameInput input;
    input.presses.push_back(control);
    ASSERT_TRUE(tree().can_press(*tree().find(control))) << control;
    play(then_seconds, "after pressing " + control, input);
  }

  // A button going down or up at the centre of `control`, through SDL's own event queue.
  void mouse(Uint32 type, const Element& control) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.windowID = SDL_GetWindowID(only_window());
    ev.button.x = static_cast<Sint32>(control.rect.x + control.rect.w / 2);
    ev.button.y = static_cast<Sint32>(control.rect.y + control.rect.h / 2);
    SDL_PushEvent(&ev);
    window_->take_events(&tree());
  }

  Element& element(const std::string& name) { return h_.element(name); }

  std::unique_ptr<Window> window_;
  testing::Harness h_;
  CapturedLog ad_log_;
  std::unique_ptr<LocalAdNetwork> ads_;
  int checks_ = 0;
};

// A dialog over another hides the one beneath: the result panel over the forced payment looks
// exactly as the result panel alone, drawn by damage and drawn whole alike.
TEST_F(DamageTrackingTest, AModalPanelAboveAnotherHidesTheOneBeneath) {
  play(0.1, "the main menu");
  press("btn_start", 3.0);
  element("result_panel").show();
  play(0.5, "the result panel alone");
  int w = 0, h = 0;
  const std::vector<std::uint32_t> alone = window_->read_pixels(w, h);
  element("forcepayPanel").show();
  play(0.5, "the forced payment beneath the result panel");
  const std::vector<std::uint32_t> above = window_->read_pixels(w, h);
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(difference(alone, above, w), "");
  element("result_panel").hide();
  play(0.5, "the forced payment alone again");
  const std::vector<std::uint32_t> beneath = window_->read_pixels(w, h);
  EXPECT_NE(difference(alone, beneath, w), "") << "the forced payment shows once it is on top";
}

TEST_F(DamageTrackingTest, EveryFrameDrawnByDamageEqualsTheWholeRepaint) {
  window_->attach_ads(ads_.get());
  play(0.1, "the main menu");
  press("btn_start", 0.6);

  // The banner comes and stays.
  ads_->create_banner("test-banner");
  ads_->load_banner();
  ads_->settle();
  play(0.05, "the banner");

  // The roll: the die shows, the token glides to the first free city, the city dialog opens.
  h_.random.queue(4);
  press("btn_play", 2.0);
  ASSERT_TRUE(element("CountryDialogPanel").shown_in_hierarchy());

  // A toast over the dimmed board, up and gone.
  h_.scene().toast("You Pay 22 to Owner Player 2", 0.3);
  play(0.5, "a toast");

  // Labels that grow and shrink, a picture, a tint, shown flags.
  struct Change {
    const char* what;
    void (*apply)(testing::Harness&);
  };
  const Change changes[] = {
      {"a long money text", [](testing::Harness& t) { t.element("txt_mymoney").set_plain_text("123456789012"); }},
      {"a short money text", [](testing::Harness& t) { t.element("txt_mymoney").set_plain_text("7"); }},
      {"a square's picture", [](testing::Harness& t) { t.element("imgs[3]").set_picture(t.element("imgs[5]").picture()); }},
      {"an owner mark shown", [](testing::Harness& t) { t.element("lbls[2]").show(); }},
      {"an owner mark tinted", [](testing::Harness& t) { t.element("lbls[2]").set_tint(Rgba{200, 30, 30, 255}); }},
      {"the city dialog hidden", [](testing::Harness& t) { t.element("CountryDialogPanel").hide(); }},
      {"the city dialog shown", [](testing::Harness& t) { t.element("CountryDialogPanel").show(); }},
  };
  for (const Change& c : changes) {
    c.apply(h_);
    check(c.what);
    if (HasFatalFailure()) return;
  }

  // The dialog fading in again, frame by frame in real time, blended from its layers: a token
  // glides beneath it, a label of its own changes, a toast fades in over it, and the fade ends
  // on what a drawing of every element gives.
  element("CountryDialogPanel").hide();
  check("the city dialog hidden again");
  if (HasFatalFailure()) return;
  element("CountryDialogPanel").show();
  h_.scene().move(3, 9);
  int fade_frames = 0;
  for (; fade_frames < 2000 && window_->animating(); ++fade_frames) {
    window_->take_events(&tree());
    h_.app->run_frame(kFrame);
    if (fade_frames == 2) element("cou_txtprice").set_plain_text("98765");
    if (fade_frames == 3) h_.scene().toast("Player 4 paid 12 rent", 0.05);
    check("the city dialog fading in, frame " + std::to_string(fade_frames));
    if (HasFatalFailure()) return;
  }
  EXPECT_FALSE(window_->animating()) << "the fade did not end";
  EXPECT_GT(fade_frames, 2) << "the fade ended before it was drawn";
  play(0.1, "after the fade");

  // A press held down darkens its control; let go elsewhere, the darkening ends.
  const Element& pass = element("cou_btnpassturn");
  mouse(SDL_MOUSEBUTTONDOWN, pass);
  check("a control held down");
  mouse(SDL_MOUSEBUTTONUP, element("txt_mymoney"));
  const std::optional<Micros> until = window_->effect_deadline();
  ASSERT_TRUE(until.has_value());
  while (window_->now() < *until) window_->wait_for_event(*until - window_->now());
  check("the press's darkening over");

  // The computer seats' turns: every token glides, toasts and labels change.
  press("cou_btnpassturn", 3.0);

  // A covering advert over everything, and back to the game.
  ads_->create_interstitial("test-interstitial");
  ads_->load_interstitial();
  ads_->settle();
  ads_->show_interstitial();
  ads_->settle();
  check("an interstitial");
  ads_->close_pressed();
  ads_->settle();
  check("the interstitial closed");

  // A letter-boxed window at another scale: the damage maps onto the scaled canvas.
  SDL_SetWindowSize(only_window(), 800, 700);
  for (int i = 0; i < 500; ++i) {
    window_->take_events(&tree());
    int w = 0, h = 0;
    SDL_GetWindowSize(only_window(), &w, &h);
    if (w == 800 && h == 700) break;
    window_->wait_for_event(10'000);
  }
  check("the window resized");
  for (int seat = 0; seat < 6; ++seat) h_.scene().move(seat, 10 + seat);
  play(1.5, "tokens gliding in the letter-boxed window");
  element("txt_mymoney").set_plain_text("-4321");
  check("a money text in the letter-boxed window");
  EXPECT_GT(checks_, 100);
}

// The window's own input on a hand-off card and in a name field, through SDL's event queue: a
// tap, Enter and Space each dismiss the card; typed text, Backspace by character, Space as a
// character and Enter ending the name.
class WindowInputTest : public DamageTrackingTest {
 protected:
  static SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = sym;
    ev.key.windowID = SDL_GetWindowID(only_window());
    return ev;
  }
  static std::vector<SDL_Event> stroke(SDL_Keycode sym) { return {key(SDL_KEYDOWN, sym), key(SDL_KEYUP, sym)}; }
  static SDL_Event text(const char* utf8) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    ev.text.windowID = SDL_GetWindowID(only_window());
    std::strncpy(ev.text.text, utf8, sizeof(ev.text.text) - 1);
    return ev;
  }
  static std::vector<SDL_Event> tap(const Element& control) {
    std::vector<SDL_Event> evs;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event ev{};
      ev.type = type;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      ev.button.windowID = SDL_GetWindowID(only_window());
      ev.button.x = static_cast<Sint32>(control.rect.x + control.rect.w / 2);
      ev.button.y = static_cast<Sint32>(control.rect.y + control.rect.h / 2);
      evs.push_back(ev);
    }
    return evs;
  }
  // Pushes the events, takes them as the window does, and runs the frame they make.
  WindowInput play_events(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    WindowInput in = window_->take_events(&tree());
    FrameInput frame;
    frame.back = in.back;
    frame.presses = in.presses;
    frame.erased = in.erased;
    frame.typed = in.typed;
    h_.app->run_frame(kFrame, frame);
    return in;
  }
};

TEST_F(WindowInputTest, TheHandOffCardGoesByATapEnterOrSpace) {
  h_.start_match();
  auto* card = h_.app->screen()->find_component<HandOffCard>();
  ASSERT_NE(card, nullptr);
  std::vector<int> told;
  card->on_dismissed = [&](Seat s) { told.push_back(s.number()); };
  const struct {
    const char* way;
    std::vector<SDL_Event> events;
  } ways[] = {
      {"a tap", tap(element("btn_handoff"))},
      {"Enter", stroke(SDLK_RETURN)},
      {"Space", stroke(SDLK_SPACE)},
  };
  int seat = 1;
  for (const auto& w : ways) {
    card->show(*Seat::from(seat), "Omar", player_colors[1], {"recap"});
    const WindowInput in = play_events(w.events);
    EXPECT_EQ(in.presses, std::vector<std::string>{"btn_handoff"}) << w.way;
    EXPECT_FALSE(element("panel_handoff").shown()) << w.way;
    EXPECT_EQ(told.size(), static_cast<std::size_t>(seat)) << w.way;
    EXPECT_EQ(told.back(), seat) << w.way;
    ++seat;
  }
}

TEST_F(WindowInputTest, ANameFieldTakesTextAndBackspaceByCharacter) {
  h_.frames(1);
  h_.press("btn_new_match");
  h_.press("btn_table_name[0]");
  play_events({});  // the window turns its text input on for the field
  EXPECT_TRUE(SDL_IsTextInputActive());
  auto events = std::vector<SDL_Event>{text("Om"), text("ar")};
  for (const SDL_Event& e : stroke(SDLK_BACKSPACE)) events.push_back(e);
  events.push_back(text("ليلى"));
  for (const SDL_Event& e : stroke(SDLK_BACKSPACE)) events.push_back(e);
  WindowInput in = play_events(events);
  EXPECT_FALSE(in.back) << "Backspace erases while a field takes text";
  EXPECT_EQ(in.erased, 0) << "what was typed in the same frame is erased there";
  EXPECT_EQ(element("txt_table_name[0]").displayed_text(), "Omaليل");
  in = play_events(stroke(SDLK_BACKSPACE));
  EXPECT_EQ(in.erased, 1);
  EXPECT_EQ(element("txt_table_name[0]").displayed_text(), "Omaلي");
  auto space = stroke(SDLK_SPACE);
  space.insert(space.begin() + 1, text(" "));
  space.push_back(text("B"));
  in = play_events(space);
  EXPECT_TRUE(in.presses.empty()) << "Space is a character of the name, not a press";
  EXPECT_EQ(element("txt_table_name[0]").displayed_text(), "Omaلي B");
  in = play_events(stroke(SDLK_RETURN));
  EXPECT_EQ(in.presses, std::vector<std::string>{"btn_table_name[0]"}) << "Enter ends the name";
  EXPECT_EQ(tree().text_entry(), nullptr);
  EXPECT_TRUE(element("panel_table").shown()) << "and starts nothing";
  play_events({});
  EXPECT_FALSE(SDL_IsTextInputActive());
  in = play_events(stroke(SDLK_BACKSPACE));
  EXPECT_TRUE(in.back) << "with no field taking text Backspace is the back key again";
  EXPECT_FALSE(element("panel_table").shown());
  EXPECT_FALSE(h_.app->has_quit());
}

// The pixels of the window once what shows has faded in (frames run meanwhile, as the window's
// loop runs them); kept as a picture (binary PPM) in $SOUK_SHOTS_DIR/NAME.ppm when that is set
// (the README's pictures of the card are made so).
std::vector<std::uint32_t> drawn(Window& window, testing::Harness& harness, const std::string& name, int& w) {
  const ElementTree& tree = harness.app->screen()->tree();
  window.draw_if_changed(tree);
  for (int i = 0; i < 400 && (window.animating() || window.effect_deadline()); ++i) {
    SDL_Delay(5);
    window.take_events(&tree);
    harness.app->run_frame(kFrame);
    window.draw_if_changed(tree);
  }
  int h = 0;
  std::vector<std::uint32_t> pixels = window.read_pixels(w, h);
  if (const char* dir = std::getenv("SOUK_SHOTS_DIR")) {
    std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
    if (f) {
      std::fprintf(f, "P6\n%d %d\n255\n", w, h);
      for (std::uint32_t p : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, f);
      }
      std::fclose(f);
    }
  }
  return pixels;
}

// Pixels within a small distance of `colour` (0xRRGGBB in the window's pixels).
long near_colour(const std::vector<std::uint32_t>& pixels, Rgba colour) {
  long n = 0;
  for (std::uint32_t p : pixels) {
    const int dr = static_cast<int>((p >> 16) & 0xFF) - colour.r;
    const int dg = static_cast<int>((p >> 8) & 0xFF) - colour.g;
    const int db = static_cast<int>(p & 0xFF) - colour.b;
    n += dr * dr + dg * dg + db * db <= 24 * 24;
  }
  return n;
}

TEST_F(WindowInputTest, TheSetupPageAndTheCardAreDrawnInEitherLanguage) {
  for (const char* language : {"eng", "ara"}) {
    const std::string lang = language;
    h_.store.set_text("Language_Code", language);
    h_.store.set_text("souk_last_table", "");  // each language from the first setup
    h_.app->load_screen(kMainMenuScreen);
    h_.frames(1);
    h_.press("btn_new_match");
    h_.press("btn_table_fewer");
    h_.press("btn_table_name[0]");
    play_events({});
    play_events({text(lang == "eng" ? "Omar" : "عمر")});
    h_.press("btn_table_kind[1]");
    h_.press("btn_table_name[1]");
    play_events({});
    play_events({text(lang == "eng" ? "Layla" : "ليلى")});
    h_.press("btn_table_kind[3]");
    h_.press("btn_table_name[3]");
    play_events({});
    play_events({text(lang == "eng" ? "Sara" : "سارة")});
    h_.press("btn_table_name[3]");
    int w = 0;
    const auto page = drawn(*window_, h_, "table-setup-" + lang, w);
    // Each seat shown carries its colour (its portrait's ring and its number's badge).
    for (int seat = 0; seat < 5; ++seat)
      EXPECT_GT(near_colour(page, player_colors[static_cast<std::size_t>(seat)]), 40) << lang << " seat " << seat;
    EXPECT_LT(near_colour(page, player_colors[5]), 40) << lang << ": the sixth seat is not at the table";

    h_.press("btn_table_start");
    h_.wait(0.3);
    auto* card = h_.app->screen()->find_component<HandOffCard>();
    ASSERT_NE(card, nullptr);
    const Table table{{{SeatKind::Person, lang == "eng" ? "Omar" : "عمر"},
                       {SeatKind::Person, lang == "eng" ? "Layla" : "ليلى"}}};
    const bool arabic = lang == "ara";
    card->show(*Seat::from(1), table.seats[1].name, player_colors[1],
               {souk::text(TextId::RecapGotRent, arabic, {table.seats[1].name, "24", table.seats[0].name}),
                souk::text(TextId::RecapBought, arabic, {table.seats[0].name, "120"}),
                souk::text(TextId::RecapPrison, arabic, {souk::seat_name(souk::Table{}, 4, arabic)})});
    h_.frames(1);
    const auto shot = drawn(*window_, h_, "hand-off-" + lang, w);
    EXPECT_GT(near_colour(shot, player_colors[1]), 2000) << lang << ": the card is in the seat's colour";
    h_.press("btn_handoff");
  }
}

}  // namespace
}  // namespace souk::sdl
