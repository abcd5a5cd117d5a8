// The headless driver: plays a script of person-like actions on a virtual clock and writes a
// trace of what the screen and the store went through. Its syntax, exit codes and trace are the
// project's external test interface; keep them stable.
//
// Exit status: 0 when the script ran to its end and every expect held; 1 at the first expect
// that failed; 2 for a script that cannot be run (a line longer than kMaxScriptLineBytes among
// them, a trace that cannot be written, and a data directory that another copy of the game holds,
// of which nothing is then read or written). Messages go to `err` and name the script's line
// number, what was expected and what was found.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace souk {

inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;

struct DriverOptions {
  std::string script_path;  // "-" reads standard input
  std::string trace_path;   // "" none, "-" standard output
  std::string data_dir;     // "" in-memory store
  std::string config_path;  // "" built-in defaults
  std::string layout_dir;   // where menu.json and game.json are
};

int run_driver(const DriverOptions& options, std::istream& script, std::ostream& trace_out,
               std::ostream& err);

}  // namespace souk
