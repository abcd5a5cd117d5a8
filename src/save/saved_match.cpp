// The saved match: the keys one save writes, the routine that saves on the way out to the main
// menu, and the load that continues a saved match when the game screen opens.
//
// A save is one group of writes, so the store holds either the whole new match or the whole old
// one. The flag "is_saved" is written on its own two seconds later, and only when the group was
// kept: a flag of 1 always has a complete match behind it. Nothing is reported as saved, and
// the game screen is not left, before the store has said that it kept both.
#include <algorithm>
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
#include "screen/scene.h"

namespace souk {

namespace {

constexpr float kSaveSeconds = 2.0f;
constexpr int kFacings = 4;

std::string indexed(const char* prefix, int index) { return prefix + std::to_string(index); }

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
    add(writes, indexed("player_in_prison", s), gm.player_in_prison[s] ? 1 : 0);
  }
  // An unsold square is stored with owner 0, whatever its owner entry still says.
  for (int q = 0; q < kSquares; ++q) {
    const bool sold = gm.is_country_sold[q];
    add(writes, indexed("country_sold", q), sold ? 1 : 0);
    add(writes, indexed("CountryOwner", q), sold ? gm.CountryOwner[q] : 0);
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

}  // namespace

void Scene::save_current_state() {
  if (!services_.store.write_group(saved_match_writes(game(), Lost_players_nu, match_record())))
    services_.log.error("the match could not be saved");
}

void Scene::start_save() { routines_.start(co_save()); }

Routine Scene::co_save() {
  SettingsStore& store = services_.store;
  const Micros leave_at = services_.clock.now + seconds_to_micros(kSaveSeconds);
  // The match is captured at this instant; a store that waits for its file answers in a later
  // frame, and the game goes on meanwhile.
  save_in_progress_ = saved_match_writes(game(), Lost_players_nu, match_record());
  const WriteTicket match = store.submit_group(*save_in_progress_);
  std::optional<StoreProblem> kept;
  while (!(kept = store.outcome(match))) co_await next_frame();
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
void Scene::keep_for_next_start() {
  if (!match_open_ || result_given()) return;
  std::vector<StoreWrite> writes =
      save_in_progress_ ? *save_in_progress_ : saved_match_writes(game(), Lost_players_nu, match_record());
  writes.push_back(StoreWrite{"is_saved", std::int32_t{1}});
  services_.store.submit_group(std::move(writes));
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
    deal_new_match();
    return false;
  }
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
    gm.player_in_prison[s] = stored.seat(Prison, s) == 1;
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
