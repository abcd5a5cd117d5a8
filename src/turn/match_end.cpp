// The end of a match: a computer seat dropping out, the win when the last one has gone, the loss
// when the human gives up, the result panel, the high score and the restart.
#include "screen/result_panel.h"

#include <optional>
#include <vector>
#include <string>

#include "match/rules.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
#include "screen/layout.h"
#include "screen/prison_dialog.h"
#include "screen/scene.h"
#include "screen/store_notices.h"

namespace souk {

void Scene::Ai_player_lost(int player_nu) {
  GameManager& gm = game();
  if (player_nu < 1 || player_nu >= kSeats) {
    services_.log.error("error player:" + std::to_string(player_nu));
    return;
  }
  // A seat counts once: a second bankruptcy of a seat already out must not bring the win closer.
  if (!rules::drop_out(gm, player_nu, match_events_)) return;
  toast("Player " + std::to_string(player_nu) + " Lost", 3.0f);
  ++Lost_players_nu;
  if (gm.several_people()) {
    several_peoples_match_ends();
    return;
  }
  // One win rule for the caption, the picture and the sound: the seats' own flags. The count
  // kept for the save agrees with them (a saved count that does not is recounted at load).
  if (rules::human_has_won(gm)) result_panel().win_action();
}

void Scene::person_gives_up() {
  GameManager& gm = game();
  const int seat = person_;
  if (!rules::drop_out(gm, seat, match_events_)) return;
  if (seat > 0) ++Lost_players_nu;  // the stored count is of every seat after the first
  // Their cities go back to the bank, sold as a bankrupt computer seat's are.
  for (int city; (city = rules::lowest_city_of(gm, seat, 0)) >= 0;) {
    rules::sell_city(gm, seat, city, match_events_);
    hide_sold_label(city);
  }
  show_seat_money(seat);
  const bool arabic = arabic_interface();
  toast(gm.seat_name(seat, arabic) + (arabic ? " خرج من اللعبة" : " is out"), 3.0f);
  prison_dialog().prisonpanel->hide();
  if (several_peoples_match_ends()) return;
  routines_.start(co_Pass_the_turn(seat + 1));
}

bool Scene::several_peoples_match_ends() {
  const GameManager& gm = game();
  if (!gm.several_people() || result_panel().result_given()) return false;
  if (gm.seats_in() > 1 && gm.people_in() > 0) return false;
  result_panel().standings_action();
  return true;
}

ResultPanel::ResultPanel(Services& services, ElementTree& tree, Element& element, Scene& scene)
    : Component(services, tree, element), scene_(scene) {
  const ElementBinder b(tree);
  result_panel = &b.one("result_panel");
  txt_result = &b.label("txt_result");
  txtresult_exit = &b.label("txtresult_exit");
  txtresult_restart = &b.label("txtresult_restart");
  txt_score_problem = &b.label("txt_score_problem");
  scene_.attach(*this);
}

void ResultPanel::add_operations(OperationTable& ops) {
  ops["Restart"] = [this] { Restart(); };
}

// A result stands until the player restarts or leaves: a seat that drops out after the human
// gave up (its liquidation was still running) must not turn the loss into a win.
void ResultPanel::win_action() {
  if (result_given_) return;
  result_given_ = true;
  end_match(scene_.game().turn);
  setScore(scene_.game().PlayerScore[0]);
  scene_.match_events().emit(MatchEnded{MatchResult::Won});
  // Through load_result_panel, so that its controls speak the interface language too.
  load_result_panel(scene_.arabic_interface() ? "مبروك الفوز" : "You Win!");
}

void ResultPanel::Loss_action() {
  if (result_given_) return;
  result_given_ = true;
  GameManager& gm = scene_.game();
  end_match(gm.turn);
  std::string standings;
  for (int i = 1; i < gm.number_of_players_1_6 && i < kSeats; ++i)
    standings += "Player " + std::to_string(i) + " : " + std::to_string(gm.PlayerMoney[i]) + "\n";
  const std::string heading = scene_.arabic_interface() ? "لقد خسرت\n" : "You Lost!\n";
  setScore(gm.PlayerScore[0]);
  scene_.match_events().emit(MatchEnded{MatchResult::Lost});
  load_result_panel(heading + standings);
}

void ResultPanel::standings_action() {
  if (result_given_) return;
  result_given_ = true;
  GameManager& gm = scene_.game();
  end_match(gm.turn);
  const bool arabic = scene_.arabic_interface();
  const std::vector<int> order = rules::standings(gm);
  std::string text;
  const bool person_won = !order.empty() && gm.is_person(order.front());
  if (!order.empty()) text = gm.seat_name(order.front(), arabic) + (arabic ? " يفوز!\n" : " wins!\n");
  for (std::size_t place = 0; place < order.size(); ++place) {
    const int seat = order[place];
    text += std::to_string(place + 1) + ". " + gm.seat_name(seat, arabic) + " : " +
            std::to_string(gm.PlayerMoney[static_cast<std::size_t>(seat)]) + "\n";
  }
  scene_.match_events().emit(MatchEnded{person_won ? MatchResult::Won : MatchResult::Lost});
  load_result_panel(text);
}

void ResultPanel::load_result_panel(std::string_view result) {
  const bool arabic = scene_.arabic_interface();
  scene_.Update_UI(txtresult_exit, arabic ? "خروج" : "Exit");
  scene_.Update_UI(txtresult_restart, arabic ? "اللعب مرة اخرى" : "Restart");
  scene_.Update_UI(txt_result, result);
  result_panel->show();
}

// The wait for the store's answer runs among the Scene's routines, where the rest of the match's
// routines run, so that it resumes in the same place of each frame as it always has.
void ResultPanel::setScore(std::int32_t score) {
  SettingsStore& store = services_.store;
  if (store.get_int("HighScore", 0) >= score) return;
  scene_.routines().start(co_keep_score(store.submit_group({StoreWrite{"HighScore", score}})));
}

Routine ResultPanel::co_keep_score(WriteTicket ticket) {
  std::optional<StoreProblem> kept;
  while (!(kept = services_.store.outcome(ticket))) co_await next_frame();
  if (*kept == StoreProblem::None) co_return;
  services_.log.error("the best score could not be stored");
  scene_.Update_UI(txt_score_problem, score_not_kept_text(*kept, scene_.arabic_interface()));
  txt_score_problem->show();
}

void ResultPanel::Restart() {
  services_.store.submit_group({StoreWrite{"is_saved", std::int32_t{0}}});
  services_.host.load_screen(kGameScreen);
}

}  // namespace souk
