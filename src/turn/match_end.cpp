// The end of a match: a computer seat dropping out, the win when the last one has gone, the loss
// when the human gives up, the result panel, the high score and the restart.
#include <optional>
#include <string>

#include "match/rules.h"
#include "platform/log.h"
#include "platform/screens.h"
#include "platform/settings_store.h"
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
  // One win rule for the caption, the picture and the sound: the seats' own flags. The count
  // kept for the save agrees with them (a saved count that does not is recounted at load).
  if (rules::human_has_won(gm)) win_action();
}

// A result stands until the player restarts or leaves: a seat that drops out after the human
// gave up (its liquidation was still running) must not turn the loss into a win.
void Scene::win_action() {
  if (result_given_) return;
  result_given_ = true;
  Update_UI(txt_result, arabic_interface() ? "مبروك الفوز" : "You Win!");
  setScore(game().PlayerScore[0]);
  match_events_.emit(MatchEnded{MatchResult::Won});
  result_panel->show();
}

void Scene::Loss_action() {
  if (result_given_) return;
  result_given_ = true;
  const GameManager& gm = game();
  std::string standings;
  for (int i = 1; i < gm.number_of_players_1_6 && i < kSeats; ++i)
    standings += "Player " + std::to_string(i) + " : " + std::to_string(gm.PlayerMoney[i]) + "\n";
  const std::string heading = arabic_interface() ? "لقد خسرت\n" : "You Lost!\n";
  Update_UI(txt_result, heading + standings);
  setScore(gm.PlayerScore[0]);
  match_events_.emit(MatchEnded{MatchResult::Lost});
  result_panel->show();
}

void Scene::load_result_panel(std::string_view result) {
  const bool arabic = arabic_interface();
  Update_UI(txtresult_exit, arabic ? "خروج" : "Exit");
  Update_UI(txtresult_restart, arabic ? "اللعب مرة اخرى" : "Restart");
  Update_UI(txt_result, result);
  result_panel->show();
}

void Scene::setScore(std::int32_t score) {
  SettingsStore& store = services_.store;
  if (store.get_int("HighScore", 0) >= score) return;
  routines_.start(co_keep_score(store.submit_group({StoreWrite{"HighScore", score}})));
}

Routine Scene::co_keep_score(WriteTicket ticket) {
  std::optional<StoreProblem> kept;
  while (!(kept = services_.store.outcome(ticket))) co_await next_frame();
  if (*kept == StoreProblem::None) co_return;
  services_.log.error("the best score could not be stored");
  Update_UI(txt_score_problem, score_not_kept_text(*kept, arabic_interface()));
  txt_score_problem->show();
}

void Scene::Restart() {
  services_.store.submit_group({StoreWrite{"is_saved", std::int32_t{0}}});
  services_.host.load_screen(kGameScreen);
}

}  // namespace souk
