// z_exit_dialog: the game screen's exit dialog (panelexit), which the back key opens: leave for
// the main menu, save the match and leave, or stay.
//
// The layout places it on panelexit. It binds panelexit, txtexit, txtbtn_exit,
// txtbtnsaveand_exit, txtbtnstayno_exit and txt_save_problem by name (a missing one is a
// LayoutError naming the file and the element) and registers itself with the game screen's Scene
// (a layout without a Scene on its root cannot hold it). The back key itself is watched by the
// Scene's frame handler, which opens this dialog; the save runs in the Scene's routines, where
// it has always run, since it belongs to the saved match rather than to the dialog.
//
// Every operation runs on the frame loop and throws nothing; none changes the match state.
#pragma once

#include <string_view>

#include "match/match_events.h"
#include "platform/settings_store.h"
#include "screen/component.h"

namespace souk {

class Scene;

class ExitDialog : public Component, public MatchEventListener {
 public:
  static constexpr std::string_view kKind = "z_exit_dialog";

  // Listens to the Scene's match events for as long as it lives: the saved match is kept when
  // the turn comes back to the person (Scene::keep_as_play_goes_on) and its flag cleared when
  // the match ends (Scene::forget_finished_match), with the statistics counting the match in
  // the same group (match/statistics.h).
  // `scene` is the game screen's controller, which the panel registers with.
  ExitDialog(Services& services, ElementTree& tree, Element& element, Scene& scene);
  ~ExitDialog() override;
  void on_match_event(const MatchEvent& event) override;

  // exit_action, save_exit_action, stay_action.
  void add_operations(OperationTable& ops) override;

  // Writes the question and the three captions in the interface language and shows the dialog.
  void load_exit_panel();
  // Leaves for the main menu without saving: the saved-match flag is cleared on the way (handed
  // to the store without waiting, with the statistics counting a match left before its result
  // in the same group), and nothing of the match is kept any more. The result
  // panel's exit control runs it too. After a refused close: leaves the game without saving,
  // writing nothing (the store keeps what it held, an earlier save with its flag included).
  void exit_action();
  // Takes down the reason of an earlier refusal and asks the Scene to save and leave
  // (Scene::co_save); the dialog stays up meanwhile. After a refused close: asks to close again
  // (ScreenHost::request_close), which ends the game once the match is kept.
  void save_exit_action();
  // Hides the dialog (and gives up a refused close).
  void stay_action();
  // A close the person asked for could not keep the match: the reason under the controls, which
  // now read "Leave without saving", "Try again" and "Stay", in the interface language.
  // StoreProblem::None is no refusal and must not be passed.
  void tell_close_refused(StoreProblem problem);
  // The Scene's save was refused: its reason, in the interface language, under the controls, and
  // the dialog up again (Stay may have hidden it), so that the player can try again or leave.
  // StoreProblem::None is no refusal and must not be passed.
  void tell_save_refused(StoreProblem problem);

  Element *panelexit, *txtexit, *txtbtn_exit, *txtbtnsaveand_exit, *txtbtnstayno_exit;
  // Why the last save was refused (hidden until one is).
  Element* txt_save_problem;
  // Shown while Save and Exit waits for the store (its words are the presenter's cue).
  Element* saving_sign;
  // Shown only while the person on turn may hand their seat to the computer (Scene::can_hand_seat).
  Element *btn_hand_seat, *txt_hand_seat;

 private:
  void tell_refused(StoreProblem problem);

  Scene& scene_;
  bool after_close_ = false;  // the dialog answers a refused close
};

}  // namespace souk
