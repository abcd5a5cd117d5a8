// What the player is told about the store: every refusal has its own plain reason in both
// languages, and a write that was kept says nothing.
#include "screen/store_notices.h"

#include <gtest/gtest.h>

#include <set>

namespace souk {
namespace {

// The refusals are listed by hand, without None, so a new StoreProblem is tested only once it is
// added here.
constexpr StoreProblem kRefusals[] = {StoreProblem::DiskFull, StoreProblem::Busy,
                                      StoreProblem::ReadOnly, StoreProblem::Failed};

TEST(StoreNotices, EachRefusalHasItsOwnReasonInBothLanguages) {
  for (const bool arabic : {false, true}) {
    // A set drops duplicates, so two problems sharing one wording would leave fewer than four
    // entries and fail the size check below.
    std::set<std::string> reasons;
    for (const StoreProblem problem : kRefusals) {
      const std::string reason = store_problem_reason(problem, arabic);
      EXPECT_FALSE(reason.empty());
      reasons.insert(reason);
      // The three notices may word the rest as they like, but each must contain the exact reason
      // in the same language.
      EXPECT_NE(match_not_saved_text(problem, arabic).find(reason), std::string::npos);
      EXPECT_NE(score_not_kept_text(problem, arabic).find(reason), std::string::npos);
      EXPECT_NE(match_not_kept_text(problem, arabic).find(reason), std::string::npos);
      EXPECT_NE(match_not_saved_text(problem, arabic), match_not_saved_text(problem, !arabic));
    }
    EXPECT_EQ(reasons.size(), std::size(kRefusals)) << "arabic " << arabic;
  }
}

// Callers can pass on the result of any write: None gives an empty string from all four functions,
// not a notice with a blank reason.
TEST(StoreNotices, AKeptWriteSaysNothing) {
  for (const bool arabic : {false, true}) {
    EXPECT_EQ(store_problem_reason(StoreProblem::None, arabic), "");
    EXPECT_EQ(match_not_saved_text(StoreProblem::None, arabic), "");
    EXPECT_EQ(score_not_kept_text(StoreProblem::None, arabic), "");
    EXPECT_EQ(match_not_kept_text(StoreProblem::None, arabic), "");
  }
}

TEST(StoreNotices, SetAsideNoticeNamesWhereTheOldFileIs) {
  const std::string path = "/home/p/.local/share/souk/settings.sqlite3.damaged-20260101-120000";
  // The English text is pinned whole, with the path on a line of its own; for Arabic only the
  // unaltered path is required.
  EXPECT_EQ(store_set_aside_text(path, false),
            "The game's file could not be read, so a new one was started. The old file is kept "
            "as:\n" + path);
  EXPECT_NE(store_set_aside_text(path, true).find(path), std::string::npos);
}

}  // namespace
}  // namespace souk
