// souk: the game in its window, or headless (--headless) for tests and simulation.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "app/asset_dir.h"
#include "sim/autoplay.h"
#include "driver/driver.h"
#ifndef SOUK_NO_WINDOW
#include "app/window_main.h"
#endif

namespace {

// Plain text that nothing reads back: a change to an option or to the autoplay policy has to be
// repeated here by hand.
const char* kHelp =
    "usage: souk [--headless --script FILE] [--trace FILE|-] [--data-dir DIR] [--config FILE]\n"
    "       souk --headless --autoplay N [--seed S] [--seats K | --table LETTERS] [--check]\n"
    "\n"
    "  --headless          run without a window, on a virtual clock\n"
    "  --script FILE       the headless driver's script; - reads standard input\n"
    "  --trace FILE|-      write the trace (JSON lines) to FILE or standard output\n"
    "  --data-dir DIR      keep the settings store in DIR\n"
    "  --config FILE       ad network ids and the connectivity probe (JSON)\n"
    "  --autoplay N        play N whole matches, a policy playing the human seat, and print a\n"
    "                      JSON report (matches, results, rotations, purchases, speed)\n"
    "  --seed S            seed of the random generator for --autoplay (default 1)\n"
    "  --seats K           number_of_players_1_6 (1..6) before the first match of --autoplay\n"
    "  --table LETTERS     every match of --autoplay dealt for this table, one letter a seat:\n"
    "                      p a person (the first seat is one), c the computer (pcpcc)\n"
    "  --check             check the invariants after every frame of --autoplay; exit 1 at the\n"
    "                      first breach\n"
    "  --help, --version\n"
    "\n"
    "Without --headless the game opens its window; the settings store is kept in --data-dir,\n"
    "else in $XDG_DATA_HOME/souk (or ~/.local/share/souk).\n"
    "\n"
    "The autoplay policy presses what a person could press: play once the dice display has gone;\n"
    "in the city dialog buy when more than 150 would remain, then pass; close the luck panel; in\n"
    "prison pay and leave, into debt too, unless selling every city and the match's remaining\n"
    "videos could not cover the fine, then stay and lose; in debt sell cities until the money is\n"
    "no longer negative, else watch a rewarded video (at most 3 a match), pay once the money is\n"
    "0 or more, and give up when nothing is left. A match is won, lost, or unfinished after 500\n"
    "rotations (then left by the back key and exit); the next begins by restart or from the menu.\n";

std::string asset_dir() {
  const char* env = std::getenv("SOUK_ASSETS");
  // getenv gives null for an unset variable, and a string must not be built from null, so it
  // becomes "", which the search takes as unset. The first three fields are strings filled by
  // position; swapping two would still compile.
  return souk::find_asset_dir(souk::AssetSearch{env ? env : "", souk::own_executable_path(),
                                                SOUK_ASSET_DIR, souk::holds_layouts});
}

}  // namespace

int main(int argc, char** argv) {
  // Standard error may be a pipe whose reader has gone (`souk 2>&1 | head`, a log collector
  // restarted): a write there then fails and is lost, rather than ending the match by SIGPIPE.
  // A trace that cannot be written is still told (the driver checks its stream).
  std::signal(SIGPIPE, SIG_IGN);
  souk::DriverOptions options;
  options.layout_dir = asset_dir() + "/layout";
  bool headless = false;
  souk::AutoplayOptions autoplay;
  bool autoplay_on = false, autoplay_flags = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the word after the option and moves i onto it, so that the loop's own step passes
    // both. With --seed at index 3 and 7 at index 4, it returns "7" and leaves i at 4, and the
    // loop goes on at 5. The next word is taken whatever it looks like, even when it begins with
    // dashes.
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "souk: " << arg << " needs " << what << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    // Options are handled from left to right, so this answers even beside a combination refused
    // after the loop, while an unknown option standing earlier ends the run first.
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp << "\nThe game's data: " << asset_dir() << " (SOUK_ASSETS names another place)\n";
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
    } else if (arg == "--autoplay" || arg == "--seed" || arg == "--seats" || arg == "--table" || arg == "--check") {
      // The test for --check comes first because that flag has no value: the && then skips the
      // call to value(), which would otherwise swallow the next argument.
      if (arg != "--check" && !souk::set_autoplay_option(autoplay, arg, value(arg == "--table" ? "letters" : "a number"))) {
        std::cerr << "souk: bad value for " << arg << " (see --help)\n";
        return 2;
      }
      autoplay.check = autoplay.check || arg == "--check";
      autoplay_on = autoplay_on || arg == "--autoplay";
      // Set for each option of this group, so that --seed or --check without --autoplay is refused
      // below instead of being silently ignored.
      autoplay_flags = true;
    } else {
      std::cerr << "souk: unknown option " << arg << " (see --help)\n";
      return 2;
    }
  }
  if (autoplay_flags) {
    if (!autoplay_on || !headless || !options.script_path.empty()) {
      std::cerr << "souk: --autoplay N runs with --headless and without --script; --seed, --seats, "
                   "--table and --check go with it\n";
      return 2;
    }
    // Copied only after the loop, since --config may stand after the autoplay options on the
    // command line.
    autoplay.layout_dir = options.layout_dir;
    autoplay.config_path = options.config_path;
    // On only when standard error is a terminal, so it stays off when that stream goes to a file
    // or a pipe.
    autoplay.progress = isatty(STDERR_FILENO) != 0;
    return souk::run_autoplay(autoplay, std::cout, std::cerr);
  }
  if (!headless) {
    // Refused rather than ignored, so that nobody waits for a trace the window would not write.
    if (!options.script_path.empty() || !options.trace_path.empty()) {
      std::cerr << "souk: --script and --trace need --headless\n";
      return 2;
    }
#ifdef SOUK_NO_WINDOW
    // The arguments are not at fault here, so the status is 1, where wrong usage gives 2.
    std::cerr << "souk: this build has no window (SDL2, SDL2_ttf and FriBidi were missing); use --headless\n";
    return 1;
#else
    return souk::run_window(souk::WindowOptions{options.data_dir, options.config_path, options.layout_dir});
#endif
  }
  // Only a headless run without autoplay options gets this far; the other ways of running have
  // returned above.
  if (options.script_path.empty()) {
    std::cerr << "souk: --headless needs --script FILE\n";
    return 2;
  }
  // Declared outside the block that opens it, because trace may point to it until run_driver
  // returns. Without --trace, or with "-", it stays unopened and the trace goes to standard
  // output.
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
  // Tested before the path is looked up, so a file really named "-" has to be given as "./-".
  if (options.script_path == "-") return souk::run_driver(options, std::cin, *trace, std::cerr);
  std::error_code ec;
  // On Linux a directory can be opened for reading and fails only when read, so the open check
  // below could pass and the script would look empty. With ec the call does not throw; a path that
  // does not exist gives false and is reported by that check.
  if (std::filesystem::is_directory(options.script_path, ec)) {
    std::cerr << "souk: the script " << options.script_path << " is a directory\n";
    return 2;
  }
  std::ifstream script(options.script_path);
  if (!script) {
    std::cerr << "souk: cannot read the script " << options.script_path << "\n";
    return 2;
  }
  return souk::run_driver(options, script, *trace, std::cerr);
}
