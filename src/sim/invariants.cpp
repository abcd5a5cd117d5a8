/*
 * Keeps a second account of the match, the shadow, and compares it with the game's own state after
 * each frame of the game screen. While a frame runs, observer and listener callbacks record in
 * order what was seen: dice, owner marks, draws, drop-outs and rewards. after_frame then replays
 * that list on the shadow with the figures below, so check_frame can hold money, ownership, scores
 * and prison against the result. A frame that passes becomes the next shadow, and the record is
 * emptied, so each comparison covers one frame's changes. The checker reads the game and never
 * alters its state.
 */
#include "sim/invariants.h"

#include <numeric>

#include "driver/state_fields.h"
#include "match/board.h"
#include "platform/screens.h"
#include "screen/scene.h"

namespace souk {

namespace {

// The rules' own figures. The shadow works its amounts out from these and the price table, never
// from the game's arithmetic, so that a wrong ratio or constant in the game shows up too.
constexpr float kRentRatio = 0.25f;
// Goes to the seller out of the full price: a city of price 200 brings 150 back.
constexpr float kSaleRatio = 0.75f;
constexpr std::int32_t kPrisonFine = 200;
constexpr std::int32_t kStartBonusScore = 1000;
constexpr std::int32_t kReward = 220;
// Bounds the size of a draw on both sides: luck pays 0 to 20, tax takes 0 to 20.
constexpr std::int32_t kLargestDraw = 20;
constexpr int kPrisonSquare = 19;
constexpr int kLargestRoll = 6;

// Truncates toward zero: a price of 150 at 0.25 is 37.5 and gives 37. Callers negate the result
// afterwards, so payer and receiver of a rent differ by sign only.
std::int32_t times(std::int32_t price, float ratio) {
  return static_cast<std::int32_t>(static_cast<float>(price) * ratio);
}

// Gives -1 for a tint that belongs to no seat; replay then asks the match state who the owner is.
int seat_of_colour(Rgba tint) {
  for (std::size_t s = 0; s < player_colors.size(); ++s)
    if (player_colors[s] == tint) return static_cast<int>(s);
  return -1;
}


// Whether each square is a city, worked out once: the checks ask for every square every frame.
const std::array<bool, kSquares>& city_squares() {
  static const std::array<bool, kSquares> cities = [] {
    std::array<bool, kSquares> c{};
    for (int k = 0; k < kSquares; ++k) c[k] = square_kind(k) == SquareKind::City;
    return c;
  }();
  return cities;
}

std::string join(const std::vector<std::string>& lines) {
  if (lines.empty()) return "none";
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "; ") + l;
  return out;
}

std::string seat_name(int seat) { return "seat " + std::to_string(seat); }

}  // namespace

// The state goes on a second line as JSON, so the first line alone tells frame, rule and detail.
std::string Breach::message() const {
  return "frame " + std::to_string(frame) + ": " + rule + ": " + detail + "\nstate: " + state.dump();
}

// --- attaching to the screens ---

InvariantChecker::InvariantChecker(Application& app, bool check_match_events)
    : app_(app), check_match_events_(check_match_events) {
  // The hook found here is kept and called first, so whoever installed it still hears of new
  // trees. A screen already loaded has its tree by now, and the hook will not report it, hence the
  // direct attach below.
  previous_on_tree_created_ = app_.on_tree_created;
  app_.on_tree_created = [this](ElementTree& tree) {
    if (previous_on_tree_created_) previous_on_tree_created_(tree);
    attach(tree);
  };
  if (app_.screen()) attach(app_.screen()->tree());
}

InvariantChecker::~InvariantChecker() {
  // The hook captures this object, so it has to go before the object does. The saved hook is put
  // back whatever is installed at that moment, which means that checkers or other hooks on the
  // same application must be taken down in reverse order of their setting up.
  app_.on_tree_created = previous_on_tree_created_;
  // The scene is only still there when it belongs to the screen that is loaded now.
  if (scene_ && app_.screen() && app_.screen()->find_component<Scene>() == scene_)
    scene_->match_events().remove_listener(event_money_);
  detach();
}

