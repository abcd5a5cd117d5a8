// The saved story's text on arbitrary bytes: decode_match_record returns a record or a reason,
// nothing else; a record it returns comes back whole from its own text (every value it took is
// one a text of the game can hold), and the story tells it in both languages on both boards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "match/match_record.h"
#include "present/story.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const std::optional<souk::MatchRecord> record = souk::decode_match_record(text, problem);
  if (!record) {
    if (problem.empty()) std::abort();
    return 0;
  }
  std::string again;
  const std::optional<souk::MatchRecord> back =
      souk::decode_match_record(souk::encode_match_record(*record, 1u << 20), again);
  if (!back || !(*back == *record)) std::abort();
  for (bool arabic : {false, true}) {
    souk::MatchStory story(arabic, arabic);
    story.set_rotations_left_out(record->rotations_left_out);
    for (const souk::MatchEvent& event : record->events) story.tell(event);
    for (std::size_t i = 0; i < story.rotations().size(); ++i) (void)story.rotation_text(i);
    (void)story.log_text();
  }
  return 0;
}
