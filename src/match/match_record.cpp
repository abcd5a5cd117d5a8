#include "match/match_record.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <variant>

namespace souk {

namespace {

constexpr std::string_view kMark = "story";
constexpr std::string_view kVersion = "1";
// Room for the header line at its longest: the mark, the version, two counts and the faces.
constexpr std::size_t kHeaderRoom = 64;  // with the end's line break
// No record written is longer; a longer text is damage, refused before it is read.
constexpr std::size_t kMostReadBytes = 2 * kMostRecordBytes;
// A count past this is damage whatever follows it.
constexpr std::int64_t kMostCount = 1'000'000'000;

// Each kind of event, in the variant's order: its letter and what each field holds
// (s a seat, q a square, f a die's face, a an amount, w 1 for a win or 0 for a loss).
struct Kind {
  char letter;
  std::string_view fields;
};
constexpr Kind kKinds[] = {
    {'t', "s"},    // TurnBegan
    {'r', "sf"},   // Rolled
    {'m', "sqq"},  // Moved
    {'s', "saa"},  // StartBonus
    {'p', "ssqa"}, // RentPaid
    {'b', "sqa"},  // Bought
    {'o', "sqa"},  // Sold
    {'l', "sqa"},  // LuckDrawn
    {'x', "sqa"},  // TaxDrawn
    {'f', "sa"},   // FinePaid
    {'j', "s"},    // SentToPrison
    {'d', "s"},    // DroppedOut
    {'w', "sa"},   // RewardPaid
    {'e', "w"},    // MatchEnded
};
static_assert(std::size(kKinds) == std::variant_size_v<MatchEvent>, "every kind of event has a letter");
constexpr std::size_t kMostFields = 4;
using Fields = std::array<std::int32_t, kMostFields>;

MatchEvent make_event(std::size_t kind, const Fields& v) {
  switch (kind) {
    case 0: return TurnBegan{v[0]};
    case 1: return Rolled{v[0], v[1]};
    case 2: return Moved{v[0], v[1], v[2]};
    case 3: return StartBonus{v[0], v[1], v[2]};
    case 4: return RentPaid{v[0], v[1], v[2], v[3]};
    case 5: return Bought{v[0], v[1], v[2]};
    case 6: return Sold{v[0], v[1], v[2]};
    case 7: return LuckDrawn{v[0], v[1], v[2]};
    case 8: return TaxDrawn{v[0], v[1], v[2]};
    case 9: return FinePaid{v[0], v[1]};
    case 10: return SentToPrison{v[0]};
    case 11: return DroppedOut{v[0]};
    case 12: return RewardPaid{v[0], v[1]};
    default: return MatchEnded{v[0] == 1 ? MatchResult::Won : MatchResult::Lost};
  }
}

// How many rotations the story makes of the first `count` events.
std::size_t rotations_in(const std::vector<MatchEvent>& events, std::size_t count) {
  const std::vector<bool> opens = rotation_openings(events);
  std::size_t rotations = 0;
  bool open = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (opens[i] || (!open && !std::holds_alternative<TurnBegan>(events[i]))) {
      ++rotations;
      open = true;
    }
  }
  return rotations;
}

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The event's fields in declaration order, as event_fields gives them, without its list: a save
// writes thousands of events.
Fields fields_of(const MatchEvent& event) {
  return std::visit(Overloaded{
                        [](const TurnBegan& e) { return Fields{e.seat}; },
                        [](const Rolled& e) { return Fields{e.seat, e.face}; },
                        [](const Moved& e) { return Fields{e.seat, e.from, e.to}; },
                        [](const StartBonus& e) { return Fields{e.seat, e.amount, e.points}; },
                        [](const RentPaid& e) { return Fields{e.payer, e.owner, e.square, e.amount}; },
                        [](const Bought& e) { return Fields{e.seat, e.square, e.price}; },
                        [](const Sold& e) { return Fields{e.seat, e.square, e.price}; },
                        [](const LuckDrawn& e) { return Fields{e.seat, e.square, e.amount}; },
                        [](const TaxDrawn& e) { return Fields{e.seat, e.square, e.amount}; },
                        [](const FinePaid& e) { return Fields{e.seat, e.amount}; },
                        [](const SentToPrison& e) { return Fields{e.seat}; },
                        [](const DroppedOut& e) { return Fields{e.seat}; },
                        [](const RewardPaid& e) { return Fields{e.seat, e.amount}; },
                        [](const MatchEnded& e) { return Fields{e.result == MatchResult::Won ? 1 : 0}; },
                    },
                    event);
}

// Room for the longest event: a letter and four 32-bit numbers with their signs and commas.
constexpr std::size_t kMostTokenBytes = 1 + kMostFields * 12;

// Writes the event's text into `out` and returns its length.
std::size_t write_token(const MatchEvent& event, char* out) {
  const Kind& kind = kKinds[event.index()];
  const Fields values = fields_of(event);
  char* at = out;
  *at++ = kind.letter;
  for (std::size_t i = 0; i < kind.fields.size(); ++i) {
    if (i > 0) *at++ = ',';
    at = std::to_chars(at, out + kMostTokenBytes, values[i]).ptr;
  }
  return static_cast<std::size_t>(at - out);
}

// Splits at the first `sep`: the part before it, and `rest` becomes the part after it (empty
// when there is none, `found` saying which).
std::string_view split(std::string_view& rest, char sep, bool* found = nullptr) {
  const std::size_t at = rest.find(sep);
  const std::string_view head = rest.substr(0, at);
  if (found) *found = at != std::string_view::npos;
  rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
  return head;
}

// A decimal number, optionally negative, the whole text and nothing else.
std::optional<std::int64_t> number(std::string_view text) {
  if (text.empty() || text.size() > 11) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> count(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::nullopt;
  const auto value = number(text);
  if (!value || *value > kMostCount) return std::nullopt;
  return value;
}

bool fits(char what, std::int64_t value) {
  switch (what) {
    case 's': return value >= 0 && value < kSeats;
    case 'q': return value >= 0 && value < kSquares;
    case 'f': return value >= 1 && value <= 6;
    case 'w': return value == 0 || value == 1;
    default:
      return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
  }
}

std::optional<MatchEvent> event_of(std::string_view token) {
  if (token.empty()) return std::nullopt;
  std::size_t kind = 0;
  while (kind < std::size(kKinds) && kKinds[kind].letter != token.front()) ++kind;
  if (kind == std::size(kKinds)) return std::nullopt;
  const std::string_view wanted = kKinds[kind].fields;
  std::string_view rest = token.substr(1);
  Fields values{};
  bool more = true;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (!more) return std::nullopt;
    const auto value = number(split(rest, ',', &more));
    if (!value || !fits(wanted[i], *value)) return std::nullopt;
    values[i] = static_cast<std::int32_t>(*value);
  }
  if (more) return std::nullopt;  // a field too many
  return make_event(kind, values);
}

}  // namespace

