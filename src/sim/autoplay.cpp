/*
 * Plays whole matches without a person by pressing the app's own controls, and reports the tallies
 * as JSON. Each round of the loop chooses a press from what the screen and the match show, runs
 * one frame with it, lets the optional checker look at the result, and then updates the match
 * bookkeeping. Figures the match state does not keep come from a listener on the match events. A
 * match ends by its own outcome or is cut off at a bound; a cut-off match is left through the exit
 * dialog and the next one starts from the menu.
 */
#include "sim/autoplay.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <ostream>

#include "runtime/config_loader.h"
#include "driver/script_executor.h"
#include "match/board.h"
#include "match/rules.h"
#include "platform/screens.h"
#include "screen/city_dialog.h"
#include "screen/exit_dialog.h"
#include "screen/prison_dialog.h"
#include "screen/result_panel.h"
#include "screen/scene.h"
#include "screen/sell_panel.h"

namespace souk {

namespace {

constexpr Micros kFrame = 20000;             // 0.02 s
constexpr std::int32_t kBuyReserve = 150;    // money the human keeps after a purchase
// Enters the estimate in the prison decision; nothing here pays it out. If it differed from what a
// video really pays, that estimate would be wrong.
constexpr std::int32_t kRewardPerVideo = 220;
constexpr int kMostSeats = 6;
// A match that runs this many frames per allowed rotation has stopped making progress.
constexpr std::uint64_t kFramesPerRotationGuard = 2000;

using Clock = std::chrono::steady_clock;

// Counts what a match goes through that the match state forgets, as the rules report it:
// purchases, rewards and drop-outs.
class MatchTally : public MatchEventListener {
 public:
  explicit MatchTally(AutoplayTally& tally) : tally_(tally) {}
  // The match whose seats say who is a person; before it, every buyer counts as the computer.
  void watch(const GameManager& game) { game_ = &game; }

  // Screens without a Scene have no match events and are passed over.
  void attach(Screen& screen) {
    if (Scene* scene = screen.find_component<Scene>()) scene->match_events().add_listener(*this);
  }

  void on_match_event(const MatchEvent& event) override {
    if (const auto* bought = std::get_if<Bought>(&event))
      ++(game_ && game_->is_person(bought->seat) ? tally_.human_purchases : tally_.computer_purchases);
    else if (std::holds_alternative<RewardPaid>(event))
      ++tally_.rewards_paid;
    else if (std::holds_alternative<DroppedOut>(event))
      ++tally_.drop_outs;
  }

 private:
  AutoplayTally& tally_;
  const GameManager* game_ = nullptr;
};

// The controls the policy presses, found once per screen.
struct Controls {
  Scene* scene = nullptr;
  Element *start = nullptr, *play = nullptr, *buy = nullptr, *pass = nullptr, *close_luck = nullptr,
          *prison_leave = nullptr, *prison_lose = nullptr, *pay = nullptr, *watch = nullptr,
          *open_sell = nullptr, *give_up = nullptr, *sell = nullptr, *close_sell = nullptr,
          *restart = nullptr, *exit = nullptr, *stay = nullptr, *recheck = nullptr, *net_panel = nullptr,
          *hand_off = nullptr;
};

// What to do in one frame: press a control, go back, or, when both are unset, let time pass.
struct Choice {
  const Element* control = nullptr;
  bool back = false;
};

// Drives one app through a series of matches. The tally and the hooks keep references into this
// object, so it must stay at one address.
class Autoplayer {
 public:
  Autoplayer(const AutoplayOptions& options, const Config& config)
      : options_(options),
        tally_observer_(result_.tally),
        parts_(config),
        app_(parts_.parts(), config, options.layout_dir) {
    parts_.headless.random.reseed(options.seed);
    parts_.headless.ads.set_fill(ScriptedAds::Placement::Rewarded, true);
    // A count outside 1 to 6, such as 0, leaves the number of seats the app already has.
    if (options.seats >= 1 && options.seats <= kMostSeats) app_.game().number_of_players_1_6 = options.seats;
    app_.run_choices().every_table = options.table;
    tally_observer_.watch(app_.game());
    app_.on_screen_built = [this](Screen& screen) { tally_observer_.attach(screen); };
    app_.on_screen_loaded = [this](int) { ++screen_loads_; };
    if (options.check) checker_.emplace(app_, true);
  }

  AutoplayResult run(std::ostream* progress);

 private:
  void bind_controls();
  void begin_match();
  void end_match(bool finished, bool won);
  void observe_frame(const Choice& made);
  Choice choose();
  Choice choose_in_match();
  Choice press(const Element* control);
  Micros frame_duration(const Choice& c) const;
  std::int32_t sale_value_of_cities();
  bool owns_a_city();
  void draw_progress(std::ostream& out, bool last);