// Adds up, per seat, what the events say they moved since the last clear. These sums serve
// check_match_events alone; the shadow's money does not draw on them.
void InvariantChecker::EventMoney::on_match_event(const MatchEvent& event) {
  const auto moved = money_changes(event);
  for (int s = 0; s < kSeats; ++s) change[s] += moved[s];
  seen.emplace_back(event_name(event));
  checker.note_drawn_or_dropped(event);
}

// The draws, drop-outs and rewards take their place among what the frame showed: the shadow
// still works out every other amount itself, but a draw's number is the random source's and
// only the rules know it.
void InvariantChecker::note_drawn_or_dropped(const MatchEvent& event) {
  // A tax is stored negative, so land can pay it as it stands: a TaxDrawn of 15 becomes -15. The
  // flag at the end keeps a tax of 0 apart from a luck draw of 0. Other events are passed over,
  // because their effects are read from the screen.
  if (const auto* luck = std::get_if<LuckDrawn>(&event))
    events_.push_back(Event{EventKind::Draw, luck->seat, luck->square, luck->amount, false});
  else if (const auto* tax = std::get_if<TaxDrawn>(&event))
    events_.push_back(Event{EventKind::Draw, tax->seat, tax->square, -tax->amount, true});
  else if (const auto* out = std::get_if<DroppedOut>(&event))
    events_.push_back(Event{EventKind::SeatLost, out->seat});
  else if (const auto* reward = std::get_if<RewardPaid>(&event))
    events_.push_back(Event{EventKind::Reward, reward->seat, -1, reward->amount});
}

// Accepts null: after_frame passes on whatever find_component gives and tries again on the next
// frame while there is no scene. The sums are cleared so that nothing from an earlier scene is
// counted.
void InvariantChecker::listen_to(Scene* scene) {
  scene_ = scene;
  event_money_.clear();
  if (scene_) scene_->match_events().add_listener(event_money_);
}

// Measures from money_at_shadow_ and not from shadow_.money, which replay has already moved on to
// the expected amounts by now. If a seat went from 1000 to 900, its events must add up to -100.
std::optional<Breach> InvariantChecker::check_match_events() const {
  const GameManager& gm = app_.game();
  for (int s = 0; s < kSeats; ++s) {
    const std::int64_t moved = std::int64_t{gm.PlayerMoney[s]} - money_at_shadow_[s];
    if (moved == event_money_.change[s]) continue;
    return breach(rule::kMatchEvents, seat_name(s) + "'s money moved by " + std::to_string(moved) +
                                          " and the events report " + std::to_string(event_money_.change[s]) +
                                          " (" + join(event_money_.seen) + ")");
  }
  return std::nullopt;
}

void InvariantChecker::detach() {
  // The tree is only still there when it belongs to the screen that is loaded now.
  if (tree_ && app_.screen() && &app_.screen()->tree() == tree_ && tree_->observer() == this)
    tree_->set_observer(forward_);
  tree_ = nullptr;
}

// Remembers the tree's former observer so that callbacks can be passed on. When this checker is
// already the observer, forward_ must stay as it is, or each callback would forward to itself
// without end. Squares without a label leave a null in marks_, which check_marks skips. Dropping
// scene_ and the shadow makes after_frame find both afresh.
void InvariantChecker::attach(ElementTree& tree) {
  if (tree.observer() != this) forward_ = tree.observer();
  tree.set_observer(this);
  tree_ = &tree;
  scene_ = nullptr;
  have_shadow_ = false;
  events_.clear();
  for (int k = 0; k < kSquares; ++k) marks_[k] = tree.find("lbls[" + std::to_string(k) + "]");
  human_die_ = tree.find("img_showrand");
  computer_die_ = tree.find("dice_img_ruolo");
}

// --- what the frame shows ---

int InvariantChecker::mark_index(const Element& e) const {
  for (int k = 0; k < kSquares; ++k)
    if (marks_[k] == &e) return k;
  return -1;
}

