// What must hold between any two frames of a match, whatever the players do: the checker that
// simulation (souk --headless --autoplay N --check) runs after every frame.
//
// The checker keeps a shadow of the match: every seat's money, score, square and dropped-out
// flag, and the owner of every square. After each frame it works out from what the frame showed
// on the screen which money movements the rules made, and in which order:
//   - a roll (the die face shown: img_showrand for the human, dice_img_ruolo for the computer
//     seat whose token moved) lands the seat on its new square at that point of the frame; the
//     landing pays the start bonus (the seat's assets, and 1000 points) when the seat passed the
//     start square, then the rent of the square (a quarter of its price, from the seat to the
//     owner) when another seat owns it at that moment, or the prison fine (200) of a computer
//     seat, or the luck or tax draw the rules report for the seat on that square (LuckDrawn,
//     TaxDrawn: the drawn number is the random source's, the one amount not worked out here);
//   - an owner mark lbls[k] being shown is a purchase at the full price by the seat whose colour
//     it wears; its being hidden is a sale by the square's owner at three quarters of the price;
//   - a RewardPaid is a rewarded video's reward of 220 to the human; the human's prison flag
//     going from set to clear is the fine of 200 paid to leave;
//   - a DroppedOut is the seat dropping out.
// The draws, rewards and drop-outs are the only match events the shadow takes; every other
// movement it reads from the screen, so a screen that disagrees with the rules is caught too.
// The shadow computes every amount from the board's prices and ratios itself and never from the
// numbers the game writes, so a wrong amount anywhere in the game's money code (a rent off by
// one, a start bonus paid twice, a sale at the wrong price, a transfer to the wrong seat) leaves
// the shadow and the match state apart. The rules checked, in the order they are checked:
//   positions within 0..25; a token moves only by a roll of 1..6, and only for a seat that takes
//   part and has not dropped out; the frame's events make sense (a draw belongs to a landing on a
//   luck or tax square, a sale to an owned square, a purchase to an unowned city, no seat drops
//   out twice); the owner mark of a square is shown exactly while the square is owned; a
//   dropped-out seat stays out and owns nothing, and Lost_players_nu counts the dropped-out
//   computer seats; ownership is what the marks said; the sum of all seats' money changes by
//   exactly the bank's payments of the frame, and each seat's money as the rules moved it
//   (rent being a transfer between seats); scores grow by 1000 per start bonus; assets stay.
//
// Besides the shadow, the checker to the game screen's match
// events: each frame, every seat's money must have changed by exactly the sum of what the frame's
// events report (a money change no event explains, or an event that moved nothing, is a breach).
//
// Nothing is checked on the main menu or while the game screen starts up: the shadow is taken
// from the match state at the end of the frame in which the game screen's loading panel is first
// seen hidden, and checking begins with the next frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/application.h"
#include "match/game_manager.h"
#include "match/match_events.h"
#include "screen/element.h"

namespace souk {

class Scene;

// The rules, as a breach names them.
namespace rule {
inline constexpr std::string_view kPosition = "positions within 0..25";
inline constexpr std::string_view kMove = "a token moves only by a roll of 1 to 6";
inline constexpr std::string_view kLuckDraw = "a luck or tax draw belongs to a landing on its square";
inline constexpr std::string_view kTrade = "a purchase is of an unowned city, a sale of an owned one";
inline constexpr std::string_view kCountedTwice = "no seat counted out twice";
inline constexpr std::string_view kOwnerMark = "the owner mark is shown exactly for owned squares";
inline constexpr std::string_view kStaysOut = "a dropped-out seat stays out and owns nothing";
inline constexpr std::string_view kDroppedOutCount =
    "Lost_players_nu equals the number of dropped-out computer seats";
inline constexpr std::string_view kPrison = "the human is held only after landing on the prison square";
inline constexpr std::string_view kOwnership = "ownership changes only with its owner mark";
inline constexpr std::string_view kBankPayments =
    "the seats' money changes in sum by exactly the bank's payments";
inline constexpr std::string_view kSeatMoney = "each seat's money moves only as the rules move it";
inline constexpr std::string_view kScore = "a score grows by 1000 per start bonus";
inline constexpr std::string_view kAssets = "assets stay as dealt";
inline constexpr std::string_view kReward = "a rewarded video pays the human 220";
inline constexpr std::string_view kMatchEvents =
    "each seat's money changes by exactly what the match events report";
}  // namespace rule

struct Breach {
  std::uint64_t frame = 0;  // the application's frame number
  std::string rule;         // one of the rule names above
  std::string detail;       // what was expected and what was found
  nlohmann::ordered_json state;  // the match state and the game screen's per-match values
  // "frame F: RULE: DETAIL" and, on the next line, "state: " with the state on one line.
  std::string message() const;
};

class InvariantChecker : public ScreenObserver {
 public:
  // Becomes the observer of the element tree of the current screen and of every screen the app
  // loads from now on, handing each change on to the observer that tree had before (so a trace
  // or a test's recorder keeps working). The checker must not outlive `app`; when it goes, it
  // gives the current tree its observer back. With `check_match_events` it also holds the match
  // events to the money (for the real game's play; a fixture that fakes what the screen shows,
  // without the rules, has no events to report).
  explicit InvariantChecker(Application& app, bool check_match_events = false);
  ~InvariantChecker() override;
  InvariantChecker(const InvariantChecker&) = delete;
  InvariantChecker& operator=(const InvariantChecker&) = delete;

