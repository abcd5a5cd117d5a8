/*
 * Turns match events into sentences, grouped by rotation and within it by seat. tell picks the
 * wording for an event and mostly hands it to say, which stores it in three parallel forms on the
 * seat's entry: the full one, the one that opens a log paragraph and the one that follows another
 * sentence. rotation_text reads the full forms, log_text the shorter ones of the newest rotation.
 * Events must come in match order, since a move completes the sentence of the roll before it and a
 * purchase looks back at the city just named.
 */
#include "present/story.h"

#include <algorithm>

#include "match/board.h"

namespace souk {

namespace {

std::string number(std::int64_t n) { return std::to_string(n); }

bool holds_latin_letter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool holds_arabic_letter(std::string_view text) {
  // Every letter of the Arabic block starts with the byte 0xD8 to 0xDB in UTF-8.
  return std::any_of(text.begin(), text.end(), [](char c) {
    // char may be signed, and a byte such as 0xD8 would then be negative and fail the comparison
    // below.
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xD8 && b <= 0xDB;
  });
}

}  // namespace

// Replaces the spaces of a name with no-break spaces (C2 A0 in UTF-8) so that a line cannot wrap
// inside it. This is done only for a name in the other script: one with a Latin letter in the
// Arabic interface, or with an Arabic letter otherwise.
std::string kept_whole(std::string_view name, bool arabic) {
  std::string out(name);
  if (arabic ? !holds_latin_letter(name) : !holds_arabic_letter(name)) return out;
  std::string joined;
  for (char c : out) joined += c == ' ' ? std::string("\xC2\xA0") : std::string(1, c);
  return joined;
}

std::string StoryEntry::text() const {
  std::string out;
  for (const std::string& s : sentences) out += (out.empty() ? "" : "\n") + s;
  return out;
}

// Runs the sentences on with spaces, where text() puts each on its own line. Only the first takes
// its opening form, so the subject need not be repeated: "Player 2 rolled 4: Cairo. Bought it for
// 90."
std::string StoryEntry::paragraph() const {
  std::string out;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    // An entry built by hand may lack the shorter forms: its sentences stand as they are.
    const std::vector<std::string>& forms = i == 0 ? opening : following;
    out += (out.empty() ? "" : " ") + (i < forms.size() ? forms[i] : sentences[i]);
  }
  return out;
}

// Tries "You" first, then the given name, then the numbered form such as "Player 3", which also
// serves an empty name and a seat outside the list.
std::string MatchStory::seat_name(int seat) const {
  if (told_as_you(seat)) return arabic_ ? "أنت" : "You";
  if (names_ && seat >= 0 && static_cast<std::size_t>(seat) < names_->size() && !(*names_)[static_cast<std::size_t>(seat)].empty())
    return (*names_)[static_cast<std::size_t>(seat)];
  return (arabic_ ? "اللاعب " : "Player ") + number(seat);
}

std::string MatchStory::square_name_told(int square) const {
  return kept_whole(told_square_name(square, arab_board_, arabic_), arabic_);
}

// A square outside the board is told by its number alone, as it has no name to look up.
std::string MatchStory::square_words(int square) const {
  if (square < 0 || square >= kSquares) return (arabic_ ? "المربع " : "square ") + number(square);
  return (arabic_ ? "المربع " : "square ") + number(square) + (arabic_ ? "، " : ", ") + square_name_told(square);
}

// Gives the seat's entry in the newest rotation. An event that comes before any roll gets a
// rotation made for it, so back() is never called on an empty list.
StoryEntry& MatchStory::entry_for(int seat) {
  if (rotations_.empty()) rotations_.emplace_back();
  StoryRotation& rotation = rotations_.back();
  // A seat's later events (a sale while the next seat plays) go on in its own entry.
  for (auto it = rotation.rbegin(); it != rotation.rend(); ++it)
    if (it->seat == seat) return *it;
  // New entries go to the end, so a rotation lists its seats in the order of their first events.
  rotation.emplace_back().seat = seat;
  return rotation.back();
}