// A shown mark stands for a purchase and a hidden one for a sale. The seat is filled in for a
// purchase only; replay takes the seller from the shadow's owner.
void InvariantChecker::on_shown_changed(const Element& e, bool shown) {
  if (const int k = mark_index(e); k >= 0) {
    Event ev{shown ? EventKind::MarkShown : EventKind::MarkHidden};
    ev.square = k;
    // A purchase tints the mark in the buyer's colour before it shows it.
    if (shown) ev.seat = seat_of_colour(e.tint());
    events_.push_back(ev);
  }
  forward_shown(e, shown);
}

void InvariantChecker::on_text(const Element& e, const std::string& text, bool shaped) {
  if (forward_) forward_->on_text(e, text, shaped);
}

// Each picture set on a die counts as a roll. The computers' die does not tell whose roll it is,
// so that event carries no seat and replay works it out from the tokens that moved.
void InvariantChecker::on_picture(const Element& e, const std::string& picture) {
  if (&e == human_die_) events_.push_back(Event{EventKind::HumanRoll, 0});
  else if (&e == computer_die_) events_.push_back(Event{EventKind::ComputerRoll});
  if (forward_) forward_->on_picture(e, picture);
}

void InvariantChecker::on_tint(const Element& e, Rgba tint) {
  if (forward_) forward_->on_tint(e, tint);
}
void InvariantChecker::on_sound(const Element& e) {
  if (forward_) forward_->on_sound(e);
}
void InvariantChecker::on_glide(int seat, Vec2 to, float facing) {
  if (forward_) forward_->on_glide(seat, to, facing);
}
void InvariantChecker::on_arrive(int seat, Vec2 at) {
  if (forward_) forward_->on_arrive(seat, at);
}

// --- the frame loop's side ---

std::optional<Breach> InvariantChecker::after_frame() {
  // Meant to be called once after each frame, as the recorded events are taken to be those of a
  // single frame. Away from the game screen the shadow is dropped, so a return to it starts from
  // fresh values.
  Screen* screen = app_.screen();
  if (!screen || screen->number() != kGameScreen) {
    have_shadow_ = false;
    events_.clear();
    return std::nullopt;
  }
  if (&screen->tree() != tree_) attach(screen->tree());
  if (!scene_) listen_to(screen->find_component<Scene>());
  // Without a shadow there is nothing to compare with. What was recorded while the match was being
  // dealt is thrown away, since the new shadow already contains its effects.
  if (!scene_ || !have_shadow_) {
    // Start-up deals the match behind the loading panel; the shadow starts from what it dealt.
    if (scene_ && !scene_->loadingpanel->shown()) take_shadow();
    events_.clear();
    event_money_.clear();
    return std::nullopt;
  }
  ++frames_checked_;
  std::optional<Breach> found = check_frame();
  events_.clear();
  event_money_.clear();
  // After a breach the shadow is half replayed. Taking the game's values as they are now keeps the
  // same difference from being reported again on the next frame; without a breach check_frame has
  // done this itself.
  if (found) take_shadow();
  return found;
}

// Both money fields start equal. Replay changes shadow_.money, while money_at_shadow_ keeps the
// starting amounts until the next call.
void InvariantChecker::take_shadow() {
  const GameManager& gm = app_.game();
  shadow_.money = gm.PlayerMoney;
  money_at_shadow_ = gm.PlayerMoney;
  shadow_.score = gm.PlayerScore;
  shadow_.pos = gm.player_pos;
  shadow_.assets = gm.PlayerAssets;
  for (std::size_t s = 0; s < kSeats; ++s) {
    shadow_.held[s] = gm.seats[s].in_prison;
    shadow_.out[s] = gm.seats[s].out;
  }
  shadow_.sold = gm.is_country_sold;
  shadow_.owner = gm.CountryOwner;
  have_shadow_ = true;
}

Breach InvariantChecker::breach(std::string_view rule, std::string detail) const {
  Breach b;
  b.frame = app_.clock().frame;
  b.rule = std::string(rule);
  b.detail = std::move(detail);
  b.state["frame"] = b.frame;
  b.state["match"] = match_state_json(app_.game());
  if (scene_) b.state["scene"] = scene_values_json(*scene_);
  return b;
}