std::vector<bool> rotation_openings(const std::vector<MatchEvent>& events) {
  std::vector<bool> opens(events.size(), false);
  int previous = -1;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto* roll = std::get_if<Rolled>(&events[i]);
    if (!roll) continue;
    opens[i] = roll_opens_rotation(roll->seat, previous);
    previous = roll->seat;
  }
  return opens;
}

std::size_t rotations_of(const MatchRecord& record) {
  return record.rotations_left_out + rotations_in(record.events, record.events.size());
}

std::string encode_match_record(const MatchRecord& record, std::size_t most_bytes) {
  const std::vector<MatchEvent>& events = record.events;
  char token[kMostTokenBytes];
  // The newest events that fit, then from the first rotation that begins among them.
  const std::size_t room = most_bytes > kHeaderRoom ? most_bytes - kHeaderRoom : 0;
  std::size_t first = events.size(), used = 0;
  while (first > 0) {
    const std::size_t length = write_token(events[first - 1], token) + 1;
    if (used + length > room) break;
    used += length;
    --first;
  }
  if (first > 0) {
    const std::vector<bool> opens = rotation_openings(events);
    while (first < events.size() && !opens[first]) ++first;
  }

  std::string out;
  out.reserve(kHeaderRoom + used);
  out.append(kMark).append(" ").append(kVersion).append(" ");
  out += std::to_string(record.rotations_left_out + rotations_in(events, first)) + " ";
  for (int face : record.last_faces) out += static_cast<char>('0' + (face >= 1 && face <= 6 ? face : 0));
  out += " " + std::to_string(events.size() - first) + "\n";
  for (std::size_t i = first; i < events.size(); ++i) {
    if (i > first) out += ' ';
    out.append(token, write_token(events[i], token));
  }
  out += '\n';  // the end: a text cut anywhere is told from a whole one
  return out;
}

std::optional<MatchRecord> decode_match_record(std::string_view text, std::string& problem) {
  const auto refuse = [&problem](std::string why) {
    problem = std::move(why);
    return std::nullopt;
  };
  if (text.size() > kMostReadBytes) return refuse("longer than any story (" + std::to_string(text.size()) + " bytes)");
  bool whole_header = false;
  std::string_view header = split(text, '\n', &whole_header);
  if (!whole_header) return refuse("cut short in its header");
  if (split(header, ' ') != kMark) return refuse("not a story");
  if (const std::string_view version = split(header, ' '); version != kVersion)
    return refuse("a story of another version (" + std::string(version.substr(0, 16)) + ")");

  MatchRecord record;
  const auto left_out = count(split(header, ' '));
  if (!left_out) return refuse("a damaged count of rotations left out");
  record.rotations_left_out = static_cast<std::size_t>(*left_out);
  const std::string_view faces = split(header, ' ');
  if (faces.size() != kSeats) return refuse("damaged faces");
  for (std::size_t s = 0; s < kSeats; ++s) {
    if (faces[s] < '0' || faces[s] > '6') return refuse("damaged faces");
    record.last_faces[s] = faces[s] - '0';
  }
  const auto events = count(header);
  if (!events) return refuse("a damaged count of events");

  if (text.empty() || text.back() != '\n') return refuse("cut short in its events");
  text.remove_suffix(1);
  // No more events are read than the count names, however long the text.
  bool more = !text.empty();
  while (more) {
    if (record.events.size() == static_cast<std::size_t>(*events)) return refuse("more events than its count");
    const std::string_view token = split(text, ' ', &more);
    auto event = event_of(token);
    if (!event) return refuse("a damaged event (" + std::string(token.substr(0, 24)) + ") after " +
                              std::to_string(record.events.size()));
    record.events.push_back(std::move(*event));
  }
  if (record.events.size() != static_cast<std::size_t>(*events))
    return refuse("cut short: " + std::to_string(record.events.size()) + " of " + std::to_string(*events) + " events");
  return record;
}

MatchRecorder::MatchRecorder(MatchEvents& events) : events_(events) { events_.add_listener(*this); }

MatchRecorder::~MatchRecorder() { events_.remove_listener(*this); }

void MatchRecorder::on_match_event(const MatchEvent& event) {
  record_.events.push_back(event);
  if (const auto* roll = std::get_if<Rolled>(&event); roll && roll->seat >= 0 && roll->seat < kSeats)
    record_.last_faces[static_cast<std::size_t>(roll->seat)] = roll->face;
}

}  // namespace souk
