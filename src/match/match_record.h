// The match's past, kept so that a continued match can tell its story again: every event the
// rules reported since the match was dealt, in order, and the face each seat rolled last. The
// story is told again from the events, so a person who changed the interface language between
// two runs reads the whole match in the new one.
//
// A rotation here is what the story calls one: it begins with the human's roll; whatever came
// before the first such roll counts as the first rotation when it holds any event but a turn's
// beginning.
//
// The stored text (encode_match_record) is bounded: a very long match keeps its newest
// rotations that fit in kMostRecordBytes and counts the oldest ones it left out, so that the
// history still numbers its pages as they were; the faces are kept whole. The text is versioned:
//
//   story 1 <rotations left out> <six faces, seat 0 first, 0 = not rolled yet> <events>\n
//   <event> <event> ... <event>\n
//
// each event a letter for its kind followed by its fields (match_events.h, in declaration
// order) as decimal numbers separated by commas, e.g. "r2,5" (seat 2 rolled 5) or
// "p1,0,3,37" (seat 1 paid 37 rent for square 3 to the human).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/game_manager.h"
#include "match/match_events.h"

namespace souk {

struct MatchRecord {
  std::vector<MatchEvent> events;
  std::size_t rotations_left_out = 0;  // the oldest rotations, not in `events`
  std::array<int, kSeats> last_faces{};  // 1..6, or 0 before the seat's first roll

  bool operator==(const MatchRecord&) const = default;
};

// How many rotations the match has seen: those left out and those its events make.
std::size_t rotations_of(const MatchRecord& record);

// Whether a roll by `seat` opens a rotation, after the last roll by `previous` (-1: none yet): a
// roll of the first seat does, and so does a roll of a seat before the last one to roll (the turn
// has come round without the first seat, which has dropped out).
constexpr bool roll_opens_rotation(int seat, int previous) { return seat == 0 || (previous >= 0 && seat < previous); }
// One flag per event of `events`: whether it opens a rotation (roll_opens_rotation).
std::vector<bool> rotation_openings(const std::vector<MatchEvent>& events);

// The stored text of `record`: never longer than `most_bytes` (kMostRecordBytes by default;
// a bound below the header's size keeps the header alone). A store refuses values over 64 KB
// as damage, so the bound stays well under it.
inline constexpr std::size_t kMostRecordBytes = 32 * 1024;
std::string encode_match_record(const MatchRecord& record, std::size_t most_bytes = kMostRecordBytes);

// The record the text holds, or nothing with why in `problem` for a text that is not one whole
// record of this version: another version, cut short, a count that disagrees with the events, a
// seat, square or face outside the board, a number that is no 32-bit number, anything after the
// events, or a text far longer than any record written.
std::optional<MatchRecord> decode_match_record(std::string_view text, std::string& problem);

// Keeps the record of one match from the events it hears, from its construction until it is
// destroyed (it removes itself from `events` then; `events` must outlive it).
class MatchRecorder : private MatchEventListener {
 public:
  explicit MatchRecorder(MatchEvents& events);
  ~MatchRecorder() override;
  MatchRecorder(const MatchRecorder&) = delete;
  MatchRecorder& operator=(const MatchRecorder&) = delete;

  const MatchRecord& record() const { return record_; }
  // A continued match: its stored past replaces whatever was heard so far.
  void restore(MatchRecord record) { record_ = std::move(record); }

 private:
  void on_match_event(const MatchEvent& event) override;

  MatchEvents& events_;
  MatchRecord record_;
};

}  // namespace souk
