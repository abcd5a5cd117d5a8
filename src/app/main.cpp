// souk: the game. Until the window is built, it runs headless.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/driver.h"

namespace {

const char* kHelp =
    "usage: souk [--headless --script FILE] [--trace FILE|-] [--data-dir DIR] [--config FILE]\n"
    "\n"
    "  --headless          run without a window, on a virtual clock\n"
    "  --script FILE       the headless driver's script; - reads standard input\n"
    "  --trace FILE|-      write the trace (JSON lines) to FILE or standard output\n"
    "  --data-dir DIR      keep the settings store in DIR\n"
    "  --config FILE       ad network ids and the connectivity probe (JSON)\n"
    "  --help, --version\n"
    "\n"
    "Without --headless the game will open its window; until the window is built it runs the\n"
    "headless game on commands typed on standard input, with the trace on standard output.\n";

std::string asset_dir() {
  if (const char* env = std::getenv("SOUK_ASSETS")) return env;
  return SOUK_ASSET_DIR;
}

}  // namespace

int main(int argc, char** argv) {
  souk::DriverOptions options;
  options.layout_dir = asset_dir() + "/layout";
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "souk: " << arg << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    } else if (arg == "--version") {
      std::cout << "souk " << SOUK_VERSION << "\n";
      return 0;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--script") {
      options.script_path = value("a file");
    } else if (arg == "--trace") {
      options.trace_path = value("a file or -");
    } else if (arg == "--data-dir") {
      options.data_dir = value("a directory");
    } else if (arg == "--config") {
      options.config_path = value("a file");
    } else {
      std::cerr << "souk: unknown option " << arg << " (see --help)\n";
      return 2;
    }
  }
  if (!headless) {
    std::cerr << "souk: the window is not built yet; running the headless game. Type driver "
                 "commands (press btn_start, press btn_play, wait 1, dump); the trace follows "
                 "on standard output.\n";
    options.script_path = "-";
    if (options.trace_path.empty()) options.trace_path = "-";
  }
  if (options.script_path.empty()) {
    std::cerr << "souk: --headless needs --script FILE\n";
    return 2;
  }
  std::ofstream trace_file;
  std::ostream* trace = &std::cout;
  if (!options.trace_path.empty() && options.trace_path != "-") {
    trace_file.open(options.trace_path);
    if (!trace_file) {
      std::cerr << "souk: cannot write the trace to " << options.trace_path << "\n";
      return 2;
    }
    trace = &trace_file;
  }
  if (options.script_path == "-") return souk::run_driver(options, std::cin, *trace, std::cerr);
  std::ifstream script(options.script_path);
  if (!script) {
    std::cerr << "souk: cannot read the script " << options.script_path << "\n";
    return 2;
  }
  return souk::run_driver(options, script, *trace, std::cerr);
}