// The order matters. Positions come first because land looks squares up by them, and replay relies
// on moves already found possible. Prison fines are settled before the money is compared, since
// they belong to the expected amounts. The first breach ends the frame's checks.
std::optional<Breach> InvariantChecker::check_frame() {
  const GameManager& gm = app_.game();
  for (int s = 0; s < kSeats; ++s) {
    if (gm.player_pos[s] < 0 || gm.player_pos[s] > Last_Country)
      return breach(rule::kPosition, seat_name(s) + " stands on square " + std::to_string(gm.player_pos[s]));
  }
  std::array<bool, kSeats> moved{};
  if (auto b = check_moves(moved)) return b;

  // Has to be summed before replay, which changes shadow_.money. 64 bits keep the sum of the seats
  // from overflowing.
  const std::int64_t sum_before = std::accumulate(shadow_.money.begin(), shadow_.money.end(), std::int64_t{0});
  Replay r = replay(moved);
  if (r.breach) return breach(r.breach->first, r.breach->second);
  if (auto b = settle_prison(r)) return b;
  if (auto b = check_marks()) return b;
  if (auto b = check_dropped_out()) return b;
  if (auto b = check_ownership()) return b;
  if (auto b = check_money(r, sum_before)) return b;
  if (auto b = check_scores_and_assets()) return b;
  if (check_match_events_)
    if (auto b = check_match_events()) return b;
  take_shadow();
  return std::nullopt;
}

std::optional<Breach> InvariantChecker::check_moves(std::array<bool, kSeats>& moved) const {
  const GameManager& gm = app_.game();
  for (int s = 0; s < kSeats; ++s) {
    const int from = shadow_.pos[s], to = gm.player_pos[s];
    if (from == to) continue;
    moved[s] = true;
    // Adding kSquares keeps the remainder from going negative when the token passes the start:
    // from square kSquares - 2 to square 3 gives 5. One step backwards gives kSquares - 1 and is
    // refused. A seat may therefore make no more than one roll's move between two shadows.
    const int roll = (to - from + kSquares) % kSquares;
    const std::string what = seat_name(s) + " went from square " + std::to_string(from) + " to " + std::to_string(to);
    if (roll < 1 || roll > kLargestRoll) return breach(rule::kMove, what + ", no roll of 1 to 6");
    if (s >= gm.number_of_players_1_6) return breach(rule::kMove, what + " and takes no part in the match");
    if (shadow_.out[s]) return breach(rule::kMove, what + " after it had dropped out");
  }
  return std::nullopt;
}

// With from_bank false the amount stays out of r.bank, as rent only passes between seats and
// leaves their sum unchanged. Negative amounts from the bank, such as fines and purchases, lower
// r.bank.
void InvariantChecker::pay(int seat, std::int32_t amount, bool from_bank, Replay& r, std::string what) {
  shadow_.money[seat] += amount;
  if (from_bank) r.bank += amount;
  r.log.push_back(seat_name(seat) + " " + (amount < 0 ? "" : "+") + std::to_string(amount) + " " + what);
}