  // In this order: the app holds the parts, the trees hold the observers, the checker the app.
  AutoplayOptions options_;
  // Declared before the listener, which is constructed with a reference to this tally.
  AutoplayResult result_;
  MatchTally tally_observer_;
  DriverParts parts_;
  Application app_;
  std::optional<InvariantChecker> checker_;

  // Pointers into the current screen's tree, replaced by bind_controls() after each screen load.
  Controls c_;
  // The load hook raises the first counter during a frame; observe_frame() compares it with the
  // second to notice the new screen.
  int screen_loads_ = 0, seen_loads_ = 0;
  bool match_open_ = false;  // a match is in play and its outcome not yet counted
  bool leaving_ = false;     // on the way out of an unfinished match
  bool awaiting_reward_ = false;
  int rotation_seen_ = 0;  // the match's rotation count when last seen
  int rotations_ = 0, videos_left_ = 0;
  std::uint64_t frames_in_match_ = 0;
  Clock::time_point last_progress_{};
};

void Autoplayer::bind_controls() {
  // Clearing first leaves no pointer to the previous screen's elements, even when there is no
  // screen now.
  c_ = Controls{};
  Screen* screen = app_.screen();
  if (!screen) return;
  const ElementTree& t = screen->tree();
  c_.scene = screen->find_component<Scene>();
  c_.start = t.find("btn_start");
  c_.play = t.find("btn_play");
  c_.buy = t.find("cou_btnbuy");
  c_.pass = t.find("cou_btnpassturn");
  c_.close_luck = t.find("btn_closeluck");
  c_.prison_leave = t.find("btn_prisonleave");
  c_.prison_lose = t.find("btn_prisonlose");
  c_.pay = t.find("btn_pay_force");
  c_.watch = t.find("btn_watchad_force");
  c_.open_sell = t.find("btn_opensellpan_force");
  c_.give_up = t.find("btn_lose_force");
  c_.sell = t.find("btn_sellinpanel");
  c_.close_sell = t.find("btn_closesell");
  c_.restart = t.find("btn_result_restart");
  c_.exit = t.find("btn_exit");
  c_.stay = t.find("btn_stay");
  c_.recheck = t.find("btn_recheck");
  c_.net_panel = t.find("panelchknet");
  c_.hand_off = t.find("btn_handoff");
}

// Called when the game screen has loaded. The rotation last seen starts at 0, so the first other
// number the match shows counts as a rotation.
void Autoplayer::begin_match() {
  match_open_ = true;
  leaving_ = false;
  awaiting_reward_ = false;
  rotation_seen_ = 0;
  rotations_ = 0;
  videos_left_ = options_.videos_per_match;
  frames_in_match_ = 0;
}

void Autoplayer::end_match(bool finished, bool won) {
  AutoplayTally& t = result_.tally;
  ++t.matches;
  if (!finished) ++t.unfinished;
  else if (won) ++t.won;
  else ++t.lost;
  // Places are counted just for matches played to their end with a given table; a cut-off match
  // has no final standings.
  if (finished && options_.table) {
    const GameManager& gm = app_.game();
    const std::vector<int> order = rules::standings(gm);
    if (!order.empty()) ++t.firsts[static_cast<std::size_t>(order.front())];
    for (int s = 0; s < gm.number_of_players_1_6 && s < kSeats; ++s)
      if (gm.is_out(s)) ++t.outs[static_cast<std::size_t>(s)];
  }
  // Unfinished matches are included, so the rotation figures have one entry per counted match.
  t.rotations.push_back(rotations_);
  match_open_ = false;
  // A cut-off match leaves the game screen still in play, so choose() must first find the way out.
  // A finished one goes on from its result panel.
  leaving_ = !finished;
}

// Gives an empty choice when the control is missing or cannot be pressed now. The frame then
// passes without a press and the next one asks again, which is how the policy waits. Needs a
// current screen, which choose() has checked.
Choice Autoplayer::press(const Element* control) {
  if (control && app_.screen()->tree().can_press(*control)) return Choice{control};
  return Choice{};
}

bool Autoplayer::owns_a_city() {
  const GameManager& gm = app_.game();
  for (int k = 0; k < kSquares; ++k)
    if (gm.owns(c_.scene->person(), k)) return true;
  return false;
}

// What selling every city of the person would bring, priced for the board in use. Needs the bound
// scene, as owns_a_city() does.
std::int32_t Autoplayer::sale_value_of_cities() {
  const GameManager& gm = app_.game();
  std::int32_t value = 0;
  for (int k = 0; k < kSquares; ++k)
    if (gm.owns(c_.scene->person(), k)) value += sale_price_of(square_price(k, gm.is_arab_mode));
  return value;
}

// The order of the tests matters: whatever covers the screen is dealt with before the match under
// it. Loading comes first, then the connectivity panel, then leaving a cut-off match, then the
// result panel, and the match's own decisions last.
Choice Autoplayer::choose() {
  if (app_.has_quit() || !app_.screen()) return {};
  if (app_.current_screen() == kMainMenuScreen) {
    if (c_.net_panel && c_.net_panel->shown_in_hierarchy()) return press(c_.recheck);
    return press(c_.start);
  }
  Scene* scene = c_.scene;
  if (!scene || scene->loadingpanel->shown()) return {};
  if (c_.net_panel && c_.net_panel->shown_in_hierarchy()) return press(c_.recheck);
  if (leaving_) {
    if (scene->exit_dialog().panelexit->shown()) return press(c_.exit);
    // Going back is repeated until the exit dialog shows; then its exit control is pressed.
    return Choice{nullptr, true};
  }
  if (!match_open_) {
    if (scene->result_panel().result_panel->shown() && result_.tally.matches < options_.matches) return press(c_.restart);
    return {};
  }
  // The exit dialog is not wanted while a match is in play, so it is closed by staying.
  if (scene->exit_dialog().panelexit->shown()) return press(c_.stay);
  return choose_in_match();
}

// What the match waits for decides what to do; the press itself waits until a person could
// make it (the dice display gone, the glide over).
Choice Autoplayer::choose_in_match() {
  Scene& s = *c_.scene;
  const GameManager& gm = app_.game();
  const std::int32_t money = gm.PlayerMoney[static_cast<std::size_t>(s.person())];
  // The reward of a video just watched arrives in the next frame's input.
  if (awaiting_reward_) return {};
  // The device goes to the person on turn before anything else.
  if (s.handing_off()) return press(c_.hand_off);
  const Pending waiting = gm.turn.waiting_for();
  switch (waiting.kind) {
    // Settling a debt takes several frames. With money below zero and a city owned, the sell panel
    // is opened, cities are sold until the money is at least zero, the panel is closed and the
    // debt is paid. Without a city a video is tried while some are left, and giving up is the last
    // resort.
    case DecisionKind::PayDebtOrSell:
      // Browsing the cities to sell is the panels' affair, not a decision of the match.
      if (s.sell_panel().Panelsell->shown()) return press(money < 0 ? c_.sell : c_.close_sell);
      if (money >= 0) return press(c_.pay);
      if (owns_a_city()) return press(c_.open_sell);
      if (videos_left_ > 0 && parts_.headless.ads.rewarded_loaded()) return press(c_.watch);
      return press(c_.give_up);
    case DecisionKind::PayFineOrStay: {
      const std::int32_t after_fine = money - prison_fine;
      // Giving up is chosen when the fine could not be recovered even by selling every city and
      // watching every video left. With 100 in hand, a fine of 200 and no city, one video gives
      // -100 + 220 = 120 and the fine is paid; with no video left, -100 is hopeless.
      const bool hopeless = after_fine + sale_value_of_cities() + videos_left_ * kRewardPerVideo < 0;
      return press(hopeless ? c_.prison_lose : c_.prison_leave);
    }
    case DecisionKind::CloseLuck: return press(c_.close_luck);
    case DecisionKind::BuyOrPass: {
      const std::int32_t price = square_price(waiting.square, gm.is_arab_mode);
      // Strictly more than the reserve must remain: at a price of 100, 250 in hand passes the turn
      // and 251 buys.
      if (!gm.is_country_sold[static_cast<std::size_t>(waiting.square)] && money - price > kBuyReserve) {
        // When the buy control cannot be pressed, the turn is passed instead.
        if (Choice c = press(c_.buy); c.control) return c;
      }
      return press(c_.pass);
    }
    case DecisionKind::Roll: return press(c_.play);
    case DecisionKind::None: return {};
  }
  return {};
}

Micros Autoplayer::frame_duration(const Choice& c) const {
  if (c.control || c.back) return kFrame;
  // Nothing to press: sleep to the next due routine, as the window's loop does.
  const std::optional<Micros> wake = app_.next_wake();
  const Micros now = app_.clock().now;
  // A routine due in 500000 microseconds makes one frame of that length, while one due in 15000
  // still gets the usual 20000. Waiting thus costs few frames.
  if (wake && *wake > now + kFrame) return *wake - now;
  return kFrame;
}

// Runs after the frame, so it sees what the press led to. New controls are bound first because
// everything below reads them.
void Autoplayer::observe_frame(const Choice& made) {
  if (screen_loads_ != seen_loads_) {
    seen_loads_ = screen_loads_;
    bind_controls();
    if (app_.current_screen() == kGameScreen) begin_match();
    else leaving_ = false;
  }
  // The test for a press keeps a frame without one from matching a watch control that is null. The
  // video is finished at once, and the wait set here holds back the next choice for one frame.
  if (made.control && made.control == c_.watch) {
    if (parts_.headless.ads.finish_rewarded(true)) --videos_left_;
    awaiting_reward_ = true;
  } else {
    awaiting_reward_ = false;
  }
  if (!match_open_ || !c_.scene || app_.current_screen() != kGameScreen) return;
  const GameManager& gm = app_.game();
  ++frames_in_match_;
  // Until the match is dealt or continued, the turn is still the last match's.
  if (c_.scene->loadingpanel->shown()) return;
  const Phase phase = gm.turn.phase;  // a debt during the rotation is still the rotation
  // Counts changes of the number instead of reading it: a match picked up at rotation 7 counts 1
  // for it, not 7.
  if (gm.turn.rotation != rotation_seen_) ++rotations_;
  rotation_seen_ = gm.turn.rotation;

  if (phase == Phase::Over) {
    const std::vector<int> order = rules::standings(gm);
    // With several people at the table, a match is won when the first in the standings is a
    // person.
    const bool won = gm.several_people() ? !order.empty() && gm.is_person(order.front()) : rules::human_has_won(gm);
    end_match(true, won);
    return;
  }
  const bool humans_turn = phase != Phase::Passing;
  // With a bound of 10 rotations the guard ends the match after 20000 frames. It works in any
  // phase, while the rotation bound waits until the turn is no longer passing.
  const bool stuck = frames_in_match_ > kFramesPerRotationGuard * static_cast<std::uint64_t>(options_.rotation_bound);
  if ((rotations_ >= options_.rotation_bound && humans_turn) || stuck) end_match(false, false);
}

void Autoplayer::draw_progress(std::ostream& out, bool last) {
  const Clock::time_point now = Clock::now();
  if (!last && now - last_progress_ < std::chrono::milliseconds(100)) return;
  last_progress_ = now;
  constexpr int kWidth = 40;
  const int done = result_.tally.matches;
  // 3 of 8 matches fill 3 * 40 / 8 = 15 of the 40 marks. With no matches asked for the bar is
  // full, which also avoids a division by zero.
  const int filled = options_.matches > 0 ? done * kWidth / options_.matches : kWidth;
  out << "\rautoplay [" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << done << "/"
      << options_.matches << " matches" << (last ? "\n" : "") << std::flush;
}

// Meant to be called once, since the result is moved out at the end.
AutoplayResult Autoplayer::run(std::ostream* progress) {
  const Clock::time_point started = Clock::now();
  AutoplayTally& t = result_.tally;
  // Starts at a number no tally can have, so an empty bar is drawn after the first frame.
  int drawn_matches = -1;
  while (t.matches < options_.matches && !app_.has_quit()) {
    const Choice choice = choose();
    FrameInput input;
    if (choice.control) input.presses.push_back(choice.control->name());
    input.back = choice.back;
    app_.run_frame(frame_duration(choice), input);
    ++t.frames;
    if (checker_) {
      if (auto b = checker_->after_frame()) {
        result_.breach = std::move(b);
        // Stops before the bookkeeping, so the match in which the breach occurred is not counted.
        break;
      }
    }
    observe_frame(choice);
    if (progress && t.matches != drawn_matches) {
      drawn_matches = t.matches;
      draw_progress(*progress, false);
    }
  }
  if (progress) draw_progress(*progress, true);
  if (checker_) t.frames_checked = checker_->frames_checked();
  t.wall_seconds = std::chrono::duration<double>(Clock::now() - started).count();
  return std::move(result_);
}

// Takes its own copy because it sorts it; the tally keeps the order of play.
nlohmann::ordered_json rotation_summary(std::vector<int> rotations) {
  nlohmann::ordered_json out{{"mean", 0.0}, {"median", 0.0}, {"p95", 0}};
  if (rotations.empty()) return out;
  std::sort(rotations.begin(), rotations.end());
  const std::size_t n = rotations.size();
  out["mean"] = std::accumulate(rotations.begin(), rotations.end(), 0.0) / static_cast<double>(n);
  // An even count takes the mean of the middle two: 3, 5, 6, 9 gives 5.5.
  out["median"] = n % 2 ? rotations[n / 2] : (rotations[n / 2 - 1] + rotations[n / 2]) / 2.0;
  // Nearest rank: the smallest value that at least 95 % of the matches do not exceed.
  const std::size_t rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
  // With 10 matches the rank is 9.5 rounded up to 10, so index 9, the longest match, is the
  // result.
  out["p95"] = rotations[std::max<std::size_t>(rank, 1) - 1];
  return out;
}

double per_second(double count, double seconds) { return seconds > 0 ? count / seconds : 0.0; }

}  // namespace

AutoplayResult play_matches(const AutoplayOptions& options, std::ostream* progress) {
  // Declared before the player and so destroyed after it.
  const Config config = options.config_path.empty() ? Config{} : load_config_file(options.config_path);
  // The app and its parts are large and hold each other by reference: they stay where made.
  auto player = std::make_unique<Autoplayer>(options, config);
  return player->run(progress);
}

// The JSON type keeps the order of insertion, so the keys appear in the order written here. Seats
// are listed just for a given table, and the checker's figures just when asked for.
nlohmann::ordered_json autoplay_report(const AutoplayResult& result, bool with_check, const std::optional<Table>& table) {
  const AutoplayTally& t = result.tally;
  const double rotations = std::accumulate(t.rotations.begin(), t.rotations.end(), 0.0);
  nlohmann::ordered_json out;
  out["matches"] = t.matches;
  out["won"] = t.won;
  out["lost"] = t.lost;
  out["unfinished"] = t.unfinished;
  out["rotations_per_match"] = rotation_summary(t.rotations);
  out["purchases"] = {{"human", t.human_purchases}, {"computer", t.computer_purchases}};
  out["drop_outs"] = t.drop_outs;
  out["rewards_paid"] = t.rewards_paid;
  if (table) {
    out["table"] = table_letters(*table);
    nlohmann::ordered_json seats = nlohmann::ordered_json::array();
    for (std::size_t s = 0; s < table->seats.size(); ++s)
      seats.push_back({{"seat", s},
                       {"kind", table->seats[s].kind == SeatKind::Person ? "person" : "computer"},
                       {"firsts", t.firsts[s]},
                       {"outs", t.outs[s]}});
    out["seats"] = seats;
  }
  out["frames"] = t.frames;
  out["wall_seconds"] = t.wall_seconds;
  out["matches_per_second"] = per_second(t.matches, t.wall_seconds);
  out["rotations_per_second"] = per_second(rotations, t.wall_seconds);
  if (with_check) {
    out["checked_frames"] = t.frames_checked;
    out["breaches"] = result.breach ? 1 : 0;
  }
  return out;
}

bool set_autoplay_option(AutoplayOptions& options, std::string_view option, std::string_view value) {
  // Taken before the number parsing because its value is letters. A value that cannot be read
  // leaves the table unset and gives false.
  if (option == "--table") {
    options.table = table_from_letters(value);
    return options.table.has_value();
  }
  long long number = 0;
  const char* end = value.data() + value.size();
  auto [ptr, ec] = std::from_chars(value.data(), end, number);
  // The whole value must be a number: an empty one, "12x" and "-1" are refused, with the options
  // left as they were.
  if (ec != std::errc() || ptr != end || number < 0) return false;
  const bool fits_count = number <= std::numeric_limits<std::int32_t>::max();
  if (option == "--autoplay" && fits_count) options.matches = static_cast<int>(number);
  else if (option == "--seed" && number <= std::numeric_limits<std::uint32_t>::max())
    options.seed = static_cast<std::uint32_t>(number);
  else if (option == "--seats" && number >= 1 && number <= kMostSeats) options.seats = static_cast<int>(number);
  else return false;
  return true;
}

// Returns 0 after a run without a breach, 1 after a breach and 2 for bad options or an exception.
// Unfinished matches do not change the code. The report goes to `out` as a single line, even after
// a breach, while progress and errors go to `err`, so `out` can be parsed as it is.
int run_autoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  if (options.matches < 0) {
    err << "souk: --autoplay needs a number of matches of 0 or more\n";
    return 2;
  }
  // 0 is let through and keeps the app's own number of seats.
  if (options.seats < 0 || options.seats > kMostSeats) {
    err << "souk: --seats takes 1 to 6\n";
    return 2;
  }
  AutoplayResult result;
  try {
    result = play_matches(options, options.progress ? &err : nullptr);
  } catch (const std::exception& e) {
    err << "souk: " << e.what() << "\n";
    return 2;
  }
  out << autoplay_report(result, options.check, options.table).dump() << "\n";
  if (result.breach) {
    err << "souk: invariant breach at " << result.breach->message() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace souk
