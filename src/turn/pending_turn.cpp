// Operations whose rules have not been built yet. Each moves to its own file when it is.
#include "screen/scene.h"

namespace souk {

void Scene::move(int, int) {}
Routine Scene::co_move(int, Vec2, int) { co_return; }
bool Scene::square_target(int, int, Vec2&, int&) { return false; }
float Scene::facing_degrees(int) { return 0; }
void Scene::My_Play_Action() {}
void Scene::Pass_the_turn() {}
Routine Scene::co_Pass_the_turn() { co_return; }
void Scene::show_myturn_dialog() {}
Routine Scene::A_player_ACTION(int) { co_return; }
void Scene::luck_action(int, int, bool) {}
void Scene::close_luck() {}
void Scene::goto_prison(int) {}
void Scene::Show_myInprison_dialog() {}
void Scene::Leave_Prison() {}

}  // namespace souk
