/*
 * Builds, checks and converts the seating of a match. Two text forms exist: bare letters, which
 * carry only the kind of each seat, and a stored form, which adds names and the handed mark. Both
 * readers build a Table seat by seat and let valid() decide at the end, so a caller gets a whole,
 * playable table or nothing. Names are stored by byte length, and clean_name cuts to the same
 * limit that table_from_text enforces.
 */
#include "match/table.h"

#include <algorithm>
#include <charconv>

namespace souk {

Table Table::quick() {
  Table t;
  t.seats.push_back({SeatKind::Person, ""});
  for (int i = 1; i < kSeats; ++i) t.seats.push_back({SeatKind::Computer, ""});
  return t;
}

int Table::people() const {
  return static_cast<int>(std::count_if(seats.begin(), seats.end(),
                                        [](const TableSeat& s) { return s.kind == SeatKind::Person; }));
}

bool Table::valid() const {
  const int n = static_cast<int>(seats.size());
  // The size test has to come first: front() on an empty list is undefined, and the short circuit
  // prevents that call.
  return n >= kFewestSeats && n <= kSeats && seats.front().kind == SeatKind::Person;
}

std::optional<Table> table_from_letters(std::string_view letters) {
  Table t;
  for (char c : letters) {
    if (c == 'p') t.seats.push_back({SeatKind::Person, ""});
    else if (c == 'c') t.seats.push_back({SeatKind::Computer, ""});
    else return std::nullopt;
  }
  if (!t.valid()) return std::nullopt;
  return t;
}

// Names and the handed mark are lost here: a handed seat is written as a plain 'p'.
std::string table_letters(const Table& table) {
  std::string out;
  for (const TableSeat& s : table.seats) out += s.kind == SeatKind::Person ? 'p' : 'c';
  return out;
}

// A person named Ana followed by the computer gives "1;p3:Anac0:". The length tells the reader
// where the name ends, so a ':' or a digit inside it does no harm.
std::string table_to_text(const Table& table) {
  std::string out = "1;";
  for (const TableSeat& s : table.seats) {
    out += s.kind == SeatKind::Person ? (s.handed ? 'h' : 'p') : 'c';
    out += std::to_string(s.name.size());
    out += ':';
    out += s.name;
  }
  return out;
}

std::optional<Table> table_from_text(std::string_view text) {
  if (!text.starts_with("1;")) return std::nullopt;
  text.remove_prefix(2);
  Table t;
  while (!text.empty()) {
    // Tested before another seat is read, so an overlong text stops at the seventh seat.
    if (t.seats.size() >= static_cast<std::size_t>(kSeats)) return std::nullopt;
    TableSeat seat;
    if (text[0] == 'p' || text[0] == 'h') seat.kind = SeatKind::Person;
    else if (text[0] == 'c') seat.kind = SeatKind::Computer;
    else return std::nullopt;
    seat.handed = text[0] == 'h';
    text.remove_prefix(1);
    std::size_t length = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc{} || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    // The order matters: size() - 1 would wrap round on an empty text. Comparing it with length,
    // rather than adding 1 to length, also keeps a huge stored number from overflowing.
    if (text.empty() || text[0] != ':' || length > kLongestName || text.size() - 1 < length) {
      return std::nullopt;
    }
    seat.name = std::string(text.substr(1, length));
    text.remove_prefix(1 + length);
    t.seats.push_back(std::move(seat));
  }
  if (!t.valid()) return std::nullopt;
  return t;
}

// A handed seat keeps its person's name, because its kind is still Person.
std::string seat_name(const Table& table, int seat, bool arabic) {
  if (seat >= 0 && static_cast<std::size_t>(seat) < table.seats.size()) {
    const TableSeat& s = table.seats[static_cast<std::size_t>(seat)];
    if (s.kind == SeatKind::Person && !s.name.empty()) return s.name;
  }
  return (arabic ? "اللاعب " : "Player ") + std::to_string(seat);
}

std::string clean_name(std::string_view name) {
  std::string out;
  // Read as unsigned, since a signed char would make the bytes of non-ASCII letters negative and
  // the test below 0x20 would drop them.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) continue;
    out += static_cast<char>(c);
  }
  // Trimming comes after the control characters are gone, so spaces that stood behind one at
  // either end are trimmed too.
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  out = out.substr(first, out.find_last_not_of(' ') - first + 1);
  if (out.size() > kLongestName) {
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte. If a two-byte
    // character fills bytes 39 and 40, the cut moves from 40 to 39 and the whole character goes.
    std::size_t cut = kLongestName;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

}  // namespace souk
