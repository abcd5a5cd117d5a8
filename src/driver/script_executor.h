// Runs parsed script commands, one at a time, against a headless application: frames on the
// virtual clock, presses and the back key as a person would give them, scripted platform parts,
// and the expectations.
//
// The app's first frame (which loads screen 0) runs by itself just before the first command
// that runs frames (wait, frames, press, back); commands before it act on the platform parts
// and the match state ahead of that frame.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "runtime/application.h"
#include "driver/script.h"
#include "driver/trace_writer.h"
#include "driver/tracing_http.h"
#include "driver/tracing_store.h"
#include "platform/config.h"
#include "backends/headless/headless.h"

namespace souk {

class Scene;

// The headless platform parts of one run. The store the game sees reports its writes, and the
// probe its answers. With a data directory the store is the real on-disk store in it, exactly as
// the windowed game uses it; `store_error` then says why it could not be opened (and the run
// must not begin).
struct DriverParts {
  explicit DriverParts(const Config& config, const std::string& data_dir = "");
  DriverParts(const DriverParts&) = delete;
  DriverParts& operator=(const DriverParts&) = delete;

  PlatformParts parts() { return headless.parts({.store = &store, .http = &traced_http}); }

  HeadlessParts headless;  // first: the on-disk store logs into its log for as long as it lives
  std::string store_error;
  std::unique_ptr<SettingsStore> disk;
  TracingStore store;
  TracingHttp traced_http{headless.http};
};

// Why the script stops: 1 for an expectation that failed, 2 for a command that cannot run.
// The message names the command, what was expected and what was found, without the line.
struct ScriptStop {
  int status = 2;
  std::string message;
};

class ScriptExecutor {
 public:
  ScriptExecutor(Application& app, DriverParts& parts, TraceWriter& trace)
      : app_(app), parts_(parts), trace_(trace) {}

  // Runs one command; nothing when the script goes on.
  std::optional<ScriptStop> run(const Command& c);

  static constexpr Micros kDefaultFrame = 20000;  // 0.02 s

 private:
  using Outcome = std::optional<ScriptStop>;

  // frames
  Outcome start_if_needed(const Command& c);
  Outcome run_frame(const Command& c, const FrameInput& input = {});
  Outcome wait(const Command& c);
  Outcome frames(const Command& c);
  Outcome press(const Command& c);
  Outcome back(const Command& c);
  Outcome decide(const Command& c);
  // type and erase: one frame in which the keyboard gives the field taking text (the tree's text
  // entry) the text, or erases characters from it; refused when no field takes text.
  Outcome type(const Command& c);
  Outcome shape(const Command& c);

  // platform parts and state
  Outcome set_field(const Command& c);
  Outcome finish_advert(const Command& c);
  void fill_adverts(const Command& c);

  // expectations
  Outcome expect_shown(const Command& c, bool shown);
  Outcome expect_text(const Command& c);
  Outcome expect_state(const Command& c);
  Outcome expect_store(const Command& c);
  Outcome expect_store_missing(const Command& c);
  Outcome expect_screen(const Command& c);
  Outcome expect_log(const Command& c);
  Outcome expect_nolog(const Command& c);
  Outcome expect_token(const Command& c);
  Outcome expect_quit(const Command& c);
  void dump();

  // An element of the current screen, or why there is none.
  Element* element(const std::string& name, std::string& why) const;
  Scene* scene() const;
  // Why a person could not press `control` now; empty when they could.
  std::string press_refusal(const Element& control) const;

  Application& app_;
  DriverParts& parts_;
  TraceWriter& trace_;
  Micros frame_duration_ = kDefaultFrame;
  bool started_ = false;
  std::size_t log_seen_ = 0;  // log lines that `expect log`/`expect nolog` have gone past
};

}  // namespace souk
