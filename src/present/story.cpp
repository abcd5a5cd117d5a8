/*
 * Turns match events into sentences and keeps them by rotation and seat. An event finds or opens
 * its seat's entry in the last rotation and adds a sentence there, or lengthens the one a roll
 * left open, so events have to be told in the order they happen. A roll by seat 0 starts a new
 * rotation. The two readers build text from the same entries: one gives a whole rotation, the
 * other picks the newest entries that fit a small box.
 */
#include "present/story.h"

#include <algorithm>

#include "match/board.h"

namespace souk {

namespace {

std::string number(std::int64_t n) { return std::to_string(n); }

// Characters a text takes on screen, roughly: UTF-8 continuation bytes take no room.
int chars_of(const std::string& text) {
  // Counts the bytes that are not of the form 10xxxxxx, so the Arabic word for "You", three
  // letters in six bytes, counts as 3.
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string StoryEntry::text() const {
  std::string out;
  for (const std::string& s : sentences) out += (out.empty() ? "" : "\n") + s;
  return out;
}

std::string MatchStory::seat_name(int seat) const {
  if (seat == 0) return arabic_ ? "أنت" : "You";
  return (arabic_ ? "اللاعب " : "Player ") + number(seat);
}

// A number off the board is told without a name, so the board is never asked for a square it does
// not have.
std::string MatchStory::square_words(int square) const {
  if (square < 0 || square >= kSquares) return (arabic_ ? "المربع " : "square ") + number(square);
  return (arabic_ ? "المربع " : "square ") + number(square) + (arabic_ ? "، " : ", ") +
         std::string(square_name(square, arab_board_));
}

// Gives the seat's entry in the last rotation, opening one if it has none. An event told before
// the first human roll gets a rotation of its own. The reference holds until the next entry or
// rotation is added, so use it at once.
StoryEntry& MatchStory::entry_for(int seat) {
  if (rotations_.empty()) rotations_.emplace_back();
  StoryRotation& rotation = rotations_.back();
  // A seat's later events (a sale while the next seat plays) go on in its own entry.
  for (auto it = rotation.rbegin(); it != rotation.rend(); ++it)
    if (it->seat == seat) return *it;
  rotation.push_back(StoryEntry{seat, {}});
  return rotation.back();
}

void MatchStory::say(int seat, std::string sentence) { entry_for(seat).sentences.push_back(std::move(sentence)); }

void MatchStory::tell(const MatchEvent& event) {
  const bool ar = arabic_;
  if (const auto* e = std::get_if<Rolled>(&event)) {
    // The human's roll opens a new rotation; the seats' rolls open their entries.
    if (e->seat == 0) rotations_.emplace_back();
    const bool you = e->seat == 0;
    std::string s = ar ? (you ? "رميت " : seat_name(e->seat) + " رمى ") + number(e->face)
                       : seat_name(e->seat) + " rolled " + number(e->face);
    // The roll's sentence is left without a full stop, because the move told next completes it.
    say(e->seat, std::move(s));
  } else if (const auto* e = std::get_if<Moved>(&event)) {
    StoryEntry& entry = entry_for(e->seat);
    const bool you = e->seat == 0;
    const std::string where = ": " + square_words(e->to) + ".";
    // Joins the move to the seat's last sentence: "You rolled 4" becomes "You rolled 4: square 4,
    // ..." with the square's name. This relies on the roll being the last thing told of that seat.
    // With no sentence yet, the seat's name begins one instead.
    if (!entry.sentences.empty()) entry.sentences.back() += where;
    else entry.sentences.push_back(seat_name(e->seat) + where);
    // The start square opens nothing: the human simply rolls again.
    if (you && e->to == 0)
      entry.sentences.push_back(ar ? "مربع البداية: ارمِ مرة أخرى." : "The start square: roll again.");
  } else if (const auto* e = std::get_if<StartBonus>(&event)) {
    const bool you = e->seat == 0;
    say(e->seat, ar ? (you ? "مررت بالبداية: +" : seat_name(e->seat) + " مر بالبداية: +") + number(e->amount) + "."
                    : seat_name(e->seat) + " passed the start: +" + number(e->amount) + ".");
  } else if (const auto* e = std::get_if<RentPaid>(&event)) {
    const bool you = e->payer == 0;
    // The owner stands inside the sentence here, so the human is "you" in lower case, not the form
    // seat_name gives for a sentence's beginning.
    const std::string to = e->owner == 0 ? (ar ? "لك" : "you") : (ar ? "للاعب " : "Player ") + number(e->owner);
    say(e->payer, ar ? (you ? "دفعت " : seat_name(e->payer) + " دفع ") + number(e->amount) + " إيجارًا " + to + "."
                     : seat_name(e->payer) + " paid " + number(e->amount) + " rent to " + to + ".");
  } else if (const auto* e = std::get_if<Bought>(&event)) {
    const bool you = e->seat == 0;
    const std::string city(square_name(e->square, arab_board_));
    say(e->seat, ar ? (you ? "اشتريت " : seat_name(e->seat) + " اشترى ") + city + " بـ " + number(e->price) + "."
                    : seat_name(e->seat) + " bought " + city + " for " + number(e->price) + ".");
  } else if (const auto* e = std::get_if<Sold>(&event)) {
    const bool you = e->seat == 0;
    const std::string city(square_name(e->square, arab_board_));
    say(e->seat, ar ? (you ? "بعت " : seat_name(e->seat) + " باع ") + city + " بـ " + number(e->price) + "."
                    : seat_name(e->seat) + " sold " + city + " for " + number(e->price) + ".");
  } else if (const auto* e = std::get_if<LuckDrawn>(&event)) {
    const bool you = e->seat == 0;
    say(e->seat, ar ? (you ? "ربحت " : seat_name(e->seat) + " ربح ") + number(e->amount) + " (حظ)."
                    : seat_name(e->seat) + " won " + number(e->amount) + " (luck).");
  } else if (const auto* e = std::get_if<TaxDrawn>(&event)) {
    const bool you = e->seat == 0;
    say(e->seat, ar ? (you ? "دفعت " : seat_name(e->seat) + " دفع ") + number(e->amount) + " ضريبة."
                    : seat_name(e->seat) + " paid " + number(e->amount) + " tax.");
  } else if (const auto* e = std::get_if<FinePaid>(&event)) {
    const bool you = e->seat == 0;
    say(e->seat, ar ? (you ? "دفعت غرامة السجن " : seat_name(e->seat) + " دفع غرامة السجن ") + number(e->amount) + "."
                    : seat_name(e->seat) + " paid the prison fine of " + number(e->amount) + ".");
  } else if (const auto* e = std::get_if<SentToPrison>(&event)) {
    const bool you = e->seat == 0;
    say(e->seat, ar ? (you ? "دخلت السجن." : seat_name(e->seat) + " دخل السجن.")
                    : seat_name(e->seat) + " went to prison.");
  } else if (const auto* e = std::get_if<DroppedOut>(&event)) {
    say(e->seat, ar ? seat_name(e->seat) + " خرج من المباراة." : seat_name(e->seat) + " is out of the match.");
  } else if (const auto* e = std::get_if<RewardPaid>(&event)) {
    say(e->seat, ar ? "حصلت على " + number(e->amount) + " مقابل الإعلان."
                    : "You got " + number(e->amount) + " for watching the advert.");
  } else if (const auto* e = std::get_if<MatchEnded>(&event)) {
    const bool won = e->result == MatchResult::Won;
    // Told in the human's entry, which may stand above other seats' entries of the same rotation.
    say(0, ar ? (won ? "فزت بالمباراة!" : "خسرت المباراة.") : (won ? "You won the match!" : "You lost the match."));
  }
  // TurnBegan tells nothing by itself: a seat's entry begins with its roll.
}

std::string MatchStory::rotation_text(std::size_t index) const {
  if (index >= rotations_.size()) return {};
  std::string out;
  for (const StoryEntry& entry : rotations_[index])
    if (!entry.sentences.empty()) out += (out.empty() ? "" : "\n") + entry.text();
  return out;
}

// Walks the last rotation from its newest entry back, adding up the lines each needs, and stops at
// the first that does not fit. With 8 lines and needs of 3, 4 and 2 from the newest back, the
// first two take 7 and the third would make 9, so two are kept. A width of zero or less gives an
// empty text, which also keeps the division below valid.
std::string MatchStory::latest_text(int lines, int line_chars) const {
  if (rotations_.empty() || line_chars <= 0) return {};
  const StoryRotation& rotation = rotations_.back();
  std::vector<const StoryEntry*> kept;
  int used = 0;
  for (auto it = rotation.rbegin(); it != rotation.rend(); ++it) {
    int need = 0;
    // Rounds up to whole lines: 60 characters at 25 a line give (60 + 24) / 25 = 3. An empty
    // sentence still takes a line of its own.
    for (const std::string& s : it->sentences) need += std::max(1, (chars_of(s) + line_chars - 1) / line_chars);
    if (need == 0) continue;
    // The newest entry is kept even when it alone is too long, so the log is not left blank.
    // Stopping here, instead of trying older and shorter entries, keeps the text free of gaps.
    if (used + need > lines && !kept.empty()) break;
    used += need;
    kept.push_back(&*it);
  }
  std::string out;
  // The entries were gathered newest first; going backwards puts them in the order they happened.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) out += (out.empty() ? "" : "\n") + (*it)->text();
  return out;
}

}  // namespace souk
