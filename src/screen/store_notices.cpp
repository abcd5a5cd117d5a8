#include "screen/store_notices.h"

namespace souk {

std::string store_problem_reason(StoreProblem problem, bool arabic) {
  switch (problem) {
    case StoreProblem::None:
      return {};
    case StoreProblem::DiskFull:
      return arabic ? "القرص ممتلئ." : "the disk is full.";
    case StoreProblem::Busy:
      return arabic ? "ملف اللعبة مشغول ببرنامج آخر." : "another program is using the game's file.";
    case StoreProblem::ReadOnly:
      return arabic ? "لا يمكن الكتابة في ملف اللعبة." : "the game's file cannot be written.";
    case StoreProblem::Failed:
      break;
  }
  return arabic ? "تعذرت الكتابة في ملف اللعبة." : "writing the game's file failed.";
}

std::string match_not_saved_text(StoreProblem problem, bool arabic) {
  if (problem == StoreProblem::None) return {};
  const std::string reason = store_problem_reason(problem, arabic);
  return arabic ? "لم تحفظ المباراة: " + reason + "\nيمكنك المحاولة مرة أخرى."
                : "The match was not saved: " + reason + "\nYou can try again.";
}

std::string match_not_kept_text(StoreProblem problem, bool arabic) {
  if (problem == StoreProblem::None) return {};
  const std::string reason = store_problem_reason(problem, arabic);
  return arabic ? "تعذر حفظ المباراة أثناء اللعب: " + reason
                : "The match could not be kept as you play: " + reason;
}

std::string match_from_another_version_text(bool arabic) {
  return arabic ? "هذه المباراة المحفوظة من إصدار آخر وتعذر إكمالها."
                : "This saved match is from another version and could not be continued.";
}

std::string last_moments_not_kept_text(StoreProblem problem, bool arabic) {
  if (problem == StoreProblem::None) return {};
  const std::string reason = store_problem_reason(problem, arabic);
  return arabic ? "أغلقت اللعبة دون حفظ آخر لحظات المباراة: " + reason
                : "When the game was last closed, its last moments could not be kept: " + reason;
}

std::string score_not_kept_text(StoreProblem problem, bool arabic) {
  if (problem == StoreProblem::None) return {};
  const std::string reason = store_problem_reason(problem, arabic);
  return arabic ? "لم تحفظ أفضل نتيجة: " + reason : "The best score was not stored: " + reason;
}

std::string store_set_aside_text(const std::string& kept_as, bool arabic) {
  return arabic ? "تعذرت قراءة ملف اللعبة فبدأ ملف جديد. الملف القديم محفوظ في:\n" + kept_as
                : "The game's file could not be read, so a new one was started. The old file "
                  "is kept as:\n" +
                      kept_as;
}

}  // namespace souk
