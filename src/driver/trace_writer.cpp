/*
 * Turns each reported event into one line of JSON on the output stream. The event methods build an
 * object of fields and pass it to the short write, which adds the clock's time and frame and hands
 * over to the full write, where the line is formatted. Scripted actions call the full write
 * directly, because they carry the stamp of the frame still to come. Once close has dropped the
 * stream, later events go nowhere, but the failure state it recorded can still be read.
 */
#include "driver/trace_writer.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace souk {

double trace_number(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

namespace {
nlohmann::ordered_json point(Vec2 p) { return nlohmann::ordered_json::array({trace_number(p.x), trace_number(p.y)}); }

nlohmann::ordered_json store_value_json(const StoreValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  return std::get<std::string>(value);
}
}  // namespace

void TraceWriter::write(std::string_view ev, nlohmann::ordered_json fields, Micros now,
                        std::uint64_t frame) {
  if (!out_) return;
  nlohmann::ordered_json line;
  // The ordered JSON type keeps insertion order, so each line begins with t, f and ev, followed by
  // the event's own fields. A field using one of these three names would overwrite the stamp.
  line["t"] = micros_to_seconds(now);
  line["f"] = frame;
  line["ev"] = ev;
  for (auto& [key, value] : fields.items()) line[key] = std::move(value);
  // Invalid UTF-8 in a game text must not stop the trace: it is replaced, not thrown on.
  *out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void TraceWriter::write(std::string_view ev, nlohmann::ordered_json fields) {
  write(ev, std::move(fields), clock_ ? clock_->now : 0, clock_ ? clock_->frame : 0);
}

void TraceWriter::on_shown_changed(const Element& e, bool shown) {
  // The nested braces become a JSON object because each inner pair starts with a string; a list
  // without such pairs, like the four colour numbers in on_tint, becomes an array.
  write(shown ? "show" : "hide", {{"el", e.name()}});
}

void TraceWriter::on_text(const Element& e, const std::string& text, bool shaped) {
  write("text", {{"el", e.name()}, {"text", text}, {"shaped", shaped}});
}

void TraceWriter::on_picture(const Element& e, const std::string& picture) {
  write("picture", {{"el", e.name()}, {"picture", picture}});
}

void TraceWriter::on_tint(const Element& e, Rgba t) {
  write("tint", {{"el", e.name()}, {"rgba", {t.r, t.g, t.b, t.a}}});
}

void TraceWriter::on_sound(const Element& e) { write("sound", {{"el", e.name()}}); }

void TraceWriter::on_glide(int seat, Vec2 to, float facing) {
  write("glide", {{"seat", seat}, {"to", point(to)}, {"facing", trace_number(facing)}});
}

void TraceWriter::on_decision(const Decision& d) {
  write("decision", {{"seat", d.seat},
                     {"kind", std::string(decision_kind_name(d.kind))},
                     {"choice", std::string(choice_name(d.choice))},
                     {"square", d.square}});
}

void TraceWriter::on_arrive(int seat, Vec2 at) { write("arrive", {{"seat", seat}, {"at", point(at)}}); }

void TraceWriter::screen(int number) { write("screen", {{"n", number}}); }

void TraceWriter::shape(const std::string& name) { write("shape", {{"name", name}}); }

void TraceWriter::store(const std::string& key, const StoreValue& value, std::string_view why) {
  nlohmann::ordered_json fields{{"key", key}, {"value", store_value_json(value)}};
  if (!why.empty()) fields["why"] = why;
  write("store", std::move(fields));
}

void TraceWriter::log(LogLevel level, std::string_view text) {
  write("log", {{"level", log_level_name(level)}, {"text", text}});
}

void TraceWriter::ads(std::string_view call) { write("ads", {{"call", call}}); }

void TraceWriter::probe(int status, int result_len) {
  write("probe", {{"status", status}, {"result_len", result_len}});
}

void TraceWriter::on_match_event(const MatchEvent& event) {
  nlohmann::ordered_json fields{{"what", event_name(event)}};
  for (const auto& [name, value] : event_fields(event)) fields[std::string(name)] = value;
  write("match", std::move(fields));
}

void TraceWriter::quit() { write("quit"); }

void TraceWriter::dump(nlohmann::ordered_json state) {
  write("dump", {{"state", std::move(state)}});
}

// The clock has not advanced yet, so the coming frame's stamp is worked out here: at 40000
// microseconds and frame 2, with a duration of 20000, the line gets t 0.06 and f 3. A negative
// duration counts as zero, so the stamp does not go back in time.
void TraceWriter::action(std::string_view ev, const std::string& element, Micros frame_duration) {
  const Micros now = clock_ ? clock_->now : 0;
  const std::uint64_t frame = clock_ ? clock_->frame : 0;
  write(ev, {{"el", element}}, now + std::max<Micros>(frame_duration, 0), frame + 1);
}

// A positive `erased` selects an "erase" event with the count as `n`, and `text` is then ignored;
// otherwise it is a "type" event with the text. The stamp is computed as in action.
void TraceWriter::typed(const std::string& element, std::string_view text, int erased,
                        Micros frame_duration) {
  const Micros now = clock_ ? clock_->now : 0;
  const std::uint64_t frame = clock_ ? clock_->frame : 0;
  nlohmann::ordered_json fields{{"el", element}};
  if (erased > 0)
    fields["n"] = erased;
  else
    fields["text"] = std::string(text);
  write(erased > 0 ? "erase" : "type", std::move(fields), now + std::max<Micros>(frame_duration, 0), frame + 1);
}

void TraceWriter::flush() {
  if (out_) out_->flush();
}

bool TraceWriter::failed() const { return out_ ? !out_->good() : failed_at_close_; }

// The order matters. Flushing first brings out errors from text still in the buffer, and the
// result must be saved before the pointer is cleared, because failed() falls back on the saved
// flag from then on. A second call keeps that flag as it was.
void TraceWriter::close() {
  flush();
  failed_at_close_ = failed();
  out_ = nullptr;
}

}  // namespace souk