void InvariantChecker::land(int seat, Replay& r, std::vector<bool>& draw_used) {
  const GameManager& gm = app_.game();
  const int from = shadow_.pos[seat], to = gm.player_pos[seat];
  shadow_.pos[seat] = to;
  // A lower square number means the token passed or reached the start. The bonus is the seat's
  // assets figure and is paid before anything the new square costs.
  if (to < from) {
    pay(seat, shadow_.assets[seat], true, r, "start bonus");
    shadow_.score[seat] += kStartBonusScore;
  }
  if (to == 0) return;
  const SquareKind kind = square_kind(to);
  const std::int32_t price = square_price(to, gm.is_arab_mode);
  const int owner = shadow_.owner[to];
  // Ownership is the shadow's at this point of the replay, so a purchase earlier in the frame
  // already earns rent and a later one does not. For a price of 200 the visitor pays 50 and the
  // owner receives 50.
  if (shadow_.sold[to] && owner != seat && is_seat(owner)) {
    const std::int32_t rent = times(price, kRentRatio);
    const std::string square = "square " + std::to_string(to);
    pay(seat, -rent, false, r, "rent for " + square + " to " + seat_name(owner));
    pay(owner, rent, false, r, "rent for " + square + " from " + seat_name(seat));
  } else if (to == kPrisonSquare) {
    // A person pays the fine on leaving, not on landing, so the landing is only noted here for
    // settle_prison. A computer seat is charged at once.
    if (gm.is_person(seat))
      r.landed_in_prison[static_cast<std::size_t>(seat)] = true;
    else
      pay(seat, -kPrisonFine, true, r, "prison fine");
  } else if (kind == SquareKind::Luck || kind == SquareKind::Tax) {
    const bool tax = kind == SquareKind::Tax;
    // Takes the seat's first draw not yet used, wherever it lies in the frame's list, so it may
    // also have been recorded before the roll. Marking it used lets replay find draws left without
    // a landing.
    for (std::size_t i = 0; i < events_.size(); ++i) {
      const Event& e = events_[i];
      if (e.kind != EventKind::Draw || e.seat != seat || draw_used[i]) continue;
      draw_used[i] = true;
      const bool fits = tax ? (e.amount <= 0 && e.amount >= -kLargestDraw) : (e.amount >= 0 && e.amount <= kLargestDraw);
      if (!fits || e.tax != tax || e.square != to) {
        r.breach.emplace(rule::kLuckDraw, seat_name(seat) + " landed on the " + (tax ? "tax" : "luck") +
                                              " square " + std::to_string(to) + " and drew " +
                                              std::to_string(e.amount) + (e.tax ? " as a tax" : " as luck") +
                                              " on square " + std::to_string(e.square));
        return;
      }
      pay(seat, e.amount, true, r, std::string(tax ? "tax" : "luck") + " on square " + std::to_string(to));
      return;
    }
    r.breach.emplace(rule::kLuckDraw, seat_name(seat) + " landed on square " + std::to_string(to) +
                                          " and drew nothing");
  }
}

// Works in three passes: match dice to moved seats, apply the events in their order, then look for
// draws that no landing used. The order decides who owns a square when rent falls due. The loops
// stop at the first breach, which check_frame reports.
InvariantChecker::Replay InvariantChecker::replay(const std::array<bool, kSeats>& moved) {
  Replay r;
  const GameManager& gm = app_.game();
  // Each roll lands the seat whose token moved; the people share one die and the computer seats
  // another, and the seats take their turns one at a time, so the lowest moved seat of the die's
  // kind not yet landed is its.
  std::vector<int> lands_at(events_.size(), -1);
  std::array<bool, kSeats> marked{};
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const EventKind k = events_[i].kind;
    if (k == EventKind::HumanRoll || k == EventKind::ComputerRoll) {
      const bool person = k == EventKind::HumanRoll;
      for (int s = 0; s < kSeats; ++s) {
        if (!moved[s] || marked[s] || gm.is_person(s) != person) continue;
        lands_at[i] = s;
        marked[s] = true;
        break;
      }
    }
  }
  std::vector<bool> draw_used(events_.size(), false);
  // A move the frame showed no die for counts from the frame's beginning.
  for (int s = 0; s < kSeats && !r.breach; ++s)
    if (moved[s] && !marked[s]) land(s, r, draw_used);

  for (std::size_t i = 0; i < events_.size() && !r.breach; ++i) {
    const Event& e = events_[i];
    switch (e.kind) {
      case EventKind::HumanRoll:
      case EventKind::ComputerRoll:
        // A die picture with no moved seat left to match has -1 here and changes nothing.
        if (lands_at[i] >= 0) land(lands_at[i], r, draw_used);
        break;
      case EventKind::MarkShown: {
        const int k = e.square;
        int buyer = e.seat;
        // Falls back on the match state when the mark's tint names no seat.
        if (buyer < 0 && gm.is_country_sold[k]) buyer = gm.CountryOwner[k];
        // A mark in no seat's colour on a square nobody owns is no purchase; the mark check
        // reports it.
        if (!is_seat(buyer)) break;
        if (!city_squares()[k]) {
          r.breach.emplace(rule::kTrade, "square " + std::to_string(k) + " is no city and was bought by " + seat_name(buyer));
        } else if (shadow_.sold[k]) {
          r.breach.emplace(rule::kTrade, "square " + std::to_string(k) + " was bought by " + seat_name(buyer) +
                                             " while " + seat_name(shadow_.owner[k]) + " owned it");
        } else {
          pay(buyer, -square_price(k, gm.is_arab_mode), true, r, "purchase of square " + std::to_string(k));
          // Recorded at once, so that a sale of the same square later in the frame finds its
          // owner.
          shadow_.sold[k] = true;
          shadow_.owner[k] = buyer;
        }
        break;
      }
      case EventKind::MarkHidden: {
        const int k = e.square;
        if (!shadow_.sold[k]) {
          r.breach.emplace(rule::kTrade, "square " + std::to_string(k) + " was sold while nobody owned it");
          break;
        }
        const int seller = shadow_.owner[k];
        // The owner entry stays behind; it counts only while sold is true, which is why the checks
        // test sold first.
        shadow_.sold[k] = false;
        if (is_seat(seller))
          pay(seller, times(square_price(k, gm.is_arab_mode), kSaleRatio), true, r, "sale of square " + std::to_string(k));
        break;
      }
      case EventKind::Reward:
        if (!gm.is_person(e.seat) || e.amount != kReward) {
          r.breach.emplace(rule::kReward, seat_name(e.seat) + " was rewarded " + std::to_string(e.amount));
          break;
        }
        pay(e.seat, kReward, true, r, "rewarded video");
        break;
      case EventKind::SeatLost:
        // Only the flag changes here. Cities the seat gives up are accounted for through their
        // hidden marks.
        if (!is_seat(e.seat)) break;
        if (shadow_.out[e.seat]) {
          r.breach.emplace(rule::kCountedTwice, seat_name(e.seat) + " dropped out again");
          break;
        }
        shadow_.out[e.seat] = true;
        break;
      case EventKind::Draw:
        break;
    }
  }
  for (std::size_t i = 0; i < events_.size() && !r.breach; ++i) {
    const Event& e = events_[i];
    if (e.kind == EventKind::Draw && !draw_used[i])
      r.breach.emplace(rule::kLuckDraw, seat_name(e.seat) + " drew " + std::to_string(e.amount) +
                                            " without landing on a luck or tax square");
  }
  return r;
}