  // Call after every frame. Checks the frame that has just run and returns the first rule it
  // broke, or nothing. After a breach the shadow is taken afresh from the match state, so that
  // the next frame is judged on its own.
  std::optional<Breach> after_frame();

  // Frames judged so far (frames on the main menu and during start-up are not).
  std::uint64_t frames_checked() const { return frames_checked_; }

  // ScreenObserver
  void on_shown_changed(const Element& e, bool shown) override;
  void on_text(const Element& e, const std::string& text, bool shaped) override;
  void on_picture(const Element& e, const std::string& picture) override;
  void on_tint(const Element& e, Rgba tint) override;
  void on_sound(const Element& e) override;
  void on_glide(int seat, Vec2 to, float facing) override;
  void on_arrive(int seat, Vec2 at) override;

 private:
  // What the frame showed that moves money or ownership, in the order it happened.
  enum class EventKind { HumanRoll, ComputerRoll, MarkShown, MarkHidden, Draw, Reward, SeatLost };
  struct Event {
    EventKind kind;
    int seat = -1;    // the seat concerned; for MarkShown the seat of the mark's colour (-1: none)
    int square = -1;  // MarkShown, MarkHidden, Draw
    std::int32_t amount = 0;  // Draw: the money won (positive) or lost (negative); Reward
    bool tax = false;         // Draw: drawn as a tax
  };
  // The match as the rules have moved it.
  struct Shadow {
    std::array<std::int32_t, kSeats> money{}, score{}, pos{}, assets{};
    std::array<bool, kSeats> held{};  // a person's seat: held in prison
    std::array<bool, kSeats> out{};   // dropped out
    std::array<bool, kSquares> sold{};
    std::array<std::int32_t, kSquares> owner{};
  };
  // One frame's replay: the shadow moved by the frame's events, and what it went through.
  struct Replay {
    std::optional<std::pair<std::string_view, std::string>> breach;
    std::int32_t bank = 0;         // the bank's payments to the seats (negative: to the bank)
    std::vector<std::string> log;  // the movements, for a breach's detail
    std::array<bool, kSeats> landed_in_prison{};  // a person's seat this frame
  };

  void attach(ElementTree& tree);
  void detach();
  void take_shadow();
  Breach breach(std::string_view rule, std::string detail) const;

  std::optional<Breach> check_frame();
  std::optional<Breach> check_moves(std::array<bool, kSeats>& moved) const;
  Replay replay(const std::array<bool, kSeats>& moved);
  void land(int seat, Replay& r, std::vector<bool>& draw_used);
  void pay(int seat, std::int32_t amount, bool from_bank, Replay& r, std::string what);
  std::optional<Breach> check_marks() const;
  std::optional<Breach> check_dropped_out();
  std::optional<Breach> check_ownership() const;
  std::optional<Breach> check_money(const Replay& r, std::int64_t sum_before) const;
  std::optional<Breach> check_scores_and_assets() const;
  std::optional<Breach> settle_prison(Replay& r);

  int mark_index(const Element& e) const;
  void forward_shown(const Element& e, bool shown) {
    if (forward_) forward_->on_shown_changed(e, shown);
  }

  Application& app_;
  std::function<void(ElementTree&)> previous_on_tree_created_;
  ElementTree* tree_ = nullptr;
  ScreenObserver* forward_ = nullptr;
  Scene* scene_ = nullptr;
  // Sums the money changes the match events of a frame report.
  struct EventMoney : MatchEventListener {
    explicit EventMoney(InvariantChecker& c) : checker(c) {}
    InvariantChecker& checker;
    std::array<std::int64_t, kSeats> change{};
    std::vector<std::string> seen;  // the events' names, for a breach's detail
    void on_match_event(const MatchEvent& event) override;
    void clear() {
      change.fill(0);
      seen.clear();
    }
  };
  EventMoney event_money_{*this};
  void note_drawn_or_dropped(const MatchEvent& event);
  bool check_match_events_ = false;
  std::array<std::int32_t, kSeats> money_at_shadow_{};
  void listen_to(Scene* scene);
  std::optional<Breach> check_match_events() const;
  // Elements of the game screen whose changes mean something here; null elsewhere.
  std::array<const Element*, kSquares> marks_{};
  const Element* human_die_ = nullptr;
  const Element* computer_die_ = nullptr;

  bool have_shadow_ = false;
  Shadow shadow_;
  std::vector<Event> events_;
  std::uint64_t frames_checked_ = 0;
};

}  // namespace souk
