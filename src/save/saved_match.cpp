// The saved match: the keys one save writes, the routine that saves on the way out to the main
// menu, and the load that continues a saved match when the game screen opens.
//
// A save is one group of writes, so the store holds either the whole new match or the whole old
// one. The flag "is_saved" is written on its own two seconds later, and only when the group was
// kept: a flag of 1 always has a complete match behind it. Nothing is reported as saved, and
// the game screen is not left, before the store has said that it kept both.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "match/board.h"
#include "match/match_record.h"
#include "match/rules.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/exit_dialog.h"
#include "screen/result_panel.h"
#include "screen/scene.h"
#include "screen/store_notices.h"

namespace souk {

namespace {

constexpr float kSaveSeconds = 2.0f;
constexpr int kFacings = 4;
constexpr float kToastSeconds = 6.0f;

// The occasions of the groups written as play goes on, as the store's watchers see them.
constexpr const char* kTurnWrite = "turn";
constexpr const char* kEndWrite = "end";
constexpr const char* kAsideWrite = "set_aside";

// A saved match this version cannot read is copied under "set_aside<N>." before anything else
// is written over it.
constexpr const char* kAsidePrefix = "set_aside";
std::string aside_prefix(int number) { return kAsidePrefix + std::to_string(number) + "."; }

std::string indexed(const char* prefix, int index) { return prefix + std::to_string(index); }

constexpr std::string_view kTurnKey = "souk_turn";

void add(std::vector<StoreWrite>& writes, std::string key, std::int32_t value) {
  writes.push_back(StoreWrite{std::move(key), value});
}

// The story of the match, in a key of our own: it goes in the same group as the match it tells,
// so a continued match never tells another match's past.
constexpr const char* kStoryKey = "souk_story";

void add_story(std::vector<StoreWrite>& writes, const MatchRecord& story) {
  writes.push_back(StoreWrite{kStoryKey, encode_match_record(story)});
}

// The stored story of the match being continued. A save of an earlier version has none, and a
// damaged one is not told: either way the match goes on with an empty story, and a log line.
MatchRecord stored_story(SettingsStore& store, Log& log) {
  const std::optional<StoreValue> value = store.find(kStoryKey);
  if (!value) {
    log.warning(std::string("the saved match has no story (") + kStoryKey + "): its history begins afresh");
    return {};
  }
  const auto* text = std::get_if<std::string>(&*value);
  std::string problem = "not a text";
  std::optional<MatchRecord> story = text ? decode_match_record(*text, problem) : std::nullopt;
  if (!story) {
    log.error(std::string("damaged save: ") + kStoryKey + ": " + problem);
    return {};
  }
  return std::move(*story);
}

// A match chosen at the table-setup page keeps who sits where, and each seat's own state, in keys
// of our own: the stored one flag per seat cannot say both that a person is held and that one
// is out. A quick match writes neither, so a store of it reads as it always did.
constexpr const char* kTableKey = "souk_table";
constexpr const char* kSeatsKey = "souk_seats";

// "1;" then per seat three figures and a ',': held in prison (0 or 1), out (0 or 1), and the
// order it dropped out in (0 while in).
std::string seat_states_text(const GameManager& gm) {
  std::string text = "1;";
  for (int s = 0; s < gm.number_of_players_1_6 && s < kSeats; ++s) {
    const SeatState& state = gm.seats[static_cast<std::size_t>(s)];
    text += std::to_string(state.in_prison ? 1 : 0) + " " + std::to_string(state.out ? 1 : 0) + " " +
            std::to_string(gm.out_order[static_cast<std::size_t>(s)]) + ",";
  }
  return text;
}

// Reads seat_states_text's form back into `gm` (whose seats are already seated); false, with
// nothing changed, for text of another form or another seat count.
bool read_seat_states(std::string_view text, GameManager& gm) {
  if (!text.starts_with("1;")) return false;
  text.remove_prefix(2);
  std::array<SeatState, kSeats> seats = gm.seats;
  std::array<std::int32_t, kSeats> order{};
  int s = 0;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || s >= gm.number_of_players_1_6) return false;
    int held = 0, out = 0, at = 0;
    const std::string entry(text.substr(0, comma));
    char extra = 0;
    if (std::sscanf(entry.c_str(), "%d %d %d%c", &held, &out, &at, &extra) != 3) return false;
    if (held < 0 || held > 1 || out < 0 || out > 1 || at < 0 || at > kSeats || (out == 1) != (at > 0)) return false;
    seats[static_cast<std::size_t>(s)].in_prison = held == 1;
    seats[static_cast<std::size_t>(s)].out = out == 1;
    order[static_cast<std::size_t>(s)] = at;
    text.remove_prefix(comma + 1);
    ++s;
  }
  if (s != gm.number_of_players_1_6) return false;
  gm.seats = seats;
  gm.out_order = order;
  return true;
}

