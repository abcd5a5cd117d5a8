// The match's story: what every seat did, told from the match events in full sentences in the
// interface language, one entry per seat's turn, grouped in rotations (a rotation begins with
// the human's roll). Nothing is ever dropped: the whole match stays readable rotation by rotation
// (a continued match is told again from its stored events, of which a match of very many
// rotations keeps only the newest: match_record.h).
//
// The human is "You" / "أنت"; every other seat is "Player N" / "اللاعب N". Squares are told by
// their number and the board's own name. Pure: no screen, no clock.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "match/match_events.h"

namespace souk {

struct StoryEntry {
  int seat = 0;
  std::vector<std::string> sentences;
  std::string text() const;  // the sentences, one after the other on one line each
};

using StoryRotation = std::vector<StoryEntry>;

class MatchStory {
 public:
  // `arabic`: the interface language; `arab_board`: whose square names to use.
  MatchStory(bool arabic, bool arab_board) : arabic_(arabic), arab_board_(arab_board) {}

  // Adds what the event tells to the story. Events that tell nothing a player needs (a turn
  // that begins) only open the seat's entry.
  void tell(const MatchEvent& event);

  // Every rotation so far, oldest first; the last one is the one going on (or just ended).
  const std::vector<StoryRotation>& rotations() const { return rotations_; }
  // A rotation's entries as text, one entry a paragraph; empty for a number out of range.
  std::string rotation_text(std::size_t index) const;
  // The last rotation's newest entries that fit in about `lines` lines of `line_chars`
  // characters (an entry that does not fit whole is left for the history).
  std::string latest_text(int lines, int line_chars) const;

  // A continued match whose oldest rotations were not kept: the story's first rotation is the
  // match's rotation `count` + 1.
  void set_rotations_left_out(std::size_t count) { rotations_left_out_ = count; }
  std::size_t rotations_left_out() const { return rotations_left_out_; }

  // "You" / "Player 2" in the interface language, as a sentence begins.
  std::string seat_name(int seat) const;

 private:
  StoryEntry& entry_for(int seat);
  void say(int seat, std::string sentence);
  std::string square_words(int square) const;

  bool arabic_;
  bool arab_board_;
  std::vector<StoryRotation> rotations_;
  std::size_t rotations_left_out_ = 0;
};

}  // namespace souk
