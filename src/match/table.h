// Table: who sits at each seat of a match, chosen before the deal.
//
// A table has 2 to 6 seats, numbered from 0 in order; each is a person at this device, with the
// name they typed (any script, possibly empty for the quick match's single person), or the
// computer. The first seat is always a person's: the device's own player opens each rotation. Seats beyond the table's size take no part in the match. The quick match (Play with
// no setup) is `Table::quick()`: six seats, the person at seat 0 and five computer seats.
//
// A table is a plain value: it is saved with the match, given on the command line as one letter
// a seat (`p` a person, `c` the computer), and handed from the setup page to the deal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/seat.h"

namespace souk {

inline constexpr int kFewestSeats = 2;
// The longest name kept for a seat, in bytes of UTF-8; a longer one is cut at a character's start.
inline constexpr std::size_t kLongestName = 40;

struct TableSeat {
  SeatKind kind = SeatKind::Computer;
  std::string name;  // a person's name as typed; empty for the computer
  // A person's seat that the computer plays for now, until the person takes it back.
  bool handed = false;
  friend bool operator==(const TableSeat&, const TableSeat&) = default;
};

struct Table {
  std::vector<TableSeat> seats;

  // Six seats: the person at seat 0 (no name), the computer at seats 1 to 5.
  static Table quick();
  // True for 2 to 6 seats, the first of them a person's.
  bool valid() const;
  int people() const;
  // More than one person: the story says names and play is handed from person to person.
  bool several_people() const { return people() > 1; }
  bool is_quick() const { return *this == quick(); }
  friend bool operator==(const Table&, const Table&) = default;
};

// "pcpcc" -> a person, the computer, a person, the computer twice. Nothing for another letter or a
// table that is not valid().
std::optional<Table> table_from_letters(std::string_view letters);
std::string table_letters(const Table& table);

// The stored form: "1;" then per seat its letter ('p' a person, 'h' a person's seat handed to the
// computer, 'c' the computer), the name's length in bytes, ':' and the name (so a name may hold
// any character). table_from_text gives nothing for another version, a
// malformed text or a table that is not valid().
std::string table_to_text(const Table& table);
std::optional<Table> table_from_text(std::string_view text);

// How the game names seat `seat` of `table` in its own words (cards, toasts, the result): a
// person's name as typed, else "Player N" (Arabic "اللاعب N"), N the seat's number as the story
// numbers seats. A number beyond the table, or naming no seat, is named "Player N" too.
std::string seat_name(const Table& table, int seat, bool arabic);

// `name` without control characters, trimmed of spaces, cut to kLongestName bytes at a UTF-8
// character's start.
std::string clean_name(std::string_view name);

}  // namespace souk