// Every key of one save, in the order the save writes them.
std::vector<StoreWrite> saved_match_writes(const GameManager& gm, std::int32_t lost_players,
                                           const MatchRecord& story) {
  std::vector<StoreWrite> writes;
  add(writes, "number_of_players", gm.number_of_players_1_6);
  add(writes, "Oil", gm.Oil);
  add(writes, "Lost_players_nu", lost_players);
  const int seats = std::clamp(gm.number_of_players_1_6, 0, kSeats);
  for (int s = 0; s < seats; ++s) {
    add(writes, indexed("money", s), gm.PlayerMoney[s]);
    add(writes, indexed("assets", s), gm.PlayerAssets[s]);
    add(writes, indexed("score", s), gm.PlayerScore[s]);
    add(writes, indexed("player_pos", s), gm.player_pos[s]);
    add(writes, indexed("PlayerRotation", s), gm.PlayerRotation[s]);
    add(writes, indexed("player_in_prison", s), gm.prison_flag(s) ? 1 : 0);
  }
  // An unsold square is stored with owner 0, whatever its owner entry still says.
  for (int q = 0; q < kSquares; ++q) {
    const bool sold = gm.is_country_sold[q];
    add(writes, indexed("country_sold", q), sold ? 1 : 0);
    add(writes, indexed("CountryOwner", q), sold ? gm.CountryOwner[q] : 0);
  }
  // Where the turn stood, so that a continued match goes on there: a debt still to pay, a
  // dialog still open, the computer seats still to play, the prison's fine.
  writes.push_back(StoreWrite{std::string(kTurnKey), turn_to_text(gm.turn)});
  if (!gm.table.is_quick()) {
    writes.push_back(StoreWrite{kTableKey, table_to_text(gm.table)});
    writes.push_back(StoreWrite{kSeatsKey, seat_states_text(gm)});
  }
  add_story(writes, story);
  return writes;
}

// The largest amount of money, assets, score or Oil a match can sensibly reach; anything beyond
// was put into the store by hand or by damage, and would overflow the game's sums.
constexpr std::int32_t kSaneAmount = 1'000'000'000;

bool is_square(std::int32_t value) { return value >= 0 && value <= Last_Country; }
bool is_sane_amount(std::int32_t value) { return value >= -kSaneAmount && value <= kSaneAmount; }

// Every key the load may read, in one list, so that they are all read from one state of the
// store: the four single keys, then each seat prefix for seats 0 to 5, then each square prefix
// for squares 0 to 25.
constexpr const char* kSingleKeys[] = {"number_of_players", "Oil", "Lost_players_nu", "HighScore"};
constexpr const char* kSeatPrefixes[] = {"money",          "assets",          "score",
                                         "player_pos",     "PlayerRotation",  "player_in_prison"};
constexpr const char* kSquarePrefixes[] = {"CountryOwner", "country_sold"};
enum Single { NumberOfPlayers, OilKey, LostPlayers, HighScoreKey };
enum SeatKey { Money, Assets, Score, Position, Rotation, Prison };
enum SquareKey { Owner, SoldFlag };
constexpr std::size_t kSeatKeysAt = std::size(kSingleKeys);
constexpr std::size_t kSquareKeysAt = kSeatKeysAt + std::size(kSeatPrefixes) * kSeats;

std::vector<std::string> load_keys() {
  std::vector<std::string> keys(std::begin(kSingleKeys), std::end(kSingleKeys));
  for (const char* prefix : kSeatPrefixes)
    for (int s = 0; s < kSeats; ++s) keys.push_back(indexed(prefix, s));
  for (const char* prefix : kSquarePrefixes)
    for (int q = 0; q < kSquares; ++q) keys.push_back(indexed(prefix, q));
  return keys;
}

