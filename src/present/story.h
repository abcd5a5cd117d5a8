// The match's story: what every seat did, told from the match events in full sentences in the
// interface language, one entry per seat's turn, grouped in rotations (a rotation begins with
// the human's roll). Nothing is ever dropped: the whole match stays readable rotation by rotation
// (a continued match is told again from its stored events, of which a match of very many
// rotations keeps only the newest: match_record.h).
//
// The human is "You" / "أنت"; every other seat is "Player N" / "اللاعب N". Squares are told by
// their number and our name of the square in the interface language (board.h), whichever board
// is played. Pure: no screen, no clock.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/match_events.h"
#include "match/match_record.h"

namespace souk {

struct StoryEntry {
  int seat = 0;
  std::vector<std::string> sentences;
  // The log's shorter form of each sentence: `opening` as the entry's first (a square by its
  // name alone, its number being on the board), `following` after another of the same entry
  // (the seat's name left out as well: "Bought London for 150.").
  std::vector<std::string> opening, following;
  std::string text() const;  // the sentences, one after the other on one line each
  // The log's form, on one line: the first sentence's opening form, then the others' following
  // forms, a space between them.
  std::string paragraph() const;
};

// `name` as it may stand in a line of the interface language (`arabic`): a name in the other
// script has its spaces made no-break, so that a line wraps around it and never inside it (a
// Latin name split inside a right-to-left line reads in the wrong order).
std::string kept_whole(std::string_view name, bool arabic);

using StoryRotation = std::vector<StoryEntry>;

class MatchStory {
 public:
  // `arabic`: the interface language; `arab_board`: whose square names to use.
  MatchStory(bool arabic, bool arab_board) : arabic_(arabic), arab_board_(arab_board) {}
  // Several people share the device: from now on every seat is told by its name (`names[seat]`,
  // or "Player N" where it is empty or missing), none as "You". Nothing names them again.
  void name_every_seat(std::vector<std::string> names) { names_ = std::move(names); }

  // Adds what the event tells to the story. Events that tell nothing a player needs (a turn
  // that begins) only open the seat's entry.
  void tell(const MatchEvent& event);

  // Every rotation so far, oldest first; the last one is the one going on (or just ended).
  const std::vector<StoryRotation>& rotations() const { return rotations_; }
  // A rotation's entries as text, one entry a paragraph; empty for a number out of range.
  std::string rotation_text(std::size_t index) const;
  // The last rotation's entries, oldest first, one paragraph each (paragraph()), as the log
  // tells them.
  std::string log_text() const;

  // A continued match whose oldest rotations were not kept: the story's first rotation is the
  // match's rotation `count` + 1.
  void set_rotations_left_out(std::size_t count) { rotations_left_out_ = count; }
  std::size_t rotations_left_out() const { return rotations_left_out_; }

  // "You" / "Player 2" in the interface language, as a sentence begins.
  std::string seat_name(int seat) const;

 private:
  StoryEntry& entry_for(int seat);
  // A sentence of `subject` (empty for one that carries its own) and `rest`; `alone`, when not
  // empty, is the log's form of it after another of the entry's (else `rest`, capitalised).
  void say(int seat, const std::string& subject, const std::string& rest, const std::string& alone = {});
  std::string square_words(int square) const;
  std::string square_name_told(int square) const;

  // Whether the seat is told as "You": the single person's seat 0, and nobody once names are given.
  bool told_as_you(int seat) const { return !names_ && seat == 0; }
  std::optional<std::vector<std::string>> names_;
  int last_roll_ = -1;  // the seat of the last roll told: a roll of a seat before it opens a rotation
  bool arabic_;
  bool arab_board_;
  std::vector<StoryRotation> rotations_;
  std::size_t rotations_left_out_ = 0;
};

}  // namespace souk
