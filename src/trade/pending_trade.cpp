// Operations whose rules have not been built yet. Each moves to its own file when it is.
#include "screen/scene.h"

namespace souk {

void Scene::Ai_player_lost(int) {}
void Scene::win_action() {}
void Scene::Loss_action() {}
void Scene::load_result_panel(std::string_view) {}
void Scene::setScore(std::int32_t) {}
void Scene::Restart() {}
void Scene::open_country_dialog_action(int, int) {}
void Scene::Buy_country_Action() {}
void Scene::Sell_current_country_Action() {}
void Scene::show_sold_label(int, int) {}
void Scene::hide_sold_label(int) {}
void Scene::no_money_sell_something_me() {}
void Scene::force_pay_Action() {}
void Scene::force_Sellsomething_Action() {}
void Scene::force_lose_Action() {}
void Scene::open_sell_panel() {}
void Scene::Next_in_sell_panel() {}
void Scene::sell_in_panel() {}
void Scene::close_sell_panel() {}
Routine Scene::Ai_player_bankrupted(int) { co_return; }
bool Scene::Ai_try_sell_country(int) { return false; }
bool Scene::liquidation_running(int) const { return false; }

}  // namespace souk
