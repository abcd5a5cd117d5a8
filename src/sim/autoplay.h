// Simulation: whole matches played headless on the virtual clock by a policy for the human seat
// (souk --headless --autoplay N [--seed S] [--seats K] [--check]).
//
// The run uses the headless platform parts: an in-memory store, a seeded random generator (the
// same seed gives the same matches: nothing of the wall clock reaches the play), no window, the
// scripted ads SDK with rewarded videos filling at once, and a probe that is always online.
//
// The policy presses controls exactly as a person would: one control a frame, only a control
// that a person could press then (ElementTree::can_press), through the frame's input. It reads
// what the screen shows (the money, the price, the owned cities behind the labels):
//   - main menu: start;
//   - play panel: play, once the dice display of the last roll has gone;
//   - city dialog: buy when the money left after the purchase stays above the reserve (150),
//     then pass; it never sells at will;
//   - luck panel: close;
//   - prison dialog: pay the fine and leave; pay into debt as well, unless even selling every
//     city and watching the match's remaining videos could not cover the debt the fine leaves,
//     then stay and lose;
//   - forced payment: sell cities in the sell panel, lowest square first, until the money is no
//     longer negative, then close it; without cities watch a rewarded video when one is loaded
//     and the match's allowance of videos (3) is not spent (the video is watched to its end);
//     pay once the money is 0 or more; give up when nothing is left;
//   - result panel: the match is won or lost; restart for the next match.
// A match that reaches its bound of rotations (500) without a result is unfinished: once the
// bound's last rotation has handed the turn back, the policy leaves by the back key and the exit
// dialog's exit, and starts the next match from the main menu.
//
// A rotation is one pass of the turn through the computer seats (the waiting panel coming up).
// Frames last 0.02 s; while nothing is to be pressed and no routine is due sooner, a frame runs
// straight to the next due time, as the window's loop sleeps until then.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "match/table.h"
#include "sim/invariants.h"

namespace souk {

struct AutoplayOptions {
  int matches = 1;
  std::uint32_t seed = 1;
  // 1..6: written to number_of_players_1_6 before the first match; 0 leaves the count (6).
  int seats = 0;
  // Every match dealt for this table (--table pcpcc); nothing plays the quick match.
  std::optional<Table> table;
  bool check = false;  // run the invariant checker after every frame
  int rotation_bound = 500;
  int videos_per_match = 3;
  std::string layout_dir;
  std::string config_path;  // "" built-in defaults
  bool progress = false;    // draw a progress bar on the error stream while playing
};

struct AutoplayTally {
  int matches = 0, won = 0, lost = 0, unfinished = 0;
  std::vector<int> rotations;  // of each match played, in order
  int human_purchases = 0, computer_purchases = 0;
  // With a table: per seat, the finished matches it came first in, and those it dropped out of.
  std::array<int, kSeats> firsts{}, outs{};
  int drop_outs = 0;     // computer seats that dropped out
  int rewards_paid = 0;  // rewarded videos that paid their reward
  std::uint64_t frames = 0, frames_checked = 0;
  double wall_seconds = 0;
};

struct AutoplayResult {
  AutoplayTally tally;
  std::optional<Breach> breach;  // with check: the first breach, where the run stopped
};

// Plays `options.matches` matches, or up to the first breach. Throws LayoutError or ConfigError
// when the run cannot begin. `progress`, when not null, receives the progress bar.
AutoplayResult play_matches(const AutoplayOptions& options, std::ostream* progress = nullptr);

// The report: matches, won, lost, unfinished, rotations_per_match {mean, median, p95},
// purchases {human, computer}, drop_outs, rewards_paid, with a table "table" (its letters) and
// "seats" (per seat: kind, firsts, outs), frames, wall_seconds,
// matches_per_second, rotations_per_second, and with the check checked_frames and breaches.
nlohmann::ordered_json autoplay_report(const AutoplayResult& result, bool with_check,
                                       const std::optional<Table>& table = std::nullopt);

// Reads the value of a command-line option of the run: "--autoplay" (matches), "--seed" or
// "--seats", each a whole number, or "--table" (letters, table.h). False for another option or a
// value that does not fit.
bool set_autoplay_option(AutoplayOptions& options, std::string_view option, std::string_view value);

// The command: writes the report as one JSON object to `out`; a breach's message (frame, rule,
// state) and other errors go to `err`. Exit status 0; 1 at a breach; 2 for options or files
// that keep the run from beginning.
int run_autoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace souk
