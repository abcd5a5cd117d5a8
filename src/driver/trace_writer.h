// The headless driver's trace: one JSON object a line, in the order things happened, each with
// the virtual time `t` in seconds, the frame number `f` and the event name `ev`.
//
// As a ScreenObserver it receives every element change of the tree it is set on; the driver
// forwards the rest (screens, store writes, log lines, scripted actions, ads calls, quit, dump).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "match/match_events.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "screen/element.h"

namespace souk {

class TraceWriter : public ScreenObserver, public MatchEventListener {
 public:
  // `out` null: every event is dropped.
  explicit TraceWriter(std::ostream* out) : out_(out) {}

  // Events are stamped with this clock; before it is set, with time 0 and frame 0.
  void set_clock(const FrameClock* clock) { clock_ = clock; }
  bool enabled() const { return out_ != nullptr; }

  // ScreenObserver
  void on_shown_changed(const Element& e, bool shown) override;
  void on_text(const Element& e, const std::string& text, bool shaped) override;
  void on_picture(const Element& e, const std::string& picture) override;
  void on_tint(const Element& e, Rgba tint) override;
  void on_sound(const Element& e) override;
  void on_glide(int seat, Vec2 to, float facing) override;
  void on_decision(const Decision& decision) override;
  void on_arrive(int seat, Vec2 at) override;

  void screen(int number);
  // The layouts' shape changed (the script's `shape`): the elements stand elsewhere from now on.
  void shape(const std::string& name);
  // `why`, when not empty, is written as a field of its own: the occasion of a write the game
  // made as play went on, so that a trace can be compared with one played before such writes.
  void store(const std::string& key, const StoreValue& value, std::string_view why = {});
  void log(LogLevel level, std::string_view text);
  void ads(std::string_view call);
  // A connectivity probe answered: its HTTP status (0 for no answer) and the length of the
  // probe result. The connectivity component reports here once it exists.
  void probe(int status, int result_len);
  // What the rules reported: "match" with the event's name as `what` and its fields.
  void on_match_event(const MatchEvent& event) override;
  void quit();
  void dump(nlohmann::ordered_json state);

  // A scripted action (`press` with its control, `back` with the screen's root element) that
  // takes effect in the frame about to run for `frame_duration`: stamped with that frame.
  void action(std::string_view ev, const std::string& element, Micros frame_duration);
  // A scripted `type` (with its text) or `erase` (with its count) into the field `element`,
  // stamped as an action is.
  void typed(const std::string& element, std::string_view text, int erased, Micros frame_duration);

  void flush();
  // True once a write to the trace has failed (a full disk, /dev/full).
  bool failed() const;
  // Flushes and drops every later event (what happens while the app is torn down).
  void close();

 private:
  bool failed_at_close_ = false;
  void write(std::string_view ev, nlohmann::ordered_json fields, Micros now, std::uint64_t frame);
  void write(std::string_view ev, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

  std::ostream* out_;
  const FrameClock* clock_ = nullptr;
};

// A board position in the trace: rounded to 1/10000 of a unit, so that single-precision noise
// does not show.
double trace_number(float v);

}  // namespace souk
