#include "driver/driver.h"

#include <exception>
#include <istream>
#include <memory>
#include <ostream>

#include "runtime/config_loader.h"
#include "driver/script.h"
#include "driver/script_executor.h"
#include "driver/trace_writer.h"
#include "screen/scene.h"

namespace souk {

namespace {

// The script's name in messages, as given on the command line.
std::string script_name(const DriverOptions& options) {
  if (options.script_path.empty() || options.script_path == "-") return "stdin";
  return options.script_path;
}

// One script line without its line break, a carriage return before it, or a byte-order mark.
std::string clean_line(std::string line, int number) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  return line;
}

// Everything the run goes through ends up in the trace: the platform parts report from the start
// (the app's construction included), the app once it exists.
void connect_parts(DriverParts& parts, TraceWriter& trace) {
  parts.store.on_write = [&trace](const std::string& key, const StoreValue& value, std::string_view why) {
    trace.store(key, value, why);
  };
  // What was logged before the trace began (the on-disk store's open, a file set aside) first.
  for (const LogLine& line : parts.headless.log.lines()) trace.log(line.level, line.text);
  parts.headless.log.echo = [&trace](const LogLine& line) { trace.log(line.level, line.text); };
  parts.headless.ads.on_call = [&trace](const std::string& call) { trace.ads(call); };
  parts.traced_http.on_answer = [&trace](int status, int result_len) { trace.probe(status, result_len); };
}

void connect_app(Application& app, TraceWriter& trace) {
  trace.set_clock(&app.clock());
  app.on_tree_created = [&trace](ElementTree& tree) { tree.set_observer(&trace); };
  app.on_screen_built = [&trace](Screen& screen) {
    if (Scene* scene = screen.find_component<Scene>()) scene->match_events().set_observer(&trace);
  };
  app.on_screen_loaded = [&trace](int number) { trace.screen(number); };
  app.on_quit = [&trace] { trace.quit(); };
}

// Reads one line into `line`, at most kMaxScriptLineBytes of it: false at the end of the input,
// and `too_long` set for a line past the limit (of which no more than that is read).
bool read_line(std::istream& in, std::string& line, bool& too_long) {
  line.clear();
  too_long = false;
  std::istream::int_type c;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    if (c == '\n') return true;
    if (line.size() == kMaxScriptLineBytes) {
      too_long = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

// Runs the script line by line, so that typed commands take effect as they arrive.
int run_script(ScriptExecutor& executor, TraceWriter& trace, const std::string& name, std::istream& script,
               std::ostream& err) {
  std::string raw;
  bool too_long = false;
  for (int number = 1; read_line(script, raw, too_long); ++number) {
    if (too_long) {
      err << name << ":" << number << ": the line is longer than " << kMaxScriptLineBytes
          << " bytes\n";
      return 2;
    }
    const LineResult parsed = parse_line(clean_line(std::move(raw), number), number);
    if (!parsed.error.empty()) {
      err << name << ":" << number << ": " << parsed.error << "\n";
      return 2;
    }
    if (!parsed.command) continue;
    std::optional<ScriptStop> stop;
    try {
      stop = executor.run(*parsed.command);
    } catch (const std::exception& e) {
      // A screen that cannot be built (its layout changed under the run).
      stop = ScriptStop{2, std::string(command_word(parsed.command->kind)) + ": " + e.what()};
    }
    trace.flush();
    if (trace.failed()) {
      err << "souk: the trace could not be written (" << name << ":" << number << ")\n";
      return 2;
    }
    if (stop) {
      err << name << ":" << number << ": " << stop->message << "\n";
      return stop->status;
    }
  }
  return 0;
}

}  // namespace

int run_driver(const DriverOptions& options, std::istream& script, std::ostream& trace_out,
               std::ostream& err) {
  try {
    const Config config = options.config_path.empty() ? Config{} : load_config_file(options.config_path);
    DriverParts parts(config, options.data_dir);
    if (!options.data_dir.empty() && !parts.disk) {
      err << "souk: --data-dir " << options.data_dir << ": " << parts.store_error << "\n";
      return 2;
    }
    TraceWriter trace(options.trace_path.empty() ? nullptr : &trace_out);
    connect_parts(parts, trace);
    Application app(parts.parts(), config, options.layout_dir);
    connect_app(app, trace);
    ScriptExecutor executor(app, parts, trace);
    const int status = run_script(executor, trace, script_name(options), script, err);
    trace.close();
    if (status == 0 && trace.failed()) {
      err << "souk: the trace could not be written\n";
      return 2;
    }
    return status;
  } catch (const std::exception& e) {
    // A bad configuration or layout file: the run cannot begin.
    err << "souk: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace souk