// The values of one read of `load_keys`.
class StoredMatch {
 public:
  StoredMatch(SettingsStore& store, Log& log) : log_(log), values_(store.read_ints(load_keys(), 0)) {}
  std::int32_t get(Single key) const { return values_[key]; }
  std::int32_t seat(SeatKey key, int s) const {
    return values_[kSeatKeysAt + static_cast<std::size_t>(key) * kSeats + static_cast<std::size_t>(s)];
  }
  std::int32_t square(SquareKey key, int q) const {
    return values_[kSquareKeysAt + static_cast<std::size_t>(key) * kSquares + static_cast<std::size_t>(q)];
  }
  // The value, or 0 with a log line when it is outside the sane range of amounts.
  std::int32_t amount(std::int32_t value, const std::string& key) const {
    if (is_sane_amount(value)) return value;
    log_.error("damaged save: " + key + " " + std::to_string(value));
    return 0;
  }
  std::int32_t seat_amount(SeatKey key, int s) const {
    return amount(seat(key, s), indexed(kSeatPrefixes[key], s));
  }

 private:
  Log& log_;
  std::vector<std::int32_t> values_;
};

// The stored table of a match of `seats` seats: the quick match's when there is none (a quick
// match, or an earlier version's), and when it is damaged or of another size, with a log line.
Table stored_table(SettingsStore& store, std::int32_t seats, Log& log) {
  const auto value = store.find(kTableKey);
  if (!value) return Table::quick();
  const auto* text = std::get_if<std::string>(&*value);
  auto table = text ? table_from_text(*text) : std::nullopt;
  if (!table || static_cast<std::int32_t>(table->seats.size()) != seats) {
    log.error(std::string("damaged save: ") + kTableKey);
    return Table::quick();
  }
  return *table;
}

// Seats the stored table: a quick match's seats take its kinds, keeping the stored seat count.
void seat_stored_table(const Table& table, GameManager& gm) {
  if (table.is_quick()) {
    gm.table = table;
    gm.seats = GameManager::default_seats();
    return;
  }
  gm.seat_table(table);
}

// Whether a stored turn belongs to the match stored beside it: a person's phase on a person's
// seat, a dialog on the square the seat stands on, the fine for a seat that is held.
bool fits_the_match(const Turn& turn, const GameManager& gm) {
  if (turn.seat >= gm.number_of_players_1_6 || turn.next_seat > gm.number_of_players_1_6) return false;
  if (turn.phase == Phase::Passing) return !turn.debt || gm.is_person(0);
  if (!gm.is_person(turn.seat)) return false;
  if (turn.phase == Phase::Deciding) return turn.pending.square == gm.player_pos[static_cast<std::size_t>(turn.seat)];
  if (turn.phase == Phase::InPrison) return gm.seats[static_cast<std::size_t>(turn.seat)].in_prison;
  return true;
}

}  // namespace

void Scene::save_current_state() {
  if (!services_.store.write_group(match_writes()))
    services_.log.error("the match could not be saved");
}

void Scene::start_save() { routines_.start(co_save()); }

Routine Scene::co_save() {
  SettingsStore& store = services_.store;
  const Micros leave_at = services_.clock.now + seconds_to_micros(kSaveSeconds);
  // The match is captured at this instant; a store that waits for its file answers in a later
  // frame, and the game goes on meanwhile.
  save_in_progress_ = match_writes();
  const WriteTicket match = store.submit_group(*save_in_progress_);
  std::optional<StoreProblem> kept;
  while (!(kept = store.outcome(match))) co_await next_frame();
  if (*kept == StoreProblem::None) aside_.clear();
  if (*kept != StoreProblem::None) {
    save_in_progress_.reset();
    services_.log.error("the match could not be saved");
    exit_dialog().tell_save_refused(*kept);
    co_return;
  }
  if (services_.clock.now < leave_at)
    co_await pause_seconds(static_cast<float>(micros_to_seconds(leave_at - services_.clock.now)));
  // A flag of 1 only ever follows a match the store has kept.
  const WriteTicket flag = store.submit_group({StoreWrite{"is_saved", std::int32_t{1}}});
  while (!(kept = store.outcome(flag))) co_await next_frame();
  save_in_progress_.reset();
  if (*kept != StoreProblem::None) {
    services_.log.error("the saved-match flag could not be stored");
    exit_dialog().tell_save_refused(*kept);
    co_return;
  }
  services_.host.load_screen(kMainMenuScreen);
}

