/*
 * Builds the notices about refused writes and a set-aside store file from the text table, in the
 * language that `arabic` picks. A refusal takes two steps: the problem becomes the end of a
 * sentence, and that reason then fills slot {0} of the notice's own text.
 */
#include "screen/store_notices.h"

#include "screen/texts.h"

namespace souk {

std::string store_problem_reason(StoreProblem problem, bool arabic) {
  switch (problem) {
    case StoreProblem::None:
      return {};
    case StoreProblem::DiskFull:
      return std::string(text(TextId::ReasonDiskFull, arabic));
    case StoreProblem::Busy:
      return std::string(text(TextId::ReasonBusy, arabic));
    case StoreProblem::ReadOnly:
      return std::string(text(TextId::ReasonReadOnly, arabic));
    // Shares the return below the switch, so a value outside the enum also gets the general
    // reason.
    case StoreProblem::Failed:
      break;
  }
  return std::string(text(TextId::ReasonFailed, arabic));
}

namespace {

// A notice whose one slot is the reason of the refusal; none when nothing was refused.
std::string refusal_text(TextId id, StoreProblem problem, bool arabic) {
  if (problem == StoreProblem::None) return {};
  // ScoreNotKept with DiskFull reads "The best score was not stored: the disk is full." The
  // temporary reason lives until the filled copy is made.
  return text(id, arabic, {store_problem_reason(problem, arabic)});
}

}  // namespace

std::string match_not_saved_text(StoreProblem problem, bool arabic) {
  return refusal_text(TextId::MatchNotSaved, problem, arabic);
}

std::string match_not_kept_text(StoreProblem problem, bool arabic) {
  return refusal_text(TextId::MatchNotKept, problem, arabic);
}

std::string match_from_another_version_text(bool arabic) {
  return std::string(text(TextId::MatchFromAnotherVersion, arabic));
}

std::string last_moments_not_kept_text(StoreProblem problem, bool arabic) {
  return refusal_text(TextId::LastMomentsNotKept, problem, arabic);
}

std::string score_not_kept_text(StoreProblem problem, bool arabic) {
  return refusal_text(TextId::ScoreNotKept, problem, arabic);
}

std::string store_set_aside_text(const std::string& kept_as, bool arabic) {
  return text(TextId::StoreSetAside, arabic, {kept_as});
}

}  // namespace souk
