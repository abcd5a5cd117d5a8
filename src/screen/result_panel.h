// z_result_panel: the game screen's result panel (result_panel), where the match ends in a win or
// a loss and stands until the player restarts or leaves; the best score is kept on the way.
//
// The layout places it on result_panel. It binds result_panel, txt_result, txtresult_exit,
// txtresult_restart and txt_score_problem by name (a missing one is a LayoutError naming the file
// and the element) and registers itself with the game screen's Scene (a layout without a Scene
// on its root cannot hold it). Its exit control is bound to exit_action, which the exit dialog
// offers (exit_dialog.h). The picture over its text is z_result_art's, and follows the
// MatchEnded event this panel reports.
//
// The first result stands: once a win or a loss is on the panel, a later one changes nothing (a
// seat whose liquidation was still running may drop out after the human gave up). Every
// operation runs on the frame loop and throws nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/routine.h"
#include "platform/settings_store.h"
#include "screen/component.h"

namespace souk {

class Scene;

class ResultPanel : public Component {
 public:
  static constexpr std::string_view kKind = "z_result_panel";

  // `scene` is the game screen's controller, which the panel registers with.
  ResultPanel(Services& services, ElementTree& tree, Element& element, Scene& scene);

  // Restart.
  void add_operations(OperationTable& ops) override;

  // The human has won: "You Win!" in the interface language, the human's score offered as the
  // best score, MatchEnded{Won} told to the Scene's match events, and the panel shown.
  void win_action();
  // The human gives up: the heading and every computer seat's money, one line each, the score
  // offered, MatchEnded{Lost} told, the panel shown. A seat count beyond the six seats (a damaged
  // save) stops at the last seat.
  void Loss_action();
  // Several people played and the match is over: every seat ranked (rules::standings), with the
  // people's names and each seat's money, under the winner's name; MatchEnded{Won} when a person
  // came first, otherwise MatchEnded{Lost}; the panel shown. The best score is a single person's
  // and is not offered.
  void standings_action();
  // Writes the two captions in the interface language and `result` as the panel's text, and
  // shows the panel; no result is given by it and nothing is told.
  void load_result_panel(std::string_view result);
  // Keeps a score higher than the stored best as the best score ("HighScore"). The store's answer
  // is awaited in the Scene's routines; a refusal is logged and told under the result.
  void setScore(std::int32_t score);
  // True once a win or a loss is on the panel.
  bool result_given() const { return result_given_; }
  // A new match: the saved-match flag is cleared (handed to the store without waiting) and the
  // game screen is loaded again.
  void Restart();

  Element *result_panel, *txt_result, *txtresult_exit, *txtresult_restart;
  // Why the best score could not be kept (hidden until it could not).
  Element* txt_score_problem;

 private:
  Routine co_keep_score(WriteTicket ticket);

  Scene& scene_;
  bool result_given_ = false;
};

}  // namespace souk