// The match and its flag go in one group: the store keeps both or neither, so a flag of 1 still
// always has a complete match behind it, and a Save and Exit cut short in its pause loses
// nothing. A finished match is not kept: there is nothing left to continue.
WriteTicket Scene::keep_for_next_start() {
  if (!match_open_ || result_panel().result_given()) return 0;
  std::vector<StoreWrite> writes =
      save_in_progress_ ? *save_in_progress_ : match_writes();
  writes.push_back(StoreWrite{"is_saved", std::int32_t{1}});
  return services_.store.submit_group(std::move(writes));
}

void Scene::tell_leaving_refused(StoreProblem problem) {
  services_.log.error("the match could not be kept for the close");
  exit_dialog().tell_close_refused(problem);
}

std::vector<StoreWrite> Scene::match_writes() const {
  std::vector<StoreWrite> writes = aside_;
  std::vector<StoreWrite> match = saved_match_writes(game(), Lost_players_nu, match_record());
  writes.insert(writes.end(), std::make_move_iterator(match.begin()), std::make_move_iterator(match.end()));
  return writes;
}

// A finished match is not kept, nor one the person chose to leave: there is nothing to continue.
void Scene::keep_as_play_goes_on() {
  if (!match_open_ || result_panel().result_given()) return;
  std::vector<StoreWrite> writes = match_writes();
  writes.push_back(StoreWrite{"is_saved", std::int32_t{1}});
  hear_kept(services_.store.submit_group_because(std::move(writes), kTurnWrite), kTurnWrite);
}

void Scene::forget_finished_match(std::vector<StoreWrite> with) {
  if (services_.store.get_int("is_saved", 0) == 1) with.insert(with.begin(), StoreWrite{"is_saved", std::int32_t{0}});
  if (with.empty()) return;
  hear_kept(services_.store.submit_group_because(std::move(with), kEndWrite), kEndWrite);
}

void Scene::hear_kept(WriteTicket ticket, const char* what) {
  if (const auto kept = services_.store.outcome(ticket))
    heard_kept(*kept, what);
  else
    routines_.start(co_hear_kept(ticket, what));
}

Routine Scene::co_hear_kept(WriteTicket ticket, const char* what) {
  std::optional<StoreProblem> kept;
  while (!(kept = services_.store.outcome(ticket))) co_await next_frame();
  heard_kept(*kept, what);
}

void Scene::heard_kept(StoreProblem kept, const char* what) {
  const std::string_view occasion = what;
  // The copy of an unread match went with this group: it need not go with the next ones.
  if (kept == StoreProblem::None && occasion != kEndWrite) aside_.clear();
  if (occasion != kTurnWrite) {
    if (kept != StoreProblem::None)
      services_.log.error(occasion == kEndWrite ? "the finished match's flag could not be cleared"
                                                : "the unreadable saved match could not be set aside");
    return;
  }
  if (kept == StoreProblem::None) {
    told_not_kept_ = false;
    return;
  }
  services_.log.error("the match could not be kept as play went on");
  // Once, until a write is kept again: the same news every rotation would only be noise.
  if (told_not_kept_) return;
  told_not_kept_ = true;
  const bool arabic = arabic_interface();
  routines_.start(co_toast(match_not_kept_text(kept, arabic), kToastSeconds, !arabic));
}

// The copy goes to the store at once, and with every group that writes the new match until one
// of them is kept: the new match never takes the unread one's keys while no copy of them is kept.
void Scene::set_aside_unreadable_match() {
  SettingsStore& store = services_.store;
  const std::vector<std::pair<std::string, StoreValue>> entries = store.entries();
  // The first number no earlier set-aside took: an older one is never written over.
  int number = 1;
  while (std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
    return entry.first.starts_with(aside_prefix(number));
  }))
    ++number;
  aside_.clear();
  for (const auto& [key, value] : entries)
    if (!key.starts_with(kAsidePrefix)) aside_.push_back(StoreWrite{aside_prefix(number) + key, value});
  std::vector<StoreWrite> writes = aside_;
  writes.push_back(StoreWrite{"is_saved", std::int32_t{0}});
  hear_kept(store.submit_group_because(std::move(writes), kAsideWrite), kAsideWrite);
  const bool arabic = arabic_interface();
  routines_.start(co_toast(match_from_another_version_text(arabic), kToastSeconds, !arabic));
}