std::optional<Breach> InvariantChecker::settle_prison(Replay& r) {
  const GameManager& gm = app_.game();
  for (std::size_t s = 0; s < kSeats; ++s) {
    if (!gm.is_person(static_cast<int>(s))) continue;
    const bool held_now = gm.seats[s].in_prison;
    // Landing and paying within one frame counts as held before, so the fine is still charged:
    // landed, not held now, -200. A person who was held and still is pays nothing yet. One who is
    // held now without either ground is a breach.
    const bool held_before = shadow_.held[s] || r.landed_in_prison[s];
    if (held_before && !held_now) pay(static_cast<int>(s), -kPrisonFine, true, r, "prison fine to leave");
    if (!held_before && held_now)
      return breach(rule::kPrison, (s == 0 ? std::string("the human") : seat_name(static_cast<int>(s))) +
                                       " is held but stands on square " + std::to_string(gm.player_pos[s]) +
                                       (shadow_.pos[s] == kPrisonSquare ? " since before this frame" : ""));
    shadow_.held[s] = held_now;
  }
  return std::nullopt;
}

// Compares the screen with the match state; check_ownership compares that state with the shadow,
// which was itself built from mark changes.
std::optional<Breach> InvariantChecker::check_marks() const {
  const GameManager& gm = app_.game();
  for (int k = 0; k < kSquares; ++k) {
    if (!marks_[k]) continue;
    if (marks_[k]->shown() == gm.is_country_sold[k]) continue;
    return breach(rule::kOwnerMark, "lbls[" + std::to_string(k) + "] is " + (marks_[k]->shown() ? "shown" : "hidden") +
                                        " and square " + std::to_string(k) + " is " +
                                        (gm.is_country_sold[k] ? "owned" : "not owned"));
  }
  return std::nullopt;
}

