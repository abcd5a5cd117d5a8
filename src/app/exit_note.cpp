/*
 * Stores the reason a match was not kept as the name of an empty file, and turns such names back
 * into a StoreProblem. Writing and reading share one table, so their spellings agree.
 */
#include "app/exit_note.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace souk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "souk-last-exit-not-kept.";

struct Reason {
  StoreProblem problem;
  const char* name;
};
// In the order a note read back prefers them, when a run left more than one.
constexpr Reason kReasons[] = {{StoreProblem::DiskFull, "disk-full"},
                               {StoreProblem::ReadOnly, "read-only"},
                               {StoreProblem::Busy, "busy"},
                               {StoreProblem::Failed, "failed"}};

}  // namespace

bool leave_exit_note(const std::string& data_dir, StoreProblem problem) {
  for (const Reason& r : kReasons) {
    if (r.problem != problem) continue;
    std::error_code ec;
    // A failure here is not checked: opening the note below then fails too and gives the result.
    fs::create_directories(data_dir, ec);
    const fs::path note = fs::path(data_dir) / (std::string(kPrefix) + r.name);
    std::ofstream out(note, std::ios::binary);
    return static_cast<bool>(out);
  }
  return false;
}

std::optional<StoreProblem> take_exit_note(const std::string& data_dir) {
  std::optional<StoreProblem> found;
  for (const Reason& r : kReasons) {
    std::error_code ec;
    const fs::path note = fs::path(data_dir) / (std::string(kPrefix) + r.name);
    // The loop goes on after a find, so with disk-full and busy both present, DiskFull is returned
    // and both files are removed.
    if (!fs::remove(note, ec)) continue;
    if (!found) found = r.problem;
  }
  return found;
}

}  // namespace souk