bool Scene::load_current_state() {
  const StoredMatch stored(services_.store, services_.log);
  Log& log = services_.log;
  GameManager& gm = game();

  // Damaged values stop here, so that the rules only ever see seats and squares of the board,
  // and sums that cannot overflow.
  const std::int32_t seats = stored.get(NumberOfPlayers);
  if (seats < 1 || seats > kSeats) {
    log.error("damaged save: number_of_players " + std::to_string(seats));
    set_aside_unreadable_match();
    deal_new_match();
    return false;
  }
  seat_stored_table(stored_table(services_.store, seats, log), gm);
  gm.number_of_players_1_6 = seats;
  gm.Oil = stored.amount(stored.get(OilKey), "Oil");
  const std::int32_t lost = stored.get(LostPlayers);

  for (int s = 0; s < seats; ++s) {
    gm.PlayerMoney[s] = stored.seat_amount(Money, s);
    gm.PlayerAssets[s] = stored.seat_amount(Assets, s);
    gm.PlayerScore[s] = stored.seat_amount(Score, s);
    const std::int32_t square = stored.seat(Position, s);
    if (!is_square(square))
      log.error("damaged save: " + indexed("player_pos", s) + " " + std::to_string(square));
    gm.player_pos[s] = is_square(square) ? square : 0;
    const std::int32_t facing = stored.seat(Rotation, s);
    gm.PlayerRotation[s] = facing >= 0 && facing < kFacings ? facing : 0;
    gm.set_prison_flag(s, stored.seat(Prison, s) == 1);
  }
  if (!gm.table.is_quick()) {
    const auto text = services_.store.find(kSeatsKey);
    const auto* line = text ? std::get_if<std::string>(&*text) : nullptr;
    if (!line || !read_seat_states(*line, gm)) log.error(std::string("damaged save: ") + kSeatsKey);
  }
  // The dropped-out seats themselves say how many have gone: a count that disagrees with them
  // would end the match too early or never.
  const std::int32_t counted = rules::dropped_out_count(gm);
  if (lost != counted) log.error("damaged save: Lost_players_nu " + std::to_string(lost));
  Lost_players_nu = counted;

  for (int q = 0; q < kSquares; ++q) {
    std::int32_t owner = stored.square(Owner, q);
    bool sold = stored.square(SoldFlag, q) == 1;
    if (owner < 0 || owner >= seats) {
      log.error("CountryOwner error " + std::to_string(q));
      owner = 0;
      sold = false;
    }
    gm.CountryOwner[q] = owner;
    gm.is_country_sold[q] = sold;
    if (sold) show_sold_label(q, owner);
  }

  // A store of an earlier version has no turn: the person rolls, as it always was.
  gm.turn = Turn{};
  turn_kept_ = false;
  if (const auto text = services_.store.find(kTurnKey)) {
    const auto* line = std::get_if<std::string>(&*text);
    const auto turn = line ? turn_from_text(*line) : std::nullopt;
    turn_kept_ = turn && fits_the_match(*turn, gm);
    if (turn_kept_) gm.turn = *turn;
    else log.error("damaged save: " + std::string(kTurnKey));
  }

  set_nu(txt_highscore, stored.get(HighScoreKey));
  set_nu(txt_mymoney, gm.PlayerMoney[0]);
  set_nu(txt_myassets, gm.PlayerAssets[0]);
  set_nu(txt_myscore, gm.PlayerScore[0]);
  set_nu(txtOil, gm.Oil);

  // Every seat of the match is drawn again, dropped out or not; the human's token goes last.
  for (int s = 1; s < seats; ++s) {
    set_nu(txt_playersMoney[s - 1], gm.PlayerMoney[s]);
    txt_playersMoney[s - 1]->show();
    set_nu(txt_playersAssets[s - 1], gm.PlayerAssets[s]);
    txt_playersAssets[s - 1]->show();
    imgs_of_players[s - 1]->show();
    move(s, gm.player_pos[s]);
  }
  move(0, gm.player_pos[0]);
  match_record_.restore(stored_story(services_.store, log));
  return true;
}

}  // namespace souk