std::optional<Breach> InvariantChecker::check_dropped_out() {
  const GameManager& gm = app_.game();
  int out = 0;
  for (int s = 0; s < kSeats; ++s) {
    if (shadow_.out[s] && !gm.is_out(s))
      return breach(rule::kStaysOut, seat_name(s) + " had dropped out and is back in the match");
    // Takes over the game's flag, so a seat that is out now must stay out in later frames.
    shadow_.out[s] = gm.is_out(s);
    // The first seat is left out of the count, because Lost_players_nu is held against the later
    // seats only.
    if (s > 0 && gm.is_out(s)) ++out;
  }
  for (int k = 0; k < kSquares; ++k) {
    const int owner = gm.CountryOwner[k];
    if (gm.is_country_sold[k] && is_seat(owner) && gm.is_out(owner))
      return breach(rule::kStaysOut, seat_name(owner) + " has dropped out and owns square " + std::to_string(k));
  }
  if (scene_->Lost_players_nu != out)
    return breach(rule::kDroppedOutCount, "Lost_players_nu is " + std::to_string(scene_->Lost_players_nu) + " and " +
                                              std::to_string(out) + " seats after the first are out");
  return std::nullopt;
}

std::optional<Breach> InvariantChecker::check_ownership() const {
  const GameManager& gm = app_.game();
  const auto describe = [](bool sold, int owner) { return sold ? "owned by " + seat_name(owner) : std::string("unowned"); };
  for (int k = 0; k < kSquares; ++k) {
    const bool sold = gm.is_country_sold[k];
    if (sold && !city_squares()[k])
      return breach(rule::kOwnership, "square " + std::to_string(k) + " is no city and is owned");
    // The owner matters only for a sold square; two unsold squares agree whatever owner entries
    // they still carry.
    if (sold == shadow_.sold[k] && (!sold || gm.CountryOwner[k] == shadow_.owner[k])) continue;
    return breach(rule::kOwnership, "square " + std::to_string(k) + ": the owner marks leave it " +
                                        describe(shadow_.sold[k], shadow_.owner[k]) + ", the match state has it " +
                                        describe(sold, gm.CountryOwner[k]));
  }
  return std::nullopt;
}

std::optional<Breach> InvariantChecker::check_money(const Replay& r, std::int64_t sum_before) const {
  const GameManager& gm = app_.game();
  const std::int64_t sum_now = std::accumulate(gm.PlayerMoney.begin(), gm.PlayerMoney.end(), std::int64_t{0});
  // Compares the total first. Rent cancels out in it, so a difference here means money that came
  // from or went to the bank without a reason in the replay. Rent credited to the wrong seat
  // passes this test and is caught by the comparison per seat below.
  if (sum_now - sum_before != r.bank)
    return breach(rule::kBankPayments, "the seats held " + std::to_string(sum_before) + " and now hold " +
                                           std::to_string(sum_now) + ", a change of " + std::to_string(sum_now - sum_before) +
                                           "; the bank paid " + std::to_string(r.bank) + " (" + join(r.log) + ")");
  for (int s = 0; s < kSeats; ++s) {
    if (gm.PlayerMoney[s] == shadow_.money[s]) continue;
    return breach(rule::kSeatMoney, seat_name(s) + " holds " + std::to_string(gm.PlayerMoney[s]) +
                                        " and the rules leave it " + std::to_string(shadow_.money[s]) + " (" +
                                        join(r.log) + ")");
  }
  return std::nullopt;
}

// The shadow's score grows by 1000 for each pass of the start and by nothing else. Replay never
// touches the assets, so they must equal those of the last shadow.
std::optional<Breach> InvariantChecker::check_scores_and_assets() const {
  const GameManager& gm = app_.game();
  for (int s = 0; s < kSeats; ++s) {
    if (gm.PlayerScore[s] != shadow_.score[s])
      return breach(rule::kScore, seat_name(s) + " has a score of " + std::to_string(gm.PlayerScore[s]) +
                                      " and the start bonuses give it " + std::to_string(shadow_.score[s]));
    if (gm.PlayerAssets[s] != shadow_.assets[s])
      return breach(rule::kAssets, seat_name(s) + " has assets of " + std::to_string(gm.PlayerAssets[s]) +
                                       ", dealt " + std::to_string(shadow_.assets[s]));
  }
  return std::nullopt;
}

}  // namespace souk
