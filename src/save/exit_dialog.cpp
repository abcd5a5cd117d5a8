// The back key on the game screen and the exit dialog it opens.
#include "screen/exit_dialog.h"

#include <vector>

#include "match/statistics.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/captions.h"
#include "screen/layout.h"
#include "screen/result_panel.h"
#include "screen/scene.h"
#include "screen/store_notices.h"
#include "screen/texts.h"

namespace souk {

namespace {

// The statistics with `match` counted, to go in the group that says the match is over.
std::vector<StoreWrite> counted_end(Services& services, const MatchSummary& match) {
  std::vector<StoreWrite> writes;
  if (auto w = statistics_write(services.store, services.log, match)) writes.push_back(std::move(*w));
  return writes;
}

}  // namespace

ExitDialog::ExitDialog(Services& services, ElementTree& tree, Element& element, Scene& scene)
    : Component(services, tree, element), scene_(scene) {
  const ElementBinder b(tree);
  panelexit = &b.one("panelexit");
  txtexit = &b.label("txtexit");
  txtbtn_exit = &b.label("txtbtn_exit");
  txtbtnsaveand_exit = &b.label("txtbtnsaveand_exit");
  txtbtnstayno_exit = &b.label("txtbtnstayno_exit");
  txt_save_problem = &b.label("txt_save_problem");
  saving_sign = &b.label("saving_sign");
  btn_hand_seat = &b.one("btn_hand_seat");
  txt_hand_seat = &b.label("txt_hand_seat");
  scene_.attach(*this);
  scene_.match_events().add_listener(*this);
}

ExitDialog::~ExitDialog() { scene_.match_events().remove_listener(*this); }

// A person's turn beginning is the moment between turns that the saved match holds best: what
// follows is the person's to decide.
void ExitDialog::on_match_event(const MatchEvent& event) {
  if (const auto* turn = std::get_if<TurnBegan>(&event); turn && scene_.game().is_person(turn->seat))
    scene_.keep_as_play_goes_on();
  else if (const auto* end = std::get_if<MatchEnded>(&event))
    scene_.forget_finished_match(counted_end(services_, summarize_match(scene_.game(), scene_.match_record(), *end)));
}

void ExitDialog::add_operations(OperationTable& ops) {
  ops["exit_action"] = [this] { exit_action(); };
  ops["save_exit_action"] = [this] { save_exit_action(); };
  ops["stay_action"] = [this] { stay_action(); };
  ops["hand_seat_to_computer"] = [this] {
    panelexit->hide();
    scene_.hand_seat_to_computer();
  };
}

void ExitDialog::load_exit_panel() {
  after_close_ = false;
  const bool arabic = scene_.arabic_interface();
  scene_.Update_UI(txtexit, arabic ? "هل تريد الخروج ؟" : "Do you want to Exit ?");
  scene_.Update_UI(txtbtn_exit, arabic ? "خروج" : "Exit");
  scene_.Update_UI(txtbtnsaveand_exit, arabic ? "حفظ اللعبة" : "Save and Exit");
  scene_.Update_UI(txtbtnstayno_exit, arabic ? "ابقى" : "Stay");
  // Only a match of several people writes the control's words: the single person's dialog is
  // as it always was.
  if (scene_.can_hand_seat()) {
    write_own_words(tree_, txt_hand_seat->name().c_str(), TextId::HandSeatToComputer, arabic);
    btn_hand_seat->show();
  } else if (btn_hand_seat->shown()) {
    btn_hand_seat->hide();
  }
  panelexit->show();
}

// Handed to the store without waiting: leaving never hangs on a busy file, and a flag that could
// not be cleared only keeps the earlier saved match, which loses nothing.
void ExitDialog::exit_action() {
  scene_.let_match_go();
  // The person chose to go without this match; a write now would only wait on the store that
  // just refused one.
  if (after_close_) return services_.host.quit();
  std::vector<StoreWrite> writes{StoreWrite{"is_saved", std::int32_t{0}}};
  // A match left before its result is counted with the flag that stops it being offered.
  if (!scene_.result_panel().result_given())
    for (StoreWrite& w : counted_end(services_, summarize_left_match(scene_.game(), scene_.match_record())))
      writes.push_back(std::move(w));
  services_.store.submit_group(std::move(writes));
  services_.host.load_screen(kMainMenuScreen);
}

void ExitDialog::save_exit_action() {
  saving_sign->show();
  txt_save_problem->hide();  // an earlier refusal is old news while this save runs
  if (after_close_) return services_.host.request_close();
  scene_.start_save();
}

void ExitDialog::stay_action() {
  after_close_ = false;
  panelexit->hide();
}

// The player stays on the game screen, knowing: the dialog comes back with the reason under its
// controls, so that they can try again or leave without saving.
void ExitDialog::tell_save_refused(StoreProblem problem) {
  if (after_close_) load_exit_panel();  // a Save and Exit of the dialog's own words
  tell_refused(problem);
}

void ExitDialog::tell_close_refused(StoreProblem problem) {
  const bool arabic = scene_.arabic_interface();
  after_close_ = true;
  scene_.Update_UI(txtexit, text(TextId::CloseQuestion, arabic));
  scene_.Update_UI(txtbtn_exit, text(TextId::CloseLeave, arabic));
  scene_.Update_UI(txtbtnsaveand_exit, text(TextId::CloseTryAgain, arabic));
  scene_.Update_UI(txtbtnstayno_exit, text(TextId::CloseStay, arabic));
  tell_refused(problem);
}

void ExitDialog::tell_refused(StoreProblem problem) {
  scene_.Update_UI(txt_save_problem, match_not_saved_text(problem, scene_.arabic_interface()));
  txt_save_problem->show();
  saving_sign->hide();  // it is saving no more
  panelexit->show();
}

// --- the Scene's side: the back key ---

void Scene::on_frame() {
  if (services_.host.back_pressed()) exit_dialog().load_exit_panel();
}

}  // namespace souk
