/*
 * Carries out parsed script commands one at a time against an app on headless platform parts.
 * run() picks a handler by the command's kind: those that move the app end up in run_frame, while
 * those that set platform parts, write state or check expectations act between frames. An empty
 * result lets the script go on; a ScriptStop ends it with 2 when a command could not be carried
 * out or compared, and 1 when a comparison came out different. Between commands the executor keeps
 * the frame duration, whether the first frame has run, and how far the log has been read.
 */
#include "driver/script_executor.h"

#include "backends/sqlite/sqlite_store.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "driver/state_fields.h"
#include "screen/scene.h"

namespace souk {

namespace {

// A probe page that passes the connectivity check: it starts with the configured marker.
std::string online_probe_body(const Config& config) { return config.probe.marker + " souk probe page"; }

// A press of X gives "press X". An expect token command keeps its seat in `number` rather than in
// `name`, so the seat is added separately.
std::string label(const Command& c) {
  std::string out(command_word(c.kind));
  if (!c.name.empty()) out += " " + c.name;
  if (c.kind == CommandKind::ExpectToken) out += " " + std::to_string(c.number);
  return out;
}

// Code 2 means that the command itself could not be applied, so nothing is said about expected and
// found values.
ScriptStop refuse(const Command& c, const std::string& why) { return {2, label(c) + ": " + why}; }

ScriptStop failed(const Command& c, const std::string& expected, const std::string& found) {
  return {1, label(c) + ": expected " + expected + ", found " + found};
}

// Texts are quoted so that a stored text "7" and a stored integer 7 read differently in a message.
std::string format_store_value(const std::optional<StoreValue>& v) {
  if (!v) return "no value (the key is missing)";
  if (const auto* i = std::get_if<std::int32_t>(&*v)) return std::to_string(*i);
  return quote_text(std::get<std::string>(*v));
}

// snprintf cuts an overlong number to fit the buffer instead of writing past it.
std::string format_number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The difference of two facings in degrees, folded into [0, 180].
double facing_difference(double a, double b) {
  // Facings 350 and 10 differ by 340, which folds to 20; 730 and 5 differ by 725, which fmod first
  // brings down to 5.
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

constexpr double kTokenTolerance = 0.01;  // board units, and degrees for the facing
constexpr std::size_t kLogLinesShown = 5;

}  // namespace

namespace {
// Returns null and leaves `error` untouched when no directory is given; otherwise `error` takes
// whatever the open reported.
std::unique_ptr<SettingsStore> open_disk_store(const std::string& dir, Log& log, std::string& error) {
  if (dir.empty()) return nullptr;
  // On the virtual clock a write is answered within the frame that made it, as the in-memory
  // store answers, so that a run never depends on how fast the disk was.
  SqliteStore::Options options;
  options.answer_at_once = true;
  SqliteOpenResult opened = SqliteStore::open(dir, log, options);
  error = opened.error;
  // A member of a local object is not moved implicitly on return, so handing over ownership needs
  // the explicit move.
  return std::move(opened.store);
}
}  // namespace

// Members are initialized in the order the class declares them, not the order listed here.
// `headless` and `store_error` must come before `disk`, whose initializer uses both, and `disk`
// before `store`, which refers to the disk store if there is one and to the in-memory store
// otherwise.
DriverParts::DriverParts(const Config& config, const std::string& data_dir)
    : headless(online_probe_body(config)),
      disk(open_disk_store(data_dir, headless.log, store_error)),
      store(disk ? *disk : static_cast<SettingsStore&>(headless.store)) {
  headless.store.log = &headless.log;  // a value of the wrong type is damage, as on disk
}

// Commands such as store, seed, rand and shape do not start the app, so a script can place them
// ahead of the first frame and have that frame see their effect.
std::optional<ScriptStop> ScriptExecutor::run(const Command& c) {
  switch (c.kind) {
    // Runs no frame; the duration holds for each later frame until another frame command changes
    // it.
    case CommandKind::Frame: frame_duration_ = c.duration; return {};
    case CommandKind::Wait: return wait(c);
    case CommandKind::Frames: return frames(c);
    case CommandKind::Seed: parts_.headless.random.reseed(static_cast<std::uint32_t>(c.number)); return {};
    // Values are only queued here. One that does not fit its draw is noticed in run_frame, so the
    // refusal names the later command whose frame drew it.
    case CommandKind::Rand:
      for (std::int32_t v : c.queued) parts_.headless.random.queue(v);
      return {};
    case CommandKind::Store:
      // The value must be an integer: std::get throws if the variant holds a boolean or a text.
      parts_.store.set_int(c.name, static_cast<std::int32_t>(std::get<std::int64_t>(c.value)));
      return {};
    case CommandKind::StoreText: parts_.store.set_text(c.name, c.text); return {};
    case CommandKind::Set: return set_field(c);
    case CommandKind::Press: return press(c);
    case CommandKind::Shape: return shape(c);
    case CommandKind::Back: return back(c);
    case CommandKind::Decide: return decide(c);
    case CommandKind::Type:
    case CommandKind::Erase: return type(c);
    case CommandKind::AdsFill: fill_adverts(c); return {};
    case CommandKind::AdsFinish: return finish_advert(c);
    case CommandKind::NetRespond: parts_.headless.http.respond(static_cast<int>(c.number), c.text); return {};
    case CommandKind::NetOffline: parts_.headless.http.offline(); return {};
    case CommandKind::ExpectShown: return expect_shown(c, true);
    case CommandKind::ExpectHidden: return expect_shown(c, false);
    case CommandKind::ExpectText: return expect_text(c);
    case CommandKind::ExpectState: return expect_state(c);
    case CommandKind::ExpectStore:
    case CommandKind::ExpectStoreText: return expect_store(c);
    case CommandKind::ExpectStoreMissing: return expect_store_missing(c);
    case CommandKind::ExpectScreen: return expect_screen(c);
    case CommandKind::ExpectLog: return expect_log(c);
    case CommandKind::ExpectNolog: return expect_nolog(c);
    case CommandKind::ExpectToken: return expect_token(c);
    case CommandKind::ExpectQuit: return expect_quit(c);
    case CommandKind::Dump: dump(); return {};
  }
  // Each case above returns, so only a kind outside the enumerators gets here.
  return {};
}

// --- frames ---

std::optional<ScriptStop> ScriptExecutor::run_frame(const Command& c, const FrameInput& input) {
  app_.run_frame(frame_duration_, input);
  // A queued value that did not fit its draw makes the rest of the run meaningless.
  if (parts_.headless.random.queue_error) return refuse(c, *parts_.headless.random.queue_error);
  return {};
}

// Runs the first frame, without input, when a command first needs the app moving. The flag is set
// before the frame, so the start is not repeated even if that frame is refused.
std::optional<ScriptStop> ScriptExecutor::start_if_needed(const Command& c) {
  if (started_) return {};
  started_ = true;
  return run_frame(c);
}

std::optional<ScriptStop> ScriptExecutor::wait(const Command& c) {
  if (auto stop = start_if_needed(c)) return stop;
  // The end is taken after the starting frame, which therefore does not count towards the wait.
  // Only whole frames run: if each moves the clock by 20 ms, a wait of 50 ms takes three and ends
  // at 60 ms. The loop relies on frames moving the clock on, or on the app quitting.
  const Micros end = app_.clock().now + c.duration;
  while (app_.clock().now < end && !app_.has_quit())
    if (auto stop = run_frame(c)) return stop;
  return {};
}

// As the first command to move the app, a count of 3 runs four frames, the starting one and then
// three. Quitting ends the count early without an error.
std::optional<ScriptStop> ScriptExecutor::frames(const Command& c) {
  if (auto stop = start_if_needed(c)) return stop;
  for (std::int64_t i = 0; i < c.number && !app_.has_quit(); ++i)
    if (auto stop = run_frame(c)) return stop;
  return {};
}

// Everything that could stop the press is checked before the frame, so that a press with no effect
// stops the script with a reason. The trace is written after those checks and so records accepted
// presses only.
std::optional<ScriptStop> ScriptExecutor::press(const Command& c) {
  if (auto stop = start_if_needed(c)) return stop;
  if (app_.has_quit()) return refuse(c, "the app has quit");
  std::string why;
  Element* control = element(c.name, why);
  if (!control) return refuse(c, why);
  why = press_refusal(*control);
  if (!why.empty()) return refuse(c, why);
  trace_.action("press", c.name, frame_duration_);
  FrameInput input;
  input.presses.push_back(c.name);
  return run_frame(c, input);
}

std::optional<ScriptStop> ScriptExecutor::back(const Command& c) {
  if (auto stop = start_if_needed(c)) return stop;
  if (app_.has_quit()) return refuse(c, "the app has quit");
  // The root's name is read before the frame, since handling the input may change the screen. With
  // no screen the action is traced under an empty name.
  const Element* root = app_.screen() ? app_.screen()->tree().root() : nullptr;
  trace_.action("back", root ? root->name() : "", frame_duration_);
  FrameInput input;
  input.back = true;
  return run_frame(c, input);
}

// Serves both type and erase. The text goes to the field that already takes typing, so the script
// must have pressed one before; the unused half of the input keeps its default.
ScriptExecutor::Outcome ScriptExecutor::type(const Command& c) {
  if (auto stop = start_if_needed(c)) return stop;
  if (app_.has_quit()) return refuse(c, "the app has quit");
  const Element* field = app_.screen() ? app_.screen()->tree().text_entry() : nullptr;
  if (!field) return refuse(c, "no field is taking typed text (press one first)");
  FrameInput input;
  if (c.kind == CommandKind::Type) {
    trace_.typed(field->name(), c.text, 0, frame_duration_);
    input.typed = c.text;
  } else {
    trace_.typed(field->name(), "", static_cast<int>(c.number), frame_duration_);
    input.erased = static_cast<int>(c.number);
  }
  return run_frame(c, input);
}

// The decision is the match's, not a press: it is carried out between two frames, whatever is on
// screen over the control a person would press, and the frame after it runs.
ScriptExecutor::Outcome ScriptExecutor::decide(const Command& c) {
  // The starting frame comes first because the scene is looked up on the loaded screen.
  if (auto stop = start_if_needed(c)) return stop;
  const auto decision = decision_from_text(c.text);
  if (!decision)
    return refuse(c, "not a decision: " + quote_text(c.text) + " (SEAT KIND CHOICE SQUARE, as in \"0 BuyOrPass Buy 7\")");
  Scene* s = scene();
  if (!s) return refuse(c, "the game screen is not loaded");
  // The scene is asked before it is told, so decide() receives only a decision it has not refused,
  // and its reason becomes the message.
  if (const auto why = s->why_refused(*decision)) return refuse(c, *why);
  s->decide(*decision);
  return run_frame(c);
}

// As a window turned to another shape would: the screen on display takes the shape's geometry
// between two frames, and nothing of the game hears of it.
std::optional<ScriptStop> ScriptExecutor::shape(const Command& c) {
  // Neither starts the app nor runs a frame, so a shape can be chosen before the first screen
  // loads. The list of known shapes is built only for the refusal.
  if (!app_.set_shape(c.name)) {
    std::string known;
    for (const LayoutShape& s : app_.shapes().all()) known += (known.empty() ? "" : ", ") + s.name;
    return refuse(c, "no shape \"" + c.name + "\" (the layouts have " + known + ")");
  }
  trace_.shape(c.name);
  return {};
}

// Returns an empty text when the press can go ahead. The tree's can_press decides; the checks
// after it only look for the reason to report. A screen must be loaded, which press ensures by
// finding the control first.
std::string ScriptExecutor::press_refusal(const Element& control) const {
  const ElementTree& tree = app_.screen()->tree();
  if (tree.can_press(control)) return "";
  if (!control.is_control()) return "not a control";
  // Walks from the control towards the root, so the nearest hidden element is the one named.
  for (const Element* e = &control; e; e = e->parent()) {
    if (e->shown()) continue;
    if (e == &control) return "the control is hidden";
    return "not shown: its ancestor " + e->name() + " is hidden";
  }
  // A panel blocks the control only if it is modal, drawn later, shown along with its ancestors,
  // and does not contain the control; a button inside the modal panel itself stays pressable.
  for (const auto& e : tree.elements()) {
    if (e->draw_order > control.draw_order && e->modal() && e->shown_in_hierarchy() &&
        !control.is_descendant_of(*e))
      return "covered by the shown modal panel " + e->name();
  }
  // can_press refused for a reason that none of the checks above identifies.
  return "cannot be pressed now";
}

// --- platform parts and state ---

std::optional<ScriptStop> ScriptExecutor::set_field(const Command& c) {
  // The field is looked up anew for each command, with a null scene when the screen has none, so
  // nothing found here is kept across a change of screen.
  const FieldLookup lookup = find_state_field(c.name, app_.game(), scene());
  if (!lookup.field) return refuse(c, lookup.error);
  if (auto error = write_state_field(*lookup.field, c.value)) return refuse(c, *error);
  return {};
}

void ScriptExecutor::fill_adverts(const Command& c) {
  using P = ScriptedAds::Placement;
  // Any name other than the first two selects the banner.
  const P p = c.name == "rewarded" ? P::Rewarded : c.name == "interstitial" ? P::Interstitial : P::Banner;
  parts_.headless.ads.set_fill(p, c.on);
}

std::optional<ScriptStop> ScriptExecutor::finish_advert(const Command& c) {
  if (!parts_.headless.ads.finish_rewarded(c.on)) return refuse(c, "no rewarded video is on screen");
  return {};
}

// --- expectations ---

Scene* ScriptExecutor::scene() const {
  // Null before a screen is loaded and on a screen without a Scene component, so callers must
  // allow for both.
  return app_.screen() ? app_.screen()->find_component<Scene>() : nullptr;
}

// `why` is written only when the result is null. Expectations call this without starting the app,
// so one placed before the first frame is refused with the first message.
Element* ScriptExecutor::element(const std::string& name, std::string& why) const {
  if (!app_.screen()) {
    why = "no screen is loaded yet (the first frame runs at the first wait, frames, press or back)";
    return nullptr;
  }
  Element* e = app_.screen()->tree().find(name);
  if (!e) why = "no element \"" + name + "\" on screen " + std::to_string(app_.current_screen());
  return e;
}

std::optional<ScriptStop> ScriptExecutor::expect_shown(const Command& c, bool shown) {
  std::string why;
  const Element* e = element(c.name, why);
  if (!e) return refuse(c, why);
  // Compares the element's own flag, not its ancestors': an element marked shown inside a hidden
  // panel still counts as shown.
  if (e->shown() == shown) return {};
  return failed(c, shown ? "shown" : "hidden", e->shown() ? "shown" : "hidden");
}

std::optional<ScriptStop> ScriptExecutor::expect_text(const Command& c) {
  std::string why;
  const Element* e = element(c.name, why);
  if (!e) return refuse(c, why);
  // Refused rather than failed, which keeps an element without a label apart from one whose label
  // is empty.
  if (!e->has_label()) return refuse(c, "the element has no label");
  if (e->displayed_text() == c.text) return {};
  return failed(c, quote_text(c.text), quote_text(e->displayed_text()));
}

std::optional<ScriptStop> ScriptExecutor::expect_state(const Command& c) {
  const FieldLookup lookup = find_state_field(c.name, app_.game(), scene());
  if (!lookup.field) return refuse(c, lookup.error);
  // An unsuitable value is refused before the comparison, so it is not reported as a mismatch. The
  // comparison itself is by type as well as value: the integer 1 does not equal true.
  if (auto error = state_value_error(*lookup.field, c.value)) return refuse(c, *error);
  const ScriptValue found = read_state_field(*lookup.field);
  if (found == c.value) return {};
  return failed(c, format_value(c.value), format_value(found));
}

std::optional<ScriptStop> ScriptExecutor::expect_store(const Command& c) {
  const std::optional<StoreValue> found = parts_.store.find(c.name);
  StoreValue expected;
  if (c.kind == CommandKind::ExpectStoreText) {
    expected = c.text;
  } else if (const auto* text = std::get_if<std::string>(&c.value)) {
    expected = *text;
  } else {
    const std::int64_t v = std::get<std::int64_t>(c.value);
    // Checked before narrowing, since 2147483648 would otherwise become -2147483648 and could
    // match a different stored integer.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return refuse(c, "the store holds 32-bit integers, found " + format_value(c.value));
    expected = static_cast<std::int32_t>(v);
  }
  // A missing key equals no expected value, so it fails here, and the message says that the key is
  // missing.
  if (found == expected) return {};
  return failed(c, format_store_value(expected), format_store_value(found));
}

std::optional<ScriptStop> ScriptExecutor::expect_store_missing(const Command& c) {
  const std::optional<StoreValue> found = parts_.store.find(c.name);
  if (!found) return {};
  return failed(c, "no value", format_store_value(found));
}

std::optional<ScriptStop> ScriptExecutor::expect_screen(const Command& c) {
  const int found = app_.current_screen();
  if (found == c.number) return {};
  return failed(c, "screen " + std::to_string(c.number), found < 0 ? "no screen" : "screen " + std::to_string(found));
}

// Looks for a whole-line match among the lines not yet seen. A match also uses up the lines before
// it: with A, B and C unseen, expecting B leaves only C for later log checks. A failure leaves the
// position where it was.
std::optional<ScriptStop> ScriptExecutor::expect_log(const Command& c) {
  const auto& lines = parts_.headless.log.lines();
  for (std::size_t i = log_seen_; i < lines.size(); ++i) {
    if (lines[i].text != c.text) continue;
    log_seen_ = i + 1;  // a later expect log looks past this line
    return {};
  }
  std::string found;
  for (std::size_t i = log_seen_; i < lines.size() && i < log_seen_ + kLogLinesShown; ++i)
    found += (found.empty() ? "" : ", ") + quote_text(lines[i].text);
  // The subtraction is unsigned and relies on log_seen_ never exceeding the line count. With eight
  // unseen lines, five are quoted and " and 3 more" follows.
  if (lines.size() - log_seen_ > kLogLinesShown)
    found += " and " + std::to_string(lines.size() - log_seen_ - kLogLinesShown) + " more";
  return failed(c, "the log line " + quote_text(c.text),
                found.empty() ? "no new log line" : "only the new lines " + found);
}

std::optional<ScriptStop> ScriptExecutor::expect_nolog(const Command& c) {
  const auto& lines = parts_.headless.log.lines();
  if (log_seen_ >= lines.size()) return {};
  // The old position is kept for the message, because the unseen lines are marked as seen even on
  // failure and would not be reported a second time. Three unseen lines give the first one quoted
  // and " and 2 more".
  const std::size_t first = log_seen_;
  log_seen_ = lines.size();
  return failed(c, "no new log line",
                quote_text(lines[first].text) +
                    (lines.size() - first > 1 ? " and " + std::to_string(lines.size() - first - 1) + " more" : ""));
}

std::optional<ScriptStop> ScriptExecutor::expect_token(const Command& c) {
  const std::string name = "Players[" + std::to_string(c.number) + "]";
  std::string why;
  const Element* e = element(name, why);
  const Token* token = e ? e->token() : nullptr;
  // Tells apart an element that is missing, where `why` holds the reason, and one that exists but
  // carries no token.
  if (!token) return refuse(c, e ? name + " is no token" : why);
  const double dx = token->position.x - c.x, dy = token->position.y - c.y;
  // The extra 1e-9 absorbs rounding, so a difference of exactly the tolerance passes: 1.01 - 1.00
  // comes out slightly above 0.01 in doubles. Facings are compared around the circle, so 359.995
  // matches 0.
  if (std::hypot(dx, dy) <= kTokenTolerance + 1e-9 &&
      facing_difference(token->facing, c.facing) <= kTokenTolerance + 1e-9)
    return {};
  const auto where = [](double x, double y, double facing) {
    return "(" + format_number(x) + ", " + format_number(y) + ") facing " + format_number(facing);
  };
  return failed(c, where(c.x, c.y, c.facing), where(token->position.x, token->position.y, token->facing));
}

std::optional<ScriptStop> ScriptExecutor::expect_quit(const Command& c) {
  if (app_.has_quit()) return {};
  return failed(c, "the app to have quit",
                "it running on " + (app_.current_screen() < 0 ? std::string("no screen yet")
                                                              : "screen " + std::to_string(app_.current_screen())));
}

// Gathers the state into one JSON value for the trace without running a frame. The "scene" key is
// left out when there is no scene, while "elements" and "store" are present even when empty. The
// ordered JSON type keeps keys in the order they are added.
void ScriptExecutor::dump() {
  nlohmann::ordered_json state;
  state["screen"] = app_.current_screen();
  state["quit"] = app_.has_quit();
  state["match"] = match_state_json(app_.game());
  if (const Scene* s = scene()) state["scene"] = scene_values_json(*s);
  auto elements = nlohmann::ordered_json::object();
  if (app_.screen()) {
    for (const auto& e : app_.screen()->tree().elements()) {
      nlohmann::ordered_json el{{"shown", e->shown()}};
      if (e->has_label()) el["text"] = e->displayed_text();
      // Keyed by name, so if two elements share one, the later in the tree's order replaces the
      // earlier.
      elements[e->name()] = std::move(el);
    }
  }
  state["elements"] = std::move(elements);
  auto store = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parts_.store.entries()) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store[key] = *i;
    else store[key] = std::get<std::string>(value);
  }
  state["store"] = std::move(store);
  trace_.dump(std::move(state));
}

}  // namespace souk
