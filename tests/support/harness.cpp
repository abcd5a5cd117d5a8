/*
 * Drives a whole Application frame by frame for tests and records what it shows. Presses and waits
 * become calls of run_frame, so time moves only by the dt the test gives. An EventRecorder is
 * attached to element trees as the application creates them and turns each callback into a line
 * stamped with the application's clock, which tests search by substring. The free functions copy a
 * settings store and choose the next button for a simple city buyer.
 */
#include "support/harness.h"

#include <cstdio>

namespace souk::testing {

namespace {
std::string seconds(const FrameClock& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", micros_to_seconds(c.now));
  return buf;
}
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}
}  // namespace

// Each line starts with the clock's time in seconds to three decimals, then a word for the kind of
// change, such as "0.020 show btn_play". Tests search for these words, so changing one breaks
// their searches.
void EventRecorder::add(const std::string& what) { events.push_back(seconds(clock_) + " " + what); }
void EventRecorder::on_shown_changed(const Element& e, bool shown) {
  add((shown ? "show " : "hide ") + e.name());
}
void EventRecorder::on_text(const Element& e, const std::string& text, bool shaped) {
  add((shaped ? "shaped " : "text ") + e.name() + " " + text);
}
void EventRecorder::on_picture(const Element& e, const std::string& picture) {
  add("picture " + e.name() + " " + picture);
}
void EventRecorder::on_tint(const Element& e, Rgba t) {
  add("tint " + e.name() + " " + std::to_string(t.r) + "," + std::to_string(t.g) + "," +
      std::to_string(t.b) + "," + std::to_string(t.a));
}
void EventRecorder::on_sound(const Element& e) { add("sound " + e.name()); }
void EventRecorder::on_glide(int seat, Vec2 to, float facing) {
  add("glide " + std::to_string(seat) + " " + num(to.x) + " " + num(to.y) + " " + num(facing));
}
void EventRecorder::on_arrive(int seat, Vec2 at) {
  add("arrive " + std::to_string(seat) + " " + num(at.x) + " " + num(at.y));
}
// The search covers the whole line, time stamp included, and returns copies in the order they were
// recorded.
std::vector<std::string> EventRecorder::matching(const std::string& needle) const {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.find(needle) != std::string::npos) out.push_back(e);
  return out;
}

Harness::Harness(std::string layout_dir) {
  app = std::make_unique<Application>(parts(), Config{}, std::move(layout_dir));
  // The recorder reads the application's clock, so the application has to exist first.
  recorder = std::make_unique<EventRecorder>(app->clock());
  // The hook captures this harness by address and gives the tree a bare pointer to the recorder,
  // so the harness must stay where it is while the application can still create or use trees.
  app->on_tree_created = [this](ElementTree& tree) { tree.set_observer(recorder.get()); };
}

void Harness::wait(double s, double dt) {
  // The end is fixed once and only whole frames are run, so the wait may overshoot it by part of a
  // frame. It stops early if the application quits.
  const Micros end = app->clock().now + seconds_to_micros(s);
  while (app->clock().now < end && !app->has_quit()) app->run_frame(seconds_to_micros(dt));
}

void Harness::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) app->run_frame(seconds_to_micros(dt));
}

void Harness::press(const std::string& control, double dt) {
  // Before the first frame there may be no screen to search, so one frame is run to load it.
  if (!app->screen()) frames(1, dt);
  Element* e = app->screen()->tree().find(control);
  // A failed ASSERT leaves only this function: no frame is run, and the calling test goes on
  // unless it checks for the failure.
  ASSERT_NE(e, nullptr) << "no element " << control;
  ASSERT_TRUE(app->screen()->tree().can_press(*e)) << control << " cannot be pressed now";
  FrameInput input;
  input.presses.push_back(control);
  app->run_frame(seconds_to_micros(dt), input);
}

void Harness::back(double dt) {
  if (!app->screen()) frames(1, dt);
  FrameInput input;
  input.back = true;
  app->run_frame(seconds_to_micros(dt), input);
}

void Harness::start_match() {
  press("btn_start");
  wait(0.2);
}

Scene& Harness::scene() {
  Scene* s = app->screen() ? app->screen()->find_component<Scene>() : nullptr;
  if (!s) {
    // A reference has to be returned and there is none to give, so the failure is recorded and
    // then the process is ended.
    ADD_FAILURE() << "the game screen is not loaded";
    std::abort();
  }
  return *s;
}

Element& Harness::element(const std::string& name) {
  Element* e = app->screen() ? app->screen()->tree().find(name) : nullptr;
  if (!e) {
    ADD_FAILURE() << "no element " << name;
    std::abort();
  }
  return *e;
}

std::vector<std::string> Harness::take_log() {
  std::vector<std::string> out;
  // log_seen_ is kept between calls, so each call returns only the lines logged since the one
  // before.
  for (; log_seen_ < log.lines().size(); ++log_seen_) out.push_back(log.lines()[log_seen_].text);
  return out;
}

void copy_store(SettingsStore& from, SettingsStore& to) {
  for (const auto& [key, value] : from.entries()) {
    // A value that is not an integer is taken as text, and std::get throws if it is neither. Keys
    // that only the target holds are not removed.
    if (const auto* i = std::get_if<std::int32_t>(&value))
      to.set_int(key, *i);
    else
      to.set_text(key, std::get<std::string>(value));
  }
}

// The checks run in order of urgency and the first button that fits is returned. The game screen
// must be loaded, since its controls are looked up and dereferenced unchecked.
std::string next_press_of_a_buyer(Harness& h) {
  const ElementTree& tree = h.app->screen()->tree();
  const auto can = [&](const char* name) { return tree.can_press(*tree.find(name)); };
  if (can("btn_handoff")) return "btn_handoff";
  const int seat = h.scene().person();
  const std::int32_t money = h.game().PlayerMoney[static_cast<std::size_t>(seat)];
  // In debt, sell; once money is back to 0 or more, close the panel.
  if (can("btn_sellinpanel")) return money < 0 ? "btn_sellinpanel" : "btn_closesell";
  if (can("btn_pay_force")) {
    // A forced payment is made only when money is not negative. Otherwise the seat goes to sell if
    // it owns a square, and gives up if it owns none.
    if (money >= 0) return "btn_pay_force";
    bool owns = false;
    for (int k = 0; k < kSquares; ++k) owns = owns || h.game().owns(seat, k);
    return owns ? "btn_opensellpan_force" : "btn_lose_force";
  }
  const int square = h.game().player_pos[static_cast<std::size_t>(seat)];
  // Buys only if more than 150 is left: at a price of 300, 451 is enough and 450 is not. Otherwise
  // the loop below can pass the turn.
  if (can("cou_btnbuy") && money - square_price(square, h.game().is_arab_mode) > 150) return "cou_btnbuy";
  for (const char* name : {"btn_prisonleave", "btn_closeluck", "cou_btnpassturn", "btn_play"})
    if (can(name)) return name;
  // An empty name means nothing can be pressed now, and the caller should run a plain frame.
  return "";
}

}  // namespace souk::testing