// Adds to all three lists at once, so that one index means the same sentence in each. An empty
// subject leaves rest to stand by itself, and an empty alone makes the following form fall back to
// rest.
void MatchStory::say(int seat, const std::string& subject, const std::string& rest, const std::string& alone) {
  StoryEntry& entry = entry_for(seat);
  entry.sentences.push_back(subject.empty() ? rest : subject + " " + rest);
  entry.opening.push_back(entry.sentences.back());
  std::string following = alone.empty() ? rest : alone;
  // Raises only a to z, so "paid 20 tax." follows as "Paid 20 tax."; the bytes of Arabic letters
  // lie outside that range and stay as they are.
  if (!following.empty() && following[0] >= 'a' && following[0] <= 'z') following[0] = static_cast<char>(following[0] - 'a' + 'A');
  entry.following.push_back(std::move(following));
}

void MatchStory::tell(const MatchEvent& event) {
  const bool ar = arabic_;
  // Who a sentence is about, as it begins it: the human's Arabic verbs carry their own subject.
  const auto who = [&](int seat) { return ar && told_as_you(seat) ? std::string() : seat_name(seat); };
  if (const auto* e = std::get_if<Rolled>(&event)) {
    // The human's roll opens a new rotation; the seats' rolls open their entries.
    if (roll_opens_rotation(e->seat, last_roll_)) rotations_.emplace_back();
    // Updated after the check above, which needs the seat of the roll before this one.
    last_roll_ = e->seat;
    const bool you = told_as_you(e->seat);
    // Ends without a full stop, because the move that follows appends the square and the stop to
    // this sentence.
    say(e->seat, who(e->seat), (ar ? (you ? "رميت " : "رمى ") : "rolled ") + number(e->face));
  } else if (const auto* e = std::get_if<Moved>(&event)) {
    StoryEntry& entry = entry_for(e->seat);
    const bool you = told_as_you(e->seat);
    const std::string where = ": " + square_words(e->to) + ".";
    // The log names the square only: its number stands on the board.
    const std::string named = ": " + (e->to >= 0 && e->to < kSquares ? square_name_told(e->to) : number(e->to)) + ".";
    // The roll's sentence must still be the last one here. For Cairo on square 7, "Player 2 rolled
    // 4" becomes "Player 2 rolled 4: square 7, Cairo." in the full form and "Player 2 rolled 4:
    // Cairo." in the log's. With no sentence yet, the seat's name takes the roll's place.
    if (!entry.sentences.empty()) {
      entry.sentences.back() += where;
      entry.opening.back() += named;
      entry.following.back() += named;
    } else {
      entry.sentences.push_back(seat_name(e->seat) + where);
      entry.opening.push_back(seat_name(e->seat) + named);
      entry.following.push_back(entry.opening.back());
    }
    // The start square opens nothing: the human simply rolls again.
    if (you && e->to == 0)
      say(e->seat, "", ar ? "مربع البداية: ارمِ مرة أخرى." : "The start square: roll again.");
  } else if (const auto* e = std::get_if<StartBonus>(&event)) {
    const bool you = told_as_you(e->seat);
    say(e->seat, who(e->seat), (ar ? (you ? "مررت بالبداية: +" : "مر بالبداية: +") : "passed the start: +") + number(e->amount) + ".",
        (ar ? "البداية: +" : "Start: +") + number(e->amount) + ".");
  } else if (const auto* e = std::get_if<RentPaid>(&event)) {
    const bool you = told_as_you(e->payer);
    // Tells a given name from the numbered fallback by comparing the texts. Arabic needs the
    // difference: "to" stands before a name as a separate "لـ", but is merged into the word in
    // "للاعب".
    const bool owner_named = names_ && seat_name(e->owner) != (ar ? "اللاعب " : "Player ") + number(e->owner);
    const std::string to = told_as_you(e->owner) ? (ar ? "لك" : "you")
                           : owner_named         ? (ar ? "لـ " : "") + seat_name(e->owner)
                                                 : (ar ? "للاعب " : "Player ") + number(e->owner);
    say(e->payer, who(e->payer), ar ? (you ? "دفعت " : "دفع ") + number(e->amount) + " إيجارًا " + to + "."
                                    : "paid " + number(e->amount) + " rent to " + to + ".",
        ar ? "" : "Rent " + number(e->amount) + " to " + to + ".");
  } else if (const auto* e = std::get_if<Bought>(&event)) {
    const bool you = told_as_you(e->seat);
    const std::string city = square_name_told(e->square);
    // Bought where it stands: the log's line has just named the city.
    const StoryEntry& entry = entry_for(e->seat);
    // The short "Bought it for 90." is right only while the last log sentence ends with this city.
    // Otherwise alone stays empty and say falls back to the wording that names the city.
    const bool named = !entry.opening.empty() && entry.opening.back().ends_with(city + ".");
    say(e->seat, who(e->seat), ar ? (you ? "اشتريت " : "اشترى ") + city + " بـ " + number(e->price) + "."
                                  : "bought " + city + " for " + number(e->price) + ".",
        !named ? "" : ar ? (you ? "اشتريتها بـ " : "اشتراها بـ ") + number(e->price) + "." : "Bought it for " + number(e->price) + ".");
  } else if (const auto* e = std::get_if<Sold>(&event)) {
    const bool you = told_as_you(e->seat);
    const std::string city = square_name_told(e->square);
    say(e->seat, who(e->seat), ar ? (you ? "بعت " : "باع ") + city + " بـ " + number(e->price) + "."
                                  : "sold " + city + " for " + number(e->price) + ".");
  } else if (const auto* e = std::get_if<LuckDrawn>(&event)) {
    const bool you = told_as_you(e->seat);
    say(e->seat, who(e->seat), ar ? (you ? "ربحت " : "ربح ") + number(e->amount) + " (حظ)."
                                  : "won " + number(e->amount) + " (luck).");
  } else if (const auto* e = std::get_if<TaxDrawn>(&event)) {
    const bool you = told_as_you(e->seat);
    say(e->seat, who(e->seat), ar ? (you ? "دفعت " : "دفع ") + number(e->amount) + " ضريبة."
                                  : "paid " + number(e->amount) + " tax.");
  } else if (const auto* e = std::get_if<FinePaid>(&event)) {
    const bool you = told_as_you(e->seat);
    say(e->seat, who(e->seat), ar ? (you ? "دفعت غرامة السجن " : "دفع غرامة السجن ") + number(e->amount) + "."
                                  : "paid the prison fine of " + number(e->amount) + ".");
  } else if (const auto* e = std::get_if<SentToPrison>(&event)) {
    const bool you = told_as_you(e->seat);
    say(e->seat, who(e->seat), ar ? (you ? "دخلت السجن." : "دخل السجن.") : "went to prison.");
  } else if (const auto* e = std::get_if<DroppedOut>(&event)) {
    say(e->seat, seat_name(e->seat), ar ? "خرج من المباراة." : "is out of the match.", ar ? "" : "Out of the match.");
  } else if (const auto* e = std::get_if<RewardPaid>(&event)) {
    // Without given names the sentence already holds its "You", so the subject is passed empty.
    if (names_)
      say(e->seat, seat_name(e->seat), ar ? "حصل على " + number(e->amount) + " مقابل الإعلان."
                                          : "got " + number(e->amount) + " for watching the advert.");
    else
      say(e->seat, "", ar ? "حصلت على " + number(e->amount) + " مقابل الإعلان."
                          : "You got " + number(e->amount) + " for watching the advert.");
  } else if (const auto* e = std::get_if<MatchEnded>(&event)) {
    const bool won = e->result == MatchResult::Won;
    // The ending goes into seat 0's entry whoever played last. With given names it is told without
    // a winner or loser.
    if (names_)
      say(0, "", ar ? "انتهت المباراة." : "The match is over.");
    else
      say(0, "", ar ? (won ? "فزت بالمباراة!" : "خسرت المباراة.") : (won ? "You won the match!" : "You lost the match."));
  }
  // TurnBegan tells nothing by itself: a seat's entry begins with its roll.
}

// An index past the end gives an empty text, and entries without sentences are skipped so that
// they leave no blank lines.
std::string MatchStory::rotation_text(std::size_t index) const {
  if (index >= rotations_.size()) return {};
  std::string out;
  for (const StoryEntry& entry : rotations_[index])
    if (!entry.sentences.empty()) out += (out.empty() ? "" : "\n") + entry.text();
  return out;
}

// Covers the newest rotation only, one line a seat, built from the shorter forms; it is empty
// until something has been told.
std::string MatchStory::log_text() const {
  if (rotations_.empty()) return {};
  std::string out;
  for (const StoryEntry& entry : rotations_.back())
    if (!entry.sentences.empty()) out += (out.empty() ? "" : "\n") + entry.paragraph();
  return out;
}

}  // namespace souk
